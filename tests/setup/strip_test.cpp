// Triangle strips an application draws on boards with the set-up engine: the words of the strip
// renderers in the submitted sub-buffers, and the pixels on the screen.
#include <algorithm>
#include <bit>

#include "kit/kit.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class StripOnSetupEngine : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    std::vector<BoardPrimitive> triangles()
    {
        std::vector<BoardPrimitive> out;
        for (const BoardPrimitive& p : drawn())
            if (p.tag == 0x261)
                out.push_back(p);
        return out;
    }
    static constexpr float xs[5] = {8, 8, 32, 32, 56};
    static constexpr float ys[5] = {8, 56, 8, 56, 8};
};

class StripOnChipType7 : public StripOnSetupEngine {
protected:
    // 8-8-8 without alpha bits, so that the plainest smooth member draws.
    AppSetup setup() const override
    {
        return {.board = "VESTRANE2", .pixelFormat = {.color = ColorForm::Rgb888}};
    }
};

class StripOnK2 : public StripOnSetupEngine {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

// Five records: V0, V1, V2 for the first triangle, then V0 and V1 again; the plainest smooth
// member marks every second command.
TEST_F(StripOnChipType7, SmoothStripOfFiveIsFortyOneWordsInThreeSlots)
{
    const float colours[5][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}};
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 5; ++i) {
        glColor3fv(colours[i]);
        glVertex2f(xs[i], ys[i]);
    }
    glEnd();
    finish();

    std::vector<uint32_t> expected;
    const uint32_t slotOf[5] = {0, 1, 2, 0, 1};
    const uint32_t commands[3] = {0x10041, 0x90041, 0x10041};
    for (int i = 0; i < 5; ++i) {
        expected.push_back(0x1CE08230 + 0x10 * slotOf[i]);
        for (float c : colours[i])
            expected.push_back(bits(c));
        for (float w : {xs[i], ys[i], 0.5f})
            expected.push_back(bits(w));
        if (i >= 2) {
            expected.push_back(0x261);
            expected.push_back(commands[i - 2]);
        }
    }
    ASSERT_EQ(expected.size(), 41u);
    EXPECT_TRUE(oneSubmitHolds(expected));
    const std::vector<BoardPrimitive> t = triangles();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].slots[3][10], bits(32));  // record 3 replaced record 0 in V0
    EXPECT_EQ(t[2].slots[4][10], bits(56));  // record 4 replaced record 1 in V1
}

// Under grey lighting only red travels, one word per vertex, between two writes of the colour
// format: code 14 first, then the format as it was.
TEST_F(StripOnChipType7, GreyLightingSendsOneColourWordBetweenTwoColourFormatWrites)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNormal3f(0, 0, 1);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 5; ++i)
        glVertex2f(xs[i], ys[i]);
    glEnd();
    finish();
    const std::vector<BoardPrimitive> t = triangles();
    ASSERT_EQ(t.size(), 3u);
    for (const BoardPrimitive& p : t)
        EXPECT_EQ(p.value, 0x10041u);

    bool found = false;
    for (const KernelSubmit& k : simKernelSubmits()) {
        const std::vector<uint32_t>& w = k.words;
        auto at = std::find(w.begin(), w.end(), 0x1C208230u);
        if (at == w.end() || at - w.begin() < 2 || w.end() - at < 33)
            continue;
        found = true;
        const size_t start = static_cast<size_t>(at - w.begin()) - 2;
        EXPECT_EQ(w[start], 0x103u);
        EXPECT_EQ(w[start + 1] >> 2 & 15, 14u);
        EXPECT_EQ(w[start + 7], 0x1C208240u);
        EXPECT_EQ(w[start + 12], 0x1C208250u);
        EXPECT_EQ(w[start + 33], 0x103u);  // 35 words in all
        EXPECT_NE(w[start + 34] >> 2 & 15, 14u);
        EXPECT_EQ(w[start + 34] & ~0x3Cu, w[start + 1] & ~0x3Cu);
    }
    EXPECT_TRUE(found);
}

// A flat strip takes each triangle's colour from the record that completes it.
TEST_F(StripOnK2, FlatStripTrianglesTakeTheirCompletingVertexColour)
{
    glShadeModel(GL_FLAT);
    const Rgba colours[4] = {red, green, blue, Rgba{1, 1, 0}};
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4; ++i) {
        glColor3f(colours[i].r, colours[i].g, colours[i].b);
        glVertex2f(xs[i], ys[i]);
    }
    glEnd();
    finish();
    ASSERT_EQ(triangles().size(), 2u);
    const Screen s = backBuffer();
    EXPECT_THAT(s.at(12, 30), IsColor(blue));           // first triangle: (8,8) (8,56) (32,8)
    EXPECT_THAT(s.at(28, 34), IsColor(Rgba{1, 1, 0}));  // second: (8,56) (32,8) (32,56)
    EXPECT_THAT(s.at(44, 30), IsColor(black));          // beyond the strip
}

TEST_F(StripOnK2, SmoothStripCoversBothWindingsWithItsColour)
{
    glBegin(GL_TRIANGLE_STRIP);
    glColor3f(0, 1, 0);
    for (int i = 0; i < 5; ++i)
        glVertex2f(xs[i], ys[i]);
    glEnd();
    finish();
    const std::vector<BoardPrimitive> t = triangles();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].value & 0x80000, 0x80000u);
    const Screen s = backBuffer();
    for (auto [x, y] : {std::pair{12, 30}, {28, 34}, {36, 20}})
        EXPECT_THAT(s.at(x, y), IsColor(green)) << x << ", " << y;
    EXPECT_THAT(s.at(52, 40), IsColor(black));
}

}  // namespace
