// Board texture memory of the older chips (types 2, 6) and the value chips (types 4, 7): the load
// of a stored level into the kernel's texture memory, its host-side texel converters, the level
// sizes in board form, and the register set-up and restore around a load.
//
// The driver never writes board memory itself: it converts the level into the board's texel form
// in a host buffer, sets up the rasteriser, submits, and hands the buffer to the kernel, which
// copies it under the object's kernel handle and answers with the level's address, or defers
// the copy to the next submit.
#include <algorithm>
#include <bit>
#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/escape_packets.h"
#include "hw/hardware_interface.h"
#include "hw/packet_writer.h"
#include "hw/register_shadow.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "texture/texture_registers.h"
#include "texture/texture_state.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_span.h"
#include "platform/address_word.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"
#include "texture/texture_apply.h"
#include "texture/texture_binding.h"
#include "texture/texture_images.h"
#include "texture/texture_procs.h"

// The texel converter shared with the newer core.
void __ZIRCAConvertTexels(GLContextRecord* ctx, GLsizei width, GLsizei rows, uint32_t components,
                          GLenum type, GLenum format, const void* source, void* target,
                          uint32_t texelBytes, uint8_t identity, uint32_t imageComponents,
                          bool copy, uint32_t levelBaseFormat);

namespace {

// These values share the components field with the plain counts 1 to 4, so one switch can tell
// index levels from colour levels. isIndexKind relies on the four being consecutive.
constexpr uint32_t ColourIndex1 = GL_COLOR_INDEX1_EXT, ColourIndex2 = GL_COLOR_INDEX1_EXT + 1,
                   ColourIndex4 = GL_COLOR_INDEX1_EXT + 2, ColourIndex8 = GL_COLOR_INDEX1_EXT + 3;
// The kernel's reply for a copy put off to the next submit; __ZIRCALoadTexture turns it into
// loaded state 2, not into a failure.
constexpr int32_t kernelDeferred = -210;

// Chip type 1 counts as older for sizes and texel forms, though the register save and restore
// below treat it apart from types 2 and 6.
bool olderChip(int32_t chip) { return chip == ChipK2 || chip == ChipK3 || chip == ChipK1; }

bool isIndexKind(uint32_t kind) { return kind >= ColourIndex1 && kind <= ColourIndex8; }

// Texels of a level: the value chips keep at least 32 x 32 of a two-dimensional level.
uint64_t texelCount(const GLContextRecord* ctx, int64_t width, int64_t height)
{
    // A height of 1 is taken as one-dimensional and keeps its true width. Otherwise each side is
    // raised by itself: 8 x 8 counts as 1024 texels and 64 x 4 as 64 x 32 = 2048.
    if (!olderChip(ctx->life.chipType) && height != 1)
        return uint64_t(std::max<int64_t>(width, 32)) * uint64_t(std::max<int64_t>(height, 32));
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge unsigned
    // counts.
    return uint64_t(std::max<int64_t>(width, 0)) * uint64_t(std::max<int64_t>(height, 0));
}

// The load's save area: the registers the load set-up changes.
struct SaveSlot {
    Reg tag;
    uint32_t RegisterShadow::*word;
};
// One table drives the save, the restore and the send, so its order fixes both the place of a word
// in the save area and the order in which the registers are written.
constexpr SaveSlot valueSaveSlots[] = {
    {Reg::FramebufferLayout, &RegisterShadow::framebufferLayout},
    {Reg::ReadWidth, &RegisterShadow::readWidth},
    {Reg::Shading, &RegisterShadow::shading},
    {Reg::ColorFormat, &RegisterShadow::colorFormat},
    {Reg::DepthMode, &RegisterShadow::depthMode},
    {Reg::StencilMode, &RegisterShadow::stencilMode},
    {Reg::LogicOp, &RegisterShadow::logicOp},
    {Reg::FogMode, &RegisterShadow::fogMode},
    {Reg::TextureApplication, &RegisterShadow::textureApplication},
    {Reg::BufferEnables, &RegisterShadow::bufferEnables},
    {Reg::WidthProducts, &RegisterShadow::widthProducts},
    {Reg::BlendMode, &RegisterShadow::blendMode},
    {Reg::GeneralMode, &RegisterShadow::generalMode},
};
constexpr uint32_t valueSaveCount = sizeof valueSaveSlots / sizeof valueSaveSlots[0];
constexpr uint32_t saveAreaWords = 14;
// The 13 slots take the first words and writeMode, which has no slot, takes the last. A slot added
// without growing the area stops the build here.
static_assert(valueSaveCount + 1 == saveAreaWords);

// Register 304 goes through its writer, then the others in their order (26 words in all).
void sendValueLoadRegisters(GLContextRecord* ctx)
{
    __ZIRCAWriteRegister304(ctx);
    // The values come from the shadow, so a caller must finish its shadow changes before calling.
    const RegisterShadow& s = shadowOf(ctx);
    // Each slot takes two words, tag and value; the reservation has to match what the loop puts.
    PacketWriter out = reserveState(ctx, 2 * valueSaveCount);
    for (const SaveSlot& slot : valueSaveSlots)
        out.put(slot.tag, s.*slot.word);
}

// Register 272 of the older chips: bit 19 and bits 22-24 describe rows of 1024 bits and more.
namespace Read272 {
constexpr BitField rowCode{22, 3};
// This bit is needed beside the code because rows of exactly 1024 bits have code 0, the same as
// short rows.
constexpr uint32_t longRows = bit(19);
}  // namespace Read272

// The load set-up of chip types 4 and 7.
namespace ValueLoad {
constexpr uint32_t readWidthOff = bit(9) | bit(10);
constexpr BitField formatCode{2, 4};
constexpr uint32_t formatOn = bit(0), dither = bit(1), rgb565 = bit(16);
constexpr BitField widthCodes{0, 9}, layoutCode{25, 2};
constexpr uint32_t widthCleared = bit(9) | bit(10) | bit(16) | bit(19), widthSet = bit(18);
constexpr uint32_t bypass = bit(17), writeMode18 = bit(18), generalMode18 = bit(18);
}  // namespace ValueLoad

// Copies shadow words, not values read from the chip, and must run before the load set-up changes
// the shadow. The caller supplies saveAreaWords words, of which types 2 and 6 use just the first.
void __ZIRCASaveDownloadRegisters(GLContextRecord* ctx, uint32_t* save)
{
    const RegisterShadow& s = shadowOf(ctx);
    const int32_t chip = ctx->life.chipType;
    // Chip type 1 loads without touching a register, so it has nothing to put back.
    if (chip == ChipK1)
        return;
    if (chip == ChipK2 || chip == ChipK3) {
        save[0] = s.readWidth;
        return;
    }
    for (uint32_t i = 0; i < valueSaveCount; ++i)
        save[i] = s.*valueSaveSlots[i].word;
    save[saveAreaWords - 1] = s.writeMode;
}

// Undoes the load set-up from the area filled by __ZIRCASaveDownloadRegisters. The chip type picks
// the same layout in both, so the two functions must be changed together.
void __ZIRCARestoreDownloadRegisters(GLContextRecord* ctx, const uint32_t* save)
{
    RegisterShadow& s = shadowOf(ctx);
    const int32_t chip = ctx->life.chipType;
    if (chip == ChipK1)
        return;
    if (chip == ChipK2 || chip == ChipK3) {
        // The shadow is put back as well as the chip, because later register changes start from
        // the shadow word.
        s.readWidth = save[0];
        __ZIRCASendRegisters(ctx, {{Reg::ReadWidth, s.readWidth}});
        return;
    }
    for (uint32_t i = 0; i < valueSaveCount; ++i)
        s.*valueSaveSlots[i].word = save[i];
    // This too has to be back before the send, which covers register 304 and the table in one go.
    s.writeMode = save[saveAreaWords - 1];
    sendValueLoadRegisters(ctx);
}

// Values outside 0 to 1 are cut off before scaling: 1.5 gives 255 and -0.2 gives 0.
uint8_t clampByte(float v)
{
    const float c = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(saturateToByte(double(c) * 255.0));
}

// A source pixel as a transferred or clamped record: index sources always take the transfer for
// a colour level, since only it turns an index into a colour.
void fetchColour(GLContextRecord* ctx, PixelRecord* r, GLint x, GLint y, GLenum type, GLenum format,
                 GLsizei width, GLsizei height, const void* source, bool identity)
{
    __glFetchPixel(ctx, r, x, y, type, format, width, height, source);
    const bool indexSource = format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX;
    if (!identity || indexSource)
        __glTransferPixel(ctx, r);
}

// The index of a source pixel, transferred unless the transfer changes nothing.
uint32_t fetchIndex(GLContextRecord* ctx, GLint x, GLint y, GLenum type, GLenum format,
                    GLsizei width, GLsizei height, const void* source, bool identity)
{
    // The transfer works on a whole pixel record, so even a lone index travels in one.
    PixelRecord r{};
    __glFetchPixel(ctx, &r, x, y, type, format, width, height, source);
    if (!identity)
        __glTransferPixel(ctx, &r);
    return static_cast<uint32_t>(r.index);
}

TextureState* ownerOf(TextureLevel* level) { return level->owner; }

}  // namespace

