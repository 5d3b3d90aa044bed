// glClear through the client: the clear colour, depth and stencil reach every pixel of the
// buffers the draw buffer names, on every board.
#include "kit/kit.h"

namespace {

std::vector<std::string> boardNamesList()
{
    std::vector<std::string> names;
    for (const BoardSpec& b : boardList())
        names.emplace_back(b.name);
    return names;
}

// A single-buffered window, whose draw buffer is the front one from the start.
class SingleBuffered : public GLTest, public testing::WithParamInterface<std::string> {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = GetParam();
        s.pixelFormat.doubleBuffer = false;
        return s;
    }
};

void expectFilled(const Screen& buffer, const Rgba& colour)
{
    for (auto [x, y] : {std::pair{0, 0}, {63, 63}, {31, 17}, {0, 63}, {63, 0}})
        EXPECT_THAT(buffer.at(x, y), IsColor(colour)) << "at " << x << "," << y;
}

TEST_P(SingleBuffered, ClearFillsColourDepthAndStencil)
{
    boardFillColour(BoardBuffer::Front, 0);
    boardFillLocal(0);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0x5a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    finish();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    expectFilled(screen(), Rgba{1, 0, 1});
    const uint32_t depthCorner = boardDepth(0, 0), depthFar = boardDepth(63, 63);
    const uint32_t stencil = boardStencil(40, 9);
    // The largest depth and stencil values of the layout the driver loaded.
    boardFillLocal(0xffffffffu);
    const uint32_t depthMax = boardDepth(0, 0), stencilMax = boardStencil(0, 0);
    boardFillLocal(0);
    // Cleared to 1.0 the depth buffer holds its largest value everywhere; the stencil value is
    // kept to the stencil bits.
    EXPECT_GE(depthMax, 0x7fffu);
    EXPECT_EQ(depthCorner, depthMax);
    EXPECT_EQ(depthFar, depthMax);
    EXPECT_EQ(stencil, 0x5au & stencilMax);

    // Depth alone leaves the colour as it is.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClearDepth(0.0);
    boardFillLocal(0x00ffffffu);
    glClear(GL_DEPTH_BUFFER_BIT);
    finish();
    EXPECT_EQ(boardDepth(10, 50), 0u);
    EXPECT_THAT(screen().at(10, 50), IsColor(Rgba{1, 0, 1}));

    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    expectFilled(screen(), green);
}

INSTANTIATE_TEST_SUITE_P(Boards, SingleBuffered, testing::ValuesIn(boardNamesList()),
                         boardTestName);

// Double-buffered: the clear follows glDrawBuffer to the back buffer, the front one or both.
class DoubleBuffered : public GLTest, public testing::WithParamInterface<std::string> {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = GetParam();
        return s;
    }
};

TEST_P(DoubleBuffered, ClearFollowsTheDrawBuffer)
{
    boardFillColour(BoardBuffer::Front, 0);
    boardFillColour(BoardBuffer::Back, 0);
    glDrawBuffer(GL_FRONT);
    glDrawBuffer(GL_BACK);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    expectFilled(backBuffer(), blue);
    EXPECT_THAT(screen().at(5, 5), IsColor(Rgba{0, 0, 0, 0}));

    glDrawBuffer(GL_FRONT_AND_BACK);
    glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    expectFilled(backBuffer(), Rgba{1, 1, 0});
    expectFilled(screen(), Rgba{1, 1, 0});

    // With no draw buffer a colour clear touches nothing.
    glDrawBuffer(GL_NONE);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    expectFilled(screen(), Rgba{1, 1, 0});
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Drawing after a clear of both buffers still reaches both, also where the chip clears them one
// at a time; the depth clear beside the colour leaves the depth test passing everywhere.
TEST_P(DoubleBuffered, DrawingAfterAClearOfBothBuffersReachesBoth)
{
    boardFillColour(BoardBuffer::Front, 0);
    boardFillColour(BoardBuffer::Back, 0);
    glDrawBuffer(GL_FRONT_AND_BACK);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    pixelProjection();
    glColor3f(1.0f, 0.0f, 0.0f);
    glRectf(8, 8, 24, 24);
    glBegin(GL_TRIANGLES);
    glVertex2f(40, 40);
    glVertex2f(60, 40);
    glVertex2f(40, 60);
    glEnd();
    finish();
    for (const Screen& buffer : {screen(), backBuffer()}) {
        EXPECT_THAT(buffer.at(16, 16), IsColor(red));
        EXPECT_THAT(buffer.at(44, 44), IsColor(red));
        EXPECT_THAT(buffer.at(60, 8), IsColor(blue));
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, DoubleBuffered,
                         testing::Values("K1", "K2", "VESTRANE", "K3", "VESTRANE2", "K4",
                                         "VESTRANE4", "K5", "K2+orbex", "VESTRANE+setup",
                                         "VESTRANE2+orbex"),
                         boardTestName);

}  // namespace
