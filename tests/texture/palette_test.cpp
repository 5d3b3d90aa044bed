// Texture palettes as an application sets them through the colour-table extension: the limits
// of each chip family, the entries that reach the palette registers and when they do, and the
// shared palette.
#include <cstring>
#include <set>

#include "kernel/kernel.h"
#include "kit/kit.h"

namespace {

constexpr GLenum sharedPalette = 0x81FB;
constexpr GLenum bgraExt = 0x80E1;

using ColorTable = void(STDCALL*)(GLenum, GLenum, GLsizei, GLenum, GLenum, const GLvoid*);
using ColorSubTable = void(STDCALL*)(GLenum, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*);

struct Write {
    uint32_t tag;
    uint32_t value;
    bool operator==(const Write&) const = default;
};

void PrintTo(const Write& w, std::ostream* os)
{
    *os << "{" << w.tag << ", 0x" << std::hex << w.value << "}";
}

// Register writes of the submitted words: tag-value pairs, hold packets and increment packets
// (the palette needs no group packets, which are skipped with their words).
std::vector<Write> decode(const std::vector<uint32_t>& words)
{
    std::vector<Write> out;
    size_t i = 0;
    while (i < words.size()) {
        const uint32_t header = words[i++];
        const uint32_t count = (header >> 16) + 1;
        if ((header & 0x8000u) != 0) {
            i += size_t(__builtin_popcount(header >> 16));
        } else if ((header & 0x4000u) != 0) {
            for (uint32_t k = 0; k < count && i < words.size(); ++k)
                out.push_back({(header & 0x3FFFu) + k, words[i++]});
        } else {
            for (uint32_t k = 0; k < count && i < words.size(); ++k)
                out.push_back({header & 0x3FFFu, words[i++]});
        }
    }
    return out;
}

// The palette register writes submitted since the given submit.
std::vector<Write> paletteWritesSince(size_t first)
{
    finish();
    std::vector<Write> kept;
    const auto& submits = simKernelSubmits();
    for (size_t s = first; s < submits.size(); ++s)
        for (const Write& w : decode(submits[s].words))
            if (w.tag == 152 || w.tag == 153 || (w.tag >= 464 && w.tag < 480))
                kept.push_back(w);
    return kept;
}

size_t submitsSoFar()
{
    finish();
    return simKernelSubmits().size();
}

struct Calls {
    ColorTable table = reinterpret_cast<ColorTable>(wglGetProcAddress("glColorTableEXT"));
    ColorSubTable subTable =
        reinterpret_cast<ColorSubTable>(wglGetProcAddress("glColorSubTableEXT"));
};

class Palette16 : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2"}; }
};

