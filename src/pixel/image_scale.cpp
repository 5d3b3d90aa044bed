// The image rescaler: fill a working image from the source, filter it into a second one of the
// new size, and write that out in the destination type. Components outside the working range
// (negative signed values, floats beyond 0 .. 1) are limited to 0 .. 65535 on the way in, so that
// they cannot wrap into bright values; indices keep their low 16 bits.
#include "pixel/image_scale.h"

#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "gl/enums.h"
#include "pixel/pixel_image.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"

namespace {

using Working = uint16_t;

bool isScaleFormat(GLenum format)
{
    return (format >= GL_COLOR_INDEX && format <= GL_LUMINANCE_ALPHA) || format == GL_BGR_EXT ||
           format == GL_BGRA_EXT;
}

// The enums from GL_BYTE to GL_FLOAT run without a gap, so once this test has passed, the default
// branches of fillValue and emptyValue can only mean GL_FLOAT.
bool isScaleType(GLenum type) { return (type >= GL_BYTE && type <= GL_FLOAT) || type == GL_BITMAP; }

// 10 bytes at alignment 4 become (10 + 3) / 4 * 4 = 12. An alignment of 0 or 1 returns the size as
// it is, which also keeps a zero out of the division.
int64_t roundUp(int64_t bytes, int64_t alignment)
{
    return alignment <= 1 ? bytes : (bytes + alignment - 1) / alignment * alignment;
}

Working limited(int64_t v) { return Working(v < 0 ? 0 : v > 65535 ? 65535 : v); }

// Where the rows of a client image lie in a layout.
struct Rows {
    int64_t stride;
    int64_t first;  // byte offset of the first element of the first row
    int bit;        // bitmaps: bit offset of the first element, from bit 7
};

Rows rowsOf(const PixelStoreMode& layout, int64_t width, int64_t n, GLenum type)
{
    const int64_t g = layout.rowLength > 0 ? layout.rowLength : width;
    Rows rows{};
    if (type == GL_BITMAP) {
        // Bitmap rows are counted in bits and rounded up to whole bytes before they are aligned:
        // 10 one-component pixels take 2 bytes, or 4 at alignment 4. Skipping 11 pixels then moves
        // one byte on and leaves bit 3.
        rows.stride = roundUp((g * n + 7) / 8, layout.alignment);
        const int64_t skipBits = int64_t(layout.skipPixels) * n;
        rows.first = int64_t(layout.skipRows) * rows.stride + skipBits / 8;
        rows.bit = int(skipBits % 8);
        return rows;
    }
    // For 5 RGB pixels of unsigned bytes at alignment 4 the stride is 15 rounded up to 16;
    // skipping 2 rows and 1 pixel puts the first element at 2 * 16 + 3 = 35.
    const int64_t e = int64_t(__glScaleImageElementSize(type));
    rows.stride = roundUp(g * e * n, layout.alignment);
    rows.first = int64_t(layout.skipRows) * rows.stride + int64_t(layout.skipPixels) * e * n;
    return rows;
}

// Element bytes as they lie in memory, swapped when the layout says so.
template <typename T>
T readElement(const uint8_t* at, bool swap)
{
    // Copying through bytes lets the element lie at any address; client rows need not be aligned
    // for T.
    uint8_t b[sizeof(T)];
    memcpy(b, at, sizeof(T));
    if (swap)
        for (size_t i = 0; i < sizeof(T) / 2; ++i) {
            const uint8_t t = b[i];
            b[i] = b[sizeof(T) - 1 - i];
            b[sizeof(T) - 1 - i] = t;
        }
    T v;
    memcpy(&v, b, sizeof(T));
    return v;
}

template <typename T>
void writeElement(uint8_t* at, T v, bool swap)
{
    uint8_t b[sizeof(T)];
    memcpy(b, &v, sizeof(T));
    if (swap)
        for (size_t i = 0; i < sizeof(T) / 2; ++i) {
            const uint8_t t = b[i];
            b[i] = b[sizeof(T) - 1 - i];
            b[sizeof(T) - 1 - i] = t;
        }
    memcpy(at, b, sizeof(T));
}

// Colours are stretched over the working range in such a way that emptyValue gets the same 8- or
// 16-bit value back; indices are cast without scaling.
Working fillValue(GLenum type, const uint8_t* at, bool swap, bool index)
{
    switch (type) {
    case GL_UNSIGNED_BYTE: {
        const uint8_t v = at[0];
        return index ? v : Working(v * 257);
    }
    case GL_BYTE: {
        const int8_t v = int8_t(at[0]);
        // 127 * 516 = 65532, and the shift by 9 in emptyValue turns that into 127 again.
        return index ? Working(v) : limited(int64_t(v) * 516);
    }
    case GL_UNSIGNED_SHORT:
        return readElement<uint16_t>(at, swap);
    case GL_SHORT: {
        const int16_t v = readElement<int16_t>(at, swap);
        return index ? Working(v) : limited(int64_t(v) * 2);
    }
    case GL_UNSIGNED_INT: {
        const uint32_t v = readElement<uint32_t>(at, swap);
        return index ? Working(v) : Working(v >> 16);
    }
    case GL_INT: {
        const int32_t v = readElement<int32_t>(at, swap);
        // 2147483647 >> 15 is 65535. A negative value stays negative through the shift, so limited
        // still sees the sign and returns 0.
        return index ? Working(v) : limited(int64_t(v) >> 15);
    }
    default: {
        const float v = readElement<float>(at, swap);
        if (index)
            return Working(uint32_t(saturateToInt32(double(v))));
        return limited(saturateToInt32(65535.0 * double(v)));
    }
    }
}

void __glScaleImageFill(int64_t width, int64_t height, int64_t n, GLenum type, bool index,
                        const uint8_t* data, Working* out, const PixelStoreMode& layout)
{
    const Rows rows = rowsOf(layout, width, n, type);
    const bool swap = layout.swapBytes != 0;
    if (type == GL_BITMAP) {
        for (int64_t y = 0; y < height; ++y) {
            const uint8_t* row = data + rows.first + y * rows.stride;
            for (int64_t k = 0; k < width * n; ++k) {
                // With a starting bit of 3, element 6 is bit 9: byte 1 of the row at shift 6, or
                // at shift 1 when the lowest bit comes first.
                const int64_t bit = rows.bit + k;
                const uint8_t byte = row[bit / 8];
                const int shift = layout.lsbFirst ? int(bit % 8) : 7 - int(bit % 8);
                const bool set = (byte >> shift) & 1;
                *out++ = set ? (index ? 1 : 65535) : 0;
            }
        }
        return;
    }
    const int64_t e = int64_t(__glScaleImageElementSize(type));
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* at = data + rows.first + y * rows.stride;
        for (int64_t k = 0; k < width * n; ++k, at += e)
            *out++ = fillValue(type, at, swap, index);
    }
}

