// Stand-ins for the batch transforms, lighting, the coprocessor, memory, errors and the window
// clip, so that the matrix files run alone.
#include "stand_ins.h"

#include <cstdlib>
#include <cstring>

#include "coproc/lighting_balance.h"
#include "coproc/orbex_matrices.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "hw/register_writers.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/clipper.h"
#include "pipeline/sse_transforms.h"
#include "pipeline/vertex_batch.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "state/lighting.h"
#include "state/matrix.h"
#include "state/matrix_stacks.h"
#include "texture/texture_state.h"

// Supplies the functions and globals that the matrix code links against, most of them reduced to a
// counter in standIns or an empty body. MatrixContext turns a blank record into a usable context
// and makes it current, so that entry points called by a test find it. The log and the switches
// are global and outlive a context: the constructor clears the one, the destructor resets the
// other.
StandInLog standIns = {};

BOOL cpuHas3DNow = FALSE;
BOOL cpuHasSSE = FALSE;
DriverOptions driverOptions = {};
GLContextRecord nullContextRecord = {};

// Writes all four switches, so fields left at their defaults turn theirs off. Matrices analysed
// before the call keep the choices made then.
void setSwitches(const ProcessorSwitches& s)
{
    cpuHas3DNow = s.threeDNow;
    cpuHasSSE = s.sse;
    driverOptions.orbexPresent = s.orbex ? 1 : 0;
    driverOptions.disableModelSpaceLighting = s.disableModelSpaceLighting ? 1 : 0;
}

// Each batch transform returns a word of its own, so that no two can be folded into one body.
#define BATCH_STAND_IN(name, word)                                                                 \
    uint32_t name(GLContextRecord*, MatrixRecord*) { return word; }
// Tests compare these functions by address, and a linker that merges equal bodies would give two
// of them the same one.
BATCH_STAND_IN(__glTransformBatchGeneral, 1)
BATCH_STAND_IN(__glTransformBatchGeneralNoClip, 2)
BATCH_STAND_IN(__glTransformBatchAffine, 3)
BATCH_STAND_IN(__glTransformBatchAffineNoClip, 4)
BATCH_STAND_IN(__glTransformBatchAffineXY, 5)
BATCH_STAND_IN(__glTransformBatchAffineXYNoClip, 6)
BATCH_STAND_IN(__glTransformBatchScaleTranslate, 7)
BATCH_STAND_IN(__glTransformBatchScaleTranslateNoClip, 8)
BATCH_STAND_IN(__glTransformBatchIdentity, 9)
BATCH_STAND_IN(__glTransformBatchPerspective, 10)
BATCH_STAND_IN(__glTransformBatchPerspectiveNoClip, 11)
BATCH_STAND_IN(__glTransformBatch4DGeneral, 12)
BATCH_STAND_IN(__glTransformBatch4DAffine, 13)
BATCH_STAND_IN(__glTransformBatch4DAffineXY, 14)
BATCH_STAND_IN(__glTransformBatch4DScaleTranslate, 15)
BATCH_STAND_IN(__glTransformBatch4DIdentity, 16)
BATCH_STAND_IN(__glTransformBatchGeneral_3DNow, 17)
BATCH_STAND_IN(__glTransformBatchGeneralNoClip_3DNow, 18)
BATCH_STAND_IN(__glTransformBatchPerspective_3DNow, 19)
BATCH_STAND_IN(__glTransformBatchGeneral_SSE, 20)
BATCH_STAND_IN(__glTransformBatchGeneralNoClip_SSE, 21)
BATCH_STAND_IN(__glTransformBatchAffine_SSE, 22)
BATCH_STAND_IN(__glTransformBatchPerspective_SSE, 23)
#undef BATCH_STAND_IN

static int normalCalls = 0;
// The two normal transforms add different amounts, which keeps their bodies distinct as well.
void __glTransformNormals(GLContextRecord*, VertexRecord*, int32_t) { normalCalls += 1; }
void __glTransformNormals3x3(GLContextRecord*, VertexRecord*, int32_t) { normalCalls += 3; }

void __glSetupModelSpaceLighting(GLContextRecord*) { ++standIns.modelSpaceLightingSetups; }
void __ZIRCAOrbexCheckLightingBalance(GLContextRecord*) { ++standIns.balanceChecks; }
void __ZIRCAOrbexDisarmLightingBalance(GLContextRecord*) { ++standIns.balanceDisarms; }
void __ZIRCAOrbexHostLightingChanged(GLContextRecord*) {}
void __ZIRCAOrbexUploadMatrix(GLContextRecord*) { ++standIns.matrixUploads; }
void __glTestUnitScreenSpan(GLContextRecord*) { ++standIns.spanTests; }
void __glTexGenNone(GLContextRecord*, VertexRecord*, int32_t) {}
void __glInitClipPool(GLContextRecord*) {}
void __ZIRCAUpdateWindowClip(GLContextRecord*) { ++standIns.windowClipUpdates; }
void __ZIRCANotifyClipChange(GLContextRecord*) {}
void __glFlushVertexBatch(GLContextRecord*, int) { ++standIns.batchFlushes; }

// GL's own error flag holds the first error until it is read; this one keeps the latest code and
// counts every call.
void __glSetError(GLContextRecord*, GLenum code)
{
    ++standIns.errors;
    standIns.lastError = code;
}

// The memory comes zeroed from calloc, so it has to go back through free, as the partner below
// does.
void* __glAllocZero(GLContextRecord*, uint32_t bytes) { return calloc(1, bytes); }
void __glFree(GLContextRecord*, void* block) { free(block); }

MatrixContext::MatrixContext() : ctx(std::make_unique<GLContextRecord>())
{
    // Cleared before the set-up, so calls made during initialisation would show in a test's
    // counts.
    standIns = {};
    GLContextRecord* c = ctx.get();
    // The analysis routine, depth scale, drawable size and viewport limit go in before the
    // initialisation that follows, so that it can rely on them.
    c->procs.matrixAnalysisProc = __glAnalyzeMatrix;
    // With a depth scale of 1, the z scale is simply half of far minus near.
    c->life.depthDesc.depthHigh = 1.0f;
    c->life.drawableWidth = 640;
    c->life.drawableHeight = 480;
    c->state.maxViewportSize = 4096;
    // The stacks must exist before the transform state is initialised on them.
    __glAllocMatrixStacks(c);
    __glInitTransformState(c);
    setCurrentContext(c);
}

MatrixContext::~MatrixContext()
{
    // Detached first, so that no entry point can reach a context being torn down. The record
    // itself goes last, when the member is destroyed after this body.
    setCurrentContext(nullptr);
    __glFreeMatrixStacks(ctx.get());
    setSwitches({});
}
