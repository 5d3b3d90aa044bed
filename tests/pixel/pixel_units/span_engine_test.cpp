// The span engine: elements fetched into records and stored back in every type, the formats'
// channel orders, and the pixel transfer of index, depth and colour records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_span.h"
#include "stand_ins.h"

using testing::ElementsAre;
using testing::FloatEq;

namespace {

// Lays values out as the bytes of an image, in the machine's own byte order, which is what the
// span engine reads. T is named at each call because it sets the element size:
// bytesOf<uint16_t>({5}) is two bytes.
template <typename T>
std::vector<uint8_t> bytesOf(std::initializer_list<T> values)
{
    std::vector<uint8_t> out(values.size() * sizeof(T));
    size_t i = 0;
    for (T v : values) {
        memcpy(out.data() + i, &v, sizeof(T));
        i += sizeof(T);
    }
    return out;
}

// Fetches the pixel at (x, y) from an image that is one row high. The helper takes format before
// type, while __glFetchPixel takes type before format.
PixelRecord fetch(PixelUnit& unit, const std::vector<uint8_t>& image, GLenum format, GLenum type,
                  GLint x = 0, GLint y = 0, GLsizei width = 1)
{
    PixelRecord r{};
    __glFetchPixel(unit.ctx(), &r, x, y, type, format, width, 1, image.data());
    return r;
}

struct ComponentCase {
    GLenum type;
    std::vector<uint8_t> element;
    double value;  // on the 0 .. 1 scale
};

TEST(SpanEngine, ComponentsFetchByTheirTypesRules)
{
    PixelUnit unit;
    // Unsigned bytes and shorts divide by their maximum, 51 / 255 = 0.2. Signed ones use (2v + 1)
    // over the unsigned maximum, so a byte of -1 gives -1/255 and -128 gives exactly -1.0; no
    // signed value gives exactly 0. GL_INT follows the same pattern, 2 * 1073741824 + 1 =
    // 2147483649, times a fixed factor. Floats pass through unlimited, but a value that is not a
    // number becomes 0.0.
    const ComponentCase cases[] = {
        {GL_UNSIGNED_BYTE, {255}, 1.0},
        {GL_UNSIGNED_BYTE, {51}, 0.2},
        {GL_BYTE, {0x80}, -1.0},
        {GL_BYTE, {127}, 1.0},
        {GL_BYTE, {0xFF}, -1.0 / 255.0},
        {GL_SHORT, bytesOf<int16_t>({-32768}), -1.0},
        {GL_UNSIGNED_SHORT, bytesOf<uint16_t>({65535}), 1.0},
        {GL_INT, bytesOf<int32_t>({1073741824}), 2147483649.0 * 2.3283076812034557e-10},
        {GL_UNSIGNED_INT, bytesOf<uint32_t>({0xFFFFFFFFu}), 4294967295.0 * 2.3283076812034557e-10},
        {GL_FLOAT, bytesOf<float>({-3.5f}), -3.5},
        {GL_FLOAT, bytesOf<uint32_t>({0x7FC00000u}), 0.0},  // not a number
        {GL_FLOAT, bytesOf<uint32_t>({0xFFFFFFFFu}), 0.0},
    };
    for (const ComponentCase& c : cases) {
        const PixelRecord r = fetch(unit, c.element, GL_RED, c.type);
        EXPECT_THAT(r.red, FloatEq(float(c.value))) << std::hex << c.type;
        EXPECT_EQ(r.alpha, 1.0f);
        EXPECT_EQ(r.format, uint32_t(GL_RGBA));
    }
}

TEST(SpanEngine, FormatsFillTheirChannels)
{
    PixelUnit unit;
    const std::vector<uint8_t> four = {51, 102, 153, 204};  // 0.2, 0.4, 0.6, 0.8
    PixelRecord r = fetch(unit, four, GL_BGRA_EXT, GL_UNSIGNED_BYTE);
    EXPECT_THAT((std::vector<float>{r.red, r.green, r.blue, r.alpha}),
                ElementsAre(FloatEq(0.6f), FloatEq(0.4f), FloatEq(0.2f), FloatEq(0.8f)));
    r = fetch(unit, four, GL_BGR_EXT, GL_UNSIGNED_BYTE);
    EXPECT_THAT((std::vector<float>{r.red, r.green, r.blue, r.alpha}),
                ElementsAre(FloatEq(0.6f), FloatEq(0.4f), FloatEq(0.2f), 1.0f));
    r = fetch(unit, four, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE);
    EXPECT_THAT((std::vector<float>{r.red, r.green, r.blue, r.alpha}),
                ElementsAre(FloatEq(0.2f), FloatEq(0.2f), FloatEq(0.2f), FloatEq(0.4f)));
    r = fetch(unit, four, GL_ALPHA, GL_UNSIGNED_BYTE);
    EXPECT_THAT((std::vector<float>{r.red, r.green, r.blue, r.alpha}),
                ElementsAre(0.0f, 0.0f, 0.0f, FloatEq(0.2f)));
    r = fetch(unit, four, GL_BLUE, GL_UNSIGNED_BYTE, 2, 0, 4);
    EXPECT_THAT((std::vector<float>{r.red, r.green, r.blue, r.alpha}),
                ElementsAre(0.0f, 0.0f, FloatEq(0.6f), 1.0f));
    r = fetch(unit, four, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, 1, 0, 4);
    EXPECT_EQ(r.format, uint32_t(GL_DEPTH_COMPONENT));
    EXPECT_THAT(r.depth, FloatEq(0.4f));
}

TEST(SpanEngine, ElementOffsetsCountBitmapRowsInWholeBytes)
{
    PixelUnit unit;
    // Offsets are in elements, not bytes: a row of 5 GL_RGB pixels has 15, and pixel 2 starts 6
    // further on, 51 in all.
    EXPECT_EQ(__glImageElementOffset(unit.ctx(), 2, 3, GL_FLOAT, GL_RGB, 5, 4), 3 * 15 + 6);
    // A bitmap's elements are bits and each row is padded to whole bytes, so 10 pixels take 16.
    EXPECT_EQ(__glImageElementOffset(unit.ctx(), 4, 2, GL_BITMAP, GL_COLOR_INDEX, 10, 3),
              2 * 16 + 4);
    // Bit 7 of the third byte is pixel (0, 1) of a 10-wide bitmap.
    const std::vector<uint8_t> bits = {0x00, 0x00, 0x80, 0x00};
    PixelRecord r{};
    __glFetchPixel(unit.ctx(), &r, 0, 1, GL_BITMAP, GL_COLOR_INDEX, 10, 2, bits.data());
    EXPECT_EQ(r.index, 1);
    EXPECT_EQ(r.format, uint32_t(GL_COLOR_INDEX));
}

TEST(SpanEngine, IndicesKeepTheirValueAndFloatsTheirFraction)
{
    PixelUnit unit;
    PixelRecord r = fetch(unit, bytesOf<float>({2.75f}), GL_COLOR_INDEX, GL_FLOAT);
    EXPECT_EQ(r.index, 2);
    // The fraction is held in 65536ths: 0.75 * 65536 = 49152.
    EXPECT_EQ(r.indexFraction, 49152);
    std::vector<uint8_t> out(4);
    __glStorePixel(unit.ctx(), &r, 0, 0, GL_FLOAT, GL_COLOR_INDEX, 1, 1, out.data());
    EXPECT_EQ(out, bytesOf<float>({2.75f}));

    // The index is the floor and the fraction is counted upwards from it: -0.25 is -1 plus 0.75.
    r = fetch(unit, bytesOf<float>({-0.25f}), GL_STENCIL_INDEX, GL_FLOAT);
    EXPECT_EQ(r.index, -1);
    EXPECT_EQ(r.indexFraction, 49152);
    EXPECT_EQ(r.format, uint32_t(GL_STENCIL_INDEX));
    r = fetch(unit, {0xFE}, GL_COLOR_INDEX, GL_BYTE);
    EXPECT_EQ(r.index, -2);
    r = fetch(unit, bytesOf<uint32_t>({0xFFFFFFF0u}), GL_COLOR_INDEX, GL_UNSIGNED_INT);
    EXPECT_EQ(r.index, -16);

    PixelRecord five{};
    five.format = GL_COLOR_INDEX;
    // Storing into 16 bits keeps the low bits and does not limit the value: 0x10005 becomes 5.
    five.index = 0x10005;
    std::vector<uint8_t> shorts(2);
    __glStorePixel(unit.ctx(), &five, 0, 0, GL_UNSIGNED_SHORT, GL_COLOR_INDEX, 1, 1, shorts.data());
    EXPECT_EQ(shorts, bytesOf<uint16_t>({5}));
}

struct StoreCase {
    GLenum type;
    float value;
    std::vector<uint8_t> element;
};

TEST(SpanEngine, ComponentsStoreByTheirTypesRules)
{
    PixelUnit unit;
    // Stores invert the fetch rules and round to nearest: 0.5 * 255 = 127.5 becomes 128, and
    // GL_BYTE takes (255 * 1.0 - 1) / 2 = 127. For the 32-bit integers, 1.0 stores a little less
    // than the type's maximum.
    const StoreCase cases[] = {
        {GL_UNSIGNED_BYTE, 1.0f, {255}},
        {GL_UNSIGNED_BYTE, 0.5f, {128}},
        {GL_BYTE, 1.0f, {127}},
        {GL_BYTE, -1.0f, {0x80}},
        {GL_SHORT, 1.0f, bytesOf<int16_t>({32767})},
        {GL_UNSIGNED_SHORT, 0.5f, bytesOf<uint16_t>({32768})},
        {GL_INT, 1.0f, bytesOf<int32_t>({2147482500})},
        {GL_UNSIGNED_INT, 1.0f, bytesOf<uint32_t>({4294965000u})},
        {GL_FLOAT, 0.3f, bytesOf<float>({0.3f})},
    };
    for (const StoreCase& c : cases) {
        PixelRecord r{};
        r.format = GL_RGBA;
        r.green = c.value;
        std::vector<uint8_t> out(c.element.size(), 0xEE);
        __glStorePixel(unit.ctx(), &r, 0, 0, c.type, GL_GREEN, 1, 1, out.data());
        EXPECT_EQ(out, c.element) << std::hex << c.type;
    }
}

TEST(SpanEngine, StoredFormatsWriteTheirElementsOnly)
{
    PixelUnit unit;
    PixelRecord r{GL_RGBA, 0.2f, 0.4f, 0.6f, 0.8f, 0.0f, 0, 0};
    std::vector<uint8_t> out(6, 0xEE);
    __glStorePixel(unit.ctx(), &r, 1, 0, GL_UNSIGNED_BYTE, GL_BGR_EXT, 2, 1, out.data());
    EXPECT_THAT(out, ElementsAre(0xEE, 0xEE, 0xEE, 153, 102, 51));
    std::vector<uint8_t> four(5, 0xEE);
    __glStorePixel(unit.ctx(), &r, 0, 0, GL_UNSIGNED_BYTE, GL_BGRA_EXT, 1, 1, four.data());
    EXPECT_THAT(four, ElementsAre(153, 102, 51, 204, 0xEE));

    PixelRecord grey{GL_RGBA, 0.5f, 0.4f, 0.3f, 0.25f, 0.0f, 0, 0};
    std::vector<uint8_t> la(3, 0xEE);
    // Luminance is red + green + blue, 0.5 + 0.4 + 0.3 = 1.2 before the limit, and alpha is 0.25 *
    // 255 = 63.75, stored as 64.
    __glStorePixel(unit.ctx(), &grey, 0, 0, GL_UNSIGNED_BYTE, GL_LUMINANCE_ALPHA, 1, 1, la.data());
    EXPECT_THAT(la, ElementsAre(255, 64, 0xEE));  // the sum is limited to 1.0
    // The store writes the limited sum back into the record, so a caller cannot count on its red
    // being unchanged afterwards.
    EXPECT_EQ(grey.red, 1.0f);

    PixelRecord bit{GL_COLOR_INDEX, 0, 0, 0, 0, 0, 7, 0};
    std::vector<uint8_t> bits = {0x00, 0xFF};
    // Bit 7 is the leftmost pixel, so pixel 2 sets 0x80 >> 2 = 0x20. Pixel 15 then clears only bit
    // 0 of the second byte, leaving 0xFE.
    __glStorePixel(unit.ctx(), &bit, 2, 0, GL_BITMAP, GL_COLOR_INDEX, 16, 1, bits.data());
    bit.index = 0;
    __glStorePixel(unit.ctx(), &bit, 15, 0, GL_BITMAP, GL_COLOR_INDEX, 16, 1, bits.data());
    EXPECT_THAT(bits, ElementsAre(0x20, 0xFE));
}

TEST(SpanEngine, BitmapsOfColourFormatsEndTheProcess)
{
    // The statement runs in a child process, since __wglFatal aborts; its message on stderr is
    // matched as a regular expression.
    EXPECT_DEATH(
        {
            PixelUnit unit;
            const uint8_t bits[1] = {0xFF};
            PixelRecord r{};
            __glFetchPixel(unit.ctx(), &r, 0, 0, GL_BITMAP, GL_RGBA, 1, 1, bits);
        },
        "OGL ERR:bitmaps must have index format");
}

PixelRecord indexRecord(int32_t index, int32_t fraction = 0, GLenum format = GL_COLOR_INDEX)
{
    PixelRecord r{};
    r.format = format;
    r.index = index;
    r.indexFraction = fraction;
    return r;
}

TEST(SpanEngine, IndexShiftIsAFixedPointShift)
{
    // A colour-index context is needed here, because in RGBA mode the transfer would turn the
    // record into a colour.
    PixelUnit unit(true);
    struct ShiftCase {
        int32_t shift;
        int32_t index, fraction;
        int32_t wantIndex, wantFraction;
    };
    // Index and fraction shift together as one fixed-point value: 3.5 shifted left by 2 is 14, and
    // 3 shifted right by 1 is 1.5, or 1 and 0x8000. Bits pushed past the top are lost, so 1
    // shifted left by 31 becomes INT32_MIN. Short right shifts keep the sign: -16 by 4 is -1.
    const ShiftCase cases[] = {
        {2, 3, 0x8000, 14, 0},
        {-1, 3, 0, 1, 0x8000},
        {17, 1, 0x8000, 0x30000, 0},
        {-4, -16, 0, -1, 0},
        {-1, -1, 0, -1, 0x8000},
        {32, 0x7FFF, 0xFFFF, 0, 0},
        {31, 1, 0, INT32_MIN, 0},
        {-40, 5, 0, 0, 0},
        // 32 places or more to the right move every bit out, the sign's too.
        {-32, 0x7FFFFFFF, 0, 0, 0},
        {-32, -1, 0xFFFF, 0, 0},
        {-33, INT32_MIN, 0, 0, 0},
        {-31, 0x7FFFFFFF, 0, 0, 0xFFFF},
    };
    for (const ShiftCase& c : cases) {
        glPixelTransferi(GL_INDEX_SHIFT, c.shift);
        PixelRecord r = indexRecord(c.index, c.fraction);
        __glTransferPixel(unit.ctx(), &r);
        EXPECT_EQ(r.index, c.wantIndex) << c.shift;
        EXPECT_EQ(r.indexFraction, c.wantFraction) << c.shift;
        EXPECT_EQ(r.format, uint32_t(GL_COLOR_INDEX));
    }
}

TEST(SpanEngine, IndexMapsApplyByTheContextsMode)
{
    const float reds[4] = {0.1f, 0.9f, 0.3f, 2.0f};
    const GLuint ones[2] = {1, 1};
    const float toIndex[2] = {40.0f, 41.0f};
    {
        // RGBA: an index always becomes a colour, whether GL_MAP_COLOR is set or not.
        PixelUnit rgba;
        glPixelMapfv(GL_PIXEL_MAP_I_TO_R, 4, reds);
        glPixelMapuiv(GL_PIXEL_MAP_I_TO_A, 2, ones);
        // Lookups wrap by masking with size - 1: 9 & 3 = 1 picks 0.9 in the red map, and 9 & 1 = 1
        // picks entry 1 in the alpha map. Green has the default single zero entry.
        PixelRecord r = indexRecord(9);
        __glTransferPixel(rgba.ctx(), &r);
        EXPECT_EQ(r.format, uint32_t(GL_RGBA));
        EXPECT_THAT(r.red, FloatEq(0.9f));
        EXPECT_EQ(r.green, 0.0f);
        EXPECT_THAT(r.alpha, FloatEq(float(2.3283076812034557e-10)));
        // The offset comes before the lookup: 9 + 2 = 11, and 11 & 3 = 3.
        glPixelTransferi(GL_INDEX_OFFSET, 2);
        r = indexRecord(9);
        __glTransferPixel(rgba.ctx(), &r);
        EXPECT_EQ(r.red, 1.0f);  // entry 3 holds 2.0, limited
    }
    {
        // Each block ends its unit before the next starts. The constructor resets the shared
        // standIns and the destructor leaves no context current, so two units must not overlap.
        PixelUnit ci(true);
        glPixelMapfv(GL_PIXEL_MAP_I_TO_I, 2, toIndex);
        PixelRecord r = indexRecord(3);
        __glTransferPixel(ci.ctx(), &r);
        EXPECT_EQ(r.index, 3);  // no GL_MAP_COLOR, no lookup
        glPixelTransferi(GL_MAP_COLOR, 1);
        r = indexRecord(3);
        __glTransferPixel(ci.ctx(), &r);
        EXPECT_EQ(r.index, 41);
        EXPECT_EQ(r.format, uint32_t(GL_COLOR_INDEX));
        r = indexRecord(-2);
        __glTransferPixel(ci.ctx(), &r);
        EXPECT_EQ(r.index, 40);  // negative indices wrap into the map
    }
    {
        // Stencil records keep their index in an RGBA context too.
        PixelUnit rgba;
        // Stencil lookups depend on GL_MAP_STENCIL and S_TO_S instead: 5 & 1 = 1 gives 41.
        glPixelMapfv(GL_PIXEL_MAP_S_TO_S, 2, toIndex);
        glPixelTransferi(GL_MAP_STENCIL, 1);
        PixelRecord r = indexRecord(5, 0, GL_STENCIL_INDEX);
        __glTransferPixel(rgba.ctx(), &r);
        EXPECT_EQ(r.format, uint32_t(GL_STENCIL_INDEX));
        EXPECT_EQ(r.index, 41);
    }
}

TEST(SpanEngine, ColourTransferScalesBiasesMapsAndLimits)
{
    PixelUnit unit;
    glPixelTransferf(GL_RED_SCALE, 2.0f);
    // Red becomes 0.6 * 2.0 - 0.6 = 0.6, green 0.5 - 1.0 = -0.5 and so 0.0, and blue 1.5 is cut to
    // 1.0 although its scale and bias are the defaults.
    glPixelTransferf(GL_RED_BIAS, -0.6f);
    glPixelTransferf(GL_GREEN_BIAS, -1.0f);
    PixelRecord r{GL_RGBA, 0.6f, 0.5f, 1.5f, 0.25f, 0.0f, 0, 0};
    __glTransferPixel(unit.ctx(), &r);
    EXPECT_THAT(r.red, FloatEq(0.6f));
    EXPECT_EQ(r.green, 0.0f);
    EXPECT_EQ(r.blue, 1.0f);
    EXPECT_EQ(r.alpha, 0.25f);

    const float map[4] = {0.0f, 0.1f, 0.2f, 0.3f};
    glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 4, map);
    // The map is read after scale and bias. Its index is the component times the map size, cut
    // down to an integer: 0.6 * 4 = 2.4 picks entry 2. The red scale and bias set above still
    // apply.
    glPixelTransferi(GL_MAP_COLOR, 1);
    r = {GL_RGBA, 0.6f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0};  // 0.6 after scale and bias: entry 2
    __glTransferPixel(unit.ctx(), &r);
    EXPECT_THAT(r.red, FloatEq(0.2f));
    r = {GL_RGBA, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0};  // 1.0: trunc(4.0) limited to entry 3
    __glTransferPixel(unit.ctx(), &r);
    EXPECT_THAT(r.red, FloatEq(0.3f));
}

