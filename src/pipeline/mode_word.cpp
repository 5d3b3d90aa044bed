// The mode word and the two state-change procedures. A state call that changes how primitives
// are drawn stores its state and runs the state-change procedure, which derives the renderer
// flags and rebuilds the word; nothing reaches the chip until the next drawing operation
// validates.
#include "pipeline/mode_word.h"

#include <initializer_list>

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "lists/list_state.h"
#include "pipeline/state_validation.h"
#include "pipeline/vertex_store.h"
#include "texture/kernel_services.h"
#include "texture/texture_state.h"

namespace {

bool chipIn(const GLContextRecord* ctx, std::initializer_list<int32_t> chips)
{
    for (int32_t c : chips)
        if (ctx->life.chipType == c)
            return true;
    return false;
}

// Any shade model other than GL_SMOOTH counts as flat here.
bool smoothShading(const GLContextRecord* ctx) { return ctx->state.shadeModel == GL_SMOOTH; }

bool eitherUnitOn(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    return e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn;
}

// Unit 0 alone, and its environment with its level-0 image leaves no part to the fragment colour.
uint8_t computeTextureReplacesColour(GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    if (!e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn)
        return 0;
    uint32_t baseFormat = 0, components = 0;
    if (!__glUnitLevel0Format(ctx, 0, &baseFormat, &components))
        return 0;
    // With GL_REPLACE an alpha-only image still takes red, green and blue from the fragment, so
    // the colour is needed. With GL_DECAL a four-component image blends over the fragment colour
    // by its alpha, while a three-component one covers it. The environments handled by the default
    // case count as using the colour.
    switch (__glUnitEnvMode(ctx, 0)) {
    case GL_REPLACE:
        return baseFormat != GL_ALPHA ? 1 : 0;
    case GL_DECAL:
        return components != 4 ? 1 : 0;
    default:
        return 0;
    }
}

uint8_t computeSimpleSmoothLines(const GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    if (!e.lineSmooth)
        return 0;
    // A pattern of 0xFFFF has every bit set and draws a solid line, so stippling with it changes
    // nothing and does not disqualify the line.
    if (e.lineStipple && s.lineStipplePattern != 0xFFFF)
        return 0;
    if (e.fog || e.depthTest || eitherUnitOn(ctx))
        return 0;
    return (ctx->life.chipType == ChipVestrane2 || s.lineWidthRequested <= 1.25f) ? 1 : 0;
}

uint8_t computeFlatUsesColourUnit(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    if (driverOptions.orbexPresent == 1 || e.lineSmooth || e.polygonSmooth)
        return 1;
    return chipIn(ctx, {ChipVestrane2, ChipV3KX, ChipVestrane4, ChipK5}) ? 1 : 0;
}

// The blend, logic-op and write-mask rules under which the chip must read the destination.
bool destinationRead(const GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    const RegisterShadow& shadow = *ctx->shadow.registerShadow;
    // The blend factors come from the register shadow, not from the GL state, so the shadow has to
    // hold the current blend function before the mode word is built. A blend that needs no read
    // still falls through to the logic-op and write-mask tests.
    if (s.enables.blend) {
        const uint32_t word = isV3KXCore(ctx->life.chipType) ? shadow.colorBlend : shadow.blendMode;
        const uint32_t source = BlendBits::source.get(word);
        if (source == 2 || source == 3 || source == 6 || source == 7 || source == 8)
            return true;
        if (BlendBits::destination.get(word) != 0)
            return true;
    }
    if (s.enables.logicOp) {
        const uint32_t op = s.logicOpMode;
        // These four operations give a result that does not depend on the destination; the rest,
        // such as GL_XOR, count as reading it.
        if (op != GL_CLEAR && op != GL_SET && op != GL_COPY && op != GL_COPY_INVERTED)
            return true;
    }
    // Bit 0 of the board capabilities skips the mask test altogether. Otherwise bit 1 accepts a
    // trivial byte mask, and without it the mask has to equal the front buffer's word; with no
    // front buffer record the mask asks for no read.
    const uint32_t caps = ctx->life.boardCaps;
    if ((caps & bit(0)) == 0) {
        if ((caps & bit(1)) != 0) {
            if (!__ZIRCAIsTrivialByteMask(shadow.writeMask))
                return true;
        } else if (ctx->life.frontBufferDesc != nullptr &&
                   shadow.writeMask !=
                       static_cast<uint32_t>(ctx->life.frontBufferDesc->opaque50[1])) {
            return true;
        }
    }
    return false;
}

}  // namespace

