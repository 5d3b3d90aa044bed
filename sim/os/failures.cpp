// Failure injection and the call counts behind it.
#include "os/failures.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "os/services.h"

namespace {

constexpr std::size_t serviceCount = static_cast<std::size_t>(SimService::Count);

// The lock guards all three members. Both arrays are indexed by the service's enum value.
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

// Matched to SimService by position, so a new service needs its name at the same place in this
// list. The assertion below compares only the number of entries, not their order.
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

// Has a lock of its own, apart from the failure state's. The atomic flag lets calls skip that lock
// while no hook is set.
struct CallHook {
    std::mutex lock;
    std::atomic<bool> armed = false;
    SimService service = SimService::Count;
    std::function<void()> body;
};

CallHook& callHook()
{
    static CallHook hook;
    return hook;
}

// The body runs outside every lock of the failure state, so that it may call services itself.
void runCallHook(SimService service)
{
    CallHook& hook = callHook();
    if (!hook.armed.load(std::memory_order_acquire))
        return;
    std::function<void()> body;
    {
        std::lock_guard guard(hook.lock);
        // Looked at again under the lock, because another thread may have taken the hook since the
        // first look. A call of a different service leaves it armed for the right one.
        if (!hook.armed.load(std::memory_order_relaxed) || hook.service != service)
            return;
        // Taking the body out and disarming under one lock makes it run once. By the time it runs
        // the lock is free, so the body may arm the next hook.
        body = std::move(hook.body);
        hook.body = nullptr;
        hook.armed.store(false, std::memory_order_release);
    }
    if (body)
        body();
}

}  // namespace

void simResetFailures(const MachineConfig& config)
{
    FailureState& s = state();
    std::lock_guard guard(s.lock);
    s.rules = config.failures;
    s.calls.fill(0);
    s.failed.fill(0);
    // The hook's lock is taken inside the state's lock. Nothing here takes them the other way
    // round, as runCallHook lets go of its lock before the state is touched; keep that order.
    CallHook& hook = callHook();
    std::lock_guard hookGuard(hook.lock);
    hook.armed.store(false, std::memory_order_release);
    hook.body = nullptr;
}

void simBeforeNextCall(SimService service, std::function<void()> body)
{
    CallHook& hook = callHook();
    std::lock_guard guard(hook.lock);
    // Only one hook exists at a time: arming a second replaces one that has not run yet, even for
    // another service.
    hook.service = service;
    hook.body = std::move(body);
    hook.armed.store(true, std::memory_order_release);
}

// Rules store absolute call numbers. After 3 calls, nth = 2 is stored as 5, so the next call
// passes and the one after it fails.
void simFailCall(SimService service, unsigned nth, unsigned count)
{
    FailureState& s = state();
    std::lock_guard guard(s.lock);
    // The rule counts from now: nth is relative to the calls already made.
    s.rules.push_back({service, s.calls[indexOf(service)] + nth, count});
}

void simFailAlways(SimService service) { simFailCall(service, 1, 0); }

// Drops the rules only; the call counts and an armed hook stay.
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
    runCallHook(service);
    FailureState& s = state();
    std::lock_guard guard(s.lock);
    // Raised before the rules are checked, so the first call is number 1 and failed calls are
    // counted too.
    unsigned call = ++s.calls[indexOf(service)];
    for (const FailureRule& rule : s.rules) {
        if (rule.service != service || call < rule.nth)
            continue;
        // With nth = 3 and count = 2, calls 3 and 4 fail and call 5 passes, since 5 < 3 + 2 is
        // false. Returning at the first match counts a call once even when several rules cover it.
        if (rule.count == 0 || call < rule.nth + rule.count) {
            ++s.failed[indexOf(service)];
            return true;
        }
    }
    return false;
}
