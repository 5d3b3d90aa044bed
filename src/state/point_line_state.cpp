// Point size, line width and line stipple.
#include "state/raster_state.h"

#include <bit>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/register_writers.h"
#include "pipeline/pickers.h"
#include "platform/float_convert.h"
#include "raster/point_size.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

// The renderers keep sizes and widths in 16.16 words: larger ones are drawn at this size.
constexpr uint32_t kLargestDrawnSize = 8192;

// The requested size rounded, at least 1 and at most the largest drawn size.
uint32_t roundedSize(float size)
{
    // Written as a negated comparison so that a NaN also gives 1, along with sizes below 1.
    if (!(size >= 1.0f))
        return 1;
    // Halves go up: 2.5 becomes 3. The conversion saturates before the limit is applied, so a huge
    // float ends at 8192 and does not wrap.
    const uint32_t rounded = saturateToUint32(static_cast<double>(size) + 0.5);
    return rounded > kLargestDrawnSize ? kLargestDrawnSize : rounded;
}

// f x 65536 rounded to nearest (ties to even, as the processor rounds) while |f| is below 32768;
// 0 beyond.
int32_t toFixed16(float f)
{
    // Looks at the exponent bits alone, so the sign plays no part, and infinities and NaNs give 0
    // too. From 32768 on, the product would reach 2^31 and no longer fit.
    if ((std::bit_cast<uint32_t>(f) & 0x7F800000u) >= 0x47000000u)
        return 0;
    return roundToInt32(static_cast<double>(f) * 65536.0);
}

// Limits the width to 1 through 10 and rounds to quarter steps counted from 1. For 2.3, 0.5 + 4 x
// 1.3 is 5.7, cut to 5 quarters, which gives 2.25.
float effectiveLineWidth(float width)
{
    if (width <= 1.0f)
        return 1.0f;
    if (width >= 10.0f)
        return 10.0f;
    const double quarters =
        static_cast<double>(saturateToInt32(0.5 + 4.0 * (static_cast<double>(width) - 1.0)));
    return static_cast<float>(1.0 + quarters * 0.25);
}

}  // namespace

// Snaps to the nearest whole number of granularity steps above the minimum. With a minimum of 1
// and a step of 0.125, 2.3 lies 10.4 steps up, becomes 10 and gives 2.25. The granularity must not
// be zero.
float __glClampPointSize(GLContextRecord* ctx, float size)
{
    const GLStateFields& s = ctx->state;
    if (size <= s.pointSizeMin)
        return s.pointSizeMin;
    if (size >= s.pointSizeMax)
        return s.pointSizeMax;
    const double min = s.pointSizeMin;
    const double step = s.pointSizeGranularity;
    const double steps =
        static_cast<double>(saturateToInt32((static_cast<double>(size) - min) / step + 0.5));
    return static_cast<float>(steps * step + min);
}

void __glDeriveLineWidthState(GLContextRecord* ctx)
{
    LineWidthDerived& d = ctx->state.lineDerived;
    d.lineHalfExtent =
        static_cast<float>((static_cast<double>(ctx->state.lineWidthEffective) + 1.0) * 0.5);
    d.lineHalfExtentFixed = toFixed16(d.lineHalfExtent);
    d.lineEdgeScaleFixed =
        toFixed16(static_cast<float>(15.0 / (2.0 * static_cast<double>(d.lineHalfExtent))));
}

void STDCALL glPointSize(GLfloat size)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The negated test refuses NaN together with zero and negative sizes.
    if (!(size > 0.0f)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    GLStateFields& s = ctx->state;
    // Compared with the requested size, not the clamped one, so repeating a call costs no flush
    // even when the size was limited.
    if (size == s.pointSizeRequested)
        return;
    flushBatch(ctx);
    s.pointSizeRequested = size;
    s.pointSizeInteger = roundedSize(size);
    s.pointSizeEffective = __glClampPointSize(ctx, size);
    runStateChange(ctx);
    __ZIRCASetupPointSize(ctx);
}

void STDCALL glLineWidth(GLfloat width)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!(width > 0.0f)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    GLStateFields& s = ctx->state;
    if (width == s.lineWidthRequested)
        return;
    // The flush comes before the first field changes, so that batched primitives keep the old
    // width.
    flushBatch(ctx);
    s.lineWidthRequested = width;
    s.lineWidthInteger = roundedSize(width);
    s.lineWidthEffective = effectiveLineWidth(width);
    __glDeriveLineWidthState(ctx);
    __glPickLineProc(ctx);
    runStateChange(ctx);
}

void STDCALL glLineStipple(GLint factor, GLushort pattern)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    // Out-of-range factors are clamped without an error: 0 becomes 1 and 300 becomes 255. The
    // state and the register get the same clamped value.
    const int32_t clamped = factor < 1 ? 1 : (factor > 255 ? 255 : factor);
    ctx->state.lineStippleFactor = clamped;
    ctx->state.lineStipplePattern = pattern;
    __ZIRCAWriteLineStipple(ctx, clamped, pattern);
    runStateChange(ctx);
}
