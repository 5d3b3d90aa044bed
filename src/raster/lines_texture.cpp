// Chip type 7's antialiased lines: each line is a quad through the set-up engine (or, in a strip
// of one colour, an axis-aligned piece is a rectangle written straight into the edge walk) whose
// texture is the internal coverage profile, modulating the line colour's alpha across the width.
#include "raster/line_segments.h"

#include <initializer_list>

#include "context/context.h"
#include "gl/enums.h"
#include "hw/registers.h"
#include "raster/line_forms.h"
#include "setup/vertex_format.h"
#include "state/matrix_math.h"

namespace {

// The quad's vertex packets: texture, colour, the fog weight with fog, and position with z.
inline constexpr uint32_t quadMask =
    SlotBit::Texture | SlotBit::Rgba | SlotBit::X | SlotBit::Y | SlotBit::Z;
inline constexpr uint32_t quadFogMask = quadMask | SlotBit::F;
inline constexpr uint32_t cornerMask = SlotBit::Texture | SlotBit::X | SlotBit::Y;
static_assert(quadMask == 0x1DE7 && quadFogMask == 0x1FE7 && cornerMask == 0x0C07);

inline constexpr uint32_t slotV0 = slotGroupMain, slotV1 = slotGroupMain + 1,
                          slotV2 = slotGroupMain + 2;

// The draw-triangle values of the quads and the render command of the rectangles.
inline constexpr uint32_t quadDraw = 0x12041;
inline constexpr uint32_t quadDrawFog = 0x16041;
inline constexpr uint32_t quadDrawPolygonSmooth = 0x8100;
inline constexpr uint32_t rectangleRender = 0x12040;

// The rectangles' texture registers: S and T with their X and long-edge gradients, and the two
// T gradients alone; the full and the short rectangle (registers 0, 2, 4, 6, 7).
inline constexpr uint32_t rectangleTextureHeader = groupHeader(LineGroup::Texture0, 0x7E);
inline constexpr uint32_t rectangleStepsHeader = groupHeader(LineGroup::Texture0, 0x60);
inline constexpr uint32_t fullRectangleHeader = groupHeader(LineGroup::Edge, 0xFF);
inline constexpr uint32_t shortRectangleHeader = groupHeader(LineGroup::Edge, 0xD5);
static_assert(rectangleTextureHeader == 0x007E8070u && rectangleStepsHeader == 0x00608070u);
static_assert(shortRectangleHeader == 0x00D58000u);

inline constexpr uint32_t quadWords = 48, quadFogWords = 52, cornerQuadWords = 28;

float sMax(const GLContextRecord* ctx) { return ctx->config.lineCoverageScaleS; }
float tMax(const GLContextRecord* ctx) { return 2.0f * ctx->config.lineCoverageScaleT; }

struct QuadCorner {
    float s, t;
    float x, y;
    const VertexRecord* end;  // whose fog and z the corner takes
    const float* colour;
};

void putCorner(PacketWriter& out, uint32_t slot, const QuadCorner& c, bool fog)
{
    out.put(groupHeader(slot, fog ? quadFogMask : quadMask));
    out.putFloat(c.s);
    out.putFloat(c.t);
    out.putFloat(1.0f);
    for (int k = 0; k < 4; ++k)
        out.putFloat(c.colour[k]);
    if (fog)
        out.putFloat(c.end->fog);
    out.putFloat(c.x);
    out.putFloat(c.y);
    out.putFloat(c.end->window[2]);
}

void putPositionCorner(PacketWriter& out, uint32_t slot, float s, float t, float x, float y)
{
    out.put(groupHeader(slot, cornerMask));
    out.putFloat(s);
    out.putFloat(t);
    out.putFloat(1.0f);
    out.putFloat(x);
    out.putFloat(y);
}

}  // namespace

