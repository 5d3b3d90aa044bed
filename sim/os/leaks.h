// Live resources of the simulated machine, so that a test can tell a leak: take the counts before
// and after the work and compare. Objects that the driver keeps for the life of the process (its
// mutex, its thread slots) stay in the counts.
#pragma once

#include <cstddef>

struct SimResourceCounts {
    unsigned heapBlocks = 0;    // GlobalAlloc blocks not freed
    std::size_t heapBytes = 0;  // their sizes
    unsigned pageBlocks = 0;    // VirtualAlloc regions not freed
    unsigned handles = 0;  // open kernel handles: mutexes, semaphores, sections, files, devices
    unsigned views = 0;    // mapped views of sections
    unsigned registryKeys = 0;    // open registry keys
    unsigned hooks = 0;           // installed window-message hooks
    unsigned deviceContexts = 0;  // GetDC results not released
    unsigned libraries = 0;       // LoadLibraryA references not freed
    unsigned tlsSlots = 0;        // allocated thread-local-storage indexes

    bool operator==(const SimResourceCounts&) const = default;
};

SimResourceCounts simLiveResources();

// Releases of things that were not live: freeing an unknown or freed block, closing a handle that
// is not open, unmapping what is not a view, releasing a mutex the thread does not own. Each is a
// fault of the caller; the count only grows until the next configuration.
unsigned simBadReleases();
