// Textured primitives on the shared core (chip types 10, 12 and 13): the level goes to the model
// board laid out as the driver sends it, the unit and combiner registers tell the board how to
// sample and apply it, and the pixels show the texels. Nearest filtering throughout, so that the
// pixels are exact. Then the register words of the core for cases worked out by hand.
#include <string>
#include <utility>
#include <vector>

#include "kernel/kernel.h"
#include "kit/kit.h"

namespace {

constexpr GLenum texture0Arb = 0x84C0;
using Select = void(STDCALL*)(GLenum);
using Coord2f = void(STDCALL*)(GLenum, GLfloat, GLfloat);

// The machines: the three chip types, the patched layouts and host texture pages.
struct Machine {
    const char* name;
    const char* board;
    bool patch;
    bool hostPages;
};
const Machine machines[] = {
    {"K4", "K4", false, false},          {"VESTRANE4", "VESTRANE4", false, false},
    {"K5", "K5", false, false},          {"K4_patched", "K4", true, false},
    {"K5_hostPages", "K5", false, true}, {"VESTRANE4_patchedHostPages", "VESTRANE4", true, true},
};

void startOn(const Machine& m)
{
    AppSetup setup{.board = m.board, .current = !m.hostPages};
    if (m.patch)
        setup.options.push_back({"OpenGL.V3KXEnableTexturePatch", 1});
    start(setup);
    if (m.hostPages) {
        boardSetRecordWord(16, boardRecordWord(16) | 0x800);
        ASSERT_TRUE(wglMakeCurrent(app().dc, createContext()));
    }
}

class SharedCoreTexture : public MachineTest, public testing::WithParamInterface<Machine> {
protected:
    void SetUp() override { startOn(GetParam()); }
};

std::string machineName(const testing::TestParamInfo<Machine>& info) { return info.param.name; }

void nearest(GLenum target = GL_TEXTURE_2D)
{
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// A quad over the 64 x 64 window with s and t from 0 to 1 (unit 1 too when given).
void drawTexturedWindow(const Rgba& colour, Coord2f unit1 = nullptr)
{
    pixelProjection();
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (const auto& c : corners) {
        glTexCoord2f(c[0], c[1]);
        if (unit1)
            unit1(texture0Arb + 1, c[0], c[1]);
        glVertex2f(64 * c[0], 64 * c[1]);
    }
    glEnd();
    finish();
}

// A 2 x 2 image, row 0 first: red, green, then blue, and white with half alpha.
const GLubyte image[2 * 2 * 4] = {
    0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80,
};

// One internal format and environment over a fragment colour: the colours of texels (0, 0),
// (1, 0) and (1, 1) by the GL rules (luminance and intensity take the red byte, alpha the alpha
// byte; the environment colour is black).
struct ApplyCase {
    const char* what;
    GLint internalFormat;
    GLenum mode;
    Rgba fragment;
    Rgba texel00, texel10, texel11;
};
constexpr float half = 128 / 255.0f;
const ApplyCase applyCases[] = {
    {"ReplaceRgba", GL_RGBA, GL_REPLACE, white, red, green, {1, 1, 1, half}},
    {"ReplaceRgbKeepsFragmentAlpha",
     GL_RGB,
     GL_REPLACE,
     {1, 1, 1, 0.5f},
     {1, 0, 0, 0.5f},
     {0, 1, 0, 0.5f},
     {1, 1, 1, 0.5f}},
    {"ModulateRgba",
     GL_RGBA,
     GL_MODULATE,
     {0.5f, 1, 1, 1},
     {0.5f, 0, 0},
     green,
     {0.5f, 1, 1, half}},
    {"ModulateLuminance",
     GL_LUMINANCE,
     GL_MODULATE,
     {1, 0.5f, 1, 1},
     {1, 0.5f, 1},
     black,
     {1, 0.5f, 1}},
    {"ModulateAlpha", GL_ALPHA, GL_MODULATE, green, green, green, {0, 1, 0, half}},
    {"ReplaceIntensity", GL_INTENSITY, GL_REPLACE, black, white, {0, 0, 0, 0}, white},
    {"ReplaceLuminanceAlpha", GL_LUMINANCE_ALPHA, GL_REPLACE, black, white, black, {1, 1, 1, half}},
    {"DecalRgbaMixesByAlpha", GL_RGBA, GL_DECAL, black, red, green, {half, half, half, 1}},
    {"AddRgb", GL_RGB, GL_ADD, {0, 0.5f, 0, 1}, {1, 0.5f, 0}, green, white},
    {"BlendRgbTowardsBlack", GL_RGB, GL_BLEND, white, {0, 1, 1}, {1, 0, 1}, black},
};

TEST_P(SharedCoreTexture, TexelsShowInTheirSquaresByFormatAndEnvironment)
{
    for (const ApplyCase& c : applyCases) {
        SCOPED_TRACE(c.what);
        nearest();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(c.mode));
        glTexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
        glEnable(GL_TEXTURE_2D);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        drawTexturedWindow(c.fragment);
        // Texel (i, j) covers window pixels 32i .. 32i + 31 across and 32j .. 32j + 31 up.
        const Screen drawnTo = backBuffer();
        for (int at : {3, 16, 28}) {
            EXPECT_THAT(drawnTo.at(at, at), IsColor(c.texel00)) << at;
            EXPECT_THAT(drawnTo.at(at + 32, at), IsColor(c.texel10)) << at;
            EXPECT_THAT(drawnTo.at(at + 32, at + 32), IsColor(c.texel11)) << at;
        }
    }
}

// A level wide enough for the tiles of the patched layout (64 x 32 texels of 4 bytes): every
// texel shows in its place, whatever layout the level takes.
TEST_P(SharedCoreTexture, AWideLevelShowsEveryTexelInPlace)
{
    std::vector<GLubyte> texels(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            GLubyte* t = &texels[size_t(y * 64 + x) * 4];
            t[0] = GLubyte(x * 4);
            t[1] = GLubyte(y * 8);
            t[2] = 0x80;
            t[3] = 0xFF;
        }
    nearest();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glEnable(GL_TEXTURE_2D);
    drawTexturedWindow(white);
    // Texel (x, y) covers pixel x across and pixels 2y, 2y + 1 up.
    const Screen drawnTo = backBuffer();
    int wrong = 0;
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 64; x += 5) {
            const BoardColor p = drawnTo.at(x, 2 * y);
            if (p.r != x * 4 || p.g != y * 8 || p.b != 0x80)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_THAT(drawnTo.at(63, 63), IsColor((Rgba{252 / 255.0f, 248 / 255.0f, half})));
}

// Repeat wraps the coordinates 0 .. 2 into the level twice; clamp holds the last texel.
TEST_P(SharedCoreTexture, WrapsRepeatOrClampTheCoordinates)
{
    nearest();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    pixelProjection();
    auto drawTwice = [] {
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(2, 0);
        glVertex2f(64, 0);
        glTexCoord2f(2, 2);
        glVertex2f(64, 64);
        glTexCoord2f(0, 2);
        glVertex2f(0, 64);
        glEnd();
        finish();
    };
    drawTwice();
    // Each texel now covers 16 x 16 pixels.
    EXPECT_THAT(backBuffer().at(40, 8), IsColor(red));
    EXPECT_THAT(backBuffer().at(56, 8), IsColor(green));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    drawTwice();
    EXPECT_THAT(backBuffer().at(40, 8), IsColor(green));
    EXPECT_THAT(backBuffer().at(56, 56), IsColor((Rgba{1, 1, 1, half})));
}

// Two units: unit 1 modulates what unit 0 made of the fragment.
TEST_P(SharedCoreTexture, TwoUnitsMultiplyTheirTexels)
{
    const Select active = extensionProc<Select>("glActiveTextureARB");
    const Coord2f coord = extensionProc<Coord2f>("glMultiTexCoord2fARB");
    const GLubyte grey[2 * 2 * 4] = {0x80, 0x80, 0x80, 0xFF, 0x80, 0x80, 0x80, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    nearest();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    active(texture0Arb + 1);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    nearest();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
    glEnable(GL_TEXTURE_2D);
    active(texture0Arb);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    drawTexturedWindow(white, coord);
    // Bottom row: unit 0's red and green halved by unit 1's grey; top row as unit 0 gave them.
    EXPECT_THAT(backBuffer().at(16, 16), IsColor((Rgba{half, 0, 0})));
    EXPECT_THAT(backBuffer().at(48, 16), IsColor((Rgba{0, half, 0})));
    EXPECT_THAT(backBuffer().at(16, 48), IsColor(blue));
}

INSTANTIATE_TEST_SUITE_P(Machines, SharedCoreTexture, testing::ValuesIn(machines), machineName);

// Binding or loading a texture of the target not in use overwrites the unit's size and format
// registers; the texture in use is uploaded again before the next triangle, on every family.
class OtherTargetTexture : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override { return {.board = GetParam()}; }
};

TEST_P(OtherTargetTexture, LeavesTheTextureInUseToDraw)
{
    nearest();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    drawTexturedWindow(white);
    ASSERT_THAT(backBuffer().at(16, 48), IsColor(blue));

    // A wide 1D texture of one colour, loaded and bound again while the 2D one draws.
    std::vector<GLubyte> row(64 * 4, 0x40);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_1D, name);
    nearest(GL_TEXTURE_1D);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    glBindTexture(GL_TEXTURE_1D, 0);
    glBindTexture(GL_TEXTURE_1D, name);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    drawTexturedWindow(white);
    EXPECT_THAT(backBuffer().at(16, 48), IsColor(blue));
    EXPECT_THAT(backBuffer().at(48, 16), IsColor(green));
    // With 2D off, the 1D texture draws.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_1D);
    drawTexturedWindow(white);
    EXPECT_THAT(backBuffer().at(16, 48),
                IsColor((Rgba{0x40 / 255.0f, 0x40 / 255.0f, 0x40 / 255.0f, 0x40 / 255.0f})));
    // And back to 2D.
    glDisable(GL_TEXTURE_1D);
    glEnable(GL_TEXTURE_2D);
    drawTexturedWindow(white);
    EXPECT_THAT(backBuffer().at(16, 48), IsColor(blue));
}

