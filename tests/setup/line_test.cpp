// Lines an application draws on boards with the set-up engine: the words of the line members in
// the submitted sub-buffers, the pieces the clipper hands over, and the pixels of lines, strips,
// loops and stippled lines on the screen.
#include <algorithm>
#include <bit>

#include "kit/kit.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class LinesOnSetupEngine : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    std::vector<BoardPrimitive> lineCommands()
    {
        std::vector<BoardPrimitive> out;
        for (const BoardPrimitive& p : drawn())
            if (p.tag == 0x263 || p.tag == 0x264)
                out.push_back(p);
        return out;
    }
    // The pixels of row y from x0 up to x1 that are not black.
    static std::vector<int> litInRow(int y, int x0, int x1)
    {
        std::vector<int> out;
        const Screen s = backBuffer();
        for (int x = x0; x < x1; ++x)
            if (const BoardColor c = s.at(x, y); c.r != 0 || c.g != 0 || c.b != 0)
                out.push_back(x);
        return out;
    }
};

class LinesOnChipType7 : public LinesOnSetupEngine {
protected:
    AppSetup setup() const override
    {
        return {.board = "VESTRANE2", .pixelFormat = {.color = ColorForm::Rgb888}};
    }
};

class LinesOnK2 : public LinesOnSetupEngine {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

constexpr float xs[4] = {8, 24, 40, 56};
constexpr float ys[4] = {8, 40, 16, 48};

std::vector<uint32_t> vertex(uint32_t header, int i, std::initializer_list<float> colour = {})
{
    std::vector<uint32_t> out = {header};
    for (float c : colour)
        out.push_back(bits(c));
    for (float w : {xs[i], ys[i], 0.5f})
        out.push_back(bits(w));
    return out;
}

TEST_F(LinesOnChipType7, TwoLinesOfOneColourAreOneColourAndTwoPairsOfSlots)
{
    glColor3f(1, 0, 0);
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i)
        glVertex2f(xs[i], ys[i]);
    glEnd();
    finish();
    std::vector<uint32_t> expected = {0xFE, 0xFF0000FF};
    for (int line = 0; line < 2; ++line) {
        for (int end = 0; end < 2; ++end) {
            const std::vector<uint32_t> v = vertex(0x1C008230 + 0x10 * end, 2 * line + end);
            expected.insert(expected.end(), v.begin(), v.end());
        }
        expected.insert(expected.end(), {0x263, 0x10006});
    }
    ASSERT_EQ(expected.size(), 22u);
    EXPECT_TRUE(oneSubmitHolds(expected));
    EXPECT_EQ(lineCommands().size(), 2u);
}

TEST_F(LinesOnChipType7, LinesWithAColourPerVertexCarryTheirColours)
{
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        glColor3fv(colours[i]);
        glVertex2f(xs[i], ys[i]);
    }
    glEnd();
    finish();
    std::vector<uint32_t> expected;
    for (int i = 0; i < 4; ++i) {
        const std::vector<uint32_t> v =
            vertex(0x1CE08230 + 0x10 * (i & 1), i, {colours[i][0], colours[i][1], colours[i][2]});
        expected.insert(expected.end(), v.begin(), v.end());
        if (i & 1)
            expected.insert(expected.end(), {0x263, 0x10006});
    }
    ASSERT_EQ(expected.size(), 32u);
    EXPECT_TRUE(oneSubmitHolds(expected));
}

// The clipper hands the visible piece over reversed: its cut end, on the window's right edge,
// goes into V0.
TEST_F(LinesOnChipType7, AClippedTwoColourLineGoesInOneSegmentFromItsCutEnd)
{
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex2f(8, 8);
    glColor3f(0, 0, 1);
    glVertex2f(120, 8);
    glEnd();
    finish();
    const std::vector<BoardPrimitive> l = lineCommands();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].tag, 0x263u);
    EXPECT_EQ(l[0].slots[3][10], bits(64));
    EXPECT_EQ(l[0].slots[4][10], bits(8));
    bool found = false;
    for (const KernelSubmit& s : simKernelSubmits()) {
        auto at = std::find(s.words.begin(), s.words.end(), 0x1CE08230u);
        if (at == s.words.end() || s.words.end() - at < 16)
            continue;
        found = true;
        EXPECT_EQ(at[4], bits(64));  // R, G, B come before X
        EXPECT_EQ(at[7], 0x1CE08240u);
        EXPECT_EQ(at[11], bits(8));
        EXPECT_EQ(at[14], 0x263u);
        EXPECT_EQ(at[15], 0x10006u);  // the batch asked for a new pattern
    }
    EXPECT_TRUE(found);
}

