// Stippled antialiased lines. The rasteriser's stipple unit works on aliased walks only, so the
// host steps along the segment a pixel of length at a time, follows the pattern with its repeat
// factor, and draws each run of set bits as an antialiased dash of its own, at 4 sub-scanlines a
// pixel, or 8 under the GL_NICEST line-smooth hint.
#include "raster/line_segments.h"

#include "gl/enums.h"
#include "hw/registers.h"
#include "platform/win32_runtime.h"
#include "raster/line_forms.h"
#include "state/matrix_math.h"

namespace {

// The mask has one bit for each register, and the values follow in ascending bit order: eight bits
// here, so eight words after the header, the render command last.
inline constexpr uint32_t fullEdgeHeader = groupHeader(LineGroup::Edge, 0xFF);
// Three registers, in the order start x, slope, row count. The long-edge packet has the same shape
// on the other edge.
inline constexpr uint32_t newShortEdgeHeader = groupHeader(LineGroup::Edge, 0x40C);
inline constexpr uint32_t newLongEdgeHeader = groupHeader(LineGroup::Edge, 0x203);
// The four colour starts, and the X and long-edge gradients of the four channels.
inline constexpr uint32_t colourStartsHeader = groupHeader(LineGroup::Colour, 0x249);
inline constexpr uint32_t colourSlopesHeader = groupHeader(LineGroup::Colour, 0xDB6);
// Six bits for three values, because each depth value takes two words.
inline constexpr uint32_t depthGradientsHeader = groupHeader(LineGroup::Depth, 0xFC0);
inline constexpr uint32_t fogGradientsHeader = groupHeader(LineGroup::Fog, 0x70);
static_assert(colourStartsHeader == 0x024980F0u && colourSlopesHeader == 0x0DB680F0u);

// The long-edge gradient registers that the walk after the first edge change resets.
inline constexpr uint32_t colourAlongTags[4] = {0xF2, 0xF5, 0xF8, 0xFB};
inline constexpr uint32_t depthAlongTags[2] = {0x13A, 0x13B};

// What the dashes of one segment share: the unit direction and the changes per unit of length.
struct SegmentSteps {
    float ux, uy;
    float dz;
    float dColour[4];
    // Compared with each step number, so that a dash reaching past the segment stops at its end.
    float length;
};

// One dash as the rasteriser walks it.
struct AALineSetupRecord {
    // Corners of the dash's rectangle: the topmost, the other corner of the upper end, and the
    // upper corner of the lower end. Form 0 leaves both middle values at zero.
    float yTop, yMid1, yMid2;
    float xTop, xLongStart, xCapStart, xMid1, xMid2;  // form 0: xLongStart, xCapStart are the
                                                      // left and right edges
    float colourStart[4];
    float depthStart, fogStart;
    float colourX[4], depthX, fogX;
    float colourAlong[4], depthAlong, fogAlong;
    // The slopes are changes of x for one sub-scanline, not for one pixel: dx 3 over dy 4 at 4
    // sub-scanlines a pixel gives a longSlope of 0.75 x 0.25 = 0.1875.
    float yStep, longSlope, capSlope;
    // Reciprocals that turn a top-to-bottom difference of colour, depth or fog into the gradients
    // above.
    float yRate, xRate;
    uint32_t startYFixed, yMid1Fixed, yMid2Fixed;
    // For forms 1 and 2, countA serves both the first and the last area and countB the one
    // between. Form 0 keeps its whole height in countB.
    uint32_t countA, countB;
    uint32_t form;  // 0 one area, 1 the cap corner first, 2 the far corner first
};

float absf(float v) { return v < 0.0f ? -v : v; }

// v rounded up to the next multiple of 1 / (2n) pixel, in 16.16.
uint32_t snapWord(float v, bool eighths)
{
    // Adding the mask before clearing its bits rounds up, and a value already on the grid stays
    // put. With 4 sub-scanlines the grid is 1/8 pixel, so 1.05 becomes 1.125.
    const uint32_t m = eighths ? 0xFFFu : 0x1FFFu;
    return (edgeWord(v) + m) & ~m;
}

// The division is done in double, which holds every 32-bit word exactly, so rounding happens once,
// in the narrowing to float.
float fixedToFloat(uint32_t v) { return static_cast<float>(double(signedWord(v)) / 65536.0); }

// |(v x n) >> 16|, the shift arithmetic.
uint32_t subScanlines(int64_t difference, uint32_t n)
{
    // The product is formed in 64 bits so that a tall span can't overflow. The shift rounds down
    // before the sign is dropped: with n = 4, a difference of 1/8 pixel gives 0 but -1/8 gives 1.
    const int64_t shifted = (difference * n) >> 16;
    return static_cast<uint32_t>(shifted < 0 ? -shifted : shifted);
}

// The two dash ends at steps i0 and i1 along the segment, past its end clamped to b.
void __ZIRCALineSegment_AAStippleDash(const VertexRecord* a, VertexRecord* d0,
                                      const VertexRecord* b, VertexRecord* d1,
                                      const SegmentSteps& steps, uint32_t i0, uint32_t i1,
                                      bool flat)
{
    const uint32_t at[2] = {i0, i1};
    VertexRecord* ends[2] = {d0, d1};
    for (int e = 0; e < 2; ++e) {
        VertexRecord* d = ends[e];
        for (int k = 0; k < 4; ++k)
            d->eye[k] = (e == 0 ? a : b)->eye[k];
        const float k = static_cast<float>(at[e]);
        // The step count is taken from the length plus one, so the last step can lie past the end:
        // on a segment of length 10 a run may end at step 11, which is drawn to b instead.
        if (k > steps.length) {
            d->window[0] = b->window[0];
            d->window[1] = b->window[1];
            d->window[2] = b->window[2];
            for (int c = 0; c < 4; ++c)
                d->frontColor[c] = b->color[c];
        } else {
            // Each end is worked out afresh from a rather than added to the previous dash's end,
            // so rounding errors don't build up along a long line.
            d->window[0] = static_cast<float>(a->window[0] + k * steps.ux);
            d->window[1] = static_cast<float>(a->window[1] + k * steps.uy);
            d->window[2] = static_cast<float>(a->window[2] + k * steps.dz);
            for (int c = 0; c < 4; ++c)
                d->frontColor[c] = static_cast<float>(a->color[c] + k * steps.dColour[c]);
        }
        // A flat line has one colour, its second vertex's, on every dash.
        if (flat)
            for (int c = 0; c < 4; ++c)
                d->frontColor[c] = b->color[c];
        // The colour is read through this pointer, which refers to the record's own array. A plain
        // copy of the record would still point at the original's colours.
        d->color = d->frontColor;
    }
}

// Turns one dash into edges, row counts and gradients for the emit step, and returns false when
// there is nothing to draw. The gradients of disabled depth or fog are not written here; emit
// tests the same flags before reading them.
bool __ZIRCALineSegment_AAStipplePrepare(GLContextRecord* ctx, VertexRecord* d0, VertexRecord* d1,
                                         AALineSetupRecord& r)
{
    const GLStateFields& s = ctx->state;
    const bool eighths = s.lineSmoothHint == GL_NICEST;
    const float n = eighths ? 8.0f : 4.0f;
    const uint32_t nInt = eighths ? 8 : 4;
    r.yStep = eighths ? 0.125f : 0.25f;
    const float width = s.lineWidthEffective;
    const float hw = width * 0.5f;

    // From here on t is the upper end and b the lower, whichever way the line was drawn, so dy is
    // never negative. With equal y, d1 becomes t.
    VertexRecord* t = d0->window[1] < d1->window[1] ? d0 : d1;
    VertexRecord* b = t == d0 ? d1 : d0;
    const float dx = static_cast<float>(b->window[0] - t->window[0]);
    const float dy = static_cast<float>(b->window[1] - t->window[1]);
    // An empty run of the pattern arrives here as two identical ends and is dropped.
    if (dx == 0.0f && dy == 0.0f)
        return false;

    // A dash no taller than one sub-scanline is drawn as a level box, with its width measured
    // straight up and down and its slight slope ignored.
    if (dy <= r.yStep) {
        r.form = 0;
        r.yTop = static_cast<float>(t->window[1] - hw);
        r.xLongStart = t->window[0];
        r.xCapStart = b->window[0];
        r.longSlope = r.capSlope = 0.0f;
        // A dash can get here with dx zero and a tiny dy, so 1 stands in for the reciprocal to
        // avoid dividing by zero.
        r.xRate = dx == 0.0f ? 1.0f : absf(static_cast<float>(1.0f / dx));
        r.yRate = 0.0f;
        r.startYFixed = snapWord(r.yTop, eighths);
        // The part lost by rounding the start up comes off the height first. With width 2 and a
        // top at 9.05, the start is 9.125 and (2 - 0.075) x 4 = 7.7, which leaves 7 rows.
        const float rows = static_cast<float>(
            static_cast<float>(width - static_cast<float>(fixedToFloat(r.startYFixed) - r.yTop)) *
            n);
        // The upright counterpart: half the width goes to each side of the top end's x, and the
        // rows cover dy. The test above has already ruled out a dy of zero, so its reciprocal is
        // finite.
        r.countB = static_cast<uint32_t>(signedWord(edgeWord(rows)) >> 16);
    } else if (absf(dx) <= r.yStep) {
        r.form = 0;
        r.yTop = t->window[1];
        r.xLongStart = static_cast<float>(t->window[0] - hw);
        r.xCapStart = static_cast<float>(t->window[0] + hw);
        r.longSlope = r.capSlope = 0.0f;
        r.xRate = 0.0f;
        r.yRate = static_cast<float>(1.0f / dy);
        r.startYFixed = snapWord(t->window[1], eighths);
        const float rows = static_cast<float>(
            static_cast<float>(dy - static_cast<float>(fixedToFloat(r.startYFixed) - r.yTop)) * n);
        r.countB = static_cast<uint32_t>(signedWord(edgeWord(rows)) >> 16);
    } else {
        // Despite its name, len holds one over the length, so multiplying by it normalises dx and
        // dy. Both exceed one sub-scanline in size in this branch, so the divisions below are
        // finite.
        const float len = __glFastRsqrt(static_cast<float>(dx * dx + dy * dy));
        const float ux = absf(static_cast<float>(len * dx)),
                    uy = absf(static_cast<float>(len * dy));
        // Offsets from an end to its corners. For dx 3, dy 4 and width 2, across is 0.6 and
        // sideways 0.8: with t at (10, 10) and b at (13, 14), the top corner is (10.8, 9.4), yMid1
        // is 10.6, yMid2 13.4 and the bottom 14.6.
        const float across = static_cast<float>(hw * ux), sideways = static_cast<float>(hw * uy);
        r.yTop = static_cast<float>(t->window[1] - across);
        r.yMid1 = static_cast<float>(t->window[1] + across);
        r.yMid2 = static_cast<float>(b->window[1] - across);
        const float bottom = static_cast<float>(b->window[1] + across);
        const float cap = static_cast<float>(r.yStep * absf(static_cast<float>(dy / dx)));
        // When the line runs down to the right, the topmost corner is on the right of t and the
        // cap edge falls away to the left. Otherwise everything is mirrored.
        if (dx > 0.0f) {
            r.capSlope = -cap;
            r.xTop = static_cast<float>(t->window[0] + sideways);
            r.xMid1 = static_cast<float>(t->window[0] - sideways);
            r.xMid2 = static_cast<float>(b->window[0] + sideways);
        } else {
            r.capSlope = cap;
            r.xTop = static_cast<float>(t->window[0] - sideways);
            r.xMid1 = static_cast<float>(t->window[0] + sideways);
            r.xMid2 = static_cast<float>(b->window[0] - sideways);
        }
        r.longSlope = static_cast<float>(static_cast<float>(dx / dy) * r.yStep);
        const float height = static_cast<float>(static_cast<float>(bottom - r.yTop) * n);

        r.startYFixed = snapWord(r.yTop, eighths);
        const float f = static_cast<float>(fixedToFloat(r.startYFixed) - r.yTop);
        r.xLongStart = static_cast<float>(r.xTop + f * r.longSlope);
        r.xCapStart = static_cast<float>(r.xTop + f * r.capSlope);
        r.yMid2Fixed = snapWord(r.yMid2, eighths);
        r.xMid2 = static_cast<float>(
            r.xMid2 + static_cast<float>(fixedToFloat(r.yMid2Fixed) - r.yMid2) * r.capSlope);
        r.yMid1Fixed = snapWord(r.yMid1, eighths);
        r.xMid1 = static_cast<float>(
            r.xMid1 + static_cast<float>(fixedToFloat(r.yMid1Fixed) - r.yMid1) * r.longSlope);

        // Counts come from the snapped positions, so they agree with where the walk starts. In the
        // example the snapped values 9.5, 10.625 and 13.5 give countA = 4 and countB = 11.
        r.countA =
            subScanlines(int64_t{signedWord(r.yMid1Fixed)} - signedWord(r.startYFixed), nInt);
        r.countB = subScanlines(int64_t{signedWord(r.yMid2Fixed)} - signedWord(r.yMid1Fixed), nInt);
        if (width <= 1.0f)
            r.countB = static_cast<uint32_t>(
                int64_t{r.countB} + saturateToInt32(static_cast<float>(
                                        height - static_cast<float>(2 * r.countA + r.countB))));
        // The comparison is signed so that a count below zero is caught as well as zero; the
        // middle area keeps at least one row.
        if (signedWord(r.countB) < 1)
            r.countB = 1;
        r.form = 1;
        // On a dash that is short for its width, the lower end's corner comes before the upper
        // end's. From (0, 0) to (3, 4) with width 8, yMid2 is 1.6 and yMid1 2.4, so the far corner
        // is first. Only countA changes: countB is the distance between the two corners either
        // way.
        if (absf(static_cast<float>(r.yMid2 - r.yTop)) <
            absf(static_cast<float>(r.yMid1 - r.yTop))) {
            r.countA =
                subScanlines(int64_t{signedWord(r.yMid2Fixed)} - signedWord(r.startYFixed), nInt);
            r.form = 2;
        }
        r.yRate = static_cast<float>(1.0f / dy);
        r.xRate = static_cast<float>(1.0f / static_cast<float>(dx * n));
    }

    // How far the first sub-scanline lies below the top.
    const float below = static_cast<float>(fixedToFloat(r.startYFixed) - r.yTop);
    // Both ends were already given b's colour under flat shading; the split here also leaves the
    // gradients at exactly zero.
    if (s.shadeModel == GL_SMOOTH) {
        for (int k = 0; k < 4; ++k) {
            const float d = static_cast<float>(b->color[k] - t->color[k]);
            r.colourStart[k] = t->color[k];
            r.colourAlong[k] = static_cast<float>(d * r.yRate);
            r.colourX[k] = static_cast<float>(d * r.xRate);
        }
    } else {
        for (int k = 0; k < 4; ++k) {
            // This must be d1 and not b, since b is merely the lower end and may be the dash's
            // first.
            r.colourStart[k] = d1->color[k];
            r.colourAlong[k] = r.colourX[k] = 0.0f;
        }
    }
    if (s.enables.depthTest) {
        const float d = static_cast<float>(b->window[2] - t->window[2]);
        r.depthAlong = static_cast<float>(d * r.yRate);
        r.depthX = static_cast<float>(d * r.xRate);
        // The walk starts at the snapped row, a little under the true top, so depth is moved on by
        // that distance. Fog is treated the same way.
        r.depthStart = static_cast<float>(t->window[2] + below * r.depthAlong);
    }
    if (s.enables.fog) {
        const float top = ctx->procs.fogFactorProc(ctx, t);
        const float d = static_cast<float>(ctx->procs.fogFactorProc(ctx, b) - top);
        r.fogAlong = static_cast<float>(d * r.yRate);
        r.fogX = static_cast<float>(d * r.xRate);
        r.fogStart = static_cast<float>(top + below * r.fogAlong);
    }
    return true;
}

// Colour index mode uses one channel, so only the first gradient is cleared. Each reset is two
// words, a tag and a zero.
void putColourResets(PacketWriter& out, bool rgba)
{
    for (int k = 0; k < (rgba ? 4 : 1); ++k)
        out.put(colourAlongTags[k], 0u);
}

void __ZIRCALineSegment_AAStippleEmit(GLContextRecord* ctx, const AALineSetupRecord& r)
{
    const GLStateFields& s = ctx->state;
    const bool depth = s.enables.depthTest != 0, fog = s.enables.fog != 0;
    const bool rgba = ctx->life.rgbaMode != 0;
    const bool constant = !ctx->pipe.batchColoursVary || s.shadeModel != GL_SMOOTH;
    // An exact float comparison works here because yStep is only ever set to 0.25 or 0.125, which
    // are both exact.
    uint32_t command = r.yStep == 0.125f ? LineCommand::Antialiased8 : LineCommand::Antialiased;
    if (fog)
        command |= LineCommand::Fog;

    // The total has to match the words put below, so a change to any packet needs a change here.
    // The constant case is 2 for the colour, 9 for the edges with their header and 2 for the
    // closing register; varying colours replace the first 2 with 5 + 9.
    uint32_t words = constant ? 13 : 25;
    if (fog)
        words += 4;
    if (depth)
        words += 7;
    // Two edge changes of four words each, plus two words for each gradient register reset.
    if (r.form != 0)
        words += 8 + (constant ? 0 : (rgba ? 8 : 2)) + (depth ? 4 : 0);

    uint32_t colour = 0;
    if (constant) {
        const float* c = r.colourStart;
        colour = ctx->procs.packColorProc(c[0], c[1], c[2], c[3]);
        // The shadow copy is kept in step with the register written below.
        ctx->shadow.registerShadow->constantColor = colour;
    }
    PacketWriter out = reserveData(ctx, words);
    if (constant) {
        out.put(Reg::ConstantColor, colour);
    } else {
        out.put(colourStartsHeader);
        for (float c : r.colourStart)
            out.put(colourWord(c));
        out.put(colourSlopesHeader);
        for (int k = 0; k < 4; ++k) {
            out.put(colourWord(r.colourX[k]));
            out.put(colourWord(r.colourAlong[k]));
        }
    }
    if (depth) {
        out.put(depthGradientsHeader);
        putDepthScaled(out, ctx, r.depthStart);
        putDepthScaled(out, ctx, r.depthX);
        putDepthScaled(out, ctx, r.depthAlong);
    }
    if (fog) {
        out.put(fogGradientsHeader);
        out.put(fogWord(r.fogStart));
        out.put(fogWord(r.fogX));
        out.put(fogWord(r.fogAlong));
    }
    out.put(fullEdgeHeader);
    out.put(edgeWord(r.xLongStart));
    out.put(edgeWord(r.longSlope));
    out.put(edgeWord(r.xCapStart));
    out.put(edgeWord(r.capSlope));
    out.put(r.startYFixed);
    out.put(edgeWord(r.yStep));
    // The first area's rows: the whole box for form 0, otherwise down to the first corner.
    out.put(r.form == 0 ? r.countB : r.countA);
    out.put(command);
    auto resets = [&] {
        if (!constant)
            putColourResets(out, rgba);
        if (depth)
            for (uint32_t tag : depthAlongTags)
                out.put(tag, 0u);
    };
    // At the upper end's second corner the short edge stops following the cap and turns to run
    // along the line.
    auto newShort = [&](uint32_t count) {
        out.put(newShortEdgeHeader);
        out.put(edgeWord(r.xMid1));
        out.put(edgeWord(r.longSlope));
        out.put(count);
    };
    // At the lower end's upper corner the long edge turns from the line's direction to the cap's.
    auto newLong = [&](uint32_t count) {
        out.put(newLongEdgeHeader);
        out.put(edgeWord(r.xMid2));
        out.put(edgeWord(r.capSlope));
        out.put(count);
    };
    // The counts run A, B, A in both forms, because the rectangle is symmetric about its centre
    // and its first and last areas are equally tall. The resets go directly before newLong in
    // both, as the gradients along the long edge no longer apply once that edge follows the cap.
    if (r.form == 1) {
        newShort(r.countB);
        resets();
        newLong(r.countA);
    } else if (r.form == 2) {
        resets();
        newLong(r.countB);
        newShort(r.countA);
    }
    out.put(Reg::AntialiasEnd, 0u);
}

// The pattern position moves on one pixel of length.
void advanceStipple(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    // With a factor of 2 the count goes 0, 1, then reaches 2, which moves to the next bit and
    // restarts it, so each bit covers two pixels.
    ++p.lineStippleRepeat;
    // Greater or equal: a factor lowered meanwhile must not leave the count stuck above it.
    if (p.lineStippleRepeat >= static_cast<uint32_t>(ctx->state.lineStippleFactor)) {
        p.lineStippleBit = (p.lineStippleBit + 1) % 16;
        p.lineStippleRepeat = 0;
    }
}

bool stippleBitSet(const GLContextRecord* ctx)
{
    // The lowest bit comes first: pattern 0x00FF with factor 1 draws eight pixels and then skips
    // eight.
    return (ctx->state.lineStipplePattern >> ctx->pipe.lineStippleBit) & 1;
}

}  // namespace

