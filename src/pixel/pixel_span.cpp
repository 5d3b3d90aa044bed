// The pixel span engine. Elements are read and written byte by byte, so packed images need no
// alignment; 32-bit elements and every intermediate are doubles, and what a record keeps as a
// float is rounded to float once.
#include "pixel/pixel_span.h"

#include <bit>
#include <cstring>

#include "context/context.h"
#include "driver/byte_tables.h"
#include "driver/error_log.h"
#include "gl/enums.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_maps.h"
#include "pixel/pixel_readback.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"

namespace {

// The system's factor for 32-bit values to float, and its inverse for the way back.
constexpr double uint32ToFloat = 2.3283076812034557e-10;
// The two factors are each other's inverse but not exact powers of two. The largest unsigned
// value, 4294967295, therefore reads as about 1.0000005, and 1.0 writes back as about 4294965000.
// Components slightly above 1.0 are normal until a transfer clamps them.
constexpr double floatToUint32 = 4294965000.0;

// Red to Alpha follow the order of GL_RED, GL_GREEN, GL_BLUE and GL_ALPHA, so format - GL_RED is a
// slot. The component loops of the RGB and RGBA formats also count through these numbers, so
// reordering them would break both uses.
enum Slot : int32_t { Red = 0, Green = 1, Blue = 2, Alpha = 3, Depth = 4 };

bool isIndexFormat(GLenum format) { return format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX; }

// One bit can carry only an index. A bitmap paired with a colour or depth format ends here, and
// the call does not return.
[[noreturn]] void bitmapWithoutIndex() { __wglFatal("bitmaps must have index format"); }

// The position counts elements of T, not bytes, and is scaled in 64 bits so that large images do
// not overflow the product.
template <typename T>
T readAt(const void* image, int64_t element)
{
    T v;
    memcpy(&v, static_cast<const uint8_t*>(image) + element * int64_t(sizeof(T)), sizeof(T));
    return v;
}

template <typename T>
void writeAt(void* image, int64_t element, T v)
{
    memcpy(static_cast<uint8_t*>(image) + element * int64_t(sizeof(T)), &v, sizeof(T));
}

// Bits run from the most significant down: element 0 is the 0x80 bit of byte 0, and element 10 is
// the 0x20 bit of byte 1.
int bitAt(const void* image, int64_t element)
{
    const uint8_t byte = static_cast<const uint8_t*>(image)[element / 8];
    return (byte >> (7 - element % 8)) & 1;
}

// Uses the same bit order as bitAt. Only the addressed bit changes, so the neighbouring pixels in
// the byte keep their values.
void setBitAt(void* image, int64_t element, bool set)
{
    uint8_t& byte = static_cast<uint8_t*>(image)[element / 8];
    const uint8_t bit = uint8_t(0x80u >> (element % 8));
    byte = set ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

// Every slot outside Red to Alpha lands on the depth field.
float& componentSlot(PixelRecord* r, int32_t slot)
{
    switch (slot) {
    case Red:
        return r->red;
    case Green:
        return r->green;
    case Blue:
        return r->blue;
    case Alpha:
        return r->alpha;
    default:
        return r->depth;
    }
}

// The cast only lets both accessors share one switch. The value is returned as a copy, so the
// record stays unchanged.
float componentOf(const PixelRecord* r, int32_t slot)
{
    return componentSlot(const_cast<PixelRecord*>(r), slot);
}

// A component on the 0.0 .. 1.0 scale (signed types reach -1.0).
double fetchComponent(GLenum type, int64_t e, const void* image)
{
    switch (type) {
    case GL_BYTE:
        // The table is indexed by the byte's bit pattern, read as unsigned, so a stored -1 selects
        // entry 255 and not a negative index.
        return byteToFloatTable[readAt<uint8_t>(image, e)];
    case GL_UNSIGNED_BYTE:
        return ubyteToFloatTable[readAt<uint8_t>(image, e)];
    case GL_SHORT:
        // This maps -32768 to exactly -1.0 and 32767 to exactly 1.0. The price is that 0 becomes
        // 1/65535 and not 0.
        return (2.0 * readAt<int16_t>(image, e) + 1.0) / 65535.0;
    case GL_UNSIGNED_SHORT:
        return readAt<uint16_t>(image, e) / 65535.0;
    case GL_INT:
        return (2.0 * readAt<int32_t>(image, e) + 1.0) * uint32ToFloat;
    case GL_UNSIGNED_INT:
        return readAt<uint32_t>(image, e) * uint32ToFloat;
    default: {
        // A value that is not a number has no component to give: it counts as 0.
        const float v = readAt<float>(image, e);
        return v != v ? 0.0 : double(v);
    }
    }
}

// Splits an index into a whole part and a 16-bit fraction that is never negative, because floor
// rounds downward: -1.25 becomes index -2 with fraction 49152, which is 0.75 x 65536. Integer
// types leave the fraction at 0.
void fetchIndex(PixelRecord* r, GLenum type, int64_t e, const void* image)
{
    r->indexFraction = 0;
    if (type != GL_FLOAT) {
        r->index = __glFetchIndexPixel(nullptr, type, e, image);
        return;
    }
    const float v = readAt<float>(image, e);
    const double whole = floor(double(v));
    r->index = saturateToInt32(whole);
    // A value with a zero exponent field (zero or denormal) has no fraction worth keeping.
    const bool exponentBits = (std::bit_cast<uint32_t>(v) & 0x7F800000u) != 0;
    r->indexFraction = exponentBits ? saturateToInt32((double(v) - whole) * 65536.0) : 0;
}

// The way back from fetchComponent. Unsigned types round to nearest; signed types take the floor
// of half the full range, which undoes the 2c + 1 of the fetch: 5 as GL_BYTE reads as 11/255, and
// that times 127.5 is 5.5, stored as 5. Byte and short results saturate at 32 bits only and then
// keep their low bits, so integer types need x within range already, or the value wraps.
void storeComponent(double x, GLenum type, int64_t e, void* image)
{
    switch (type) {
    case GL_BYTE:
        writeAt<uint8_t>(image, e, uint8_t(saturateToInt32(floor(x * 255.0 * 0.5))));
        break;
    case GL_UNSIGNED_BYTE:
        writeAt<uint8_t>(image, e, uint8_t(saturateToUint32(x * 255.0 + 0.5)));
        break;
    case GL_SHORT:
        writeAt<uint16_t>(image, e, uint16_t(saturateToInt32(floor(x * 65535.0 * 0.5))));
        break;
    case GL_UNSIGNED_SHORT:
        writeAt<uint16_t>(image, e, uint16_t(saturateToUint32(x * 65535.0 + 0.5)));
        break;
    case GL_INT:
        writeAt<int32_t>(image, e, saturateToInt32(floor(x * floatToUint32 * 0.5)));
        break;
    case GL_UNSIGNED_INT:
        writeAt<uint32_t>(image, e, saturateToUint32(x * floatToUint32 + 0.5));
        break;
    default:
        writeAt<float>(image, e, float(x));
        break;
    }
}

// Integer types keep the low bits of the index and drop the fraction: 300 stored as a byte becomes
// 44. A bitmap tests the whole index instead, so index 2 sets its bit although its lowest bit is
// clear.
void storeIndex(const PixelRecord* r, GLenum type, int64_t e, void* image)
{
    const uint32_t index = uint32_t(r->index);
    switch (type) {
    case GL_BITMAP:
        setBitAt(image, e, r->index != 0);
        break;
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        writeAt<uint8_t>(image, e, uint8_t(index));
        break;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        writeAt<uint16_t>(image, e, uint16_t(index));
        break;
    case GL_INT:
    case GL_UNSIGNED_INT:
        writeAt<uint32_t>(image, e, index);
        break;
    default:
        // Only the float form keeps the fraction: index 3 with fraction 16384 is written as 3.25.
        writeAt<float>(image, e, float(double(r->index) + r->indexFraction * (1.0 / 65536.0)));
        break;
    }
}

// A value that is not a number fails both comparisons and becomes 0.
float clamp01(double v) { return v > 1.0 ? 1.0f : v >= 0.0 ? float(v) : 0.0f; }

// Entry [i] of a map; the index maps are masked into their power-of-two sizes by the caller.
int32_t indexEntry(const PixelMap& m, int32_t masked)
{
    // An empty map, or one without entries, answers 0 here and in colorEntry, so callers need no
    // test of their own.
    return m.size > 0 && m.entries != nullptr ? __glPixelMapIndexEntry(m, masked) : 0;
}

float colorEntry(const PixelMap& m, int32_t i)
{
    return m.size > 0 && m.entries != nullptr ? __glPixelMapColorEntry(m, i) : 0.0f;
}

// The mask works only for power-of-two sizes: with 8 entries, index 13 selects entry 5 and index
// -1 selects entry 7. A size of 0 is caught first because its mask would let every bit through.
int32_t maskInto(const PixelMap& m, int32_t index)
{
    return m.size > 0 ? int32_t(uint32_t(index) & uint32_t(m.size - 1)) : 0;
}

// Relies on the ten map names being consecutive, in the order of the array. The caller must pass
// one of them, as nothing is checked here.
const PixelMap& mapOf(const GLContextRecord* ctx, GLenum map)
{
    return ctx->pixel.state.pixelMaps[map - GL_PIXEL_MAP_I_TO_I];
}

// The index as a signed 32.16 fixed-point number, multiplied or divided by 2^shift. Bits that
// leave the 32-bit integer part to the left are lost; a right shift is arithmetic, and the bits
// that leave the integer part enter the fraction. A shift of 32 places or more, either way,
// moves every bit out.
void shiftIndex(PixelRecord* r, int32_t shift)
{
    if (shift == 0)
        return;
    // This test also keeps both shift counts below between 1 and 31. A negative index becomes 0
    // here, whereas a right shift by 31 places still leaves it at -1.
    if (shift >= 32 || shift <= -32) {
        r->index = 0;
        r->indexFraction = 0;
        return;
    }
    // The fraction fills the low 16 bits, so it moves with the index: 3.5 shifted by 1 gives 7,
    // and 3 shifted by -1 gives index 1 with fraction 0x8000.
    const int64_t fixed = int64_t(r->index) * 65536 + (r->indexFraction & 0xFFFF);
    if (shift > 0) {
        // The shift is done unsigned because a large index pushes bits past the top of the 64-bit
        // value; those are simply dropped.
        const uint64_t moved = uint64_t(fixed) << shift;
        r->index = int32_t(uint32_t(moved >> 16));
        r->indexFraction = int32_t(moved & 0xFFFF);
        return;
    }
    const int64_t moved = fixed >> -shift;
    r->index = int32_t(moved >> 16);
    r->indexFraction = int32_t(moved & 0xFFFF);
}

// The order is fixed: shift, then offset, then map lookup, since the lookup must see the adjusted
// index. The offset is added unsigned, so an overflow wraps around.
void transferIndex(GLContextRecord* ctx, PixelRecord* r)
{
    const PixelState& ps = ctx->pixel.state;
    shiftIndex(r, ps.indexShift);
    r->index = int32_t(uint32_t(r->index) + uint32_t(ps.indexOffset));
    if (r->format == GL_STENCIL_INDEX) {
        if (ps.mapStencil) {
            const PixelMap& m = mapOf(ctx, GL_PIXEL_MAP_S_TO_S);
            r->index = indexEntry(m, maskInto(m, r->index));
        }
        return;
    }
    // In a colour-index context the record stays an index, mapped only when colour mapping is on.
    if (ctx->life.colorIndexMode) {
        if (ps.mapColor) {
            const PixelMap& m = mapOf(ctx, GL_PIXEL_MAP_I_TO_I);
            r->index = indexEntry(m, maskInto(m, r->index));
        }
        return;
    }
    // An index drawn into an RGBA buffer always goes through the index-to-colour maps.
    float* out[4] = {&r->red, &r->green, &r->blue, &r->alpha};
    for (uint32_t c = 0; c < 4; ++c) {
        // Each of the four maps has its own size, so the index is masked again for each one.
        const PixelMap& m = mapOf(ctx, GL_PIXEL_MAP_I_TO_R + c);
        *out[c] = clamp01(colorEntry(m, maskInto(m, r->index)));
    }
    // The new format tells the later steps to use the colour fields and no longer the index.
    r->format = GL_RGBA;
}

// Applies scale, bias, the optional map and the clamp in that order. The value is not clamped
// before the lookup; the entry number is limited instead.
void transferColor(GLContextRecord* ctx, PixelRecord* r)
{
    const PixelState& ps = ctx->pixel.state;
    const float scale[4] = {ps.redScale, ps.greenScale, ps.blueScale, ps.alphaScale};
    const float bias[4] = {ps.redBias, ps.greenBias, ps.blueBias, ps.alphaBias};
    float* out[4] = {&r->red, &r->green, &r->blue, &r->alpha};
    for (uint32_t c = 0; c < 4; ++c) {
        double v = double(scale[c]) * double(*out[c]) + double(bias[c]);
        if (ps.mapColor) {
            const PixelMap& m = mapOf(ctx, GL_PIXEL_MAP_R_TO_R + c);
            // The product uses the full size, not size - 1: with 4 entries, 0.5 selects entry 2,
            // while 1.0 gives 4 and is limited to 3. With an empty map the limit leaves -1, but
            // colorEntry tests the size before using it and returns 0.
            int32_t i = saturateToInt32(double(m.size) * v);
            i = i < 0 ? 0 : i > m.size - 1 ? m.size - 1 : i;
            v = colorEntry(m, i);
        }
        *out[c] = clamp01(v);
    }
    r->format = GL_RGBA;
}

}  // namespace

// Gives the position in elements, not bytes; bitmaps count in bits. Rows are tightly packed and no
// pixel-store setting enters: pixel (2, 3) of a GL_RGB image 5 wide starts at element 15 x 3 + 3 x
// 2 = 51.
int64_t __glImageElementOffset(GLContextRecord*, GLint x, GLint y, GLenum type, GLenum format,
                               GLsizei width, GLsizei)
{
    const int64_t c = __glFormatComponents(format);
    // Bitmap rows start on a byte boundary, so their length is whole bytes times 8 and includes
    // the padding bits.
    const int64_t rowElements =
        type == GL_BITMAP ? __glPackedRowBytes(width, format, type) * 8 : c * int64_t(width);
    return rowElements * y + c * x;
}

// An index format fills the index fields and ignores the slot. Other formats change just the one
// named component, so the caller must set the rest and the record's format.
void __glFetchComponents(GLContextRecord*, PixelRecord* record, GLenum type, GLenum format,
                         int64_t element, int32_t slot, const void* image)
{
    if (isIndexFormat(format)) {
        fetchIndex(record, type, element, image);
        return;
    }
    if (type == GL_BITMAP)
        bitmapWithoutIndex();
    componentSlot(record, slot) = float(fetchComponent(type, element, image));
}

void __glStoreComponents(GLContextRecord*, const PixelRecord* record, GLenum type, GLenum format,
                         int64_t element, int32_t slot, void* image)
{
    if (isIndexFormat(format)) {
        storeIndex(record, type, element, image);
        return;
    }
    if (type == GL_BITMAP)
        bitmapWithoutIndex();
    storeComponent(componentOf(record, slot), type, element, image);
}

// Reads one pixel and sets the record format that __glTransferPixel later dispatches on. Every
// colour format comes out as GL_RGBA with missing components filled in: GL_GREEN gives (0, g, 0,
// 1) and luminance gives (l, l, l, 1). An unknown format leaves the record untouched.
void __glFetchPixel(GLContextRecord* ctx, PixelRecord* record, GLint x, GLint y, GLenum type,
                    GLenum format, GLsizei width, GLsizei height, const void* image)
{
    const int64_t e = __glImageElementOffset(ctx, x, y, type, format, width, height);
    const auto fetch = [&](int64_t at, int32_t slot) {
        __glFetchComponents(ctx, record, type, format, at, slot, image);
    };
    const auto rgb = [&](float r, float g, float b, float a) {
        record->red = r;
        record->green = g;
        record->blue = b;
        record->alpha = a;
        record->format = GL_RGBA;
    };
    switch (format) {
    case GL_COLOR_INDEX:
    case GL_STENCIL_INDEX:
        fetch(e, Red);
        record->format = format;
        return;
    case GL_DEPTH_COMPONENT:
        fetch(e, Depth);
        record->format = GL_DEPTH_COMPONENT;
        return;
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
        // The defaults must be written before the fetch, which then overwrites the single
        // component present.
        rgb(0.0f, 0.0f, 0.0f, format == GL_ALPHA ? 0.0f : 1.0f);
        fetch(e, int32_t(format - GL_RED));
        return;
    case GL_RGB:
    case GL_RGBA:
        rgb(0.0f, 0.0f, 0.0f, 1.0f);
        for (int32_t c = 0; c < __glFormatComponents(format); ++c)
            fetch(e + c, c);
        return;
    case GL_BGR_EXT:
    case GL_BGRA_EXT:
        rgb(0.0f, 0.0f, 0.0f, 1.0f);
        // Blue comes first in memory, so the slots are named one by one instead of counted.
        fetch(e, Blue);
        fetch(e + 1, Green);
        fetch(e + 2, Red);
        if (format == GL_BGRA_EXT)
            fetch(e + 3, Alpha);
        return;
    case GL_LUMINANCE:
    case GL_LUMINANCE_ALPHA:
        rgb(0.0f, 0.0f, 0.0f, 1.0f);
        fetch(e, Red);
        record->green = record->blue = record->red;
        if (format == GL_LUMINANCE_ALPHA)
            fetch(e + 1, Alpha);
        return;
    default:
        return;
    }
}

// Writes the record in the layout __glFetchPixel reads, without looking at the record's own
// format. An unknown format writes nothing.
void __glStorePixel(GLContextRecord* ctx, PixelRecord* record, GLint x, GLint y, GLenum type,
                    GLenum format, GLsizei width, GLsizei height, void* image)
{
    const int64_t e = __glImageElementOffset(ctx, x, y, type, format, width, height);
    const auto store = [&](int64_t at, int32_t slot) {
        __glStoreComponents(ctx, record, type, format, at, slot, image);
    };
    switch (format) {
    case GL_COLOR_INDEX:
    case GL_STENCIL_INDEX:
        store(e, Red);
        return;
    case GL_DEPTH_COMPONENT:
        store(e, Depth);
        return;
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
        store(e, int32_t(format - GL_RED));
        return;
    case GL_RGB:
    case GL_RGBA:
        for (int32_t c = 0; c < __glFormatComponents(format); ++c)
            store(e + c, c);
        return;
    case GL_BGR_EXT:
    case GL_BGRA_EXT:
        store(e, Blue);
        store(e + 1, Green);
        store(e + 2, Red);
        if (format == GL_BGRA_EXT)
            store(e + 3, Alpha);
        return;
    case GL_LUMINANCE:
    case GL_LUMINANCE_ALPHA:
        // Luminance is the clamped sum of the three colours: (0.5, 0.25, 0.5) gives 1.0. The sum
        // replaces red in the record, so storing the same record a second time would add green and
        // blue again.
        record->red = clamp01(double(record->red) + double(record->green) + double(record->blue));
        store(e, Red);
        if (format == GL_LUMINANCE_ALPHA)
            store(e + 1, Alpha);
        return;
    default:
        return;
    }
}

// Call this once per pixel: a second call would apply scale, bias and maps again. It may change
// the record's format, since an index bound for an RGBA buffer leaves as GL_RGBA.
void __glTransferPixel(GLContextRecord* ctx, PixelRecord* record)
{
    switch (record->format) {
    case GL_COLOR_INDEX:
    case GL_STENCIL_INDEX:
        transferIndex(ctx, record);
        return;
    case GL_DEPTH_COMPONENT: {
        const PixelState& ps = ctx->pixel.state;
        record->depth =
            clamp01(double(ps.depthScale) * double(record->depth) + double(ps.depthBias));
        return;
    }
    default:
        transferColor(ctx, record);
        return;
    }
}

// Gives components on a scale of about 0 to 255, with signed types reaching about -255. The wide
// types divide by rounded factors, so 65535 gives 255.996 and 4294967295 gives slightly more than
// 256; code that packs bytes must limit the result. A bitmap type gives 0.
double __glFetchComponentValue(GLContextRecord*, GLenum type, int64_t e, const void* image)
{
    switch (type) {
    case GL_BYTE:
        return 2.0 * readAt<int8_t>(image, e) + 1.0;
    case GL_UNSIGNED_BYTE:
        return readAt<uint8_t>(image, e);
    case GL_SHORT:
        return (2.0 * readAt<int16_t>(image, e) + 1.0) / 256.0;
    case GL_UNSIGNED_SHORT:
        return readAt<uint16_t>(image, e) / 256.0;
    case GL_INT:
        return (2.0 * readAt<int32_t>(image, e) + 1.0) / 16777215.0;
    case GL_UNSIGNED_INT:
        return readAt<uint32_t>(image, e) / 16777215.0;
    case GL_FLOAT:
        return double(readAt<float>(image, e)) * 255.0;
    default:
        return 0.0;
    }
}

// Handles the single-component and luminance formats on the 0 to 255 scale, hence the default
// alpha of 255, unlike the 0 to 1 scale of __glFetchPixel. For any other format, GL_RGB and
// GL_RGBA included, it returns with the record untouched.
void __glFetchColorPixel(GLContextRecord* ctx, PixelRecord* record, GLint x, GLint y, GLenum type,
                         GLenum format, GLsizei width, GLsizei height, const void* image)
{
    if (format < GL_RED || format > GL_LUMINANCE_ALPHA || format == GL_RGB || format == GL_RGBA)
        return;
    const int64_t e = __glImageElementOffset(ctx, x, y, type, format, width, height);
    const auto value = [&](int64_t at) {
        return float(__glFetchComponentValue(ctx, type, at, image));
    };
    record->red = record->green = record->blue = 0.0f;
    record->alpha = 255.0f;
    switch (format) {
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
        componentSlot(record, int32_t(format - GL_RED)) = value(e);
        break;
    default:
        record->red = record->green = record->blue = value(e);
        if (format == GL_LUMINANCE_ALPHA)
            record->alpha = value(e + 1);
        break;
    }
    record->format = GL_RGBA;
}

int32_t __glFetchIndexPixel(GLContextRecord*, GLenum type, int64_t e, const void* image)
{
    switch (type) {
    case GL_BITMAP:
        return bitAt(image, e);
    case GL_BYTE:
        return readAt<int8_t>(image, e);
    case GL_UNSIGNED_BYTE:
        return readAt<uint8_t>(image, e);
    case GL_SHORT:
        return readAt<int16_t>(image, e);
    case GL_UNSIGNED_SHORT:
        return readAt<uint16_t>(image, e);
    // Both 32-bit types share the signed read: 0xFFFFFFFF becomes -1 but keeps its bits, which
    // masking and storing treat as unsigned.
    case GL_INT:
    case GL_UNSIGNED_INT:
        return readAt<int32_t>(image, e);
    default:
        // Floor, not truncation, so -0.5 becomes -1, in agreement with fetchIndex.
        return saturateToInt32(floor(double(readAt<float>(image, e))));
    }
}

void __glReadBufferPixel(GLContextRecord* ctx, PixelRecord* record, GLint x, GLint y, GLenum kind)
{
    // The row reader gives the pixel in the read buffer's own format; what it holds then follows
    // the rules of a single pixel.
    __ZIRCAReadSpan(ctx, record, x, y, kind, 1);
    // Clears any fraction left from an earlier use of the record, which a float store or a shift
    // would otherwise pick up.
    record->indexFraction = 0;
    if (kind == GL_STENCIL)
        record->format = GL_STENCIL_INDEX;
    else if (kind == GL_COLOR && ctx->life.colorIndexMode)
        record->format = GL_COLOR_INDEX;
}
