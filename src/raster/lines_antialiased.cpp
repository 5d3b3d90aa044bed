// The antialiased host lines. The rasteriser walks an area in quarter sub-scanlines and
// accumulates the coverage of each pixel. A thin line of one colour is set up as a parallelogram
// 1.25 pixels thick from whole-pixel ends (the thin method); every other line as the rectangle of
// its width, with its corners where they fall and its colour, depth, fog and texture values
// interpolated across it (the polygon method).
#include "raster/line_segments.h"

#include <bit>
#include <utility>

#include "gl/enums.h"
#include "hw/registers.h"
#include "pipeline/line_pipeline.h"
#include "platform/float_convert.h"
#include "raster/line_forms.h"
#include "state/matrix_math.h"

namespace {

// 0.25 in 16.16 fixed point. The walk counts are numbers of these steps, so a height in pixels is
// multiplied by four, and a fixed-point one shifted right by 14.
inline constexpr uint32_t quarterPixel = 0x4000;

// The full edge packet (registers 0 .. 7), the batch edge packet without the Y step, the new
// short edge (2, 3, 10), the new short-edge step (3, 10) and the new long edge (0, 1, 9).
inline constexpr uint32_t fullEdgeHeader = groupHeader(LineGroup::Edge, 0xFF);
inline constexpr uint32_t batchEdgeHeader = groupHeader(LineGroup::Edge, 0xDF);
inline constexpr uint32_t newShortEdgeHeader = groupHeader(LineGroup::Edge, 0x40C);
inline constexpr uint32_t newShortStepHeader = groupHeader(LineGroup::Edge, 0x408);
inline constexpr uint32_t newLongEdgeHeader = groupHeader(LineGroup::Edge, 0x203);
inline constexpr uint32_t colourGradientsHeader = groupHeader(LineGroup::Colour, 0xFFF);
inline constexpr uint32_t depthGradientsHeader = groupHeader(LineGroup::Depth, 0xFC0);
inline constexpr uint32_t fogGradientsHeader = groupHeader(LineGroup::Fog, 0x70);
inline constexpr uint32_t texture0GradientsHeader = groupHeader(LineGroup::Texture0, 0x3FE);
inline constexpr uint32_t texture1GradientsHeader = groupHeader(LineGroup::Texture1, 0x1FF);
// The long-edge gradients alone, for the walk after the short edge changes.
inline constexpr uint32_t colourAlongHeader = groupHeader(LineGroup::Colour, 0x924);
inline constexpr uint32_t depthAlongHeader = groupHeader(LineGroup::Depth, 0xC00);
inline constexpr uint32_t fogAlongHeader = groupHeader(LineGroup::Fog, 0x40);
inline constexpr uint32_t texture0AlongHeader = groupHeader(LineGroup::Texture0, 0x248);
inline constexpr uint32_t texture1AlongHeader = groupHeader(LineGroup::Texture1, 0x124);
static_assert(fullEdgeHeader == 0x00FF8000u && batchEdgeHeader == 0x00DF8000u);
static_assert(newShortEdgeHeader == 0x040C8000u && newShortStepHeader == 0x04088000u);
static_assert(newLongEdgeHeader == 0x02038000u && colourGradientsHeader == 0x0FFF80F0u);
static_assert(depthGradientsHeader == 0x0FC08130u && fogGradientsHeader == 0x007080D0u);
static_assert(texture0GradientsHeader == 0x03FE8070u && texture1GradientsHeader == 0x01FF8080u);
static_assert(colourAlongHeader == 0x092480F0u && depthAlongHeader == 0x0C008130u);
static_assert(fogAlongHeader == 0x004080D0u && texture0AlongHeader == 0x02488070u);
static_assert(texture1AlongHeader == 0x01248080u);

void putEnd(PacketWriter& out) { out.put(Reg::AntialiasEnd, 0u); }

// ---- The thin method ---------------------------------------------------------------------------

// One thin segment between whole-pixel ends (halves rounding up), as it will be written.
struct ThinSegment {
    enum Form : uint8_t { Empty, Horizontal, Rising, YMajor } form;
    uint32_t longX, slope, shortX, startY, count;
    uint32_t rise;  // |dy| of a rising x-major segment
    uint32_t endX;  // its far end
};

// Classifies a segment by its rounded ends and works out the register values from the two records
// alone. The strip batch relies on that: it calls this twice per segment and must get the same
// form both times.
ThinSegment thinSegment(const VertexRecord* p, const VertexRecord* q)
{
    ThinSegment t{};
    uint32_t px = roundHalfUp(p->windowXFixed), py = roundHalfUp(p->windowYFixed);
    uint32_t qx = roundHalfUp(q->windowXFixed), qy = roundHalfUp(q->windowYFixed);
    int32_t dx = signedWord(qx - px), dy = signedWord(qy - py);
    const int64_t adx = dx < 0 ? -int64_t{dx} : dx;
    const int64_t ady = dy < 0 ? -int64_t{dy} : dy;
    // A level line keeps its ends in the given order, with no steps. 0xA000 is 0.625 pixel, half
    // of the 1.25 thickness, so the area starts that far above the row.
    if (adx > ady && dy == 0) {
        t.form = ThinSegment::Horizontal;
        t.longX = px;
        t.shortX = qx;
        t.startY = py - 0xA000u;
        t.count = 7;
        return t;
    }
    if (dy == 0) {
        t.form = ThinSegment::Empty;
        return t;
    }
    // The upper end first.
    if (dy < 0) {
        std::swap(px, qx);
        std::swap(py, qy);
        dx = -dx;
        dy = -dy;
    }
    // The X change per quarter sub-scanline.
    t.slope = static_cast<uint32_t>(
        signedWord(edgeWord(static_cast<float>(static_cast<float>(dx) / static_cast<float>(dy)))) >>
        2);
    // The ends are whole pixels, so rows is at least 0x10000; below 0x14000 it is exactly one
    // pixel, which gives a first count of 4. From two pixels on the count is 5, the 1.25 pixels of
    // thickness.
    const uint32_t rows = static_cast<uint32_t>(dy);
    if (adx > ady) {
        t.form = ThinSegment::Rising;
        // Both edges start at the upper end. At first the long edge slopes while the short one
        // stands upright, which opens the area to its thickness.
        t.longX = px;
        t.shortX = px;
        t.startY = py - 0xA000u;
        t.count = rows < 0x14000u ? rows >> 14 : 5;
        t.rise = rows;
        t.endX = qx;
    } else {
        t.form = ThinSegment::YMajor;
        // For px = 0xA0000 (10.0) the long edge starts at 9.0 and the short one 1.25 pixels on, at
        // 10.25. Four quarter rows are walked per pixel of height.
        t.longX = (px - 0x2000u) & 0xFFFF0000u;
        t.shortX = t.longX + 0x14000u;
        t.startY = py;
        t.count = rows >> 14;
    }
    return t;
}

// Words of the segment's packets with the full edge packet; the batch packet has one less.
uint32_t thinWords(const ThinSegment& t)
{
    // Rising takes 9 for the edge packet, 4 for the new long edge, 3 for the new short step and 2
    // for the end. putThin has to write exactly this many.
    switch (t.form) {
    case ThinSegment::Empty:
        return 0;
    case ThinSegment::Rising:
        return 18;
    default:
        return 9;
    }
}

void putThin(PacketWriter& out, const ThinSegment& t, bool full)
{
    const bool sloped = t.form != ThinSegment::Horizontal;
    out.put(full ? fullEdgeHeader : batchEdgeHeader);
    out.put(t.longX);
    out.put(sloped ? t.slope : 0u);
    out.put(t.shortX);
    out.put(t.form == ThinSegment::YMajor ? t.slope : 0u);
    out.put(t.startY);
    // The batch packet lacks the Y step, so the strip must have written it beforehand.
    if (full)
        out.put(quarterPixel);
    out.put(t.count);
    out.put(LineCommand::Antialiased);
    if (t.form != ThinSegment::Rising)
        return;
    // A rise of less than 1.25 pixels reaches the far end before the thickness is walked.
    if (t.rise < 0x14000u) {
        // At a rise of one pixel the walks are 4, then 1 with the long edge upright at the far
        // end, then 4 with the short edge sloping: 9 quarter rows, the rise plus the thickness.
        out.put(newLongEdgeHeader);
        out.put(t.endX);
        out.put(0u);
        out.put((0x14000u - t.rise) >> 14);
        out.put(newShortStepHeader);
        out.put(t.slope);
        out.put(t.rise >> 14);
    } else {
        // At a rise of three pixels, 0x30000, there are 5 rows to open, 0x1C000 >> 14 = 7 with
        // both edges sloping, and 5 with the long edge upright at the far end to close: 17 in all.
        out.put(newShortStepHeader);
        out.put(t.slope);
        out.put((t.rise - 0x14000u) >> 14);
        out.put(newLongEdgeHeader);
        out.put(t.endX);
        out.put(0u);
        out.put(5u);
    }
    putEnd(out);
}

uint32_t packColour(GLContextRecord* ctx, const float* c)
{
    return ctx->procs.packColorProc(c[0], c[1], c[2], c[3]);
}

// ---- The polygon method ----------------------------------------------------------------------

int32_t roundCount(float v) { return roundToInt32(double(v)); }

// The corners and walk of one segment as the rectangle of its width.
struct PolygonLine {
    enum Form : uint8_t { FlatRectangle, Flat, SteepRectangle, Steep } form;
    const VertexRecord* top;
    const VertexRecord* bottom;
    float dx, dy, inv;
    // c0 and c1 are the corners at the top end, c2 the one at the bottom end on c0's side. The
    // fourth corner is not kept, as the last two edges run into it.
    float c0x, c0y, c1x, c1y, c2x, c2y;
    float oy;
    uint32_t longStep, shortStep, count;  // of the full edge packet
    // Set by polygonLine for Flat and Steep alone; a rectangle leaves these unset, so they may be
    // read only when rectangle() is false.
    uint32_t newShortX, newShortStep, newShortCount;
    uint32_t newLongX, newLongStep, newLongCount;

