// The registers that describe a texture to the rasteriser on the older chips (types 2, 6) and the
// value chips (types 4, 7): texel format and size, the board-format description kept with level 0
// for the bind-time upload, the colour-index mode and the board addresses of the levels, and the
// display-list texture switch.
#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/packet_writer.h"
#include "hw/register_shadow.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "texture/palette.h"
#include "texture/texture_apply.h"
#include "texture/texture_procs.h"
#include "texture/texture_registers.h"
#include "texture/texture_state.h"

namespace {

// A kind in this file is either a component count from 1 to 4 or one of these GL colour-index
// formats. The two ranges cannot collide, so one switch can take both.
constexpr uint32_t ColourIndex1 = 0x80E2, ColourIndex2 = 0x80E3, ColourIndex4 = 0x80E4,
                   ColourIndex8 = 0x80E5;

namespace Mode144 {
// Each pair gives the lowest bit and the width: log2Width fills bits 1 to 4, log2Height bits 5 to
// 8. Together with the flags below, the fields cover bits 1 to 23 without overlap, so a changed
// width must not spill into its neighbour.
constexpr BitField log2Width{1, 4}, log2Height{5, 4}, texelBits{9, 3}, magnification{14, 1},
    minification{15, 3}, wrapS{18, 2}, wrapT{20, 2};
constexpr uint32_t border = bit(12), layout = bit(13), twoD = bit(22), filtersDiffer = bit(23);
}  // namespace Mode144
namespace Mode145 {
constexpr BitField kind{3, 2}, baseCode{18, 2};
constexpr uint32_t kindBit = bit(1);
}  // namespace Mode145
namespace Mode112 {
// Wrap modes, sizes and the 2D flag repeat what Mode144 holds, at other positions.
// __ZIRCALoadBoundTexture fills both registers from the same values to keep them in step.
constexpr BitField wrapS{1, 2}, wrapT{3, 2}, log2Width{9, 4}, log2Height{13, 4};
constexpr uint32_t filtersDiffer = bit(7) | bit(8), twoD = bit(17);
}  // namespace Mode112
namespace Apply208 {
constexpr BitField baseCode{7, 3};
}
namespace Control206 {
constexpr BitField wrapS{1, 2}, wrapT{3, 2}, log2Width{9, 4}, log2Height{13, 4}, filter{17, 1};
}
namespace Layout177 {
constexpr BitField widthCodes{0, 9}, sizeCode{19, 2};
constexpr uint32_t bypass = bit(17);
}  // namespace Layout177
namespace Kind178 {
constexpr BitField kind{0, 4};
constexpr uint32_t luminance = bit(4), rgb565 = bit(6);
}  // namespace Kind178

// The texel codes of the older chips: log2 bits per texel and the two kind fields.
struct OlderTexel {
    // t1 is the log2 of the bits per texel, so 3 means 8 bits and 5 means 32. t2 fills
    // Mode145::kind, and a nonzero t3 sets Mode145::kindBit.
    uint32_t t1, t2, t3;
};
// The 16-bit setting changes only kinds 3 and 4. Three components take 2^4 = 16 bits with it and
// 2^5 = 32 without, so they never pack into 24. One and two components stay at 8 and 16 bits.
OlderTexel olderTexel(uint32_t kind, bool sixteen)
{
    switch (kind) {
    case 1:
        return {3, 0, 0};
    case 2:
        return {4, 1, 0};
    case 3:
        return sixteen ? OlderTexel{4, 2, 1} : OlderTexel{5, 3, 0};
    case 4:
        return {sixteen ? 4u : 5u, 3, 0};
    case ColourIndex1:
        return {0, 0, 0};
    case ColourIndex2:
        return {1, 0, 0};
    case ColourIndex4:
        return {2, 0, 0};
    case ColourIndex8:
        return {3, 0, 1};
    default:
        return {0, 0, 0};
    }
}

// The flag needs at least 16 rows and at least 2^10 = 1024 bits in a row. With 16-bit texels (t1 =
// 4), a 64x16 texture gives 4 + 6 = 10 and sets it; a 32x16 one gives 9 and does not.
bool layoutFlag(uint32_t t1, int32_t log2Width, int32_t log2Height)
{
    return log2Height >= 4 && int32_t(t1) + log2Width >= 10;
}

// Chip type 6's codes of the base format: register 208 bits 7-9 and register 145 bits 18-19
// (-1: unchanged).
struct BaseCodes {
    uint32_t apply;
    int32_t mode145;
};
// For GL_LUMINANCE_ALPHA, GL_RGB and GL_RGBA the -1 tells callers to keep the register 145 field
// as it stands. It must be tested before the cast to unsigned, or it would be written as a code.
BaseCodes baseCodes(uint32_t baseFormat)
{
    switch (baseFormat) {
    case GL_ALPHA:
        return {0, 1};
    case GL_LUMINANCE:
        return {1, 0};
    case GL_LUMINANCE_ALPHA:
        return {2, -1};
    case GL_INTENSITY:
        return {3, 2};
    case GL_RGB:
        return {4, -1};
    case GL_RGBA:
        return {5, -1};
    default:
        return {5, 0};
    }
}

// The texel codes of the value chips: size code and the register 178 fields.
struct ValueTexel {
    // The size codes are not in order of size: 0 is 8 bits per texel, 1 is 16, 2 is 32 and 3 is 4.
    // __ZIRCAVestraneWriteLevelAddress scales addresses by the same sizes, so the two must change
    // together.
    uint32_t size, kind;
    bool luminance, rgb565;
};
ValueTexel valueTexel(uint32_t kind, uint32_t baseFormat, bool sixteen)
{
    switch (kind) {
    case 1:
        // Alpha, luminance and intensity all arrive as one component, so only the base format
        // tells them apart; the luminance flag stays clear for alpha and intensity.
        return {0, 14, baseFormat != GL_ALPHA && baseFormat != GL_INTENSITY, false};
    case 2:
    // Two components share the texel of four, so without the 16-bit setting they take 32 bits
    // here, whereas olderTexel keeps them at 16.
    case 4:
        return sixteen ? ValueTexel{1, 2, false, false} : ValueTexel{2, 0, false, false};
    case 3:
        return sixteen ? ValueTexel{1, 0, false, true} : ValueTexel{2, 0, false, false};
    case ColourIndex4:
        return {3, 15, false, false};
    case ColourIndex8:
        return {0, 14, false, false};
    default:
        return {0, 0, false, false};
    }
}

bool isIndexKind(uint32_t kind) { return kind == ColourIndex4 || kind == ColourIndex8; }

// The bypass of one-byte levels on chip type 7: with "V2EnableBypassDma", bit 17 of register
// 177 follows "V2EnableBypassPatch".
uint32_t bypassBit(GLContextRecord* ctx, uint32_t kind)
{
    // The patch option counts only if all three conditions hold. Other chips, other kinds, or the
    // DMA option switched off get the bit set.
    if (ctx->life.chipType == ChipVestrane2 && (kind == ColourIndex8 || kind == 1) &&
        driverOptions.v2EnableBypassDma)
        return driverOptions.v2EnableBypassPatch ? Layout177::bypass : 0;
    return Layout177::bypass;
}

// Sends levels 0 to count - 1 as one run: a header naming the first register, then one address per
// level. Callers cap count at 12, the number of levels __ZIRCAWriteTextureLevelAddress accepts.
void writeIncrementAddresses(GLContextRecord* ctx, const TextureState* state, uint32_t count)
{
    RegisterShadow& s = shadowOf(ctx);
    // The reservation must match the words put: 9 levels take 10 words, one of them the header.
    PacketWriter out = reserveState(ctx, count + 1);
    out.put(incrementHeader(tagOf(Reg::TextureLevelAddress), count));
    for (uint32_t l = 0; l < count; ++l) {
        s.levelAddress[l] = state->levels[l].chipAddress;
        out.put(s.levelAddress[l]);
    }
}

}  // namespace

