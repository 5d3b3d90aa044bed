// The procedure pickers of the host path and the pick-all procedures of both paths. Each picker
// looks at the state its group depends on and fills the group's slots, so that the hot paths call
// through the slots and test nothing the choice fixed.
#include "pipeline/pickers.h"

#include "context/context.h"
#include "coproc/orbex_procs.h"
#include "coproc/orbex_shadow.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "gl/enums.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/clipper.h"
#include "pipeline/immediate_mode.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "pixel/pixel_maps.h"
#include "pixel/pixel_paths.h"
#include "raster/triangle_setup.h"
#include "state/facet_normal.h"
#include "state/feedback.h"
#include "state/fog.h"
#include "state/lighting.h"
#include "state/matrix.h"
#include "state/matrix_math.h"
#include "state/matrix_stacks.h"
#include "texture/texture_state.h"

namespace {

// Reads the derived texturingOn flags, not the application's enables. __glPickTextureProcs sets
// such a flag for the active unit when the context is RGBA, a texture is ready to draw and the
// chip has that unit. A unit enabled without a usable texture therefore counts as off here.
bool anyUnitOn(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    return e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn;
}

// Back colours are computed and drawn only while lighting is on as well.
bool twoSidedLighting(const GLContextRecord* ctx)
{
    return ctx->state.enables.lighting && __glLightModelTwoSided(ctx);
}

// The stages and render procedures follow the light model's two-sided value by itself, lit or
// not: they split and face the triangles the same way, and only the colours wait for lighting.
bool twoSidedModel(const GLContextRecord* ctx) { return __glLightModelTwoSided(ctx); }

// The front face mode that takes the facing from the facet normal.
constexpr uint32_t facetNormalFrontFace = 0x85D0;

// A null slot skips its picker. The pick-all procedures go through the slots rather than naming
// the pickers, so a slot that has been replaced or cleared is honoured. The closing
// stateChangeProc call has no such test and needs a filled slot.
void runSlot(GLContextRecord* ctx, StateProc proc)
{
    if (proc != nullptr)
        proc(ctx);
}

// Builds a mask of what a vertex must carry under the current state. Bit 0x40 is set from the
// start and the others lie below it, so a result above 0x40 means that some feature asked for
// more. Fog alone gives 0x60; lighting with a textured unit and no coordinate generation gives
// 0x5C.
uint32_t computeVertexNeeds(GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    uint32_t needs = 0x40;
    // Cleared before the loop because the loop can only set it. Without this, a sphere map that
    // has since been turned off would go on asking for the normal.
    ctx->pipe.sphereMapNeedsNormal = 0;
    if (anyUnitOn(ctx)) {
        needs |= 0x04;
        for (int32_t unit = 0; unit < 2; ++unit) {
            const TextureUnitEnables& u = e.textureUnits[unit];
            if (!u.texturingOn)
                continue;
            // The order S, T, R, Q matches the coordinate number 0 to 3 passed to
            // __glUnitTexGenMode.
            const uint8_t generated[4] = {u.genS, u.genT, u.genR, u.genQ};
            for (int32_t coord = 0; coord < 4; ++coord) {
                if (!generated[coord])
                    continue;
                const uint32_t mode = __glUnitTexGenMode(ctx, unit, coord);
                // Eye-linear generation of any coordinate reads the eye position.
                if (mode == GL_EYE_LINEAR)
                    needs |= 0x10;
                // Sphere mapping counts for S and T alone, since GL defines it for no other
                // coordinate. It asks for the eye position and 0x08 together, as lighting does.
                if (coord < 2 && mode == GL_SPHERE_MAP) {
                    needs |= 0x18;
                    ctx->pipe.sphereMapNeedsNormal = 1;
                }
            }
        }
    }
    if (e.lighting)
        needs |= 0x18;
    if (e.fog)
        needs |= 0x20;
    // GL keeps user clip planes in eye space, so one enabled plane is enough to require the eye
    // position.
    if (e.clipPlaneEnables != 0)
        needs |= 0x10;
    return needs;
}

// Answers whether anything will read a fragment's alpha, and stops at the first reader found. The
// result steers the choice of renderers, colour packing and fast paths, so a wrong zero would lose
// alpha that the buffer or the blend still needs.
uint8_t computeAlphaNeeded(const GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    if (!ctx->life.rgbaMode)
        return 0;
    if (s.enables.alphaTest || ctx->life.alphaBits != 0)
        return 1;
    const RegisterShadow& shadow = *ctx->shadow.registerShadow;
    // The blend bits live in a different shadowed register on the V3KX cores. The addOne bit is
    // tested outside the check of the GL blend enable, so it calls for alpha even while GL
    // blending is off.
    const uint32_t blendWord =
        isV3KXCore(ctx->life.chipType) ? shadow.colorBlend : shadow.blendMode;
    if ((blendWord & BlendBits::addOne) != 0)
        return 1;
    // Only factors that read the source alpha matter here. GL_SRC_ALPHA with
    // GL_ONE_MINUS_SRC_ALPHA returns 1, while GL_ONE with GL_ONE falls through to 0.
    // Destination-alpha factors read the buffer and not the fragment, so they are not tested.
    if (s.enables.blend) {
        const uint32_t src = s.blendSrcFactor, dst = s.blendDstFactor;
        if (src == GL_SRC_ALPHA || src == GL_ONE_MINUS_SRC_ALPHA || src == GL_SRC_ALPHA_SATURATE)
            return 1;
        if (dst == GL_SRC_ALPHA || dst == GL_ONE_MINUS_SRC_ALPHA)
            return 1;
    }
    return 0;
}

// Fills a stage slot when the state leaves that stage no work, so that the slot holds a callable
// procedure instead of null.
void emptyStage(GLContextRecord*) {}
uint32_t noUserClip(GLContextRecord*) { return 0; }
void noLighting(GLContextRecord*, VertexRecord*, int32_t) {}

// Stores the procedure twice: in the slot that is called and as a record of what the state picked.
// If the slot is changed for one batch, the picked copy still names the state's own choice. Both
// must be written together.
void installRender(GLContextRecord* ctx, BatchRenderProc proc)
{
    ctx->pipe.triangleRenderProc = proc;
    ctx->pipe.pickedTriangleRenderProc = proc;
}

// The batch flags the stages and the vertex procedures share.
void setBatchFlags(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const GLEnableFlags& e = ctx->state.enables;
    p.texturingOn = anyUnitOn(ctx) ? 1 : 0;
    p.lightingOn = e.lighting;
    p.lightTwoSided = __glLightModelTwoSided(ctx) ? 1 : 0;
    // GL applies colour material only to lit vertices, so the two enables are folded into one flag
    // and its readers need not test lighting again.
    p.colorMaterialOn = (e.lighting && e.colorMaterial) ? 1 : 0;
}

// Culling with the front face and the back mode GL_LINE, or the reverse, or both modes GL_LINE,
// draws the edges through the polygon-mode pre-stage.
bool lineModeCase(const GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    // Two line modes need no look at culling, as whatever survives is drawn as edges. Otherwise
    // culling must remove the side that is not in line mode: with GL_BACK culled and the front in
    // GL_LINE, only front faces remain. Culling GL_FRONT_AND_BACK matches neither pair below.
    if (s.polygonModeFront == GL_LINE && s.polygonModeBack == GL_LINE)
        return true;
    if (!s.enables.cullFace)
        return false;
    return (s.cullFaceMode == GL_FRONT && s.polygonModeBack == GL_LINE) ||
           (s.cullFaceMode == GL_BACK && s.polygonModeFront == GL_LINE);
}

// Tries the narrow procedures first and ends at the general one, which handles what no test
// matched. Later tests rely on the earlier returns, so their order matters.
LightingProc chooseLightingProc(const GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    // Unlit state gets here as well, because fog or texturing alone keeps the lighting stage
    // running. The general procedure serves that case and colour-index mode.
    if (!s.enables.lighting || !ctx->life.rgbaMode)
        return &__glLightBatchGeneral;
    const LightingChoice l = __glLightingChoice(ctx);
    const bool twoSided = __glLightModelTwoSided(ctx);
    // Linear fog does not stand in the way of the special procedures; the other fog modes rule all
    // of them out.
    const bool nonLinearFog = s.enables.fog && s.fogState.mode != GL_LINEAR;
    const bool one = l.enabledLightCount == 1;
    if (one && l.onlySingleInfinite && !twoSided && !nonLinearFog)
        return &__glLightBatchOneInfinite;
    // A mask of 0 or 1 passes. A single light of mask 0 that failed the onlySingleInfinite test
    // above also comes here, and the local viewer then decides between the two procedures.
    if (one && l.lightKindMask <= 1 && !twoSided && !nonLinearFog)
        return l.localViewer ? &__glLightBatchOneLocalViewer : &__glLightBatchOneLocal;
    if (nonLinearFog)
        return &__glLightBatchGeneral;
    // Non-linear fog has already returned by this point. This is the one special form for a
    // two-sided model; other two-sided states fall through to the general procedure.
    if (twoSided && one && l.onlySingleInfinite && l.lightKindMask == 0)
        return &__glLightBatchOneInfiniteTwoSided;
    // These procedures take one light or several, provided that all share a kind. The mask must
    // match exactly: three lights that give mask 1 use the local procedure, in its SSE form where
    // the processor has it, while a mixture giving any mask besides 0, 1 and 9 goes to the general
    // one.
    if (!twoSided && !s.enables.colorMaterial && !l.localViewer && l.enabledLightCount >= 1) {
        if (l.lightKindMask == 0)
            return &__glLightBatchInfinite;
        if (l.lightKindMask == 1)
            return cpuHasSSE ? &__glLightBatchLocal_SSE : &__glLightBatchLocal;
        if (l.lightKindMask == 9)
            return &__glLightBatchLocalSpot;
    }
    return &__glLightBatchGeneral;
}

// GL has six minification filters. The two excluded here read a single level and the other four
// read a mipmap chain.
bool mipmapFilter(uint32_t filter) { return filter != GL_NEAREST && filter != GL_LINEAR; }

}  // namespace

