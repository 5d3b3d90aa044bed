// The DMA command buffer. Writers reserve words through the context's procedures; consecutive
// reservations of one kind share one 16-bit run entry; a reservation that would reach the flush
// threshold or fill the run table submits the sub-buffer first and opens the next.
#include "hw/command_buffer.h"

#include <algorithm>
#include <cstring>

#include "coproc/lighting_balance.h"
#include "driver/make_current.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/hardware_interface.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "pipeline/state_validation.h"
#include "state/error_recorder.h"
#include "texture/kernel_services.h"

namespace {

CommandBuffer& dmaOf(GLContextRecord* ctx) { return ctx->dma; }

bool isUnsegmentedChip(const GLContextRecord* ctx)
{
    int32_t chip = ctx->life.chipType;
    return (chip == ChipK3 || isV3KXCore(chip)) && ctx->life.drawableCodeMode;
}

// The room test of the segmented procedures.
bool fits(const CommandBuffer& dma, uint32_t words)
{
    return dma.dmaRunKind != kRunKindPaired && dma.dmaLastRunKind != 0 &&
           dma.dmaRunCount < dma.dmaRunCapacity && dma.dmaWordsUsed + words < dma.dmaFlushThreshold;
}

// True while the sub-buffer holds nothing: no run and no word. After a submit the coprocessor's
// lighting balance may already have written into the new sub-buffer; its words then stand and
// no second prologue is written.
bool isEmpty(const CommandBuffer& dma) { return dma.dmaLastRunKind == 0 && dma.dmaWordsUsed == 0; }

uint16_t* runTableStart(GLContextRecord* ctx) { return ctx->link.localRunTable; }

// Adds words of a kind to the last run, or opens a new run entry for them.
void appendToRun(CommandBuffer& dma, GLContextRecord* ctx, uint16_t kind, uint32_t words)
{
    if (dma.dmaRunCount == 0) {
        dma.dmaRunEntry = runTableStart(ctx);
        *dma.dmaRunEntry = static_cast<uint16_t>(words);
        dma.dmaRunCount = 1;
        dma.dmaRunKind = kind;
    } else if (dma.dmaLastRunKind != kind) {
        ++dma.dmaRunEntry;
        *dma.dmaRunEntry = static_cast<uint16_t>(words);
        ++dma.dmaRunCount;
    } else {
        *dma.dmaRunEntry = static_cast<uint16_t>(*dma.dmaRunEntry + words);
    }
    dma.dmaLastRunKind = kind;
    dma.dmaWordsUsed += words;
}

// Opens a run in an empty sub-buffer as the run procedure does: a state run holding the chip's
// prologue where it has one, else an empty run of the kind asked for.
void openFirstRun(GLContextRecord* ctx, uint16_t kind)
{
    CommandBuffer& dma = dmaOf(ctx);
    uint32_t prologue = __ZIRCAWriteBufferPrologue(ctx);
    dma.dmaRunEntry = runTableStart(ctx);
    dma.dmaRunCount = 1;
    if (prologue > 0) {
        *dma.dmaRunEntry = static_cast<uint16_t>(prologue);
        dma.dmaRunKind = dma.dmaLastRunKind = kRunKindState;
        dma.dmaWordsUsed += prologue;
    } else {
        *dma.dmaRunEntry = 0;
        dma.dmaRunKind = dma.dmaLastRunKind = kind;
    }
}

void installSegmented(CommandBuffer& dma)
{
    dma.dmaReserveState = __ZIRCAReserveDMAState;
    dma.dmaReserveData = __ZIRCAReserveDMAData;
    dma.dmaReservePair = __ZIRCAReserveDMAPair;
    dma.dmaExtendData = __ZIRCAExtendDMAData;
    dma.dmaBeginRun = __ZIRCABeginDMARun;
    dma.dmaUnsegmented = false;
}

void installUnsegmented(CommandBuffer& dma)
{
    dma.dmaReserveState = __ZIRCAReserveDMAUnsegmented;
    dma.dmaReserveData = __ZIRCAReserveDMAUnsegmented;
    dma.dmaReservePair = __ZIRCAReturnZero;
    dma.dmaExtendData = __ZIRCAExtendDMAUnsegmented;
    dma.dmaBeginRun = __ZIRCACheckDMAUnsegmented;
    dma.dmaUnsegmented = true;
}

uint32_t startThreshold(uint32_t capacity)
{
    if (driverOptions.orbexPresent)
        return capacity;
    return std::min(kStartFlushThreshold, capacity);
}

}  // namespace

