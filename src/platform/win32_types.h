// The scalar, handle and record types of the system services that the driver calls, with the
// 32-bit Windows layout. Words are 32 bits on both builds; handles and the message parameters are
// pointer-sized, so the records that hold them have the Windows layout only in the 32-bit builds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/abi.h"

// Functions that the product imports from the system libraries. In the DLL they are called
// through the import table; elsewhere they are plain functions of the simulated machine.
#if QUIRNDAL_IN_DLL
#define WINIMPORT __attribute__((dllimport))
#else
#define WINIMPORT
#endif

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using ULONG_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using SIZE_T = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;

// Opaque handles. Each kind is its own pointer type so that a window cannot be passed where a
// device context is expected.
struct WindowObject;
struct DeviceContextObject;
struct ModuleObject;
struct RegistryKeyObject;
struct HookObject;
using HANDLE = void*;
using HWND = WindowObject*;
using HDC = DeviceContextObject*;
using HMODULE = ModuleObject*;
using HINSTANCE = ModuleObject*;
using HKEY = RegistryKeyObject*;
using HHOOK = HookObject*;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

// What the bad-handle result of CreateFileA and the pseudo handle of GetCurrentProcess are.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

struct WinPoint {
    LONG x;
    LONG y;
};
static_assert(sizeof(WinPoint) == 8);

struct WinRect {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
static_assert(sizeof(WinRect) == 16);

// True where handles are 32 bits, so that records holding them have the Windows layout.
#define QUIRNDAL_POINTERS_32 (UINTPTR_MAX == 0xFFFFFFFFu)
