// The test kit's machine: set-up in the order an application meets the system (configuration,
// board, client library, driver, window, context), and the views of what the board shows.
#include "kit/kit.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <thread>

#include "board/failure.h"
#include "os/driver_module.h"
#include "os/files.h"
#include "os/leaks.h"
#include "os/threads.h"
#include "os/windows.h"
#include "platform/win32_kernel.h"

namespace {

// The name of the option key that the kernel display driver gives on Windows 95/98.
constexpr const char* win9xKeyName = "ZIRCA";

// The state that start() fills and stop() checks and resets. beforeLoad means something only once
// start() has gone as far as loading the driver.
struct KitState {
    App app;
    bool loaded = false;
    SimResourceCounts beforeLoad;
};

KitState& state()
{
    static KitState s;
    return s;
}

// A fault that the board model finds in what the driver sent fails the running test.
void failTest(const std::string& message) { ADD_FAILURE() << message; }

}  // namespace

// Win95 and Win98 give "SOFTWARE\ZIRCA\DirectX"; the other platforms share one fixed key.
std::string optionKey(SimPlatform platform)
{
    if (simIsWin9x(platform)) {
        return std::string("SOFTWARE\\") + win9xKeyName + "\\DirectX";
    }
    return kNtOptionKey;
}

// Everything the driver may look up is set before it loads. An early return hands back what was
// reached so far, with the later fields of App still zero or null.
App start(const AppSetup& setup)
{
    KitState& s = state();
    MachineConfig config;
    config.platform = setup.platform;
    config.windows.at(0).clientWidth = setup.width;
    config.windows.at(0).clientHeight = setup.height;
    for (const auto& [name, value] : setup.options) {
        config.setDword(optionKey(setup.platform), name, value);
    }
    for (const auto& [name, value] : setup.environment) {
        config.setEnvironment(name, value);
    }
    if (setup.machine) {
        setup.machine(config);
    }
    simConfigureMachine(config);

    simSetFailureHandler(&failTest);
    std::string error;
    if (!simSelectBoard(setup.board, &error)) {
        ADD_FAILURE() << error;
    }
    // This must be the same name that optionKey() builds its path from, or the options written
    // above would lie under a key other than the one announced here.
    simSetRegistryKeyName(win9xKeyName);
    boardSetSurfaceSize(setup.width, setup.height);
    simClientRegister();
    simClientExportPolygonOffset(setup.polygonOffsetExport);
    simClientSetVersion(clientVersion);

    s.app = App{};
    s.app.window = simWindow(0);
    s.app.dc = simWindowDC(0);
    if (!setup.load) {
        return s.app;
    }
    // The baseline is taken after the kit has its own window and device context, so stop() does
    // not count these as left behind by the driver.
    s.beforeLoad = simLiveResources();
    // The flag is stored before the pixel format and context steps, so stop() still unloads the
    // driver when one of those fails.
    s.loaded = simLoadDriver(QUIRNDAL_DRIVER_FILE);
    if (!s.loaded) {
        ADD_FAILURE() << "the driver " << QUIRNDAL_DRIVER_FILE << " did not load";
        return s.app;
    }

    const PIXELFORMATDESCRIPTOR wanted = simMakePixelFormat(setup.pixelFormat);
    s.app.pixelFormat = simFindPixelFormat(setup.pixelFormat);
    // A format number of 0 means that none was found, and the test for it keeps wglSetPixelFormat
    // from being called.
    if (s.app.pixelFormat == 0 || !wglSetPixelFormat(s.app.dc, s.app.pixelFormat, &wanted)) {
        ADD_FAILURE() << "the window takes no such pixel format";
        return s.app;
    }
    if (setup.current) {
        s.app.context = createContext();
        if (s.app.context == nullptr) {
            ADD_FAILURE() << "wglCreateContext failed, error 0x" << std::hex << GetLastError();
        } else if (!wglMakeCurrent(s.app.dc, s.app.context)) {
            ADD_FAILURE() << "wglMakeCurrent failed, error 0x" << std::hex << GetLastError();
        }
    }
    return s.app;
}

