// Failure injection and the live-resource counts that let a test see a leak.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "os/failures.h"
#include "os/leaks.h"
#include "os/machine.h"
#include "platform/win32_kernel.h"
#include "platform/win32_registry.h"

namespace {

// Checks how the simulated Win32 layer injects failures and counts live resources. A rule names a
// service and picks calls by number, counted from when the rule is made; the picked call gives its
// usual Win32 failure result, and the tests then compare snapshots from simLiveResources to see
// what was kept or released. Rules, call counts and the bad-release count are the simulation's
// state and not a test's, so SetUp configures a default machine before each test and the absolute
// counts expected below rest on that.
class Faults : public testing::Test {
protected:
    void SetUp() override { simConfigureMachine(MachineConfig{}); }
};

TEST_F(Faults, TheNthAllocationFailsAndOnlyIt)
{
    // The number runs over the allocation services together: the GlobalAlloc and VirtualAlloc
    // below are calls 1 and 2, so call 3 fails and call 4 succeeds again.
    simFailCall(SimService::Allocation, 3);
    void* a = GlobalAlloc(GPTR, 16);
    void* b = VirtualAlloc(nullptr, 100, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    // Cleared so that the code read after the failing call must have been set by that call.
    SetLastError(0);
    void* c = GlobalAlloc(GMEM_FIXED, 16);
    DWORD error = GetLastError();
    void* d = GlobalAlloc(GMEM_FIXED, 16);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(error, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_NE(d, nullptr);
    EXPECT_EQ(simCallCount(SimService::Allocation), 4u);
    // One call counts both for its own service and for the allocation group: three GlobalAlloc
    // calls and one VirtualAlloc make the 4 above, the failed one included.
    EXPECT_EQ(simCallCount(SimService::GlobalAlloc), 3u);
    EXPECT_EQ(simFailedCallCount(SimService::Allocation), 1u);
    GlobalFree(a);
    GlobalFree(d);
    VirtualFree(b, 0, MEM_RELEASE);
}

TEST_F(Faults, RulesCountFromWhenTheyAreMadeAndCanCoverARun)
{
    // Made before the rule, so it uses up no number. The rule's (2, 2) is a start and a length:
    // calls 2 and 3 from here on fail, which are made[1] and made[2].
    HANDLE first = CreateMutexA(nullptr, FALSE, nullptr);
    simFailCall(SimService::CreateMutex, 2, 2);
    HANDLE made[4];
    for (HANDLE& m : made)
        m = CreateMutexA(nullptr, FALSE, nullptr);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(made[0], nullptr);
    EXPECT_EQ(made[1], nullptr);
    EXPECT_EQ(made[2], nullptr);
    EXPECT_NE(made[3], nullptr);
    CloseHandle(first);
    CloseHandle(made[0]);
    CloseHandle(made[3]);
}

TEST_F(Faults, ConfiguredRulesAndFailAlways)
{
    MachineConfig config;
    // A configured rule is in force at once: start 1, length 1 fails the first GetVersionExA and
    // lets the second through.
    config.failures.push_back({SimService::GetVersionEx, 1, 1});
    simConfigureMachine(config);
    OsVersionInfo info{};
    info.size = sizeof info;
    EXPECT_FALSE(GetVersionExA(&info));
    EXPECT_TRUE(GetVersionExA(&info));

    simFailAlways(SimService::TlsAlloc);
    EXPECT_EQ(TlsAlloc(), TLS_OUT_OF_INDEXES);
    EXPECT_EQ(TlsAlloc(), TLS_OUT_OF_INDEXES);
    // The rule above has no last call, so without this the next TlsAlloc would fail too.
    simClearFailures();
    DWORD slot = TlsAlloc();
    EXPECT_NE(slot, TLS_OUT_OF_INDEXES);
    TlsFree(slot);
}

TEST_F(Faults, LiveCountsFollowEveryKindOfResource)
{
    // A baseline to compare with, so that resources already live before the test do not matter.
    const SimResourceCounts before = simLiveResources();
    void* block = GlobalAlloc(GMEM_FIXED, 40);
    void* pages = VirtualAlloc(nullptr, 5000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    HANDLE section =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192, nullptr);
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0);
    DWORD slot = TlsAlloc();

    SimResourceCounts during = simLiveResources();
    EXPECT_EQ(during.heapBlocks, before.heapBlocks + 1);
    // Bytes are counted as requested, 40, with no rounding.
    EXPECT_EQ(during.heapBytes, before.heapBytes + 40);
    EXPECT_EQ(during.pageBlocks, before.pageBlocks + 1);
    // The section is the one handle made here. Its view is counted apart, since the two are
    // released separately.
    EXPECT_EQ(during.handles, before.handles + 1);
    EXPECT_EQ(during.views, before.views + 1);
    EXPECT_EQ(during.tlsSlots, before.tlsSlots + 1);

    // A view keeps its section's memory after the last handle is closed.
    CloseHandle(section);
    // The last byte of the 8192; the write would fault if closing the handle had taken the memory
    // away.
    static_cast<char*>(view)[8191] = 1;
    UnmapViewOfFile(view);
    VirtualFree(pages, 0, MEM_RELEASE);
    GlobalFree(block);
    TlsFree(slot);
    EXPECT_EQ(simLiveResources(), before);
    EXPECT_EQ(simBadReleases(), 0u);
}

TEST_F(Faults, ReleasingWhatIsNotLiveIsCounted)
{
    void* block = GlobalAlloc(GMEM_FIXED, 8);
    GlobalFree(block);
    EXPECT_EQ(GlobalFree(block), block);  // the second free fails
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    CloseHandle(mutex);
    EXPECT_FALSE(CloseHandle(mutex));
    int local = 0;
    EXPECT_FALSE(UnmapViewOfFile(&local));
    // One each for the second GlobalFree, the second CloseHandle and the unmapping of an address
    // that is no view.
    EXPECT_EQ(simBadReleases(), 3u);
}

// A release that fails leaves what it was given live, as on Windows, so a driver that ignores the
// failure shows a leak; the same release made again succeeds.
TEST_F(Faults, AFailedReleaseKeepsTheResourceLive)
{
    void* block = GlobalAlloc(GMEM_FIXED, 24);
    void* pages = VirtualAlloc(nullptr, 100, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    HANDLE section =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNtOptionKey, 0, KEY_READ, &key), 0);
    // Closed before the snapshot, so live holds the view without its section handle.
    CloseHandle(section);
    const SimResourceCounts live = simLiveResources();

    // Pairs the service to fail with a call that returns true on success. The APIs report success
    // differently (GlobalFree by null, RegCloseKey by 0, the others by nonzero), so each lambda
    // reduces its own to a bool.
    struct Release {
        SimService service;
        std::function<bool()> release;
    };
    const Release releases[] = {
        {SimService::GlobalFree, [&] { return GlobalFree(block) == nullptr; }},
        {SimService::VirtualFree, [&] { return VirtualFree(pages, 0, MEM_RELEASE) != FALSE; }},
        {SimService::UnmapViewOfFile, [&] { return UnmapViewOfFile(view) != FALSE; }},
        {SimService::RegCloseKey, [&] { return RegCloseKey(key) == 0; }},
    };
    for (const Release& r : releases) {
        SCOPED_TRACE(simServiceName(r.service));
        // The rule is used up by the release right after it, which is why the second loop can
        // release the same resources for real.
        simFailCall(r.service);
        EXPECT_FALSE(r.release());
        EXPECT_EQ(simLiveResources(), live);
    }
    EXPECT_EQ(GlobalSize(block), 24u);
    simFailCall(SimService::GlobalSize);
    // An injected failure answers 0, the same as for a block that is gone, though this one is
    // still live.
    EXPECT_EQ(GlobalSize(block), 0u);

    for (const Release& r : releases)
        EXPECT_TRUE(r.release()) << simServiceName(r.service);
    EXPECT_EQ(simLiveResources().heapBlocks, live.heapBlocks - 1);
    EXPECT_EQ(simLiveResources().pageBlocks, live.pageBlocks - 1);
    EXPECT_EQ(simLiveResources().views, live.views - 1);
    EXPECT_EQ(simLiveResources().registryKeys, live.registryKeys - 1);
    // Refusing a live resource because of a rule is not a bad release.
    EXPECT_EQ(simBadReleases(), 0u);
}

TEST_F(Faults, HeapBlocksAreAlignedSizedAndZeroedOnlyWhenAsked)
{
    auto* zeroed = static_cast<unsigned char*>(GlobalAlloc(GPTR, 13));
    auto* fixed = static_cast<unsigned char*>(GlobalAlloc(GMEM_FIXED, 13));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(zeroed) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(fixed) % 8, 0u);
    // 13 is no multiple of the alignment, so this shows that the requested size is kept and not a
    // rounded one.
    EXPECT_EQ(GlobalSize(zeroed), 13u);
    unsigned char zeros[13] = {};
    EXPECT_EQ(std::memcmp(zeroed, zeros, 13), 0);
    // Memory not asked to be zeroed must not come back all zero, which would hide a caller that
    // relies on it.
    EXPECT_NE(std::memcmp(fixed, zeros, 13), 0);
    GlobalFree(zeroed);
    GlobalFree(fixed);
}

