// The table of every system service by library and name.
#include "os/imports.h"

#include <cstring>
#include <string>

#include "os/runtime.h"
#include "os/services.h"
#include "platform/win32_gdi.h"
#include "platform/win32_kernel.h"
#include "platform/win32_registry.h"
#include "platform/win32_window.h"

namespace {

// Builds a fixed table that pairs each library and function name with the address of the function
// standing in for it, and answers lookups against it. The macros turn one name into one SimImport
// row. simResolveImport first folds the requested library name through libraryName, then scans the
// rows for a match. simImports hands out the same table whole, so both functions give the same
// addresses. Nothing changes the table after it is built.
template <typename F>
void* address(F* function)
{
    // F is deduced from the argument, so one helper takes functions of every signature and calling
    // convention. The cast drops that type: whoever calls through the address must know the right
    // signature and convention.
    return reinterpret_cast<void*>(function);
}

// Fills the fields of SimImport in their declared order. KERNEL32(Sleep) becomes { "kernel32",
// "Sleep", address(&Sleep) }. The library name must be in lower case and without ".dll", because
// the search compares it with the form that libraryName returns.
#define KERNEL32(name)                                                                             \
    {                                                                                              \
        "kernel32", #name, address(&name)                                                          \
    }
#define USER32(name)                                                                               \
    {                                                                                              \
        "user32", #name, address(&name)                                                            \
    }
#define GDI32(name)                                                                                \
    {                                                                                              \
        "gdi32", #name, address(&name)                                                             \
    }
#define ADVAPI32(name)                                                                             \
    {                                                                                              \
        "advapi32", #name, address(&name)                                                          \
    }
// Takes the import name apart from the function, since the two differ in most rows: "sprintf"
// leads to simCrtSprintf. The name is a string here, so a spelling mistake in it compiles and
// shows up only as a failed lookup.
#define MSVCRT(name, standIn)                                                                      \
    {                                                                                              \
        "msvcrt", name, address(&standIn)                                                          \
    }

// The search takes the first match, so a second row with the same library and function would never
// be reached. Builds for other targets than i386 have just "_strupr" from msvcrt. A new service
// needs its row here before the loader can bind it.
const SimImport imports[] = {
    KERNEL32(GetVersionExA),
    KERNEL32(GetSystemInfo),
    KERNEL32(GetTickCount),
    KERNEL32(GetEnvironmentVariableA),
    KERNEL32(GetModuleHandleA),
    KERNEL32(GetModuleFileNameA),
    KERNEL32(GetCommandLineA),
    KERNEL32(GetCurrentThreadId),
    KERNEL32(GetCurrentProcessId),
    KERNEL32(GetCurrentProcess),
    KERNEL32(Sleep),
    KERNEL32(LoadLibraryA),
    KERNEL32(GetProcAddress),
    KERNEL32(FreeLibrary),
    KERNEL32(TlsAlloc),
    KERNEL32(TlsFree),
    KERNEL32(TlsGetValue),
    KERNEL32(TlsSetValue),
    KERNEL32(CreateMutexA),
    KERNEL32(ReleaseMutex),
    KERNEL32(CreateSemaphoreA),
    KERNEL32(OpenSemaphoreA),
    KERNEL32(ReleaseSemaphore),
    KERNEL32(WaitForSingleObject),
    KERNEL32(CloseHandle),
    KERNEL32(InitializeCriticalSection),
    KERNEL32(EnterCriticalSection),
    KERNEL32(LeaveCriticalSection),
    KERNEL32(DeleteCriticalSection),
    KERNEL32(InterlockedIncrement),
    KERNEL32(InterlockedDecrement),
    KERNEL32(CreateFileMappingA),
    KERNEL32(OpenFileMappingA),
    KERNEL32(MapViewOfFile),
    KERNEL32(UnmapViewOfFile),
    KERNEL32(CreateFileA),
    KERNEL32(WriteFile),
    KERNEL32(DeviceIoControl),
    KERNEL32(VirtualAlloc),
    KERNEL32(VirtualFree),
    KERNEL32(GlobalAlloc),
    KERNEL32(GlobalReAlloc),
    KERNEL32(GlobalSize),
    KERNEL32(GlobalFree),
    KERNEL32(SetLastError),
    KERNEL32(GetLastError),

    USER32(WindowFromDC),
    USER32(GetDC),
    USER32(ReleaseDC),
    USER32(GetClientRect),
    USER32(GetWindowPlacement),
    USER32(GetParent),
    USER32(GetWindowTextA),
    USER32(SetWindowsHookExA),
    USER32(CallNextHookEx),
    USER32(UnhookWindowsHookEx),

    GDI32(GetPixelFormat),
    GDI32(DescribePixelFormat),
    GDI32(SetPixelFormat),
    GDI32(ExtEscape),

    ADVAPI32(RegOpenKeyExA),
    ADVAPI32(RegQueryValueExA),
    ADVAPI32(RegCloseKey),

    MSVCRT("_strupr", _strupr),
#if defined(__i386__)
    MSVCRT("sprintf", simCrtSprintf),
    MSVCRT("vsprintf", simCrtVsprintf),
    MSVCRT("_snprintf", simCrtSnprintf),
    MSVCRT("strstr", simCrtStrstr),
    MSVCRT("strchr", simCrtStrchr),
    MSVCRT("strrchr", simCrtStrrchr),
    MSVCRT("strncmp", simCrtStrncmp),
    MSVCRT("strcmp", simCrtStrcmp),
    MSVCRT("strncat", simCrtStrncat),
    MSVCRT("strcat", simCrtStrcat),
    MSVCRT("strcpy", simCrtStrcpy),
    MSVCRT("strncpy", simCrtStrncpy),
    MSVCRT("strlen", simCrtStrlen),
    MSVCRT("tolower", simCrtTolower),
    MSVCRT("toupper", simCrtToupper),
    MSVCRT("memmove", simCrtMemmove),
    MSVCRT("memcpy", simCrtMemcpy),
    MSVCRT("memset", simCrtMemset),
    MSVCRT("memcmp", simCrtMemcmp),
    MSVCRT("atoi", simCrtAtoi),
    MSVCRT("abort", simCrtAbort),
    MSVCRT("exit", simCrtExit),
    MSVCRT("floor", simCrtFloor),
    MSVCRT("ceil", simCrtCeil),
    MSVCRT("sqrt", simCrtSqrt),
    MSVCRT("sin", simCrtSin),
    MSVCRT("cos", simCrtCos),
    MSVCRT("tan", simCrtTan),
    MSVCRT("atan", simCrtAtan),
    MSVCRT("atan2", simCrtAtan2),
    MSVCRT("exp", simCrtExp),
    MSVCRT("log", simCrtLog),
    MSVCRT("fabs", simCrtFabs),
    MSVCRT("fmod", simCrtFmod),
    MSVCRT("pow", simCrtPow),
    MSVCRT("_CIpow", simCrtCIpow),
#endif
};

#undef KERNEL32
#undef USER32
#undef GDI32
#undef ADVAPI32
#undef MSVCRT

// "KERNEL32.dll" -> "kernel32".
std::string libraryName(const char* dll)
{
    // Folding puts the name in lower case, which is how the table spells its libraries.
    std::string name = simFoldCase(dll);
    // The size test keeps the subtraction from wrapping on short names and leaves a bare ".dll" as
    // it is. "gdi32" has five characters, so its last four, "di32", are compared and the name
    // stays whole.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
        name.resize(name.size() - 4);
    return name;
}

}  // namespace

// Only the library name is folded; the function name must match exactly, so "sleep" does not find
// "Sleep". Both arguments must be valid strings, as they are read without a null test.
void* simResolveImport(const char* dll, const char* function)
{
    // Folded once before the loop, so that each row costs only comparisons.
    std::string library = libraryName(dll);
    for (const SimImport& entry : imports)
        if (library == entry.dll && std::strcmp(function, entry.function) == 0)
            return entry.address;
    // bindImports in the loader reports a null result by name and then refuses the image.
    return nullptr;
}

// The count is written without a test, so the pointer must not be null. The result points at the
// table itself, which lives as long as the program and must not be freed.
const SimImport* simImports(unsigned* count)
{
    *count = static_cast<unsigned>(std::size(imports));
    return imports;
}
