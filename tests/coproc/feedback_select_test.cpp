// Feedback, selection and the raster position on a board whose coprocessor computes them: what
// the application reads back after the driver has put the coprocessor's replies right.
#include "coproc/orbex_words.h"

namespace {

using namespace orbex_test;

// One unit is one pixel here: a 100 by 100 window under an orthographic projection from 0 to 100,
// so expected window coordinates equal the vertex coordinates. Depth runs from 0 at z = 1 to 1 at
// z = -1, which puts z = 0 at 0.5.
class OrbexReplies : public OrbexTest {
protected:
    AppSetup setup() const override
    {
        AppSetup s = OrbexTest::setup();
        s.width = 100;
        s.height = 100;
        return s;
    }
    void SetUp() override
    {
        OrbexTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 100, 0, 100, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // All three corners share z, so a selection hit reports the same value as its nearest and
    // farthest depth.
    static void triangle(float z)
    {
        glBegin(GL_TRIANGLES);
        glVertex3f(10, 10, z);
        glVertex3f(20, 10, z);
        glVertex3f(10, 20, z);
        glEnd();
    }
};

TEST_F(OrbexReplies, FeedbackOfATriangleGetsItsCountAndLosesTheOriginBias)
{
    GLfloat values[16] = {};
    glFeedbackBuffer(16, GL_2D, values);
    glRenderMode(GL_FEEDBACK);
    triangle(0.0f);
    // Eight values: the polygon token, the vertex count, and an x, y pair for each of three
    // corners.
    ASSERT_EQ(glRenderMode(GL_RENDER), 8);
    const GLfloat want[8] = {GL_POLYGON_TOKEN, 3, 10, 10, 20, 10, 10, 20};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(values[i], want[i]) << i;
}

TEST_F(OrbexReplies, FeedbackThatDoesNotFitOverflowsWithoutWritingPastTheBuffer)
{
    GLfloat values[8];
    for (GLfloat& v : values)
        v = -5.0f;
    // The triangle needs eight values and the buffer is declared as seven. The eighth array
    // element lies just past it and keeps its -5 marker unless the driver writes too far.
    glFeedbackBuffer(7, GL_2D, values);
    glRenderMode(GL_FEEDBACK);
    triangle(0.0f);
    EXPECT_EQ(glRenderMode(GL_RENDER), -1);
    EXPECT_EQ(values[7], -5.0f);
}

TEST_F(OrbexReplies, PassThroughAndBitmapTokensArriveInOrder)
{
    GLfloat values[16] = {};
    glFeedbackBuffer(16, GL_2D, values);
    glRasterPos2f(30, 40);
    glRenderMode(GL_FEEDBACK);
    glPassThrough(9.0f);
    const GLubyte row[4] = {0xFF};
    glBitmap(8, 1, 0, 0, 0, 0, row);
    // Two values for the pass-through (token and number) and three for the bitmap (token, x, y)
    // make five. The bitmap reports the raster position set before feedback began.
    ASSERT_EQ(glRenderMode(GL_RENDER), 5);
    EXPECT_FLOAT_EQ(values[0], GL_PASS_THROUGH_TOKEN);
    EXPECT_FLOAT_EQ(values[1], 9.0f);
    EXPECT_FLOAT_EQ(values[2], GL_BITMAP_TOKEN);
    EXPECT_FLOAT_EQ(values[3], 30.0f);
    EXPECT_FLOAT_EQ(values[4], 40.0f);
}

TEST_F(OrbexReplies, SelectionHitCarriesItsNameAndDepths)
{
    GLuint hits[16] = {};
    glSelectBuffer(16, hits);
    glRenderMode(GL_SELECT);
    // The name stack calls are ignored outside selection mode, so they must follow
    // glRenderMode(GL_SELECT).
    glInitNames();
    glPushName(7);
    triangle(0.0f);
    // The return value counts hit records, not words. The record itself is four words: number of
    // names, nearest depth, farthest depth, then the name.
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    // Depth 0.5 scaled by 2^32 - 1 is 2147483647.5, which rounds to 0x80000000.
    EXPECT_EQ(Words(hits, hits + 4), (Words{1, 0x80000000u, 0x80000000u, 7}));
}

// The far plane reads as the largest depth, not as a wrapped zero.
TEST_F(OrbexReplies, HitAtTheFarPlaneSaturates)
{
    GLuint hits[16] = {};
    glSelectBuffer(16, hits);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(3);
    // z = -1 lies on the far plane and gives depth 1.0. Scaled to 2^32 it would no longer fit in
    // 32 bits, hence the limit 0xFFFFFFFF.
    triangle(-1.0f);
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(Words(hits, hits + 4), (Words{1, 0xFFFFFFFFu, 0xFFFFFFFFu, 3}));
}

TEST_F(OrbexReplies, RasterPositionAndABitmapMoveReadBack)
{
    glRasterPos2f(10.0f, 20.0f);
    GLfloat p[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, p);
    EXPECT_NEAR(p[0], 10.0f, 0.001f);
    EXPECT_NEAR(p[1], 20.0f, 0.001f);
    EXPECT_NEAR(p[2], 0.5f, 0.001f);
    EXPECT_NEAR(p[3], 1.0f, 0.001f);
    const GLubyte row[8] = {0x80, 0x00, 0x00, 0x01, 0x80};
    // The last two offsets move the raster position in pixels: 10 + 5 = 15 and 20 - 3 = 17. A row
    // of 33 bits takes five bytes, padded to eight by the default unpack alignment of 4.
    glBitmap(33, 1, 0.0f, 0.0f, 5.0f, -3.0f, row);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, p);
    EXPECT_NEAR(p[0], 15.0f, 0.001f);
    EXPECT_NEAR(p[1], 17.0f, 0.001f);
}

TEST_F(OrbexReplies, BitmapDrawsItsSetBitsAtTheRasterPosition)
{
    glDrawBuffer(GL_FRONT);
    // The colour must be set before glRasterPos2f, because a bitmap is drawn in the colour latched
    // with the raster position.
    glColor3f(1, 0, 0);
    glRasterPos2f(10.0f, 20.0f);
    const GLubyte row[8] = {0x80, 0x00, 0x00, 0x01, 0x80};
    glBitmap(33, 1, 0.0f, 0.0f, 0.0f, 0.0f, row);
    const Screen s = screen();
    EXPECT_THAT(s.at(10, 20), IsColor(red));
    // The set bits are columns 0, 31 and 32, so they land at x = 10, 41 and 42. The last two sit
    // on either side of a 32-bit boundary in the row, and x = 11 and 40 check that their
    // neighbours stay clear.
    EXPECT_THAT(s.at(41, 20), IsColor(red));
    EXPECT_THAT(s.at(42, 20), IsColor(red));
    EXPECT_THAT(s.at(11, 20), IsColor(Rgba{0, 0, 0, 0}));
    EXPECT_THAT(s.at(40, 20), IsColor(Rgba{0, 0, 0, 0}));
}

TEST_F(OrbexReplies, CopiedPixelsLandAtTheRasterPosition)
{
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_FRONT);
    const GLubyte image[2][2][4] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                    {{0, 0, 255, 255}, {255, 255, 255, 255}}};
    glRasterPos2f(5.0f, 5.0f);
    glDrawPixels(2, 2, GL_RGBA, GL_UNSIGNED_BYTE, image);
    // Moving the raster position sets only the destination; the source rectangle of glCopyPixels
    // is given in window coordinates.
    glRasterPos2f(50.0f, 60.0f);
    glCopyPixels(5, 5, 2, 2, GL_COLOR);
    const Screen s = screen();
    EXPECT_THAT(s.at(5, 5), IsColor(red));
    EXPECT_THAT(s.at(50, 60), IsColor(red));
    EXPECT_THAT(s.at(51, 60), IsColor(green));
    // Image rows run upwards, so the second row, blue then white, lies at y = 61.
    EXPECT_THAT(s.at(50, 61), IsColor(blue));
    EXPECT_THAT(s.at(51, 61), IsColor(white));
}

}  // namespace

