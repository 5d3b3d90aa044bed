// The named boards and the kernel's side of the escape protocol: the board record, attach and
// mapping (escape or DMA device), the sibling library, the registry-key escape, and requests the
// model cannot serve.
#include <set>

#include "driver_stand_in.h"
#include "hw/hardware_ids.h"
#include "os/machine.h"
#include "os/windows.h"

namespace {

using BoardTableTest = KernelTest;
using EscapeTest = KernelTest;

// The chip type a record names, by the remaps of the identifiers.
int chipTypeOf(const BoardRecordImage& r)
{
    // The vendor and device pairs have to be tried first, because the last line takes the device
    // identifier itself as the chip type, which does not hold for these boards.
    if (r[0] == HardwareId::valueChipVendor && r[1] == HardwareId::valueChipDevice)
        return 4;
    if (r[0] == HardwareId::valueChipVendor && r[1] == HardwareId::valueChip2Device)
        return 7;
    if (r[0] == HardwareId::makerVendor && r[1] == HardwareId::makerValueChip2Device)
        return 7;
    return static_cast<int>(r[1]);
}

TEST_F(BoardTableTest, EveryBoardReportsItsChipTypeAndUnits)
{
    std::set<std::string> names;
    std::set<int> chipTypes;
    for (const BoardSpec& board : boardList()) {
        SCOPED_TRACE(board.name);
        EXPECT_TRUE(names.insert(board.name).second) << "names are unique";
        ASSERT_TRUE(simSelectBoard(board.name));
        BoardRecordImage r = boardRecord();
        EXPECT_EQ(chipTypeOf(r), board.chipType);
        chipTypes.insert(board.chipType);
        std::string name = board.name;
        bool setup = name.find("+setup") != std::string::npos;
        bool orbex = name.find("+orbex") != std::string::npos;
        // Comparing for equality checks both ways: a suffix in the name needs its flag, and a name
        // without the suffix needs it clear.
        EXPECT_EQ((r[16] & 0x08) != 0, setup);
        EXPECT_EQ((r[16] & 0x20) != 0, orbex);
        EXPECT_EQ((r[16] & 0x10) != 0, name.find("flag10") != std::string::npos);
        EXPECT_NE(r[16] & 0x04, 0u) << "the local-buffer width is given";
        EXPECT_TRUE(r[10] == 16 || r[10] == 24 || r[10] == 32 || r[10] == 48);
    }
    EXPECT_EQ(chipTypes, (std::set<int>{1, 2, 4, 6, 7, 10, 12, 13}));
    // Chip type 4 comes with both of its device identifiers.
    EXPECT_EQ(boardFind("VESTRANE")->deviceId, 4u);
    EXPECT_EQ(boardFind("VESTRANE-alt")->vendorId, HardwareId::valueChipVendor);
    // If the identifier were 4, VESTRANE-alt would yield type 4 even without the remap in
    // chipTypeOf(), and the loop would prove nothing about it.
    EXPECT_NE(HardwareId::valueChipDevice, 4u);
}

TEST_F(BoardTableTest, UnknownNameIsRefusedWithTheListOfNames)
{
    // A board other than the K2 of SetUp, so that the last check tells a kept selection from a
    // return to K2.
    ASSERT_TRUE(simSelectBoard("K3+setup"));
    std::string error;
    EXPECT_FALSE(simSelectBoard("K9", &error));
    EXPECT_NE(error.find("K9"), std::string::npos);
    EXPECT_NE(error.find("K2+setup"), std::string::npos);
    EXPECT_NE(error.find("VESTRANE4"), std::string::npos);
    EXPECT_STREQ(boardSelected().name, "K3+setup");
}

TEST_F(EscapeTest, BoardQueryAnswersTheRecordWithOverrides)
{
    // Word 16 is read and extended so that the flags already there survive; the later mask 0x14
    // checks both the new 0x10 and the 0x04 from before.
    boardSetRecordWord(18, 0x55);
    boardSetRecordWord(16, boardRecordWord(16) | 0x10);
    uint32_t record[36] = {};
    // Built by hand because this query is five words long, without the handle word that escape()
    // adds. The reply is the 36-word record, 144 bytes.
    uint32_t packet[5] = {0x6d, 0, 0, 0, 0};
    ASSERT_GT(simKernelExtEscape(nullptr, kEscapeZircaCommand, 20, packet, 144, record), 0);
    EXPECT_EQ(record[0], HardwareId::makerVendor);
    EXPECT_EQ(record[1], 2u);
    EXPECT_EQ(record[18], 0x55u);
    EXPECT_EQ(record[16] & 0x14, 0x14u);
    simSelectBoard("K2");
    EXPECT_EQ(boardRecordWord(18), 0u) << "a new selection drops the overrides";
}

TEST_F(EscapeTest, AttachOffersPageAlignedMemoryOfTheChosenSize)
{
    // 65,636 bytes are no whole number of pages, so the size goes up to 17 pages of 4,096 bytes,
    // the 68 KiB expected below.
    simSetDmaSize(64 * 1024 + 100);
    simSetDmaSubBuffers(3);
    simSetRegisterAccess(4);
    Attached a = attachAndMap();
    EXPECT_GE(a.reply.kernelContextHandle, 1u);
    EXPECT_EQ(a.reply.kernelRegisterAccess, 4u);
    EXPECT_EQ(a.reply.dmaKind, 50u);
    EXPECT_EQ(a.reply.dmaSize, 68u * 1024);
    EXPECT_EQ(a.reply.dmaKernelSubBuffers, 3u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.memory) % 4096, 0u);
    a.memory[a.reply.dmaSize / 4 - 1] = 1;  // the whole size is usable

