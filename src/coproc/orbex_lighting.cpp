// The lighting calls of the coprocessor immediate table: lights, the light model, materials,
// colour material, the shade model, line width and stipple, and the colour of colour-index mode.
// The coprocessor lights the vertices itself, so each call keeps the GL state through the same
// checked stores as the host path and then writes the coprocessor registers it changed. Colour
// material runs in the coprocessor, so the context's materials can fall behind; their readers
// fetch them back first.
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_lighting.h"
#include "coproc/orbex_procs.h"
#include "coproc/orbex_registers.h"
#include "coproc/orbex_shadow.h"
#include "coproc/orbex_state.h"
#include "coproc/orbex_stream.h"
#include "gl/enums.h"
#include "hw/chip_traits.h"
#include "hw/command_buffer.h"
#include "hw/escape_packets.h"
#include "hw/hardware_interface.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "pipeline/mode_word.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"
#include "state/error_recorder.h"
#include "state/index_wrap.h"
#include "state/lighting.h"
#include "state/lighting_math.h"
#include "state/matrix_math.h"
#include "state/state_calls.h"

namespace {

// The three enums of the separate specular colour choice; kSeparateSpecularBits below is the last
// of them as a float's bit pattern, because 0x81FA is 33274 and the float entry point gets the
// enum as a GLfloat.
constexpr GLenum kLightModelColorControl = 0x81F8;
constexpr GLenum kSingleColor = 0x81F9;
constexpr GLenum kSeparateSpecularColor = 0x81FA;
constexpr uint32_t kSeparateSpecularBits = 0x4701FA00u;  // 33274.0f
// The cutoff that means no spot cone in OpenGL. It is kept as bits, so only exactly 180.0f counts
// as off.
constexpr uint32_t kCutoffOff = 0x43340000u;             // 180.0f

// A material group is 14 consecutive mask bits for each face: ambient 3, diffuse 4, specular 3,
// emission 3 and shininess 1, which makes 0x3FFF. The values after a group header are written in
// ascending bit order, so a new sender must keep that order.
constexpr uint32_t FrontMaterialGroup = 0x51;
constexpr uint32_t BackMaterialGroup = 0x52;
constexpr uint32_t AmbientMask = 0x0007;
constexpr uint32_t DiffuseMask = 0x0078;
constexpr uint32_t SpecularMask = 0x0380;
constexpr uint32_t EmissionMask = 0x1C00;
constexpr uint32_t AllMaterialMask = 0x3FFF;

// The lights' register blocks lie 22 apart: the ambient colour of light 0 starts at 929 and that
// of light 2 at 929 + 44 = 973.
uint32_t lightBase(int32_t i) { return 22u * static_cast<uint32_t>(i); }
uint32_t lightRegister(int32_t i, uint32_t first) { return first + lightBase(i); }
// Gives the shadow copy of the light's control word by reference. Changing it sends nothing;
// writeLightWord has to follow, or the word has to go out in a packet as
// __ZIRCAOrbexWriteLightSpot does it.
uint32_t& lightWord(GLContextRecord* ctx, int32_t i)
{
    return orbexWord(shadowOf(ctx), OrbexLightControl + lightBase(i));
}

void writeLightWord(GLContextRecord* ctx, int32_t i)
{
    __ZIRCAOrbexWriteControlWord(ctx, OrbexLightControl + lightBase(i));
}

// Decides what registers 942 to 944 of a light hold: the half vector when the spot is off, the
// spot direction when it is on. Every writer of these registers must agree with this test.
bool spotOff(const LightState& l) { return std::bit_cast<uint32_t>(l.spotCutoff) == kCutoffOff; }

// The x87 unit keeps products wider than float in its registers; a store through memory gives
// the float the coprocessor's words are made from, on every build.
float stored(float value)
{
    volatile float v = value;
    return v;
}

// The register takes the cosine of the cutoff angle, not the angle. The degrees become radians in
// float first and the cosine is taken in double: 60 degrees gives about 1.0472 and then about 0.5.
float cosCutoff(const LightState& l)
{
    const float radians = stored(l.spotCutoff * 0.017453292f);
    return static_cast<float>(cos(static_cast<double>(radians)));
}

// normalize(normalize(p) + (0, 0, 1)) of the eye position p.
void halfVector(const LightState& l, float* out)
{
    float p[3];
    __glNormalize(l.eyePosition, p);
    // (0, 0, 1) is the direction to a viewer at infinity in eye space. A light along (1, 0, 0)
    // gives (1, 0, 1) here, and about (0.707, 0, 0.707) after the second normalize.
    p[2] += 1.0f;
    __glNormalize(p, out);
}

// Writes over the spot direction, which shares registers 942 to 944, so it may be called only for
// a light whose cutoff is 180. Both callers test spotOff first.
void __ZIRCAOrbexWriteHalfVector(GLContextRecord* ctx, int32_t i)
{
    float h[3];
    halfVector(ctx->state.lighting.lightStates[i], h);
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(incrementHeader(lightRegister(i, 942), 3));
    for (float f : h)
        out.putFloat(f);
}

// The group header and the values of one material parameter of one face, into `out`; the word
// count, or 0 for a parameter that sends nothing.
uint32_t materialWords(uint32_t group, GLenum pname, const GLfloat* v, uint32_t* out)
{
    // The longest result is ambient and diffuse together, with 1 header, 3 and 4 values, so `out`
    // needs room for 8 words per face.
    uint32_t n = 0;
    const auto header = [&](uint32_t mask) { out[n++] = groupHeader(group, mask); };
    const auto values = [&](int count) {
        for (int k = 0; k < count; ++k)
            out[n++] = std::bit_cast<uint32_t>(v[k]);
    };
    switch (pname) {
    case GL_AMBIENT:
        header(AmbientMask);
        // Only diffuse carries its alpha to the coprocessor. The alpha of the other colours stays
        // in the context's material.
        values(3);
        break;
    case GL_DIFFUSE:
        header(DiffuseMask);
        values(4);
        break;
    case GL_SPECULAR:
        header(SpecularMask);
        values(3);
        break;
    case GL_EMISSION:
        header(EmissionMask);
        values(3);
        break;
    case GL_AMBIENT_AND_DIFFUSE:
        // One header covers both masks, and both runs start again at v[0]: the same colour goes
        // out as three ambient words and then as four diffuse words.
        header(AmbientMask | DiffuseMask);
        values(3);
        values(4);
        break;
    case GL_SHININESS:
        // Shininess alone needs no group header: its register number is the header, and the value
        // follows as a fixed-point code, not as a float.
        out[n++] = group == FrontMaterialGroup ? OrbexFrontShininess : OrbexBackShininess;
        out[n++] = __ZIRCAOrbexShininessCode(v[0]);
        break;
    default:
        break;
    }
    return n;
}

// Sends a whole material under one header: 14 values in mask order, 15 words in all. The values
// come from the context, so a caller must first fetch back what the coprocessor has changed.
void writeMaterialUpload(GLContextRecord* ctx, uint32_t group, const MaterialState& m)
{
    PacketWriter out = reserveOrbex(ctx, 15);
    out.put(groupHeader(group, AllMaterialMask));
    for (int k = 0; k < 3; ++k)
        out.putFloat(m.ambient[k]);
    for (int k = 0; k < 4; ++k)
        out.putFloat(m.diffuse[k]);
    for (int k = 0; k < 3; ++k)
        out.putFloat(m.specular[k]);
    for (int k = 0; k < 3; ++k)
        out.putFloat(m.emission[k]);
    out.put(__ZIRCAOrbexShininessCode(m.shininess));
}

// What colour material leaves of a material parameter for a face it tracks: 0 when the
// coprocessor drives the parameter itself.
GLenum untrackedPart(GLenum mode, GLenum pname)
{
    // The combined name can lose one half and keep the other. With mode GL_AMBIENT, a call for
    // GL_AMBIENT_AND_DIFFUSE becomes GL_DIFFUSE; with mode GL_SPECULAR it passes whole. The result
    // 0 can stand for nothing left because no material parameter has that value.
    const bool both = pname == GL_AMBIENT_AND_DIFFUSE;
    switch (mode) {
    case GL_AMBIENT_AND_DIFFUSE:
        return pname == GL_AMBIENT || pname == GL_DIFFUSE || both ? 0 : pname;
    case GL_AMBIENT:
        return pname == GL_AMBIENT ? 0 : both ? GL_DIFFUSE : pname;
    case GL_DIFFUSE:
        return pname == GL_DIFFUSE ? 0 : both ? GL_AMBIENT : pname;
    default:  // emission or specular
        return pname == mode ? 0 : pname;
    }
}

bool tracks(GLenum colorMaterialFace, GLenum face)
{
    return colorMaterialFace == GL_FRONT_AND_BACK || colorMaterialFace == face;
}

// The per-face store and packets of a material call; false after an error was recorded.
bool __ZIRCAOrbexSetMaterialFace(GLContextRecord* ctx, GLenum face, GLenum pname,
                                 const GLfloat* params)
{
    // The store checks the parameter before a word is built, so a refused value never reaches the
    // registers, and the context and the coprocessor stay in step.
    LightingFields& l = ctx->state.lighting;
    MaterialState* m = face == GL_FRONT ? &l.frontMaterial : &l.backMaterial;
    if (!__glStoreMaterialParam(ctx, m, pname, params))
        return false;
    // Eight words hold the longest result of materialWords, the header and seven values of
    // GL_AMBIENT_AND_DIFFUSE.
    uint32_t words[8];
    const uint32_t n = materialWords(face == GL_FRONT ? FrontMaterialGroup : BackMaterialGroup,
                                     pname, params, words);
    if (n != 0) {
        PacketWriter out = reserveOrbex(ctx, n);
        for (uint32_t k = 0; k < n; ++k)
            out.put(words[k]);
    }
    return true;
}

// Handles the front face and then the back, because colour material may track just one of them:
// the same call can be dropped for the front and stored whole for the back.
void setMaterial(GLContextRecord* ctx, GLenum face, GLenum pname, const GLfloat* params)
{
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const LightingFields& l = ctx->state.lighting;
    const bool colorMaterial = ctx->state.enables.colorMaterial != 0;
    // Stays false when colour material drives the parameter on every named face. Such a call
    // changes nothing, so the host lighting is not told of a change.
    bool any = false;
    for (GLenum one : {GLenum(GL_FRONT), GLenum(GL_BACK)}) {
        if (face != GL_FRONT_AND_BACK && face != one)
            continue;
        // The parameter colour material drives is dropped, but only for the faces it tracks.
        GLenum part = pname;
        if (colorMaterial && tracks(l.colorMaterialFace, one))
            part = untrackedPart(l.colorMaterialMode, pname);
        if (part == 0)
            continue;
        any = true;
        // A failed store has already recorded its error, and the back face would get the same
        // parameter, so the loop stops here.
        if (!__ZIRCAOrbexSetMaterialFace(ctx, one, part, params))
            break;
    }
    if (any)
        __ZIRCAOrbexHostLightingChanged(ctx);
}

// What the coprocessor takes of a light parameter the shared store accepted.
void sendLightParam(GLContextRecord* ctx, int32_t i, GLenum pname)
{
    // The values are read from the stored light and not from the caller's array, since position
    // and direction go out in the form the store and its derived data keep.
    const LightState& l = ctx->state.lighting.lightStates[i];
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR: {
        const float* c = pname == GL_AMBIENT   ? l.ambient
                         : pname == GL_DIFFUSE ? l.diffuse
                                               : l.specular;
        // Three registers for each colour, one after the other: ambient at 929, diffuse at 932,
        // specular at 935. The alpha is not sent.
        const uint32_t first = pname == GL_AMBIENT ? 929 : pname == GL_DIFFUSE ? 932 : 935;
        PacketWriter out = reserveOrbex(ctx, 4);
        out.put(incrementHeader(lightRegister(i, first), 3));
        for (int k = 0; k < 3; ++k)
            out.putFloat(c[k]);
        break;
    }
    case GL_POSITION:
        __ZIRCAOrbexWriteLightPosition(ctx, i);
        break;
    case GL_SPOT_DIRECTION:
        // With the spot off these registers hold the half vector, which a direction would destroy.
        // A direction set meanwhile is only stored; it goes out through __ZIRCAOrbexWriteLightSpot
        // once the cutoff leaves 180.
        if (!spotOff(l)) {
            const float* d = ctx->state.lighting.lightDerived[i].spotDirection;
            PacketWriter out = reserveOrbex(ctx, 4);
            out.put(incrementHeader(lightRegister(i, 942), 3));
            for (int k = 0; k < 3; ++k)
                out.putFloat(d[k]);
        }
        break;
    case GL_SPOT_EXPONENT: {
        PacketWriter out = reserveOrbex(ctx, 2);
        out.put(lightRegister(i, 945), __ZIRCAOrbexShininessCode(l.spotExponent));
        break;
    }
    case GL_SPOT_CUTOFF:
        __ZIRCAOrbexWriteLightSpot(ctx, i);
        break;
    default: {
        const float* k[3] = {&l.constantAttenuation, &l.linearAttenuation, &l.quadraticAttenuation};
        // setLight has checked the range, so only the three attenuation names get here and `at` is
        // 0 to 2. Linear attenuation gives 1 and goes to register 948 of light 0.
        const uint32_t at = static_cast<uint32_t>(pname - GL_CONSTANT_ATTENUATION);
        __ZIRCAOrbexWriteRegister(ctx, lightRegister(i, 947 + at), *k[at]);
        // A new factor can change whether the light counts as attenuated at all, so the control
        // bit is worked out again after the factor is written.
        __ZIRCAOrbexWriteLightAttenuation(ctx, i);
        break;
    }
    }
}