TEST_F(LinesOnK2, AHorizontalLineCoversItsRowUpToButNotIncludingItsEnd)
{
    glColor3f(0, 1, 0);
    glBegin(GL_LINES);
    glVertex2f(8, 20.5f);
    glVertex2f(24, 20.5f);
    glEnd();
    finish();
    std::vector<int> want;
    for (int x = 8; x < 24; ++x)
        want.push_back(x);
    EXPECT_EQ(litInRow(20, 0, 64), want);
    EXPECT_TRUE(litInRow(19, 0, 64).empty());
    EXPECT_TRUE(litInRow(21, 0, 64).empty());
    EXPECT_THAT(backBuffer().at(12, 20), IsColor(green));
}

// A closed loop's last segment ends on its first vertex, which its first segment drew, so each
// corner is drawn once; the closing segment is there.
TEST_F(LinesOnK2, ALineLoopDrawsItsClosingSegment)
{
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    glVertex2f(8.5f, 8.5f);
    glVertex2f(40.5f, 8.5f);
    glVertex2f(40.5f, 40.5f);
    glVertex2f(8.5f, 40.5f);
    glEnd();
    finish();
    const Screen s = backBuffer();
    for (auto [x, y] : {std::pair{20, 8}, {40, 20}, {20, 40}, {8, 20}, {8, 8}, {40, 40}})
        EXPECT_THAT(s.at(x, y), IsColor(white)) << x << ", " << y;
    EXPECT_THAT(s.at(20, 20), IsColor(black));
    ASSERT_EQ(lineCommands().size(), 4u);
    EXPECT_EQ(lineCommands()[3].tag, 0x264u);  // the closing vertex went into V0
}

TEST_F(LinesOnK2, ASmoothStripShadesFromVertexToVertex)
{
    glBegin(GL_LINE_STRIP);
    glColor3f(1, 0, 0);
    glVertex2f(8, 30.5f);
    glColor3f(0, 0, 1);
    glVertex2f(40, 30.5f);
    glColor3f(0, 1, 0);
    glVertex2f(40, 62);
    glEnd();
    finish();
    const Screen s = backBuffer();
    EXPECT_THAT(s.at(8, 30), IsColor((Rgba{1 - 0.5f / 32, 0, 0.5f / 32})));
    EXPECT_THAT(s.at(24, 30), IsColor((Rgba{0.5f - 0.5f / 32, 0, 0.5f + 0.5f / 32})));
    EXPECT_THAT(s.at(40, 61), IsColor((Rgba{0, 1 - 0.5f / 31.5f, 0.5f / 31.5f})));
}

// Pattern 0x00FF with factor 2: 16 pixels on, 16 off, from the start of each line.
TEST_F(LinesOnK2, AStippledLineRestartsItsPatternForEveryLine)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(2, 0x00FF);
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    glVertex2f(0, 10.5f);
    glVertex2f(48, 10.5f);
    glVertex2f(0, 20.5f);
    glVertex2f(48, 20.5f);
    glEnd();
    finish();
    std::vector<int> want;
    for (int x = 0; x < 48; ++x)
        if (x % 32 < 16)
            want.push_back(x);
    EXPECT_EQ(litInRow(10, 0, 64), want);
    EXPECT_EQ(litInRow(20, 0, 64), want);
}

// A strip goes on with the pattern across its vertices.
TEST_F(LinesOnChipType7, AStippledStripContinuesItsPatternAcrossVertices)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x0F0F);
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_STRIP);
    glVertex2f(0, 10.5f);
    glVertex2f(6, 10.5f);
    glVertex2f(40, 10.5f);
    glEnd();
    finish();
    std::vector<int> want;
    for (int x = 0; x < 40; ++x)
        if (x % 8 < 4)
            want.push_back(x);
    EXPECT_EQ(litInRow(10, 0, 64), want);
    const std::vector<BoardPrimitive> l = lineCommands();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].value, 0x30806u);
    EXPECT_EQ(l[1].value, 0x30802u);
}

}  // namespace
