// The host point renderers. A point of size 1 is one pixel, a wider one a square walked as a
// rectangle of scanlines, an antialiased one a disc walked in sub-scanlines against the point
// table. A single point writes every register it uses; a run writes only what changes from point
// to point and relies on what the wide-point set-up loaded before the batch.
#include "raster/points.h"

#include "driver/options.h"
#include "gl/enums.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "pipeline/mode_word.h"
#include "pipeline/state_validation.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"
#include "raster/point_size.h"
#include "raster/triangle_walk.h"

namespace {

// Render commands: one pixel, a rectangle of scanlines, and an antialiased disc at 4 or 8
// sub-scanlines per pixel.
inline constexpr uint32_t pointPixel = 0x80;
inline constexpr uint32_t pointSquare = 0x40;
inline constexpr uint32_t pointDisc4 = 0x8540;
inline constexpr uint32_t pointDisc8 = 0x8740;
inline constexpr uint32_t pointFogBit = 0x4000;

// Group 1 holds the point table registers.
inline constexpr uint32_t pointTableGroup = 0x01;

// The edge-walk packets of the family.
inline constexpr uint32_t pixelHeader = groupHeader(TriGroup::Edge, 0x91);  // 0, 4, 7
inline constexpr uint32_t squareHeader = groupHeader(TriGroup::Edge, 0xFF);
inline constexpr uint32_t runSquareHeader = groupHeader(TriGroup::Edge, 0x95);    // 0, 2, 4, 7
inline constexpr uint32_t discHeader = groupHeader(TriGroup::Edge, 0xF5);         // 0, 2, 4-7
inline constexpr uint32_t squareShapeHeader = groupHeader(TriGroup::Edge, 0x6A);  // 1, 3, 5, 6
// Depth: the start alone, the start with zero gradients, and the gradients alone.
inline constexpr uint32_t depthStartHeader = groupHeader(TriGroup::Depth, 0x0C0);
inline constexpr uint32_t depthFlatHeader = groupHeader(TriGroup::Depth, 0xFC0);
inline constexpr uint32_t depthSlopesHeader = groupHeader(TriGroup::Depth, 0xF00);
// Fog: the start with its two gradients, and the gradients alone.
inline constexpr uint32_t fogFlatHeader = groupHeader(TriGroup::Fog, 0x70);
inline constexpr uint32_t fogSlopesHeader = groupHeader(TriGroup::Fog, 0x60);
inline constexpr uint32_t pointTableHeader = groupHeader(pointTableGroup, 0xF);

static_assert(pixelHeader == 0x00918000u && squareHeader == 0x00FF8000u);
static_assert(runSquareHeader == 0x00958000u && discHeader == 0x00F58000u);
static_assert(squareShapeHeader == 0x006A8000u && pointTableHeader == 0x000F8010u);
static_assert(depthStartHeader == 0x00C08130u && depthFlatHeader == 0x0FC08130u);
static_assert(depthSlopesHeader == 0x0F008130u);
static_assert(fogFlatHeader == 0x007080D0u && fogSlopesHeader == 0x006080D0u);

inline constexpr uint32_t oneScanline = 0x10000;

// The pixel of a size-1 point: the 16.16 form nudged by 4/65536 and floored to a pixel boundary,
// so that a coordinate a hair below a boundary lands on it.
uint32_t pixelWord(float v) { return (edgeWord(v) + 4u) & 0xFFFF0000u; }

// Whole pixels in 16.16, in unsigned words so that far-off points wrap rather than overflow.
uint32_t pixelsFixed(int32_t pixels) { return static_cast<uint32_t>(pixels) << 16; }

uint32_t colourOf(GLContextRecord* ctx, const float* c)
{
    if (ctx->life.colorIndexMode)
        return ctx->procs.packIndexProc(c[0]);
    return ctx->procs.packColorProc(c[0], c[1], c[2], c[3]);
}

void putColour(PacketWriter& out, GLContextRecord* ctx, const float* c)
{
    out.put(Reg::ConstantColor, colourOf(ctx, c));
}

void putDepthStart(PacketWriter& out, GLContextRecord* ctx, const VertexRecord* v)
{
    out.put(depthStartHeader);
    putDepth(out, v->window[2], ctx->life.depthDesc.depthMaxValue);
}

// The fog factor of the wide and antialiased single points, from the eye distance. The fog
// distance slot may hold a procedure that fogs a whole colour, so the factor is computed here.
float distanceFog(GLContextRecord* ctx, const VertexRecord* v)
{
    float factor = 1.0f;
    __glComputeFogFactor(ctx, &factor, v->eye[2]);
    return factor;
}

// ---- Single points of size 1 -------------------------------------------------------------

template <bool Depth, bool Fog>
constexpr uint32_t pixelPointWords()
{
    return (Depth ? 3 : 0) + (Fog ? 2 : 0) + 2 + 4;
}
static_assert(pixelPointWords<false, false>() == 6 && pixelPointWords<true, false>() == 9);
static_assert(pixelPointWords<false, true>() == 8 && pixelPointWords<true, true>() == 11);

template <bool Depth, bool Fog>
void drawPixelPoint(GLContextRecord* ctx, VertexRecord* v)
{
    const uint32_t colour = colourOf(ctx, v->color);
    const uint32_t x = pixelWord(v->window[0]);
    const uint32_t y = pixelWord(v->window[1]);
    PacketWriter out = reserveData(ctx, pixelPointWords<Depth, Fog>());
    if constexpr (Depth)
        putDepthStart(out, ctx, v);
    if constexpr (Fog) {
        const uint32_t fog = fogWord(v->fog);
        ctx->shadow.registerShadow->fogStart = fog;
        out.put(Reg::FogStart, fog);
    }
    out.put(Reg::ConstantColor, colour);
    out.put(pixelHeader);
    out.put(x);
    out.put(y);
    out.put(Fog ? pointPixel | pointFogBit : pointPixel);
}

// ---- Runs ----------------------------------------------------------------------------------

template <bool Wide, bool Depth, bool Fog>
constexpr uint32_t runPointWords(bool coloured)
{
    return (coloured ? 2 : 0) + (Depth ? 3 : 0) + (Fog ? 2 : 0) + (Wide ? 5 : 4);
}

template <bool Wide, bool Depth, bool Fog>
constexpr bool runWords(uint32_t constant, uint32_t varying)
{
    return runPointWords<Wide, Depth, Fog>(false) == constant &&
           runPointWords<Wide, Depth, Fog>(true) == varying;
}
static_assert(runWords<false, false, false>(4, 6) && runWords<false, true, false>(7, 9));
static_assert(runWords<false, false, true>(6, 8) && runWords<false, true, true>(9, 11));
static_assert(runWords<true, false, false>(5, 7) && runWords<true, true, false>(8, 10));
static_assert(runWords<true, false, true>(7, 9) && runWords<true, true, true>(10, 12));

template <bool Wide, bool Depth, bool Fog>
void drawPointRun(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    if (count <= 0)
        return;
    const bool coloured = ctx->pipe.batchColoursVary != 0;
    const uint32_t perPoint = runPointWords<Wide, Depth, Fog>(coloured);
    const float depthMax = ctx->life.depthDesc.depthMaxValue;
    const uint32_t size = ctx->state.pointSizeInteger;
    const float half = static_cast<float>(size >> 1);
    const uint32_t offset = static_cast<uint32_t>(ctx->raster.pointHalfPixelOffset);
    PacketWriter out = reserveData(ctx, perPoint * static_cast<uint32_t>(count));
    for (VertexRecord* v = first; v != first + count; ++v) {
        if (coloured)
            putColour(out, ctx, v->color);
        if constexpr (Depth) {
            out.put(depthStartHeader);
            putDepth(out, v->window[2], depthMax);
        }
        if constexpr (Fog)
            out.put(Reg::FogStart, fogWord(v->fog));
        if constexpr (Wide) {
            // The square keeps the point's fraction; the slopes, Y step and height come from the
            // wide-point set-up.
            const uint32_t left = edgeWord(v->window[0] - half) + offset;
            out.put(runSquareHeader);
            out.put(left);
            out.put(left + (size << 16));
            out.put(edgeWord(v->window[1] - half) + offset);
            out.put(Fog ? pointSquare | pointFogBit : pointSquare);
        } else {
            out.put(pixelHeader);
            out.put(pixelWord(v->window[0]));
            out.put(pixelWord(v->window[1]));
            out.put(Fog ? pointPixel | pointFogBit : pointPixel);
        }
    }
}

}  // namespace