// Contexts go before the driver, and the counts are read after both. When start() did not load the
// driver, all this is skipped and only the state is reset.
void stop()
{
    KitState& s = state();
    if (s.loaded) {
        wglMakeCurrent(nullptr, nullptr);
        for (HGLRC context : simClientContexts()) {
            wglDeleteContext(context);
        }
        simUnloadDriver();
        // What the driver keeps for the life of the process (its mutex, critical section and
        // thread slots) stays; everything else it took must be back.
        const SimResourceCounts now = simLiveResources();
        // These are expectations, not assertions, so one leak does not hide the others and the
        // reset at the end still runs.
        EXPECT_EQ(now.heapBlocks, s.beforeLoad.heapBlocks) << "heap blocks left";
        EXPECT_EQ(now.pageBlocks, s.beforeLoad.pageBlocks) << "page blocks left";
        EXPECT_EQ(now.views, s.beforeLoad.views) << "section views left";
        EXPECT_EQ(now.registryKeys, s.beforeLoad.registryKeys) << "registry keys left open";
        EXPECT_EQ(now.deviceContexts, s.beforeLoad.deviceContexts) << "device contexts left";
        EXPECT_EQ(now.libraries, s.beforeLoad.libraries) << "libraries left loaded";
        EXPECT_EQ(now.hooks, s.beforeLoad.hooks) << "window hooks left";
        EXPECT_EQ(simBadReleases(), 0u) << "releases of what was not live";
    }
    // With loaded false again, a second stop() has nothing to unload or compare.
    s = KitState{};
}

const App& app() { return state().app; }

HGLRC createContext() { return wglCreateContext(state().app.dc); }

std::string errorLog() { return simFileContents("OGL_ERR"); }

// The Screen holds no pixels, just the choice of buffer: at() and word() read the board when
// called, so drawing that reaches the board later shows in a Screen taken earlier.
Screen screen()
{
    finish();
    return Screen{BoardBuffer::Front};
}

Screen backBuffer()
{
    finish();
    return Screen{BoardBuffer::Back};
}

