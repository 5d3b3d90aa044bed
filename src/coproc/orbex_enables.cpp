// The enable switches of the coprocessor immediate table, the client-state and client-attribute
// calls of both coprocessor tables, and the two transfers of the coprocessor's current-state
// block. An enable keeps the GL byte the host path keeps, updates the bit of the coprocessor's
// control word and writes that word at once; afterwards the coprocessor may need eye coordinates
// or normals it did not need before.
#include <bit>
#include <cstring>
#include <initializer_list>

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_registers.h"
#include "coproc/orbex_shadow.h"
#include "coproc/orbex_stream.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/chip_traits.h"
#include "hw/command_buffer.h"
#include "hw/escape_packets.h"
#include "hw/hardware_interface.h"
#include "hw/register_writers.h"
#include "state/enables.h"
#include "state/error_recorder.h"
#include "state/matrix_stacks.h"
#include "state/state_calls.h"
#include "texture/color_table.h"

using namespace orbex;

namespace {

constexpr GLenum kSharedTexturePalette = 0x81FB;
// The state block of the current values and the raster position.
constexpr uint32_t CurrentStateBlock = 192;
// Added to the window x and y of the raster position on the way to the coprocessor: x = 100 is
// sent as 8292.
constexpr float RasterBias = 8192.0f;
constexpr uint32_t EdgeFlagBit = 0x20;

enum class Work : uint8_t {
    Plain,  // the byte only
    PointSmooth,
    LineSmooth,
    PolygonSmooth,
    Lighting,
    Light,
    ColorMaterial,
    Normalize,
    CullFace,
    PolygonOffset,
    ClipPlane,
    PolygonStipple,
    DepthTest,
    AlphaTest,
    Blend,
    IndexLogicOp,
    ColorLogicOp,
    Scissor,
    Texture,
    TextureGen,
    SharedPalette,
    ClientArray,
};

// One row covers the caps from first to last, both included, so a range may be used only where the
// GL values are consecutive.
struct EnableRow {
    GLenum first, last;
    Work work;
    bool always;  // no test of the stored value: the work runs every time
};

constexpr EnableRow enableTable[] = {
    {GL_POINT_SMOOTH, GL_POINT_SMOOTH, Work::PointSmooth, false},
    {GL_LINE_SMOOTH, GL_LINE_SMOOTH, Work::LineSmooth, false},
    {GL_POLYGON_SMOOTH, GL_POLYGON_SMOOTH, Work::PolygonSmooth, false},
    {GL_LINE_STIPPLE, GL_LINE_STIPPLE, Work::Plain, false},
    {GL_FOG, GL_FOG, Work::Plain, false},
    {GL_STENCIL_TEST, GL_STENCIL_TEST, Work::Plain, false},
    {GL_AUTO_NORMAL, GL_AUTO_NORMAL, Work::Plain, false},
    {GL_MAP1_COLOR_4, GL_MAP1_VERTEX_4, Work::Plain, false},
    {GL_MAP2_COLOR_4, GL_MAP2_VERTEX_4, Work::Plain, false},
    {GL_LIGHTING, GL_LIGHTING, Work::Lighting, false},
    {GL_LIGHT0, GL_LIGHT0 + 15, Work::Light, false},
    {GL_COLOR_MATERIAL, GL_COLOR_MATERIAL, Work::ColorMaterial, false},
    {GL_NORMALIZE, GL_NORMALIZE, Work::Normalize, false},
    {GL_CULL_FACE, GL_CULL_FACE, Work::CullFace, false},
    {GL_POLYGON_OFFSET_POINT, GL_POLYGON_OFFSET_POINT, Work::PolygonOffset, false},
    {GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_LINE, Work::PolygonOffset, false},
    {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_FILL, Work::PolygonOffset, false},
    {GL_CLIP_PLANE0, GL_CLIP_PLANE5, Work::ClipPlane, true},
    {GL_POLYGON_STIPPLE, GL_POLYGON_STIPPLE, Work::PolygonStipple, false},
    {GL_DEPTH_TEST, GL_DEPTH_TEST, Work::DepthTest, false},
    {GL_ALPHA_TEST, GL_ALPHA_TEST, Work::AlphaTest, false},
    {GL_BLEND, GL_BLEND, Work::Blend, false},
    {GL_DITHER, GL_DITHER, Work::Plain, false},
    {GL_INDEX_LOGIC_OP, GL_INDEX_LOGIC_OP, Work::IndexLogicOp, false},
    {GL_COLOR_LOGIC_OP, GL_COLOR_LOGIC_OP, Work::ColorLogicOp, false},
    {GL_SCISSOR_TEST, GL_SCISSOR_TEST, Work::Scissor, false},
    {GL_TEXTURE_1D, GL_TEXTURE_2D, Work::Texture, false},
    {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_Q, Work::TextureGen, false},
    {kSharedTexturePalette, kSharedTexturePalette, Work::SharedPalette, true},
    {GL_VERTEX_ARRAY, GL_EDGE_FLAG_ARRAY, Work::ClientArray, true},
};

// Takes the first row that holds the cap, so rows must not overlap. Null means that this path does
// not know the cap, which the callers report as GL_INVALID_ENUM.
const EnableRow* findRow(GLenum cap)
{
    for (const EnableRow& row : enableTable)
        if (cap >= row.first && cap <= row.last)
            return &row;
    return nullptr;
}

// On these two chips, switching point or line smoothing on is ignored without an error and the
// stored byte keeps its value.
bool smoothingRefused(const GLContextRecord* ctx)
{
    const int32_t chip = ctx->life.chipType;
    return chip == ChipVestrane || chip == ChipVestrane2;
}

void writeWord(GLContextRecord* ctx, uint32_t tag) { __ZIRCAOrbexWriteControlWord(ctx, tag); }

// The shadow is changed before the write because writeWord passes only the tag, not a value. The
// other bits of the word belong to other state and must be kept.
void setWordBit(GLContextRecord* ctx, uint32_t tag, uint32_t bit, bool on)
{
    putBits(orbexWord(shadowOf(ctx), tag), bit, on);
    writeWord(ctx, tag);
}

// Lighting has its enable at bit 0 of two words; both shadows are updated first and go out
// together as two tag and value pairs, hence 4 words.
void writeLightingWords(GLContextRecord* ctx, bool on)
{
    RegisterShadow& s = shadowOf(ctx);
    uint32_t& w676 = orbexWord(s, OrbexLightModel);
    uint32_t& w678 = orbexWord(s, OrbexLightingControl);
    putBits(w676, 1u, on);
    putBits(w678, 1u, on);
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(OrbexLightModel, w676);
    out.put(OrbexLightingControl, w678);
}

// The six plane bits sit at bits 22 to 27: with planes 0 and 2 on, the enables are 5 and bits 22
// and 24 are set. The same word holds culling at bit 9 and polygon offset at bits 28 to 30, so
// only this field is replaced.
void writeClipPlaneEnables(GLContextRecord* ctx)
{
    uint32_t& w674 = orbexWord(shadowOf(ctx), OrbexPrimitiveControl);
    w674 = (w674 & ~(0x3Fu << 22)) | ((ctx->state.enables.clipPlaneEnables & 63u) << 22);
    writeWord(ctx, OrbexPrimitiveControl);
}

// Rewrites all four bits from the active unit, S at bit 13 to Q at bit 16, and not just the one
// that changed.
void writeTexGenEnables(GLContextRecord* ctx)
{
    const TextureUnitEnables& u = __glActiveUnitEnables(ctx);
    const uint8_t g[4] = {u.genS, u.genT, u.genR, u.genQ};
    uint32_t& w673 = orbexWord(shadowOf(ctx), OrbexTransformControl);
    for (int k = 0; k < 4; ++k)
        putBits(w673, 1u << (13 + k), g[k] != 0);
    writeWord(ctx, OrbexTransformControl);
}

// What setCapability still runs after the cap's own work: Full runs runPickAll and both rechecks,
// NoPickAll only the rechecks, None nothing at all.
enum class Tail { Full, NoPickAll, None };

// The cap's work once its byte is stored (or, for the modes that refuse it, instead).
Tail apply(GLContextRecord* ctx, const EnableRow& row, GLenum cap, bool on)
{
    GLEnableFlags& e = ctx->state.enables;
    // Clip planes have no byte of their own; they are bits of one mask, so the pointer stays null
    // and their branch must return before it is used.
    uint8_t* flag = row.work == Work::ClipPlane ? nullptr : __glCapabilityFlag(ctx, cap);
    const bool rgba = ctx->life.rgbaMode != 0;

    // Switched on in a mode or on a chip that cannot use it: only the tail runs.
    if (on) {
        // Only switching on is refused, and without a GL error. The byte is not stored, so
        // glIsEnabled keeps reporting the old value. Blending and the colour logic operation need
        // an RGBA context, the index logic operation a colour-index one.
        const bool refused =
            ((row.work == Work::PointSmooth || row.work == Work::LineSmooth) &&
             smoothingRefused(ctx)) ||
            ((row.work == Work::Blend || row.work == Work::ColorLogicOp) && !rgba) ||
            (row.work == Work::IndexLogicOp && rgba);
        if (refused)
            return Tail::Full;
    }

    if (row.work == Work::ClipPlane) {
        // Plane 3 gives mask bit 3, which writeClipPlaneEnables places at bit 25 of the control
        // word.
        const uint32_t bit = 1u << (cap - GL_CLIP_PLANE0);
        e.clipPlaneEnables = on ? e.clipPlaneEnables | bit : e.clipPlaneEnables & ~bit;
        writeClipPlaneEnables(ctx);
        return Tail::Full;
    }
    // A call that changes nothing ends here without a write or a pick, except for rows marked
    // always. The new byte is stored before the switch because the work below reads the state
    // back, as writeTexGenEnables does.
    if (!row.always && *flag == static_cast<uint8_t>(on))
        return Tail::None;
    *flag = on;

    switch (row.work) {
    case Work::PointSmooth:
        setWordBit(ctx, OrbexPointControl, 1u, on);
        break;
    case Work::LineSmooth:
        setWordBit(ctx, OrbexLineControl, 1u << 27, on);
        break;
    case Work::PolygonSmooth: {
        uint32_t& w665 = orbexWord(shadowOf(ctx), OrbexPolygonControl);
        putBits(w665, 1u, on);
        // Smoothing and triangle packets exclude each other in this word. Switching smoothing off
        // brings the packets back only on ChipK3, and only if the option does not disable them.
        if (on)
            w665 &= ~PolygonTrianglePackets;
        else if (ctx->life.chipType == ChipK3 && driverOptions.disableTrianglePacket == 0)
            w665 |= PolygonTrianglePackets;
        writeWord(ctx, OrbexPolygonControl);
        break;
    }
    case Work::Lighting:
        // The control words go out before the balance is looked at. Switching on checks the
        // balance and reports the host lighting change; switching off only rechecks the balance.
        writeLightingWords(ctx, on);
        if (on) {
            __ZIRCAOrbexCheckLightingBalance(ctx);
            __ZIRCAOrbexHostLightingChanged(ctx);
        } else {
            __ZIRCAOrbexRecheckLightingBalance(ctx);
        }
        break;
    case Work::Light: {
        const int32_t i = static_cast<int32_t>(cap - GL_LIGHT0);
        // Each light's control word lies 22 tags after the one before: light 2 uses
        // OrbexLightControl + 44.
        uint32_t& word = orbexWord(shadowOf(ctx), OrbexLightControl + 22u * uint32_t(i));
        putBits(word, LightEnabled, on);
        // The derivation may have cleared the cone of a light that was off.
        if (on) {
            // 0x43340000 is the bit pattern of 180.0f, the GL cutoff of a light without a cone, so
            // any other cutoff sets LightSpot again.
            const float cutoff = ctx->state.lighting.lightStates[i].spotCutoff;
            putBits(word, LightSpot, std::bit_cast<uint32_t>(cutoff) != 0x43340000u);
        }
        writeWord(ctx, OrbexLightControl + 22u * uint32_t(i));
        if (on) {
            __ZIRCAOrbexCheckLightingBalance(ctx);
            __ZIRCAOrbexHostLightingChanged(ctx);
        } else {
            __ZIRCAOrbexRecheckLightingBalance(ctx);
        }
        break;
    }
    case Work::ColorMaterial: {
        uint32_t& w677 = orbexWord(shadowOf(ctx), OrbexColorMaterial);
        putBits(w677, 1u, on);
        // Switching off needs the word alone. orbexMaterialsStale is not cleared, since the
        // coprocessor may still hold newer materials than the context.
        if (!on) {
            writeWord(ctx, OrbexColorMaterial);
            break;
        }
        {
            // Three tag and value pairs: the word that turns colour material on is written between
            // the save and the restore of the current values.
            PacketWriter out = reserveOrbex(ctx, 6);
            out.put(OrbexSaveCurrent, 0u);
            out.put(OrbexColorMaterial, w677);
            out.put(OrbexRestoreCurrent, 0u);
        }
        // From now on the coprocessor changes the materials itself.
        ctx->orbex.orbexMaterialsStale = 1;
        // Comes with the stale mark above: from here on the context's materials may lag behind the
        // coprocessor's.
        __ZIRCAOrbexDisarmLightingBalance(ctx);
        break;
    }
    case Work::Normalize:
        setWordBit(ctx, OrbexNormalize, 1u, on);
        break;
    case Work::CullFace:
        setWordBit(ctx, OrbexPrimitiveControl, 1u << 9, on);
        break;
    case Work::PolygonOffset:
        setWordBit(ctx, OrbexPrimitiveControl,
                   cap == GL_POLYGON_OFFSET_POINT  ? 1u << 28
                   : cap == GL_POLYGON_OFFSET_LINE ? 1u << 29
                                                   : 1u << 30,
                   on);
        break;
    case Work::PolygonStipple: {
        const BoardRecord* board = ctx->life.boardRecord;
        // Only this chip on a board with the flag gets a write here; elsewhere the stored byte and
        // the common tail are the whole work.
        if (ctx->life.chipType == ChipK2 && board != nullptr &&
            (board->boardFlags & BoardFlag::RegisterAdjust) != 0)
            __ZIRCAWritePolygonStippleSplit(ctx);
        break;
    }
    case Work::DepthTest:
        // Runs the state change directly, and the returned tail then leaves out runPickAll.
        runStateChange(ctx);
        return Tail::NoPickAll;
    case Work::AlphaTest:
        __glAlphaTestEnableChanged(ctx);
        break;
    case Work::Scissor:
        // The scissor hook of this path has nothing to do after the disable.
        __glScissorEnableChanged(ctx, on);
        break;
    case Work::Texture:
        // Cleared before the texture picker runs, so that no old "on" is left if the picker does
        // not set it. __ZIRCAOrbexCheckDecomposition reads this byte to decide on fog and bias.
        if (!on)
            __glActiveUnitEnables(ctx).texturingOn = 0;
        runPickTexture(ctx);
        break;
    case Work::TextureGen:
        runPickTexture(ctx);
        writeTexGenEnables(ctx);
        break;
    case Work::SharedPalette:
        // The row is marked always, so switching on again loads the shared palette again;
        // switching off goes back to the palette of the bound texture.
        if (on)
            __glLoadSharedPalette(ctx);
        else
            __glLoadBoundTexturePalette(ctx);
        return Tail::NoPickAll;
    case Work::ClientArray:
        // Client arrays are accepted through glEnable as well, and the interleaved fetch is
        // dropped just as setClientState does.
        ctx->pipe.interleavedFetchValid = 0;
        break;
    default:
        break;
    }
    return Tail::Full;
}

void setCapability(GLenum cap, bool on)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const EnableRow* row = findRow(cap);
    if (row == nullptr) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // The rechecks below run for refused caps too, since apply returns Full for those; only an
    // unchanged value skips them.
    const Tail tail = apply(ctx, *row, cap, on);
    if (tail == Tail::None)
        return;
    if (tail == Tail::Full)
        runPickAll(ctx);
    __ZIRCAOrbexRecheckEyeCoordinates(ctx);
    __ZIRCAOrbexRecheckNormals(ctx);
}

