// The texture registers of the shared core (chip types 10, 12 and 13): the parameter fields of
// each unit, the per-unit words that validation recomputes, the format writer and board-format
// description of a loaded level 0, the level width words, the address and colour-index writers,
// the reload after the texture in use changed, the bind-time upload and the list texture switch.
//
// The two units have their own level, width and address registers; register 112, 156 and 747
// hold fields of both. Every writer serves the active unit by its index, since deletion and the
// attribute pop switch units without changing the unit's GL name.
#include <algorithm>
#include <bit>

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/packet_writer.h"
#include "hw/register_shadow.h"
#include "hw/registers.h"
#include "texture/texture_apply.h"
#include "texture/texture_binding.h"
#include "texture/texture_procs.h"
#include "texture/texture_registers.h"
#include "texture/texture_state.h"
#include "texture/v3kx_memory.h"

namespace {

// After the level selection or a level's registers change the chip takes register 1643 and a
// hold packet of two zeros to register 1415.
constexpr uint32_t flushWords = 5;

// Register 112: unit 0's wraps, sizes and 2D, the level-selection flags, unit 1's wraps.
namespace Mode112 {
// Each pair is the lowest bit and the width of a field, so log2Height takes bits 13 to 16 and twoD
// follows directly at bit 17. The sizes here belong to unit 0; unit 1 has only its wraps in this
// word.
constexpr BitField wrapS0{1, 2}, wrapT0{3, 2}, log2Width{9, 4}, log2Height{13, 4}, wrapS1{18, 2},
    wrapT1{20, 2};
// Both level flags are set and cleared together. Bit 7 has a name of its own because
// __ZIRCAV3KXWriteTextureUnitRegisters compares it before and after to decide whether a flush is
// due.
constexpr uint32_t levelFlags = bit(7) | bit(8), levelFlag7 = bit(7), twoD = bit(17);
}  // namespace Mode112
// Registers 1639 and 1640: a unit's level register.
namespace Level {
// The wrap fields here take the parameter's code as it is, while the same wrap goes into register
// 112 through r(). Minification has three bits, enough for the mipmap codes up to 4 that
// selectedMinification gives.
constexpr BitField log2Width{1, 4}, log2Height{5, 4}, wrapS{10, 2}, wrapT{12, 2},
    magnification{15, 1}, minification{16, 3};
constexpr uint32_t border = bit(9), twoD = bit(14), levelSelect = bit(20);
}  // namespace Level
// Registers 1664 and 1665: a unit's width register.
namespace Width {
// topLevel is written in two ways: unit 0 stores the level number itself, unit 1 the code from
// unit1LevelCode.
constexpr BitField texelSize{9, 2}, firstLevel{13, 2}, levelStep{15, 2}, topLevel{17, 4},
    colourIndex{23, 2};
// This bit has a twin in register 156. The unit words set or clear both in step, so a change to
// one needs the same change to the other.
constexpr uint32_t singleLevel = bit(12);
}  // namespace Width
// Register 156.
namespace Mode156 {
constexpr BitField format0{1, 4}, format1{9, 4};
constexpr uint32_t singleLevel = bit(8);
}  // namespace Mode156
// Register 747 (sent on chip type 12 only).
namespace Extra747 {
constexpr uint32_t repeat0 = bit(6), repeat1 = bit(16), levelSelect0 = bit(13),
                   levelSelect1 = bit(14);
}
// A level width word.
namespace WidthWord {
// The word is built by __ZIRCAV3KXComputeLevelWidthWords and kept in word 1 of each level's
// boardFormat until sendWidthWords copies it to the shadow and the chip.
constexpr BitField width{0, 12}, layout{13, 2};
constexpr uint32_t border = bit(12), spare = bit(15);
}  // namespace WidthWord

// Layout codes of a width word; 0 stands for the plain layout, used when patching is off.
constexpr uint32_t layoutTiles = 2, layoutPatches = 3;

// The wrap code of register 112, where GL_CLAMP_TO_EDGE (3) is GL_CLAMP.
uint32_t r(uint32_t code) { return code == 3 ? 0 : code; }

// Any nonzero active index counts as unit 1, so the result can be used as an index into the pairs
// of registers without a further check.
uint32_t activeUnit(const GLContextRecord* ctx) { return ctx->tex.activeTextureIndex != 0 ? 1 : 0; }

// Every other value, 0 included, falls through to the 1D index. A caller that has to tell "no
// target" apart must test for 0 first, as unitDraw does.
uint32_t targetIndexOf(uint32_t target)
{
    return target == GL_TEXTURE_2D                   ? TexTarget::Tex2D
           : target == GL_SHARED_TEXTURE_PALETTE_EXT ? TexTarget::SharedPalette
                                                     : TexTarget::Tex1D;
}

// The reference points into the shadow, so callers change the word in place. Nothing reaches the
// chip until the word is sent.
uint32_t& levelRegister(RegisterShadow& s, uint32_t unit)
{
    return unit == 0 ? s.textureStage1639 : s.textureStage1640;
}
uint32_t& widthRegister(RegisterShadow& s, uint32_t unit)
{
    return unit == 0 ? s.textureMemory1664 : s.textureMemory1665;
}
// Unit 0 keeps level 0's word in a field of its own and the others in an array that starts at
// level 1, so its level 3 is levelWidthWords0[2]. Unit 1's array is indexed by the level directly.
uint32_t& widthWordCopy(RegisterShadow& s, uint32_t unit, uint32_t level)
{
    if (unit == 0)
        return level == 0 ? s.opaque176 : s.levelWidthWords0[level - 1];
    return s.levelWidthWords1[level];
}
// The level is not checked here. Callers keep it below textureLevelCount for unit 0 and below 4
// for unit 1.
uint32_t& levelAddressCopy(RegisterShadow& s, uint32_t unit, uint32_t level)
{
    return unit == 0 ? s.levelAddress[level] : s.unit1LevelAddress[level];
}

bool isWrapClamp(uint32_t wrap) { return wrap == GL_CLAMP || wrap == GL_CLAMP_TO_EDGE; }

// The texel codes of a level kind: format code F, size code S (log2 bytes a texel), the
// colour-index flag and the value of register 1647.
struct TexelCodes {
    uint32_t format, size, colourIndex, indexMode;
};
// Larger than any code of a known kind, so an unrecognised level can be told from a real one. As a
// size code it makes bytesPerTexel answer 4.
constexpr uint32_t unknownCode = 32;

// The flag sixteen matters only for three and four components, where it picks two-byte texels:
// three components give format 6 with size 1 instead of format 9 with size 2. The flag describing
// matters only for one component with an unlisted base format, which yields unknownCode when
// describing and 0 when writing registers.
TexelCodes texelCodes(uint32_t components, uint32_t baseFormat, bool sixteen, bool describing)
{
    switch (components) {
    case 1: {
        uint32_t f = describing ? unknownCode : 0;
        if (baseFormat == GL_ALPHA)
            f = 3;
        else if (baseFormat == GL_LUMINANCE)
            f = 1;
        else if (baseFormat == GL_INTENSITY)
            f = 2;
        return {f, 0, 0, 32};
    }
    case 2:
        return {5, 1, 0, 32};
    case 3:
        return sixteen ? TexelCodes{6, 1, 0, 32} : TexelCodes{9, 2, 0, 32};
    case 4:
        return sixteen ? TexelCodes{8, 1, 0, 32} : TexelCodes{10, 2, 0, 32};
    // Indices share format code 10 with four-component 32-bit texels. The size code 0, the
    // colour-index flag and mode 33 are what set them apart.
    case GL_COLOR_INDEX8_EXT:
        return {10, 0, 1, 33};
    default:
        return {unknownCode, unknownCode, 0, 32};
    }
}

// Codes 0, 1 and 2 give 1, 2 and 4 bytes. Larger codes must not reach the shift, because shifting
// a 32-bit value by unknownCode (32) is undefined.
uint32_t bytesPerTexel(uint32_t sizeCode) { return sizeCode <= 2 ? 1u << sizeCode : 4u; }

// The longer side decides: a 64 by 16 level has logs 6 and 4, so the top is 6. The clamp keeps the
// result a valid index into the level array.
int32_t topLevelOf(const TextureLevel& level0)
{
    return std::clamp(std::max(level0.log2Width, level0.log2Height), 0,
                      int32_t(textureLevelCount) - 1);
}

// Unit 1 reaches levels 0 to 3; its width register counts them from the top as (top - 4) & 15.
int32_t unitTopLevel(uint32_t unit, int32_t top) { return unit == 0 ? top : std::min(top, 3); }
// A top of 3 or more gives -1, stored as 15; a top of 0 gives -4, stored as 12. The conversion to
// unsigned comes before the mask, so the low four bits are those of the two's complement value.
uint32_t unit1LevelCode(int32_t top) { return uint32_t(std::min(top, 3) - 4) & 15u; }

// What a unit draws with: its texture in use and the working copy of the target it uses.
struct UnitDraw {
    // True only when texturing is enabled and the unit has a target in use. In that case params is
    // set, so code that has tested this flag may dereference params, but state still needs its own
    // null test.
    bool on;
    const TextureState* state;  // null when the unit has no texture in use
    const TextureParams* params;
};

// The parameters come from the unit's own working copy for its target, not from the params stored
// in the texture's state. With no target there is no copy to choose, so params stays null and the
// unit counts as off.
UnitDraw unitDraw(GLContextRecord* ctx, uint32_t unit)
{
    const TextureFields& t = ctx->tex;
    UnitDraw d{ctx->state.enables.textureUnits[unit].texturingOn != 0, nullptr, nullptr};
    const uint32_t target = t.textureUnits[unit].targetInUse;
    d.state = t.textureUnits[unit].stateInUse;
    if (target == 0) {
        d.on = false;
        return d;
    }
    d.params = &t.textureUnitAttribs[unit].working[targetIndexOf(target)];
    return d;
}

bool isMipmapFilter(uint32_t filter) { return filter != GL_NEAREST && filter != GL_LINEAR; }

// With the driver option set, a mipmap filter is handled like a plain one here, so the unit takes
// the non-mipmapped branches of the unit words.
bool mipmapped(const TextureParams& p)
{
    return !driverOptions.disableMipMaps && isMipmapFilter(p.minFilter);
}

// Level 0 of unit 1's texture into its width register and register 156, once it was loaded.
void unit1Level0Fields(RegisterShadow& s, const UnitDraw& unit1)
{
    // Any nonzero state passes, so a deferred level (2) counts as well. Otherwise the shadow keeps
    // its earlier fields, since boardFormat would not yet describe the texture.
    if (unit1.state == nullptr || unit1.state->levels[0].loaded == 0)
        return;
    const TextureLevel& l = unit1.state->levels[0];
    uint32_t w = s.textureMemory1665;
    w = Width::firstLevel.with(w, 0);
    w = Width::levelStep.with(w, 3);
    w = Width::topLevel.with(w, unit1LevelCode(unit1.state->maxLevel));
    // boardFormat holds what __ZIRCAV3KXDescribeLevels stored: word 2 the size code, word 3 the
    // format code, word 4 the colour-index flag.
    w = Width::texelSize.with(w, l.boardFormat[2]);
    s.textureMemory1665 = Width::colourIndex.with(w, l.boardFormat[4]);
    s.v3kxTextureMode = Mode156::format1.with(s.v3kxTextureMode, l.boardFormat[3]);
}

// Unit 1's wraps into register 112 and its level register; the level flags are cleared.
void unit1Wraps(RegisterShadow& s, const TextureParams& p)
{
    uint32_t m = s.v3kxPerspectiveTexture;
    m = Mode112::wrapS1.with(m, r(p.paramWords[0]));
    m = Mode112::wrapT1.with(m, r(p.paramWords[1]));
    // Since this clears flags that belong to the shared word, it has to run before
    // unit0FilterLevels, which may set them again for unit 0.
    s.v3kxPerspectiveTexture = m & ~Mode112::levelFlags;
    uint32_t l = s.textureStage1640;
    l = Level::wrapS.with(l, p.paramWords[0]);
    s.textureStage1640 = Level::wrapT.with(l, p.paramWords[1]);
}

// The mipmap filters that the chip takes in another code when its unit selects levels itself.
uint32_t selectedMinification(uint32_t filter, uint32_t code)
{
    // Only the two filters that blend between levels are recoded, the linear one to 4 and the
    // nearest one to 2. The others keep the code already in the level register.
    if (filter == GL_LINEAR_MIPMAP_LINEAR)
        return 4;
    if (filter == GL_NEAREST_MIPMAP_LINEAR)
        return 2;
    return code;
}

// A mipmapped unit drawing beside the other selects its own levels; chip type 10 picks them per
// triangle.
void selectLevels(RegisterShadow& s, uint32_t& stage, uint32_t extraBit, TextureUnitState& unit,
                  bool chip10, const TextureParams& p)
{
    // The caller passes the level register and the 747 bit of the same unit. The minification code
    // is read back from that register, so the unit's filter must have been written there
    // beforehand.
    stage |= Level::levelSelect;
    s.setupEngineExtra747 |= extraBit;
    if (chip10)
        unit.perTriangleLod = 1;
    stage = Level::minification.with(
        stage, selectedMinification(p.minFilter, Level::minification.get(stage)));
}

// Unit 0 without mipmaps still selects a level when its two filters differ.
void unit0FilterLevels(RegisterShadow& s, const TextureParams& p)
{
    // With GL_LINEAR for minification and GL_NEAREST for magnification, bits 7 and 8 of register
    // 112 and bit 20 of register 1639 are set. With equal filters all three are cleared, so the
    // result does not depend on the earlier state.
    const bool differ = p.minFilter != p.magFilter;
    s.v3kxPerspectiveTexture = setBits(s.v3kxPerspectiveTexture, Mode112::levelFlags, differ);
    s.textureStage1639 = setBits(s.textureStage1639, Level::levelSelect, differ);
}

// The five reserved words are the select register's tag and value, the hold header and its two
// zeros. The reservation has to change with the packet.
void sendFlush(GLContextRecord* ctx)
{
    PacketWriter out = reserveState(ctx, flushWords);
    out.put(Reg::TextureSelect, shadowOf(ctx).textureSelect);
    out.put(holdHeader(tagOf(Reg::Opaque1415), 2));
    out.put(0);
    out.put(0);
}

// The per-unit words, and the flush when they report a change.
void unitWordsAndFlush(GLContextRecord* ctx)
{
    // The flush goes out ahead of the registers that the callers send next. It depends only on the
    // single-level bit and flag 7, so a change of wrap or border colour alone does not cause one.
    bool changed = false;
    __ZIRCAV3KXWriteTextureUnitRegisters(ctx, &changed);
    if (changed)
        sendFlush(ctx);
}

// The shadow of register 747 is partly maintained on other chips too, since the unit words set and
// clear its level bits without asking for the chip type; only the sending depends on this test.
bool sends747(const GLContextRecord* ctx) { return ctx->life.chipType == ChipVestrane4; }

// One reservation for the registers, with register 747 first on chip type 12.
template <size_t N>
void sendWithLeading747(GLContextRecord* ctx, const std::pair<Reg, uint32_t> (&registers)[N])
{
    const RegisterShadow& s = shadowOf(ctx);
    const bool with747 = sends747(ctx);
    // Each register costs two words, a tag and a value: seven registers need 14 words, or 16 with
    // register 747 in front.
    PacketWriter out = reserveState(ctx, 2 * uint32_t(N) + (with747 ? 2 : 0));
    if (with747)
        out.put(Reg::SetupEngineExtra747, s.setupEngineExtra747);
    for (const auto& [tag, value] : registers)
        out.put(tag, value);
}

// The unit's level width words from word 1 of levels 0 to count - 1: an increment packet, or
// level 0's word alone in its register.
void sendWidthWords(GLContextRecord* ctx, uint32_t unit, const TextureLevel* levels, uint32_t count,
                    bool increment)
{
    RegisterShadow& s = shadowOf(ctx);
    const Reg first = unit == 0 ? Reg::LevelWidthWords0 : Reg::LevelWidthWords1;
    // Without the increment packet only level 0 is sent and count is ignored. The other levels'
    // shadow words keep their old contents.
    if (!increment) {
        widthWordCopy(s, unit, 0) = levels[0].boardFormat[1];
        PacketWriter out = reserveState(ctx, 2);
        out.put(first, widthWordCopy(s, unit, 0));
        return;
    }
    // One header word is followed by one word per level, which the chip spreads over consecutive
    // registers. The loop must therefore emit exactly count words, in level order.
    PacketWriter out = reserveState(ctx, count + 1);
    out.put(incrementHeader(tagOf(first), count));
    for (uint32_t l = 0; l < count; ++l) {
        widthWordCopy(s, unit, l) = levels[l].boardFormat[1];
        out.put(widthWordCopy(s, unit, l));
    }
}

void sendAreaAfter747(GLContextRecord* ctx, uint32_t unit, float area)
{
    RegisterShadow& s = shadowOf(ctx);
    uint32_t& copy = unit == 0 ? s.lodArea0 : s.lodArea1;
    // The register takes the bit pattern of the float, not a rounded integer: a 64 by 64 level has
    // area 4096.0, sent as 0x45800000. The callers reach this only when register 747 is sent on
    // this chip.
    copy = std::bit_cast<uint32_t>(area);
    __ZIRCASendRegisters(ctx, {{Reg::SetupEngineExtra747, s.setupEngineExtra747},
                               {unit == 0 ? Reg::LodArea0 : Reg::LodArea1, copy}});
}

}  // namespace