// Splits the segment into runs of set bits and sends each through dash, prepare and emit in turn.
// Pattern state lives in the context, so it carries over between calls.
void __ZIRCALineSegment_AntialiasedStipple(GLContextRecord* ctx, VertexRecord* from,
                                           VertexRecord* to)
{
    const float dx = static_cast<float>(to->window[0] - from->window[0]);
    const float dy = static_cast<float>(to->window[1] - from->window[1]);
    // The squares are summed in double precision (which also keeps the root a call of the
    // runtime's double square root).
    const float length =
        static_cast<float>(sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
    // Returning before the pattern is touched means a zero-length segment changes neither the bit
    // nor the repeat count.
    if (length == 0.0f)
        return;
    SegmentSteps steps;
    steps.length = length;
    steps.ux = static_cast<float>(dx / length);
    steps.uy = static_cast<float>(dy / length);
    steps.dz = static_cast<float>(static_cast<float>(to->window[2] - from->window[2]) / length);
    for (int k = 0; k < 4; ++k)
        steps.dColour[k] =
            static_cast<float>(static_cast<float>(to->color[k] - from->color[k]) / length);
    const bool flat = ctx->state.shadeModel == GL_FLAT;

    // Every segment starts at the pattern's first bit; the repeat count carries on.
    ctx->pipe.lineStippleBit = 0;
    const uint32_t stepCount = saturateToUint32(static_cast<float>(length + 1.0f));
    // Reused for every dash; the dash step rewrites each field that it sets, so nothing carries
    // over from the one before.
    VertexRecord d0{}, d1{};
    uint32_t i = 0;
    // With pattern 0x00FF, factor 1, a repeat count of 0 and length 20 there are 21 steps: a dash
    // from 0 to 8, a gap to 16, then a dash from 16 to 21, cut back to the end at 20.
    while (i < stepCount) {
        const uint32_t start = i;
        // The run's end is exclusive: set bits at steps 3, 4 and 5 give a dash from 3 to 6. If the
        // first bit is clear, the run is empty and prepare rejects it.
        while (i < stepCount && stippleBitSet(ctx)) {
            advanceStipple(ctx);
            ++i;
        }
        __ZIRCALineSegment_AAStippleDash(from, &d0, to, &d1, steps, start, i, flat);
        // Cleared for each dash, so fields that a form or a disabled test leaves unset are zero.
        AALineSetupRecord record{};
        if (__ZIRCALineSegment_AAStipplePrepare(ctx, &d0, &d1, record))
            __ZIRCALineSegment_AAStippleEmit(ctx, record);
        if (i >= stepCount)
            break;
        // Gaps must advance the pattern too, or the next dash would begin in the wrong place.
        while (i < stepCount && !stippleBitSet(ctx)) {
            advanceStipple(ctx);
            ++i;
        }
    }
}
