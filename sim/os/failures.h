// Failure injection: any system service that can fail on Windows can be made to fail here, on a
// chosen call or from a chosen call on. Calls are counted from the last machine configuration.
#pragma once

#include <cstdint>
#include <functional>

enum class SimService : std::uint8_t {
    // Memory. Allocation counts every call that asks the heap or the page allocator for memory:
    // GlobalAlloc, a GlobalReAlloc that grows or moves, VirtualAlloc.
    Allocation,
    GlobalAlloc,
    GlobalReAlloc,
    VirtualAlloc,
    // Releases and queries of memory: a failed release leaves the block live, as on Windows.
    GlobalFree,
    GlobalSize,
    VirtualFree,
    // Version, process and libraries.
    GetVersionEx,
    GetModuleFileName,
    GetModuleHandle,
    LoadLibrary,
    FreeLibrary,
    GetProcAddress,
    // Thread-local storage.
    TlsAlloc,
    TlsSetValue,
    // Synchronisation.
    CreateMutex,
    WaitForSingleObject,
    ReleaseMutex,
    CreateSemaphore,
    OpenSemaphore,
    ReleaseSemaphore,
    // Sections, files and devices.
    CreateFileMapping,
    OpenFileMapping,
    MapViewOfFile,
    UnmapViewOfFile,
    CreateFile,
    WriteFile,
    CloseHandle,
    DeviceIoControl,
    // Registry.
    RegOpenKey,
    RegQueryValue,
    RegCloseKey,
    // Windows and hooks.
    WindowFromDC,
    GetDC,
    ReleaseDC,
    GetClientRect,
    GetWindowPlacement,
    GetWindowText,
    SetWindowsHook,
    UnhookWindowsHook,
    // Pixel formats and escapes.
    GetPixelFormat,
    DescribePixelFormat,
    ExtEscape,
    Count
};

// Calls nth .. nth + count - 1 of the service (1 = the next call) fail; count 0: every call from
// the nth on. Rules add up; a call fails when any rule covers it.
struct FailureRule {
    SimService service;
    unsigned nth = 1;
    unsigned count = 1;
};

void simFailCall(SimService service, unsigned nth = 1, unsigned count = 1);
void simFailAlways(SimService service);
void simClearFailures();

// Calls of the service since the last configuration, failed ones included.
unsigned simCallCount(SimService service);

// How many calls were made to fail since the last configuration.
unsigned simFailedCallCount(SimService service);

const char* simServiceName(SimService service);

// Runs the body once, on the next thread that calls the service, before the call does anything
// else: a test puts work of its own inside a service call, such as a second thread's race for
// the same file. A new configuration disarms it.
void simBeforeNextCall(SimService service, std::function<void()> body);
