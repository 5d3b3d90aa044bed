// The coprocessor's raster position, rectangles, name stack and render mode, and the control words
// of points, faces, polygon modes, polygon offset and texture-coordinate generation. The
// coprocessor keeps these in its own registers: each call stores the GL value, puts it into the
// register shadow's copy of the control word and sends that word.
#include <bit>
#include <cstring>

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_raster.h"
#include "coproc/orbex_readback.h"
#include "coproc/orbex_registers.h"
#include "coproc/orbex_shadow.h"
#include "coproc/orbex_stream.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/orbex_submit.h"
#include "hw/registers.h"
#include "pipeline/attribute_convert.h"
#include "pipeline/standard_path.h"
#include "pipeline/state_validation.h"
#include "platform/float_convert.h"
#include "platform/current_context.h"
#include "raster/point_size.h"
#include "state/error_recorder.h"
#include "state/matrix.h"
#include "state/raster_state.h"
#include "state/state_calls.h"

using namespace orbex;

namespace {

// For a size between 1 and 255, whose sum with 0.5 is exact in double: the truncation rounds half
// up.
uint32_t roundHalfUp(float size)
{
    return static_cast<uint32_t>(size + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

// Tags written through writeTag or directly, without a shadow copy. The four name tags follow the
// host's own name stack, so each is sent after the matching change to it.
enum RasterTag : uint32_t {
    PolygonOffsetFactor = 889,
    PolygonOffsetUnits = 890,
    SelectionEnd = 688,
    NamesInit = 699,
    NamesPush = 700,
    NamesPop = 701,
    NamesLoad = 702,
};

// Group 0x31 masks of the raster position of two, three and four components.
constexpr uint32_t RasterPos2Mask = 0x1800;
constexpr uint32_t RasterPos3Mask = 0x2c00;
constexpr uint32_t RasterPos4Mask = 0x4e00;
// These pin the layout of the header: the mask fills the upper 16 bits, above a fixed low half.
static_assert(attributeHeader(RasterPos2Mask) == 0x18008310);
static_assert(attributeHeader(RasterPos4Mask) == 0x4e008310);

// Rectangles are drawn as one polygon with a fixed command: no vertex bit, no stipple bits.
constexpr uint32_t RectangleCommand = 0xa0016003;

// The texture-generation planes: group 0x36, coefficient k of coordinate c at 0x360 + 4k + c.
constexpr uint32_t TexGenPlaneGroup = 0x36;
// Picks every fourth register of the group: for coordinate 3 the mask 0x1111 becomes 0x8888, which
// is registers 0x363, 0x367, 0x36b and 0x36f. The coordinate must be 0 to 3, or mask bits would
// leave the 16-bit field.
constexpr uint32_t texGenPlaneHeader(int coord)
{
    return groupHeader(TexGenPlaneGroup, 0x1111u << coord);
}
static_assert(texGenPlaneHeader(3) == 0x88888360);

// Fields of the primitive control word.
constexpr int FrontModeShift = 4, BackModeShift = 6, CullShift = 10, RenderModeShift = 14;
constexpr uint32_t FrontFaceCcw = 1u << 8;
// Both bits are set or cleared together by __ZIRCAOrbexWriteGuardBandMode.
constexpr uint32_t GuardBandOff = (1u << 12) | (1u << 13);
// Bits 4-5 of the general mode register while a rectangle is drawn for Softimage.
constexpr uint32_t SoftimageRectangleMask = 0x30, SoftimageRectangleBits = 0x20;

// The words a lighting hand-back writes: a colour packet and two control words.
constexpr uint32_t LightingBackWords = 9;

// Reads width bits from shift upwards: field(0x8000, 14, 2) is 2, the feedback code of the render
// mode. The width must be below 32 for the shift to be defined.
uint32_t field(uint32_t word, int shift, uint32_t width)
{
    return (word >> shift) & ((1u << width) - 1);
}

// Sends the shadow's word as it stands, so the caller changes the shadow first. The whole word
// goes out, with any other field already changed in it.
void writeWord(GLContextRecord* ctx, uint32_t tag)
{
    PacketWriter out = reserveOrbex(ctx, 2);
    out.put(tag, orbexWord(shadowOf(ctx), tag));
}

// Sends a value directly and leaves the shadow alone; where the register has a shadow copy, the
// caller updates it.
void writeTag(GLContextRecord* ctx, uint32_t tag, uint32_t value)
{
    PacketWriter out = reserveOrbex(ctx, 2);
    out.put(tag, value);
}

// For packets that carry no normal of their own, such as raster positions and rectangles: without
// this they would be lit with the normal the coprocessor received earlier.
void sendPendingNormal(GLContextRecord* ctx)
{
    if (!ctx->orbex.normalPending)
        return;
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(vertexHeader(NormalMask));
    putReversed(out, ctx->pipe.currentNormal, 3);
    ctx->orbex.normalPending = 0;
}

// Packets that bypass the host catchers: room for all of them is secured first, so that no
// submit (and no move of lighting to the host) comes between the check and the words; lighting
// that runs on the host goes back to the coprocessor before them.
void secureUnlitPackets(GLContextRecord* ctx, uint32_t words)
{
    ctx->dma.dmaBeginRun(ctx, words + LightingBackWords, DataRunKind);
    if (__ZIRCAOrbexLightingOnHost(ctx))
        __ZIRCAOrbexLightingToCoprocessor(ctx);
}

// Any mode other than point or line counts as fill, so callers check the enum first.
uint32_t polygonModeCode(GLenum mode) { return mode == GL_POINT ? 0 : mode == GL_LINE ? 1 : 2; }

// Render-mode codes of the primitive control word.
uint32_t renderModeCode(GLenum mode) { return mode == GL_SELECT ? 1 : mode == GL_FEEDBACK ? 2 : 0; }

// ---- Raster position ----

template <int N>
void rasterPos(const float (&v)[N])
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    __glValidateIfChanged(ctx);
    // The coprocessor now holds a newer raster position than the context, so code that needs it on
    // the host has to read it back first.
    ctx->orbex.orbexStateStale = 1;
    // Four words for a pending normal, one header and N components: 8 in all for three components.
    secureUnlitPackets(ctx, 5 + N);
    sendPendingNormal(ctx);
    constexpr uint32_t mask = N == 2 ? RasterPos2Mask : N == 3 ? RasterPos3Mask : RasterPos4Mask;
    // The normal has gone out just before, so lighting of the raster position uses the current
    // one.
    PacketWriter out = reserveOrbex(ctx, 1 + N);
    out.put(attributeHeader(mask));
    putReversed(out, v, N);
    // Windows 95/98 cannot read the coprocessor's position back, so the context computes its own
    // from the same matrices and current values; the coprocessor still records any selection hit.
    // The viewport here carries the window origin, which the context's position goes without.
    if (isWin9x && __glComputeRasterPos(ctx, v, N)) {
        // Reached only when a position was computed. The origin is subtracted in double and each
        // result rounded once to float.
        float* window = ctx->pipe.rasterVertex.window;
        window[0] = static_cast<float>(double(window[0]) - ctx->state.windowOrigin[0]);
        window[1] = static_cast<float>(double(window[1]) - ctx->state.windowOrigin[1]);
    }
}

// Copies by bytes, so application arrays of any alignment can be read.
template <typename T>
T at(const T* v, int i)
{
    T value;
    std::memcpy(&value, v + i, sizeof value);
    return value;
}

template <typename T>
void rasterPos2(T x, T y)
{
    rasterPos<2>({valueToFloat(x), valueToFloat(y)});
}
template <typename T>
void rasterPos3(T x, T y, T z)
{
    rasterPos<3>({valueToFloat(x), valueToFloat(y), valueToFloat(z)});
}
template <typename T>
void rasterPos4(T x, T y, T z, T w)
{
    rasterPos<4>({valueToFloat(x), valueToFloat(y), valueToFloat(z), valueToFloat(w)});
}

// ---- Rectangles ----

template <typename T>
void rectangle(T x1, T y1, T x2, T y2)
{
    // Ignored between glBegin and glEnd, with nothing sent.
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    const float a[2] = {valueToFloat(x1), valueToFloat(y1)};
    const float b[2] = {valueToFloat(x2), valueToFloat(y2)};
    // Corners run round the rectangle from the first point: glRect(0, 0, 4, 2) gives (0,0), (4,0),
    // (4,2), (0,2). Swapping one coordinate of the two points reverses the winding, and with it
    // which face is seen.
    const float corners[4][2] = {{a[0], a[1]}, {b[0], a[1]}, {b[0], b[1]}, {a[0], b[1]}};
    __ZIRCAOrbexDrawRectangle(ctx, corners);
}

// The two arrays hold one corner each, as x and y.
template <typename T>
void rectangleV(const T* p, const T* q)
{
    rectangle(at(p, 0), at(p, 1), at(q, 0), at(q, 1));
}

// ---- Names ----

// The name calls act in GL_SELECT alone; null when the call is to do nothing.
GLContextRecord* selectContext()
{
    // Outside GL_SELECT the name calls are ignored without an error, as the GL defines them.
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr || ctx->state.renderMode != GL_SELECT)
        return nullptr;
    return ctx;
}

// ---- Texture-coordinate generation ----

struct TexGenValue {
    // Holds the parameter for texGen in both readings: mode counts for GL_TEXTURE_GEN_MODE, the
    // plane for the two plane names.
    int32_t mode;
    float plane[4];
};

void writeTexGenPlaneFor(GLContextRecord* ctx, int coord)
{
    // A coordinate has one plane in the coprocessor but two in the context, so the mode decides
    // which is sent. A sphere map uses neither, and nothing is written for it.
    const TexGenCoord& gen = ctx->tex.activeUnitAttribs->texGen[coord];
    if (gen.mode == GL_EYE_LINEAR)
        __ZIRCAOrbexWriteTexGenPlane(ctx, coord, gen.eyePlane);
    else if (gen.mode == GL_OBJECT_LINEAR)
        __ZIRCAOrbexWriteTexGenPlane(ctx, coord, gen.objectPlane);
}

// Shared end of the glTexGen calls. The context's copy is updated for any valid name, but a plane
// is sent only if the coordinate's mode uses it; a later change of mode sends the stored one.
void texGen(GLenum coord, GLenum pname, const TexGenValue& v)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (coord < GL_S || coord > GL_Q) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // The four coordinate enums are consecutive, so the difference is an index from 0 for S to 3
    // for Q.
    const int c = static_cast<int>(coord - GL_S);
    TexGenCoord& gen = ctx->tex.activeUnitAttribs->texGen[c];
    switch (pname) {
    case GL_TEXTURE_GEN_MODE: {
        const uint32_t mode = static_cast<uint32_t>(v.mode);
        uint32_t code;
        // Codes of the two-bit mode field. Sphere mapping is defined for S and T alone, hence the
        // limit on c; for R or Q it is an invalid enum and nothing is changed.
        if (mode == GL_EYE_LINEAR)
            code = 2;
        else if (mode == GL_OBJECT_LINEAR)
            code = 1;
        else if (mode == GL_SPHERE_MAP && c < 2)
            code = 3;
        else {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
        // Stored first because writeTexGenPlaneFor and the two rechecks below work from the stored
        // state. The plane is sent before the mode, so the new mode does not start with the other
        // mode's plane.
        gen.mode = mode;
        writeTexGenPlaneFor(ctx, c);
        __ZIRCAOrbexWriteTexGenMode(ctx, c, code);
        // Both needs can change: eye coordinates for eye-linear and sphere maps, normals for
        // sphere maps.
        __ZIRCAOrbexRecheckEyeCoordinates(ctx);
        __ZIRCAOrbexRecheckNormals(ctx);
        break;
    }
    case GL_OBJECT_PLANE:
        // Object planes are stored as given, while eye planes are transformed below.
        std::memcpy(gen.objectPlane, v.plane, sizeof gen.objectPlane);
        if (gen.mode == GL_OBJECT_LINEAR)
            __ZIRCAOrbexWriteTexGenPlane(ctx, c, gen.objectPlane);
        break;
    case GL_EYE_PLANE: {
        // An eye plane is transformed by the inverse modelview current at the time of the call, so
        // later matrix changes do not alter the stored plane.
        MatrixEntry* mv = ctx->state.matrices.currentModelview;
        if (mv->inverseState != InverseState::Valid)
            __glMatrixChanged(ctx);
        // Read again, since the update may have changed which entry is current.
        mv = ctx->state.matrices.currentModelview;
        float plane[4];
        mv->inverseTranspose.pointTransform4(plane, v.plane, &mv->inverseTranspose);
        std::memcpy(gen.eyePlane, plane, sizeof gen.eyePlane);
        if (gen.mode == GL_EYE_LINEAR)
            __ZIRCAOrbexWriteTexGenPlane(ctx, c, gen.eyePlane);
        break;
    }
    // Unknown names from texGenVector end here, so a bad coordinate and a bad name both give the
    // same error and neither changes any state.
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    runPickAll(ctx);
}

template <typename T>
TexGenValue texGenValues(GLenum pname, const T* params)
{
    TexGenValue v{};
    // A mode is a single value, and reading four would run past the application's argument; the
    // scalar calls pass the address of one parameter.
    const int count = pname == GL_TEXTURE_GEN_MODE ? 1 : 4;
    for (int i = 0; i < count; ++i)
        v.plane[i] = valueToFloat(at(params, i));
    // Goes through double and saturates, so a float or double parameter far out of range becomes
    // an invalid mode rather than an undefined conversion.
    v.mode = saturateToInt32(static_cast<double>(at(params, 0)));
    return v;
}

template <typename T>
void texGenVector(GLenum coord, GLenum pname, const T* params)
{
    // For an unknown name the length of params is not known, so it is not read; texGen reports the
    // error.
    if (pname != GL_TEXTURE_GEN_MODE && pname != GL_OBJECT_PLANE && pname != GL_EYE_PLANE) {
        texGen(coord, pname, TexGenValue{});
        return;
    }
    texGen(coord, pname, texGenValues(pname, params));
}

template <typename T>
void texGenScalar(GLenum coord, GLenum pname, T param)
{
    // A plane needs four coefficients, so the scalar forms accept the mode alone.
    if (pname != GL_TEXTURE_GEN_MODE) {
        if (GLContextRecord* ctx = stateContext())
            __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    texGen(coord, pname, texGenValues(pname, &param));
}

// A hit depth as the application reads it: the coprocessor's float on the full unsigned range,
// saturated, so that the far plane does not wrap to the nearest depth.
uint32_t hitDepth(float d) { return saturateToUint32(static_cast<double>(d) * 4294967296.0); }

}  // namespace

// ---- Procedures ----

void __ZIRCAOrbexWriteGuardBandMode(GLContextRecord* ctx)
{
    // The guard band is left on only for GL_RENDER with a viewport that equals the window; in
    // feedback and selection it is off. The control word is sent even if these bits did not
    // change, and glRenderMode_Orbex relies on that to send its new mode field.
    uint32_t& w = orbexWord(shadowOf(ctx), OrbexPrimitiveControl);
    if (ctx->state.renderMode == GL_RENDER && ctx->state.viewportIsWindow)
        w &= ~GuardBandOff;
    else
        w |= GuardBandOff;
    writeWord(ctx, OrbexPrimitiveControl);
}

void __ZIRCAOrbexDrawRectangle(GLContextRecord* ctx, const float (&corners)[4][2])
{
    // Tested again because this can be called without going through rectangle.
    if (ctx->pipe.insideBeginEnd)
        return;
    __glValidateIfChanged(ctx);
    const GLEnableFlags& e = ctx->state.enables;
    // Lighting and texture generation need a valid inverse modelview, the same condition that
    // glBegin_Orbex checks.
    if ((e.lighting || e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn) &&
        ctx->state.matrices.currentModelview->inverseState != InverseState::Valid)
        __glMatrixChanged(ctx);
    const bool softimage = driverOptions.supportSoftimage != 0;
    // Four words for a pending normal, 16 for the polygon and, for Softimage, two register writes
    // of two words: 20 or 24 in all.
    secureUnlitPackets(ctx, 4 + 16 + (softimage ? 4 : 0));
    sendPendingNormal(ctx);
    RegisterShadow& s = shadowOf(ctx);
    // Only the two bits that will change are kept, so that restoring them leaves the rest of the
    // shadow word as it then stands.
    const uint32_t kept = s.generalMode & SoftimageRectangleMask;
    if (softimage) {
        s.generalMode = (s.generalMode & ~SoftimageRectangleMask) | SoftimageRectangleBits;
        writeTag(ctx, tagOf(Reg::GeneralMode), s.generalMode);
    }
    {
        // Begin and End take two words each and every corner takes three: 2 + 4 * 3 + 2 = 16.
        PacketWriter out = reserveOrbex(ctx, 16);
        out.put(Begin, RectangleCommand);
        for (const auto& c : corners) {
            out.put(vertexHeader(Vertex2Mask));
            // y before x, in the reversed component order of the vertex packets.
            out.putFloat(c[1]);
            out.putFloat(c[0]);
        }
        out.put(End, 0u);
    }
    if (softimage) {
        // Put back in the shadow and sent after End, so the altered bits apply to this rectangle
        // alone.
        s.generalMode = (s.generalMode & ~SoftimageRectangleMask) | kept;
        writeTag(ctx, tagOf(Reg::GeneralMode), s.generalMode);
    }
}

void __ZIRCAOrbexWriteTexGenPlane(GLContextRecord* ctx, int coord, const float* plane)
{
    PacketWriter out = reserveOrbex(ctx, 5);
    out.put(texGenPlaneHeader(coord));
    // Coefficients go out in ascending order, unlike vertex components, which are sent last to
    // first.
    for (int k = 0; k < 4; ++k)
        out.putFloat(plane[k]);
}

void __ZIRCAOrbexWriteTexGenMode(GLContextRecord* ctx, int coord, uint32_t code)
{
    // Each coordinate has a two-bit field: S at bit 5, T at 7, R at 9 and Q at 11. A sphere map on
    // T, code 3, therefore sets bits 7 and 8, or 0x180.
    setField(orbexWord(shadowOf(ctx), OrbexTransformControl), 5 + 2 * coord, 2, code);
    writeWord(ctx, OrbexTransformControl);
}

// Sends the planes again from the context for the active texture unit. Coordinates in sphere-map
// mode are skipped, and without unit attributes there is nothing to send.
void __ZIRCAOrbexWriteTexGenPlanes(GLContextRecord* ctx)
{
    if (ctx->tex.activeUnitAttribs == nullptr)
        return;
    for (int c = 0; c < 4; ++c)
        writeTexGenPlaneFor(ctx, c);
}

void __ZIRCAOrbexWritePolygonOffset(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    const double largest = static_cast<double>(ctx->life.depthDesc.depthMaxInteger);
    // The units are scaled to the depth range, as the coprocessor takes them as a fraction: with a
    // largest depth of 16777215, one unit becomes 3 / 16777215, about 1.79e-7. Double keeps the
    // precision until the final rounding.
    double units = static_cast<double>(s.polygonOffsetUnits) * 3.0 / largest;
    if (ctx->life.depthBits == 32)
        units *= 256.0;
    float factor = s.polygonOffsetFactor;
    // The extra 0.3 goes only into the word sent; the factor stored in the context stays as the
    // application gave it, so repeated calls do not add it up.
    if (driverOptions.supportCatia)
        factor = static_cast<float>(static_cast<double>(factor) + static_cast<double>(0.3f));
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(PolygonOffsetFactor, std::bit_cast<uint32_t>(factor));
    out.put(PolygonOffsetUnits, std::bit_cast<uint32_t>(static_cast<float>(units)));
}

// Rewrites in place the selection records that a submit has just delivered and adds them to the
// hit count. A record is a name count, two depths and then the names. With 8 words holding a
// record of two names and one of none, the first spans words 0 to 4 and the second 5 to 7, so two
// hits are added.
void __ZIRCAOrbexFixSelectionHits(GLContextRecord* ctx, uint32_t words)
{
    // The words end at the write position, which the submit has moved past them.
    uint8_t* start = reinterpret_cast<uint8_t*>(ctx->orbex.selectWritePointer - words);
    // Words are read and written by byte copy, so the buffer needs no particular alignment.
    const auto load = [&](uint32_t i) {
        uint32_t w;
        std::memcpy(&w, start + 4 * i, sizeof w);
        return w;
    };
    const auto store = [&](uint32_t i, uint32_t w) { std::memcpy(start + 4 * i, &w, sizeof w); };
    uint32_t records = 0;
    // 64 bits wide, so that adding the name count cannot wrap and restart the loop.
    uint64_t i = 0;
    while (i < words) {
        // The low six bits are the name count. The cleaned value is stored back, because the
        // application reads this word as the count.
        const uint32_t names = load(uint32_t(i)) & 63;
        store(uint32_t(i), names);
        ++records;
        ++i;
        // Stops at the end of the words even inside a record. A depth of 0.5 becomes 2147483648,
        // and 1.0 saturates at 4294967295.
        for (int d = 0; d < 2 && i < words; ++d, ++i)
            store(uint32_t(i), hitDepth(std::bit_cast<float>(load(uint32_t(i)))));
        // The names are already as the application expects and are stepped over. The index has
        // moved past the count word in any case, so the loop ends even for records without names.
        i += names;
    }
    ctx->state.feedback.hitCount += records;
    // Keeps the context's write position level with the coprocessor's.
    ctx->state.feedback.selectWritePointer = ctx->orbex.selectWritePointer;
}

// ---- Entry points ----

void STDCALL glPointSize_Orbex(GLfloat size)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // Written as a negated comparison so that a NaN is refused along with zero and negative sizes.
    if (!(size > 0.0f)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    GLStateFields& s = ctx->state;
    s.pointSizeRequested = size;
    // The whole size is held to 1..255, which fits its 8-bit field: 0.4 gives 1, 2.5 gives 3 and
    // 300 gives 255.
    s.pointSizeInteger = size < 1.0f ? 1 : size > 255.0f ? 255 : roundHalfUp(size);
    s.pointSizeEffective = __glClampPointSize(ctx, size);
    RegisterShadow& shadow = shadowOf(ctx);
    uint32_t& w659 = orbexWord(shadow, OrbexPointSizeInteger);
    uint32_t& w660 = orbexWord(shadow, OrbexPointSize);
    const uint32_t effective = std::bit_cast<uint32_t>(s.pointSizeEffective);
    // The GL values are stored already, so when neither word would change, the packet and the
    // state change are skipped. The effective size is compared by its bits, the form in which it
    // is sent.
    if ((w659 & 0xFF) == s.pointSizeInteger && w660 == effective)
        return;
    // Replaces the low 8 bits only; the other bits of this word are kept and sent with it.
    setField(w659, 0, 8, s.pointSizeInteger);
    w660 = effective;
    {
        PacketWriter out = reserveOrbex(ctx, 4);
        out.put(OrbexPointSizeInteger, w659);
        out.put(OrbexPointSize, w660);
    }
    runStateChange(ctx);
    __ZIRCASetupPointSize(ctx);
}

void STDCALL glCullFace_Orbex(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // Code 3 stands for an invalid mode and is caught before it can reach the two-bit field.
    const uint32_t code = mode == GL_FRONT            ? 0
                          : mode == GL_BACK           ? 1
                          : mode == GL_FRONT_AND_BACK ? 2
                                                      : 3;
    if (code == 3) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    setField(orbexWord(shadowOf(ctx), OrbexPrimitiveControl), CullShift, 2, code);
    ctx->state.cullFaceMode = mode;
    writeWord(ctx, OrbexPrimitiveControl);
}

void STDCALL glFrontFace_Orbex(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (mode != GL_CW && mode != GL_CCW) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // A reference into the shadow, so the new bit is in place when writeWord sends the word.
    uint32_t& w = orbexWord(shadowOf(ctx), OrbexPrimitiveControl);
    w = mode == GL_CCW ? w | FrontFaceCcw : w & ~FrontFaceCcw;
    ctx->state.frontFaceMode = mode;
    writeWord(ctx, OrbexPrimitiveControl);
}

void STDCALL glPolygonMode_Orbex(GLenum face, GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // Both arguments are checked before either face is changed, so a failed call leaves the state
    // as it was.
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    uint32_t& w = orbexWord(shadowOf(ctx), OrbexPrimitiveControl);
    // True for the front and for both faces; the test below does the same for the back. One packet
    // afterwards covers either case.
    if (face != GL_BACK) {
        ctx->state.polygonModeFront = mode;
        setField(w, FrontModeShift, 2, polygonModeCode(mode));
    }
    if (face != GL_FRONT) {
        ctx->state.polygonModeBack = mode;
        setField(w, BackModeShift, 2, polygonModeCode(mode));
    }
    writeWord(ctx, OrbexPrimitiveControl);
}

void STDCALL glPolygonOffset_Orbex(GLfloat factor, GLfloat units)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    ctx->state.polygonOffsetFactor = factor;
    ctx->state.polygonOffsetUnits = units;
    __ZIRCAOrbexWritePolygonOffset(ctx);
}

GLint STDCALL glRenderMode_Orbex(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return 0;
    // The three render modes are consecutive, with GL_RENDER the lowest and GL_SELECT the highest.
    if (mode < GL_RENDER || mode > GL_SELECT) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return 0;
    }
    FeedbackSelectState& f = ctx->state.feedback;
    // A mode without its buffer is refused before anything changes, so that the coprocessor,
    // the submit and the context stay in one mode.
    if ((mode == GL_FEEDBACK && f.feedbackBuffer == nullptr) ||
        (mode == GL_SELECT && f.selectBuffer == nullptr)) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return 0;
    }
    CoprocFields& o = ctx->orbex;
    GLint result = 0;
    // First the old mode is closed and its result taken, then the new one is set up. This order
    // matters because the flush must still run with the old mode's submit procedures and buffers.
    switch (ctx->state.renderMode) {
    case GL_FEEDBACK:
        // Flushed before the write position is read, since tokens still queued would otherwise be
        // missing from the count.
        glFlush();
        f.feedbackWritePointer = reinterpret_cast<float*>(o.feedbackWritePointer);
        f.feedbackOverflow = o.feedbackOverflow;
        // The result is the number of 32-bit values written, or -1 if the buffer was too small.
        result = o.feedbackOverflow
                     ? -1
                     : static_cast<GLint>(o.feedbackWritePointer -
                                          reinterpret_cast<uint32_t*>(f.feedbackBuffer));
        break;
    case GL_SELECT:
        // Queued ahead of the flush, so that it goes out with it and the hits it closes are in
        // hitCount when the result is read.
        writeTag(ctx, SelectionEnd, 0);
        glFlush();
        f.selectOverflow = o.selectOverflow;
        result = o.selectOverflow ? -1 : static_cast<GLint>(f.hitCount);
        break;
    default:
        glFlush();
        break;
    }
    ctx->state.renderMode = mode;
    runPickAll(ctx);
    switch (mode) {
    case GL_FEEDBACK:
        f.feedbackWritePointer = f.feedbackBuffer;
        f.feedbackOverflow = 0;
        // Context and coprocessor each keep a write position and an overflow flag, and both sets
        // are reset to the start of the application's buffer.
        o.feedbackWritePointer = reinterpret_cast<uint32_t*>(f.feedbackBuffer);
        o.feedbackWordsLeft = static_cast<uint32_t>(f.feedbackSize);
        o.feedbackOverflow = 0;
        __ZIRCAChooseSubmitProcs(ctx, SubmitMode::Feedback);
        break;
    case GL_SELECT:
        f.selectWritePointer = f.selectBuffer;
        f.hitCount = 0;
        f.openHitRecord = nullptr;
        f.selectOverflow = 0;
        // Entering selection empties the name stack; the coprocessor's copy is emptied by
        // NamesInit at the end.
        f.nameStackPointer = f.nameStack;
        f.hitOpen = 0;
        o.selectWritePointer = f.selectBuffer;
        o.selectWordsLeft = static_cast<uint32_t>(f.selectSize);
        o.selectOverflow = 0;
        __ZIRCAChooseSubmitProcs(ctx, SubmitMode::Select);
        break;
    default:
        __ZIRCAChooseSubmitProcs(ctx, SubmitMode::Render);
        break;
    }
    uint32_t& w674 = orbexWord(shadowOf(ctx), OrbexPrimitiveControl);
    const uint32_t code = renderModeCode(mode);
    // The word is sent only on a real change of mode, and __ZIRCAOrbexWriteGuardBandMode sends it
    // together with the guard-band bits that depend on the mode.
    if (field(w674, RenderModeShift, 2) != code) {
        setField(w674, RenderModeShift, 2, code);
        __ZIRCAOrbexWriteGuardBandMode(ctx);
    }
    // Sent on any entry to selection, from GL_SELECT itself too, so that host and coprocessor both
    // start with no names.
    if (mode == GL_SELECT)
        writeTag(ctx, NamesInit, 0);
    return result;
}

