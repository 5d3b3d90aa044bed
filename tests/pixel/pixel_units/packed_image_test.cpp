// Image sizes and the copies between client images and packed images through the store modes:
// layouts the application chooses, and sizes and settings chosen to break the buffers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pixel/pixel_image.h"
#include "stand_ins.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

struct SizeCase {
    GLsizei width, height;
    GLenum format, type;
    int64_t bytes;
};

TEST(PackedImage, SizesAreExactIn64Bits)
{
    const SizeCase cases[] = {
        {9, 2, GL_COLOR_INDEX, GL_BITMAP, 4},
        {3, 2, GL_RGB, GL_UNSIGNED_SHORT, 36},
        {5, 3, GL_BGRA_EXT, GL_FLOAT, 240},
        {7, 1, GL_LUMINANCE_ALPHA, GL_BYTE, 14},
        {0, 5, GL_RGBA, GL_UNSIGNED_BYTE, 0},
        {5, -1, GL_RGBA, GL_UNSIGNED_BYTE, 0},
        // 2^16 x 2^16 RGBA floats: 2^36 bytes, far past 32 bits.
        {65536, 65536, GL_RGBA, GL_FLOAT, int64_t(1) << 36},
        {INT32_MAX, 2, GL_STENCIL_INDEX, GL_BITMAP, 2 * ((int64_t(INT32_MAX) + 7) / 8)},
        // Both sides 2^31 - 1: two bytes a pixel still fit below 2^63 (2^63 - 2^33 + 2); three
        // bytes and more do not, and stand as the largest size.
        {INT32_MAX, INT32_MAX, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
         2 * int64_t(INT32_MAX) * int64_t(INT32_MAX)},
        {INT32_MAX, INT32_MAX, GL_RGB, GL_UNSIGNED_BYTE, INT64_MAX},
        {INT32_MAX, INT32_MAX, GL_RGBA, GL_FLOAT, INT64_MAX},
        {INT32_MAX, INT32_MAX, GL_COLOR_INDEX, GL_BITMAP,
         ((int64_t(INT32_MAX) + 7) / 8) * int64_t(INT32_MAX)},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(__glImageSize(c.width, c.height, c.format, c.type), c.bytes)
            << c.width << " x " << c.height;
    EXPECT_EQ(__glFormatComponents(0xA1A100), 1);
    EXPECT_EQ(__glTypeElementSize(GL_BITMAP), 0.125f);
    EXPECT_EQ(__glTypeElementSize(GL_INT), 4.0f);
}

TEST(PackedImage, AnImageTooLargeForABlockIsOutOfMemory)
{
    PixelUnit unit;
    EXPECT_EQ(__glAllocImage(unit.ctx(), int64_t(1) << 32), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    EXPECT_EQ(__glAllocImage(unit.ctx(), __glImageSize(INT32_MAX, INT32_MAX, GL_RGBA, GL_FLOAT)),
              nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    EXPECT_EQ(__glAllocImage(unit.ctx(), 0), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A client image of 3 x 2 RGB bytes with row length 5, one skipped row, one skipped pixel and
// rows aligned to 8 bytes: the stride is 15 bytes rounded up to 16.
TEST(PackedImage, UnpackFollowsRowLengthSkipsAndAlignment)
{
    PixelUnit unit;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    std::vector<uint8_t> client(16 * 3);
    for (size_t i = 0; i < client.size(); ++i)
        client[i] = uint8_t(i);
    std::vector<uint8_t> packed(18, 0xEE);
    __glUnpackImage(unit.ctx(), 3, 2, GL_RGB, GL_UNSIGNED_BYTE, client.data(), packed.data());
    std::vector<uint8_t> want;
    for (int row = 1; row <= 2; ++row)
        for (int b = 3; b < 12; ++b)
            want.push_back(uint8_t(16 * row + b));
    EXPECT_THAT(packed, ElementsAreArray(want));
}

TEST(PackedImage, SwapBytesReversesEachElementButNotBytes)
{
    PixelUnit unit;
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 1);
    const uint8_t shorts[4] = {0x12, 0x34, 0x56, 0x78};
    uint8_t packed[4] = {};
    __glUnpackImage(unit.ctx(), 2, 1, GL_LUMINANCE, GL_UNSIGNED_SHORT, shorts, packed);
    EXPECT_THAT(packed, ElementsAre(0x34, 0x12, 0x78, 0x56));
    const uint8_t words[4] = {1, 2, 3, 4};
    __glUnpackImage(unit.ctx(), 1, 1, GL_RED, GL_FLOAT, words, packed);
    EXPECT_THAT(packed, ElementsAre(4, 3, 2, 1));
    const uint8_t bytes[2] = {0xAB, 0xCD};
    uint8_t out[2] = {};
    __glUnpackImage(unit.ctx(), 1, 1, GL_LUMINANCE_ALPHA, GL_BYTE, bytes, out);
    EXPECT_THAT(out, ElementsAre(0xAB, 0xCD));
}

// Ten pixels wide with three pixels skipped: each packed row is two bytes whose last six bits
// are zero, taken from bits 3 .. 12 of the client row.
TEST(PackedImage, UnpackedBitmapRowsStartAtTheirFirstPixelAndEndInZeros)
{
    PixelUnit unit;
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t client[4] = {0b10110110, 0b11111111, 0b01010101, 0b11110000};
    uint8_t packed[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    __glUnpackImage(unit.ctx(), 10, 2, GL_COLOR_INDEX, GL_BITMAP, client, packed);
    // Row 0: bits 3..12 of 10110110 11111111 = 1 0 1 1 0 1 1 1 1 1.
    // Row 1: bits 3..12 of 01010101 11110000 = 1 0 1 0 1 1 1 1 1 0.
    EXPECT_THAT(packed, ElementsAre(0b10110111, 0b11000000, 0b10101111, 0b10000000));

    glPixelStorei(GL_UNPACK_LSB_FIRST, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    const uint8_t lsb[1] = {0b00000001};
    uint8_t one[1] = {0};
    __glUnpackImage(unit.ctx(), 3, 1, GL_COLOR_INDEX, GL_BITMAP, lsb, one);
    EXPECT_THAT(one, ElementsAre(0b10000000));
}

TEST(PackedImage, PackedBitmapRowsChangeOnlyTheirOwnBits)
{
    PixelUnit unit;
    glPixelStorei(GL_PACK_SKIP_PIXELS, 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Ten pixels 1111111100 into bits 3 .. 12 of two client bytes of all ones and all zeros.
    const uint8_t packed[2] = {0xFF, 0x00};
    uint8_t ones[3] = {0xFF, 0xFF, 0xAA};
    __glPackImage(unit.ctx(), 10, 1, GL_COLOR_INDEX, GL_BITMAP, packed, ones);
    EXPECT_THAT(ones, ElementsAre(0b11111111, 0b11100111, 0xAA));
    uint8_t zeros[3] = {0x00, 0x00, 0x55};
    __glPackImage(unit.ctx(), 10, 1, GL_COLOR_INDEX, GL_BITMAP, packed, zeros);
    EXPECT_THAT(zeros, ElementsAre(0b00011111, 0b11100000, 0x55));

    glPixelStorei(GL_PACK_LSB_FIRST, 1);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    const uint8_t first[1] = {0b10000000};
    uint8_t client[1] = {0b11110000};
    __glPackImage(unit.ctx(), 2, 1, GL_COLOR_INDEX, GL_BITMAP, first, client);
    EXPECT_THAT(client, ElementsAre(0b11110001));  // bits 0 and 1 are the row's: 1, 0
}

// Packing writes the rows through the pack modes and touches nothing between them.
TEST(PackedImage, PackWritesOnlyTheImageRows)
{
    PixelUnit unit;
    glPixelStorei(GL_PACK_ROW_LENGTH, 4);
    glPixelStorei(GL_PACK_SKIP_ROWS, 1);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 2);
    glPixelStorei(GL_PACK_SWAP_BYTES, 1);
    const uint16_t packed[4] = {0x0102, 0x0304, 0x0506, 0x0708};
    std::vector<uint16_t> client(4 * 3, 0xEEEE);
    __glPackImage(unit.ctx(), 2, 2, GL_LUMINANCE, GL_UNSIGNED_SHORT, packed, client.data());
    EXPECT_THAT(client, ElementsAre(0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE,  //
                                    0xEEEE, 0xEEEE, 0x0201, 0x0403,  //
                                    0xEEEE, 0xEEEE, 0x0605, 0x0807));
}

// Hostile settings: a huge row length, skips and an odd width. The packed destination is sized
// exactly (the sanitizer catches any byte past it) and the client image is as large as the
// settings say it must be.
TEST(PackedImage, HostileStoreModesStayInsideTheBuffers)
{
    PixelUnit unit;
    struct Hostile {
        GLint rowLength, skipRows, skipPixels, alignment, swap;
        GLsizei width, height;
        GLenum format, type;
    };
    const Hostile cases[] = {
        {100000, 2, 99990, 8, 1, 3, 3, GL_RGB, GL_SHORT},
        {1, 0, 0, 8, 0, 7, 5, GL_BGR_EXT, GL_UNSIGNED_BYTE},  // row length below the width
        {0, 0, 7, 2, 0, 13, 3, GL_STENCIL_INDEX, GL_BITMAP},
        {65535, 1, 65533, 8, 0, 9, 2, GL_COLOR_INDEX, GL_BITMAP},
    };
    for (const Hostile& h : cases) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, h.rowLength);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, h.skipRows);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, h.skipPixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, h.alignment);
        glPixelStorei(GL_UNPACK_SWAP_BYTES, h.swap);
        glPixelStorei(GL_PACK_ROW_LENGTH, h.rowLength);
        glPixelStorei(GL_PACK_SKIP_ROWS, h.skipRows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, h.skipPixels);
        glPixelStorei(GL_PACK_ALIGNMENT, h.alignment);
        glPixelStorei(GL_PACK_SWAP_BYTES, h.swap);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const int64_t c = __glFormatComponents(h.format);
        const int64_t s = h.type == GL_BITMAP ? 0 : int64_t(__glTypeElementSize(h.type));
        const int64_t r = h.rowLength > 0 ? h.rowLength : h.width;
        const int64_t a = h.alignment;
        const int64_t rowBytes = h.type == GL_BITMAP ? (r * c + 7) / 8 : r * c * s;
        const int64_t stride = (rowBytes + a - 1) / a * a;
        const int64_t last = h.type == GL_BITMAP
                                 ? (int64_t(h.skipPixels) * c + int64_t(h.width) * c + 7) / 8
                                 : (int64_t(h.skipPixels) + h.width) * c * s;
        const size_t clientBytes = size_t((h.skipRows + h.height - 1) * stride + last);
        std::vector<uint8_t> client(clientBytes, 0x5A);
        const size_t packedBytes = size_t(__glImageSize(h.width, h.height, h.format, h.type));
        std::vector<uint8_t> packed(packedBytes);
        __glUnpackImage(unit.ctx(), h.width, h.height, h.format, h.type, client.data(),
                        packed.data());
        __glPackImage(unit.ctx(), h.width, h.height, h.format, h.type, packed.data(),
                      client.data());
        // Unpacking and packing again gives the client image back.
        for (uint8_t b : client)
            ASSERT_EQ(b, 0x5A);
    }
}

TEST(PackedImage, EmptyImagesCopyNothing)
{
    PixelUnit unit;
    uint8_t untouched[4] = {1, 2, 3, 4};
    const uint8_t source[4] = {9, 9, 9, 9};
    __glUnpackImage(unit.ctx(), 0, 4, GL_RGBA, GL_UNSIGNED_BYTE, source, untouched);
    __glUnpackImage(unit.ctx(), 1, -1, GL_RGBA, GL_UNSIGNED_BYTE, source, untouched);
    __glPackImage(unit.ctx(), -3, 1, GL_RGBA, GL_UNSIGNED_BYTE, source, untouched);
    EXPECT_THAT(untouched, ElementsAre(1, 2, 3, 4));
}

}  // namespace
