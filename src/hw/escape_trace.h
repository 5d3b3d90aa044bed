// The escape trace: while an outside reader has created the shared block and its two semaphores,
// every escape and every forwarded call is recorded there, one record at a time, with the words
// of each submitted sub-buffer.
#pragma once

#include <cstdint>

#include "platform/win32_types.h"

struct GLContextRecord;

// Opens the reader's objects at start-up, before the hardware interface is built, and sets the
// escape procedure; closes them at process detach under the process-wide mutex.
void __ZTraceOpen();
void __ZTraceClose();
bool __ZTraceIsActive();

// The escape procedure while the trace is active.
int STDCALL __ZTraceEscape(HDC dc, int escape, int inSize, const char* in, int outSize, char* out);
// The same for a sub-buffer submit: the words copied are those of the submitting context.
int __ZTraceEscapeSubmit(GLContextRecord* submitter, HDC dc, int escape, int inSize, const char* in,
                         int outSize, char* out);
// Bracket a forwarded call of Windows 95/98; the mutex is held from begin to end.
void __ZTraceBeginForward(int escape);
void __ZTraceEndForward(int escape, uint32_t packetBytes, const void* packet,
                        GLContextRecord* submitter);