void setLight(GLenum light, GLenum pname, const GLfloat* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The subtraction is unsigned: a name below GL_LIGHT0 wraps to a huge number, and the one test
    // against maxLights refuses it too.
    const uint32_t i = light - GL_LIGHT0;
    if (i >= maxLights || pname < GL_AMBIENT || pname > GL_QUADRATIC_ATTENUATION) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (!__glStoreLightParam(ctx, static_cast<int32_t>(i), pname, params))
        return;
    // Comes after the store because it reads the light back from the context; the host lighting is
    // told last, when both sides hold the new value.
    sendLightParam(ctx, static_cast<int32_t>(i), pname);
    __ZIRCAOrbexHostLightingChanged(ctx);
}

// The five names from spot exponent to quadratic attenuation take a single value. The scalar entry
// points pass the address of one float, so a name such as GL_POSITION must be stopped before the
// store reads four.
bool isScalarLightParam(GLenum pname)
{
    return pname >= GL_SPOT_EXPONENT && pname <= GL_QUADRATIC_ATTENUATION;
}

// The light model, with the colour-control choice already made by the form of the call.
void setLightModel(GLenum pname, const GLfloat* params, bool separateSpecular)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    LightModelState& m = ctx->state.lighting.lightModel;
    RegisterShadow& s = shadowOf(ctx);
    switch (pname) {
    // Only the choice is stored here. __ZIRCAOrbexWriteColorControl decides whether it takes
    // effect, which also depends on lighting being enabled.
    case kLightModelColorControl:
        m.colorControl = separateSpecular ? kSeparateSpecularColor : kSingleColor;
        __ZIRCAOrbexWriteColorControl(ctx);
        break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
        m.localViewer = params[0] != 0.0f;
        putBits(orbexWord(s, OrbexLightModel), 1u << 3, m.localViewer != 0);
        __ZIRCAOrbexWriteControlWord(ctx, OrbexLightModel);
        break;
    case GL_LIGHT_MODEL_TWO_SIDE: {
        m.twoSided = params[0] != 0.0f;
        // The same two-bit field sits in two control words, at bits 1 and 2 of one and bits 7 and
        // 8 of the other. Two-sided lighting gives 0x4 and 0x100. Both go out in one reservation,
        // so they change together.
        const uint32_t field = m.twoSided ? 2u : 0u;
        uint32_t& w676 = orbexWord(s, OrbexLightModel);
        uint32_t& w678 = orbexWord(s, OrbexLightingControl);
        w676 = (w676 & ~0x6u) | (field << 1);
        w678 = (w678 & ~0x180u) | (field << 7);
        PacketWriter out = reserveOrbex(ctx, 4);
        out.put(OrbexLightModel, w676);
        out.put(OrbexLightingControl, w678);
        if (m.twoSided)
            __ZIRCAOrbexDisarmLightingBalance(ctx);
        break;
    }
    // All four components are kept for the context, but the coprocessor gets only red, green and
    // blue.
    case GL_LIGHT_MODEL_AMBIENT: {
        for (int k = 0; k < 4; ++k)
            m.ambient[k] = params[k];
        PacketWriter out = reserveOrbex(ctx, 4);
        out.put(incrementHeader(OrbexLightModelAmbient, 3));
        for (int k = 0; k < 3; ++k)
            out.putFloat(m.ambient[k]);
        break;
    }
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // Reached only by accepted names, because the default case has returned after its error.
    __ZIRCAOrbexHostLightingChanged(ctx);
}

