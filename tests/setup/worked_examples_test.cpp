// Worked examples of the set-up engine renderers through the client: the words one call sends for
// a flat triangle, for runs of a culled batch, for the texture forms of three chips and for a
// strip lit under two materials, and the pixels of a clipped flat triangle and of a quad strip
// with an unpaired last vertex. A 64 x 64 window, an 8-8-8 format without alpha bits,
// glOrtho(0, 64, 0, 64, -1, 1).
#include <algorithm>
#include <bit>

#include "kit/kit.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class WorkedExample : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Every renderer call in the submitted words that begins with `first` (a V0 header, or the
    // chip type 6 lead-in): its vertex packets, tag words and draw commands up to the first word
    // that belongs to none of them.
    static std::vector<std::vector<uint32_t>> calls(const std::vector<uint32_t>& first)
    {
        std::vector<std::vector<uint32_t>> out;
        for (const KernelSubmit& s : simKernelSubmits()) {
            const std::vector<uint32_t>& w = s.words;
            // A later slot packet with the same header inside a call starts no call of its own.
            for (auto at = std::search(w.begin(), w.end(), first.begin(), first.end());
                 at != w.end(); at = std::search(at, w.end(), first.begin(), first.end())) {
                auto end = at + static_cast<long>(first.size()) - 1;
                bool leadIn = *at == 0x188;
                if (leadIn)
                    end = at + 2;
                while (end < w.end()) {
                    const uint32_t head = *end;
                    if ((head & 0x8000) != 0 && (head & 0xFFFF) >= 0x8200 &&
                        (head & 0xFFFF) <= 0x8250) {
                        end += 1 + std::popcount(head >> 16);
                    } else if (head == 0x261 || head == 0xFD || head == 0xFE || head == 0x159 ||
                               head == 0x103) {
                        end += 2;
                    } else {
                        break;
                    }
                }
                end = std::min(end, w.end());
                out.emplace_back(at, end);
                at = end;
            }
        }
        return out;
    }
    static size_t count(const std::vector<uint32_t>& w, uint32_t word)
    {
        return static_cast<size_t>(std::count(w.begin(), w.end(), word));
    }
    std::vector<BoardPrimitive> triangles()
    {
        std::vector<BoardPrimitive> out;
        for (const BoardPrimitive& p : drawn())
            if (p.tag == 0x261)
                out.push_back(p);
        return out;
    }
};

struct FlatCase {
    const char* board;
    std::vector<uint32_t> ending;
};

class FlatTriangle : public WorkedExample, public testing::WithParamInterface<FlatCase> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam().board, .pixelFormat = {.color = ColorForm::Rgb888}};
    }
};

// GL_FLAT with the depth test off is the plainest state: chip type 2 fast-fills, writing the red
// of the framebuffer format to the fill register; chip type 7 never fast-fills and sends the
// packed colour to its constant colour register.
TEST_P(FlatTriangle, OneRedTriangleIsSixteenWordsEndingInItsColourAndCommand)
{
    glShadeModel(GL_FLAT);
    glColor3f(1, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(8, 8);
    glVertex2f(56, 8);
    glVertex2f(8, 56);
    glEnd();
    finish();
    const auto c = calls({0x1C008230});
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].size(), 16u);
    EXPECT_EQ(std::vector<uint32_t>(c[0].end() - 4, c[0].end()), GetParam().ending);
    EXPECT_EQ(c[0][4], 0x1C008240u);
    EXPECT_EQ(c[0][8], 0x1C008250u);
    const BoardColor c16 = backBuffer().at(16, 16);  // no alpha bits to compare
    EXPECT_EQ(std::vector<int>({c16.r, c16.g, c16.b}), std::vector<int>({255, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Chips, FlatTriangle,
                         testing::Values(FlatCase{"K2+setup", {0x159, 0xFFFF0000, 0x261, 0x10049}},
                                         FlatCase{"VESTRANE2", {0xFD, 0xFF0000FF, 0x261, 0x10041}}),
                         [](const auto& info) {
                             return info.index == 0 ? "ChipType2" : "ChipType7";
                         });

class OnK3 : public WorkedExample {
protected:
    AppSetup setup() const override
    {
        return {.board = "K3+setup", .pixelFormat = {.color = ColorForm::Rgb888}};
    }
};

// Twelve smooth triangles in one batch with back faces culled and the fifth clockwise: a run of
// four and a run of seven, each one call that opens with the chip type 6 lead-in.
TEST_F(OnK3, ACulledTriangleSplitsTheBatchIntoTwoCalls)
{
    glEnable(GL_CULL_FACE);
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < 12; ++t) {
        const int column = t % 4, row = t / 4;  // rows of four
        const float x = 2.0f + 16.0f * static_cast<float>(column);
        const float y = 4.0f + 20.0f * static_cast<float>(row);
        glColor3f(1, 0, 0);
        glVertex2f(x, y);
        glColor3f(0, 1, 0);
        if (t == 4) {  // clockwise
            glVertex2f(x, y + 12);
            glColor3f(0, 0, 1);
            glVertex2f(x + 12, y);
        } else {
            glVertex2f(x + 12, y);
            glColor3f(0, 0, 1);
            glVertex2f(x, y + 12);
        }
    }
    glEnd();
    finish();
    const auto c = calls({0x188, 0, 0x1CE08230});
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].size(), 94u);
    EXPECT_EQ(c[1].size(), 163u);
    EXPECT_EQ(count(c[0], 0x261) + count(c[1], 0x261), 11u);
    EXPECT_EQ(triangles().size(), 11u);
    const Screen s = backBuffer();
    auto lit = [&](int x, int y) {
        const BoardColor c = s.at(x, y);
        return c.r != 0 || c.g != 0 || c.b != 0;
    };
    EXPECT_FALSE(lit(5, 27));  // inside the fifth triangle
    EXPECT_TRUE(lit(21, 27));  // inside the sixth
}

