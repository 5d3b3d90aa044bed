// The fog calls of the host table and the fog procedures of the host path. The integer forms
// convert their values and then share the checked store of the float forms; the two forms differ
// only in how the colour reaches its register and in the range reciprocal.
#include "state/fog.h"

#include <cstring>

#include "context/context.h"
#include "context/vertex_record.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/register_writers.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/state_calls.h"

namespace {

enum class FogForm : uint8_t { Float, Integer };

// One fog parameter after its form's conversion: the values as floats (the colour already
// converted), the mode as an integer.
struct FogValues {
    GLfloat value[4];
    GLint mode;
};

bool isFogMode(GLint mode) { return mode == GL_EXP || mode == GL_EXP2 || mode == GL_LINEAR; }

bool isScalarFogName(GLenum pname) { return pname >= GL_FOG_INDEX && pname <= GL_FOG_MODE; }

// The float form widens the reciprocal by 1 + 2^-9; the integer form does not.
float fogInvRange(const FogState& fog, FogForm form)
{
    const double range = double(fog.end) - double(fog.start);
    if (form == FogForm::Integer)
        return range == 0.0 ? 1.0f : float(1.0 / range);
    return float((1.0 / (range == 0.0 ? 1.0 : range)) * 1.001953125);
}

bool storeFog(GLContextRecord* ctx, GLenum pname, const FogValues& v, FogForm form)
{
    // Primitives given before the call keep the old fog, even when the call fails.
    flushBatch(ctx);
    FogState& fog = ctx->state.fogState;
    switch (pname) {
    case GL_FOG_INDEX:
        fog.index = v.value[0];
        __ZIRCAWriteFogIndex(ctx, fog.index);
        break;
    case GL_FOG_DENSITY:
        if (!(v.value[0] >= 0.0f)) {
            __glSetError(ctx, GL_INVALID_VALUE);
            return false;
        }
        fog.density = v.value[0];
        break;
    case GL_FOG_START:
        fog.start = v.value[0];
        break;
    case GL_FOG_END:
        fog.end = v.value[0];
        break;
    case GL_FOG_MODE:
        if (!isFogMode(v.mode)) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return false;
        }
        fog.mode = uint32_t(v.mode);
        // The lighting procedure computes linear fog inline, so its choice follows the mode.
        runPickAll(ctx);
        break;
    case GL_FOG_COLOR:
        for (int i = 0; i < 4; ++i)
            fog.color[i] = v.value[i];
        if (form == FogForm::Integer)
            __ZIRCAWriteFogColorInt(ctx);
        else
            __ZIRCAWriteFogColor(ctx, fog.color);
        break;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    fog.invRange = fogInvRange(fog, form);
    return true;
}

FogValues floatValues(GLenum pname, const GLfloat* params)
{
    FogValues v{};
    const int count = pname == GL_FOG_COLOR ? 4 : 1;
    for (int i = 0; i < count; ++i)
        memcpy(&v.value[i], params + i, sizeof(GLfloat));
    if (pname == GL_FOG_MODE)
        v.mode = saturateToInt32(double(v.value[0]));
    return v;
}

FogValues integerValues(GLenum pname, const GLint* params)
{
    FogValues v{};
    if (pname == GL_FOG_COLOR) {
        GLint colour[4];
        memcpy(colour, params, sizeof(colour));
        __glColorFromIntClamped(v.value, colour);
        return v;
    }
    if (isScalarFogName(pname)) {
        memcpy(&v.mode, params, sizeof(GLint));
        v.value[0] = float(v.mode);
    }
    return v;
}

// e^-x by the polynomial 1 / (1 + p)^4; density 0 means no fog.
double exponentialFog(double x)
{
    const double p = 0.2507213 * x + 0.0292732 * x * x + 0.0038278 * x * x * x;
    const double q = (1.0 + p) * (1.0 + p);
    return 1.0 / (q * q);
}

enum class LinearForm : uint8_t { ByInvRange, Direct };

double fogFactorAt(const FogState& fog, double z, LinearForm linear)
{
    switch (fog.mode) {
    case GL_EXP:
        return fog.density == 0.0f ? 1.0 : exponentialFog(double(fog.density) * z);
    case GL_EXP2: {
        const double dz = double(fog.density) * z;
        return fog.density == 0.0f ? 1.0 : exponentialFog(dz * dz);
    }
    case GL_LINEAR:
        if (fog.end == fog.start)
            return 0.0;
        if (linear == LinearForm::Direct)
            return (double(fog.end) - z) / (double(fog.end) - double(fog.start));
        return (double(fog.end) - z) * double(fog.invRange);
    default:
        return 1.0;
    }
}

// 0..1, with NaN as 0.
double clampedUnit(double v)
{
    if (!(v > 0.0))
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}

// The one blend of both procedures; f is already clamped. An index blends with the fog index
// in the scaled form the colour word holds it in.
void blendFog(GLContextRecord* ctx, float* colour, double f)
{
    const FogState& fog = ctx->state.fogState;
    if (ctx->life.colorIndexMode) {
        const double fogIndex = double(fog.index) * double(ctx->life.frontColorDesc.indexScale);
        colour[0] = float(f * double(colour[0]) + (1.0 - f) * fogIndex);
        return;
    }
    // The fog colour is kept as given; it blends clamped to 0..1, as the chip's register has it.
    for (int i = 0; i < 3; ++i)
        colour[i] = float(f * double(colour[i]) + (1.0 - f) * clampedUnit(double(fog.color[i])));
}

}  // namespace

