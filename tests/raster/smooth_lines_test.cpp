// Antialiased lines through the client: the set-up words of the thin method (one segment and a
// whole strip) and of the polygon method. The coverage the rasteriser accumulates is the chip's
// own, so these tests read words, not pixels.
#include <algorithm>

#include "kit/kit.h"

namespace {

using Words = std::vector<uint32_t>;
constexpr uint32_t redWord = 0xFF0000FF;

class SmoothLines : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = board(), .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16}};
    }
    virtual const char* board() const { return "K2"; }
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_LINE_SMOOTH);
        glColor3f(1, 0, 0);
        finish();
        simClearKernelLogs();
    }
    static void line(float x0, float y0, float x1, float y1)
    {
        glBegin(GL_LINES);
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
        glEnd();
    }
    static bool submitted(const Words& run)
    {
        const Words all = submittedWords();
        return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
    }
};

// The thin method's three forms: a horizontal line 7 quarter sub-scanlines high from 0.625
// above its row; an x-major line with a rise of one pixel, whose far end is reached before its
// thickness; and a y-major line 1.25 pixels wide.
TEST_F(SmoothLines, ThinLinesAreParallelogramsOfWholePixelEnds)
{
    line(10, 5, 20, 5);
    EXPECT_TRUE(submitted(
        {0xFD, redWord, 0x00FF8000, 0xA0000, 0, 0x140000, 0, 0x46000, 0x4000, 7, 0x8140}));
    line(10, 25, 20, 26);
    EXPECT_TRUE(submitted({0xFD,     redWord,    0x00FF8000, 0xA0000, 0x28000,    0xA0000,  0,
                           0x186000, 0x4000,     4,          0x8140,  0x02038000, 0x140000, 0,
                           1,        0x04088000, 0x28000,    4,       0x0C,       0}));
    line(30, 40, 40, 42);  // a rise of two: the thickness is walked first
    EXPECT_TRUE(submitted({0x00FF8000, 0x1E0000, 0x14000, 0x1E0000, 0, 0x276000, 0x4000, 5, 0x8140,
                           0x04088000, 0x14000, 3, 0x02038000, 0x280000, 0, 5, 0x0C, 0}));
    line(5, 12, 5, 2);  // drawn from its lower end
    EXPECT_TRUE(submitted(
        {0xFD, redWord, 0x00FF8000, 0x40000, 0, 0x54000, 0, 0x20000, 0x4000, 40, 0x8140}));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Wider than 1.25 pixels, the polygon method: a vertical line of width 2 is the rectangle from
// x - 1 to x + 1 over 4 quarter sub-scanlines a pixel of its length, closed by the end register.
TEST_F(SmoothLines, WideFlatLineIsTheRectangleOfItsWidth)
{
    glLineWidth(2);
    glShadeModel(GL_FLAT);
    line(20.5f, 10.5f, 20.5f, 30.5f);
    EXPECT_TRUE(submitted({0xFD, redWord, 0x00FF8000, 0x158000, 0, 0x138000, 0, 0xA8000, 0x4000, 80,
                           0x8140, 0x0C, 0}));
    // A line shorter than a quarter pixel both ways draws nothing; one 0.3 pixels long is a
    // rectangle 8 x hw quarter sub-scanlines high.
    simClearKernelLogs();
    line(40.5f, 40.5f, 40.6f, 40.6f);
    EXPECT_FALSE(submitted({0x8140}));
    line(40.5f, 40.5f, 40.8f, 40.5f);
    EXPECT_TRUE(
        submitted({0x00FF8000, 0x288000, 0, 0x28CCCD, 0, 0x278000, 0x4000, 8, 0x8140, 0x0C, 0}));
}

// A sloped wide line with smooth colours and fog: the colour gradients, the fog gradients, the
// walk, the new short edge, the long-edge gradients after it and the new long edge; render
// command 0xC140.
TEST_F(SmoothLines, SmoothFoggedLineSendsItsGradientsAndBothEdgeChanges)
{
    glEnable(GL_FOG);
    glLineWidth(2);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex2f(10, 10);
    glColor3f(0, 0, 1);
    glVertex2f(40, 20);
    glEnd();
    const Words all = submittedWords();
    const auto at = std::find(all.begin(), all.end(), 0x0FFF80F0u);
    ASSERT_NE(at, all.end());
    const size_t i = static_cast<size_t>(at - all.begin());
    ASSERT_GE(all.size(), i + 43);
    EXPECT_EQ(all[i + 13], 0x007080D0u);                     // fog: start, X, long edge
    EXPECT_EQ(all[i + 17], 0x00FF8000u);                     // the walk
    EXPECT_EQ(all[i + 25], 0xC140u);                         // antialiased, fogged
    EXPECT_EQ(all[i + 26], 0x040C8000u);                     // the new short edge
    EXPECT_EQ(all[i + 30], 0x092480F0u);                     // colour along the new long edge
    EXPECT_EQ(all[i + 35], 0x004080D0u);                     // fog along it
    EXPECT_EQ(all[i + 37], 0x02038000u);                     // the new long edge
    EXPECT_EQ((Words(at + 41, at + 43)), (Words{0x0C, 0}));  // the end
    // Red starts full and falls along the line, blue rises; across the walk the X gradients are
    // -|dx| dy / length^2 = -0.3 times those along it.
    EXPECT_EQ(all[i + 1], 0x7F8000u);
    const auto value = [&](size_t k) { return static_cast<int32_t>(all[i + k]) / 8388608.0; };
    EXPECT_NEAR(value(3), -0.1, 1e-4);  // red along
    EXPECT_NEAR(value(2), 0.03, 1e-4);  // red X
    EXPECT_NEAR(value(9), 0.1, 1e-4);   // blue along
    EXPECT_NEAR(value(8), -0.03, 1e-4);
    EXPECT_NEAR(value(32), 0.0, 1e-9);  // steep: nothing changes along the second long edge
}

class SmoothLinesOnTheSetupEngine : public SmoothLines {
protected:
    const char* board() const override { return "K2+setup"; }
};

// An unclipped strip of one colour goes out in one run: the quarter Y step and the colour once,
// then the batch edge packet of each segment.
TEST_F(SmoothLinesOnTheSetupEngine, StripOfOneColourIsOneRun)
{
    glBegin(GL_LINE_STRIP);
    glVertex2f(10, 5);
    glVertex2f(20, 5);
    glVertex2f(20, 15);
    glEnd();
    EXPECT_TRUE(submitted({5,        0x4000,   0xFD,    redWord, 0x00DF8000, 0xA0000,    0,
                           0x140000, 0,        0x46000, 7,       0x8140,     0x00DF8000, 0x130000,
                           0,        0x144000, 0,       0x50000, 40,         0x8140}));
}

// A lit strip of one current colour still varies its colours from vertex to vertex: it is not the
// one-colour run, and each of its two segments sends its colour gradients.
TEST_F(SmoothLinesOnTheSetupEngine, LitStripOfOneColourKeepsItsVertexColours)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glBegin(GL_LINE_STRIP);
    glNormal3f(0, 0, 1);
    glVertex2f(10, 5);
    glVertex2f(20, 5);
    glNormal3f(0, 0, -1);
    glVertex2f(20, 15);
    glEnd();
    const Words all = submittedWords();
    EXPECT_FALSE(submitted({5, 0x4000}));
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x0FFF80F0u), 2);
}

// A strip with a vertex outside the view is drawn segment by segment, the cut one through the
// clipper.
TEST_F(SmoothLinesOnTheSetupEngine, ClippedStripGoesSegmentBySegment)
{
    glBegin(GL_LINE_STRIP);
    glVertex2f(10, 5);
    glVertex2f(20, 5);
    glVertex2f(20, 100);
    glEnd();
    EXPECT_FALSE(submitted({5, 0x4000}));
    EXPECT_TRUE(submitted(
        {0xFD, redWord, 0x00FF8000, 0xA0000, 0, 0x140000, 0, 0x46000, 0x4000, 7, 0x8140}));
    // The cut segment, from the view's edge down to (20, 5): y-major, 59 pixels long.
    EXPECT_TRUE(submitted({0x00FF8000, 0x130000, 0, 0x144000, 0, 0x50000, 0x4000}));
}

}  // namespace