// Changes the shadow only; the caller has to send the words. A negative unitChoice means the
// active unit. The parameter words are ordered wrap S, wrap T, minification, magnification, border
// colour, and an unlisted pname leaves those fields alone.
void __ZIRCAV3KXTexParamBits(GLContextRecord* ctx, GLenum pname, const TextureParams* p,
                             int32_t unitChoice)
{
    RegisterShadow& s = shadowOf(ctx);
    const uint32_t unit = unitChoice < 0 ? activeUnit(ctx) : uint32_t(unitChoice);
    uint32_t& level = levelRegister(s, unit);
    switch (pname) {
    case GL_TEXTURE_WRAP_S:
        s.v3kxPerspectiveTexture = (unit == 0 ? Mode112::wrapS0 : Mode112::wrapS1)
                                       .with(s.v3kxPerspectiveTexture, r(p->paramWords[0]));
        // The wrap is kept in two registers that have to agree, here with the full code and in
        // register 112 with clamp-to-edge reduced to 0.
        level = Level::wrapS.with(level, p->paramWords[0]);
        break;
    case GL_TEXTURE_WRAP_T:
        s.v3kxPerspectiveTexture = (unit == 0 ? Mode112::wrapT0 : Mode112::wrapT1)
                                       .with(s.v3kxPerspectiveTexture, r(p->paramWords[1]));
        level = Level::wrapT.with(level, p->paramWords[1]);
        break;
    case GL_TEXTURE_MIN_FILTER:
        level = Level::minification.with(level, p->paramWords[2]);
        break;
    case GL_TEXTURE_MAG_FILTER:
        level = Level::magnification.with(level, p->paramWords[3]);
        break;
    case GL_TEXTURE_BORDER_COLOR:
        (unit == 0 ? s.opaque149 : s.opaque159) = p->paramWords[4];
        break;
    default:
        break;
    }
    if (ctx->life.chipType == ChipVestrane4) {
        // One bit covers both directions, so it is worked out from both wraps whichever parameter
        // changed. Repeat in S with clamp in T clears it.
        const bool repeats = !isWrapClamp(p->wrapS) && !isWrapClamp(p->wrapT);
        s.setupEngineExtra747 = setBits(s.setupEngineExtra747,
                                        unit == 0 ? Extra747::repeat0 : Extra747::repeat1, repeats);
    }
}