bool __ZIRCAInitDMABuffers(GLContextRecord* ctx, bool allowSeveral)
{
    KernelLinkBlock& link = ctx->link;
    CommandBuffer& dma = ctx->dma;
    if (link.dmaMemory == nullptr || link.dmaSize < kDmaHeaderBytes)
        return false;

    uint32_t count = 1;
    if (allowSeveral && link.dmaKernelSubBuffers != 0)
        count = std::min(link.dmaKernelSubBuffers, kMaxDmaSubBuffers);
    uint32_t perSubBuffer = ((link.dmaSize - kDmaHeaderBytes) / 4) / count;    // W
    uint32_t commandWords = static_cast<uint32_t>(59ull * perSubBuffer / 60);  // K
    if (commandWords < kMinDmaCapacity + kDmaCapacityMargin)
        return false;
    uint32_t runTableWords = perSubBuffer - commandWords;  // W - K

    dma.dmaSubBufferCount = count;
    dma.dmaRunCapacity = std::min<uint32_t>(2 * runTableWords, 128);
    dma.dmaCapacity = commandWords - kDmaCapacityMargin;
    dma.dmaFlushThreshold = startThreshold(dma.dmaCapacity);

    DmaSharedHeader* header = dmaHeader(&link);
    header->opaque3 = 8;
    header->opaque0 = 3;
    dma.dmaSharedRunTable = reinterpret_cast<uint16_t*>(link.dmaMemory + kDmaHeaderBytes / 4);
    for (uint32_t i = 0; i < kMaxDmaSubBuffers; ++i) {
        if (i < count) {
            uint32_t offset = kDmaHeaderBytes / 4 + runTableWords + commandWords * i;
            dma.dmaSubBufferOffsets[i] = offset;
            dma.dmaSubBuffers[i] = link.dmaMemory + offset;
        } else {
            dma.dmaSubBufferOffsets[i] = 0;
            dma.dmaSubBuffers[i] = nullptr;
        }
    }

    dma.dmaWritePointer = dma.dmaSubBuffers[0];
    dma.dmaRunEntry = runTableStart(ctx);
    dma.dmaSubBufferIndex = 0;
    dma.dmaRunKind = dma.dmaLastRunKind = 0;
    dma.dmaSharedRunTable[0] = 0;
    dma.dmaRunCount = 0;
    dma.dmaWordsUsed = 0;
    dma.dmaBufferFresh = 0;

    if (isUnsegmentedChip(ctx))
        installUnsegmented(dma);
    else
        installSegmented(dma);

    // The submit procedures are the context's own choice; ordinarily the platform's slots.
    HardwareInterfaceTable* table = ctx->life.hardwareInterface;
    if (table == nullptr)
        table = ctx->life.hardwareInterface = &hardwareInterfaceTable;
    dma.sendBufferProc = table->sendDMABuffer;
    dma.sendBufferWithTextureProc = table->sendDMABufferWithTexture;
    return true;
}

