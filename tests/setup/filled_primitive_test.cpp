// Quads, quad strips, polygons and fans an application draws on boards with the set-up engine:
// the words of their renderers in the submitted sub-buffers, and the pixels on the screen.
#include <algorithm>
#include <bit>

#include "kit/kit.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class FilledPrimitive : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The words of the one renderer call that starts with the V0 packet `firstHeader`: from it to
    // the last draw command after it, in the sub-buffer that holds it.
    static std::vector<uint32_t> call(uint32_t firstHeader)
    {
        for (const KernelSubmit& s : simKernelSubmits()) {
            const std::vector<uint32_t>& w = s.words;
            auto from = std::find(w.begin(), w.end(), firstHeader);
            if (from == w.end())
                continue;
            auto last = from;
            for (auto it = from; it + 1 < w.end(); ++it)
                if (*it == 0x261)
                    last = it;
            return std::vector<uint32_t>(from, last + 2);
        }
        return {};
    }
    static std::vector<uint32_t> commands(const std::vector<uint32_t>& w)
    {
        std::vector<uint32_t> out;
        for (size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i] == 0x261)
                out.push_back(w[++i]);
        return out;
    }
    static void vertex(const Rgba& c, float x, float y)
    {
        glColor3f(c.r, c.g, c.b);
        glVertex2f(x, y);
    }
};

// 8-8-8 without alpha bits on chip type 7: the plainest members draw.
class OnChipType7 : public FilledPrimitive {
protected:
    AppSetup setup() const override
    {
        return {.board = "VESTRANE2", .pixelFormat = {.color = ColorForm::Rgb888}};
    }
};

class OnK2 : public FilledPrimitive {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

constexpr Rgba yellow{1, 1, 0};
constexpr Rgba cyan{0, 1, 1};
constexpr Rgba magenta{1, 0, 1};

TEST_F(OnChipType7, SmoothQuadIsThirtyTwoWordsAndCoversBothHalves)
{
    glBegin(GL_QUADS);
    vertex(red, 8, 8);
    vertex(red, 56, 8);
    vertex(red, 56, 56);
    vertex(red, 8, 56);
    glEnd();
    finish();
    const std::vector<uint32_t> w = call(0x1CE08230);
    ASSERT_EQ(w.size(), 32u);
    EXPECT_EQ(w[23], 0x1CE08240u);  // the fourth vertex into V1
    EXPECT_EQ(w[27], bits(8));
    EXPECT_EQ(w[28], bits(56));
    EXPECT_EQ(commands(w), (std::vector<uint32_t>{0x10041, 0x10041}));
    const Screen s = backBuffer();
    EXPECT_EQ(s.at(40, 20).r, 255);  // first half: (8,8) (56,8) (56,56)
    EXPECT_EQ(s.at(20, 40).r, 255);  // second half: (8,8) (56,56) (8,56)
    EXPECT_EQ(s.at(60, 60).r, 0);
}

// A flat quad is its fourth vertex's colour; the colour goes to the colour unit's register on
// chip type 7, once per quad.
TEST_F(OnChipType7, FlatQuadsAreTheirFourthVertexsColour)
{
    glShadeModel(GL_FLAT);
    glBegin(GL_QUADS);
    vertex(red, 8, 8);
    vertex(green, 28, 8);
    vertex(blue, 28, 56);
    vertex(yellow, 8, 56);
    vertex(red, 36, 8);
    vertex(green, 56, 8);
    vertex(blue, 56, 56);
    vertex(cyan, 36, 56);
    vertex(magenta, 60, 60);  // a left-over vertex: not drawn
    vertex(magenta, 62, 60);
    glEnd();
    finish();
    const std::vector<uint32_t> w = call(0x1C008230);
    ASSERT_EQ(w.size(), 2u * 22);
    EXPECT_EQ(std::count(w.begin(), w.end(), 0xFDu), 2);
    const Screen s = backBuffer();
    for (auto [x, y] : {std::pair{24, 14}, {12, 50}})
        EXPECT_THAT(s.at(x, y), IsColor((Rgba{1, 1, 0, 0})));
    for (auto [x, y] : {std::pair{52, 14}, {40, 50}})
        EXPECT_THAT(s.at(x, y), IsColor((Rgba{0, 1, 1, 0})));
    EXPECT_THAT(s.at(61, 61), IsColor((Rgba{0, 0, 0, 0})));
}

// Three quads: both triangles of each in the colour of the quad's last vertex.
TEST_F(OnK2, FlatQuadStripQuadsTakeTheirLastVertexsColour)
{
    glShadeModel(GL_FLAT);
    const Rgba colours[8] = {red, red, green, blue, green, yellow, blue, cyan};
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < 8; ++i) {
        const int column = i / 2;  // each pair of vertices shares its x
        vertex(colours[i], float(4 + 20 * column), i % 2 ? 56 : 8);
    }
    glEnd();
    finish();
    const std::vector<uint32_t> w = call(0x1C008230);
    ASSERT_EQ(w.size(), 8u * 8 - 8);
    const Screen s = backBuffer();
    // Quad j spans x 4 + 20j .. 24 + 20j; its lower-right and upper-left halves.
    const Rgba quadColour[3] = {blue, yellow, cyan};
    for (int j = 0; j < 3; ++j) {
        EXPECT_THAT(s.at(20 + 20 * j, 14), IsColor(quadColour[j])) << j;
        EXPECT_THAT(s.at(8 + 20 * j, 50), IsColor(quadColour[j])) << j;
    }
}