// Sums up the levels' loaded values, where 0 is not loaded, 1 loaded and 2 deferred. With levels 0
// to 2 at 1, 2, 1 and maxLevel 2, downloadState becomes 2 and loadedLevelCount 2. If level 0 is
// not loaded, the state is 0 whatever the higher levels hold.
void __glTallyTextureLoad(GLContextRecord* ctx, TextureState* state)
{
    const uint32_t base = state->levels[0].loaded;
    state->downloadState = base;
    state->loadedLevelCount = base == 1 ? 1 : 0;
    if (!driverOptions.disableMipMaps && base != 0 && state->maxLevel >= 1) {
        // maxLevel may lie beyond the levels array, so the walk stops at the array's last entry.
        const int32_t top = std::min<int32_t>(state->maxLevel, int32_t(textureLevelCount) - 1);
        for (int32_t l = 1; l <= top; ++l) {
            // One deferred level marks the whole texture deferred. A higher level that is not
            // loaded leaves the state alone and shows only as a lower count.
            if (state->levels[l].loaded == 2)
                state->downloadState = 2;
            if (state->levels[l].loaded == 1)
                ++state->loadedLevelCount;
        }
    }
    // Refreshed with each tally, so a later sub-image load can copy the flag straight into its
    // packet.
    state->mipmapComplete = __glIsTextureComplete(ctx, state, true) ? 1 : 0;
}

