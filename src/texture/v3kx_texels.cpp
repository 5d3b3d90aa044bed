// Texels of the newer core: the client's image, as the image store kept it, turned into board
// texels and laid out in the order the chip reads them — rows, 2 x 2 patches or 32 x 32 tiles.
#include "texture/v3kx_texels.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "context/context.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pixel/pixel_span.h"
#include "platform/address_word.h"
#include "platform/float_convert.h"
#include "texture/texture_pages.h"
#include "texture/texture_procs.h"

namespace {

// The board texels of 8-bit components.
constexpr uint32_t rgb32(uint32_t r, uint32_t g, uint32_t b)
{
    // Red takes the lowest byte and the top byte is forced to 0xFF, so a texel without alpha reads
    // as opaque: (1, 2, 3) becomes 0xFF030201.
    return r | g << 8 | b << 16 | 0xFF000000u;
}
constexpr uint32_t rgb16(uint32_t r, uint32_t g, uint32_t b)
{
    // Five bits for each component with red lowest, the low three bits dropped, and bit 15 set as
    // the opaque flag. Pure red (255, 0, 0) becomes 0x801F.
    return (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | 0x8000u;
}
constexpr uint32_t rgba32(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}
constexpr uint32_t rgba16(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // Four bits for each component, red lowest and alpha highest: (0xFF, 0x80, 0x00, 0xFF) becomes
    // 0xF08F.
    return (r >> 4) | (g >> 4) << 4 | (b >> 4) << 8 | (a >> 4) << 12;
}

// A 16-bit component on the 8-bit scale: floor(v * 255 / 65535), which is v / 257 exactly.
constexpr uint32_t shortToByte(uint32_t v) { return v / 257u; }
static_assert(shortToByte(0xFFFF) == 255 && shortToByte(0x0101) == 1 && shortToByte(0x0100) == 0);

// Stores the low bytes of a texel, lowest first whatever the host's byte order. The position i
// counts texels, not bytes, and bytes must not exceed 4, the size of the local array.
void putTexel(uint8_t* target, uint32_t i, uint32_t bytes, uint32_t texel)
{
    uint8_t b[4] = {uint8_t(texel), uint8_t(texel >> 8), uint8_t(texel >> 16),
                    uint8_t(texel >> 24)};
    memcpy(target + size_t(i) * bytes, b, bytes);
}

// Two bytes select the packed 16-bit form; any other size gets the 32-bit one, which putTexel then
// cuts to the size it is given.
uint32_t rgbTexel(uint32_t bytes, uint32_t r, uint32_t g, uint32_t b)
{
    return bytes == 2 ? rgb16(r, g, b) : rgb32(r, g, b);
}
uint32_t rgbaTexel(uint32_t bytes, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return bytes == 2 ? rgba16(r, g, b, a) : rgba32(r, g, b, a);
}

// One component after clamping: times 255, truncated toward zero.
uint32_t x8(float c) { return uint32_t(saturateToInt32(double(c) * 255.0)) & 0xFFu; }

bool hasAlpha(GLenum format)
{
    return format == GL_ALPHA || format == GL_RGBA || format == GL_LUMINANCE_ALPHA ||
           format == GL_BGRA_EXT;
}

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Rule 1 and 3: the components of each pixel already on the 8-bit scale, in the image's order.
template <typename Read>
void repack(uint8_t* out, uint32_t n, uint32_t c, GLenum format, uint32_t pixels, Read read)
{
    // In the BGR orders blue comes first, so red is read two components further on; green and
    // alpha keep their places.
    const bool swapped = format == GL_BGR_EXT || format == GL_BGRA_EXT;
    const uint32_t stride = c;
    for (uint32_t i = 0; i < pixels; ++i) {
        // This is a component index, not a byte offset. The reader scales it by the size of the
        // component, which lets bytes and shorts share this loop.
        const uint32_t at = i * stride;
        switch (c) {
        case 1:
            putTexel(out, i, n, read(at));
            break;
        case 2:
            // The first component goes to the low byte and the second, the alpha of a
            // luminance-alpha image, to the next, matching what the general path in
            // __ZIRCAConvertTexels writes.
            putTexel(out, i, n, read(at) | read(at + 1) << 8);
            break;
        case 3: {
            const uint32_t r = read(swapped ? at + 2 : at), b = read(swapped ? at : at + 2);
            putTexel(out, i, n, rgbTexel(n, r, read(at + 1), b));
            break;
        }
        case 4: {
            const uint32_t r = read(swapped ? at + 2 : at), b = read(swapped ? at : at + 2);
            putTexel(out, i, n, rgbaTexel(n, r, read(at + 1), b, read(at + 3)));
            break;
        }
        default:
            return;
        }
    }
}

// The destination of the level's texels: the page aperture when the kernel offers one for the
// level's block, otherwise the level's image.
uint8_t* levelDestination(GLContextRecord* ctx, const TextureLevel& l)
{
    // Even and odd levels use separate page slots, hence the level & 1. The aperture is taken only
    // if the page info reports one and the slot's offset is not -1; the level's own offset within
    // its block is then added. Failing either test, the result is the level's image in memory.
    if (ctx->config.hostTextureMemory) {
        const uint32_t* info = __glTexturePageInfo();
        const TexturePageSlot& slot = l.owner->pageSlots[l.level & 1];
        if (info[1] != 0 && slot.apertureOffset != -1)
            return static_cast<uint8_t*>(
                wordToAddress(info[0] + uint32_t(slot.apertureOffset) + l.blockOffset));
    }
    return static_cast<uint8_t*>(l.image);
}

uint32_t imageComponentsOf(const TextureLevel& l)
{
    switch (l.loadFormat) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    case GL_RGBA:
        return 4;
    case GL_COLOR_INDEX:
        // For an 8-bit palette level the enum itself is returned, because the level's components
        // field holds the same value and the caller tests the two for equality.
        return l.components == GL_COLOR_INDEX8_EXT ? uint32_t(GL_COLOR_INDEX8_EXT) : 1u;
    default:
        // BGR and BGRA end up here. Their enum value never equals the level's component count, so
        // __ZIRCAV3KXDownloadLevel always treats such images as needing conversion, and they take
        // the pixel by pixel path.
        return l.loadFormat;  // never a component count
    }
}

// Extends each row of a width x rows block to minWidth texels by repeating its last texel, from
// the end of the buffer backwards, then repeats the last row of a level one texel high.
void widen(uint8_t* t, uint32_t n, uint32_t width, uint32_t rows, uint32_t minWidth, int32_t border,
           bool oneRow)
{
    if (width < minWidth) {
        // The widened rows start at or beyond their old places in the same buffer, so going
        // forward would overwrite rows not yet moved. With width 1 and minWidth 4, row 3 moves
        // from texel 3 to texel 12 and row 1 from texel 1 to texel 4. A row's old and new places
        // can overlap, hence memmove.
        for (uint32_t r = rows; r-- > 0;) {
            uint8_t* to = t + size_t(r) * minWidth * n;
            memmove(to, t + size_t(r) * width * n, size_t(width) * n);
            for (uint32_t x = width; x < minWidth; ++x)
                memcpy(to + size_t(x) * n, to + size_t(width - 1) * n, n);
        }
        width = minWidth;
    }
    if (oneRow) {
        // With a border the block has three rows (border, image, border), so row 2 is repeated
        // into row 3; without one, row 0 is repeated into row 1. The buffer must have room for
        // that extra row.
        const uint32_t from = border != 0 ? 2 : 0;
        memcpy(t + size_t(from + 1) * width * n, t + size_t(from) * width * n, size_t(width) * n);
    }
}

template <typename Layout>
void copyByTexelSize(uint32_t n, const void* source, uint32_t width, uint32_t height,
                     void* destination, uint32_t lw, uint32_t lh, uint32_t x0, uint32_t y0)
{
    // Sizes other than 4 and 2 are handled as single bytes.
    if (n == 4)
        __ZIRCAV3KXCopyLayout<Layout, uint32_t>(source, width, height, destination, lw, lh, x0, y0);
    else if (n == 2)
        __ZIRCAV3KXCopyLayout<Layout, uint16_t>(source, width, height, destination, lw, lh, x0, y0);
    else
        __ZIRCAV3KXCopyLayout<Layout, uint8_t>(source, width, height, destination, lw, lh, x0, y0);
}

}  // namespace