// A smooth quad strip is the triangle strip of the same records, alternating bit included.
TEST_F(OnChipType7, SmoothQuadStripGivesTheWordsOfATriangleStrip)
{
    std::vector<uint32_t> words[2];
    for (int pass = 0; pass < 2; ++pass) {
        glBegin(pass == 0 ? GL_QUAD_STRIP : GL_TRIANGLE_STRIP);
        for (int i = 0; i < 6; ++i) {
            const int column = i / 2;  // each pair of vertices shares its x
            vertex(Rgba{0.1f * i, 0.5f, 1.0f - 0.1f * i}, float(8 + 16 * column), i % 2 ? 56 : 8);
        }
        glEnd();
        finish();
        words[pass] = call(0x1CE08230);
        simClearKernelLogs();
    }
    ASSERT_EQ(words[0].size(), 9u * 6 - 4);
    EXPECT_EQ(words[0], words[1]);
    EXPECT_EQ(commands(words[0]), (std::vector<uint32_t>{0x10041, 0x90041, 0x10041, 0x90041}));
}

// The fan centre goes into V0 once; a flat polygon is vertex 0's colour, sent once, straight after
// it.
TEST_F(OnK2, FlatPolygonIsVertexZerosColour)
{
    glShadeModel(GL_FLAT);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_POLYGON);
    vertex(green, 32, 4);
    vertex(red, 60, 24);
    vertex(blue, 48, 60);
    vertex(yellow, 16, 60);
    vertex(cyan, 4, 24);
    glEnd();
    finish();
    const std::vector<uint32_t> w = call(0x1C008230);
    ASSERT_EQ(w.size(), 6u * 5 - 2);
    EXPECT_EQ(w[4], 0xFEu);
    EXPECT_EQ(w[6], 0x1C008240u);
    const Screen s = backBuffer();
    for (auto [x, y] : {std::pair{32, 10}, {52, 28}, {32, 56}, {10, 28}, {32, 32}})
        EXPECT_THAT(s.at(x, y), IsColor(green)) << x << ", " << y;
    EXPECT_THAT(s.at(4, 60), IsColor(black));
}

// Each fan triangle takes the colour of the rim vertex it adds.
TEST_F(OnK2, FlatFanTrianglesTakeTheirNewestVertexsColour)
{
    glShadeModel(GL_FLAT);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_TRIANGLE_FAN);
    vertex(magenta, 32, 8);
    vertex(red, 60, 8);
    vertex(green, 60, 60);
    vertex(blue, 4, 60);
    vertex(yellow, 4, 8);
    glEnd();
    finish();
    const std::vector<uint32_t> w = call(0x1C008230);
    ASSERT_EQ(w.size(), 8u * 5 - 8);
    const Screen s = backBuffer();
    EXPECT_THAT(s.at(54, 24), IsColor(green));   // (32,8) (60,8) (60,60)
    EXPECT_THAT(s.at(32, 52), IsColor(blue));    // (32,8) (60,60) (4,60)
    EXPECT_THAT(s.at(10, 24), IsColor(yellow));  // (32,8) (4,60) (4,8)
}

// One colour for the whole fan and no depth test: X and Y alone and one colour, 23 words for five
// vertices; with the depth test on, 32.
TEST_F(OnK2, OneColourFanWithoutDepthSendsTwoCoordinatesAndOneColour)
{
    auto fan = [] {
        glShadeModel(GL_FLAT);
        glColor3f(0, 0, 1);
        glBegin(GL_TRIANGLE_FAN);
        glVertex2f(32, 8);
        glVertex2f(60, 8);
        glVertex2f(60, 60);
        glVertex2f(4, 60);
        glVertex2f(4, 8);
        glEnd();
        finish();
    };
    fan();
    std::vector<uint32_t> w = call(0x0C008230);
    ASSERT_EQ(w.size(), 23u);
    EXPECT_EQ(w[3], 0x0C008240u);
    EXPECT_EQ(w[6], 0x0C008250u);
    EXPECT_EQ(w[13], 0x0C008240u);
    EXPECT_EQ(w[18], 0x0C008250u);
    EXPECT_EQ(std::count(w.begin(), w.end(), 0x159u), 1);  // fast fill on chip type 2
    EXPECT_EQ(commands(w), (std::vector<uint32_t>{0x10049, 0x10049, 0x10049}));
    for (auto [x, y] : {std::pair{54, 24}, {32, 52}, {10, 24}})
        EXPECT_THAT(backBuffer().at(x, y), IsColor(blue));

    simClearKernelLogs();
    glEnable(GL_DEPTH_TEST);
    fan();
    w = call(0x1C008230);
    EXPECT_EQ(w.size(), 32u);
    EXPECT_EQ(call(0x0C008230).size(), 0u);
}