void emptyValue(GLenum type, Working v, uint8_t* at, bool swap, bool index)
{
    switch (type) {
    case GL_UNSIGNED_BYTE:
        at[0] = index ? uint8_t(v) : uint8_t(v >> 8);
        break;
    case GL_BYTE:
        // Shifting by 9 leaves at most 127, so a colour cannot reach the sign bit.
        at[0] = index ? uint8_t(v) : uint8_t(v >> 9);
        break;
    case GL_UNSIGNED_SHORT:
        writeElement<uint16_t>(at, v, swap);
        break;
    case GL_SHORT:
        writeElement<int16_t>(at, int16_t(index ? v : v >> 1), swap);
        break;
    case GL_UNSIGNED_INT:
        // Multiplying by 65537 copies the 16 bits into both halves, so full intensity becomes
        // 4294967295 and not 4294901760.
        writeElement<uint32_t>(at, index ? uint32_t(v) : uint32_t(v) * 65537u, swap);
        break;
    case GL_INT:
        writeElement<int32_t>(at, index ? int32_t(v) : int32_t((uint32_t(v) * 65537u) >> 1), swap);
        break;
    default:
        writeElement<float>(at, index ? float(v) : float(v * 1.5259021896696422e-5), swap);
        break;
    }
}

// Takes the components in the order in which the filters wrote them. Bytes that the layout skips
// and the padding at row ends are left as they were.
void __glScaleImageEmpty(int64_t width, int64_t height, int64_t n, GLenum type, bool index,
                         const Working* in, uint8_t* data, const PixelStoreMode& layout)
{
    const Rows rows = rowsOf(layout, width, n, type);
    const bool swap = layout.swapBytes != 0;
    if (type == GL_BITMAP) {
        for (int64_t y = 0; y < height; ++y) {
            uint8_t* row = data + rows.first + y * rows.stride;
            for (int64_t k = 0; k < width * n; ++k) {
                const Working v = *in++;
                const bool set = index ? (v & 1) != 0 : v > 32767;
                const int64_t bit = rows.bit + k;
                const int shift = layout.lsbFirst ? int(bit % 8) : 7 - int(bit % 8);
                uint8_t& byte = row[bit / 8];
                // The other bits of the byte are kept, because a row may begin or end inside a
                // byte whose remaining bits are not part of the image.
                byte = set ? uint8_t(byte | (1u << shift)) : uint8_t(byte & ~(1u << shift));
            }
        }
        return;
    }
    const int64_t e = int64_t(__glScaleImageElementSize(type));
    for (int64_t y = 0; y < height; ++y) {
        uint8_t* at = data + rows.first + y * rows.stride;
        for (int64_t k = 0; k < width * n; ++k, at += e)
            emptyValue(type, *in++, at, swap, index);
    }
}