// Rebuilds the words that depend on which units draw, in three cases: both units, unit 0 alone,
// unit 1 alone. It changes the shadow and per-unit state but sends nothing, so callers must first
// store the active unit's own fields and afterwards send the registers.
void __ZIRCAV3KXWriteTextureUnitRegisters(GLContextRecord* ctx, bool* changed)
{
    RegisterShadow& s = shadowOf(ctx);
    TextureUnitState* units = ctx->tex.textureUnits;
    const bool chip10 = ctx->life.chipType == ChipV3KX;
    const UnitDraw u0 = unitDraw(ctx, 0);
    const UnitDraw u1 = unitDraw(ctx, 1);
    // The two bits are saved on entry, because the branches below may clear and set them several
    // times and only the net difference counts as a change.
    const uint32_t entry156 = s.v3kxTextureMode & Mode156::singleLevel;
    const uint32_t entry112 = s.v3kxPerspectiveTexture & Mode112::levelFlag7;
    *changed = false;
    // With no unit drawing, the shadow stays as it was and no change is reported.
    if (!u0.on && !u1.on)
        return;

    if (u0.on && u1.on) {
        // Unit 1 is handled before unit 0: this call and the branch below clear the shared level
        // flags, which unit 0's filters may then set. In the opposite order unit 0's setting would
        // be lost.
        unit1Wraps(s, *u1.params);
        if (mipmapped(*u1.params)) {
            selectLevels(s, s.textureStage1640, Extra747::levelSelect1, units[1], chip10,
                         *u1.params);
        } else {
            s.v3kxPerspectiveTexture &= ~Mode112::levelFlags;
            s.textureStage1640 &= ~Level::levelSelect;
            s.setupEngineExtra747 &= ~Extra747::levelSelect1;
            units[1].perTriangleLod = 0;
        }
        // Beside unit 1, a mipmapped unit 0 selects levels through its own level register and
        // register 747, and the shared level flags stay clear. When it draws alone, it sets those
        // flags instead.
        if (mipmapped(*u0.params)) {
            selectLevels(s, s.textureStage1639, Extra747::levelSelect0, units[0], chip10,
                         *u0.params);
        } else {
            unit0FilterLevels(s, *u0.params);
            s.setupEngineExtra747 &= ~Extra747::levelSelect0;
            units[0].perTriangleLod = 0;
        }
        // With both units drawing, neither may be marked single-level, so the bit goes from both
        // width registers and from register 156.
        s.textureMemory1664 &= ~Width::singleLevel;
        s.textureMemory1665 &= ~Width::singleLevel;
        s.v3kxTextureMode &= ~Mode156::singleLevel;
        s.opaque159 = u1.params->paramWords[4];
        unit1Level0Fields(s, u1);
    } else if (u0.on) {
        uint32_t m = s.v3kxPerspectiveTexture;
        // Alone, unit 0 has its settings mirrored into unit 1's fields: the wraps here, then the
        // width register, the format and the border colour.
        m = Mode112::wrapS1.with(m, Mode112::wrapS0.get(m));
        s.v3kxPerspectiveTexture = Mode112::wrapT1.with(m, Mode112::wrapT0.get(m));
        if (!mipmapped(*u0.params)) {
            unit0FilterLevels(s, *u0.params);
            // Without mipmaps the unit is marked single-level, and the copies below carry the mark
            // to register 1665 and register 156.
            s.textureMemory1664 |= Width::singleLevel;
        } else {
            s.v3kxPerspectiveTexture |= Mode112::levelFlags;
            s.textureStage1639 |= Level::levelSelect;
            s.textureMemory1664 &= ~Width::singleLevel;
        }
        s.setupEngineExtra747 &= ~Extra747::levelSelect0;
        units[0].perTriangleLod = 0;
        units[1].perTriangleLod = 0;
        // Copies the whole word, so the single-level bit must be settled first. This overwrites
        // unit 1's own width fields; unit1Level0Fields puts them back from boardFormat when unit 1
        // draws again with a loaded level 0.
        s.textureMemory1665 = s.textureMemory1664;
        s.v3kxTextureMode =
            Mode156::format1.with(s.v3kxTextureMode, Mode156::format0.get(s.v3kxTextureMode));
        s.v3kxTextureMode = setBits(s.v3kxTextureMode, Mode156::singleLevel,
                                    (s.textureMemory1664 & Width::singleLevel) != 0);
        s.opaque159 = s.opaque149;
    } else {
        unit1Wraps(s, *u1.params);
        // Alone, unit 1 takes its base filter: it does not select levels.
        s.textureMemory1665 &= ~Width::singleLevel;
        s.textureStage1640 &= ~Level::levelSelect;
        s.setupEngineExtra747 &= ~Extra747::levelSelect1;
        units[1].perTriangleLod = 0;
        if (mipmapped(*u1.params)) {
            // The base filter is the one used within a level: GL_LINEAR_MIPMAP_NEAREST gives 1 and
            // GL_NEAREST_MIPMAP_LINEAR gives 0.
            const uint32_t f = u1.params->minFilter;
            const bool linear = f == GL_LINEAR_MIPMAP_LINEAR || f == GL_LINEAR_MIPMAP_NEAREST;
            s.textureStage1640 = Level::minification.with(s.textureStage1640, linear ? 1 : 0);
        } else {
            s.v3kxPerspectiveTexture &= ~Mode112::levelFlags;
        }
        units[0].perTriangleLod = 0;
        // The bit was cleared in register 1665 above, so this passes the cleared bit on to
        // register 1664 and register 156 and keeps the three equal.
        const bool single = (s.textureMemory1665 & Width::singleLevel) != 0;
        s.textureMemory1664 = setBits(s.textureMemory1664, Width::singleLevel, single);
        s.v3kxTextureMode = setBits(s.v3kxTextureMode, Mode156::singleLevel, single);
        s.opaque159 = u1.params->paramWords[4];
        unit1Level0Fields(s, u1);
    }
    *changed = (s.v3kxTextureMode & Mode156::singleLevel) != entry156 ||
               (s.v3kxPerspectiveTexture & Mode112::levelFlag7) != entry112;
}

