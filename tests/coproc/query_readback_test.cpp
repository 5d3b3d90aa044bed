// The raster index on a coprocessor board: the coprocessor computes the raster position, so the
// query reads its state back like the other current values.
#include "coproc/orbex_test_kit.h"

namespace {

using namespace orbextest;

class OrbexIndexQueries : public OrbexState {
protected:
    AppSetup setup() const override
    {
        AppSetup s = OrbexState::setup();
        s.pixelFormat.color = ColorForm::Index8;
        return s;
    }
};

// The coprocessor computes the raster position and takes the current index into it.
TEST_F(OrbexIndexQueries, TheRasterIndexIsTheCoprocessors)
{
    glIndexi(5);
    glRasterPos2f(0, 0);
    glIndexi(9);
    GLfloat index = 0;
    glGetFloatv(GL_CURRENT_RASTER_INDEX, &index);
    EXPECT_EQ(index, 5.0f);
    glGetFloatv(GL_CURRENT_INDEX, &index);
    EXPECT_EQ(index, 9.0f);
}

// On Windows 95/98 the state read-back cannot reach the kernel: the escape ends in the stub and
// nothing is written. The queries then answer from the context's own copies (the normal is always
// kept there), not from whatever the read-back area held before.
class OrbexOnWin9x : public OrbexState, public testing::WithParamInterface<SimPlatform> {
protected:
    AppSetup setup() const override
    {
        AppSetup s = OrbexState::setup();
        s.platform = GetParam();
        return s;
    }
};

TEST_P(OrbexOnWin9x, QueriesKeepTheContextsValues)
{
    glNormal3f(0.0f, 1.0f, 0.0f);
    GLfloat normal[3] = {-7, -7, -7};
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 1.0f);
    EXPECT_EQ(normal[2], 0.0f);
    glEdgeFlag(GL_FALSE);
    GLboolean edge = GL_TRUE;
    glGetBooleanv(GL_EDGE_FLAG, &edge);
    EXPECT_EQ(edge, GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Platforms, OrbexOnWin9x,
                         testing::Values(SimPlatform::Win95, SimPlatform::Win98),
                         [](const testing::TestParamInfo<SimPlatform>& i) {
                             return std::string(i.param == SimPlatform::Win95 ? "Win95" : "Win98");
                         });

}  // namespace
