// The memory behind a display list's vertex data: page-locked for the board's DMA where the
// kernel driver grants it, else ordinary host memory.
#pragma once

#include <cstdint>

struct ListMemoryBlock {
    uint32_t requested;   // bytes the list needs
    uint32_t locked;      // in: 1 asks for memory locked for DMA; out: 1 when it is locked
    void* allocation;     // the block as allocated, freed through this
    void* hostBase;       // the page-aligned start of the usable bytes
    uint32_t deviceBase;  // the board's address of hostBase, 0 for ordinary memory
    uint32_t allocated;   // usable bytes from hostBase
    uint32_t free;        // allocated - requested
};
