// A sub-buffer that the kernel refuses never reaches the chip. The application learns of the lost
// work by GL_OUT_OF_MEMORY, and the state that the lost words carried reaches the chip again
// before the next drawing, so that the next picture is whole without the application setting
// anything again.
#include "kit/kit.h"
#include "os/failures.h"

namespace {

class RefusedSubmit : public MachineTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { start({.board = GetParam()}); }

    // A green quad over x from -0.5 to 1 in clip space, that is columns 16 to 63, of which the
    // scissor keeps columns 0 to 31.
    static void drawQuad()
    {
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(0.5f, -1.0f);
        glVertex2f(0.5f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
    }
};

TEST_P(RefusedSubmit, ReportsOutOfMemoryAndTheNextPictureIsWhole)
{
    glClearColor(0, 0, 0, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 32, 64);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.5f, 0.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawQuad();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The flush's submit is refused, with the state words of the first quad in it.
    simFailCall(SimService::ExtEscape, 1, 1);
    glFlush();
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawQuad();
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const Screen back = backBuffer();
    const BoardColor green{0, 255, 0, 255}, black{0, 0, 0, 0};
    for (int x = 0; x < 64; x += 4) {
        const bool inside = x >= 16 && x < 32;
        const BoardColor got = back.at(x, 32);
        EXPECT_EQ(got.r, 0) << "column " << x;
        EXPECT_EQ(got.g, inside ? green.g : black.g) << "column " << x;
        EXPECT_EQ(got.b, 0) << "column " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusedSubmit, testing::Values("K2+setup", "K3", "K3+orbex"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
