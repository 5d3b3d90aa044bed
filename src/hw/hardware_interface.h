// The process-wide table through which every request to the kernel display driver goes, one
// procedure slot per request. Only the slots that context life and start-up use are declared so
// far; the rest of the table comes with the escape wrappers.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct GLContextRecord;
struct KernelLinkBlock;
struct BoardRecord;

struct HardwareInterfaceTable {
    uint32_t (*createKernelContext)(KernelLinkBlock* link, int32_t layerPlane);              // 0
    uint32_t (*unmapDmaBuffer)(KernelLinkBlock* link);                                       // 1
    int32_t (*bindDrawable)(KernelLinkBlock* link);                                          // 2
    int32_t (*bindDrawableWithCode)(GLContextRecord* ctx, KernelLinkBlock* link);            // 3
    uint32_t (*queryBoardRecord)(BoardRecord* record);                                       // 7
    int32_t (*fastClear)(KernelLinkBlock* link, uint32_t value, uint32_t mask);              // 8
    int32_t (*fastClearRect)(KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t c,
                             uint32_t d, uint32_t e);                                        // 9
    int32_t (*setClipRectangle)(KernelLinkBlock* link, int32_t left, int32_t top,
                                int32_t right, int32_t bottom);                              // 11
    int32_t (*writeRegisterDirect)(KernelLinkBlock* link, uint32_t value);                   // 16
    int32_t (*submitAndSync)(KernelLinkBlock* link, uint32_t mask);                          // 17
    int32_t (*updateClipState)(KernelLinkBlock* link, uint32_t value);                       // 18
    int32_t (*waitForIdle)(KernelLinkBlock* link);                                           // 19
    int32_t (*setTextureQuality)(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t q);   // 21
    int32_t (*submitRegister304)(KernelLinkBlock* link, uint32_t value);                     // 44
};

extern HardwareInterfaceTable hardwareInterfaceTable;

// Builds the table for the platform (on Windows 95/98 this loads the sibling library); FALSE
// stops the driver from starting.
BOOL __wglBuildHardwareInterface();

// Depth fast clear of the whole window (escape 0xa9): the caller's three values.
void __ZIRCAFastClearWindow(GLContextRecord* ctx, uint32_t a, uint32_t b, uint32_t c);

// Switches the coprocessor of a board off when the driver does not use it.
void __ZIRCADisableOrbex(GLContextRecord* ctx, uint32_t value);
