// The DMA command buffer: the mapped memory carved into sub-buffers, the reservations that group
// the words of each sub-buffer into runs, and the submit that hands a sub-buffer to the kernel
// and takes the next one round robin.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "hw/escape_packets.h"

// Sub-buffers whose room for commands falls below this are refused: one reservation of a long
// transfer must always fit.
inline constexpr uint32_t kMinDmaCapacity = 1024;
// The words of a sub-buffer kept free beyond the capacity, for the words a submit appends.
inline constexpr uint32_t kDmaCapacityMargin = 144;
inline constexpr uint32_t kStartFlushThreshold = 256;

// Carves the mapped memory and installs the reservation procedures. Several sub-buffers only when
// allowed (a kernel-provided buffer) and the kernel names a count; never more than ten. FALSE
// when the memory leaves less than kMinDmaCapacity words per sub-buffer: the make-current then
// fails with reason 19.
bool __ZIRCAInitDMABuffers(GLContextRecord* ctx, bool allowSeveral);

// Hands the current sub-buffer to the kernel and moves to the next. Nothing reserved: nothing.
void __ZIRCASubmitDMA(GLContextRecord* ctx);

// The flush threshold back to its start value (glFinish, glFlush).
void __ZIRCAResetDMAThreshold(GLContextRecord* ctx);
uint32_t __ZIRCAGetDMACapacity(GLContextRecord* ctx);

// Before display lists run: with direct access switched on and no texturing on the active unit,
// validates and flushes, so that the lists start in a new sub-buffer.
void __ZIRCAPrepareListDirectAccess(GLContextRecord* ctx);

// The registers a new sub-buffer repeats first, written at the write pointer; its word count.
uint32_t __ZIRCAWriteBufferPrologue(GLContextRecord* ctx);

// The in-line reservation: adds the words to the count of the current sub-buffer without
// lengthening a run, submitting first when they would reach the flush threshold. In a
// sub-buffer without an open run it opens one first, so the words are always sent.
void __ZIRCAReserveDMAInline(GLContextRecord* ctx, uint32_t words);

// The reservation procedures, as installed into the context.
uint32_t __ZIRCAReserveDMAState(GLContextRecord* ctx, uint32_t words);
uint32_t __ZIRCAReserveDMAData(GLContextRecord* ctx, uint32_t words);
uint32_t __ZIRCAReserveDMAPair(GLContextRecord* ctx, uint32_t first, uint32_t second);
void __ZIRCABeginDMARun(GLContextRecord* ctx, uint32_t words, uint32_t runKind);
void __ZIRCAExtendDMAData(GLContextRecord* ctx, uint32_t words);
uint32_t __ZIRCAReserveDMAUnsegmented(GLContextRecord* ctx, uint32_t words);
void __ZIRCAExtendDMAUnsegmented(GLContextRecord* ctx, uint32_t words);
void __ZIRCACheckDMAUnsegmented(GLContextRecord* ctx, uint32_t words, uint32_t runKind);
uint32_t __ZIRCAReturnZero(GLContextRecord* ctx, uint32_t first, uint32_t second);

// Moves to the next sub-buffer in cyclic order with nothing in it; the threshold and the run
// kinds are left alone (the submit-and-switch hardware slots).
void __ZIRCASwitchSubBuffer(GLContextRecord* ctx);

// The read-back area: the DMA memory after the shared header. A read-back overwrites the run
// table and the sub-buffers, so its callers submit first; words written since are sent here.
struct DmaArea {
    uint32_t* words;
    uint32_t capacity;  // in words
};
DmaArea __ZIRCAGetDmaArea(KernelLinkBlock* link);

// The shared header of a context's DMA memory.
inline DmaSharedHeader* dmaHeader(const KernelLinkBlock* link)
{
    return reinterpret_cast<DmaSharedHeader*>(link->dmaMemory);
}