// Fills the picker slots the same way on both paths; only pickAllProc differs. The coprocessor's
// pick-all runs just the buffer picker of these slots. Neither pick-all runs pickTextureProc, so a
// change of texture state has to call it itself.
void __glInstallPickers(GLContextRecord* ctx)
{
    ProcedureSlots& procs = ctx->procs;
    procs.pickBufferBasesProc = &__glPickBufferBases;
    procs.pickColorProcProc = &__glPickColorProc;
    procs.pickVertexLightProc = &__glPickVertexLightProc;
    procs.pickClipInterpProc = &__glPickClipInterp;
    procs.pickClipProcsProc = &__glPickClipProcs;
    procs.pickTextureProc = &__glPickTextureProcs;
    procs.pickFogProc = &__glPickFogProcs;
    procs.pickPointProc = &__glPickPointProcs;
    procs.pickLineProc = &__glPickLineProc;
    procs.pickTriangleProc = &__glPickTriangleProc;
    procs.pickAllProc =
        driverOptions.orbexPresent == 1 ? &__ZIRCAOrbexPickAllProcs : &__glPickAllProcs;
}

// Runs the group pickers first, then derives the values that span groups, and calls
// stateChangeProc last so that it finds them all settled. The texture picker is not among them, so
// the texturing flags read here date from its last run.
void __glPickAllProcs(GLContextRecord* ctx)
{
    ProcedureSlots& procs = ctx->procs;
    PipelineFields& p = ctx->pipe;
    runSlot(ctx, procs.pickBufferBasesProc);
    runSlot(ctx, procs.pickColorProcProc);
    runSlot(ctx, procs.pickVertexLightProc);
    runSlot(ctx, procs.pickFogProc);
    runSlot(ctx, procs.pickClipInterpProc);
    runSlot(ctx, procs.pickClipProcsProc);
    runSlot(ctx, procs.pickPointProc);
    runSlot(ctx, procs.pickLineProc);
    runSlot(ctx, procs.pickTriangleProc);
    __glComputeScissorBox(ctx);

    // Smooth shading adds the front colour bit 0x01 to the needs, and two-sided lighting adds the
    // back colour bit 0x02. With lighting as the one feature on, vertexNeeds is 0x58 and a
    // two-sided smooth state makes colorVertexNeeds 0x5B. Flat shading leaves it at 0.
    p.vertexNeeds = computeVertexNeeds(ctx);
    if (ctx->state.shadeModel == GL_SMOOTH) {
        p.colorVertexNeeds = p.vertexNeeds | 0x01;
        if (twoSidedLighting(ctx))
            p.colorVertexNeeds |= 0x02;
    } else {
        p.colorVertexNeeds = 0;
    }
    // Bit 0x40 is present in every mask, so the comparison asks whether any other bit is set. If
    // none is, window coordinates are enough and all three vertex sizes share one procedure.
    // Otherwise index 0, 1 or 2 stands for two, three or four coordinates.
    if (p.vertexNeeds > 0x40) {
        procs.validateVertexProcs[0] = &__glValidateVertex2;
        procs.validateVertexProcs[1] = &__glValidateVertex3;
        procs.validateVertexProcs[2] = &__glValidateVertex4;
    } else {
        for (ValidateVertexProc& proc : procs.validateVertexProcs)
            proc = &__glValidateWindowCoords;
    }
    // Must follow the triangle picker, which sets batchPathAllowed afresh on each run and would
    // undo this override.
    if (driverOptions.useStandardGeometryPipe != 0)
        p.batchPathAllowed = 0;
    procs.normaliseProc =
        ctx->state.driverStateAbsNormals != 0 ? &__glNormalizeAbs : &__glNormalize;
    p.alphaNeeded = computeAlphaNeeded(ctx);
    __glPickPixelProcs(ctx);
    procs.stateChangeProc(ctx);
}