// Gives the size in 32-bit words of the host buffer that the converters fill. An index level sets
// bitsPerIndex and a colour level sets texelBytes; the other result stays 0.
uint32_t __ZIRCALevelLayout(GLContextRecord* ctx, const TextureLevel* level, uint32_t* texelBytes,
                            uint32_t* bitsPerIndex)
{
    const bool sub = level->subImagePending != 0;
    // A sub-image counts just its own rectangle; the 32 x 32 minimum of the value chips applies to
    // whole levels.
    const uint64_t n =
        sub ? uint64_t(std::max(level->subWidth, 0)) * uint64_t(std::max(level->subHeight, 0))
            : texelCount(ctx, level->width, level->height);
    const bool older = olderChip(ctx->life.chipType);
    const uint32_t kind = level->components;
    uint64_t words = 0;
    *texelBytes = 0;
    *bitsPerIndex = 0;
    switch (kind) {
    case ColourIndex1:
        // Rounded up to whole words: 33 one-bit indices take (33 + 31) / 32 = 2 words.
        words = (n + 31) / 32;
        *bitsPerIndex = 1;
        break;
    case ColourIndex2:
        words = (n + 15) / 16;
        *bitsPerIndex = 2;
        break;
    case ColourIndex4:
        words = (n + 7) / 8;
        *bitsPerIndex = 4;
        break;
    case ColourIndex8:
        words = (n + 3) / 4;
        *bitsPerIndex = 8;
        break;
    case 1:
        words = (n + 3) / 4;
        *texelBytes = 1;
        break;
    case 2:
        // The older chips keep two components in two bytes, while the value chips spread them over
        // a four-byte texel: 5 texels take 3 words or 5.
        words = older ? (n + 1) / 2 : n;
        *texelBytes = older ? 2 : 4;
        break;
    default:
        // Only the older chips get 16-bit texels from the host; for the value chips the buffer
        // holds four bytes a texel even when texels16Bit is set.
        words = older && ctx->tex.texels16Bit ? (n + 1) / 2 : n;
        *texelBytes = older && ctx->tex.texels16Bit ? 2 : 4;
        break;
    }
    // An empty level still gets one word, so the allocation is never of size zero.
    return static_cast<uint32_t>(std::clamp<uint64_t>(words, 1, UINT32_MAX));
}