int64_t wrapped(int64_t i, int64_t size)
{
    // The remainder of a negative number is negative in C++: -1 % 4 is -1, which becomes 3, the
    // last row or column.
    const int64_t m = i % size;
    return m < 0 ? m + size : m;
}

// One side of an output pixel's box: from lo to hi in input pixels.
struct Span {
    float lo, hi;
};

Span boxOf(int64_t j, int64_t in, int64_t out, float conv)
{
    const float centre = conv * (float(j) + 0.5f);
    // Shrinking 4 to 2, conv is 2 and output pixel 0 covers 0 to 2. Enlarging 2 to 4, conv is 0.5
    // but the box stays one pixel wide, so pixel 0 covers -0.25 to 0.75 and reaches over the edge.
    const float half = in > out ? conv / 2.0f : 0.5f;
    return {centre - half, centre + half};
}

void boxFilter(int64_t n, int64_t wIn, int64_t hIn, const Working* in, int64_t wOut, int64_t hOut,
               Working* out)
{
    const float convx = float(wIn) / float(wOut);
    const float convy = float(hIn) / float(hOut);
    float sums[4];
    for (int64_t i = 0; i < hOut; ++i) {
        const Span ys = boxOf(i, hIn, hOut, convy);
        for (int64_t j = 0; j < wOut; ++j) {
            const Span xs = boxOf(j, wIn, wOut, convx);
            for (int64_t c = 0; c < n; ++c)
                sums[c] = 0.0f;
            float weights = 0.0f;
            // The box cut at whole-number lines into cells, each weighing its area.
            for (float y0 = ys.lo; y0 < ys.hi;) {
                const float yCell = float(floor(double(y0)));
                const float y1 = yCell + 1.0f < ys.hi ? yCell + 1.0f : ys.hi;
                const int64_t row = wrapped(int64_t(yCell), hIn);
                for (float x0 = xs.lo; x0 < xs.hi;) {
                    const float xCell = float(floor(double(x0)));
                    const float x1 = xCell + 1.0f < xs.hi ? xCell + 1.0f : xs.hi;
                    // For a box from -0.25 to 0.75 over two columns, cell -1 wraps to column 1
                    // with a width of 0.25, and cell 0 follows with 0.75.
                    const int64_t column = wrapped(int64_t(xCell), wIn);
                    const float weight = (x1 - x0) * (y1 - y0);
                    const Working* pixel = in + (row * wIn + column) * n;
                    for (int64_t c = 0; c < n; ++c)
                        sums[c] += weight * float(pixel[c]);
                    weights += weight;
                    // Where coordinates are so large that a float cannot tell xCell + 1 from
                    // xCell, x1 does not get past x0; without this exit the loop would not end.
                    if (!(x1 > x0))
                        break;
                    x0 = x1;
                }
                if (!(y1 > y0))
                    break;
                y0 = y1;
            }
            // Dividing by the weights really summed keeps a flat image flat even when cell edges
            // are rounded. A box without area yields 0 instead of a division by zero.
            for (int64_t c = 0; c < n; ++c)
                *out++ = weights > 0.0f ? limited(saturateToInt32(double(sums[c] / weights))) : 0;
        }
    }
}

