// The test kit: a test reads like an application. It says in a line or two which board, which
// Windows, which pixel format and which registry values it runs with, gets a window with a
// current context, makes GL calls through the client library and looks at the board's pixels,
// the decoded commands, the kernel's request log, the driver's log file and the system error code.
//
// Each test runs in a process of its own, so each starts from a freshly loaded driver.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "client/client.h"
#include "client/gl.h"
#include "kernel/kernel.h"
#include "os/machine.h"
#include "os/pixel_formats.h"

// The machine a test runs on. Every field has a default, so a test names only what matters:
//   start({.board = "K4", .platform = SimPlatform::Win95, .options = {{"OpenGL.DisableHW", 1}}});
struct AppSetup {
    std::string board = "K2";
    SimPlatform platform = SimPlatform::Nt1381;
    PixelFormatSpec pixelFormat = {};
    // DWORD values under the board's option key, by value name ("OpenGL.DisableHW").
    std::vector<std::pair<std::string, DWORD>> options = {};
    std::vector<std::pair<std::string, std::string>> environment = {};
    int width = 64;  // window client size
    int height = 64;
    bool polygonOffsetExport = true;  // the client library exports "glPolygonOffset"
    bool load = true;                 // load the driver (false: the test loads it itself)
    bool current = true;              // create a context on the window and make it current
    // Anything else about the machine (failures, titles, module path), applied last.
    std::function<void(MachineConfig&)> machine = {};
};

// The option key of the board on the platform: the Windows NT service key, or the key under
// "SOFTWARE" named by the kernel display driver on Windows 95/98.
std::string optionKey(SimPlatform platform);

// The application's window, its device context and its context (null when none was asked for or
// creation failed).
struct App {
    HWND window = nullptr;
    HDC dc = nullptr;
    int pixelFormat = 0;
    HGLRC context = nullptr;
};

// Configures the machine, selects the board, loads the driver and sets the window's pixel format,
// then creates and binds the context when asked. Each step that fails fails the test.
App start(const AppSetup& setup = {});
// Lets the context go, deletes every context still alive and unloads the driver. Then everything
// the driver took from the system must be back, except what it keeps for the life of the process
// (handles and thread slots), and nothing may have been released twice.
void stop();
// The application of the running test.
const App& app();

// Another context on the application's window; stop() deletes it when the test does not.
HGLRC createContext();

// The system error code that a driver-level failure sets for a reason number.
constexpr DWORD systemError(unsigned reason) { return 0xE0A1A100u | reason; }

// The driver's log file.
std::string errorLog();

// ---- What is on the board ------------------------------------------------------------------

struct Rgba {
    float r, g, b, a = 1.0f;
};
inline constexpr Rgba black{0, 0, 0};
inline constexpr Rgba white{1, 1, 1};
inline constexpr Rgba red{1, 0, 0};
inline constexpr Rgba green{0, 1, 0};
inline constexpr Rgba blue{0, 0, 1};

// Pixels of one colour buffer, in window coordinates with y up.
struct Screen {
    BoardBuffer buffer;
    BoardColor at(int x, int y) const { return boardPixel(buffer, x, y); }
    uint32_t word(int x, int y) const { return boardPixelWord(buffer, x, y); }
};
// The front buffer (what the window shows) and the back buffer, each after the GL work of the
// calling thread has reached the board. With a double-buffered format (the default) drawing
// lands in the back buffer until SwapBuffers.
Screen screen();
Screen backBuffer();

// The colour with each channel rounded to 8 bits.
BoardColor toBoardColor(const Rgba& c);

// A pixel that shows the colour, to within one step per channel.
MATCHER_P(IsColor, expected, "is the colour " + testing::PrintToString(toBoardColor(expected)))
{
    const BoardColor want = toBoardColor(expected);
    const auto near = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
    return near(arg.r, want.r) && near(arg.g, want.g) && near(arg.b, want.b) && near(arg.a, want.a);
}

void PrintTo(const BoardColor& c, std::ostream* os);

// Draws a quad over the whole window at one window depth (0 near, 1 far), with the matrices
// left at identity.
void drawQuad(const Rgba& colour, float depth = 0.5f);

// Object x and y become window pixels of the default 64 x 64 window: glOrtho(0, 64, 0, 64, -1, 1)
// on a fresh projection and a fresh modelview, which is left the current matrix.
void pixelProjection();

// Finishes the GL work, so that every command has reached the board.
void finish();

// The draw commands the board has decoded so far, after finishing the GL work.
const std::vector<BoardPrimitive>& drawn();

// A draw command as two drawings of one scene compare it: the command written and the edge and
// vertex registers it drew with, without the serial of the submit it came in.
struct DrawnCommand {
    uint32_t tag, value;
    std::array<uint32_t, 16> edge;
    std::array<std::array<uint32_t, 16>, 6> slots;
    bool operator==(const DrawnCommand&) const = default;
};

// The draw commands decoded since the last take, after finishing the GL work; the board then
// forgets them.
std::vector<DrawnCommand> takeDrawn();

// Every command word submitted since the kernel's logs were last cleared, in order, after
// finishing the GL work.
std::vector<uint32_t> submittedWords();

// Whether one submitted sub-buffer holds this run of words. The GL work is not finished first.
bool oneSubmitHolds(const std::vector<uint32_t>& run);

// Two contexts at work at once: on a thread of its own with `other` current, `prepare` runs, then
// `held`, which is stopped at its first submit while `meanwhile` runs on the calling thread; then
// it finishes its GL work. True when the other context was made current and raised no GL error.
bool runHeldAtFirstSubmit(HGLRC other, const std::function<void()>& prepare,
                          const std::function<void()>& held,
                          const std::function<void()>& meanwhile);

// A white quad over the whole default window with the texture's corners at its corners, under a
// pixel projection the caller has set.
void drawTexturedWindowQuad();

// ---- Fixtures ------------------------------------------------------------------------------

// A test that starts its machine itself, with start(); the kit stops it afterwards.
class MachineTest : public testing::Test {
protected:
    void TearDown() override { stop(); }
};

// A test on the default machine, or on the one setup() gives, with the context current.
class GLTest : public MachineTest {
protected:
    virtual AppSetup setup() const { return {}; }
    void SetUp() override { start(setup()); }
};

// The same test on every board of the board table.
class EveryBoard : public GLTest, public testing::WithParamInterface<std::string> {
protected:
    AppSetup setup() const override;
};

// For fixtures of a test's own over the boards:
//   INSTANTIATE_TEST_SUITE_P(Boards, MyFixture, everyBoard(), boardTestName);
testing::internal::ParamGenerator<std::string> everyBoard();
std::string boardTestName(const testing::TestParamInfo<std::string>& info);
// The same for fixtures whose parameter is a board name written as a literal.
std::string boardLiteralTestName(const testing::TestParamInfo<const char*>& info);
// Test names take letters, digits and underscores only: "K2+setup" becomes "K2_setup".
std::string testNameOf(std::string name);

// An extension procedure as wglGetProcAddress gives it, in its own type; a missing one fails the
// test.
template <typename F>
F extensionProc(const char* name)
{
    PROC p = wglGetProcAddress(name);
    EXPECT_NE(p, nullptr) << name;
    return reinterpret_cast<F>(p);
}

// The same test on every platform: Windows NT 1057 and 1381, Windows 95 and 98.
class EveryPlatform : public GLTest, public testing::WithParamInterface<SimPlatform> {
protected:
    AppSetup setup() const override;
};
