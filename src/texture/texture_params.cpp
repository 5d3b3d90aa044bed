// glTexParameter and glTexEnv: the parameters of the object bound to a target of the active unit,
// edited in the unit's working copy and in the object's state at once, and the unit's texture
// environment. The float and integer forms convert their values and share one checked store.
#include "texture/texture_params.h"

#include <cstring>

#include "context/context.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/state_validation.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/state_calls.h"
#include "texture/texture_binding.h"
#include "texture/texture_registers.h"
#include "texture/texture_state.h"

namespace {

// Each entry point packs client data into a ParamValue and hands it to texParameter or texEnv,
// which check the enums, store the value and trigger the picks and register updates. Names that
// take no values are turned away before the client's pointer is read. The shared state is the
// context: the active unit's working copies, the bound object's state and the other units' working
// copies of the same object. Filter, wrap and border changes end with the derived parameter words
// being computed again in each copy that was written, so a new parameter of that kind has to reach
// the same steps.
constexpr double int32ToFloat = 2.3283076812034557e-10;
constexpr GLenum wrapMirroredClamp = 0x2902;  // accepted as the chips' own wrap mode

enum class Form : uint8_t { Float, Integer };

// One parameter after its form's conversion: the enum value truncated, the four floats.
struct ParamValue {
    // Carries enums for the filter, wrap and environment-mode cases; colours and priority are
    // taken from f instead, so e may stay 0 for them.
    uint32_t e;
    float f[4];
};

// Flushes before the caller changes anything, so the flush runs against the old parameters. This
// also happens for calls that are then refused with an error. A null result means there is no
// current context, and callers return without recording an error.
GLContextRecord* textureCallContext()
{
    GLContextRecord* ctx = stateContext();
    if (ctx != nullptr)
        flushBatch(ctx);
    return ctx;
}

bool isMipmapFilter(uint32_t f)
{
    // The range test relies on the four mipmap filter enums being consecutive, 0x2700 to 0x2703.
    return f >= GL_NEAREST_MIPMAP_NEAREST && f <= GL_LINEAR_MIPMAP_LINEAR;
}

uint32_t baseFilterOf(uint32_t f)
{
    // Keeps the filter used within a level and drops the choice between levels:
    // GL_LINEAR_MIPMAP_NEAREST becomes GL_LINEAR, GL_NEAREST_MIPMAP_LINEAR becomes GL_NEAREST.
    // Meant for mipmap filters; any other value except these two nearest forms yields GL_LINEAR,
    // even GL_NEAREST itself.
    return f == GL_NEAREST_MIPMAP_NEAREST || f == GL_NEAREST_MIPMAP_LINEAR ? GL_NEAREST : GL_LINEAR;
}

bool isWrap(uint32_t w)
{
    return w == GL_CLAMP || w == GL_REPEAT || w == wrapMirroredClamp || w == GL_CLAMP_TO_EDGE;
}

// The result indexes both the unit's working copies and its bound states, so callers must test for
// -1 before using it.
int32_t paramTargetIndex(GLenum target)
{
    switch (target) {
    case GL_TEXTURE_1D:
        return int32_t(TexTarget::Tex1D);
    case GL_TEXTURE_2D:
        return int32_t(TexTarget::Tex2D);
    case GL_SHARED_TEXTURE_PALETTE_EXT:
        return int32_t(TexTarget::SharedPalette);
    default:
        return -1;
    }
}

// The working copy and the object's state each hold their own derived words, so both are computed
// after an edit. The state may be null, and then the working copy alone is brought up to date.
void deriveParamWords(GLContextRecord* ctx, TextureParams* working, TextureState* state)
{
    __ZIRCAComputeTexParamWords(ctx, working);
    if (state != nullptr)
        __ZIRCAComputeTexParamWords(ctx, &state->params);
}

// Checks come before any store, so a refused call leaves the parameters as they were. Cases that
// break out of the switch share the tail that picks, derives words and updates registers; error
// cases and the priority return early and skip it.
void texParameter(GLenum target, GLenum pname, const ParamValue& v, Form form)
{
    GLContextRecord* ctx = textureCallContext();
    if (ctx == nullptr)
        return;
    if (ctx->pipe.modeWord != ctx->pipe.validModeWord)
        __glValidateState(ctx);
    const int32_t index = paramTargetIndex(target);
    if (index < 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    TextureParams& working = ctx->tex.activeUnitAttribs->working[index];
    TextureState* state = ctx->tex.activeTextureUnit->boundStates[index];
    // Despite its name this flag means that filter requests are checked and then dropped: a bad
    // enum still raises the error, while a good one leaves the stored filter alone.
    const bool keepFilters = driverOptions.forceNearestFilter != 0;
    const bool noMipmaps = driverOptions.disableMipMaps != 0;
    const uint32_t unit = ctx->tex.activeTextureIndex;
    const bool spread = ctx->tex.textureUnit1Selected != 0;
    switch (pname) {
    case GL_TEXTURE_MAG_FILTER:
        if (v.e != GL_NEAREST && v.e != GL_LINEAR) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
        if (!keepFilters) {
            working.magFilter = v.e;
            if (state != nullptr)
                state->params.magFilter = v.e;
        }
        if (spread)
            __glPropagateTexParams(ctx, unit, target, pname, working.magFilter);
        break;
    case GL_TEXTURE_MIN_FILTER: {
        if (v.e != GL_NEAREST && v.e != GL_LINEAR && !isMipmapFilter(v.e)) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
        if (!keepFilters) {
            uint32_t filter = v.e;
            // With mipmaps disabled, GL_LINEAR_MIPMAP_LINEAR is stored as GL_LINEAR. A filter that
            // needs no mipmaps is kept, except that the float form on ChipK2 stores the working
            // mag filter in its place; this is the one spot where the form matters.
            if (noMipmaps) {
                if (isMipmapFilter(filter))
                    filter = baseFilterOf(filter);
                else if (form == Form::Float && ctx->life.chipType == ChipK2)
                    filter = working.magFilter;
            }
            working.minFilter = filter;
            if (state != nullptr)
                state->params.minFilter = filter;
        }
        // The other units take what was stored, so that nothing dropped or replaced here comes
        // back into the object through them.
        if (spread)
            __glPropagateTexParams(ctx, unit, target, pname, working.minFilter);
        break;
    }
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T: {
        if (!isWrap(v.e)) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
        // A member pointer lets both wrap axes share one path, so the working copy and the
        // object's state are sure to receive the same field.
        uint32_t TextureParams::*field =
            pname == GL_TEXTURE_WRAP_S ? &TextureParams::wrapS : &TextureParams::wrapT;
        working.*field = v.e;
        if (state != nullptr)
            state->params.*field = v.e;
        if (spread)
            __glPropagateTexParams(ctx, unit, target, pname, v.e);
        break;
    }
    case GL_TEXTURE_BORDER_COLOR:
        memcpy(working.borderColor, v.f, sizeof(working.borderColor));
        if (state != nullptr)
            memcpy(state->params.borderColor, working.borderColor, sizeof(working.borderColor));
        if (spread)
            __glPropagateBorderColor(ctx, unit, target, working.borderColor);
        break;
    case GL_TEXTURE_PRIORITY: {
        const float p = v.f[0];
        // Clamps to 0..1. The comparisons are ordered so that a NaN fails both and ends as 0.
        working.priority = p > 1.0f ? 1.0f : p >= 0.0f ? p : 0.0f;
        // Priority lives in the working copy alone here: the object's state, the other units, the
        // parameter words and the register procedure are not touched.
        runPickAll(ctx);
        return;
    }
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    runPickTexture(ctx);
    runPickAll(ctx);
    deriveParamWords(ctx, &working, state);
    // Runs after the words are derived, so the procedure receives a working copy whose words match
    // its fields. The pointer may be null, and then no register update happens here.
    if (ctx->tex.texProcs.texParamRegsProc != nullptr)
        ctx->tex.texProcs.texParamRegsProc(ctx, target, pname, &working);
}

bool isScalarParam(GLenum pname)
{
    return pname == GL_TEXTURE_MIN_FILTER || pname == GL_TEXTURE_MAG_FILTER ||
           pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T || pname == GL_TEXTURE_PRIORITY;
}

// Answers the single-value calls whose name is not a one-value parameter, such as a border colour,
// which needs four. It goes through textureCallContext, so the batch is flushed here as well.
void refuseScalar()
{
    GLContextRecord* ctx = textureCallContext();
    if (ctx != nullptr)
        __glSetError(ctx, GL_INVALID_ENUM);
}

ParamValue floatParams(GLenum pname, const GLfloat* params)
{
    ParamValue v{};
    // The count bounds the read: the scalar entry point passes the address of a single float, so
    // reading four for a one-value name would run past it.
    const int count = pname == GL_TEXTURE_BORDER_COLOR ? 4 : 1;
    memcpy(v.f, params, sizeof(GLfloat) * size_t(count));
    // Enums arrive as floats here, so 9729.0 becomes 9729, which is GL_LINEAR. A border colour has
    // no enum meaning and leaves e at 0.
    if (count == 1)
        v.e = uint32_t(saturateToInt32(double(v.f[0])));
    return v;
}

ParamValue integerParams(GLenum pname, const GLint* params)
{
    ParamValue v{};
    if (pname == GL_TEXTURE_BORDER_COLOR) {
        GLint colour[4];
        memcpy(colour, params, sizeof(colour));
        __glColorFromIntClamped(v.f, colour);
        return v;
    }
    GLint i;
    memcpy(&i, params, sizeof(i));
    v.e = uint32_t(i);
    // Maps the signed range onto about -1..1. The arithmetic is in double, since 2 * i + 1 would
    // overflow an int for large i. For i = 2147483647 the result is just above 1 and for i = -1
    // just below 0; texParameter then clamps these to 1 and 0.
    v.f[0] = pname == GL_TEXTURE_PRIORITY ? float((2.0 * i + 1.0) * int32ToFloat) : float(i);
    return v;
}

// ---- The texture environment ---------------------------------------------------------------

void texEnv(GLenum target, GLenum pname, const ParamValue& v)
{
    GLContextRecord* ctx = textureCallContext();
    if (ctx == nullptr)
        return;
    if (target != GL_TEXTURE_ENV) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    TextureUnitAttribs& attribs = *ctx->tex.activeUnitAttribs;
    if (pname == GL_TEXTURE_ENV_MODE) {
        const uint32_t mode = v.e;
        // GL_ADD is accepted just on chips for which isV3KXCore holds; elsewhere it is an invalid
        // enum like any unknown mode.
        const bool known = mode == GL_MODULATE || mode == GL_DECAL || mode == GL_BLEND ||
                           mode == GL_REPLACE || (mode == GL_ADD && isV3KXCore(ctx->life.chipType));
        if (!known) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
        // Setting the mode already in force costs no register write and no new pick. The colour
        // path below has no such test and writes each time.
        if (mode == attribs.envMode)
            return;
        attribs.envMode = mode;
        __ZIRCAWriteTextureEnvMode(ctx);
        runPickAll(ctx);
        return;
    }
    if (pname == GL_TEXTURE_ENV_COLOR) {
        memcpy(attribs.envColor, v.f, sizeof(attribs.envColor));
        __ZIRCAWriteTextureEnvColor(ctx);
        runPickAll(ctx);
        return;
    }
    __glSetError(ctx, GL_INVALID_ENUM);
}

ParamValue envFloatParams(GLenum pname, const GLfloat* params)
{
    ParamValue v{};
    const int count = pname == GL_TEXTURE_ENV_COLOR ? 4 : 1;
    memcpy(v.f, params, sizeof(GLfloat) * size_t(count));
    // Converted for the colour too, where it is the first component and goes unread, because
    // texEnv looks at e for the mode alone.
    v.e = uint32_t(saturateToInt32(double(v.f[0])));
    return v;
}

ParamValue envIntegerParams(GLenum pname, const GLint* params)
{
    ParamValue v{};
    if (pname == GL_TEXTURE_ENV_COLOR) {
        GLint colour[4];
        memcpy(colour, params, sizeof(colour));
        __glColorFromIntClamped(v.f, colour);
        return v;
    }
    GLint i;
    memcpy(&i, params, sizeof(i));
    v.e = uint32_t(i);
    return v;
}

}  // namespace

// Failure is a negative count, -0x0500, so callers test for less than zero and can recover the
// error code by negating it. GL_TEXTURE_RESIDENT is refused as well, since it can be queried but
// not set.
int32_t __glTexParameterParamCount(GLenum pname)
{
    if (pname == GL_TEXTURE_BORDER_COLOR)
        return 4;
    return isScalarParam(pname) ? 1 : -int32_t(GL_INVALID_ENUM);
}

int32_t __glTexEnvParamCount(GLenum pname)
{
    switch (pname) {
    case GL_TEXTURE_ENV_MODE:
        return 1;
    case GL_TEXTURE_ENV_COLOR:
        return 4;
    default:
        return -int32_t(GL_INVALID_ENUM);
    }
}

void __glPropagateTexParams(GLContextRecord* ctx, uint32_t unit, GLenum target, GLenum pname,
                            uint32_t value)
{
    const int32_t index = paramTargetIndex(target);
    if (index < 0 || !isV3KXCore(ctx->life.chipType))
        return;
    // Units are matched by texture name at the same target. Name 0 is the default texture, which
    // each unit has for itself, so equal zeros do not mean a shared object.
    const uint32_t name = ctx->tex.textureUnitAttribs[unit].working[index].name;
    if (name == 0)
        return;
    // With texture 5 bound to the 2D target of units 0 and 1, a wrap change made through unit 0 is
    // written to unit 1's copy, which would otherwise keep the old value. The words of that copy
    // are computed again, but no register procedure is called for it.
    for (uint32_t u = 0; u < textureUnitSlots; ++u) {
        TextureParams& other = ctx->tex.textureUnitAttribs[u].working[index];
        if (u == unit || other.name != name)
            continue;
        switch (pname) {
        case GL_TEXTURE_MIN_FILTER:
            other.minFilter = value;
            break;
        case GL_TEXTURE_MAG_FILTER:
            other.magFilter = value;
            break;
        case GL_TEXTURE_WRAP_S:
            other.wrapS = value;
            break;
        case GL_TEXTURE_WRAP_T:
            other.wrapT = value;
            break;
        // Names not handled here, the border colour among them, skip the recompute because nothing
        // in the copy changed.
        default:
            continue;
        }
        __ZIRCAComputeTexParamWords(ctx, &other);
    }
}

// Separate from the scalar version because four floats do not fit its single value; the matching
// rules are the same.
void __glPropagateBorderColor(GLContextRecord* ctx, uint32_t unit, GLenum target,
                              const float* color)
{
    const int32_t index = paramTargetIndex(target);
    if (index < 0 || !isV3KXCore(ctx->life.chipType))
        return;
    const uint32_t name = ctx->tex.textureUnitAttribs[unit].working[index].name;
    if (name == 0)
        return;
    for (uint32_t u = 0; u < textureUnitSlots; ++u) {
        TextureParams& other = ctx->tex.textureUnitAttribs[u].working[index];
        if (u == unit || other.name != name)
            continue;
        memcpy(other.borderColor, color, sizeof(other.borderColor));
        __ZIRCAComputeTexParamWords(ctx, &other);
    }
}

// Returns how many floats were written, at most 4, so the caller must provide room for four. Zero
// means no parameters were found for the target or the name is unknown; no GL error is recorded
// here. Enums come back as floats, for example GL_REPEAT as 10497.0, and filters are reported as
// stored, which can differ from what was requested.
int32_t __glTexParameterValues(const GLContextRecord* constCtx, uint32_t target, uint32_t pname,
                               float* values)
{
    GLContextRecord* ctx = const_cast<GLContextRecord*>(constCtx);
    const TextureParams* p = __glLookupTexParams(ctx, target);
    if (p == nullptr)
        return 0;
    switch (pname) {
    case GL_TEXTURE_WRAP_S:
        values[0] = float(p->wrapS);
        return 1;
    case GL_TEXTURE_WRAP_T:
        values[0] = float(p->wrapT);
        return 1;
    case GL_TEXTURE_MIN_FILTER:
        values[0] = float(p->minFilter);
        return 1;
    case GL_TEXTURE_MAG_FILTER:
        values[0] = float(p->magFilter);
        return 1;
    case GL_TEXTURE_BORDER_COLOR:
        memcpy(values, p->borderColor, sizeof(p->borderColor));
        return 4;
    case GL_TEXTURE_PRIORITY:
        values[0] = p->priority;
        return 1;
    // Computed on each query rather than stored: 1.0 needs the bound texture to be complete and
    // its levels loaded.
    case GL_TEXTURE_RESIDENT: {
        const TextureState* state = __glLookupBoundTexState(ctx, target);
        values[0] =
            __glIsTextureComplete(ctx, state, false) && __glAreTextureLevelsLoaded(ctx, state)
                ? 1.0f
                : 0.0f;
        return 1;
    }
    default:
        return 0;
    }
}

void STDCALL glTexParameterfv(GLenum target, GLenum pname, const GLfloat* params)
{
    if (__glTexParameterParamCount(pname) < 0) {
        // The empty value keeps params unread for a name of unknown length, while texParameter
        // still checks the target and then records the error in its default case.
        texParameter(target, pname, ParamValue{}, Form::Float);
        return;
    }
    texParameter(target, pname, floatParams(pname, params), Form::Float);
}

void STDCALL glTexParameteriv(GLenum target, GLenum pname, const GLint* params)
{
    if (__glTexParameterParamCount(pname) < 0) {
        texParameter(target, pname, ParamValue{}, Form::Integer);
        return;
    }
    texParameter(target, pname, integerParams(pname, params), Form::Integer);
}

void STDCALL glTexParameterf(GLenum target, GLenum pname, GLfloat param)
{
    if (!isScalarParam(pname)) {
        refuseScalar();
        return;
    }
    texParameter(target, pname, floatParams(pname, &param), Form::Float);
}

void STDCALL glTexParameteri(GLenum target, GLenum pname, GLint param)
{
    if (!isScalarParam(pname)) {
        refuseScalar();
        return;
    }
    texParameter(target, pname, integerParams(pname, &param), Form::Integer);
}

void STDCALL glTexEnvfv(GLenum target, GLenum pname, const GLfloat* params)
{
    // An unsupported name gets an empty value, so params is not read, and texEnv records the
    // error.
    texEnv(target, pname,
           __glTexEnvParamCount(pname) < 0 ? ParamValue{} : envFloatParams(pname, params));
}

void STDCALL glTexEnviv(GLenum target, GLenum pname, const GLint* params)
{
    texEnv(target, pname,
           __glTexEnvParamCount(pname) < 0 ? ParamValue{} : envIntegerParams(pname, params));
}

void STDCALL glTexEnvf(GLenum target, GLenum pname, GLfloat param)
{
    // The mode is the one environment parameter that fits a single value; GL_TEXTURE_ENV_COLOR is
    // refused here because envFloatParams would read four floats from the address of one.
    if (pname != GL_TEXTURE_ENV_MODE) {
        refuseScalar();
        return;
    }
    texEnv(target, pname, envFloatParams(pname, &param));
}

void STDCALL glTexEnvi(GLenum target, GLenum pname, GLint param)
{
    if (pname != GL_TEXTURE_ENV_MODE) {
        refuseScalar();
        return;
    }
    texEnv(target, pname, envIntegerParams(pname, &param));
}