    // A size whose sub-buffers would reach 65,536 words is cut below it.
    simSetDmaSize(16u << 20);
    simSetDmaSubBuffers(1);
    Attached big = attachAndMap();
    // describe() puts a full sub-buffer into a single 16-bit run length, which cannot hold 65,536.
    EXPECT_LT(big.k, 65536u);
    EXPECT_NE(big.handle(), a.handle());
}

TEST_F(EscapeTest, RefusedMapLeavesTheDmaDeviceToMapTheSameMemory)
{
    // With this switch the 0x97 escape returns 0, which is why attachAndMap(), which expects it to
    // succeed, is not used here.
    simSetMapThroughEscape(false);
    AttachReply reply{};
    ASSERT_GT(escape(0x70, 1, {10, 2}, &reply, sizeof reply), 0);
    uint32_t map[2] = {};
    EXPECT_EQ(escape(0x97, reply.kernelContextHandle, {reply.dmaMapArgument, 0}, map, 8), 0);
    EXPECT_EQ(simKernelOpenDevice("\\\\.\\OtherDevice"), nullptr);
    void* device = simKernelOpenDevice("\\\\.\\ZircaDMA");
    ASSERT_NE(device, nullptr);
    // The map argument from the attach ties the request to that context's memory; the address
    // field stays 0 here and is filled for the unmap.
    DmaDeviceRequest request{0, reply.dmaMapArgument};
    uint32_t out[2] = {};
    uint32_t returned = 0;
    ASSERT_GT(simKernelDeviceIoControl(device, kDmaControlMap, &request, 8, out, 8, &returned), 0);
    auto* memory = static_cast<uint32_t*>(wordToAddress(out[0]));
    ASSERT_NE(memory, nullptr);
    memory[0] = 3;  // the driver writes the header there
    DmaDeviceRequest unmap{out[0], reply.dmaMapArgument};
    EXPECT_GT(simKernelDeviceIoControl(device, kDmaControlUnmap, &unmap, 8, nullptr, 0, nullptr),
              0);

    // The driver's failure paths: a device that refuses to map, and no device at all.
    simSetDmaDeviceMaps(false);
    EXPECT_EQ(simKernelDeviceIoControl(device, kDmaControlMap, &request, 8, out, 8, &returned), 0);
    simSetDmaDevicePresent(false);
    EXPECT_EQ(simKernelOpenDevice("\\\\.\\ZircaDMA"), nullptr);
}

