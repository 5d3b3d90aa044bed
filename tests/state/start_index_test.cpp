// The colour index a colour-index context starts with, before the application names one: the
// queries of the current and the raster index, feedback and the pixels drawn all see index 1. The
// boards with the geometry coprocessor keep their own current colour and raster position, loaded
// at the first make-current, so they must start from index 1 as well.
#include "kit/kit.h"

namespace {

class StartIndex : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam(),
                .pixelFormat = {.color = ColorForm::Index8, .doubleBuffer = false}};
    }
};

TEST_P(StartIndex, IsOneWhereverItIsSeen)
{
    GLfloat current = 0.0f;
    glGetFloatv(GL_CURRENT_INDEX, &current);
    EXPECT_EQ(current, 1.0f);
    GLfloat raster = 0.0f;
    glGetFloatv(GL_CURRENT_RASTER_INDEX, &raster);
    EXPECT_EQ(raster, 1.0f);

    pixelProjection();
    GLfloat feedback[8] = {};
    glFeedbackBuffer(8, GL_3D_COLOR, feedback);
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    glVertex2f(20.5f, 20.5f);
    glEnd();
    ASSERT_EQ(glRenderMode(GL_RENDER), 5);
    EXPECT_EQ(feedback[0], static_cast<GLfloat>(GL_POINT_TOKEN));
    EXPECT_FLOAT_EQ(feedback[4], 1.0f);

    glClearIndex(0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glVertex2f(8.0f, 8.0f);
    glVertex2f(56.0f, 8.0f);
    glVertex2f(32.0f, 56.0f);
    glEnd();
    GLubyte inside = 0xEE;
    GLubyte outside = 0xEE;
    glReadPixels(32, 20, 1, 1, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, &inside);
    glReadPixels(2, 60, 1, 1, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, &outside);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// The host road, the set-up engine, the shared core and the geometry coprocessor.
INSTANTIATE_TEST_SUITE_P(Boards, StartIndex,
                         testing::Values("K2", "K2+setup", "K3", "K4", "K3+orbex", "K5+orbex"),
                         boardLiteralTestName);

}  // namespace
