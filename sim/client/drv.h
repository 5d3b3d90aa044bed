// The driver's exports as the client library calls them, looked up by name in the loaded driver.
// Tests use the same table to reach an export directly, with arguments no application would pass.
#pragma once

#include "gl/proc_table.h"
#include "platform/win32_gdi.h"
#include "platform/win32_types.h"

// The driver's name for a context: a small counter, not a pointer.
using DriverContextHandle = ULONG_PTR;

struct DrvExports {
    BOOL(STDCALL* validateVersion)(DWORD version);
    void(STDCALL* setCallbackProcs)(int count, void(STDCALL** procedures)());
    DriverContextHandle(STDCALL* createContext)(HDC dc);
    DriverContextHandle(STDCALL* createLayerContext)(HDC dc, int layerPlane);
    const ClientProcTable*(STDCALL* setContext)(HDC dc, DriverContextHandle context,
                                                SetProcTableCallback callback);
    BOOL(STDCALL* releaseContext)(DriverContextHandle context);
    BOOL(STDCALL* deleteContext)(DriverContextHandle context);
    BOOL(STDCALL* shareLists)(DriverContextHandle first, DriverContextHandle second);
    BOOL(STDCALL* copyContext)
    (DriverContextHandle source, DriverContextHandle destination, UINT mask);
    void(STDCALL*(STDCALL* getProcAddress)(const char* name))();
    BOOL(STDCALL* describeLayerPlane)
    (HDC dc, int pixelFormat, int layerPlane, UINT bytes, LAYERPLANEDESCRIPTOR* description);
    int(STDCALL* setLayerPaletteEntries)(HDC dc, int layerPlane, int first, int count,
                                         const COLORREF* colours);
    int(STDCALL* getLayerPaletteEntries)(HDC dc, int layerPlane, int first, int count,
                                         COLORREF* colours);
    BOOL(STDCALL* realizeLayerPalette)(HDC dc, int layerPlane, BOOL realize);
    BOOL(STDCALL* swapLayerBuffers)(HDC dc, UINT planes);
    LONG(STDCALL* describePixelFormat)
    (HDC dc, LONG pixelFormat, DWORD bytes, PIXELFORMATDESCRIPTOR* description);
    BOOL(STDCALL* setPixelFormat)(HDC dc, LONG pixelFormat);
    BOOL(STDCALL* swapBuffers)(HDC dc);
};

// The exports of the driver loaded now, each null when the driver lacks it (or none is loaded).
// Looked up again whenever another driver module has been loaded.
const DrvExports& simDrv();