    bool rectangle() const { return form == FlatRectangle || form == SteepRectangle; }
};

// Works out the corners, then chooses the form by which corner comes next going down. It returns
// false, with the form unset, when the ends are within a quarter pixel in both axes, and the
// callers then draw nothing.
bool polygonLine(GLContextRecord* ctx, const VertexRecord* a, const VertexRecord* b, PolygonLine& l)
{
    l.top = b->window[1] < a->window[1] ? b : a;
    l.bottom = l.top == a ? b : a;
    l.dx = static_cast<float>(l.bottom->window[0] - l.top->window[0]);
    l.dy = static_cast<float>(l.bottom->window[1] - l.top->window[1]);
    const float adx = l.dx < 0.0f ? -l.dx : l.dx;
    // dy needs no absolute value, as top has the smaller Y. A side too short is left out of the
    // length, and the other is then at least 0.25, so its reciprocal stays finite.
    const bool shortY = l.dy < 0.25f, shortX = adx < 0.25f;
    if (shortY && shortX)
        return false;
    if (shortY)
        l.inv = 1.0f / adx;
    else if (shortX)
        l.inv = 1.0f / l.dy;
    else
        l.inv = __glFastRsqrt(static_cast<float>(l.dx * l.dx + l.dy * l.dy));
    const float hw = ctx->state.lineWidthEffective * 0.5f;
    // s makes s * dx positive, so oy is not negative and c0 is the highest corner whichever way
    // the line leans. For dx = 3, dy = 4 and hw = 1, inv is about 0.2 and the offset is ox = 0.8,
    // oy = 0.6.
    const float s = (std::bit_cast<uint32_t>(l.dx) >> 31) != 0 ? -1.0f : 1.0f;
    const float ox = static_cast<float>(static_cast<float>(s * hw) * l.dy) * l.inv;
    l.oy = static_cast<float>(static_cast<float>(s * hw) * l.dx) * l.inv;
    const float tx = l.top->window[0], ty = l.top->window[1];
    const float bx = l.bottom->window[0], by = l.bottom->window[1];
    l.c0x = tx + ox;
    l.c0y = ty - l.oy;
    l.c1x = tx - ox;
    l.c1y = ty + l.oy;
    l.c2x = bx + ox;
    l.c2y = by - l.oy;
    // The end of the rectangle is at right angles to its side, hence -dy/dx against dx/dy, and
    // 0.25 makes each a step per quarter row. Both are called only after the rectangle case of
    // their branch has returned.
    auto capSlope = [&] {
        return edgeWord(static_cast<float>(static_cast<float>(l.dy / l.dx) * -0.25f));
    };
    auto longSlope = [&] {
        return edgeWord(static_cast<float>(static_cast<float>(l.dx / l.dy) * 0.25f));
    };
    // c2 lies above c1, so the short edge turns first. With dx = 4, dy = 3 and hw = 2.5, oy is 2:
    // 12 rows to c2, 4 on to c1 and 12 to the last corner, 28 = 4 * (3 + 2 * 2).
    if (l.c2y < l.c1y) {
        if (shortY) {
            l.form = PolygonLine::FlatRectangle;
            l.longStep = l.shortStep = 0;
            l.count = static_cast<uint32_t>(roundCount(8.0f * hw));
            return true;
        }
        l.form = PolygonLine::Flat;
        const uint32_t e = capSlope(), g = longSlope();
        l.longStep = e;
        l.shortStep = g;
        l.count = static_cast<uint32_t>(roundCount(4.0f * l.dy));
        l.newShortX = edgeWord(l.c2x);
        l.newShortStep = e;
        l.newShortCount = static_cast<uint32_t>(roundCount(4.0f * (l.c1y - l.c2y)));
        l.newLongX = edgeWord(l.c1x);
        l.newLongStep = g;
        l.newLongCount = l.count;
        return true;
    }
    if (shortX) {
        l.form = PolygonLine::SteepRectangle;
        l.longStep = l.shortStep = 0;
        l.count = static_cast<uint32_t>(roundCount(4.0f * l.dy));
        return true;
    }
    // c1 comes before c2 here, so side and end swap edges. With dx = 3, dy = 4 and hw = 1.25, oy
    // is 0.75: 6 rows to c1, 10 on to c2 and 6 to the last corner.
    l.form = PolygonLine::Steep;
    const uint32_t e = capSlope(), g = longSlope();
    l.longStep = g;
    l.shortStep = e;
    l.count = static_cast<uint32_t>(roundCount(8.0f * l.oy));
    l.newShortX = edgeWord(l.c1x);
    l.newShortStep = g;
    l.newShortCount = static_cast<uint32_t>(roundCount(4.0f * (l.c2y - l.c1y)));
    l.newLongX = edgeWord(l.c2x);
    l.newLongStep = e;
    l.newLongCount = l.count;
    return true;
}

// One interpolated value: its start at the top end, its change per pixel across the walk, along
// the long edge, and along the long edge after the short edge changed.
struct AreaGradient {
    float start, x, along, alongAfter;
};

// A value is constant along the ends of the rectangle and changes along its length, which decides
// the fields that stay zero: a long edge that follows an end has no change.
AreaGradient areaGradient(const PolygonLine& l, float top, float bottom)
{
    const float d = static_cast<float>(bottom - top);
    AreaGradient g{top, 0.0f, 0.0f, 0.0f};
    switch (l.form) {
    case PolygonLine::SteepRectangle:
        g.along = static_cast<float>(d * l.inv);
        break;
    case PolygonLine::FlatRectangle:
        g.x = static_cast<float>(d * l.inv);
        break;
    case PolygonLine::Steep: {
        const float adx = l.dx < 0.0f ? -l.dx : l.dx;
        // The X part of the change, d * |dx| over the squared length, negated because the walk
        // crosses from c0's side against the lean of the line. For dx = 3, dy = 4 and d = 1: along
        // = 0.25, k = -0.48 and x = -0.12.
        const float k = static_cast<float>(static_cast<float>(-adx * l.dy) * l.inv) * l.inv;
        g.along = static_cast<float>(d / l.dy);
        g.x = static_cast<float>(k * g.along);
        break;
    }
    case PolygonLine::Flat: {
        // The walk leads away from the top end here, so x has the sign of d whichever way the line
        // runs. The long edge follows the end first and the side later, so its change goes into
        // alongAfter.
        const float r = static_cast<float>(1.0f / l.dx);
        g.x = static_cast<float>(d * (r < 0.0f ? -r : r));
        g.alongAfter = static_cast<float>(d / l.dy);
        break;
    }
    }
    return g;
}

// In Flat and Steep both edges start at c0 and open from a point; a rectangle has its full width
// at once, from c0 to c2 when level and to c1 when upright.
void putEdge(PacketWriter& out, const PolygonLine& l, uint32_t command)
{
    const uint32_t start = edgeWord(l.c0x);
    out.put(fullEdgeHeader);
    out.put(start);
    out.put(l.longStep);
    if (l.form == PolygonLine::FlatRectangle)
        out.put(edgeWord(l.c2x));
    else if (l.form == PolygonLine::SteepRectangle)
        out.put(edgeWord(l.c1x));
    else
        out.put(start);
    out.put(l.shortStep);
    out.put(edgeWord(l.c0y));
    out.put(quarterPixel);
    out.put(l.count);
    out.put(command);
}

void putNewShortEdge(PacketWriter& out, const PolygonLine& l)
{
    out.put(newShortEdgeHeader);
    out.put(l.newShortX);
    out.put(l.newShortStep);
    out.put(l.newShortCount);
}

void putNewLongEdge(PacketWriter& out, const PolygonLine& l)
{
    out.put(newLongEdgeHeader);
    out.put(l.newLongX);
    out.put(l.newLongStep);
    out.put(l.newLongCount);
}

}  // namespace