// Finds the unit that the changed parameter affects, updates the shadow for it, recomputes the
// shared words and sends the registers that pname can influence. When no unit draws with the
// texture on this target, it returns without touching the shadow.
void __ZIRCAV3KXWriteTexParamRegisters(GLContextRecord* ctx, GLenum target, GLenum pname,
                                       TextureParams* params)
{
    const TextureFields& t = ctx->tex;
    const uint32_t active = activeUnit(ctx);
    int32_t unit = -1;
    const TextureParams* p = params;
    const uint32_t activeTarget = t.textureUnits[active].targetInUse;
    // Three outcomes: the active unit uses this target and takes the change; it uses another
    // target, or unit 1 was not selected, and nothing is sent; it uses none, and the other unit is
    // searched.
    if (activeTarget == target) {
        unit = int32_t(active);
    } else if (activeTarget != 0 || !t.textureUnit1Selected) {
        return;
    } else {
        // Another unit drawing the same texture on this target takes the change.
        const uint32_t index = targetIndexOf(target);
        // Units are matched by texture name. Name 0 is left out, because the default textures of
        // two units share that name without being matched here.
        const uint32_t name = t.textureUnitAttribs[active].working[index].name;
        if (name == 0)
            return;
        for (uint32_t u = 0; u < t.textureUnitCount && u < textureUnitSlots; ++u) {
            if (u == active)
                continue;
            if (t.textureUnits[u].targetInUse == target &&
                t.textureUnitAttribs[u].working[index].name == name) {
                unit = int32_t(u);
                // The values are read from the matching unit's own working copy, so the change
                // must already be stored there for the registers to show it.
                p = &t.textureUnitAttribs[u].working[index];
            }
        }
        if (unit < 0)
            return;
    }
    // The order matters: the unit words read back the wrap, filter and border fields written here,
    // recode some and mirror others to unit 1. Only after both steps are the shadow words ready to
    // send.
    __ZIRCAV3KXTexParamBits(ctx, pname, p, unit);
    unitWordsAndFlush(ctx);
    const RegisterShadow& s = shadowOf(ctx);
    switch (pname) {
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
        __ZIRCASendRegisters(ctx, {{Reg::PerspectiveTexture, s.v3kxPerspectiveTexture},
                                   {Reg::TextureStage1639, s.textureStage1639},
                                   {Reg::TextureStage1640, s.textureStage1640}});
        break;
    // Both border colours are sent, because with unit 0 drawing alone its colour is also copied to
    // unit 1's register.
    case GL_TEXTURE_BORDER_COLOR:
        __ZIRCASendRegisters(
            ctx, {{Reg::TextureBorderColor, s.opaque149}, {Reg::TextureBorderColor1, s.opaque159}});
        break;
    // A filter can switch a unit between single-level and mipmapped drawing, which affects the
    // width registers and register 156 as well as the level registers, so this set is wider than
    // the one for wraps.
    case GL_TEXTURE_MIN_FILTER:
    case GL_TEXTURE_MAG_FILTER:
        sendWithLeading747(ctx, {{Reg::SetupEngineExtra618, s.setupEngineExtra618},
                                 {Reg::PerspectiveTexture, s.v3kxPerspectiveTexture},
                                 {Reg::TextureStage1639, s.textureStage1639},
                                 {Reg::TextureStage1640, s.textureStage1640},
                                 {Reg::TextureMemory1664, s.textureMemory1664},
                                 {Reg::TextureMemory1665, s.textureMemory1665},
                                 {Reg::TextureMode, s.v3kxTextureMode}});
        break;
    default:
        break;
    }
}