// The coprocessor path picks far less: vertexNeeds, the validate procedures and batchPathAllowed
// are left untouched. The colour procedure is chosen here directly, as pickColorProcProc is not
// run.
void __ZIRCAOrbexPickAllProcs(GLContextRecord* ctx)
{
    __ZIRCAOrbexWriteColorControl(ctx);
    runSlot(ctx, ctx->procs.pickBufferBasesProc);
    ctx->procs.colorProc =
        ctx->life.colorIndexMode ? &__ZIRCAOrbexSendIndexColor : &__glColorProcRGBA;
    __glComputeScissorBox(ctx);
    ctx->pipe.alphaNeeded = computeAlphaNeeded(ctx);
    __glPickPixelProcs(ctx);
    ctx->procs.stateChangeProc(ctx);
}

void __glPickBufferBases(GLContextRecord* ctx)
{
    ContextLife& life = ctx->life;
    PipelineFields& p = ctx->pipe;
    // Left and right buffers share one descriptor, so the stereo names fall together with the
    // plain ones. A value outside these cases, such as GL_NONE, keeps the previous base.
    switch (ctx->state.drawBuffer) {
    case GL_FRONT_LEFT:
    case GL_FRONT_RIGHT:
    case GL_FRONT:
        p.drawBase = life.frontBufferDesc;
        break;
    case GL_BACK_LEFT:
    case GL_BACK_RIGHT:
    case GL_BACK:
        p.drawBase = life.backBufferDesc;
        break;
    case GL_LEFT:
    case GL_RIGHT:
    case GL_FRONT_AND_BACK:
        // These names cover both front and back, but drawBase holds one descriptor: the back one
        // when the context is double-buffered, otherwise the front one.
        p.drawBase = life.doubleBuffered ? life.backBufferDesc : life.frontBufferDesc;
        break;
    default:
        break;
    }
    // The read buffer follows the same rule: its default, GL_BACK or GL_FRONT, must name a
    // descriptor too, or the pixel paths would read through none.
    switch (ctx->state.readBuffer) {
    case GL_FRONT_LEFT:
    case GL_FRONT_RIGHT:
    case GL_FRONT:
        p.readBase = life.frontBufferDesc;
        break;
    case GL_BACK_LEFT:
    case GL_BACK_RIGHT:
    case GL_BACK:
        p.readBase = life.backBufferDesc;
        break;
    case GL_LEFT:
    case GL_RIGHT:
        p.readBase = life.doubleBuffered ? life.backBufferDesc : life.frontBufferDesc;
        break;
    default:
        break;
    }
    // Comes after the switch so that readBase already matches the new read buffer when the
    // register is written.
    if (isV3KXCore(life.chipType))
        __ZIRCAWriteReadBufferRegister(ctx);
}