template <typename Layout, typename T>
void __ZIRCAV3KXCopyLayout(const void* source, uint32_t width, uint32_t height, void* destination,
                           uint32_t lw, uint32_t lh, uint32_t x0, uint32_t y0)
{
    // The sums are made in 64 bits so that a large offset cannot wrap round and pass the test. An
    // empty block, or one reaching outside the layout, writes nothing.
    if (width == 0 || height == 0 || uint64_t(x0) + width > lw || uint64_t(y0) + height > lh)
        return;
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    const auto texel = [&](uint32_t x, uint32_t y) {
        T v;
        // The source is packed with no gap between rows, so its pitch is the block's width, not
        // lw. Copying through memcpy allows any alignment of source and destination.
        memcpy(&v, in + (size_t(y) * width + x) * sizeof(T), sizeof(T));
        return v;
    };
    const auto place = [&](uint32_t index, T v) {
        memcpy(out + size_t(index) * sizeof(T), &v, sizeof(T));
    };

    if constexpr (std::is_same_v<Layout, TileLayout>) {
        // Only a block covering the entire layout takes this path. Each tile holds 16 x 16
        // patches, 1024 texels, so in a level 64 wide texel (32, 0) lands at index 1024. Partial
        // blocks fall through to the general code, which asks the layout for each position.
        if (width == lw && height == lh) {
            // The whole level, written strictly in order; rows and columns past a multiple of 32
            // have no tile.
            uint32_t index = 0;
            for (uint32_t ty = 0; ty < height / 32; ++ty)
                for (uint32_t tx = 0; tx < width / 32; ++tx)
                    for (uint32_t py = 0; py < 16; ++py)
                        for (uint32_t px = 0; px < 16; ++px) {
                            const uint32_t x = tx * 32 + px * 2, y = ty * 32 + py * 2;
                            place(index++, texel(x, y));
                            place(index++, texel(x + 1, y));
                            place(index++, texel(x, y + 1));
                            place(index++, texel(x + 1, y + 1));
                        }
            return;
        }
    }
    const uint32_t x1 = x0 + width, y1 = y0 + height;
    const auto single = [&](uint32_t x, uint32_t y) {
        place(Layout::index(x, y, lw), texel(x - x0, y - y0));
    };
    // The odd first and last rows and columns texel by texel, then whole patches.
    const uint32_t ya = (y0 + 1) & ~1u, yb = y1 & ~1u;
    const uint32_t xa = (x0 + 1) & ~1u, xb = x1 & ~1u;
    for (uint32_t y = y0; y < y1; ++y) {
        const bool edgeRow = y < ya || y >= yb;
        for (uint32_t x = x0; x < x1; ++x) {
            if (edgeRow || x < xa || x >= xb)
                single(x, y);
        }
    }
    for (uint32_t y = ya; y < yb; y += 2)
        for (uint32_t x = xa; x < xb; x += 2) {
            // For even x and y the four texels of a patch are consecutive in the layout, so one
            // index serves all of them. A layout that broke this would need the single path
            // throughout.
            const uint32_t at = Layout::index(x, y, lw);
            place(at, texel(x - x0, y - y0));
            place(at + 1, texel(x + 1 - x0, y - y0));
            place(at + 2, texel(x - x0, y + 1 - y0));
            place(at + 3, texel(x + 1 - x0, y + 1 - y0));
        }
}

