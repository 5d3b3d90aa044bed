// The DMA command buffer as the kernel model receives it: carving, runs, the flush threshold, the
// round robin of sub-buffers, the prologue, pairs and the in-line reservation.
#if !defined(QUIRNDAL_SIM32)

#include "gl/enums.h"
#include "hw_fixture.h"

namespace {

struct CarvingCase {
    uint32_t bytes;  // as the kernel offers (whole pages)
    uint32_t subBuffers;
    uint32_t kind;
    uint32_t expectedCount;
    uint32_t expectedFirstOffset;  // 8 + W - K
    uint32_t expectedK;
    uint32_t expectedRunCapacity;
};

// W = ((bytes - 32) / 4) / N, K = floor(59 W / 60).
const CarvingCase carvingCases[] = {
    // 256 KiB in four: W = 16382, K = 16108.
    {262144, 4, 50, 4, 8 + 274, 16108, 128},
    // The kernel's own section is never split: W = 65528, K = 64435.
    {262144, 4, 51, 1, 8 + 1093, 64435, 128},
    // Twelve allowed by the kernel, ten kept: W = 6552, K = 6442.
    {262144, 12, 50, 10, 8 + 110, 6442, 128},
    // No count in the reply: one sub-buffer. 64 KiB: W = 16376, K = 16103.
    {65536, 0, 50, 1, 8 + 273, 16103, 128},
    // 40 KiB in eight: W = 1279, K = 1257, 22 run-table words: 44 runs.
    {40960, 8, 50, 8, 8 + 22, 1257, 44},
};

class Carving : public HwTest, public testing::WithParamInterface<CarvingCase> {};

TEST_P(Carving, SplitsTheMemoryAsTheAttachReplyAllows)
{
    const CarvingCase& c = GetParam();
    simSetDmaSize(c.bytes);
    simSetDmaSubBuffers(c.subBuffers);
    simSetDmaKind(c.kind);
    attachAndCarve();

    EXPECT_EQ(dma().dmaSubBufferCount, c.expectedCount);
    EXPECT_EQ(dma().dmaCapacity, c.expectedK - 144);
    EXPECT_EQ(dma().dmaRunCapacity, c.expectedRunCapacity);
    EXPECT_EQ(dma().dmaFlushThreshold, 256u);
    for (uint32_t i = 0; i < c.expectedCount; ++i) {
        EXPECT_EQ(dma().dmaSubBufferOffsets[i], c.expectedFirstOffset + c.expectedK * i);
        EXPECT_EQ(dma().dmaSubBuffers[i], link()->dmaMemory + dma().dmaSubBufferOffsets[i]);
    }
    const DmaSharedHeader* header = dmaHeader(link());
    EXPECT_EQ(header->opaque0, 3u);
    EXPECT_EQ(header->opaque3, 8u);
    EXPECT_EQ(dma().dmaWritePointer, dma().dmaSubBuffers[0]);
}

INSTANTIATE_TEST_SUITE_P(AttachReplies, Carving, testing::ValuesIn(carvingCases));

TEST_F(HwTest, CarvingRefusesSubBuffersBelow1024WordsOfRoom)
{
    // W = K + ceil(W/60); K - 144 must be at least 1024, so K >= 1168.
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    ASSERT_TRUE(__ZIRCAMapDmaBuffer(link()));
    // W = 1188 gives K = 1168: just enough.
    link()->dmaKernelSubBuffers = 1;
    link()->dmaSize = 32 + 4 * 1188;
    EXPECT_TRUE(__ZIRCAInitDMABuffers(ctx.get(), true));
    EXPECT_EQ(dma().dmaCapacity, 1024u);
    // W = 1187 gives K = 1167: refused, without wrapping below zero.
    link()->dmaSize = 32 + 4 * 1187;
    EXPECT_FALSE(__ZIRCAInitDMABuffers(ctx.get(), true));
    // Ten sub-buffers of a memory that holds one good one are refused too.
    link()->dmaKernelSubBuffers = 10;
    link()->dmaSize = 32 + 4 * 1188 * 5;
    EXPECT_FALSE(__ZIRCAInitDMABuffers(ctx.get(), true));
    // A size below the header itself.
    link()->dmaSize = 16;
    EXPECT_FALSE(__ZIRCAInitDMABuffers(ctx.get(), true));
}

TEST_F(HwTest, ReservationsOfOneKindShareARunEntry)
{
    attachAndCarve();
    reserveStateWords(4);
    reserveStateWords(2);  // same kind: same entry
    reserveDataWords(6);
    reserveStateWords(2);
    __ZIRCASubmitDMA(ctx.get());

    // Chip type 2 appends three register words at the submit, counted in the last run.
    ASSERT_EQ(simKernelSubmits().size(), 1u);
    const KernelSubmit& s = simKernelSubmits()[0];
    EXPECT_EQ(s.command, 100u);
    EXPECT_EQ(s.runKind, 888u);
    EXPECT_EQ(s.runs, (std::vector<uint16_t>{6, 6, 2 + 6}));
    EXPECT_EQ(s.wordCount, 20u);
    ASSERT_EQ(s.words.size(), 20u);
    EXPECT_EQ(std::vector<uint32_t>(s.words.end() - 6, s.words.end()),
              (std::vector<uint32_t>{392, 0, 263, 0, 23, 0}));
}

TEST_F(HwTest, SubmitTakesTheSubBuffersRoundRobin)
{
    attachAndCarve();  // four sub-buffers
    for (int i = 0; i < 6; ++i) {
        reserveDataWords(2, 0x100 * i);
        __ZIRCASubmitDMA(ctx.get());
    }
    ASSERT_EQ(simKernelSubmits().size(), 6u);
    const uint32_t expected[] = {0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(simKernelSubmits()[i].subBufferIndex, expected[i]) << "submit " << i;
        EXPECT_EQ(simKernelSubmits()[i].words[1], 0x100u * i);
    }
    // A submit with nothing reserved sends nothing.
    __ZIRCASubmitDMA(ctx.get());
    EXPECT_EQ(simKernelSubmits().size(), 6u);
    EXPECT_EQ(dma().dmaBufferFresh, 1u);
}

TEST_F(HwTest, FlushThresholdStartsAt256AndDoublesUpToTheCapacity)
{
    attachAndCarve();  // capacity 15964
    // 127 pairs stay below 256; the 128th would reach it and submits first.
    for (int i = 0; i < 127; ++i)
        reserveStateWords(2);
    EXPECT_TRUE(simKernelSubmits().empty());
    EXPECT_EQ(dma().dmaReserveState(ctx.get(), 2), 1u);
    hwtest::writeFiller(ctx.get(), 2, 0);
    ASSERT_EQ(simKernelSubmits().size(), 1u);
    EXPECT_EQ(simKernelSubmits()[0].wordCount, 254u + 6u);
    EXPECT_EQ(dma().dmaFlushThreshold, 512u);
    EXPECT_EQ(dma().dmaWordsUsed, 2u);

    uint32_t expected = 512;
    for (int i = 0; i < 6; ++i) {
        __ZIRCASubmitDMA(ctx.get());
        expected = std::min(2 * expected, dma().dmaCapacity);
        EXPECT_EQ(dma().dmaFlushThreshold, expected);
        reserveStateWords(2);
    }
    EXPECT_EQ(dma().dmaFlushThreshold, dma().dmaCapacity);
    __ZIRCAResetDMAThreshold(ctx.get());
    EXPECT_EQ(dma().dmaFlushThreshold, 256u);

    // With the coprocessor the whole capacity is the threshold from the start.
    driverOptions.orbexPresent = 1;
    __ZIRCAResetDMAThreshold(ctx.get());
    EXPECT_EQ(dma().dmaFlushThreshold, dma().dmaCapacity);
}

TEST_F(HwTest, AFullRunTableSubmits)
{
    simSetDmaSize(40960);
    simSetDmaSubBuffers(8);
    attachAndCarve();  // 44 runs
    for (uint32_t i = 0; i < 44; ++i) {
        if (i % 2)
            reserveDataWords(2);
        else
            reserveStateWords(2);
    }
    EXPECT_TRUE(simKernelSubmits().empty());
    EXPECT_EQ(dma().dmaRunCount, 44u);
    reserveStateWords(2);
    ASSERT_EQ(simKernelSubmits().size(), 1u);
    EXPECT_EQ(simKernelSubmits()[0].runs.size(), 44u);
    EXPECT_EQ(dma().dmaRunCount, 1u);
}

class Prologue : public HwTest {
protected:
    void SetUp() override {}
};

TEST_F(Prologue, VestraneRepeatsSixRegistersAtTheStartOfEachSubBuffer)
{
    startMachine("VESTRANE", ChipVestrane);
    attachAndCarve();
    shadow->fogMode = 0x210;
    shadow->textureApplication = 0x208;
    shadow->blendMode = 0x258;
    shadow->fogColor = 0x211;
    shadow->perspective = 0x112;
    shadow->lineStipple32 = 0x13;
    reserveDataWords(4, 0x50);
    __ZIRCASubmitDMA(ctx.get());

    ASSERT_EQ(simKernelSubmits().size(), 1u);
    const KernelSubmit& s = simKernelSubmits()[0];
    // The first reservation opened the sub-buffer: a state run with the prologue, then the data.
    EXPECT_EQ(s.runKind, 888u);
    EXPECT_EQ(s.runs, (std::vector<uint16_t>{12, 4}));
    const std::vector<uint32_t> expected = {210, 0x210, 208, 0x208, 258, 0x258, 211, 0x211,
                                            112, 0x112, 13,  0x13,  263, 0x50,  263, 0x51};
    EXPECT_EQ(s.words, expected);

    // A state reservation counts the prologue in its own first run.
    reserveStateWords(2);
    __ZIRCASubmitDMA(ctx.get());
    EXPECT_EQ(simKernelSubmits()[1].runs, (std::vector<uint16_t>{14}));
    EXPECT_EQ(simKernelSubmits()[1].wordCount, 14u);
}

TEST_F(Prologue, Vestrane2RepeatsTheLineStipple)
{
    startMachine("VESTRANE2", ChipVestrane2);
    attachAndCarve();
    shadow->lineStipple32 = 0xf0f0f0f0u;
    dma().dmaBeginRun(ctx.get(), 4, 999);
    EXPECT_EQ(dma().dmaWordsUsed, 2u);
    dma().dmaExtendData(ctx.get(), 4);
    hwtest::writeFiller(ctx.get(), 4, 0);
    __ZIRCASubmitDMA(ctx.get());
    ASSERT_EQ(simKernelSubmits().size(), 1u);
    EXPECT_EQ(simKernelSubmits()[0].runs, (std::vector<uint16_t>{2, 4}));
    EXPECT_EQ(simKernelSubmits()[0].words[0], 13u);
    EXPECT_EQ(simKernelSubmits()[0].words[1], 0xf0f0f0f0u);
}

// A pair is register words followed by a kernel block of 25 words.
void writePair(GLContextRecord* ctx, uint32_t mark)
{
    PacketWriter out(ctx, 27);
    out.put(Reg::Opaque263, mark);
    for (uint32_t i = 0; i < 25; ++i)
        out.put(mark + i);
}

TEST_F(HwTest, APairOpensASubBufferOfPairsThatOtherKindsSubmit)
{
    attachAndCarve();
    reserveStateWords(2);
    EXPECT_EQ(dma().dmaReservePair(ctx.get(), 2, 25), 1u);  // submits the state words first
    writePair(ctx.get(), 0x700);
    EXPECT_EQ(dma().dmaReservePair(ctx.get(), 2, 25), 0u);
    writePair(ctx.get(), 0x710);
    EXPECT_EQ(dma().dmaRunKind, 777u);
    reserveStateWords(2);  // submits the pairs

    ASSERT_EQ(simKernelSubmits().size(), 2u);
    EXPECT_EQ(simKernelSubmits()[0].command, 100u);
    const KernelSubmit& pairs = simKernelSubmits()[1];
    EXPECT_EQ(pairs.command, 140u);
    EXPECT_EQ(pairs.runKind, 777u);
    // The submit's three register words follow the last block, counted with it.
    EXPECT_EQ(pairs.runs, (std::vector<uint16_t>{2, 25, 2, 25 + 6}));
    EXPECT_EQ(dma().dmaRunKind, 888u);
}

TEST_F(HwTest, UnsegmentedChipsOnlyCountWords)
{
    startMachine("K4", ChipV3KX);
    ctx->life.drawableCodeMode = 1;
    attachAndCarve();
    EXPECT_EQ(dma().dmaReservePair(ctx.get(), 2, 2), 0u);  // reserves nothing
    reserveStateWords(4);
    reserveDataWords(2);
    dma().dmaBeginRun(ctx.get(), 2, 999);
    dma().dmaExtendData(ctx.get(), 2);
    hwtest::writeFiller(ctx.get(), 2, 0);
    EXPECT_EQ(dma().dmaRunCount, 0u);
    __ZIRCASubmitDMA(ctx.get());
    ASSERT_EQ(simKernelSubmits().size(), 1u);
    EXPECT_EQ(simKernelSubmits()[0].wordCount, 8u);
    EXPECT_EQ(simKernelSubmits()[0].runKind, 0u);
    EXPECT_TRUE(simKernelSubmits()[0].runs.empty());
}

TEST_F(HwTest, WithHardwareOffSubBuffersAreFilledAndSwitchedButNotSent)
{
    attachAndCarve();
    driverOptions.disableHW = 1;
    for (int i = 0; i < 5; ++i) {
        reserveStateWords(2);
        __ZIRCASubmitDMA(ctx.get());
    }
    EXPECT_TRUE(simKernelSubmits().empty());
    EXPECT_EQ(dma().dmaSubBufferIndex, 1u);
    EXPECT_EQ(hwStandIns.balanceDepths, (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

// In-line words open a run where none is open, so that the submit sends them.
TEST_F(HwTest, InLineWordsInAFreshSubBufferAreSent)
{
    startMachine("VESTRANE", ChipVestrane);
    attachAndCarve();
    {
        PacketWriter out = reserveInline(ctx.get(), 4);
        out.put(Reg::Opaque263, 1);
        out.put(Reg::Opaque263, 2);
    }
    __ZIRCASubmitDMA(ctx.get());
    ASSERT_EQ(simKernelSubmits().size(), 1u);
    const KernelSubmit& s = simKernelSubmits()[0];
    // The prologue's run is open; the in-line words lengthen no run but are counted and sent.
    EXPECT_EQ(s.runs, (std::vector<uint16_t>{12}));
    EXPECT_EQ(s.wordCount, 16u);
    EXPECT_EQ(std::vector<uint32_t>(s.words.end() - 4, s.words.end()),
              (std::vector<uint32_t>{263, 1, 263, 2}));
}

TEST_F(HwTest, InLineWordsReachingTheThresholdGoToTheNextSubBuffer)
{
    attachAndCarve();
    reserveStateWords(250);
    {
        PacketWriter out = reserveInline(ctx.get(), 6);  // 256: submits first
        for (int i = 0; i < 3; ++i)
            out.put(Reg::Opaque263, 0x60 + i);
    }
    ASSERT_EQ(simKernelSubmits().size(), 1u);
    EXPECT_EQ(simKernelSubmits()[0].wordCount, 256u);  // 250 and the submit's six
    EXPECT_EQ(dma().dmaWordsUsed, 6u);
    EXPECT_NE(dma().dmaLastRunKind, 0);  // a run is open again
    __ZIRCASubmitDMA(ctx.get());
    ASSERT_EQ(simKernelSubmits().size(), 2u);
    EXPECT_EQ(simKernelSubmits()[1].subBufferIndex, 1u);
    EXPECT_EQ(simKernelSubmits()[1].words[1], 0x60u);
}

// The lighting balance may write into the sub-buffer a submit has just opened; the reservation
// that caused the submit keeps those words and opens no second prologue over them.
TEST_F(HwTest, WordsWrittenDuringASubmitStayCounted)
{
    startMachine("VESTRANE", ChipVestrane);
    attachAndCarve();
    reserveStateWords(2);
    hwStandIns.balanceWrites = 4;
    dma().dmaBeginRun(ctx.get(), 300, 999);  // past the threshold: submits
    hwStandIns.balanceWrites = 0;
    EXPECT_EQ(dma().dmaWordsUsed, 12u + 4u);
    dma().dmaExtendData(ctx.get(), 2);
    hwtest::writeFiller(ctx.get(), 2, 0x77);
    __ZIRCASubmitDMA(ctx.get());
    ASSERT_EQ(simKernelSubmits().size(), 2u);
    const KernelSubmit& s = simKernelSubmits()[1];
    EXPECT_EQ(s.runs, (std::vector<uint16_t>{16, 2}));
    EXPECT_EQ(s.wordCount, 18u);
    EXPECT_EQ(s.words[13], 0xba1a0000u);
    EXPECT_EQ(s.words[17], 0x77u);
}

TEST_F(HwTest, TheReadBackAreaSendsWordsWrittenAfterTheCallersSubmit)
{
    attachAndCarve();
    reserveStateWords(2);
    hwStandIns.balanceWrites = 4;
    __ZIRCASubmitDMA(ctx.get());  // the balance writes into the next sub-buffer
    hwStandIns.balanceWrites = 0;
    ASSERT_EQ(dma().dmaWordsUsed, 4u);
    DmaArea area = __ZIRCAGetDmaArea(link());
    EXPECT_EQ(dma().dmaWordsUsed, 0u);
    ASSERT_EQ(simKernelSubmits().size(), 2u);
    EXPECT_EQ(simKernelSubmits()[1].words[1], 0xba1a0000u);
    EXPECT_EQ(area.words, link()->dmaMemory + 8);
    EXPECT_EQ(area.capacity, 262144u / 4 - 8);
}

TEST_F(HwTest, DirectAccessListsStartInANewSubBuffer)
{
    attachAndCarve();
    reserveStateWords(2);
    ctx->pipe.modeWord = 5;
    __ZIRCAPrepareListDirectAccess(ctx.get());  // switched off: nothing
    EXPECT_EQ(hwStandIns.flushes, 0);
    driverOptions.enableDirectAccess = 1;
    hwStandIns.texturing = true;
    __ZIRCAPrepareListDirectAccess(ctx.get());  // texturing on: nothing
    EXPECT_EQ(hwStandIns.flushes, 0);
    hwStandIns.texturing = false;
    __ZIRCAPrepareListDirectAccess(ctx.get());
    EXPECT_EQ(hwStandIns.flushes, 1);
    EXPECT_EQ(ctx->pipe.validModeWord, 5u);
    EXPECT_EQ(simKernelSubmits().size(), 1u);
    EXPECT_EQ(dma().dmaWordsUsed, 0u);
}

TEST_F(HwTest, QueueDepthComesFromTheHeaderWhenInRange)
{
    attachAndCarve();  // four sub-buffers: 0 .. 2 is a depth
    for (uint32_t depth : {2u, 3u, 0xFFFFFFFFu}) {
        simSetQueueDepth(depth);
        reserveStateWords(2);
        __ZIRCASubmitDMA(ctx.get());
    }
    EXPECT_EQ(hwStandIns.balanceDepths, (std::vector<int32_t>{2, 0, 0}));

    // With two sub-buffers no depth is usable.
    startMachine("K2", ChipK2);
    simSetDmaSubBuffers(2);
    attachAndCarve();
    simSetQueueDepth(1);
    reserveStateWords(2);
    __ZIRCASubmitDMA(ctx.get());
    EXPECT_EQ(hwStandIns.balanceDepths, (std::vector<int32_t>{0}));
}

TEST_F(HwTest, APendingTextureDownloadGoesWithTheSubmit)
{
    attachAndCarve();
    shadow->readWidth = 0x272;
    hwStandIns.downloadPending = true;
    hwStandIns.pendingHandle = 9;
    simSetQueueDepth(2);
    reserveStateWords(2);
    __ZIRCASubmitDMA(ctx.get());
    ASSERT_EQ(requestsOf(0x8e).size(), 1u);
    const std::vector<uint32_t> words = requestsOf(0x8e)[0].words;
    EXPECT_EQ(std::vector<uint32_t>(words.begin() + 6, words.end()),
              (std::vector<uint32_t>{9, 0x272, 1}));
    EXPECT_FALSE(hwStandIns.downloadPending);
    EXPECT_EQ(hwStandIns.balanceDepths, (std::vector<int32_t>{0}));
}

// A submit the kernel refuses, by either slot, reports GL_OUT_OF_MEMORY once and asks for the
// state to be sent again; the sub-buffer is switched all the same. Accepted submits ask nothing.
TEST_F(HwTest, ARefusedSubmitReportsAndAsksForTheStateAgain)
{
    attachAndCarve();
    reserveStateWords(2);
    __ZIRCASubmitDMA(ctx.get());
    EXPECT_TRUE(hwStandIns.glErrors.empty());
    EXPECT_FALSE(dma().dmaStateLost);

    for (bool withTexture : {false, true}) {
        hwStandIns.glErrors.clear();
        hwStandIns.revalidations = 0;
        hwStandIns.downloadPending = withTexture;
        const uint32_t index = dma().dmaSubBufferIndex;
        reserveStateWords(2);
        simFailCall(SimService::ExtEscape, 1, 1);
        __ZIRCASubmitDMA(ctx.get());
        EXPECT_EQ(hwStandIns.glErrors, (std::vector<uint32_t>{GL_OUT_OF_MEMORY}));
        EXPECT_EQ(hwStandIns.revalidations, 1);
        EXPECT_TRUE(dma().dmaStateLost);
        EXPECT_EQ(dma().dmaSubBufferIndex, (index + 1) % dma().dmaSubBufferCount);

        // The loss stays noted until validation sends the state; a later accepted submit adds
        // no report.
        reserveStateWords(2);
        __ZIRCASubmitDMA(ctx.get());
        EXPECT_EQ(hwStandIns.glErrors.size(), 1u);
        EXPECT_TRUE(dma().dmaStateLost);
        dma().dmaStateLost = false;
    }
}

TEST(PacketForms, HeadersCarryTheirCountsAndRegisters)
{
    EXPECT_EQ(groupHeader(32, 0x7), 0x78200u);         // registers 512, 513, 514
    EXPECT_EQ(incrementHeader(64, 32), 0x1f4040u);     // registers 64 to 95
    EXPECT_EQ(holdHeader(623, 3), (2u << 16) | 623u);  // three values for one register
    EXPECT_EQ(holdHeader(623, 3) & 0xC000u, 0u);
}

}  // namespace

#endif