BoardColor toBoardColor(const Rgba& c)
{
    // Clamps first, then rounds: 0.5 gives 127.5 + 0.5 = 128, 1.5 gives 255 and -0.2 gives 0.
    const auto byte = [](float v) {
        const float clamped = v < 0 ? 0 : v > 1 ? 1 : v;
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): 0 to 1, rounded half up
        return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
    };
    return BoardColor{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void PrintTo(const BoardColor& c, std::ostream* os)
{
    char text[40];
    std::snprintf(text, sizeof text, "rgba(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    *os << text;
}

void drawQuad(const Rgba& colour, float depth)
{
    // Window depth 0 to 1 becomes z -1 to 1, which the default depth range maps back: 0.5 gives z
    // 0 and 0.25 gives -0.5.
    const float z = depth * 2.0f - 1.0f;
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, z);
    glVertex3f(1.0f, -1.0f, z);
    glVertex3f(1.0f, 1.0f, z);
    glVertex3f(-1.0f, 1.0f, z);
    glEnd();
}

void pixelProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glOrtho multiplies the current matrix, so without the identity loaded first a second call
    // would compound the scaling.
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void finish() { glFinish(); }

const std::vector<BoardPrimitive>& drawn()
{
    finish();
    return boardPrimitives();
}

std::vector<DrawnCommand> takeDrawn()
{
    std::vector<DrawnCommand> out;
    for (const BoardPrimitive& p : drawn())
        out.push_back({p.tag, p.value, p.edge, p.slots});
    // Cleared only after the copy, so the next take starts here. A test can also call this and
    // drop the result to discard earlier drawing.
    boardClearPrimitives();
    return out;
}

// Joins the submits end to end, so a run found in the result may cross from one submit into the
// next; oneSubmitHolds() tells the difference.
std::vector<uint32_t> submittedWords()
{
    finish();
    std::vector<uint32_t> all;
    for (const KernelSubmit& s : simKernelSubmits())
        all.insert(all.end(), s.words.begin(), s.words.end());
    return all;
}

bool oneSubmitHolds(const std::vector<uint32_t>& run)
{
    // Each submit is searched by itself: with submits {1, 2} and {3}, the run {1, 2} is held and
    // {2, 3} is not. An empty run is held as soon as there is one submit.
    for (const KernelSubmit& s : simKernelSubmits())
        if (std::search(s.words.begin(), s.words.end(), run.begin(), run.end()) != s.words.end())
            return true;
    return false;
}

// The two threads take turns through stage: 0 while the runner prepares, 1 once it is held or has
// failed, 2 when it may go on. `held` must submit at least once, since after `prepare` nothing
// else moves stage off 0.
bool runHeldAtFirstSubmit(HGLRC other, const std::function<void()>& prepare,
                          const std::function<void()>& held, const std::function<void()>& meanwhile)
{
    std::atomic<int> stage{0};
    std::atomic<bool> failed{false};
    SimThread* runner = simStartThread([&] {
        // On failure stage still goes to 1, or the caller would spin for ever; `meanwhile` then
        // runs all the same and the result is false.
        if (!wglMakeCurrent(app().dc, other)) {
            failed = true;
            stage = 1;
            return;
        }
        prepare();
        // Set after `prepare`, so that its submits pass unheld. The hook removes itself on its
        // first call, which lets the later submits of `held` through.
        simSetAfterSubmit([&] {
            simSetAfterSubmit(nullptr);
            stage = 1;
            while (stage != 2)
                std::this_thread::yield();
        });
        held();
        simSetAfterSubmit(nullptr);
        finish();
        // The error has to be read while the context is still current on this thread.
        failed = failed || glGetError() != GL_NO_ERROR;
        wglMakeCurrent(nullptr, nullptr);
    });
    while (stage == 0)
        std::this_thread::yield();
    meanwhile();
    stage = 2;
    // The runner uses this function's locals by reference, so it must have ended before they go
    // out of scope and before failed is read.
    simJoinThread(runner);
    return !failed;
}

void drawTexturedWindowQuad()
{
    // White leaves the texture's colours as they are under the default GL_MODULATE environment.
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(64, 0);
    glTexCoord2f(1, 1);
    glVertex2f(64, 64);
    glTexCoord2f(0, 1);
    glVertex2f(0, 64);
    glEnd();
}

// ---- Fixtures over boards and platforms ----------------------------------------------------

AppSetup EveryBoard::setup() const
{
    AppSetup s;
    s.board = GetParam();
    return s;
}

AppSetup EveryPlatform::setup() const
{
    AppSetup s;
    s.platform = GetParam();
    return s;
}

namespace {

std::vector<std::string> allBoards()
{
    std::vector<std::string> names;
    for (const BoardSpec& b : boardList()) {
        names.emplace_back(b.name);
    }
    return names;
}

}  // namespace

testing::internal::ParamGenerator<std::string> everyBoard()
{
    return testing::ValuesIn(allBoards());
}

// Different names can become the same one, as "a+b" and "a-b" both give "a_b", and GoogleTest
// refuses duplicates within a suite.
std::string testNameOf(std::string name)
{
    for (char& c : name) {
        // The cast matters where char is signed: isalnum is undefined for negative values other
        // than EOF.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

std::string boardTestName(const testing::TestParamInfo<std::string>& info)
{
    return testNameOf(info.param);
}

std::string boardLiteralTestName(const testing::TestParamInfo<const char*>& info)
{
    return testNameOf(info.param);
}

namespace {

std::string platformTestName(const testing::TestParamInfo<SimPlatform>& info)
{
    switch (info.param) {
    case SimPlatform::Nt1057:
        return "Nt1057";
    case SimPlatform::Nt1381:
        return "Nt1381";
    case SimPlatform::Win95:
        return "Win95";
    case SimPlatform::Win98:
        return "Win98";
    }
    return "Unknown";
}

}  // namespace

// A test program need not use both.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryBoard);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryPlatform);

// This covers tests written on EveryBoard itself. A fixture derived from it is a suite of its own
// and needs its own instantiation with everyBoard().
INSTANTIATE_TEST_SUITE_P(Boards, EveryBoard, everyBoard(), boardTestName);
INSTANTIATE_TEST_SUITE_P(Platforms, EveryPlatform,
                         testing::Values(SimPlatform::Nt1057, SimPlatform::Nt1381,
                                         SimPlatform::Win95, SimPlatform::Win98),
                         platformTestName);
