// The matrix, viewport, depth-range, scissor and clip-plane entry points of the host tables. Each
// checks its arguments and hands the work to the cores, which the display lists and the
// coprocessor path share.
#include <cstring>

#include "context/context.h"
#include "coproc/orbex_matrices.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/register_writers.h"
#include "pipeline/mode_word.h"
#include "state/error_recorder.h"
#include "state/matrix.h"
#include "state/matrix_math.h"
#include "state/matrix_stacks.h"
#include "state/state_calls.h"

namespace {

// The context for a call that changes what later primitives look like: flushed first.
GLContextRecord* changingContext()
{
    GLContextRecord* ctx = stateContext();
    // Vertices already batched were specified under the old state, so they have to be drawn before
    // it changes. The entry points check their arguments after this call, so a rejected call has
    // flushed the batch as well.
    if (ctx != nullptr)
        flushBatch(ctx);
    return ctx;
}

}  // namespace

void __glReadDoubles(float* dst, const GLdouble* src, int count)
{
    for (int i = 0; i < count; ++i) {
        double d;
        // Copying the bytes puts no alignment demand on the caller's array, which a direct load of
        // a double would.
        memcpy(&d, src + i, sizeof d);
        dst[i] = static_cast<float>(d);
    }
}

void STDCALL glMatrixMode(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The three modes are consecutive enum values, so one range test covers them. A rejected mode
    // leaves the old one in force.
    if (mode < GL_MODELVIEW || mode > GL_TEXTURE) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // A requested upload runs while matrixMode still holds the old mode, so this block has to stay
    // above the assignment. The batch is not flushed, because the mode alone changes nothing that
    // is drawn.
    if (driverOptions.orbexPresent == 1 &&
        (ctx->pipe.modeWord & ModeBit::MatrixUploadRequest) != 0) {
        __ZIRCAOrbexUploadMatrix(ctx);
    }
    ctx->state.matrices.matrixMode = mode;
}

void STDCALL glLoadIdentity()
{
    if (GLContextRecord* ctx = changingContext())
        __glLoadIdentityCurrentMatrix(ctx);
}

void STDCALL glLoadMatrixf(const GLfloat* m)
{
    // The ClientMatrix temporary lives until the end of the statement, so its values stay readable
    // for the whole core call. The core copies the floats and keeps no pointer to them.
    if (GLContextRecord* ctx = changingContext())
        __glLoadCurrentMatrix(ctx, ClientMatrix(m).values);
}

void STDCALL glLoadMatrixd(const GLdouble* m)
{
    if (GLContextRecord* ctx = changingContext())
        __glLoadCurrentMatrix(ctx, ClientMatrix(m).values);
}

void STDCALL glMultMatrixf(const GLfloat* m)
{
    // The client's matrix goes on the right of the current one, so vertices meet it first: a scale
    // multiplied in after a translation acts before that translation.
    if (GLContextRecord* ctx = changingContext())
        __glMultCurrentMatrix(ctx, ClientMatrix(m).values);
}

void STDCALL glMultMatrixd(const GLdouble* m)
{
    if (GLContextRecord* ctx = changingContext())
        __glMultCurrentMatrix(ctx, ClientMatrix(m).values);
}

void STDCALL glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    if (GLContextRecord* ctx = changingContext())
        __glApplyRotation(ctx, angle, x, y, z);
}

void STDCALL glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z)
{
    if (GLContextRecord* ctx = changingContext()) {
        // The doubles are narrowed here, so both forms of the call share one core and give the
        // same matrix for the same float values.
        __glApplyRotation(ctx, static_cast<float>(angle), static_cast<float>(x),
                          static_cast<float>(y), static_cast<float>(z));
    }
}

void STDCALL glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    if (GLContextRecord* ctx = changingContext())
        __glScaleCurrentMatrix(ctx, x, y, z);
}

void STDCALL glScaled(GLdouble x, GLdouble y, GLdouble z)
{
    if (GLContextRecord* ctx = changingContext()) {
        __glScaleCurrentMatrix(ctx, static_cast<float>(x), static_cast<float>(y),
                               static_cast<float>(z));
    }
}

void STDCALL glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    if (GLContextRecord* ctx = changingContext())
        __glTranslateCurrentMatrix(ctx, x, y, z);
}

void STDCALL glTranslated(GLdouble x, GLdouble y, GLdouble z)
{
    if (GLContextRecord* ctx = changingContext()) {
        __glTranslateCurrentMatrix(ctx, static_cast<float>(x), static_cast<float>(y),
                                   static_cast<float>(z));
    }
}

void STDCALL glPushMatrix()
{
    // A push copies the top entry, so the current matrix keeps its value and the batch can stay
    // open. A pop brings back another matrix and has to flush.
    if (GLContextRecord* ctx = stateContext())
        __glPushCurrentMatrix(ctx);
}

void STDCALL glPopMatrix()
{
    if (GLContextRecord* ctx = changingContext())
        __glPopCurrentMatrix(ctx);
}

