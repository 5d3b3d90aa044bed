// Calling conventions and build identity. Exports, GL entry points, system services and callbacks
// use the Windows convention on 32-bit x86; on x86-64 the attribute does not exist and is dropped.
#pragma once

#if defined(__i386__)
#define STDCALL __attribute__((stdcall))
#define CDECL __attribute__((cdecl))
#else
#define STDCALL
#define CDECL
#endif

// True in the product build, where the current context lives in the thread block.
#if defined(_WIN32)
#define QUIRNDAL_IN_DLL 1
#else
#define QUIRNDAL_IN_DLL 0
#endif