TEST_F(Faults, ReAllocMovesKeepsTheBytesOrFailsLeavingTheBlock)
{
    auto* block = static_cast<char*>(GlobalAlloc(GPTR, 8));
    std::memcpy(block, "abcdefg", 8);
    // GMEM_MOVEABLE lets the block change address, and the test demands that it does, so a stale
    // pointer cannot go on working by luck. GMEM_ZEROINIT clears the added bytes 8 to 31.
    auto* grown = static_cast<char*>(GlobalReAlloc(block, 32, GMEM_MOVEABLE | GMEM_ZEROINIT));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, block);
    EXPECT_STREQ(grown, "abcdefg");
    EXPECT_EQ(grown[31], 0);
    EXPECT_EQ(GlobalSize(grown), 32u);
    EXPECT_EQ(GlobalSize(block), 0u);  // the old block is gone

    // A fixed block cannot grow where it is.
    EXPECT_EQ(GlobalReAlloc(grown, 64, 0), nullptr);
    // The next call has the flag that permits a move, so its null comes from the rule. After
    // either refusal the caller still owns grown, with its size and bytes intact.
    simFailCall(SimService::GlobalReAlloc);
    EXPECT_EQ(GlobalReAlloc(grown, 64, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(grown), 32u);
    EXPECT_STREQ(grown, "abcdefg");
    GlobalFree(grown);
    EXPECT_EQ(simBadReleases(), 0u);
}

}  // namespace
