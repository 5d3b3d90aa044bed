// Binding a context to the calling thread, the client proc tables it hands out, and the
// procedures that keep a current context in step with its window.
#pragma once

#include <cstdint>

#include "driver/context_life.h"
#include "gl/proc_table.h"
#include "platform/win32.h"

struct GLContextRecord;

QUIRNDAL_EXPORT const ClientProcTable* STDCALL DrvSetContext(HDC dc, uintptr_t handle,
                                                             SetProcTableCallback callback);
QUIRNDAL_EXPORT BOOL STDCALL DrvReleaseContext(uintptr_t handle);

// Switch the client library to the compile or the immediate table of the context's path.
void __wglSetCompileTable(GLContextRecord* record);
void __wglSetImmediateTable(GLContextRecord* record);
// Validates pending state and submits the command buffer; does nothing on the null context.
void __wglFlushContext(GLContextRecord* ctx);
void __ZIRCAWaitIdleProc(GLContextRecord* ctx);
// Follows the window's size and origin; acts only for a context current on the calling thread.
void __wglUpdateWindowGeometry(GLContextRecord* record);