// A texture of 64 x 32 texels, GL_LINEAR so that it is complete without mipmaps.
void bindTexture(GLenum envMode)
{
    static const std::vector<unsigned char> texels(64 * 32 * 3, 200);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 32, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(envMode));
    glEnable(GL_TEXTURE_2D);
}

class OnChipType12 : public WorkedExample {
protected:
    AppSetup setup() const override
    {
        return {.board = "VESTRANE4", .pixelFormat = {.color = ColorForm::Rgb888}};
    }
};

// Chip type 12 divides s and t by q and sends q x 1/w as the weight.
TEST_F(OnChipType12, ATexturedQuadSendsItsCoordinatesDividedByQ)
{
    bindTexture(GL_MODULATE);
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glTexCoord4f(1, 2, 0, 2);
    glVertex2f(8, 8);
    glColor3f(0, 1, 0);
    glTexCoord2f(1, 0);
    glVertex2f(56, 8);
    glColor3f(0, 0, 1);
    glTexCoord2f(1, 1);
    glVertex2f(56, 56);
    glColor3f(1, 1, 0);
    glTexCoord2f(0, 1);
    glVertex2f(8, 56);
    glEnd();
    finish();
    const auto c = calls({0x1CE78230});
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].size(), 44u);
    EXPECT_EQ(std::vector<uint32_t>(c[0].begin() + 1, c[0].begin() + 4),
              (std::vector<uint32_t>{bits(0.5f), bits(1.0f), bits(2.0f)}));
    EXPECT_EQ(count(c[0], 0x12041), 2u);
}

class TexturedOnChipType7 : public WorkedExample {
protected:
    AppSetup setup() const override
    {
        return {.board = "VESTRANE2", .pixelFormat = {.color = ColorForm::Rgb888}};
    }
};

// Chip type 7 takes s and t in units of 2048 texels: (1, 1) on a 64 x 32 texture.
TEST_F(TexturedOnChipType7, CoordinatesAreScaledToTheTexturesSize)
{
    bindTexture(GL_MODULATE);
    glBegin(GL_TRIANGLES);
    glTexCoord2f(1, 1);
    glVertex2f(8, 8);
    glTexCoord2f(0, 0);
    glVertex2f(56, 8);
    glVertex2f(8, 56);
    glEnd();
    finish();
    const auto c = calls({0x1CE78230});
    ASSERT_EQ(c.size(), 1u);
    ASSERT_GE(c[0].size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(c[0].begin() + 1, c[0].begin() + 4),
              (std::vector<uint32_t>{bits(0.03125f), bits(0.015625f), bits(1.0f)}));
}

// Under GL_REPLACE with an RGB texture the vertex colour is not needed: a smooth strip of five
// sends texture coordinates and positions alone.
TEST_F(TexturedOnChipType7, AStripWhoseTextureReplacesTheColourSendsNoColour)
{
    bindTexture(GL_REPLACE);
    constexpr float xs[5] = {8, 8, 32, 32, 56}, ys[5] = {8, 56, 8, 56, 8};
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 5; ++i) {
        glTexCoord2f(0.5f, 0.5f);
        glVertex2f(xs[i], ys[i]);
    }
    glEnd();
    finish();
    const auto c = calls({0x1C078230});
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].size(), 41u);
    EXPECT_EQ(c[0][7], 0x1C078240u);
    EXPECT_EQ(c[0][14], 0x1C078250u);
    EXPECT_EQ(count(c[0], 0x12041), 3u);
}