bool isScalarLightModelParam(GLenum pname)
{
    return pname == GL_LIGHT_MODEL_LOCAL_VIEWER || pname == GL_LIGHT_MODEL_TWO_SIDE ||
           pname == kLightModelColorControl;
}

bool isColorMaterialMode(GLenum mode)
{
    return mode == GL_EMISSION || mode == GL_AMBIENT || mode == GL_DIFFUSE || mode == GL_SPECULAR ||
           mode == GL_AMBIENT_AND_DIFFUSE;
}

}  // namespace

// Fixed point with 4 fraction bits in an 11-bit field, used for shininess and for the spot
// exponent: 10.5 becomes 168. At 128 the product would be 2048, one more than the field holds and
// 0 after the mask, so it is pinned to 2047.
uint32_t __ZIRCAOrbexShininessCode(float value)
{
    if (value >= 128.0f)
        return 2047;
    return static_cast<uint32_t>(saturateToInt32(static_cast<double>(value) * 16.0)) & 0x7FFu;
}

// ---- The parts of a light ----

void __ZIRCAOrbexWriteLightPosition(GLContextRecord* ctx, int32_t i)
{
    const LightState& l = ctx->state.lighting.lightStates[i];
    // A w of zero makes the light directional. The test uses the position as the application gave
    // it, not the eye-space one.
    const bool directional = l.position[3] == 0.0f;
    {
        float p[4] = {l.eyePosition[0], l.eyePosition[1], l.eyePosition[2], l.eyePosition[3]};
        // A directional light is sent as a unit vector with w forced to 0; a positional one goes
        // out as its eye position, unchanged.
        if (directional) {
            __glNormalize(l.eyePosition, p);
            p[3] = 0.0f;
        }
        PacketWriter out = reserveOrbex(ctx, 5);
        out.put(incrementHeader(lightRegister(i, 938), 4));
        for (float f : p)
            out.putFloat(f);
    }
    // The half vector is made from the eye position, so it is out of date once the light moves. A
    // spotlight keeps its direction in those registers and must be passed over.
    if (spotOff(l))
        __ZIRCAOrbexWriteHalfVector(ctx, i);
    putBits(lightWord(ctx, i), LightPositional, !directional);
    writeLightWord(ctx, i);
}

