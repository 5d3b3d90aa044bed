// The thread information block that every application thread has. The driver reaches it through
// the fs segment in the 32-bit tree: its exception-frame chain at 0, the self pointer at 0x18,
// the Windows 95/98 thread-local slots at 0x88 and the Windows NT GL context field at 0xBF0. In
// the native tree nothing reads it through a segment, but the thread-local-storage services keep
// their slots in it all the same.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32_types.h"

inline constexpr unsigned kTlsSlotCount = 64;

struct alignas(4096) ThreadBlock {
    uintptr_t exceptionList;  // 0x000, -1 at the end of the chain
    uintptr_t stackBase;
    uintptr_t stackLimit;
    uintptr_t unused0C[3];
    ThreadBlock* self;  // 0x018
    uintptr_t environment;
    uintptr_t processId;  // 0x020
    uintptr_t threadId;   // 0x024
    uintptr_t unused28[3];
    uintptr_t lastError;  // 0x034
    uintptr_t unused38[20];
    void* win9xTlsSlots[kTlsSlotCount];  // 0x088
    uintptr_t unused188[666];
    void* glContext;  // 0xBF0
    uintptr_t unusedBF4[135];
    void* ntTlsSlots[kTlsSlotCount];  // 0xE10
    uintptr_t unusedF10[60];
};
#if defined(__i386__)
static_assert(offsetof(ThreadBlock, self) == 0x18);
static_assert(offsetof(ThreadBlock, threadId) == 0x24);
static_assert(offsetof(ThreadBlock, lastError) == 0x34);
static_assert(offsetof(ThreadBlock, win9xTlsSlots) == 0x88);
static_assert(offsetof(ThreadBlock, glContext) == 0xBF0);
static_assert(offsetof(ThreadBlock, ntTlsSlots) == 0xE10);
static_assert(sizeof(ThreadBlock) == 0x1000);
#endif

// The calling thread's block. A thread that has none gets one here, in the 32-bit tree with fs
// loaded, so that a thread made in some other way than simStartThread can still call the
// system services; the driver itself must only run on threads that already have one.
ThreadBlock* simCurrentThreadBlock();

// Gives the calling thread its block now (fs loaded, the x87 unit at 53-bit precision as Windows
// starts a thread); a second call does nothing. The main thread gets its block before main().
void simInstallThreadBlock();

// Ends the calling thread's block: its hooks are removed and its slots forgotten. Called at the
// end of every thread that simStartThread made.
void simReleaseThreadBlock();

// The block of the thread with this identifier, or null.
ThreadBlock* simThreadBlockOf(DWORD threadId);