void STDCALL glInitNames_Orbex()
{
    GLContextRecord* ctx = selectContext();
    if (ctx == nullptr)
        return;
    // The host keeps its own stack beside the coprocessor's, because the overflow and underflow
    // checks are made here.
    FeedbackSelectState& f = ctx->state.feedback;
    f.nameStackPointer = f.nameStack;
    f.hitOpen = 0;
    writeTag(ctx, NamesInit, 0);
}

void STDCALL glPushName_Orbex(GLuint name)
{
    GLContextRecord* ctx = selectContext();
    if (ctx == nullptr)
        return;
    FeedbackSelectState& f = ctx->state.feedback;
    // An error returns before anything is sent, so the two stacks keep the same depth.
    if (f.nameStackPointer == f.nameStack + nameStackDepth) {
        __glSetError(ctx, GL_STACK_OVERFLOW);
        return;
    }
    *f.nameStackPointer++ = name;
    f.hitOpen = 0;
    writeTag(ctx, NamesPush, name);
}

void STDCALL glPopName_Orbex()
{
    GLContextRecord* ctx = selectContext();
    if (ctx == nullptr)
        return;
    FeedbackSelectState& f = ctx->state.feedback;
    // Popping an empty stack would put the pointer before the array, and the coprocessor would
    // then be one pop ahead.
    if (f.nameStackPointer == f.nameStack) {
        __glSetError(ctx, GL_STACK_UNDERFLOW);
        return;
    }
    --f.nameStackPointer;
    f.hitOpen = 0;
    writeTag(ctx, NamesPop, 0);
}

