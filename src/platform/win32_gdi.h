// GDI32: the pixel format of a device context, its description, and the escape through which the
// driver speaks to the kernel display driver.
#pragma once

#include "platform/win32_types.h"

// The 40-byte pixel-format description.
struct PIXELFORMATDESCRIPTOR {
    WORD size;
    WORD version;
    DWORD flags;
    BYTE pixelType;
    BYTE colorBits;
    BYTE redBits;
    BYTE redShift;
    BYTE greenBits;
    BYTE greenShift;
    BYTE blueBits;
    BYTE blueShift;
    BYTE alphaBits;
    BYTE alphaShift;
    BYTE accumBits;
    BYTE accumRedBits;
    BYTE accumGreenBits;
    BYTE accumBlueBits;
    BYTE accumAlphaBits;
    BYTE depthBits;
    BYTE stencilBits;
    BYTE auxBuffers;
    BYTE layerType;
    BYTE reserved;  // overlay planes in the low nibble, underlay planes in the high one
    DWORD layerMask;
    DWORD visibleMask;
    DWORD damageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);
static_assert(offsetof(PIXELFORMATDESCRIPTOR, pixelType) == 8);
static_assert(offsetof(PIXELFORMATDESCRIPTOR, depthBits) == 23);
static_assert(offsetof(PIXELFORMATDESCRIPTOR, layerMask) == 28);

// The 32-byte description of an overlay or underlay plane.
struct LAYERPLANEDESCRIPTOR {
    WORD size;
    WORD version;
    DWORD flags;
    BYTE pixelType;
    BYTE colorBits;
    BYTE redBits;
    BYTE redShift;
    BYTE greenBits;
    BYTE greenShift;
    BYTE blueBits;
    BYTE blueShift;
    BYTE alphaBits;
    BYTE alphaShift;
    BYTE accumBits;
    BYTE accumRedBits;
    BYTE accumGreenBits;
    BYTE accumBlueBits;
    BYTE accumAlphaBits;
    BYTE depthBits;
    BYTE stencilBits;
    BYTE auxBuffers;
    BYTE layerPlane;
    BYTE reserved;
    COLORREF transparentColor;
};
static_assert(sizeof(LAYERPLANEDESCRIPTOR) == 32);
static_assert(offsetof(LAYERPLANEDESCRIPTOR, layerPlane) == 26);

inline constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr DWORD PFD_STEREO = 0x00000002;
inline constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
inline constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
inline constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
inline constexpr DWORD PFD_NEED_PALETTE = 0x00000080;
inline constexpr DWORD PFD_SWAP_EXCHANGE = 0x00000200;
inline constexpr DWORD PFD_SWAP_COPY = 0x00000400;
inline constexpr DWORD PFD_SWAP_LAYER_BUFFERS = 0x00000800;
inline constexpr BYTE PFD_TYPE_RGBA = 0;
inline constexpr BYTE PFD_TYPE_COLORINDEX = 1;
inline constexpr BYTE PFD_MAIN_PLANE = 0;

extern "C" {

// The 1-based index of the device context's pixel format, 0 when none is set.
WINIMPORT int STDCALL GetPixelFormat(HDC dc);
// Fills up to `bytes` bytes of the description of format `index` (when `description` is not null)
// and returns the number of formats; 0 on failure.
WINIMPORT int STDCALL DescribePixelFormat(HDC dc, int index, UINT bytes,
                                          PIXELFORMATDESCRIPTOR* description);
WINIMPORT BOOL STDCALL SetPixelFormat(HDC dc, int index, const PIXELFORMATDESCRIPTOR* description);
// Above 0 on success; 0 when the display driver does not know the escape; below 0 on failure.
WINIMPORT int STDCALL ExtEscape(HDC dc, int escape, int inSize, const char* in, int outSize,
                                char* out);

}  // extern "C"