void __ZIRCADrawPoint(GLContextRecord* ctx, VertexRecord* record)
{
    drawPixelPoint<false, false>(ctx, record);
}

void __ZIRCADrawPoint_Depth(GLContextRecord* ctx, VertexRecord* record)
{
    drawPixelPoint<true, false>(ctx, record);
}

void __ZIRCADrawPoint_Fog(GLContextRecord* ctx, VertexRecord* record)
{
    if (ctx->state.enables.depthTest)
        drawPixelPoint<true, true>(ctx, record);
    else
        drawPixelPoint<false, true>(ctx, record);
}

// The square is snapped to whole pixels around the pixel that holds the centre (for even sizes
// the centre moved half a pixel first), with both gradients of its depth and fog at zero.
void __ZIRCADrawPoint_Wide(GLContextRecord* ctx, VertexRecord* record)
{
    const bool depth = ctx->state.enables.depthTest != 0;
    const bool fog = ctx->state.enables.fog != 0;
    const uint32_t size = ctx->state.pointSizeInteger;
    const int32_t half = static_cast<int32_t>(size >> 1);
    float x = record->window[0], y = record->window[1];
    if ((size & 1) == 0) {
        x += 0.5f;
        y += 0.5f;
    }
    const int32_t ix = saturateToInt32(x), iy = saturateToInt32(y);
    const uint32_t left = pixelsFixed(ix - half);
    const uint32_t right = left + (size << 16);
    const uint32_t top = pixelsFixed(iy - half);
    const uint32_t fogValue = fog ? fogWord(distanceFog(ctx, record)) : 0;
    const uint32_t colour = colourOf(ctx, record->color);

    PacketWriter out = reserveData(ctx, 11 + (depth ? 7 : 0) + (fog ? 4 : 0));
    if (depth) {
        out.put(depthFlatHeader);
        putDepth(out, record->window[2], ctx->life.depthDesc.depthMaxValue);
        for (int k = 0; k < 4; ++k)
            out.put(0u);
    }
    if (fog) {
        out.put(fogFlatHeader);
        out.put(fogValue);
        out.put(0u);
        out.put(0u);
    }
    out.put(Reg::ConstantColor, colour);
    out.put(squareHeader);
    out.put(left);
    out.put(0u);
    out.put(right);
    out.put(0u);
    out.put(top);
    out.put(oneScanline);
    out.put(size);
    out.put(fog ? pointSquare | pointFogBit : pointSquare);
}

