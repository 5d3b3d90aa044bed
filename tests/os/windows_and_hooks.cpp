// Windows as the driver reads them, and the per-thread message hooks through which tests send
// window moves and display-mode changes.
#include <gtest/gtest.h>

#include <vector>

#include "os/leaks.h"
#include "os/machine.h"
#include "os/pixel_formats.h"
#include "os/threads.h"
#include "os/windows.h"
#include "platform/win32_gdi.h"
#include "platform/win32_kernel.h"
#include "platform/win32_window.h"

namespace {

// Reads configured windows, device contexts and pixel formats back through the Win32 calls, then
// sends messages through WH_CALLWNDPROC hooks. Each recordingHook appends what it saw to seen and
// passes the message on, so a test can check both the order of the calls and the value returned
// along the chain. A hook procedure receives no context pointer, so seen and hooks are globals:
// the hook tests clear seen before use, and hooks[N] must hold the handle made from
// recordingHook<N>.
struct Seen {
    int hook;
    UINT message;
    HWND window;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> seen;
HHOOK hooks[2];

// The message's own parameters lie in the structure lParam points to; they are copied out, not the
// pointer. Adding N + 1 to the result of the rest of the chain shows who ran: 1 for hook 0 alone,
// 2 for hook 1 alone, 3 for both.
template <int N>
LRESULT STDCALL recordingHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* m = reinterpret_cast<const CallWndProcMessage*>(lParam);
    seen.push_back({N, m->message, m->window, m->wParam, m->lParam});
    return CallNextHookEx(hooks[N], code, wParam, lParam) + N + 1;
}

TEST(Windows, GeometryPlacementParentAndTitleFollowTheConfiguration)
{
    MachineConfig config;
    // As the checks below show, the numbers are left, top, client width and height, border and
    // caption height. After the title comes the parent's index: -1 for none, and 0 in the child
    // for the first window.
    config.windows = {WindowConfig{10, 20, 300, 200, 4, 18, "Options", -1, 0},
                      WindowConfig{0, 0, 64, 32, 0, 0, "child", 0, 0}};
    simConfigureMachine(config);
    HWND top = simWindow(0), child = simWindow(1);
    EXPECT_EQ(WindowFromDC(simWindowDC(1)), child);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetParent(top), nullptr);

    WinRect client;
    ASSERT_TRUE(GetClientRect(top, &client));
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    WindowPlacement placement{};
    // Like other Win32 structures with a length field, this one has to state its size before the
    // call.
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(top, &placement));
    EXPECT_EQ(placement.normalPosition.left, 10);
    EXPECT_EQ(placement.normalPosition.top, 20);
    // The placement is the outer rectangle: the border of 4 counts on both sides, giving 318, and
    // the caption adds to the height, giving 246 for the bottom.
    EXPECT_EQ(placement.normalPosition.right, 10 + 300 + 8);
    EXPECT_EQ(placement.normalPosition.bottom, 20 + 18 + 200 + 8);

    char title[81];
    EXPECT_EQ(GetWindowTextA(top, title, sizeof title), 7);
    EXPECT_STREQ(title, "Options");
    // Room for 4 bytes leaves three characters beside the terminator, which the result does not
    // count.
    EXPECT_EQ(GetWindowTextA(top, title, 4), 3);  // cut to fit, terminated
    EXPECT_STREQ(title, "Opt");

    // Changes the window without a new configuration. GetClientRect, simWindowOfDC and simMachine
    // must all show the new size.
    simSetWindowGeometry(top, 0, 0, 50, 40);
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 50);
    EXPECT_EQ(client.bottom, 40);
    // What the kernel model reads of a device context's window follows too.
    HWND found = nullptr;
    WindowConfig state;
    ASSERT_TRUE(simWindowOfDC(simWindowDC(0), &found, &state));
    EXPECT_EQ(found, top);
    EXPECT_EQ(state.clientWidth, 50);
    EXPECT_EQ(simMachine().windows[0].clientHeight, 40);
    // A device context made for no window has none to report.
    EXPECT_FALSE(simWindowOfDC(simCreateDC(nullptr), &found, &state));
}