uint32_t __ZIRCAK2K3TexelBitsLog2(GLContextRecord* ctx, uint32_t kind)
{
    return olderTexel(kind, ctx->tex.texels16Bit != 0).t1;
}

// Widths under 32 are coded as 32. The three terms are packed three bits apiece into bits 0 to 8,
// the form Layout177::widthCodes takes and __ZIRCADescribeLevelFormat splits again.
uint32_t __ZIRCAVestraneWidthCodes(uint32_t width)
{
    const WidthTerms t = __ZIRCASplitWidth3(width < 32 ? 32 : width);
    return t.code[0] | t.code[1] << 3 | t.code[2] << 6;
}

void __ZIRCAK2K3WriteTextureFormat(GLContextRecord* ctx, int32_t log2Width, int32_t log2Height,
                                   int32_t border, uint32_t kind, uint32_t baseFormat,
                                   uint32_t target)
{
    RegisterShadow& s = shadowOf(ctx);
    const OlderTexel t = olderTexel(kind, ctx->tex.texels16Bit != 0);
    const bool twoD = target == GL_TEXTURE_2D;
    // Starting from the shadow keeps the bits this function does not own, such as the wrap and
    // filter fields set by __ZIRCALoadBoundTexture; a value built from zero would clear them when
    // the whole register is sent.
    uint32_t m = s.rasterMode0;
    m = Mode144::log2Width.with(m, uint32_t(log2Width));
    m = Mode144::log2Height.with(m, uint32_t(log2Height));
    m = Mode144::texelBits.with(m, t.t1);
    m = setBits(m, Mode144::layout, layoutFlag(t.t1, log2Width, log2Height));
    m = setBits(m, Mode144::border, border != 0);
    m = setBits(m, Mode144::twoD, twoD);
    s.rasterMode0 = m;
    s.rasterMode1 = setBits(Mode145::kind.with(s.rasterMode1, t.t2), Mode145::kindBit, t.t3 != 0);
    if (ctx->life.chipType == ChipK3) {
        uint32_t p = s.perspectiveTexture;
        p = Mode112::log2Width.with(p, uint32_t(log2Width));
        p = Mode112::log2Height.with(p, uint32_t(log2Height));
        s.perspectiveTexture = setBits(p, Mode112::twoD, twoD);
        const BaseCodes codes = baseCodes(baseFormat);
        s.textureApplication = Apply208::baseCode.with(s.textureApplication, codes.apply);
        if (codes.mode145 >= 0)
            s.rasterMode1 = Mode145::baseCode.with(s.rasterMode1, uint32_t(codes.mode145));
        __ZIRCASendRegisters(ctx, {{Reg::PerspectiveTexture, s.perspectiveTexture},
                                   {Reg::TextureApplication, s.textureApplication}});
    }
    // These two go out last because the chip type 6 branch may still change the base code in
    // rasterMode1.
    __ZIRCASendRegisters(ctx,
                         {{Reg::RasterMode0, s.rasterMode0}, {Reg::RasterMode1, s.rasterMode1}});
}

