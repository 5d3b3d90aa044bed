// Validation: the registers of every mode-word bit that changed since the last validation go out
// as one state run, in a fixed order the chip expects, each after its shadow copy is updated.
// When the state-change procedure asked for it, the renderers and stages are chosen again.
#include "pipeline/state_validation.h"

#include <initializer_list>

#include "context/context.h"
#include "coproc/orbex_decomposition.h"
#include "coproc/orbex_matrices.h"
#include "coproc/orbex_state.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/packet_writer.h"
#include "hw/register_shadow.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "pipeline/mode_word.h"
#include "pipeline/renderer_choice.h"
#include "texture/texture_state.h"

namespace {

// After a texture-unit register change the newer core takes this word and two zeros.
inline constexpr uint32_t textureUnitFlushWord = 0x10587;

// The coprocessor's registers in the shadow's block: 672 .. 678 come first, then 658 .. 665.
inline constexpr uint32_t orbexWordTexGen = 1;        // 673
inline constexpr uint32_t orbexWordEnables = 2;       // 674
inline constexpr uint32_t orbexWordLineStipple = 10;  // 661

// The longest sequence of one validation: every row on chip type 12 with both units on.
inline constexpr uint32_t maxValidationWords = 98;
inline constexpr uint32_t validationRunKind = 888;

// The words of one validation, gathered before they are written in one piece.
struct Sequence {
    uint32_t words[maxValidationWords];
    uint32_t count = 0;

    void word(uint32_t w)
    {
        if (count >= maxValidationWords)
            __builtin_trap();  // the table's bound no longer holds
        words[count++] = w;
    }
    void reg(Reg tag, uint32_t value)
    {
        word(tagOf(tag));
        word(value);
    }
};

uint32_t withBit0(uint32_t word, bool on) { return setBits(word, bit(0), on); }

int activeUnitIndex(const GLContextRecord* ctx)
{
    const TextureUnitEnables* active = ctx->state.activeTextureEnables;
    return active == nullptr ? 0 : static_cast<int>(active - ctx->state.enables.textureUnits);
}

const TextureUnitEnables& activeUnit(const GLContextRecord* ctx)
{
    return ctx->state.enables.textureUnits[activeUnitIndex(ctx)];
}

// The newer core's registers for a change of either texture unit: first the bits both units
// share, then the unit's own.
void v3kxTextureRows(GLContextRecord* ctx, Sequence& out, uint32_t w, bool unit1)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    const bool w2 = (w & ModeBit::TextureUnit0) != 0, w3 = (w & ModeBit::TextureUnit1) != 0;
    const bool t = w2 || w3;
    s.v3kxPerspectiveTexture = withBit0(s.v3kxPerspectiveTexture, t);
    s.textureMemory1665 = withBit0(s.textureMemory1665, t);
    s.v3kxTextureMode = withBit0(s.v3kxTextureMode, t);
    s.v3kxTextureApplication = withBit0(s.v3kxTextureApplication, t);
    s.renderControl = setBits(s.renderControl, bit(13), t);
    const bool blendOn10 = ctx->life.chipType == ChipV3KX && __glUnitEnvMode(ctx, 0) == GL_BLEND;
    s.textureStage1632 = withBit0(s.textureStage1632, t && !blendOn10);
    if (!unit1) {
        s.textureStage1639 = withBit0(s.textureStage1639, w2);
        s.textureMemory1664 = withBit0(s.textureMemory1664, w2);
        s.textureStage1633 = withBit0(s.textureStage1633, w2);
        s.textureStage1634 = withBit0(s.textureStage1634, w2);
    } else {
        s.textureStage1640 = withBit0(s.textureStage1640, w3);
        s.textureStage1635 = withBit0(s.textureStage1635, w3);
        s.textureStage1636 = withBit0(s.textureStage1636, w3);
    }
    if (w3) {
        __ZIRCAV3KXWriteTextureApplication(ctx);
        if (!unit1) {
            out.reg(Reg::TextureStage1635, s.textureStage1635);
            out.reg(Reg::TextureStage1636, s.textureStage1636);
        }
    }
    if (t) {
        bool changed = false;
        __ZIRCAV3KXWriteTextureUnitRegisters(ctx, &changed);
        if (changed) {
            out.reg(Reg::TextureSelect, s.textureSelect);
            out.word(textureUnitFlushWord);
            out.word(0);
            out.word(0);
        }
    }
    if (!unit1) {
        out.reg(Reg::PerspectiveTexture, s.v3kxPerspectiveTexture);
        out.reg(Reg::TextureStage1639, s.textureStage1639);
        out.reg(Reg::TextureMemory1664, s.textureMemory1664);
        out.reg(Reg::TextureMemory1665, s.textureMemory1665);
        out.reg(Reg::TextureMode, s.v3kxTextureMode);
        out.reg(Reg::TextureApplication, s.v3kxTextureApplication);
        out.reg(Reg::TextureStage1632, s.textureStage1632);
        out.reg(Reg::TextureStage1633, s.textureStage1633);
        out.reg(Reg::TextureStage1634, s.textureStage1634);
        out.reg(Reg::RenderControl, s.renderControl);
    } else {
        out.reg(Reg::PerspectiveTexture, s.v3kxPerspectiveTexture);
        out.reg(Reg::TextureMode, s.v3kxTextureMode);
        out.reg(Reg::TextureApplication, s.v3kxTextureApplication);
        out.reg(Reg::TextureStage1632, s.textureStage1632);
        out.reg(Reg::RenderControl, s.renderControl);
        out.reg(Reg::TextureStage1640, s.textureStage1640);
        out.reg(Reg::TextureMemory1665, s.textureMemory1665);
        out.reg(Reg::TextureStage1635, s.textureStage1635);
        out.reg(Reg::TextureStage1636, s.textureStage1636);
    }
}

