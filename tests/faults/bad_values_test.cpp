// Values an application should not pass but may: each is taken as the GL rules say, on the host
// road and on the coprocessor's alike.
#include "kit/kit.h"

namespace {

class IndexOnEveryRoad : public MachineTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        start({.board = GetParam(), .pixelFormat = {.color = ColorForm::Index8}});
        glClearIndex(9);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The index of the pixel that a point drawn with the current index leaves in the middle.
    int pointIndex()
    {
        glBegin(GL_POINTS);
        glVertex2f(0.0f, 0.0f);
        glEnd();
        return backBuffer().at(32, 32).r;
    }
};

// An index that is not finite has no place in the index range and is drawn as index 0; finite
// ones wrap into the range.
TEST_P(IndexOnEveryRoad, IndexThatIsNotFiniteDrawsAsZero)
{
    struct Case {
        float index;
        int drawn;
    };
    const Case cases[] = {
        {3.0f, 3},
        {256.0f + 7.0f, 7},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3.0e38f, 0},
    };
    for (const Case& c : cases) {
        glIndexf(c.index);
        EXPECT_EQ(pointIndex(), c.drawn) << "index " << c.index;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Roads, IndexOnEveryRoad, testing::Values("K3", "K3+orbex"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "K3" ? "Host" : "Coprocessor";
                         });

}  // namespace
