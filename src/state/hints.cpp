// glHint: the GL hints, and three private targets that measure the command buffer's bandwidth.
#include <cstring>

#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/chip_traits.h"
#include "hw/command_buffer.h"
#include "hw/register_writers.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

enum BandwidthTest : GLenum {
    WriteShort = 0xDD00,  // zeros written only in the first rounds
    WriteLong = 0xDD01,   // zeros written in every round
    Read = 0xDD02,
};

constexpr uint32_t kRounds = 50000;
constexpr uint32_t kRoundWords = 2048;
constexpr uint32_t kShortZeroRounds = 10;

void submitFresh(GLContextRecord* ctx)
{
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

// A round never moves more than one sub-buffer holds.
uint32_t roundWords(const GLContextRecord* ctx)
{
    return ctx->dma.dmaCapacity < kRoundWords ? ctx->dma.dmaCapacity : kRoundWords;
}

void writeBandwidthTest(GLContextRecord* ctx, bool zeroEveryRound)
{
    submitFresh(ctx);
    const uint32_t words = roundWords(ctx);
    for (uint32_t round = 0; round < kRounds; ++round) {
        // With both run kinds cleared this always opens a fresh sub-buffer.
        ctx->dma.dmaReserveData(ctx, words);
        uint32_t* out = ctx->dma.dmaWritePointer;
        if (zeroEveryRound || round < kShortZeroRounds)
            memset(out, 0, words * sizeof(uint32_t));
        ctx->dma.dmaWritePointer = out + words;
        submitFresh(ctx);
    }
}

void readBandwidthTest(GLContextRecord* ctx)
{
    submitFresh(ctx);
    const uint32_t words = roundWords(ctx);
    static_assert(kRoundWords * sizeof(uint32_t) <= 8192, "the copy stays on the stack");
    uint32_t copy[kRoundWords];
    for (uint32_t round = 0; round < kRounds; ++round) {
        memcpy(copy, ctx->dma.dmaWritePointer, words * sizeof(uint32_t));
        asm volatile("" : : "r"(copy) : "memory");  // the reads are the point of the test
    }
}

bool isHintMode(GLenum mode) { return mode >= GL_DONT_CARE && mode <= GL_NICEST; }

}  // namespace

void STDCALL glHint(GLenum target, GLenum mode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    switch (target) {
    case WriteShort:
        writeBandwidthTest(ctx, false);
        return;
    case WriteLong:
        writeBandwidthTest(ctx, true);
        return;
    case Read:
        readBandwidthTest(ctx);
        return;
    default:
        break;
    }
    if (!isHintMode(mode)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    GLStateFields& s = ctx->state;
    switch (target) {
    case GL_PERSPECTIVE_CORRECTION_HINT: {
        const uint32_t forced = driverOptions.perspectiveHintOverride;
        s.perspectiveHint = forced != 0 ? forced : mode;
        const int32_t chip = ctx->life.chipType;
        if (chip == ChipVestrane || chip == ChipVestrane2)
            __ZIRCAWritePerspectiveHint(ctx);
        break;
    }
    case GL_POINT_SMOOTH_HINT: {
        // The supported sizes halve under GL_NICEST; the effective size stays until the next
        // glPointSize.
        const float scale = mode == GL_NICEST ? 0.5f : 1.0f;
        s.pointSmoothHint = mode;
        s.pointSizeMin = 0.5f * scale;
        s.pointSizeMax = 16.0f * scale;
        s.pointSizeGranularity = 0.25f * scale;
        break;
    }
    case GL_LINE_SMOOTH_HINT:
        s.lineSmoothHint = mode;
        break;
    case GL_POLYGON_SMOOTH_HINT:
        s.polygonSmoothHint = mode;
        break;
    case GL_FOG_HINT:
        s.fogHint = mode;
        break;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    runPickAll(ctx);
}
