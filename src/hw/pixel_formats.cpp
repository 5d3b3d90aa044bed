// Framebuffer pixel formats: codes, colour word packing and the read-back procedures.
#include "hw/pixel_formats.h"

#include "hw/chip_traits.h"
#include "context/context.h"
#include "hw/board_record.h"
#include "raster/color_pack.h"
#include "platform/float_convert.h"

namespace {

// Where each channel sits in a framebuffer pixel word. A channel of width 0 is absent.
struct Channel {
    uint32_t shift;
    uint32_t width;
};

struct PixelLayout {
    Channel red, green, blue, alpha;
    bool alphaByWordValue;  // the 1-5-5-5 unpack: alpha is set when the word is above 32767
    bool lowByteOnly;       // the 3-3-2 spans read the low byte of each word
};

constexpr PixelLayout layout8888{{16, 8}, {8, 8}, {0, 8}, {24, 8}, false, false};
constexpr PixelLayout layout888{{16, 8}, {8, 8}, {0, 8}, {0, 0}, false, false};
constexpr PixelLayout layout4444{{16, 4}, {8, 4}, {0, 4}, {24, 4}, false, false};
constexpr PixelLayout layout444{{16, 4}, {8, 4}, {0, 4}, {0, 0}, false, false};
constexpr PixelLayout layout555{{10, 5}, {5, 5}, {0, 5}, {0, 0}, false, false};
constexpr PixelLayout layout1555{{10, 5}, {5, 5}, {0, 5}, {15, 1}, false, false};
constexpr PixelLayout layout1555Word{{10, 5}, {5, 5}, {0, 5}, {15, 1}, true, false};
constexpr PixelLayout layout565{{11, 5}, {5, 6}, {0, 5}, {0, 0}, false, false};
constexpr PixelLayout layout332{{0, 3}, {3, 3}, {6, 2}, {0, 0}, false, true};

// A channel's bits moved to the top of its byte; low bits are not filled in (5-bit 31 gives 248).
constexpr uint32_t channelByte(uint32_t word, Channel c)
{
    const uint32_t value = (word >> c.shift) & ((1u << c.width) - 1u);
    return (value << (8 - c.width)) & 0xff;
}

template <const PixelLayout& L>
constexpr UnpackedPixel unpack(uint32_t word)
{
    if constexpr (L.lowByteOnly)
        word &= 0xff;
    UnpackedPixel p{channelByte(word, L.red), channelByte(word, L.green), channelByte(word, L.blue),
                    255};
    if constexpr (L.alphaByWordValue) {
        p.alpha = word > 32767 ? 255 : 0;
    } else if constexpr (L.alpha.width == 1) {
        p.alpha = ((word >> L.alpha.shift) & 1) ? 255 : 0;
    } else if constexpr (L.alpha.width > 0) {
        p.alpha = channelByte(word, L.alpha);
    }
    return p;
}

template <const PixelLayout& L, bool withAlpha>
void convertSpan(uint8_t* destination, const uint32_t* source, uint32_t count, uint32_t bgr)
{
    for (uint32_t i = 0; i < count; ++i) {
        const UnpackedPixel p = unpack<L>(source[i]);
        destination[0] = static_cast<uint8_t>(bgr ? p.blue : p.red);
        destination[1] = static_cast<uint8_t>(p.green);
        destination[2] = static_cast<uint8_t>(bgr ? p.red : p.blue);
        if constexpr (withAlpha) {
            destination[3] = static_cast<uint8_t>(p.alpha);
            destination += 4;
        } else {
            destination += 3;
        }
    }
}

constexpr uint32_t replicateHalf(uint32_t p) { return (p & 0xffff) | (p << 16); }
constexpr uint32_t replicateByte(uint32_t b) { return (b & 0xff) * 0x01010101u; }

struct ColorBytes {
    uint32_t red, green, blue, alpha;
};

constexpr ColorBytes splitColorWord(uint32_t w)
{
    return {w & 0xff, (w >> 8) & 0xff, (w >> 16) & 0xff, w >> 24};
}

constexpr uint32_t pack565(ColorBytes c)
{
    return ((c.red >> 3) << 11) | ((c.green >> 2) << 5) | (c.blue >> 3);
}
constexpr uint32_t pack555(ColorBytes c)
{
    return ((c.red >> 3) << 10) | ((c.green >> 3) << 5) | (c.blue >> 3);
}
constexpr uint32_t pack332(ColorBytes c)
{
    return (c.red >> 5) | ((c.green >> 5) << 3) | ((c.blue >> 6) << 6);
}
constexpr uint32_t pack4444(ColorBytes c)
{
    return ((c.alpha >> 4) << 24) | ((c.red >> 4) << 16) | ((c.green >> 4) << 8) | (c.blue >> 4);
}
constexpr uint32_t pack8888(ColorBytes c)
{
    return (c.alpha << 24) | (c.red << 16) | (c.green << 8) | c.blue;
}
// Each nibble of a 4-4-4-4 word copied into the high nibble of its byte.
constexpr uint32_t widenNibbles(uint32_t w) { return w | (w << 4); }

constexpr PixelWordPair pair4444(ColorBytes c)
{
    const uint32_t w = pack4444(c);
    return {widenNibbles(w), w};
}

}  // namespace