// Records whose format the registers now hold. __glRestoreTextureInUse compares this with the
// state in use, so code that writes another texture's format must call it first, or the restore
// would take the registers as current.
void __glNoteTextureFormatSent(GLContextRecord* ctx, TextureState* state)
{
    if (TextureUnitState* unit = ctx->tex.activeTextureUnit)
        unit->formatSent = state;
}

// Reloads the texture the active unit draws with after the registers were written for another one.
// It does nothing if the last format sent already belongs to that texture, so repeated calls cost
// no packets.
void __glRestoreTextureInUse(GLContextRecord* ctx)
{
    // The active unit's texture in use: the object bound at its target whose state it draws with.
    const TextureUnitState* unit = ctx->tex.activeTextureUnit;
    if (ctx->life.chipType == ChipK1)
        return;  // no texture registers to overwrite
    if (unit == nullptr || unit->stateInUse == nullptr || unit->formatSent == unit->stateInUse ||
        unit->boundObjects == nullptr)
        return;
    const uint32_t index = unit->targetInUse == GL_TEXTURE_2D ? 1 : 0;
    TextureObject* inUse = unit->boundObjects[index];
    // The state in use need not belong to the object bound at this target; only a match gives an
    // object that can be loaded.
    if (inUse == nullptr || &inUse->state != unit->stateInUse)
        return;
    TextureState& state = inUse->state;
    if (state.downloadState == 0)
        return;
    // State 0 has already returned. State 1 sends the board addresses as well, and any other state
    // sends only format and parameters, leaving the address registers alone.
    __ZIRCALoadBoundTexture(ctx, inUse, state.downloadState == 1);
    // An indexed texture draws through its own palette, so that is put back too. With the shared
    // palette enabled, the texture's own must not replace it.
    if (state.levels[0].storedFormat == GL_COLOR_INDEX8_EXT &&
        !ctx->state.enables.sharedTexturePalette)
        __ZIRCALoadPalette(ctx, state.params.palette, 0, state.params.paletteSize);
}

