// Failure injection and the call counts behind it.
#include "os/failures.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "os/services.h"

namespace {

constexpr std::size_t serviceCount = static_cast<std::size_t>(SimService::Count);

struct FailureState {
    std::mutex lock;
    std::vector<FailureRule> rules;
    std::array<unsigned, serviceCount> calls{};
    std::array<unsigned, serviceCount> failed{};
};

FailureState& state()
{
    static FailureState s;
    return s;
}

constexpr const char* serviceNames[] = {
    "Allocation",          "GlobalAlloc",
    "GlobalReAlloc",       "VirtualAlloc",
    "GlobalFree",          "GlobalSize",
    "VirtualFree",         "GetVersionEx",
    "GetModuleFileName",   "GetModuleHandle",
    "LoadLibrary",         "FreeLibrary",
    "GetProcAddress",      "TlsAlloc",
    "TlsSetValue",         "CreateMutex",
    "WaitForSingleObject", "ReleaseMutex",
    "CreateSemaphore",     "OpenSemaphore",
    "ReleaseSemaphore",    "CreateFileMapping",
    "OpenFileMapping",     "MapViewOfFile",
    "UnmapViewOfFile",     "CreateFile",
    "WriteFile",           "CloseHandle",
    "DeviceIoControl",     "RegOpenKey",
    "RegQueryValue",       "RegCloseKey",
    "WindowFromDC",        "GetDC",
    "ReleaseDC",           "GetClientRect",
    "GetWindowPlacement",  "GetWindowText",
    "SetWindowsHook",      "UnhookWindowsHook",
    "GetPixelFormat",      "DescribePixelFormat",
    "ExtEscape",
};
static_assert(std::size(serviceNames) == serviceCount);

std::size_t indexOf(SimService service) { return static_cast<std::size_t>(service); }

}  // namespace

void simResetFailures(const MachineConfig& config)
{
    FailureState& s = state();
    std::lock_guard guard(s.lock);
    s.rules = config.failures;
    s.calls.fill(0);
    s.failed.fill(0);
}

void simFailCall(SimService service, unsigned nth, unsigned count)
{
    FailureState& s = state();
    std::lock_guard guard(s.lock);
    // The rule counts from now: nth is relative to the calls already made.
    s.rules.push_back({service, s.calls[indexOf(service)] + nth, count});
}

void simFailAlways(SimService service) { simFailCall(service, 1, 0); }

void simClearFailures()
{
    FailureState& s = state();
    std::lock_guard guard(s.lock);
    s.rules.clear();
}

unsigned simCallCount(SimService service)
{
    FailureState& s = state();
    std::lock_guard guard(s.lock);
    return s.calls[indexOf(service)];
}

unsigned simFailedCallCount(SimService service)
{
    FailureState& s = state();
    std::lock_guard guard(s.lock);
    return s.failed[indexOf(service)];
}

const char* simServiceName(SimService service)
{
    return indexOf(service) < serviceCount ? serviceNames[indexOf(service)] : "?";
}

bool simCallFails(SimService service)
{
    FailureState& s = state();
    std::lock_guard guard(s.lock);
    unsigned call = ++s.calls[indexOf(service)];
    for (const FailureRule& rule : s.rules) {
        if (rule.service != service || call < rule.nth)
            continue;
        if (rule.count == 0 || call < rule.nth + rule.count) {
            ++s.failed[indexOf(service)];
            return true;
        }
    }
    return false;
}