// ---- The thin method's procedures ------------------------------------------------------------

void __ZIRCALineSegment_AASimple(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    // The run covers the largest case, 2 + 18 words, before the form is known; the data is then
    // extended by the exact number.
    ctx->dma.dmaBeginRun(ctx, 22, 999);
    const uint32_t colour = packColour(ctx, from->color);
    const ThinSegment t = thinSegment(from, to);
    const uint32_t words = thinWords(t);
    if (words == 0)
        return;
    ctx->dma.dmaExtendData(ctx, 2 + words);
    PacketWriter out(ctx, 2 + words);
    out.put(Reg::ConstantColor, colour);
    putThin(out, t, true);
}

// The strip in one run: the quarter Y step once, the first vertex's colour, then the batch edge
// packet of every segment.
void __ZIRCALineStripBatch_AASimple(GLContextRecord* ctx, VertexRecord* first, int32_t segments)
{
    if (segments <= 0)
        return;
    // An upper bound, as a batch segment takes at most 17 words. The first loop below finds the
    // true total.
    ctx->dma.dmaBeginRun(ctx, 18u * static_cast<uint32_t>(segments) + 4, 999);
    uint32_t words = 4;
    for (int32_t i = 0; i < segments; ++i) {
        const uint32_t w = thinWords(thinSegment(first + i, first + i + 1));
        words += w == 0 ? 0 : w - 1;
    }
    ctx->dma.dmaExtendData(ctx, words);
    PacketWriter out(ctx, words);
    out.put(Reg::StepY, quarterPixel);
    out.put(Reg::ConstantColor, packColour(ctx, first->color));
    for (int32_t i = 0; i < segments; ++i) {
        const ThinSegment t = thinSegment(first + i, first + i + 1);
        if (t.form != ThinSegment::Empty)
            putThin(out, t, false);
    }
}

