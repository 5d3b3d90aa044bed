// The chip type from the board's PCI identifiers: the device identifier, except for the value
// chips reported under the other vendor and the second value chip reported as device 9. The
// renderer string names the chip type, so it shows which one the context took.
#include <string>

#include "kit/kit.h"

namespace {

struct ChipCase {
    const char* board;
    const char* renderer;
};

class ChipType : public GLTest, public testing::WithParamInterface<ChipCase> {
protected:
    AppSetup setup() const override { return {.board = GetParam().board}; }
};

TEST_P(ChipType, FollowsThePciIdentifiers)
{
    const GLubyte* renderer = glGetString(GL_RENDERER);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(renderer)), GetParam().renderer);
}

INSTANTIATE_TEST_SUITE_P(Boards, ChipType,
                         testing::Values(ChipCase{"VESTRANE-alt", "VESTRANE"},
                                         ChipCase{"VESTRANE2/9", "VESTRANE2"},
                                         ChipCase{"VESTRANE2-alt", "VESTRANE2"},
                                         ChipCase{"K3", "ZIRCA K3"}, ChipCase{"K1", "ZIRCA K1"}),
                         [](const testing::TestParamInfo<ChipCase>& info) {
                             return testNameOf(info.param.board);
                         });

}  // namespace
