// Kernel attach and the mapping of a context's DMA memory: a buffer that the kernel driver
// provides (kind 50), or a section that the driver creates and hands over (kind 51).
#pragma once

#include <cstdint>

#include "context/link.h"

// Right after a successful attach; FALSE fails the make-current with reason 19. On Windows 95/98
// the sibling library's attach has mapped the memory already.
bool __ZIRCAMapDmaBuffer(KernelLinkBlock* link);
// Hardware slot 1: unmaps, then destroys the kernel context; the result of the destroy.
int32_t __ZIRCAUnmapDmaBuffer(KernelLinkBlock* link);