// Refreshes the coordinate generation of both units, then settles the texture in use for the
// active unit alone. The other unit keeps the texturingOn flag from the time it was active.
void __glPickTextureProcs(GLContextRecord* ctx)
{
    GLEnableFlags& e = ctx->state.enables;
    PipelineFields& p = ctx->pipe;
    const int32_t chip = ctx->life.chipType;

    for (int32_t unit = 0; unit < 2; ++unit) {
        const TextureUnitEnables& u = e.textureUnits[unit];
        TexGenProc proc = &__glTexGenNone;
        const uint32_t modeS = __glUnitTexGenMode(ctx, unit, 0);
        // A dedicated procedure needs S and T generated with the same mode and R and Q off. S and
        // T both GL_EYE_LINEAR take the eye-linear one. If S is eye-linear and T object-linear, or
        // R is on too, the mixed procedure runs.
        if (u.genS && u.genT && !u.genR && !u.genQ && modeS == __glUnitTexGenMode(ctx, unit, 1)) {
            if (modeS == GL_EYE_LINEAR)
                proc = &__glTexGenEyeLinear;
            if (modeS == GL_OBJECT_LINEAR)
                proc = &__glTexGenObjectLinear;
            if (modeS == GL_SPHERE_MAP)
                proc = &__glTexGenSphereMap;
        } else if (u.genS || u.genT || u.genR || u.genQ) {
            proc = &__glTexGenMixed;
        }
        ctx->procs.texGenProcs[unit] = proc;
    }

    TextureUnitEnables& active = ctx->state.activeTextureEnables != nullptr
                                     ? *ctx->state.activeTextureEnables
                                     : e.textureUnits[0];
    // What the active unit drew with until now (the pipeline's copy may be another unit's).
    const uint32_t rememberedTarget = ctx->tex.activeTextureUnit != nullptr
                                          ? ctx->tex.activeTextureUnit->targetInUse
                                          : p.targetInUse;
    // Cleared first, so that a missing or unready texture leaves null here. That null turns
    // texturingOn off below and the unit draws untextured.
    p.textureInUse = nullptr;
    p.targetInUse = 0;
    TextureObject* bound = nullptr;
    uint32_t target = 0;
    // When both targets are enabled the two-dimensional one wins, as GL requires.
    if (active.texture2D) {
        target = GL_TEXTURE_2D;
    } else if (active.texture1D) {
        target = GL_TEXTURE_1D;
    }
    if (target != 0)
        bound = __glLookupBoundTexObject(ctx, target);
    // State 0 keeps a texture out of use. State 2 passes, but marks a download as pending further
    // down.
    if (bound != nullptr && __glTextureDownloadState(bound) != 0) {
        p.textureInUse = bound;
        p.targetInUse = target;
    }
    // The unit keeps what it draws with, before the register writers below derive from it; a
    // unit beyond the chip's count never textures.
    if (TextureUnitState* unitState = ctx->tex.activeTextureUnit) {
        unitState->stateInUse = p.textureInUse != nullptr ? &p.textureInUse->state : nullptr;
        unitState->targetInUse = p.targetInUse;
    }
    // Unit 0 passes whatever the count says; higher units must lie below textureUnitCount.
    const bool unitDraws =
        ctx->tex.activeTextureIndex == 0 || ctx->tex.activeTextureIndex < ctx->tex.textureUnitCount;
    active.texturingOn = (ctx->life.rgbaMode && p.textureInUse != nullptr && unitDraws) ? 1 : 0;
    if (p.textureInUse != nullptr) {
        if (__glTextureDownloadState(bound) == 2) {
            p.downloadPending[0] = 1;
            p.pendingTexture = bound;
        }

        // Which triangle set-up the filters need, and whether a mipmapped download waits.
        const uint8_t oldSplit = p.textureFilterSplit;
        uint32_t minFilter = 0, magFilter = 0;
        __glTextureFilters(bound, &minFilter, &magFilter);
        const bool filtersSplit = chip == ChipK2 && !isWin9x;
        const bool secondByte = chip == ChipK2 ? !isWin9x : (chip == ChipK3 || isV3KXCore(chip));
        // ChipK1 uses the split set-up whatever the filters are. On the chips with secondByte,
        // downloadPending[1] is not cleared here, so a mipmap download noted by an earlier call
        // stays noted.
        if (chip == ChipK1) {
            p.textureFilterSplit = 1;
            p.downloadPending[1] = 0;
        } else {
            p.textureFilterSplit = 0;
            if (!secondByte)
                p.downloadPending[1] = 0;
        }
        // Two plain filters split only when they differ: GL_LINEAR for both gives 0, and GL_LINEAR
        // with GL_NEAREST gives 1. A mipmap filter splits whenever mipmaps are allowed.
        if (filtersSplit) {
            if (mipmapFilter(minFilter) && !driverOptions.disableMipMaps)
                p.textureFilterSplit = 1;
            else
                p.textureFilterSplit = minFilter != magFilter ? 1 : 0;
        }
        // The byte tells the kernel that a whole mipmap chain waits: a texture with levels
        // missing has none, whatever its filter asks for.
        if (secondByte && !driverOptions.disableMipMaps && __glTextureDownloadState(bound) == 2 &&
            mipmapFilter(minFilter))
            p.downloadPending[1] |= bound->state.mipmapComplete;
        // Compares with the value saved before the reset above. Entering the split form reloads
        // all the texture registers; leaving it rewrites just the base address, and only for a
        // texture in download state 1.
        if (chip == ChipK2 && p.textureFilterSplit != oldSplit) {
            if (p.textureFilterSplit)
                __ZIRCAReloadTextureRegisters(ctx);
            else if (__glTextureDownloadState(bound) == 1)
                __ZIRCAWriteTextureBaseAddress(ctx, __glTextureLevel0Address(bound));
        }

        if (p.targetInUse != rememberedTarget) {
            // A switch between the targets brings the size and format of the other texture.
            __glRestoreTextureInUse(ctx);
            __ZIRCAReloadTextureRegisters(ctx);
        }
        // The environment mode depends on the texture's component count on this chip. The last
        // count is remembered so that the register is rewritten only when it changes.
        if (chip == ChipK3) {
            const uint32_t components = __glTextureLevel0Components(bound);
            if (components != p.lastTextureComponents) {
                __ZIRCAWriteTextureEnvMode(ctx);
                p.lastTextureComponents = components;
            }
        }
    }

    // Set outside the test for a texture in use, so that turning a unit off clears its bit too. It
    // must follow the update of active.texturingOn.
    p.modeWord = setBits(p.modeWord, 0x4, e.textureUnits[0].texturingOn != 0);
    p.modeWord = setBits(p.modeWord, 0x8, e.textureUnits[1].texturingOn != 0);
    if (driverOptions.orbexPresent == 1)
        __ZIRCAOrbexCheckTextureInUse(ctx);
}