FormatCode olderColorFormatCode(const OlderFormatQuery& q)
{
    const bool board16 = q.boardPixelBits == 16;
    if (q.colorIndexMode) {
        if (q.colorBits == 8)
            return {14, false};
        if (q.colorBits == 4)
            return {15, false};
        return {2, false};
    }
    const uint32_t r = q.redBits, g = q.greenBits, b = q.blueBits;
    if (r == 8 && g == 8 && b == 8)
        return {0, false};
    if (r == 5 && g == 6 && b == 5)
        return {board16 ? 0u : 1u, true};
    if (r == 5 && g == 5 && b == 5) {
        if (hasAlphaRangeTest(q.chip))
            return {board16 ? 1u : 13u, false};
        return {1, false};
    }
    if (r == 4 && g == 4 && b == 4) {
        if (q.registerAccessMode == RegisterAccess::kernelBlend)
            return {q.doubleBuffered ? 4u : 3u, false};
        if (q.registerAccessMode == RegisterAccess::opaque8)
            return {3, false};
        return {board16 ? 2u : 4u, false};
    }
    if (r == 3 && g == 3 && b == 2)
        return {5, false};
    if (r == 1 && g == 2 && b == 1)
        return {q.doubleBuffered ? 8u : 7u, false};
    return {2, false};
}

uint32_t v3kxColorFormatCode(bool colorIndexMode, uint32_t r, uint32_t g, uint32_t b)
{
    if (colorIndexMode)
        return V3KXFormat::index;
    if (r == 8 && g == 8 && b == 8)
        return V3KXFormat::rgba8888;
    if (r == 5 && g == 6 && b == 5)
        return V3KXFormat::rgb565;
    if (r == 5 && g == 5 && b == 5)
        return V3KXFormat::rgba1555;
    if (r == 4 && g == 4 && b == 4)
        return V3KXFormat::rgba4444;
    if (r == 3 && g == 3 && b == 2)
        return V3KXFormat::rgb332;
    return 0;
}

PixelWordPair packColorWord(int32_t chip, uint32_t formatWord, bool colorIndexMode,
                            uint32_t colorWord)
{
    const ColorBytes c = splitColorWord(colorWord);
    const PixelWordPair passThrough{colorWord, c.alpha};
    if (colorIndexMode)
        return passThrough;
    const uint32_t code = ColorFormatBits::code.get(formatWord);
    if (isNewerCore(chip)) {
        switch (code) {
        case V3KXFormat::rgba8888:
            return {pack8888(c), pack8888(c)};
        case V3KXFormat::rgba4444:
            return pair4444(c);
        case V3KXFormat::rgba1555: {
            const uint32_t p = pack555(c) | ((c.alpha >> 7) << 15);
            return {replicateHalf(p), p};
        }
        case V3KXFormat::rgb565: {
            const uint32_t p = pack565(c);
            return {replicateHalf(p), p << 16};
        }
        case V3KXFormat::rgb332:
            return {replicateByte(pack332(c)), replicateByte(pack332(c))};
        default:
            return passThrough;
        }
    }
    if ((formatWord & ColorFormatBits::rgb565) && code <= 1) {
        const uint32_t p = pack565(c);
        return {replicateHalf(p), p << 16};
    }
    switch (code) {
    case 0:
        return {pack8888(c), pack8888(c)};
    case 1:
    case 13:
        return {replicateHalf(pack555(c)), c.alpha};
    case 3:
    case 4:
        return pair4444(c);
    case 5:
    case 6:
        return {replicateByte(pack332(c)), replicateByte(pack332(c))};
    default:
        return passThrough;
    }
}

