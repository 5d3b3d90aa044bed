// glClear on the shared core as the kernel and the board see it: the depth and colour buffers are
// filled by the kernel's fast clears with the packed values, and the chip's registers are as they
// were before the clear. Windows 95/98 gets the same pixels through the sibling library.
#include "kit/kit.h"
#include "os/windows.h"

namespace {

uint32_t currentKernelContext()
{
    const std::vector<uint32_t> contexts = simKernelContexts();
    return contexts.empty() ? 0 : contexts.back();
}

const KernelRequest* firstRequest(uint32_t command)
{
    for (const KernelRequest& r : simKernelRequests())
        if (r.command == command)
            return &r;
    return nullptr;
}

// Windows 95/98 sends nothing through the display driver's escape.
void expectNoEscapeOn(SimPlatform platform)
{
    if (!simIsWin9x(platform))
        return;
    for (const KernelRequest& r : simKernelRequests())
        EXPECT_FALSE(r.route == KernelRoute::Escape && r.escape == 0x1100) << std::hex << r.command;
}

class FastClear : public MachineTest, public testing::WithParamInterface<SimPlatform> {};

TEST_P(FastClear, FillsTheBuffersWithThePackedValuesAndRestoresTheRegisters)
{
    // Chip type 10, 5-6-5 on a 16-bit board pixel, 16 depth bits in a 16-bit local buffer.
    start({.board = "K4",
           .platform = GetParam(),
           .pixelFormat = {.color = ColorForm::Rgb565, .depthBits = 16, .stencilBits = 0},
           .current = false});
    boardSetRecordWord(11, 16);
    boardSetRecordWord(10, 16);
    HGLRC context = createContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    finish();
    const uint32_t handle = currentKernelContext();
    const uint32_t saved[] = {256, 259, 261, 305, 308, 343};
    std::vector<uint32_t> before;
    for (uint32_t tag : saved)
        before.push_back(simKernelRegister(handle, tag));
    expectNoEscapeOn(GetParam());
    simClearKernelLogs();

    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClearDepth(0.5);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    finish();

    // Depth: 0xffff x 0.5 truncated, in both halves of the 16-bit local buffer, every plane.
    const KernelRequest* depth = firstRequest(0x80);
    ASSERT_NE(depth, nullptr);
    ASSERT_GT(depth->words.size(), 7u);
    EXPECT_EQ(depth->words[6], 0x7FFF7FFFu);
    EXPECT_EQ(depth->words[7], 0xFFFFFFFFu);
    // Colour: red 31, green 0.5 x 63 rounded to 32, blue 0 is 0xFC00, in both halves.
    const KernelRequest* colour = firstRequest(0x6c);
    ASSERT_NE(colour, nullptr);
    ASSERT_GT(colour->words.size(), 9u);
    EXPECT_EQ(colour->words[9], 0xFC00FC00u);
    EXPECT_LT(depth, colour);

    const Screen back = backBuffer();
    for (int y : {0, 31, 63})
        for (int x : {0, 17, 63}) {
            EXPECT_EQ(back.word(x, y) & 0xFFFFu, 0xFC00u) << x << "," << y;
            EXPECT_EQ(boardDepth(x, y), 0x7FFFu) << x << "," << y;
        }
    for (size_t i = 0; i < std::size(saved); ++i)
        EXPECT_EQ(simKernelRegister(handle, saved[i]), before[i]) << "register " << saved[i];
    expectNoEscapeOn(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Platforms, FastClear,
                         testing::Values(SimPlatform::Nt1381, SimPlatform::Win95),
                         [](const testing::TestParamInfo<SimPlatform>& info) {
                             return std::string(simIsWin9x(info.param) ? "Win95" : "Nt");
                         });

}  // namespace

namespace {

// A board that does not mark its local-buffer width valid has a 32-bit local buffer, whatever the
// width word says; the re-query after a display-mode change must not undo that under a context
// that already uses it.
TEST_F(MachineTest, ADisplayChangeKeepsTheLocalBufferWidthOfAnUnmarkedBoard)
{
    start({.board = "K4", .pixelFormat = {.depthBits = 16, .stencilBits = 0}, .current = false});
    boardSetRecordWord(16, boardRecordWord(16) & ~0x04u);
    boardSetRecordWord(10, 16);
    HGLRC context = createContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    simChangeDisplayMode(app().window, 1024, 768, 32);
    simClearKernelLogs();

    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    finish();
    const KernelRequest* depth = firstRequest(0x80);
    ASSERT_NE(depth, nullptr);
    ASSERT_GT(depth->words.size(), 7u);
    // 16 depth bits in a 32-bit word: the value is not repeated in an upper half.
    EXPECT_EQ(depth->words[6], 0x7FFFu);
    EXPECT_EQ(depth->words[7], 0xFFFFu);
}

}  // namespace
