// The DMA command buffer: the carving of the mapped memory into sub-buffers and their submission.
#pragma once

struct GLContextRecord;

// Carves the DMA memory and installs the reservation procedures; several sub-buffers only when
// allowed. FALSE when the memory cannot hold a usable sub-buffer.
bool __ZIRCAInitDMABuffers(GLContextRecord* ctx, bool severalSubBuffers);
// Hands the filled sub-buffer to the kernel driver and moves on to the next.
void __ZIRCASubmitDMA(GLContextRecord* ctx);
