// The memory behind a display list's vertex data: page-locked for the board's DMA where the
// kernel driver grants it, else ordinary host memory. A list keeps a chain of such blocks and
// hands out space from them while it is compiled.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct ListObject;

struct ListMemoryBlock {
    uint32_t requested;     // bytes the list needs
    uint32_t locked;        // in: 1 asks for memory locked for DMA; out: 1 when it is locked
    void* allocation;       // the block as allocated, freed through this
    void* hostBase;         // the page-aligned start of the usable bytes
    uint32_t deviceBase;    // the board's address of hostBase, 0 for ordinary memory
    uint32_t allocated;     // usable bytes from hostBase
    uint32_t free;          // bytes not yet handed out
    ListMemoryBlock* next;  // the list's next block, newest first
    uint8_t* hostCursor;    // the space handed out last, as the driver and as the board see it
    uint32_t deviceCursor;
};

// A block of the list being compiled whose cursors address `bytes` bytes of fresh space, or null
// (the caller then copies the data into the list itself).
ListMemoryBlock* __ZIRCAAllocListMemory(GLContextRecord* ctx, uint32_t bytes);
// Releases all blocks of a list.
void __ZIRCAFreeListMemory(GLContextRecord* ctx, ListObject* list);
