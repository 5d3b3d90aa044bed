// Matrix stacks, viewport, depth range and scissor.
#pragma once

struct GLContextRecord;

// FALSE when memory runs out.
bool __glAllocMatrixStacks(GLContextRecord* ctx);
void __glFreeMatrixStacks(GLContextRecord* ctx);
// The effective scissor rectangle from the stored one and the window.
void __glComputeScissorBox(GLContextRecord* ctx);
