// The escape trace, read as an outside reader reads it: one record per call, handed over with the
// two semaphores, with the command words of each sub-buffer submit.
#if !defined(QUIRNDAL_SIM32)

#include "hw_fixture.h"

namespace {

class EscapeTrace : public HwTest {
protected:
    void SetUp() override
    {
        openTraceFirst = true;
        startMachine("K2", ChipK2);
    }
    // The reader's objects exist before the driver starts.
    void prepareMachine() override
    {
        ready = CreateSemaphoreA(nullptr, 0, 1000, "ZTraceSemP");
        done = CreateSemaphoreA(nullptr, 0, 1000, "ZTraceSemC");
        mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     sizeof(EscapeTraceBlock), "ZTraceShm");
        block = static_cast<EscapeTraceBlock*>(
            MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(EscapeTraceBlock)));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0, sizeof *block);
    }
    void TearDown() override
    {
        __ZTraceClose();
        UnmapViewOfFile(block);
        for (HANDLE h : {mapping, done, ready})
            CloseHandle(h);
        HwTest::TearDown();
    }
    // Takes one record as the reader does: it must be complete.
    bool recordWaiting() { return WaitForSingleObject(done, 0) == 0; }
    uint32_t recordedCommand()
    {
        uint32_t command;
        std::memcpy(&command, block->packet, 4);
        return command;
    }

    HANDLE ready = nullptr, done = nullptr, mapping = nullptr;
    EscapeTraceBlock* block = nullptr;
};

TEST_F(EscapeTrace, ASubmitIsRecordedWithTheWordsOfItsSubBuffer)
{
    EXPECT_TRUE(__ZTraceIsActive());
    attachAndCarve();  // the attach passes the trace unrecorded: capture is off
    EXPECT_FALSE(recordWaiting());

    block->capture = 1;
    ReleaseSemaphore(ready, 1, nullptr);
    reserveStateWords(4, 0x400);
    const uint32_t* subBuffer = dma().dmaSubBuffers[0];
    __ZIRCASubmitDMA(ctx.get());

    ASSERT_TRUE(recordWaiting());
    EXPECT_EQ(recordedCommand(), 100u);
    EXPECT_EQ(block->sequence, 1u);  // the attach came first; the map never passes here
    EXPECT_EQ(block->dmaWordCount, 10u);
    EXPECT_EQ(std::vector<uint32_t>(block->dmaWords, block->dmaWords + 10),
              std::vector<uint32_t>(subBuffer, subBuffer + 10));
    EXPECT_EQ(block->dmaWords[1], 0x400u);
    EXPECT_EQ(simKernelSubmits().size(), 1u);
    EXPECT_EQ(hwStandIns.lockDepth, 0);
}

TEST_F(EscapeTrace, WithCaptureOffNothingWaitsAndTheCounterStillAdvances)
{
    attachAndCarve();
    for (int i = 0; i < 3; ++i)
        hw().waitForIdle(link());  // no reader release: must not wait
    EXPECT_FALSE(recordWaiting());
    block->capture = 1;
    ReleaseSemaphore(ready, 1, nullptr);
    hw().waitForIdle(link());
    ASSERT_TRUE(recordWaiting());
    // The attach was call 0, the three waits 1 to 3.
    EXPECT_EQ(block->sequence, 4u);
    EXPECT_EQ(recordedCommand(), 0x73u);
    EXPECT_EQ(block->dmaWordCount, 0u);
}

TEST_F(EscapeTrace, WithFlushesOffSubmitsAreRecordedButNotSent)
{
    attachAndCarve();
    driverOptions.disableDmaFlushes = 1;
    block->capture = 1;
    ReleaseSemaphore(ready, 2, nullptr);
    reserveStateWords(2, 0x900);
    __ZIRCASubmitDMA(ctx.get());
    ASSERT_TRUE(recordWaiting());
    EXPECT_EQ(recordedCommand(), 100u);
    EXPECT_EQ(block->dmaWordCount, 8u);
    EXPECT_TRUE(simKernelSubmits().empty());

    // A paired submit is recorded without its words.
    dma().dmaReservePair(ctx.get(), 0, 0);
    hw().sendDMABuffer(ctx.get(), link());
    ASSERT_TRUE(recordWaiting());
    EXPECT_EQ(recordedCommand(), 140u);
    EXPECT_EQ(block->dmaWordCount, 0u);
}

// A submit that carries a texture download (142) keeps its command words in the record.
TEST_F(EscapeTrace, ASubmitWithATextureIsRecordedWithItsWords)
{
    attachAndCarve();
    block->capture = 1;
    ReleaseSemaphore(ready, 1, nullptr);
    reserveStateWords(2, 0x700);
    const uint32_t* subBuffer = dma().dmaSubBuffers[dma().dmaSubBufferIndex];
    hw().sendDMABufferWithTexture(ctx.get(), link(), 5, 0);
    ASSERT_TRUE(recordWaiting());
    EXPECT_EQ(recordedCommand(), 0x8eu);
    ASSERT_EQ(block->dmaWordCount, dma().dmaWordsUsed);
    EXPECT_EQ(std::vector<uint32_t>(block->dmaWords, block->dmaWords + block->dmaWordCount),
              std::vector<uint32_t>(subBuffer, subBuffer + dma().dmaWordsUsed));
    EXPECT_EQ(block->dmaWords[1], 0x700u);
}

TEST_F(EscapeTrace, ClosingMarksTheEndOfTheTrace)
{
    __ZTraceClose();
    EXPECT_FALSE(__ZTraceIsActive());
    ASSERT_TRUE(recordWaiting());
    EXPECT_EQ(recordedCommand(), 0xFFFFFFFFu);
    EXPECT_EQ(escapeProc, static_cast<EscapeProc>(ExtEscape));
}

class EscapeTraceWithoutReader : public HwTest {};

TEST_F(EscapeTraceWithoutReader, EscapesGoStraightToTheSystem)
{
    __ZTraceOpen();
    EXPECT_FALSE(__ZTraceIsActive());
    EXPECT_EQ(escapeProc, static_cast<EscapeProc>(ExtEscape));
    attachAndCarve();
    EXPECT_EQ(hwStandIns.lockDepth, 0);
}

}  // namespace

#endif
