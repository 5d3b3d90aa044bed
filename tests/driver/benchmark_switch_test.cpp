// The benchmark thread switch: which executable names count and how the command line decides.
#include <gtest/gtest.h>

#include "driver/benchmark_switch.h"

namespace {

TEST(BenchmarkExeName, MatchesTheFirstTwelveCharactersInAnyCase)
{
    EXPECT_TRUE(__wglIsBenchmarkExe("viewperf.exe"));
    EXPECT_TRUE(__wglIsBenchmarkExe("VIEWPERF.EXE"));
    EXPECT_TRUE(__wglIsBenchmarkExe("ViewPerf.Exe"));
    EXPECT_TRUE(__wglIsBenchmarkExe("viewperf.exe.old"));
    EXPECT_FALSE(__wglIsBenchmarkExe("viewperf.ex"));
    EXPECT_FALSE(__wglIsBenchmarkExe("viewperf2.exe"));
    EXPECT_FALSE(__wglIsBenchmarkExe("test.exe"));
    EXPECT_FALSE(__wglIsBenchmarkExe(""));
}

struct SwitchCase {
    const char* commandLine;
    bool before;
    bool after;
};

class BenchmarkSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(BenchmarkSwitch, SetsThreadsFromTheLastSwitch)
{
    const SwitchCase& c = GetParam();
    EXPECT_EQ(benchmarkThreadsFromCommandLine(c.commandLine, c.before), c.after) << c.commandLine;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, BenchmarkSwitch,
    testing::Values(SwitchCase{"viewperf.exe -th 1", true, false},
                    SwitchCase{"viewperf.exe -th 4", false, true},
                    SwitchCase{"viewperf.exe -th 2", false, true},
                    SwitchCase{"viewperf.exe -th 0", true, false},
                    SwitchCase{"viewperf.exe -th", false, true},          // last, nothing after
                    SwitchCase{"viewperf.exe -th -nogui", false, true},   // no digit follows
                    SwitchCase{"viewperf.exe -TH 3", false, true},
                    SwitchCase{"viewperf.exe -tH   5 x", false, true},    // blanks skipped
                    SwitchCase{"viewperf.exe -thread 4", false, false},   // not the switch
                    SwitchCase{"viewperf.exe -thread 4", true, true},
                    SwitchCase{"viewperf.exe -th4", false, false},        // no blank after it
                    SwitchCase{"viewperf.exe -th 4 -th 1", false, false}, // the last decides
                    SwitchCase{"viewperf.exe -th 1 -th 8", false, true},
                    SwitchCase{"viewperf.exe -th 99999999999", false, true},
                    SwitchCase{"viewperf.exe", true, true},
                    SwitchCase{"", false, false}));

}  // namespace