// The disc is walked from one sub-scanline above its top to its bottom, its width on each
// sub-scanline taken from the point table; the end register closes it.
void __ZIRCADrawPoint_Smooth(GLContextRecord* ctx, VertexRecord* record)
{
    const bool depth = ctx->state.enables.depthTest != 0;
    const bool fog = ctx->state.enables.fog != 0;
    const bool nicest = ctx->state.pointSmoothHint == GL_NICEST;
    const float n = nicest ? 8.0f : 4.0f;
    const float step = 1.0f / n;
    uint32_t command = nicest ? pointDisc8 : pointDisc4;
    if (fog)
        command |= pointFogBit;
    const float size = ctx->state.pointSizeEffective;
    const uint32_t centre = edgeWord(record->window[0]);
    const float top = static_cast<float>(record->window[1] - size * 0.5f);
    const uint32_t startY = edgeWord(top - step);
    const uint32_t count = saturateToUint32(static_cast<float>(n * size + 1.0f));
    const uint32_t fogValue = fog ? fogWord(distanceFog(ctx, record)) : 0;
    const uint32_t colour = colourOf(ctx, record->color);

    PacketWriter out = reserveData(ctx, 11 + (depth ? 3 : 0) + (fog ? 4 : 0));
    if (depth)
        putDepthStart(out, ctx, record);
    if (fog) {
        out.put(fogFlatHeader);
        out.put(fogValue);
        out.put(0u);
        out.put(0u);
    }
    out.put(Reg::ConstantColor, colour);
    out.put(discHeader);
    out.put(centre);
    out.put(centre);
    out.put(startY);
    out.put(edgeWord(step));
    out.put(count);
    out.put(command);
    out.put(Reg::AntialiasEnd, 0u);
}

void __ZIRCADrawPoints_Smooth(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        __ZIRCADrawPoint_Smooth(ctx, first + i);
}

