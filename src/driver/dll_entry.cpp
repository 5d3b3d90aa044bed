// The library's entry point: process attach and detach, and the set-up of every thread that
// calls in. A thread is set up when it holds the null context in its GL slot and has its window
// message hook; threads that predate the library are set up on their first creation or
// make-current instead.
#include "driver/startup.h"

#include "context/context.h"
#include "driver/benchmark_switch.h"
#include "driver/boards.h"
#include "driver/byte_tables.h"
#include "driver/context_list.h"
#include "driver/error_log.h"
#include "driver/locks.h"
#include "driver/memory.h"
#include "hw/escape_trace.h"
#include "hw/hardware_interface.h"
#include "pipeline/sse_transforms.h"
#include "platform/current_context.h"
#include "state/matrix_math.h"

constinit HINSTANCE moduleHandle = nullptr;
constinit BOOL isWin9x = FALSE;
constinit BOOL ntBuildAbove1057 = FALSE;
constinit BOOL cpuHas3DNow = FALSE;
constinit BOOL cpuHasSSE = FALSE;
constinit BOOL benchmarkThreads = FALSE;
constinit DWORD contextTlsSlot = 0;
constinit DWORD hookTlsSlot = 0;
constinit uint32_t contextTlsOffset = 0;
constinit BOOL devicesInitialised = FALSE;
constinit HMODULE siblingModule = nullptr;
constinit ExtReInitialiseProc extReInitialiseProc = nullptr;
constinit uint32_t lastDisplayWidth = 0;
constinit uint32_t lastDisplayHeight = 0;
constinit uint32_t lastDisplayDepth = 0;

#if QUIRNDAL_IN_DLL
// The GL context field of the thread environment block on Windows NT.
constexpr uint32_t ntGLContextField = 0xBF0;
constinit uint32_t currentContextOffset = ntGLContextField;
#endif

namespace {

constexpr DWORD processDetach = 0;
constexpr DWORD processAttach = 1;
constexpr DWORD threadAttach = 2;
constexpr DWORD threadDetach = 3;

// The byte offset of thread-local slot n in the Windows 95/98 thread information block.
constexpr uint32_t tlsSlotArrayOffset = 0x88;

// Every installed hook, so that all of them can be removed before the library goes away: a hook
// left behind would run unloaded code and read freed board records.
struct HookEntry {
    HookEntry* next;
    DWORD threadId;
    HHOOK hook;
};
constinit HookEntry* installedHooks = nullptr;
constinit CriticalSection hookListLock = {};

bool rememberHook(DWORD threadId, HHOOK hook)
{
    auto* entry = static_cast<HookEntry*>(__wglAllocZero(sizeof(HookEntry)));
    if (entry == nullptr) {
        return false;
    }
    entry->threadId = threadId;
    entry->hook = hook;
    EnterCriticalSection(&hookListLock);
    entry->next = installedHooks;
    installedHooks = entry;
    LeaveCriticalSection(&hookListLock);
    return true;
}

// Removes the hook of one thread, or of every thread. The system also calls the process detach
// after a refused attach, which may have stopped before the list's lock was made: with no hook
// installed there is nothing to take the lock for.
void removeHooks(bool allThreads, DWORD threadId)
{
    if (installedHooks == nullptr) {
        return;
    }
    EnterCriticalSection(&hookListLock);
    HookEntry** link = &installedHooks;
    while (*link != nullptr) {
        HookEntry* entry = *link;
        if (allThreads || entry->threadId == threadId) {
            *link = entry->next;
            UnhookWindowsHookEx(entry->hook);
            __wglFree(entry);
        } else {
            link = &entry->next;
        }
    }
    LeaveCriticalSection(&hookListLock);
}

BOOL setUpThread(DWORD threadId)
{
    setCurrentContext(nullContextCtx);
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &__wglCallWndProcHook, moduleHandle, threadId);
    if (hook == nullptr) {
        __wglSystemError("OGL Initialisation", Reason::HookFailed);
        return FALSE;
    }
    // A hook that is not on the list could not be removed before the library goes away.
    if (!rememberHook(threadId, hook)) {
        UnhookWindowsHookEx(hook);
        __wglSystemError("OGL Initialisation", Reason::OutOfMemory);
        return FALSE;
    }
    TlsSetValue(hookTlsSlot, hook);
    return TRUE;
}

