// Sizes of packed images and the copies between packed images and client memory through the
// pixel store modes. Every size and offset is worked out in 64 bits, so that no width, height,
// row length or skip can make a product wrap into a short buffer; a packed image is written only
// within its __glImageSize bytes, whatever the store modes say. Client memory is the
// application's to size for the store modes it sets, as the GL has it.
#include "pixel/pixel_image.h"

#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "gl/enums.h"
#include "state/error_recorder.h"

namespace {

int64_t roundUp(int64_t bytes, int64_t alignment)
{
    if (alignment <= 1)
        return bytes;
    return (bytes + alignment - 1) / alignment * alignment;
}

// Bytes per element of every type but GL_BITMAP.
int64_t elementBytes(GLenum type) { return int64_t(__glTypeElementSize(type)); }

// The pixels per client row that a store mode gives for an image of that width.
int64_t clientRowPixels(const PixelStoreMode& store, GLsizei width)
{
    return store.rowLength > 0 ? store.rowLength : width;
}

// Bits of a byte in the other order: a bitmap with lsbFirst has its first pixel in bit 0.
constexpr uint8_t reversedBits(uint8_t b)
{
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r = uint8_t(r | (0x80u >> i));
    return r;
}

struct BitReversal {
    uint8_t table[256];
};

constexpr BitReversal makeBitReversal()
{
    BitReversal r{};
    for (int i = 0; i < 256; ++i)
        r.table[i] = reversedBits(uint8_t(i));
    return r;
}

constexpr BitReversal bitReversal = makeBitReversal();

uint8_t lowMask(int j) { return uint8_t((1u << j) - 1u); }
uint8_t highMask(int j) { return uint8_t(0xFFu << (8 - j)); }

// Where a client image starts and how far apart its rows lie.
struct ClientRows {
    int64_t stride;     // bytes from one row to the next
    int64_t firstByte;  // offset of the first byte of the first row
    int bitOffset;      // bitmaps: the first pixel's bit within that byte, 0 = bit 7
};

ClientRows clientRows(const PixelStoreMode& store, GLsizei width, GLenum format, GLenum type)
{
    const int64_t c = __glFormatComponents(format);
    const int64_t r = clientRowPixels(store, width);
    ClientRows rows{};
    if (type == GL_BITMAP) {
        rows.stride = roundUp((r * c + 7) / 8, store.alignment);
        const int64_t skipBits = int64_t(store.skipPixels) * c;
        rows.firstByte = int64_t(store.skipRows) * rows.stride + skipBits / 8;
        rows.bitOffset = int(skipBits % 8);
        return rows;
    }
    const int64_t s = elementBytes(type);
    rows.stride = roundUp(s * c * r, store.alignment);
    rows.firstByte = int64_t(store.skipRows) * rows.stride + int64_t(store.skipPixels) * s * c;
    return rows;
}

void copyReversed(uint8_t* to, const uint8_t* from, int64_t elements, int64_t size)
{
    for (int64_t e = 0; e < elements; ++e)
        for (int64_t b = 0; b < size; ++b)
            to[e * size + b] = from[e * size + size - 1 - b];
}

// One packed bitmap row of n bits from a client row that starts at bit o of its first byte.
void unpackBitmapRow(uint8_t* out, const uint8_t* in, int64_t n, int o, bool lsbFirst)
{
    const auto read = [&](int64_t i) { return lsbFirst ? bitReversal.table[in[i]] : in[i]; };
    for (int64_t i = 0; n > 0; ++i, n -= 8) {
        const uint8_t b = read(i);
        uint8_t value = b;
        if (o != 0) {
            value = uint8_t((b & lowMask(8 - o)) << o);
            // The next byte is read only while the row still has bits in it.
            if (n > 8 - o)
                value = uint8_t(value | ((read(i + 1) & highMask(o)) >> (8 - o)));
        }
        if (n < 8)
            value = uint8_t(value & highMask(int(n)));
        out[i] = value;
    }
}

// The n bits of a packed row into a client row that starts at bit o: only the row's own bits of
// the client bytes change.
void packBitmapRow(uint8_t* out, const uint8_t* in, int64_t n, int o, bool lsbFirst)
{
    const int64_t inBytes = (n + 7) / 8;
    const int64_t outBytes = (o + n + 7) / 8;
    const auto source = [&](int64_t i) -> unsigned { return i >= 0 && i < inBytes ? in[i] : 0u; };
    for (int64_t j = 0; j < outBytes; ++j) {
        // The source bits shifted right by o: the low o bits of the byte before carry into the top.
        const unsigned bits =
            o == 0 ? source(j) : ((source(j - 1) << (8 - o)) | (source(j) >> o)) & 0xFFu;
        const int64_t first = j == 0 ? o : 0;
        const int64_t end = o + n - 8 * j < 8 ? o + n - 8 * j : 8;
        const unsigned mask = (0xFFu >> first) & (0xFFu << (8 - end)) & 0xFFu;
        unsigned client = lsbFirst ? bitReversal.table[out[j]] : out[j];
        client = (client & ~mask) | (bits & mask);
        out[j] = lsbFirst ? bitReversal.table[client & 0xFFu] : uint8_t(client);
    }
}

void unpackWith(const PixelStoreMode& store, GLsizei width, GLsizei height, GLenum format,
                GLenum type, const uint8_t* source, uint8_t* destination)
{
    if (width <= 0 || height <= 0 || source == nullptr || destination == nullptr)
        return;
    const ClientRows rows = clientRows(store, width, format, type);
    const uint8_t* in = source + rows.firstByte;
    const int64_t packedRow = __glPackedRowBytes(width, format, type);
    if (type == GL_BITMAP) {
        const int64_t bits = int64_t(__glFormatComponents(format)) * width;
        for (int64_t y = 0; y < height; ++y)
            unpackBitmapRow(destination + y * packedRow, in + y * rows.stride, bits, rows.bitOffset,
                            store.lsbFirst != 0);
        return;
    }
    const int64_t s = elementBytes(type);
    if (store.swapBytes && s > 1) {
        for (int64_t y = 0; y < height; ++y)
            copyReversed(destination + y * packedRow, in + y * rows.stride, packedRow / s, s);
        return;
    }
    if (rows.stride == packedRow) {
        memcpy(destination, in, size_t(packedRow * height));
        return;
    }
    for (int64_t y = 0; y < height; ++y)
        memcpy(destination + y * packedRow, in + y * rows.stride, size_t(packedRow));
}

void packWith(const PixelStoreMode& store, GLsizei width, GLsizei height, GLenum format,
              GLenum type, const uint8_t* source, uint8_t* destination)
{
    if (width <= 0 || height <= 0 || source == nullptr || destination == nullptr)
        return;
    const ClientRows rows = clientRows(store, width, format, type);
    uint8_t* out = destination + rows.firstByte;
    const int64_t packedRow = __glPackedRowBytes(width, format, type);
    if (type == GL_BITMAP) {
        const int64_t bits = int64_t(__glFormatComponents(format)) * width;
        for (int64_t y = 0; y < height; ++y)
            packBitmapRow(out + y * rows.stride, source + y * packedRow, bits, rows.bitOffset,
                          store.lsbFirst != 0);
        return;
    }
    const int64_t s = elementBytes(type);
    if (store.swapBytes && s > 1) {
        for (int64_t y = 0; y < height; ++y)
            copyReversed(out + y * rows.stride, source + y * packedRow, packedRow / s, s);
        return;
    }
    if (rows.stride == packedRow) {
        memcpy(out, source, size_t(packedRow * height));
        return;
    }
    for (int64_t y = 0; y < height; ++y)
        memcpy(out + y * rows.stride, source + y * packedRow, size_t(packedRow));
}

}  // namespace

