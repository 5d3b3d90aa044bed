// Following the window: a move or resize of the current context's window, seen by the message
// hook, resets the viewport and the window clip to the whole window; an unchanged window, or one
// whose context is not current, is left alone.
#include <optional>

#include "kernel/kernel.h"
#include "kit/kit.h"
#include "os/windows.h"
#include "platform/win32_window.h"

namespace {

constexpr uint32_t setClipRectangle = 0x69;

struct Clip {
    uint32_t left, top, right, bottom;
    bool operator==(const Clip&) const = default;
};

void PrintTo(const Clip& c, std::ostream* os)
{
    *os << "(" << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom << ")";
}

// The last clip rectangle sent since the logs were cleared.
std::optional<Clip> lastClip()
{
    std::optional<Clip> clip;
    for (const KernelRequest& r : simKernelRequests()) {
        if (r.command == setClipRectangle && r.words.size() >= 10) {
            clip = Clip{r.words[6], r.words[7], r.words[8], r.words[9]};
        }
    }
    return clip;
}

TEST_F(GLTest, ResizingTheWindowClipsToTheNewSize)
{
    simClearKernelLogs();
    simMoveWindow(app().window, 10, 10, 40, 30);
    EXPECT_EQ(lastClip(), (Clip{0, 0, 40, 30}));

    // A plain move counts as a change too.
    simClearKernelLogs();
    simMoveWindow(app().window, 20, 15, 40, 30);
    EXPECT_EQ(lastClip(), (Clip{0, 0, 40, 30}));

    // The same geometry again changes nothing.
    simClearKernelLogs();
    simSendMessage(app().window, WM_WINDOWPOSCHANGED, 0, 0);
    EXPECT_EQ(lastClip(), std::nullopt);
}

TEST_F(GLTest, AWindowWithoutACurrentContextIsNotFollowed)
{
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    simClearKernelLogs();
    simMoveWindow(app().window, 10, 10, 40, 30);
    EXPECT_EQ(lastClip(), std::nullopt);
    // Made current again, the context catches up with the window.
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_EQ(lastClip(), (Clip{0, 0, 40, 30}));
}

}  // namespace
