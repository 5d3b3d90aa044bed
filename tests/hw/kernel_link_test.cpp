// An application's first make-current, seen from the kernel: the context is attached, its DMA
// memory mapped and carved, the drawable bound, and the command buffer arrives sub-buffer after
// sub-buffer in turn. On Windows 95/98 all of it goes through the sibling library.
#include "kit/kit.h"
#include "platform/win32.h"

namespace {

std::vector<uint32_t> commandsOnContexts()
{
    std::vector<uint32_t> commands;
    for (const KernelRequest& r : simKernelRequests())
        if (r.escape == 0x1100 && r.route != KernelRoute::Device)
            commands.push_back(r.command);
    return commands;
}

bool sent(uint32_t command)
{
    std::vector<uint32_t> all = commandsOnContexts();
    return std::find(all.begin(), all.end(), command) != all.end();
}

TEST_P(EveryPlatform, FirstMakeCurrentAttachesMapsAndBindsTheContext)
{
    const bool win9x = simIsWin9x(GetParam());
    std::vector<KernelRequest> attach;
    for (const KernelRequest& r : simKernelRequests())
        if (r.command == 0x70)
            attach.push_back(r);
    ASSERT_EQ(attach.size(), 1u);
    // The library's attach packet ends after the 10.
    EXPECT_EQ(std::vector<uint32_t>(attach[0].words.begin(), attach[0].words.begin() + 8),
              (std::vector<uint32_t>{0x70, 1, 0, 0, 0, 1, 10, win9x ? 0u : 2u}));
    // Windows NT maps the kernel's buffer by escape; the library maps it itself.
    EXPECT_EQ(sent(0x97), !win9x);
    EXPECT_TRUE(sent(0x6f) || sent(0xa2));
    // The release hands the command buffer over, by the same road.
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    EXPECT_FALSE(simKernelSubmits().empty());
    for (const KernelRequest& r : simKernelRequests()) {
        if (r.escape != 0x1100)
            continue;
        EXPECT_EQ(r.route, win9x ? KernelRoute::Sibling : KernelRoute::Escape)
            << std::hex << r.command;
    }
}

// Every submit, and every kernel command that comes after a submit, takes the next sub-buffer.
bool takesASubBuffer(uint32_t command)
{
    for (uint32_t c : {100u, 140u, 0x8eu, 0x8fu, 0x80u, 0x6cu, 0x74u, 0xa7u, 0xa8u})
        if (command == c)
            return true;
    return false;
}

TEST_P(EveryBoard, SubBuffersAreTakenInTurn)
{
    // Releasing the context hands what is left to the kernel.
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    const std::vector<KernelSubmit>& submits = simKernelSubmits();
    ASSERT_FALSE(submits.empty());
    size_t taken = 0;
    size_t submit = 0;
    for (const KernelRequest& r : simKernelRequests()) {
        if (r.escape != 0x1100 || !takesASubBuffer(r.command))
            continue;
        if (r.command == 100 || r.command == 140) {
            ASSERT_LT(submit, submits.size());
            EXPECT_EQ(submits[submit].subBufferIndex, taken % 4) << "submit " << submit;
            EXPECT_GT(submits[submit].wordCount, 0u) << "submit " << submit;
            ++submit;
        }
        ++taken;
    }
    EXPECT_EQ(submit, submits.size());
}

class KernelLink : public MachineTest {};

TEST_F(KernelLink, WithTheHardwareOffNothingIsSubmitted)
{
    start({.options = {{"OpenGL.DisableHW", 1}}});
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    EXPECT_TRUE(simKernelSubmits().empty());
    EXPECT_TRUE(sent(0x70));
}

TEST_F(KernelLink, WithDmaFlushesOffNoSubBufferIsSent)
{
    start({.options = {{"OpenGL.DisableDMAFlushes", 1}}});
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    EXPECT_FALSE(sent(100));
    EXPECT_TRUE(sent(0x70));
}

TEST_F(KernelLink, DmaMemoryTooSmallForOneSubBufferFailsWithReason19)
{
    start({.current = false});
    simSetDmaSize(8192);  // four sub-buffers of 501 command words
    HGLRC context = wglCreateContext(app().dc);
    ASSERT_NE(context, nullptr);
    SetLastError(0);
    EXPECT_FALSE(wglMakeCurrent(app().dc, context));
    EXPECT_EQ(GetLastError(), systemError(19));
    wglDeleteContext(context);
    simKernelReset();  // a failed first make-current may leave the kernel context attached
}

TEST_F(KernelLink, AnOwnSectionCarriesTheCommandsInOneSubBuffer)
{
    start({.current = false});
    simSetDmaKind(51);
    HGLRC context = wglCreateContext(app().dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    EXPECT_TRUE(sent(0x72));
    ASSERT_FALSE(simKernelSubmits().empty());
    for (const KernelSubmit& s : simKernelSubmits())
        EXPECT_EQ(s.subBufferIndex, 0u);
    wglDeleteContext(context);
}

TEST_F(KernelLink, TheDmaDeviceMapsWhatTheEscapeRefuses)
{
    start({.current = false});
    simSetMapThroughEscape(false);
    HGLRC context = wglCreateContext(app().dc);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    bool device = false;
    for (const KernelRequest& r : simKernelRequests())
        device |= r.route == KernelRoute::Device;
    EXPECT_TRUE(device);
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    EXPECT_FALSE(simKernelSubmits().empty());
    wglDeleteContext(context);
}

}  // namespace
