// The transform calls of the coprocessor immediate table: the matrix stacks, the viewport, the
// depth range and the user clip planes. The host's matrix stacks stay the truth, kept by the same
// cores as on the host path. A matrix change is only marked in the mode word and travels to the
// coprocessor at the next validation or glMatrixMode; the viewport, depth range and clip planes
// are written at once, since nothing else would send them.
#include "context/context.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_matrices.h"
#include "coproc/orbex_registers.h"
#include "coproc/orbex_shadow.h"
#include "coproc/orbex_stream.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/mode_word.h"
#include "state/error_recorder.h"
#include "state/matrix_stacks.h"
#include "state/state_calls.h"

namespace {

void requestUpload(GLContextRecord* ctx) { ctx->pipe.modeWord |= ModeBit::MatrixUploadRequest; }

// The top of the stack of the current mode, to tell a pop that happened from a refused one.
const MatrixEntry* currentTop(const GLContextRecord* ctx)
{
    const MatrixStateFields& m = ctx->state.matrices;
    switch (m.matrixMode) {
    case GL_MODELVIEW:
        return m.currentModelview;
    case GL_PROJECTION:
        return m.currentProjection;
    default:
        return m.activeTextureMatrix->current;
    }
}

void loadMatrix(GLContextRecord* ctx, const float* m)
{
    // One application loads the matrix already on top over and over; leaving it alone keeps
    // its analysis and spares the upload.
    if (driverOptions.supportESPRi && __glIsCurrentMatrixEqual(ctx, m))
        return;
    __glLoadCurrentMatrix(ctx, m);
    requestUpload(ctx);
}

void multMatrix(GLContextRecord* ctx, const float* m)
{
    __glMultCurrentMatrix(ctx, m);
    requestUpload(ctx);
}

}  // namespace

void __ZIRCAOrbexWriteClipPlane(GLContextRecord* ctx, int32_t plane)
{
    const float* e = ctx->state.matrices.clipPlanes[plane];
    PacketWriter out = reserveOrbex(ctx, 5);
    out.put(incrementHeader(OrbexClipPlanes + 4 * static_cast<uint32_t>(plane), 4));
    for (int i = 0; i < 4; ++i)
        out.putFloat(e[i]);
}

void __ZIRCAOrbexWriteClipPlanes(GLContextRecord* ctx)
{
    for (int32_t p = 0; p < 6; ++p)
        __ZIRCAOrbexWriteClipPlane(ctx, p);
}

void STDCALL glPushMatrix_Orbex()
{
    if (GLContextRecord* ctx = stateContext())
        __glPushCurrentMatrix(ctx);
}

void STDCALL glPopMatrix_Orbex()
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const MatrixEntry* before = currentTop(ctx);
    __glPopCurrentMatrix(ctx);
    if (currentTop(ctx) != before)
        requestUpload(ctx);
}

void STDCALL glLoadMatrixf_Orbex(const GLfloat* m)
{
    if (GLContextRecord* ctx = stateContext())
        loadMatrix(ctx, ClientMatrix(m).values);
}

void STDCALL glLoadMatrixd_Orbex(const GLdouble* m)
{
    if (GLContextRecord* ctx = stateContext())
        loadMatrix(ctx, ClientMatrix(m).values);
}

void STDCALL glMultMatrixf_Orbex(const GLfloat* m)
{
    if (GLContextRecord* ctx = stateContext())
        multMatrix(ctx, ClientMatrix(m).values);
}

void STDCALL glMultMatrixd_Orbex(const GLdouble* m)
{
    if (GLContextRecord* ctx = stateContext())
        multMatrix(ctx, ClientMatrix(m).values);
}

void STDCALL glLoadIdentity_Orbex()
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    __glLoadIdentityCurrentMatrix(ctx);
    requestUpload(ctx);
}

void STDCALL glFrustum_Orbex(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,
                             GLdouble zNear, GLdouble zFar)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    float m[16];
    if (!__glBuildFrustum(m, left, right, bottom, top, zNear, zFar)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    multMatrix(ctx, m);
}

void STDCALL glOrtho_Orbex(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,
                           GLdouble zNear, GLdouble zFar)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    float m[16];
    if (!__glBuildOrtho(m, left, right, bottom, top, zNear, zFar)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    multMatrix(ctx, m);
}

void STDCALL glRotatef_Orbex(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    if (GLContextRecord* ctx = stateContext()) {
        __glApplyRotation(ctx, angle, x, y, z);
        requestUpload(ctx);
    }
}

void STDCALL glRotated_Orbex(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    glRotatef_Orbex(static_cast<float>(angle), static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>(z));
}

void STDCALL glScalef_Orbex(GLfloat x, GLfloat y, GLfloat z)
{
    if (GLContextRecord* ctx = stateContext()) {
        __glApplyScale(ctx, x, y, z);
        requestUpload(ctx);
    }
}

void STDCALL glScaled_Orbex(GLdouble x, GLdouble y, GLdouble z)
{
    glScalef_Orbex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void STDCALL glTranslatef_Orbex(GLfloat x, GLfloat y, GLfloat z)
{
    if (GLContextRecord* ctx = stateContext()) {
        __glApplyTranslation(ctx, x, y, z);
        requestUpload(ctx);
    }
}

void STDCALL glTranslated_Orbex(GLdouble x, GLdouble y, GLdouble z)
{
    glTranslatef_Orbex(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void STDCALL glViewport_Orbex(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (width < 0 || height < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    // Clamps, maps, tests the cover of the window and brings the window clip up to date.
    __glSetViewport(ctx, x, y, width, height);
    __ZIRCAOrbexWriteViewport(ctx);
}

void STDCALL glDepthRange_Orbex(GLclampd zNear, GLclampd zFar)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    __glSetDepthRange(ctx, zNear, zFar);
    __ZIRCAOrbexWriteViewport(ctx);
}

void STDCALL glClipPlane_Orbex(GLenum plane, const GLdouble* equation)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (__glStoreClipPlane(ctx, plane, equation))
        __ZIRCAOrbexWriteClipPlane(ctx, static_cast<int32_t>(plane - GL_CLIP_PLANE0));
}