// Counterpart of __ZIRCAK2K3WriteTextureFormat for chip types 4 and 7. It merges size, texel kind
// and layout into the shadow, leaving wrap and filter as they were, then sends all four registers.
void __ZIRCAVestraneWriteTextureFormat(GLContextRecord* ctx, int32_t log2Width, int32_t log2Height,
                                       uint32_t kind, uint32_t baseFormat)
{
    RegisterShadow& s = shadowOf(ctx);
    const ValueTexel t = valueTexel(kind, baseFormat, ctx->tex.texels16Bit != 0);
    s.opaque206 = Control206::log2Width.with(s.opaque206, uint32_t(log2Width));
    s.opaque206 = Control206::log2Height.with(s.opaque206, uint32_t(log2Height));
    uint32_t k = Kind178::kind.with(s.opaque178, t.kind);
    k = setBits(k, Kind178::luminance, t.luminance);
    s.opaque178 = setBits(k, Kind178::rgb565, t.rgb565);
    uint32_t l =
        Layout177::widthCodes.with(s.opaque177, __ZIRCAVestraneWidthCodes(1u << log2Width));
    l = Layout177::sizeCode.with(l, t.size);
    s.opaque177 = (l & ~Layout177::bypass) | bypassBit(ctx, kind);
    s.textureIndexMode = isIndexKind(kind) ? 1 : 0;
    __ZIRCASendRegisters(ctx, {{Reg::TextureControl, s.opaque206},
                               {Reg::TextureLayout, s.opaque177},
                               {Reg::TexelKind, s.opaque178},
                               {Reg::TextureIndexMode, s.textureIndexMode}});
}

// Stores with level 0 the codes __ZIRCAK2K3WriteTextureFormat would compute, so that
// __ZIRCALoadBoundTexture can write them without deriving them again. Words 0 to 3 are texel size,
// layout flag and the two kind fields.
void __ZIRCAK2K3DescribeBoardFormat(GLContextRecord* ctx, TextureState* state)
{
    TextureLevel& l = state->levels[0];
    const OlderTexel t = olderTexel(l.components, ctx->tex.texels16Bit != 0);
    l.boardFormat[0] = t.t1;
    l.boardFormat[1] = layoutFlag(t.t1, l.log2Width, l.log2Height) ? 1 : 0;
    l.boardFormat[2] = t.t2;
    l.boardFormat[3] = t.t3;
    if (ctx->life.chipType == ChipK3) {
        const BaseCodes codes = baseCodes(l.baseFormat);
        // A base format without a register 145 code leaves word 4 as it was: GL_RGB stores 4 in
        // word 5 and does not touch word 4.
        if (codes.mode145 >= 0)
            l.boardFormat[4] = uint32_t(codes.mode145);
        l.boardFormat[5] = codes.apply;
    }
    l.boardFormat[6] = 1;
}

// The same array as in __ZIRCAK2K3DescribeBoardFormat, but with different meanings: here words 0
// to 2 are width codes and word 3 the size code. Writer and reader must therefore belong to the
// same chip family.
void __ZIRCADescribeLevelFormat(GLContextRecord* ctx, TextureState* state)
{
    TextureLevel& l = state->levels[0];
    const ValueTexel t = valueTexel(l.components, l.baseFormat, ctx->tex.texels16Bit != 0);
    const uint32_t codes = __ZIRCAVestraneWidthCodes(uint32_t(l.width));
    l.boardFormat[0] = codes & 7;
    l.boardFormat[1] = codes >> 3 & 7;
    l.boardFormat[2] = codes >> 6 & 7;
    l.boardFormat[3] = t.size;
    l.boardFormat[4] = bypassBit(ctx, l.components) ? 1 : 0;
    l.boardFormat[5] = t.luminance ? 1 : 0;
    l.boardFormat[6] = t.kind;
    l.boardFormat[7] = t.rgb565 ? 1 : 0;
    l.boardFormat[8] = isIndexKind(l.components) ? 1 : 0;
    l.boardFormat[9] = 1;
}

