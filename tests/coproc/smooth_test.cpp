// Antialiased points, lines and polygons on a coprocessor board. How much of a pixel counts as
// covered is the chip's own; what must hold is that a pixel wholly inside the shape keeps its
// alpha, one wholly outside is not drawn, and one the shape's boundary crosses gets a share in
// between. With the colour buffer's alpha kept and no blending, the share shows in the alpha.
#include "kit/kit.h"

namespace {

class SmoothPrimitives : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K3+orbex"}; }
    void SetUp() override
    {
        GLTest::SetUp();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        pixelProjection();
        glColor4f(1, 1, 1, 1);
    }
    static int alpha(int x, int y) { return backBuffer().at(x, y).a; }
};

// A point of size 4 centred on the corner shared by pixels (9, 9) to (10, 10).
TEST_F(SmoothPrimitives, PointIsADiscOfItsSize)
{
    glPointSize(4.0f);
    glBegin(GL_POINTS);
    glVertex2f(10, 10);
    glEnd();
    // Without smoothing: a square of 4 x 4 whole pixels, 8 to 11 across and up.
    EXPECT_EQ(alpha(11, 11), 255);
    EXPECT_EQ(alpha(8, 8), 255);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_POINT_SMOOTH);
    glBegin(GL_POINTS);
    glVertex2f(10, 10);
    glEnd();
    const Screen s = backBuffer();
    // The four pixels round the centre lie within the radius of 2 entirely.
    for (int x : {9, 10})
        for (int y : {9, 10})
            EXPECT_THAT(s.at(x, y), IsColor(white)) << x << ", " << y;
    // The corner pixels of the square reach to 2.8 from the centre: in part.
    for (int x : {8, 11})
        for (int y : {8, 11}) {
            EXPECT_GT(s.at(x, y).a, 0) << x << ", " << y;
            EXPECT_LT(s.at(x, y).a, 255) << x << ", " << y;
        }
    // Pixels two away along an axis begin at the radius: nothing.
    EXPECT_EQ(s.at(12, 10).a, 0);
    EXPECT_EQ(s.at(7, 9).a, 0);
    EXPECT_EQ(s.at(10, 12).a, 0);
}

// A line of width 1 along the middle of row 20 covers that row; one along the boundary between
// rows 29 and 30 covers half of each.
TEST_F(SmoothPrimitives, LineIsARectangleOfItsWidth)
{
    glEnable(GL_LINE_SMOOTH);
    glBegin(GL_LINES);
    glVertex2f(5.0f, 20.5f);
    glVertex2f(50.0f, 20.5f);
    glVertex2f(5.0f, 30.0f);
    glVertex2f(50.0f, 30.0f);
    glEnd();
    const Screen s = backBuffer();
    for (int x : {10, 25, 40}) {
        EXPECT_THAT(s.at(x, 20), IsColor(white)) << x;
        EXPECT_EQ(s.at(x, 19).a, 0) << x;
        EXPECT_EQ(s.at(x, 21).a, 0) << x;
        for (int y : {29, 30}) {
            EXPECT_GT(s.at(x, y).a, 64) << x << ", " << y;
            EXPECT_LT(s.at(x, y).a, 192) << x << ", " << y;
        }
        EXPECT_EQ(s.at(x, 28).a, 0) << x;
        EXPECT_EQ(s.at(x, 31).a, 0) << x;
    }
    // Past the ends: nothing.
    EXPECT_EQ(s.at(3, 20).a, 0);
    EXPECT_EQ(s.at(51, 20).a, 0);
}

// A right triangle whose hypotenuse runs from (0, 40) to (40, 0): pixels below it whole, the
// pixels it crosses in part, those above it not at all. A wide line is smoothed the same way.
TEST_F(SmoothPrimitives, PolygonCoversTheAreaInside)
{
    glEnable(GL_POLYGON_SMOOTH);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(40, 0);
    glVertex2f(0, 40);
    glEnd();
    const Screen s = backBuffer();
    for (int k : {2, 10, 30}) {
        EXPECT_THAT(s.at(k, 37 - k), IsColor(green)) << k;  // centre 1.5 below the edge
        const BoardColor crossed = s.at(k, 39 - k);         // the edge runs through its corner
        EXPECT_GT(crossed.a, 0) << k;
        EXPECT_LT(crossed.a, 255) << k;
        EXPECT_EQ(s.at(k, 41 - k).a, 0) << k;
    }
    // Polygon smoothing alone leaves lines and points as they were: a line is whole pixels.
    glDisable(GL_POLYGON_SMOOTH);
    glClear(GL_COLOR_BUFFER_BIT);
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glVertex2f(5.0f, 50.5f);
    glVertex2f(50.0f, 50.5f);
    glEnd();
    EXPECT_EQ(alpha(20, 51), 255);
    EXPECT_EQ(alpha(20, 49), 255);
    glEnable(GL_LINE_SMOOTH);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_LINES);
    glVertex2f(5.0f, 50.0f);
    glVertex2f(50.0f, 50.0f);
    glEnd();
    // Width 3 about the boundary of rows 49 and 50: rows 49 and 50 whole, 48 and 51 half.
    EXPECT_EQ(alpha(20, 49), 255);
    EXPECT_EQ(alpha(20, 50), 255);
    EXPECT_GT(alpha(20, 48), 64);
    EXPECT_LT(alpha(20, 48), 192);
    EXPECT_GT(alpha(20, 51), 64);
    EXPECT_LT(alpha(20, 51), 192);
    EXPECT_EQ(alpha(20, 52), 0);
}

// Blending by the covered share: a half-covered white pixel over black shows mid grey.
TEST_F(SmoothPrimitives, BlendingByCoverageGivesTheShareOfTheColour)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glBegin(GL_LINES);
    glVertex2f(5.0f, 30.0f);
    glVertex2f(50.0f, 30.0f);
    glEnd();
    const BoardColor half = backBuffer().at(20, 30);
    EXPECT_GT(half.r, 64);
    EXPECT_LT(half.r, 192);
    EXPECT_EQ(half.r, half.g);
    EXPECT_EQ(half.g, half.b);
}

}  // namespace