// Switches registers 942 to 944 between their two uses and sets LightSpot to match, so the flag
// and the contents go together. It must run whenever the cutoff changes, even from one angle to
// another, since the cosine is written here too.
void __ZIRCAOrbexWriteLightSpot(GLContextRecord* ctx, int32_t i)
{
    const LightState& l = ctx->state.lighting.lightStates[i];
    if (spotOff(l)) {
        // The spot direction may still be in these registers, so the half vector is put back
        // before the flag is cleared.
        __ZIRCAOrbexWriteHalfVector(ctx, i);
        lightWord(ctx, i) &= ~LightSpot;
        writeLightWord(ctx, i);
        return;
    }
    __ZIRCAOrbexWriteRegister(ctx, lightRegister(i, 946), cosCutoff(l));
    const float* d = ctx->state.lighting.lightDerived[i].spotDirection;
    // The flag is set in the shadow first, so the packet below carries the finished word: 4 words
    // of header and direction, then 2 for the control register and its value.
    uint32_t& word = lightWord(ctx, i);
    word |= LightSpot;
    PacketWriter out = reserveOrbex(ctx, 6);
    out.put(incrementHeader(lightRegister(i, 942), 3));
    for (int k = 0; k < 3; ++k)
        out.putFloat(d[k]);
    out.put(OrbexLightControl + lightBase(i), word);
}

