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
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "pipeline/mode_word.h"
#include "pipeline/renderer_choice.h"
#include "texture/texture_state.h"

namespace {

// Registers this file writes that the register list names for other uses, or not at all.
namespace Tag {
inline constexpr uint32_t GeneralMode = 0x14;
inline constexpr uint32_t PolygonStipple = 0x34;
inline constexpr uint32_t LineStipple = 0x35;
inline constexpr uint32_t PerspectiveTexture = 0x70;
inline constexpr uint32_t RasterMode0 = 0x90;
inline constexpr uint32_t TextureMode = 0x9C;
inline constexpr uint32_t AlphaMapWord206 = 0xCE;
inline constexpr uint32_t TextureApplication = 0xD0;
inline constexpr uint32_t FogMode = 0xD2;
inline constexpr uint32_t Shading = 0xFC;
inline constexpr uint32_t AlphaTest = 0x100;
inline constexpr uint32_t Antialias = 0x101;
inline constexpr uint32_t BlendMode = 0x102;
inline constexpr uint32_t ColorFormat = 0x103;
inline constexpr uint32_t LogicOp = 0x105;
inline constexpr uint32_t AlphaTestEnableCopy = 0x108;
inline constexpr uint32_t ReadWidth = 0x110;
inline constexpr uint32_t FramebufferLayout = 0x118;
inline constexpr uint32_t StencilMode = 0x131;
inline constexpr uint32_t DepthMode = 0x134;
inline constexpr uint32_t WidthProducts = 0x150;
inline constexpr uint32_t BufferEnables = 0x157;
inline constexpr uint32_t SetupEngineMode = 0x260;
inline constexpr uint32_t OrbexLineStipple = 0x295;  // the coprocessor's line-stipple enable
inline constexpr uint32_t OrbexTexGen = 0x2A1;       // its texture-generation enables, 13-16
inline constexpr uint32_t OrbexEnables = 0x2A2;      // its fog, shading and texture enables
inline constexpr uint32_t SetupEngineExtra747 = 0x2EB;
inline constexpr uint32_t LocalBufferControl = 0x5DC;
inline constexpr uint32_t ColorBlend = 0x5F4;
inline constexpr uint32_t AlphaBlend = 0x5F5;
inline constexpr uint32_t TextureStage1632 = 0x660;
inline constexpr uint32_t TextureStage1633 = 0x661;
inline constexpr uint32_t TextureStage1634 = 0x662;
inline constexpr uint32_t TextureStage1635 = 0x663;
inline constexpr uint32_t TextureStage1636 = 0x664;
inline constexpr uint32_t TextureStage1639 = 0x667;
inline constexpr uint32_t TextureStage1640 = 0x668;
inline constexpr uint32_t TextureSelect = 0x66B;
inline constexpr uint32_t TextureMemory1664 = 0x680;
inline constexpr uint32_t TextureMemory1665 = 0x681;
inline constexpr uint32_t LocalReadControl = 0x6B2;  // opaque: sent complemented
inline constexpr uint32_t LocalReadEnable = 0x6B3;
inline constexpr uint32_t RenderControl = 0x6F4;
// After a texture-unit register change the newer core takes this word and two zeros.
inline constexpr uint32_t TextureUnitFlushWord = 0x10587;
}  // namespace Tag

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
    void reg(uint32_t tag, uint32_t value)
    {
        word(tag);
        word(value);
    }
};

uint32_t withBit0(uint32_t word, bool on) { return setBits(word, bit(0), on); }

