// The host op handlers written by hand. The fast handlers of the render table skip the immediate
// entry points' checks: colours, normals, edge flags and vertices go straight into the current
// state or the vertex procedures, and a list's Begin joins a batch that an earlier End of the same
// mode left open. The others replay records whose doubles come before the words of the call.
#include "lists/host_op_handlers.h"

#include <cstring>

#include "context/context.h"
#include "gl/enums.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/vertex_batch.h"
#include "state/error_recorder.h"
#include "state/matrix_stacks.h"

namespace {

void flushHeldBatch(GLContextRecord* ctx)
{
    if (ctx->pipe.batchOpen) {
        __glFlushVertexBatch(ctx, 0);
        ctx->pipe.batchOpen = 0;
    }
}

// The matrix handlers change the matrix only outside glBegin/glEnd, after drawing a held batch
// with the old one.
bool matrixMayChange(GLContextRecord* ctx)
{
    if (ctx->pipe.insideBeginEnd) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return false;
    }
    flushHeldBatch(ctx);
    return true;
}

void storeColor(GLContextRecord* ctx, const uint8_t* args, int components)
{
    float* current = ctx->state.currentColor;
    memcpy(current, args, sizeof(float) * components);
    if (components == 3)
        current[3] = 1.0f;
    ctx->pipe.batchColourChanged = 1;
    ctx->procs.colorProc(ctx);
}

}  // namespace

uint32_t ListExecBegin(GLContextRecord* ctx, uint8_t* args)
{
    if (ctx->pipe.insideBeginEnd) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return 4;
    }
    __glBeginPrimitive(ctx, readArg<uint32_t>(args));
    return 4;
}

uint32_t ListExecEnd(GLContextRecord* ctx, uint8_t*)
{
    if (!ctx->pipe.insideBeginEnd) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return 0;
    }
    __glEndPrimitive(ctx);
    return 0;
}

uint32_t ListExecColor3f(GLContextRecord* ctx, uint8_t* args)
{
    storeColor(ctx, args, 3);
    return 12;
}

uint32_t ListExecColor4f(GLContextRecord* ctx, uint8_t* args)
{
    storeColor(ctx, args, 4);
    return 16;
}

uint32_t ListExecEdgeFlag(GLContextRecord* ctx, uint8_t* args)
{
    PipelineFields& p = ctx->pipe;
    p.currentEdgeFlag = args[0];
    p.vertexEdgeFlag = args[0];
    return 4;
}

uint32_t ListExecNormal3f(GLContextRecord* ctx, uint8_t* args)
{
    memcpy(ctx->pipe.currentNormal, args, sizeof(float) * 3);
    return 12;
}

uint32_t ListExecVertex3f(GLContextRecord* ctx, uint8_t* args)
{
    float v[3];
    memcpy(v, args, sizeof v);
    ctx->pipe.vertexProcs[1](ctx, v);
    return 12;
}

uint32_t ListExecVertex3i(GLContextRecord* ctx, uint8_t* args)
{
    const float v[3] = {static_cast<float>(readArg<int32_t>(args)),
                        static_cast<float>(readArg<int32_t>(args + 4)),
                        static_cast<float>(readArg<int32_t>(args + 8))};
    ctx->pipe.vertexProcs[1](ctx, v);
    return 12;
}

uint32_t ListExecLoadMatrixf(GLContextRecord* ctx, uint8_t* args)
{
    if (matrixMayChange(ctx)) {
        float m[16];
        memcpy(m, args, sizeof m);
        __glLoadCurrentMatrix(ctx, m);
    }
    return 64;
}

uint32_t ListExecMultMatrixf(GLContextRecord* ctx, uint8_t* args)
{
    if (matrixMayChange(ctx)) {
        float m[16];
        memcpy(m, args, sizeof m);
        __glMultCurrentMatrix(ctx, m);
    }
    return 64;
}

uint32_t ListExecPopMatrix(GLContextRecord* ctx, uint8_t*)
{
    if (matrixMayChange(ctx))
        __glPopCurrentMatrix(ctx);
    return 0;
}

uint32_t ListExecPushMatrix(GLContextRecord* ctx, uint8_t*)
{
    if (matrixMayChange(ctx))
        __glPushCurrentMatrix(ctx);
    return 0;
}

// {equation[4], plane}
uint32_t ListExecClipPlane(GLContextRecord*, uint8_t* args)
{
    glClipPlane(readArg<GLenum>(args + 32), reinterpret_cast<const GLdouble*>(args));
    return 36;
}

// {param, coord, pname}
uint32_t ListExecTexGend(GLContextRecord*, uint8_t* args)
{
    glTexGend(readArg<GLenum>(args + 8), readArg<GLenum>(args + 12), readArg<GLdouble>(args));
    return 16;
}

// {first u, last u, u count}
uint32_t ListExecMapGrid1d(GLContextRecord*, uint8_t* args)
{
    glMapGrid1d(readArg<GLint>(args + 16), readArg<GLdouble>(args), readArg<GLdouble>(args + 8));
    return 20;
}

// {first u, last u, first v, last v, u count, v count}
uint32_t ListExecMapGrid2d(GLContextRecord*, uint8_t* args)
{
    glMapGrid2d(readArg<GLint>(args + 32), readArg<GLdouble>(args), readArg<GLdouble>(args + 8),
                readArg<GLint>(args + 36), readArg<GLdouble>(args + 16),
                readArg<GLdouble>(args + 24));
    return 40;
}

// A mesh is geometry that no list box covered: the box decision must not govern it.
uint32_t ListExecEvalMesh1(GLContextRecord* ctx, uint8_t* args)
{
    ctx->pipe.listBoxInside = 0;
    return ListExecScalar<ListOp::EvalMesh1, &glEvalMesh1>::run(ctx, args);
}

uint32_t ListExecEvalMesh2(GLContextRecord* ctx, uint8_t* args)
{
    ctx->pipe.listBoxInside = 0;
    return ListExecScalar<ListOp::EvalMesh2, &glEvalMesh2>::run(ctx, args);
}

uint32_t ListExecPad(GLContextRecord*, uint8_t*) { return 0; }

uint32_t ListExecSkip44(GLContextRecord*, uint8_t*) { return 44; }

// {valid, min x, max x, min y, max y, min z, max z, vertex count}
uint32_t ListExecBoundingBox(GLContextRecord* ctx, uint8_t* args)
{
    // The box words are written only when the box was completed.
    float box[7] = {};
    if (readArg<uint32_t>(args) != 0) {
        box[0] = 1.0f;
        memcpy(box + 1, args + 4, sizeof(float) * 6);
    }
    __glTestListBoxInView(ctx, box);
    return 32;
}