// ---- The register table ----

// Chip types as bits of a set.
constexpr uint16_t chipBit(int32_t chip) { return static_cast<uint16_t>(1u << chip); }
constexpr uint16_t allChips = 0xFFFF;
constexpr uint16_t newerCore = chipBit(ChipV3KX) | chipBit(ChipVestrane4) | chipBit(ChipK5);
constexpr uint16_t olderChips = allChips & ~newerCore;
constexpr uint16_t alphaCopyChips = chipBit(ChipK2) | chipBit(ChipK3) | newerCore;
constexpr uint16_t rasterModeChips = chipBit(ChipK2) | chipBit(ChipK3);
constexpr uint16_t valueChips = chipBit(ChipVestrane) | chipBit(ChipVestrane2);

enum class When : uint8_t {
    Always,
    Coprocessor,              // only with the geometry coprocessor
    NoValueChipDrawableCode,  // not on chip types 4 and 7 while they bind a drawable code
};

// Rows whose value is not one mode-word bit.
enum class Special : uint8_t {
    None,
    AlphaPassesAll,    // the alpha test is off or its function is GL_ALWAYS
    LocalReadControl,  // newer core 0x6B2: sent complemented
    TexGenEnables,     // coprocessor 0x2A1 bits 13-16: the active unit's generation enables
    TextureUnit0,      // the newer core's texture rows are code
    TextureUnit1,
};

using ShadowWord = uint32_t& (*)(RegisterShadow& s);
template <uint32_t RegisterShadow::*M>
uint32_t& word(RegisterShadow& s)
{
    return s.*M;
}
template <int K>
uint32_t& orbexWord(RegisterShadow& s)
{
    return s.orbex[K];
}

// One update of a shadow word for a changed mode-word bit: the bits of mask become on or off as
// the source bit of the wanted word is set or clear; write sends the word after the update.
struct ValidationRow {
    uint32_t changed;  // the mode-word bits whose change runs the row
    uint16_t chips;
    When when;
    Reg tag;  // unused by the rows of the texture code
    ShadowWord shadow;
    uint32_t source;  // the wanted word's bit that decides the value
    uint32_t mask, on, off;
    bool write;
    Special special = Special::None;
};