TEST_F(EscapeTest, KernelKeepsClipDrawBufferMaskAndDirectRegistersPerContext)
{
    Attached one = attachAndMap();
    Attached two = attachAndMap();
    ASSERT_GT(escape(0x76, one.handle(), {0x1234}), 0);
    ASSERT_GT(escape(0xa7, two.handle(), {0x99}), 0);
    EXPECT_EQ(one.reg(258), 0x1234u);
    EXPECT_EQ(two.reg(258), 0u);
    EXPECT_EQ(two.reg(304), 0x99u);
    uint32_t code[3] = {};
    simSetDrawableCode(5);
    ASSERT_GT(escape(0xa2, one.handle(), {}, code, sizeof code), 0);
    EXPECT_EQ(code[1], 5u);
    EXPECT_EQ(escape(0x82, one.handle(), {}) > 1, true) << "a texture handle above 1";
    EXPECT_EQ(simKernelRequestCount(0x76), 1u);
}

TEST_F(EscapeTest, UnservableRequestsFailTheTestWithTheirWords)
{
    // Each request below is wrong in one way, returns 0 and adds one fault, so the index into
    // reportedFaults() follows the order of the calls; a request put in between shifts all later
    // checks.
    Attached a = attachAndMap();
    uint32_t bytes[2] = {};
    EXPECT_EQ(simKernelExtEscape(nullptr, 0x1234, 8, bytes, 0, nullptr), 0);
    EXPECT_EQ(escape(0x5a, a.handle(), {}), 0);            // no such command
    EXPECT_EQ(escape(0x69, a.handle(), {0, 0, 8}), 0);     // one word short
    EXPECT_EQ(escape(0x69, 777, {0, 0, 8, 8}), 0);         // no such context
    EXPECT_EQ(escape(0x6f, a.handle(), {}, bytes, 4), 0);  // reply too small
    ASSERT_EQ(reportedFaults().size(), 5u);
    EXPECT_NE(reportedFaults()[0].find("unknown escape"), std::string::npos);
    EXPECT_NE(reportedFaults()[1].find("unknown command 0x5a"), std::string::npos);
    EXPECT_NE(reportedFaults()[2].find("cut short"), std::string::npos);
    EXPECT_NE(reportedFaults()[3].find("names no kernel context"), std::string::npos);
    EXPECT_NE(reportedFaults()[4].find("reply"), std::string::npos);
}

TEST_F(EscapeTest, RegistryKeyNameAndRefusals)
{
    char reply100[100] = {};
    simSetRegistryKeyName("ZIRCA Pro");
    // One 100-byte buffer serves as request and reply; with the name at byte 64, 35 characters and
    // the terminator fit.
    EXPECT_GT(simKernelExtEscape(nullptr, kEscapeRegistryKeyName, 100, reply100, 100, reply100), 0);
    EXPECT_STREQ(reply100 + 64, "ZIRCA Pro") << "the name stands at byte 64 of the reply";
    simRefuseRegistryKeyName();
    EXPECT_EQ(simKernelExtEscape(nullptr, kEscapeRegistryKeyName, 100, reply100, 100, reply100), 0);
    simRefuseCommand(0x70);
    AttachReply reply{};
    EXPECT_EQ(escape(0x70, 1, {10, 2}, &reply, sizeof reply), 0);
    EXPECT_EQ(reply.kernelContextHandle, 0u) << "a refused command writes no reply";
    EXPECT_TRUE(simKernelContexts().empty());
    // A refusal the test asked for is a regular answer and reports no fault, unlike the unservable
    // requests above.
    EXPECT_TRUE(reportedFaults().empty());
}

