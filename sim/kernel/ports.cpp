// The kernel model's place in the simulated machine: the system services reach its escapes, its
// DMA device and its sibling library through these ports.
#include "hw/escape_packets.h"
#include "kernel/core.h"
#include "os/machine.h"
#include "os/pixel_formats.h"
#include "os/windows.h"

namespace {

// Passes the escape through unchanged, so the result keeps the kernel's convention: above 0 means
// success.
int escapePort(HDC dc, int escape, int inSize, const char* in, int outSize, char* out)
{
    return simKernelExtEscape(dc, escape, inSize, in, outSize, out);
}

// The handle is reduced to yes or no and dropped; controlPort fetches it again through
// kernelDeviceHandle().
bool openPort(const char* name) { return simKernelOpenDevice(name) != nullptr; }

BOOL controlPort(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)
{
    // Counting into a local lets the caller pass null for returned; it starts at 0, so an
    // untouched count reports no bytes.
    uint32_t count = 0;
    int result =
        simKernelDeviceIoControl(kernelDeviceHandle(), code, in, inSize, out, outSize, &count);
    if (returned)
        *returned = count;
    return result;
}

void closePort() {}

void* siblingPort(const char* name) { return simKernelSiblingExport(name); }

void* sectionMemory(void* section, uint32_t* bytes)
{
    // The resolver signature wants 32 bits, so the size is taken as SIZE_T first and then
    // narrowed. bytes is written unconditionally and must not be null.
    SIZE_T size = 0;
    void* memory = simSectionMemory(section, &size);
    *bytes = static_cast<uint32_t>(size);
    return memory;
}

// Registered before any test runs, and again whenever the kernel is reset.
const bool registered = (kernelRegisterPorts(), true);

}  // namespace

// Fills the whole port table before handing it over, then installs sectionMemory, which lives in
// the kernel settings rather than in the table.
void kernelRegisterPorts()
{
    SimKernelPorts ports;
    ports.extEscape = escapePort;
    ports.openDevice = openPort;
    ports.deviceIoControl = controlPort;
    ports.closeDevice = closePort;
    ports.siblingExport = siblingPort;
    simRegisterKernel(ports);
    kernelSettings().sectionResolver = sectionMemory;
}

// On false, width and height are left as the caller had them.
bool kernelDrawableSize(void* dc, int* width, int* height)
{
    HWND window = nullptr;
    WindowConfig state;
    if (!dc || !simWindowOfDC(static_cast<HDC>(dc), &window, &state))
        return false;
    *width = state.clientWidth;
    *height = state.clientHeight;
    return true;
}

bool kernelDrawableDoubleBuffered(void* dc)
{
    HWND window = nullptr;
    WindowConfig state;
    if (!dc || !simWindowOfDC(static_cast<HDC>(dc), &window, &state) || state.pixelFormat < 1)
        return false;
    const std::vector<PIXELFORMATDESCRIPTOR>& own = simMachine().pixelFormats;
    std::vector<PIXELFORMATDESCRIPTOR> standard;
    // The standard list is built only when the machine has no formats of its own; it is declared
    // outside the if because list may refer to it until the return.
    if (own.empty())
        standard = simStandardPixelFormats();
    const std::vector<PIXELFORMATDESCRIPTOR>& list = own.empty() ? standard : own;
    // Pixel formats count from 1: format 3 is entry 2. Values below 1 were rejected above, so the
    // subtraction cannot wrap, and a number past the end answers false.
    size_t index = static_cast<size_t>(state.pixelFormat) - 1;
    return index < list.size() && (list[index].flags & PFD_DOUBLEBUFFER) != 0;
}