// Runs all five parameters through the shadow for the active unit, recomputes the dependent words
// once, and then sends everything together instead of once per parameter.
void __ZIRCAV3KXReloadTextureRegisters(GLContextRecord* ctx, TextureParams* params)
{
    for (GLenum pname : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                         GL_TEXTURE_MAG_FILTER, GL_TEXTURE_BORDER_COLOR})
        __ZIRCAV3KXTexParamBits(ctx, pname, params, -1);
    __ZIRCAV3KXWriteTextureApplication(ctx);
    unitWordsAndFlush(ctx);
    const RegisterShadow& s = shadowOf(ctx);
    sendWithLeading747(ctx, {{Reg::SetupEngineExtra618, s.setupEngineExtra618},
                             {Reg::PerspectiveTexture, s.v3kxPerspectiveTexture},
                             {Reg::TextureStage1639, s.textureStage1639},
                             {Reg::TextureStage1640, s.textureStage1640},
                             {Reg::TextureMemory1664, s.textureMemory1664},
                             {Reg::TextureMemory1665, s.textureMemory1665},
                             {Reg::TextureBorderColor, s.opaque149},
                             {Reg::TextureBorderColor1, s.opaque159},
                             {Reg::TextureMode, s.v3kxTextureMode},
                             {Reg::TextureStage1632, s.textureStage1632},
                             {Reg::TextureStage1633, s.textureStage1633},
                             {Reg::TextureStage1635, s.textureStage1635},
                             {Reg::TextureStage1634, s.textureStage1634},
                             {Reg::TextureStage1636, s.textureStage1636},
                             {Reg::TextureApplication, s.v3kxTextureApplication}});
    // A unit without a texture in use keeps its address registers, as there are no level addresses
    // to send.
    if (TextureState* inUse = ctx->tex.textureUnits[activeUnit(ctx)].stateInUse)
        __ZIRCAV3KXWriteMipAddresses(ctx, inUse);
}