bool __glBuildFrustum(float* m, double left, double right, double bottom, double top, double zNear,
                      double zFar)
{
    const float dx = static_cast<float>(right - left);
    const float dy = static_cast<float>(top - bottom);
    const float dz = static_cast<float>(zFar - zNear);
    // The differences are tested after rounding to float, since those floats are the divisors
    // below. Writing the tests as !(z > 0.0) turns away a NaN distance too. On false, m has not
    // been touched.
    if (!(zNear > 0.0) || !(zFar > 0.0) || dx == 0.0f || dy == 0.0f || dz == 0.0f)
        return false;
    __glMakeIdentity(m);
    m[0] = static_cast<float>(2.0 * zNear / dx);
    m[5] = static_cast<float>(2.0 * zNear / dy);
    m[8] = static_cast<float>((right + left) / dx);
    m[9] = static_cast<float>((top + bottom) / dy);
    m[10] = static_cast<float>(-(zFar + zNear) / dz);
    // With m[15] cleared, this makes clip w equal to -z, which gives the perspective divide. For
    // planes at 1 and 3, m[10] is -2 and m[14] is -3: z = -1 gives -1/1 = -1 and z = -3 gives 3/3
    // = 1.
    m[11] = -1.0f;
    m[14] = static_cast<float>(-2.0 * zFar * zNear / dz);
    m[15] = 0.0f;
    return true;
}

bool __glBuildOrtho(float* m, double left, double right, double bottom, double top, double zNear,
                    double zFar)
{
    const double dx = right - left, dy = top - bottom, dz = zFar - zNear;
    // Only an empty extent is refused, so reversed bounds and negative distances pass. With bottom
    // 480 and top 0, m[5] is -2/480 and m[13] is 1, so y = 0 lands on 1 and y = 480 on -1, a
    // picture that runs downwards.
    if (dx == 0.0 || dy == 0.0 || dz == 0.0)
        return false;
    __glMakeIdentity(m);
    m[0] = static_cast<float>(2.0 / dx);
    m[5] = static_cast<float>(2.0 / dy);
    m[10] = static_cast<float>(-2.0 / dz);
    m[12] = static_cast<float>(-(right + left) / dx);
    m[13] = static_cast<float>(-(top + bottom) / dy);
    m[14] = static_cast<float>(-(zFar + zNear) / dz);
    return true;
}

void STDCALL glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
                       GLdouble zFar)
{
    GLContextRecord* ctx = changingContext();
    if (ctx == nullptr)
        return;
    float m[16];
    // On failure m holds nothing usable, so the return has to come before the multiply; the
    // current matrix then stays as it was.
    if (!__glBuildFrustum(m, left, right, bottom, top, zNear, zFar)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    __glMultCurrentMatrix(ctx, m);
}

void STDCALL glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
                     GLdouble zFar)
{
    GLContextRecord* ctx = changingContext();
    if (ctx == nullptr)
        return;
    float m[16];
    if (!__glBuildOrtho(m, left, right, bottom, top, zNear, zFar)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    __glMultCurrentMatrix(ctx, m);
}

void STDCALL glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLContextRecord* ctx = changingContext();
    if (ctx == nullptr)
        return;
    // The core casts both sizes to unsigned before clamping them, so a negative one let through
    // would turn into the largest viewport.
    if (width < 0 || height < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    __glSetViewport(ctx, x, y, width, height);
}

void STDCALL glDepthRange(GLclampd zNear, GLclampd zFar)
{
    // There is no error case: the core clamps both values to 0..1, and a near value above the far
    // one simply reverses the depth mapping.
    if (GLContextRecord* ctx = changingContext())
        __glSetDepthRange(ctx, zNear, zFar);
}

void STDCALL glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLContextRecord* ctx = changingContext();
    if (ctx == nullptr)
        return;
    if (width < 0 || height < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    // The rectangle is stored even while the scissor test is off. It has to be in place before the
    // box is computed from it, and the box before the window clip is updated.
    ctx->state.scissorRect = ScissorRect{x, y, width, height};
    __glComputeScissorBox(ctx);
    __ZIRCAUpdateWindowClip(ctx);
}

bool __glStoreClipPlane(GLContextRecord* ctx, GLenum plane, const GLdouble* equation)
{
    if (plane < GL_CLIP_PLANE0 || plane > GL_CLIP_PLANE5) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    float e[4];
    __glReadDoubles(e, equation, 4);
    MatrixStateFields& m = ctx->state.matrices;
    // Changes to the modelview only mark its inverse as stale, so it has to be brought up to date
    // before inverseTranspose is read.
    if (m.currentModelview->inverseState != InverseState::Valid)
        __glMatrixChanged(ctx);
    const MatrixRecord& it = m.currentModelview->inverseTranspose;
    // A plane transforms by the inverse transpose of the matrix that moves points, which puts it
    // in eye space; later modelview changes do not move it. Under a translation by (0, 0, -5) the
    // plane (0, 0, 1, 0) is stored as (0, 0, 1, 5).
    it.pointTransform4(m.clipPlanes[plane - GL_CLIP_PLANE0], e, &it);
    return true;
}

void STDCALL glClipPlane(GLenum plane, const GLdouble* equation)
{
    if (GLContextRecord* ctx = changingContext())
        __glStoreClipPlane(ctx, plane, equation);
}