// Pieces of a clipped flat polygon keep the colour of its vertex 0.
TEST_F(OnK2, ClippedFlatPolygonKeepsVertexZerosColour)
{
    glShadeModel(GL_FLAT);
    glBegin(GL_POLYGON);
    vertex(red, 8, 8);
    vertex(green, 120, 8);
    vertex(blue, 120, 56);
    vertex(yellow, 8, 56);
    glEnd();
    finish();
    const Screen s = backBuffer();
    for (auto [x, y] : {std::pair{12, 12}, {60, 12}, {60, 52}, {12, 52}, {40, 30}})
        EXPECT_THAT(s.at(x, y), IsColor(red)) << x << ", " << y;
}

// Red front emission, blue back emission and no other term: a quad whose halves face apart shows
// each half in its own face's colour, the shared fourth vertex included.
TEST_F(OnK2, TwoSidedQuadWithHalvesFacingApartShowsEachFace)
{
    const float zero[4] = {0, 0, 0, 1};
    const float front[4] = {1, 0, 0, 1};
    const float back[4] = {0, 0, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glMaterialfv(GL_FRONT, GL_EMISSION, front);
    glMaterialfv(GL_BACK, GL_EMISSION, back);
    glEnable(GL_LIGHTING);
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(32, 40);  // halves (32,40) (4,4) (60,4): counter-clockwise, front
    glVertex2f(4, 4);
    glVertex2f(60, 4);
    glVertex2f(4, 40);  // and (32,40) (60,4) (4,40): clockwise, back
    glEnd();
    finish();
    const Screen s = backBuffer();
    EXPECT_THAT(s.at(32, 8), IsColor(red));    // the front half alone
    EXPECT_THAT(s.at(10, 38), IsColor(blue));  // the back half alone
}

// On chip type 7 a smooth alpha polygon of one colour that the alpha test rejects is dropped
// before anything is sent.
class AlphaPolygonOnChipType7 : public FilledPrimitive {
protected:
    AppSetup setup() const override { return {.board = "VESTRANE2"}; }
    std::vector<uint32_t> drawWithAlpha(float alpha)
    {
        simClearKernelLogs();
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
        glColor4f(0, 1, 0, alpha);
        glBegin(GL_POLYGON);
        glVertex2f(8, 8);
        glVertex2f(56, 8);
        glVertex2f(56, 56);
        glVertex2f(8, 56);
        glEnd();
        finish();
        return call(0x1DE08230);
    }
};

TEST_F(AlphaPolygonOnChipType7, ARejectedOneColourPolygonIsNotSent)
{
    EXPECT_TRUE(drawWithAlpha(0.25f).empty());
    EXPECT_EQ(drawWithAlpha(0.75f).size(), 10u * 4 - 4);
    EXPECT_THAT(backBuffer().at(30, 30), IsColor((Rgba{0, 1, 0, 0.75f})));
}

}  // namespace

// On the first value chip the host blends the fog: a flat primitive's colour, blended by each
// vertex's own weight, between the shading words that make the chip interpolate it.
class HostFogOnVestrane : public FilledPrimitive {
protected:
    AppSetup setup() const override { return {.board = "VESTRANE+setup"}; }
};

TEST_F(HostFogOnVestrane, FlatFilledModesBlendTheirColourWithTheFogColour)
{
    // Linear fog from -2 to 2: at eye distance 0 the weight is one half.
    const float fogColour[4] = {0, 0, 1, 1};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, -2.0f);
    glFogf(GL_FOG_END, 2.0f);
    glFogfv(GL_FOG_COLOR, fogColour);
    glEnable(GL_FOG);
    glShadeModel(GL_FLAT);
    struct Mode {
        GLenum mode;
        uint32_t words;  // of the call, less its four opening and four closing words
        std::vector<std::pair<float, float>> vertices;
    };
    const Mode modes[] = {
        {GL_QUADS, 44 - 8, {{8, 8}, {56, 8}, {56, 56}, {8, 56}}},
        {GL_QUAD_STRIP, 20 * 4 - 26 - 8, {{8, 8}, {8, 56}, {56, 8}, {56, 56}}},
        {GL_POLYGON, 10 * 4 + 4 - 8, {{8, 8}, {56, 8}, {56, 56}, {8, 56}}},
        {GL_TRIANGLE_FAN, 20 * 4 - 26 - 8, {{8, 8}, {56, 8}, {56, 56}, {8, 56}}},
    };
    for (const Mode& m : modes) {
        simClearKernelLogs();
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 0, 0);
        glBegin(m.mode);
        for (auto [x, y] : m.vertices)
            glVertex2f(x, y);
        glEnd();
        finish();
        const std::vector<uint32_t> w = call(0x1DE08230);
        EXPECT_EQ(w.size(), m.words) << m.mode;
        const Screen s = backBuffer();
        for (auto [x, y] : {std::pair{12, 12}, {52, 12}, {52, 52}, {12, 52}})
            EXPECT_THAT(s.at(x, y), IsColor((Rgba{0.5f, 0, 0.5f})))
                << "mode " << m.mode << " at " << x << ", " << y;
    }
}