void __ZIRCAWriteTextureBaseAddress(GLContextRecord* ctx, uint32_t value)
{
    RegisterShadow& s = shadowOf(ctx);
    s.levelAddress[0] = value;
    __ZIRCASendRegisters(ctx, {{Reg::TextureLevelAddress, s.levelAddress[0]}});
}

void __ZIRCAVestraneWriteTextureAddress(GLContextRecord* ctx, uint32_t value)
{
    RegisterShadow& s = shadowOf(ctx);
    s.vestraneTextureAddress = value;
    __ZIRCASendRegisters(ctx, {{Reg::VestraneTextureAddress, s.vestraneTextureAddress}});
}

void __ZIRCAWriteTextureLevelAddress(GLContextRecord* ctx, int32_t level, uint32_t value)
{
    // Levels 0 to 11 have a shadow slot and a register; any other level is dropped before it can
    // index past them.
    if (level < 0 || level >= 12)
        return;
    RegisterShadow& s = shadowOf(ctx);
    s.levelAddress[level] = value;
    PacketWriter out = reserveState(ctx, 2);
    // The level registers have consecutive tags, so level 3 is the base tag plus 3.
    out.put(tagOf(Reg::TextureLevelAddress) + uint32_t(level), s.levelAddress[level]);
}

// Chooses between the whole mipmap chain and level 0 alone. A complete chain that is not yet in
// download state 1 writes nothing, not even level 0.
void __ZIRCAK2K3WriteMipAddresses(GLContextRecord* ctx, TextureState* state)
{
    if (!driverOptions.disableMipMaps && state->mipmapComplete) {
        if (state->downloadState != 1)
            return;
        // maxLevel is inclusive, hence the + 1 below: a maxLevel of 8 sends 9 addresses, and
        // anything above 11 is cut to 12 addresses.
        const int32_t top = state->maxLevel < 11 ? state->maxLevel : 11;
        writeIncrementAddresses(ctx, state, uint32_t(top) + 1);
        return;
    }
    if (state->levels[0].loaded == 1)
        __ZIRCAWriteTextureBaseAddress(ctx, state->levels[0].chipAddress);
}

// On chip type 6 the scaled address replaces the one in the level, because later loads send it
// unchanged. Call it once per fresh address: 0x100 becomes 0x2000, and a second call would scale
// it again.
void __ZIRCAK2K3WriteLevelAddress(GLContextRecord* ctx, TextureLevel* level)
{
    if (ctx->life.chipType == ChipK2) {
        if (level->level == 0)
            __ZIRCAWriteTextureBaseAddress(ctx, level->chipAddress);
        return;
    }
    // Chip type 6 counts addresses in bits.
    level->chipAddress <<= 5;
    __ZIRCAWriteTextureLevelAddress(ctx, level->level, level->chipAddress);
}

// The incoming address counts 32-bit units, so 8-bit texels multiply it by 4, 4-bit ones by 8 and
// 16-bit ones by 2: 0x100 becomes 0x400 for one component. The result is kept in the level, so
// this too must run once per fresh address.
void __ZIRCAVestraneWriteLevelAddress(GLContextRecord* ctx, TextureLevel* level)
{
    // The address counts texels of the level's size.
    const uint32_t kind = level->components;
    if (kind == ColourIndex8 || kind == 1)
        level->chipAddress *= 4;
    else if (kind == ColourIndex4)
        level->chipAddress *= 8;
    else if ((kind == 2 || kind == 3 || kind == 4) && ctx->tex.texels16Bit)
        level->chipAddress *= 2;
    __ZIRCAVestraneWriteTextureAddress(ctx, level->chipAddress);
}

void __ZIRCAVestraneWriteIndexMode(GLContextRecord* ctx, bool indexed)
{
    RegisterShadow& s = shadowOf(ctx);
    s.textureIndexMode = indexed ? 1 : 0;
    __ZIRCASendRegisters(ctx, {{Reg::TextureIndexMode, s.textureIndexMode}});
}

