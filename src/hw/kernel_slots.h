// The hardware interface calls of the register writers and the clears. A register the kernel
// driver owns, or a clear it carries out, must come after every command already written, so each
// of these first submits the command buffer and leaves the next sub-buffer empty.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"

inline void submitBeforeKernel(GLContextRecord* ctx)
{
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

inline HardwareInterfaceTable& hardwareOf(GLContextRecord* ctx)
{
    return *ctx->life.hardwareInterface;
}

// Depth and stencil word fill: value and plane mask.
inline void kernelFastClear(GLContextRecord* ctx, uint32_t value, uint32_t mask)
{
    submitBeforeKernel(ctx);
    hardwareOf(ctx).fastClear(&ctx->link, value, mask);
}

// Colour fill: write mask, 0, colour word, pixel word, 0.
inline void kernelFastClearRect(GLContextRecord* ctx, uint32_t writeMask, uint32_t colorWord,
                                uint32_t pixelWord)
{
    submitBeforeKernel(ctx);
    hardwareOf(ctx).fastClearRect(&ctx->link, writeMask, 0, colorWord, pixelWord, 0);
}

inline void kernelWriteRegisterDirect(GLContextRecord* ctx, uint32_t value)
{
    submitBeforeKernel(ctx);
    hardwareOf(ctx).writeRegisterDirect(&ctx->link, value);
}

inline void kernelSetWriteMask(GLContextRecord* ctx, uint32_t mask)
{
    submitBeforeKernel(ctx);
    hardwareOf(ctx).submitAndSync(&ctx->link, mask);
}

inline void kernelUpdateClipState(GLContextRecord* ctx, uint32_t value)
{
    submitBeforeKernel(ctx);
    hardwareOf(ctx).updateClipState(&ctx->link, value);
}

inline void kernelWriteRegister304(GLContextRecord* ctx, uint32_t value)
{
    submitBeforeKernel(ctx);
    hardwareOf(ctx).submitRegister304(&ctx->link, value);
}

// Depth fast clear of the whole window: the fast-clear field width and the depth clear value.
inline void kernelFastClearWindow(GLContextRecord* ctx, uint32_t fastClearBits, uint32_t depthValue)
{
    submitBeforeKernel(ctx);
    __ZIRCAFastClearWindow(ctx, fastClearBits, depthValue, 0);
}
