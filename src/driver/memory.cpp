// Memory wrappers over the global heap and the page allocator.
#include "driver/memory.h"

#include <algorithm>

#include "context/context.h"
#include "gl/enums.h"
#include "platform/current_context.h"
#include "platform/win32.h"
#include "state/error_recorder.h"

namespace {

// The context the error belongs to; the null context keeps no errors.
void recordOutOfMemory(GLContextRecord* ctx)
{
    if (ctx == nullptr) {
        ctx = currentContext();
    }
    if (!isNullOrUnset(ctx)) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
    }
}

void* heapAlloc(uint32_t flags, uint32_t bytes) { return GlobalAlloc(flags, bytes); }

}  // namespace

void* __glAllocZero(GLContextRecord* ctx, uint32_t bytes)
{
    if (bytes == 0) {
        return nullptr;
    }
    void* block = heapAlloc(GMEM_ZEROINIT, bytes);
    if (block == nullptr) {
        recordOutOfMemory(ctx);
    }
    return block;
}

void* __glAlloc(GLContextRecord* ctx, uint32_t bytes)
{
    if (bytes == 0) {
        return nullptr;
    }
    void* block = heapAlloc(GMEM_FIXED, bytes);
    if (block == nullptr) {
        recordOutOfMemory(ctx);
    }
    return block;
}

void* __glAllocArray(GLContextRecord* ctx, uint32_t count, uint32_t size)
{
    if (count == 0 || size == 0) {
        return nullptr;
    }
    return __glAllocZero(ctx, count * size);
}

void* __glRealloc(GLContextRecord* ctx, void* block, uint32_t bytes)
{
    if (block == nullptr) {
        return __glAllocZero(ctx, bytes);
    }
    if (bytes == 0) {
        __glFree(ctx, block);
        return nullptr;
    }
    void* fresh = heapAlloc(GMEM_ZEROINIT, bytes);
    if (fresh != nullptr) {
        memcpy(fresh, block, std::min(__glMemSize(block), bytes));
    }
    __glFree(ctx, block);
    if (fresh == nullptr) {
        recordOutOfMemory(ctx);
    }
    return fresh;
}

void* __glReallocBlock(GLContextRecord*, void* block, uint32_t bytes)
{
    return GlobalReAlloc(block, bytes, GMEM_MOVEABLE);
}

uint32_t __glMemSize(void* block) { return static_cast<uint32_t>(GlobalSize(block)); }

void __glFree(GLContextRecord*, void* block)
{
    if (block != nullptr) {
        GlobalFree(block);
    }
}

void* __glEnsureBuffer(GLContextRecord* ctx, uint32_t bytes)
{
    if (ctx == nullptr) {
        ctx = currentContext();
    }
    // The null context is shared by every idle thread: it keeps no buffer.
    if (isNullOrUnset(ctx)) {
        return nullptr;
    }
    void*& buffer = ctx->life.scratchBuffer;
    if (buffer != nullptr && __glMemSize(buffer) >= bytes) {
        return buffer;
    }
    __glFree(ctx, buffer);
    buffer = nullptr;
    if (bytes != 0) {
        buffer = __glAlloc(ctx, bytes);
    }
    return buffer;
}

void* __glAllocUncachedPages(GLContextRecord* ctx, uint32_t bytes)
{
    if (bytes == 0) {
        return nullptr;
    }
    void* pages =
        VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE | PAGE_NOCACHE);
    if (pages == nullptr) {
        recordOutOfMemory(ctx);
    }
    return pages;
}

void __glFreePages(GLContextRecord*, void* pages)
{
    if (pages != nullptr) {
        VirtualFree(pages, 0, MEM_RELEASE);
    }
}

void* __wglAllocZero(uint32_t bytes)
{
    if (bytes == 0) {
        return nullptr;
    }
    return heapAlloc(GMEM_ZEROINIT, bytes);
}

void __wglFree(void* block)
{
    if (block != nullptr) {
        GlobalFree(block);
    }
}