// Gives a level's size in bytes, a multiple of four unless it is capped. For 8 x 8 texels of four
// components a value chip needs 1024 x 4 = 4096 bytes, or 2048 with 16-bit texels; an older chip
// needs 256 or 128.
uint32_t __ZIRCALevelSize(GLContextRecord* ctx, GLint width, GLint height, GLint, GLenum format,
                          GLint)
{
    const uint64_t n = texelCount(ctx, width, height);
    const int32_t kind = __glComponentsOfInternalFormat(GLint(format));
    const bool older = olderChip(ctx->life.chipType);
    uint64_t bytes;
    switch (uint32_t(kind)) {
    case ColourIndex1:
        bytes = 4 * ((n + 31) / 32);
        break;
    case ColourIndex2:
        bytes = 4 * ((n + 15) / 16);
        break;
    case ColourIndex4:
        bytes = 4 * ((n + 7) / 8);
        break;
    case ColourIndex8:
    case 1:
        bytes = (n + 3) / 4 * 4;
        break;
    case 2:
        // On the value chips a two-component level is sized like three or four components, so
        // texels16Bit halves it too. __ZIRCALevelLayout does not do this for its host buffer.
        if (older) {
            bytes = 4 * ((n + 1) / 2);
            break;
        }
        [[fallthrough]];
    default:
        bytes = ctx->tex.texels16Bit ? 4 * ((n + 1) / 2) : 4 * n;
        break;
    }
    // A size too large for 32 bits is capped, not wrapped to a small one.
    return static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
}

// Fits the shared texel converter to the signature of the conversion procedures; the unnamed
// parameters are not used.
void __ZIRCAK2K3ConvertLevel(GLContextRecord* ctx, GLint width, GLint height, GLint,
                             GLint components, GLenum type, GLenum format, GLint,
                             const void* source, void* destination, uint32_t, uint32_t texelBytes,
                             bool identity, uint32_t levelBaseFormat)
{
    // A colour-index source has one value a pixel and is counted here as one component without
    // asking __glFormatComponents.
    const uint32_t imageComponents =
        format == GL_COLOR_INDEX ? 1u : uint32_t(__glFormatComponents(format));
    __ZIRCAConvertTexels(ctx, width, height, uint32_t(components), type, format, source,
                         destination, texelBytes, identity ? 1 : 0, imageComponents, true,
                         levelBaseFormat);
}

// Writes one byte a texel for a one-component level and red, green, blue, alpha bytes for the
// rest. Byte sources that need no transfer are just rearranged; everything else goes through a
// pixel record, one texel at a time.
void __ZIRCAVestraneConvertLevel(GLContextRecord* ctx, GLint width, GLint height, GLint,
                                 GLint components, GLenum type, GLenum format, GLint,
                                 const void* source, void* destination, uint32_t,
                                 uint32_t texelBytes, bool identity, uint32_t levelBaseFormat)
{
    // An alpha level takes alpha from every source format that has one.
    const bool alphaLevel =
        levelBaseFormat == GL_ALPHA && (format == GL_ALPHA || format == GL_RGBA ||
                                        format == GL_LUMINANCE_ALPHA || format == GL_BGRA_EXT);
    const uint64_t n = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0));
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint8_t* out = static_cast<uint8_t*>(destination);
    const int32_t c = components;
    // With no transfer, byte components and equal counts, the bytes only need reordering. Index
    // sources are kept out because only the transfer turns them into colours.
    if (identity && type == GL_UNSIGNED_BYTE && __glFormatComponents(format) == c &&
        format != GL_COLOR_INDEX) {
        // Source and texel have the same layout here, so one copy of n texels does it.
        if (c == 1 || format == GL_RGBA) {
            std::memcpy(out, in, n * texelBytes);
            return;
        }
        for (uint64_t i = 0; i < n; ++i, out += 4) {
            switch (format) {
            case GL_LUMINANCE_ALPHA:
                // Luminance 0x40 with alpha 0x80 becomes the bytes 40 40 40 80.
                out[0] = out[1] = out[2] = in[2 * i];
                out[3] = in[2 * i + 1];
                break;
            case GL_RGB:
                std::memcpy(out, in + 3 * i, 3);
                out[3] = 255;
                break;
            case GL_BGR_EXT:
                // Red and blue change places, and the missing alpha is filled as opaque.
                out[0] = in[3 * i + 2];
                out[1] = in[3 * i + 1];
                out[2] = in[3 * i];
                out[3] = 255;
                break;
            case GL_BGRA_EXT:
                out[0] = in[4 * i + 2];
                out[1] = in[4 * i + 1];
                out[2] = in[4 * i];
                out[3] = in[4 * i + 3];
                break;
            default:
                break;
            }
        }
        return;
    }
    // The output moves on by texelBytes, so this path needs the texel size that __ZIRCALevelLayout
    // gave for the same level.
    for (GLint y = 0; y < height; ++y)
        for (GLint x = 0; x < width; ++x, out += texelBytes) {
            PixelRecord r{};
            fetchColour(ctx, &r, x, y, type, format, width, height, source, identity);
            const uint8_t red = clampByte(r.red), green = clampByte(r.green),
                          blue = clampByte(r.blue), alpha = clampByte(r.alpha);
            switch (c) {
            case 1:
                // The single byte is red, except for an alpha level whose source format carries
                // alpha.
                out[0] = alphaLevel ? alpha : red;
                break;
            case 2:
                // Two components hold one colour value and alpha; the value is repeated so that
                // the texel still reads as four bytes.
                out[0] = out[1] = out[2] = red;
                out[3] = alpha;
                break;
            case 3:
                out[0] = red;
                out[1] = green;
                out[2] = blue;
                out[3] = 255;
                break;
            default:
                out[0] = red;
                out[1] = green;
                out[2] = blue;
                out[3] = alpha;
                break;
            }
        }
}