UnpackedPixel __ZIRCAUnpackPixel8888(uint32_t w) { return unpack<layout8888>(w); }
UnpackedPixel __ZIRCAUnpackPixel888(uint32_t w) { return unpack<layout888>(w); }
UnpackedPixel __ZIRCAUnpackPixel4444(uint32_t w) { return unpack<layout4444>(w); }
UnpackedPixel __ZIRCAUnpackPixel444(uint32_t w) { return unpack<layout444>(w); }
UnpackedPixel __ZIRCAUnpackPixel555(uint32_t w) { return unpack<layout555>(w); }
UnpackedPixel __ZIRCAUnpackPixel1555(uint32_t w) { return unpack<layout1555Word>(w); }
UnpackedPixel __ZIRCAUnpackPixel565(uint32_t w) { return unpack<layout565>(w); }
UnpackedPixel __ZIRCAUnpackPixel332(uint32_t w) { return unpack<layout332>(w); }

void __ZIRCAConvertSpan8888ToRGBA(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout8888, true>(d, s, n, bgr);
}
void __ZIRCAConvertSpan8888OpaqueToRGBA(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout888, true>(d, s, n, bgr);
}
void __ZIRCAConvertSpan4444ToRGBA(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout4444, true>(d, s, n, bgr);
}
void __ZIRCAConvertSpan555ToRGBA(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout555, true>(d, s, n, bgr);
}
void __ZIRCAConvertSpan1555ToRGBA(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout1555, true>(d, s, n, bgr);
}
void __ZIRCAConvertSpan565ToRGBA(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout565, true>(d, s, n, bgr);
}
void __ZIRCAConvertSpan332ToRGBA(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout332, true>(d, s, n, bgr);
}
void __ZIRCAConvertSpan888ToRGB(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout888, false>(d, s, n, bgr);
}
void __ZIRCAConvertSpan444ToRGB(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout444, false>(d, s, n, bgr);
}
void __ZIRCAConvertSpan555ToRGB(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout555, false>(d, s, n, bgr);
}
void __ZIRCAConvertSpan565ToRGB(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout565, false>(d, s, n, bgr);
}
void __ZIRCAConvertSpan332ToRGB(uint8_t* d, const uint32_t* s, uint32_t n, uint32_t bgr)
{
    convertSpan<layout332, false>(d, s, n, bgr);
}

// The index truncated toward zero keeps its low byte, so a negative index wraps as the index
// buffer's bits do (-1 is 0xFF).
uint32_t __ZIRCAPackIndex8(float index)
{
    return replicateByte(uint32_t(saturateToInt32(double(index) * 255.0)));
}
uint32_t __ZIRCAUnpackIndexLow8(uint32_t word) { return word & 0xff; }
uint32_t __ZIRCAUnpackIndexHigh8(uint32_t word) { return word >> 24; }

namespace {

constexpr PixelFormatProcs procs8888{__ZIRCAUnpackPixel8888, __ZIRCAConvertSpan8888ToRGBA,
                                     __ZIRCAConvertSpan888ToRGB};
constexpr PixelFormatProcs procs888{__ZIRCAUnpackPixel888, __ZIRCAConvertSpan8888OpaqueToRGBA,
                                    __ZIRCAConvertSpan888ToRGB};
constexpr PixelFormatProcs procs4444{__ZIRCAUnpackPixel4444, __ZIRCAConvertSpan4444ToRGBA,
                                     __ZIRCAConvertSpan444ToRGB};
constexpr PixelFormatProcs procs444{__ZIRCAUnpackPixel444, __ZIRCAConvertSpan4444ToRGBA,
                                    __ZIRCAConvertSpan444ToRGB};
constexpr PixelFormatProcs procs555{__ZIRCAUnpackPixel555, __ZIRCAConvertSpan555ToRGBA,
                                    __ZIRCAConvertSpan555ToRGB};
constexpr PixelFormatProcs procs1555{__ZIRCAUnpackPixel1555, __ZIRCAConvertSpan1555ToRGBA,
                                     __ZIRCAConvertSpan555ToRGB};
// Without alpha bits the 5-5-5 unpack pairs with the 1-5-5-5 span.
constexpr PixelFormatProcs procs555With1555Span{__ZIRCAUnpackPixel555, __ZIRCAConvertSpan1555ToRGBA,
                                                __ZIRCAConvertSpan555ToRGB};
constexpr PixelFormatProcs procs565{__ZIRCAUnpackPixel565, __ZIRCAConvertSpan565ToRGBA,
                                    __ZIRCAConvertSpan565ToRGB};
constexpr PixelFormatProcs procs332{__ZIRCAUnpackPixel332, __ZIRCAConvertSpan332ToRGBA,
                                    __ZIRCAConvertSpan332ToRGB};

}  // namespace