uint32_t __ZIRCAReserveDMAState(GLContextRecord* ctx, uint32_t words)
{
    CommandBuffer& dma = ctx->dma;
    if (fits(dma, words)) {
        appendToRun(dma, ctx, kRunKindState, words);
        dma.dmaBufferFresh = 0;
        return 0;
    }
    __ZIRCASubmitDMA(ctx);
    if (isEmpty(dma)) {
        uint32_t prologue = __ZIRCAWriteBufferPrologue(ctx);
        dma.dmaRunEntry = runTableStart(ctx);
        *dma.dmaRunEntry = static_cast<uint16_t>(words + prologue);
        dma.dmaRunCount = 1;
        dma.dmaRunKind = dma.dmaLastRunKind = kRunKindState;
        dma.dmaWordsUsed += words + prologue;
    } else {
        appendToRun(dma, ctx, kRunKindState, words);
    }
    return 1;
}

uint32_t __ZIRCAReserveDMAData(GLContextRecord* ctx, uint32_t words)
{
    CommandBuffer& dma = ctx->dma;
    if (fits(dma, words)) {
        appendToRun(dma, ctx, kRunKindData, words);
        dma.dmaBufferFresh = 0;
        return 0;
    }
    __ZIRCASubmitDMA(ctx);
    if (isEmpty(dma)) {
        uint32_t prologue = __ZIRCAWriteBufferPrologue(ctx);
        dma.dmaRunEntry = runTableStart(ctx);
        if (prologue > 0) {
            dma.dmaRunEntry[0] = static_cast<uint16_t>(prologue);
            dma.dmaRunKind = kRunKindState;
            dma.dmaWordsUsed += prologue;
            dma.dmaRunCount = 2;
            ++dma.dmaRunEntry;
        } else {
            dma.dmaRunCount = 1;
            dma.dmaRunKind = kRunKindData;
        }
        *dma.dmaRunEntry = static_cast<uint16_t>(words);
        dma.dmaLastRunKind = kRunKindData;
        dma.dmaWordsUsed += words;
    } else {
        appendToRun(dma, ctx, kRunKindData, words);
    }
    return 1;
}

uint32_t __ZIRCAReserveDMAPair(GLContextRecord* ctx, uint32_t first, uint32_t second)
{
    CommandBuffer& dma = ctx->dma;
    if (dma.dmaRunKind == kRunKindPaired && dma.dmaLastRunKind != 0 &&
        dma.dmaRunCount < dma.dmaRunCapacity - 2 &&
        dma.dmaWordsUsed + first + second < dma.dmaFlushThreshold) {
        dma.dmaRunEntry[1] = static_cast<uint16_t>(first);
        dma.dmaRunEntry[2] = static_cast<uint16_t>(second);
        dma.dmaRunEntry += 2;
        dma.dmaRunCount += 2;
        dma.dmaWordsUsed += first + second;
        dma.dmaBufferFresh = 0;
        return 0;
    }
    __ZIRCASubmitDMA(ctx);
    // Words already in the new sub-buffer (the prologue, or what the submit's lighting balance
    // wrote) become the register half of one leading pair, so the sub-buffer holds only pairs.
    if (isEmpty(dma))
        dma.dmaWordsUsed += __ZIRCAWriteBufferPrologue(ctx);
    uint16_t* entry = runTableStart(ctx);
    dma.dmaRunCount = 0;
    if (dma.dmaWordsUsed > 0) {
        entry[0] = static_cast<uint16_t>(dma.dmaWordsUsed);
        entry[1] = 0;
        entry += 2;
        dma.dmaRunCount = 2;
    }
    entry[0] = static_cast<uint16_t>(first);
    entry[1] = static_cast<uint16_t>(second);
    dma.dmaRunEntry = entry + 1;
    dma.dmaRunCount += 2;
    dma.dmaRunKind = dma.dmaLastRunKind = kRunKindPaired;
    dma.dmaWordsUsed += first + second;
    return 1;
}

void __ZIRCABeginDMARun(GLContextRecord* ctx, uint32_t words, uint32_t runKind)
{
    CommandBuffer& dma = ctx->dma;
    if (fits(dma, words))
        return;
    __ZIRCASubmitDMA(ctx);
    if (isEmpty(dma))
        openFirstRun(ctx, static_cast<uint16_t>(runKind));
}