// Only the 4-bit and 8-bit index formats switch the mode on; every other class switches it off.
void __ZIRCAVestraneIndexMode(GLContextRecord* ctx, uint32_t formatClass)
{
    __ZIRCAVestraneWriteIndexMode(ctx, isIndexKind(formatClass));
}

// Writes a texture's registers from its parameters and the description kept with level 0, which
// must already have been made for this chip family. Pass addressesValid as false while the board
// addresses cannot be used; the address registers then keep their values.
void __ZIRCALoadBoundTexture(GLContextRecord* ctx, TextureObject* object, bool addressesValid)
{
    const int32_t chip = ctx->life.chipType;
    __glNoteTextureFormatSent(ctx, &object->state);
    if (chip == ChipK1) {
        // No registers: the kernel takes the texture in use for the triangles it finishes.
        const TextureUnitState* unit = ctx->tex.activeTextureUnit;
        // An object that is merely bound must not replace the one the unit draws with, so the
        // kernel is told only if they match.
        if (unit != nullptr && unit->stateInUse == &object->state)
            __ZIRCASelectKernelTexture(ctx, object);
        return;
    }
    if (isV3KXCore(chip)) {
        __ZIRCAV3KXLoadBoundTexture(ctx, object, addressesValid);
        return;
    }
    TextureState& state = object->state;
    const TextureParams& p = state.params;
    const TextureLevel& l = state.levels[0];
    RegisterShadow& s = shadowOf(ctx);
    // Index 1 is the 2D target and index 0 the 1D one, so the low bit serves as the 2D flag.
    const uint32_t twoD = object->targetIndex & 1;
    // This compares the GL filters, not the register codes. GL_LINEAR_MIPMAP_LINEAR with GL_LINEAR
    // differs, and so does any other mipmap filter, since magnification has none.
    const bool differ = p.minFilter != p.magFilter;
    if (chip == ChipK2 || chip == ChipK3) {
        uint32_t m = s.rasterMode0;
        // Parameter words 0 and 1 hold the wrap codes, word 2 the minification code and word 3 the
        // magnification code, ready for the register fields.
        m = Mode144::wrapS.with(m, p.paramWords[0] & 3);
        m = Mode144::wrapT.with(m, p.paramWords[1] & 3);
        m = Mode144::minification.with(m, p.paramWords[2]);
        m = Mode144::magnification.with(m, p.paramWords[3]);
        m = Mode144::log2Width.with(m, uint32_t(l.log2Width));
        m = Mode144::log2Height.with(m, uint32_t(l.log2Height));
        m = Mode144::texelBits.with(m, l.boardFormat[0]);
        m = setBits(m, Mode144::layout, l.boardFormat[1] != 0);
        m = setBits(m, Mode144::border, l.border != 0);
        m = setBits(m, Mode144::twoD, twoD != 0);
        s.rasterMode0 = setBits(m, Mode144::filtersDiffer, differ);
        uint32_t q = s.perspectiveTexture;
        q = Mode112::wrapS.with(q, p.paramWords[0] & 3);
        q = Mode112::wrapT.with(q, p.paramWords[1] & 3);
        q = Mode112::log2Width.with(q, uint32_t(l.log2Width));
        q = Mode112::log2Height.with(q, uint32_t(l.log2Height));
        q = setBits(q, Mode112::twoD, twoD != 0);
        s.perspectiveTexture = setBits(q, Mode112::filtersDiffer, differ);
        uint32_t r = Mode145::kind.with(s.rasterMode1, l.boardFormat[2]);
        r = setBits(r, Mode145::kindBit, l.boardFormat[3] != 0);
        s.rasterMode1 = Mode145::baseCode.with(r, l.boardFormat[4]);
        s.textureApplication = Apply208::baseCode.with(s.textureApplication, l.boardFormat[5]);
        if (chip == ChipK2) {
            // Chip type 5's branch sends the address of level 0 alone, and updates
            // textureApplication only in the shadow.
            if (addressesValid)
                __ZIRCAWriteTextureBaseAddress(ctx, l.chipAddress);
            __ZIRCASendRegisters(ctx, {{Reg::RasterMode0, s.rasterMode0},
                                       {Reg::PerspectiveTexture, s.perspectiveTexture},
                                       {Reg::RasterMode1, s.rasterMode1}});
            return;
        }
        if (addressesValid) {
            // A zero address in level 1 means there is no chain to send, so level 0 goes out by
            // itself.
            if (state.levels[1].chipAddress == 0) {
                __ZIRCAWriteTextureBaseAddress(ctx, l.chipAddress);
            } else {
                const int32_t top = state.maxLevel < 11 ? state.maxLevel : 11;
                writeIncrementAddresses(ctx, &state, uint32_t(top) + 1);
            }
        }
        __ZIRCASendRegisters(ctx, {{Reg::RasterMode0, s.rasterMode0},
                                   {Reg::RasterMode1, s.rasterMode1},
                                   {Reg::TextureApplication, s.textureApplication},
                                   {Reg::PerspectiveTexture, s.perspectiveTexture}});
        return;
    }
    if (chip == ChipVestrane || chip == ChipVestrane2) {
        uint32_t c = s.opaque206;
        c = Control206::log2Width.with(c, uint32_t(l.log2Width));
        c = Control206::log2Height.with(c, uint32_t(l.log2Height));
        c = Control206::wrapS.with(c, p.paramWords[0] & 3);
        c = Control206::wrapT.with(c, p.paramWords[1] & 3);
        // The single filter bit comes from the magnification word; the minification word is not
        // used on these chips.
        s.opaque206 = Control206::filter.with(c, p.paramWords[3]);
        uint32_t k = Kind178::kind.with(s.opaque178, l.boardFormat[6]);
        k = setBits(k, Kind178::luminance, l.boardFormat[5] != 0);
        s.opaque178 = setBits(k, Kind178::rgb565, l.boardFormat[7] != 0);
        // Joins the three width codes again at the shifts __ZIRCADescribeLevelFormat split them
        // by.
        uint32_t w = Layout177::widthCodes.with(
            s.opaque177, l.boardFormat[0] | l.boardFormat[1] << 3 | l.boardFormat[2] << 6);
        w = Layout177::sizeCode.with(w, l.boardFormat[3]);
        s.opaque177 = setBits(w, Layout177::bypass, l.boardFormat[4] != 0);
        s.textureIndexMode = l.boardFormat[8];
        if (addressesValid)
            __ZIRCAVestraneWriteTextureAddress(ctx, l.chipAddress);
        __ZIRCASendRegisters(ctx, {{Reg::TextureControl, s.opaque206},
                                   {Reg::TextureLayout, s.opaque177},
                                   {Reg::TexelKind, s.opaque178},
                                   {Reg::TextureIndexMode, s.textureIndexMode}});
    }
}