class LitOnChipType7 : public WorkedExample {
protected:
    AppSetup setup() const override
    {
        return {.board = "VESTRANE2", .pixelFormat = {.color = ColorForm::Rgb888}};
    }
};

// A grey material given inside the strip makes the lighting grey at the flush, but the vertices
// lit before it under a red material are not grey: the strip keeps all three colour words.
TEST_F(LitOnChipType7, AStripLitUnderARedThenAGreyMaterialKeepsItsRed)
{
    const float redMaterial[4] = {1, 0, 0, 1}, greyMaterial[4] = {0.5f, 0.5f, 0.5f, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNormal3f(0, 0, 1);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, redMaterial);
    constexpr float xs[5] = {8, 8, 32, 32, 56}, ys[5] = {8, 56, 8, 56, 8};
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 5; ++i) {
        if (i == 3)
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, greyMaterial);
        glVertex2f(xs[i], ys[i]);
    }
    glEnd();
    finish();
    EXPECT_TRUE(calls({0x1C208230}).empty());
    const auto c = calls({0x1CE08230});
    ASSERT_EQ(c.size(), 1u);
    ASSERT_EQ(c[0].size(), 41u);
    const float r = std::bit_cast<float>(c[0][1]), g = std::bit_cast<float>(c[0][2]);
    EXPECT_GT(r, g);  // the first vertex is red
    const Screen s = backBuffer();
    const BoardColor first = s.at(12, 30);  // the first triangle, all three vertices red
    EXPECT_GT(first.r, first.g);
}

class FlatOnK2 : public WorkedExample {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

// A flat triangle of far more than 500 pixels that the window's right edge cuts: every piece the
// clipper makes is in the third vertex's colour, which none of the pieces' new corners carries.
TEST_F(FlatOnK2, AClippedFlatTriangleIsWhollyItsThirdVertexsColour)
{
    glShadeModel(GL_FLAT);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(4, 4);
    glColor3f(0, 1, 0);
    glVertex2f(124, 4);
    glColor3f(0, 0, 1);
    glVertex2f(4, 60);
    glEnd();
    finish();
    const Screen s = backBuffer();
    for (auto [x, y] : {std::pair{6, 6}, {62, 6}, {62, 30}, {6, 56}, {30, 30}})
        EXPECT_THAT(s.at(x, y), IsColor(blue)) << x << ", " << y;
    EXPECT_THAT(s.at(62, 50), IsColor(black));  // beyond the long edge
}

// A quad strip of five vertices is two quads' worth of triangles short of one: the unpaired last
// vertex is never drawn, and both triangles of the quad take its fourth vertex's colour.
TEST_F(FlatOnK2, AQuadStripsUnpairedLastVertexIsNotDrawn)
{
    glShadeModel(GL_FLAT);
    glBegin(GL_QUAD_STRIP);
    glColor3f(1, 0, 0);
    glVertex2f(8, 8);
    glVertex2f(8, 56);
    glVertex2f(32, 8);
    glColor3f(0, 1, 0);
    glVertex2f(32, 56);
    glColor3f(0, 0, 1);
    glVertex2f(56, 8);
    glEnd();
    finish();
    EXPECT_EQ(triangles().size(), 2u);
    const Screen s = backBuffer();
    EXPECT_THAT(s.at(12, 30), IsColor(green));  // (8,8) (8,56) (32,8)
    EXPECT_THAT(s.at(28, 34), IsColor(green));  // (8,56) (32,8) (32,56)
    EXPECT_THAT(s.at(38, 20), IsColor(black));  // (32,8) (32,56) (56,8) is not drawn
}

}  // namespace

namespace {

// Under GL_FLAT with fog each corner needs its own fog weight, and the quad's fourth vertex its
// lit colour as well: with the second half culled, the first half still shows the fourth
// vertex's lit colour (here its red emission alone), not the current green.
TEST_F(FlatOnK2, AFlatFoggedQuadWhoseSecondHalfIsCulledShowsItsFourthVertexLit)
{
    const float zero[4] = {0, 0, 0, 1}, emission[4] = {1, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glFogi(GL_FOG_MODE, GL_LINEAR);  // a weight of 1 at eye distance 0: the colour unchanged
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1000.0f);
    glEnable(GL_FOG);
    glEnable(GL_CULL_FACE);
    glColor3f(0, 1, 0);
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(32, 40);  // the half (32,40) (4,4) (60,4) is counter-clockwise: drawn
    glVertex2f(4, 4);
    glVertex2f(60, 4);
    glVertex2f(4, 40);  // the half (32,40) (60,4) (4,40) is clockwise: culled
    glEnd();
    finish();
    const Screen s = backBuffer();
    EXPECT_THAT(s.at(32, 8), IsColor(red));
    EXPECT_THAT(s.at(10, 38), IsColor(black));
}

}  // namespace
