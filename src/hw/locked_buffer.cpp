// Page-locked host buffers. The kernel driver locks whole pages and says how much it locked; a
// lock of any other length is given back and ordinary memory used instead.
#include "hw/locked_buffer.h"

#include <cstdint>

#include "context/context.h"
#include "driver/memory.h"
#include "hw/escape_transport.h"
#include "lists/list_memory.h"
#include "platform/address_word.h"

namespace {

constexpr uint32_t kPageBytes = 4096;

void unlock(GLContextRecord* ctx, uint32_t deviceAddress)
{
    CommandPacket packet = contextPacket(&ctx->link, EscapeCommand::UnlockBuffer);
    packet.arg(deviceAddress);
    sendEscape(escapeDCOf(&ctx->link), packet.data(), packet.bytes(), nullptr, 0);
}

bool allocLocked(GLContextRecord* ctx, ListMemoryBlock* block)
{
    uint32_t length = (block->requested + kPageBytes - 1) & ~(kPageBytes - 1);
    void* pages = __glAllocUncachedPages(ctx, length);
    if (pages == nullptr)
        return false;
    CommandPacket packet = contextPacket(&ctx->link, EscapeCommand::LockBuffer);
    packet.arg(addressToWord(pages)).arg(length);
    LockBufferReply reply{};
    int32_t result =
        sendEscape(escapeDCOf(&ctx->link), packet.data(), packet.bytes(), &reply, sizeof reply);
    if (result != 1 || reply.lockedLength != length) {
        if (result > 0)
            unlock(ctx, reply.deviceAddress);
        __glFreePages(ctx, pages);
        return false;
    }
    block->allocation = pages;
    block->hostBase = pages;
    block->deviceBase = reply.deviceAddress;
    block->allocated = length;
    block->locked = 1;
    return true;
}

}  // namespace

bool __ZIRCAAllocLockedBuffer(GLContextRecord* ctx, ListMemoryBlock* block)
{
    if (block->locked == 1 && allocLocked(ctx, block)) {
        block->free = block->allocated - block->requested;
        return true;
    }
    // Ordinary memory, with room to start on a page boundary.
    void* memory = __glAllocZero(ctx, block->requested + kPageBytes - 1);
    if (memory == nullptr)
        return false;
    uintptr_t start =
        (reinterpret_cast<uintptr_t>(memory) + kPageBytes - 1) & ~uintptr_t{kPageBytes - 1};
    block->allocation = memory;
    block->hostBase = reinterpret_cast<void*>(start);
    block->deviceBase = 0;
    block->allocated = block->requested;
    block->free = 0;
    block->locked = 0;
    return true;
}

void __ZIRCAFreeLockedBuffer(GLContextRecord* ctx, ListMemoryBlock* block)
{
    if (block->allocation == nullptr)
        return;
    if (block->locked == 1) {
        unlock(ctx, block->deviceBase);
        __glFreePages(ctx, block->allocation);
    } else {
        __glFree(ctx, block->allocation);
    }
    block->allocation = block->hostBase = nullptr;
    block->deviceBase = 0;
    block->allocated = block->free = 0;
    block->locked = 0;
}
