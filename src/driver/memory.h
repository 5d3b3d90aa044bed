// The driver's only way to heap memory: thin wrappers over the global heap and the page
// allocator. The __gl forms take the context so that they can record GL_OUT_OF_MEMORY in it when
// the heap refuses (a null context means the current one); the __wgl forms serve the
// window-system layer and record nothing. Every allocating wrapper returns 0 for a size of 0.
#pragma once

#include <cstdint>

struct GLContextRecord;

void* __glAllocZero(GLContextRecord* ctx, uint32_t bytes);
void* __glAlloc(GLContextRecord* ctx, uint32_t bytes);
// Callers keep count * size below 2^32.
void* __glAllocArray(GLContextRecord* ctx, uint32_t count, uint32_t size);
// The old block is given up in every case; the caller must drop its reference even on failure.
void* __glRealloc(GLContextRecord* ctx, void* block, uint32_t bytes);
// A failure returns 0 and leaves the old block valid; no error is recorded.
void* __glReallocBlock(GLContextRecord* ctx, void* block, uint32_t bytes);
uint32_t __glMemSize(void* block);
void __glFree(GLContextRecord* ctx, void* block);
// The context's scratch buffer, at least the size given; 0 for a size of 0.
void* __glEnsureBuffer(GLContextRecord* ctx, uint32_t bytes);
// Committed, uncached pages for memory that the board reads by DMA.
void* __glAllocUncachedPages(GLContextRecord* ctx, uint32_t bytes);
void __glFreePages(GLContextRecord* ctx, void* pages);

void* __wglAllocZero(uint32_t bytes);
void __wglFree(void* block);