void __glPickFogProcs(GLContextRecord* ctx)
{
    ctx->procs.fogFactorProc = &__glFogFactor;
    ctx->procs.fogBlendProc = &__glFogColorByFactor;
    // This value holds only until __glPickRenderProcs runs, which installs __glComputeFogFactor in
    // the same slot on the paths without the coprocessor.
    ctx->procs.fogDistanceProc = &__glFogColorByDistance;
}

void __glPickClipProcs(GLContextRecord* ctx)
{
    ctx->procs.stdLineProc = &__glClipLine;
    ctx->procs.stdClipTriangleProc = &__glClipTriangleStd;
}

void __glPickPointProcs(GLContextRecord* ctx)
{
    ProcedureSlots& procs = ctx->procs;
    procs.stdPointVertexProcs[0] = &__glStdPointVertex2;
    procs.stdPointVertexProcs[1] = &__glStdPointVertex3;
    procs.stdPointVertexProcs[2] = &__glStdPointVertex4;
    // Feedback and selection replace the point procedure. In GL_RENDER mode the slot is left as it
    // is, because the renderer choice fills it.
    if (ctx->state.renderMode == GL_FEEDBACK)
        procs.pointProc = &__glFeedbackPoint;
    if (ctx->state.renderMode == GL_SELECT)
        procs.pointProc = &__glSelectPoint;
}

