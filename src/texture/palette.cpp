// Palettes of colour-index textures and the shared texture palette: the bodies of
// glColorTableEXT and glColorSubTableEXT, the largest palette of the chip, the palette defaults
// of a new texture, and the download of entries into the rasteriser's palette registers.
#include "texture/palette.h"

#include "context/context.h"
#include "driver/memory.h"
#include "gl/enums.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_span.h"
#include "platform/current_context.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"
#include "texture/color_table.h"
#include "texture/texture_binding.h"

#include <atomic>
#include <cstring>

namespace {

// Written at every context creation from that context's chip type; all contexts share it. Context
// creation is serialised, but other threads' palette calls read it meanwhile, hence atomic.
constinit std::atomic<uint32_t> maxPaletteSize = 0;

bool loadsIndexed(int32_t chipType)
{
    return chipType == ChipK3 || chipType == ChipVestrane2 || isV3KXCore(chipType);
}

// The palette a call edits: the active unit's working copy of the target and the state bound
// there; proxy targets edit nothing.
struct PaletteTarget {
    TextureParams* working = nullptr;
    TextureState* bound = nullptr;
    bool proxy = false;
    bool shared = false;
};

bool paletteTarget(GLContextRecord* ctx, GLenum target, PaletteTarget* out)
{
    uint32_t index = 0;
    switch (target) {
    case GL_TEXTURE_1D:
        index = TexTarget::Tex1D;
        break;
    case GL_TEXTURE_2D:
        index = TexTarget::Tex2D;
        break;
    case GL_SHARED_TEXTURE_PALETTE_EXT:
        index = TexTarget::SharedPalette;
        out->shared = true;
        break;
    case GL_PROXY_TEXTURE_1D:
    case GL_PROXY_TEXTURE_2D:
        out->proxy = true;
        return true;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    out->working = &ctx->tex.activeUnitAttribs->working[index];
    out->bound = ctx->tex.activeTextureUnit->boundStates[index];
    return true;
}

bool typeAccepted(GLenum type) { return type >= GL_BYTE && type <= GL_FLOAT; }

// The packing form of a sub-table's format: GL_RGB gives alpha 255; 0 for a format not taken.
GLenum subTablePacking(GLenum format)
{
    switch (format) {
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_RGB:
    case GL_LUMINANCE:
    case GL_BGR_EXT:
        return GL_RGB;
    case GL_ALPHA:
    case GL_RGBA:
    case GL_LUMINANCE_ALPHA:
    case GL_BGRA_EXT:
        return GL_RGBA;
    default:
        return 0;
    }
}

bool tableFormatAccepted(GLenum format)
{
    switch (format) {
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
    case GL_RGB:
    case GL_RGBA:
    case GL_LUMINANCE:
    case GL_LUMINANCE_ALPHA:
    case GL_BGR_EXT:
    case GL_BGRA_EXT:
        return true;
    default:
        return false;
    }
}

// The packed pixels of the table: the client's through the unpack store, or the caller's own
// when they are packed already. Frees what it allocated.
struct PackedTable {
    PackedTable(GLContextRecord* ctx, GLsizei count, GLenum format, GLenum type,
                const GLvoid* table, bool unpack)
        : ctx(ctx), pixels(table)
    {
        if (!unpack)
            return;
        const int64_t bytes = __glImageSize(count, 1, format, type);
        owned = __glAllocImage(ctx, bytes);
        // A null table stands for zero pixels, as it does when a list records it.
        if (owned != nullptr && table == nullptr)
            memset(owned, 0, size_t(bytes));
        else if (owned != nullptr)
            __glUnpackImage(ctx, count, 1, format, type, table, owned);
        pixels = owned;
    }
    ~PackedTable() { __glFree(ctx, owned); }
    PackedTable(const PackedTable&) = delete;
    PackedTable& operator=(const PackedTable&) = delete;
    GLContextRecord* ctx;
    const void* pixels;
    void* owned = nullptr;
};

// Entries first .. first + count - 1 from the packed table, into the working copy, down to the
// board when that palette is the one in force, and into the bound state.
void storeEntries(GLContextRecord* ctx, const PaletteTarget& t, uint32_t first, GLsizei count,
                  GLenum format, GLenum type, GLenum packing, const void* pixels)
{
    uint32_t* entries = t.working->palette;
    for (GLsizei i = 0; i < count; ++i) {
        PixelRecord record{};
        __glFetchPixel(ctx, &record, i, 0, type, format, count, 1, pixels);
        __glPackPaletteEntry(ctx, packing, &entries[first + uint32_t(i)], &record);
    }
    if ((ctx->state.enables.sharedTexturePalette != 0) == t.shared)
        __ZIRCALoadPalette(ctx, entries, first, uint32_t(count));
    if (t.bound != nullptr) {
        for (GLsizei i = 0; i < count; ++i)
            t.bound->params.palette[first + uint32_t(i)] = entries[first + uint32_t(i)];
    }
}

// Chip type 7's line texture may be switched in over the bound texture: it is switched out, so
// that the restore at the next validation cannot undo the palette's target.
GLContextRecord* beginPaletteCall()
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return nullptr;
    __glPrepareTextureBinding(ctx);
    return ctx;
}

uint32_t channelByte(float c) { return uint32_t(saturateToInt32(double(c) * 255.0)) & 0xFFu; }

}  // namespace

