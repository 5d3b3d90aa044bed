/* The client library of the simulated machine, as an application sees it: every GL command, the
   wgl calls that create, share, copy, delete and bind contexts, pixel formats, layer planes and
   swaps. Plain C and C++ programs both include this one header. */
#pragma once

#include "gl/commands.h"
#include "gl/enums.h"
#include "gl/types.h"
#include "platform/abi.h"

#ifdef __cplusplus
#include "platform/win32_gdi.h"
#include "platform/win32_types.h"
extern "C" {
#else
/* The system types this header needs, in the layout the system services use. */
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned int DWORD;
typedef unsigned int UINT;
typedef unsigned int COLORREF;
typedef struct DeviceContextObject* HDC;
typedef struct {
    WORD size, version;
    DWORD flags;
    BYTE pixelType, colorBits, redBits, redShift, greenBits, greenShift, blueBits, blueShift;
    BYTE alphaBits, alphaShift, accumBits, accumRedBits, accumGreenBits, accumBlueBits;
    BYTE accumAlphaBits, depthBits, stencilBits, auxBuffers, layerType, reserved;
    DWORD layerMask, visibleMask, damageMask;
} PIXELFORMATDESCRIPTOR;
typedef struct {
    WORD size, version;
    DWORD flags;
    BYTE pixelType, colorBits, redBits, redShift, greenBits, greenShift, blueBits, blueShift;
    BYTE alphaBits, alphaShift, accumBits, accumRedBits, accumGreenBits, accumBlueBits;
    BYTE accumAlphaBits, depthBits, stencilBits, auxBuffers, layerPlane, reserved;
    COLORREF transparentColor;
} LAYERPLANEDESCRIPTOR;
_Static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "pixel-format description is 40 bytes");
_Static_assert(sizeof(LAYERPLANEDESCRIPTOR) == 32, "layer-plane description is 32 bytes");
#define PFD_DOUBLEBUFFER 0x00000001u
#define PFD_DRAW_TO_WINDOW 0x00000004u
#define PFD_SUPPORT_OPENGL 0x00000020u
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#endif

/* A rendering context of the client library. */
typedef struct ClientContextObject* HGLRC;
typedef void(STDCALL* PROC)(void);

/* Every GL command, dispatched through the proc table that the driver handed to this thread. A
   command beyond the table's entry count, or on a thread with no current context, does nothing
   and returns 0. */
#define QUIRNDAL_DECLARE_CLIENT_COMMAND(ret, name, params, args) ret STDCALL name params;
QUIRNDAL_GL_COMMANDS(QUIRNDAL_DECLARE_CLIENT_COMMAND)
#undef QUIRNDAL_DECLARE_CLIENT_COMMAND

HGLRC STDCALL wglCreateContext(HDC dc);
HGLRC STDCALL wglCreateLayerContext(HDC dc, int layerPlane);
BOOL STDCALL wglDeleteContext(HGLRC context);
BOOL STDCALL wglMakeCurrent(HDC dc, HGLRC context);
HGLRC STDCALL wglGetCurrentContext(void);
HDC STDCALL wglGetCurrentDC(void);
BOOL STDCALL wglShareLists(HGLRC first, HGLRC second);
BOOL STDCALL wglCopyContext(HGLRC source, HGLRC destination, UINT mask);
PROC STDCALL wglGetProcAddress(const char* name);

/* Pixel formats: on Windows NT the client library serves them from the display's list itself; on
   Windows 95/98 it asks the driver. Formats are numbered from 1. */
int STDCALL ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* wanted);
int STDCALL wglDescribePixelFormat(HDC dc, int pixelFormat, UINT bytes,
                                   PIXELFORMATDESCRIPTOR* description);
BOOL STDCALL wglSetPixelFormat(HDC dc, int pixelFormat, const PIXELFORMATDESCRIPTOR* description);

/* Swaps: on Windows NT the client library swaps itself, on Windows 95/98 the driver does. */
BOOL STDCALL SwapBuffers(HDC dc);
BOOL STDCALL wglSwapLayerBuffers(HDC dc, UINT planes);

/* Layer planes. */
BOOL STDCALL wglDescribeLayerPlane(HDC dc, int pixelFormat, int layerPlane, UINT bytes,
                                   LAYERPLANEDESCRIPTOR* description);
int STDCALL wglSetLayerPaletteEntries(HDC dc, int layerPlane, int first, int count,
                                      const COLORREF* colours);
int STDCALL wglGetLayerPaletteEntries(HDC dc, int layerPlane, int first, int count,
                                      COLORREF* colours);
BOOL STDCALL wglRealizeLayerPalette(HDC dc, int layerPlane, BOOL realize);

#ifdef __cplusplus
}
#endif
