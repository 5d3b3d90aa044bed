// Layer planes, swaps and pixel formats: thin calls into the hardware interface table, or on
// Windows 95/98 into the sibling library, which serves pixel formats and swaps there. The
// palette slots take the caller's arguments by position.
#include "driver/drv_exports.h"

#include "platform/win32_runtime.h"

#include "context/context.h"
#include "driver/error_log.h"
#include "driver/startup.h"
#include "hw/escape_packets.h"
#include "hw/hardware_interface.h"
#include "platform/current_context.h"

BOOL STDCALL DrvDescribeLayerPlane(HDC dc, int pixelFormat, int layerPlane, UINT bytes,
                                   void* description)
{
    if (bytes != kLayerPlaneDescriptorBytes)
        return FALSE;
    uint8_t reply[kLayerPlaneDescriptorBytes] = {};
    BOOL result = hardwareInterfaceTable.describeLayerPlane(dc, pixelFormat, layerPlane, reply);
    if (result)
        memcpy(description, reply, sizeof(reply));
    return result;
}

int STDCALL DrvSetLayerPaletteEntries(HDC dc, int layerPlane, int start, int count,
                                      const COLORREF* colors)
{
    return hardwareInterfaceTable.setLayerPaletteEntries(dc, layerPlane, start, count, colors);
}

int STDCALL DrvGetLayerPaletteEntries(HDC dc, int layerPlane, int start, int count,
                                      COLORREF* colors)
{
    return hardwareInterfaceTable.getLayerPaletteEntries(dc, layerPlane, start, count, colors);
}

BOOL STDCALL DrvRealizeLayerPalette(HDC dc, int layerPlane, BOOL realize)
{
    if (!realize)
        return TRUE;
    return hardwareInterfaceTable.realizeLayerPalette(dc, layerPlane, realize);
}

BOOL STDCALL DrvSwapLayerBuffers(HDC dc, UINT planes)
{
    if (!isWin9x)
        return hardwareInterfaceTable.swapLayerBuffers(dc, planes);
    // Only the main plane is served there, through the sibling library's swap.
    if (planes != 1)
        return FALSE;
    return __wglSiblingTable()->swapBuffers(dc);
}

// On Windows NT the client library serves pixel formats and swaps through the display driver
// itself; only the sibling library of Windows 95/98 answers these three here.
int STDCALL DrvDescribePixelFormat(HDC dc, int pixelFormat, UINT bytes, void* descriptor)
{
    if (!isWin9x)
        return 0;
    return __wglSiblingTable()->describePixelFormat(dc, pixelFormat, bytes, descriptor);
}

BOOL STDCALL DrvSetPixelFormat(HDC dc, int pixelFormat)
{
    if (!isWin9x)
        return FALSE;
    return __wglSiblingTable()->setPixelFormat(dc, pixelFormat);
}

BOOL STDCALL DrvSwapBuffers(HDC dc)
{
    if (!isWin9x)
        return FALSE;
    return __wglSiblingTable()->swapBuffers(dc);
}

void STDCALL glAddSwapHintRectWIN(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx)
        return;
    ctx->life.hardwareInterface->addSwapHintRect(&ctx->link, x, y, width, height);
}
