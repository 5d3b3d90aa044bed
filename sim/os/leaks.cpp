// The live-resource counts of all services, and the count of bad releases.
#include "os/leaks.h"

#include <atomic>

#include "os/services.h"

namespace {

// Gathers the live counts that the services keep themselves into one snapshot; the only state held
// here is the bad-release counter, which resets separately from them.
std::atomic<unsigned> badReleases{0};

}  // namespace

void simNoteBadRelease() { ++badReleases; }

unsigned simBadReleases() { return badReleases; }

void simResetLeakCounts() { badReleases = 0; }

SimResourceCounts simLiveResources()
{
    SimResourceCounts counts;
    // One call gives both heap figures: blocks as its result, bytes through the pointer.
    counts.heapBlocks = simLiveHeapBlocks(&counts.heapBytes);
    counts.pageBlocks = simLivePageBlocks();
    counts.handles = simLiveHandles();
    counts.views = simLiveViews();
    counts.registryKeys = simLiveRegistryKeys();
    counts.hooks = simLiveHooks();
    counts.deviceContexts = simLiveDeviceContexts();
    counts.libraries = simLiveLibraries();
    counts.tlsSlots = simLiveTlsSlots();
    return counts;
}
