// The SSE transforms and their aligned scratch blocks.
#pragma once

struct GLContextRecord;

// The aligned scratch blocks of a context; FALSE when memory runs out.
bool __glAllocAlignedBlocks(GLContextRecord* ctx);
void __glFreeAlignedBlocks(GLContextRecord* ctx);
// The process-wide aligned constants, built once at start-up.
void __glInitSSEConstants();
