// The benchmark thread switch: which executable names count and how the command line decides.
#include <gtest/gtest.h>

#include "client/drv.h"
#include "driver/benchmark_switch.h"
#include "kernel/kernel.h"
#include "kit/kit.h"

namespace {

TEST(BenchmarkExeName, MatchesTheFirstTwelveCharactersInAnyCase)
{
    // The compared name is twelve characters long, so this is an exact fit; the next two differ
    // from it only in letter case.
    EXPECT_TRUE(__wglIsBenchmarkExe("viewperf.exe"));
    EXPECT_TRUE(__wglIsBenchmarkExe("VIEWPERF.EXE"));
    EXPECT_TRUE(__wglIsBenchmarkExe("ViewPerf.Exe"));
    // Text after the twelfth character is ignored, while the eleven characters of "viewperf.ex"
    // are too few and "viewperf2.exe" already differs at the ninth.
    EXPECT_TRUE(__wglIsBenchmarkExe("viewperf.exe.old"));
    EXPECT_FALSE(__wglIsBenchmarkExe("viewperf.ex"));
    EXPECT_FALSE(__wglIsBenchmarkExe("viewperf2.exe"));
    EXPECT_FALSE(__wglIsBenchmarkExe("test.exe"));
    EXPECT_FALSE(__wglIsBenchmarkExe(""));
}

struct SwitchCase {
    const char* commandLine;
    // The setting passed in, which comes back unchanged when the command line holds no switch.
    bool before;
    bool after;
};

class BenchmarkSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(BenchmarkSwitch, SetsThreadsFromTheLastSwitch)
{
    const SwitchCase& c = GetParam();
    EXPECT_EQ(benchmarkThreadsFromCommandLine(c.commandLine, c.before), c.after) << c.commandLine;
}

// A switch followed by 0 or 1 gives false; a larger number, or no number at all, gives true. Where
// a lone switch decides, the starting value is the opposite of the result, so passing it through
// would fail. With "-th 4 -th 1" the 4 turns threads on and the later 1 turns them off again.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, BenchmarkSwitch,
    testing::Values(SwitchCase{"viewperf.exe -th 1", true, false},
                    SwitchCase{"viewperf.exe -th 4", false, true},
                    SwitchCase{"viewperf.exe -th 2", false, true},
                    SwitchCase{"viewperf.exe -th 0", true, false},
                    SwitchCase{"viewperf.exe -th", false, true},         // last, nothing after
                    SwitchCase{"viewperf.exe -th -nogui", false, true},  // no digit follows
                    SwitchCase{"viewperf.exe -TH 3", false, true},
                    SwitchCase{"viewperf.exe -tH   5 x", false, true},   // blanks skipped
                    SwitchCase{"viewperf.exe -thread 4", false, false},  // not the switch
                    SwitchCase{"viewperf.exe -thread 4", true, true},
                    SwitchCase{"viewperf.exe -th4", false, false},         // no blank after it
                    SwitchCase{"viewperf.exe -th 4 -th 1", false, false},  // the last decides
                    SwitchCase{"viewperf.exe -th 1 -th 8", false, true},
                    SwitchCase{"viewperf.exe -th 99999999999", false, true},
                    SwitchCase{"viewperf.exe", true, true}, SwitchCase{"", false, false}));

// The whole path: the executable's name from its module path, the processor count and the
// command line, as the kernel attach of the first make-current shows them.
struct ProcessCase {
    const char* modulePath;
    unsigned processors;
    const char* commandLine;
    bool threads;
};

// MachineTest is already a gtest fixture, so the parameter comes in through WithParamInterface
// rather than TestWithParam.
class BenchmarkProcess : public MachineTest, public testing::WithParamInterface<ProcessCase> {};

TEST_P(BenchmarkProcess, AsksTheKernelForThreadsOnlyWhenSwitchedOn)
{
    const ProcessCase& c = GetParam();
    start({.current = false, .machine = [&](MachineConfig& m) {
               m.modulePath = c.modulePath;
               m.processorCount = c.processors;
               m.commandLine = c.commandLine;
           }});
    const DriverContextHandle handle = simDrv().createContext(app().dc);
    ASSERT_NE(simDrv().setContext(app().dc, handle, nullptr), nullptr);
    // Zero equals neither expected value, so the test also fails when no attach request was
    // recorded.
    uint32_t attachWord6 = 0;
    for (const KernelRequest& r : simKernelRequests()) {
        // Reading word 6 needs at least seven words; a shorter request is skipped.
        if (r.command == 0x70 && r.words.size() > 6) {
            attachWord6 = r.words[6];
        }
    }
    EXPECT_EQ(attachWord6, c.threads ? 0xFFFFFFFEu : 10u);
    // This fixture does not delete contexts made directly through the driver's exports, so the
    // test releases and deletes its own.
    simDrv().releaseContext(handle);
    simDrv().deleteContext(handle);
}

// The second, third and fifth cases each break one condition: a single processor, a switch value
// of 1, another executable. The paths end their directory part with a backslash, a slash or a
// drive colon.
INSTANTIATE_TEST_SUITE_P(
    Processes, BenchmarkProcess,
    testing::Values(ProcessCase{"C:\\SPEC\\VIEWPERF.EXE", 2, "viewperf -th 4", true},
                    ProcessCase{"C:\\SPEC\\VIEWPERF.EXE", 1, "viewperf -th 4", false},
                    ProcessCase{"C:/spec/ViewPerf.exe", 4, "viewperf -th 1", false},
                    ProcessCase{"D:viewperf.exe", 2, "viewperf -th", true},
                    ProcessCase{"C:\\SPEC\\OTHER.EXE", 2, "other -th 4", false}));

}  // namespace