using RS = RegisterShadow;
constexpr uint32_t b0 = bit(0);

constexpr ValidationRow validationRows[] = {
    {ModeBit::Blend, newerCore, When::Always, Reg::ColorBlend, &word<&RS::colorBlend>,
     ModeBit::Blend, b0, b0, 0, true},
    {ModeBit::Blend, newerCore, When::Always, Reg::AlphaBlend, &word<&RS::alphaBlend>,
     ModeBit::Blend, b0, b0, 0, true},
    {ModeBit::Blend, olderChips, When::Always, Reg::BlendMode, &word<&RS::blendMode>,
     ModeBit::Blend, b0, b0, 0, true},
    {ModeBit::Antialias, allChips, When::Always, Reg::AntialiasMode, &word<&RS::antialiasMode>,
     ModeBit::Antialias, b0, b0, 0, true},
    {ModeBit::AlphaTest, alphaCopyChips, When::Always, Reg::AlphaTestEnableCopy,
     &word<&RS::alphaTestEnableCopy>, 0, b0, b0, 0, true, Special::AlphaPassesAll},
    {ModeBit::AlphaTest, allChips, When::Always, Reg::AlphaTest, &word<&RS::alphaTest>,
     ModeBit::AlphaTest, b0, b0, 0, true},
    {ModeBit::DepthTest, allChips, When::Always, Reg::DepthMode, &word<&RS::depthMode>,
     ModeBit::DepthTest, b0, b0, 0, true},
    {ModeBit::DepthTest, allChips, When::Always, Reg::SetupEngineMode, &word<&RS::setupEngineMode>,
     ModeBit::DepthTest, bit(7), bit(7), 0, false},
    {ModeBit::Dither, allChips, When::Always, Reg::ColorFormat, &word<&RS::colorFormat>,
     ModeBit::Dither, bit(1), bit(1), 0, true},
    {ModeBit::Fog, allChips, When::Always, Reg::FogMode, &word<&RS::fogMode>, ModeBit::Fog, b0, b0,
     0, true},
    {ModeBit::Fog, allChips, When::Always, Reg::SetupEngineMode, &word<&RS::setupEngineMode>,
     ModeBit::Fog, bit(4), bit(4), 0, false},
    {ModeBit::Fog, allChips, When::Coprocessor, Reg::OrbexEnables, &orbexWord<orbexWordEnables>,
     ModeBit::Fog, bit(1), bit(1), 0, true},
    {ModeBit::Fog, newerCore, When::Always, Reg::RenderControl, &word<&RS::renderControl>,
     ModeBit::Fog, bit(14), bit(14), 0, true},
    {ModeBit::LineStipple, allChips, When::Always, Reg::LineStippleMode,
     &word<&RS::lineStippleMode>, ModeBit::LineStipple, b0, b0, 0, true},
    {ModeBit::LineStipple, allChips, When::Coprocessor, Reg::OrbexLineStipple,
     &orbexWord<orbexWordLineStipple>, ModeBit::LineStipple, b0, b0, 0, true},
    {ModeBit::PolygonStipple, allChips, When::Always, Reg::PolygonStippleMode,
     &word<&RS::polygonStippleMode>, ModeBit::PolygonStipple, b0, b0, 0, true},
    {ModeBit::LogicOp, allChips, When::Always, Reg::LogicOp, &word<&RS::logicOp>, ModeBit::LogicOp,
     b0, b0, 0, true},
    {ModeBit::StencilTest, allChips, When::NoValueChipDrawableCode, Reg::StencilMode,
     &word<&RS::stencilMode>, ModeBit::StencilTest, b0, b0, 0, true},
    {ModeBit::ColorUnit | ModeBit::Gouraud, allChips, When::Always, Reg::Shading,
     &word<&RS::shading>, ModeBit::ColorUnit, b0, b0, 0, false},
    {ModeBit::ColorUnit | ModeBit::Gouraud, allChips, When::Always, Reg::Shading,
     &word<&RS::shading>, ModeBit::Gouraud, bit(1), bit(1), 0, true},
    {ModeBit::ColorUnit | ModeBit::Gouraud, allChips, When::Always, Reg::SetupEngineMode,
     &word<&RS::setupEngineMode>, ModeBit::Gouraud, bit(6), bit(6), 0, false},
    {ModeBit::ColorUnit | ModeBit::Gouraud, allChips, When::Coprocessor, Reg::OrbexEnables,
     &orbexWord<orbexWordEnables>, ModeBit::Gouraud, bit(21), 0, bit(21), true},
    {ModeBit::ColorUnit | ModeBit::Gouraud, allChips, When::Coprocessor, Reg::SetupEngineMode,
     &word<&RS::setupEngineMode>, ModeBit::Gouraud, bit(22), bit(22), 0, false},
    {ModeBit::TextureUnit0, olderChips, When::Always, Reg::TextureApplication,
     &word<&RS::textureApplication>, ModeBit::TextureUnit0, b0, b0, 0, true},
    {ModeBit::TextureUnit0, rasterModeChips, When::Always, Reg::RasterMode0,
     &word<&RS::rasterMode0>, ModeBit::TextureUnit0, b0, b0, 0, true},
    {ModeBit::TextureUnit0, rasterModeChips, When::Always, Reg::PerspectiveTexture,
     &word<&RS::perspectiveTexture>, ModeBit::TextureUnit0, b0, b0, 0, true},
    {ModeBit::TextureUnit0, chipBit(ChipK2), When::Always, Reg::TextureMode,
     &word<&RS::textureMode>, ModeBit::TextureUnit0, b0, b0, 0, false},
    {ModeBit::TextureUnit0, chipBit(ChipK3), When::Always, Reg::TextureMode,
     &word<&RS::textureMode>, ModeBit::TextureUnit0, b0, b0, 0, true},
    {ModeBit::TextureUnit0, valueChips, When::Always, Reg::Opaque206, &word<&RS::opaque206>,
     ModeBit::TextureUnit0, b0, b0, 0, true},
    {ModeBit::TextureUnit0, valueChips, When::Always, Reg::PerspectiveTexture,
     &word<&RS::perspective>, ModeBit::TextureUnit0, b0, b0, 0, true},
    {ModeBit::TextureUnit0, newerCore, When::Always, Reg{}, nullptr, 0, 0, 0, 0, false,
     Special::TextureUnit0},
    {ModeBit::TextureUnit0, allChips, When::Always, Reg::SetupEngineMode,
     &word<&RS::setupEngineMode>, ModeBit::TextureUnit0, bit(5), bit(5), 0, false},
    {ModeBit::TextureUnit0, allChips, When::Coprocessor, Reg::OrbexTexGen,
     &orbexWord<orbexWordTexGen>, 0, 0, 0, 0, true, Special::TexGenEnables},
    {ModeBit::TextureUnit0, allChips, When::Coprocessor, Reg::OrbexEnables,
     &orbexWord<orbexWordEnables>, ModeBit::TextureUnit0, b0, b0, 0, true},
    {ModeBit::TextureUnit1, newerCore, When::Always, Reg{}, nullptr, 0, 0, 0, 0, false,
     Special::TextureUnit1},
    {ModeBit::TextureUnit1, newerCore, When::Always, Reg::SetupEngineMode,
     &word<&RS::setupEngineMode>, ModeBit::TextureUnit1, bit(26), bit(26), 0, false},
    {ModeBit::LocalRead, newerCore, When::Always, Reg::LocalReadControl, nullptr, 0, 0, 0, 0, true,
     Special::LocalReadControl},
    {ModeBit::LocalRead, newerCore, When::Always, Reg::Opaque1715, &word<&RS::opaque1715>,
     ModeBit::LocalRead, 0xFF, 3, 0, true},
    {ModeBit::LocalRead, olderChips, When::Always, Reg::ReadWidth, &word<&RS::readWidth>,
     ModeBit::LocalRead, bit(10), bit(10), 0, true},
    {ModeBit::LocalWrite, allChips, When::Always, Reg::FramebufferLayout,
     &word<&RS::framebufferLayout>, ModeBit::LocalWrite, b0, b0, 0, true},
    {ModeBit::DestinationRead, newerCore, When::Always, Reg::LocalBufferControl,
     &word<&RS::localBufferControl>, ModeBit::DestinationRead, b0, b0, 0, true},
    {ModeBit::DestinationRead, newerCore, When::Always, Reg::BufferEnables,
     &word<&RS::bufferEnables>, ModeBit::DestinationRead, bit(4), 0, bit(4), true},
    {ModeBit::DestinationRead, olderChips, When::Always, Reg::WidthProducts,
     &word<&RS::widthProducts>, ModeBit::DestinationRead, bit(10), bit(10), 0, true},
    {ModeBit::ColorWrites, allChips, When::Always, Reg::BufferEnables, &word<&RS::bufferEnables>,
     ModeBit::ColorWrites, b0, b0, 0, true},
    {ModeBit::HostRaster, allChips, When::Always, Reg::GeneralMode, &word<&RS::generalMode>,
     ModeBit::HostRaster, 0x30, 0x20, 0, true},
};

