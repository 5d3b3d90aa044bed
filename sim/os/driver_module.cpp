// Loading the driver: the dynamic loader natively, the PE loader in the 32-bit tree.
#include "os/driver_module.h"

#include <cstdio>

#if QUIRNDAL_SIM32
#include "os/exception_frames.h"
#include "os/imports.h"
#include "os/loader.h"
#else
#include <dlfcn.h>
#endif

namespace {

#if defined(__i386__)
using EntryPoint = int(__attribute__((stdcall)) *)(void* module, unsigned reason, void* reserved);
#else
using EntryPoint = int (*)(void* module, unsigned reason, void* reserved);
#endif

// These numbers go to the entry point unchanged as its second argument, so they must keep the
// values that the entry point expects.
enum Reason : unsigned { ProcessDetach = 0, ProcessAttach = 1, ThreadAttach = 2, ThreadDetach = 3 };

// Filled by a load and set back to all nulls by an unload or a refused attach. A non-null handle
// is what marks a driver as loaded.
struct LoadedDriver {
    void* handle = nullptr;  // dlopen handle or the mapped image
    void* module = nullptr;  // what the entry point sees as its module handle
    EntryPoint entry = nullptr;
};

LoadedDriver loaded;
// A first load makes this 1 and its unload 2. A refused attach moves it twice, so nothing
// remembered from the failed load matches a later one.
unsigned generation = 0;

// The entry point's result is dropped here: only the process attach, which calls the entry
// directly, can refuse. Without a loaded driver this does nothing, so thread notices may come at
// any time.
void callEntry(unsigned reason)
{
    if (loaded.entry)
        loaded.entry(loaded.module, reason, nullptr);
}

}  // namespace

#if QUIRNDAL_SIM32

bool simLoadDriver(const char* path)
{
    if (loaded.handle) {
        std::fprintf(stderr, "driver: %s: a driver is already loaded\n", path);
        return false;
    }
    // The processor probe in the entry point already guards instructions with exception frames.
    simInstallExceptionFrames();
    PeImage* image = peLoad(path, simResolveImport);
    if (!image)
        return false;
    // The state is filled in before the entry point runs, so an export or module lookup made
    // during the attach already finds this driver.
    loaded.handle = image;
    ++generation;
    loaded.module = peImageBase(image);
    loaded.entry = reinterpret_cast<EntryPoint>(peEntryPoint(image));
    // An image without an entry point counts as loaded. With one, a zero result is the refusal.
    if (loaded.entry && !loaded.entry(loaded.module, ProcessAttach, nullptr)) {
        std::fprintf(stderr, "driver: %s: the entry point refused the process attach\n", path);
        peUnload(image);
        loaded = {};
        ++generation;
        return false;
    }
    return true;
}

void* simDriverExport(const char* name)
{
    return loaded.handle ? peExport(static_cast<PeImage*>(loaded.handle), name) : nullptr;
}

void simUnloadDriver()
{
    if (!loaded.handle)
        return;
    // The detach must come first: it runs code inside the image, which the next step releases.
    callEntry(ProcessDetach);
    peUnload(static_cast<PeImage*>(loaded.handle));
    loaded = {};
    ++generation;
}

#else

bool simLoadDriver(const char* path)
{
    if (loaded.handle) {
        std::fprintf(stderr, "driver: %s: a driver is already loaded\n", path);
        return false;
    }
    // RTLD_NOW: a system service the simulated machine lacks is reported here, by name, rather
    // than in the middle of a test.
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "driver: %s\n", dlerror());
        return false;
    }
    // Here the entry point is found by its export name and must exist, while the PE branch takes
    // it from the image and accepts none.
    void* entry = dlsym(handle, "DllInitialize");
    if (!entry) {
        std::fprintf(stderr, "driver: %s: no DllInitialize export\n", path);
        dlclose(handle);
        return false;
    }
    loaded.handle = handle;
    ++generation;
    loaded.module = handle;
    loaded.entry = reinterpret_cast<EntryPoint>(entry);
    if (!loaded.entry(loaded.module, ProcessAttach, nullptr)) {
        std::fprintf(stderr, "driver: %s: the entry point refused the process attach\n", path);
        dlclose(handle);
        // No process detach is sent after a refused attach; the state just returns to "nothing
        // loaded", so another load can be tried.
        loaded = {};
        ++generation;
        return false;
    }
    return true;
}

void* simDriverExport(const char* name)
{
    return loaded.handle ? dlsym(loaded.handle, name) : nullptr;
}

void simUnloadDriver()
{
    if (!loaded.handle)
        return;
    callEntry(ProcessDetach);
    dlclose(loaded.handle);
    loaded = {};
    ++generation;
}

#endif

void* simDriverModule() { return loaded.module; }

unsigned simDriverGeneration() { return generation; }

void simDriverThreadAttach() { callEntry(ThreadAttach); }

void simDriverThreadDetach() { callEntry(ThreadDetach); }
