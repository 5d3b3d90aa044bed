// Triangles through the client on a board without a set-up engine: the host set-up's edge walk
// as the board decodes it, and the pixels it fills.
#include <algorithm>
#include <cmath>
#include <string>

#include "kit/kit.h"

namespace {

class HostTriangles : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "K2", .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16}};
    }
    void SetUp() override
    {
        GLTest::SetUp();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }
    static int rowCount(const Screen& s, int y)
    {
        int n = 0;
        for (int x = 0; x < 64; ++x)
            n += s.word(x, y) != 0;
        return n;
    }
};

TEST_F(HostTriangles, SmoothDepthTestedTriangleWalksItsTwoHalves)
{
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(8, 0);
    glColor3f(0, 1, 0);
    glVertex2f(16, 4);
    glColor3f(0, 0, 1);
    glVertex2f(8, 8);
    glEnd();
    // The walks after the clear's rectangle.
    std::vector<BoardPrimitive> walks;
    for (const BoardPrimitive& p : drawn())
        if ((p.tag == 7 && p.value == 0x14041) || (p.tag == 10 && !walks.empty()))
            walks.push_back(p);
    ASSERT_EQ(walks.size(), 2u);
    EXPECT_EQ(walks[0].value, 0x14041u);
    const std::array<uint32_t, 7> upper{0x80000, 0, 0x90000, 0x20000, 0, 0x10000, 4};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(walks[0].edge[r], upper[r]) << "register " << r;
    EXPECT_EQ(walks[1].tag, 10u);
    EXPECT_EQ(walks[1].value, 4u);
    EXPECT_EQ(walks[1].edge[2], 0xF0000u);
    EXPECT_EQ(walks[1].edge[3], 0xFFFE0000u);
    const Screen s = backBuffer();
    const int counts[8] = {1, 3, 5, 7, 7, 5, 3, 1};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(rowCount(s, y), counts[y]) << "row " << y;
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A sloped triangle through a level one: its depth gradient puts its near half in front.
TEST_F(HostTriangles, SlopedTriangleCutsALevelOneWhereTheirDepthsCross)
{
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(64, 0, 0);
    glVertex3f(32, 64, 0);
    // Near on the left, far on the right; the depths cross at x = 32.
    glColor3f(0, 1, 0);
    glVertex3f(0, 4, 0.9f);
    glVertex3f(64, 4, -0.9f);
    glVertex3f(32, 60, 0.0f);
    glEnd();
    const Screen s = backBuffer();
    for (int y : {10, 20, 30}) {
        EXPECT_EQ(s.at(24, y).g, 255) << y;
        EXPECT_EQ(s.at(40, y).r, 255) << y;
        EXPECT_EQ(s.at(40, y).g, 0) << y;
    }
    EXPECT_EQ(s.at(30, 2).r, 255);  // below the sloped triangle
}

// Flat triangles keep their own colour whether validation has flat colours taken from the flat
// colour register or, with line smoothing on, from the constant colour register.
// A depth-tested triangle whose one scanline covers one pixel, walking right, sends its start
// values without X gradients: the pixel shows its own colour (0.5 red, byte 128) whatever X gradients an earlier
// triangle left in the registers.
TEST_F(HostTriangles, AOnePixelSpanTakesItsOwnStartValues)
{
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glBegin(GL_TRIANGLES);
    // A small triangle whose red changes by a quarter per pixel across its rows.
    glColor3f(0, 0, 0);
    glVertex2f(10, 10);
    glColor3f(1, 0, 0);
    glVertex2f(14, 10);
    glColor3f(0, 0, 0);
    glVertex2f(10, 14);
    // Its scanline at y = 30.5 crosses x = 20.1 .. 20.9: only pixel 20's centre.
    glColor3f(0.5f, 0, 0);
    glVertex2f(20.1f, 30.2f);
    glVertex2f(20.9f, 30.3f);
    glVertex2f(20.1f, 30.8f);
    glEnd();
    finish();
    EXPECT_EQ(backBuffer().at(20, 30).r, 128);
}

TEST_F(HostTriangles, FlatTriangleHasItsOwnColourWithLineSmoothingToo)
{
    glShadeModel(GL_FLAT);
    for (bool smoothLines : {false, true}) {
        SCOPED_TRACE(smoothLines);
        if (smoothLines)
            glEnable(GL_LINE_SMOOTH);
        const Rgba colour = smoothLines ? green : red;
        glBegin(GL_TRIANGLES);
        glColor3f(colour.r, colour.g, colour.b);
        glVertex2f(4, 4);
        glVertex2f(40, 8);
        glVertex2f(12, 40);
        glEnd();
        const BoardColor p = backBuffer().at(16, 16);
        EXPECT_EQ(p.r, colour.r * 255);
        EXPECT_EQ(p.g, colour.g * 255);
        EXPECT_EQ(p.b, 0);
    }
}

// Two triangles of a quad, added by the blend: inside the quad every pixel is drawn once.
TEST_F(HostTriangles, AdjacentTrianglesHitEveryPixelOnce)
{
    glShadeModel(GL_FLAT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    const float q[4][2] = {{3.3f, 2.2f}, {40.7f, 5.1f}, {44.9f, 50.6f}, {6.1f, 45.3f}};
    glBegin(GL_TRIANGLES);
    glColor3f(0.25f, 0, 0);
    for (int k : {0, 1, 2})
        glVertex2f(q[k][0], q[k][1]);
    glColor3f(0, 0.25f, 0);
    for (int k : {0, 2, 3})
        glVertex2f(q[k][0], q[k][1]);
    glEnd();
    const Screen s = backBuffer();
    int drawn = 0, both = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const BoardColor p = s.at(x, y);
            both += p.r != 0 && p.g != 0;
            drawn += p.r != 0 || p.g != 0;
        }
    }
    EXPECT_EQ(both, 0);
    // The quad's area is 1673.5 pixels; a sound walk draws about that many.
    EXPECT_NEAR(drawn, 1673, 40);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Chip type 4, a flat, depth-tested, fogged triangle: the later device fogs on the host inside a
// smooth bracket of the shading register and sends no fog packet; the value chip's device sends
// the flat colour, the fog packet and the fogged render command.
class FogByDevice : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam(), .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16}};
    }
};