bool rowApplies(const GLContextRecord* ctx, const ValidationRow& row)
{
    if ((row.chips & chipBit(ctx->life.chipType)) == 0)
        return false;
    switch (row.when) {
    case When::Always:
        return true;
    case When::Coprocessor:
        return driverOptions.orbexPresent == 1;
    case When::NoValueChipDrawableCode:
        return !((valueChips & chipBit(ctx->life.chipType)) != 0 && ctx->life.drawableCodeMode);
    }
    return true;
}

// The words of the newer core's texture code: 0x663 and 0x664 (unit 0 only), 0x66B with the
// flush word and its two zeros, then the unit's ten or nine registers.
constexpr uint32_t texture0CodeWords = 2 * 2 + 2 + 3 + 10 * 2;
constexpr uint32_t texture1CodeWords = 2 + 3 + 9 * 2;

// The words of a validation in which every bit changed. With the coprocessor a context has one
// texture unit, so the second unit's row never runs.
constexpr uint32_t longestSequence(int32_t chip, bool coprocessor)
{
    uint32_t words = 0;
    bool setupWord = false;
    for (const ValidationRow& row : validationRows) {
        if ((row.chips & chipBit(chip)) == 0)
            continue;
        if (row.when == When::Coprocessor && !coprocessor)
            continue;
        if (row.special == Special::TextureUnit0)
            words += texture0CodeWords;
        if (row.special == Special::TextureUnit1 && !coprocessor)
            words += texture1CodeWords;
        if (row.write)
            words += 2;
        if (!row.write && row.tag == Reg::SetupEngineMode)
            setupWord = true;
    }
    if (setupWord)
        words += chip == ChipVestrane4 ? 4 : 2;
    return words;
}