bool onChips(int32_t chip, std::initializer_list<int32_t> chips)
{
    for (int32_t c : chips)
        if (chip == c)
            return true;
    return false;
}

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
            out.reg(Tag::TextureStage1635, s.textureStage1635);
            out.reg(Tag::TextureStage1636, s.textureStage1636);
        }
    }
    if (t) {
        bool changed = false;
        __ZIRCAV3KXWriteTextureUnitRegisters(ctx, &changed);
        if (changed) {
            out.reg(Tag::TextureSelect, s.textureSelect);
            out.word(Tag::TextureUnitFlushWord);
            out.word(0);
            out.word(0);
        }
    }
    if (!unit1) {
        out.reg(Tag::PerspectiveTexture, s.v3kxPerspectiveTexture);
        out.reg(Tag::TextureStage1639, s.textureStage1639);
        out.reg(Tag::TextureMemory1664, s.textureMemory1664);
        out.reg(Tag::TextureMemory1665, s.textureMemory1665);
        out.reg(Tag::TextureMode, s.v3kxTextureMode);
        out.reg(Tag::TextureApplication, s.v3kxTextureApplication);
        out.reg(Tag::TextureStage1632, s.textureStage1632);
        out.reg(Tag::TextureStage1633, s.textureStage1633);
        out.reg(Tag::TextureStage1634, s.textureStage1634);
        out.reg(Tag::RenderControl, s.renderControl);
    } else {
        out.reg(Tag::PerspectiveTexture, s.v3kxPerspectiveTexture);
        out.reg(Tag::TextureMode, s.v3kxTextureMode);
        out.reg(Tag::TextureApplication, s.v3kxTextureApplication);
        out.reg(Tag::TextureStage1632, s.textureStage1632);
        out.reg(Tag::RenderControl, s.renderControl);
        out.reg(Tag::TextureStage1640, s.textureStage1640);
        out.reg(Tag::TextureMemory1665, s.textureMemory1665);
        out.reg(Tag::TextureStage1635, s.textureStage1635);
        out.reg(Tag::TextureStage1636, s.textureStage1636);
    }
}

