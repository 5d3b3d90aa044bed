// The life of a context as the client library drives it: handles, the failure reasons and their
// log lines, make-current and release on several threads, deletion, and the thread and window
// set-up that the library does on its own.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "client/drv.h"
#include "kernel/kernel.h"
#include "kit/kit.h"
#include "os/driver_module.h"
#include "os/failures.h"
#include "os/files.h"
#include "os/leaks.h"
#include "os/threads.h"
#include "os/windows.h"
#include "platform/win32_gdi.h"
#include "platform/win32_kernel.h"

namespace {

std::string systemErrorLine(unsigned reason, const std::string& operation)
{
    return "WGL Message:System Error: (" + std::to_string(reason) + "):" + operation + "\n";
}

// Counts the occurrences of a line in the log.
int logLines(const std::string& line)
{
    const std::string log = errorLog();
    int count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        ++count;
    }
    return count;
}

const DrvExports& drv() { return simDrv(); }

// Contexts made through the driver's exports directly, which the client library does not know:
// the fixture deletes whatever a test leaves alive.
class DriverTest : public MachineTest {
protected:
    DriverContextHandle create(HDC dc = nullptr)
    {
        const DriverContextHandle handle = drv().createContext(dc != nullptr ? dc : app().dc);
        if (handle != 0) {
            made.push_back(handle);
        }
        return handle;
    }
    void TearDown() override
    {
        for (DriverContextHandle handle : made) {
            if (drv().deleteContext != nullptr) {
                drv().deleteContext(handle);
            }
        }
        MachineTest::TearDown();
    }
    std::vector<DriverContextHandle> made;
};

HDC dcWithoutWindow()
{
    HDC dc = simCreateDC(nullptr);
    PIXELFORMATDESCRIPTOR description = {};
    DescribePixelFormat(app().dc, app().pixelFormat, sizeof(description), &description);
    SetPixelFormat(dc, app().pixelFormat, &description);
    return dc;
}

// ---- Handles ---------------------------------------------------------------------------------

TEST_F(DriverTest, HandlesCountFromOneAndAreNotReused)
{
    start({.current = false});
    const DriverContextHandle first = create();
    const DriverContextHandle second = create();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    ASSERT_TRUE(drv().deleteContext(second));
    EXPECT_EQ(create(), 3u);
    // A creation that fails before it takes a handle does not use one up.
    EXPECT_EQ(create(simWindowDCOf(simCreateWindow({}))), 0u);
    EXPECT_EQ(create(), 4u);
}

TEST_F(DriverTest, AHandleOfZeroOrADeletedContextNamesNothing)
{
    start({.current = false});
    const DriverContextHandle handle = create();
    ASSERT_TRUE(drv().deleteContext(handle));

    for (DriverContextHandle named : {DriverContextHandle{0}, handle}) {
        SetLastError(0);
        EXPECT_FALSE(drv().deleteContext(named));
        EXPECT_EQ(GetLastError(), systemError(2));
        SetLastError(0);
        EXPECT_EQ(drv().setContext(app().dc, named, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), systemError(2));
    }
    EXPECT_EQ(logLines(systemErrorLine(2, "wglDeleteContext")), 2);
    EXPECT_EQ(logLines(systemErrorLine(2, "DrvSetContext")), 2);
}

// ---- Creation failures -----------------------------------------------------------------------

struct CreationFailure {
    const char* name;
    unsigned reason;
    std::function<HDC()> prepare;  // the device context to create on, after arranging the fault
};

void PrintTo(const CreationFailure& c, std::ostream* os) { *os << c.name; }

class CreationRefused : public DriverTest, public testing::WithParamInterface<CreationFailure> {};