// The template is defined in this source file, so other translation units can link only to the
// instantiations listed here: both layouts with texels of 1, 2 and 4 bytes.
template void __ZIRCAV3KXCopyLayout<PatchLayout, uint8_t>(const void*, uint32_t, uint32_t, void*,
                                                          uint32_t, uint32_t, uint32_t, uint32_t);
template void __ZIRCAV3KXCopyLayout<PatchLayout, uint16_t>(const void*, uint32_t, uint32_t, void*,
                                                           uint32_t, uint32_t, uint32_t, uint32_t);
template void __ZIRCAV3KXCopyLayout<PatchLayout, uint32_t>(const void*, uint32_t, uint32_t, void*,
                                                           uint32_t, uint32_t, uint32_t, uint32_t);
template void __ZIRCAV3KXCopyLayout<TileLayout, uint8_t>(const void*, uint32_t, uint32_t, void*,
                                                         uint32_t, uint32_t, uint32_t, uint32_t);
template void __ZIRCAV3KXCopyLayout<TileLayout, uint16_t>(const void*, uint32_t, uint32_t, void*,
                                                          uint32_t, uint32_t, uint32_t, uint32_t);
template void __ZIRCAV3KXCopyLayout<TileLayout, uint32_t>(const void*, uint32_t, uint32_t, void*,
                                                          uint32_t, uint32_t, uint32_t, uint32_t);

