// Layer planes and the swap of layer buffers: the driver serves them all.
#include "client/client.h"

extern "C" {

// Forwards the layer-plane calls to the matching driver exports, passing arguments and results
// through unchanged. Each function fetches its pointer through simDrv at call time, so a driver
// loaded later is picked up, and returns FALSE or 0 when that export is absent.
BOOL STDCALL wglDescribeLayerPlane(HDC dc, int pixelFormat, int layerPlane, UINT bytes,
                                   LAYERPLANEDESCRIPTOR* description)
{
    // The pointer is copied once, so the null test and the call use the same value even if the
    // table is refilled in between.
    const auto describe = simDrv().describeLayerPlane;
    return describe != nullptr ? describe(dc, pixelFormat, layerPlane, bytes, description) : FALSE;
}

int STDCALL wglSetLayerPaletteEntries(HDC dc, int layerPlane, int first, int count,
                                      const COLORREF* colours)
{
    const auto set = simDrv().setLayerPaletteEntries;
    return set != nullptr ? set(dc, layerPlane, first, count, colours) : 0;
}

int STDCALL wglGetLayerPaletteEntries(HDC dc, int layerPlane, int first, int count,
                                      COLORREF* colours)
{
    const auto get = simDrv().getLayerPaletteEntries;
    return get != nullptr ? get(dc, layerPlane, first, count, colours) : 0;
}

BOOL STDCALL wglRealizeLayerPalette(HDC dc, int layerPlane, BOOL realize)
{
    const auto realizePalette = simDrv().realizeLayerPalette;
    return realizePalette != nullptr ? realizePalette(dc, layerPlane, realize) : FALSE;
}

BOOL STDCALL wglSwapLayerBuffers(HDC dc, UINT planes)
{
    const auto swap = simDrv().swapLayerBuffers;
    // The plane mask is not examined here; the driver interprets it.
    return swap != nullptr ? swap(dc, planes) : FALSE;
}

}  // extern "C"