void __ZIRCAExtendDMAData(GLContextRecord* ctx, uint32_t words)
{
    CommandBuffer& dma = ctx->dma;
    appendToRun(dma, ctx, kRunKindData, words);
    dma.dmaBufferFresh = 0;
}

uint32_t __ZIRCAReserveDMAUnsegmented(GLContextRecord* ctx, uint32_t words)
{
    CommandBuffer& dma = ctx->dma;
    if (dma.dmaWordsUsed + words < dma.dmaFlushThreshold) {
        dma.dmaWordsUsed += words;
        return 0;
    }
    __ZIRCASubmitDMA(ctx);
    dma.dmaWordsUsed += words;  // added: words the submit's lighting balance wrote stay counted
    return 1;
}

void __ZIRCAExtendDMAUnsegmented(GLContextRecord* ctx, uint32_t words)
{
    ctx->dma.dmaWordsUsed += words;
}

void __ZIRCACheckDMAUnsegmented(GLContextRecord* ctx, uint32_t words, uint32_t)
{
    if (ctx->dma.dmaWordsUsed + words >= ctx->dma.dmaFlushThreshold)
        __ZIRCASubmitDMA(ctx);
}

uint32_t __ZIRCAReturnZero(GLContextRecord*, uint32_t, uint32_t) { return 0; }

void __ZIRCAReserveDMAInline(GLContextRecord* ctx, uint32_t words)
{
    CommandBuffer& dma = ctx->dma;
    if (!dma.dmaUnsegmented && dma.dmaLastRunKind == 0)
        openFirstRun(ctx, kRunKindData);
    dma.dmaWordsUsed += words;
    if (dma.dmaWordsUsed >= dma.dmaFlushThreshold) {
        dma.dmaWordsUsed -= words;
        __ZIRCASubmitDMA(ctx);
        if (!dma.dmaUnsegmented && dma.dmaLastRunKind == 0)
            openFirstRun(ctx, kRunKindData);
        dma.dmaWordsUsed += words;
    }
}

uint32_t __ZIRCAWriteBufferPrologue(GLContextRecord* ctx)
{
    const RegisterShadow* shadow = ctx->shadow.registerShadow;
    switch (ctx->life.chipType) {
    case ChipVestrane: {
        PacketWriter out(ctx, 12);
        out.put(Reg::FogMode, shadow->fogMode);
        out.put(Reg::TextureApplication, shadow->textureApplication);
        out.put(Reg::BlendMode, shadow->blendMode);
        out.put(Reg::FogColor, shadow->fogColor);
        out.put(Reg::PerspectiveTexture, shadow->perspective);
        out.put(Reg::LineStipple32, shadow->lineStipple32);
        return 12;
    }
    case ChipVestrane2: {
        PacketWriter out(ctx, 2);
        out.put(Reg::LineStipple32, shadow->lineStipple32);
        return 2;
    }
    default:
        return 0;
    }
}