INSTANTIATE_TEST_SUITE_P(Boards, OtherTargetTexture,
                         testing::Values("K2", "K3", "VESTRANE2", "K4", "VESTRANE4", "K5"));

// A GL_ALPHA level of an RGBA image takes the image's alpha (not its red) on the older chips
// too: modulated over green, texel (0, 0) keeps full alpha and texel (1, 1) halves it.
using AlphaLevel = OtherTargetTexture;
TEST_P(AlphaLevel, TakesTheAlphaOfTheImage)
{
    nearest();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    drawTexturedWindow(green);
    EXPECT_THAT(backBuffer().at(16, 16), IsColor(green));
    EXPECT_THAT(backBuffer().at(48, 48), IsColor((Rgba{0, 1, 0, half})));
    // Texel (1, 0) has red 0 and alpha 255.
    EXPECT_THAT(backBuffer().at(48, 16), IsColor(green));
}

INSTANTIATE_TEST_SUITE_P(Boards, AlphaLevel, testing::Values("K3", "VESTRANE2", "K4"));

}  // namespace

namespace {

uint32_t boardRegister(uint32_t tag)
{
    finish();
    return simKernelRegister(simKernelContexts().back(), tag);
}

// The register writes of the submitted words since the given submit: tag-value pairs, the words
// of increment and hold packets under their registers, each packet's header alongside.
struct Write {
    uint32_t header, tag, value;
};
std::vector<Write> writesSince(size_t first)
{
    finish();
    std::vector<Write> out;
    const auto& submits = simKernelSubmits();
    for (size_t s = first; s < submits.size(); ++s) {
        const std::vector<uint32_t>& w = submits[s].words;
        for (size_t i = 0; i < w.size();) {
            const uint32_t header = w[i++];
            const uint32_t count = (header >> 16) + 1;
            if ((header & 0x8000u) != 0) {
                i += size_t(__builtin_popcount(header >> 16));
                continue;
            }
            const bool increment = (header & 0x4000u) != 0;
            if (!increment && count == 1) {
                // A pair.
                if (i < w.size())
                    out.push_back({header, header & 0x3FFFu, w[i++]});
                continue;
            }
            for (uint32_t k = 0; k < count && i < w.size(); ++k)
                out.push_back({header, (header & 0x3FFFu) + (increment ? k : 0), w[i++]});
        }
    }
    return out;
}

size_t submitsSoFar()
{
    finish();
    return simKernelSubmits().size();
}

class SharedCoreRegisters : public MachineTest {};

// With the patched layouts, a 64 x 32 RGBA level 0 sends the width words of its seven levels in
// one increment packet at register 176: widths 64 .. 2 (at least 2), tiles (layout 2) while a row
// holds more than 128 bytes and the level at least 32 rows, else patches (layout 3).
TEST_F(SharedCoreRegisters, WidthWordsOfAPatchedLevel)
{
    start({.board = "K4", .options = {{"OpenGL.V3KXEnableTexturePatch", 1}}});
    const size_t first = submitsSoFar();
    static GLubyte big[64 * 32 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, big);
    std::vector<uint32_t> low;
    for (const Write& w : writesSince(first))
        if (w.header == 0x000640B0u)
            low.push_back(w.value & 0xFFFFu);
    EXPECT_EQ(low, (std::vector<uint32_t>{0x4040, 0x6020, 0x6010, 0x6008, 0x6004, 0x6002, 0x6002}));
}

// The combiner words of unit 0 by environment and base format, masked to the five fields: F1 in
// bits 1-4, F2 in 6-9, F3 in 11-13, F4 in 15-16, F5 in 17-20.
TEST_F(SharedCoreRegisters, CombinerWordsByEnvironmentAndFormat)
{
    struct Case {
        const char* what;
        GLint internalFormat;
        GLenum mode;
        uint32_t colour, alpha;
    };
    auto word = [](uint32_t f1, uint32_t f2, uint32_t f3, uint32_t f4, uint32_t f5) {
        return f1 << 1 | f2 << 6 | f3 << 11 | f4 << 15 | f5 << 17;
    };
    const Case cases[] = {
        // Modulate RGBA: colour fragment times texel (2, 6, multiply 4), alpha likewise (3, 7).
        {"ModulateRgba", GL_RGBA, GL_MODULATE, word(2, 6, 0, 2, 4), word(3, 7, 0, 2, 4)},
        // Replace alpha: the colour is kept (F4 2, F5 0), the alpha passes the texel (F4 3).
        {"ReplaceAlpha", GL_ALPHA, GL_REPLACE, word(2, 6, 0, 2, 0), word(3, 7, 0, 3, 0)},
        // Decal RGB passes the texel colour (F4 3, F5 0) and keeps the alpha.
        {"DecalRgb", GL_RGB, GL_DECAL, word(2, 6, 3, 3, 0), word(3, 7, 0, 2, 0)},
        // Blend intensity mixes towards the environment colour and alpha by the texel.
        {"BlendIntensity", GL_INTENSITY, GL_BLEND, word(2, 4, 5, 2, 5), word(3, 5, 3, 2, 5)},
        // Add luminance: colour added, alpha kept.
        {"AddLuminance", GL_LUMINANCE, GL_ADD, word(2, 6, 0, 2, 1), word(3, 7, 0, 2, 0)},
    };
    start({.board = "VESTRANE4"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glTexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(c.mode));
        drawTexturedWindow(white);
        EXPECT_EQ(boardRegister(1633) & 0x1FFFFE, c.colour);
        EXPECT_EQ(boardRegister(1634) & 0x1FFFFE, c.alpha);
    }
    // Check of the issue: GL_MODULATE on an RGBA texture in unit 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    drawTexturedWindow(white);
    EXPECT_EQ(boardRegister(1633) & 0x1FFFFE, 0x090184u);
    EXPECT_EQ(boardRegister(1634) & 0x1FFFFE, 0x0901C6u);
}

// Wrap and filter fields: GL_CLAMP_TO_EDGE is 0 in register 112 and 3 in the level register;
// unit 0 alone with a mipmap filter selects levels (112 bits 7 and 8, 1639 bit 20).
TEST_F(SharedCoreRegisters, WrapAndFilterFieldsOfUnit0)
{
    start({.board = "VESTRANE4"});
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    drawTexturedWindow(white);
    const uint32_t r112 = boardRegister(112), r1639 = boardRegister(1639);
    EXPECT_EQ(r112 >> 1 & 15, 0u | 1u << 2);  // wrap S 0, wrap T 1
    EXPECT_EQ(r1639 >> 10 & 15, 3u | 1u << 2);
    EXPECT_EQ(r1639 >> 15 & 15, 1u | 4u << 1);  // magnification 1, minification 4
    EXPECT_EQ(r112 & (3u << 7), 3u << 7);
    EXPECT_EQ(r1639 & (1u << 20), 1u << 20);
    // Chip type 12 also keeps in 747 bit 6 that neither wrap clamps: sent with the filter.
    EXPECT_EQ(boardRegister(747) & (1u << 6), 0u);
    // A wrap change alone keeps 747 in the copy; the next filter change sends it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    EXPECT_EQ(boardRegister(747) & (1u << 6), 0u);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    EXPECT_EQ(boardRegister(747) & (1u << 6), 1u << 6);
}

// Unit 1 alone with a mipmap filter takes the base filter (1 linear, 0 nearest) and does not
// select levels; with unit 0 also on, GL_LINEAR_MIPMAP_LINEAR on unit 0 becomes 4 and selects.
TEST_F(SharedCoreRegisters, PerUnitFilterWords)
{
    start({.board = "K5"});
    const Select active = extensionProc<Select>("glActiveTextureARB");
    active(texture0Arb + 1);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    const std::pair<GLenum, uint32_t> unit1Alone[] = {
        {GL_LINEAR_MIPMAP_LINEAR, 1},
        {GL_NEAREST_MIPMAP_NEAREST, 0},
        {GL_LINEAR_MIPMAP_NEAREST, 1},
        {GL_NEAREST_MIPMAP_LINEAR, 0},
    };
    for (const auto& [filter, code] : unit1Alone) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
        drawTexturedWindow(white);
        const uint32_t r1640 = boardRegister(1640);
        EXPECT_EQ(r1640 >> 16 & 7, code) << filter;
        EXPECT_EQ(r1640 & (1u << 20), 0u) << filter;
    }
    active(texture0Arb);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glEnable(GL_TEXTURE_2D);
    drawTexturedWindow(white);
    const uint32_t r1639 = boardRegister(1639);
    EXPECT_EQ(r1639 >> 16 & 7, 4u);
    EXPECT_EQ(r1639 & (1u << 20), 1u << 20);
}

