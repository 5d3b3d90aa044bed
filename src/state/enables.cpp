// The enable switches. Every capability is one row: which byte holds it, whether a call that
// repeats the stored value stops early, and what else changes with it. glEnable and glDisable run
// one frame over the table and glIsEnabled reads the same bytes.
#include "state/enables.h"

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/chip_traits.h"
#include "hw/register_writers.h"
#include "pipeline/state_validation.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/matrix_stacks.h"
#include "state/state_calls.h"
#include "texture/color_table.h"

namespace {

// Capabilities of extensions this driver names, beyond the GL 1.1 enumerants.
constexpr GLenum kSharedTexturePalette = 0x81FB;
// Both enumerants reach the same byte, through the default case of __glClientArrayFlag.
constexpr GLenum kFacetNormalArray = 0x85D1;
constexpr GLenum kFacetNormalArrayAlias = 0x8073;

// What a row needs besides its stored byte. apply looks at this twice: before the store, to refuse
// or divert the call, and after it, for the work that follows a change. A value with no case of
// its own in the second switch simply leads to a full pick.
enum class Effect : uint8_t {
    Plain,
    LineSmooth,
    SmoothRefusedOn4And7,  // point and polygon smoothing
    LineStipple,
    Lighting,
    PolygonStipple,
    ColorMaterial,
    DepthTest,
    AlphaTest,
    Blend,
    IndexLogicOp,
    ColorLogicOp,
    Scissor,
    TextureGen,
    Texture,
    PolygonOffset,
    ClipPlane,
    Light,
    SharedPalette,
    ClientArray,
};

using Locate = uint8_t* (*)(GLContextRecord* ctx, GLenum capability);

// One row can cover a run of consecutive enumerants, with both ends included. The locate function
// gets the capability itself, so that it can find the right byte within the run.
struct EnableRow {
    GLenum first, last;  // a range of consecutive capabilities, or one
    Locate locate;       // the byte; null for the clip planes, which are bits
    bool changedOnly;    // the same value again has no effect at all
    Effect effect;
};

// The flag is a template argument, so each single-byte capability gets a plain function of the
// Locate type without a hand-written one. The capability argument is not needed, as the row names
// one byte.
template <uint8_t GLEnableFlags::*Flag>
uint8_t* field(GLContextRecord* ctx, GLenum)
{
    return &(ctx->state.enables.*Flag);
}

// Trusts the range of its row: GL_LIGHT0 + 15 reaches lights[15]. There is no bounds test here or
// in the map functions below, so widening a row needs a larger array as well.
uint8_t* light(GLContextRecord* ctx, GLenum cap)
{
    return &ctx->state.enables.lights[cap - GL_LIGHT0];
}
// The array follows the enumerant order, from GL_MAP1_COLOR_4 at index 0 to GL_MAP1_VERTEX_4 at
// index 8.
uint8_t* map1(GLContextRecord* ctx, GLenum cap)
{
    return &ctx->state.enables.map1[cap - GL_MAP1_COLOR_4];
}
uint8_t* map2(GLContextRecord* ctx, GLenum cap)
{
    return &ctx->state.enables.map2[cap - GL_MAP2_COLOR_4];
}

// The four enumerants are consecutive, so GL_TEXTURE_GEN_R picks entry 2, genR. The byte belongs
// to the active unit: the same capability names another byte once another unit is active.
uint8_t* textureGen(GLContextRecord* ctx, GLenum cap)
{
    TextureUnitEnables& u = __glActiveUnitEnables(ctx);
    uint8_t* const gens[4] = {&u.genS, &u.genT, &u.genR, &u.genQ};
    return gens[cap - GL_TEXTURE_GEN_S];
}

uint8_t* texture(GLContextRecord* ctx, GLenum cap)
{
    TextureUnitEnables& u = __glActiveUnitEnables(ctx);
    return cap == GL_TEXTURE_1D ? &u.texture1D : &u.texture2D;
}

using E = GLEnableFlags;
// The two logic-op rows share one byte, and apply decides by colour mode which of them may switch
// it on; a query of either reads that same byte. Rows whose changedOnly is false run their
// follow-up work even for a repeated value, except where apply narrows this for the offset modes.
constexpr EnableRow enableTable[] = {
    {GL_POINT_SMOOTH, GL_POINT_SMOOTH, field<&E::pointSmooth>, true, Effect::SmoothRefusedOn4And7},
    {GL_LINE_SMOOTH, GL_LINE_SMOOTH, field<&E::lineSmooth>, true, Effect::LineSmooth},
    {GL_LINE_STIPPLE, GL_LINE_STIPPLE, field<&E::lineStipple>, true, Effect::LineStipple},
    {GL_POLYGON_SMOOTH, GL_POLYGON_SMOOTH, field<&E::polygonSmooth>, true,
     Effect::SmoothRefusedOn4And7},
    {GL_POLYGON_STIPPLE, GL_POLYGON_STIPPLE, field<&E::polygonStipple>, true,
     Effect::PolygonStipple},
    {GL_CULL_FACE, GL_CULL_FACE, field<&E::cullFace>, true, Effect::Plain},
    {GL_LIGHTING, GL_LIGHTING, field<&E::lighting>, true, Effect::Lighting},
    {GL_COLOR_MATERIAL, GL_COLOR_MATERIAL, field<&E::colorMaterial>, true, Effect::ColorMaterial},
    {GL_FOG, GL_FOG, field<&E::fog>, true, Effect::Plain},
    {GL_DEPTH_TEST, GL_DEPTH_TEST, field<&E::depthTest>, true, Effect::DepthTest},
    {GL_STENCIL_TEST, GL_STENCIL_TEST, field<&E::stencilTest>, true, Effect::Plain},
    {GL_NORMALIZE, GL_NORMALIZE, field<&E::normalize>, true, Effect::Plain},
    {GL_ALPHA_TEST, GL_ALPHA_TEST, field<&E::alphaTest>, true, Effect::AlphaTest},
    {GL_DITHER, GL_DITHER, field<&E::dither>, true, Effect::Plain},
    {GL_BLEND, GL_BLEND, field<&E::blend>, true, Effect::Blend},
    {GL_INDEX_LOGIC_OP, GL_INDEX_LOGIC_OP, field<&E::logicOp>, true, Effect::IndexLogicOp},
    {GL_COLOR_LOGIC_OP, GL_COLOR_LOGIC_OP, field<&E::logicOp>, true, Effect::ColorLogicOp},
    {GL_SCISSOR_TEST, GL_SCISSOR_TEST, field<&E::scissorTest>, true, Effect::Scissor},
    {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_Q, textureGen, true, Effect::TextureGen},
    {GL_AUTO_NORMAL, GL_AUTO_NORMAL, field<&E::autoNormal>, true, Effect::Plain},
    {GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4, map1, true, Effect::Plain},
    {GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4, map2, true, Effect::Plain},
    {GL_TEXTURE_1D, GL_TEXTURE_2D, texture, true, Effect::Texture},
    // Enabling an offset mode always re-picks; disabling one that is off does nothing.
    {GL_POLYGON_OFFSET_POINT, GL_POLYGON_OFFSET_POINT, field<&E::polygonOffsetPoint>, false,
     Effect::PolygonOffset},
    {GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_LINE, field<&E::polygonOffsetLine>, false,
     Effect::PolygonOffset},
    {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_FILL, field<&E::polygonOffsetFill>, false,
     Effect::PolygonOffset},
    {GL_CLIP_PLANE0, GL_CLIP_PLANE5, nullptr, false, Effect::ClipPlane},
    {GL_LIGHT0, GL_LIGHT0 + 15, light, true, Effect::Light},
    {kSharedTexturePalette, kSharedTexturePalette, field<&E::sharedTexturePalette>, false,
     Effect::SharedPalette},
    {GL_VERTEX_ARRAY, GL_EDGE_FLAG_ARRAY, __glClientArrayFlag, false, Effect::ClientArray},
    {kFacetNormalArray, kFacetNormalArray, __glClientArrayFlag, false, Effect::ClientArray},
    {kFacetNormalArrayAlias, kFacetNormalArrayAlias, __glClientArrayFlag, false,
     Effect::ClientArray},
};

// Takes the first row whose range holds the capability, so ranges must not overlap. Null means an
// unknown enumerant, which the GL calls turn into GL_INVALID_ENUM.
const EnableRow* findRow(GLenum capability)
{
    for (const EnableRow& row : enableTable)
        if (capability >= row.first && capability <= row.last)
            return &row;
    return nullptr;
}

bool chipIs(const GLContextRecord* ctx, int32_t chip) { return ctx->life.chipType == chip; }

bool smoothRefused(const GLContextRecord* ctx)
{
    return chipIs(ctx, ChipVestrane) || chipIs(ctx, ChipVestrane2);
}

bool activeUnitTextures(GLContextRecord* ctx)
{
    const TextureUnitEnables& u = __glActiveUnitEnables(ctx);
    return u.texture1D || u.texture2D;
}

// Chip type 7 draws smooth lines through its line texture, which stipple and the application's
// own texturing hold off; these give the flags back what the application asked for.
void suspendTextureAALines(GLContextRecord* ctx)
{
    if (!chipIs(ctx, ChipVestrane2))
        return;
    ctx->state.enables.textureAALines = 0;
    ctx->state.enables.lineSmooth = 0;
}

// Restores from the remembered request, not from the flags, which the suspension set to 0. If
// smoothing was never requested, both flags stay 0.
void resumeTextureAALines(GLContextRecord* ctx)
{
    if (!chipIs(ctx, ChipVestrane2))
        return;
    GLEnableFlags& e = ctx->state.enables;
    e.lineSmooth = e.textureAALines = e.lineSmoothRequested;
}

// What setCapability runs once the byte is settled: the full pick, the lighter route that the
// depth test takes, or no further work.
enum class Then { PickAll, StateChange, Nothing };

// Sets or clears a byte; false when the row stops at an unchanged value.
bool store(uint8_t* flag, bool on, bool changedOnly)
{
    // The stored bytes are 0 or 1, so comparing with the converted bool is enough to spot a
    // repeated call.
    if (changedOnly && *flag == static_cast<uint8_t>(on))
        return false;
    *flag = on;
    return true;
}

// Keeps three flags in step: the request, the texture-drawn line mode and the effective flag. Only
// chip type ChipVestrane2 records a request; the chips that take neither branch simply store the
// flag.
Then lineSmooth(GLContextRecord* ctx, uint8_t* flag, bool on)
{
    GLEnableFlags& e = ctx->state.enables;
    if (!on) {
        // Always forget the request, even while stipple or texturing hold the flag at 0, so that
        // smoothing does not come back on its own later.
        e.lineSmoothRequested = 0;
        e.textureAALines = 0;
        // When the flag was already held at 0, clearing the request changes nothing that is drawn,
        // so no pick is needed.
        return store(flag, false, true) ? Then::PickAll : Then::Nothing;
    }
    if (chipIs(ctx, ChipVestrane2)) {
        e.lineSmoothRequested = 1;
        // Here only the request is kept. With stipple on, glEnable(GL_LINE_SMOOTH) sets
        // lineSmoothRequested to 1 and leaves the flag at 0; a later glDisable(GL_LINE_STIPPLE)
        // then copies the 1 into both flags through resumeTextureAALines.
        if (e.lineStipple || activeUnitTextures(ctx) || e.textureAALines)
            return Then::Nothing;
        e.textureAALines = 1;
    } else if (chipIs(ctx, ChipVestrane)) {
        // The enable is not stored on this chip and no GL error is raised, but the pick still
        // runs.
        return Then::PickAll;
    }
    return store(flag, true, true) ? Then::PickAll : Then::Nothing;
}

// Works in three stages: refuse or prepare, store the byte, then run the work that depends on it.
// The result tells setCapability how much to bring up to date. The caller has already flushed the
// batch and found the row.
Then apply(GLContextRecord* ctx, const EnableRow& row, GLenum cap, bool on)
{
    // The clip planes are bits, not bytes: the one row without a flag to locate.
    if (row.effect == Effect::ClipPlane) {
        // GL_CLIP_PLANE2 sets or clears bit 2, value 4, and leaves the other planes as they are.
        // There is no test for an unchanged bit, so each call leads to a pick.
        uint32_t& planes = ctx->state.enables.clipPlaneEnables;
        if (on)
            planes |= 1u << (cap - GL_CLIP_PLANE0);
        else
            planes &= ~(1u << (cap - GL_CLIP_PLANE0));
        return Then::PickAll;
    }
    uint8_t* flag = row.locate(ctx, cap);
    const bool rgba = ctx->life.rgbaMode != 0;

    switch (row.effect) {
    case Effect::LineSmooth:
        return lineSmooth(ctx, flag, on);
    case Effect::SmoothRefusedOn4And7:
        // Only enabling is refused. A disable always goes on to the store, so the byte can be
        // cleared on every chip.
        if (on && smoothRefused(ctx))
            return Then::PickAll;
        break;
    // Blending and the colour logic op are for RGBA contexts, the index logic op for colour-index
    // ones. An enable in the wrong mode is dropped without a GL error and the byte keeps its
    // value, but the pick still runs.
    case Effect::Blend:
        if (on && !rgba)
            return Then::PickAll;
        break;
    case Effect::IndexLogicOp:
        if (on && rgba)
            return Then::PickAll;
        break;
    case Effect::ColorLogicOp:
        if (on && !rgba)
            return Then::PickAll;
        break;
    case Effect::Texture:
        if (on)
            suspendTextureAALines(ctx);
        else
            resumeTextureAALines(ctx);
        break;
    default:
        break;
    }

    // Offset modes are stored whenever enabled, but a disable of one that is off stops here.
    const bool changedOnly = row.changedOnly || (row.effect == Effect::PolygonOffset && !on);
    // From here on the byte holds the new value, which the procedures called below need, since
    // most of them are given only the context.
    if (!store(flag, on, changedOnly))
        return Then::Nothing;

    switch (row.effect) {
    case Effect::LineStipple:
        if (on)
            suspendTextureAALines(ctx);
        else
            resumeTextureAALines(ctx);
        return Then::PickAll;
    // Turning lighting on rebuilds the derived state before the pick; turning it off needs the
    // pick alone.
    case Effect::Lighting:
        if (on)
            __glUpdateLightingState(ctx);
        return Then::PickAll;
    // A single light changes the derived state in both directions, so the rebuild runs for enable
    // and disable alike.
    case Effect::Light:
        __glUpdateLightingState(ctx);
        return Then::PickAll;
    // Enabling applies the current colour at once; otherwise the tracked parameters would keep
    // their old values until the next colour call.
    case Effect::ColorMaterial:
        // Disabling colour material must rebuild the ambient terms it had taken over.
        if (on)
            __glColorProcColorMaterial(ctx);
        else
            __glUpdateLightingState(ctx);
        return Then::PickAll;
    case Effect::PolygonStipple:
        // The extra register write needs both this chip type and the board flag, and runs when
        // stipple goes off as well as on.
        if (chipIs(ctx, ChipK2) &&
            (ctx->life.boardRecord->boardFlags & BoardFlag::RegisterAdjust) != 0)
            __ZIRCAWritePolygonStippleSplit(ctx);
        return Then::PickAll;
    case Effect::DepthTest:
        return Then::StateChange;
    case Effect::AlphaTest:
        __glAlphaTestEnableChanged(ctx);
        return Then::PickAll;
    case Effect::Scissor:
        __glScissorEnableChanged(ctx, on);
        return Then::PickAll;
    case Effect::TextureGen:
        runPickTexture(ctx);
        return Then::PickAll;
    case Effect::Texture:
        if (!on)
            __glActiveUnitEnables(ctx).texturingOn = 0;
        runPickTexture(ctx);
        return Then::PickAll;
    // The row does not stop at a repeated value, so enabling the shared palette again loads it
    // again. Loading is all that is needed, hence no pick.
    case Effect::SharedPalette:
        if (on)
            __glLoadSharedPalette(ctx);
        else
            __glLoadBoundTexturePalette(ctx);
        return Then::Nothing;
    case Effect::ClientArray:
        // A separate array changed: the interleaved fetcher no longer describes the draw.
        ctx->pipe.interleavedFetchValid = 0;
        return Then::PickAll;
    default:
        return Then::PickAll;
    }
}

// The shared frame of glEnable and glDisable. The flush comes before any byte changes, so that
// primitives already batched are drawn under the old switches. An unknown capability still
// flushes, but changes no state besides the recorded error.
void setCapability(GLenum capability, bool on)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    const EnableRow* row = findRow(capability);
    if (row == nullptr) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    switch (apply(ctx, *row, capability, on)) {
    case Then::PickAll:
        runPickAll(ctx);
        break;
    case Then::StateChange:
        runStateChange(ctx);
        break;
    case Then::Nothing:
        break;
    }
}

}  // namespace

