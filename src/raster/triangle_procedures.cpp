// The standard path's and the clipper's triangle procedures: for one triangle they do what the
// batch's cull and render stages do for a batch (facing, face culling, the front or back colour,
// completing vertices that lack computed values, the polygon mode of the facing side and the
// polygon offset) and then hand it to the triangle renderer, the segment renderer for its edges
// or the point renderer for its corners.
#include "raster/triangle_faces.h"

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/registers.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/state_validation.h"
#include "pipeline/window_fixed.h"
#include "raster/point_size.h"
#include "raster/polygon_offset.h"
#include "raster/triangle_setup.h"
#include "state/lighting.h"

namespace {

// Rounds a 16.16 y to a scanline, with an exact half going down: 10.5 gives 10, and 1/65536 more
// gives 11. The sum is taken in 64 bits so that a y near the top of the int32 range cannot
// overflow.
int32_t scanline(int32_t yFixed) { return static_cast<int32_t>((int64_t{yFixed} + 0x7FFF) >> 16); }

// The colour a triangle draws with: the back colours for a back face of two-sided lighting.
struct ColourChoice {
    bool back;
    uint32_t bit;  // the has bit of that colour
};

// Without lighting a back face keeps the front colour, even when the light model is two-sided.
ColourChoice colourChoice(const GLContextRecord* ctx, uint8_t facing)
{
    const bool twoSided = ctx->state.enables.lighting != 0 && __glLightModelTwoSided(ctx);
    const bool back = twoSided && facing == 0;
    return {back, back ? VertexHas::BackColor : VertexHas::FrontColor};
}

float* colourOf(VertexRecord* v, bool back) { return back ? v->backColor : v->frontColor; }

// One missing bit is enough to call validate, and it receives the whole wanted mask rather than
// just the missing part.
void complete(GLContextRecord* ctx, VertexRecord* v, uint32_t wanted)
{
    if ((v->has & wanted) != wanted)
        v->validate(ctx, v, wanted);
}

// Smooth shading: every corner its own colour of the side drawn, completed in the order given.
void smoothColours(GLContextRecord* ctx, VertexRecord* const* v, const ColourChoice& choice,
                   ColourPointers& restore)
{
    const uint32_t wanted = ctx->pipe.vertexNeeds | choice.bit;
    for (int k = 0; k < 3; ++k) {
        v[k]->color = colourOf(v[k], choice.back);
        restore.add(v[k]);
        complete(ctx, v[k], wanted);
    }
}

// Flat shading: the provoking vertex's colour of the side drawn.
VertexRecord* flatColour(GLContextRecord* ctx, const ColourChoice& choice, ColourPointers& restore)
{
    // The provoking vertex comes from the pipe, not from the arguments, so the caller must have
    // set it before the draw. It need not be one of the three corners passed in.
    VertexRecord* flat = ctx->pipe.provokingVertex;
    if ((flat->has & choice.bit) == 0)
        flat->validate(ctx, flat, (ctx->pipe.vertexNeeds & 0x18u) | choice.bit);
    flat->color = colourOf(flat, choice.back);
    restore.add(flat);
    return flat;
}

// Used for flat shading, where the corners need no colour of their own and so no colour bit is
// added to the mask.
void completeAll(GLContextRecord* ctx, VertexRecord* const* v)
{
    for (int k = 0; k < 3; ++k)
        complete(ctx, v[k], ctx->pipe.vertexNeeds);
}

void textureLevels(GLContextRecord* ctx, VertexRecord* const* v, TriangleSetup* setup)
{
    setup->lodFlags = 0;
    if (ctx->pipe.batchNeedsLod != 0)
        __glTriangleTextureLod(ctx, v[0], v[1], v[2], setup);
}

// Sorting, area and culling come first, so that a triangle that is dropped never has its vertices
// completed or their colour pointers changed.
template <bool Smooth>
void drawFilled(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    const SortedTriangle sorted = __glSortTriangle(a, b, c);
    TriangleSetup setup{};
    __glFillTriangleSetup(&setup, sorted.v[0], sorted.v[1], sorted.v[2]);
    if (setup.area2 == 0.0f)
        return;
    // One swap of two corners reverses the sign of the area. Under GL_CCW, a front triangle sorted
    // with one swap arrives with orientation 0, and the odd flag turns it back to front.
    const uint8_t facing = __glTriangleFacing(ctx, setup.orientation, sorted.odd);
    if (__glFaceCulled(ctx, facing))
        return;
    const ColourChoice choice = colourChoice(ctx, facing);
    ColourPointers restore;
    if constexpr (Smooth) {
        smoothColours(ctx, sorted.v, choice, restore);
    } else {
        completeAll(ctx, sorted.v);
        flatColour(ctx, choice, restore);
    }
    // The pair remembers the top and bottom records of the last triangle that got this far; culled
    // and empty ones leave it alone. The match is by record address, not by coordinates, and in
    // sorted order these two records are the ends of the long edge.
    VertexRecord** pair = ctx->pipe.setupReusePair;
    if (sorted.v[0] == pair[0] && sorted.v[2] == pair[1]) {
        setup.sharesLongEdge = 1;
    } else {
        pair[0] = sorted.v[0];
        pair[1] = sorted.v[2];
        setup.sharesLongEdge = 0;
    }
    textureLevels(ctx, sorted.v, &setup);
    ctx->procs.triangleProc(ctx, sorted.v[0], sorted.v[1], sorted.v[2], &setup);
}

template <bool Offset>
void drawPolygonMode(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    const GLStateFields& st = ctx->state;
    // The same area formula as in __glFillTriangleSetup, but on the corners as given, hence no odd
    // sort below. Corners (0,0), (4,0), (0,4) give 0 - (-16) = 16, a front face under GL_CCW. A
    // zero area counts as orientation 0 and is not dropped here, so its edges or corners can still
    // be drawn.
    const float dx02 = a->window[0] - c->window[0], dy12 = b->window[1] - c->window[1];
    const float dy02 = a->window[1] - c->window[1], dx12 = b->window[0] - c->window[0];
    const float p = dx02 * dy12, q = dy02 * dx12;
    const float area = p - q;
    const uint8_t facing = __glTriangleFacing(ctx, area > 0.0f ? 1 : 0, false);
    if (__glFaceCulled(ctx, facing))
        return;
    const uint32_t mode = facing != 0 ? st.polygonModeFront : st.polygonModeBack;
    VertexRecord* v[3] = {a, b, c};
    const ColourChoice choice = colourChoice(ctx, facing);
    ColourPointers restore;
    if (st.shadeModel == GL_FLAT) {
        VertexRecord* flat = flatColour(ctx, choice, restore);
        // Edges and points are drawn from individual corners, so all three are aimed at the one
        // flat colour. With the provoking vertex already added, this fills the four slots of the
        // restore list; a corner listed twice is merely reset twice.
        for (VertexRecord* r : v) {
            r->color = flat->color;
            restore.add(r);
        }
        completeAll(ctx, v);
    } else {
        smoothColours(ctx, v, choice, restore);
    }

    // Declared after the colour pointers, so that z is written back first.
    DepthOffset depth(a, b, c);
    // Must run at most once per triangle, as it does in each branch: a second add would save the
    // already offset z as the value to restore. A triangle without area gets no offset and keeps
    // its z.
    auto offsetBy = [&](uint8_t enabled, VertexRecord* const* order) {
        if (!Offset || enabled == 0)
            return;
        float offset = 0.0f;
        if (__glPolygonOffsetSlope(ctx, order[0], order[1], order[2], &offset) != 0)
            depth.add(offset);
    };

    if (mode == GL_FILL) {
        // The point set-up validates its own form of the mode word, so an earlier face drawn as
        // points may have left that state in force.
        __glValidateIfChanged(ctx);
        // On this path the corners go out unsorted, and the set-up record holds nothing but zeros
        // and the texture levels: edge differences, area and scanlines are not filled in.
        if (driverOptions.setupEngineInUse != 0 && ctx->pipe.hostTexturedTriangles == 0) {
            TriangleSetup setup{};
            textureLevels(ctx, v, &setup);
            offsetBy(st.enables.polygonOffsetFill, v);
            ctx->procs.triangleProc(ctx, a, b, c, &setup);
            return;
        }
        // The odd flag is not needed here, since the facing was settled from the unsorted corners.
        // The set-up values use x and y alone, so the offset added to z afterwards does not
        // disturb them.
        const SortedTriangle sorted = __glSortTriangle(a, b, c);
        TriangleSetup setup{};
        __glFillTriangleSetup(&setup, sorted.v[0], sorted.v[1], sorted.v[2]);
        if (setup.area2 == 0.0f)
            return;
        textureLevels(ctx, sorted.v, &setup);
        offsetBy(st.enables.polygonOffsetFill, sorted.v);
        ctx->procs.triangleProc(ctx, sorted.v[0], sorted.v[1], sorted.v[2], &setup);
    } else if (mode == GL_LINE) {
        // Requested once for the whole triangle, not again for each edge.
        ctx->shadow.registerShadow->stippleRestart |= StippleRestartBits::request;
        __glValidateLineState(ctx);
        offsetBy(st.enables.polygonOffsetLine, v);
        if (driverOptions.setupEngineInUse == 0 || ctx->pipe.hostLinePath != 0) {
            // The fixed coordinates are refreshed from the float ones just for lines drawn without
            // the set-up engine or on the host path.
            for (VertexRecord* r : v) {
                r->windowXFixed = windowToFixed(r->window[0]);
                r->windowYFixed = windowToFixed(r->window[1]);
            }
        }
        for (int k = 0; k < 3; ++k) {
            // A corner's flag governs the edge that starts at it, and the modulo closes the
            // outline. Flags 1, 0, 1 draw a-b and c-a but not b-c, which is how inner edges of a
            // split polygon stay hidden.
            if (v[k]->edgeFlag != 0)
                ctx->procs.lineSegmentProc(ctx, v[k], v[(k + 1) % 3]);
        }
    } else if (mode == GL_POINT) {
        // This may switch the validated state to the point form, so it has to come before the
        // first corner is drawn.
        __ZIRCAWriteWidePointSetup(ctx);
        offsetBy(st.enables.polygonOffsetPoint, v);
        for (VertexRecord* r : v) {
            if (r->edgeFlag != 0)
                ctx->procs.pointProc(ctx, r);
        }
    }
}

}  // namespace

