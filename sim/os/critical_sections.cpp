// Critical sections and interlocked arithmetic: the synchronisation that needs no handle.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "os/services.h"
#include "os/threads.h"
#include "platform/win32_kernel.h"

namespace {

// The host locks behind the records. A process keeps its critical sections to its end without
// deleting them, as the driver does; they are held here, so that they are not lost memory.
std::recursive_mutex* newLock()
{
    static std::mutex poolLock;
    static auto* pool = new std::vector<std::unique_ptr<std::recursive_mutex>>;
    std::lock_guard guard(poolLock);
    pool->push_back(std::make_unique<std::recursive_mutex>());
    return pool->back().get();
}

// The record's first word holds the host lock that stands behind it.
std::recursive_mutex* lockOf(CriticalSection* section)
{
    auto* lock = static_cast<std::recursive_mutex*>(section->debugInfo);
    if (!lock) {
        std::fprintf(stderr, "sim/os: a critical section was used before it was initialised\n");
        std::abort();
    }
    return lock;
}

struct SectionHook {
    std::mutex lock;
    std::function<void()> body;
    std::atomic<bool> armed = false;
};

SectionHook& sectionHook()
{
    static auto* hook = new SectionHook;
    return *hook;
}

void runSectionHook()
{
    SectionHook& hook = sectionHook();
    if (!hook.armed.load(std::memory_order_acquire))
        return;
    std::function<void()> body;
    {
        std::lock_guard guard(hook.lock);
        body.swap(hook.body);
        hook.armed.store(false, std::memory_order_release);
    }
    if (body)
        body();
}

}  // namespace

void simBeforeNextCriticalSection(std::function<void()> body)
{
    SectionHook& hook = sectionHook();
    std::lock_guard guard(hook.lock);
    hook.body = std::move(body);
    hook.armed.store(true, std::memory_order_release);
}

extern "C" {

void STDCALL InitializeCriticalSection(CriticalSection* section)
{
    *section = CriticalSection{};
    section->debugInfo = newLock();
    section->lockCount = -1;
}

void STDCALL EnterCriticalSection(CriticalSection* section)
{
    runSectionHook();
    lockOf(section)->lock();
    ++section->recursionCount;
    section->owningThread = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId()));
}

void STDCALL LeaveCriticalSection(CriticalSection* section)
{
    std::recursive_mutex* lock = lockOf(section);
    if (section->recursionCount <= 0 ||
        section->owningThread !=
            reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId()))) {
        simNoteBadRelease();
        return;
    }
    if (--section->recursionCount == 0)
        section->owningThread = nullptr;
    lock->unlock();
}

void STDCALL DeleteCriticalSection(CriticalSection* section)
{
    lockOf(section);
    section->debugInfo = nullptr;  // the host lock stays in the pool
}

LONG STDCALL InterlockedIncrement(LONG volatile* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG STDCALL InterlockedDecrement(LONG volatile* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

}  // extern "C"