// Chips with a range test get their alpha-test registers written before the enable itself.
void __glAlphaTestEnableChanged(GLContextRecord* ctx)
{
    if (hasAlphaRangeTest(ctx->life.chipType))
        __ZIRCAWriteAlphaTestRegisters(ctx);
    __ZIRCAWriteAlphaTestEnable(ctx);
}

// The parameter selects only the order of the calls. The callees receive just the context, so the
// scissor byte must already hold the new value, as apply ensures by storing first.
void __glScissorEnableChanged(GLContextRecord* ctx, bool on)
{
    if (on) {
        __ZIRCANotifyClipChange(ctx);
        __glComputeScissorBox(ctx);
        __ZIRCAUpdateWindowClip(ctx);
    } else {
        __ZIRCAUpdateWindowClip(ctx);
        __glComputeScissorBox(ctx);
    }
}

TextureUnitEnables& __glActiveUnitEnables(GLContextRecord* ctx)
{
    TextureUnitEnables* active = ctx->state.activeTextureEnables;
    return active != nullptr ? *active : ctx->state.enables.textureUnits[0];
}

uint8_t* __glClientArrayFlag(GLContextRecord* ctx, GLenum cap)
{
    ClientArrayFlags& a = ctx->state.enables.clientArrays;
    switch (cap) {
    case GL_VERTEX_ARRAY:
        return &a.vertexArray;
    case GL_NORMAL_ARRAY:
        return &a.normalArray;
    case GL_COLOR_ARRAY:
        return &a.colorArray;
    case GL_INDEX_ARRAY:
        return &a.indexArray;
    case GL_EDGE_FLAG_ARRAY:
        return &a.edgeFlagArray;
    case GL_TEXTURE_COORD_ARRAY: {
        // Follows the client-active unit, which is separate from the active unit that
        // __glActiveUnitEnables uses. A value other than 1 falls back to unit 0.
        return &a.texCoordArray[ctx->pipe.arrays.clientActiveUnit == 1 ? 1 : 0];
    }
    default:
        return &a.facetNormalArray;
    }
}

