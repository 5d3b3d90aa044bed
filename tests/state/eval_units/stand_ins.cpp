// The stand-ins under the evaluators.
#include "stand_ins.h"

#include <cstdlib>
#include <cstring>

#include "driver/memory.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "state/evaluators.h"
#include "state/lighting.h"
#include "state/matrix_math.h"

// Backs the evaluators with a heap allocator, a primitive recorder and vertex procedures that log
// into the global standIns instead of drawing. Building an EvalContext clears that log, makes its
// record current and sets up the evaluator state; glBegin then opens a primitive, and later
// vertices land both in the flat list and in that primitive. The begin, end and enable calls write
// to whatever liveContext() returns.
GLContextRecord nullContextRecord = {};
EvalStandIns standIns;

namespace {

// Copies the current colour, normal and texture coordinate at the moment of the call, so values
// set afterwards don't show. With N = 3, v[3] stays 0, not 1.
template <int N>
void logVertex(GLContextRecord* ctx, const float* coords)
{
    IssuedVertex v = {};
    v.coords = N;
    for (int i = 0; i < N; ++i)
        v.v[i] = coords[i];
    std::memcpy(v.color, ctx->state.currentColor, sizeof v.color);
    std::memcpy(v.normal, ctx->pipe.currentNormal, sizeof v.normal);
    std::memcpy(v.texCoord, ctx->pipe.currentTexCoord[0], sizeof v.texCoord);
    standIns.vertices.push_back(v);
    // glEnd closes nothing here: a vertex issued after it still joins the last primitive.
    if (!standIns.primitives.empty())
        standIns.primitives.back().vertices.push_back(v);
}

}  // namespace

EvalContext::EvalContext(bool colorIndex) : ctx(std::make_unique<GLContextRecord>())
{
    // Also drops a failAllocations count left by an earlier test.
    standIns = EvalStandIns{};
    __glBuildRsqrtTable();
    GLContextRecord* c = ctx.get();
    c->life.rgbaMode = colorIndex ? 0 : 1;
    c->life.colorIndexMode = colorIndex ? 1 : 0;
    c->life.frontColorDesc.indexWrapMask = 255;
    c->life.frontColorDesc.indexScale = 1.0f / 255.0f;
    c->pipe.vertexProcs[1] = logVertex<3>;
    c->pipe.vertexProcs[2] = logVertex<4>;
    c->procs.evalCoord1Proc = __glEvalCoord1Proc;
    c->procs.evalCoord2Proc = __glEvalCoord2Proc;
    setCurrentContext(c);
    __glInitEvaluatorState(c);
}

EvalContext::~EvalContext()
{
    // The record still exists here, since members are destroyed after this body.
    __glFreeEvaluatorState(ctx.get());
    setCurrentContext(nullptr);
}

// The memory wrappers over the C heap, with failures on demand.
void* __glAlloc(GLContextRecord* ctx, uint32_t bytes)
{
    // With a count of 2, two calls return null and the third allocates.
    if (standIns.failAllocations > 0) {
        --standIns.failAllocations;
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return nullptr;
    }
    return std::malloc(bytes);
}
void __glFree(GLContextRecord*, void* block) { std::free(block); }

// Indexes of these tests stay inside the framebuffer's range.
float __glWrapColorIndex(float index, uint32_t) { return index; }

void STDCALL glBegin(GLenum mode)
{
    standIns.primitives.push_back(IssuedPrimitive{mode, {}});
    liveContext()->pipe.insideBeginEnd = 1;
}
void STDCALL glEnd() { liveContext()->pipe.insideBeginEnd = 0; }

// The map and auto-normal enables, as the enable table sets them.
namespace {
void setEnable(GLenum cap, uint8_t on)
{
    GLEnableFlags& e = liveContext()->state.enables;
    // The enums of a range are consecutive, so GL_MAP1_VERTEX_4 lands in slot 8. Other caps are
    // ignored without an error.
    if (cap >= GL_MAP1_COLOR_4 && cap <= GL_MAP1_VERTEX_4)
        e.map1[cap - GL_MAP1_COLOR_4] = on;
    else if (cap >= GL_MAP2_COLOR_4 && cap <= GL_MAP2_VERTEX_4)
        e.map2[cap - GL_MAP2_COLOR_4] = on;
    else if (cap == GL_AUTO_NORMAL)
        e.autoNormal = on;
}
}  // namespace
void STDCALL glEnable(GLenum cap) { setEnable(cap, 1); }
void STDCALL glDisable(GLenum cap) { setEnable(cap, 0); }