void __ZIRCARenderLines(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (p.primitiveCount == p.primitivesLeft) {
        __ZIRCALineStripBatch_AASimple(ctx, p.vertexBuffer, p.primitiveCount);
        return;
    }
    for (int32_t i = 0; i < p.primitiveCount; ++i) {
        const LineDescriptor& d = p.lineDescriptors[i];
        // Both ends share an outside bit, so no part can be visible; a bit in clipOr alone sends
        // the segment through the clipper.
        if (d.clipAnd != 0)
            continue;
        if (d.clipOr != 0)
            __glClipLineLazy(ctx, d.a, d.b);
        else
            ctx->procs.lineSegmentProc(ctx, d.a, d.b);
    }
}

// ---- The polygon method's procedures ---------------------------------------------------------

void __ZIRCALineSegment_AAFlat(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    PolygonLine l;
    if (!polygonLine(ctx, from, to, l))
        return;
    // The second vertex gives the colour, as GL has it for flat lines.
    const uint32_t colour = packColour(ctx, to->color);
    PacketWriter out = reserveData(ctx, l.rectangle() ? 13 : 21);
    out.put(Reg::ConstantColor, colour);
    putEdge(out, l, LineCommand::Antialiased);
    if (!l.rectangle()) {
        putNewShortEdge(out, l);
        putNewLongEdge(out, l);
    }
    putEnd(out);
}

