// The buffer descriptors of the drawable, filled at the first make-current.
#include "driver/buffer_descriptors.h"

#include <bit>

#include "context/context.h"
#include "hw/board_record.h"
#include "driver/options.h"
#include "pixel/software_buffers.h"

namespace {

// Clears the whole descriptor, so each caller sets its own fields afterwards and whatever it
// leaves out stays zero. The context's boardRecord must already be set.
void fillCommon(GLContextRecord* ctx, BufferDescriptor* desc)
{
    *desc = {};
    __glSetBufferOwner(ctx, desc);
    desc->frameBufferWidth = ctx->life.boardRecord->frameBufferWidth;
}

}  // namespace

void __glInitColorBufferDescriptors(GLContextRecord* ctx, BufferDescriptor* desc)
{
    fillCommon(ctx, desc);
    desc->kind = BufferKind::Rgba;
    desc->elementBits = 32;
    desc->opaque14 = 2;
    desc->opaque22 = 8;
    desc->indexWrapMask = 255;
    desc->opaque29 = 255;
    desc->opaque30 = 255;
    // Factors of 1.0 leave red, green and blue unchanged when __glInitColorBufferDefaults
    // multiplies the requested colour by them.
    desc->opaque32[0] = desc->opaque32[1] = desc->opaque32[2] = 1.0f;
    desc->opaque36[0] = desc->opaque36[1] = desc->opaque36[2] = 1;
    desc->opaque39 = 1.0f;
    desc->opaque40 = 1;
    for (float& f : desc->opaque41) {
        f = 1.0f;
    }
    desc->opaque50[0] = desc->opaque50[1] = -1;
}

void __glInitIndexBufferDescriptor(GLContextRecord* ctx, BufferDescriptor* desc)
{
    fillCommon(ctx, desc);
    desc->kind = BufferKind::ColorIndex;
    desc->elementBits = 8;
    desc->indexWrapMask = 255;
    desc->opaque32[0] = desc->opaque32[1] = desc->opaque32[2] = 1.0f;
    desc->opaque35 = 255.0f;
    desc->opaque39 = 1.0f;
    for (float& f : desc->opaque41) {
        f = 1.0f;
    }
    // With this scale index 255 is held as 1.0 and index 1 as about 0.0039.
    desc->indexScale = indexBufferScale;
    desc->opaque50[0] = desc->opaque50[1] = -1;
}

void __glInitDepthBufferDescriptor(GLContextRecord* ctx, BufferDescriptor* desc)
{
    ContextLife& life = ctx->life;
    fillCommon(ctx, desc);
    desc->kind = BufferKind::Depth;
    desc->elementBits = life.depthBits;
    desc->depthMask = -1;
    uint32_t bits = life.depthBits;
    double largest = bits >= 32 ? 4294967295.0 : static_cast<double>((uint64_t{1} << bits) - 1);
    // A 24-bit buffer gives 16777215.0, but V3KX chips get the 31-bit maximum at any width. As a
    // float that maximum rounds to 2147483648.0.
    desc->depthMaxValue =
        isV3KXCore(life.chipType) || bits == 32 ? 2147483647.0f : static_cast<float>(largest);
    // Unlike the float maximum this ignores the chip: 24 bits give 16777215 on V3KX too. Zero bits
    // give 0, which initPolygon later divides by in floating point.
    desc->depthMaxInteger = bits == 32 ? 0x7FFFFFFFu : static_cast<uint32_t>(largest);
    desc->depthMaxScaled =
        static_cast<float>(static_cast<double>(desc->depthMaxValue) * 4294967296.0);
    __glInitDepthScale(ctx, desc);
}

// Reads only the options and the chip type, so it also works on a descriptor that has no depth
// width. It must run after fillCommon, which would zero both ends of the range.
void __glInitDepthScale(GLContextRecord* ctx, BufferDescriptor* desc)
{
    const int32_t chip = ctx->life.chipType;
    bool reducedRange = driverOptions.setupEngineInUse == 1 && driverOptions.orbexPresent != 1 &&
                        (chip == ChipK2 || chip == ChipK3);
    if (reducedRange) {
        // The range here is narrow and runs downwards, from 1.0 to about 0.999.
        desc->depthLow = 1.0f;
        desc->depthHigh = std::bit_cast<float>(0x3F7FBE77u);
    } else {
        desc->depthLow = 0.0f;
        desc->depthHigh = 1.0f;
    }
}

void __glInitStencilBufferDescriptor(GLContextRecord* ctx, BufferDescriptor* desc)
{
    fillCommon(ctx, desc);
    desc->kind = BufferKind::Stencil;
    desc->elementBits = ctx->life.stencilBits;
}
