// Make-current and release, the first make-current where a context meets the hardware, the
// switching of the client proc tables, and the flush that a switch runs first.
#include "driver/make_current.h"

#include "context/context.h"
#include "coproc/orbex_decomposition.h"
#include "coproc/orbex_state.h"
#include "driver/buffer_descriptors.h"
#include "driver/context_defaults.h"
#include "driver/context_list.h"
#include "driver/error_log.h"
#include "driver/locks.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "driver/proc_tables.h"
#include "driver/startup.h"
#include "hw/board_record.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "hw/kernel_attach.h"
#include "hw/register_shadow.h"
#include "hw/register_writers.h"
#include "pipeline/state_validation.h"
#include "pipeline/vertex_batch.h"
#include "pixel/accumulation.h"
#include "pixel/software_buffers.h"
#include "platform/current_context.h"

namespace {

constexpr uint32_t titleBytes = 81;

ClientProcTable* immediateTable()
{
    return driverOptions.orbexPresent == 1 ? &orbexImmediateTable : &hostImmediateTable;
}

ClientProcTable* compileTable()
{
    return driverOptions.orbexPresent == 1 ? &orbexCompileTable : &hostCompileTable;
}

// A context with a display list open keeps compiling after a switch.
ClientProcTable* tableFor(GLContextRecord* ctx)
{
    return ctx->lists.listCompiling != nullptr ? compileTable() : immediateTable();
}

GLuint entryCount()
{
    if (!isWin9x) {
        return ntBuildAbove1057 ? fullEntryCount : gl10EntryCount;
    }
    HMODULE client = GetModuleHandleA("opengl32");
    bool gl11 = client != nullptr && GetProcAddress(client, "glPolygonOffset") != nullptr;
    return gl11 ? fullEntryCount : gl10EntryCount;
}

// Draws a batch still held outside glBegin/glEnd and submits the command buffer, so that nothing
// of this context is left to be drawn later into another window.
void finishPendingWork(GLContextRecord* ctx)
{
    if (isNullOrUnset(ctx)) {
        return;
    }
    if (!ctx->pipe.insideBeginEnd && ctx->pipe.batchOpen) {
        __glFlushVertexBatch(ctx, 0);
        ctx->pipe.batchOpen = 0;
    }
    __wglFlushContext(ctx);
}

void leaveCurrent(GLContextRecord* ctx)
{
    ctx->life.isCurrent = 0;
    ctx->life.ownerThread = -1;
}

const ClientProcTable* failMakeCurrent(GLContextRecord* ctx, uint32_t reason)
{
    setCurrentContext(nullContextCtx);
    leaveCurrent(ctx);
    __wglSystemError("DrvSetContext", reason);
    __wglUnlock();
    return nullptr;
}

bool usesDrawableCode(GLContextRecord* ctx)
{
    return ctx->life.drawableCodeMode != 0 && !isV3KXCore(ctx->life.chipType);
}

bool bindDrawable(GLContextRecord* ctx)
{
    HardwareInterfaceTable* hw = ctx->life.hardwareInterface;
    int32_t result = usesDrawableCode(ctx) ? hw->bindDrawableWithCode(ctx, &ctx->link)
                                           : hw->bindDrawable(&ctx->link);
    // A failed escape answers below 0, one the display driver does not know 0.
    return result > 0;
}

bool firstMakeCurrent(GLContextRecord* ctx, uint32_t& reason)
{
    ContextLife& life = ctx->life;
    HardwareInterfaceTable* hw = life.hardwareInterface;
    if (hw->createKernelContext(&ctx->link, life.layerPlane) == 0) {
        reason = Reason::AttachFailed;
        return false;
    }
    ctx->link.kernelAttached = 1;
    if (!__ZIRCAMapDmaBuffer(&ctx->link)) {
        reason = Reason::DmaMapFailed;
        return false;
    }
    if (!bindDrawable(ctx)) {
        reason = Reason::BindFailed;
        return false;
    }
    if (driverOptions.hiQualityTexture != 0) {
        __ZIRCASubmitDMA(ctx);
        ctx->dma.dmaRunKind = 0;
        ctx->dma.dmaLastRunKind = 0;
        hw->setTextureQuality(ctx, &ctx->link, 0);
    }
    life.registerAccessMode = ctx->link.kernelRegisterAccess;
    if (!__ZIRCAInitDMABuffers(ctx, ctx->link.dmaKind == kDmaKindKernelBuffer)) {
        reason = Reason::DmaMapFailed;
        return false;
    }

    life.framebufferWriteMask = 0xFFFFFFFFu;
    if (life.boardRecord->colorBitsPerPixel == 32) {
        if (life.rgbaMode && !life.hasAlpha) {
            life.framebufferWriteMask = 0x00FFFFFFu;
        } else if (life.colorIndexMode && life.layerPlane != 0) {
            life.framebufferWriteMask = 0xFF000000u;
        }
    }
    hw->submitAndSync(&ctx->link, life.framebufferWriteMask);

    __ZIRCAInitRegisterShadow(ctx);

    life.frontBufferDesc = &life.frontColorDesc;
    if (life.doubleBuffered) {
        life.backBufferDesc = &life.backColorDesc;
    }
    if (life.rgbaMode) {
        __glInitColorBufferDescriptors(ctx, life.frontBufferDesc);
        if (life.doubleBuffered) {
            __glInitColorBufferDescriptors(ctx, life.backBufferDesc);
        }
    } else {
        __glInitIndexBufferDescriptor(ctx, life.frontBufferDesc);
        if (life.doubleBuffered) {
            __glInitIndexBufferDescriptor(ctx, life.backBufferDesc);
        }
    }
    if (life.hasAccum) {
        __glInitAccumBuffer(ctx, &ctx->pixel.accum);
    }
    if (life.hasDepth) {
        __glInitDepthBufferDescriptor(ctx, &life.depthDesc);
    } else {
        __glInitDepthScale(ctx, &life.depthDesc);
    }
    if (life.hasStencil) {
        __glInitStencilBufferDescriptor(ctx, &life.stencilDesc);
    }

    __glInitContextDefaults(ctx);
    ctx->procs.stateChangeProc =
        driverOptions.orbexPresent == 1 ? &__ZIRCAOrbexDeriveState : &__glDeriveStateHost;
    ctx->procs.stateChangeExtraProcs[0] = &__glEmptyProc<GLContextRecord*>;
    ctx->procs.stateChangeExtraProcs[1] = &__glEmptyProc<GLContextRecord*>;

    __ZIRCALoadRegisters(ctx);
    if ((life.boardRecord->boardFlags & BoardFlag::Coprocessor) != 0 &&
        driverOptions.orbexPresent == 0) {
        __ZIRCADisableOrbex(ctx, 1);
    }
    if (!__glAllocVertexBuffers(ctx)) {
        reason = Reason::OutOfMemory;
        return false;
    }
    __ZIRCAOrbexInitDecomposition(ctx);
    if (ctx->procs.pickTextureProc != nullptr) {
        ctx->procs.pickTextureProc(ctx);
    }
    if (ctx->procs.pickAllProc != nullptr) {
        ctx->procs.pickAllProc(ctx);
    }
    life.windowTitle = nullptr;
    life.parentWindowTitle = nullptr;

    // Every register group counts as changed the first time.
    constexpr uint32_t keptBits = (1u << 3) | (1u << 22) | (1u << 23);
    ctx->pipe.validModeWord = ~ctx->pipe.modeWord & ~keptBits;
    __glValidateState(ctx);
    ctx->pipe.validModeWord = ctx->pipe.modeWord;
    __glValidateState(ctx);

    life.isInitialised = 1;
    return true;
}

char* titleBuffer(char*& buffer)
{
    if (buffer == nullptr) {
        buffer = static_cast<char*>(__glAllocZero(nullptr, titleBytes));
    }
    return buffer;
}

bool titleIs(const char* title, const char* expected) { return strcmp(title, expected) == 0; }

void readWindowTitles(GLContextRecord* ctx, HWND window)
{
    ContextLife& life = ctx->life;
    if (char* title = titleBuffer(life.windowTitle); title != nullptr) {
        GetWindowTextA(window, title, titleBytes);
    }
    life.proDesignerDialog = 0;
    life.parentWindow = GetParent(window);
    if (life.parentWindow == nullptr) {
        return;
    }
    char* title = titleBuffer(life.parentWindowTitle);
    if (title == nullptr) {
        return;
    }
    GetWindowTextA(life.parentWindow, title, titleBytes);
    if (titleIs(title, "Material Editor") || titleIs(title, "Options") || titleIs(title, "gc")) {
        life.proDesignerDialog = 1;
    }
}

}  // namespace