void __glComputeModeWord(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    PipelineFields& p = ctx->pipe;
    const int32_t chip = ctx->life.chipType;
    const bool orbex = driverOptions.orbexPresent == 1;

    // Only pending requests survive from the old word. Every state bit starts at zero, so a
    // feature that was switched off loses its bit without being cleared explicitly.
    uint32_t w = p.modeWord & (ModeBit::RepickRequest | ModeBit::MatrixUploadRequest |
                               ModeBit::LineWidthRequest);
    if (e.fog)
        w |= ModeBit::Fog;
    if (e.textureUnits[0].texturingOn)
        w |= ModeBit::TextureUnit0;
    if (e.textureUnits[1].texturingOn)
        w |= ModeBit::TextureUnit1;
    if (e.depthTest)
        w |= ModeBit::DepthTest;
    // alphaNeeded, textureReplacesColour and flatUsesColourUnit are inputs here, not results: they
    // must be up to date before this procedure runs, or the word describes the previous state.
    if (p.alphaNeeded)
        w |= ModeBit::AlphaNeeded;
    if (e.blend)
        w |= ModeBit::Blend;
    if (orbex ? (e.pointSmooth || e.lineSmooth || e.polygonSmooth) : e.polygonSmooth)
        w |= ModeBit::Antialias;
    if (e.alphaTest)
        w |= ModeBit::AlphaTest;
    if (e.dither)
        w |= ModeBit::Dither;
    if (e.polygonStipple)
        w |= ModeBit::PolygonStipple;
    if (e.lineStipple)
        w |= ModeBit::LineStipple;
    if (e.logicOp)
        w |= ModeBit::LogicOp;
    if (e.stencilTest)
        w |= ModeBit::StencilTest;
    if (s.drawBuffer != GL_NONE)
        w |= ModeBit::ColorWrites;
    if (driverOptions.setupEngineInUse != 1)
        w |= ModeBit::HostRaster;

    if (smoothShading(ctx))
        w |= ModeBit::Gouraud | ModeBit::ColorUnit;
    else if (p.flatUsesColourUnit)
        w |= ModeBit::ColorUnit;
    // Has to follow the shading bits, since it takes them away again. Alpha keeps them because a
    // replacing texture may still leave alpha to the fragment, as GL_DECAL with three components
    // does.
    if (p.textureReplacesColour && !p.alphaNeeded)
        w &= ~(ModeBit::Gouraud | ModeBit::ColorUnit);

    RegisterShadow& shadow = *ctx->shadow.registerShadow;
    const bool plainFlat =
        chip != ChipK1 && chip != ChipVestrane2 && (shadow.generalMode & bit(17)) == 0 &&
        ctx->life.rgbaMode && s.shadeModel == GL_FLAT && !e.depthTest &&
        !e.textureUnits[0].texturingOn && !e.textureUnits[1].texturingOn && !e.stencilTest &&
        !e.fog && !e.polygonSmooth && !e.alphaTest && !e.blend && !e.logicOp &&
        !ctx->life.drawableCodeMode && !e.polygonStipple;
    // triangleCommand ORs this value straight into the draw-triangle command, so it must be 0 as
    // soon as one of the listed per-fragment features is on.
    p.fastFillMode = plainFlat ? 8 : 0;
    if ((chip == ChipVestrane || chip == ChipVestrane2) && e.polygonStipple)
        p.fastFillMode = 0;

    // Chip type 2 draws the split-filter triangles through the stipple unit.
    if (chip == ChipK2 && p.fastFillMode == 0 &&
        (ctx->life.boardRecord->boardFlags & BoardFlag::RegisterAdjust) != 0 &&
        p.textureFilterSplit)
        w |= ModeBit::PolygonStipple;

    const bool oldStipple = chip == ChipVestrane || chip == ChipVestrane2;
    // lineCommand ORs these bits into each line draw: with stipple on the two older chips 0x20800
    // | 0x10002 gives 0x30802, otherwise the command stays 0x10002.
    p.primitiveCommandBits = (oldStipple && e.lineStipple) ? 0x20800u : 0u;

    if (destinationRead(ctx))
        w |= ModeBit::DestinationRead;

    if (oldStipple) {
        // Set first and then withdrawn, so the field follows the current state in both directions.
        // Only the shadow changes here.
        shadow.writeMode |= WriteModeBits::fastClearField;
        if (e.depthTest || e.stencilTest || ctx->life.drawableCodeMode)
            shadow.writeMode &= ~WriteModeBits::fastClearField;
    }

    // GL_NEVER passes no fragment, so a depth test with it neither compares nor stores depth.
    // Stencil still needs both, since a failing fragment can update the stencil value.
    if ((e.depthTest && s.depthFunc != GL_NEVER) || e.stencilTest)
        w |= ModeBit::LocalRead | ModeBit::LocalWrite;
    if (ctx->life.drawableCodeMode && !isV3KXCore(chip))
        w |= ModeBit::LocalRead;

    p.modeWord = w;
}