PixelFormatProcs pixelFormatProcsFor(int32_t chip, uint32_t formatWord, bool hasAlphaBits)
{
    const uint32_t code = ColorFormatBits::code.get(formatWord);
    const PixelFormatProcs& eight = hasAlphaBits ? procs8888 : procs888;
    const PixelFormatProcs& oneFive = hasAlphaBits ? procs1555 : procs555With1555Span;
    const PixelFormatProcs& four = hasAlphaBits ? procs4444 : procs444;
    if (isNewerCore(chip)) {
        switch (code) {
        case V3KXFormat::rgba4444:
            return four;
        case V3KXFormat::rgba1555:
            return oneFive;
        case V3KXFormat::rgb565:
            return procs565;
        case V3KXFormat::rgb332:
            return procs332;
        default:
            return eight;
        }
    }
    if ((formatWord & ColorFormatBits::rgb565) && code <= 1)
        return procs565;
    switch (code) {
    case 1:
        return hasAlphaRangeTest(chip) ? oneFive : procs555;
    case 13:
        return procs1555;
    case 3:
    case 4:
        return four;
    case 5:
    case 6:
        return procs332;
    default:
        return eight;
    }
}

uint32_t finishColorFormatWord(uint32_t word, bool threeThreeTwo, bool dither)
{
    word = ColorFormatBits::cleared6to9.with(word, 0);
    word = setBits(word, ColorFormatBits::notThreeThreeTwo, !threeThreeTwo);
    word = setBits(word, ColorFormatBits::dither, dither);
    return word | ColorFormatBits::set;
}

uint64_t __ZIRCAPackColorWord(GLContextRecord* ctx, uint32_t colorWord)
{
    const PixelWordPair pair =
        packColorWord(ctx->life.chipType, ctx->shadow.registerShadow->colorFormat,
                      ctx->life.colorIndexMode != 0, colorWord);
    return uint64_t(pair.pixel) | (uint64_t(pair.second) << 32);
}

void __ZIRCAInstallPixelFormatProcs(GLContextRecord* ctx)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    const int32_t chip = ctx->life.chipType;
    if (!isNewerCore(chip)) {
        const BoardRecord* board = ctx->life.boardRecord;
        const OlderFormatQuery query{chip,
                                     ctx->life.colorIndexMode != 0,
                                     ctx->life.colorBits,
                                     ctx->life.redBits,
                                     ctx->life.greenBits,
                                     ctx->life.blueBits,
                                     ctx->life.doubleBuffered != 0,
                                     ctx->life.registerAccessMode,
                                     board ? board->colorBitsPerPixel : 0};
        const FormatCode format = olderColorFormatCode(query);
        s.colorFormat = ColorFormatBits::code.with(s.colorFormat, format.code);
        s.colorFormat = setBits(s.colorFormat, ColorFormatBits::rgb565, format.rgb565);
    }
    const PixelFormatProcs procs =
        pixelFormatProcsFor(chip, s.colorFormat, ctx->life.alphaBits != 0);
    ProcedureSlots& slots = ctx->procs;
    slots.packColorProc = __ZIRCAPackColorRGBA;
    slots.packIndexProc = __ZIRCAPackIndex8;
    slots.unpackIndexProc =
        ctx->life.layerPlane != 0 ? __ZIRCAUnpackIndexHigh8 : __ZIRCAUnpackIndexLow8;
    slots.unpackPixelProc = procs.unpackPixel;
    slots.convertSpanRGBAProc = procs.spanToRGBA;
    slots.convertSpanRGBProc = procs.spanToRGB;
    s.colorFormat = finishColorFormatWord(s.colorFormat, procs.unpackPixel == __ZIRCAUnpackPixel332,
                                          ctx->state.enables.dither != 0);
}