void __ZIRCAOrbexWriteLightAttenuation(GLContextRecord* ctx, int32_t i)
{
    const LightState& l = ctx->state.lighting.lightStates[i];
    putBits(lightWord(ctx, i), LightAttenuated, !attenuationIsPlain(l));
    writeLightWord(ctx, i);
}

void __ZIRCAOrbexUploadLight(GLContextRecord* ctx, int32_t i)
{
    if (i < 0 || i >= maxLights)
        return;
    const LightState& l = ctx->state.lighting.lightStates[i];
    {
        // Fills the 21 registers from 929 to 949 in one run, in register order: 9 colour values, 4
        // of position, 3 of direction, then exponent, cutoff cosine and 3 attenuation factors. A
        // value added or moved here shifts all that follow it.
        PacketWriter out = reserveOrbex(ctx, 22);
        out.put(incrementHeader(lightRegister(i, 929), 21));
        for (const float* c : {l.ambient, l.diffuse, l.specular})
            for (int k = 0; k < 3; ++k)
                out.putFloat(c[k]);
        for (int k = 0; k < 4; ++k)
            out.putFloat(l.eyePosition[k]);
        for (int k = 0; k < 3; ++k)
            out.putFloat(l.eyeSpotDirection[k]);
        out.put(__ZIRCAOrbexShininessCode(l.spotExponent));
        out.putFloat(cosCutoff(l));
        out.putFloat(l.constantAttenuation);
        out.putFloat(l.linearAttenuation);
        out.putFloat(l.quadraticAttenuation);
    }
    // These calls must follow the block. They replace the plain eye position of a directional
    // light with a unit vector and the direction with the half vector or the derived spot
    // direction, and they set the light's control bits.
    __ZIRCAOrbexWriteLightPosition(ctx, i);
    __ZIRCAOrbexWriteLightSpot(ctx, i);
    __ZIRCAOrbexWriteLightAttenuation(ctx, i);
}

void __ZIRCAOrbexUploadLights(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    // Materials the coprocessor changed on its own must not be overwritten by older ones.
    if (o.orbexMaterialsStale)
        __ZIRCAOrbexReadMaterials(ctx);
    for (int32_t i = 0; i < maxLights; ++i)
        __ZIRCAOrbexUploadLight(ctx, i);
    const LightingFields& l = ctx->state.lighting;
    {
        PacketWriter out = reserveOrbex(ctx, 4);
        out.put(incrementHeader(OrbexLightModelAmbient, 3));
        for (int k = 0; k < 3; ++k)
            out.putFloat(l.lightModel.ambient[k]);
    }
    // These uploads overwrite the coprocessor's own materials, which is why a stale context copy
    // is read back at the top.
    writeMaterialUpload(ctx, FrontMaterialGroup, l.frontMaterial);
    writeMaterialUpload(ctx, BackMaterialGroup, l.backMaterial);
    // While colour material runs, the coprocessor goes on changing them.
    if (ctx->state.enables.colorMaterial)
        o.orbexMaterialsStale = 1;
}

// Only builds the words: it stores nothing, sends nothing and records no error. It returns 0 for a
// parameter it can't express and 1 otherwise. `out` needs room for 16 words, 8 per face, when both
// faces get ambient and diffuse together.
int32_t __ZIRCAOrbexBuildMaterialPackets(GLenum face, GLenum pname, const GLfloat* params,
                                         uint32_t* out, uint32_t* count)
{
    *count = 0;
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
        break;
    case GL_SHININESS:
        // Written as a negated range test so that a NaN fails as well.
        if (!(params[0] >= 0.0f && params[0] <= 128.0f))
            return 0;
        break;
    default:  // the colour indexes and bad names
        return 0;
    }
    // A face that is none of the three has no packets, and is still no failure.
    uint32_t n = 0;
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK)
        n += materialWords(FrontMaterialGroup, pname, params, out + n);
    if (face == GL_BACK || face == GL_FRONT_AND_BACK)
        n += materialWords(BackMaterialGroup, pname, params, out + n);
    *count = n;
    return 1;
}

