// Vertex data on the chip types with the shared core: what an application's primitives send
// (the render class, the format registers kept current, the primitive starts and packets), and
// what the board draws from them.
#include <algorithm>
#include <bit>
#include <vector>

#include "kit/kit.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// Where a run of words starts in the submitted words, or -1.
long find(const std::vector<uint32_t>& words, const std::vector<uint32_t>& run, size_t from = 0)
{
    auto at =
        std::search(words.begin() + static_cast<long>(from), words.end(), run.begin(), run.end());
    return at == words.end() ? -1 : at - words.begin();
}

// How often a register is written as a tag and value pair (by the even positions of a search,
// which is enough for the few registers asked about here).
size_t writes(const std::vector<uint32_t>& words, uint32_t tag)
{
    return static_cast<size_t>(std::count(words.begin(), words.end(), tag));
}

// Red, green and blue of a pixel as 0xRRGGBB; the format has no alpha bits to compare.
uint32_t rgb(const BoardColor& c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }

size_t drawnOfKind(uint32_t kind)
{
    size_t n = 0;
    for (const BoardPrimitive& p : drawn())
        n += p.tag == kind;
    return n;
}

class VertexData : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam(), .pixelFormat = {.color = ColorForm::Rgb888}};
    }
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        finish();
        simClearKernelLogs();
        boardClearPrimitives();
    }
    static int rowCount(int y)
    {
        int n = 0;
        for (int x = 0; x < 64; ++x)
            n += screenPixel(x, y) ? 1 : 0;
        return n;
    }
    static bool screenPixel(int x, int y)
    {
        const BoardColor c = backBuffer().at(x, y);
        return c.r != 0 || c.g != 0 || c.b != 0;
    }
    static void smoothTriangle()
    {
        glBegin(GL_TRIANGLES);
        glColor3f(1, 0, 0);
        glVertex2f(8, 0);
        glColor3f(0, 1, 0);
        glVertex2f(16, 4);
        glColor3f(0, 0, 1);
        glVertex2f(8, 8);
        glEnd();
    }
};

INSTANTIATE_TEST_SUITE_P(SharedCore, VertexData,
                         testing::Values("VESTRANE3", "K4", "VESTRANE4", "K5"));

// The triangle fills the pixels whose centres lie inside, as on the boards that set triangles up
// elsewhere, in its corners' colours.
TEST_P(VertexData, SmoothTriangleFillsItsPixelCentres)
{
    smoothTriangle();
    finish();
    EXPECT_EQ(drawnOfKind(1769), 1u);
    const int expected[8] = {1, 3, 5, 7, 7, 5, 3, 1};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(rowCount(y), expected[y]) << "row " << y;
    EXPECT_EQ(rowCount(8), 0);
    const BoardColor nearRed = backBuffer().at(8, 0), nearBlue = backBuffer().at(8, 7);
    EXPECT_GT(nearRed.r, nearRed.b);
    EXPECT_GT(nearBlue.b, nearBlue.r);
    EXPECT_GT(backBuffer().at(14, 4).g, 128);
}

// The first batch brings the render class and the format registers in line; a second batch in the
// same state writes none of them again.
TEST_P(VertexData, SecondBatchInTheSameStateWritesNoRegisters)
{
    smoothTriangle();
    std::vector<uint32_t> w = submittedWords();
    const long start = find(w, {1769, 0, 0x000E06FD});
    ASSERT_GE(start, 0);
    EXPECT_EQ(find(w, {1780, 0x10041}), start - 6);
    EXPECT_EQ(find(w, {1778, 0x61C0, 1779, 0x2A5}), start - 4);
    EXPECT_EQ(w[static_cast<size_t>(start) + 3], bits(1.0f));      // red of the first vertex
    EXPECT_EQ(w[static_cast<size_t>(start) + 3 + 3], bits(8.0f));  // its x

    simClearKernelLogs();
    smoothTriangle();
    w = submittedWords();
    ASSERT_GE(find(w, {1769, 0, 0x000E06FD}), 0);
    EXPECT_EQ(writes(w, 1778), 0u);
    EXPECT_EQ(writes(w, 1779), 0u);
    EXPECT_EQ(writes(w, 1780), 0u);
}

// The whole-batch call counts the strip's triangles, so the odd fifth vertex is not sent.
TEST_P(VertexData, QuadStripOfFiveSendsFourVertices)
{
    glBegin(GL_QUAD_STRIP);
    const float xy[5][2] = {{8, 8}, {8, 40}, {40, 8}, {40, 40}, {56, 8}};
    for (const auto& v : xy) {
        glColor3f(v[0] / 64, 0.5f, 0.5f);
        glVertex2fv(v);
    }
    glEnd();
    const std::vector<uint32_t> w = submittedWords();
    EXPECT_GE(find(w, {1771, 0, 0x001306FD}), 0);
    EXPECT_EQ(drawnOfKind(1771), 2u);
    EXPECT_TRUE(screenPixel(20, 20));
    EXPECT_FALSE(screenPixel(48, 12));  // where the unpaired vertex would have reached
}