TEST_P(FogByDevice, FlatFoggedTriangleTakesTheFogOfItsDevice)
{
    using Words = std::vector<uint32_t>;
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
    glShadeModel(GL_FLAT);
    glColor3f(1, 0, 0);
    finish();
    simClearKernelLogs();
    glBegin(GL_TRIANGLES);
    glVertex2f(8, 0);
    glVertex2f(16, 4);
    glVertex2f(8, 8);
    glEnd();
    finish();
    Words w;
    for (const KernelSubmit& k : simKernelSubmits())
        w.insert(w.end(), k.words.begin(), k.words.end());
    const auto at = [&](const Words& run, long from = 0) {
        const auto i = std::search(w.begin() + std::min<long>(from, static_cast<long>(w.size())),
                                   w.end(), run.begin(), run.end());
        return i == w.end() ? -1L : static_cast<long>(i - w.begin());
    };
    if (std::string(GetParam()) == "VESTRANE") {
        const long open = at({0xFC, 3, 0x0FFF80F0});
        ASSERT_GE(open, 0);
        const long render = at({0x10041}, open);
        ASSERT_GT(render, open);
        EXPECT_GT(at({0xFC}, render), render);
        EXPECT_LT(at({0x007080D0}), 0);
        EXPECT_LT(at({0x14041}), 0);
    } else {
        const long colour = at({0xFE, 0xFF0000FF});
        ASSERT_GE(colour, 0);
        EXPECT_GT(at({0x007080D0}, colour), colour);
        EXPECT_GT(at({0x14041}, colour), colour);
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, FogByDevice, testing::Values("VESTRANE", "VESTRANE-alt"),
                         boardLiteralTestName);

// The standard path draws every triangle with its own colours: the host alpha test of chip type 4
// must not drop a smooth triangle by its last vertex's alpha when the others are opaque.
class StdPathAlpha : public FogByDevice {
protected:
    AppSetup setup() const override
    {
        AppSetup a = FogByDevice::setup();
        a.environment = {{"ZIRCA_USE_STANDARD_GPIPE", "TRUE"}};
        return a;
    }
};

TEST_P(StdPathAlpha, SmoothTriangleKeepsItsVaryingAlpha)
{
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glBegin(GL_TRIANGLES);
    glColor4f(1, 0, 0, 1);
    glVertex2f(4, 4);
    glVertex2f(36, 4);
    glColor4f(1, 0, 0, 0);
    glVertex2f(4, 36);
    glEnd();
    EXPECT_EQ(backBuffer().at(8, 6).r, 255);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, StdPathAlpha, testing::Values("VESTRANE"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Chip type 1 has no texture registers: the kernel textures the triangles with the texture it was
// told by handle, and with the parameters it was given last. A quad with s from 0 to 2 over a
// texture of two texels, red then blue, sampled nearest: bands of 16 pixels, red, blue, red, blue
// under GL_REPEAT; under GL_CLAMP s beyond 1 takes the last texel, blue.
class KernelTexture : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam(), .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16}};
    }
};

