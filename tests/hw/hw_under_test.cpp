// The hardware layer of the driver, built into this program so that its slots and reservations
// can be driven one by one. What it needs of the front end is stood in below by the smallest
// thing that lets a test see it: the reason reports, the lock, the heap and the start-up flags.
#if !defined(QUIRNDAL_SIM32)

#include <cstdlib>
#include <cstring>

#include "hw_fixture.h"

// NOLINTBEGIN(bugprone-suspicious-include): the layer's own files, for its file-local state
#include "hw/command_buffer.cpp"
#include "hw/escape_trace.cpp"
#include "hw/hardware_interface.cpp"
#include "hw/kernel_attach.cpp"
#include "hw/locked_buffer.cpp"
#include "hw/orbex_submit.cpp"
#include "hw/sibling_library.cpp"
// NOLINTEND(bugprone-suspicious-include)

HwStandIns hwStandIns;

// Each test starts a new machine; the process-wide state of the hardware layer starts again too.
void hwResetProcessState()
{
    dmaDeviceHandle = nullptr;
    dmaDeviceOpen = false;
    traceActive = false;
    traceBlock = nullptr;
    traceMapping = readerReady = recordDone = nullptr;
    escapeSequence = forwardSequence = 0;
    siblingInterfaceTable = nullptr;
    escapeProc = nullptr;
}

constinit DriverOptions driverOptions = {};
constinit BOOL isWin9x = FALSE;
constinit BOOL benchmarkThreads = FALSE;
constinit HMODULE siblingModule = nullptr;
constinit ExtReInitialiseProc extReInitialiseProc = nullptr;

void __wglSystemError(const char* operation, uint32_t reason)
{
    hwStandIns.reasons.push_back({reason, operation});
}
void __wglOpenOptionKey() {}
void __wglLogMessage(const char* text) { hwStandIns.log.push_back(text); }
void __wglLogMessageCode(const char* text, int32_t value)
{
    hwStandIns.log.push_back(std::string(text) + " " + std::to_string(value));
}
BOOL __wglLock()
{
    ++hwStandIns.lockDepth;
    return TRUE;
}
void __wglUnlock() { --hwStandIns.lockDepth; }
void* __wglAllocZero(uint32_t bytes) { return std::calloc(1, bytes); }
void __wglFree(void* block) { std::free(block); }
void* __glAllocZero(GLContextRecord*, uint32_t bytes) { return std::calloc(1, bytes); }
void __glFree(GLContextRecord*, void* block) { std::free(block); }
void* __glAllocUncachedPages(GLContextRecord*, uint32_t bytes)
{
    void* pages = std::aligned_alloc(4096, bytes);
    if (pages)
        std::memset(pages, 0, bytes);
    return pages;
}
void __glFreePages(GLContextRecord*, void* pages) { std::free(pages); }
void __glValidateState(GLContextRecord* ctx) { ctx->pipe.validModeWord = ctx->pipe.modeWord; }
void __wglFlushContext(GLContextRecord* ctx)
{
    ++hwStandIns.flushes;
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = ctx->dma.dmaLastRunKind = 0;
}
bool __glActiveUnitTexturing(GLContextRecord*) { return hwStandIns.texturing; }
void __ZIRCAOrbexFixSelectionHits(GLContextRecord*, uint32_t words)
{
    hwStandIns.selectionWords.push_back(words);
}
void __ZIRCAOrbexFixFeedbackData(GLContextRecord*, uint32_t words)
{
    hwStandIns.feedbackWords.push_back(words);
}

void __ZIRCAOrbexBalanceLighting(GLContextRecord* ctx, int32_t queueDepth)
{
    hwStandIns.balanceDepths.push_back(queueDepth);
    if (hwStandIns.balanceWrites > 0) {
        // Stands for the coprocessor moving lighting: a few register words in the new sub-buffer.
        uint32_t words = hwStandIns.balanceWrites;
        PacketWriter out = reserveState(ctx, words);
        for (uint32_t i = 0; i < words / 2; ++i)
            out.put(Reg::Opaque263, 0xba1a0000u + i);
    }
}
bool __glPendingTextureDownload(GLContextRecord*, uint32_t* kernelHandle, uint32_t* flag)
{
    if (!hwStandIns.downloadPending)
        return false;
    *kernelHandle = hwStandIns.pendingHandle;
    *flag = 1;
    return true;
}
void __glSettleTextureDownload(GLContextRecord*) { hwStandIns.downloadPending = false; }
void __glSetError(GLContextRecord*, GLenum code) { hwStandIns.glErrors.push_back(code); }
void __glRevalidateAll(GLContextRecord*) { ++hwStandIns.revalidations; }
void __glActiveUnitParameterCopies(GLContextRecord*, TextureParameterCopy copies[2])
{
    copies[0] = hwStandIns.parameterCopies[0];
    copies[1] = hwStandIns.parameterCopies[1];
}

#endif
