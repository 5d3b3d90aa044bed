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

// Without the read-back the context computes the raster position itself: a viewport of 100 by
// 100 with identity matrices maps (0.5, -0.5, 0) to the window's (75, 25) at depth 0.5, and a
// point outside the view volume leaves the position invalid.
TEST_P(OrbexOnWin9x, TheRasterPositionIsComputedInTheContext)
{
    glViewport(0, 0, 100, 100);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glRasterPos2f(0.5f, -0.5f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLfloat pos[4] = {-7, -7, -7, -7};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
    EXPECT_FLOAT_EQ(pos[0], 75.0f);
    EXPECT_FLOAT_EQ(pos[1], 25.0f);
    EXPECT_FLOAT_EQ(pos[2], 0.5f);
    EXPECT_FLOAT_EQ(pos[3], 1.0f);
    GLfloat color[4] = {-7, -7, -7, -7};
    glGetFloatv(GL_CURRENT_RASTER_COLOR, color);
    EXPECT_FLOAT_EQ(color[0], 0.25f);
    EXPECT_FLOAT_EQ(color[1], 0.5f);
    EXPECT_FLOAT_EQ(color[2], 0.75f);
    EXPECT_FLOAT_EQ(color[3], 1.0f);
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    EXPECT_EQ(valid, GL_TRUE);

    glRasterPos3f(0.0f, 0.0f, 2.0f);
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    EXPECT_EQ(valid, GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Platforms, OrbexOnWin9x,
                         testing::Values(SimPlatform::Win95, SimPlatform::Win98),
                         [](const testing::TestParamInfo<SimPlatform>& i) {
                             return std::string(i.param == SimPlatform::Win95 ? "Win95" : "Win98");
                         });

}  // namespace