namespace {

using namespace orbex_test;

// A filled mesh over a square patch covers the square, as the host path draws it.
class MeshOnEitherPath : public GLTest, public testing::WithParamInterface<std::string> {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        // The test body is shared, and the board named by the parameter decides whether a
        // coprocessor is present.
        s.board = GetParam();
        return s;
    }
};

TEST_P(MeshOnEitherPath, FilledMeshCoversItsPatch)
{
    pixelProjection();
    glDrawBuffer(GL_FRONT);
    const float points[2][2][3] = {{{10, 10, 0}, {10, 30, 0}}, {{30, 10, 0}, {30, 30, 0}}};
    // The u stride of 6 floats steps x from 10 to 30, and the v stride of 3 steps y. Order 2 in
    // both directions makes the patch a flat square.
    glMap2f(GL_MAP2_VERTEX_3, 0, 1, 6, 2, 0, 1, 3, 2, &points[0][0][0]);
    glEnable(GL_MAP2_VERTEX_3);
    glMapGrid2f(4, 0, 1, 4, 0, 1);
    glColor3f(0, 1, 0);
    glEvalMesh2(GL_FILL, 0, 4, 0, 4);
    const Screen s = screen();
    // Four grid steps over 20 pixels give cells of 5, so 20 lies on an edge between cells, where a
    // gap would show, while 12 and 28 lie just inside the border.
    for (int y : {12, 20, 28})
        for (int x : {12, 20, 28})
            EXPECT_THAT(s.at(x, y), IsColor(green)) << x << ", " << y;
    EXPECT_THAT(s.at(5, 5), IsColor(Rgba{0, 0, 0, 0}));
    EXPECT_THAT(s.at(35, 20), IsColor(Rgba{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Paths, MeshOnEitherPath, testing::Values("K3", "K3+orbex"), boardTestName);

}  // namespace
