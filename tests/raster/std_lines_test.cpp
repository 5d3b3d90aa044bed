// The standard path's line modes seen through feedback: how the vertices pair up into segments,
// which segment restarts the stipple (a line-reset token), and the loop's closing segment. The
// clipper hands each segment over second vertex first.
#include <vector>

#include "kit/kit.h"

namespace {

constexpr float lineToken = 1794.0f;
constexpr float lineResetToken = 1799.0f;

// A 64 x 64 window under glOrtho(0, 64, 0, 64, -1, 1), GL_2D feedback.
class StdLines : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
    }

    // Vertex i at (4 i, 2 + i).
    void lines(GLenum mode, int count)
    {
        glBegin(mode);
        for (int i = 0; i < count; ++i)
            glVertex2f(4.0f * i, 2.0f + i);
        glEnd();
    }

    std::vector<float> written()
    {
        const int n = glRenderMode(GL_RENDER);
        return std::vector<float>(buffer.begin(), buffer.begin() + (n > 0 ? n : 0));
    }

    std::vector<float> buffer = std::vector<float>(256, 0.0f);
};

// One segment from vertex i to vertex j, as written: the token, then j, then i.
std::vector<float> segment(float token, int i, int j)
{
    return {token, 4.0f * j, 2.0f + j, 4.0f * i, 2.0f + i};
}

std::vector<float> join(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(StdLines, EveryPairOfLinesRestartsThePattern)
{
    lines(GL_LINES, 5);  // the fifth vertex pairs with nothing
    EXPECT_EQ(written(), join({segment(lineResetToken, 0, 1), segment(lineResetToken, 2, 3)}));
}

TEST_F(StdLines, AStripRestartsOnlyAtItsFirstSegment)
{
    lines(GL_LINE_STRIP, 5);
    EXPECT_EQ(written(), join({segment(lineResetToken, 0, 1), segment(lineToken, 1, 2),
                               segment(lineToken, 2, 3), segment(lineToken, 3, 4)}));
    // The next strip restarts again; a strip of one vertex draws nothing.
    glRenderMode(GL_FEEDBACK);
    lines(GL_LINE_STRIP, 1);
    lines(GL_LINE_STRIP, 2);
    EXPECT_EQ(written(), segment(lineResetToken, 0, 1));
}

TEST_F(StdLines, ALoopClosesBackToItsFirstVertexAtTheEnd)
{
    lines(GL_LINE_LOOP, 3);
    EXPECT_EQ(written(), join({segment(lineResetToken, 0, 1), segment(lineToken, 1, 2),
                               segment(lineToken, 2, 0)}));
    glRenderMode(GL_FEEDBACK);
    lines(GL_LINE_LOOP, 5);
    EXPECT_EQ(written(),
              join({segment(lineResetToken, 0, 1), segment(lineToken, 1, 2),
                    segment(lineToken, 2, 3), segment(lineToken, 3, 4), segment(lineToken, 4, 0)}));
}

// Selection sees the same segments: a strip's hits span the depths of its vertices.
TEST_F(StdLines, SelectedStripsSpanTheirDepths)
{
    glRenderMode(GL_RENDER);
    std::vector<GLuint> hits(8, 0);
    glSelectBuffer(8, hits.data());
    glRenderMode(GL_SELECT);
    glBegin(GL_LINE_STRIP);
    glVertex3f(8, 8, 0.5f);     // window z 0.25
    glVertex3f(16, 8, 0);       // 0.5
    glVertex3f(16, 16, -0.5f);  // 0.75
    glEnd();
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(hits[1], 1073741823u);
    EXPECT_EQ(hits[2], 3221225471u);
}

}  // namespace
