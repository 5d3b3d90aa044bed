// The fog and hint calls of the coprocessor immediate table. The coprocessor computes each
// vertex's fog factor, so it gets the fog mode, density and linear range; the fog colour and
// index stay with the rasteriser, which the shared store writes. The smoothing hints are bits of
// the coprocessor's control words, and the point-smooth hint also moves the point-size limits.
#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_registers.h"
#include "coproc/orbex_shadow.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "state/error_recorder.h"
#include "state/fog.h"
#include "state/state_calls.h"

namespace {

// 1.001 / (end - start), the difference taken in float; 0 when the range is empty.
float linearFogScale(const FogState& fog)
{
    // Through memory, so that the x87 unit's wider difference is not what is tested and divided.
    volatile float difference = fog.end - fog.start;
    const float range = difference;
    return range == 0.0f ? 0.0f : static_cast<float>(1.001 / static_cast<double>(range));
}

void writeFogScale(GLContextRecord* ctx)
{
    __ZIRCAOrbexWriteRegister(ctx, OrbexFogScale, linearFogScale(ctx->state.fogState));
}

// What the coprocessor takes of a parameter the shared store has accepted.
void sendFogParam(GLContextRecord* ctx, GLenum pname)
{
    const FogState& fog = ctx->state.fogState;
    switch (pname) {
    case GL_FOG_DENSITY:
        __ZIRCAOrbexWriteRegister(ctx, OrbexFogDensity, fog.density);
        break;
    case GL_FOG_START:
        writeFogScale(ctx);
        break;
    case GL_FOG_END:
        __ZIRCAOrbexWriteRegister(ctx, OrbexFogEnd, fog.end);
        writeFogScale(ctx);
        break;
    case GL_FOG_MODE:
        __ZIRCAOrbexWriteFogMode(ctx);
        break;
    default:
        break;  // the index and the colour are the rasteriser's
    }
}

bool isScalarFogName(GLenum pname) { return pname >= GL_FOG_INDEX && pname <= GL_FOG_MODE; }

// Sets a hint bit of a control word; true when it changed and was written.
bool setHintBit(GLContextRecord* ctx, uint32_t tag, uint32_t bit, bool nicest)
{
    uint32_t& word = orbexWord(shadowOf(ctx), tag);
    if (((word & bit) != 0) == nicest)
        return false;
    word = nicest ? word | bit : word & ~bit;
    __ZIRCAOrbexWriteControlWord(ctx, tag);
    return true;
}

}  // namespace

void __ZIRCAOrbexWriteFogMode(GLContextRecord* ctx)
{
    uint32_t& w674 = orbexWord(shadowOf(ctx), OrbexPrimitiveControl);
    uint32_t code;
    switch (ctx->state.fogState.mode) {
    case GL_LINEAR:
        code = 0;
        break;
    case GL_EXP:
        code = 1;
        break;
    case GL_EXP2:
        code = 2;
        break;
    default:
        code = (w674 >> 2) & 3u;  // another value leaves the field
        break;
    }
    w674 = (w674 & ~0xCu) | (code << 2);
    __ZIRCAOrbexWriteControlWord(ctx, OrbexPrimitiveControl);
}

// After the fog group was restored: the coprocessor's density and linear range follow it (the
// mode travels with the control words).
void __ZIRCAOrbexWriteFogRange(GLContextRecord* ctx)
{
    const FogState& fog = ctx->state.fogState;
    __ZIRCAOrbexWriteRegister(ctx, OrbexFogDensity, fog.density);
    __ZIRCAOrbexWriteRegister(ctx, OrbexFogEnd, fog.end);
    writeFogScale(ctx);
}

void STDCALL glFogfv_Orbex(GLenum pname, const GLfloat* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx != nullptr && __glStoreFogParam(ctx, pname, params))
        sendFogParam(ctx, pname);
}

void STDCALL glFogiv_Orbex(GLenum pname, const GLint* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx != nullptr && __glStoreFogParamInt(ctx, pname, params))
        sendFogParam(ctx, pname);
}

void STDCALL glFogf_Orbex(GLenum pname, GLfloat param)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!isScalarFogName(pname)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    glFogfv_Orbex(pname, &param);
}

void STDCALL glFogi_Orbex(GLenum pname, GLint param)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!isScalarFogName(pname)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    glFogiv_Orbex(pname, &param);
}

void STDCALL glHint_Orbex(GLenum target, GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const bool knownTarget = target == GL_PERSPECTIVE_CORRECTION_HINT ||
                             target == GL_POINT_SMOOTH_HINT || target == GL_LINE_SMOOTH_HINT ||
                             target == GL_POLYGON_SMOOTH_HINT || target == GL_FOG_HINT;
    if (mode < GL_DONT_CARE || mode > GL_NICEST || !knownTarget) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const bool nicest = mode == GL_NICEST;
    GLStateFields& s = ctx->state;
    switch (target) {
    case GL_PERSPECTIVE_CORRECTION_HINT: {
        const uint32_t forced = driverOptions.perspectiveHintOverride;
        s.perspectiveHint = forced != 0 ? forced : mode;
        break;
    }
    case GL_POINT_SMOOTH_HINT:
        s.pointSmoothHint = mode;
        if (setHintBit(ctx, OrbexPointControl, 0x2u, nicest)) {
            // Smoothed points are drawn at half the sizes.
            const float f = nicest ? 0.5f : 1.0f;
            s.pointSizeMin = f * 0.5f;
            s.pointSizeMax = f * 16.0f;
            s.pointSizeGranularity = f * 0.25f;
            glPointSize_Orbex(s.pointSizeRequested);
        }
        break;
    case GL_LINE_SMOOTH_HINT:
        s.lineSmoothHint = mode;
        setHintBit(ctx, OrbexLineControl, 1u << 28, nicest);
        break;
    case GL_POLYGON_SMOOTH_HINT:
        s.polygonSmoothHint = mode;
        setHintBit(ctx, OrbexPolygonControl, 0x2u, nicest);
        break;
    default:
        s.fogHint = mode;
        break;
    }
    runPickAll(ctx);
}