TEST_P(CreationRefused, ReturnsZeroWithItsReason)
{
    start({.current = false});
    const CreationFailure& c = GetParam();
    HDC dc = c.prepare();
    const SimResourceCounts before = simLiveResources();
    const size_t boardQueries = simKernelRequestCount(0x6d);
    SetLastError(0);
    EXPECT_EQ(create(dc), 0u);
    EXPECT_EQ(GetLastError(), systemError(c.reason));
    // Every creation re-reads the one board's record before it looks at the device context.
    EXPECT_EQ(simKernelRequestCount(0x6d), boardQueries + 1);
    EXPECT_EQ(logLines(systemErrorLine(c.reason, "wglCreateContext")), 1);
    EXPECT_EQ(simLiveResources().heapBlocks, before.heapBlocks);
    simClearFailures();
    // Nothing of the failed creation stays behind, and the next one succeeds.
    EXPECT_NE(create(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, CreationRefused,
    testing::Values(CreationFailure{"NoPixelFormat", 9,
                                    [] { return simWindowDCOf(simCreateWindow({})); }},
                    CreationFailure{"NoWindow", 1, [] { return dcWithoutWindow(); }},
                    CreationFailure{"DescribeFails", 17,
                                    [] {
                                        simFailCall(SimService::DescribePixelFormat);
                                        return app().dc;
                                    }},
                    CreationFailure{"RecordNotAllocated", 5,
                                    [] {
                                        simFailCall(SimService::GlobalAlloc);
                                        return app().dc;
                                    }},
                    CreationFailure{"ShadowNotAllocated", 5,
                                    [] {
                                        simFailCall(SimService::GlobalAlloc, 2);
                                        return app().dc;
                                    }}),
    [](const testing::TestParamInfo<CreationFailure>& info) {
        return std::string(info.param.name);
    });

TEST_F(DriverTest, ALayerContextNeedsItsPlaneDescribed)
{
    start({.current = false});
    const DriverContextHandle overlay = drv().createLayerContext(app().dc, 1);
    ASSERT_NE(overlay, 0u);
    made.push_back(overlay);
    EXPECT_NE(drv().setContext(app().dc, overlay, nullptr), nullptr);
    EXPECT_TRUE(drv().releaseContext(overlay));

    simRefuseCommand(0x7a);
    SetLastError(0);
    EXPECT_EQ(drv().createLayerContext(app().dc, 1), 0u);
    EXPECT_EQ(GetLastError(), systemError(35));
    EXPECT_EQ(logLines(systemErrorLine(35, "wglCreateContext")), 1);
}

TEST_F(DriverTest, AFailedSetUpFreesTheContextAndUsesUpItsHandle)
{
    start({.current = false});
    // The record and the register shadow are the first two blocks; the matrix stacks follow.
    simFailCall(SimService::GlobalAlloc, 3);
    const SimResourceCounts before = simLiveResources();
    SetLastError(0);
    EXPECT_EQ(create(), 0u);
    EXPECT_EQ(GetLastError(), systemError(5));
    EXPECT_EQ(logLines(systemErrorLine(5, "wglCreateContext")), 1);
    EXPECT_EQ(simLiveResources().heapBlocks, before.heapBlocks);
    EXPECT_EQ(create(), 2u);
}

// ---- The log ---------------------------------------------------------------------------------

TEST_F(DriverTest, TheLogStartsEmptyAndKeepsOneLinePerFailure)
{
    start({.current = false});
    EXPECT_EQ(drv().deleteContext(0), FALSE);
    EXPECT_EQ(drv().releaseContext(77), FALSE);
    EXPECT_EQ(errorLog(),
              systemErrorLine(2, "wglDeleteContext") + systemErrorLine(27, "DrvReleaseContext"));
}

// ---- Start-up failures -----------------------------------------------------------------------

struct StartupFailure {
    const char* name;
    SimService service;
    std::string line;  // empty: nothing is logged
};

void PrintTo(const StartupFailure& c, std::ostream* os) { *os << c.name; }

class StartupRefused : public DriverTest, public testing::WithParamInterface<StartupFailure> {};

TEST_P(StartupRefused, KeepsTheLibraryFromLoading)
{
    const StartupFailure& c = GetParam();
    start({.load = false, .machine = [&](MachineConfig& m) { m.failures.push_back({c.service}); }});
    EXPECT_FALSE(simLoadDriver(QUIRNDAL_DRIVER_FILE));
    EXPECT_EQ(errorLog(), c.line);
}

INSTANTIATE_TEST_SUITE_P(Reasons, StartupRefused,
                         testing::Values(StartupFailure{"NoVersion", SimService::GetVersionEx, ""},
                                         StartupFailure{"NoMutex", SimService::CreateMutex,
                                                        systemErrorLine(23, "OGL Initislaisation")},
                                         StartupFailure{"NoHook", SimService::SetWindowsHook,
                                                        systemErrorLine(7, "OGL Initialisation")},
                                         StartupFailure{
                                             "NoBoard", SimService::ExtEscape,
                                             systemErrorLine(20, "OpenGL Initialisation")}),
                         [](const testing::TestParamInfo<StartupFailure>& info) {
                             return std::string(info.param.name);
                         });

// ---- Make-current, release and deletion on several threads -----------------------------------

TEST_F(DriverTest, EachThreadMakesItsOwnContextCurrent)
{
    start({.current = false});
    const DriverContextHandle mine = create();
    const DriverContextHandle theirs = create();
    ASSERT_NE(drv().setContext(app().dc, mine, nullptr), nullptr);

    simRunOnThread([&] {
        ASSERT_NE(drv().setContext(app().dc, theirs, nullptr), nullptr);
        // Another thread's context can neither be released nor deleted from here.
        SetLastError(0);
        EXPECT_FALSE(drv().releaseContext(mine));
        EXPECT_EQ(GetLastError(), systemError(27));
        SetLastError(0);
        EXPECT_FALSE(drv().deleteContext(mine));
        EXPECT_EQ(GetLastError(), 0u);
        EXPECT_TRUE(drv().releaseContext(theirs));
        // Released, it is no longer this thread's either.
        EXPECT_FALSE(drv().releaseContext(theirs));
        EXPECT_EQ(GetLastError(), systemError(27));
    });
    // Current nowhere now, so any thread may delete it; ours stays current here.
    EXPECT_TRUE(drv().deleteContext(theirs));
    EXPECT_TRUE(drv().releaseContext(mine));
    EXPECT_EQ(logLines(systemErrorLine(27, "DrvReleaseContext")), 2);
}

TEST_F(DriverTest, SwitchingContextsFreesTheFirstForDeletionElsewhere)
{
    start({.current = false});
    const DriverContextHandle first = create();
    const DriverContextHandle second = create();
    ASSERT_NE(drv().setContext(app().dc, first, nullptr), nullptr);
    ASSERT_NE(drv().setContext(app().dc, second, nullptr), nullptr);
    simRunOnThread([&] { EXPECT_TRUE(drv().deleteContext(first)); });
    EXPECT_TRUE(drv().releaseContext(second));
}

TEST_F(DriverTest, DeletingTheCurrentContextLeavesNoneCurrent)
{
    start({.current = false});
    const DriverContextHandle handle = create();
    ASSERT_NE(drv().setContext(app().dc, handle, nullptr), nullptr);
    EXPECT_TRUE(drv().deleteContext(handle));
    SetLastError(0);
    EXPECT_FALSE(drv().releaseContext(handle));
    EXPECT_EQ(GetLastError(), systemError(27));
}

TEST_F(DriverTest, MakingTheCurrentContextCurrentAgainReadsNothing)
{
    start({.current = false});
    const DriverContextHandle handle = create();
    const ClientProcTable* table = drv().setContext(app().dc, handle, nullptr);
    ASSERT_NE(table, nullptr);
    const unsigned placements = simCallCount(SimService::GetWindowPlacement);
    const size_t binds = simKernelRequestCount(0x6f);
    EXPECT_EQ(drv().setContext(app().dc, handle, nullptr), table);
    EXPECT_EQ(simCallCount(SimService::GetWindowPlacement), placements);
    EXPECT_EQ(simKernelRequestCount(0x6f), binds);
}

struct MakeCurrentFailure {
    const char* name;
    unsigned reason;
    uint32_t refusedCommand;
};

void PrintTo(const MakeCurrentFailure& c, std::ostream* os) { *os << c.name; }

class MakeCurrentRefused : public DriverTest,
                           public testing::WithParamInterface<MakeCurrentFailure> {};

TEST_P(MakeCurrentRefused, LeavesTheNullContextCurrent)
{
    const MakeCurrentFailure& c = GetParam();
    start({.current = false});
    const DriverContextHandle handle = create();
    simRefuseCommand(c.refusedCommand);
    SetLastError(0);
    EXPECT_EQ(drv().setContext(app().dc, handle, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), systemError(c.reason));
    EXPECT_EQ(logLines(systemErrorLine(c.reason, "DrvSetContext")), 1);
    // Not current: releasing it is refused, deleting it from another thread is not.
    EXPECT_FALSE(drv().releaseContext(handle));
    simRunOnThread([&] { EXPECT_TRUE(drv().deleteContext(handle)); });
    // Deletion detaches only a context whose first make-current completed, so the kernel still
    // holds the attached one; the model lets it go here.
    simKernelReset();
}

INSTANTIATE_TEST_SUITE_P(Reasons, MakeCurrentRefused,
                         testing::Values(MakeCurrentFailure{"AttachRefused", 18, 0x70},
                                         MakeCurrentFailure{"BindRefused", 30, 0x6f}),
                         [](const testing::TestParamInfo<MakeCurrentFailure>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DriverTest, AFailedMutexWaitLeavesThePreviousContextCurrent)
{
    start({.current = false});
    const DriverContextHandle first = create();
    const DriverContextHandle second = create();
    ASSERT_NE(drv().setContext(app().dc, first, nullptr), nullptr);
    simFailCall(SimService::WaitForSingleObject);
    SetLastError(0);
    EXPECT_EQ(drv().setContext(app().dc, second, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), systemError(24));
    EXPECT_TRUE(drv().releaseContext(first));
}

TEST_F(DriverTest, DeletionDetachesOnlyAContextThatWasMadeCurrent)
{
    start({.current = false});
    const DriverContextHandle used = create();
    const DriverContextHandle unused = create();
    ASSERT_NE(drv().setContext(app().dc, used, nullptr), nullptr);
    ASSERT_TRUE(drv().releaseContext(used));
    const size_t detaches = simKernelRequestCount(0x71);
    EXPECT_TRUE(drv().deleteContext(unused));
    EXPECT_EQ(simKernelRequestCount(0x71), detaches);
    EXPECT_TRUE(drv().deleteContext(used));
    EXPECT_EQ(simKernelRequestCount(0x71), detaches + 1);
}

TEST_F(DriverTest, ADeletedContextLeavesNothingBehind)
{
    start({.current = false});
    const auto cycle = [] {
        const DriverContextHandle handle = drv().createContext(app().dc);
        ASSERT_NE(handle, 0u);
        ASSERT_NE(drv().setContext(app().dc, handle, nullptr), nullptr);
        ASSERT_TRUE(drv().releaseContext(handle));
        ASSERT_TRUE(drv().deleteContext(handle));
    };
    cycle();  // whatever the process keeps for good is taken by the first one
    const SimResourceCounts before = simLiveResources();
    cycle();
    EXPECT_EQ(simLiveResources(), before);
}

// ---- The null context --------------------------------------------------------------------------

// The GL slot lives in a different place on each platform: the thread-local slot of the thread
// information block on Windows 95/98, the GL field of the thread environment block on NT.
class NullContext : public DriverTest, public testing::WithParamInterface<SimPlatform> {};

TEST_P(NullContext, GLCallsWithoutACurrentContextHaveNoEffect)
{
    start({.platform = GetParam(), .current = false});
    const DriverContextHandle handle = create();
    const ClientProcTable* table = drv().setContext(app().dc, handle, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->entries.glGetString(GL_VENDOR), nullptr);
    ASSERT_TRUE(drv().releaseContext(handle));

    // The application keeps calling through the table it was given: the null context answers.
    EXPECT_EQ(table->entries.glGetString(GL_VENDOR), nullptr);
    table->entries.glEnable(GL_DEPTH_TEST);
    table->entries.glClear(GL_COLOR_BUFFER_BIT);
    // So it does on a thread that was never set up, whose slot still holds nothing.
    simRunOnThread([&] { EXPECT_EQ(table->entries.glGetString(GL_VENDOR), nullptr); });
    // And after a make-current that failed.
    simRefuseCommand(0x6f);
    EXPECT_EQ(drv().setContext(app().dc, handle, nullptr), nullptr);
    EXPECT_EQ(table->entries.glGetString(GL_RENDERER), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Platforms, NullContext,
                         testing::Values(SimPlatform::Nt1381, SimPlatform::Win95));

// ---- Proc tables -----------------------------------------------------------------------------

struct EntryCountCase {
    SimPlatform platform;
    bool polygonOffsetExport;
    GLuint entries;
};

class EntryCount : public DriverTest, public testing::WithParamInterface<EntryCountCase> {};

TEST_P(EntryCount, FollowsThePlatformAndTheClientLibrary)
{
    const EntryCountCase& c = GetParam();
    start({.platform = c.platform, .polygonOffsetExport = c.polygonOffsetExport, .current = false});
    const DriverContextHandle handle = create();
    const ClientProcTable* table = drv().setContext(app().dc, handle, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entryCount, c.entries);
}

INSTANTIATE_TEST_SUITE_P(Platforms, EntryCount,
                         testing::Values(EntryCountCase{SimPlatform::Nt1057, true, 306},
                                         EntryCountCase{SimPlatform::Nt1381, true, 336},
                                         EntryCountCase{SimPlatform::Nt1381, false, 336},
                                         EntryCountCase{SimPlatform::Win95, true, 336},
                                         EntryCountCase{SimPlatform::Win98, true, 336}));

// ---- Threads and hooks -----------------------------------------------------------------------

TEST_F(DriverTest, AThreadOlderThanTheLibraryIsSetUpOnItsFirstCreation)
{
    start({.load = false, .current = false});
    std::atomic<int> step = 0;
    SimThread* thread = simStartThread([&] {
        step = 1;  // running, so it missed the thread attach of a library not yet loaded
        while (step.load() != 2) {
            Sleep(1);
        }
        EXPECT_EQ(simHookCount(GetCurrentThreadId()), 0u);
        const DriverContextHandle handle = create();
        EXPECT_NE(handle, 0u);
        EXPECT_EQ(simHookCount(GetCurrentThreadId()), 1u);
        EXPECT_TRUE(drv().deleteContext(handle));
    });
    while (step.load() != 1) {
        Sleep(1);
    }
    ASSERT_TRUE(simLoadDriver(QUIRNDAL_DRIVER_FILE));
    EXPECT_EQ(simHookCount(GetCurrentThreadId()), 1u);
    const PIXELFORMATDESCRIPTOR wanted = simMakePixelFormat({});
    ASSERT_TRUE(wglSetPixelFormat(app().dc, simFindPixelFormat({}), &wanted));
    step = 2;
    simJoinThread(thread);
    simUnloadDriver();
}

TEST_F(DriverTest, UnloadingRemovesEveryThreadsHook)
{
    start({.load = false, .current = false});
    ASSERT_TRUE(simLoadDriver(QUIRNDAL_DRIVER_FILE));
    std::atomic<int> step = 0;
    DWORD otherThread = 0;
    SimThread* thread = simStartThread([&] {
        otherThread = GetCurrentThreadId();
        step = 1;
        while (step.load() != 2) {
            Sleep(1);
        }
    });
    while (step.load() != 1) {
        Sleep(1);
    }
    EXPECT_EQ(simHookCount(GetCurrentThreadId()), 1u);
    EXPECT_EQ(simHookCount(otherThread), 1u);
    simUnloadDriver();
    EXPECT_EQ(simHookCount(GetCurrentThreadId()), 0u);
    EXPECT_EQ(simHookCount(otherThread), 0u);
    step = 2;
    simJoinThread(thread);
}

TEST_F(DriverTest, UnloadingGivesBackTheProcessWideBlocks)
{
    start({.load = false, .current = false});
    const SimResourceCounts before = simLiveResources();
    ASSERT_TRUE(simLoadDriver(QUIRNDAL_DRIVER_FILE));
    simUnloadDriver();
    const SimResourceCounts after = simLiveResources();
    EXPECT_EQ(after.heapBlocks, before.heapBlocks);
    EXPECT_EQ(after.pageBlocks, before.pageBlocks);
    EXPECT_EQ(after.hooks, before.hooks);
}

// Two threads that fail at the same moment find the log not yet open: it is created once and
// takes both lines. The second thread fails while the first is inside the file's creation.
TEST_F(DriverTest, TwoThreadsFailingAtOnceOpenTheLogOnce)
{
    start({.current = false});
    ASSERT_FALSE(simFileExists("OGL_ERR"));
    const unsigned opensBefore = simCallCount(SimService::CreateFile);
    std::atomic<bool> otherDone = false;
    SimThread* other = nullptr;
    simBeforeNextCall(SimService::CreateFile, [&] {
        other = simStartThread([&] {
            drv().deleteContext(0);
            otherDone = true;
        });
        // The other thread cannot finish while this one holds the opening; give it the time it
        // would need if it did not wait.
        for (int i = 0; i < 200 && !otherDone; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_FALSE(drv().deleteContext(0));
    ASSERT_NE(other, nullptr);
    simJoinThread(other);
    EXPECT_EQ(simCallCount(SimService::CreateFile), opensBefore + 1);
    EXPECT_EQ(logLines(systemErrorLine(2, "wglDeleteContext")), 2);
}

TEST_F(DriverTest, ADisplayChangeQueriesTheBoardAgain)
{
    start({.current = false});
    const size_t before = simKernelRequestCount(0x6d);
    simChangeDisplayMode(app().window, 1024, 768, 32);
    EXPECT_EQ(simKernelRequestCount(0x6d), before + 1);
    // A failed re-query is logged and the message still goes on.
    simRefuseCommand(0x6d);
    simChangeDisplayMode(app().window, 800, 600, 16);
    EXPECT_EQ(logLines(systemErrorLine(20, "OpenGL Initialisation")), 1);
}

struct DisplayChangeCase {
    SimPlatform platform;
    int reInitialisations;  // after three changes, the last one to the same mode again
};

class DisplayChange : public DriverTest, public testing::WithParamInterface<DisplayChangeCase> {};

TEST_P(DisplayChange, ReInitialisesTheSiblingLibraryOnANewModeOnly)
{
    start({.platform = GetParam().platform, .current = false});
    const int before = simKernelReInitialiseCount();
    simChangeDisplayMode(app().window, 1024, 768, 32);
    simChangeDisplayMode(app().window, 800, 600, 16);
    simChangeDisplayMode(app().window, 800, 600, 16);
    EXPECT_EQ(simKernelReInitialiseCount() - before, GetParam().reInitialisations);
}

INSTANTIATE_TEST_SUITE_P(Platforms, DisplayChange,
                         testing::Values(DisplayChangeCase{SimPlatform::Nt1381, 0},
                                         DisplayChangeCase{SimPlatform::Win95, 2}));

}  // namespace
