// glCopyPixels on chip types 10, 12 and 13: the kernel display driver blits the rectangle once
// the rasteriser registers are set for the kind of copy. The blit names buffers with codes of its
// own, and writes the front buffer alone when drawing goes to front and back.
#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_pixels.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/kernel_slots.h"
#include "hw/packet_writer.h"
#include "hw/register_shadow.h"
#include "hw/registers.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_paths.h"
#include "state/feedback.h"

namespace {

// Runs a pixel rectangle copy as one kernel blit between two buffer codes. The copy entry point
// settles validation, feedback and selection first, then saves the pixel registers, lets one of
// three setup routines change the register shadow and send the changed words, and submits that
// work before calling the blit service. Depth and stencil copies use one code for both source and
// destination, while colour maps the GL read and draw buffers separately. NoBuffer marks a buffer
// with no code and cancels the copy. Once the registers are saved, each way out must restore them.
enum BlitBuffer : uint32_t {
    NoBuffer = 0,
    FrontLeft = 1,
    BackLeft = 2,
    DepthBuffer = 3,
    StencilBuffer = 4,
    FrontRight = 5,
    BackRight = 6,
};

// The blit request's words after the header that the slot fills.
constexpr int blitRequestWords = 16;
constexpr int blitFirstWord = 6;

// Accepts just the four single-buffer names. GL_FRONT or GL_BACK gives NoBuffer here, though
// drawCode takes both.
uint32_t readCode(int32_t buffer)
{
    switch (buffer) {
    case GL_FRONT_LEFT:
        return FrontLeft;
    case GL_FRONT_RIGHT:
        return FrontRight;
    case GL_BACK_LEFT:
        return BackLeft;
    case GL_BACK_RIGHT:
        return BackRight;
    default:
        return NoBuffer;
    }
}

// Reduces a draw buffer that may name several buffers to one code, preferring left to right:
// GL_FRONT gives FrontLeft (1). GL_NONE falls to NoBuffer.
uint32_t drawCode(uint32_t buffer)
{
    switch (buffer) {
    case GL_FRONT_LEFT:
    case GL_FRONT:
    case GL_LEFT:
    case GL_FRONT_AND_BACK:
        return FrontLeft;
    case GL_FRONT_RIGHT:
    case GL_RIGHT:
        return FrontRight;
    case GL_BACK_LEFT:
    case GL_BACK:
        return BackLeft;
    case GL_BACK_RIGHT:
        return BackRight;
    default:
        return NoBuffer;
    }
}

}  // namespace

void __ZIRCAV3KXSetupColorCopy(GLContextRecord* ctx)
{
    // Comes first because the bit changes below are made on top of the shadow it leaves.
    __ZIRCASetupColorWrite(ctx);
    RegisterShadow& s = shadowOf(ctx);
    s.readBufferSelect |= bit(0);
    s.colorFormat &= ~bit(0);
    s.colorAddress &= ~bit(0);
    s.depthAddress &= ~(bit(0) | bit(10));
    s.framebufferLayout &= ~bit(0);
    // The reservation is two words per register written, so five registers need 10; adding a put
    // means raising it by two.
    PacketWriter out = reserveState(ctx, 10);
    out.put(Reg::ReadBufferSelect, s.readBufferSelect);
    out.put(Reg::ColorFormat, s.colorFormat);
    out.put(Reg::ColorAddress, s.colorAddress);
    out.put(Reg::DepthAddress, s.depthAddress);
    out.put(Reg::FramebufferLayout, s.framebufferLayout);
}

void __ZIRCAV3KXSetupDepthCopy(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    s.colorAddress |= bit(0);
    // Bit 0 ends up set and bit 10 clear whatever they were: 0x400 becomes 0x001. A colour copy
    // clears both.
    s.depthAddress = (s.depthAddress | bit(0)) & ~bit(10);
    s.depthMode |= bit(0) | bit(2) | bit(3);
    s.framebufferLayout |= bit(0);
    {
        // The braces end the writer's lifetime before the raster colour is loaded.
        PacketWriter out = reserveState(ctx, 8);
        out.put(Reg::ColorAddress, s.colorAddress);
        out.put(Reg::DepthAddress, s.depthAddress);
        out.put(Reg::DepthMode, s.depthMode);
        out.put(Reg::FramebufferLayout, s.framebufferLayout);
    }
    __ZIRCALoadRasterColor(ctx);
}