// Three compare-and-swap steps sort the records, and equal y values keep their order. For y of 30,
// 10, 20 the first step gives 10, 30, 20 and the second 10, 20, 30; two swaps cancel out, so odd
// ends false.
SortedTriangle __glSortTriangle(VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    SortedTriangle s{{a, b, c}, false};
    auto order = [&s](int i, int j) {
        if (s.v[j]->windowYFixed < s.v[i]->windowYFixed) {
            VertexRecord* t = s.v[i];
            s.v[i] = s.v[j];
            s.v[j] = t;
            s.odd = !s.odd;
        }
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
    return s;
}

// Differences are taken from the bottom corner. The area comes from the float coordinates but the
// scanline count from the fixed y, so a thin triangle can have an area and still zero scanlines. A
// top at 10.25 and a bottom at 13.75 round to 10 and 14, giving 4 scanlines.
void __glFillTriangleSetup(TriangleSetup* s, const VertexRecord* top, const VertexRecord* middle,
                           const VertexRecord* bottom)
{
    s->dx02 = top->window[0] - bottom->window[0];
    s->dx12 = middle->window[0] - bottom->window[0];
    s->dy02 = top->window[1] - bottom->window[1];
    s->dy12 = middle->window[1] - bottom->window[1];
    const float p = s->dx02 * s->dy12, q = s->dx12 * s->dy02;
    s->area2 = p - q;
    s->scanlines = scanline(bottom->windowYFixed) - scanline(top->windowYFixed);
    s->orientation = s->area2 > 0.0f ? 1 : 0;
}

uint8_t __glTriangleFacing(const GLContextRecord* ctx, uint8_t orientation, bool odd)
{
    bool front = ctx->state.frontFaceMode == GL_CCW ? orientation != 0 : orientation == 0;
    if (odd)
        front = !front;
    return front ? 1 : 0;
}

// Facing is ignored for GL_FRONT_AND_BACK, which drops all triangles while culling is enabled.
bool __glFaceCulled(const GLContextRecord* ctx, uint8_t facing)
{
    if (ctx->state.enables.cullFace == 0)
        return false;
    switch (ctx->state.cullFaceMode) {
    case GL_FRONT_AND_BACK:
        return true;
    case GL_FRONT:
        return facing != 0;
    case GL_BACK:
        return facing == 0;
    default:
        return false;
    }
}

void __glDrawTriangle_Flat(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    drawFilled<false>(ctx, a, b, c);
}

void __glDrawTriangle_Smooth(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                             VertexRecord* c)
{
    drawFilled<true>(ctx, a, b, c);
}

// Here the polygon offset enables have no effect; the front and back modes are still chosen by
// facing.
void __glDrawTriangle_PolygonMode(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                  VertexRecord* c)
{
    drawPolygonMode<false>(ctx, a, b, c);
}

// The offset applies only if the enable matching the drawn mode (fill, line or point) is set.
void __glDrawTriangle_Offset(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                             VertexRecord* c)
{
    drawPolygonMode<true>(ctx, a, b, c);
}
