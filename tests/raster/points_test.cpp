// Points an application draws on boards whose host draws them: the words the point size and a
// wide point send, and the pixels of points of several sizes, with and without the set-up engine.
#include <algorithm>
#include <utility>

#include "kit/kit.h"

namespace {

class HostPoints : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam(), .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16}};
    }
    void SetUp() override
    {
        GLTest::SetUp();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        finish();
        simClearKernelLogs();
    }
    // The pixel with a full alpha: the 8-8-8 format keeps none.
    static BoardColor withAlpha(BoardColor c)
    {
        c.a = 255;
        return c;
    }
    // How many pixels of the region [x0, x1) x [y0, y1) are lit.
    static int litIn(const Screen& s, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += s.word(x, y) != 0;
        return n;
    }
};

// glPointSize(2) loads the point table; a point at (10.3, 20.7) then loads the square's shape
// and the batch's colour once and sends its edges with the half-pixel offset.
TEST_P(HostPoints, SizeTwoPointSendsTheTableThenItsSquare)
{
    glPointSize(2);
    finish();
    EXPECT_TRUE(oneSubmitHolds({0x000F8010, 0x16, 0, 0, 0}));
    glColor3f(1, 0, 0);
    glBegin(GL_POINTS);
    glVertex2f(10.3f, 20.7f);
    glEnd();
    finish();
    EXPECT_TRUE(oneSubmitHolds({0x006A8000, 0, 0, 0x10000, 2}));
    EXPECT_TRUE(oneSubmitHolds({0xFD, 0xFF0000FF}));
    EXPECT_TRUE(oneSubmitHolds({0x00958000, 0x9CCCD, 0xBCCCD, 0x143333, 0x40}));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Size 16 kept under the GL_NICEST point hint (whose range ends at 8): the point table that a pop
// of the point group reloads stops at its 32 entries.
TEST_P(HostPoints, PopReloadsThePointTableWithinItsEntries)
{
    glPointSize(16);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glPushAttrib(GL_POINT_BIT);
    glPopAttrib();
    finish();
    size_t tables = 0;
    for (const KernelSubmit& s : simKernelSubmits())
        for (size_t i = 0; i + 4 < s.words.size(); ++i)
            tables += s.words[i] == 0x000F8010u;
    EXPECT_EQ(tables, 2u);  // the size, then the pop
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A copy of the point group into another context loads that context's point table for the new
// size, as the size call did in the source's own words.
TEST_P(HostPoints, CopiedPointGroupLoadsTheDestinationsPointTable)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    finish();
    simClearKernelLogs();
    glPointSize(2);
    ASSERT_TRUE(wglCopyContext(app().context, second, GL_POINT_BIT));
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    finish();
    // The kernel contexts whose words carry the table of size 2, in the order submitted.
    std::vector<uint32_t> handles;
    for (const KernelSubmit& s : simKernelSubmits())
        for (size_t i = 0; i + 1 < s.words.size(); ++i)
            if (s.words[i] == 0x000F8010u && s.words[i + 1] == 0x16u)
                handles.push_back(s.handle);
    ASSERT_GE(handles.size(), 2u);
    EXPECT_NE(handles.front(), handles.back());  // the source's call, then the destination
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_TRUE(wglDeleteContext(second));
}

// Points of size 1, 2 and 3 at a pixel centre and at a pixel corner: each covers the pixels
// whose centres lie in its square, in its colour.
TEST_P(HostPoints, PointsCoverThePixelsOfTheirSquares)
{
    const struct {
        float size, x, y;
        int x0, y0, side;
    } cases[] = {{1, 10.5f, 10.5f, 10, 10, 1},
                 {3, 30.5f, 10.5f, 29, 9, 3},
                 {2, 50.0f, 10.0f, 49, 9, 2},
                 {5, 20.5f, 40.5f, 18, 38, 5}};
    for (const auto& k : cases) {
        glPointSize(k.size);
        glBegin(GL_POINTS);
        glColor3f(0, 1, 0);
        glVertex2f(k.x, k.y);
        glEnd();
    }
    const Screen s = backBuffer();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.size);
        EXPECT_EQ(litIn(s, k.x0 - 2, k.y0 - 2, k.x0 + k.side + 2, k.y0 + k.side + 2),
                  k.side * k.side);
        EXPECT_EQ(litIn(s, k.x0, k.y0, k.x0 + k.side, k.y0 + k.side), k.side * k.side);
        EXPECT_THAT(withAlpha(s.at(k.x0, k.y0)), IsColor(green));
    }
}

// A batch of points in several colours: each pixel in its own colour, the nearer point winning
// under the depth test.
TEST_P(HostPoints, PointsKeepTheirColoursAndDepths)
{
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_POINTS);
    glColor3f(1, 0, 0);
    glVertex3f(5.5f, 5.5f, 0.5f);
    glColor3f(0, 0, 1);
    glVertex3f(6.5f, 5.5f, 0.0f);
    glColor3f(0, 1, 0);
    glVertex3f(5.5f, 5.5f, -0.5f);  // farther than the red one
    glEnd();
    const Screen s = backBuffer();
    EXPECT_THAT(withAlpha(s.at(5, 5)), IsColor(red));
    EXPECT_THAT(withAlpha(s.at(6, 5)), IsColor(blue));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, HostPoints, testing::Values("K2", "K2+setup"),
                         boardLiteralTestName);

