// Process-wide flags and handles set at process attach, and the start-up and thread set-up
// procedures. The flags are written before any context exists and read without locks.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern HINSTANCE moduleHandle;
extern BOOL isWin9x;
extern BOOL ntBuildAbove1057;
extern BOOL cpuHas3DNow;
extern BOOL cpuHasSSE;
extern BOOL benchmarkThreads;
extern DWORD contextTlsSlot;
extern DWORD hookTlsSlot;
extern uint32_t contextTlsOffset;
extern BOOL devicesInitialised;

// Windows 95/98: the sibling library and its re-initialisation entry, set when it is loaded.
using ExtReInitialiseProc = BOOL(STDCALL*)(HANDLE process, DWORD flag);
extern HMODULE siblingModule;
extern ExtReInitialiseProc extReInitialiseProc;
extern uint32_t lastDisplayWidth;
extern uint32_t lastDisplayHeight;
extern uint32_t lastDisplayDepth;

#if defined(_WIN32)
extern "C" BOOL STDCALL DllInitialize(HINSTANCE module, DWORD reason, void* reserved);
#else
extern "C" __attribute__((visibility("default"))) BOOL STDCALL DllInitialize(HINSTANCE module,
                                                                             DWORD reason,
                                                                             void* reserved);
#endif

BOOL __wglInitDevices();
// Sets up a thread that existed before the library was loaded (its GL slot still holds 0).
BOOL __wglInitThread(DWORD threadId);
void __glDetectCpuFeatures();
void __wglDetectBenchmarkThreads();
LRESULT STDCALL __wglCallWndProcHook(int code, WPARAM wParam, LPARAM lParam);