const ClientProcTable* STDCALL DrvSetContext(HDC dc, uintptr_t handle,
                                             SetProcTableCallback callback)
{
    if (currentContext() == nullptr) {
        __wglInitThread(GetCurrentThreadId());
    }
    GLContextRecord* record = __wglFindContext(static_cast<uint32_t>(handle));
    if (record == nullptr) {
        __wglSystemError("DrvSetContext", Reason::NoContext);
        return nullptr;
    }
    HWND window = WindowFromDC(dc);
    ContextLife& life = record->life;
    life.setProcTableCallback = callback;

    // The tables are shared by every thread, whose client libraries read their counts: they are
    // written only when the count changes, not on every make-current.
    const GLuint count = entryCount();
    ClientProcTable* const tables[] = {&hostImmediateTable, &hostCompileTable, &orbexImmediateTable,
                                       &orbexCompileTable};
    for (ClientProcTable* table : tables) {
        if (table->entryCount != count) {
            table->entryCount = count;
        }
    }

    GLContextRecord* previous = currentContext();
    if (previous == record) {
        return tableFor(record);
    }
    finishPendingWork(previous);

    record->link.escapeDC = dc;
    record->link.drawableWindow = window;
    life.boundWindow = window;

    if (__wglLock() == FALSE) {
        __wglSystemError("DrvSetContext", Reason::MutexWaitFailed);
        return nullptr;
    }
    if (!isNullOrUnset(previous)) {
        leaveCurrent(previous);
    }
    setCurrentContext(record);
    life.isCurrent = 1;
    life.ownerThread = static_cast<int32_t>(GetCurrentThreadId());
    life.currentDC = dc;

    if (!life.isInitialised) {
        uint32_t reason = 0;
        if (!firstMakeCurrent(record, reason)) {
            return failMakeCurrent(record, reason);
        }
    } else if (!bindDrawable(record)) {
        return failMakeCurrent(record, Reason::BindFailed);
    }
    if (usesDrawableCode(record)) {
        __ZIRCAWriteDrawableCode(record);
    }
    __wglUpdateWindowGeometry(record);
    if (driverOptions.supportProDesigner != 0) {
        readWindowTitles(record, window);
    }
    __wglUnlock();
    return tableFor(record);
}