// The quad is the line's width plus one pixel wide; T runs from 0 on the A1-B1 side to Tmax on
// the A2-B2 side, S from 0 at a to Smax at b.
void __ZIRCALineSegment_TextureAA(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    const GLStateFields& s = ctx->state;
    const bool fog = s.enables.fog != 0;
    const float* colourA = from->color;
    const float* colourB = to->color;
    if (!ctx->pipe.batchColoursVary || s.shadeModel == GL_FLAT) {
        // One colour for the quad: a flat line's is its second vertex's, as elsewhere.
        const float* c = s.shadeModel == GL_FLAT ? to->color : from->color;
        colourA = colourB = c;
        PacketWriter out = reserveData(ctx, 2);
        out.put(Reg::ConstantColor, ctx->procs.packColorProc(c[0], c[1], c[2], c[3]));
    }
    const float dx = static_cast<float>(to->window[0] - from->window[0]);
    const float dy = static_cast<float>(to->window[1] - from->window[1]);
    const float h =
        static_cast<float>(static_cast<float>(__glFastRsqrt(static_cast<float>(dx * dx + dy * dy)) *
                                              static_cast<float>(s.lineWidthEffective + 1.0f)) *
                           0.5f);
    const float ox = static_cast<float>(h * dy), oy = static_cast<float>(h * dx);
    const float ax = from->window[0], ay = from->window[1];
    const float bx = to->window[0], by = to->window[1];
    const QuadCorner a1{0.0f, 0.0f, ax + ox, ay - oy, from, colourA};
    const QuadCorner a2{0.0f, tMax(ctx), ax - ox, ay + oy, from, colourA};
    const QuadCorner b2{sMax(ctx), tMax(ctx), bx - ox, by + oy, to, colourB};
    const QuadCorner b1{sMax(ctx), 0.0f, bx + ox, by - oy, to, colourB};
    uint32_t draw = fog ? quadDrawFog : quadDraw;
    if (s.enables.polygonSmooth)
        draw |= quadDrawPolygonSmooth;

    PacketWriter out = reserveData(ctx, fog ? quadFogWords : quadWords);
    putCorner(out, slotV0, a1, fog);
    putCorner(out, slotV1, a2, fog);
    putCorner(out, slotV2, b2, fog);
    out.put(Reg::SetupDrawTriangle, draw);
    putCorner(out, slotV1, b1, fog);
    out.put(Reg::SetupDrawTriangle, draw);
}

void __ZIRCALineBatch_TextureAA(GLContextRecord* ctx, VertexRecord* first, int32_t lines)
{
    for (int32_t i = 0; i < lines; ++i)
        __ZIRCALineSegment_TextureAA(ctx, first + 2 * i, first + 2 * i + 1);
}