void __glPickLineProc(GLContextRecord* ctx)
{
    if (ctx->state.renderMode == GL_FEEDBACK)
        ctx->procs.lineSegmentProc = &__glFeedbackLine;
    if (ctx->state.renderMode == GL_SELECT)
        ctx->procs.lineSegmentProc = &__glSelectLine;
}

// Later assignments override earlier ones: the facet-normal front face beats polygon offset, and
// offset beats the choice by polygon mode and shading. Feedback and selection return early and
// also close the batch path, since no primitive is to be rasterised.
void __glPickTriangleProc(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    StdTriangleProc& slot = ctx->procs.stdTriangleProc;
    ctx->pipe.batchPathAllowed = 1;
    if (s.renderMode == GL_FEEDBACK || s.renderMode == GL_SELECT) {
        slot = s.renderMode == GL_FEEDBACK ? &__glFeedbackTriangle : &__glSelectTriangle;
        ctx->pipe.batchPathAllowed = 0;
        return;
    }
    const uint32_t front = s.polygonModeFront, back = s.polygonModeBack;
    if (front != back || front == GL_POINT || front == GL_LINE)
        slot = &__glDrawTriangle_PolygonMode;
    else
        slot = s.shadeModel == GL_SMOOTH ? &__glDrawTriangle_Smooth : &__glDrawTriangle_Flat;
    const GLEnableFlags& e = s.enables;
    // Any of the three offset enables is enough, whatever the polygon modes are, so the chosen
    // procedure must itself cope with an offset that does not apply to its mode.
    if (e.polygonOffsetPoint || e.polygonOffsetLine || e.polygonOffsetFill)
        slot = &__glDrawTriangle_Offset;
    if (s.frontFaceMode == facetNormalFrontFace)
        slot = &__glDrawTriangle_FacetNormal;
}

void __glPickPixelProcs(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    ProcedureSlots& procs = ctx->procs;
    const GLStateFields& s = ctx->state;
    const bool orbex = driverOptions.orbexPresent == 1;
    const int32_t chip = ctx->life.chipType;

    const PixelTransferState t = __glPixelTransferState(ctx);
    p.colorTransferIdentity = t.colorIdentity;
    p.indexTransferIdentity = t.indexIdentity;
    p.depthTransferIdentity = t.depthIdentity;
    p.stencilTransferIdentity = t.stencilIdentity;

    procs.readPixelsHook = &__ZIRCAReadPixels;
    CopyPixelsHook generic = orbex ? &__ZIRCAOrbexCopyPixelsPerPixel : &__glCopyPixelsGeneric;
    if (orbex) {
        procs.bitmapHook = &__ZIRCAOrbexDrawBitmap;
        procs.drawPixelsHook = &__ZIRCAOrbexDrawPixels;
    } else {
        procs.bitmapHook = &__ZIRCADrawBitmap;
        procs.drawPixelsHook = &__ZIRCADrawPixels;
    }
    procs.copyPixelsHook = generic;
    // The fast copies move pixels unchanged, so they need a zoom of 1 and identity transfers. The
    // tests after this one can still withdraw the choice.
    if (t.zoomX == 1.0f && t.zoomY == 1.0f && t.colorIdentity && t.indexIdentity &&
        t.depthIdentity && t.stencilIdentity) {
        if (isV3KXCore(chip))
            procs.copyPixelsHook = &__ZIRCAV3KXCopyPixels;
        else
            procs.copyPixelsHook = orbex ? &__ZIRCAOrbexCopyPixels : &__ZIRCACopyPixels;
    }
    // GL_ONE with GL_ZERO replaces the destination, which is the same as no blending, so it does
    // not cost the fast copy.
    const bool plainBlend = s.blendSrcFactor == GL_ONE && s.blendDstFactor == GL_ZERO;
    if ((s.enables.blend && !plainBlend) || s.enables.fog)
        procs.copyPixelsHook = generic;
    // Stands last because it overrides every choice above for drawing and copying on these two
    // chips.
    if ((chip == ChipVestrane || chip == ChipVestrane2) && s.enables.alphaTest) {
        procs.drawPixelsHook = &__glDrawPixelsGeneric;
        procs.copyPixelsHook = &__glCopyPixelsGeneric;
    }
}