void __ZIRCADrawPoints(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    drawPointRun<false, false, false>(ctx, first, count);
}
void __ZIRCADrawPoints_Depth(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    drawPointRun<false, true, false>(ctx, first, count);
}
void __ZIRCADrawPoints_Fog(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    drawPointRun<false, false, true>(ctx, first, count);
}
void __ZIRCADrawPoints_Depth_Fog(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    drawPointRun<false, true, true>(ctx, first, count);
}
void __ZIRCADrawPoints_Wide(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    drawPointRun<true, false, false>(ctx, first, count);
}
void __ZIRCADrawPoints_Wide_Depth(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    drawPointRun<true, true, false>(ctx, first, count);
}
void __ZIRCADrawPoints_Wide_Fog(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    drawPointRun<true, false, true>(ctx, first, count);
}
void __ZIRCADrawPoints_Wide_Depth_Fog(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    drawPointRun<true, true, true>(ctx, first, count);
}

// Loads what every run procedure leaves out: the square's slopes, step and height, zero depth
// and fog gradients, and the constant colour of a batch of one colour. Validation comes last,
// against the point form of the mode word; modeWord itself keeps the state of the other
// primitives, which validate back to it.
void __ZIRCAWriteWidePointSetup(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    uint32_t w = ctx->pipe.modeWord;
    if (s.pointSizeInteger > 1) {
        {
            PacketWriter out = reserveData(ctx, 5);
            out.put(squareShapeHeader);
            out.put(0u);
            out.put(0u);
            out.put(oneScanline);
            out.put(s.pointSizeInteger);
        }
        if (s.enables.depthTest) {
            PacketWriter out = reserveData(ctx, 5);
            out.put(depthSlopesHeader);
            for (int k = 0; k < 4; ++k)
                out.put(0u);
        }
        if (s.enables.fog) {
            PacketWriter out = reserveData(ctx, 3);
            out.put(fogSlopesHeader);
            out.put(0u);
            out.put(0u);
        }
        if (driverOptions.setupEngineInUse == 1)
            w |= ModeBit::HostRaster;
    }
    if (!ctx->pipe.batchColoursVary) {
        const uint32_t colour = colourOf(ctx, s.currentColor);
        PacketWriter out = reserveData(ctx, 2);
        out.put(Reg::ConstantColor, colour);
    }
    w &= ~(ModeBit::Gouraud | ModeBit::Antialias);
    w |= ModeBit::ColorUnit;
    if (s.enables.pointSmooth)
        w |= ModeBit::Antialias;
    if (w != ctx->pipe.validModeWord)
        __glValidateState(ctx, &w);
}

// The point table holds the growth of the disc's half-width from one sub-scanline to the next,
// from its top toward its middle, in eighths of a pixel, each entry carrying the rounding left
// by the one before.
void __ZIRCASetupPointSize(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    ctx->raster.pointHalfPixelOffset = (s.pointSizeInteger & 1) ? 0 : 0x8000;
    const bool nicest = s.pointSmoothHint == GL_NICEST;
    const float n = nicest ? 8.0f : 4.0f;
    const float inv = 1.0f / n;
    const float size = s.pointSizeEffective;
    const int32_t radius = saturateToInt32(static_cast<float>(n * size * 0.5f));
    const int32_t across = saturateToInt32(static_cast<float>(n * size));
    int32_t first = (across & 1) == 0 ? 1 : 0;
    if (radius == 1)
        first = 0;
    const float r = static_cast<float>(radius);
    const float radius2 = static_cast<float>(static_cast<float>(inv * inv) * r * r);

    // Sizes of the GL_NICEST range fill at most 31 entries; a size restored from another range
    // (after a pop of the hints) could ask for more, and the table stops at its last entry.
    constexpr int32_t entries = 32;
    uint32_t table[4] = {0, 0, 0, 0};
    float previous = 0.0f, carry = 0.0f;
    int32_t k = 0;
    for (int32_t i = radius - 1; i >= first && k < entries; --i, ++k) {
        const float y = static_cast<float>((static_cast<float>(i) - 0.5f) * inv);
        const float width = static_cast<float>(sqrt(double(radius2) - double(y) * double(y)));
        const float v = static_cast<float>(width - previous + carry);
        int32_t e = saturateToInt32(static_cast<float>(v * 8.0f));
        if (e > 15)
            e = 15;
        if (e < 0)
            e = 0;
        table[k >> 3] |= static_cast<uint32_t>(e) << (4 * (k & 7));
        carry = static_cast<float>(v - static_cast<float>(e) * 0.125f);
        previous = width;
    }

    PacketWriter out = reserveState(ctx, 5);
    out.put(pointTableHeader);
    for (uint32_t word : table)
        out.put(word);
}