// level0 must be the first element of the texture's level array, since the loop indexes onward
// from it up to top. Only boardFormat word 1 is changed and nothing is sent.
void __ZIRCAV3KXComputeLevelWidthWords(TextureLevel* level0, uint32_t texelBytes, int32_t top)
{
    const uint32_t w = uint32_t(std::max(level0->innerWidth, 0));
    const uint32_t h = uint32_t(std::max(level0->height, 1));
    // Patched layouts need the driver option and a 2D level; otherwise each level gets layout 0.
    const bool patched = driverOptions.v3kxEnableTexturePatch != 0 && level0->dimension == 2;
    for (int32_t l = 0; l <= top && l < int32_t(textureLevelCount); ++l) {
        uint32_t word = level0[l].boardFormat[1];
        // The width halves per level but stops at 2: from 64, level 3 gets 8, while level 6 would
        // get 1 and is stored as 2.
        word = WidthWord::width.with(word, std::max(2u, w >> l));
        word = setBits(word, WidthWord::border, level0->border != 0);
        uint32_t layout = 0;
        if (patched) {
            // Bordered levels use patches only with four-byte texels. Unbordered ones use tiles
            // when a row exceeds 128 bytes and at least 32 rows remain. At 256 by 64 with two-byte
            // texels, level 0 (512 bytes, 64 rows) and level 1 (256 bytes, 32 rows) get tiles, and
            // level 2, with exactly 128 bytes, gets patches.
            if (level0->border != 0)
                layout = texelBytes == 4 ? layoutPatches : 0;
            else
                layout = (uint64_t(w) * texelBytes >> l) > 128 && std::max(1u, h >> l) >= 32
                             ? layoutTiles
                             : layoutPatches;
        }
        word = WidthWord::layout.with(word, layout);
        // The spare bit is cleared and the bits above it keep what the word held before.
        level0[l].boardFormat[1] = word & ~WidthWord::spare;
    }
}

// Stores the codes in level 0 and the width words along the chain without touching a register.
// __ZIRCAV3KXLoadBoundTexture later uses them to program a unit without working out the format
// again.
void __ZIRCAV3KXDescribeLevels(GLContextRecord* ctx, TextureState* state)
{
    TextureLevel& l = state->levels[0];
    const TexelCodes c = texelCodes(l.components, l.baseFormat, ctx->tex.texels16Bit != 0, true);
    l.boardFormat[2] = c.size;
    l.boardFormat[3] = c.format;
    l.boardFormat[4] = c.colourIndex;
    l.boardFormat[5] = c.indexMode;
    l.boardFormat[6] = 1;
    __ZIRCAV3KXComputeLevelWidthWords(&l, bytesPerTexel(c.size), topLevelOf(l));
}

