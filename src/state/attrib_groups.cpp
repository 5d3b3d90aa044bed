// The twenty attribute groups as one table, in the order a pop restores them: what each saves into
// a stack entry, what it writes back, and what must be brought in line with the restored values
// (the chip registers it owns at once; the pickers, the clip and the lighting update afterwards,
// once for all groups). glPopAttrib and the copy between contexts share the table; where the copy
// differs from a pop, the row asks how it is being restored.
#include "state/attrib_groups.h"

#include <cstring>

#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/chip_traits.h"
#include "hw/register_writers.h"
#include "lists/list_state.h"
#include "pixel/pixel_maps.h"
#include "raster/point_size.h"
#include "state/attrib_stack.h"
#include "state/lighting.h"
#include "state/matrix_math.h"
#include "state/matrix_stacks.h"
#include "state/raster_state.h"
#include "state/state_calls.h"
#include "texture/texture_state.h"

namespace {

// The option must equal exactly 1; with any other value the restore routines leave out their
// coprocessor writes and touch only the context and the chip.
bool orbex() { return driverOptions.orbexPresent == 1; }

// False means a copy, where the values come from another context and copyInto runs the pickers,
// the lighting update and a register derive and load of its own afterwards. Rows that differ
// between the two cases branch on this.
bool isPop(RestoreMode how) { return how == RestoreMode::Pop; }

// Both arguments deduce the same T, array length included, so two arrays of different length do
// not compile. The bytes are copied raw: T must be trivially copyable and the two objects must not
// overlap.
template <typename T>
void copyArray(T& dst, const T& src)
{
    // An array passed by reference does not decay to a pointer, so sizeof(T) is the size of the
    // whole array: a float[4] copies 16 bytes.
    memcpy(&dst, &src, sizeof(T));
}

// ---- current ----
void saveCurrent(const GLContextRecord* ctx, AttribStackEntry& e)
{
    // On the coprocessor path the context's fields may be behind the newest values, so
    // glPushAttrib and copyInto call readBackFromCoprocessor before this runs. Saving without that
    // step would store old values.
    CurrentAttribs& a = e.current;
    const GLStateFields& s = ctx->state;
    const PipelineFields& p = ctx->pipe;
    copyArray(a.color, s.currentColor);
    a.index = s.currentIndex;
    copyArray(a.requestedColor, s.requestedColor);
    a.requestedIndex = s.requestedIndex;
    copyArray(a.normal, p.currentNormal);
    copyArray(a.texCoord, p.currentTexCoord);
    a.edgeFlag = p.currentEdgeFlag;
    a.vertexEdgeFlag = p.vertexEdgeFlag;
    // The whole vertex record is taken, its colour pointer and validate procedure included. Both
    // belong to the context that was saved, which is why restoreCurrent replaces them after
    // assigning the record.
    a.raster = p.rasterVertex;
    a.rasterValid = p.rasterPositionValid;
}

uint32_t restoreCurrent(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    const CurrentAttribs& a = e.current;
    GLStateFields& s = ctx->state;
    PipelineFields& p = ctx->pipe;
    copyArray(s.currentColor, a.color);
    s.currentIndex = a.index;
    copyArray(s.requestedColor, a.requestedColor);
    s.requestedIndex = a.requestedIndex;
    copyArray(p.currentNormal, a.normal);
    copyArray(p.currentTexCoord, a.texCoord);
    p.currentEdgeFlag = a.edgeFlag;
    p.vertexEdgeFlag = a.vertexEdgeFlag;
    // The raster record's colour pointer names its own front colour, in this context.
    VertexRecord& r = p.rasterVertex;
    // Fetched before the assignment below overwrites the record. After a copy the saved procedure
    // is the one the source context had, so the destination's own has to be carried across.
    const ValidateVertexProc validate = r.validate;
    r = a.raster;
    r.color = r.frontColor;
    r.validate = validate;
    p.rasterPositionValid = a.rasterValid;
    // The coordinate pointers name this context's own unit entries, which kept their places.
    if (orbex())
        __ZIRCAOrbexWriteCurrentState(ctx);
    // Pick is not asked for, so a pop of this group alone runs the texture picker and no pick-all.
    // resendToCoprocessor does nothing for TexturePick either, which is why the current values are
    // sent to the coprocessor here and not left for later.
    return Derive::TexturePick;
}

// ---- point ----
void savePoint(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const GLStateFields& s = ctx->state;
    // The values fill PointAttribs by position, so their order must match the order of its
    // members. Swapping two of the same type would still compile and would restore them crosswise.
    // The line, polygon, depth, stencil, scissor and hint groups are saved the same way.
    e.point = PointAttribs{s.pointSizeRequested, s.pointSizeEffective, s.pointSizeInteger,
                           s.enables.pointSmooth};
}

uint32_t restorePoint(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    GLStateFields& s = ctx->state;
    s.pointSizeRequested = e.point.requested;
    s.pointSizeEffective = e.point.effective;
    s.pointSizeInteger = e.point.integer;
    s.enables.pointSmooth = e.point.smooth;
    // The call is given nothing but the context, so the sizes and the smooth flag must already be
    // in the state when it runs.
    __ZIRCASetupPointSize(ctx);
    return Derive::Pick;
}

// ---- line ----
void saveLine(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const GLStateFields& s = ctx->state;
    // The smooth flag and the requested smooth flag are separate fields, as are the requested,
    // effective and integer widths. All are stored, so a restore puts back each one without
    // working it out from another.
    e.line =
        LineAttribs{s.lineWidthRequested,         s.lineWidthEffective,  s.lineWidthInteger,
                    s.lineStippleFactor,          s.lineStipplePattern,  s.lineEndPoints,
                    s.enables.lineSmooth,         s.enables.lineStipple, s.enables.textureAALines,
                    s.enables.lineSmoothRequested};
}

uint32_t restoreLine(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode how)
{
    GLStateFields& s = ctx->state;
    const LineAttribs& a = e.line;
    s.lineWidthRequested = a.requested;
    s.lineWidthEffective = a.effective;
    s.lineWidthInteger = a.integer;
    s.lineStippleFactor = a.stippleFactor;
    s.lineStipplePattern = a.stipplePattern;
    s.lineEndPoints = a.endPoints;
    s.enables.lineSmooth = a.smooth;
    s.enables.lineStipple = a.stipple;
    s.enables.textureAALines = a.textureAALines;
    s.enables.lineSmoothRequested = a.smoothRequested;
    // Factor and pattern are read back from the state just written, so this has to follow the
    // assignments above.
    __ZIRCAWriteLineStipple(ctx, s.lineStippleFactor, s.lineStipplePattern);
    // A copy skips this step; copyInto finishes with __ZIRCADeriveRegisters and
    // __ZIRCALoadRegisters on the destination once its groups are in.
    if (isPop(how))
        __glDeriveLineWidthState(ctx);
    return Derive::Pick;
}

// ---- polygon ----
void savePolygon(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& en = s.enables;
    // Seven values come from the state and six from the enable flags. Note that polygonOffsetUnits
    // and polygonOffsetUnit are two different fields standing side by side; exchanging them here
    // would put each into the other on restore.
    e.polygon = PolygonAttribs{s.polygonModeFront,  s.polygonModeBack,     s.cullFaceMode,
                               s.frontFaceMode,     s.polygonOffsetFactor, s.polygonOffsetUnits,
                               s.polygonOffsetUnit, en.polygonSmooth,      en.polygonStipple,
                               en.cullFace,         en.polygonOffsetPoint, en.polygonOffsetLine,
                               en.polygonOffsetFill};
}

uint32_t restorePolygon(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    GLStateFields& s = ctx->state;
    GLEnableFlags& en = s.enables;
    const PolygonAttribs& a = e.polygon;
    s.polygonModeFront = a.modeFront;
    s.polygonModeBack = a.modeBack;
    s.cullFaceMode = a.cullFaceMode;
    s.frontFaceMode = a.frontFaceMode;
    s.polygonOffsetFactor = a.offsetFactor;
    s.polygonOffsetUnits = a.offsetUnits;
    s.polygonOffsetUnit = a.offsetUnit;
    en.polygonSmooth = a.smooth;
    en.polygonStipple = a.stipple;
    en.cullFace = a.cullFace;
    en.polygonOffsetPoint = a.offsetPoint;
    en.polygonOffsetLine = a.offsetLine;
    en.polygonOffsetFill = a.offsetFill;
    // Factor, units and the three offset switches are all in place by now, so the coprocessor is
    // sent one consistent set.
    if (orbex())
        __ZIRCAOrbexWritePolygonOffset(ctx);
    return Derive::Pick;
}

// ---- polygon stipple ----
void saveStipple(const GLContextRecord* ctx, AttribStackEntry& e)
{
    // The 32 rows of bytes are all that is saved. The packed words are derived from them and are
    // built again on restore.
    copyArray(e.polygonStipple, ctx->state.polygonStipple);
}

uint32_t restoreStipple(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    copyArray(ctx->state.polygonStipple, e.polygonStipple);
    // Must follow the copy: it packs the rows from the context's state and then writes the chip,
    // so running it first would send the previous pattern.
    __glPackPolygonStipple(ctx);
    // The group holds the pattern alone; the switch that turns stippling on belongs to the polygon
    // and enable groups. A pop of this bit by itself therefore runs no picker.
    return 0;
}

// ---- pixel mode ----
void savePixelMode(const GLContextRecord* ctx, AttribStackEntry& e)
{
    __glSavePixelMode(ctx, &e.pixelMode);
    // The read buffer has a field of its own in the entry, beside the block that __glSavePixelMode
    // fills, so save and restore must each handle it separately.
    e.readBuffer = ctx->state.readBuffer;
}

uint32_t restorePixelMode(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    __glRestorePixelMode(ctx, &e.pixelMode);
    ctx->state.readBuffer = e.readBuffer;
    return Derive::Pick;
}

// ---- lighting ----
void saveLighting(const GLContextRecord* ctx, AttribStackEntry& e)
{
    LightingAttribs& a = e.lighting;
    const GLStateFields& s = ctx->state;
    const LightingFields& l = s.lighting;
    a.model = l.lightModel;
    // The struct copy takes the sseCopy pointer along but not the memory it points to.
    // restoreMaterial throws that saved pointer away again.
    a.front = l.frontMaterial;
    a.back = l.backMaterial;
    // Only the light states are stored; the spot directions in lightDerived are left out, and
    // restoreLighting normalizes them again from the restored states.
    copyArray(a.lights, l.lightStates);
    a.shadeModel = s.shadeModel;
    a.colorMaterialFace = l.colorMaterialFace;
    a.colorMaterialMode = l.colorMaterialMode;
    a.lighting = s.enables.lighting;
    a.colorMaterial = s.enables.colorMaterial;
    copyArray(a.lightEnables, s.enables.lights);
}

// A material's values, with the context's own SSE copy kept.
void restoreMaterial(MaterialState& dst, const MaterialState& src)
{
    // Held aside because the struct assignment overwrites it. Without this a copy would leave the
    // destination pointing into memory that belongs to the source context.
    float* const own = dst.sseCopy;
    dst = src;
    dst.sseCopy = own;
}

uint32_t restoreLighting(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    const LightingAttribs& a = e.lighting;
    GLStateFields& s = ctx->state;
    LightingFields& l = s.lighting;
    l.lightModel = a.model;
    restoreMaterial(l.frontMaterial, a.front);
    restoreMaterial(l.backMaterial, a.back);
    // Has to come before the loop below, which reads the eye-space spot direction of each light
    // out of these states.
    copyArray(l.lightStates, a.lights);
    s.shadeModel = a.shadeModel;
    l.colorMaterialFace = a.colorMaterialFace;
    l.colorMaterialMode = a.colorMaterialMode;
    s.enables.lighting = a.lighting;
    s.enables.colorMaterial = a.colorMaterial;
    copyArray(s.enables.lights, a.lightEnables);
    // The derived spot directions belong to the restored eye-space directions.
    for (int32_t i = 0; i < maxLights; ++i)
        __glNormalize(l.lightStates[i].eyeSpotDirection, l.lightDerived[i].spotDirection);
    // Face, mode and the colour material switch are all restored above, and both materials hold
    // their final values before the copies are refreshed on the next line.
    __glPickColorMaterialProc(ctx);
    __glRefreshMaterialCopies(ctx);
    // The restored materials are newer than what colour material left in the coprocessor.
    if (orbex())
        ctx->orbex.orbexMaterialsStale = 0;
    // Lights makes resendToCoprocessor upload the lights and, after the other uploads, run the
    // lighting balance. On a pop it also triggers __glUpdateLightingState as the last step.
    return Derive::Lights | Derive::Pick;
}

// ---- fog ----
void saveFog(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const FogState& f = ctx->state.fogState;
    FogAttribs& a = e.fog;
    a.mode = f.mode;
    copyArray(a.color, f.color);
    a.density = f.density;
    a.start = f.start;
    a.end = f.end;
    a.index = f.index;
    // Stored together with start and end, so a restore brings the three back as a matching set
    // with no new division.
    a.invRange = f.invRange;
    a.enabled = ctx->state.enables.fog;
}

uint32_t restoreFog(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    FogState& f = ctx->state.fogState;
    const FogAttribs& a = e.fog;
    f.mode = a.mode;
    copyArray(f.color, a.color);
    f.density = a.density;
    f.start = a.start;
    f.end = a.end;
    f.index = a.index;
    f.invRange = a.invRange;
    ctx->state.enables.fog = a.enabled;
    __ZIRCAWriteFogIndex(ctx, f.index);
    __ZIRCAWriteFogColor(ctx, f.color);
    // Sent after start, end and invRange are back in the state, since the call receives only the
    // context.
    if (orbex())
        __ZIRCAOrbexWriteFogRange(ctx);
    return Derive::Pick;
}

// ---- depth ----
void saveDepth(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const GLStateFields& s = ctx->state;
    e.depth =
        DepthAttribs{s.depthFunc, s.clearDepthValue, s.depthWriteEnabled, s.enables.depthTest};
}

uint32_t restoreDepth(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode how)
{
    GLStateFields& s = ctx->state;
    s.depthFunc = e.depth.func;
    s.clearDepthValue = e.depth.clear;
    s.depthWriteEnabled = e.depth.writeMask;
    // With the Softimage support switch a copy leaves the destination's depth test alone.
    if (isPop(how) || driverOptions.supportSoftimage == 0)
        s.enables.depthTest = e.depth.test;
    // The function and the write mask go to the chip at once. The clear value is merely stored,
    // and the test switch is followed up through the Pick ask.
    __ZIRCAWriteDepthFunc(ctx, s.depthFunc);
    __ZIRCAWriteDepthMask(ctx, s.depthWriteEnabled);
    return Derive::Pick;
}

// ---- accumulation ----
void saveAccum(const GLContextRecord* ctx, AttribStackEntry& e)
{
    copyArray(e.accumClear, ctx->state.accumClearValue);
}

uint32_t restoreAccum(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    copyArray(ctx->state.accumClearValue, e.accumClear);
    // Nothing is written to the chip for the clear value; the group just asks for the pick-all.
    return Derive::Pick;
}

// ---- stencil ----
void saveStencil(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const GLStateFields& s = ctx->state;
    // Nine values by position: function, reference and value mask, the three operations, then
    // write mask, clear value and the test switch.
    e.stencil = StencilAttribs{s.stencilFunc,      s.stencilRef,         s.stencilValueMask,
                               s.stencilFailOp,    s.stencilDepthFailOp, s.stencilDepthPassOp,
                               s.stencilWriteMask, s.clearStencilValue,  s.enables.stencilTest};
}

uint32_t restoreStencil(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    GLStateFields& s = ctx->state;
    const StencilAttribs& a = e.stencil;
    s.stencilFunc = a.func;
    s.stencilRef = a.ref;
    s.stencilValueMask = a.valueMask;
    s.stencilFailOp = a.failOp;
    s.stencilDepthFailOp = a.depthFailOp;
    s.stencilDepthPassOp = a.depthPassOp;
    s.stencilWriteMask = a.writeMask;
    s.clearStencilValue = a.clear;
    s.enables.stencilTest = a.test;
    // The three writers take their arguments from the state, so they stand after the last
    // assignment. The clear value has no register write here.
    __ZIRCAWriteStencilFunc(ctx, s.stencilFunc, s.stencilRef, s.stencilValueMask);
    __ZIRCAWriteStencilOp(ctx, s.stencilFailOp, s.stencilDepthFailOp, s.stencilDepthPassOp);
    __ZIRCAWriteStencilMask(ctx, s.stencilWriteMask);
    return Derive::Pick;
}

// ---- viewport ----
void saveViewport(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const MatrixStateFields& m = ctx->state.matrices;
    copyArray(e.viewport.viewport, m.viewport);
    copyArray(e.viewport.depthRange, m.depthRange);
    // The derived transform is saved with the viewport and depth range it belongs to, and the
    // restore puts it back before calling __glUpdateViewportTransform.
    e.viewport.transform = m.viewportTransform;
}

uint32_t restoreViewport(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    MatrixStateFields& m = ctx->state.matrices;
    copyArray(m.viewport, e.viewport.viewport);
    copyArray(m.depthRange, e.viewport.depthRange);
    m.viewportTransform = e.viewport.transform;
    // Also whether the viewport is the whole window again.
    __glUpdateViewportTransform(ctx);
    // Clip also makes resendToCoprocessor call glViewport_Orbex with the restored rectangle, each
    // float saturated to an integer, so the viewport must be in the state before this returns.
    return Derive::Clip | Derive::Pick;
}

// ---- scissor ----
void saveScissor(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const ScissorRect& r = ctx->state.scissorRect;
    e.scissor = ScissorAttribs{r.x, r.y, r.width, r.height, ctx->state.enables.scissorTest};
}

uint32_t restoreScissor(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    const ScissorAttribs& a = e.scissor;
    ctx->state.scissorRect = ScissorRect{a.x, a.y, a.width, a.height};
    ctx->state.enables.scissorTest = a.test;
    // No clip work is done here. A pop of viewport and scissor together gets 4 | 1 = 5 from both
    // rows, and the combined value is still 5, so the scissor box and window clip are computed
    // once.
    return Derive::Clip | Derive::Pick;
}

// ---- transform ----
void saveTransform(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const MatrixStateFields& m = ctx->state.matrices;
    // Only the matrix mode is taken, not the matrices or their stacks.
    e.transform.matrixMode = m.matrixMode;
    copyArray(e.transform.clipPlanes, m.clipPlanes);
    e.transform.normalize = ctx->state.enables.normalize;
    e.transform.clipPlaneEnables = ctx->state.enables.clipPlaneEnables;
}

uint32_t restoreTransform(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    MatrixStateFields& m = ctx->state.matrices;
    m.matrixMode = e.transform.matrixMode;
    copyArray(m.clipPlanes, e.transform.clipPlanes);
    ctx->state.enables.normalize = e.transform.normalize;
    ctx->state.enables.clipPlaneEnables = e.transform.clipPlaneEnables;
    __glUpdateViewportTransform(ctx);
    if (orbex())
        __ZIRCAOrbexWriteClipPlanes(ctx);
    // This is the one group that asks for everything: 2 | 4 | 8 | 1 = 15.
    return Derive::TexturePick | Derive::Clip | Derive::Lights | Derive::Pick;
}

// ---- enable ----
void saveEnables(const GLContextRecord* ctx, AttribStackEntry& e)
{
    // The struct holds every switch, including those other groups store for themselves and the
    // client array flags. When one push names both this group and such a group, the two copies
    // were taken at the same moment and agree.
    e.enables = ctx->state.enables;
}

uint32_t restoreEnables(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode how)
{
    GLEnableFlags& en = ctx->state.enables;
    // Must be read before the assignment below replaces the flags, or the comparison at the end
    // would find no change.
    const uint8_t scissorBefore = en.scissorTest;
    // The restored array flags leave the interleaved fetcher stale.
    en = e.enables;
    ctx->pipe.interleavedFetchValid = 0;
    const int32_t chip = ctx->life.chipType;
    // The active unit's enable pointer names this context's own unit bytes, which kept their
    // places; the chip's alpha test follows the restored flag.
    if (isPop(how))
        __ZIRCAWriteAlphaTestEnable(ctx);
    if (hasAlphaRangeTest(chip))
        __ZIRCAWriteAlphaTestRegisters(ctx);
    const BoardRecord* board = ctx->life.boardRecord;
    // The null test stands before the flag test, so a context without a board record skips this
    // write instead of reading through a null pointer.
    if (chip == ChipK2 && board != nullptr && (board->boardFlags & BoardFlag::RegisterAdjust))
        __ZIRCAWritePolygonStippleSplit(ctx);
    // The return value lacks Clip, so a changed scissor switch is handled on the spot. If the
    // scissor group is popped too, its row ran earlier and already wrote the flag: with 1 current
    // and 0 saved, scissorBefore reads 0, nothing is done here, and that row's Clip ask does the
    // work.
    if (en.scissorTest != scissorBefore) {
        __glComputeScissorBox(ctx);
        __ZIRCAUpdateWindowClip(ctx);
    }
    return Derive::TexturePick | Derive::Lights | Derive::Pick;
}

// ---- colour buffer ----
void saveColorBuffer(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const GLStateFields& s = ctx->state;
    ColorBufferAttribs& a = e.colorBuffer;
    a.alphaFunc = s.alphaFunc;
    a.alphaRef = s.alphaRef;
    a.blendSrc = s.blendSrcFactor;
    a.blendDst = s.blendDstFactor;
    a.logicOp = s.logicOpMode;
    copyArray(a.clearColor, s.clearColor);
    a.clearIndex = s.clearIndexValue;
    copyArray(a.colorMask, s.colorWriteMask);
    a.indexMask = s.indexWriteMask;
    a.drawBuffer = s.drawBuffer;
    a.alphaTest = s.enables.alphaTest;
    a.blend = s.enables.blend;
    a.dither = s.enables.dither;
    a.logicOpEnabled = s.enables.logicOp;
}

uint32_t restoreColorBuffer(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode how)
{
    GLStateFields& s = ctx->state;
    ContextLife& life = ctx->life;
    const ColorBufferAttribs& a = e.colorBuffer;
    // This entry point takes no context and acts on the current one, so ctx must be current on
    // this thread. A pop works on the current context; copyInto makes the destination current
    // before restoring.
    glDrawBuffer(a.drawBuffer);
    s.alphaFunc = a.alphaFunc;
    s.alphaRef = a.alphaRef;
    s.blendSrcFactor = a.blendSrc;
    s.blendDstFactor = a.blendDst;
    s.logicOpMode = a.logicOp;
    copyArray(s.clearColor, a.clearColor);
    s.clearIndexValue = a.clearIndex;
    copyArray(s.colorWriteMask, a.colorMask);
    s.indexWriteMask = a.indexMask;
    s.enables.alphaTest = a.alphaTest;
    s.enables.blend = a.blend;
    s.enables.dither = a.dither;
    s.enables.logicOp = a.logicOpEnabled;

    // The clear values as the clears read them.
    if (life.colorIndexMode) {
        // Both buffer descriptions get the index, but the packed word below uses the front one's
        // scale: an index of 3 with a scale of 16 is packed as 48.
        life.frontColorDesc.clearIndex = s.clearIndexValue;
        life.backColorDesc.clearIndex = s.clearIndexValue;
        s.packedClearWord =
            ctx->procs.packIndexProc(s.clearIndexValue * life.frontColorDesc.indexScale);
    } else {
        const float* c = s.clearColor;
        // The packed word is not part of the entry; it is made again from the restored colour with
        // this context's own packing procedure.
        s.packedClearWord = ctx->procs.packColorProc(c[0], c[1], c[2], c[3]);
    }
    s.clearColorArmed = 1;

    // The chip's blend, logic op, alpha test and write masks follow.
    const int32_t chip = life.chipType;
    if (isNewerCore(chip))
        __ZIRCAV3KXWriteBlendFunc(ctx, s.blendSrcFactor, s.blendDstFactor);
    else
        __ZIRCAWriteBlendFunc(ctx, s.blendSrcFactor, s.blendDstFactor);
    __ZIRCAWriteLogicOp(ctx, s.logicOpMode);
    // Chips with a range test get a writer that reads function and reference from the context; the
    // others are passed both values. Either way the state must hold them first.
    if (hasAlphaRangeTest(chip))
        __ZIRCAWriteAlphaTestRegisters(ctx);
    else
        __ZIRCAWriteAlphaFunc(ctx, s.alphaFunc, s.alphaRef);
    const uint8_t* m = s.colorWriteMask;
    __ZIRCAWriteColorMaskRGBA(ctx, m[0], m[1], m[2], m[3]);
    // The index mask is stored in either mode but reaches the chip only when the context uses
    // colour indexes.
    if (life.colorIndexMode)
        __ZIRCAWriteIndexMaskCI(ctx, s.indexWriteMask);
    if (isPop(how))
        __ZIRCAWriteAlphaTestEnable(ctx);
    return Derive::Pick;
}

// ---- hints ----
void saveHints(const GLContextRecord* ctx, AttribStackEntry& e)
{
    const GLStateFields& s = ctx->state;
    e.hints = HintAttribs{s.perspectiveHint, s.pointSmoothHint, s.lineSmoothHint,
                          s.polygonSmoothHint, s.fogHint};
}

uint32_t restoreHints(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode how)
{
    GLStateFields& s = ctx->state;
    s.perspectiveHint = e.hints.perspective;
    s.pointSmoothHint = e.hints.pointSmooth;
    s.lineSmoothHint = e.hints.lineSmooth;
    s.polygonSmoothHint = e.hints.polygonSmooth;
    s.fogHint = e.hints.fog;
    const int32_t chip = ctx->life.chipType;
    if (chip == ChipVestrane || chip == ChipVestrane2)
        __ZIRCAWritePerspectiveHint(ctx);
    // A pop returns 2 | 1 = 3, a copy just 1. The copy loses nothing by it, because copyInto runs
    // the texture picker for any mask that names a group, whatever the rows asked for.
    return isPop(how) ? Derive::TexturePick | Derive::Pick : Derive::Pick;
}

// ---- evaluators ----
void saveEval(const GLContextRecord* ctx, AttribStackEntry& e)
{
    // Grids, map switches and the automatic normal switch are what this group holds; the control
    // points of the maps are not stored.
    const EvaluatorState& v = ctx->state.eval;
    e.eval.grid1 = v.grid1;
    e.eval.grid2u = v.grid2u;
    e.eval.grid2v = v.grid2v;
    copyArray(e.eval.map1, ctx->state.enables.map1);
    copyArray(e.eval.map2, ctx->state.enables.map2);
    e.eval.autoNormal = ctx->state.enables.autoNormal;
}

uint32_t restoreEval(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    EvaluatorState& v = ctx->state.eval;
    v.grid1 = e.eval.grid1;
    v.grid2u = e.eval.grid2u;
    v.grid2v = e.eval.grid2v;
    copyArray(ctx->state.enables.map1, e.eval.map1);
    copyArray(ctx->state.enables.map2, e.eval.map2);
    ctx->state.enables.autoNormal = e.eval.autoNormal;
    return Derive::Pick;
}

// ---- list ----
void saveList(const GLContextRecord* ctx, AttribStackEntry& e) { e.listBase = __glListBase(ctx); }

uint32_t restoreList(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode)
{
    // The base goes through the list module's setter, as the save goes through its getter. It
    // affects no picked procedure, so the row asks for nothing.
    __glSetListBase(ctx, e.listBase);
    return 0;
}

// ---- texture ----
void saveTexture(const GLContextRecord* ctx, AttribStackEntry& e)
{
    copyArray(e.texture.units, ctx->state.enables.textureUnits);
    __glSaveTextureAttribs(ctx, &e.texture.unitAttribs);
}

// In a copy, ctx is the destination. When that is not an RGBA context the routine leaves before
// its first write, so the destination keeps its own texture state; a pop does not make the test.
uint32_t restoreTexture(GLContextRecord* ctx, const AttribStackEntry& e, RestoreMode how)
{
    // Only an RGBA context takes the texture group of another context.
    if (!isPop(how) && !ctx->life.rgbaMode)
        return 0;
    copyArray(ctx->state.enables.textureUnits, e.texture.units);
    // Rebinds the saved names on every unit before their parameters go back into the objects,
    // selects the active unit again and writes the environment registers.
    __glRestoreTextureAttribs(ctx, &e.texture.unitAttribs);
    // Placed after __glRestoreTextureAttribs so that the planes are sent from the restored unit
    // state.
    if (orbex())
        __ZIRCAOrbexWriteTexGenPlanes(ctx);
    return Derive::TexturePick | Derive::Pick;
}

}  // namespace

