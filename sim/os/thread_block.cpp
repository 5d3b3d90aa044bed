// Thread blocks and what Windows keeps in them: the thread identifier, the last error and the
// thread-local-storage slots. In the 32-bit tree each block is given an LDT segment that fs
// selects, as the thread information block is on Windows.
#include "os/thread_block.h"

#include <bitset>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "os/machine.h"
#include "os/services.h"
#include "platform/win32_kernel.h"

#if defined(__i386__)
#include <asm/ldt.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

constexpr DWORD processId = 0x1F0;
constexpr DWORD firstThreadId = 0x100;

struct BlockRegistry {
    std::mutex lock;
    std::map<DWORD, ThreadBlock*> blocks;
    DWORD nextThreadId = firstThreadId;
    std::bitset<kTlsSlotCount> slotsInUse;
#if defined(__i386__)
    std::vector<int> freeLdtEntries;
    int nextLdtEntry = 0;
#endif
};

// Never destroyed: the main thread's block lives to the very end of the process, when code run
// at exit may still ask for it.
BlockRegistry& registry()
{
    static auto* r = new BlockRegistry;
    return *r;
}

thread_local ThreadBlock* currentBlock = nullptr;
ThreadBlock* mainBlock = nullptr;

// Releases the block of a thread that ends without simReleaseThreadBlock. The main thread keeps
// its block.
struct BlockReleaser {
    ~BlockReleaser()
    {
        if (currentBlock && currentBlock != mainBlock)
            simReleaseThreadBlock();
    }
};
thread_local BlockReleaser releaser;

#if defined(__i386__)

int takeLdtEntry()
{
    BlockRegistry& r = registry();
    std::lock_guard guard(r.lock);
    if (!r.freeLdtEntries.empty()) {
        int entry = r.freeLdtEntries.back();
        r.freeLdtEntries.pop_back();
        return entry;
    }
    return r.nextLdtEntry++;
}

void writeLdtEntry(int entry, ThreadBlock* block)
{
    user_desc desc{};
    desc.entry_number = static_cast<unsigned>(entry);
    if (block) {
        desc.base_addr = static_cast<unsigned>(reinterpret_cast<uintptr_t>(block));
        desc.limit = sizeof(ThreadBlock) - 1;
        desc.seg_32bit = 1;
        desc.useable = 1;
    } else {
        desc.read_exec_only = 1;
        desc.seg_not_present = 1;
    }
    if (syscall(SYS_modify_ldt, 1, &desc, sizeof desc) != 0) {
        static const char message[] = "sim/os: modify_ldt failed; no thread block behind fs\n";
        (void)!write(2, message, sizeof message - 1);
        abort();
    }
}

void loadFs(uint16_t selector) { __asm__ volatile("movw %0, %%fs" : : "r"(selector)); }

uint16_t selectorOf(int entry)
{
    return static_cast<uint16_t>((entry << 3) | 7);  // LDT, privilege 3
}

// Windows starts every thread with the x87 unit at 53-bit precision, all exceptions masked.
void setWindowsFloatControl()
{
    const uint16_t control = 0x27F;
    __asm__ volatile("fldcw %0" : : "m"(control));
}

// The LDT entry of each block, kept beside it rather than in it.
std::map<ThreadBlock*, int>& ldtEntries()
{
    static auto* entries = new std::map<ThreadBlock*, int>;
    return *entries;
}

#endif

void* slotArray(ThreadBlock* block, DWORD index, bool win9x, void* value, bool write)
{
    void** slots = win9x ? block->win9xTlsSlots : block->ntTlsSlots;
    if (write)
        slots[index] = value;
    return slots[index];
}

}  // namespace

void simInstallThreadBlock()
{
    if (currentBlock)
        return;
    (void)&releaser;  // constructed with the thread, so that its end releases the block
    auto* block = new ThreadBlock{};
    block->exceptionList = static_cast<uintptr_t>(-1);
    block->self = block;
    block->processId = processId;
    {
        BlockRegistry& r = registry();
        std::lock_guard guard(r.lock);
        block->threadId = r.nextThreadId;
        r.nextThreadId += 4;
        r.blocks[static_cast<DWORD>(block->threadId)] = block;
    }
    currentBlock = block;
#if defined(__i386__)
    int entry = takeLdtEntry();
    writeLdtEntry(entry, block);
    loadFs(selectorOf(entry));
    setWindowsFloatControl();
    std::lock_guard guard(registry().lock);
    ldtEntries()[block] = entry;
#endif
}