// Chip type 2 takes 16 entries, written to registers 464 on in one increment packet.
TEST_F(Palette16, SixteenEntriesGoToTheirOwnRegisters)
{
    Calls gl;
    std::vector<uint8_t> rgba(32 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i % 2 == 0 ? 0xFF : 0x00);
    gl.table(GL_TEXTURE_2D, GL_RGBA, 32, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    const size_t before = submitsSoFar();
    gl.table(GL_TEXTURE_2D, GL_RGBA, 16, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<Write> expected;
    for (uint32_t i = 0; i < 16; ++i)
        expected.push_back({464 + i, 0x00FF00FFu});
    EXPECT_EQ(paletteWritesSince(before), expected);
}

TEST_F(Palette16, WidthsBelowTwoOrNotPowersOfTwoAndBadEnumsAreRefused)
{
    Calls gl;
    const uint8_t rgb[16 * 3] = {};
    const struct {
        GLenum target, internal;
        GLsizei width;
        GLenum format, type, error;
    } cases[] = {
        {GL_TEXTURE_2D, GL_RGB, 3, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
        {GL_TEXTURE_2D, GL_RGB, 1, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_VALUE},
        {GL_TEXTURE_2D, GL_LUMINANCE, 4, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
        {GL_TEXTURE_2D, GL_RGB, 4, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
        {GL_TEXTURE_2D, GL_RGB, 4, GL_RGB, GL_BITMAP, GL_INVALID_ENUM},
        {0x806F, GL_RGB, 4, GL_RGB, GL_UNSIGNED_BYTE, GL_INVALID_ENUM},
        {GL_PROXY_TEXTURE_2D, GL_RGB, 4, GL_RGB, GL_UNSIGNED_BYTE, GL_NO_ERROR},
    };
    const size_t before = submitsSoFar();
    for (const auto& c : cases) {
        gl.table(c.target, c.internal, c.width, c.format, c.type, rgb);
        EXPECT_EQ(glGetError(), c.error) << c.width << " " << c.internal << " " << c.format;
    }
    // Nothing reached the board, not even for the proxy.
    EXPECT_TRUE(paletteWritesSince(before).empty());
}

class Palette256 : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K4"}; }
};

// The newer core writes the first index to 152 and the entries to 153 in one hold packet, then
// sets 152 back to 0. A luminance table for an RGB palette fills red, green and blue and gives
// alpha 255; components truncate (0.5 gives 127).
TEST_F(Palette256, EntriesGoThroughTheIndexRegister)
{
    Calls gl;
    const float luminance[4] = {0.0f, 0.5f, 1.0f, 0.25f};
    const size_t before = submitsSoFar();
    gl.table(GL_TEXTURE_2D, GL_RGB, 4, GL_LUMINANCE, GL_FLOAT, luminance);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(paletteWritesSince(before), (std::vector<Write>{{152, 0},
                                                              {153, 0xFF000000u},
                                                              {153, 0xFF7F7F7Fu},
                                                              {153, 0xFFFFFFFFu},
                                                              {153, 0xFF3F3F3Fu},
                                                              {152, 0}}));
}

TEST_F(Palette256, ASubTableIsCutAtThePaletteEndAndTakesBgraOrder)
{
    Calls gl;
    std::vector<uint8_t> zeros(256 * 4, 0);
    gl.table(GL_TEXTURE_2D, GL_RGBA, 256, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    std::vector<uint8_t> bgra(10 * 4);
    for (size_t i = 0; i < 10; ++i) {
        bgra[4 * i + 0] = 0x10;  // blue
        bgra[4 * i + 1] = 0x00;
        bgra[4 * i + 2] = 0xFF;  // red
        bgra[4 * i + 3] = uint8_t(i);
    }
    const size_t before = submitsSoFar();
    gl.subTable(GL_TEXTURE_2D, 250, 10, bgraExt, GL_UNSIGNED_BYTE, bgra.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<Write> expected = {{152, 250}};
    for (uint32_t i = 0; i < 6; ++i)
        expected.push_back({153, i << 24 | 0x100000u | 0xFFu});
    expected.push_back({152, 0});
    EXPECT_EQ(paletteWritesSince(before), expected);

    gl.subTable(GL_TEXTURE_2D, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, bgra.data());
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    gl.subTable(GL_TEXTURE_2D, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, bgra.data());
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    gl.subTable(GL_TEXTURE_2D, 0, 1, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, bgra.data());
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // A proxy is bounded by the chip's limit, not by a palette it does not have.
    gl.subTable(GL_PROXY_TEXTURE_2D, 255, 1, GL_RGBA, GL_UNSIGNED_BYTE, bgra.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl.subTable(GL_PROXY_TEXTURE_2D, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, bgra.data());
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
}

// Only the palette in force reaches the registers: the shared one while it is enabled, a
// texture's own while it is not. Enabling the shared palette downloads it.
TEST_F(Palette256, TheSharedPaletteIsInForceWhileEnabled)
{
    Calls gl;
    const uint8_t one[2 * 3] = {1, 2, 3, 4, 5, 6};
    const uint8_t other[2 * 3] = {9, 9, 9, 8, 8, 8};
    gl.table(sharedPalette, GL_RGB, 2, GL_RGB, GL_UNSIGNED_BYTE, one);
    glEnable(sharedPalette);
    size_t before = submitsSoFar();
    gl.table(GL_TEXTURE_2D, GL_RGB, 2, GL_RGB, GL_UNSIGNED_BYTE, other);
    EXPECT_TRUE(paletteWritesSince(before).empty());

    before = submitsSoFar();
    glDisable(sharedPalette);
    glEnable(sharedPalette);
    EXPECT_EQ(paletteWritesSince(before),
              (std::vector<Write>{{152, 0}, {153, 0xFF030201u}, {153, 0xFF060504u}, {152, 0}}));

    before = submitsSoFar();
    gl.table(sharedPalette, GL_RGB, 2, GL_RGB, GL_UNSIGNED_BYTE, other);
    EXPECT_EQ(paletteWritesSince(before),
              (std::vector<Write>{{152, 0}, {153, 0xFF090909u}, {153, 0xFF080808u}, {152, 0}}));
}

// Chip type 1 has no palette: every width is too wide.
class NoPalette : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K1"}; }
};

TEST_F(NoPalette, EveryTableIsRefused)
{
    Calls gl;
    const uint8_t rgb[2 * 3] = {};
    const size_t before = submitsSoFar();
    gl.table(GL_TEXTURE_2D, GL_RGB, 2, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glEnable(sharedPalette);
    EXPECT_TRUE(paletteWritesSince(before).empty());
}

}  // namespace

namespace {

// A colour-index texture brings its own palette to the board when it is bound, while the shared
// palette is off; turning the shared palette off downloads the palette of the texture in use.
TEST_F(Palette256, BindingAnIndexTextureDownloadsItsPalette)
{
    Calls gl;
    const uint8_t mine[2 * 3] = {10, 20, 30, 40, 50, 60};
    const uint8_t indices[2 * 4] = {0, 1, 0, 0, 1, 0, 0, 0};  // rows on 4 bytes
    glBindTexture(GL_TEXTURE_2D, 5);
    gl.table(GL_TEXTURE_2D, GL_RGB, 2, GL_RGB, GL_UNSIGNED_BYTE, mine);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 2, 2, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE,
                 indices);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glBindTexture(GL_TEXTURE_2D, 6);
    const std::vector<Write> own = {{152, 0}, {153, 0xFF1E140Au}, {153, 0xFF3C3228u}, {152, 0}};
    size_t before = submitsSoFar();
    glBindTexture(GL_TEXTURE_2D, 5);
    EXPECT_EQ(paletteWritesSince(before), own);

    // With the texture in use, the shared palette's end brings the texture's palette back.
    glEnable(GL_TEXTURE_2D);
    drawQuad(white);
    glEnable(sharedPalette);
    before = submitsSoFar();
    glDisable(sharedPalette);
    EXPECT_EQ(paletteWritesSince(before), own);
}

}  // namespace

namespace {

using GetColorTable = void(STDCALL*)(GLenum target, GLenum format, GLenum type, GLvoid* table);

// A null table stands for a table of zero pixels: the entries are what zero components give
// after pixel transfer, the same whether the call runs at once or from a list, and never what
// happened to be in memory.
struct NullTableCase {
    const char* name;
    GLenum internal, format, type;
    float redBias;
    bool compiled;
    uint32_t entry;
};

void PrintTo(const NullTableCase& c, std::ostream* os) { *os << c.name; }

class NullTable : public Palette256, public testing::WithParamInterface<NullTableCase> {};

TEST_P(NullTable, GivesTheEntriesOfZeroPixels)
{
    const NullTableCase& c = GetParam();
    Calls gl;
    auto getTable = reinterpret_cast<GetColorTable>(wglGetProcAddress("glGetColorTableEXT"));
    ASSERT_NE(getTable, nullptr);
    glPixelTransferf(GL_RED_BIAS, c.redBias);
    const size_t before = submitsSoFar();
    if (c.compiled) {
        glNewList(1, GL_COMPILE);
        gl.table(GL_TEXTURE_2D, c.internal, 4, c.format, c.type, nullptr);
        glEndList();
        glCallList(1);
    } else {
        gl.table(GL_TEXTURE_2D, c.internal, 4, c.format, c.type, nullptr);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<Write> expected = {{152, 0}};
    for (int i = 0; i < 4; ++i)
        expected.push_back({153, c.entry});
    expected.push_back({152, 0});
    EXPECT_EQ(paletteWritesSince(before), expected);

    // Read back as RGBA bytes: red in the first byte, alpha in the last.
    glPixelTransferf(GL_RED_BIAS, 0.0f);
    uint8_t back[4 * 4];
    memset(back, 0x5A, sizeof back);
    getTable(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (int i = 0; i < 4; ++i) {
        uint32_t got = 0;
        for (int k = 0; k < 4; ++k)
            got |= uint32_t(back[4 * i + k]) << (8 * k);
        EXPECT_EQ(got, c.entry) << "entry " << i;
    }
}

// Entries are R | G << 8 | B << 16 | A << 24, each trunc(component x 255): an RGB palette has
// alpha 255, and a red bias of 0.5 gives red 127.
INSTANTIATE_TEST_SUITE_P(
    Tables, NullTable,
    testing::Values(
        NullTableCase{"RgbaBytes", GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0.0f, false, 0x00000000u},
        NullTableCase{"RgbBytes", GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0.0f, false, 0xFF000000u},
        NullTableCase{"BgraShorts", bgraExt, bgraExt, GL_UNSIGNED_SHORT, 0.0f, false, 0u},
        NullTableCase{"BiasedRed", GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0.5f, false, 0x0000007Fu},
        NullTableCase{"BiasedRedFromAList", GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0.5f, true,
                      0x0000007Fu}),
    [](const testing::TestParamInfo<NullTableCase>& info) { return std::string(info.param.name); });

}  // namespace