void __glInitFogState(GLContextRecord* ctx)
{
    FogState& fog = ctx->state.fogState;
    fog.mode = GL_EXP;
    fog.density = 1.0f;
    fog.end = 1.0f;
}

bool __glStoreFogParam(GLContextRecord* ctx, GLenum pname, const GLfloat* params)
{
    const bool known = isScalarFogName(pname) || pname == GL_FOG_COLOR;
    return storeFog(ctx, pname, known ? floatValues(pname, params) : FogValues{}, FogForm::Float);
}

bool __glStoreFogParamInt(GLContextRecord* ctx, GLenum pname, const GLint* params)
{
    const bool known = isScalarFogName(pname) || pname == GL_FOG_COLOR;
    return storeFog(ctx, pname, known ? integerValues(pname, params) : FogValues{},
                    FogForm::Integer);
}

void STDCALL glFogfv(GLenum pname, const GLfloat* params)
{
    if (GLContextRecord* ctx = stateContext())
        __glStoreFogParam(ctx, pname, params);
}

void STDCALL glFogiv(GLenum pname, const GLint* params)
{
    if (GLContextRecord* ctx = stateContext())
        __glStoreFogParamInt(ctx, pname, params);
}

void STDCALL glFogf(GLenum pname, GLfloat param)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!isScalarFogName(pname)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    __glStoreFogParam(ctx, pname, &param);
}

void STDCALL glFogi(GLenum pname, GLint param)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!isScalarFogName(pname)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    __glStoreFogParamInt(ctx, pname, &param);
}

int32_t __glFogParamCount(GLenum pname)
{
    if (isScalarFogName(pname))
        return 1;
    return pname == GL_FOG_COLOR ? 4 : -int32_t(GL_INVALID_ENUM);
}

int32_t __glFogParamCountInt(GLenum pname) { return __glFogParamCount(pname); }

float __glFogFactor(GLContextRecord* ctx, VertexRecord* record)
{
    const double z = record->eye[2] < 0.0f ? -double(record->eye[2]) : double(record->eye[2]);
    return float(fogFactorAt(ctx->state.fogState, z, LinearForm::ByInvRange));
}

void __glFogColorByFactor(GLContextRecord* ctx, float* colour, float factor)
{
    blendFog(ctx, colour, clampedUnit(double(factor)));
}

void __glFogColorByDistance(GLContextRecord* ctx, float* colour, float distance)
{
    const double z = distance < 0.0f ? -double(distance) : double(distance);
    blendFog(ctx, colour, clampedUnit(fogFactorAt(ctx->state.fogState, z, LinearForm::Direct)));
}