void __glPickPipeline(GLContextRecord* ctx)
{
    if (driverOptions.setupEngineInUse != 1) {
        __glPickStagesHost(ctx);
        __glPickLineStagesHost(ctx);
    } else {
        __glPickStagesVindo(ctx);
        __glPickLineStagesVindo(ctx);
    }
}

// Needs polygonModeNotFill to be current, which __glPickRenderProcs sees to before it calls the
// pipeline picker. The slots get defaults first and the tests then replace some of them.
void __glPickStagesHost(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    ProcedureSlots& procs = ctx->procs;
    const GLStateFields& s = ctx->state;
    p.templatesAllowed = 0;
    p.unclippedSkipAllowed = 0;
    procs.transformStageProc = &__glTransformStage;
    procs.userClipStageProc = &__glUserClipStage;
    procs.windowStageProc = &__glWindowYToFixed;
    procs.preStageProc = &emptyStage;
    // The host path never takes its facing from a stage of its own.
    procs.facingStageProc = &emptyStage;
    setBatchFlags(ctx);

    if (p.polygonModeNotFill) {
        procs.windowStageProc = &__glWindowXYToFixed;
        const bool lineMode = lineModeCase(ctx);
        if (lineMode)
            procs.preStageProc = &__glPickPolygonModeRender;
        // The polygon-mode cull stage is used when neither side fills, or when the faces that
        // survive culling are all drawn as lines. Front GL_FILL with back GL_LINE and no culling
        // keeps the ordinary stage.
        const bool noFill = s.polygonModeFront != GL_FILL && s.polygonModeBack != GL_FILL;
        procs.cullStageProc =
            (noFill || lineMode) ? &__glCullTrianglesPolygonMode : &__glCullTriangles;
    } else {
        // The one-sided stage does not sort triangles by facing, so it is allowed only when
        // neither culling nor a two-sided model needs to know it.
        procs.cullStageProc = (!s.enables.cullFace && !twoSidedModel(ctx))
                                  ? &__glCullTrianglesOneSided
                                  : &__glCullTriangles;
    }

    const bool offsetRender =
        twoSidedModel(ctx) || p.polygonModeNotFill || p.polygonOffsetOn || p.batchNeedsLod;
    installRender(ctx, offsetRender ? &__glRenderTriangleBatchOffset : &__glRenderTriangleBatch);
    if (s.enables.clipPlaneEnables == 0)
        procs.userClipStageProc = &noUserClip;
    p.clampLitColours = 1;
    __glPickLightingProcs(ctx);
    p.packedLineFastPathOk = 0;
    p.packedLitStripFastPathOk = 0;
}

