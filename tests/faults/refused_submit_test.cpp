// A sub-buffer that the kernel refuses never reaches the chip. The application learns of the lost
// work by GL_OUT_OF_MEMORY, and the state that the lost words carried reaches the chip again
// before the next drawing, so that the next picture is whole without the application setting
// anything again.
#include "kit/kit.h"
#include "os/failures.h"

namespace {

// A quad over x from -1 to 0.5 in object space; moved right by 0.5 it covers columns 16 to 63, of
// which a scissor of columns 0 to 31 keeps 16 to 31.
void drawQuad()
{
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(0.5f, -1.0f);
    glVertex2f(0.5f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

// Row 32 shows green in columns 16 to 31 and black elsewhere.
void expectGreenFrom16To31()
{
    const Screen back = backBuffer();
    for (int x = 0; x < 64; x += 4) {
        const bool inside = x >= 16 && x < 32;
        const BoardColor got = back.at(x, 32);
        EXPECT_EQ(got.r, 0) << "column " << x;
        EXPECT_EQ(got.g, inside ? 255 : 0) << "column " << x;
        EXPECT_EQ(got.b, 0) << "column " << x;
    }
}

class RefusedSubmit : public MachineTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override { start({.board = GetParam()}); }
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
    expectGreenFrom16To31();
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusedSubmit, testing::Values("K2+setup", "K3", "K3+orbex"),
                         boardTestName);

// In selection and feedback the coprocessor's sub-buffers go out through submits of their own,
// which hand the kernel the application's buffer; one of them refused is reported and its state
// sent again all the same.
class RefusedModeSubmit : public MachineTest, public testing::WithParamInterface<GLenum> {
protected:
    void SetUp() override { start({.board = "K3+orbex"}); }
};

TEST_P(RefusedModeSubmit, ReportsOutOfMemoryAndTheNextPictureIsWhole)
{
    GLfloat feedback[512];
    GLuint names[64];
    glFeedbackBuffer(512, GL_2D, feedback);
    glSelectBuffer(64, names);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 32, 64);
    glColor3f(0.0f, 1.0f, 0.0f);
    finish();

    // The matrix goes to the coprocessor in the sub-buffer that is refused.
    ASSERT_EQ(glRenderMode(GetParam()), 0);
    glInitNames();
    glPushName(1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.5f, 0.0f, 0.0f);
    drawQuad();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    simFailCall(SimService::ExtEscape, 1, 1);
    glFlush();
    EXPECT_EQ(simFailedCallCount(SimService::ExtEscape), 1u);
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    glRenderMode(GL_RENDER);

    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad();
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    expectGreenFrom16To31();
}

INSTANTIATE_TEST_SUITE_P(Modes, RefusedModeSubmit, testing::Values(GL_SELECT, GL_FEEDBACK),
                         [](const testing::TestParamInfo<GLenum>& info) {
                             return info.param == GL_SELECT ? "Select" : "Feedback";
                         });

// A load the kernel defers is completed by a submit that carries the texture. One refused loses
// nothing: the texture stays deferred, so the next submit while it is in use carries it again,
// whether it stayed in use or comes back into use later.
class RefusedTextureSubmit : public MachineTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        start({.board = GetParam()});
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glClearColor(0, 0, 0, 0);
    }

    // Red, green, then blue and yellow: texel (i, j) covers pixels 32i .. 32i + 31 across and
    // 32j .. 32j + 31 up.
    static void loadDeferred()
    {
        static const GLubyte image[2 * 2 * 4] = {
            0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF,
            0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF,
        };
        simSetTextureLoadDeferred(true);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
        simSetTextureLoadDeferred(false);
    }

    static void expectTexels()
    {
        const Screen back = backBuffer();
        EXPECT_THAT(back.at(16, 16), IsColor(red));
        EXPECT_THAT(back.at(48, 16), IsColor(green));
        EXPECT_THAT(back.at(16, 48), IsColor(blue));
        EXPECT_THAT(back.at(48, 48), IsColor((Rgba{1, 1, 0})));
    }
};

TEST_P(RefusedTextureSubmit, TheTextureInUseShowsInTheNextPicture)
{
    loadDeferred();
    glEnable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT);
    drawTexturedWindowQuad();
    simFailCall(SimService::ExtEscape, 1, 1);
    glFlush();
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    glClear(GL_COLOR_BUFFER_BIT);
    drawTexturedWindowQuad();
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    expectTexels();
}

TEST_P(RefusedTextureSubmit, ATextureBoundAwayBeforeTheRefusalShowsWhenBoundAgain)
{
    glBindTexture(GL_TEXTURE_2D, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    loadDeferred();
    glEnable(GL_TEXTURE_2D);
    glClear(GL_COLOR_BUFFER_BIT);
    drawTexturedWindowQuad();
    glBindTexture(GL_TEXTURE_2D, 0);
    drawTexturedWindowQuad();
    simFailCall(SimService::ExtEscape, 1, 1);
    glFlush();
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    glBindTexture(GL_TEXTURE_2D, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawTexturedWindowQuad();
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    expectTexels();
}

INSTANTIATE_TEST_SUITE_P(Boards, RefusedTextureSubmit,
                         testing::Values("K2", "K3", "VESTRANE2", "K2+setup", "K4", "K3+orbex"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A colour set in any render mode and carried in a refused sub-buffer never reached the
// coprocessor. It is the colour that the application set all the same: queried at once, and in
// the next picture, whether or not it was queried first.
class RefusedColour : public MachineTest, public testing::WithParamInterface<GLenum> {
protected:
    void SetUp() override
    {
        start({.board = "K3+orbex"});
        glFeedbackBuffer(512, GL_2D, feedback);
        glSelectBuffer(64, names);
        glClearColor(0, 0, 0, 0);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 32, 64);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(0.5f, 0.0f, 0.0f);
        finish();
    }

    // Green is set in the mode under test, in a sub-buffer that the kernel refuses.
    void setGreenAndRefuse()
    {
        glRenderMode(GetParam());
        glColor3f(0.0f, 1.0f, 0.0f);
        simFailCall(SimService::ExtEscape, 1, 1);
        glFlush();
        EXPECT_EQ(simFailedCallCount(SimService::ExtEscape), 1u);
        EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
        glRenderMode(GL_RENDER);
    }

    static void expectCurrentGreen()
    {
        GLfloat c[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, c);
        EXPECT_EQ(c[0], 0.0f);
        EXPECT_EQ(c[1], 1.0f);
        EXPECT_EQ(c[2], 0.0f);
        EXPECT_EQ(c[3], 1.0f);
    }

    static void drawAndExpectGreen()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        drawQuad();
        glFinish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        expectGreenFrom16To31();
    }

    GLfloat feedback[512];
    GLuint names[64];
};

TEST_P(RefusedColour, AQueryRightAfterTheRefusalGivesTheColourSet)
{
    setGreenAndRefuse();
    expectCurrentGreen();
    drawAndExpectGreen();
}

TEST_P(RefusedColour, TheNextPictureHasTheColourSet)
{
    setGreenAndRefuse();
    drawAndExpectGreen();
    expectCurrentGreen();
}

INSTANTIATE_TEST_SUITE_P(Modes, RefusedColour, testing::Values(GL_RENDER, GL_SELECT, GL_FEEDBACK),
                         [](const testing::TestParamInfo<GLenum>& info) {
                             return info.param == GL_SELECT     ? "Select"
                                    : info.param == GL_FEEDBACK ? "Feedback"
                                                                : "Render";
                         });

}  // namespace