// In feedback and selection mode it returns at once, and the flags and mode word keep their
// earlier values until it runs again in another render mode. Otherwise the flags are derived
// first, because the mode word is built from them.
void __glDeriveStateHost(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const uint32_t mode = ctx->state.renderMode;
    if (mode == GL_FEEDBACK || mode == GL_SELECT)
        return;

    p.textureReplacesColour = computeTextureReplacesColour(ctx);
    p.simpleSmoothLines = 0;
    p.simpleSmoothLines = computeSimpleSmoothLines(ctx);
    p.flatUsesColourUnit = 0;
    p.flatUsesColourUnit = computeFlatUsesColourUnit(ctx);

    __glComputeModeWord(ctx);
    // Requested even if the rebuilt word equals the old one: state such as the integer line width
    // affects hostLinePath below without its value appearing in the word.
    p.modeWord |= ModeBit::RepickRequest;
    __glSelectVertexProcs(ctx);

    if (driverOptions.setupEngineInUse == 1) {
        const GLStateFields& s = ctx->state;
        const TextureUnitEnables* active =
            s.activeTextureEnables != nullptr ? s.activeTextureEnables : &s.enables.textureUnits[0];
        p.hostTexturedTriangles = (active->texturingOn && p.textureFilterSplit) ? 1 : 0;
        // hostTexturedTriangles is one of the conditions, so it is set beforehand. An integer
        // width of 3 gives hostLinePath 1, but textureAALines turns it back to 0 whatever the
        // other conditions say.
        const bool perSegment = s.enables.lineSmooth || s.lineWidthInteger > 1 ||
                                s.lineEndPoints != 0 || p.hostTexturedTriangles;
        p.hostLinePath = (perSegment && !s.enables.textureAALines) ? 1 : 0;
    } else {
        p.hostLinePath = 0;
        p.hostTexturedTriangles = 0;
    }
}

// Leaves simpleSmoothLines, hostLinePath and hostTexturedTriangles untouched and does not look at
// the render mode. The constant 1 agrees with what computeFlatUsesColourUnit returns when
// orbexPresent is 1.
void __ZIRCAOrbexDeriveState(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    p.textureReplacesColour = computeTextureReplacesColour(ctx);
    p.flatUsesColourUnit = 1;
    __glComputeModeWord(ctx);
    p.modeWord |= ModeBit::RepickRequest;
    __ZIRCAOrbexSwitchCoreClock(ctx);
}

void __ZIRCAOrbexSwitchCoreClock(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (p.coreClockMode == 0xFFFF || driverOptions.orbexPresent != 1 ||
        driverOptions.disableAltCoreClock != 0)
        return;

    // Very large lists run faster on the other clock unless texturing needs the usual one.
    bool textureAllows = !__glActiveUnitTexturing(ctx);
    // Outside the V3KX core a texture whose second parameter copy has a GL_NEAREST minification
    // filter does not rule out the fast clock; on that core active texturing does.
    if (!textureAllows && !isV3KXCore(ctx->life.chipType)) {
        TextureParameterCopy copies[2] = {};
        __glActiveUnitParameterCopies(ctx, copies);
        textureAllows = copies[1].minFilter == GL_NEAREST;
    }
    // 2 is the fast clock, 1 the usual one: a largest list of 25001 vertices qualifies, 25000 does
    // not. From mode 2 a wanted 1 stores 0xFFFF yet still sets clock 1 below, and later calls
    // return at the top.
    const uint32_t wanted = (__glMaxListVertexCount(ctx) >= 25001 && textureAllows) ? 2u : 1u;
    if (wanted == p.coreClockMode)
        return;

    // Leaving the fast clock once freezes the switch: the switch costs more than it gains then.
    p.coreClockMode = p.coreClockMode == 2 ? 0xFFFFu : wanted;
    // What is already buffered goes out before the clock changes. Both run kinds are then reset,
    // so neither still names a run from before the submission.
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
    __ZIRCASetCoreClock(&ctx->link, wanted);
}