// Starts with both shortcuts allowed and withdraws them as the state demands. Code added here must
// not set them back to 1 after a test has cleared them.
void __glPickStagesVindo(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    ProcedureSlots& procs = ctx->procs;
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    p.unclippedSkipAllowed = 1;
    p.templatesAllowed = 1;
    setBatchFlags(ctx);
    procs.transformStageProc = &__glTransformStage;
    procs.userClipStageProc = &__glUserClipStage;
    procs.preStageProc = &emptyStage;
    procs.windowStageProc = &emptyStage;
    procs.facingStageProc = &emptyStage;

    // Tested first: textured triangles set up on the host take this form even if a polygon mode is
    // not GL_FILL.
    if (p.hostTexturedTriangles) {
        procs.windowStageProc = &__glWindowYToFixed;
        procs.cullStageProc = &__glCullTriangles;
        procs.preStageProc = &__glPickOffsetRender;
        p.unclippedSkipAllowed = 0;
        p.templatesAllowed = 0;
    } else if (p.polygonModeNotFill) {
        p.unclippedSkipAllowed = 0;
        p.templatesAllowed = 0;
        procs.preStageProc = &__glPickOffsetRender;
        procs.windowStageProc = &__glWindowXYToFixed;
        const bool lineMode = lineModeCase(ctx);
        if (lineMode)
            procs.preStageProc = &__glPickPolygonModeRender;
        const bool aModeFills = s.polygonModeFront == GL_FILL || s.polygonModeBack == GL_FILL;
        procs.cullStageProc =
            (aModeFills && !lineMode) ? &__glCullTriangles : &__glCullTrianglesPolygonMode;
    } else if (e.cullFace || twoSidedModel(ctx)) {
        p.unclippedSkipAllowed = 0;
        procs.cullStageProc = &__glCullTrianglesGuardBand;
    } else {
        procs.cullStageProc = &__glCullTrianglesGuardBandOneSided;
    }

    // Must come after the cull stage has been chosen, because it replaces that choice. With filled
    // polygons, no culling and a one-sided model the facing changes nothing, so the extra stage is
    // left out.
    if (s.frontFaceMode == facetNormalFrontFace &&
        (p.polygonModeNotFill || e.cullFace || twoSidedModel(ctx))) {
        procs.facingStageProc = &__glFacetNormalFacing;
        procs.cullStageProc = &__glCullTrianglesFacet;
    }
    if (e.clipPlaneEnables == 0)
        procs.userClipStageProc = &noUserClip;
    if (p.polygonOffsetOn || p.batchNeedsLod) {
        p.unclippedSkipAllowed = 0;
        p.templatesAllowed = 0;
    }
    p.clampLitColours = (p.hostTexturedTriangles || p.hostLinePath) ? 1 : 0;
    // Must run before the fast-path test below, which compares procs.lightingProc with the
    // one-infinite-light procedure. It can also clear unclippedSkipAllowed.
    __glPickLightingProcs(ctx);

    const bool untexturedUnfogged = !e.fog && !anyUnitOn(ctx);
    p.packedLitStripFastPathOk =
        (e.lighting && untexturedUnfogged && !p.polygonModeNotFill && !e.cullFace && !e.normalize &&
         s.shadeModel == GL_SMOOTH && procs.lightingProc == &__glLightBatchOneInfinite &&
         !p.alphaNeeded && !p.polygonOffsetOn)
            ? 1
            : 0;
    p.packedLineFastPathOk =
        (!e.lighting && untexturedUnfogged && s.shadeModel == GL_SMOOTH && s.lineWidthInteger == 1)
            ? 1
            : 0;
}

void __glPickLightingProcs(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    ProcedureSlots& procs = ctx->procs;
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    const bool texturing = anyUnitOn(ctx);

    if (!e.fog && !e.lighting && !texturing) {
        procs.lightingNeedStageProc = &emptyStage;
        procs.lightingStageProc = &emptyStage;
        procs.lightingProc = &noLighting;
    } else {
        const bool twoSided = twoSidedModel(ctx);
        // A flat triangle takes its colour from one vertex, so marking can be narrow. Fog,
        // texturing and unfilled polygons need more of the vertices and use the full marking.
        if (s.shadeModel == GL_FLAT && !e.fog && !p.polygonModeNotFill && !texturing) {
            procs.lightingNeedStageProc =
                twoSided ? &__glMarkFlatForLightingTwoSided : &__glMarkFlatForLighting;
            p.unclippedSkipAllowed = 0;
        } else {
            procs.lightingNeedStageProc =
                twoSided ? &__glMarkTrianglesForLightingTwoSided : &__glMarkTrianglesForLighting;
        }
        procs.lightingStageProc = &__glLightingStage;
        if (twoSided)
            p.unclippedSkipAllowed = 0;
        procs.lightingProc = chooseLightingProc(ctx);
    }

    MatrixStateFields& m = ctx->state.matrices;
    for (int32_t unit = 0; unit < matrixTextureUnits; ++unit) {
        if (!texturing) {
            m.texCoordsProcessed[unit] = 0;
            continue;
        }
        const TextureMatrixStack& stack = m.textureMatrixStacks[unit];
        // Identity is recognised by the transform procedure the matrix carries, not by comparing
        // its elements, and a stack without a current matrix counts as identity. Coordinates pass
        // unprocessed only if no generation is set either, so texGenProcs must already be up to
        // date.
        const bool identity = stack.current == nullptr ||
                              stack.current->matrix.pointTransform4 == &__glTransformPoint4Identity;
        m.texCoordsProcessed[unit] =
            (identity && ctx->procs.texGenProcs[unit] == &__glTexGenNone) ? 0 : 1;
    }

    if (e.lighting && (e.colorMaterial || p.alphaNeeded))
        __glClearGreyLighting(ctx);
}