void __ZIRCAOrbexWriteColorControl(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    // The separate colour takes effect only while lighting is enabled, so this has to run again
    // when either the light model or the lighting enable changes.
    const bool wanted = ctx->state.lighting.lightModel.colorControl == kSeparateSpecularColor &&
                        ctx->state.enables.lighting != 0;
    // Bit 21 of the shadowed setup word stands for the whole group, and when it already agrees
    // nothing is sent. That works only as long as the bits set below always change together.
    const bool now = (s.setupEngineMode & (1u << 21)) != 0;
    if (wanted == now)
        return;
    putBits(orbexWord(s, OrbexLightingControl), 0x4u, wanted);
    putBits(s.setupEngineMode, (1u << 8) | (1u << 21), wanted);
    uint32_t* application;
    uint32_t mask;
    // The texture application word is another one on the newer core, with one bit at 22 instead of
    // bits 3 and 6. Only the word chosen here is changed and sent.
    if (isNewerCore(ctx->life.chipType)) {
        application = &s.v3kxTextureApplication;
        mask = 1u << 22;
    } else {
        application = &s.textureApplication;
        mask = (1u << 6) | (1u << 3);
    }
    putBits(*application, mask, wanted);
    PacketWriter out = reserveOrbex(ctx, 6);
    out.put(OrbexLightingControl, orbexWord(s, OrbexLightingControl));
    out.put(Reg::SetupEngineMode, s.setupEngineMode);
    out.put(static_cast<uint32_t>(Reg::TextureApplication), *application);
}

// Carries out the width that glLineWidth_Orbex has only noted. It makes two widths from it, a
// whole one and one in quarter steps held between 1 and 10. A request of 2.65 gives 3 and 2.75.
void __ZIRCAOrbexWriteLineWidth(GLContextRecord* ctx)
{
    GLStateFields& s = ctx->state;
    const float width = s.lineWidthRequested;
    s.lineWidthInteger =
        width >= 1.0f ? static_cast<uint32_t>(saturateToInt32(static_cast<double>(width) + 0.5))
                      : 1u;
    if (width <= 1.0f)
        s.lineWidthEffective = 1.0f;
    else if (width >= 10.0f)
        s.lineWidthEffective = 10.0f;
    else
        s.lineWidthEffective = static_cast<float>(
            1.0 + 0.25 * saturateToInt32(0.5 + 4.0 * (static_cast<double>(width) - 1.0)));
    RegisterShadow& sh = shadowOf(ctx);
    const int32_t w = static_cast<int32_t>(s.lineWidthInteger);
    // The whole width is at least 1, whatever was requested, so low is 1 to 255 and the low - 1
    // below can't wrap. A width of 3 stores 3 and a half width of 1.
    const uint32_t low = static_cast<uint32_t>(w < 255 ? w : 255) & 0xFFu;
    uint32_t& w662 = orbexWord(sh, OrbexLineWidthInteger);
    uint32_t& w663 = orbexWord(sh, OrbexLineHalfWidth);
    w662 = (w662 & ~0xFFu) | low;
    w663 = (w663 & ~0xFFu) | (((low - 1u) >> 1) & 0xFFu);
    orbexWord(sh, OrbexLineWidth) = std::bit_cast<uint32_t>(s.lineWidthEffective);
    {
        PacketWriter out = reserveState(ctx, 6);
        out.put(OrbexLineWidthInteger, w662);
        out.put(OrbexLineHalfWidth, w663);
        out.put(OrbexLineWidth, orbexWord(sh, OrbexLineWidth));
    }
    // Clears the request that glLineWidth_Orbex set, now that the registers hold the width.
    ctx->pipe.modeWord &= ~ModeBit::LineWidthRequest;
}

void __ZIRCAOrbexSendIndexColor(GLContextRecord* ctx)
{
    // Wrapped as on the host road, which also takes an index that is not finite.
    const double i = __glWrapIndex(ctx->state.currentIndex, ctx->life.frontColorDesc.indexWrapMask);
    // The index takes the place of the current colour: scaled into red, with the other three at
    // zero. The register word is then made from the scaled value, not from the index itself.
    float* c = ctx->state.currentColor;
    c[0] = static_cast<float>(i * static_cast<double>(ctx->life.frontColorDesc.indexScale));
    c[1] = c[2] = c[3] = 0.0f;
    PacketWriter out = reserveOrbex(ctx, 2);
    out.put(OrbexIndexColor, __ZIRCAOrbexIndexColorWord(c[0]));
}