BOOL STDCALL DrvReleaseContext(uintptr_t handle)
{
    GLContextRecord* record = __wglFindContext(static_cast<uint32_t>(handle));
    if (record == nullptr ||
        record->life.ownerThread != static_cast<int32_t>(GetCurrentThreadId())) {
        __wglSystemError("DrvReleaseContext", Reason::NotOwner);
        return FALSE;
    }
    if (currentContext() != record) {
        __wglSystemError("DrvReleaseContext", Reason::NotCurrent);
        return FALSE;
    }
    finishPendingWork(record);
    leaveCurrent(record);
    setCurrentContext(nullContextCtx);
    return TRUE;
}

void __wglSetCompileTable(GLContextRecord* record)
{
    if (record->life.setProcTableCallback != nullptr) {
        record->life.setProcTableCallback(compileTable());
    }
}

void __wglSetImmediateTable(GLContextRecord* record)
{
    if (record->life.setProcTableCallback != nullptr) {
        record->life.setProcTableCallback(immediateTable());
    }
}

void __wglFlushContext(GLContextRecord* ctx)
{
    if (isNullOrUnset(ctx)) {
        return;
    }
    if (ctx->pipe.modeWord != ctx->pipe.validModeWord) {
        __glValidateState(ctx);
    }
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

void __ZIRCAWaitIdleProc(GLContextRecord* ctx)
{
    if (isNullOrUnset(ctx)) {
        return;
    }
    ctx->life.hardwareInterface->waitForIdle(&ctx->link);
}
