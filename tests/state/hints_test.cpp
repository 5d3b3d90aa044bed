// glHint's private bandwidth targets: 50000 rounds through the command buffer, each of at most
// one sub-buffer, however small the sub-buffers are.
#include "kit/kit.h"

namespace {

constexpr uint32_t kRounds = 50000;

class BandwidthHints : public MachineTest, public testing::WithParamInterface<GLenum> {
protected:
    // DMA memory of the given size in four sub-buffers.
    void startWithDma(uint32_t bytes)
    {
        start(AppSetup{.current = false});
        simSetDmaSize(bytes);
        HGLRC context = createContext();
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(wglMakeCurrent(app().dc, context));
        finish();
        simClearKernelLogs();
        boardSetDiscard(true);
    }
};

TEST_P(BandwidthHints, SmallSubBuffersAreNeverOverrun)
{
    // Sub-buffers of about 1500 words: a round of 2048 would overrun each one.
    startWithDma(4 * 1536 * 4 + 4096);
    const GLenum target = GetParam();
    glHint(target, 0x1234);  // the mode does not matter for these targets
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    boardSetDiscard(false);
    const std::vector<KernelSubmit>& submits = simKernelSubmits();
    if (target == 0xDD02) {
        // The read test submits once and then only reads.
        EXPECT_LE(submits.size(), 1u);
        return;
    }
    ASSERT_GE(submits.size(), kRounds);
    for (const KernelSubmit& s : submits) {
        ASSERT_GT(s.wordCount, 1024u);
        ASSERT_LT(s.wordCount, 2048u);
    }
}

TEST_P(BandwidthHints, LargeSubBuffersMove2048WordsARound)
{
    startWithDma(256 * 1024);
    const GLenum target = GetParam();
    glHint(target, GL_NICEST);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    boardSetDiscard(false);
    if (target == 0xDD02)
        return;
    const std::vector<KernelSubmit>& submits = simKernelSubmits();
    ASSERT_GE(submits.size(), kRounds);
    // Each round: 2048 words, and at most a short prologue of repeated registers in front.
    size_t rounds = 0;
    for (const KernelSubmit& s : submits)
        if (s.wordCount >= 2048 && s.wordCount < 2048 + 64)
            ++rounds;
    EXPECT_EQ(rounds, kRounds);
}

INSTANTIATE_TEST_SUITE_P(Targets, BandwidthHints, testing::Values(0xDD00u, 0xDD01u, 0xDD02u),
                         [](const testing::TestParamInfo<GLenum>& info) {
                             return info.param == 0xDD00   ? "WriteShort"
                                    : info.param == 0xDD01 ? "WriteLong"
                                                           : "Read";
                         });

}  // namespace