// Packs the indices as one bit stream, low bits first, with no padding between rows: at 4 bits and
// 3 texels a row, the second row starts at bit 12, in the upper half of byte 1. The destination
// must arrive zeroed, because partial bytes are built with OR.
void __ZIRCAK2K3ConvertIndexLevel(GLContextRecord* ctx, TextureLevel*, GLint width, GLint height,
                                  GLint, GLint components, GLenum type, GLenum format, GLint,
                                  const void* source, void* destination, uint32_t,
                                  uint32_t bitsPerIndex, bool identity)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t bit = 0;
    for (GLint y = 0; y < height; ++y)
        for (GLint x = 0; x < width; ++x) {
            // Byte sources are read directly as rows of width bytes. Other types are fetched
            // without transfer here, and the transfer, if there is one, follows below.
            uint32_t index = type == GL_UNSIGNED_BYTE
                                 ? in[uint64_t(y) * uint64_t(width) + uint64_t(x)]
                                 : fetchIndex(ctx, x, y, type, format, width, height, source, true);
            if (!identity && type == GL_UNSIGNED_BYTE) {
                PixelRecord r{};
                r.format = GL_COLOR_INDEX;
                r.index = int32_t(index);
                __glTransferPixel(ctx, &r);
                index = uint32_t(r.index);
            } else if (!identity) {
                // Fetches the pixel again, this time with the transfer, and replaces the raw
                // index.
                index = fetchIndex(ctx, x, y, type, format, width, height, source, false);
            }
            // An 8-bit index fills its byte, so it is stored outright and needs no mask.
            if (uint32_t(components) == ColourIndex8) {
                out[bit / 8] = static_cast<uint8_t>(index);
                bit += 8;
                continue;
            }
            const uint32_t mask = (1u << bitsPerIndex) - 1;
            // Two-bit indices 1, 2, 3, 0 give 1 + 8 + 48 = 0x39. Sizes of 1, 2 and 4 bits divide a
            // byte evenly, so an index never crosses into the next one.
            out[bit / 8] = static_cast<uint8_t>(out[bit / 8] | (index & mask) << (bit % 8));
            bit += bitsPerIndex;
        }
}

