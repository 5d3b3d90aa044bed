// Registry values that a test gives reach the driver on every platform: the kit puts them under
// the board's option key, which on Windows 95/98 the kernel display driver names.
#include "kit/kit.h"

namespace {

struct OptionCase {
    SimPlatform platform;
    bool disableHW;
};

void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << (simIsWin9x(c.platform) ? "Win9x" : "NT") << (c.disableHW ? ", DisableHW" : "");
}

class OptionKey : public MachineTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(OptionKey, DisableHWKeepsEveryCommandBufferFromTheKernel)
{
    const OptionCase& c = GetParam();
    AppSetup setup{.platform = c.platform};
    if (c.disableHW) {
        setup.options = {{"OpenGL.DisableHW", 1}};
    }
    start(setup);
    // Releasing the context hands what the first make-current wrote to the kernel.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    size_t commandBuffers = 0;
    for (const KernelSubmit& submit : simKernelSubmits()) {
        commandBuffers += submit.wordCount > 0;
    }
    EXPECT_EQ(commandBuffers == 0, c.disableHW);
}

INSTANTIATE_TEST_SUITE_P(Platforms, OptionKey,
                         testing::Values(OptionCase{SimPlatform::Nt1381, false},
                                         OptionCase{SimPlatform::Nt1381, true},
                                         OptionCase{SimPlatform::Win95, false},
                                         OptionCase{SimPlatform::Win95, true}));

}  // namespace