void STDCALL glLoadName_Orbex(GLuint name)
{
    GLContextRecord* ctx = selectContext();
    if (ctx == nullptr)
        return;
    FeedbackSelectState& f = ctx->state.feedback;
    // Loading replaces the top name, so there must be one; the pointer stands one past it, hence
    // the index -1.
    if (f.nameStackPointer == f.nameStack) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    f.nameStackPointer[-1] = name;
    f.hitOpen = 0;
    writeTag(ctx, NamesLoad, name);
}

// This and the other glRect forms convert to float and meet in __ZIRCAOrbexDrawRectangle.
void STDCALL glRectd_Orbex(GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2)
{
    rectangle(x1, y1, x2, y2);
}
void STDCALL glRectdv_Orbex(const GLdouble* v1, const GLdouble* v2) { rectangleV(v1, v2); }
void STDCALL glRectf_Orbex(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2)
{
    rectangle(x1, y1, x2, y2);
}
void STDCALL glRectfv_Orbex(const GLfloat* v1, const GLfloat* v2) { rectangleV(v1, v2); }
void STDCALL glRecti_Orbex(GLint x1, GLint y1, GLint x2, GLint y2) { rectangle(x1, y1, x2, y2); }
void STDCALL glRectiv_Orbex(const GLint* v1, const GLint* v2) { rectangleV(v1, v2); }
void STDCALL glRects_Orbex(GLshort x1, GLshort y1, GLshort x2, GLshort y2)
{
    rectangle(x1, y1, x2, y2);
}
void STDCALL glRectsv_Orbex(const GLshort* v1, const GLshort* v2) { rectangleV(v1, v2); }

