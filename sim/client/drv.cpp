// Finds the driver's exports by their plain names, again whenever a driver was loaded or unloaded.
#include "client/drv.h"

#include <mutex>

#include "os/driver_module.h"

namespace {

// Keeps one table of driver entry points, shared by all threads, and returns a reference to it.
// Each call compares the loader's generation count with the one the table was filled for; when
// they differ, every name is resolved again through find, which casts the untyped export to the
// slot's own pointer type.
template <typename Procedure>
void find(Procedure& slot, const char* name)
{
    slot = reinterpret_cast<Procedure>(simDriverExport(name));
}

}  // namespace

const DrvExports& simDrv()
{
    static std::mutex guard;
    static DrvExports exports = {};
    // While the loader's count is still 0 the table stays all null. A change to 1 causes one
    // refill, and later calls that still see 1 skip the lookups.
    static unsigned generation = 0;
    std::lock_guard<std::mutex> hold(guard);
    if (simDriverGeneration() != generation) {
        generation = simDriverGeneration();
        // Every slot is assigned, even when the lookup yields null, so no pointer into an earlier
        // driver survives a refill.
        find(exports.validateVersion, "DrvValidateVersion");
        find(exports.setCallbackProcs, "DrvSetCallbackProcs");
        find(exports.createContext, "DrvCreateContext");
        find(exports.createLayerContext, "DrvCreateLayerContext");
        find(exports.setContext, "DrvSetContext");
        find(exports.releaseContext, "DrvReleaseContext");
        find(exports.deleteContext, "DrvDeleteContext");
        find(exports.shareLists, "DrvShareLists");
        find(exports.copyContext, "DrvCopyContext");
        find(exports.getProcAddress, "DrvGetProcAddress");
        find(exports.describeLayerPlane, "DrvDescribeLayerPlane");
        find(exports.setLayerPaletteEntries, "DrvSetLayerPaletteEntries");
        find(exports.getLayerPaletteEntries, "DrvGetLayerPaletteEntries");
        find(exports.realizeLayerPalette, "DrvRealizeLayerPalette");
        find(exports.swapLayerBuffers, "DrvSwapLayerBuffers");
        find(exports.describePixelFormat, "DrvDescribePixelFormat");
        find(exports.setPixelFormat, "DrvSetPixelFormat");
        find(exports.swapBuffers, "DrvSwapBuffers");
    }
    return exports;
}