TEST(SpanEngine, DepthTransferIsLimitedInEveryMode)
{
    // 0.7 * 2.0 - 0.2 = 1.2 is cut to 1.0, and 0.05 * 2.0 - 0.2 = -0.1 is raised to 0.0, in RGBA
    // and colour-index contexts alike.
    for (bool colorIndex : {false, true}) {
        PixelUnit unit(colorIndex);
        glPixelTransferf(GL_DEPTH_SCALE, 2.0f);
        glPixelTransferf(GL_DEPTH_BIAS, -0.2f);
        PixelRecord r{};
        r.format = GL_DEPTH_COMPONENT;
        r.depth = 0.7f;
        __glTransferPixel(unit.ctx(), &r);
        EXPECT_EQ(r.depth, 1.0f);
        r.depth = 0.05f;
        __glTransferPixel(unit.ctx(), &r);
        EXPECT_EQ(r.depth, 0.0f);
    }
}

TEST(SpanEngine, TheByteScaleFormsServeThePackedColourPaths)
{
    PixelUnit unit;
    PixelRecord r{};
    // On the 0 to 255 scale a short is divided by 256: 0x8000 gives 128.0, where 0x8000 / 65535 *
    // 255 would give about 127.5.
    const std::vector<uint8_t> la = bytesOf<uint16_t>({0x8000, 0xFF00});
    __glFetchColorPixel(unit.ctx(), &r, 0, 0, GL_UNSIGNED_SHORT, GL_LUMINANCE_ALPHA, 1, 1,
                        la.data());
    EXPECT_EQ(r.red, 128.0f);
    EXPECT_EQ(r.blue, 128.0f);
    EXPECT_EQ(r.alpha, 255.0f);
    __glFetchColorPixel(unit.ctx(), &r, 0, 0, GL_FLOAT, GL_GREEN, 1, 1,
                        bytesOf<float>({0.5f}).data());
    EXPECT_EQ(r.red, 0.0f);
    EXPECT_EQ(r.green, 127.5f);
    EXPECT_EQ(r.alpha, 255.0f);
    // Formats of more than one colour are not this form's; the record stays as it was.
    r.green = -1.0f;
    __glFetchColorPixel(unit.ctx(), &r, 0, 0, GL_UNSIGNED_BYTE, GL_RGBA, 1, 1, la.data());
    EXPECT_EQ(r.green, -1.0f);

    const std::vector<uint8_t> b = {0xFF};
    // Signed bytes keep their plain value here, so 0xFF is -1.0 and not the -1/255 that
    // __glFetchPixel gives.
    EXPECT_EQ(__glFetchComponentValue(unit.ctx(), GL_BYTE, 0, b.data()), -1.0);
    EXPECT_EQ(__glFetchComponentValue(unit.ctx(), GL_UNSIGNED_BYTE, 0, b.data()), 255.0);
    EXPECT_EQ(__glFetchComponentValue(unit.ctx(), GL_INT, 0, bytesOf<int32_t>({8388607}).data()),
              1.0);
    EXPECT_EQ(__glFetchIndexPixel(unit.ctx(), GL_SHORT, 0, bytesOf<int16_t>({-5}).data()), -5);
    // Rounds down and drops the fraction: -2.5 gives -3.
    EXPECT_EQ(__glFetchIndexPixel(unit.ctx(), GL_FLOAT, 0, bytesOf<float>({-2.5f}).data()), -3);
}

TEST(SpanEngine, AReadBufferPixelTakesItsKindsFormat)
{
    PixelUnit ci(true);
    // The record handed back has another format and a nonzero fraction. The read has to set the
    // format from the kind of buffer asked for and clear the fraction, while keeping index 12.
    PixelRecord given{};
    given.format = GL_RGBA;
    given.index = 12;
    given.indexFraction = 77;
    // Set after the PixelUnit, whose constructor resets standIns.
    standIns.readBack = {given};
    PixelRecord r{};
    __glReadBufferPixel(ci.ctx(), &r, 3, 4, GL_COLOR);
    EXPECT_EQ(r.format, uint32_t(GL_COLOR_INDEX));
    EXPECT_EQ(r.index, 12);
    EXPECT_EQ(r.indexFraction, 0);
    __glReadBufferPixel(ci.ctx(), &r, 3, 4, GL_STENCIL);
    EXPECT_EQ(r.format, uint32_t(GL_STENCIL_INDEX));
}

}  // namespace
