// KERNEL32: the process, thread, memory, synchronisation, file, library and device services that
// the driver calls. Only what Windows 95 and Windows NT 3.51 both have.
#pragma once

#include "platform/win32_types.h"

// --- Version and system ---------------------------------------------------------------------

// The version record of GetVersionExA; `size` must be 148 on the way in.
struct OsVersionInfo {
    DWORD size;
    DWORD majorVersion;
    DWORD minorVersion;
    DWORD buildNumber;
    DWORD platformId;
    char servicePack[128];
};
static_assert(sizeof(OsVersionInfo) == 148);
static_assert(offsetof(OsVersionInfo, platformId) == 16);

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;  // Windows 95/98
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct SystemInfo {
    WORD processorArchitecture;
    WORD reserved;
    DWORD pageSize;
    void* minimumApplicationAddress;
    void* maximumApplicationAddress;
    ULONG_PTR activeProcessorMask;
    DWORD numberOfProcessors;
    DWORD processorType;
    DWORD allocationGranularity;
    WORD processorLevel;
    WORD processorRevision;
};
#if QUIRNDAL_POINTERS_32
static_assert(sizeof(SystemInfo) == 36);
static_assert(offsetof(SystemInfo, numberOfProcessors) == 20);
#endif

// --- Synchronisation ------------------------------------------------------------------------

struct SecurityAttributes {
    DWORD length;
    void* securityDescriptor;
    BOOL inheritHandle;
};
#if QUIRNDAL_POINTERS_32
static_assert(sizeof(SecurityAttributes) == 12);
#endif

// The critical-section record. Its contents belong to the system; the driver only keeps one.
struct CriticalSection {
    void* debugInfo;
    LONG lockCount;
    LONG recursionCount;
    HANDLE owningThread;
    HANDLE lockSemaphore;
    ULONG_PTR spinCount;
};
#if QUIRNDAL_POINTERS_32
static_assert(sizeof(CriticalSection) == 24);
#endif

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD SEMAPHORE_ALL_ACCESS = 0x001F0003;
inline constexpr DWORD SEMAPHORE_MODIFY_STATE = 0x0002;

// --- Memory ---------------------------------------------------------------------------------

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_RESERVE = 0x2000;
inline constexpr DWORD MEM_RELEASE = 0x8000;
inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD PAGE_NOCACHE = 0x200;
inline constexpr DWORD SEC_COMMIT = 0x08000000;

inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// --- Files and devices ----------------------------------------------------------------------

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// --- System error codes that the simulated services set ---------------------------------------

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;
inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_NOT_OWNER = 288;
inline constexpr DWORD ERROR_TOO_MANY_SEMAPHORES = 298;
inline constexpr DWORD ERROR_HOOK_NOT_INSTALLED = 1404;

inline constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFFu;

// A procedure found by GetProcAddress; the caller casts it to its real type.
using FarProc = void(STDCALL*)();

extern "C" {

// Version, system and process.
WINIMPORT BOOL STDCALL GetVersionExA(OsVersionInfo* info);
WINIMPORT void STDCALL GetSystemInfo(SystemInfo* info);
WINIMPORT DWORD STDCALL GetTickCount();
WINIMPORT DWORD STDCALL GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);
WINIMPORT HMODULE STDCALL GetModuleHandleA(const char* name);
WINIMPORT DWORD STDCALL GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);
WINIMPORT char* STDCALL GetCommandLineA();
WINIMPORT DWORD STDCALL GetCurrentThreadId();
WINIMPORT DWORD STDCALL GetCurrentProcessId();
WINIMPORT HANDLE STDCALL GetCurrentProcess();
WINIMPORT void STDCALL Sleep(DWORD milliseconds);

// Libraries.
WINIMPORT HMODULE STDCALL LoadLibraryA(const char* name);
WINIMPORT FarProc STDCALL GetProcAddress(HMODULE module, const char* name);
WINIMPORT BOOL STDCALL FreeLibrary(HMODULE module);