// Takes the scaled index, not the raw one: 0.2 becomes 51. Values too large for an int32 are
// pinned and don't wrap.
uint32_t __ZIRCAOrbexIndexColorWord(float scaledIndex)
{
    return static_cast<uint32_t>(saturateToInt32(scaledIndex * 255.0));
}

// ---- Entry points ----

void STDCALL glLightfv_Orbex(GLenum light, GLenum pname, const GLfloat* params)
{
    setLight(light, pname, params);
}

void STDCALL glLightiv_Orbex(GLenum light, GLenum pname, const GLint* params)
{
    // Starts at zero, so setLight gets defined values even for a name that fills none of them; it
    // checks the name itself.
    GLfloat v[4] = {};
    // Colours need the integer colour conversion, whereas the other parameters keep their number:
    // a position of 5 becomes 5.0f.
    if (pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR) {
        GLint c[4];
        std::memcpy(c, params, sizeof c);
        __glColorFromInt(v, c);
    } else {
        const int32_t n = __glLightParamCountInt(pname);
        for (int32_t k = 0; k < n; ++k)
            v[k] = static_cast<GLfloat>(params[k]);
    }
    setLight(light, pname, v);
}

void STDCALL glLightf_Orbex(GLenum light, GLenum pname, GLfloat param)
{
    if (!isScalarLightParam(pname)) {
        if (GLContextRecord* ctx = stateContext())
            __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    setLight(light, pname, &param);
}

void STDCALL glLighti_Orbex(GLenum light, GLenum pname, GLint param)
{
    if (!isScalarLightParam(pname)) {
        if (GLContextRecord* ctx = stateContext())
            __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const GLfloat v = static_cast<GLfloat>(param);
    setLight(light, pname, &v);
}

void STDCALL glLightModelfv_Orbex(GLenum pname, const GLfloat* params)
{
    // Compares the bits, so only the exact float 33274.0 asks for the separate colour.
    const bool separate = pname == kLightModelColorControl &&
                          std::bit_cast<uint32_t>(params[0]) == kSeparateSpecularBits;
    setLightModel(pname, params, separate);
}

void STDCALL glLightModeliv_Orbex(GLenum pname, const GLint* params)
{
    GLfloat v[4] = {};
    bool separate = false;
    if (pname == GL_LIGHT_MODEL_AMBIENT) {
        GLint c[4];
        std::memcpy(c, params, sizeof c);
        __glColorFromInt(v, c);
    } else if (isScalarLightModelParam(pname)) {
        // Brings the integer down to a plain yes or no for the two switches. Both colour-control
        // enums would give 1.0f here, so that choice travels in `separate`.
        v[0] = params[0] != 0 ? 1.0f : 0.0f;
        separate = params[0] == static_cast<GLint>(kSeparateSpecularColor);
    }
    setLightModel(pname, v, separate);
}

void STDCALL glLightModelf_Orbex(GLenum pname, GLfloat param)
{
    // The ambient colour is refused here, because the vector form would read four values from the
    // address of one.
    if (!isScalarLightModelParam(pname)) {
        if (GLContextRecord* ctx = stateContext())
            __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    glLightModelfv_Orbex(pname, &param);
}

void STDCALL glLightModeli_Orbex(GLenum pname, GLint param)
{
    if (!isScalarLightModelParam(pname)) {
        if (GLContextRecord* ctx = stateContext())
            __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    glLightModeliv_Orbex(pname, &param);
}

// The material calls act inside glBegin/glEnd as well.
void STDCALL glMaterialfv_Orbex(GLenum face, GLenum pname, const GLfloat* params)
{
    if (GLContextRecord* ctx = liveContext())
        setMaterial(ctx, face, pname, params);
}

void STDCALL glMaterialiv_Orbex(GLenum face, GLenum pname, const GLint* params)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    GLfloat v[4] = {};
    __glMaterialFromInts(pname, params, v);
    setMaterial(ctx, face, pname, v);
}

void STDCALL glMaterialf_Orbex(GLenum face, GLenum pname, GLfloat param)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // Shininess is the only material parameter with a single value; the others would read past
    // `param`.
    if (pname != GL_SHININESS) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    setMaterial(ctx, face, pname, &param);
}

void STDCALL glMateriali_Orbex(GLenum face, GLenum pname, GLint param)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    if (pname != GL_SHININESS) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const GLfloat v = static_cast<GLfloat>(param);
    setMaterial(ctx, face, pname, &v);
}

void STDCALL glColorMaterial_Orbex(GLenum face, GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if ((face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) ||
        !isColorMaterialMode(mode)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    LightingFields& l = ctx->state.lighting;
    l.colorMaterialFace = face;
    l.colorMaterialMode = mode;
    // Comes after the face and mode are stored, so the choice can be made from the new pair.
    __glPickColorMaterialProc(ctx);
    const uint32_t faceCode = face == GL_FRONT ? 0 : face == GL_BACK ? 1 : 2;
    const uint32_t modeCode = mode == GL_EMISSION   ? 0
                              : mode == GL_AMBIENT  ? 1
                              : mode == GL_DIFFUSE  ? 2
                              : mode == GL_SPECULAR ? 3
                                                    : 4;
    uint32_t& w677 = orbexWord(shadowOf(ctx), OrbexColorMaterial);
    // The face is in bits 1 and 2 and the mode in bits 3 to 5; the other bits stay as they are.
    // Both faces with ambient and diffuse give (2 << 1) | (4 << 3) = 0x24.
    w677 = (w677 & ~0x3Eu) | (faceCode << 1) | (modeCode << 3);
    __ZIRCAOrbexWriteControlWord(ctx, OrbexColorMaterial);
}

void STDCALL glShadeModel_Orbex(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (mode != GL_FLAT && mode != GL_SMOOTH) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // No register is written here; the new mode is only stored before the state change runs.
    ctx->state.shadeModel = mode;
    runStateChange(ctx);
}

void STDCALL glLineWidth_Orbex(GLfloat width)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The negated test refuses a NaN along with zero and negative widths.
    if (!(width > 0.0f)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    GLStateFields& s = ctx->state;
    if (width == s.lineWidthRequested)
        return;
    s.lineWidthRequested = width;
    // Only marks the width as pending. Several calls in a row therefore cost one register write,
    // made by __ZIRCAOrbexWriteLineWidth, which clears the bit.
    ctx->pipe.modeWord |= ModeBit::LineWidthRequest;
}

void STDCALL glLineStipple_Orbex(GLint factor, GLushort pattern)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const int32_t clamped = factor < 1 ? 1 : (factor > 255 ? 255 : factor);
    GLStateFields& s = ctx->state;
    s.lineStippleFactor = clamped;
    s.lineStipplePattern = pattern;
    uint32_t& w661 = orbexWord(shadowOf(ctx), OrbexLineControl);
    // The pattern goes to bits 10 to 25 and the factor less one to the field from bit 1: a factor
    // of 3 gives 4, and 255 gives 508, which still fits. The mask spares the other bits, among
    // them bit 28, where glHint_Orbex keeps the line smoothing hint.
    w661 = (w661 & ~0x03FFFFFEu) | (static_cast<uint32_t>(pattern) << 10) |
           ((2u * static_cast<uint32_t>(clamped) - 2u) & 0x3FEu);
    {
        PacketWriter out = reserveState(ctx, 2);
        out.put(OrbexLineControl, w661);
    }
    __ZIRCAWriteLineStipple(ctx, clamped, pattern);
    runStateChange(ctx);
}

namespace {

// The values of a material query, read back first while the coprocessor may hold newer ones;
// the number of values, or 0 after an error was recorded.
int getMaterial(GLContextRecord* ctx, GLenum face, GLenum pname, GLfloat* v)
{
    // A query has one answer, so GL_FRONT_AND_BACK is an error here, although the setting calls
    // accept it.
    if (face != GL_FRONT && face != GL_BACK) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return 0;
    }
    // Colour material may have changed the material in the coprocessor since the last upload, so
    // the context's copy is refreshed before it is read.
    if (ctx->orbex.orbexMaterialsStale)
        __ZIRCAOrbexReadMaterials(ctx);
    const MaterialState& m =
        face == GL_FRONT ? ctx->state.lighting.frontMaterial : ctx->state.lighting.backMaterial;
    const float* colour;
    switch (pname) {
    case GL_AMBIENT:
        colour = m.ambient;
        break;
    case GL_DIFFUSE:
        colour = m.diffuse;
        break;
    case GL_SPECULAR:
        colour = m.specular;
        break;
    case GL_EMISSION:
        colour = m.emission;
        break;
    case GL_SHININESS:
        v[0] = m.shininess;
        return 1;
    case GL_COLOR_INDEXES:
        v[0] = m.ambientIndex;
        v[1] = m.diffuseIndex;
        v[2] = m.specularIndex;
        return 3;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return 0;
    }
    std::memcpy(v, colour, 4 * sizeof(float));
    return 4;
}

}  // namespace

void STDCALL glGetMaterialfv_Orbex(GLenum face, GLenum pname, GLfloat* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    GLfloat v[4];
    const int n = getMaterial(ctx, face, pname, v);
    // After an error n is 0, nothing is copied and the caller's array keeps its contents.
    std::memcpy(params, v, static_cast<size_t>(n) * sizeof(GLfloat));
}

void STDCALL glGetMaterialiv_Orbex(GLenum face, GLenum pname, GLint* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    GLfloat v[4];
    const int n = getMaterial(ctx, face, pname, v);
    GLint out[4];
    // A count of 4 means a colour, which is converted on the integer colour scale. Shininess and
    // the three colour indexes are plain numbers and are only brought into the int32 range.
    if (n == 4) {
        __glColorToInt(out, v);
    } else {
        for (int k = 0; k < n; ++k)
            out[k] = saturateToInt32(v[k]);
    }
    std::memcpy(params, out, static_cast<size_t>(n) * sizeof(GLint));
}
