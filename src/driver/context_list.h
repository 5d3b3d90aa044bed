// The context list: every context record, linked after the static null context that heads it.
// Walks, links and unlinks hold a small lock of the list's own, taken for nothing else and with no
// other lock taken inside it, so that a walk never meets a record half linked or already freed.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct GLContextRecord;

// The context value that every thread's GL slot holds while no context is current there.
extern GLContextRecord* const nullContextCtx;

void __wglInitNullContext();
void __wglInitContextListLock();
bool __wglIsNullContext(const GLContextRecord* record);
void __wglLinkContext(GLContextRecord* record);
void __wglUnlinkContext(GLContextRecord* record);
// Takes the next handle (1, 2, 3, ...; never reused). Called under globalMutex.
uint32_t __wglTakeContextHandle();
// The record with the handle, or null; the null context is never returned.
GLContextRecord* __wglFindContext(uint32_t handle);