// A strip of one colour in one run: horizontal and vertical pieces are rectangles whose coverage
// profile steps across their rows or columns, the texture registers sent in full only for the
// first rectangle of a run of them; other pieces are quads of positions alone.
void __ZIRCALineStripBatch_TextureAA(GLContextRecord* ctx, VertexRecord* first, int32_t segments)
{
    if (!ctx->pipe.simpleSmoothLines || ctx->pipe.batchColoursVary) {
        for (int32_t i = 0; i < segments; ++i)
            __ZIRCALineSegment_TextureAA(ctx, first + i, first + i + 1);
        return;
    }
    if (segments <= 0)
        return;
    ctx->dma.dmaBeginRun(ctx, cornerQuadWords * static_cast<uint32_t>(segments) + 2, 999);
    const LineWidthDerived& width = ctx->state.lineDerived;
    const uint32_t half = static_cast<uint32_t>(width.lineHalfExtentFixed);
    const uint32_t coverageStep = static_cast<uint32_t>(width.lineEdgeScaleFixed) << 4;

    // The words of each piece first, so that the run is accounted in one go.
    enum class Piece : uint8_t { Skip, Horizontal, Vertical, Diagonal };
    auto pieceOf = [&](const VertexRecord* p, const VertexRecord* q) {
        const bool sameY = roundHalfDown(p->windowYFixed) == roundHalfDown(q->windowYFixed);
        const bool sameX = roundHalfDown(p->windowXFixed) == roundHalfDown(q->windowXFixed);
        if (sameY)
            return sameX ? Piece::Skip : Piece::Horizontal;
        return sameX ? Piece::Vertical : Piece::Diagonal;
    };
    uint32_t words = 2;
    bool inRectangles = false;
    for (int32_t i = 0; i < segments; ++i) {
        switch (pieceOf(first + i, first + i + 1)) {
        case Piece::Skip:
            break;
        case Piece::Horizontal:
        case Piece::Vertical:
            words += inRectangles ? 9 : 16;
            inRectangles = true;
            break;
        case Piece::Diagonal:
            words += cornerQuadWords;
            inRectangles = false;
            break;
        }
    }
    ctx->dma.dmaExtendData(ctx, words);

    PacketWriter out(ctx, words);
    const float* c = first->color;
    out.put(Reg::ConstantColor, ctx->procs.packColorProc(c[0], c[1], c[2], c[3]));
    inRectangles = false;
    for (int32_t i = 0; i < segments; ++i) {
        const VertexRecord* p = first + i;
        const VertexRecord* q = first + i + 1;
        const Piece piece = pieceOf(p, q);
        if (piece == Piece::Skip)
            continue;
        if (piece == Piece::Diagonal) {
            const float dx = static_cast<float>(q->window[0] - p->window[0]);
            const float dy = static_cast<float>(q->window[1] - p->window[1]);
            const float r = __glFastRsqrt(static_cast<float>(dx * dx + dy * dy));
            const float ox = static_cast<float>(static_cast<float>(r * dy) * width.lineHalfExtent);
            const float oy = static_cast<float>(static_cast<float>(r * dx) * width.lineHalfExtent);
            putPositionCorner(out, slotV0, 0.0f, 0.0f, p->window[0] + ox, p->window[1] - oy);
            putPositionCorner(out, slotV2, 0.0f, tMax(ctx), q->window[0] - ox, q->window[1] + oy);
            putPositionCorner(out, slotV1, sMax(ctx), tMax(ctx), p->window[0] - ox,
                              p->window[1] + oy);
            out.put(Reg::SetupDrawTriangle, quadDraw);
            putPositionCorner(out, slotV1, sMax(ctx), 0.0f, q->window[0] + ox, q->window[1] - oy);
            out.put(Reg::SetupDrawTriangle, quadDraw);
            inRectangles = false;
            continue;
        }
        // Horizontal pieces step the profile down their rows, vertical ones across their columns.
        const bool horizontal = piece == Piece::Horizontal;
        uint32_t left, right, startY, count;
        const uint32_t py = static_cast<uint32_t>(p->windowYFixed);
        if (horizontal) {
            left = static_cast<uint32_t>(p->windowXFixed);
            right = static_cast<uint32_t>(q->windowXFixed);
            startY = roundHalfDown(signedWord(py - half));
            count = (roundHalfDown(signedWord(py + half)) - startY) >> 16;
        } else {
            left = static_cast<uint32_t>(p->windowXFixed) - half;
            right = static_cast<uint32_t>(p->windowXFixed) + half;
            const uint32_t ry0 = roundHalfDown(p->windowYFixed);
            const uint32_t ry1 = roundHalfDown(q->windowYFixed);
            startY = signedWord(ry0) < signedWord(ry1) ? ry0 : ry1;
            const int64_t rows = int64_t{signedWord(ry1)} - signedWord(ry0);
            count = static_cast<uint32_t>((rows < 0 ? -rows : rows) >> 16);
        }
        const uint32_t stepX = horizontal ? 0u : coverageStep;
        const uint32_t stepAlong = horizontal ? coverageStep : 0u;
        if (inRectangles) {
            out.put(rectangleStepsHeader);
            out.put(stepX);
            out.put(stepAlong);
            out.put(shortRectangleHeader);
            out.put(left);
            out.put(right);
            out.put(startY);
            out.put(count);
            out.put(rectangleRender);
        } else {
            out.put(rectangleTextureHeader);
            for (uint32_t v : {0u, 0u, 0u, 0u, stepX, stepAlong})
                out.put(v);
            out.put(fullRectangleHeader);
            for (uint32_t v : {left, 0u, right, 0u, startY, onePixel, count, rectangleRender})
                out.put(v);
            inRectangles = true;
        }
    }
}
