// The pixel formats of the simulated display, and the GDI services over them: the format of a
// device context, its description, and the escape that goes to the kernel model.
#include "os/pixel_formats.h"

#include <cstring>

#include "os/services.h"
#include "platform/win32_kernel.h"

namespace {

// Builds pixel format descriptions from short specs and answers the GDI calls on them from the
// list in force, which is the machine's own or else the standard one. Outside this code a format
// is known by its 1-based position in that list, so the order of the list matters and 0 is free to
// mean none. The device context holds only that index, and the descriptions are looked up again on
// each call.
const std::vector<PIXELFORMATDESCRIPTOR>& formatList()
{
    const MachineConfig& machine = simMachine();
    // An empty list selects the standard one, so a machine with no formats at all cannot be
    // configured.
    if (!machine.pixelFormats.empty())
        return machine.pixelFormats;
    static const std::vector<PIXELFORMATDESCRIPTOR> standard = simStandardPixelFormats();
    return standard;
}

struct ColorLayout {
    BYTE pixelType, colorBits;
    BYTE redBits, redShift, greenBits, greenShift, blueBits, blueShift, alphaBits, alphaShift;
};

// Indexed by ColorForm, so the rows must keep the order of its enumerators. A shift is the
// position of a component's lowest bit: in the 16-bit row red has 5 bits from bit 11 (0xF800),
// green 6 from bit 5 (0x07E0) and blue 5 from bit 0 (0x001F).
constexpr ColorLayout colorLayouts[] = {
    {PFD_TYPE_RGBA, 32, 8, 16, 8, 8, 8, 0, 8, 24},     // Rgba8888
    {PFD_TYPE_RGBA, 24, 8, 16, 8, 8, 8, 0, 0, 0},      // Rgb888
    {PFD_TYPE_RGBA, 16, 5, 11, 6, 5, 5, 0, 0, 0},      // Rgb565
    {PFD_TYPE_COLORINDEX, 8, 0, 0, 0, 0, 0, 0, 0, 0},  // Index8
};

}  // namespace

PIXELFORMATDESCRIPTOR simMakePixelFormat(const PixelFormatSpec& spec)
{
    const ColorLayout& c = colorLayouts[static_cast<int>(spec.color)];
    PIXELFORMATDESCRIPTOR p{};
    p.size = sizeof p;
    p.version = 1;
    p.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if (spec.doubleBuffer)
        p.flags |= PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
    if (spec.stereo)
        p.flags |= PFD_STEREO;
    p.pixelType = c.pixelType;
    p.colorBits = c.colorBits;
    p.redBits = c.redBits;
    p.redShift = c.redShift;
    p.greenBits = c.greenBits;
    p.greenShift = c.greenShift;
    p.blueBits = c.blueBits;
    p.blueShift = c.blueShift;
    p.alphaBits = c.alphaBits;
    p.alphaShift = c.alphaShift;
    // A colour index format drops the accumulation bits it is asked for. For RGBA, 64 bits become
    // 16 for each of the four components.
    if (c.pixelType == PFD_TYPE_RGBA && spec.accumBits > 0) {
        BYTE component = static_cast<BYTE>(spec.accumBits / 4);
        p.accumBits = static_cast<BYTE>(spec.accumBits);
        p.accumRedBits = p.accumGreenBits = p.accumBlueBits = p.accumAlphaBits = component;
    }
    p.depthBits = static_cast<BYTE>(spec.depthBits);
    p.stencilBits = static_cast<BYTE>(spec.stencilBits);
    p.layerType = PFD_MAIN_PLANE;
    return p;
}

std::vector<PIXELFORMATDESCRIPTOR> simStandardPixelFormats()
{
    std::vector<PIXELFORMATDESCRIPTOR> list;
    // The nesting fixes the index of every format. For an RGBA form, one step in stereo is worth
    // 16 places, in double buffering 32 and in colour form 64. The default spec (Rgba8888, double,
    // mono, 24, 8, 0) lies at 32 + 8 + 2 = 42, which is index 43. There are 3 * 64 + 32 = 224
    // formats.
    for (ColorForm color :
         {ColorForm::Rgba8888, ColorForm::Rgb888, ColorForm::Rgb565, ColorForm::Index8})
        for (bool doubleBuffer : {false, true})
            for (bool stereo : {false, true})
                for (int depth : {0, 16, 24, 32})
                    for (int stencil : {0, 8})
                        for (int accum : {0, 64}) {
                            // simMakePixelFormat ignores accumulation here, so this entry would
                            // repeat the one before it.
                            if (color == ColorForm::Index8 && accum)
                                continue;
                            list.push_back(simMakePixelFormat(
                                {color, doubleBuffer, stereo, depth, stencil, accum}));
                        }
    return list;
}

int simFindPixelFormat(const PixelFormatSpec& spec)
{
    PIXELFORMATDESCRIPTOR wanted = simMakePixelFormat(spec);
    const auto& list = formatList();
    // The whole description is compared, so a configured format that differs in any field is not
    // found. Among duplicates the lowest index wins.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::memcmp(&list[i], &wanted, sizeof wanted) == 0)
            return static_cast<int>(i + 1);
    return 0;
}

extern "C" {

int STDCALL GetPixelFormat(HDC dc)
{
    int format = 0;
    if (simCallFails(SimService::GetPixelFormat) || !simDCPixelFormat(dc, &format)) {
        simSetError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return format;
}

int STDCALL DescribePixelFormat(HDC dc, int index, UINT bytes, PIXELFORMATDESCRIPTOR* description)
{
    int ignored;
    if (simCallFails(SimService::DescribePixelFormat) || !simDCPixelFormat(dc, &ignored)) {
        simSetError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const auto& list = formatList();
    int count = static_cast<int>(list.size());
    // Without a buffer the call only asks for the number of formats, and the index is not checked.
    if (!description)
        return count;
    if (index < 1 || index > count) {
        simSetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A caller with a smaller structure gets just the leading bytes that fit.
    std::size_t copied = bytes < sizeof *description ? bytes : sizeof *description;
    std::memcpy(description, &list[static_cast<std::size_t>(index - 1)], copied);
    return count;
}

BOOL STDCALL SetPixelFormat(HDC dc, int index, const PIXELFORMATDESCRIPTOR*)
{
    if (index < 1 || index > static_cast<int>(formatList().size()) ||
        !simSetDCPixelFormat(dc, index)) {
        simSetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

int STDCALL ExtEscape(HDC dc, int escape, int inSize, const char* in, int outSize, char* out)
{
    // A negative result is an error to ExtEscape's callers, while 0 means the escape is not
    // supported, as when no port is registered.
    if (simCallFails(SimService::ExtEscape))
        return -1;
    auto port = simKernelPorts().extEscape;
    return port ? port(dc, escape, inSize, in, outSize, out) : 0;
}

}  // extern "C"