// Unlike the converter of the older chips, this one places 4-bit rows by a pitch taken from the
// level, not from the width passed in. An 8-bit level is written as one run of bytes.
void __ZIRCAVestraneConvertIndexLevel(GLContextRecord* ctx, TextureLevel* level, GLint width,
                                      GLint height, GLint, GLint components, GLenum type,
                                      GLenum format, GLint, const void* source, void* destination,
                                      uint32_t, uint32_t, bool identity)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint8_t* out = static_cast<uint8_t*>(destination);
    const bool four = uint32_t(components) == ColourIndex4;
    // Rows of a 4-bit level start 2^(log2 width - 1) bytes apart (a one-texel level: one byte).
    const uint64_t pitch = level->log2Width > 0 ? uint64_t{1} << (level->log2Width - 1) : 1;
    uint64_t next = 0;
    for (GLint y = 0; y < height; ++y)
        for (GLint x = 0; x < width; ++x) {
            uint32_t index;
            if (four && type == GL_UNSIGNED_BYTE) {
                index = in[uint64_t(y) * uint64_t(width) + uint64_t(x)];
                if (!identity) {
                    PixelRecord r{};
                    r.format = GL_COLOR_INDEX;
                    r.index = int32_t(index);
                    __glTransferPixel(ctx, &r);
                    index = uint32_t(r.index);
                }
            } else {
                // Applies the transfer itself when it is needed, so no second step follows as it
                // does for the direct byte read.
                index = fetchIndex(ctx, x, y, type, format, width, height, source, identity);
            }
            if (!four) {
                out[next++] = static_cast<uint8_t>(index);
                continue;
            }
            // Even columns take the low half and odd columns the high half: with a pitch of 4, x =
            // 5 and y = 2 land in the high half of byte 2 x 4 + 2 = 10.
            uint8_t& byte = out[uint64_t(y) * pitch + uint64_t(x) / 2];
            // The OR keeps the neighbour already stored in the byte, which is why the buffer has
            // to start as zeros.
            byte = static_cast<uint8_t>(byte | (index & 15) << (x & 1 ? 4 : 0));
        }
}

// Sets up types 2 and 6 for a load. The texture format goes out with level 0 only, while the row
// description is worked out for each level.
void __ZIRCAK2K3WriteTextureRegisters(GLContextRecord* ctx, TextureLevel* level)
{
    RegisterShadow& s = shadowOf(ctx);
    if (level->level == 0) {
        __ZIRCAK2K3WriteTextureFormat(ctx, level->log2Width, level->log2Height, level->border,
                                      level->components, level->baseFormat,
                                      level->dimension == 2 ? GL_TEXTURE_2D : GL_TEXTURE_1D);
        __glNoteTextureFormatSent(ctx, level->owner);
    }
    const uint32_t t1 = __ZIRCAK2K3TexelBitsLog2(ctx, level->components);
    // The sum is the log2 of a row's length in bits. Texels of 16 bits in a row of 256 give 4 + 8
    // = 12, so the code is 2, for 4096 bits. Levels under 16 rows high are described as short
    // whatever their width.
    if (level->log2Height >= 4 && int32_t(t1) + level->log2Width >= 10)
        s.readWidth = Read272::rowCode.with(s.readWidth | Read272::longRows,
                                            uint32_t(int32_t(t1) + level->log2Width - 10));
    else
        s.readWidth = Read272::rowCode.with(s.readWidth & ~Read272::longRows, 0);
    __ZIRCASendRegisters(ctx, {{Reg::ReadWidth, s.readWidth}, {Reg::Opaque23, 0}});
}

// Edits the shadow step by step and sends it at the end. The caller must have saved the registers
// first, since the old values are overwritten here.
void __ZIRCAVestraneWriteTextureRegisters(GLContextRecord* ctx, TextureLevel* level)
{
    RegisterShadow& s = shadowOf(ctx);
    const uint32_t kind = level->components;
    const bool sixteen = ctx->tex.texels16Bit != 0;
    s.readWidth &= ~ValueLoad::readWidthOff;
    // Bit 0 goes off in seven words; all of them are in valueSaveSlots, so the restore brings the
    // bit back.
    for (uint32_t RegisterShadow::*word :
         {&RegisterShadow::framebufferLayout, &RegisterShadow::shading, &RegisterShadow::depthMode,
          &RegisterShadow::stencilMode, &RegisterShadow::logicOp, &RegisterShadow::fogMode,
          &RegisterShadow::textureApplication})
        s.*word &= ~bit(0);
    // With 16-bit texels three components use the rgb565 bit and code 0, while two or four use
    // code 2. With 32-bit texels code 0 serves all three counts. One-component and index levels
    // switch the format off instead.
    if (kind == 2 || kind == 3 || kind == 4) {
        uint32_t f = (s.colorFormat | ValueLoad::formatOn) & ~ValueLoad::dither;
        f = ValueLoad::formatCode.with(f, sixteen && kind != 3 ? 2 : 0);
        s.colorFormat = setBits(f, ValueLoad::rgb565, sixteen && kind == 3);
    } else {
        s.colorFormat &= ~ValueLoad::formatOn;
    }
    const bool four = kind == ColourIndex4;
    uint32_t rowWidth = uint32_t(level->width);
    // The width is counted in bytes: two 4-bit texels share one, so a level 64 texels wide gives
    // 32. The layout code below tells this case apart.
    if (four)
        rowWidth /= 2;
    uint32_t w = ValueLoad::widthCodes.with(s.widthProducts, __ZIRCAVestraneWidthCodes(rowWidth));
    w = (w & ~ValueLoad::widthCleared) | ValueLoad::widthSet;
    s.widthProducts = ValueLoad::layoutCode.with(w, four ? 2 : 1);
    // Both kinds store one byte a texel; for the others, or with the option off, the word stays as
    // it is.
    if ((kind == ColourIndex8 || kind == 1) && driverOptions.v2EnableBypassDma)
        s.opaque177 = setBits(s.opaque177, ValueLoad::bypass, driverOptions.v2EnableBypassPatch);
    s.bufferEnables |= bit(0);
    s.writeMode |= ValueLoad::writeMode18;
    s.blendMode &= ~bit(0);
    s.generalMode &= ~ValueLoad::generalMode18;
    // The texture's format is written with its base level only, ahead of the load registers.
    if (level->level == 0) {
        __ZIRCAVestraneWriteTextureFormat(ctx, level->log2Width, level->log2Height, kind,
                                          level->baseFormat);
        __glNoteTextureFormatSent(ctx, level->owner);
    }
    // The shadow is complete by now, so the chip gets the whole set-up in one send.
    sendValueLoadRegisters(ctx);
}