constexpr bool sequencesFit()
{
    for (int32_t chip :
         {ChipK1, ChipK2, ChipVestrane, ChipK3, ChipVestrane2, ChipV3KX, ChipVestrane4, ChipK5})
        for (bool coprocessor : {false, true})
            if (longestSequence(chip, coprocessor) > maxValidationWords)
                return false;
    return true;
}
static_assert(longestSequence(ChipVestrane4, false) == maxValidationWords,
              "chip type 12 with both units fills the longest sequence exactly");
static_assert(sequencesFit());

// The active unit's s, t, r and q generation enables as bits 0-3.
uint32_t texGenEnables(const GLContextRecord* ctx)
{
    const TextureUnitEnables& unit = activeUnit(ctx);
    return (unit.genS ? 1u : 0u) | (unit.genT ? 2u : 0u) | (unit.genR ? 4u : 0u) |
           (unit.genQ ? 8u : 0u);
}

// Runs the rows of every changed bit in table order; the set-up word, which several rows touch,
// goes out once after them.
void registerRows(GLContextRecord* ctx, Sequence& out, uint32_t changed, uint32_t w)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    bool setupWordTouched = false;
    for (const ValidationRow& row : validationRows) {
        if ((changed & row.changed) == 0 || !rowApplies(ctx, row))
            continue;
        switch (row.special) {
        case Special::TextureUnit0:
            v3kxTextureRows(ctx, out, w, false);
            continue;
        case Special::TextureUnit1:
            v3kxTextureRows(ctx, out, w, true);
            continue;
        case Special::LocalReadControl: {
            uint32_t& control = ctx->pipe.localReadControlShadow;
            control = (control & ~0xFCu) | 3u;
            out.reg(row.tag, ~control);
            continue;
        }
        case Special::TexGenEnables: {
            uint32_t& texGen = row.shadow(s);
            const uint32_t gen = (w & ModeBit::TextureUnit0) != 0 ? texGenEnables(ctx) : 0u;
            texGen = BitField{13, 4}.with(texGen, gen);
            out.reg(row.tag, texGen);
            continue;
        }
        case Special::AlphaPassesAll: {
            uint32_t& copy = row.shadow(s);
            const bool passes =
                !ctx->state.enables.alphaTest || AlphaTestBits::function.get(s.alphaTest) == 7;
            copy = withBit0(copy, passes);
            out.reg(row.tag, copy);
            continue;
        }
        case Special::None:
            break;
        }
        uint32_t& shadowWord = row.shadow(s);
        shadowWord = (shadowWord & ~row.mask) | ((w & row.source) != 0 ? row.on : row.off);
        if (row.write)
            out.reg(row.tag, shadowWord);
        else if (row.tag == Reg::SetupEngineMode)
            setupWordTouched = true;
    }
    if (setupWordTouched) {
        out.reg(Reg::SetupEngineMode, s.setupEngineMode);
        if (ctx->life.chipType == ChipVestrane4)
            out.reg(Reg::SetupEngineExtra747, s.setupEngineExtra747);
    }
}

