// Pixel formats of a device context. On Windows NT the client library serves them from the
// display's own list; on Windows 95/98 it asks the driver, which asks its sibling library.
#include "client/client.h"
#include "client/platform.h"
#include "platform/win32_gdi.h"

namespace {

constexpr DWORD doubleBufferDontCare = 0x40000000;
constexpr DWORD stereoDontCare = 0x80000000;

// How far a format is from the one asked for; negative when it cannot serve at all.
int distance(const PIXELFORMATDESCRIPTOR& wanted, const PIXELFORMATDESCRIPTOR& format)
{
    const DWORD needed = wanted.flags & (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
    if ((format.flags & needed) != needed || format.pixelType != wanted.pixelType) {
        return -1;
    }
    if (!(wanted.flags & doubleBufferDontCare) &&
        (format.flags & PFD_DOUBLEBUFFER) != (wanted.flags & PFD_DOUBLEBUFFER)) {
        return -1;
    }
    if (!(wanted.flags & stereoDontCare) &&
        (format.flags & PFD_STEREO) != (wanted.flags & PFD_STEREO)) {
        return -1;
    }
    const struct {
        BYTE wanted, offered;
    } sizes[] = {
        {wanted.colorBits, format.colorBits},     {wanted.alphaBits, format.alphaBits},
        {wanted.accumBits, format.accumBits},     {wanted.depthBits, format.depthBits},
        {wanted.stencilBits, format.stencilBits}, {wanted.auxBuffers, format.auxBuffers},
    };
    int total = 0;
    for (const auto& s : sizes) {
        // Asked-for buffers must be there; a format with more than asked costs the difference.
        if (s.wanted > 0 && s.offered == 0) {
            return -1;
        }
        total += s.offered > s.wanted ? s.offered - s.wanted : s.wanted - s.offered;
    }
    return total;
}

}  // namespace

extern "C" {

int STDCALL wglDescribePixelFormat(HDC dc, int pixelFormat, UINT bytes,
                                   PIXELFORMATDESCRIPTOR* description)
{
    if (clientOnWindowsNt()) {
        return DescribePixelFormat(dc, pixelFormat, bytes, description);
    }
    if (simDrv().describePixelFormat == nullptr) {
        return 0;
    }
    return simDrv().describePixelFormat(dc, pixelFormat, bytes, description);
}

BOOL STDCALL wglSetPixelFormat(HDC dc, int pixelFormat, const PIXELFORMATDESCRIPTOR* description)
{
    if (clientOnWindowsNt()) {
        return SetPixelFormat(dc, pixelFormat, description);
    }
    const auto set = simDrv().setPixelFormat;
    return set != nullptr ? set(dc, pixelFormat) : FALSE;
}

int STDCALL ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* wanted)
{
    if (wanted == nullptr) {
        return 0;
    }
    const int count = wglDescribePixelFormat(dc, 1, 0, nullptr);
    int best = 0;
    int bestDistance = 0;
    for (int index = 1; index <= count; ++index) {
        PIXELFORMATDESCRIPTOR format = {};
        if (wglDescribePixelFormat(dc, index, sizeof format, &format) == 0) {
            continue;
        }
        const int d = distance(*wanted, format);
        if (d >= 0 && (best == 0 || d < bestDistance)) {
            best = index;
            bestDistance = d;
        }
    }
    return best;
}

}  // extern "C"