void simReleaseThreadBlock()
{
    ThreadBlock* block = currentBlock;
    if (!block)
        return;
    DWORD id = static_cast<DWORD>(block->threadId);
    simRemoveThreadHooks(id);
    BlockRegistry& r = registry();
    {
        std::lock_guard guard(r.lock);
        r.blocks.erase(id);
    }
#if defined(__i386__)
    loadFs(0);
    int entry;
    {
        std::lock_guard guard(r.lock);
        entry = ldtEntries()[block];
        ldtEntries().erase(block);
    }
    writeLdtEntry(entry, nullptr);
    {
        std::lock_guard guard(r.lock);
        r.freeLdtEntries.push_back(entry);
    }
#endif
    currentBlock = nullptr;
    delete block;
}

ThreadBlock* simCurrentThreadBlock()
{
    if (!currentBlock)
        simInstallThreadBlock();
    return currentBlock;
}

ThreadBlock* simThreadBlockOf(DWORD threadId)
{
    BlockRegistry& r = registry();
    std::lock_guard guard(r.lock);
    auto found = r.blocks.find(threadId);
    return found == r.blocks.end() ? nullptr : found->second;
}

unsigned simLiveTlsSlots()
{
    BlockRegistry& r = registry();
    std::lock_guard guard(r.lock);
    return static_cast<unsigned>(r.slotsInUse.count());
}

void simSetError(DWORD code) { simCurrentThreadBlock()->lastError = code; }

// The main thread has its block before main() runs, and the machine its default configuration.
[[gnu::constructor]] static void startMainThread()
{
    simInstallThreadBlock();
    mainBlock = currentBlock;
    simConfigureMachine(MachineConfig{});
}

// --- The services ---------------------------------------------------------------------------

extern "C" {

DWORD STDCALL GetCurrentThreadId() { return static_cast<DWORD>(simCurrentThreadBlock()->threadId); }

DWORD STDCALL GetCurrentProcessId() { return processId; }

void STDCALL SetLastError(DWORD code) { simSetError(code); }

DWORD STDCALL GetLastError() { return static_cast<DWORD>(simCurrentThreadBlock()->lastError); }

DWORD STDCALL TlsAlloc()
{
    if (simCallFails(SimService::TlsAlloc)) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return TLS_OUT_OF_INDEXES;
    }
    simCurrentThreadBlock();
    BlockRegistry& r = registry();
    std::lock_guard guard(r.lock);
    for (DWORD i = 0; i < kTlsSlotCount; ++i) {
        if (r.slotsInUse[i])
            continue;
        r.slotsInUse[i] = true;
        // A new index starts empty in every thread.
        for (auto& [id, block] : r.blocks) {
            block->win9xTlsSlots[i] = nullptr;
            block->ntTlsSlots[i] = nullptr;
        }
        return i;
    }
    currentBlock->lastError = ERROR_NOT_ENOUGH_MEMORY;
    return TLS_OUT_OF_INDEXES;
}

BOOL STDCALL TlsFree(DWORD index)
{
    BlockRegistry& r = registry();
    std::lock_guard guard(r.lock);
    if (index >= kTlsSlotCount || !r.slotsInUse[index]) {
        simNoteBadRelease();
        return FALSE;
    }
    r.slotsInUse[index] = false;
    return TRUE;
}

void* STDCALL TlsGetValue(DWORD index)
{
    ThreadBlock* block = simCurrentThreadBlock();
    if (index >= kTlsSlotCount) {
        block->lastError = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    // A successful read clears the last error, so that a null value can be told from a failure.
    block->lastError = ERROR_SUCCESS;
    return slotArray(block, index, simIsWin9x(simMachine().platform), nullptr, false);
}

BOOL STDCALL TlsSetValue(DWORD index, void* value)
{
    ThreadBlock* block = simCurrentThreadBlock();
    if (index >= kTlsSlotCount || simCallFails(SimService::TlsSetValue)) {
        block->lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    // On Windows 95/98 the slots are the array at 0x88 of the block, which the driver reads
    // directly; on Windows NT they are further on.
    slotArray(block, index, simIsWin9x(simMachine().platform), value, true);
    return TRUE;
}

}  // extern "C"