// Derives the format from the level itself, not from the stored description, so it also works for
// a level that is not bound. Wrap and filter are not written on chip types 2, 4, 6 and 7.
void __ZIRCAWriteTextureLevelRegisters(GLContextRecord* ctx, uint32_t target, TextureLevel* level,
                                       bool sendAddress)
{
    const int32_t chip = ctx->life.chipType;
    if (chip == ChipVestrane || chip == ChipVestrane2) {
        __ZIRCAVestraneWriteTextureFormat(ctx, level->log2Width, level->log2Height,
                                          level->components, level->baseFormat);
        if (sendAddress)
            __ZIRCAVestraneWriteTextureAddress(ctx, level->chipAddress);
    } else if (chip == ChipK2 || chip == ChipK3) {
        __ZIRCAK2K3WriteTextureFormat(ctx, level->log2Width, level->log2Height, level->border,
                                      level->components, level->baseFormat, target);
        if (sendAddress)
            __ZIRCAWriteTextureBaseAddress(ctx, level->chipAddress);
    } else if (isV3KXCore(chip)) {
        __ZIRCAV3KXWriteTextureLevelRegisters(ctx, level, sendAddress);
    }
    // The owner must be noted before the restore. If it is the texture in use, the restore returns
    // and these registers stand; if not, the texture in use is loaded over them.
    __glNoteTextureFormatSent(ctx, level->owner);
    // A list's image for a target not in use leaves the registers to the texture in use.
    __glRestoreTextureInUse(ctx);
}
