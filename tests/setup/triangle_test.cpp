// Triangles an application draws on a board with the set-up engine: the words of the renderers
// in the submitted sub-buffers, and the pixels on the screen.
#include <algorithm>

#include "kit/kit.h"

namespace {

class SetupEngineTriangles : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void drawTriangle()
    {
        glBegin(GL_TRIANGLES);
        glColor3f(1, 0, 0);
        glVertex2f(8, 8);
        glColor3f(0, 1, 0);
        glVertex2f(56, 8);
        glColor3f(0, 0, 1);
        glVertex2f(8, 56);
        glEnd();
        finish();
    }
    // The set-up engine draw commands decoded so far.
    std::vector<BoardPrimitive> triangles()
    {
        std::vector<BoardPrimitive> out;
        for (const BoardPrimitive& p : drawn())
            if (p.tag == 0x261)
                out.push_back(p);
        return out;
    }
};

TEST_F(SetupEngineTriangles, FlatTriangleReachesTheScreenInItsThirdVertexColour)
{
    glShadeModel(GL_FLAT);
    drawTriangle();

    const std::vector<BoardPrimitive> t = triangles();
    ASSERT_EQ(t.size(), 1u);
    // Flat shading with nothing else on is the plainest state: the command carries bit 0x8.
    EXPECT_EQ(t[0].value, 0x10049u);
    // The slots V0, V1, V2 (groups 0x23 to 0x25) hold the vertices in window pixels.
    EXPECT_EQ(t[0].slots[3][10], 0x41000000u);  // X = 8.0
    EXPECT_EQ(t[0].slots[3][11], 0x41000000u);  // Y = 8.0
    EXPECT_EQ(t[0].slots[4][10], 0x42600000u);  // X = 56.0
    EXPECT_EQ(t[0].slots[5][11], 0x42600000u);  // Y = 56.0
    // Blue as the framebuffer's pixel word in register 345 (A8 R8 G8 B8), then the command.
    EXPECT_TRUE(oneSubmitHolds({0x1C008250, 0x41000000, 0x42600000}));
    EXPECT_TRUE(oneSubmitHolds({345, 0xFF0000FF, 0x261, 0x10049}));

    const Screen s = backBuffer();
    for (auto [x, y] : {std::pair{9, 9}, {53, 9}, {9, 53}, {24, 24}})
        EXPECT_THAT(s.at(x, y), IsColor(blue)) << x << ", " << y;
    EXPECT_THAT(s.at(40, 40), IsColor(black));  // beyond the long edge
    EXPECT_THAT(s.at(4, 4), IsColor(black));
}

// The polygon stipple keeps a fragment where the pattern's bit for its window position, x and y
// each taken modulo 32, is set: on the set-up engine as on the host set-up and through vertex
// data. An irregular pattern over the whole window, so that a shift or a mirror of it shows.
struct StippleCase {
    const char* board;
    GLenum shading;  // GL_SMOOTH draws through vertex data on the shared core, GL_FLAT does not
};

void PrintTo(const StippleCase& c, std::ostream* os)
{
    *os << c.board << (c.shading == GL_FLAT ? ", flat" : ", smooth");
}

class PolygonStipple : public GLTest, public testing::WithParamInterface<StippleCase> {
protected:
    AppSetup setup() const override { return {.board = GetParam().board}; }
    static bool patternKeeps(int x, int y) { return (5 * (x % 32) + 3 * (y % 32)) % 7 < 3; }
};

TEST_P(PolygonStipple, OnlyThePatternsPixelsAreDrawn)
{
    GLubyte pattern[32 * 4] = {};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (patternKeeps(x, y))
                pattern[y * 4 + x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
    pixelProjection();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPolygonStipple(pattern);
    glEnable(GL_POLYGON_STIPPLE);
    glShadeModel(GetParam().shading);
    glColor3f(1, 1, 1);
    glBegin(GL_POLYGON);  // a quad would not go through vertex data
    glVertex2f(0, 0);
    glVertex2f(64, 0);
    glVertex2f(64, 64);
    glVertex2f(0, 64);
    glEnd();
    finish();
    const Screen s = backBuffer();
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool lit = s.at(x, y).r != 0;
            if (lit == patternKeeps(x, y))
                continue;
            if (++wrong <= 4)
                ADD_FAILURE() << "pixel " << x << ", " << y << (lit ? " drawn" : " not drawn");
        }
    EXPECT_EQ(wrong, 0) << "pixels the stipple decided wrongly";
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PolygonStipple,
    testing::Values(StippleCase{"K2", GL_FLAT}, StippleCase{"K2+setup", GL_FLAT},
                    StippleCase{"K2+setup", GL_SMOOTH}, StippleCase{"K3+setup", GL_SMOOTH},
                    StippleCase{"VESTRANE2", GL_SMOOTH}, StippleCase{"K4", GL_FLAT},
                    StippleCase{"K4", GL_SMOOTH}),
    [](const testing::TestParamInfo<StippleCase>& info) {
        return testNameOf(info.param.board) + (info.param.shading == GL_FLAT ? "_flat" : "_smooth");
    });

}  // namespace
