// Host buffers locked for the board's DMA by the kernel driver, with ordinary memory as the
// fall-back.
#pragma once

struct GLContextRecord;
struct ListMemoryBlock;

// Fills a block whose `requested` and `locked` are set; FALSE when no memory could be had.
bool __ZIRCAAllocLockedBuffer(GLContextRecord* ctx, ListMemoryBlock* block);
// Unlocks a locked block and frees its memory.
void __ZIRCAFreeLockedBuffer(GLContextRecord* ctx, ListMemoryBlock* block);