bool isClientArray(GLenum array) { return array >= GL_VERTEX_ARRAY && array <= GL_EDGE_FLAG_ARRAY; }

void setClientState(GLenum array, bool on)
{
    // Accepted inside glBegin/glEnd as well.
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // Unlike setCapability, this path neither compares with the old value nor runs a pick or
    // recheck: the byte is stored and the interleaved fetch dropped.
    if (!isClientArray(array)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    *__glClientArrayFlag(ctx, array) = on;
    ctx->pipe.interleavedFetchValid = 0;
}

int32_t activeUnitIndex(const GLContextRecord* ctx)
{
    // The unit number is the distance of the active record from the start of the array; a null
    // pointer counts as unit 0.
    const TextureUnitEnables* e = ctx->state.activeTextureEnables;
    return e == nullptr ? 0 : static_cast<int32_t>(e - ctx->state.enables.textureUnits);
}

}  // namespace

void STDCALL glEnable_Orbex(GLenum cap) { setCapability(cap, true); }
void STDCALL glDisable_Orbex(GLenum cap) { setCapability(cap, false); }

GLboolean STDCALL glIsEnabled_Orbex(GLenum cap)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return GL_FALSE;
    GLboolean enabled = GL_FALSE;
    // The table is asked first, so the caps reported here are those glEnable_Orbex accepts. A cap
    // that __glCapabilityEnabled does not know is an error too.
    if (findRow(cap) == nullptr || !__glCapabilityEnabled(ctx, cap, &enabled)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return GL_FALSE;
    }
    return enabled;
}