TEST_F(EscapeTest, SiblingLibraryFillsTheLinkBlockAndSubmitsThroughIt)
{
    auto* table = static_cast<const SiblingTable*>(simKernelSiblingExport("wglZIRCA"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(simKernelSiblingExport("ExtReInitialiseExtension"), nullptr);
    EXPECT_EQ(simKernelSiblingExport("wglOther"), nullptr);
    // The table is a struct of function pointers, read here as an array to check each slot; 5 and
    // 17 are to be empty.
    auto entries = reinterpret_cast<void* const*>(table);
    for (uint32_t i = 0; i < kSiblingTableEntries; ++i)
        EXPECT_EQ(entries[i] == nullptr, i == 5 || i == 17) << "entry " << i;
    EXPECT_EQ(table->version(), 0x00010000u);

    // Laid out to match KernelLinkBlock, to which it is cast below, so the order and the sizes of
    // the fields must not change on their own.
    struct {
        uint16_t runs[128];
        void* handles[3];
        uint32_t* memory;
        AttachReply reply;
    } link{};
    // The same eight words that escape(0x70, 1, {10, 2}) builds. The one call both attaches and
    // maps: link.memory is checked next with no 0x97 sent.
    uint32_t attach[8] = {0x70, 1, 0, 0, 0, 1, 10, 2};
    ASSERT_GT(
        table->createKernelContext(nullptr, attach, reinterpret_cast<KernelLinkBlock*>(&link)), 0);
    ASSERT_NE(link.memory, nullptr);
    EXPECT_EQ(link.reply.dmaKind, 50u);

    // The arithmetic of attachAndMap() and firstWordOf(0): packet words start after the eight
    // header words and the sixtieth of w that holds the run table. With w = 600 that is 8 + 10 =
    // 18.
    uint32_t w = (link.reply.dmaSize / 4 - 8) / link.reply.dmaKernelSubBuffers;
    uint32_t first = 8 + (w - 59 * w / 60);
    link.memory[first] = 0xfe;
    link.memory[first + 1] = 0x42;
    auto* header = reinterpret_cast<DmaSharedHeader*>(link.memory);
    header->runCount = 1;
    header->runKind = 888;
    header->wordCount = 2;
    header->subBufferOffset = first;
    reinterpret_cast<uint16_t*>(link.memory + 8)[0] = 2;
    EXPECT_GT(table->sendDMABuffer(nullptr, reinterpret_cast<KernelLinkBlock*>(&link)), 0);
    EXPECT_EQ(simKernelRegister(link.reply.kernelContextHandle, 0xfe), 0x42u);

    uint32_t record[36] = {};
    EXPECT_GT(table->queryBoardRecord(nullptr, record), 0);
    EXPECT_EQ(record[1], 2u);
    EXPECT_TRUE(reportedFaults().empty());
}

}  // namespace

namespace {

using ReadBackTest = KernelTest;

TEST_F(ReadBackTest, SpanAndRectangleReadsGiveRowsFromTheBottomUp)
{
    boardSetSurfaceSize(4, 4);
    Attached a = attachAndMap();
    // 8-8-8-8 pixels whose red is 16 x + y and whose blue is 0x80.
    a.submit({259, 1});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            ASSERT_GT(escape(0x69, a.handle(),
                             {uint32_t(x), uint32_t(y), uint32_t(x + 1), uint32_t(y + 1)}),
                      0);
            ASSERT_GT(escape(0x75, a.handle(), {2}), 0);
            // Each pixel gets its own red: at x = 3, y = 2 it is 50, or 0x32, in bits 16 to 23.
            uint32_t word = 0xff000080u | uint32_t(16 * x + y) << 16;
            ASSERT_GT(escape(0x6c, a.handle(), {0xffffffff, 0, 0, word, 0}), 0);
        }

    // Span: x 1, row 2, 3 pixels, 2 rows, back buffer (code 4) into the area after the header.
    ASSERT_GT(escape(0x67, a.handle(), {1, 2, 3, 2, 4, 4, 0}), 0);
    // The rows lie packed, three words apart: word 0 is x = 1, y = 2 with red 18, word 2 is x = 3
    // with 50, and word 3 opens row 3 with 19.
    const uint32_t* area = a.memory + 8;
    EXPECT_EQ(area[0] >> 16 & 0xff, 16u * 1 + 2);
    EXPECT_EQ(area[2] >> 16 & 0xff, 16u * 3 + 2);
    EXPECT_EQ(area[3] >> 16 & 0xff, 16u * 1 + 3) << "the second row follows the first";

    // Rectangle into the caller's memory: bytes RGBA, BGRA, then raw words, with a pitch of 3.
    uint8_t bytes[2 * 3 * 4] = {};
    // Two pixels a row with a pitch of three leave a gap of four bytes, so the second row starts
    // at byte 12 and its second pixel at 16, where red is 18.
    ASSERT_GT(escape(0x95, a.handle(), {0, 1, 2, 2, 3, 4, 4, addressToWord(bytes), 0}), 0);
    EXPECT_EQ(bytes[0], 16 * 0 + 1);
    EXPECT_EQ(bytes[2], 0x80);
    EXPECT_EQ(bytes[3], 0xff);
    EXPECT_EQ(bytes[3 * 4 + 4 + 0], 16 * 1 + 2) << "row 2 starts a pitch later";
    // Format 1 swaps the outer colour bytes, so blue comes first and the red of x = 0, y = 1,
    // which is 1, third.
    ASSERT_GT(escape(0x95, a.handle(), {0, 1, 1, 1, 1, 4, 4, addressToWord(bytes), 1}), 0);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[2], 1);
    uint32_t words[2] = {};
    ASSERT_GT(escape(0x95, a.handle(), {3, 3, 1, 1, 1, 4, 4, addressToWord(words), 2}), 0);
    EXPECT_EQ(words[0], 0xff000080u | uint32_t(16 * 3 + 3) << 16);
    EXPECT_EQ(escape(0x95, a.handle(), {0, 0, 1, 1, 1, 9, 4, addressToWord(words), 2}), 0)
        << "an unknown buffer code reads nothing";

    // A span larger than the area overruns it.
    escape(0x67, a.handle(), {0, 0, 4096, 4096, 3, 4, 0});
    // A count of one also shows that the unknown buffer code above returned 0 without a fault.
    ASSERT_EQ(reportedFaults().size(), 1u);
    EXPECT_NE(reportedFaults()[0].find("overruns the read-back area"), std::string::npos);
}

}  // namespace