// The standard per-vertex path draws points with their own set-up after a smooth triangle left
// the triangle word behind, and fogs them by the factor of their own depth: linear fog from 0 to
// 1 at eye distance 0.5 blends red halfway to the blue fog.
class StdPathPoints : public HostPoints {
protected:
    AppSetup setup() const override
    {
        AppSetup a = HostPoints::setup();
        a.environment = {{"ZIRCA_USE_STANDARD_GPIPE", "TRUE"}};
        return a;
    }
};

TEST_P(StdPathPoints, PointsTakeTheirColourAndTheirFog)
{
    glBegin(GL_TRIANGLES);
    glColor3f(0, 1, 0);
    glVertex2f(40, 40);
    glColor3f(0, 0, 1);
    glVertex2f(60, 40);
    glColor3f(1, 1, 1);
    glVertex2f(50, 60);
    glEnd();
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0);
    glFogf(GL_FOG_END, 1);
    const GLfloat fogColour[4] = {0, 0, 1, 1};
    glFogfv(GL_FOG_COLOR, fogColour);
    for (float size : {1.0f, 3.0f}) {
        SCOPED_TRACE(size);
        glPointSize(size);
        glBegin(GL_POINTS);
        glColor3f(1, 0, 0);
        glVertex3f(10.5f, 10.5f, -0.5f);
        glEnd();
        const BoardColor c = backBuffer().at(10, 10);
        EXPECT_NEAR(c.r, 127.5, 3);
        EXPECT_EQ(c.g, 0);
        EXPECT_NEAR(c.b, 127.5, 3);
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, StdPathPoints, testing::Values("K2", "K2+setup"),
                         boardLiteralTestName);

// Antialiased points on the boards whose host sends them as a disc against the point table, in
// a format with alpha and without blending, so that each pixel keeps the alpha its coverage gave.
class SmoothPoints : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override { return {.board = GetParam()}; }
    void SetUp() override
    {
        GLTest::SetUp();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        pixelProjection();
        glEnable(GL_POINT_SMOOTH);
        glColor4f(1, 1, 1, 1);
    }
    static void point(float size, float x, float y)
    {
        glPointSize(size);
        glBegin(GL_POINTS);
        glVertex2f(x, y);
        glEnd();
    }
};

// A point of size 1 has the one table entry 3: a half-width of 3/8 on each sub-scanline of the
// pixel it is centred in, so it covers 3/4 of that pixel (alpha 191) whether the pixel has four
// sub-scanlines or, under GL_NICEST, eight; it touches no other pixel.
TEST_P(SmoothPoints, APointOfSizeOneCoversThreeQuartersOfItsPixel)
{
    for (GLenum hint : {GLenum(GL_DONT_CARE), GLenum(GL_NICEST)}) {
        SCOPED_TRACE(hint);
        glHint(GL_POINT_SMOOTH_HINT, hint);
        glClear(GL_COLOR_BUFFER_BIT);
        point(1, 10.5f, 10.5f);
        const Screen s = backBuffer();
        EXPECT_EQ(s.at(10, 10), (BoardColor{255, 255, 255, 191}));
        for (const auto& [x, y] : {std::pair{9, 10}, {11, 10}, {10, 9}, {10, 11}})
            EXPECT_EQ(s.word(x, y), 0u) << x << "," << y;
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A point of size 2 at a pixel centre has the entries 6, 1, 0 and eight sub-scanlines of
// half-widths 6/8, 7/8, 7/8, 7/8, 7/8, 7/8, 7/8, 6/8 over the rows above, at and below its
// centre: the centre pixel is covered whole, the disc is symmetric, it reaches no pixel two away,
// and the covered shares add up to its area, 2 x (12 + 42) / 8 x 1/4 = 3.375 pixels.
TEST_P(SmoothPoints, APointOfSizeTwoCoversTheAreaOfItsTable)
{
    point(2, 20.5f, 20.5f);
    const Screen s = backBuffer();
    EXPECT_EQ(s.at(20, 20).a, 255);
    double area = 0;
    for (int y = 17; y <= 23; ++y)
        for (int x = 17; x <= 23; ++x) {
            const BoardColor c = s.at(x, y);
            area += c.a / 255.0;
            EXPECT_EQ(c.a, s.at(40 - x, y).a) << x << "," << y;
            EXPECT_EQ(c.a, s.at(x, 40 - y).a) << x << "," << y;
            if (x < 19 || x > 21 || y < 19 || y > 21)
                EXPECT_EQ(s.word(x, y), 0u) << x << "," << y;
            else
                EXPECT_GT(c.a, 0) << x << "," << y;
        }
    EXPECT_NEAR(area, 3.375, 9 * 0.5 / 255);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, SmoothPoints, testing::Values("K2", "K2+setup", "K4", "K1"),
                         boardLiteralTestName);

}  // namespace