// Unit 1 has four level address registers (172 .. 175); the addresses of its deeper levels must
// not land in the registers that follow, which hold unit 0's level width words.
TEST_F(SharedCoreRegisters, Unit1DeepLevelAddressesStayInItsRegisters)
{
    start({.board = "K5"});
    const Select active = extensionProc<Select>("glActiveTextureARB");
    static GLubyte texels[64 * 64 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    const uint32_t widthWord = boardRegister(176);
    ASSERT_EQ(widthWord & 0xFFF, 64u);
    active(texture0Arb + 1);
    const size_t first = submitsSoFar();
    for (int level = 0, side = 64; side >= 1; ++level, side /= 2)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels);
    int outside = 0;
    for (const Write& w : writesSince(first))
        if (w.tag >= 176 && w.tag < 188)
            ++outside;
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(boardRegister(176), widthWord);
}

// A popped texture environment reaches both units' combiner words.
TEST_F(SharedCoreRegisters, PoppedEnvironmentReachesBothUnits)
{
    start({.board = "K4"});
    const Select active = extensionProc<Select>("glActiveTextureARB");
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    active(texture0Arb + 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    active(texture0Arb);
    drawTexturedWindow(white);
    const uint32_t before = boardRegister(1635) & 0x1FFFFE;
    glPushAttrib(GL_TEXTURE_BIT);
    active(texture0Arb + 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    active(texture0Arb);
    ASSERT_NE(boardRegister(1635) & 0x1FFFFE, before);
    glPopAttrib();
    drawTexturedWindow(white);
    EXPECT_EQ(boardRegister(1635) & 0x1FFFFE, before);
    // Unit 1 adds: F5 1 in its colour word, from the previous stage (F1 0) and its texel (F2 8).
    EXPECT_EQ(before, 0u << 1 | 8u << 6 | 2u << 15 | 1u << 17);
}

// A popped or copied environment of the active unit is in its combiner words on every chip of the
// shared core, with and without the coprocessor, before anything is drawn again.
class RestoredEnvironment : public MachineTest, public testing::WithParamInterface<const char*> {};

TEST_P(RestoredEnvironment, APopReachesTheActiveUnitsCombinerWords)
{
    start({.board = GetParam()});
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    drawTexturedWindow(white);
    // Modulate RGBA: F1 2, F2 6, F4 2, F5 4 in colour and 3, 7, 2, 4 in alpha.
    constexpr uint32_t modulateColour = 0x090184u, modulateAlpha = 0x0901C6u;
    ASSERT_EQ(boardRegister(1633) & 0x1FFFFE, modulateColour);
    glPushAttrib(GL_TEXTURE_BIT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    drawTexturedWindow(white);
    ASSERT_NE(boardRegister(1633) & 0x1FFFFE, modulateColour);
    glPopAttrib();
    EXPECT_EQ(boardRegister(1633) & 0x1FFFFE, modulateColour);
    EXPECT_EQ(boardRegister(1634) & 0x1FFFFE, modulateAlpha);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The copy's words are those the destination sends when it sets the same environment itself.
TEST_P(RestoredEnvironment, ACopyReachesTheDestinationsCombinerWords)
{
    start({.board = GetParam()});
    const HGLRC source = app().context;
    glEnable(GL_TEXTURE_2D);  // the group holds the unit's enables too
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    // The destination is attached last, so its registers are the ones read.
    const HGLRC destination = createContext();
    ASSERT_NE(destination, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, destination));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    drawTexturedWindow(white);
    const uint32_t add = boardRegister(1633) & 0x1FFFFE;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    drawTexturedWindow(white);
    ASSERT_NE(boardRegister(1633) & 0x1FFFFE, add);
    ASSERT_TRUE(wglCopyContext(source, destination, GL_TEXTURE_BIT));
    EXPECT_EQ(boardRegister(1633) & 0x1FFFFE, add);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_ADD);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Boards, RestoredEnvironment,
                         testing::Values("K4", "VESTRANE4", "K5", "K4+orbex", "VESTRANE4+orbex",
                                         "K5+orbex"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '+')
                                     c = '_';
                             return name;
                         });

// Chip type 1 writes no texture register: when its texture in use changes, the kernel is told
// which texture its triangles take (the default 2D object holds handle 1, a named one more).
TEST_F(SharedCoreRegisters, ChipType1NamesEachTextureInUseToTheKernel)
{
    start({.board = "K1"});
    auto selections = [] {
        finish();
        std::vector<uint32_t> handles;
        for (const KernelRequest& r : simKernelRequests())
            if (r.command == 0x86 && r.words.size() > 6)
                handles.push_back(r.words[6]);
        return handles;
    };
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    drawTexturedWindow(white);
    ASSERT_FALSE(selections().empty());
    EXPECT_EQ(selections().back(), 1u);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_2D, name);
    drawTexturedWindow(white);
    const std::vector<uint32_t> handles = selections();
    ASSERT_GE(handles.size(), 2u);
    EXPECT_EQ(handles[handles.size() - 2], 1u);
    EXPECT_GT(handles.back(), 1u);
}

}  // namespace
