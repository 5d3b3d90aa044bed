// Stippled antialiased lines through the client: the host follows the pattern and sends each run
// of set bits as an antialiased dash. The words of the dashes, not their coverage, are checked.
#include <algorithm>
#include <cstddef>

#include "kit/kit.h"

namespace {

using Words = std::vector<uint32_t>;
constexpr uint32_t redWord = 0xFF0000FF, blueWord = 0xFFFF0000;

class StippledSmoothLines : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "K2", .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16}};
    }
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_LINE_STIPPLE);
        glColor3f(1, 0, 0);
        finish();
        simClearKernelLogs();
    }
    // The edge packets of the dashes: their eight values.
    static std::vector<Words> dashes()
    {
        const Words all = submittedWords();
        std::vector<Words> out;
        for (size_t i = 0; i + 8 < all.size(); ++i)
            if (all[i] == 0x00FF8000u && (all[i + 8] & 0x8140u) == 0x8140u) {
                const auto values = all.begin() + std::ptrdiff_t(i) + 1;
                out.emplace_back(values, values + 8);
            }
        return out;
    }
};

// Pattern 0x00FF on a line 20 pixels long: a dash over steps 0 to 8, one from 16 to the end.
// The top of a level dash is half the width above it, snapped up to a multiple of 1/16 pixel;
// the context starts with the GL_NICEST line-smooth hint, 8 sub-scanlines a pixel.
TEST_F(StippledSmoothLines, PatternSplitsTheLineIntoDashes)
{
    glLineStipple(1, 0x00FF);
    glBegin(GL_LINES);
    glVertex2f(2, 10);
    glVertex2f(22, 10);
    glEnd();
    const std::vector<Words> d = dashes();
    ASSERT_EQ(d.size(), 2u);
    // Level dashes start at the later end (the dash's second end is the top of two equals).
    EXPECT_EQ(d[0], (Words{0xA0000, 0, 0x20000, 0, 0x98000, 0x2000, 8, 0x8340}));
    EXPECT_EQ(d[1], (Words{0x160000, 0, 0x120000, 0, 0x98000, 0x2000, 8, 0x8340}));
    const Words all = submittedWords();
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x0Cu), 2);
    const Words colour{0xFD, redWord};
    EXPECT_TRUE(std::search(all.begin(), all.end(), colour.begin(), colour.end()) != all.end());
}

// Under any other hint: 4 sub-scanlines a pixel, Y step 0x4000 and render command 0x8140.
TEST_F(StippledSmoothLines, FasterHintWalksQuarters)
{
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    glLineStipple(1, 0x00FF);
    glBegin(GL_LINES);
    glVertex2f(2, 10);
    glVertex2f(22, 10);
    glEnd();
    const std::vector<Words> d = dashes();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], (Words{0xA0000, 0, 0x20000, 0, 0x98000, 0x4000, 4, 0x8140}));
}

// A strip's second segment starts again at pattern bit 0 but keeps the repeat count: with
// factor 2 and only bit 0 set, the first segment (2 pixels, 3 steps) leaves the count at 1, so
// the second's dash is one step long.
TEST_F(StippledSmoothLines, StripSegmentsRestartTheBitButNotTheRepeat)
{
    glLineStipple(2, 0x0001);
    glBegin(GL_LINE_STRIP);
    glVertex2f(10, 40);
    glVertex2f(10, 42);
    glVertex2f(10, 50);
    glEnd();
    const std::vector<Words> d = dashes();
    ASSERT_EQ(d.size(), 2u);
    // Vertical dashes: the edges half the width either side, the count the dash's length in
    // eighth sub-scanlines.
    EXPECT_EQ(d[0], (Words{0x98000, 0, 0xA8000, 0, 0x280000, 0x2000, 16, 0x8340}));
    EXPECT_EQ(d[1], (Words{0x98000, 0, 0xA8000, 0, 0x2A0000, 0x2000, 8, 0x8340}));
}

// A line shorter than a pixel is one dash when the pattern's first bit is set; a pattern without
// set bits draws nothing.
TEST_F(StippledSmoothLines, ShortLineAndEmptyPattern)
{
    glLineStipple(1, 0x0101);
    glBegin(GL_LINES);
    glVertex2f(30, 30);
    glVertex2f(30.5f, 30);
    glEnd();
    EXPECT_EQ(dashes().size(), 1u);
    simClearKernelLogs();
    glLineStipple(1, 0x0000);
    glBegin(GL_LINES);
    glVertex2f(2, 10);
    glVertex2f(22, 10);
    glEnd();
    EXPECT_TRUE(dashes().empty());
}

// A flat line's dashes all take its second vertex's colour; a smooth line's dashes send their
// starts and gradients.
TEST_F(StippledSmoothLines, FlatDashesTakeTheSecondVertexColour)
{
    glLineStipple(1, 0x0F0F);
    glShadeModel(GL_FLAT);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex2f(2, 10);
    glColor3f(0, 0, 1);
    glVertex2f(22, 10);
    glEnd();
    Words all = submittedWords();
    EXPECT_EQ(std::count(all.begin(), all.end(), redWord), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), blueWord), 3);

    simClearKernelLogs();
    glShadeModel(GL_SMOOTH);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex2f(2, 10);
    glColor3f(0, 0, 1);
    glVertex2f(22, 10);
    glEnd();
    all = submittedWords();
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x024980F0u), 3);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x0DB680F0u), 3);
}

}  // namespace