void __glScaleImageHalve(int64_t n, int64_t wIn, int64_t hIn, const Working* in, int64_t wOut,
                         int64_t hOut, Working* out)
{
    // The integer average needs exact halves on both sides; 5 by 4 to 2 by 2 goes through
    // boxFilter.
    if (wIn != 2 * wOut || hIn != 2 * hOut) {
        boxFilter(n, wIn, hIn, in, wOut, hOut, out);
        return;
    }
    for (int64_t y = 0; y < hOut; ++y)
        for (int64_t x = 0; x < wOut; ++x)
            for (int64_t c = 0; c < n; ++c) {
                const auto at = [&](int64_t px, int64_t py) {
                    return uint32_t(in[(py * wIn + px) * n + c]);
                };
                // Four 16-bit values add up to at most 262140, so the sum fits. Adding 2 rounds to
                // the nearest: 1, 2, 2 and 2 make 7, and 9 >> 2 gives 2.
                const uint32_t sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) +
                                     at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                *out++ = Working((sum + 2) >> 2);
            }
}

}  // namespace

PixelStoreMode __glTightLayout()
{
    PixelStoreMode tight{};
    tight.alignment = 1;
    return tight;
}

// The scaler's sizes are the pixel paths' own.
float __glScaleImageElementSize(GLenum type) { return __glTypeElementSize(type); }

int32_t __glScaleImage(GLContextRecord* ctx, GLenum format, GLint widthIn, GLint heightIn,
                       GLenum typeIn, const void* dataIn, GLint widthOut, GLint heightOut,
                       GLenum typeOut, void* dataOut, const PixelStoreMode& sourceLayout,
                       const PixelStoreMode& destinationLayout)
{
    // Tested before the negative sizes and the enums, so a zero size returns 0 even when another
    // argument is wrong.
    if (widthIn == 0 || heightIn == 0 || widthOut == 0 || heightOut == 0)
        return 0;
    if (widthIn < 0 || heightIn < 0 || widthOut < 0 || heightOut < 0)
        return scaleInvalidValue;
    if (!isScaleFormat(format) || !isScaleType(typeIn) || !isScaleType(typeOut))
        return scaleInvalidEnum;
    const int64_t n = __glFormatComponents(format);
    // Two bytes per component, multiplied in 64 bits because n comes first: RGBA at 64 by 64 takes
    // 4 * 2 * 64 * 64 = 32768 bytes.
    const int64_t bytesIn = n * 2 * int64_t(widthIn) * heightIn;
    const int64_t bytesOut = n * 2 * int64_t(widthOut) * heightOut;
    Working* in = static_cast<Working*>(__glAllocImage(ctx, bytesIn));
    if (in == nullptr)
        return scaleOutOfMemory;
    Working* out = static_cast<Working*>(__glAllocImage(ctx, bytesOut));
    if (out == nullptr) {
        __glFree(ctx, in);
        return scaleOutOfMemory;
    }
    const bool index = format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX;
    // The source is read in full before the first byte of the destination is written, so the two
    // client images may overlap.
    __glScaleImageFill(widthIn, heightIn, n, typeIn, index, static_cast<const uint8_t*>(dataIn), in,
                       sourceLayout);
    __glScaleImageHalve(n, widthIn, heightIn, in, widthOut, heightOut, out);
    __glScaleImageEmpty(widthOut, heightOut, n, typeOut, index, out, static_cast<uint8_t*>(dataOut),
                        destinationLayout);
    __glFree(ctx, in);
    __glFree(ctx, out);
    return 0;
}