// Loads one level or a waiting sub-image: converts the texels if needed, saves the registers, sets
// up and submits, calls the kernel, then restores. Returns true when the kernel took the data,
// which for a whole level includes a deferred copy.
bool __ZIRCALoadTexture(GLContextRecord* ctx, TextureLevel* level)
{
    TextureLevel& L = *level;
    TextureState& S = *ownerOf(level);
    const int32_t chip = ctx->life.chipType;
    const bool older = olderChip(chip);
    const TextureProcs& procs = ctx->tex.texProcs;

    // Index sources depend on the index transfer, but bitmaps are judged by the colour transfer
    // like colour sources.
    const bool indexSource = L.loadFormat == GL_COLOR_INDEX && L.loadType != GL_BITMAP;
    const bool identity =
        indexSource ? ctx->pipe.indexTransferIdentity != 0 : ctx->pipe.colorTransferIdentity != 0;
    // For an index level the source is given the level's own kind, so that the comparison below
    // can match; going into a colour level, an index counts as one component.
    const uint32_t sourceComponents = L.loadFormat == GL_COLOR_INDEX
                                          ? (isIndexKind(L.components) ? L.components : 1u)
                                          : uint32_t(__glFormatComponents(L.loadFormat));
    // Source memory goes to the kernel unconverted only if it already has the board's form. RGBA
    // bytes do unless an older chip uses 16-bit texels; two components do on the older chips but
    // must be widened on the value chips.
    bool needed = true;
    if (identity && L.loadType == GL_UNSIGNED_BYTE && sourceComponents == L.components) {
        if (L.loadFormat == GL_RGBA)
            needed = older && ctx->tex.texels16Bit;
        else if (L.components == 1 || (L.components == 2 && older) || L.components == ColourIndex8)
            needed = false;
    }
    // Index levels keep their indices; a colour level takes colours whatever the source.
    const bool keepIndices = isIndexKind(L.components);

    // Stays null when nothing is converted; data then points at the level's own source.
    void* buffer = nullptr;
    const bool sub = L.subImagePending != 0;
    // A level may have no source at all: nothing is converted and the kernel gets a zero address.
    if (L.loadData != nullptr && needed) {
        uint32_t texelBytes = 0, bitsPerIndex = 0;
        const uint32_t words = __ZIRCALevelLayout(ctx, &L, &texelBytes, &bitsPerIndex);
        // Zeroed memory is required, because the index converters OR their bits into it.
        buffer = __glAllocZero(ctx, words * 4);
        // This exit comes before the registers are saved or changed, so there is nothing to
        // restore. The level is marked not loaded even if only a sub-image was waiting.
        if (buffer == nullptr) {
            __glSetError(ctx, GL_OUT_OF_MEMORY);
            S.downloadState = 0;
            L.loaded = 0;
            runPickAll(ctx);
            return false;
        }
        const GLint w = sub ? L.subWidth : L.width, h = sub ? L.subHeight : L.height;
        if (keepIndices)
            procs.texConvertIndexLevelProc(ctx, &L, w, h, L.border, GLint(L.components), L.loadType,
                                           L.loadFormat, GLint(L.dimension), L.loadData, buffer,
                                           words, bitsPerIndex, identity);
        else
            procs.texConvertLevelProc(ctx, w, h, L.border, GLint(L.components), L.loadType,
                                      L.loadFormat, GLint(L.dimension), L.loadData, buffer, words,
                                      texelBytes, identity, L.baseFormat);
    }
    const void* data = buffer != nullptr ? buffer : L.loadData;

    uint32_t save[saveAreaWords] = {};
    // Has to come before the format description and texWriteRegsProc, so that the saved words are
    // those from before the load.
    __ZIRCASaveDownloadRegisters(ctx, save);
    if (!sub && L.level == 0) {
        if (older)
            __ZIRCAK2K3DescribeBoardFormat(ctx, &S);
        else
            __ZIRCADescribeLevelFormat(ctx, &S);
    }
    procs.texWriteRegsProc(ctx, &L);
    // The registers reach the chip before the kernel copies the texels.
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;

    HardwareInterfaceTable* hw = ctx->life.hardwareInterface;
    bool taken;
    // A sub-image leaves the level's loaded state, its address and the tally alone; the kernel's
    // reply only decides the return value.
    if (sub) {
        LoadSubImagePacket packet{};
        packet.memoryHandle = static_cast<uint32_t>(L.memoryHandle);
        packet.components = L.components;
        packet.dimension = S.dimension;
        packet.topLevel = uint32_t(S.maxLevel);
        packet.levelNumber = uint32_t(L.level);
        packet.x = uint32_t(L.subX);
        packet.y = uint32_t(L.subY);
        packet.width = uint32_t(L.subWidth);
        packet.height = uint32_t(L.subHeight);
        packet.mipmapComplete = S.mipmapComplete;
        packet.zero = 0;
        packet.texelBuffer = addressToWord(data);
        packet.log2Width = uint32_t(L.log2Width);
        packet.log2Height = uint32_t(L.log2Height);
        taken = hw->loadTextureSubImage(ctx, &ctx->link, &packet) > 0;
    } else {
        TextureLevelDownloadWords words{};
        words.widthWithBorder = uint32_t(L.width);
        words.heightWithBorder = uint32_t(L.height);
        words.innerWidth = uint32_t(L.innerWidth);
        words.innerHeight = uint32_t(L.innerHeight);
        // The float sizes travel as bit patterns, not as converted integers: 64.0 goes out as
        // 0x42800000.
        words.floatWidth = std::bit_cast<uint32_t>(L.innerWidthF);
        words.floatHeight = std::bit_cast<uint32_t>(L.innerHeightF);
        words.log2Width = uint32_t(L.log2Width);
        words.log2Height = uint32_t(L.log2Height);
        words.border = uint32_t(L.border);
        words.components = L.components;
        const int32_t reply =
            hw->loadTextureLevel(ctx, &ctx->link, static_cast<uint32_t>(L.memoryHandle),
                                 S.dimension, uint32_t(S.maxLevel), uint32_t(L.level), &words,
                                 &L.chipAddress, data != nullptr ? addressToWord(data) : 0);
        // Exactly 1 means copied and -210 means deferred; any other reply, a different positive
        // one included, is a failure.
        const uint32_t loaded = reply == 1 ? 1 : reply == kernelDeferred ? 2 : 0;
        L.loaded = loaded;
        if (loaded == 0)
            L.chipAddress = 0;
        // The tally reads the loaded value just stored, so it has to follow that assignment. It
        // runs on failure too, so the texture's summary drops the level.
        __glTallyTextureLoad(ctx, &S);
        if (loaded == 0)
            __glSetError(ctx, GL_OUT_OF_MEMORY);
        // A deferred copy skips this step, since the level's address procedure runs only for
        // texels already copied.
        if (loaded == 1)
            procs.texLevelAddressProc(ctx, &L);
        if (loaded != 0)
            procs.texIndexModeProc(ctx, L.storedFormat);
        taken = loaded != 0;
    }
    // Runs whether or not the kernel took the level, because the set-up has changed the registers
    // in both cases.
    __ZIRCARestoreDownloadRegisters(ctx, save);
    // Follows the register restore, so the texture in use is set up again on top of the restored
    // values.
    if (!sub)
        __glRestoreTextureInUse(ctx);
    // Only the conversion buffer is released here; the level's loadData is left alone.
    if (buffer != nullptr)
        __glFree(ctx, buffer);
    return taken;
}
