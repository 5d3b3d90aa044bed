// Attaching a context to the kernel driver and mapping its DMA memory.
#pragma once

struct KernelLinkBlock;

// Maps the DMA memory of a context just attached; FALSE fails the make-current.
bool __ZIRCAMapDmaBuffer(KernelLinkBlock* link);
