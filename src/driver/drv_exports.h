// The client library's calls into the driver beyond the context life cycle: sharing and copying,
// layer planes, swaps, pixel formats, extension lookup, version check and callbacks. Exported by
// their plain names.
#pragma once

#include <cstdint>

#include "driver/context_life.h"
#include "driver/extension_table.h"
#include "platform/abi.h"
#include "platform/win32.h"

// A context as the client library names it.
using DrvHandle = uintptr_t;

QUIRNDAL_EXPORT BOOL STDCALL DrvShareLists(DrvHandle first, DrvHandle second);
QUIRNDAL_EXPORT BOOL STDCALL DrvCopyContext(DrvHandle source, DrvHandle destination, UINT mask);

QUIRNDAL_EXPORT BOOL STDCALL DrvDescribeLayerPlane(HDC dc, int pixelFormat, int layerPlane,
                                                   UINT bytes, void* description);
QUIRNDAL_EXPORT int STDCALL DrvSetLayerPaletteEntries(HDC dc, int layerPlane, int start, int count,
                                                      const COLORREF* colors);
QUIRNDAL_EXPORT int STDCALL DrvGetLayerPaletteEntries(HDC dc, int layerPlane, int start, int count,
                                                      COLORREF* colors);
QUIRNDAL_EXPORT BOOL STDCALL DrvRealizeLayerPalette(HDC dc, int layerPlane, BOOL realize);
QUIRNDAL_EXPORT BOOL STDCALL DrvSwapLayerBuffers(HDC dc, UINT planes);

QUIRNDAL_EXPORT int STDCALL DrvDescribePixelFormat(HDC dc, int pixelFormat, UINT bytes,
                                                   void* descriptor);
QUIRNDAL_EXPORT BOOL STDCALL DrvSetPixelFormat(HDC dc, int pixelFormat);
QUIRNDAL_EXPORT BOOL STDCALL DrvSwapBuffers(HDC dc);

QUIRNDAL_EXPORT ExtensionProc STDCALL DrvGetProcAddress(const char* name);
QUIRNDAL_EXPORT BOOL STDCALL DrvValidateVersion(DWORD version);
QUIRNDAL_EXPORT void STDCALL DrvSetCallbackProcs(int count, void** procedures);