// Saves and restores both walk the rows from top to bottom and pick them by their bit. Keep the
// enable row below the scissor row, as restoreEnables relies on it. A new group needs
// attribGroupCount raised and the mask limit in attrib_stack.cpp widened, which now covers twenty
// bits.
const AttribGroup attribGroups[attribGroupCount] = {
    {GL_CURRENT_BIT, saveCurrent, restoreCurrent},
    {GL_POINT_BIT, savePoint, restorePoint},
    {GL_LINE_BIT, saveLine, restoreLine},
    {GL_POLYGON_BIT, savePolygon, restorePolygon},
    {GL_POLYGON_STIPPLE_BIT, saveStipple, restoreStipple},
    {GL_PIXEL_MODE_BIT, savePixelMode, restorePixelMode},
    {GL_LIGHTING_BIT, saveLighting, restoreLighting},
    {GL_FOG_BIT, saveFog, restoreFog},
    {GL_DEPTH_BUFFER_BIT, saveDepth, restoreDepth},
    {GL_ACCUM_BUFFER_BIT, saveAccum, restoreAccum},
    {GL_STENCIL_BUFFER_BIT, saveStencil, restoreStencil},
    {GL_VIEWPORT_BIT, saveViewport, restoreViewport},
    {GL_SCISSOR_BIT, saveScissor, restoreScissor},
    {GL_TRANSFORM_BIT, saveTransform, restoreTransform},
    {GL_ENABLE_BIT, saveEnables, restoreEnables},
    {GL_COLOR_BUFFER_BIT, saveColorBuffer, restoreColorBuffer},
    {GL_HINT_BIT, saveHints, restoreHints},
    {GL_EVAL_BIT, saveEval, restoreEval},
    {GL_LIST_BIT, saveList, restoreList},
    {GL_TEXTURE_BIT, saveTexture, restoreTexture},
};

void __glPackPolygonStipple(GLContextRecord* ctx)
{
    GLStateFields& s = ctx->state;
    // One word for each of the 32 rows, four bytes to a row.
    for (int32_t row = 0; row < 32; ++row) {
        const uint8_t* b = s.polygonStipple[row];
        // Byte 0 lands in the top eight bits: 0x80, 0x00, 0x00, 0x01 becomes 0x80000001. The casts
        // come before the shifts because a byte would otherwise be promoted to a signed int, and
        // 0x80 shifted by 24 does not fit one.
        s.packedStipple[row] = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) |
                               (uint32_t(b[2]) << 8) | uint32_t(b[3]);
    }
    // Written once after the loop, when all the packed rows are new.
    __ZIRCAWritePolygonStipple(ctx);
}