// A one-colour line strip under a stipple restarts the pattern for its first segment only.
TEST_P(VertexData, StippledLineStripRestartsOnlyItsFirstSegment)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x00FF);
    glColor3f(1, 1, 0);
    glBegin(GL_LINE_STRIP);
    glVertex2f(4, 10);
    glVertex2f(30, 10);
    glVertex2f(30, 40);
    glEnd();
    const std::vector<uint32_t> w = submittedWords();
    const long first = find(w, {1780, 0x10006, 253});
    ASSERT_GE(first, 0);
    const long packet = find(w, {1773, 0, 0x000306FD}, static_cast<size_t>(first));
    EXPECT_EQ(packet, first + 4);
    EXPECT_EQ(find(w, {1780, 0x10002, 0x000106FD}, static_cast<size_t>(packet)), packet + 7);
    EXPECT_EQ(drawnOfKind(1773), 2u);
    const BoardColor c = backBuffer().at(10, 10);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
    EXPECT_TRUE(screenPixel(30, 20));
}

// Each line of a list starts the stipple pattern afresh: two lines of 20 pixels under the pattern
// 0x00FF both show pixels 0 to 7 and 16 to 19 of their own and hide 8 to 15.
TEST_P(VertexData, EachLineOfAListRestartsItsStipple)
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x00FF);
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    glVertex2f(4, 10.5f);
    glVertex2f(24, 10.5f);
    glVertex2f(4, 20.5f);
    glVertex2f(24, 20.5f);
    glEnd();
    finish();
    EXPECT_EQ(drawnOfKind(1772), 2u);
    for (int y : {10, 20})
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(screenPixel(4 + i, y), i % 16 < 8)
                << "pixel " << i << " of the line at " << y;
}

// Textured primitives go as vertex data too, each vertex with the coordinates of its unit: a
// square drawn in any of the modes that take this path shows the four texels of a 2 x 2 texture
// in its quarters, through unit 0 or, where the board has a second unit, unit 1 alone.
TEST_P(VertexData, TexturedPrimitivesShowTheirTexels)
{
    using Select = void(STDCALL*)(GLenum);
    using Coord2f = void(STDCALL*)(GLenum, GLfloat, GLfloat);
    constexpr GLenum texture0 = 0x84C0;
    const auto active = reinterpret_cast<Select>(wglGetProcAddress("glActiveTextureARB"));
    const auto coord2f = reinterpret_cast<Coord2f>(wglGetProcAddress("glMultiTexCoord2fARB"));
    // Red, green, then blue, yellow.
    const GLubyte image[2 * 2 * 4] = {0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF,
                                      0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF};
    // The corners of the square, counter-clockwise from its lower left, and their coordinates.
    const float corner[4][2] = {{8, 8}, {56, 8}, {56, 56}, {8, 56}};
    const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case {
        const char* name;
        GLenum mode;
        std::vector<int> corners;
        uint32_t start;  // the primitive-start register the vertices go after
        GLenum unit;
    } cases[] = {
        {"triangles", GL_TRIANGLES, {0, 1, 2, 0, 2, 3}, 1769, 0},
        {"strip", GL_TRIANGLE_STRIP, {0, 1, 3, 2}, 1771, 0},
        {"fan", GL_TRIANGLE_FAN, {0, 1, 2, 3}, 1770, 0},
        {"polygon", GL_POLYGON, {0, 1, 2, 3}, 1775, 0},
        {"quad strip", GL_QUAD_STRIP, {0, 1, 3, 2}, 1771, 0},
        {"triangles on unit 1", GL_TRIANGLES, {0, 1, 2, 0, 2, 3}, 1769, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unit == 1 && (!active || !coord2f))
            continue;  // one texture unit on this board
        if (active)
            active(texture0 + c.unit);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
        glEnable(GL_TEXTURE_2D);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        glClear(GL_COLOR_BUFFER_BIT);
        boardClearPrimitives();
        glColor3f(1, 1, 1);
        glBegin(c.mode);
        for (int k : c.corners) {
            if (c.unit == 0)
                glTexCoord2fv(st[k]);
            else
                coord2f(texture0 + c.unit, st[k][0], st[k][1]);
            glVertex2fv(corner[k]);
        }
        glEnd();
        finish();
        EXPECT_GE(drawnOfKind(c.start), 1u);
        EXPECT_EQ(rgb(backBuffer().at(20, 20)), 0xFF0000u);
        EXPECT_EQ(rgb(backBuffer().at(44, 20)), 0x00FF00u);
        EXPECT_EQ(rgb(backBuffer().at(20, 44)), 0x0000FFu);
        EXPECT_EQ(rgb(backBuffer().at(44, 44)), 0xFFFF00u);
        glDisable(GL_TEXTURE_2D);
    }
    if (active)
        active(texture0);
}

