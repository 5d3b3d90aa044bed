// The context current on the calling thread. Every GL entry point reads it, so it is one load:
// in the product the thread block holds it (the GL field of the thread environment block on
// Windows NT, the context's thread-local slot in the thread information block on Windows 95/98,
// both read through fs at an offset fixed at process attach); in the native build it is a
// thread-local variable.
//
// A thread that is set up but has no context of its own holds the null context. A GL entry point
// must do nothing on it (and a query must write nothing or return 0): `liveContext` gives null
// there, so one test at the top of an entry point covers both the null context and a thread
// that was never set up (slot still 0).
#pragma once

#include <cstdint>

#include "platform/abi.h"

struct GLContextRecord;

// The static null context: list head and stand-in for "no context current".
extern GLContextRecord nullContextRecord;

#if QUIRNDAL_IN_DLL
// fs-relative offset of the thread's GL slot: 0xBF0 on Windows NT, contextTlsOffset on 95/98.
extern uint32_t currentContextOffset;

inline GLContextRecord* currentContext()
{
    GLContextRecord* ctx;
    asm volatile("movl %%fs:(%1), %0" : "=r"(ctx) : "r"(currentContextOffset));
    return ctx;
}

inline void setCurrentContext(GLContextRecord* ctx)
{
    asm volatile("movl %0, %%fs:(%1)" : : "r"(ctx), "r"(currentContextOffset) : "memory");
}
#else
// Initial-exec: the slot lives in the thread's static block rather than in a block allocated on
// first use, so nothing of it outlives the library when a process unloads the driver.
inline constinit thread_local GLContextRecord* currentContextSlot
    __attribute__((tls_model("initial-exec"))) = nullptr;

inline GLContextRecord* currentContext() { return currentContextSlot; }

inline void setCurrentContext(GLContextRecord* ctx) { currentContextSlot = ctx; }
#endif

inline bool isNullOrUnset(const GLContextRecord* ctx)
{
    return ctx == nullptr || ctx == &nullContextRecord;
}

// The current context when it is a real one, else null.
inline GLContextRecord* liveContext()
{
    GLContextRecord* ctx = currentContext();
    return isNullOrUnset(ctx) ? nullptr : ctx;
}
