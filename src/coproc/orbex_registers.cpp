// The coprocessor's words of the register shadow: their defaults, the start state sent at the
// first make-current, their derivation from the GL state and their upload; the lazy matrix upload
// and the tests of whether the coprocessor must compute eye coordinates and normals.
#include "coproc/orbex_registers.h"

#include <bit>
#include <initializer_list>

#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_matrices.h"
#include "coproc/orbex_shadow.h"
#include "coproc/orbex_stream.h"
#include "driver/buffer_descriptors.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/registers.h"
#include "pipeline/mode_word.h"
#include "state/lighting_math.h"
#include "state/matrix.h"
#include "state/matrix_math.h"

using namespace orbex;

namespace {

// Used at start-up for the modelview, composite, texture and normal slots, and as the base that
// writePlaneSlot alters.
constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Eye linear has no test of its own: 2 is returned for it and for every mode that is neither
// object linear nor sphere map.
uint32_t texGenModeCode(uint32_t mode)
{
    if (mode == GL_OBJECT_LINEAR)
        return 1;
    if (mode == GL_SPHERE_MAP)
        return 3;
    return 2;
}

const TextureUnitEnables& activeEnables(const GLContextRecord* ctx)
{
    // Falls back to unit 0's enables while no active set is attached, so callers get a usable
    // reference without a null test.
    const TextureUnitEnables* e = ctx->state.activeTextureEnables;
    return e ? *e : ctx->state.enables.textureUnits[0];
}

bool activeTexturing(const GLContextRecord* ctx)
{
    // Without an active unit the answer is false whatever the enables say. The eye-coordinate and
    // normal tests rely on this to ignore texture generation while nothing is textured.
    const TextureUnitState* unit = ctx->tex.activeTextureUnit;
    return unit ? activeEnables(ctx).texturingOn != 0 : false;
}

// The generation byte and mode of coordinate k (s, t, r, q) of the active unit.
bool genEnabled(const GLContextRecord* ctx, int k)
{
    const TextureUnitEnables& e = activeEnables(ctx);
    const uint8_t g[4] = {e.genS, e.genT, e.genR, e.genQ};
    // The byte must be exactly 1; any other non-zero value counts as off.
    return g[k] == 1;
}
uint32_t genMode(const GLContextRecord* ctx, int k)
{
    const TextureUnitAttribs* a = ctx->tex.activeUnitAttribs;
    // Without unit attributes the mode reads as eye linear, GL's own default, which texGenModeCode
    // turns into 2.
    return a ? a->texGen[k].mode : GL_EYE_LINEAR;
}

// Decides the texture matrix bit of the transform control word. Chips that scale coordinates by
// the texture's size need the matrix even when the application's own is the identity, because
// uploadTextureMatrix puts the size scale into it. On other chips an identity matrix can be
// skipped.
bool textureMatrixInUse(GLContextRecord* ctx)
{
    const int32_t chip = ctx->life.chipType;
    if (chip == ChipVestrane || chip == ChipVestrane2)
        return true;
    const MatrixEntry* t = ctx->state.matrices.textureMatrixStacks[0].current;
    return __glClassifyMatrix(ctx, t->matrix.matrix) != MatrixKind::Identity;
}

// Sends the shadow's value, so callers change the shadow first and call this afterwards. The two
// reserved words are the tag and its value.
void writeWord(GLContextRecord* ctx, uint32_t tag)
{
    PacketWriter out = reserveOrbex(ctx, 2);
    out.put(tag, orbexWord(shadowOf(ctx), tag));
}

void writeModelview(GLContextRecord* ctx)
{
    __ZIRCAOrbexWriteMatrix(ctx, ctx->state.matrices.currentModelview->matrix.matrix,
                            ModelviewSlot);
}

void writeNormals(GLContextRecord* ctx)
{
    MatrixEntry* mv = ctx->state.matrices.currentModelview;
    // The inverse transpose may be read once inverseState is 1; in any other state
    // __glMatrixChanged runs first. The current entry is fetched again below instead of reusing
    // mv, so the record sent is the one current after that call.
    if (mv->inverseState != 1)
        __glMatrixChanged(ctx);
    __ZIRCAOrbexWriteNormalMatrix(ctx, &ctx->state.matrices.currentModelview->inverseTranspose,
                                  NormalSlot);
}

// The workarounds of two applications on the composite, kept in the record.
void nudgeComposite(GLContextRecord* ctx, float* c)
{
    // The scaled value replaces the one in the record, so a second call on the same composite
    // would scale it again. That is why the resend path sends the record without coming through
    // here.
    if (driverOptions.supportProDesigner && ctx->life.proDesignerDialog)
        c[14] = static_cast<float>(static_cast<double>(c[14]) * 0.9999);
    // Exact comparisons with 1 restrict these changes to composites that hold precisely that
    // value. The bit patterns are about 1.00000095 for c[15] and 0.999 for c[13]. Once replaced, a
    // value no longer equals 1, so a repeated call leaves it alone.
    if (driverOptions.supportUnigraphics && c[15] == 1.0f) {
        if (ctx->life.chipType == ChipK3)
            c[15] = std::bit_cast<float>(0x3F800008u);
        if (c[13] == 1.0f)
            c[13] = std::bit_cast<float>(0x3F7FBE77u);
    }
}

// Chip types 4 and 7 take texture coordinates in units of 2048 texels of the base level.
bool scalesTextureMatrix(int32_t chip) { return chip == ChipVestrane || chip == ChipVestrane2; }

// Builds the matrix in a local copy, so the application's texture matrix on the stack stays
// unscaled. The order is matrix, then the control bit if it changed, then the reload word.
void uploadTextureMatrix(GLContextRecord* ctx)
{
    const MatrixEntry* t = ctx->state.matrices.textureMatrixStacks[0].current;
    const int32_t chip = ctx->life.chipType;
    float m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = t->matrix.matrix[i];
    // Zero stands for "sent without a size scale". __ZIRCAOrbexCheckTextureInUse starts from the
    // same zeros, so its comparison with the recorded size also notices texturing being turned on
    // or off.
    float w = 0, h = 0;
    if (scalesTextureMatrix(chip) && activeTexturing(ctx)) {
        __ZIRCAOrbexBaseLevelSize(ctx, &w, &h);
        // A base level of 512 by 1024 gives factors of 0.25 and 0.5. The product is left in this
        // array, which is why it is copied back into m afterwards.
        float scale[16] = {w / 2048, 0, 0, 0, 0, h / 2048, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        __glMultMatrixInPlace(m, scale, scale);
        for (int i = 0; i < 16; ++i)
            m[i] = scale[i];
    }
    // Remembers the size this upload was made for, so that a later texture check can tell whether
    // the matrix must go again.
    ctx->orbex.orbexTextureMatrixSize[0] = w;
    ctx->orbex.orbexTextureMatrixSize[1] = h;
    __ZIRCAOrbexWriteMatrix(ctx, m, TextureSlot);
    uint32_t& w673 = orbexWord(shadowOf(ctx), OrbexTransformControl);
    const uint32_t before = w673;
    // The control word is sent only if this bit really changed, which spares a packet on repeated
    // uploads such as those of an animated texture matrix.
    putBits(w673, TransformTextureMatrix, textureMatrixInUse(ctx));
    if (w673 != before)
        writeWord(ctx, OrbexTransformControl);
    PacketWriter out = reserveOrbex(ctx, 2);
    // The reload follows the matrix it concerns. The value is 4 for the texture matrix, while the
    // normal matrix uploads use 1.
    out.put(OrbexReload, 4u);
}

}  // namespace

void __ZIRCAOrbexBaseLevelSize(GLContextRecord* ctx, float* width, float* height)
{
    const TextureUnitState* unit = ctx->tex.activeTextureUnit;
    const TextureState* state = unit != nullptr ? unit->stateInUse : nullptr;
    // With no texture in use the scale is 1.
    if (state == nullptr) {
        *width = *height = 2048.0f;
        // 2048 divided by the 2048 in uploadTextureMatrix gives a factor of 1, so the
        // application's matrix goes through unchanged.
        return;
    }
    // Sizes with the border, as the chip's texel addresses count them.
    *width = static_cast<float>(state->levels[0].width);
    *height = static_cast<float>(state->levels[0].height);
}

// Compares the present texture state with what was last sent and resends what depends on it.
// Calling it with nothing changed sends nothing.
void __ZIRCAOrbexCheckTextureInUse(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    // The rechecks below read and write the register shadow, so there is nothing to do before it
    // exists.
    if (ctx->shadow.registerShadow == nullptr)
        return;
    const bool texturing = activeTexturing(ctx);
    // Texture generation counts towards the need for eye coordinates and normals only while
    // texturing is on, so a change of that state can switch either need. The new state is stored
    // before the rechecks run.
    if (texturing != (o.orbexTexturingSeen != 0)) {
        o.orbexTexturingSeen = texturing ? 1 : 0;
        __ZIRCAOrbexRecheckEyeCoordinates(ctx);
        __ZIRCAOrbexRecheckNormals(ctx);
    }
    // On the remaining chips the matrix holds no size scale, so a new texture size does not make
    // it out of date.
    if (!scalesTextureMatrix(ctx->life.chipType))
        return;
    float w = 0, h = 0;
    if (texturing)
        __ZIRCAOrbexBaseLevelSize(ctx, &w, &h);
    if (w != o.orbexTextureMatrixSize[0] || h != o.orbexTextureMatrixSize[1])
        uploadTextureMatrix(ctx);
}

// ---- Writers ----
void __ZIRCAOrbexWriteControlWord(GLContextRecord* ctx, uint32_t tag) { writeWord(ctx, tag); }

// Sends the float's bit pattern straight to the stream. The register shadow is not updated, so a
// caller that keeps the word there must store it itself.
void __ZIRCAOrbexWriteRegister(GLContextRecord* ctx, uint32_t tag, float value)
{
    PacketWriter out = reserveOrbex(ctx, 2);
    out.put(tag, std::bit_cast<uint32_t>(value));
}

void __ZIRCAOrbexWriteMatrix(GLContextRecord* ctx, const float* m, uint32_t slot)
{
    PacketWriter out = reserveOrbex(ctx, 17);
    // The upper half of the header is a mask with one bit per float: sixteen bits for sixteen
    // values, 17 words with the header. The slot is combined by OR, so it must not reach into the
    // mask or bit 15.
    out.put(0xFFFF8000u | slot);
    for (int i = 0; i < 16; ++i)
        out.putFloat(m[i]);
}

void __ZIRCAOrbexWriteNormalMatrix(GLContextRecord* ctx, const MatrixRecord* record, uint32_t slot)
{
    PacketWriter out = reserveOrbex(ctx, 10);
    // The mask 0x01FF has nine bits for the nine floats that follow. They are the upper-left 3 by
    // 3 part of the 4 by 4 record, hence the skipped indices 3 and 7. Mask, reservation and index
    // list must change together.
    out.put(0x01FF8000u | slot);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        out.putFloat(record->matrix[i]);
}

void __ZIRCAOrbexWriteViewport(GLContextRecord* ctx)
{
    const ViewportTransform& v = ctx->state.matrices.viewportTransform;
    PacketWriter out = reserveOrbex(ctx, 7);
    // The six mask bits match the six floats: three scales, then three offsets.
    out.put(groupHeader(0x37, 0x003F));
    out.putFloat(v.xScale);
    out.putFloat(v.yScale);
    out.putFloat(v.zScale);
    out.putFloat(v.xOffset);
    out.putFloat(v.yOffset);
    out.putFloat(v.zOffset);
}

// ---- Start state ----

void __ZIRCAOrbexInitRegisterShadow(GLContextRecord* ctx)
{
    // Changes the shadow and sends nothing. It fixes bits that the derivation does not compute and
    // that later derivations therefore carry along unchanged.
    RegisterShadow& s = shadowOf(ctx);
    orbexWord(s, OrbexOpaque672) &= ~0x3u;
    uint32_t& w673 = orbexWord(s, OrbexTransformControl);
    w673 = (w673 & ~0x8u) | TransformAlwaysOn;
    orbexWord(s, OrbexPrimitiveControl) &= ~(1u << 12 | 1u << 13 | 1u << 19 | 1u << 20 | 1u << 31);
    orbexWord(s, OrbexNormalize) &= ~0x6u;
    uint32_t& w676 = orbexWord(s, OrbexLightModel);
    // Together with the next line this settles bits 4 to 16: bits 10 and 15 are set and the others
    // cleared. The derivation writes bits 0 to 3 of the same word.
    w676 &= ~(0x3F0u | 0x7800u | 0x10000u);
    w676 |= 1u << 10 | 1u << 15;
    orbexWord(s, OrbexLightingControl) &= ~0x7Cu;
    s.setupEngineMode &= ~(3u << 20);
    orbexWord(s, OrbexPointControl) &= ~0x2u;
    orbexWord(s, OrbexLineControl) &= ~(1u << 28);
    uint32_t& w665 = orbexWord(s, OrbexPolygonControl);
    w665 &= ~0x2u;
    const int32_t chip = ctx->life.chipType;
    // Triangle packets need both a listed chip and the disabling option at zero; otherwise the bit
    // is cleared.
    const bool packets = driverOptions.disableTrianglePacket == 0 &&
                         (chip == ChipK3 || chip == ChipV3KX || chip == ChipVestrane4);
    putBits(w665, PolygonTrianglePackets, packets);
    orbexWord(s, OrbexOpaque669) = 0;
}

namespace {

void writeStartBounds(GLContextRecord* ctx)
{
    // Shared by the first start and the resend, so both send the same values. Four words are two
    // tag and value pairs.
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(OrbexOpaque656, 0xC6000000u);
    out.put(OrbexOpaque657, 0xC6000000u);
}

void writeStartLimits(GLContextRecord* ctx)
{
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(OrbexOpaque891, std::bit_cast<uint32_t>(30.0f));
    out.put(OrbexOpaque892, std::bit_cast<uint32_t>(2000.0f));
}

void writePlaneSlot(GLContextRecord* ctx)
{
    float flat[16];
    for (int i = 0; i < 16; ++i)
        flat[i] = identity[i];
    // Leaves a diagonal of 1, 1, 0, 0, so the third and fourth components come out as zero.
    flat[10] = 0;
    flat[15] = 0;
    __ZIRCAOrbexWriteMatrix(ctx, flat, PlaneSlot);
}

void writeStartTail(GLContextRecord* ctx)
{
    // The extra word is meant for this one chip type and goes ahead of the common pair. It has its
    // own reservation, so the one below stays exact for every chip.
    if (ctx->life.chipType == ChipK3) {
        PacketWriter out = reserveOrbex(ctx, 2);
        out.put(OrbexOpaque122, 0u);
    }
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(OrbexOpaque621, 392u);
    out.put(OrbexOpaque622, 0u);
}

}  // namespace

void __ZIRCAOrbexWriteInitialState(GLContextRecord* ctx)
{
    // In colour-index mode the coprocessor's colour is an index, and white would be index 255: it
    // starts from index 1 instead, sent as the index calls send it, and so does the raster index,
    // which the state block carries plain. This runs before the context's defaults and buffer
    // descriptors are set, so the index is scaled here.
    const bool index = ctx->life.colorIndexMode != 0;
    constexpr double startIndex = 1.0;
    const float scaledStart =
        static_cast<float>(startIndex * static_cast<double>(indexBufferScale));
    writeStartBounds(ctx);
    {
        // Thirteen words: two each for colour and edge flag, five for the texture coordinate with
        // its header, and four for the normal with its header. A value added here must be added to
        // the count.
        PacketWriter out = reserveOrbex(ctx, 13);
        out.put(PackedColor4, index ? __ZIRCAOrbexIndexColorWord(scaledStart) : 0xFFFFFFFFu);
        out.put(EdgeFlag, 1u);
        out.put(attributeHeader(TexCoord4Mask));
        for (float f : {1.0f, 0.0f, 0.0f, 0.0f})
            out.putFloat(f);
        out.put(vertexHeader(NormalMask));
        for (float f : {1.0f, 0.0f, 0.0f})
            out.putFloat(f);
    }
    {
        PacketWriter out = reserveOrbex(ctx, 22);
        out.put(OrbexStateBlockSelect, 64u);
        // The hold header sends all 19 following words to the one port, so their order alone
        // decides where they land. They are nine floats, the raster index, the valid flag, four
        // zeros and four ones; with the select pair and the header that makes 22.
        out.put(holdHeader(OrbexStateBlockPort, 19));
        const float before[9] = {8192.0f, 8192.0f, 0, 0, 1.0f, 0, 0, 0, 1.0f};
        for (float f : before)
            out.putFloat(f);
        out.putFloat(index ? static_cast<float>(startIndex) : 0.0f);
        out.put(1u);  // the raster position is valid
        for (int i = 0; i < 4; ++i)
            out.put(0u);
        for (int i = 0; i < 4; ++i)
            out.putFloat(1.0f);
    }
    ctx->orbex.orbexStateStale = 1;
    writeStartLimits(ctx);
    __ZIRCAOrbexWriteMatrix(ctx, identity, ModelviewSlot);
    {
        // The normal writer takes a whole matrix record, so the identity is wrapped in a temporary
        // one.
        MatrixRecord unit{};
        for (int i = 0; i < 16; ++i)
            unit.matrix[i] = identity[i];
        __ZIRCAOrbexWriteNormalMatrix(ctx, &unit, NormalSlot);
    }
    __ZIRCAOrbexWriteMatrix(ctx, identity, CompositeSlot);
    __ZIRCAOrbexWriteMatrix(ctx, identity, TextureSlot);
    writePlaneSlot(ctx);
    {
        PacketWriter out = reserveOrbex(ctx, 25);
        // Six clip planes of four coefficients make 24 words, written to consecutive registers. A
        // zero word is also the bit pattern of 0.0f.
        out.put(incrementHeader(OrbexClipPlanes, 24));
        for (int i = 0; i < 24; ++i)
            out.put(0u);
    }
    writeStartTail(ctx);
}

void __ZIRCAOrbexResendState(GLContextRecord* ctx)
{
    writeStartBounds(ctx);
    __ZIRCAOrbexResendCurrentState(ctx);
    writeStartLimits(ctx);
    // The shadow decides which optional matrices are sent, so its transform control word must
    // already match the GL state when this is called.
    const uint32_t w673 = orbexWord(shadowOf(ctx), OrbexTransformControl);
    if (w673 & TransformEyeCoordinates)
        writeModelview(ctx);
    if (w673 & TransformNormals) {
        writeNormals(ctx);
        PacketWriter out = reserveOrbex(ctx, 2);
        out.put(OrbexReload, 1u);
    }
    // The composite as it was last sent: its workarounds are in the record already.
    __ZIRCAOrbexWriteMatrix(ctx, ctx->state.matrices.currentModelview->composite.matrix,
                            CompositeSlot);
    uploadTextureMatrix(ctx);
    writePlaneSlot(ctx);
    __ZIRCAOrbexWriteTexGenPlanes(ctx);
    __ZIRCAOrbexWriteClipPlanes(ctx);
    __ZIRCAOrbexWriteViewport(ctx);
    __ZIRCAOrbexWriteFogRange(ctx);
    __ZIRCAOrbexWritePolygonOffset(ctx);
    writeStartTail(ctx);
}

// ---- Derivation and upload ----

uint32_t __ZIRCAOrbexNeedsEyeCoordinates(GLContextRecord* ctx)
{
    // Lighting, fog and user clip planes work in eye space, so any one of them settles the answer
    // without looking at textures.
    const GLEnableFlags& e = ctx->state.enables;
    if (e.lighting || e.fog || e.clipPlaneEnables != 0)
        return 1;
    if (activeTexturing(ctx))
        for (int k = 0; k < 4; ++k)
            if (genEnabled(ctx, k) &&
                (genMode(ctx, k) == GL_EYE_LINEAR || genMode(ctx, k) == GL_SPHERE_MAP))
                return 1;
    return 0;
}

uint32_t __ZIRCAOrbexNeedsNormals(GLContextRecord* ctx)
{
    if (ctx->state.enables.lighting)
        return 1;
    if (activeTexturing(ctx))
        for (int k = 0; k < 4; ++k)
            if (genEnabled(ctx, k) && genMode(ctx, k) == GL_SPHERE_MAP)
                return 1;
    return 0;
}

void __ZIRCAOrbexRecheckEyeCoordinates(GLContextRecord* ctx)
{
    uint32_t& w673 = orbexWord(shadowOf(ctx), OrbexTransformControl);
    const bool need = __ZIRCAOrbexNeedsEyeCoordinates(ctx) != 0;
    // When the shadow already agrees with the need, nothing is sent, so this is cheap to call
    // after any state change that might matter.
    if (need == ((w673 & TransformEyeCoordinates) != 0))
        return;
    putBits(w673, TransformEyeCoordinates, need);
    writeWord(ctx, OrbexTransformControl);
    // __ZIRCAOrbexUploadMatrix skips the modelview while the bit is off, so the coprocessor's copy
    // may be old when the bit comes on. Turning the bit off needs no matrix.
    if (need)
        writeModelview(ctx);
}

void __ZIRCAOrbexRecheckNormals(GLContextRecord* ctx)
{
    uint32_t& w673 = orbexWord(shadowOf(ctx), OrbexTransformControl);
    const bool need = __ZIRCAOrbexNeedsNormals(ctx) != 0;
    if (need == ((w673 & TransformNormals) != 0))
        return;
    putBits(w673, TransformNormals, need);
    writeWord(ctx, OrbexTransformControl);
    // As with eye coordinates, the normal matrix is not kept up to date while its bit is off, so
    // it has to follow the bit that turns it on.
    if (need)
        writeNormals(ctx);
}

// Recomputes the shadow from the GL state without sending it; __ZIRCAOrbexUploadRegisters does
// that. Fields are changed in place, so bits outside them keep what the start state or another
// writer put there.
void __ZIRCAOrbexDeriveRegisters(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    const GLStateFields& st = ctx->state;
    const GLEnableFlags& e = st.enables;

    uint32_t& w673 = orbexWord(s, OrbexTransformControl);
    putBits(w673, TransformEyeCoordinates, __ZIRCAOrbexNeedsEyeCoordinates(ctx) != 0);
    putBits(w673, TransformNormals, __ZIRCAOrbexNeedsNormals(ctx) != 0);
    putBits(w673, TransformTextureMatrix, textureMatrixInUse(ctx));
    for (int k = 0; k < 4; ++k) {
        // Two mode bits per coordinate start at bit 5 and one enable bit each at bit 13. For r, k
        // is 2, so its mode is in bits 9 and 10 and its enable in bit 15.
        setField(w673, 5 + 2 * k, 2, texGenModeCode(genMode(ctx, k)));
        putBits(w673, 1u << (13 + k), genEnabled(ctx, k));
    }

    uint32_t& w674 = orbexWord(s, OrbexPrimitiveControl);
    // An unlisted fog mode leaves the field as it was instead of forcing a code.
    switch (st.fogState.mode) {
    case GL_LINEAR:
        setField(w674, 2, 2, 0);
        break;
    case GL_EXP:
        setField(w674, 2, 2, 1);
        break;
    case GL_EXP2:
        setField(w674, 2, 2, 2);
        break;
    default:
        break;
    }
    // Point is 0, line is 1, and fill or anything else is 2.
    const auto polygonCode = [](uint32_t mode) -> uint32_t {
        return mode == GL_POINT ? 0 : mode == GL_LINE ? 1 : 2;
    };
    setField(w674, 4, 2, polygonCode(st.polygonModeFront));
    setField(w674, 6, 2, polygonCode(st.polygonModeBack));
    if (st.frontFaceMode == GL_CW)
        w674 &= ~(1u << 8);
    else if (st.frontFaceMode == GL_CCW)
        w674 |= 1u << 8;
    putBits(w674, 1u << 9, e.cullFace != 0);
    // Front is 0 and back is 1; the remaining value, GL_FRONT_AND_BACK, becomes 2.
    setField(w674, 10, 2, st.cullFaceMode == GL_FRONT ? 0 : st.cullFaceMode == GL_BACK ? 1 : 2);
    setField(w674, 14, 2, st.renderMode == GL_SELECT ? 1 : st.renderMode == GL_FEEDBACK ? 2 : 0);
    const uint32_t type = st.feedback.feedbackType;
    // The five feedback types have consecutive enum values, so the difference is the code:
    // GL_3D_COLOR gives 2. A type outside the range leaves the field alone.
    if (type >= GL_2D && type <= GL_4D_COLOR_TEXTURE)
        setField(w674, 16, 3, type - GL_2D);
    setField(w674, 22, 6, e.clipPlaneEnables & 63);
    putBits(w674, 1u << 28, e.polygonOffsetPoint != 0);
    putBits(w674, 1u << 29, e.polygonOffsetLine != 0);
    putBits(w674, 1u << 30, e.polygonOffsetFill != 0);

    putBits(orbexWord(s, OrbexNormalize), 1u, e.normalize != 0);
    uint32_t& w676 = orbexWord(s, OrbexLightModel);
    const LightModelState& model = st.lighting.lightModel;
    // While the host lights, the coprocessor's lighting stays off whatever a pop restored.
    const bool coprocessorLights = e.lighting != 0 && ctx->orbex.hostLightingActive == 0;
    putBits(w676, 1u, coprocessorLights);
    // The value 2 in a two-bit field at bit 1 sets bit 2 and clears bit 1. The lighting control
    // word below takes the same value at bit 7.
    setField(w676, 1, 2, model.twoSided ? 2 : 0);
    putBits(w676, 1u << 3, model.localViewer != 0);

    bool spotSeen = false;  // not reset between lights
    for (int i = 0; i < 16; ++i) {
        const LightState& l = st.lighting.lightStates[i];
        // The control words of successive lights are 22 tags apart, so light 3 is at
        // OrbexLightControl + 66. The upload uses the same spacing.
        uint32_t& w = orbexWord(s, OrbexLightControl + 22 * i);
        putBits(w, LightEnabled, e.lights[i] != 0);
        putBits(w, LightAttenuated, !attenuationIsPlain(l));
        // In GL a w of zero makes a light directional; any other w gives it a position.
        putBits(w, LightPositional, l.position[3] != 0.0f);
        if ((w & LightEnabled) && (w & (LightSpot | LightPositional)))
            spotSeen = true;
        // 0x43340000 is the bit pattern of 180.0f, the cutoff GL gives a light that is not a spot.
        putBits(w, LightSpot, spotSeen && std::bit_cast<uint32_t>(l.spotCutoff) != 0x43340000u);
    }

    uint32_t& w678 = orbexWord(s, OrbexLightingControl);
    putBits(w678, 1u, coprocessorLights);
    w678 &= ~0x2u;
    setField(w678, 7, 2, model.twoSided ? 2 : 0);

    uint32_t& w677 = orbexWord(s, OrbexColorMaterial);
    putBits(w677, 1u, e.colorMaterial != 0);
    // Front, back and both become 0, 1 and 2. Here and in the mode switch below, an unlisted value
    // keeps the previous field.
    switch (st.lighting.colorMaterialFace) {
    case GL_FRONT:
        setField(w677, 1, 2, 0);
        break;
    case GL_BACK:
        setField(w677, 1, 2, 1);
        break;
    case GL_FRONT_AND_BACK:
        setField(w677, 1, 2, 2);
        break;
    default:
        break;
    }
    switch (st.lighting.colorMaterialMode) {
    case GL_EMISSION:
        setField(w677, 3, 3, 0);
        break;
    case GL_AMBIENT:
        setField(w677, 3, 3, 1);
        break;
    case GL_DIFFUSE:
        setField(w677, 3, 3, 2);
        break;
    case GL_SPECULAR:
        setField(w677, 3, 3, 3);
        break;
    case GL_AMBIENT_AND_DIFFUSE:
        setField(w677, 3, 3, 4);
        break;
    default:
        break;
    }

    s.setupEngineMode |= 3u << 24;
    if (ctx->life.chipType == ChipK3)
        s.setupEngineMode |= 1u << 23;

    putBits(orbexWord(s, OrbexPointControl), 1u, e.pointSmooth != 0);
    setField(orbexWord(s, OrbexPointSizeInteger), 0, 8, st.pointSizeInteger & 0xFF);
    orbexWord(s, OrbexPointSize) = std::bit_cast<uint32_t>(st.pointSizeEffective);

    uint32_t& w661 = orbexWord(s, OrbexLineControl);
    putBits(w661, 1u << 27, e.lineSmooth != 0);
    w661 &= ~(1u << 26);
    // The stipple pattern's 16 bits fill bits 10 to 25, between the repeat field below them and
    // the smoothing bit at 27.
    setField(w661, 10, 16, st.lineStipplePattern);
    // The field holds the repeat factor less one: a factor of 3 gives 4, then 2 after the shift,
    // and 256 gives 255.
    setField(w661, 1, 9, ((2u * static_cast<uint32_t>(st.lineStippleFactor) - 2u) & 0x3FEu) >> 1);

    const int32_t width = static_cast<int32_t>(st.lineWidthInteger);
    // The width is capped at 255 before it is cut to eight bits; without the cap a width of 256
    // would become 0.
    const uint32_t w662 = static_cast<uint32_t>(width < 255 ? width : 255) & 0xFF;
    setField(orbexWord(s, OrbexLineWidthInteger), 0, 8, w662);
    // Half the width, rounded down after taking off one: width 1 gives 0, 4 gives 1 and 255 gives
    // 127.
    setField(orbexWord(s, OrbexLineHalfWidth), 0, 8, ((w662 - 1) >> 1) & 0xFF);
    orbexWord(s, OrbexLineWidth) = std::bit_cast<uint32_t>(st.lineWidthEffective);

    putBits(orbexWord(s, OrbexPolygonControl), 1u, e.polygonSmooth != 0);
}

void __ZIRCAOrbexUploadRegisters(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    // The reservation counts two words per pair. The lights take 32 and the other separately named
    // words 22, which leaves 16 for the run from OrbexPointControl to OrbexPolygonControl, or
    // eight tags. A new register here needs a larger count.
    PacketWriter out = reserveOrbex(ctx, 70);
    for (uint32_t tag : {OrbexOpaque672, OrbexTransformControl, OrbexPrimitiveControl,
                         OrbexNormalize, OrbexLightingControl})
        out.put(tag, orbexWord(s, tag));
    // The colour material word is sent between the save and the restore, so these three writes
    // must stay together and in this order.
    out.put(OrbexSaveCurrent, 0u);
    out.put(OrbexColorMaterial, orbexWord(s, OrbexColorMaterial));
    out.put(OrbexRestoreCurrent, 0u);
    out.put(Reg::SetupEngineMode, s.setupEngineMode);
    for (uint32_t tag = OrbexPointControl; tag <= OrbexPolygonControl; ++tag)
        out.put(tag, orbexWord(s, tag));
    out.put(OrbexOpaque669, orbexWord(s, OrbexOpaque669));
    out.put(OrbexLightModel, orbexWord(s, OrbexLightModel));
    for (uint32_t i = 0; i < 16; ++i)
        out.put(OrbexLightControl + 22 * i, orbexWord(s, OrbexLightControl + 22 * i));
}

void __ZIRCAOrbexRederiveAndUpload(GLContextRecord* ctx)
{
    // The old word must be read before the derivation overwrites it, since the bits that came on
    // are found by comparing the two.
    const uint32_t before = orbexWord(shadowOf(ctx), OrbexTransformControl);
    __ZIRCAOrbexDeriveRegisters(ctx);
    __ZIRCAOrbexUploadRegisters(ctx);
    // The matrices were not sent while their bit was off, so a bit the derivation turned on
    // needs its matrix now, as the rechecks send it.
    const uint32_t on = orbexWord(shadowOf(ctx), OrbexTransformControl) & ~before;
    if (on & TransformEyeCoordinates)
        writeModelview(ctx);
    if (on & TransformNormals)
        writeNormals(ctx);
}

// ---- Matrices ----

void __ZIRCAOrbexUploadMatrix(GLContextRecord* ctx)
{
    // Clears the pending request, so the matrices are not uploaded again until something sets it
    // anew.
    ctx->pipe.modeWord &= ~ModeBit::MatrixUploadRequest;
    const uint32_t w673 = orbexWord(shadowOf(ctx), OrbexTransformControl);
    const uint32_t mode = ctx->state.matrices.matrixMode;
    if (mode == GL_TEXTURE) {
        uploadTextureMatrix(ctx);
    } else {
        // A modelview change affects eye coordinates and normals as well as the composite. In the
        // other modes that reach this branch, such as projection, the composite alone is sent.
        if (mode == GL_MODELVIEW) {
            if (w673 & TransformEyeCoordinates)
                writeModelview(ctx);
            if (w673 & TransformNormals) {
                writeNormals(ctx);
                PacketWriter out = reserveOrbex(ctx, 2);
                out.put(OrbexReload, 1u);
            }
        }
        float* c = ctx->state.matrices.currentModelview->composite.matrix;
        // The adjustment comes before the write, so the coprocessor, the record and the span test
        // below all work with the same values.
        nudgeComposite(ctx, c);
        __ZIRCAOrbexWriteMatrix(ctx, c, CompositeSlot);
    }
    __glTestUnitScreenSpan(ctx);
}

// Projects the origin and the ends of the three unit axes and takes the largest horizontal
// distance from the origin. The flag is set when that distance is at most 0.4 after scaling to the
// viewport. Vertical extent is not considered.
void __glTestUnitScreenSpan(GLContextRecord* ctx)
{
    const float* c = ctx->state.matrices.currentModelview->composite.matrix;
    uint8_t& small = ctx->orbex.unitScreenSpanSmall;
    const float w[3] = {c[3] + c[15], c[7] + c[15], c[11] + c[15]};
    // These four values are the divisors used below. If one is zero the point has no finite
    // projection, and the flag is cleared without dividing.
    if (c[15] == 0.0f || w[0] == 0.0f || w[1] == 0.0f || w[2] == 0.0f) {
        small = 0;
        return;
    }
    const float o = c[12] / c[15];
    float largest = 0.0f;
    for (int j = 0; j < 3; ++j) {
        const float x = c[4 * j] + c[12];
        const float q = x / w[j];
        const float d = q - o < 0 ? o - q : q - o;
        if (d > largest)
            largest = d;
    }
    // With every w equal to 1, an x scale of 320 and a largest distance of 0.001, the span is 0.32
    // and the flag is 1. A distance of 0.002 gives 0.64 and the flag is 0.
    const float span = largest * ctx->state.matrices.viewportTransform.xScale;
    small = span <= 0.4f ? 1 : 0;
}