int32_t __glFormatComponents(GLenum format)
{
    switch (format) {
    case GL_RGB:
    case GL_BGR_EXT:
        return 3;
    case GL_RGBA:
    case GL_BGRA_EXT:
        return 4;
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

float __glTypeElementSize(GLenum type)
{
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1.0f;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        return 2.0f;
    case GL_BITMAP:
        return 0.125f;
    default:
        return 4.0f;
    }
}

int64_t __glPackedRowBytes(GLsizei width, GLenum format, GLenum type)
{
    if (width <= 0)
        return 0;
    const int64_t c = __glFormatComponents(format);
    if (type == GL_BITMAP)
        return (c * width + 7) / 8;
    return c * elementBytes(type) * width;
}

int64_t __glImageSize(GLsizei width, GLsizei height, GLenum format, GLenum type)
{
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t c = __glFormatComponents(format);
    if (type == GL_BITMAP)
        return c * ((int64_t(width) + 7) / 8) * height;
    // A row is at most 16 x (2^31 - 1) bytes; the whole image may pass 2^63 and then stands as the
    // largest size, which every caller refuses as too large.
    int64_t bytes = 0;
    if (__builtin_mul_overflow(c * elementBytes(type) * width, int64_t(height), &bytes))
        return INT64_MAX;
    return bytes;
}

void* __glAllocImage(GLContextRecord* ctx, int64_t bytes)
{
    if (bytes <= 0)
        return nullptr;
    if (bytes > int64_t(UINT32_MAX)) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return nullptr;
    }
    return __glAlloc(ctx, uint32_t(bytes));
}

void __glUnpackImage(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, const GLvoid* source, GLvoid* destination)
{
    unpackWith(ctx->pixel.state.unpack, width, height, format, type,
               static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination));
}

void __glPackImage(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   const GLvoid* source, GLvoid* destination)
{
    packWith(ctx->pixel.state.pack, width, height, format, type,
             static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination));
}