TEST(Windows, PixelFormatOfADeviceContextIsItsWindows)
{
    simConfigureMachine(MachineConfig{});
    // Two contexts share window 0 and one has no window, so a format set through dc must show in
    // other and not in loose.
    HDC dc = simWindowDC(0), other = simCreateDC(simWindow(0)), loose = simCreateDC(nullptr);
    // Formats are numbered from 1; 0 means none has been set.
    EXPECT_EQ(GetPixelFormat(dc), 0);
    int wanted = simFindPixelFormat({ColorForm::Rgb565, true, false, 16, 0, 0});
    ASSERT_GT(wanted, 0);
    EXPECT_TRUE(SetPixelFormat(dc, wanted, nullptr));
    EXPECT_EQ(GetPixelFormat(other), wanted);
    EXPECT_EQ(GetPixelFormat(loose), 0);
    EXPECT_EQ(WindowFromDC(loose), nullptr);

    PIXELFORMATDESCRIPTOR description{};
    // The result is the number of formats, not the index asked about, which makes count + 1 the
    // first number out of range.
    int count = DescribePixelFormat(dc, wanted, sizeof description, &description);
    EXPECT_EQ(count, static_cast<int>(simStandardPixelFormats().size()));
    EXPECT_EQ(description.colorBits, 16);
    // Six green bits tell this 16-bit format from one with five bits for each colour.
    EXPECT_EQ(description.greenBits, 6);
    EXPECT_EQ(description.depthBits, 16);
    EXPECT_EQ(description.flags & PFD_DOUBLEBUFFER, PFD_DOUBLEBUFFER);
    EXPECT_EQ(DescribePixelFormat(dc, count + 1, sizeof description, &description), 0);
}

TEST(Windows, HooksRunNewestFirstThroughTheChainUntilRemoved)
{
    simConfigureMachine(MachineConfig{});
    seen.clear();
    const SimResourceCounts before = simLiveResources();
    DWORD thread = GetCurrentThreadId();
    hooks[0] = SetWindowsHookExA(WH_CALLWNDPROC, recordingHook<0>, nullptr, thread);
    hooks[1] = SetWindowsHookExA(WH_CALLWNDPROC, recordingHook<1>, nullptr, thread);
    ASSERT_NE(hooks[0], nullptr);
    ASSERT_NE(hooks[1], nullptr);
    EXPECT_EQ(simLiveResources().hooks, before.hooks + 2);

    HWND window = simWindow(0);
    // Hook 1 adds 2 to what hook 0 returned (1), which the end of the chain gave as 0.
    EXPECT_EQ(simSendMessage(window, WM_WINDOWPOSCHANGED, 0, 0), 3);
    simChangeDisplayMode(window, 1024, 768, 16);
    // Two messages each pass two hooks. A hook records before it calls the next, so entries 0 and
    // 1 belong to the first message, 2 and 3 to the second, with the newer hook first in each
    // pair.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].hook, 1);
    EXPECT_EQ(seen[1].hook, 0);
    EXPECT_EQ(seen[1].message, WM_WINDOWPOSCHANGED);
    EXPECT_EQ(seen[1].window, window);
    EXPECT_EQ(seen[3].message, WM_DISPLAYCHANGE);
    // WM_DISPLAYCHANGE carries the colour depth in wParam and the size in lParam, width in the low
    // word and height in the high word.
    EXPECT_EQ(seen[3].wParam, 16u);
    EXPECT_EQ(seen[3].lParam & 0xFFFF, 1024);
    EXPECT_EQ((seen[3].lParam >> 16) & 0xFFFF, 768);

    EXPECT_TRUE(UnhookWindowsHookEx(hooks[1]));
    // The handle is dead after the first removal, so a second one fails.
    EXPECT_FALSE(UnhookWindowsHookEx(hooks[1]));
    seen.clear();
    // With hook 1 gone the chain gives 0 + 1.
    EXPECT_EQ(simSendMessage(window, WM_DISPLAYCHANGE, 32, 0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hook, 0);
    UnhookWindowsHookEx(hooks[0]);
    EXPECT_EQ(simLiveResources().hooks, before.hooks);
}

TEST(Windows, HooksBelongToOneThreadAndEndWithIt)
{
    simConfigureMachine(MachineConfig{});
    seen.clear();
    const unsigned hooksBefore = simLiveResources().hooks;
    DWORD otherThread = 0;
    LRESULT onOther = -1;
    SimThread* other = simStartThread([&] {
        otherThread = GetCurrentThreadId();
        // Installed by the thread for itself, and the message is sent from the same thread, so the
        // hook runs and onOther becomes 1.
        hooks[0] = SetWindowsHookExA(WH_CALLWNDPROC, recordingHook<0>, nullptr, otherThread);
        onOther = simSendMessage(simWindow(0), WM_WINDOWPOSCHANGED, 0, 0);
    });
    // The thread ends without removing its hook, so the zero count below depends on its end doing
    // that.
    simJoinThread(other);
    EXPECT_EQ(onOther, 1);
    EXPECT_EQ(simSendMessage(simWindow(0), WM_WINDOWPOSCHANGED, 0, 0), 0);  // none on this one
    // The entry was written on the other thread without a lock; the join puts that write before
    // this read. The message sent on this thread added nothing.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(simHookCount(otherThread), 0u);
    EXPECT_EQ(simLiveResources().hooks, hooksBefore);
    // A thread that does not exist gets no hook.
    EXPECT_EQ(SetWindowsHookExA(WH_CALLWNDPROC, recordingHook<0>, nullptr, otherThread), nullptr);
}

}  // namespace
