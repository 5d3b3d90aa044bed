// ADVAPI32: reading the driver's configuration values from the registry.
#pragma once

#include "platform/win32_types.h"

inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

extern "C" {

// Each returns a system error code: ERROR_SUCCESS (0) when the call succeeded.
WINIMPORT LONG STDCALL RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD access,
                                     HKEY* result);
WINIMPORT LONG STDCALL RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved,
                                        DWORD* type, BYTE* data, DWORD* dataSize);
WINIMPORT LONG STDCALL RegCloseKey(HKEY key);

}  // extern "C"
