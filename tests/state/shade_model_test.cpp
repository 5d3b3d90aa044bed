// The shade model an application sets: smooth triangles blend their vertex colours, flat ones
// take the last vertex's colour, and a bad mode changes nothing.
#include "kit/kit.h"

namespace {

class ShadeModel : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
    void SetUp() override
    {
        // The base comes first: the GL calls below need the context that it sets up.
        GLTest::SetUp();
        pixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A right triangle with legs of 48 pixels from (8, 8). Blue belongs to the last vertex, which
    // is the one flat shading uses.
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
};

// The colour at a pixel centre by the barycentric weights of the triangle above.
Rgba blended(int x, int y)
{
    // The half moves to the pixel's centre. At (32, 16), g is 24.5 / 48 = 0.510, b is 8.5 / 48 =
    // 0.177 and red takes the remaining 0.313.
    const float g = (x + 0.5f - 8.0f) / 48.0f;
    const float b = (y + 0.5f - 8.0f) / 48.0f;
    return {1.0f - g - b, g, b};
}

bool near(const BoardColor& got, const Rgba& want, int steps)
{
    // Both colours are compared in the board's own channel steps; alpha is left out.
    const BoardColor w = toBoardColor(want);
    const auto close = [steps](int a, int b) { return a - b <= steps && b - a <= steps; };
    return close(got.r, w.r) && close(got.g, w.g) && close(got.b, w.b);
}

TEST_F(ShadeModel, SmoothIsTheDefaultAndBlendsTheVertexColours)
{
    drawTriangle();
    const Screen s = backBuffer();
    for (auto [x, y] : {std::pair{10, 10}, {32, 16}, {16, 32}, {40, 12}, {20, 20}})
        EXPECT_TRUE(near(s.at(x, y), blended(x, y), 4))
            << x << ", " << y << ": " << testing::PrintToString(s.at(x, y));
    // Beyond the slanted edge, since 32.5 + 32.5 exceeds 48, so the clear colour remains.
    EXPECT_THAT(s.at(40, 40), IsColor(black));
}

TEST_F(ShadeModel, FlatTakesTheLastVertexColourAndSmoothComesBack)
{
    glShadeModel(GL_FLAT);
    drawTriangle();
    EXPECT_THAT(backBuffer().at(32, 16), IsColor(blue));

    // Removes the flat triangle, so the blend can come only from the second draw.
    glClear(GL_COLOR_BUFFER_BIT);
    glShadeModel(GL_SMOOTH);
    drawTriangle();
    EXPECT_TRUE(near(backBuffer().at(32, 16), blended(32, 16), 4));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(ShadeModel, OtherModesAreInvalidAndChangeNothing)
{
    // Includes the values just below GL_FLAT and just above GL_SMOOTH, the two accepted modes.
    for (GLenum bad : {GLenum{0}, GLenum{GL_FLAT - 1}, GLenum{GL_SMOOTH + 1}, GLenum{GL_FILL}}) {
        glShadeModel(bad);
        EXPECT_EQ(glGetError(), GL_INVALID_ENUM) << bad;
    }
    drawTriangle();
    EXPECT_TRUE(near(backBuffer().at(32, 16), blended(32, 16), 4));
}

}  // namespace
