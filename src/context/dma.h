// Context fields of the DMA command buffer: the carving of the mapped memory into sub-buffers,
// the run table bookkeeping of the sub-buffer being filled, and the reservation procedures that
// every writer calls. The words themselves live in the shared memory of the link block.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct KernelLinkBlock;

inline constexpr uint32_t kMaxDmaSubBuffers = 10;

using DmaReserveProc = uint32_t (*)(GLContextRecord* ctx, uint32_t words);
using DmaReservePairProc = uint32_t (*)(GLContextRecord* ctx, uint32_t first, uint32_t second);
using DmaExtendProc = void (*)(GLContextRecord* ctx, uint32_t words);
using DmaBeginRunProc = void (*)(GLContextRecord* ctx, uint32_t words, uint32_t runKind);
// The context's choice of submit procedures; ordinarily the platform's own two submit slots.
using DmaSendProc = int32_t (*)(GLContextRecord* ctx, KernelLinkBlock* link);
using DmaSendWithTextureProc = int32_t (*)(GLContextRecord* ctx, KernelLinkBlock* link,
                                           uint32_t textureHandle, uint32_t flag);

struct CommandBuffer {
    uint32_t dmaRunCount;     // runs opened in the current sub-buffer
    uint32_t dmaRunCapacity;  // the most runs a sub-buffer may hold
    DmaReserveProc dmaReserveState;
    DmaReserveProc dmaReserveData;
    DmaReservePairProc dmaReservePair;
    DmaExtendProc dmaExtendData;
    DmaBeginRunProc dmaBeginRun;
    uint32_t dmaWordsUsed;        // words reserved in the current sub-buffer
    uint32_t dmaFlushThreshold;   // a reservation reaching this count submits first
    uint32_t dmaCapacity;         // the most words a sub-buffer is filled with
    uint32_t dmaBufferFresh;      // 1 after a submit started a new sub-buffer
    uint32_t* dmaWritePointer;    // where the next command word goes
    uint16_t* dmaRunEntry;        // the current (last) entry of the local run table
    uint16_t* dmaSharedRunTable;  // the run table in the shared memory
    uint16_t dmaRunKind;          // kind the current sub-buffer was opened with, 0 while empty
    uint16_t dmaLastRunKind;      // kind of the last run, 0 while empty
    uint32_t dmaSubBufferIndex;   // the sub-buffer being filled
    uint32_t dmaSubBufferCount;
    uint32_t* dmaSubBuffers[kMaxDmaSubBuffers];
    uint32_t dmaSubBufferOffsets[kMaxDmaSubBuffers];  // from the start of the memory, in words
    bool dmaUnsegmented;  // the unsegmented procedures are installed (no runs)
    DmaSendProc sendBufferProc;
    DmaSendWithTextureProc sendBufferWithTextureProc;
    // The kernel refused a sub-buffer: the chip never saw its register words, so the state
    // they carried is sent again before the next drawing.
    bool dmaStateLost;
};
