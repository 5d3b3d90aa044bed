// The global heap and the page allocator. Every live block is known, so that leaks can be counted
// and a bad free is noticed rather than passed to the host allocator.
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "os/services.h"
#include "platform/win32_kernel.h"

namespace {

// Fixed blocks that the caller did not ask to be zeroed are filled with this, so that code that
// relies on zeroed memory it did not ask for shows.
constexpr int uninitialisedFill = 0xA5;
constexpr std::size_t pageSize = 4096;

struct HeapState {
    std::mutex lock;
    std::unordered_map<void*, std::size_t> blocks;  // block -> size asked for
    std::size_t bytes = 0;
    std::unordered_map<void*, std::size_t> pages;  // region -> size in bytes
};

HeapState& heap()
{
    static HeapState h;
    return h;
}

void* newBlock(std::size_t bytes, bool zeroed)
{
    // The host allocator's alignment is at least 8, as the Windows heap's is.
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block)
        return nullptr;
    std::memset(block, zeroed ? 0 : uninitialisedFill, bytes);
    HeapState& h = heap();
    std::lock_guard guard(h.lock);
    h.blocks[block] = bytes;
    h.bytes += bytes;
    return block;
}

// The size of a live block, or false when it is not one.
bool blockSize(void* block, std::size_t* bytes)
{
    HeapState& h = heap();
    std::lock_guard guard(h.lock);
    auto found = h.blocks.find(block);
    if (found == h.blocks.end())
        return false;
    *bytes = found->second;
    return true;
}

void dropBlock(void* block)
{
    HeapState& h = heap();
    {
        std::lock_guard guard(h.lock);
        auto found = h.blocks.find(block);
        h.bytes -= found->second;
        h.blocks.erase(found);
    }
    std::free(block);
}

bool allocationFails(SimService service)
{
    // Both counters advance on every call, so that "the n-th allocation" and "the n-th call of
    // this service" can each be chosen.
    bool any = simCallFails(SimService::Allocation);
    bool own = simCallFails(service);
    if (any || own) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return true;
    }
    return false;
}

}  // namespace

unsigned simLiveHeapBlocks(std::size_t* bytes)
{
    HeapState& h = heap();
    std::lock_guard guard(h.lock);
    *bytes = h.bytes;
    return static_cast<unsigned>(h.blocks.size());
}

unsigned simLivePageBlocks()
{
    HeapState& h = heap();
    std::lock_guard guard(h.lock);
    return static_cast<unsigned>(h.pages.size());
}

extern "C" {

// Every block is fixed: GMEM_MOVEABLE is taken as permission for GlobalReAlloc to move it, and
// the result is always the block's address.
HANDLE STDCALL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    if (allocationFails(SimService::GlobalAlloc))
        return nullptr;
    void* block = newBlock(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!block)
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HANDLE STDCALL GlobalReAlloc(HANDLE block, SIZE_T bytes, UINT flags)
{
    std::size_t oldSize;
    if (!blockSize(block, &oldSize)) {
        simNoteBadRelease();
        simSetError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    bool mayMove = (flags & GMEM_MOVEABLE) != 0;
    bool zeroGrowth = (flags & GMEM_ZEROINIT) != 0;
    if (bytes <= oldSize && !(mayMove && simMachine().reallocMoves)) {
        // Shrinking in place.
        if (simCallFails(SimService::GlobalReAlloc)) {
            simSetError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        HeapState& h = heap();
        std::lock_guard guard(h.lock);
        h.bytes -= oldSize - bytes;
        h.blocks[block] = bytes;
        return block;
    }
    if (allocationFails(SimService::GlobalReAlloc))
        return nullptr;
    if (!mayMove) {
        // A fixed block cannot grow where it is: the host allocator has no room behind it.
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* moved = newBlock(bytes, false);
    if (!moved) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::size_t kept = oldSize < bytes ? oldSize : bytes;
    std::memcpy(moved, block, kept);
    if (bytes > kept)
        std::memset(static_cast<char*>(moved) + kept, zeroGrowth ? 0 : uninitialisedFill,
                    bytes - kept);
    dropBlock(block);
    return moved;
}

SIZE_T STDCALL GlobalSize(HANDLE block)
{
    std::size_t bytes;
    if (simCallFails(SimService::GlobalSize)) {
        simSetError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!blockSize(block, &bytes)) {
        simSetError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return bytes;
}

HANDLE STDCALL GlobalFree(HANDLE block)
{
    std::size_t bytes;
    if (simCallFails(SimService::GlobalFree)) {
        simSetError(ERROR_INVALID_HANDLE);
        return block;
    }
    if (!blockSize(block, &bytes)) {
        simNoteBadRelease();
        simSetError(ERROR_INVALID_HANDLE);
        return block;
    }
    dropBlock(block);
    return nullptr;
}

void* STDCALL VirtualAlloc(void* address, SIZE_T size, DWORD allocationType, DWORD protect)
{
    (void)protect;  // caching and access modes have no effect here
    if (address || !(allocationType & (MEM_COMMIT | MEM_RESERVE)) || size == 0) {
        simSetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (allocationFails(SimService::VirtualAlloc))
        return nullptr;
    std::size_t bytes = (size + pageSize - 1) / pageSize * pageSize;
    void* region = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HeapState& h = heap();
    std::lock_guard guard(h.lock);
    h.pages[region] = bytes;
    return region;
}

BOOL STDCALL VirtualFree(void* address, SIZE_T size, DWORD freeType)
{
    if (simCallFails(SimService::VirtualFree)) {
        simSetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HeapState& h = heap();
    std::size_t bytes;
    {
        std::lock_guard guard(h.lock);
        auto found = h.pages.find(address);
        if (found == h.pages.end() || freeType != MEM_RELEASE || size != 0) {
            simNoteBadRelease();
            simSetError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        bytes = found->second;
        h.pages.erase(found);
    }
    munmap(address, bytes);
    return TRUE;
}

}  // extern "C"
