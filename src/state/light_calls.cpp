// The light, light-model, material, colour-material and shade-model calls of the host table.
// The integer forms convert their values and then share the checked store of the float forms.
#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/pickers.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/state_calls.h"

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
