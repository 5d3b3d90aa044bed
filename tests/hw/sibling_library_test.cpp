// Windows 95/98: the sibling library is loaded and checked at start-up, and the slots forward to
// it or answer as stubs.
#if !defined(QUIRNDAL_SIM32)

#include <cstring>

#include "gl/enums.h"
#include "hw_fixture.h"
#include "os/services.h"

namespace {

// Runs the hardware interface against the model of the sibling library. Tests read the simulated
// kernel's request log, where the route tells a library call from a display-driver escape.
class SiblingLibrary : public HwTest {
protected:
    void SetUp() override { startMachine("K2", ChipK2, true); }
    // The module handle and the platform flag are process-wide, so both are put back before the
    // base class takes its machine down. A test may end with no library loaded, hence the null
    // check.
    void TearDown() override
    {
        if (siblingModule)
            FreeLibrary(siblingModule);
        siblingModule = nullptr;
        isWin9x = FALSE;
        HwTest::TearDown();
    }

    // Counts one command on the library route; the same command sent as an escape would not be
    // included.
    size_t siblingRequests(uint32_t command)
    {
        size_t count = 0;
        for (const KernelRequest& r : simKernelRequests())
            if (r.route == KernelRoute::Sibling && r.command == command)
                ++count;
        return count;
    }
};

// Follows the start-up order: the context must exist before its memory can be mapped, and the
// buffers are set up on that memory before words are reserved and submitted.
TEST_F(SiblingLibrary, AttachMapsAndSubmitsGoThroughTheLibrary)
{
    EXPECT_NE(__wglSiblingTable(), nullptr);
    EXPECT_NE(siblingModule, nullptr);
    EXPECT_NE(extReInitialiseProc, nullptr);
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    EXPECT_NE(link()->dmaMemory, nullptr);  // the library's attach maps the memory
    ASSERT_TRUE(__ZIRCAMapDmaBuffer(link()));
    ASSERT_TRUE(__ZIRCAInitDMABuffers(ctx.get(), true));
    reserveStateWords(2, 0x9595);
    __ZIRCASubmitDMA(ctx.get());
    ASSERT_EQ(simKernelSubmits().size(), 1u);
    EXPECT_EQ(simKernelSubmits()[0].words[1], 0x9595u);
    // The queue depth on this platform: 1 when the library refused the submit, else 0.
    EXPECT_EQ(hwStandIns.balanceDepths, (std::vector<int32_t>{0}));
    // Makes the simulator refuse the submit, and the refusal must come back to the caller as 1.
    simRefuseCommand(100);
    EXPECT_EQ(hw().sendDMABuffer(ctx.get(), link()), 1);
    // No escape reached the display driver.
    for (const KernelRequest& r : simKernelRequests())
        EXPECT_NE(r.route, KernelRoute::Escape);
}

TEST_F(SiblingLibrary, BindTakesTheRegisterAccessFromTheReply)
{
    simSetRegisterAccess(4);
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    // Cleared after the context is created, so the 4 checked below can have come just from the
    // bind reply.
    link()->kernelRegisterAccess = 0;
    EXPECT_GT(hw().bindDrawable(link()), 0);
    EXPECT_EQ(link()->kernelRegisterAccess, 4u);
    EXPECT_EQ(siblingRequests(0x6f), 1u);
}

TEST_F(SiblingLibrary, TheLibraryGetsThePacketsOfTheEscapes)
{
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    uint32_t handle = link()->kernelContextHandle;
    simSetDrawableCode(6);
    // Creating the context logs requests of its own; clearing them leaves the four calls below to
    // compare.
    simClearKernelLogs();
    hw().setClipRectangle(link(), 1, 2, 30, 40);
    hw().selectDrawBuffer(link(), GL_BACK);
    hw().selectTextureHandle(ctx.get(), link(), 5);
    EXPECT_GT(hw().bindDrawableWithCode(ctx.get(), link()), 0);
    // The code is taken from the reply to the bind and stored in the context.
    EXPECT_EQ(ctx->life.drawableCode, 6u);

    std::vector<std::vector<uint32_t>> words;
    for (const KernelRequest& r : simKernelRequests()) {
        EXPECT_EQ(r.route, KernelRoute::Sibling);
        words.push_back(r.words);
    }
    // The texture handle commands reach the library with word 1 clear.
    const std::vector<std::vector<uint32_t>> expected = {
        {0x69, 1, 0, 0, 0, handle, 1, 2, 30, 40},
        {0x75, 1, 0, 0, 0, handle, 2},
        {0x86, 0, 0, 0, 0, handle, 5},
        {0xa2, 1, 0, 0, 0, handle},
    };
    // Comparing the complete list checks order and count too. Word 0 is the command, word 5 the
    // context handle, and the arguments follow; GL_BACK is sent as 2.
    EXPECT_EQ(words, expected);
}

// The return values differ by entry: creating a region and the queries answer 0, while writing,
// deleting and copying answer 1. The empty log at the end shows that none of them reached the
// library.
TEST_F(SiblingLibrary, StubsAnswerWithoutTheLibrary)
{
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    simClearKernelLogs();
    // A recognisable value, so the test can tell that the stub leaves the output untouched.
    uint32_t region = 0xdead;
    EXPECT_EQ(hw().newBufferRegion(link(), 1, 2, &region), 0);  // no handle comes back
    EXPECT_EQ(region, 0xdeadu);
    EXPECT_EQ(hw().submitCommandA8(link(), 1, 2, 3, 4, 5, 6), 0);
    EXPECT_EQ(hw().writeRegisterDirect(link(), 1), 1);
    EXPECT_EQ(hw().deleteBufferRegion(link(), 1), 1);
    EXPECT_EQ(hw().readBufferRegion(link(), 1, 0, 0, 1, 1), 1);
    EXPECT_EQ(hw().drawBufferRegion(link(), 1, 0, 0, 1, 1, 0, 0), 1);
    EXPECT_EQ(hw().submitRegister304(link(), 1), 1);
    EXPECT_EQ(hw().queryBackBufferValid(link(), 1, 2, 3, 4), 0);
    EXPECT_EQ(hw().describeLayerPlane(window, 1, 1, nullptr), 0);
    EXPECT_EQ(hw().swapLayerBuffers(window, 1), 0);
    EXPECT_TRUE(simKernelRequests().empty());
}

// A library of the wrong version or with an entry missing is refused and unloaded.
SiblingTable fakeTable;
// The table holds plain function pointers, which can't carry state, so the version to report is
// passed through this global.
uint32_t fakeVersion = 0;
uint32_t STDCALL fakeVersionEntry() { return fakeVersion; }
int STDCALL fakeReInit(void*, uint32_t) { return 1; }
// Stands in for the library's export lookup. Both the table and the function travel as void*, and
// an unknown name gives null.
void* fakeExport(const char* name)
{
    if (std::strcmp(name, "wglZIRCA") == 0)
        return &fakeTable;
    if (std::strcmp(name, "ExtReInitialiseExtension") == 0)
        return reinterpret_cast<void*>(fakeReInit);
    return nullptr;
}

// Three rounds: the right version with a full table, a version one higher, and the right version
// with one entry null. The first must be accepted and the other two refused.
TEST(SiblingLibraryChecks, OnlyVersion10000WithEveryEntryIsAccepted)
{
    const SiblingTable* real = nullptr;
    {
        // Borrow the model's entries, then change what the check looks at.
        MachineConfig config;
        config.platform = SimPlatform::Win95;
        simConfigureMachine(config);
        real = static_cast<const SiblingTable*>(simKernelSiblingExport("wglZIRCA"));
        ASSERT_NE(real, nullptr);
    }
    struct Case {
        uint32_t version;
        bool dropEntry;
        BOOL accepted;
    };
    for (Case c : {Case{0x00010000, false, TRUE}, Case{0x00010001, false, FALSE},
                   Case{0x00010000, true, FALSE}}) {
        MachineConfig config;
        config.platform = SimPlatform::Win95;
        simConfigureMachine(config);
        SimKernelPorts ports;
        ports.siblingExport = fakeExport;
        simRegisterKernel(ports);
        // Copied afresh in each round, because the version entry, and in one round waitForIdle, is
        // overwritten.
        fakeTable = *real;
        fakeTable.version = fakeVersionEntry;
        fakeVersion = c.version;
        if (c.dropEntry)
            fakeTable.waitForIdle = nullptr;
        isWin9x = TRUE;
        // Clears the results of earlier set-up so that this round makes its own decision. The
        // platform flag is set first, since the build depends on it.
        hwResetProcessState();
        siblingModule = nullptr;
        unsigned before = simLiveLibraries();
        EXPECT_EQ(__wglBuildHardwareInterface(), c.accepted) << std::hex << c.version;
        EXPECT_EQ(siblingModule != nullptr, c.accepted == TRUE);
        // A null handle alone would not prove that a refused library was unloaded, so the live
        // count must return to its earlier value.
        EXPECT_EQ(simLiveLibraries(), before + (c.accepted == TRUE ? 1u : 0u));
        if (siblingModule)
            FreeLibrary(siblingModule);
        siblingModule = nullptr;
    }
    isWin9x = FALSE;
}

// Any name but one gets a non-null address. It points to an int, so it serves for presence checks
// and must not be called.
void* clientWithoutPolygonOffset(const char* name)
{
    static int anyEntry;
    return std::strcmp(name, "glPolygonOffset") == 0 ? nullptr : &anyEntry;
}

TEST_F(SiblingLibrary, AClientLibraryWithoutPolygonOffsetStopsTheDriver)
{
    simRegisterClientModule(clientWithoutPolygonOffset);
    hwResetProcessState();
    EXPECT_EQ(__wglBuildHardwareInterface(), FALSE);
    // Takes the fake lookup out again so that it doesn't outlast this test.
    simRegisterClientModule(nullptr);
}

}  // namespace

#endif
