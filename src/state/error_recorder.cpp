// The first GL error since the last glGetError stays recorded; later ones only reach the hook.
#include "state/error_recorder.h"

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "platform/current_context.h"

void __glSetError(GLContextRecord* ctx, GLenum code)
{
    if (ctx == nullptr)
        ctx = currentContext();
    if (isNullOrUnset(ctx))
        return;
    if (ctx->state.errors.errorCode == GL_NO_ERROR)
        ctx->state.errors.errorCode = code;
    // The hook is installed at the first make-current; a context that never got there has none.
    if (ctx->procs.errorHook != nullptr)
        ctx->procs.errorHook(ctx, code);
}

uint32_t __glReturnZero(GLContextRecord*) { return 0; }

GLenum STDCALL glGetError()
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return GL_NO_ERROR;
    const GLenum code = ctx->state.errors.errorCode;
    ctx->state.errors.errorCode = GL_NO_ERROR;
    // Between glBegin and glEnd the error is cleared all the same, but not reported.
    return ctx->pipe.insideBeginEnd ? GL_NO_ERROR : code;
}
