// What coprocessor array draws and host lighting put on the screen, against the host path.
#include <bit>

#include "kit/kit.h"

namespace {

class ArrayPixels : public GLTest, public testing::WithParamInterface<std::string> {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = GetParam();
        return s;
    }
};

// A quad over the whole window from a vertex and a colour array, with identity matrices.
TEST_P(ArrayPixels, ArrayQuadFillsTheWindowWithItsColours)
{
    const GLfloat v[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    const GLubyte c[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, v);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, c);
    glDrawArrays(GL_QUADS, 0, 4);
    EXPECT_THAT(backBuffer().at(32, 32), IsColor(red));
    EXPECT_THAT(backBuffer().at(5, 58), IsColor(red));
    glClear(GL_COLOR_BUFFER_BIT);
    const GLubyte strip[4] = {1, 0, 2, 3};
    glDisableClientState(GL_COLOR_ARRAY);
    glColor3f(0.0f, 0.0f, 1.0f);
    glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_BYTE, strip);
    EXPECT_THAT(backBuffer().at(32, 32), IsColor(blue));
}

// Two lights with their defaults on a quad facing the viewer: the scene colour and light 0's
// diffuse product, 0.04 + 0.8.
TEST_P(ArrayPixels, LitQuadShowsTheDiffuseGrey)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    EXPECT_THAT(backBuffer().at(32, 32), IsColor((Rgba{0.84f, 0.84f, 0.84f})));
}

INSTANTIATE_TEST_SUITE_P(Paths, ArrayPixels, testing::Values("K3+orbex", "K3"), boardTestName);

// The same lit quad while the host lights it: the queue is reported deep enough to move the
// lighting over before the quad is sent.
class HostLitPixels : public MachineTest {};

TEST_F(HostLitPixels, HostLitQuadShowsTheSameGrey)
{
    start({.board = "K3+orbex", .current = false});
    simSetDmaSubBuffers(8);
    HGLRC context = createContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glBegin(GL_POINTS);
    glEnd();
    simSetQueueDepth(5);
    // Full sub-buffers of points off the window give the balance its submits.
    glBegin(GL_POINTS);
    for (int i = 0; i < 6000; ++i)
        glVertex3f(5.0f, 5.0f, 0.0f);
    glNormal3f(0, 0, 1);
    glEnd();
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    finish();
    // The quad's corners went out lit by the host: colour and four-component vertex.
    int hostLitCorners = 0;
    for (const KernelSubmit& s : simKernelSubmits())
        for (size_t k = 0; k + 8 < s.words.size(); ++k)
            if (s.words[k] == 0x9cb88300u && s.words[k + 8] == std::bit_cast<uint32_t>(-1.0f))
                ++hostLitCorners;
    EXPECT_EQ(hostLitCorners, 2);
    simSetQueueDepth(0);
    EXPECT_THAT(backBuffer().at(32, 32), IsColor((Rgba{0.84f, 0.84f, 0.84f})));
}

}  // namespace
