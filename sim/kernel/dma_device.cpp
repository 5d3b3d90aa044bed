// The DMA device: opened by name, it maps the kernel's DMA memory of a context into the process
// when the map escape is refused.
#include <cstring>
#include <strings.h>

#include "board/failure.h"
#include "hw/escape_packets.h"
#include "kernel/core.h"
#include "platform/address_word.h"

namespace {

int deviceToken;  // its address is the device's handle

KernelContext* byMapArgument(uint32_t argument)
{
    for (uint32_t handle : simKernelContexts()) {
        KernelContext* c = kernelFindContext(handle);
        if (c && c->mapArgument == argument)
            return c;
    }
    return nullptr;
}

}  // namespace

void* simKernelOpenDevice(const char* name)
{
    if (!name || strcasecmp(name, kDmaDeviceName) != 0 || !kernelSettings().devicePresent)
        return nullptr;
    return &deviceToken;
}

bool simKernelIsDevice(void* handle) { return handle == &deviceToken; }

void* kernelDeviceHandle() { return &deviceToken; }

int simKernelDeviceIoControl(void* device, uint32_t code, const void* in, uint32_t inBytes,
                             void* out, uint32_t outBytes, uint32_t* returned)
{
    std::lock_guard guard(kernelLock());
    if (returned)
        *returned = 0;
    DmaDeviceRequest request{};
    if (!simKernelIsDevice(device) || !in || inBytes < sizeof request) {
        simFail("DMA device: control code " + std::to_string(code) + " with " +
                std::to_string(inBytes) + " input bytes");
        return 0;
    }
    std::memcpy(&request, in, sizeof request);
    uint32_t words[2] = {request.word0, request.mapArgument};
    int result = 0;
    KernelContext* c = byMapArgument(request.mapArgument);
    if (code == kDmaControlMap) {
        if (c && c->dma && out && outBytes >= 8 && kernelSettings().deviceMaps) {
            uint32_t reply[2] = {addressToWord(c->dma), 0};
            std::memcpy(out, reply, sizeof reply);
            if (returned)
                *returned = sizeof reply;
            result = 1;
        }
    } else if (code == kDmaControlUnmap) {
        result = c && wordToAddress(request.word0) == c->dma ? 1 : 0;
    } else {
        simFail("DMA device: unknown control code " + std::to_string(code));
    }
    kernelLogRequest(KernelRoute::Device, static_cast<int>(code), words, 2, result);
    return result;
}