// The coprocessor's lines squeeze depth a little for one primitive; the stored viewport stays.
void sendSqueezedViewport(GLContextRecord* ctx, bool squeeze)
{
    ViewportTransform& v = ctx->state.matrices.viewportTransform;
    if (!squeeze) {
        __ZIRCAOrbexWriteViewport(ctx);
        return;
    }
    const float scale = v.zScale, offset = v.zOffset;
    v.zScale = static_cast<float>(static_cast<double>(scale) * 0.984);
    v.zOffset = static_cast<float>(static_cast<double>(offset) * 0.984);
    __ZIRCAOrbexWriteViewport(ctx);
    v.zScale = scale;
    v.zOffset = offset;
}

// Bits whose rows a full validation leaves to a real change: the second unit's texture rows,
// the line texture, which switches textures, and the depth squeeze of one primitive.
constexpr uint32_t resentApart =
    ModeBit::TextureUnit1 | ModeBit::LineTexture | ModeBit::DepthSqueeze;

}  // namespace

void __glValidateState(GLContextRecord* ctx, const uint32_t* wanted)
{
    PipelineFields& p = ctx->pipe;
    const bool orbex = driverOptions.orbexPresent == 1;
    uint32_t changed = *wanted ^ p.validModeWord;
    if (ctx->dma.dmaStateLost) {
        // A refused sub-buffer took register words with it: every register goes out again, the
        // rows of the mode word included. Cleared first, so that a refusal of the words sent
        // here asks for the next validation to send them once more.
        ctx->dma.dmaStateLost = false;
        __ZIRCAResendLostState(ctx);
        changed |= ~resentApart;
        if (orbex)
            changed |= ModeBit::DepthSqueeze;
    }

    if ((p.modeWord & ModeBit::RepickRequest) != 0) {
        p.modeWord &= ~ModeBit::RepickRequest;
        if (orbex)
            __ZIRCAOrbexCheckDecomposition(ctx);
        else
            __glPickRenderProcs(ctx);
    }
    if (orbex) {
        if ((p.modeWord & ModeBit::MatrixUploadRequest) != 0) {
            __ZIRCAOrbexUploadMatrix(ctx);
            p.modeWord &= ~ModeBit::MatrixUploadRequest;
        }
        if ((p.modeWord & ModeBit::LineWidthRequest) != 0) {
            __ZIRCAOrbexWriteLineWidth(ctx);
            p.modeWord &= ~ModeBit::LineWidthRequest;
        }
    }

    // The words are accounted only once written, so room for the longest sequence comes first;
    // the state reservation that follows then never moves the buffer.
    const uint32_t w = *wanted;
    ctx->dma.dmaBeginRun(ctx, maxValidationWords, validationRunKind);
    Sequence sequence;
    registerRows(ctx, sequence, changed, w);
    {
        PacketWriter out = reserveState(ctx, sequence.count);
        out.putWords(sequence.words, sequence.count);
    }

    const int32_t chip = ctx->life.chipType;
    if (chip == ChipVestrane || chip == ChipVestrane2)
        __ZIRCAWriteRegister304(ctx);
    if ((changed & ModeBit::LineTexture) != 0)
        __ZIRCASwitchLineTexture(ctx, (w & ModeBit::LineTexture) != 0);
    if ((changed & ModeBit::DepthSqueeze) != 0)
        sendSqueezedViewport(ctx, (w & ModeBit::DepthSqueeze) != 0);

    p.validModeWord = *wanted & ~ModeBit::OneShot;
    if (ctx->dma.dmaStateLost)
        __glRevalidateAll(ctx);
}