void __ZIRCALineSegment_AAGeneral(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    const bool colours = s.shadeModel == GL_SMOOTH && ctx->pipe.batchColoursVary;
    const bool depth = e.depthTest != 0, fog = e.fog != 0;
    const bool units[2] = {e.textureUnits[0].texturingOn != 0, e.textureUnits[1].texturingOn != 0};
    if (!colours && !depth && !fog && !units[0] && !units[1]) {
        __ZIRCALineSegment_AAFlat(ctx, from, to);
        return;
    }
    PolygonLine l;
    if (!polygonLine(ctx, from, to, l))
        return;
    const bool rectangle = l.rectangle();
    // 37 is 13 for the colour gradients, 9 + 4 + 4 for the edges, 5 for the later colour gradients
    // and 2 for the end. Depth adds 7 + 3, fog 4 + 2, a texture unit 10 + 4.
    uint32_t words = colours ? 37 : 21;
    uint32_t command = LineCommand::Antialiased;
    if (depth)
        words += 10;
    if (fog) {
        words += 6;
        command |= LineCommand::Fog;
    }
    for (bool on : units)
        if (on) {
            words += 14;
            command |= LineCommand::Textured;
        }
    // A rectangle sends neither the two new edges, 8 words, nor the later gradients that go
    // between them.
    if (rectangle) {
        words -= 8 + (colours ? 5 : 0) + (depth ? 3 : 0) + (fog ? 2 : 0);
        for (bool on : units)
            words -= on ? 4 : 0;
    }

    const VertexRecord* t = l.top;
    const VertexRecord* b = l.bottom;
    AreaGradient colour[4], z{}, f{}, tex[2][3];
    if (colours)
        for (int k = 0; k < 4; ++k)
            colour[k] = areaGradient(l, t->color[k], b->color[k]);
    if (depth)
        z = areaGradient(l, t->window[2], b->window[2]);
    if (fog)
        f = areaGradient(l, t->fog, b->fog);
    // Multiplied by invW, the coordinates can be interpolated linearly over the window, with q
    // carrying the same factor. The third coordinate is left out.
    constexpr int coords[3] = {0, 1, 3};  // s, t, q
    for (int unit = 0; unit < 2; ++unit)
        if (units[unit])
            for (int k = 0; k < 3; ++k)
                tex[unit][k] =
                    areaGradient(l, static_cast<float>(t->texCoord[unit][coords[k]] * t->invW),
                                 static_cast<float>(b->texCoord[unit][coords[k]] * b->invW));

    const uint32_t constant = colours ? 0 : packColour(ctx, to->color);
    PacketWriter out = reserveData(ctx, words);
    if (colours) {
        out.put(colourGradientsHeader);
        for (const AreaGradient& g : colour) {
            out.put(colourWord(g.start));
            out.put(colourWord(g.x));
            out.put(colourWord(g.along));
        }
    } else {
        out.put(Reg::ConstantColor, constant);
    }
    if (depth) {
        out.put(depthGradientsHeader);
        putDepthScaled(out, ctx, z.start);
        putDepthScaled(out, ctx, z.x);
        putDepthScaled(out, ctx, z.along);
    }
    if (fog) {
        out.put(fogGradientsHeader);
        out.put(fogWord(f.start));
        out.put(fogWord(f.x));
        out.put(fogWord(f.along));
    }
    constexpr uint32_t textureHeaders[2] = {texture0GradientsHeader, texture1GradientsHeader};
    for (int unit = 0; unit < 2; ++unit) {
        if (!units[unit])
            continue;
        out.put(textureHeaders[unit]);
        for (const AreaGradient& g : tex[unit]) {
            out.put(textureWord(g.start));
            out.put(textureWord(g.x));
            out.put(textureWord(g.along));
        }
    }
    putEdge(out, l, command);
    // Order matters: these gradients replace the ones of the first walk, so they follow the edge
    // packet, and they describe the new long edge, so they come before it.
    if (!rectangle) {
        putNewShortEdge(out, l);
        if (colours) {
            out.put(colourAlongHeader);
            for (const AreaGradient& g : colour)
                out.put(colourWord(g.alongAfter));
        }
        if (depth) {
            out.put(depthAlongHeader);
            putDepthScaled(out, ctx, z.alongAfter);
        }
        if (fog) {
            out.put(fogAlongHeader);
            out.put(fogWord(f.alongAfter));
        }
        constexpr uint32_t alongHeaders[2] = {texture0AlongHeader, texture1AlongHeader};
        for (int unit = 0; unit < 2; ++unit) {
            if (!units[unit])
                continue;
            out.put(alongHeaders[unit]);
            for (const AreaGradient& g : tex[unit])
                out.put(textureWord(g.alongAfter));
        }
        putNewLongEdge(out, l);
    }
    putEnd(out);
}

// Chip types 4 and 7 draw smooth lines through their line texture; elsewhere a thin line of one
// colour takes the thin method.
void __ZIRCALineSegment_Antialiased(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    const int32_t chip = ctx->life.chipType;
    if (chip == ChipVestrane || chip == ChipVestrane2) {
        __ZIRCALineSegment_TextureAA(ctx, from, to);
        return;
    }
    // The thin method takes the first vertex's colour for the whole segment, so a batch whose
    // colours vary must not reach it.
    if (ctx->pipe.simpleSmoothLines && !ctx->pipe.batchColoursVary)
        __ZIRCALineSegment_AASimple(ctx, from, to);
    else
        __ZIRCALineSegment_AAGeneral(ctx, from, to);
}
