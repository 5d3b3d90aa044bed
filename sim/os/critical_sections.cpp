// Critical sections and interlocked arithmetic: the synchronisation that needs no handle.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "os/services.h"
#include "platform/win32_kernel.h"

namespace {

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

}  // namespace

extern "C" {

void STDCALL InitializeCriticalSection(CriticalSection* section)
{
    *section = CriticalSection{};
    section->debugInfo = new std::recursive_mutex;
    section->lockCount = -1;
}

void STDCALL EnterCriticalSection(CriticalSection* section)
{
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
    delete lockOf(section);
    section->debugInfo = nullptr;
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