// Turns a packed image into packed board texels. Here c is the level's component count, k the
// image's, n the bytes of a board texel, and identity says that pixel transfer changes nothing.
// The cases are tried from cheapest to most general and the first match returns, so their order
// matters. The output has no row padding; placing it in the level is the caller's work.
void __ZIRCAConvertTexels(GLContextRecord* ctx, GLsizei width, GLsizei rows, uint32_t c,
                          GLenum type, GLenum format, const void* source, void* target, uint32_t n,
                          uint8_t identity, uint32_t k, bool copy, uint32_t levelBaseFormat)
{
    if (width <= 0 || rows <= 0 || target == nullptr)
        return;
    const uint32_t pixels = uint32_t(width) * uint32_t(rows);
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(target);
    const bool texels16 = ctx->tex.texels16Bit != 0;

    if (identity && type == GL_UNSIGNED_BYTE && k == c) {
        if (c == 1 || c == 2 || c == GL_COLOR_INDEX8_EXT ||
            (c == 4 && format == GL_RGBA && !texels16)) {
            // These images already have the board's byte order. With copy false the target is left
            // untouched.
            if (copy)
                memcpy(out, in, size_t(pixels) * n);
            return;
        }
        if (c == 3 || c == 4)
            repack(out, n, c, format, pixels, [&](uint32_t at) { return uint32_t(in[at]); });
        return;
    }
    // An RGBA image for a three-component level: alpha is skipped, and the stride stays at four
    // bytes.
    if (identity && type == GL_UNSIGNED_BYTE && k == 4 && c == 3 && format == GL_RGBA) {
        for (uint32_t i = 0; i < pixels; ++i)
            putTexel(out, i, n, rgbTexel(n, in[4 * i], in[4 * i + 1], in[4 * i + 2]));
        return;
    }
    // Index images are kept out even when the counts agree, since their values are not intensities
    // and must go through the maps in the general path.
    if (identity && type == GL_UNSIGNED_SHORT && k == c && format != GL_COLOR_INDEX) {
        repack(out, n, c, format, pixels, [&](uint32_t at) {
            uint16_t v;
            memcpy(&v, in + 2 * size_t(at), 2);
            return shortToByte(v);
        });
        return;
    }
    // Palette levels store the index itself, one byte each. Bytes are read directly; other types
    // go through __glFetchPixel.
    if (c == GL_COLOR_INDEX8_EXT) {
        for (GLsizei y = 0; y < rows; ++y)
            for (GLsizei x = 0; x < width; ++x) {
                const uint32_t i = uint32_t(y) * uint32_t(width) + uint32_t(x);
                int32_t index = 0;
                if (type == GL_UNSIGNED_BYTE) {
                    index = in[i];
                } else {
                    PixelRecord record{};
                    __glFetchPixel(ctx, &record, x, y, type, format, width, rows, source);
                    if (!identity)
                        __glTransferPixel(ctx, &record);
                    index = record.index;
                }
                // A byte index skipped the fetch above, so a record is built by hand for the
                // transfer. Other types were transferred already and must not be transferred
                // twice.
                if (type == GL_UNSIGNED_BYTE && !identity) {
                    PixelRecord record{};
                    record.format = GL_COLOR_INDEX;
                    record.index = index;
                    __glTransferPixel(ctx, &record);
                    index = record.index;
                }
                // Only the low eight bits are kept: index 300 is stored as 44.
                out[i] = uint8_t(index);
            }
        return;
    }
    // Chooses the source of a one-component texel. An alpha level takes alpha if the image's
    // format carries it and red if not; other levels take red unless the image is alpha alone.
    const bool alphaLevel = levelBaseFormat == GL_ALPHA ? hasAlpha(format) : format == GL_ALPHA;
    for (GLsizei y = 0; y < rows; ++y)
        for (GLsizei x = 0; x < width; ++x) {
            const uint32_t i = uint32_t(y) * uint32_t(width) + uint32_t(x);
            PixelRecord record{};
            __glFetchPixel(ctx, &record, x, y, type, format, width, rows, source);
            // An index reaches a colour level only through its maps.
            if (!identity || record.format == GL_COLOR_INDEX || record.format == GL_STENCIL_INDEX) {
                __glTransferPixel(ctx, &record);
            } else {
                // x8 needs values from 0 to 1, and without a transfer step fetched values are
                // limited here.
                record.red = clamp01(record.red);
                record.green = clamp01(record.green);
                record.blue = clamp01(record.blue);
                record.alpha = clamp01(record.alpha);
            }
            const uint32_t r = x8(record.red), g = x8(record.green), b = x8(record.blue),
                           a = x8(record.alpha);
            switch (c) {
            case 1:
                putTexel(out, i, n, alphaLevel ? a : r);
                break;
            case 2:
                putTexel(out, i, n, r | a << 8);
                break;
            case 3:
                putTexel(out, i, n, rgbTexel(n, r, g, b));
                break;
            case 4:
                putTexel(out, i, n, rgbaTexel(n, r, g, b, a));
                break;
            default:
                break;  // nothing written; the next texel follows all the same
            }
        }
}