void __ZIRCAV3KXSetupStencilCopy(GLContextRecord* ctx)
{
    __ZIRCASetupStencilWrite(ctx);
    RegisterShadow& s = shadowOf(ctx);
    s.colorAddress |= bit(0);
    s.depthAddress = (s.depthAddress | bit(0)) & ~bit(10);
    s.stencilMode |= bit(0) | bit(13) | bit(14);
    {
        PacketWriter out = reserveState(ctx, 6);
        out.put(Reg::ColorAddress, s.colorAddress);
        out.put(Reg::DepthAddress, s.depthAddress);
        out.put(Reg::StencilMode, s.stencilMode);
    }
    __ZIRCALoadRasterColor(ctx);
}

void __ZIRCAV3KXCopyPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                           GLenum kind)
{
    __glValidateIfChanged(ctx);
    const bool coprocessor = driverOptions.orbexPresent == 1;
    if (coprocessor && ctx->orbex.orbexStateStale)
        __ZIRCAOrbexReadCurrentState(ctx);
    PipelineFields& p = ctx->pipe;
    if (!p.rasterPositionValid)
        return;
    const uint32_t renderMode = ctx->state.renderMode;
    // Tested before the size, so an empty rectangle still produces its feedback, but an invalid
    // raster position produces none.
    if (renderMode == GL_FEEDBACK) {
        if (coprocessor)
            __ZIRCAOrbexFeedbackCopyPixel(ctx);
        else
            __glFeedbackCopyPixel(ctx, &p.rasterVertex);
        return;
    }
    if (renderMode == GL_SELECT && !coprocessor)
        return;
    // Returns before the registers are saved, so there is nothing to restore.
    if (width <= 0 || height <= 0)
        return;
    // Rounds to the nearest pixel with halves going down: 10.5 becomes 11.0, then 11 - 1 = 10,
    // while 10.6 becomes 11.1, then 12 - 1 = 11.
    const int32_t dx = ceilToInt32LessOne(double(p.rasterVertex.window[0]) + 0.5);
    const int32_t dy = ceilToInt32LessOne(double(p.rasterVertex.window[1]) + 0.5);

    __ZIRCASavePixelRegisters(ctx);
    RegisterShadow& s = shadowOf(ctx);
    // Bit 0 of both blend registers is cleared for all three kinds, after the save so that the
    // saved values are the caller's.
    s.colorBlend &= ~bit(0);
    s.alphaBlend &= ~bit(0);
    {
        PacketWriter out = reserveState(ctx, 4);
        out.put(Reg::ColorBlend, s.colorBlend);
        out.put(Reg::AlphaBlend, s.alphaBlend);
    }
    uint32_t from = DepthBuffer, to = DepthBuffer;
    if (kind == GL_DEPTH) {
        __ZIRCAV3KXSetupDepthCopy(ctx);
    } else if (kind == GL_STENCIL) {
        from = to = StencilBuffer;
        __ZIRCAV3KXSetupStencilCopy(ctx);
    } else {
        // Any kind other than depth or stencil is copied as colour.
        from = readCode(ctx->pixel.state.readBuffer);
        to = drawCode(ctx->state.drawBuffer);
        if (from == NoBuffer || to == NoBuffer) {
            __ZIRCARestorePixelRegisters(ctx);
            return;
        }
        __ZIRCAV3KXSetupColorCopy(ctx);
    }
    // The register words must go out ahead of the blit, which is a direct service call and not
    // part of the packets.
    __ZIRCASubmitPixelWork(ctx);
    uint32_t request[blitRequestWords] = {};
    const uint32_t fields[10] = {1,
                                 static_cast<uint32_t>(x),
                                 static_cast<uint32_t>(y),
                                 static_cast<uint32_t>(width),
                                 static_cast<uint32_t>(height),
                                 static_cast<uint32_t>(dx),
                                 static_cast<uint32_t>(dy),
                                 from,
                                 to,
                                 0};
    // The ten fields fill words 6 to 15, the end of the request, with the source code in word 13
    // and the destination in word 14; an eleventh would overrun it.
    for (int i = 0; i < 10; ++i)
        request[blitFirstWord + i] = fields[i];
    uint32_t reply = 0;
    hardwareOf(ctx).blitService(ctx, request, &reply);
    __ZIRCARestorePixelRegisters(ctx);
}
