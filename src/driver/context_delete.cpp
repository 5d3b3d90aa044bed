// Context deletion, and the release of a context's parts that a failed creation shares with it.
#include "context/context.h"
#include "driver/context_life.h"
#include "driver/context_list.h"
#include "driver/error_log.h"
#include "driver/locks.h"
#include "driver/memory.h"
#include "hw/hardware_interface.h"
#include "lists/list_namespace.h"
#include "lists/packet_segments.h"
#include "pipeline/sse_transforms.h"
#include "pipeline/vertex_batch.h"
#include "pixel/pixel_maps.h"
#include "platform/current_context.h"
#include "state/attrib_stack.h"
#include "state/evaluators.h"
#include "state/lighting.h"
#include "state/matrix_stacks.h"
#include "texture/texture_state.h"

// Tears a context record down in a fixed order. DrvDeleteContext turns the handle into a record,
// refuses one that is current on another thread, takes it out of the calling thread's GL slot and
// off the context list, and only then frees memory. __wglReleaseContextParts empties the record
// but leaves the record itself allocated, so its caller still has to free that. The scratch and
// title pointers are nulled once freed, so nothing stale stays in a record that outlives the call.
void __wglReleaseContextParts(GLContextRecord* ctx)
{
    ContextLife& life = ctx->life;
    AccumBufferRecord& accum = ctx->pixel.accum;
    if (life.hasAccum && accum.allocated != 0 && accum.freeProc != nullptr) {
        accum.freeProc(ctx, &accum);
    }
    __glFree(ctx, life.pixelScratchBuffer);
    __glFree(ctx, life.readbackScratchBuffer);
    __glFree(ctx, life.scratchBuffer);
    __ZIRCAOrbexReleaseSegmentBuffers(ctx);
    life.pixelScratchBuffer = nullptr;
    life.readbackScratchBuffer = nullptr;
    life.scratchBuffer = nullptr;

    __glFreeEvaluatorState(ctx);
    __glReleaseListNamespace(ctx);
    __glFreePixelMaps(ctx);
    __glFreeAttribStack(ctx);
    __glFreeClientAttribStack(ctx);
    __glFreeTextureState(ctx);
    __glFreeVertexBuffers(ctx);
    __glFreeAlignedBlocks(ctx);
    __glFreeLightingState(ctx);
    __glFreeMatrixStacks(ctx);

    __wglFree(life.windowTitle);
    __wglFree(life.parentWindowTitle);
    life.windowTitle = nullptr;
    life.parentWindowTitle = nullptr;
}

BOOL STDCALL DrvDeleteContext(uintptr_t handle)
{
    GLContextRecord* record = __wglFindContext(static_cast<uint32_t>(handle));
    if (record == nullptr || __wglIsNullContext(record)) {
        __wglSystemError("wglDeleteContext", Reason::NoContext);
        return FALSE;
    }
    ContextLife& life = record->life;
    auto self = static_cast<int32_t>(GetCurrentThreadId());
    // This refusal comes before anything is changed, so the other thread keeps a whole, working
    // context.
    if (life.isCurrent && life.ownerThread != self) {
        return FALSE;
    }
    // The slot must let go of the record before it is freed, or this thread's next GL call would
    // reach released memory.
    if (life.ownerThread == self) {
        setCurrentContext(nullContextCtx);
    }
    __wglLock();
    // Once unlinked, the record can no longer be found by its handle while its parts are being
    // released.
    __wglUnlinkContext(record);
    __wglUnlock();

    __wglReleaseContextParts(record);
    __wglFree(record->shadow.registerShadow);
    record->shadow.registerShadow = nullptr;
    if (life.isInitialised) {
        // The link lives inside the record, so the unmapping has to come before the record is
        // freed.
        hardwareInterfaceTable.unmapDmaBuffer(&record->link);
    }
    __wglFree(record);
    return TRUE;
}
