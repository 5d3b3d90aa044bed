// The one core behind the escapes, the DMA device and the sibling library: kernel contexts with
// their DMA memory, the settings tests choose, the logs, and the command table.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/kernel.h"

struct KernelContext {
    uint32_t handle = 0;
    BoardContext* board = nullptr;
    uint32_t* dma = nullptr;  // the DMA memory: shared header first
    uint32_t dmaBytes = 0;
    uint32_t kind = 50;
    uint32_t subBuffers = 1;  // as offered in the attach reply
    uint32_t mapArgument = 0;
    bool ownsMemory = false;  // kind 50: allocated here
    uint32_t layerPlane = 0;
    bool bound = false;  // a drawable has been bound once
};

struct KernelSettings {
    uint32_t dmaBytes = 256 * 1024;
    uint32_t subBuffers = 4;
    uint32_t kind = 50;
    uint32_t registerAccess = 0;
    bool mapThroughEscape = true;
    bool devicePresent = true;
    bool deviceMaps = true;
    uint32_t queueDepth = 0;
    std::vector<uint32_t> scriptedDepths;  // consumed from the front
    std::vector<uint32_t> occlusionAnswers;
    int kernelCopyAnswer = 2;
    uint32_t drawableCode = 1;
    std::string registryKeyName = "ZIRCA";
    bool textureLoadDeferred = false;
    bool refuseKeyName = false;
    std::vector<uint32_t> refused;
    SimSectionResolver sectionResolver = nullptr;
    // Sub-buffers run so far, and what runs on the submitting thread after an escape that ran
    // one, outside the kernel's lock.
    uint64_t submitCount = 0;
    std::function<void()> afterSubmit;
};

// The kernel is entered from any application thread; one lock serialises it.
std::recursive_mutex& kernelLock();
KernelSettings& kernelSettings();

KernelContext* kernelFindContext(uint32_t handle);
KernelContext& kernelCreateContext(uint32_t layerPlane);
void kernelDestroyContext(uint32_t handle);
void kernelDestroyAllContexts();
// Allocates the kind-50 memory of a context, page-aligned and zeroed.
bool kernelAllocateDma(KernelContext& context);

// Runs the sub-buffer the DMA header names and sets the queue depth in header word 7. False when
// the header is malformed (the test then fails with a dump).
bool kernelRunSubmit(KernelContext& context, uint32_t command);

// One command packet, from any route. `command` is the command the route means (the sibling's
// service entries get packets whose word 0 the caller did not fill). Returns the escape result.
int kernelCommand(KernelRoute route, void* dc, uint32_t command, const uint32_t* packet,
                  uint32_t inBytes, void* out, uint32_t outBytes);

// The client size of the window a device context belongs to; false when the machine has none.
bool kernelDrawableSize(void* dc, int* width, int* height);
// Whether the window behind the device context has a double-buffered pixel format.
bool kernelDrawableDoubleBuffered(void* dc);

// Forgets the handles, palette and segments the commands gave out.
void kernelResetCommandState();

void kernelLogRequest(KernelRoute route, int escape, const uint32_t* words, uint32_t wordCount,
                      int result);
// Keeps the DMA header the last logged request found.
void kernelNoteRequestHeader(const uint32_t* header);
std::vector<KernelSubmit>& kernelSubmitLog();

// Hands the machine's system services the kernel's ports, and the kernel the section memory.
void kernelRegisterPorts();

// The handle of the DMA device, whether or not it opens.
void* kernelDeviceHandle();

// Fills a 144-byte board record.
void kernelBoardRecord(void* out);