void STDCALL glEnableClientState_Orbex(GLenum array) { setClientState(array, true); }
void STDCALL glDisableClientState_Orbex(GLenum array) { setClientState(array, false); }

// The client attribute stack is the host path's: the scissor hook after a pop is empty here.
void STDCALL glPushClientAttrib_Orbex(GLbitfield mask) { glPushClientAttrib(mask); }
void STDCALL glPopClientAttrib_Orbex() { glPopClientAttrib(); }

void __ZIRCAOrbexWriteCurrentState(GLContextRecord* ctx)
{
    const PipelineFields& p = ctx->pipe;
    const VertexRecord& r = p.rasterVertex;
    const int32_t unit = activeUnitIndex(ctx);
    const bool index = ctx->life.colorIndexMode != 0;
    // In colour-index mode the raster index is sent scaled by opaque35 in a field of its own, and
    // the four colour fields at the end are filled with 1.0. In RGBA mode this field is 0.
    const float rasterIndex = index ? static_cast<float>(static_cast<double>(r.frontColor[0]) *
                                                         ctx->life.frontColorDesc.opaque35)
                                    : 0.0f;
    // 36 words: the select pair (2), the hold header (1), its 31 data words and the reload pair
    // (2). A field added or removed must change both this number and the 31 below.
    PacketWriter out = reserveOrbex(ctx, 36);
    out.put(OrbexStateBlockSelect, CurrentStateBlock);
    // The header announces 31 words for one port, so their order alone decides where each lands:
    // edge flag 1, normal 3, texture coordinate 4, colour 4, raster position 5, raster texture
    // coordinate 4, index 1, valid 1, zeros 4, raster colour 4.
    out.put(holdHeader(OrbexStateBlockPort, 31));
    out.put(p.currentEdgeFlag ? EdgeFlagBit : 0u);
    for (int k = 0; k < 3; ++k)
        out.putFloat(p.currentNormal[k]);
    // Components go out first to last here, unlike in the vertex packets, which are reversed.
    for (int k = 0; k < 4; ++k)
        out.putFloat(p.currentTexCoord[unit][k]);
    for (int k = 0; k < 4; ++k)
        out.putFloat(ctx->state.currentColor[k]);
    out.putFloat(r.window[0] + RasterBias);
    out.putFloat(r.window[1] + RasterBias);
    out.putFloat(r.window[2]);
    out.putFloat(r.eye[2]);
    out.putFloat(r.clip[3]);
    for (int k = 0; k < 4; ++k)
        out.putFloat(r.texCoord[unit][k]);
    out.putFloat(rasterIndex);
    out.put(p.rasterPositionValid ? 1u : 0u);
    for (int k = 0; k < 4; ++k)
        out.put(0u);
    for (int k = 0; k < 4; ++k)
        out.putFloat(index ? 1.0f : r.frontColor[k]);
    // Must follow the full block, as it acts on what the 31 words have just stored.
    out.put(OrbexReload, 13u);
}