TEST_P(KernelTexture, TexturedQuadFollowsTheTextureAndItsWrap)
{
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    const GLubyte texels[2][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    struct Case {
        GLenum wrap;
        Rgba bands[4];
    };
    for (const Case& c :
         {Case{GL_REPEAT, {red, blue, red, blue}}, Case{GL_CLAMP, {red, blue, blue, blue}}}) {
        SCOPED_TRACE(c.wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(c.wrap));
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(2, 0);
        glVertex2f(64, 0);
        glTexCoord2f(2, 1);
        glVertex2f(64, 64);
        glTexCoord2f(0, 1);
        glVertex2f(0, 64);
        glEnd();
        const Screen s = backBuffer();
        for (int band = 0; band < 4; ++band)
            for (int y : {4, 32, 60}) {
                // The format has no alpha to read back.
                const BoardColor p = s.at(16 * band + 8, y);
                EXPECT_THAT((BoardColor{p.r, p.g, p.b, 255}), IsColor(c.bands[band]))
                    << "band " << band << ", row " << y;
            }
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, KernelTexture, testing::Values("K1", "K1+setup", "K1+orbex"),
                         boardLiteralTestName);

// Fans and strips added by the blend, on boards whose host sets triangles up, on the set-up
// engine and through vertex data: no pixel is drawn twice anywhere, and every pixel whose centre
// lies well inside the covered polygon is drawn once, so the shared inner edges leave no gap.
class SharedEdges : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam(), .pixelFormat = {.color = ColorForm::Rgb888, .depthBits = 16}};
    }
};

TEST_P(SharedEdges, FansAndStripsDrawEveryInnerPixelOnce)
{
    // A convex outline, counter-clockwise; the fan's centre sits off the middle so that the
    // inner edges run in many directions.
    const float ring[8][2] = {{30.3f, 3.1f},  {50.6f, 10.2f}, {59.2f, 30.7f}, {51.1f, 52.3f},
                              {29.7f, 60.4f}, {9.4f, 50.9f},  {3.2f, 29.6f},  {10.8f, 9.3f}};
    const float centre[2] = {37.1f, 24.6f};
    // Edge (x0,y0)-(x1,y1) of the outline: the distance of p to its left side (inside > 0).
    const auto inside = [&](float px, float py) {
        float least = 1e9f;
        for (int k = 0; k < 8; ++k) {
            const float* a = ring[k];
            const float* b = ring[(k + 1) % 8];
            const float ex = b[0] - a[0], ey = b[1] - a[1];
            const float d = (ex * (py - a[1]) - ey * (px - a[0])) / std::hypot(ex, ey);
            least = std::min(least, d);
        }
        return least;
    };
    for (GLenum mode : {GL_TRIANGLE_FAN, GL_TRIANGLE_STRIP}) {
        SCOPED_TRACE(mode);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glColor3f(0.25f, 0.25f, 0.25f);  // 64 per hit
        glBegin(mode);
        if (mode == GL_TRIANGLE_FAN) {
            glVertex2fv(centre);
            for (int k = 0; k <= 8; ++k)
                glVertex2fv(ring[k % 8]);
        } else {
            // Zig-zag across the outline: 0, 7, 1, 6, 2, 5, 3, 4.
            for (int k : {0, 7, 1, 6, 2, 5, 3, 4})
                glVertex2fv(ring[k]);
        }
        glEnd();
        const Screen s = backBuffer();
        int twice = 0, gaps = 0, outside = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int hits = (s.at(x, y).r + 32) / 64;
                const float d = inside(x + 0.5f, y + 0.5f);
                twice += hits > 1;
                gaps += hits == 0 && d > 1.0f;
                outside += hits != 0 && d < -1.0f;
            }
        }
        EXPECT_EQ(twice, 0);
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(outside, 0);
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, SharedEdges,
                         testing::Values("K1", "K2", "VESTRANE", "VESTRANE-alt", "K3", "VESTRANE2",
                                         "K2+setup", "VESTRANE3", "VESTRANE4", "K5"),
                         boardLiteralTestName);

}  // namespace
