// The context's link block: what the hardware interface operations receive for a context. The
// kernel side sees part of it (the sibling library of Windows 95/98 gets it by address and fills
// the attach reply and the mapped memory), so the fields up to dmaKernelSubBuffers keep this
// order and these offsets; the simulated machine includes this header for them.
#pragma once

#include <cstddef>
#include <cstdint>

struct KernelLinkBlock {
    uint16_t localRunTable[128];  // run lengths of the sub-buffer being filled
    void* drawableWindow;         // the context's window, set at creation
    void* escapeDC;               // device context through which the context's escapes go
    void* dmaSection;             // the driver's own shared section (DMA kind 51), else null
    uint32_t* dmaMemory;          // start of the mapped DMA memory: the shared header
    // The attach reply, written by the kernel in one 24-byte reply, in this order.
    uint32_t kernelContextHandle;   // the kernel's handle, sent in word 5 of every packet
    uint32_t kernelRegisterAccess;  // 4: registers are written through the direct-write slot
    uint32_t dmaKind;               // 50 kernel buffer, 51 own section
    uint32_t dmaSize;               // bytes of DMA memory, header included
    uint32_t dmaMapArgument;        // handed back when mapping and unmapping a kind-50 buffer
    uint32_t dmaKernelSubBuffers;   // sub-buffers the kernel allows
    // Driver-side fields; the kernel side reads none of them.
    uint8_t kernelAttached;  // 1 once the attach succeeded
};

inline constexpr uint32_t kDmaKindKernelBuffer = 50;
inline constexpr uint32_t kDmaKindOwnSection = 51;

namespace link_layout {
inline constexpr size_t kPointer = sizeof(void*);
static_assert(offsetof(KernelLinkBlock, drawableWindow) == 256);
static_assert(offsetof(KernelLinkBlock, escapeDC) == 256 + kPointer);
static_assert(offsetof(KernelLinkBlock, dmaSection) == 256 + 2 * kPointer);
static_assert(offsetof(KernelLinkBlock, dmaMemory) == 256 + 3 * kPointer);
static_assert(offsetof(KernelLinkBlock, kernelContextHandle) == 256 + 4 * kPointer);
static_assert(offsetof(KernelLinkBlock, dmaKernelSubBuffers) == 256 + 4 * kPointer + 20);
}  // namespace link_layout