// Only finds the byte. A caller that writes through the pointer bypasses the refusals and
// follow-up work in apply and has to do what it needs itself; it must also test for null.
uint8_t* __glCapabilityFlag(GLContextRecord* ctx, GLenum capability)
{
    const EnableRow* row = findRow(capability);
    return row != nullptr && row->locate != nullptr ? row->locate(ctx, capability) : nullptr;
}

void STDCALL glEnable(GLenum capability) { setCapability(capability, true); }
void STDCALL glDisable(GLenum capability) { setCapability(capability, false); }

// Leaves the output untouched when it returns false, so the caller must set a default or check the
// result. No error is recorded here.
bool __glCapabilityEnabled(GLContextRecord* ctx, GLenum capability, GLboolean* enabled)
{
    const EnableRow* row = findRow(capability);
    if (row == nullptr)
        return false;
    // Shifts the plane's bit down to bit 0: with a mask of 5, GL_CLIP_PLANE2 gives 5 >> 2 = 1,
    // enabled, and GL_CLIP_PLANE1 gives 2, whose lowest bit is 0.
    if (row->effect == Effect::ClipPlane)
        *enabled = (ctx->state.enables.clipPlaneEnables >> (capability - GL_CLIP_PLANE0)) & 1u;
    else
        *enabled = *row->locate(ctx, capability) ? GL_TRUE : GL_FALSE;
    return true;
}

GLboolean STDCALL glIsEnabled(GLenum capability)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return GL_FALSE;
    // A mode word that differs from the validated one means state work is outstanding, and it is
    // done before the byte is read.
    if (ctx->pipe.modeWord != ctx->pipe.validModeWord)
        __glValidateState(ctx);
    // This is also the answer for an unknown capability, along with the recorded error.
    GLboolean enabled = GL_FALSE;
    if (!__glCapabilityEnabled(ctx, capability, &enabled))
        __glSetError(ctx, GL_INVALID_ENUM);
    return enabled;
}