// Thread-local storage.
WINIMPORT DWORD STDCALL TlsAlloc();
WINIMPORT BOOL STDCALL TlsFree(DWORD index);
WINIMPORT void* STDCALL TlsGetValue(DWORD index);
WINIMPORT BOOL STDCALL TlsSetValue(DWORD index, void* value);

// Mutexes, semaphores, waiting.
WINIMPORT HANDLE STDCALL CreateMutexA(SecurityAttributes* attributes, BOOL initialOwner,
                                      const char* name);
WINIMPORT BOOL STDCALL ReleaseMutex(HANDLE mutex);
WINIMPORT HANDLE STDCALL CreateSemaphoreA(SecurityAttributes* attributes, LONG initialCount,
                                          LONG maximumCount, const char* name);
WINIMPORT HANDLE STDCALL OpenSemaphoreA(DWORD access, BOOL inheritHandle, const char* name);
WINIMPORT BOOL STDCALL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);
WINIMPORT DWORD STDCALL WaitForSingleObject(HANDLE object, DWORD milliseconds);
WINIMPORT BOOL STDCALL CloseHandle(HANDLE object);

// Critical sections.
WINIMPORT void STDCALL InitializeCriticalSection(CriticalSection* section);
WINIMPORT void STDCALL EnterCriticalSection(CriticalSection* section);
WINIMPORT void STDCALL LeaveCriticalSection(CriticalSection* section);
WINIMPORT void STDCALL DeleteCriticalSection(CriticalSection* section);

// Interlocked arithmetic; each returns the new value.
WINIMPORT LONG STDCALL InterlockedIncrement(LONG volatile* value);
WINIMPORT LONG STDCALL InterlockedDecrement(LONG volatile* value);

// File mappings (sections). A file handle of INVALID_HANDLE_VALUE backs the section with the
// paging file.
WINIMPORT HANDLE STDCALL CreateFileMappingA(HANDLE file, SecurityAttributes* attributes,
                                            DWORD protect, DWORD maximumSizeHigh,
                                            DWORD maximumSizeLow, const char* name);
WINIMPORT HANDLE STDCALL OpenFileMappingA(DWORD access, BOOL inheritHandle, const char* name);
WINIMPORT void* STDCALL MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh,
                                      DWORD offsetLow, SIZE_T bytes);
WINIMPORT BOOL STDCALL UnmapViewOfFile(const void* view);

// Files and devices.
WINIMPORT HANDLE STDCALL CreateFileA(const char* name, DWORD access, DWORD shareMode,
                                     SecurityAttributes* attributes, DWORD disposition,
                                     DWORD flagsAndAttributes, HANDLE templateFile);
WINIMPORT BOOL STDCALL WriteFile(HANDLE file, const void* buffer, DWORD bytes, DWORD* written,
                                 void* overlapped);
WINIMPORT BOOL STDCALL DeviceIoControl(HANDLE device, DWORD controlCode, void* in, DWORD inSize,
                                       void* out, DWORD outSize, DWORD* returned, void* overlapped);

// Memory.
WINIMPORT void* STDCALL VirtualAlloc(void* address, SIZE_T size, DWORD allocationType,
                                     DWORD protect);
WINIMPORT BOOL STDCALL VirtualFree(void* address, SIZE_T size, DWORD freeType);
WINIMPORT HANDLE STDCALL GlobalAlloc(UINT flags, SIZE_T bytes);
WINIMPORT HANDLE STDCALL GlobalReAlloc(HANDLE block, SIZE_T bytes, UINT flags);
WINIMPORT SIZE_T STDCALL GlobalSize(HANDLE block);
WINIMPORT HANDLE STDCALL GlobalFree(HANDLE block);

// The thread's system error code.
WINIMPORT void STDCALL SetLastError(DWORD code);
WINIMPORT DWORD STDCALL GetLastError();

}  // extern "C"