// Places a packed sub-image into a level stored row by row. The context is not used.
void __ZIRCACopyLevelPlain(GLContextRecord*, const TextureLevel* level, const void* source,
                           void* destination)
{
    const TextureLevel& l = *level;
    const uint32_t n = l.texelBytes, b = uint32_t(l.border);
    // The pitch must match the side computed in __ZIRCAV3KXDownloadLevel, with at least two texels
    // inside the border: a level 1 wide without border and with 2-byte texels has a pitch of 4
    // bytes.
    const uint32_t pitch = (2 * b + uint32_t(std::max(l.width - 2 * l.border, 2))) * n;
    const uint32_t rowBytes = uint32_t(l.subWidth) * n;
    // Sub-image offsets count from inside the border, so with a border of 1 an offset of -1 gives
    // column 0.
    size_t at = size_t(uint32_t(l.subX) + b) * n;
    if (l.dimension == 2)
        at += size_t(uint32_t(l.subY) + b) * pitch;
    auto* out = static_cast<uint8_t*>(destination);
    const auto* in = static_cast<const uint8_t*>(source);
    // When the rows span the full pitch, source and level are both contiguous and one copy is
    // enough.
    if (uint32_t(l.subX) + b == 0 && l.subWidth == l.width && pitch == uint32_t(l.width) * n) {
        memcpy(out + at, in, size_t(rowBytes) * uint32_t(l.subHeight));
        return;
    }
    for (int32_t r = 0; r < l.subHeight; ++r)
        memcpy(out + at + size_t(r) * pitch, in + size_t(r) * rowBytes, rowBytes);
}

