// Memory blocks that a list being compiled hands out for vertex data that the board reads in
// place: locked pages for runs the board fetches by nested DMA, plain memory for runs that are
// copied into the command buffer.
#include "lists/list_memory.h"

#include "context/context.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "hw/command_buffer.h"
#include "hw/locked_buffer.h"
#include "lists/list_namespace.h"

namespace {

// Runs of this many bytes or more are fetched by the board rather than copied.
constexpr uint32_t nestedDmaBytes = 1025;

}  // namespace

ListMemoryBlock* __ZIRCAAllocListMemory(GLContextRecord* ctx, uint32_t bytes)
{
    ListObject* list = ctx->lists.listCompiling;
    if (driverOptions.supportUnigraphics || list == nullptr)
        return nullptr;
    uint32_t locked = (driverOptions.forceNestedDma || bytes >= nestedDmaBytes) ? 1 : 0;
    if (ctx->life.chipType == ChipVestrane2)
        locked = 0;
    // A copied run must fit one sub-buffer.
    if (!locked && bytes / 4 >= ctx->dma.dmaCapacity)
        return nullptr;

    for (ListMemoryBlock* block = list->memoryBlocks; block != nullptr; block = block->next) {
        if (block->free < bytes || block->locked != locked)
            continue;
        const uint32_t offset = block->allocated - block->free;
        block->hostCursor = static_cast<uint8_t*>(block->hostBase) + offset;
        block->deviceCursor = block->deviceBase + offset;
        block->free -= bytes;
        return block;
    }

    auto* block = static_cast<ListMemoryBlock*>(__glAllocZero(ctx, sizeof(ListMemoryBlock)));
    if (block == nullptr)
        return nullptr;
    block->requested = bytes;
    block->allocated = 0;
    block->locked = locked;
    if (!__ZIRCAAllocLockedBuffer(ctx, block) || block->allocated == 0) {
        __ZIRCAFreeLockedBuffer(ctx, block);
        __glFree(ctx, block);
        return nullptr;
    }
    block->hostCursor = static_cast<uint8_t*>(block->hostBase);
    block->deviceCursor = block->deviceBase;
    block->next = list->memoryBlocks;
    list->memoryBlocks = block;
    return block;
}

void __ZIRCAFreeListMemory(GLContextRecord* ctx, ListObject* list)
{
    bool waited = false;
    ListMemoryBlock* block = list->memoryBlocks;
    while (block != nullptr) {
        // The board may still be reading locked pages through commands already sent.
        if (block->locked && !waited && ctx->link.kernelAttached) {
            __ZIRCASubmitDMA(ctx);
            ctx->dma.dmaRunKind = 0;
            ctx->dma.dmaLastRunKind = 0;
            ctx->procs.waitIdleProc(ctx);
            waited = true;
        }
        ListMemoryBlock* next = block->next;
        __ZIRCAFreeLockedBuffer(ctx, block);
        __glFree(ctx, block);
        block = next;
    }
    list->memoryBlocks = nullptr;
}
