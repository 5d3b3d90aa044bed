// The GL error recorder as an application sees it through glGetError.
#include "kit/kit.h"

namespace {

class Errors : public GLTest {};

TEST_F(Errors, FirstErrorIsKeptUntilReadAndReadingClearsIt)
{
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glEnable(0x1234);  // not a capability
    glPointSize(0.0f);
    glClear(0x8000);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glLineWidth(-1.0f);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glDrawBuffer(GL_AUX0);  // the format has no auxiliary buffers
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Between glBegin and glEnd a state call is ignored without an error, and glGetError answers 0
// but clears what was recorded before.
TEST_F(Errors, InsideBeginEndGetErrorAnswersZeroAndStillClears)
{
    glEnable(0x1234);
    glBegin(GL_POINTS);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glEnable(0x1234);
    glDepthFunc(0x1234);
    glPointSize(-1.0f);
    glEnable(GL_DEPTH_TEST);
    EXPECT_EQ(glIsEnabled(GL_DITHER), GL_FALSE);
    glEnd();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DITHER), GL_TRUE);
}

// With no context current every call is safe and has no effect: nothing is recorded anywhere,
// queries answer 0, and the context made current again has kept its own state.
TEST_F(Errors, CallsWithoutACurrentContextHaveNoEffect)
{
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    glEnable(0x1234);
    glEnable(GL_DEPTH_TEST);
    glPointSize(-1.0f);
    glDepthFunc(0);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | 0x8000);
    glClear(GL_COLOR_BUFFER_BIT);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFinish();
    glFlush();
    EXPECT_EQ(glIsEnabled(GL_DITHER), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);

    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DITHER), GL_TRUE);
}

}  // namespace