void __glPackPaletteEntry(GLContextRecord* ctx, GLenum packing, uint32_t* entry,
                          PixelRecord* record)
{
    __glTransferPixel(ctx, record);
    const uint32_t alpha = packing == GL_RGB ? 0xFFu : channelByte(record->alpha);
    *entry = channelByte(record->red) | channelByte(record->green) << 8 |
             channelByte(record->blue) << 16 | alpha << 24;
}

void __glColorTable(GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type,
                    const GLvoid* table, GLint unpack, GLint check)
{
    GLContextRecord* ctx = beginPaletteCall();
    if (ctx == nullptr)
        return;
    PaletteTarget t;
    if (!paletteTarget(ctx, target, &t))
        return;
    if (check) {
        if (internalFormat != GL_RGB && internalFormat != GL_RGBA && internalFormat != GL_BGR_EXT &&
            internalFormat != GL_BGRA_EXT) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
        const uint32_t w = uint32_t(width);
        if (width < 2 || w > __glGetMaxPaletteSize() || (w & (w - 1)) != 0) {
            __glSetError(ctx, GL_INVALID_VALUE);
            return;
        }
        if (!typeAccepted(type) || !tableFormatAccepted(format)) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
    }
    if (t.proxy)
        return;
    t.working->paletteSize = uint32_t(width);
    const PackedTable packed(ctx, width, format, type, table, unpack != 0);
    if (packed.pixels == nullptr)
        return;
    const GLenum packing =
        internalFormat == GL_RGB || internalFormat == GL_BGR_EXT ? GL_RGB : GL_RGBA;
    storeEntries(ctx, t, 0, width, format, type, packing, packed.pixels);
}

void __glColorSubTable(GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type,
                       const GLvoid* table, GLint unpack, GLint check)
{
    GLContextRecord* ctx = beginPaletteCall();
    if (ctx == nullptr)
        return;
    PaletteTarget t;
    if (!paletteTarget(ctx, target, &t))
        return;
    if (check) {
        // A proxy has no working copy of its own: the chip's limit bounds it.
        const int64_t size =
            t.proxy ? int64_t(__glGetMaxPaletteSize()) : int64_t(t.working->paletteSize);
        if (start < 0 || start >= size || count <= 0) {
            __glSetError(ctx, GL_INVALID_VALUE);
            return;
        }
        if (int64_t(start) + count > size)
            count = GLsizei(size - start);
        if (!typeAccepted(type)) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
    }
    const GLenum packing = subTablePacking(format);
    if (packing == 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (t.proxy || count <= 0)
        return;
    const PackedTable packed(ctx, count, format, type, table, unpack != 0);
    if (packed.pixels == nullptr)
        return;
    storeEntries(ctx, t, uint32_t(start), count, format, type, packing, packed.pixels);
}

void __ZIRCALoadPaletteIndexed(GLContextRecord* ctx, const uint32_t* entries, uint32_t first,
                               uint32_t count)
{
    PacketWriter out = reserveState(ctx, count + 5);
    out.put(Reg::PaletteIndex, first);
    out.put(holdHeader(uint32_t(Reg::PaletteData), count));
    out.putWords(entries + first, count);
    out.put(Reg::PaletteIndex, 0);
}

void __ZIRCALoadPalette(GLContextRecord* ctx, const uint32_t* entries, uint32_t first,
                        uint32_t count)
{
    flushBatch(ctx);
    if (count == 0)
        return;
    if (loadsIndexed(ctx->life.chipType)) {
        __ZIRCALoadPaletteIndexed(ctx, entries, first, count);
        return;
    }
    PacketWriter out = reserveState(ctx, count + 1);
    out.put(incrementHeader(uint32_t(Reg::PaletteEntry0) + first, count));
    out.putWords(entries + first, count);
}

void __glInitMaxPaletteSize(GLContextRecord* ctx)
{
    const int32_t chip = ctx->life.chipType;
    if (chip == ChipK2 || chip == ChipVestrane)
        maxPaletteSize.store(16, std::memory_order_relaxed);
    else if (loadsIndexed(chip))
        maxPaletteSize.store(256, std::memory_order_relaxed);
    else
        maxPaletteSize.store(0, std::memory_order_relaxed);
}

uint32_t __glGetMaxPaletteSize() { return maxPaletteSize.load(std::memory_order_relaxed); }

void __glInitTexturePalette(GLContextRecord*, uint32_t* paletteSize, uint32_t* palette)
{
    const uint32_t size = __glGetMaxPaletteSize();
    *paletteSize = size;
    for (uint32_t i = 0; i < size; ++i)
        palette[i] = 0xFFFFFFFFu;
}

void __glLoadSharedPalette(GLContextRecord* ctx)
{
    const TextureParams& shared = ctx->tex.activeUnitAttribs->working[TexTarget::SharedPalette];
    __ZIRCALoadPalette(ctx, shared.palette, 0, shared.paletteSize);
}

void __glLoadBoundTexturePalette(GLContextRecord* ctx)
{
    const uint32_t target = ctx->tex.activeTextureUnit->targetInUse;
    if (target != GL_TEXTURE_1D && target != GL_TEXTURE_2D)
        return;
    const uint32_t index = target == GL_TEXTURE_2D ? TexTarget::Tex2D : TexTarget::Tex1D;
    const TextureParams& params = ctx->tex.activeUnitAttribs->working[index];
    __ZIRCALoadPalette(ctx, params.palette, 0, params.paletteSize);
}