// Points of size 1 land on the pixel that holds them; one colour for a batch of one colour.
TEST_P(VertexData, PointsLandOnTheirPixels)
{
    glColor3f(0, 1, 0);
    glBegin(GL_POINTS);
    glVertex2f(3.5f, 4.5f);
    glVertex2f(60.2f, 33.9f);
    glEnd();
    finish();
    EXPECT_EQ(drawnOfKind(1774), 2u);
    EXPECT_EQ(backBuffer().at(3, 4).g, 255);
    EXPECT_EQ(backBuffer().at(60, 33).g, 255);
    EXPECT_EQ(rowCount(4) + rowCount(33), 2);
}

// A loop closes through a copy of its first vertex: the closing segment is drawn too.
TEST_P(VertexData, LineLoopDrawsItsClosingSegment)
{
    glColor3f(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    glVertex2f(10.5f, 10.5f);
    glVertex2f(50.5f, 10.5f);
    glVertex2f(50.5f, 50.5f);
    glVertex2f(10.5f, 50.5f);
    glEnd();
    finish();
    EXPECT_EQ(drawnOfKind(1773), 4u);
    EXPECT_TRUE(screenPixel(30, 10));
    EXPECT_TRUE(screenPixel(50, 30));
    EXPECT_TRUE(screenPixel(30, 50));
    EXPECT_TRUE(screenPixel(10, 30));  // the closing segment
    EXPECT_FALSE(screenPixel(30, 30));
}

// A fan, with a triangle that crosses the window edge: the clipper draws the visible part of that
// one, and the runs either side of it restart the fan with its centre.
TEST_P(VertexData, FanRunsRestartAroundAClippedTriangle)
{
    glBegin(GL_TRIANGLE_FAN);
    glColor3f(1, 0, 0);
    glVertex2f(32, 32);
    const float rim[5][2] = {{60, 32}, {60, 60}, {32, 90}, {4, 60}, {4, 32}};
    for (const auto& v : rim)
        glVertex2fv(v);
    glEnd();
    const std::vector<uint32_t> w = submittedWords();
    // Triangle 0 alone, then triangle 3 alone; triangles 1 and 2 reach above the window.
    EXPECT_EQ(writes(w, 1770), 2u);
    EXPECT_TRUE(screenPixel(50, 40));  // triangle 0
    EXPECT_TRUE(screenPixel(40, 55));  // triangle 1, clipped
    EXPECT_TRUE(screenPixel(30, 62));  // triangle 2, clipped
    EXPECT_TRUE(screenPixel(12, 40));  // triangle 3
    EXPECT_FALSE(screenPixel(32, 20));
}

// Window depth goes with each vertex: the nearer triangle wins whichever comes first.
TEST_P(VertexData, NearerTriangleHidesTheFartherOne)
{
    glEnable(GL_DEPTH_TEST);
    auto triangle = [](float z, float r, float b) {
        glBegin(GL_TRIANGLES);
        glColor3f(r, 0, b);
        glVertex3f(4, 4, z);
        glVertex3f(60, 4, z);
        glVertex3f(32, 60, z);
        glEnd();
    };
    triangle(0.5f, 1, 0);   // nearer (window z 0.25)
    triangle(-0.5f, 0, 1);  // farther
    finish();
    EXPECT_EQ(drawnOfKind(1769), 2u);
    EXPECT_EQ(rgb(backBuffer().at(32, 20)), 0xFF0000u);
}

// Under two-sided lighting a back-facing run is drawn in the back colours.
TEST_P(VertexData, BackFacesTakeTheirBackColours)
{
    const float none[4] = {0, 0, 0, 1}, front[4] = {1, 0, 0, 1}, back[4] = {0, 0, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, none);
    glMaterialfv(GL_FRONT, GL_EMISSION, front);
    glMaterialfv(GL_BACK, GL_EMISSION, back);
    glEnable(GL_LIGHTING);
    glBegin(GL_TRIANGLES);
    glVertex2f(4, 4);  // counter-clockwise: front
    glVertex2f(28, 4);
    glVertex2f(16, 28);
    glVertex2f(36, 4);  // clockwise: back
    glVertex2f(48, 28);
    glVertex2f(60, 4);
    glEnd();
    finish();
    EXPECT_EQ(rgb(backBuffer().at(16, 10)), 0xFF0000u);
    EXPECT_EQ(rgb(backBuffer().at(48, 10)), 0x0000FFu);
}

}  // namespace