BOOL attachProcess(HINSTANCE module)
{
    moduleHandle = module;
    isWin9x = FALSE;
    ntBuildAbove1057 = FALSE;
    OsVersionInfo version = {};
    version.size = sizeof(OsVersionInfo);
    if (GetVersionExA(&version) == FALSE) {
        return FALSE;
    }
    if (version.platformId == VER_PLATFORM_WIN32_WINDOWS) {
        isWin9x = TRUE;
    } else if (version.buildNumber > 1057) {
        ntBuildAbove1057 = TRUE;
    }

    __glDetectCpuFeatures();
    __wglDetectBenchmarkThreads();

    globalMutex = CreateMutexA(nullptr, FALSE, nullptr);
    if (globalMutex == nullptr) {
        __wglSystemError("OGL Initislaisation", Reason::MutexCreateFailed);
        return FALSE;
    }
    InitializeCriticalSection(&shareCriticalSection);
    InitializeCriticalSection(&hookListLock);
    __wglInitContextListLock();
    __wglBuildByteTables();

    contextTlsSlot = TlsAlloc();
    hookTlsSlot = TlsAlloc();
    if (isWin9x) {
        contextTlsOffset = contextTlsSlot * 4 + tlsSlotArrayOffset;
#if QUIRNDAL_IN_DLL
        currentContextOffset = contextTlsOffset;
#endif
    }

    __glBuildRsqrtTable();
    if (__wglInitDevices() != TRUE || setUpThread(GetCurrentThreadId()) != TRUE) {
        // The library does not stay loaded: give back what start-up took.
        __wglFreeBoards();
        return FALSE;
    }
    return TRUE;
}

BOOL detachProcess()
{
    // The hooks go first: none may run once the records below are freed.
    removeHooks(true, 0);
    if (isWin9x && siblingModule != nullptr) {
        FreeLibrary(siblingModule);
        siblingModule = nullptr;
        extReInitialiseProc = nullptr;
    }
    __wglFreeBoards();
    __wglLock();
    __ZTraceClose();
    __wglUnlock();
    return TRUE;
}

}  // namespace

void __wglDetectBenchmarkThreads()
{
    char path[513] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, 512);
    if (length > 512) {
        length = 512;
    }
    path[length] = '\0';
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\' || *p == ':') {
            name = p + 1;
        }
    }
    char lowered[513] = {};
    for (int i = 0; name[i] != '\0'; ++i) {
        lowered[i] = static_cast<char>(tolower(static_cast<unsigned char>(name[i])));
    }
    if (!__wglIsBenchmarkExe(lowered)) {
        return;
    }
    SystemInfo system = {};
    GetSystemInfo(&system);
    const char* commandLine = GetCommandLineA();
    if (system.numberOfProcessors < 2 || commandLine == nullptr) {
        return;
    }
    benchmarkThreads =
        benchmarkThreadsFromCommandLine(commandLine, benchmarkThreads != FALSE) ? TRUE : FALSE;
}

BOOL __wglInitDevices()
{
    __wglLock();
    if (devicesInitialised) {
        __wglUnlock();
        return TRUE;
    }
    __ZTraceOpen();
    if (__wglBuildHardwareInterface() == FALSE) {
        __wglUnlock();
        return FALSE;
    }
    if (!__wglAllocAndQueryBoards()) {
        __wglUnlock();
        return FALSE;
    }
    __wglInitNullContext();
    __glInitSSEConstants();
    devicesInitialised = TRUE;
    __wglUnlock();
    return TRUE;
}

BOOL __wglInitThread(DWORD threadId) { return setUpThread(threadId); }

extern "C" BOOL STDCALL DllInitialize(HINSTANCE module, DWORD reason, void*)
{
    switch (reason) {
    case processAttach:
        return attachProcess(module);
    case processDetach:
        return detachProcess();
    case threadAttach:
        return setUpThread(GetCurrentThreadId());
    case threadDetach:
        // The thread's hook goes with the thread; removing it here keeps the list of hooks short.
        removeHooks(false, GetCurrentThreadId());
        return TRUE;
    default:
        return TRUE;
    }
}