// Derives the codes from the level itself, stores them for the active unit, refreshes the width
// words and sends the result. No flush is sent here; that is left to the caller.
void __ZIRCAV3KXWriteTextureFormat(GLContextRecord* ctx, TextureLevel* level)
{
    RegisterShadow& s = shadowOf(ctx);
    const TexelCodes c =
        texelCodes(level->components, level->baseFormat, ctx->tex.texels16Bit != 0, false);
    const int32_t top = topLevelOf(*level);
    const uint32_t unit = activeUnit(ctx);
    const bool twoD = level->dimension == 2;
    // Only unit 0 has its size and 2D flag repeated in register 112. Both units get them in their
    // level registers further down.
    if (unit == 0) {
        s.v3kxTextureMode = Mode156::format0.with(s.v3kxTextureMode, c.format);
        uint32_t m = s.v3kxPerspectiveTexture;
        m = Mode112::log2Width.with(m, uint32_t(level->log2Width));
        m = Mode112::log2Height.with(m, uint32_t(level->log2Height));
        s.v3kxPerspectiveTexture = setBits(m, Mode112::twoD, twoD);
        s.textureMemory1664 = Width::topLevel.with(s.textureMemory1664, uint32_t(top));
    } else {
        s.v3kxTextureMode = Mode156::format1.with(s.v3kxTextureMode, c.format);
        s.textureMemory1665 = Width::topLevel.with(s.textureMemory1665, unit1LevelCode(top));
    }
    uint32_t& width = widthRegister(s, unit);
    width = Width::texelSize.with(width, c.size);
    width = Width::colourIndex.with(width, c.colourIndex);
    uint32_t& lv = levelRegister(s, unit);
    lv = setBits(lv, Level::border, level->border != 0);
    lv = Level::log2Width.with(lv, uint32_t(level->log2Width));
    lv = Level::log2Height.with(lv, uint32_t(level->log2Height));
    lv = setBits(lv, Level::twoD, twoD);

    TextureState* state = level->owner;
    const float area = level->innerWidthF * level->innerHeightF;
    // A level without an owner still gets its registers; only the stored area scale and the
    // closing notification are skipped.
    if (state != nullptr)
        state->lodAreaScale = area;
    __ZIRCAV3KXWriteTextureApplication(ctx);
    __ZIRCAV3KXComputeLevelWidthWords(level, bytesPerTexel(c.size), top);
    bool changed = false;
    // This has to follow the field updates above, because with unit 0 alone its width register and
    // format are copied to unit 1. The change flag goes unread, since the callers in this file
    // send the flush regardless.
    __ZIRCAV3KXWriteTextureUnitRegisters(ctx, &changed);

    // The count is the top level plus one: a top of 8 sends nine words for unit 0 but four for
    // unit 1.
    sendWidthWords(ctx, unit, level, uint32_t(unitTopLevel(unit, top)) + 1, true);
    if (sends747(ctx))
        sendAreaAfter747(ctx, unit, area);
    s.v3kxIndexMode = c.indexMode;
    __ZIRCASendRegisters(ctx, {{Reg::PerspectiveTexture, s.v3kxPerspectiveTexture},
                               {Reg::TextureStage1639, s.textureStage1639},
                               {Reg::TextureStage1640, s.textureStage1640},
                               {Reg::TextureMemory1664, s.textureMemory1664},
                               {Reg::TextureMemory1665, s.textureMemory1665},
                               {Reg::TextureMode, s.v3kxTextureMode},
                               {Reg::TextureApplication, s.v3kxTextureApplication},
                               {Reg::TextureStage1632, s.textureStage1632},
                               {Reg::TextureStage1633, s.textureStage1633},
                               {Reg::TextureStage1635, s.textureStage1635},
                               {Reg::TextureStage1634, s.textureStage1634},
                               {Reg::TextureStage1636, s.textureStage1636},
                               {Reg::V3KXIndexMode, s.v3kxIndexMode}});
    if (state != nullptr)
        __glNoteTextureFormatSent(ctx, state);
}

// Only level 0 carries the format, so higher levels skip that step. The flush and the zero to
// register 23 follow for each level.
void __ZIRCAV3KXWriteTextureRegisters(GLContextRecord* ctx, TextureLevel* level)
{
    if (level->level == 0)
        __ZIRCAV3KXWriteTextureFormat(ctx, level);
    sendFlush(ctx);
    __ZIRCASendRegisters(ctx, {{Reg::Opaque23, 0}});
}

void __ZIRCAWriteUnitLevelAddress(GLContextRecord* ctx, int32_t level, uint32_t value)
{
    const uint32_t unit = activeUnit(ctx);
    // A level beyond the unit's range is dropped silently. Without this test, level 4 on unit 1
    // would write past its four address registers and their shadow copies.
    const int32_t levels = unit == 0 ? int32_t(textureLevelCount) : 4;
    if (level < 0 || level >= levels)
        return;
    RegisterShadow& s = shadowOf(ctx);
    levelAddressCopy(s, unit, uint32_t(level)) = value;
    const uint32_t first = tagOf(unit == 0 ? Reg::TextureLevelAddress : Reg::Unit1LevelAddress);
    PacketWriter out = reserveState(ctx, 2);
    // The address registers are consecutive, so level 2 goes to the first tag plus 2.
    out.put(first + uint32_t(level), value);
}

// A mipmap-complete texture sends the addresses of its whole chain in one packet, any other only
// level 0's. The shadow copies are updated along with them.
void __ZIRCAV3KXWriteMipAddresses(GLContextRecord* ctx, TextureState* state)
{
    const uint32_t unit = activeUnit(ctx);
    RegisterShadow& s = shadowOf(ctx);
    if (!driverOptions.disableMipMaps && state->mipmapComplete) {
        // A complete chain that is not fully in place sends no address at all, not even level 0's,
        // so the registers keep their previous values.
        if (state->downloadState != 1)
            return;
        const int32_t top = std::clamp(state->maxLevel, 0, int32_t(textureLevelCount) - 1);
        const uint32_t count = uint32_t(unitTopLevel(unit, top)) + 1;
        const Reg first = unit == 0 ? Reg::TextureLevelAddress : Reg::Unit1LevelAddress;
        PacketWriter out = reserveState(ctx, count + 1);
        out.put(incrementHeader(tagOf(first), count));
        for (uint32_t l = 0; l < count; ++l) {
            levelAddressCopy(s, unit, l) = state->levels[l].chipAddress;
            out.put(levelAddressCopy(s, unit, l));
        }
        return;
    }
    // Only state 1 will do: a deferred level (2) sends no address.
    if (state->levels[0].loaded == 1)
        __ZIRCAWriteUnitLevelAddress(ctx, 0, state->levels[0].chipAddress);
}

