// Chip type 7's antialiased lines through the client: quads of the coverage texture on the set-up
// engine, and the rectangles of a strip of one colour. The texture's scale factors are the
// context's; the words, not the pixels, are checked.
#include <algorithm>
#include <bit>

#include "kit/kit.h"

namespace {

using Words = std::vector<uint32_t>;
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class TextureLines : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "VESTRANE2", .pixelFormat = {.color = ColorForm::Rgb888}};
    }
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
        boardClearPrimitives();
    }
    static bool submitted(const Words& run)
    {
        const Words all = submittedWords();
        return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
    }
    static std::vector<uint32_t> quadDraws()
    {
        std::vector<uint32_t> out;
        for (const BoardPrimitive& p : drawn())
            if (p.tag == 0x261)
                out.push_back(p.value);
        return out;
    }
};

// Three lines: three quads of two triangles each, every corner with its texture coordinates,
// colour, position and depth; the colour of a batch of one colour sent once per quad as well.
TEST_F(TextureLines, LinesAreQuadsOfTwoTriangles)
{
    glBegin(GL_LINES);
    for (int i = 0; i < 3; ++i) {
        glVertex2f(10, 10.0f + 10 * i);
        glVertex2f(30, 10.0f + 10 * i);
    }
    glEnd();
    EXPECT_EQ(quadDraws(), (std::vector<uint32_t>(6, 0x12041)));
    // The first corner of the first quad: (S, T, Q) = (0, 0, 1) and red.
    EXPECT_TRUE(submitted({0xFD, 0xFF0000FF, 0x1DE78230, 0, 0, bits(1), bits(1), 0, 0, bits(1)}));
}

// With fog each corner also carries its fog weight, and the quad draws with fog.
TEST_F(TextureLines, FoggedQuadCarriesTheFogWeight)
{
    glEnable(GL_FOG);
    glBegin(GL_LINES);
    glVertex2f(10, 10);
    glVertex2f(30, 10);
    glEnd();
    EXPECT_EQ(quadDraws(), (std::vector<uint32_t>(2, 0x16041)));
    const Words all = submittedWords();
    const auto at = std::find(all.begin(), all.end(), 0x1FE78230u);
    ASSERT_NE(at, all.end());
    // V0, V1 and V2 of 12 words, the draw, V1 again and the draw: 52 words.
    ASSERT_GE(all.end() - at, 52);
    EXPECT_EQ(at[12], 0x1FE78240u);
    EXPECT_EQ(at[24], 0x1FE78250u);
    EXPECT_EQ((Words(at + 36, at + 38)), (Words{0x261, 0x16041}));
    EXPECT_EQ(at[38], 0x1FE78240u);
    EXPECT_EQ((Words(at + 50, at + 52)), (Words{0x261, 0x16041}));
}

// A flat line's quad takes its second vertex's colour.
TEST_F(TextureLines, FlatQuadTakesTheSecondVertexColour)
{
    glShadeModel(GL_FLAT);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex2f(10, 10);
    glColor3f(0, 0, 1);
    glVertex2f(30, 10);
    glEnd();
    EXPECT_TRUE(submitted({0xFD, 0xFFFF0000, 0x1DE78230, 0, 0, bits(1), 0, 0, bits(1)}));
}

// A strip of one colour: a horizontal piece at y = 10 of width 1 covers rows 9 and 10 and sends
// the full rectangle; the next horizontal piece the short one; after a diagonal piece (a quad of
// positions) the full form again.
TEST_F(TextureLines, StripPiecesAreRectanglesAndQuads)
{
    glBegin(GL_LINE_STRIP);
    glVertex2f(10, 10);
    glVertex2f(20, 10);
    glVertex2f(30, 10);
    glVertex2f(40, 20);
    glVertex2f(50, 20);
    glEnd();
    const Words all = submittedWords();
    const Words first{0x007E8070, 0,       0,          0,        0,         0,          0x780000,
                      0x00FF8000, 0xA0000, 0,          0x140000, 0,         0x90000,    0x10000,
                      2,          0x12040, 0x00608070, 0,        0x780000,  0x00D58000, 0x140000,
                      0x1E0000,   0x90000, 2,          0x12040,  0x0C078230};
    EXPECT_NE(std::search(all.begin(), all.end(), first.begin(), first.end()), all.end());
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x007E8070u), 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0x00608070u), 1);
    EXPECT_EQ(quadDraws(), (std::vector<uint32_t>(2, 0x12041)));
}

// A vertical piece steps the profile across its columns: the edges half the extent either side.
TEST_F(TextureLines, VerticalPieceIsARectangleAcrossItsColumns)
{
    glBegin(GL_LINE_STRIP);
    glVertex2f(20.5f, 30);
    glVertex2f(20.5f, 10);
    glEnd();
    EXPECT_TRUE(submitted({0x007E8070, 0, 0, 0, 0, 0x780000, 0, 0x00FF8000, 0x148000 - 0x10000, 0,
                           0x148000 + 0x10000, 0, 0xA0000, 0x10000, 20, 0x12040}));
}

}  // namespace
