// Framebuffer pixel words: the colour format codes, packing a colour word per format, reading
// words back into bytes.
#include <gtest/gtest.h>

#include <cstdint>

#include "context/config.h"
#include "hw/pixel_formats.h"
#include "hw/registers.h"
#include "raster/color_pack.h"

namespace {

constexpr uint32_t format(uint32_t code, bool rgb565 = false)
{
    return (code << 2) | (rgb565 ? 1u << 16 : 0u);
}

struct PackCase {
    const char* name;
    int32_t chip;
    uint32_t formatWord;
    bool colorIndex;
    uint32_t colorWord;  // 0xAABBGGRR
    uint32_t pixel;
    uint32_t second;
};

// Colour words are 0xAABBGGRR; the expected words follow the bit positions of each format.
const PackCase packCases[] = {
    // 8-8-8-8: alpha 24-31, red 16-23, green 8-15, blue 0-7, both words alike.
    {"older 8888", ChipK2, format(0), false, 0x80402010, 0x80102040, 0x80102040},
    {"newer 8888", ChipV3KX, format(0), false, 0x80402010, 0x80102040, 0x80102040},
    // 5-6-5 of red 0xff, green 0x80, blue 0: (31 << 11) | (32 << 5) = 0xfc00.
    {"older 565 code 1", ChipK2, format(1, true), false, 0x000080ff, 0xfc00fc00, 0xfc000000},
    {"older 565 code 0", ChipK3, format(0, true), false, 0x000080ff, 0xfc00fc00, 0xfc000000},
    {"newer 565", ChipK5, format(3), false, 0x000080ff, 0xfc00fc00, 0xfc000000},
    // 5-5-5 of red 0xff, green 0x80, blue 0x08: (31 << 10) | (16 << 5) | 1 = 0x7e01; the second
    // word is the alpha byte.
    {"older 555", ChipK2, format(1), false, 0x7f0880ff, 0x7e017e01, 0x7f},
    {"older 555 code 13", ChipVestrane, format(13), false, 0x7f0880ff, 0x7e017e01, 0x7f},
    // 1-5-5-5 of the newer core keeps alpha's top bit.
    {"newer 1555 alpha set", ChipV3KX, format(2), false, 0x800000ff, 0xfc00fc00, 0xfc00},
    {"newer 1555 alpha clear", ChipV3KX, format(2), false, 0x7f0000ff, 0x7c007c00, 0x7c00},
    // 4-4-4-4 of 0xf0c08040: alpha f, blue c, green 8, red 4 in the low nibbles; the pixel word
    // repeats each nibble in the high nibble of its byte.
    {"older 4444 code 3", ChipK2, format(3), false, 0xf0c08040, 0xff4488cc, 0x0f04080c},
    {"older 4444 code 4", ChipK2, format(4), false, 0xf0c08040, 0xff4488cc, 0x0f04080c},
    {"newer 4444", ChipVestrane4, format(1), false, 0xf0c08040, 0xff4488cc, 0x0f04080c},
    // 3-3-2 of red 0xff, green 0, blue 0xff: 7 | (0 << 3) | (3 << 6) = 0xc7 in every byte.
    {"older 332", ChipK2, format(5), false, 0x00ff00ff, 0xc7c7c7c7, 0xc7c7c7c7},
    {"newer 332", ChipV3KX, format(4), false, 0x00ff00ff, 0xc7c7c7c7, 0xc7c7c7c7},
    // Colour index and codes without a packing pass the word through, the alpha byte second.
    {"colour index", ChipK2, format(14), true, 0x12345678, 0x12345678, 0x12},
    {"older code 9", ChipK2, format(9), false, 0x12345678, 0x12345678, 0x12},
    {"newer code 15", ChipV3KX, format(15), false, 0x12345678, 0x12345678, 0x12},
};

TEST(PixelWords, PackEveryFormat)
{
    for (const PackCase& c : packCases) {
        const PixelWordPair got = packColorWord(c.chip, c.formatWord, c.colorIndex, c.colorWord);
        EXPECT_EQ(got.pixel, c.pixel) << c.name;
        EXPECT_EQ(got.second, c.second) << c.name;
    }
}

struct UnpackCase {
    const char* name;
    UnpackPixelProc proc;
    uint32_t word;
    UnpackedPixel expected;
};

const UnpackCase unpackCases[] = {
    {"8888", __ZIRCAUnpackPixel8888, 0x80102040, {0x10, 0x20, 0x40, 0x80}},
    {"888 ignores alpha", __ZIRCAUnpackPixel888, 0x80102040, {0x10, 0x20, 0x40, 255}},
    // A 5-bit 31 becomes 248: no low bits are filled in.
    {"555 white", __ZIRCAUnpackPixel555, 0x7fff, {248, 248, 248, 255}},
    {"1555 alpha bit", __ZIRCAUnpackPixel1555, 0x8000, {0, 0, 0, 255}},
    {"1555 no alpha bit", __ZIRCAUnpackPixel1555, 0x7fff, {248, 248, 248, 0}},
    // The unpack tests the whole word: a pixel repeated in both halves counts as above 32767.
    {"1555 whole word", __ZIRCAUnpackPixel1555, 0x7c007c00, {248, 0, 0, 255}},
    {"565 red", __ZIRCAUnpackPixel565, 0xf800, {248, 0, 0, 255}},
    {"565 green", __ZIRCAUnpackPixel565, 0x07e0, {0, 252, 0, 255}},
    {"4444", __ZIRCAUnpackPixel4444, 0x0f0a0503, {0xa0, 0x50, 0x30, 0xf0}},
    {"444", __ZIRCAUnpackPixel444, 0x0f0a0503, {0xa0, 0x50, 0x30, 255}},
    {"332", __ZIRCAUnpackPixel332, 0xc7, {0xe0, 0, 0xc0, 255}},
};

TEST(PixelWords, UnpackShiftsEachChannelToTheTopOfItsByte)
{
    for (const UnpackCase& c : unpackCases) {
        const UnpackedPixel p = c.proc(c.word);
        EXPECT_EQ(p.red, c.expected.red) << c.name;
        EXPECT_EQ(p.green, c.expected.green) << c.name;
        EXPECT_EQ(p.blue, c.expected.blue) << c.name;
        EXPECT_EQ(p.alpha, c.expected.alpha) << c.name;
    }
}

TEST(PixelWords, SpansWriteRgbOrBgrWithOrWithoutAlpha)
{
    const uint32_t words[2] = {0x80102040, 0x01aabbcc};
    uint8_t rgba[8] = {};
    __ZIRCAConvertSpan8888ToRGBA(rgba, words, 2, 0);
    EXPECT_EQ((std::vector<uint8_t>(rgba, rgba + 8)),
              (std::vector<uint8_t>{0x10, 0x20, 0x40, 0x80, 0xaa, 0xbb, 0xcc, 0x01}));
    __ZIRCAConvertSpan8888OpaqueToRGBA(rgba, words, 2, 1);
    EXPECT_EQ((std::vector<uint8_t>(rgba, rgba + 8)),
              (std::vector<uint8_t>{0x40, 0x20, 0x10, 255, 0xcc, 0xbb, 0xaa, 255}));
    uint8_t rgb[6] = {};
    __ZIRCAConvertSpan888ToRGB(rgb, words, 2, 1);
    EXPECT_EQ((std::vector<uint8_t>(rgb, rgb + 6)),
              (std::vector<uint8_t>{0x40, 0x20, 0x10, 0xcc, 0xbb, 0xaa}));
    // The 1-5-5-5 span reads bit 15 alone; the 3-3-2 span reads the low byte alone.
    const uint32_t halves[1] = {0x7c007c00};
    __ZIRCAConvertSpan1555ToRGBA(rgba, halves, 1, 0);
    EXPECT_EQ(rgba[0], 248);
    EXPECT_EQ(rgba[3], 0);
    const uint32_t bytes[1] = {0xffffff07};
    __ZIRCAConvertSpan332ToRGB(rgb, bytes, 1, 0);
    EXPECT_EQ((std::vector<uint8_t>(rgb, rgb + 3)), (std::vector<uint8_t>{0xe0, 0, 0}));
}

struct CodeCase {
    const char* name;
    OlderFormatQuery query;
    uint32_t code;
    bool rgb565;
};

OlderFormatQuery rgb(int32_t chip, uint32_t r, uint32_t g, uint32_t b, bool doubled = false,
                     uint32_t accessMode = 0, uint32_t boardBits = 32)
{
    return {chip, false, r + g + b, r, g, b, doubled, accessMode, boardBits};
}

OlderFormatQuery index(uint32_t bits) { return {ChipK2, true, bits, 0, 0, 0, false, 0, 32}; }

const CodeCase codeCases[] = {
    {"index 8", index(8), 14, false},
    {"index 4", index(4), 15, false},
    {"888", rgb(ChipK2, 8, 8, 8), 0, false},
    {"565", rgb(ChipK2, 5, 6, 5), 1, true},
    {"565 on a 16-bit board", rgb(ChipK2, 5, 6, 5, false, 0, 16), 0, true},
    {"555 on type 4", rgb(ChipVestrane, 5, 5, 5), 13, false},
    {"555 on type 7, 16-bit board", rgb(ChipVestrane2, 5, 5, 5, false, 0, 16), 1, false},
    {"555 on type 2", rgb(ChipK2, 5, 5, 5), 1, false},
    {"444 access 4 double", rgb(ChipK2, 4, 4, 4, true, 4), 4, false},
    {"444 access 4 single", rgb(ChipK2, 4, 4, 4, false, 4), 3, false},
    {"444 access 8", rgb(ChipK2, 4, 4, 4, true, 8), 3, false},
    {"444 16-bit board", rgb(ChipK2, 4, 4, 4, false, 0, 16), 2, false},
    {"444", rgb(ChipK2, 4, 4, 4), 4, false},
    {"332", rgb(ChipK2, 3, 3, 2), 5, false},
    {"121 single", rgb(ChipK2, 1, 2, 1), 7, false},
    {"121 double", rgb(ChipK2, 1, 2, 1, true), 8, false},
    {"other", rgb(ChipK2, 6, 6, 6), 2, false},
};

TEST(PixelWords, OlderChipsChooseTheirColourFormatCode)
{
    for (const CodeCase& c : codeCases) {
        const FormatCode got = olderColorFormatCode(c.query);
        EXPECT_EQ(got.code, c.code) << c.name;
        EXPECT_EQ(got.rgb565, c.rgb565) << c.name;
    }
}

TEST(PixelWords, NewerCoreCodesAndTheirProcedures)
{
    EXPECT_EQ(v3kxColorFormatCode(false, 8, 8, 8), 0u);
    EXPECT_EQ(v3kxColorFormatCode(false, 4, 4, 4), 1u);
    EXPECT_EQ(v3kxColorFormatCode(false, 5, 5, 5), 2u);
    EXPECT_EQ(v3kxColorFormatCode(false, 5, 6, 5), 3u);
    EXPECT_EQ(v3kxColorFormatCode(false, 3, 3, 2), 4u);
    EXPECT_EQ(v3kxColorFormatCode(true, 8, 8, 8), 15u);
    EXPECT_EQ(v3kxColorFormatCode(false, 6, 6, 6), 0u);

    // 5-5-5 without alpha bits reads pixels as 5-5-5 but spans through the 1-5-5-5 converter.
    const PixelFormatProcs p = pixelFormatProcsFor(ChipV3KX, format(2), false);
    EXPECT_EQ(p.unpackPixel, &__ZIRCAUnpackPixel555);
    EXPECT_EQ(p.spanToRGBA, &__ZIRCAConvertSpan1555ToRGBA);
    EXPECT_EQ(p.spanToRGB, &__ZIRCAConvertSpan555ToRGB);
    // 4-4-4-4 without alpha bits reads alpha 255 whatever the word holds above the colour.
    for (int32_t chip : {ChipV3KX, ChipK2}) {
        const uint32_t code = isV3KXCore(chip) ? 1 : 4;
        const UnpackedPixel opaque =
            pixelFormatProcsFor(chip, format(code), false).unpackPixel(0x000a0b0cu);
        EXPECT_EQ(opaque.alpha, 255u) << chip;
        EXPECT_EQ(opaque.red, 0xa0u) << chip;
        EXPECT_EQ(pixelFormatProcsFor(chip, format(code), true).unpackPixel(0x0f0a0b0cu).alpha,
                  0xf0u)
            << chip;
    }
    // Older chips: bit 16 makes codes 0 and 1 the 5-6-5 layout; code 13 is 1-5-5-5.
    EXPECT_EQ(pixelFormatProcsFor(ChipK2, format(1, true), false).unpackPixel,
              &__ZIRCAUnpackPixel565);
    EXPECT_EQ(pixelFormatProcsFor(ChipK2, format(1), false).spanToRGBA,
              &__ZIRCAConvertSpan555ToRGBA);
    EXPECT_EQ(pixelFormatProcsFor(ChipVestrane, format(1), true).unpackPixel,
              &__ZIRCAUnpackPixel1555);
    EXPECT_EQ(pixelFormatProcsFor(ChipK3, format(13), false).unpackPixel, &__ZIRCAUnpackPixel1555);
    EXPECT_EQ(pixelFormatProcsFor(ChipK2, format(6), false).unpackPixel, &__ZIRCAUnpackPixel332);
    EXPECT_EQ(pixelFormatProcsFor(ChipK2, format(10), true).unpackPixel, &__ZIRCAUnpackPixel8888);
}

TEST(PixelWords, ColourFormatWordIsFinishedForTheChip)
{
    const uint32_t w = finishColorFormatWord(0x3c0 | format(4), false, true);
    EXPECT_EQ(w, format(4) | (1u << 10) | 2u | 1u);  // bits 6-9 cleared, 10 set, dither, bit 0
    EXPECT_EQ(finishColorFormatWord(format(4) | (1u << 10), true, false), format(4) | 1u);
}

TEST(ColourBytes, ConvertByTheBitPattern)
{
    EXPECT_EQ(__ZIRCAFloatToByte(0.5f), 128u);
    EXPECT_EQ(__ZIRCAFloatToByte(0.25f), 64u);
    EXPECT_EQ(__ZIRCAFloatToByte(1.0f / 256.0f), 1u);
    EXPECT_EQ(__ZIRCAFloatToByte(0.0039f), 0u);
    EXPECT_EQ(__ZIRCAFloatToByte(0.999f), 255u);
    EXPECT_EQ(__ZIRCAFloatToByte(1.0f), 255u);
    EXPECT_EQ(__ZIRCAFloatToByte(2.0f), 255u);
    EXPECT_EQ(__ZIRCAFloatToByte(-0.0f), 0u);
    EXPECT_EQ(__ZIRCAFloatToByte(-0.5f), 0u);
    EXPECT_EQ(__ZIRCAPackColorRGB(1.0f, 0.5f, 0.0f, 0.3f), 0xff0080ffu);
    EXPECT_EQ(__ZIRCAPackColorRGBA(0.0f, 0.0f, 0.0f, 0.5f), 0x80000000u);
}

TEST(IndexWords, PackRepeatsTheLowByteAndUnpackPicksOne)
{
    EXPECT_EQ(__ZIRCAPackIndex8(0.5f), 0x7f7f7f7fu);  // 127.5 truncated
    EXPECT_EQ(__ZIRCAPackIndex8(2.0f), 0xfefefefeu);  // 510: its low byte
    // Negative: truncated toward zero, then the low byte (-255 is ...FF01, -127.5 is ...FF81).
    EXPECT_EQ(__ZIRCAPackIndex8(-1.0f), 0x01010101u);
    EXPECT_EQ(__ZIRCAPackIndex8(-0.5f), 0x81818181u);
    EXPECT_EQ(__ZIRCAPackIndex8(-1.0f / 512), 0u);  // -0.498 truncates to 0
    EXPECT_EQ(__ZIRCAUnpackIndexLow8(0x11223344), 0x44u);
    EXPECT_EQ(__ZIRCAUnpackIndexHigh8(0x11223344), 0x11u);
}

}  // namespace
