// Coprocessor selection and feedback submits. Once the application's buffer is full the
// sub-buffers still go to the chip, with no room for more words: the state they carry must be in
// the chip when the render mode is left.
#include "hw/orbex_submit.h"

#include <algorithm>

#include "context/context.h"
#include "coproc/orbex_readback.h"
#include "hw/escape_transport.h"
#include "hw/hardware_interface.h"
#include "platform/address_word.h"

namespace {

struct ModeBuffer {
    uint32_t*& writePointer;
    uint32_t& wordsLeft;
    uint8_t& overflow;
};

int32_t submitWithBuffer(GLContextRecord* ctx, KernelLinkBlock* link, EscapeCommand command,
                         ModeBuffer buffer, void (*reader)(GLContextRecord*, uint32_t))
{
    // The kernel takes no paired sub-buffer here. Its words never reach the chip, so the state
    // they carried is noted lost as a refused sub-buffer's is.
    if (ctx->dma.dmaRunKind == kRunKindPaired) {
        __ZIRCANoteRefusedSubmit(ctx, 0);
        return 0;
    }
    uint32_t room = buffer.overflow ? 0 : buffer.wordsLeft;
    CommandPacket packet = contextPacket(link, command);
    packet.arg(addressToWord(buffer.writePointer)).arg(room);
    OrbexSubmitReply reply{};
    int32_t result =
        sendEscape(escapeDCOf(link), packet.data(), packet.bytes(), &reply, sizeof reply, ctx);
    // A refused sub-buffer loses its words here as on any other submit.
    __ZIRCANoteRefusedSubmit(ctx, result);
    uint32_t written = std::min(reply.wordsReturned, room);
    buffer.writePointer += written;
    buffer.wordsLeft -= written;
    if (reply.bufferFull == 1)
        buffer.overflow = 1;
    reader(ctx, written);
    return result == 0 ? 1 : 0;
}

ModeBuffer selectBuffer(GLContextRecord* ctx)
{
    return {ctx->orbex.selectWritePointer, ctx->orbex.selectWordsLeft, ctx->orbex.selectOverflow};
}

ModeBuffer feedbackBuffer(GLContextRecord* ctx)
{
    return {ctx->orbex.feedbackWritePointer, ctx->orbex.feedbackWordsLeft,
            ctx->orbex.feedbackOverflow};
}

}  // namespace

int32_t __ZIRCAOrbexSubmitSelect(GLContextRecord* ctx, KernelLinkBlock* link)
{
    return submitWithBuffer(ctx, link, EscapeCommand::OrbexSubmitSelect, selectBuffer(ctx),
                            __ZIRCAOrbexFixSelectionHits);
}

int32_t __ZIRCAOrbexSubmitSelectWithTexture(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t,
                                            uint32_t)
{
    return __ZIRCAOrbexSubmitSelect(ctx, link);
}

int32_t __ZIRCAOrbexSubmitFeedback(GLContextRecord* ctx, KernelLinkBlock* link)
{
    return submitWithBuffer(ctx, link, EscapeCommand::OrbexSubmitFeedback, feedbackBuffer(ctx),
                            __ZIRCAOrbexFixFeedbackData);
}

int32_t __ZIRCAOrbexSubmitFeedbackWithTexture(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t,
                                              uint32_t)
{
    return __ZIRCAOrbexSubmitFeedback(ctx, link);
}

void __ZIRCAChooseSubmitProcs(GLContextRecord* ctx, SubmitMode mode)
{
    CommandBuffer& dma = ctx->dma;
    switch (mode) {
    case SubmitMode::Select:
        dma.sendBufferProc = __ZIRCAOrbexSubmitSelect;
        dma.sendBufferWithTextureProc = __ZIRCAOrbexSubmitSelectWithTexture;
        break;
    case SubmitMode::Feedback:
        dma.sendBufferProc = __ZIRCAOrbexSubmitFeedback;
        dma.sendBufferWithTextureProc = __ZIRCAOrbexSubmitFeedbackWithTexture;
        break;
    case SubmitMode::Render:
        dma.sendBufferProc = ctx->life.hardwareInterface->sendDMABuffer;
        dma.sendBufferWithTextureProc = ctx->life.hardwareInterface->sendDMABufferWithTexture;
        break;
    }
}