// The scalar forms accept GL_TEXTURE_GEN_MODE only; any other name is an invalid enum.
void STDCALL glTexGenf_Orbex(GLenum coord, GLenum pname, GLfloat param)
{
    texGenScalar(coord, pname, param);
}
void STDCALL glTexGend_Orbex(GLenum coord, GLenum pname, GLdouble param)
{
    texGenScalar(coord, pname, param);
}
void STDCALL glTexGeni_Orbex(GLenum coord, GLenum pname, GLint param)
{
    texGenScalar(coord, pname, param);
}
// For the plane names params must hold four values, for the mode just one.
void STDCALL glTexGenfv_Orbex(GLenum coord, GLenum pname, const GLfloat* params)
{
    texGenVector(coord, pname, params);
}
void STDCALL glTexGendv_Orbex(GLenum coord, GLenum pname, const GLdouble* params)
{
    texGenVector(coord, pname, params);
}
void STDCALL glTexGeniv_Orbex(GLenum coord, GLenum pname, const GLint* params)
{
    texGenVector(coord, pname, params);
}

// The raster position forms convert to float and end in rasterPos for their component count, where
// the context is checked.
void STDCALL glRasterPos2d_Orbex(GLdouble x, GLdouble y) { rasterPos2(x, y); }
void STDCALL glRasterPos2dv_Orbex(const GLdouble* v) { rasterPos2(at(v, 0), at(v, 1)); }
void STDCALL glRasterPos2f_Orbex(GLfloat x, GLfloat y) { rasterPos2(x, y); }
void STDCALL glRasterPos2fv_Orbex(const GLfloat* v) { rasterPos2(at(v, 0), at(v, 1)); }
void STDCALL glRasterPos2i_Orbex(GLint x, GLint y) { rasterPos2(x, y); }
void STDCALL glRasterPos2iv_Orbex(const GLint* v) { rasterPos2(at(v, 0), at(v, 1)); }
void STDCALL glRasterPos2s_Orbex(GLshort x, GLshort y) { rasterPos2(x, y); }
void STDCALL glRasterPos2sv_Orbex(const GLshort* v) { rasterPos2(at(v, 0), at(v, 1)); }
void STDCALL glRasterPos3d_Orbex(GLdouble x, GLdouble y, GLdouble z) { rasterPos3(x, y, z); }
void STDCALL glRasterPos3dv_Orbex(const GLdouble* v) { rasterPos3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glRasterPos3f_Orbex(GLfloat x, GLfloat y, GLfloat z) { rasterPos3(x, y, z); }
void STDCALL glRasterPos3fv_Orbex(const GLfloat* v) { rasterPos3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glRasterPos3i_Orbex(GLint x, GLint y, GLint z) { rasterPos3(x, y, z); }
void STDCALL glRasterPos3iv_Orbex(const GLint* v) { rasterPos3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glRasterPos3s_Orbex(GLshort x, GLshort y, GLshort z) { rasterPos3(x, y, z); }
void STDCALL glRasterPos3sv_Orbex(const GLshort* v) { rasterPos3(at(v, 0), at(v, 1), at(v, 2)); }
void STDCALL glRasterPos4d_Orbex(GLdouble x, GLdouble y, GLdouble z, GLdouble w)
{
    rasterPos4(x, y, z, w);
}
// The array is read before that check, so v must be readable even when no context is current.
void STDCALL glRasterPos4dv_Orbex(const GLdouble* v)
{
    rasterPos4(at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
void STDCALL glRasterPos4f_Orbex(GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    rasterPos4(x, y, z, w);
}
void STDCALL glRasterPos4fv_Orbex(const GLfloat* v)
{
    rasterPos4(at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
void STDCALL glRasterPos4i_Orbex(GLint x, GLint y, GLint z, GLint w) { rasterPos4(x, y, z, w); }
void STDCALL glRasterPos4iv_Orbex(const GLint* v)
{
    rasterPos4(at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
void STDCALL glRasterPos4s_Orbex(GLshort x, GLshort y, GLshort z, GLshort w)
{
    rasterPos4(x, y, z, w);
}
void STDCALL glRasterPos4sv_Orbex(const GLshort* v)
{
    rasterPos4(at(v, 0), at(v, 1), at(v, 2), at(v, 3));
}
