// The light, light-model, material, colour-material and shade-model calls of the host table.
// The integer forms convert their values and then share the checked store of the float forms.
#include <bit>

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/mode_word.h"
#include "pipeline/pickers.h"
#include "pipeline/renderer_choice.h"
#include "platform/float_bits.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"
#include "state/matrix.h"
#include "state/matrix_math.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/state_calls.h"

// Takes lighting and material settings from the GL calls into the context and keeps the values
// derived from them in step. Integer and single-value forms turn their arguments into a float
// array and join the vector path, which ends in one checked store for lights, one for the light
// model and one for materials. Around a store the order is fixed: queued vertices are dealt with
// first under the old values, then the value is stored, then the lighting state is refreshed if
// lighting is on. Material calls also work between glBegin and glEnd, where the stored vertices
// are lit instead of flushed.
void STDCALL glShadeModel(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (mode != GL_FLAT && mode != GL_SMOOTH) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    ctx->state.shadeModel = mode;
    runPickAll(ctx);
}

namespace {

void copy4(GLfloat* out, const GLfloat* in)
{
    for (int32_t i = 0; i < 4; ++i)
        out[i] = in[i];
}

// A value outside lo..hi, or unordered, is refused.
bool within(GLfloat v, GLfloat lo, GLfloat hi) { return v >= lo && v <= hi; }

// With lighting off, a store changes only the plain state, and the derived lighting values are not
// recomputed here.
void refreshIfLit(GLContextRecord* ctx)
{
    if (ctx->state.enables.lighting)
        __glUpdateLightingState(ctx);
}

// The checked store of one light parameter; false after an error was recorded.
bool storeLight(GLContextRecord* ctx, int32_t index, GLenum pname, const GLfloat* params)
{
    // The index is used as it comes and must be below maxLights; setLight checks this before it
    // calls.
    LightState& l = ctx->state.lighting.lightStates[index];
    switch (pname) {
    case GL_AMBIENT:
        copy4(l.ambient, params);
        return true;
    case GL_DIFFUSE:
        copy4(l.diffuse, params);
        return true;
    case GL_SPECULAR:
        copy4(l.specular, params);
        return true;
    case GL_POSITION: {
        copy4(l.position, params);
        // The position goes to eye space with the modelview current at this call, so later matrix
        // changes do not move the light. The untransformed position is kept too, because the spot
        // direction needs it.
        const MatrixRecord& m = ctx->state.matrices.currentModelview->matrix;
        m.pointTransform4(l.eyePosition, l.position, &m);
        return true;
    }
    // The caller's direction is put in the eye-space field first; __glTransformSpotDirection reads
    // it there and overwrites it with the result.
    case GL_SPOT_DIRECTION:
        l.eyeSpotDirection[0] = params[0];
        l.eyeSpotDirection[1] = params[1];
        l.eyeSpotDirection[2] = params[2];
        l.eyeSpotDirection[3] = 1.0f;
        __glTransformSpotDirection(ctx, index);
        return true;
    case GL_SPOT_EXPONENT:
        // Leaving the switch by break leads to the shared GL_INVALID_VALUE at the end, with
        // nothing stored.
        if (!within(params[0], 0.0f, 128.0f))
            break;
        l.spotExponent = params[0];
        return true;
    case GL_SPOT_CUTOFF:
        // A cutoff is 0 to 90 degrees or exactly 180, matched by bit pattern: 90.5 and 179.9 are
        // both refused.
        if (std::bit_cast<uint32_t>(params[0]) != std::bit_cast<uint32_t>(180.0f) &&
            !within(params[0], 0.0f, 90.0f))
            break;
        l.spotCutoff = params[0];
        return true;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION: {
        // Written as a negated comparison so that NaN is refused along with negative values.
        if (!(params[0] >= 0.0f))
            break;
        // The three attenuation names are consecutive, so the difference picks the field:
        // GL_LINEAR_ATTENUATION gives 1.
        float* k[3] = {&l.constantAttenuation, &l.linearAttenuation, &l.quadraticAttenuation};
        *k[pname - GL_CONSTANT_ATTENUATION] = params[0];
        return true;
    }
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    __glSetError(ctx, GL_INVALID_VALUE);
    return false;
}

void setLight(GLenum light, GLenum pname, const GLfloat* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The subtraction is unsigned, so a name below GL_LIGHT0 wraps to a huge index and the single
    // upper test refuses it too.
    const uint32_t index = light - GL_LIGHT0;
    if (index >= maxLights) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    if (pname < GL_AMBIENT || pname > GL_QUADRATIC_ATTENUATION) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (storeLight(ctx, static_cast<int32_t>(index), pname, params))
        refreshIfLit(ctx);
}

// Integer light values as the float form takes them: colours by the integer colour rule, the
// rest by value.
void lightFromInts(GLenum pname, const GLint* params, GLfloat* out)
{
    // The count is negative for an unknown name, so the loop reads nothing from params; the
    // caller's zeros stay and setLight records the error.
    const int32_t n = __glLightParamCountInt(pname);
    if (pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR) {
        __glColorFromInt(out, params);
        return;
    }
    for (int32_t i = 0; i < n; ++i)
        out[i] = static_cast<GLfloat>(params[i]);
}

// The single-value calls pass the address of one float, so the names that read three or four
// values must be stopped by this test first.
bool isScalarLightParam(GLenum pname)
{
    return pname >= GL_SPOT_EXPONENT && pname <= GL_QUADRATIC_ATTENUATION;
}

void setLightModel(GLenum pname, const GLfloat* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    LightModelState& m = ctx->state.lighting.lightModel;
    switch (pname) {
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
        // Any value other than zero turns the flag on, so 0.5 counts as true.
        m.localViewer = params[0] != 0.0f;
        break;
    case GL_LIGHT_MODEL_TWO_SIDE:
        m.twoSided = params[0] != 0.0f;
        break;
    case GL_LIGHT_MODEL_AMBIENT:
        copy4(m.ambient, params);
        break;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    refreshIfLit(ctx);
    // The two flags can change which procedures fit, so they are picked again; a new ambient
    // colour changes only values.
    if (pname != GL_LIGHT_MODEL_AMBIENT)
        runPickAll(ctx);
}

bool isScalarLightModelParam(GLenum pname)
{
    return pname == GL_LIGHT_MODEL_LOCAL_VIEWER || pname == GL_LIGHT_MODEL_TWO_SIDE;
}

// The material stores of one call, front first; a failure stops at once.
template <typename T, bool (*Store)(GLContextRecord*, MaterialState*, GLenum, const T*)>
bool storeFaces(GLContextRecord* ctx, GLenum face, GLenum pname, const T* params)
{
    LightingFields& l = ctx->state.lighting;
    // Each face is skipped by naming the other one, so GL_FRONT_AND_BACK runs both stores. Any
    // other value would do the same, which is why setMaterial checks the face first.
    if (face != GL_BACK && !Store(ctx, &l.frontMaterial, pname, params))
        return false;
    return face == GL_FRONT || Store(ctx, &l.backMaterial, pname, params);
}

bool isFace(GLenum face)
{
    return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK;
}

// Inside a primitive, the records stored so far are lit now with the material they were given
// under. Records the transform stage has not reached yet first get the needs of every vertex.
void lightStoredRecords(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    // Without the batch path there is no record array to walk; the pending procedure, if one is
    // set, is run instead, and only when colorVertexNeeds is not zero.
    if (!p.batchPathAllowed) {
        if (p.colorVertexNeeds != 0 && ctx->procs.stdPendingProc != nullptr)
            ctx->procs.stdPendingProc(ctx);
        return;
    }
    if (p.vertexCount == 0)
        return;
    // Two-sided lighting asks for both face bits, otherwise only the first is set.
    const uint32_t faces = ctx->state.lighting.lightModel.twoSided ? 0x03u : 0x01u;
    VertexRecord* records = p.vertexBuffer;
    for (int32_t i = 0; i < p.vertexCount; ++i) {
        // With firstNewVertex 4 and vertexCount 6, records 4 and 5 get fresh needs while 0 to 3
        // keep theirs. The assignment must come before the face bits are added, or it would wipe
        // them out.
        if (i >= p.firstNewVertex)
            records[i].needs = p.vertexNeeds & ~0x40u;
        records[i].needs |= faces;
    }
    // A pending re-pick is carried out before lightingProc is called, so the records are not lit
    // by an outdated procedure. The request bit is cleared so that the work is not repeated.
    if ((p.modeWord & ModeBit::RepickRequest) != 0) {
        p.modeWord &= ~ModeBit::RepickRequest;
        __glPickRenderProcs(ctx);
    }
    ctx->procs.lightingProc(ctx, records, p.vertexCount);
}

// What a material call does around its store.
template <typename T, bool (*Store)(GLContextRecord*, MaterialState*, GLenum, const T*)>
void setMaterial(GLenum face, GLenum pname, const T* params)
{
    // Material changes are legal inside a primitive, so this takes the live context and looks at
    // insideBeginEnd itself.
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    if (!isFace(face)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    PipelineFields& p = ctx->pipe;
    const bool inside = p.insideBeginEnd != 0;
    // A flush here would cut the open primitive, so its vertices are lit in place and stay stored.
    if (inside)
        lightStoredRecords(ctx);
    else
        flushBatch(ctx);
    if (!storeFaces<T, Store>(ctx, face, pname, params))
        return;
    refreshIfLit(ctx);
    // While colour material is on, the tracked parameters belong to the current colour, so the
    // colour is applied again over what was just stored.
    if (!ctx->state.enables.colorMaterial)
        return;
    if (p.batchPathAllowed) {
        if (inside) {
            // In an open batch the colour is not applied now; the flag marks the change and the
            // call ends.
            p.batchColourChanged = 1;
            return;
        }
        flushBatch(ctx);
    }
    ctx->procs.colorMaterialProc(ctx, ctx->state.currentColor);
}

bool isColorMaterialMode(GLenum mode)
{
    return mode == GL_EMISSION || mode == GL_AMBIENT || mode == GL_DIFFUSE || mode == GL_SPECULAR ||
           mode == GL_AMBIENT_AND_DIFFUSE;
}

}  // namespace

// Gives other code the bare store: no flush, no index check and no lighting refresh, all of which
// are left to the caller.
bool __glStoreLightParam(GLContextRecord* ctx, int32_t light, GLenum pname, const GLfloat* params)
{
    return storeLight(ctx, light, pname, params);
}

void STDCALL glLightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    setLight(light, pname, params);
}

void STDCALL glLightiv(GLenum light, GLenum pname, const GLint* params)
{
    // Starting from zeros means an unknown name passes defined values on to the check in setLight.
    GLfloat converted[4] = {};
    lightFromInts(pname, params, converted);
    setLight(light, pname, converted);
}

void STDCALL glLightf(GLenum light, GLenum pname, GLfloat value)
{
    if (!isScalarLightParam(pname)) {
        // The context is asked for first, so no error is recorded when there is none.
        if (stateContext() != nullptr)
            __glSetError(nullptr, GL_INVALID_ENUM);
        return;
    }
    setLight(light, pname, &value);
}

void STDCALL glLighti(GLenum light, GLenum pname, GLint value)
{
    if (!isScalarLightParam(pname)) {
        if (stateContext() != nullptr)
            __glSetError(nullptr, GL_INVALID_ENUM);
        return;
    }
    // Only single-value names get this far, and none of them is a colour, so a plain cast is
    // right.
    const GLfloat converted = static_cast<GLfloat>(value);
    setLight(light, pname, &converted);
}

void STDCALL glLightModelfv(GLenum pname, const GLfloat* params) { setLightModel(pname, params); }

void STDCALL glLightModeliv(GLenum pname, const GLint* params)
{
    GLfloat converted[4] = {};
    // The ambient colour follows the integer colour rule and the flags become 1 or 0. For an
    // unknown name params is not read, and setLightModel records the error.
    if (pname == GL_LIGHT_MODEL_AMBIENT)
        __glColorFromInt(converted, params);
    else if (isScalarLightModelParam(pname))
        converted[0] = params[0] != 0 ? 1.0f : 0.0f;
    setLightModel(pname, converted);
}

void STDCALL glLightModelf(GLenum pname, GLfloat value)
{
    if (!isScalarLightModelParam(pname)) {
        if (stateContext() != nullptr)
            __glSetError(nullptr, GL_INVALID_ENUM);
        return;
    }
    setLightModel(pname, &value);
}

void STDCALL glLightModeli(GLenum pname, GLint value)
{
    if (!isScalarLightModelParam(pname)) {
        if (stateContext() != nullptr)
            __glSetError(nullptr, GL_INVALID_ENUM);
        return;
    }
    const GLfloat converted = value != 0 ? 1.0f : 0.0f;
    setLightModel(pname, &converted);
}

void STDCALL glMaterialfv(GLenum face, GLenum pname, const GLfloat* params)
{
    setMaterial<GLfloat, &__glStoreMaterialParam>(face, pname, params);
}

// Outside a primitive the integer forms draw what waits first; inside one they light the stored
// records as the float form does, so that strips and fans go on.
void STDCALL glMaterialiv(GLenum face, GLenum pname, const GLint* params)
{
    // This runs before face and name are checked, so a refused call has drawn the waiting vertices
    // as well. The batch is then marked closed before setMaterial goes on.
    GLContextRecord* ctx = liveContext();
    if (ctx != nullptr && !ctx->pipe.insideBeginEnd && ctx->pipe.vertexCount != 0) {
        __glFlushVertexBatch(ctx, 0);
        ctx->pipe.batchOpen = 0;
    }
    setMaterial<GLint, &__glStoreMaterialParamInt>(face, pname, params);
}

void STDCALL glMaterialf(GLenum face, GLenum pname, GLfloat value)
{
    // Shininess is the only material parameter with one value; the other names would read past the
    // single argument.
    if (pname != GL_SHININESS) {
        if (liveContext() != nullptr)
            __glSetError(nullptr, GL_INVALID_ENUM);
        return;
    }
    glMaterialfv(face, pname, &value);
}

void STDCALL glMateriali(GLenum face, GLenum pname, GLint value)
{
    if (pname != GL_SHININESS) {
        if (liveContext() != nullptr)
            __glSetError(nullptr, GL_INVALID_ENUM);
        return;
    }
    glMaterialiv(face, pname, &value);
}

void STDCALL glColorMaterial(GLenum face, GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // Both arguments are checked before the flush, so a refused call neither draws nor changes
    // what is tracked.
    if (!isFace(face) || !isColorMaterialMode(mode)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    LightingFields& l = ctx->state.lighting;
    l.colorMaterialFace = face;
    l.colorMaterialMode = mode;
    // The colour goes to what was tracked so far; the new parameters wait for the next colour.
    if (ctx->state.enables.colorMaterial) {
        if (ctx->pipe.batchPathAllowed)
            flushBatch(ctx);
        ctx->procs.colorMaterialProc(ctx, ctx->state.currentColor);
    }
    // The pick comes last so that the call above still runs the procedure chosen for the earlier
    // settings.
    __glPickColorMaterialProc(ctx);
}

// Stores one parameter into the given material and mirrors ambient, diffuse and specular into
// sseCopy when the material has one. It neither flushes nor refreshes lighting; setMaterial does
// that around it. False means an error was recorded and nothing was stored.
bool __glStoreMaterialParam(GLContextRecord* ctx, MaterialState* m, GLenum pname,
                            const GLfloat* params)
{
    float* copy = m->sseCopy;
    // The copy holds red, green and blue of ambient (0), diffuse (1) and specular (2), each
    // component repeated in four lanes. Diffuse green is at (1 * 3 + 1) * 4, so it fills floats 16
    // to 19. Alpha is not copied. A colour store that skipped this would leave the two versions
    // different.
    auto splatColour = [copy, params](int32_t colour) {
        if (copy == nullptr)
            return;
        for (int32_t k = 0; k < 3; ++k)
            for (int32_t lane = 0; lane < 4; ++lane)
                copy[(colour * 3 + k) * 4 + lane] = params[k];
    };
    switch (pname) {
    case GL_AMBIENT:
        copy4(m->ambient, params);
        splatColour(0);
        return true;
    case GL_DIFFUSE:
        copy4(m->diffuse, params);
        splatColour(1);
        return true;
    case GL_SPECULAR:
        copy4(m->specular, params);
        splatColour(2);
        return true;
    case GL_EMISSION:
        copy4(m->emission, params);
        return true;
    case GL_AMBIENT_AND_DIFFUSE:
        copy4(m->ambient, params);
        copy4(m->diffuse, params);
        splatColour(0);
        splatColour(1);
        return true;
    case GL_SHININESS:
        // Shininess must lie in 0 to 128, both ends included; NaN fails the test as well.
        if (!within(params[0], 0.0f, 128.0f)) {
            __glSetError(ctx, GL_INVALID_VALUE);
            return false;
        }
        m->shininess = params[0];
        return true;
    case GL_COLOR_INDEXES:
        m->ambientIndex = params[0];
        m->diffuseIndex = params[1];
        m->specularIndex = params[2];
        return true;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
}

// Writes only as many values as the name has and leaves out untouched for an unknown name, so
// callers should fill it beforehand, as __glStoreMaterialParamInt does.
void __glMaterialFromInts(GLenum pname, const GLint* params, GLfloat* out)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
        __glColorFromInt(out, params);
        break;
    case GL_SHININESS:
        out[0] = static_cast<GLfloat>(params[0]);
        break;
    case GL_COLOR_INDEXES:
        for (int32_t i = 0; i < 3; ++i)
            out[i] = static_cast<GLfloat>(params[i]);
        break;
    default:
        break;
    }
}

bool __glStoreMaterialParamInt(GLContextRecord* ctx, MaterialState* m, GLenum pname,
                               const GLint* params)
{
    GLfloat converted[4] = {};
    __glMaterialFromInts(pname, params, converted);
    return __glStoreMaterialParam(ctx, m, pname, converted);
}

// The normalised eye-space spot direction: the direction becomes a plane through the light's
// position, carried into eye space by the modelview's inverse transpose.
void __glTransformSpotDirection(GLContextRecord* ctx, int32_t index)
{
    LightState& l = ctx->state.lighting.lightStates[index];
    const float* p = l.position;
    const float* dir = l.eyeSpotDirection;
    float d = 0.0f;
    // The plane must contain the light: position (0, 0, 5, 1) and direction (0, 0, -1) give d = 5,
    // and -5 + 5 is 0. A light at infinity has w 0, so the division is skipped and d stays 0.
    if (!isZeroBits(p[3]))
        d = static_cast<float>(-(static_cast<double>(p[0]) * dir[0] +
                                 static_cast<double>(p[1]) * dir[1] +
                                 static_cast<double>(p[2]) * dir[2]) /
                               p[3]);
    MatrixEntry* top = ctx->state.matrices.currentModelview;
    // The inverse transpose is read below, so it must be brought up to date first if the matrix
    // has changed.
    if (top->inverseState != InverseState::Valid)
        __glMatrixChanged(ctx);
    // The input is copied to a local array because the transform writes its result over the
    // direction that dir points to.
    const float plane[4] = {dir[0], dir[1], dir[2], d};
    const MatrixRecord& n = top->inverseTranspose;
    n.pointTransform4(l.eyeSpotDirection, plane, &n);
    // The eye-space direction keeps its length in the light state; only the derived copy is
    // normalised.
    __glNormalize(l.eyeSpotDirection, ctx->state.lighting.lightDerived[index].spotDirection);
}

// Gives the number of values a name takes, or -1280 for an unknown one. Since that is negative, a
// loop bounded by the count does nothing.
int32_t __glLightParamCount(GLenum pname)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        return 1;
    default:
        return -static_cast<int32_t>(GL_INVALID_ENUM);
    }
}