namespace {

using BindTest = KernelTest;

TEST_F(BindTest, BindFitsTheBuffersToTheWindowUnlessTheTestChoseASize)
{
    MachineConfig machine;
    machine.windows[0].clientWidth = 40;
    machine.windows[0].clientHeight = 30;
    simConfigureMachine(machine);
    ASSERT_TRUE(simSelectBoard("K2"));
    Attached a = attachAndMap();
    // Built by hand because escape() passes a null device context, while the bind needs that of
    // window 0 to find the window's size.
    std::vector<uint32_t> bind{0x6f, 1, 0, 0, 0, a.handle()};
    uint32_t reply[2] = {};
    ASSERT_GT(simKernelExtEscape(simWindowDC(0), kEscapeZircaCommand, 24, bind.data(), 8, reply),
              0);
    EXPECT_EQ(boardSurfaceWidth(), 40);
    EXPECT_EQ(boardSurfaceHeight(), 30);
    // A size set by the test wins: the second bind leaves 8 by 8 alone, though the window still
    // measures 40 by 30.
    boardSetSurfaceSize(8, 8);
    ASSERT_GT(simKernelExtEscape(simWindowDC(0), kEscapeZircaCommand, 24, bind.data(), 8, reply),
              0);
    EXPECT_EQ(boardSurfaceWidth(), 8);
    // TearDown resets the kernel and the failure handler alone, so the machine is put back here.
    simConfigureMachine(MachineConfig{});
}

TEST_F(EscapeTest, AHandleOrLockGivenBackTwiceOrUsedAfterwardsFailsTheTest)
{
    Attached a = attachAndMap();
    // The return value is the texture handle; 0x86 uses it and 0x85 gives it back.
    const uint32_t texture = static_cast<uint32_t>(escape(0x82, a.handle(), {}));
    EXPECT_GT(escape(0x86, a.handle(), {texture}), 0);
    EXPECT_GT(escape(0x85, a.handle(), {texture}), 0);
    EXPECT_TRUE(reportedFaults().empty());
    EXPECT_EQ(escape(0x85, a.handle(), {texture}), 0);
    EXPECT_EQ(escape(0x86, a.handle(), {texture}), 0);
    EXPECT_EQ(reportedFaults().size(), 2u);

    static uint32_t pages[1024];
    uint32_t lock[2] = {};
    EXPECT_EQ(escape(0x12f, a.handle(), {addressToWord(pages), 4096}, lock, sizeof lock), 1);
    EXPECT_EQ(lock[1], 4096u);
    // The first reply word names the lock and the second its size; the lock, like a texture
    // handle, can be given back once.
    EXPECT_GT(escape(0x130, a.handle(), {lock[0]}), 0);
    EXPECT_EQ(escape(0x130, a.handle(), {lock[0]}), 0);
    EXPECT_EQ(reportedFaults().size(), 3u);
    reportedFaults().clear();
}

}  // namespace
