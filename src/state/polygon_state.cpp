// Culling, facing, polygon modes, the polygon stipple and the polygon offset.
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/pickers.h"
#include "pixel/pixel_paths.h"
#include "state/attrib_stack.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

// Facing by each primitive's facet normal; 0x902 is taken as the same mode.
constexpr GLenum kFacetNormalFacing = 0x85D0;
constexpr GLenum kFacetNormalFacingAlias = 0x902;

bool isFace(GLenum face)
{
    return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK;
}

// The triangle procedure depends on faces and modes, and the mode word on all of it.
void repickTriangles(GLContextRecord* ctx)
{
    __glPickTriangleProc(ctx);
    runStateChange(ctx);
}

}  // namespace

void STDCALL glCullFace(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!isFace(mode)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    ctx->state.cullFaceMode = mode;
    repickTriangles(ctx);
}

void STDCALL glFrontFace(GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (mode == kFacetNormalFacingAlias)
        mode = kFacetNormalFacing;
    if (mode != GL_CW && mode != GL_CCW && mode != kFacetNormalFacing) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    ctx->state.frontFaceMode = mode;
    repickTriangles(ctx);
}

void STDCALL glPolygonMode(GLenum face, GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (mode < GL_POINT || mode > GL_FILL) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    GLStateFields& s = ctx->state;
    switch (face) {
    case GL_FRONT:
        s.polygonModeFront = mode;
        break;
    case GL_BACK:
        s.polygonModeBack = mode;
        break;
    case GL_FRONT_AND_BACK:
        s.polygonModeFront = s.polygonModeBack = mode;
        break;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    repickTriangles(ctx);
}

void STDCALL glPolygonStipple(const GLubyte* mask)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    __glUnpackImage(ctx, 32, 32, GL_COLOR_INDEX, GL_BITMAP, mask, ctx->state.polygonStipple);
    __glPackPolygonStipple(ctx);
}

void STDCALL glPolygonOffset(GLfloat factor, GLfloat units)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The renderers read the values when they draw, so pending primitives go out first.
    flushBatch(ctx);
    ctx->state.polygonOffsetFactor = factor;
    ctx->state.polygonOffsetUnits = units;
}