int32_t __glLightParamCountInt(GLenum pname) { return __glLightParamCount(pname); }

int32_t __glLightModelParamCount(GLenum pname)
{
    switch (pname) {
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
    case GL_LIGHT_MODEL_TWO_SIDE:
        return 1;
    case GL_LIGHT_MODEL_AMBIENT:
        return 4;
    default:
        return -static_cast<int32_t>(GL_INVALID_ENUM);
    }
}

int32_t __glMaterialParamCount(GLenum pname)
{
    switch (pname) {
    case GL_EMISSION:
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_AMBIENT_AND_DIFFUSE:
        return 4;
    case GL_SHININESS:
        return 1;
    case GL_COLOR_INDEXES:
        return 3;
    default:
        return -static_cast<int32_t>(GL_INVALID_ENUM);
    }
}

// The divisor is 4294965000, not 2^32 - 1, in both directions.
void __glColorFromInt(GLfloat* out, const GLint* in)
{
    // The formula is (2c + 1) * scale, worked in double so that doubling cannot overflow. Zero
    // becomes about 2.3e-10, and the largest integer lands just above 1.0, at about 1.0000005.
    const double scale = 1.0 / 4294965000.0;
    for (int32_t i = 0; i < 4; ++i)
        out[i] = static_cast<GLfloat>((2.0 * in[i] + 1.0) * scale);
}

// For colours that must stay in 0 to 1: negative integers give 0, and the slight excess of the
// largest integer is cut to 1.
void __glColorFromIntClamped(GLfloat* out, const GLint* in)
{
    __glColorFromInt(out, in);
    for (int32_t i = 0; i < 4; ++i)
        out[i] = out[i] < 0.0f ? 0.0f : out[i] > 1.0f ? 1.0f : out[i];
}

// Undoes __glColorFromInt, with floor removing the half that its + 1 leaves: -1 comes back as
// -0.5, and floor gives -1 where truncation would give 0. An input of 1.0 gives 2147482500, and
// larger values saturate at the integer limits.
void __glColorToInt(GLint* out, const GLfloat* in)
{
    for (int32_t i = 0; i < 4; ++i)
        out[i] = saturateToInt32(floor(static_cast<double>(in[i]) * 4294965000.0 / 2.0));
}

void __glCopyFloat4(GLfloat* out, const GLfloat* in) { copy4(out, in); }
