// The image rescaler: the exact halving, the box filter, the passes in and out of the working
// image for each type, and its refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pixel/image_scale.h"
#include "stand_ins.h"

using testing::ElementsAre;

namespace {

int32_t scale(PixelUnit& unit, GLenum format, GLint wIn, GLint hIn, GLenum typeIn, const void* in,
              GLint wOut, GLint hOut, GLenum typeOut, void* out)
{
    const PixelStoreMode tight = __glTightLayout();
    return __glScaleImage(unit.ctx(), format, wIn, hIn, typeIn, in, wOut, hOut, typeOut, out, tight,
                          tight);
}

TEST(ImageScale, HalvingAveragesEachBlockWithRounding)
{
    PixelUnit unit;
    // 4 x 4 RGBA: the top-left block's red bytes are 255, 255, 255, 0.
    std::vector<uint8_t> in(4 * 4 * 4, 0);
    const auto at = [&](size_t x, size_t y, size_t c) -> uint8_t& {
        return in[(y * 4 + x) * 4 + c];
    };
    at(0, 0, 0) = 255;
    at(1, 0, 0) = 255;
    at(0, 1, 0) = 255;
    at(2, 2, 1) = 10;  // one green of the last block: (2570 + 2) >> 2 = 643, high byte 2
    std::vector<uint8_t> out(2 * 2 * 4, 0xEE);
    ASSERT_EQ(
        scale(unit, GL_RGBA, 4, 4, GL_UNSIGNED_BYTE, in.data(), 2, 2, GL_UNSIGNED_BYTE, out.data()),
        0);
    // (3 x 65535 + 0 + 2) >> 2 = 49151, written back as its high byte 191.
    EXPECT_EQ(out[0], 191);
    EXPECT_EQ(out[(1 * 2 + 1) * 4 + 1], 2);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(standIns.liveBlocks, int(pixelMapCount));  // both working images were freed
}

TEST(ImageScale, TheBoxFilterTakesTheMeanOfWhatItCovers)
{
    PixelUnit unit;
    const uint16_t three[3] = {100, 200, 600};
    uint16_t one[1] = {};
    ASSERT_EQ(
        scale(unit, GL_LUMINANCE, 3, 1, GL_UNSIGNED_SHORT, three, 1, 1, GL_UNSIGNED_SHORT, one), 0);
    EXPECT_EQ(one[0], 300);

    // Enlarging copies the one pixel into every output: each box wraps inside it.
    const uint8_t pixel[3] = {10, 20, 30};
    std::vector<uint8_t> four(2 * 2 * 3);
    ASSERT_EQ(
        scale(unit, GL_RGB, 1, 1, GL_UNSIGNED_BYTE, pixel, 2, 2, GL_UNSIGNED_BYTE, four.data()), 0);
    EXPECT_THAT(four, ElementsAre(10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30));

    // 2 x 1 to 3 x 1: the middle output straddles both inputs half and half; the first reaches
    // a sixth of a pixel past the left edge and takes that much of the last input.
    const uint16_t two[2] = {1000, 2000};
    uint16_t wide[3] = {};
    ASSERT_EQ(scale(unit, GL_ALPHA, 2, 1, GL_UNSIGNED_SHORT, two, 3, 1, GL_UNSIGNED_SHORT, wide),
              0);
    EXPECT_EQ(wide[1], 1500);
    EXPECT_EQ(wide[0], 1166);  // (2000 x 1/6 + 1000 x 5/6) truncated
}

TEST(ImageScale, IndicesKeepTheirValuesAndTruncate)
{
    PixelUnit unit;
    const uint8_t indices[3] = {3, 4, 4};
    uint8_t out[1] = {};
    ASSERT_EQ(
        scale(unit, GL_COLOR_INDEX, 3, 1, GL_UNSIGNED_BYTE, indices, 1, 1, GL_UNSIGNED_BYTE, out),
        0);
    EXPECT_EQ(out[0], 3);  // 11 / 3 truncated
    const float floats[4] = {7.9f, 7.0f, 7.0f, 7.0f};
    GLint big[1] = {};
    ASSERT_EQ(scale(unit, GL_STENCIL_INDEX, 2, 2, GL_FLOAT, floats, 1, 1, GL_INT, big), 0);
    EXPECT_EQ(big[0], 7);
}

struct TypeCase {
    GLenum type;
    std::vector<uint8_t> element;  // one element in that type
    uint16_t working;              // its value in the working image
};

template <typename T>
std::vector<uint8_t> bytesOf(T v)
{
    std::vector<uint8_t> b(sizeof(T));
    memcpy(b.data(), &v, sizeof(T));
    return b;
}

// Each type into the working image and back out as unsigned shorts, which show the working
// value itself; negative and out-of-range values are limited, not wrapped.
TEST(ImageScale, EachTypeEntersTheWorkingImageByItsRule)
{
    PixelUnit unit;
    const TypeCase cases[] = {
        {GL_UNSIGNED_BYTE, {0x80}, 0x8080},
        {GL_BYTE, {100}, 51600},
        {GL_BYTE, {0xFF}, 0},  // -1 stays dark
        {GL_SHORT, bytesOf<int16_t>(1000), 2000},
        {GL_SHORT, bytesOf<int16_t>(-5), 0},
        {GL_UNSIGNED_INT, bytesOf<uint32_t>(0x12345678u), 0x1234},
        {GL_INT, bytesOf<int32_t>(0x40000000), 0x8000},
        {GL_INT, bytesOf<int32_t>(-65536), 0},
        {GL_FLOAT, bytesOf<float>(0.5f), 32767},
        {GL_FLOAT, bytesOf<float>(1.5f), 65535},
        {GL_FLOAT, bytesOf<float>(-0.5f), 0},
    };
    for (const TypeCase& c : cases) {
        uint16_t out[1] = {};
        ASSERT_EQ(scale(unit, GL_RED, 1, 1, c.type, c.element.data(), 1, 1, GL_UNSIGNED_SHORT, out),
                  0);
        EXPECT_EQ(out[0], c.working) << std::hex << c.type;
    }
}

struct OutCase {
    GLenum type;
    std::vector<uint8_t> element;  // 0xC000 written out in that type
};

TEST(ImageScale, EachTypeLeavesTheWorkingImageByItsRule)
{
    PixelUnit unit;
    const OutCase cases[] = {
        {GL_UNSIGNED_BYTE, {0xC0}},
        {GL_BYTE, {0x60}},
        {GL_SHORT, bytesOf<int16_t>(0x6000)},
        {GL_UNSIGNED_INT, bytesOf<uint32_t>(0xC000C000u)},
        {GL_INT, bytesOf<int32_t>(0x60006000)},
        {GL_FLOAT, bytesOf<float>(float(49152 * 1.5259021896696422e-5))},
    };
    const uint16_t working[1] = {0xC000};
    for (const OutCase& c : cases) {
        std::vector<uint8_t> out(c.element.size(), 0xEE);
        ASSERT_EQ(scale(unit, GL_GREEN, 1, 1, GL_UNSIGNED_SHORT, working, 1, 1, c.type, out.data()),
                  0);
        EXPECT_EQ(out, c.element) << std::hex << c.type;
    }
}

TEST(ImageScale, BitmapsChangeOnlyTheirOwnBits)
{
    PixelUnit unit;
    const uint8_t in[1] = {0b10110000};  // 4 pixels: 1 0 1 1
    uint8_t out[1] = {0b00001111};
    ASSERT_EQ(scale(unit, GL_LUMINANCE, 4, 1, GL_BITMAP, in, 4, 1, GL_BITMAP, out), 0);
    EXPECT_EQ(out[0], 0b10111111);
    // Halved: a block with one set bit gives 16384, below half; a full block 65535.
    const uint8_t square[2] = {0b10110000, 0b00110000};
    uint8_t half[1] = {0b00111111};
    ASSERT_EQ(scale(unit, GL_ALPHA, 4, 2, GL_BITMAP, square, 2, 1, GL_BITMAP, half), 0);
    EXPECT_EQ(half[0], 0b01111111);
}

TEST(ImageScale, LayoutsPlaceTheSourceAndDestinationRows)
{
    PixelUnit unit;
    PixelStoreMode source = __glTightLayout();
    source.rowLength = 4;
    source.skipRows = 1;
    source.skipPixels = 2;
    source.swapBytes = 1;
    std::vector<uint16_t> in(4 * 3, 0xFFFF);
    in[4 + 2] = 0x3412;  // pixel (0, 0) after the skips, bytes swapped: 0x1234
    in[4 + 3] = 0x7856;
    in[8 + 2] = 0xBC9A;
    in[8 + 3] = 0xF0DE;
    PixelStoreMode destination = __glTightLayout();
    destination.alignment = 8;
    std::vector<uint16_t> out(2 * 4, 0xEEEE);
    ASSERT_EQ(__glScaleImage(unit.ctx(), GL_LUMINANCE, 2, 2, GL_UNSIGNED_SHORT, in.data(), 2, 2,
                             GL_UNSIGNED_SHORT, out.data(), source, destination),
              0);
    EXPECT_THAT(out, ElementsAre(0x1234, 0x5678, 0xEEEE, 0xEEEE, 0x9ABC, 0xDEF0, 0xEEEE, 0xEEEE));
}

TEST(ImageScale, RefusalsAndEmptySizes)
{
    PixelUnit unit;
    uint8_t data[16] = {};
    uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(scale(unit, GL_RGBA, 2, 2, GL_UNSIGNED_BYTE, data, 0, 1, GL_UNSIGNED_BYTE, out), 0);
    EXPECT_THAT(out, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(scale(unit, GL_RGBA, -2, 2, GL_UNSIGNED_BYTE, data, 1, 1, GL_UNSIGNED_BYTE, out),
              scaleInvalidValue);
    EXPECT_EQ(scale(unit, GL_RGBA, 2, 2, GL_UNSIGNED_BYTE, data, 1, -1, GL_UNSIGNED_BYTE, out),
              scaleInvalidValue);
    EXPECT_EQ(scale(unit, GL_INTENSITY, 2, 2, GL_UNSIGNED_BYTE, data, 1, 1, GL_UNSIGNED_BYTE, out),
              scaleInvalidEnum);
    EXPECT_EQ(scale(unit, GL_RGBA, 2, 2, 0x1407, data, 1, 1, GL_UNSIGNED_BYTE, out),
              scaleInvalidEnum);
    standIns.failAllocations = 1;
    EXPECT_EQ(scale(unit, GL_RGBA, 2, 2, GL_UNSIGNED_BYTE, data, 1, 1, GL_UNSIGNED_BYTE, out),
              scaleOutOfMemory);
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    // The second working image fails: the first one is given back.
    const int before = standIns.liveBlocks;
    standIns.failAllocations = 0;
    standIns.failAfter = 1;
    EXPECT_EQ(scale(unit, GL_RGBA, 2, 2, GL_UNSIGNED_BYTE, data, 1, 1, GL_UNSIGNED_BYTE, out),
              scaleOutOfMemory);
    EXPECT_EQ(standIns.liveBlocks, before);
    EXPECT_THAT(out, ElementsAre(1, 2, 3, 4));
}

}  // namespace