void __ZIRCAV3KXWriteIndexMode(GLContextRecord* ctx, uint32_t paletted)
{
    RegisterShadow& s = shadowOf(ctx);
    // These are the same two values that texelCodes gives for colour-index and other levels.
    s.v3kxIndexMode = paletted != 0 ? 33 : 32;
    __ZIRCASendRegisters(ctx, {{Reg::V3KXIndexMode, s.v3kxIndexMode}});
}

// Programs the active unit from what the texture already stores: its parameters, its level 0 size
// and the codes in boardFormat. The fields are stored first, then the dependent words are
// recomputed, and the registers go out last.
void __ZIRCAV3KXLoadBoundTexture(GLContextRecord* ctx, TextureObject* object, bool addressesValid)
{
    TextureState& state = object->state;
    const TextureParams& p = state.params;
    const TextureLevel& l0 = state.levels[0];
    RegisterShadow& s = shadowOf(ctx);
    const uint32_t unit = activeUnit(ctx);
    const bool twoD = object->targetIndex == TexTarget::Tex2D;
    // Unit 1's wraps in register 112, its format in register 156 and its border colour are filled
    // in by the unit words below, so only unit 0 needs them set here.
    if (unit == 0) {
        uint32_t m = s.v3kxPerspectiveTexture;
        m = Mode112::wrapS0.with(m, r(p.paramWords[0]));
        m = Mode112::wrapT0.with(m, r(p.paramWords[1]));
        m = Mode112::log2Width.with(m, uint32_t(l0.log2Width));
        m = Mode112::log2Height.with(m, uint32_t(l0.log2Height));
        s.v3kxPerspectiveTexture = setBits(m, Mode112::twoD, twoD);
        s.v3kxTextureMode = Mode156::format0.with(s.v3kxTextureMode, l0.boardFormat[3]);
        s.opaque149 = p.paramWords[4];
    }
    uint32_t& lv = levelRegister(s, unit);
    lv = Level::wrapS.with(lv, p.paramWords[0]);
    lv = Level::wrapT.with(lv, p.paramWords[1]);
    lv = Level::minification.with(lv, p.paramWords[2]);
    lv = Level::magnification.with(lv, p.paramWords[3]);
    lv = setBits(lv, Level::border, l0.border != 0);
    lv = Level::log2Width.with(lv, uint32_t(l0.log2Width));
    lv = Level::log2Height.with(lv, uint32_t(l0.log2Height));
    lv = setBits(lv, Level::twoD, twoD);
    uint32_t& width = widthRegister(s, unit);
    width = Width::texelSize.with(width, l0.boardFormat[2]);
    width = Width::colourIndex.with(width, l0.boardFormat[4]);
    width = Width::topLevel.with(width, uint32_t(std::max(l0.log2Width, l0.log2Height)));
    if (ctx->life.chipType == ChipVestrane4) {
        const bool repeats = !isWrapClamp(p.wrapS) && !isWrapClamp(p.wrapT);
        s.setupEngineExtra747 = setBits(s.setupEngineExtra747,
                                        unit == 0 ? Extra747::repeat0 : Extra747::repeat1, repeats);
    }
    __ZIRCAV3KXWriteTextureApplication(ctx);
    bool changed = false;
    // Runs once the active unit's fields are in place, since it reads back filter codes and may
    // copy unit 0's words to unit 1.
    __ZIRCAV3KXWriteTextureUnitRegisters(ctx, &changed);

    const int32_t top = std::clamp(state.maxLevel, 0, int32_t(textureLevelCount) - 1);
    // An incomplete texture sends only level 0's width word, matching
    // __ZIRCAV3KXWriteMipAddresses, which then sends only level 0's address.
    sendWidthWords(ctx, unit, state.levels, uint32_t(unitTopLevel(unit, top)) + 1,
                   state.mipmapComplete != 0);
    // When the caller reports that the addresses are not valid, the address registers and their
    // shadow stay untouched while the rest is still programmed.
    if (addressesValid)
        __ZIRCAV3KXWriteMipAddresses(ctx, &state);
    if (sends747(ctx))
        sendAreaAfter747(ctx, unit, l0.innerWidthF * l0.innerHeightF);
    s.v3kxIndexMode = l0.boardFormat[5];
    __ZIRCASendRegisters(ctx, {{Reg::SetupEngineExtra618, s.setupEngineExtra618},
                               {Reg::TextureSelect, s.textureSelect},
                               {Reg::TextureMemory1664, s.textureMemory1664},
                               {Reg::TextureMemory1665, s.textureMemory1665},
                               {Reg::PerspectiveTexture, s.v3kxPerspectiveTexture},
                               {Reg::TextureStage1639, s.textureStage1639},
                               {Reg::TextureStage1640, s.textureStage1640},
                               {Reg::TextureMode, s.v3kxTextureMode},
                               {Reg::TextureBorderColor, s.opaque149},
                               {Reg::TextureBorderColor1, s.opaque159},
                               {Reg::TextureStage1632, s.textureStage1632},
                               {Reg::TextureStage1633, s.textureStage1633},
                               {Reg::TextureStage1635, s.textureStage1635},
                               {Reg::TextureStage1634, s.textureStage1634},
                               {Reg::TextureStage1636, s.textureStage1636},
                               {Reg::TextureApplication, s.v3kxTextureApplication},
                               {Reg::V3KXIndexMode, s.v3kxIndexMode}});
}

// Sends the format, then the address if asked for, and the flush last so that it follows both
// changes.
void __ZIRCAV3KXWriteTextureLevelRegisters(GLContextRecord* ctx, TextureLevel* level,
                                           bool sendAddress)
{
    __ZIRCAV3KXWriteTextureFormat(ctx, level);
    if (sendAddress)
        __ZIRCAWriteUnitLevelAddress(ctx, level->level, level->chipAddress);
    sendFlush(ctx);
}
