// The hardware interface slots on Windows NT: the packet each one sends, as the kernel model logs
// it, and each slot's own result rule.
#if !defined(QUIRNDAL_SIM32)

#include <cstddef>
#include <cstring>
#include <functional>
#include <set>

#include "gl/enums.h"
#include "hw_fixture.h"

namespace {

using Words = std::vector<uint32_t>;

// The argument words of the last request of a command (from word 6 on).
Words argumentsOf(const KernelRequest& r) { return Words(r.words.begin() + 6, r.words.end()); }

// Follows one attach from the packet to the link block: the call must send a single 0x70 request,
// and the handle, kind, size, sub-buffer count and map argument must then stand in the block,
// where later slots and the carving find them.
TEST_F(HwTest, AttachSendsItsPacketAndFillsTheLinkBlock)
{
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    ASSERT_EQ(requestsOf(0x70).size(), 1u);
    // Word 0 is the command. Word 5, where packets such as the clip rectangle's carry the context
    // handle, is 1 here, because the handle comes into being with this very request.
    EXPECT_EQ(requestsOf(0x70)[0].words, (Words{0x70, 1, 0, 0, 0, 1, 10, 2}));
    ASSERT_EQ(simKernelContexts().size(), 1u);
    uint32_t handle = simKernelContexts()[0];
    EXPECT_EQ(link()->kernelContextHandle, handle);
    EXPECT_EQ(link()->dmaKind, 50u);
    EXPECT_EQ(link()->dmaSize, 262144u);
    EXPECT_EQ(link()->dmaKernelSubBuffers, 4u);
    EXPECT_EQ(link()->dmaMapArgument, 0x4d000000u | handle);
    EXPECT_EQ(link()->kernelAttached, 1);

    // A layer plane attaches with its own command; the benchmark switch changes word 6.
    ASSERT_EQ(hw().createKernelContext(link(), 2), 1);
    // The plane number 2 is put in at word 6 and pushes the 10 and the 2 one word back, so this
    // packet has nine words where the plain attach has eight.
    EXPECT_EQ(requestsOf(0x7f)[0].words, (Words{0x7f, 1, 0, 0, 0, 1, 2, 10, 2}));
    // The switch is set before the interface table is built again, and the attach through the new
    // table then carries 0xFFFFFFFE where the first one had 10.
    benchmarkThreads = TRUE;
    ASSERT_EQ(__wglBuildHardwareInterface(), TRUE);
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    // The log still holds the first 0x70 of this test, so the newest request is taken with back().
    EXPECT_EQ(requestsOf(0x70).back().words[6], 0xFFFFFFFEu);
    benchmarkThreads = FALSE;
}

// The refusal is set before the call. The result, the attached flag and the handle must all read 0
// afterwards, so that no later step takes the context for an attached one.
TEST_F(HwTest, ARefusedAttachLeavesTheContextDetached)
{
    simRefuseCommand(0x70);
    EXPECT_EQ(hw().createKernelContext(link(), 0), 0);
    EXPECT_EQ(link()->kernelAttached, 0);
    EXPECT_EQ(link()->kernelContextHandle, 0u);
}

// One row of the slot table. The slots differ in their signatures, so a lambda adapts each call to
// one common form; the expected arguments are the packet's words from word 6 on, without the
// command and the handle.
struct SlotCase {
    const char* name;
    std::function<int32_t(HardwareInterfaceTable&, GLContextRecord*, KernelLinkBlock*)> call;
    uint32_t command;
    Words arguments;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in its messages
// instead of a dump of the structure's bytes.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class SlotPackets : public HwTest, public testing::WithParamInterface<SlotCase> {};

// Runs one row: the shadow and the colour are prepared, the lambda is called, and the request is
// looked up by its command in the kernel model's log. The lambda's result is dropped here;
// EachSlotKeepsItsOwnResultRule looks at results.
TEST_P(SlotPackets, SendTheirArgumentsAfterTheContextHandle)
{
    const SlotCase& c = GetParam();
    attachAndCarve();
    // These marks matter to the kernel pixel copy row, whose packet repeats them: 0x309 twice,
    // 0x252 once and 0x258 as the last word. A change here must be carried over to that row.
    shadow->depthClear = 0x309;
    shadow->shading = 0x252;
    shadow->blendMode = 0x258;
    // Packs red into the lowest byte and alpha into the highest. The colour set below, 1, 0, 1, 0,
    // gives 255 | 255 << 16, which is the 0x00ff00ff expected by the kernel pixel copy row.
    ctx->procs.packColorProc = [](float r, float g, float b, float a) {
        return static_cast<uint32_t>(r * 255) | static_cast<uint32_t>(g * 255) << 8 |
               static_cast<uint32_t>(b * 255) << 16 | static_cast<uint32_t>(a * 255) << 24;
    };
    const float color[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    std::memcpy(ctx->state.currentColor, color, sizeof color);
    c.call(hw(), ctx.get(), link());
    std::vector<KernelRequest> sent = requestsOf(c.command);
    // Asserts rather than expects, because the lines below read sent[0], which does not exist when
    // nothing was sent. It also catches a slot that sends its command twice.
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0].words[1], 1u) << c.name;
    EXPECT_EQ(sent[0].handle, link()->kernelContextHandle) << c.name;
    EXPECT_EQ(argumentsOf(sent[0]), c.arguments) << c.name;
}

// The numbers in a row differ where they can, so that two swapped arguments show up as a mismatch.
const SlotCase slotCases[] = {
    {"clip rectangle",
     [](HardwareInterfaceTable& t, GLContextRecord*, KernelLinkBlock* l) {
         return t.setClipRectangle(l, 1, 2, 30, 40);
     },
     0x69,
     {1, 2, 30, 40}},
    {"clip state",
     [](HardwareInterfaceTable& t, GLContextRecord*, KernelLinkBlock* l) {
         return t.updateClipState(l, 1);
     },
     0x68,
     {1}},
    {"wait for idle",
     [](HardwareInterfaceTable& t, GLContextRecord*, KernelLinkBlock* l) {
         return t.waitForIdle(l);
     },
     0x73,
     {}},
    {"direct register",
     [](HardwareInterfaceTable& t, GLContextRecord*, KernelLinkBlock* l) {
         return t.writeRegisterDirect(l, 0xabc);
     },
     0x76,
     {0xabc}},
    {"span read",
     [](HardwareInterfaceTable& t, GLContextRecord* c, KernelLinkBlock* l) {
         // The call passes six values but the packet carries seven: the slot itself puts a 4
         // between the 3 and the closing 7.
         return t.readFramebufferSpan(l, c, 3, 4, 8, 2, 3, 7);
     },
     0x67,
     {3, 4, 8, 2, 3, 4, 7}},
    {"texture quality",
     [](HardwareInterfaceTable& t, GLContextRecord* c, KernelLinkBlock* l) {
         // The texture slots take the context before the link block, while the framebuffer read
         // and copy slots take the link block first.
         return t.setTextureQuality(c, l, 0);
     },
     0x8a,
     {0}},
    {"select texture",
     [](HardwareInterfaceTable& t, GLContextRecord* c, KernelLinkBlock* l) {
         return t.selectTextureHandle(c, l, 5);
     },
     0x86,
     {5}},
    {"texture 0x83",
     [](HardwareInterfaceTable& t, GLContextRecord* c, KernelLinkBlock* l) {
         return t.textureCommand83(c, l, 7, 8, 9);
     },
     0x83,
     {7, 8, 9}},
    {"same-buffer copy from the front",
     [](HardwareInterfaceTable& t, GLContextRecord* c, KernelLinkBlock* l) {
         // The last two arguments are the source and the destination buffer, 3 for the front and 4
         // for the back. The packet has a single word for both: equal buffers send their own
         // number, here 3.
         return t.copyFramebufferRect(l, c, 1, 2, 3, 4, 5, 6, 3, 3);
     },
     0x77,
     {1, 2, 3, 4, 5, 6, 3}},
    {"same-buffer copy from the back",
     [](HardwareInterfaceTable& t, GLContextRecord* c, KernelLinkBlock* l) {
         return t.copyFramebufferRect(l, c, 1, 2, 3, 4, 5, 6, 4, 4);
     },
     0x77,
     {1, 2, 3, 4, 5, 6, 4}},
    {"front to back copy",
     [](HardwareInterfaceTable& t, GLContextRecord* c, KernelLinkBlock* l) {
         // With different buffers the closing word is a direction instead of a buffer number: 3 to
         // 4 sends 1, and 4 to 3 in the next row sends 2.
         return t.copyFramebufferRect(l, c, 1, 2, 3, 4, 5, 6, 3, 4);
     },
     0x77,
     {1, 2, 3, 4, 5, 6, 1}},
    {"back to front copy",
     [](HardwareInterfaceTable& t, GLContextRecord* c, KernelLinkBlock* l) {
         return t.copyFramebufferRect(l, c, 1, 2, 3, 4, 5, 6, 4, 3);
     },
     0x77,
     {1, 2, 3, 4, 5, 6, 2}},
    {"new region",
     [](HardwareInterfaceTable& t, GLContextRecord*, KernelLinkBlock* l) {
         // The region is where the slot stores its answer, so it has no place in the packet; only
         // 1 and 2 are sent.
         uint32_t region = 0;
         return t.newBufferRegion(l, 1, 2, &region);
     },
     0xa3,
     {1, 2}},
    {"draw region",
     [](HardwareInterfaceTable& t, GLContextRecord*, KernelLinkBlock* l) {
         return t.drawBufferRegion(l, 4, 1, 2, 3, 5, 6, 7);
     },
     0xa6,
     {4, 1, 2, 3, 5, 6, 7}},
    {"back buffer valid",
     [](HardwareInterfaceTable& t, GLContextRecord*, KernelLinkBlock* l) {
         return t.queryBackBufferValid(l, 1, 2, 3, 4);
     },
     0xad,
     {1, 2, 3, 4}},
    {"depth fast clear",
     [](HardwareInterfaceTable&, GLContextRecord* c, KernelLinkBlock*) {
         // This row calls a driver function instead of a table slot, so the table and link
         // parameters stay unnamed. The 1 only satisfies the common lambda type.
         __ZIRCAFastClearWindow(c, 4, 0x1234, 0);
         return 1;
     },
     0xa9,
     {4, 0x1234, 0}},
    {"kernel pixel copy",
     [](HardwareInterfaceTable& t, GLContextRecord* c, KernelLinkBlock* l) {
         // Six coordinates go in and 25 argument words come out: the slot adds the register shadow
         // values and the packed current colour, with 13 zero words before the closing 0x258.
         return t.kernelCopyPixels(c, l, 1, 2, 3, 4, 5, 6, GL_DEPTH);
     },
     0x78,
     {1, 2, 3, 4, 5, 6, 0x309, 0x00ff00ff, 2, 0x252, 0x309, 0,    0,
      0, 0, 0, 0, 0, 0, 0,     0,          0, 0,     0,     0x258}},
};

INSTANTIATE_TEST_SUITE_P(EverySlot, SlotPackets, testing::ValuesIn(slotCases),
                         [](const testing::TestParamInfo<SlotCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest does not accept spaces or hyphens in test names, so
                             // "texture 0x83" becomes "texture_0x83". Two rows must still differ
                             // after this replacement. The cast keeps a negative char away from
                             // isalnum, where it would be undefined.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(HwTest, SubImageLoadsCarryTheReadWidthShadow)
{
    attachAndCarve();
    shadow->readWidth = 0x272;
    // The braces zero the whole packet, so the fields not set below hold known values.
    LoadSubImagePacket packet{};
    packet.memoryHandle = 7;
    packet.width = 16;
    packet.log2Width = 4;
    packet.log2Height = 3;
    packet.rest[0] = 0xdead;  // whatever the caller left there is not sent
    hw().loadTextureSubImage(ctx.get(), link(), &packet);
    ASSERT_EQ(requestsOf(0x92).size(), 1u);
    const std::vector<uint32_t> words = requestsOf(0x92)[0].words;
    ASSERT_EQ(words.size(), 30u);
    EXPECT_EQ(words[6], 7u);
    EXPECT_EQ(words[13], 16u);
    EXPECT_EQ(words[18], 4u);
    EXPECT_EQ(words[19], 3u);
    EXPECT_EQ(words[20], 0x272u);
    // Words 21 to 29 are the nine that remain of the 30, and they must be zero. With word 20 taken
    // by the read width, the caller's 0xdead shows up in none of them.
    EXPECT_EQ(std::vector<uint32_t>(words.begin() + 21, words.end()), std::vector<uint32_t>(9, 0));
}

TEST_F(HwTest, SwapHintPutsXWhereTheHandleWouldStand)
{
    attachAndCarve();
    hw().addSwapHintRect(link(), 11, 12, 13, 14);
    ASSERT_EQ(requestsOf(0xa1).size(), 1u);
    // Without a handle the four numbers start at word 5, which makes nine words; the clip
    // rectangle, with four arguments after its handle, has ten.
    EXPECT_EQ(requestsOf(0xa1)[0].words, (Words{0xa1, 1, 0, 0, 0, 11, 12, 13, 14}));
}

TEST_F(HwTest, TextureColoursPackTheBorderIntoOneWord)
{
    attachAndCarve();
    // Each copy gives four parameter words and a border of four floats. The borders reach past
    // both ends of the range, 1.5 and -1.0, to show the clamping to 255 and 0.
    hwStandIns.parameterCopies[0] = {0x2901, 0x2901, 0x2600, 0x2601, {1.0f, 0.5f, 0.0f, 1.5f}};
    hwStandIns.parameterCopies[1] = {0x812f, 0x2901, 0x2703, 0x2601, {0.1f, 0.2f, 0.3f, -1.0f}};
    // Ten argument words result, five for each copy. In the packed border red is the lowest byte
    // and alpha the highest, so 25, 51, 76, 0 reads 0x004c3319.
    EXPECT_EQ(hw().loadTextureColors(ctx.get(), link()), 1);
    // 255, 127 (0.5 x 255 truncated), 0, 255 (saturated); 25, 51, 76, 0.
    EXPECT_EQ(argumentsOf(requestsOf(0x8b)[0]),
              (Words{0x2901, 0x2901, 0x2600, 0x2601, 0xff007fffu, 0x812f, 0x2901, 0x2703, 0x2601,
                     0x004c3319u}));
}

struct DrawBufferCase {
    uint32_t buffer;
    int32_t code;  // -1: nothing is sent
};

// The code behaves as two bits, 1 for the front and 2 for the back, and left or right makes no
// difference: GL_LEFT names a front and a back buffer, hence 3. GL_NONE is still sent, as 0, while
// a name outside the set sends nothing and answers 0.
TEST_F(HwTest, DrawBufferCodesFollowTheBuffersTheyName)
{
    attachAndCarve();
    const DrawBufferCase cases[] = {
        {GL_NONE, 0},      {GL_FRONT_LEFT, 1},     {GL_FRONT_RIGHT, 1}, {GL_FRONT, 1},
        {GL_BACK_LEFT, 2}, {GL_BACK_RIGHT, 2},     {GL_BACK, 2},        {GL_LEFT, 3},
        {GL_RIGHT, 3},     {GL_FRONT_AND_BACK, 3}, {GL_AUX0, -1},       {GL_ONE, -1},
    };
    for (const DrawBufferCase& c : cases) {
        // Clearing the log for every case lets the size check below count this call alone.
        simClearKernelLogs();
        int32_t result = hw().selectDrawBuffer(link(), c.buffer);
        std::vector<KernelRequest> sent = requestsOf(0x75);
        if (c.code < 0) {
            EXPECT_EQ(result, 0) << std::hex << c.buffer;
            EXPECT_TRUE(sent.empty()) << std::hex << c.buffer;
        } else {
            ASSERT_EQ(sent.size(), 1u) << std::hex << c.buffer;
            EXPECT_EQ(argumentsOf(sent[0]), (Words{static_cast<uint32_t>(c.code)}));
            EXPECT_EQ(result, 1);
        }
    }
}

TEST_F(HwTest, EachSlotKeepsItsOwnResultRule)
{
    attachAndCarve();
    uint32_t pixels[4] = {};
    // The read-back and copy slots answer 1 even when the kernel refuses.
    for (uint32_t command : {0x67u, 0x95u, 0x77u})
        simRefuseCommand(command);
    EXPECT_EQ(hw().readFramebufferSpan(link(), ctx.get(), 0, 0, 1, 1, 3, 0), 1);
    EXPECT_EQ(hw().readFramebufferRect(link(), ctx.get(), 0, 0, 1, 1, 1, 3, pixels, 0), 1);
    EXPECT_EQ(hw().copyFramebufferRect(link(), ctx.get(), 0, 0, 1, 1, 2, 2, 3, 4), 1);

    // The submit with a texture answers 1 for failure.
    EXPECT_EQ(hw().sendDMABufferWithTexture(ctx.get(), link(), 3, 0), 0);
    simRefuseCommand(0x8e);
    EXPECT_EQ(hw().sendDMABufferWithTexture(ctx.get(), link(), 3, 0), 1);

    // A kernel texture handle is the escape's result; a refusal is no handle.
    int32_t handle = hw().createTextureHandle(ctx.get(), link());
    // More than 1 is asked for, so that a plain success answer of 1 cannot pass for a handle.
    EXPECT_GT(handle, 1);
    simRefuseCommand(0x82);
    EXPECT_EQ(hw().createTextureHandle(ctx.get(), link()), 0);

    // A region handle is stored only when the kernel gave one.
    uint32_t region = 0xdead;
    simRefuseCommand(0xa3);
    EXPECT_EQ(hw().newBufferRegion(link(), 1, 2, &region), 0);
    EXPECT_EQ(region, 0xdeadu);
    // The false lifts the refusal set above, so the same call can now show the success side.
    simRefuseCommand(0xa3, false);
    EXPECT_NE(hw().newBufferRegion(link(), 1, 2, &region), 0);
    EXPECT_NE(region, 0xdeadu);

    // The back-buffer query gives the reply word, or 0 when refused.
    simRefuseCommand(0xad);
    EXPECT_EQ(hw().queryBackBufferValid(link(), 1, 2, 3, 4), 0);

    // The board query reports success as 1, and a refusal leaves the record alone.
    uint8_t record[kBoardRecordBytes];
    // The fill pattern shows whether the record was written: byte 0 must change on success and
    // stay 0x5a on refusal. It is laid down again before the second query, since the first one
    // overwrote it.
    std::memset(record, 0x5a, sizeof record);
    EXPECT_EQ(hw().queryBoardRecord(reinterpret_cast<BoardRecord*>(record)), 1);
    EXPECT_NE(record[0], 0x5a);
    std::memset(record, 0x5a, sizeof record);
    simRefuseCommand(0x6d);
    EXPECT_EQ(hw().queryBoardRecord(reinterpret_cast<BoardRecord*>(record)), 0);
    EXPECT_EQ(record[0], 0x5a);
    EXPECT_EQ(requestsOf(0x6d).back().words.size(), 5u);  // words 0 to 4 only
}

TEST_F(HwTest, PairedSubmitWithTextureDependsOnTheChip)
{
    attachAndCarve();  // chip type 2
    // A pair of zero words adds no pair data but marks the sub-buffer as one of pairs, which is
    // what selects the paired command at the submit.
    dma().dmaReservePair(ctx.get(), 0, 0);
    hw().sendDMABufferWithTexture(ctx.get(), link(), 3, 1);
    EXPECT_EQ(requestsOf(0x8f).size(), 1u);

    // The machine is started anew with another chip, so the attach and the pair have to be
    // repeated before the submit.
    startMachine("VESTRANE", ChipVestrane);
    attachAndCarve();
    dma().dmaReservePair(ctx.get(), 0, 0);
    hw().sendDMABufferWithTexture(ctx.get(), link(), 3, 1);
    ASSERT_EQ(requestsOf(0x8c).size(), 1u);
    // No arguments, but the nine-word size of its siblings.
    EXPECT_EQ(requestsOf(0x8c)[0].words,
              (Words{0x8c, 1, 0, 0, 0, link()->kernelContextHandle, 0, 0, 0}));
}

TEST_F(HwTest, SubmitAndSwitchCommandsTakeTheNextSubBuffer)
{
    attachAndCarve();
    reserveStateWords(2);
    __ZIRCASubmitDMA(ctx.get());
    // Both run kinds are cleared so that the commands below meet a sub-buffer with no run open.
    dma().dmaRunKind = dma().dmaLastRunKind = 0;
    EXPECT_EQ(dma().dmaSubBufferIndex, 1u);

    // Unlike __ZIRCASubmitDMA, which sends nothing when no words are reserved, this command goes
    // out with an empty sub-buffer and still moves on to the next one.
    hw().fastClear(link(), 0x00ffffff, 0xffffffff);
    ASSERT_EQ(requestsOf(0x80).size(), 1u);
    EXPECT_EQ(requestsOf(0x80)[0].words.size(), 13u);
    EXPECT_EQ(argumentsOf(requestsOf(0x80)[0]), (Words{0x00ffffff, 0xffffffff, 0, 0, 0, 0, 0}));
    // The header named the empty sub-buffer the command came after.
    EXPECT_EQ(dmaHeader(link())->subBufferOffset, dma().dmaSubBufferOffsets[1]);
    EXPECT_EQ(dmaHeader(link())->wordCount, 0u);
    EXPECT_EQ(dma().dmaSubBufferIndex, 2u);
    EXPECT_EQ(dma().dmaWritePointer, dma().dmaSubBuffers[2]);

    // Both calls switch as well: from index 2 to 3, then round to 0, as there are four
    // sub-buffers.
    hw().submitAndSync(link(), 0x00ffffff);
    hw().submitRegister304(link(), 0x30);
    EXPECT_EQ(dma().dmaSubBufferIndex, 0u);
    EXPECT_EQ(argumentsOf(requestsOf(0x74)[0]), (Words{0x00ffffff}));
    EXPECT_EQ(argumentsOf(requestsOf(0xa7)[0]), (Words{0x30}));
}

TEST_F(HwTest, LayerPaletteCountsThatCannotBeSizedSendNothing)
{
    attachAndCarve();
    uint32_t entries[3] = {0x111111, 0x222222, 0x333333};
    // A negative count has no size, and 0x20000000 entries of four bytes make 0x80000000 bytes,
    // one more than a signed 32-bit number holds. The refusal has to come before the three-word
    // array is touched.
    for (int32_t count : {-1, 0x7fffffff, 0x20000000}) {
        EXPECT_EQ(hw().setLayerPaletteEntries(window, 1, 1, count, entries), 0) << count;
        EXPECT_EQ(hw().getLayerPaletteEntries(window, 1, 1, count, entries), 0) << count;
    }
    EXPECT_TRUE(requestsOf(0x7b).empty());
    EXPECT_TRUE(requestsOf(0x7c).empty());

    // A count that fits sends eight leading words and then the entries, eleven in all. These slots
    // take the window, and the plane number stands in word 5 in place of a context handle.
    EXPECT_EQ(hw().setLayerPaletteEntries(window, 2, 1, 3, entries), 1);
    ASSERT_EQ(requestsOf(0x7b).size(), 1u);
    EXPECT_EQ(requestsOf(0x7b)[0].words,
              (Words{0x7b, 1, 0, 0, 0, 2, 1, 3, 0x111111, 0x222222, 0x333333}));
}

// Every slot but the unused one leads to a procedure: on Windows NT one of its own, so that a
// stand-in shared by several slots shows as a repeat; on Windows 95/98 some are the sibling
// library's stubs, and one stub serves several slots.
class SlotTable : public HwTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override { startMachine("K2", ChipK2, GetParam()); }
};

TEST_P(SlotTable, EveryUsedSlotLeadsToAProcedure)
{
    // Treats the table as a plain array of pointers, which holds only as long as its members are
    // all procedure pointers. A new slot is then covered without a change here.
    constexpr size_t slotCount = sizeof(HardwareInterfaceTable) / sizeof(void*);
    constexpr size_t unusedSlot = offsetof(HardwareInterfaceTable, unused12) / sizeof(void*);
    void* slots[slotCount];
    std::memcpy(slots, &hw(), sizeof(slots));
    std::set<void*> procedures;
    for (size_t slot = 0; slot < slotCount; ++slot) {
        if (slot == unusedSlot) {
            EXPECT_EQ(slots[slot], nullptr);
            continue;
        }
        EXPECT_NE(slots[slot], nullptr) << "slot " << slot;
        procedures.insert(slots[slot]);
    }
    if (!GetParam()) {
        // The set drops repeated addresses, so its size equals the number of used slots only if no
        // two of them share a procedure.
        EXPECT_EQ(procedures.size(), slotCount - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, SlotTable, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Win95" : "Nt");
                         });

}  // namespace

#endif