void __ZIRCASubmitDMA(GLContextRecord* ctx)
{
    CommandBuffer& dma = ctx->dma;
    KernelLinkBlock& link = ctx->link;
    // A sub-buffer that holds words is always sent, whether or not a run covers them.
    if (dma.dmaWordsUsed == 0)
        return;

    int32_t chip = ctx->life.chipType;
    if ((chip == ChipK2 || chip == ChipK3) && !driverOptions.orbexPresent) {
        PacketWriter out(ctx, 6);
        out.put(Reg::Opaque392, 0);
        out.put(Reg::Opaque263, 0);
        out.put(Reg::Opaque23, 0);
        if (dma.dmaRunCount > 0)
            *dma.dmaRunEntry = static_cast<uint16_t>(*dma.dmaRunEntry + 6);
        dma.dmaWordsUsed += 6;
    }

    DmaSharedHeader* header = dmaHeader(&link);
    header->runCount = dma.dmaRunCount;
    header->runKind = dma.dmaRunKind;
    header->wordCount = dma.dmaWordsUsed;
    header->subBufferOffset = dma.dmaSubBufferOffsets[dma.dmaSubBufferIndex];
    std::memcpy(dma.dmaSharedRunTable, link.localRunTable, 4 * ((dma.dmaRunCount + 1) / 2));

    int32_t queueDepth = 0;
    uint32_t textureHandle = 0;
    uint32_t textureFlag = 0;
    const bool lostBefore = dma.dmaStateLost;
    dma.dmaStateLost = false;
    if (__glPendingTextureDownload(ctx, &textureHandle, &textureFlag)) {
        if (!driverOptions.disableHW)
            dma.sendBufferWithTextureProc(ctx, &link, textureHandle, textureFlag);
        __glSettleTextureDownload(ctx);
    } else if (!driverOptions.disableHW) {
        queueDepth = dma.sendBufferProc(ctx, &link);
    }
    if (dma.dmaStateLost) {
        // The work of the refused sub-buffer is gone, which the application learns as it learns
        // of any command that could not be carried out; the state it carried goes out again at
        // the next validation, which a mode word unlike the valid one brings about.
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        __glRevalidateAll(ctx);
    }
    dma.dmaStateLost = dma.dmaStateLost || lostBefore;

    __ZIRCASwitchSubBuffer(ctx);
    dma.dmaRunKind = dma.dmaLastRunKind = 0;
    dma.dmaBufferFresh = 1;
    dma.dmaFlushThreshold = std::min(2 * dma.dmaFlushThreshold, dma.dmaCapacity);

    __ZIRCAOrbexBalanceLighting(ctx, queueDepth);
    ctx->state.clearColorArmed = 1;
    ctx->state.clearDepthArmed = 1;
}

void __ZIRCASwitchSubBuffer(GLContextRecord* ctx)
{
    CommandBuffer& dma = ctx->dma;
    dma.dmaSubBufferIndex += 1;
    if (dma.dmaSubBufferIndex >= dma.dmaSubBufferCount)
        dma.dmaSubBufferIndex = 0;
    dma.dmaWritePointer = dma.dmaSubBuffers[dma.dmaSubBufferIndex];
    dma.dmaRunEntry = runTableStart(ctx);
    dma.dmaWordsUsed = 0;
    dma.dmaRunCount = 0;
}

void __ZIRCAResetDMAThreshold(GLContextRecord* ctx)
{
    ctx->dma.dmaFlushThreshold = startThreshold(ctx->dma.dmaCapacity);
}

uint32_t __ZIRCAGetDMACapacity(GLContextRecord* ctx) { return ctx->dma.dmaCapacity; }

DmaArea __ZIRCAGetDmaArea(KernelLinkBlock* link)
{
    // The caller has submitted, but the submit's lighting balance may have written since; those
    // words go out before the read-back overwrites them.
    GLContextRecord* ctx = __ZIRCAContextOfLink(link);
    for (int attempt = 0; attempt < 2 && ctx->dma.dmaWordsUsed > 0; ++attempt) {
        __ZIRCASubmitDMA(ctx);
        ctx->dma.dmaRunKind = ctx->dma.dmaLastRunKind = 0;
    }
    return {link->dmaMemory + kDmaHeaderBytes / 4, link->dmaSize / 4 - kDmaHeaderBytes / 4};
}

void __ZIRCAPrepareListDirectAccess(GLContextRecord* ctx)
{
    if (!driverOptions.enableDirectAccess || __glActiveUnitTexturing(ctx))
        return;
    if (ctx->pipe.modeWord != ctx->pipe.validModeWord)
        __glValidateState(ctx);
    __wglFlushContext(ctx);
}
