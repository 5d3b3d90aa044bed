// Mapping and unmapping a context's DMA memory on Windows NT. A kernel-provided buffer is mapped
// by escape, or through the DMA device when the escape refuses; an own section is created here
// and handed to the kernel.
#include "hw/kernel_attach.h"

#include "driver/error_log.h"
#include "hw/escape_packets.h"
#include "hw/escape_transport.h"
#include "platform/address_word.h"
#include "platform/win32.h"

namespace {

// The DMA device, opened the first time a buffer cannot be mapped by escape, then kept.
constinit HANDLE dmaDeviceHandle = nullptr;
constinit bool dmaDeviceOpen = false;

bool openDmaDevice()
{
    if (dmaDeviceOpen)
        return true;
    HANDLE device = CreateFileA(kDmaDeviceName, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return false;
    dmaDeviceHandle = device;
    dmaDeviceOpen = true;
    return true;
}

CommandPacket boardPacket(const KernelLinkBlock* link, EscapeCommand command)
{
    return CommandPacket(command, 0, link->kernelContextHandle);
}

bool mapKernelBuffer(KernelLinkBlock* link)
{
    CommandPacket packet = boardPacket(link, EscapeCommand::MapDmaBuffer);
    packet.arg(link->dmaMapArgument).arg(0);
    MapReply reply{};
    // Never through the trace: the kernel maps into this process while the packet is taken.
    int result = ExtEscape(escapeDCOf(link), kEscapeZircaCommand, static_cast<int>(packet.bytes()),
                           static_cast<const char*>(packet.data()), sizeof reply,
                           reinterpret_cast<char*>(&reply));
    if (result > 0) {
        link->dmaMemory = static_cast<uint32_t*>(wordToAddress(reply.mappedAddress));
        return true;
    }
    if (!openDmaDevice()) {
        __wglSystemError("ZIRCA DMA not available", 21);
        return false;
    }
    DmaDeviceRequest request{0, link->dmaMapArgument};
    uint32_t out[2] = {};
    DWORD returned = 0;
    if (!DeviceIoControl(dmaDeviceHandle, kDmaControlMap, &request, sizeof request, out, sizeof out,
                         &returned, nullptr)) {
        __wglSystemError("cannot map ZIRCA DMA buffer", 21);
        return false;
    }
    link->dmaMemory = static_cast<uint32_t*>(wordToAddress(out[0]));
    return true;
}

void releaseOwnSection(KernelLinkBlock* link)
{
    if (link->dmaMemory != nullptr)
        UnmapViewOfFile(link->dmaMemory);
    if (link->dmaSection != nullptr)
        CloseHandle(link->dmaSection);
    link->dmaMemory = nullptr;
    link->dmaSection = nullptr;
}

bool attachOwnSection(KernelLinkBlock* link)
{
    HANDLE section = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT,
                                        0, link->dmaSize, nullptr);
    void* view =
        section != nullptr ? MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, link->dmaSize) : nullptr;
    if (view == nullptr) {
        if (section != nullptr)
            CloseHandle(section);
        __wglSystemError("__ZIRCA_AttachMemoryPort", 21);
        return false;
    }
    link->dmaSection = section;
    link->dmaMemory = static_cast<uint32_t*>(view);

    CommandPacket packet = boardPacket(link, EscapeCommand::AttachOwnSection);
    packet.arg(addressToWord(section));
    int32_t result = sendEscape(escapeDCOf(link), packet.data(), packet.bytes(), nullptr, 0);
    if (result > 0)
        return true;
    __wglLogMessageCode("ZIRCA_MAP_MEMORY returnrd:", result);
    __wglSystemError("__ZIRCAAttachMemory", 22);
    releaseOwnSection(link);
    return false;
}

}  // namespace

bool __ZIRCAMapDmaBuffer(KernelLinkBlock* link)
{
    if (siblingTable() != nullptr)
        return true;
    switch (link->dmaKind) {
    case kDmaKindKernelBuffer:
        return mapKernelBuffer(link);
    case kDmaKindOwnSection:
        return attachOwnSection(link);
    default:
        return false;
    }
}

int32_t __ZIRCAUnmapDmaBuffer(KernelLinkBlock* link)
{
    CommandPacket destroy = contextPacket(link, EscapeCommand::DestroyContext);
    if (const SiblingTable* sibling = siblingTable())
        return forwardCall(destroy.data(), destroy.bytes(), nullptr, sibling->destroyKernelContext,
                           link->escapeDC, destroy.data());

    if (link->dmaKind == kDmaKindKernelBuffer) {
        CommandPacket packet = boardPacket(link, EscapeCommand::UnmapDmaBuffer);
        packet.arg(link->dmaMapArgument).arg(addressToWord(link->dmaMemory));
        int32_t result = sendEscape(escapeDCOf(link), packet.data(), packet.bytes(), nullptr, 0);
        if (result < 1 && dmaDeviceOpen) {
            DmaDeviceRequest request{addressToWord(link->dmaMemory), link->dmaMapArgument};
            DWORD returned = 0;
            if (!DeviceIoControl(dmaDeviceHandle, kDmaControlUnmap, &request, sizeof request,
                                 nullptr, 0, &returned, nullptr))
                __wglSystemError("cannot unmap ZIRCA DMA buffer", 21);
        }
    } else {
        releaseOwnSection(link);
    }
    return sendEscape(escapeDCOf(link), destroy.data(), destroy.bytes(), nullptr, 0);
}