void __glRevalidateAll(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    p.validModeWord = (~p.modeWord & ~resentApart) | (p.validModeWord & resentApart);
}

void __glValidateState(GLContextRecord* ctx) { __glValidateState(ctx, &ctx->pipe.modeWord); }

void __glValidateIfChanged(GLContextRecord* ctx)
{
    if (ctx->pipe.modeWord != ctx->pipe.validModeWord)
        __glValidateState(ctx);
}

void __ZIRCASwitchLineTexture(GLContextRecord* ctx, bool on)
{
    if (ctx->life.chipType != ChipVestrane2)
        return;
    RegisterShadow& s = *ctx->shadow.registerShadow;
    constexpr uint32_t target2D = 1;
    if (on) {
        s.setupEngineMode |= bit(5);
        s.textureApplication = (s.textureApplication | bit(0)) & ~(bit(1) | bit(2));
        s.opaque206 |= bit(0);
        s.perspective = (s.perspective | bit(0)) & ~bit(1);
        {
            PacketWriter out = reserveState(ctx, 8);
            out.put(Reg::Opaque206, s.opaque206);
            out.put(Reg::PerspectiveTexture, s.perspective);
            out.put(Reg::TextureApplication, s.textureApplication);
            out.put(Reg::SetupEngineMode, s.setupEngineMode);
        }
        ctx->pipe.savedLineTextureName = __glBoundTextureName(ctx, GL_TEXTURE_2D);
        __glBindTextureObject(ctx, target2D, ctx->config.lineTextureName, 0);
        return;
    }
    __glBindTextureObject(ctx, target2D, ctx->pipe.savedLineTextureName, 0);
    const bool enabled2D = activeUnit(ctx).texture2D != 0;
    const uint32_t envBits = __glUnitEnvMode(ctx, activeUnitIndex(ctx)) & 3u;
    s.textureApplication = BitField{1, 2}.with(withBit0(s.textureApplication, enabled2D), envBits);
    s.opaque206 = withBit0(s.opaque206, enabled2D);
    s.perspective = withBit0(s.perspective, enabled2D) | bit(1);
    s.setupEngineMode = setBits(s.setupEngineMode, bit(5), enabled2D);
    PacketWriter out = reserveState(ctx, 8);
    out.put(Reg::Opaque206, s.opaque206);
    out.put(Reg::PerspectiveTexture, s.perspective);
    out.put(Reg::TextureApplication, s.textureApplication);
    out.put(Reg::SetupEngineMode, s.setupEngineMode);
}