// Decides whether the image must be converted, widened or reordered, and uses a scratch buffer
// only where the destination cannot be written directly. Returns false only if that buffer cannot
// be had, before any texel is written.
bool __ZIRCAV3KXDownloadLevel(GLContextRecord* ctx, TextureLevel* level, uint8_t identity)
{
    TextureLevel& l = *level;
    const uint32_t n = l.texelBytes, c = l.components, k = imageComponentsOf(l);
    const int32_t b = l.border, W = l.width, H = l.height;
    const bool sub = l.subImagePending != 0;
    const bool texels16 = ctx->tex.texels16Bit != 0;
    // False only when the client's bytes are already board texels. Three components never qualify,
    // because rgbTexel adds the opaque bits, nor do four when 16-bit texels are in force.
    const bool converts = !(identity && l.loadType == GL_UNSIGNED_BYTE && k == c && c != 3 &&
                            !(c == 4 && texels16) && l.loadFormat != GL_BGRA_EXT);
    uint8_t* destination = levelDestination(ctx, l);
    const bool patched =
        driverOptions.v3kxEnableTexturePatch != 0 && l.dimension == 2 && !(b != 0 && n < 4);

    // The layout's sides: two texels at least inside the border, and the patch layout's row
    // holds at least eight bytes.
    uint32_t lw = uint32_t(2 * b + std::max(W - 2 * b, 2));
    const uint32_t lh = uint32_t(2 * b + std::max(H - 2 * b, 2));
    // With one-byte texels a row is at least 8 texels, with two-byte texels 4, and with four-byte
    // texels 2.
    if (patched)
        lw = std::max(lw, 8u / n);
    const bool oneRow = l.dimension == 2 && H - 2 * b == 1;
    // A sub-image is never widened; it changes only its own texels.
    const bool widens = !sub && l.dimension == 2 && (uint32_t(W) < lw || oneRow);

    uint8_t* target = nullptr;
    // Reordering needs a source apart from the destination, so a patched level converts or widens
    // in scratch. A plain whole level is built in place, but a converted plain sub-image comes out
    // packed while the level has its own pitch, so it also needs scratch.
    const bool needScratch = patched ? (converts || widens) : (sub && converts);
    if (needScratch) {
        target = static_cast<uint8_t*>(__glEnsureBuffer(ctx, l.sizeWords * 4));
        if (target == nullptr)
            return false;
    } else if (!patched) {
        // A plain sub-image needing no conversion points target at the client's data. The test
        // below then skips conversion, and since widens is false too, the data is never written
        // despite the cast.
        target = sub ? const_cast<uint8_t*>(static_cast<const uint8_t*>(l.loadData)) : destination;
    }

    const GLsizei width = sub ? l.subWidth : W, rows = sub ? l.subHeight : H;
    if (target != nullptr && l.loadData != nullptr && target != l.loadData) {
        // Asks for the plain copy when widening needs the texels in target, or when a plain whole
        // level goes straight to its destination. If converts is true the flag has no effect, as
        // the branch reading it takes only images that match already.
        const bool copy = !sub && (widens || (!converts && !patched));
        __ZIRCAConvertTexels(ctx, width, rows, c, l.loadType, l.loadFormat, l.loadData, target, n,
                             identity, k, copy, l.baseFormat);
    }
    // Runs after conversion because it repeats finished board texels of n bytes.
    if (widens && target != nullptr)
        widen(target, n, uint32_t(W), uint32_t(H), lw, b, oneRow);

    // A null target means a patched level whose data needs no change, so the layout copy reads the
    // client's data directly.
    const void* converted = target != nullptr ? target : l.loadData;
    if (patched) {
        // The choice rests on the level's size, not the sub-image's, so an update finds texels
        // where the full load put them. With 4-byte texels a width of 32 gives exactly 128 bytes
        // and stays with patches, while 64 gives 256 and uses tiles if the level is at least 32
        // high.
        const bool tiles = b == 0 && uint32_t(W) * n > 128 && H >= 32;
        // A whole level passes the widened sides, as the source rows now have that length.
        const uint32_t bw = sub ? uint32_t(l.subWidth) : lw, bh = sub ? uint32_t(l.subHeight) : lh;
        const uint32_t x0 = sub ? uint32_t(l.subX + b) : 0, y0 = sub ? uint32_t(l.subY + b) : 0;
        if (tiles)
            copyByTexelSize<TileLayout>(n, converted, bw, bh, destination, lw, lh, x0, y0);
        else
            copyByTexelSize<PatchLayout>(n, converted, bw, bh, destination, lw, lh, x0, y0);
    } else if (sub) {
        // A plain whole level is already in its destination, so only a sub-image remains to be
        // copied.
        __ZIRCACopyLevelPlain(ctx, &l, converted, destination);
    }
    return true;
}