// The register table: a row for each changed bit, in the order the chip takes them.
void registerRows(GLContextRecord* ctx, Sequence& out, uint32_t changed, uint32_t w)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    const int32_t chip = ctx->life.chipType;
    const bool v3kx = isV3KXCore(chip);
    const bool orbex = driverOptions.orbexPresent == 1;
    const GLEnableFlags& e = ctx->state.enables;
    const auto has = [&](uint32_t b) { return (changed & b) != 0; };
    const auto on = [&](uint32_t b) { return (w & b) != 0; };
    bool setupWordTouched = false;

    if (has(ModeBit::Blend)) {
        if (v3kx) {
            s.colorBlend = withBit0(s.colorBlend, on(ModeBit::Blend));
            s.alphaBlend = withBit0(s.alphaBlend, on(ModeBit::Blend));
            out.reg(Tag::ColorBlend, s.colorBlend);
            out.reg(Tag::AlphaBlend, s.alphaBlend);
        } else {
            s.blendMode = withBit0(s.blendMode, on(ModeBit::Blend));
            out.reg(Tag::BlendMode, s.blendMode);
        }
    }
    if (has(ModeBit::Antialias)) {
        s.antialiasMode = withBit0(s.antialiasMode, on(ModeBit::Antialias));
        out.reg(Tag::Antialias, s.antialiasMode);
    }
    if (has(ModeBit::AlphaTest)) {
        if (onChips(chip, {ChipK2, ChipK3, ChipV3KX, ChipVestrane4, ChipK5})) {
            const bool passesAll = !e.alphaTest || AlphaTestBits::function.get(s.alphaTest) == 7;
            s.alphaTestEnableCopy = withBit0(s.alphaTestEnableCopy, passesAll);
            out.reg(Tag::AlphaTestEnableCopy, s.alphaTestEnableCopy);
        }
        s.alphaTest = withBit0(s.alphaTest, on(ModeBit::AlphaTest));
        out.reg(Tag::AlphaTest, s.alphaTest);
    }
    if (has(ModeBit::DepthTest)) {
        s.depthMode = withBit0(s.depthMode, on(ModeBit::DepthTest));
        out.reg(Tag::DepthMode, s.depthMode);
        s.setupEngineMode = setBits(s.setupEngineMode, bit(7), on(ModeBit::DepthTest));
        setupWordTouched = true;
    }
    if (has(ModeBit::Dither)) {
        s.colorFormat = setBits(s.colorFormat, bit(1), on(ModeBit::Dither));
        out.reg(Tag::ColorFormat, s.colorFormat);
    }
    if (has(ModeBit::Fog)) {
        const bool fog = on(ModeBit::Fog);
        s.fogMode = withBit0(s.fogMode, fog);
        out.reg(Tag::FogMode, s.fogMode);
        s.setupEngineMode = setBits(s.setupEngineMode, bit(4), fog);
        setupWordTouched = true;
        if (orbex) {
            uint32_t& enables = s.orbex[orbexWordEnables];
            enables = setBits(enables, bit(1), fog);
            out.reg(Tag::OrbexEnables, enables);
        }
        if (v3kx) {
            s.renderControl = setBits(s.renderControl, bit(14), fog);
            out.reg(Tag::RenderControl, s.renderControl);
        }
    }
    if (has(ModeBit::LineStipple)) {
        s.lineStippleMode = withBit0(s.lineStippleMode, on(ModeBit::LineStipple));
        out.reg(Tag::LineStipple, s.lineStippleMode);
        if (orbex) {
            uint32_t& stipple = s.orbex[orbexWordLineStipple];
            stipple = withBit0(stipple, on(ModeBit::LineStipple));
            out.reg(Tag::OrbexLineStipple, stipple);
        }
    }
    if (has(ModeBit::PolygonStipple)) {
        s.polygonStippleMode = withBit0(s.polygonStippleMode, on(ModeBit::PolygonStipple));
        out.reg(Tag::PolygonStipple, s.polygonStippleMode);
    }
    if (has(ModeBit::LogicOp)) {
        s.logicOp = withBit0(s.logicOp, on(ModeBit::LogicOp));
        out.reg(Tag::LogicOp, s.logicOp);
    }
    if (has(ModeBit::StencilTest) &&
        !(onChips(chip, {ChipVestrane, ChipVestrane2}) && ctx->life.drawableCodeMode)) {
        s.stencilMode = withBit0(s.stencilMode, on(ModeBit::StencilTest));
        out.reg(Tag::StencilMode, s.stencilMode);
    }
    if (has(ModeBit::ColorUnit | ModeBit::Gouraud)) {
        const bool gouraud = on(ModeBit::Gouraud);
        s.shading = setBits(s.shading, bit(0), on(ModeBit::ColorUnit));
        s.shading = setBits(s.shading, bit(1), gouraud);
        out.reg(Tag::Shading, s.shading);
        s.setupEngineMode = setBits(s.setupEngineMode, bit(6), gouraud);
        setupWordTouched = true;
        if (orbex) {
            uint32_t& enables = s.orbex[orbexWordEnables];
            enables = setBits(enables, bit(21), !gouraud);
            out.reg(Tag::OrbexEnables, enables);
            s.setupEngineMode = setBits(s.setupEngineMode, bit(22), gouraud);
        }
    }
    if (has(ModeBit::TextureUnit0)) {
        const bool w2 = on(ModeBit::TextureUnit0);
        if (!v3kx) {
            s.textureApplication = withBit0(s.textureApplication, w2);
            out.reg(Tag::TextureApplication, s.textureApplication);
            if (chip == ChipK2 || chip == ChipK3) {
                s.rasterMode0 = withBit0(s.rasterMode0, w2);
                s.perspectiveTexture = withBit0(s.perspectiveTexture, w2);
                out.reg(Tag::RasterMode0, s.rasterMode0);
                out.reg(Tag::PerspectiveTexture, s.perspectiveTexture);
                s.textureMode = withBit0(s.textureMode, w2);
                if (chip == ChipK3)
                    out.reg(Tag::TextureMode, s.textureMode);
            } else if (chip == ChipVestrane || chip == ChipVestrane2) {
                s.opaque206 = withBit0(s.opaque206, w2);
                s.perspective = withBit0(s.perspective, w2);
                out.reg(Tag::AlphaMapWord206, s.opaque206);
                out.reg(Tag::PerspectiveTexture, s.perspective);
            }
        } else {
            v3kxTextureRows(ctx, out, w, false);
        }
        s.setupEngineMode = setBits(s.setupEngineMode, bit(5), w2);
        setupWordTouched = true;
        if (orbex) {
            const TextureUnitEnables& unit = activeUnit(ctx);
            uint32_t gen = 0;
            if (w2)
                gen = (unit.genS ? 1u : 0u) | (unit.genT ? 2u : 0u) | (unit.genR ? 4u : 0u) |
                      (unit.genQ ? 8u : 0u);
            uint32_t& texGen = s.orbex[orbexWordTexGen];
            texGen = BitField{13, 4}.with(texGen, gen);
            out.reg(Tag::OrbexTexGen, texGen);
            uint32_t& enables = s.orbex[orbexWordEnables];
            enables = withBit0(enables, w2);
            out.reg(Tag::OrbexEnables, enables);
        }
    }
    if (has(ModeBit::TextureUnit1) && v3kx) {
        v3kxTextureRows(ctx, out, w, true);
        s.setupEngineMode = setBits(s.setupEngineMode, bit(26), on(ModeBit::TextureUnit1));
        setupWordTouched = true;
    }
    if (has(ModeBit::LocalRead)) {
        if (v3kx) {
            uint32_t& control = ctx->pipe.localReadControlShadow;
            control = (control & ~0xFCu) | 3u;
            out.reg(Tag::LocalReadControl, ~control);
            s.opaque1715 = (s.opaque1715 & ~0xFFu) | (on(ModeBit::LocalRead) ? 3u : 0u);
            out.reg(Tag::LocalReadEnable, s.opaque1715);
        } else {
            s.readWidth = setBits(s.readWidth, bit(10), on(ModeBit::LocalRead));
            out.reg(Tag::ReadWidth, s.readWidth);
        }
    }
    if (has(ModeBit::LocalWrite)) {
        s.framebufferLayout = withBit0(s.framebufferLayout, on(ModeBit::LocalWrite));
        out.reg(Tag::FramebufferLayout, s.framebufferLayout);
    }
    if (has(ModeBit::DestinationRead)) {
        const bool read = on(ModeBit::DestinationRead);
        if (v3kx) {
            s.localBufferControl = withBit0(s.localBufferControl, read);
            out.reg(Tag::LocalBufferControl, s.localBufferControl);
            s.bufferEnables = setBits(s.bufferEnables, bit(4), !read);
            out.reg(Tag::BufferEnables, s.bufferEnables);
        } else {
            s.widthProducts = setBits(s.widthProducts, bit(10), read);
            out.reg(Tag::WidthProducts, s.widthProducts);
        }
    }
    if (has(ModeBit::ColorWrites)) {
        s.bufferEnables = withBit0(s.bufferEnables, on(ModeBit::ColorWrites));
        out.reg(Tag::BufferEnables, s.bufferEnables);
    }
    if (has(ModeBit::HostRaster)) {
        s.generalMode = BitField{4, 2}.with(s.generalMode, on(ModeBit::HostRaster) ? 2u : 0u);
        out.reg(Tag::GeneralMode, s.generalMode);
    }
    if (setupWordTouched) {
        out.reg(Tag::SetupEngineMode, s.setupEngineMode);
        if (chip == ChipVestrane4)
            out.reg(Tag::SetupEngineExtra747, s.setupEngineExtra747);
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

}  // namespace

void __glValidateState(GLContextRecord* ctx, const uint32_t* wanted)
{
    PipelineFields& p = ctx->pipe;
    const bool orbex = driverOptions.orbexPresent == 1;
    const uint32_t changed = *wanted ^ p.validModeWord;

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
            out.put(Tag::AlphaMapWord206, s.opaque206);
            out.put(Tag::PerspectiveTexture, s.perspective);
            out.put(Tag::TextureApplication, s.textureApplication);
            out.put(Tag::SetupEngineMode, s.setupEngineMode);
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
    out.put(Tag::AlphaMapWord206, s.opaque206);
    out.put(Tag::PerspectiveTexture, s.perspective);
    out.put(Tag::TextureApplication, s.textureApplication);
    out.put(Tag::SetupEngineMode, s.setupEngineMode);
}
