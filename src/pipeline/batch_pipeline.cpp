// The batch pipeline: the two drivers that run the stage slots over a flushed batch, the stages
// of the triangle pipeline (transform, user planes, window coordinates, culling with the guard
// band, lighting marks, lighting, texture bias), the render procedures of the host path, the
// point batch and the list-box test.
#include "pipeline/batch_pipeline.h"

#include <bit>
#include <cstring>

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/registers.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/clip_codes.h"
#include "pipeline/clipper.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "pipeline/state_validation.h"
#include "pipeline/vertex_copy.h"
#include "pipeline/window_fixed.h"
#include "platform/float_bits.h"
#include "platform/float_convert.h"
#include "raster/alpha_test.h"
#include "raster/point_size.h"
#include "raster/polygon_offset.h"
#include "texture/texture_state.h"

namespace {

// Magnitude limits below are compared as bit patterns, since non-negative floats sort the same way
// as integers.
uint32_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }
float f32(double v) { return static_cast<float>(v); }

// A null slot means the stage is not wanted. The transform, user clip, set-up and cull slots
// return a result, so the drivers call those directly.
void runStage(GLContextRecord* ctx, StageProc stage)
{
    if (stage != nullptr)
        stage(ctx);
}

bool anyTextureUnitOn(const GLContextRecord* ctx)
{
    const TextureUnitEnables* u = ctx->state.enables.textureUnits;
    return u[0].texturingOn != 0 || u[1].texturingOn != 0;
}

bool textureBiasApplies(const GLContextRecord* ctx)
{
    return ctx->life.chipType == ChipV3KX && driverOptions.enableTextureBias != 0 &&
           anyTextureUnitOn(ctx);
}

// Both conditions matter: without lighting no back colours are computed, so a back-facing triangle
// keeps its front colours even under a two-sided light model.
bool twoSidedLit(const GLContextRecord* ctx)
{
    return ctx->state.enables.lighting != 0 && ctx->pipe.lightTwoSided != 0;
}

// These two modes are drawn with all their edges, whatever the descriptor's edge flags say, and
// renderOneOffset does not undo the sort for them.
bool isStripOrFan(uint32_t mode) { return mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN; }

// ---- Culling --------------------------------------------------------------------------------

enum class Sort { None, Full, SetupOnly, WhenHostTextured };
// The two scanline values share one test in cullTriangles (no scan line crossed, or zero area),
// and the two area values share another (zero area of either sign).
enum class Degenerate { None, ScanlinesOrArea, ScanlinesThenArea, SignedZeroArea, Area };
// Where d.facing comes from: the sorted area corrected for the permutation, the sign of the area
// as assembled, or a value that the facing stage wrote earlier. None leaves the field as it was.
enum class Facing { None, SortedWinding, UnsortedArea, FromStage };
// First runs the band test before the degenerate test, so a triangle left to the clipper escapes
// degenerate culling. AfterArea runs it later, so a degenerate triangle is dropped even if it
// would have needed clipping.
enum class GuardBand { None, AfterArea, First };
// NotCulled does more than count: it also turns on the behind-the-eye test in cullTriangles.
enum class Count { Accepted, NotCulled, NotCulledUnclipped };

// One row of the cull family; the six stages differ only in these choices.
struct CullPolicy {
    // SetupOnly fills the set-up values in assembled order and leaves the corners where they are.
    // WhenHostTextured is settled at run time from hostTexturedTriangles.
    Sort sort;
    // Asks for the permutation to be kept in the descriptor, which renderOneOffset needs to find
    // the assembled order again.
    bool sortPositions;
    Degenerate degenerate;
    Facing facing;
    GuardBand guardBand;
    bool cullFace;
    Count count;
};

constexpr CullPolicy cullGeneral = {Sort::Full,
                                    true,
                                    Degenerate::ScanlinesOrArea,
                                    Facing::SortedWinding,
                                    GuardBand::AfterArea,
                                    true,
                                    Count::Accepted};
// Without facing or face culling, d.facing keeps its earlier value and the permutation is not
// recorded, so this row suits batches where neither is read.
constexpr CullPolicy cullOneSided = {
    Sort::Full, false,          Degenerate::ScanlinesThenArea, Facing::None, GuardBand::First,
    false,      Count::Accepted};
// The corners stay in assembled order here, so the recorded positions are the identity 0, 1, 2.
constexpr CullPolicy cullPolygonMode = {
    Sort::SetupOnly, true, Degenerate::Area, Facing::SortedWinding,
    GuardBand::None, true, Count::NotCulled};
// Both guard-band rows work out the area in a local record. Apart from the cleared sharesLongEdge,
// the batch's TriangleSetup entries are left unwritten.
constexpr CullPolicy cullGuardBand = {
    Sort::None,       false, Degenerate::None, Facing::UnsortedArea,
    GuardBand::First, true,  Count::Accepted};
constexpr CullPolicy cullGuardBandOneSided = {
    Sort::None, false,          Degenerate::SignedZeroArea, Facing::None, GuardBand::First,
    false,      Count::Accepted};
// Triangles that need clipping are not counted, so a whole-batch call never draws them.
constexpr CullPolicy cullFacet = {
    Sort::WhenHostTextured, true, Degenerate::None,         Facing::FromStage,
    GuardBand::None,        true, Count::NotCulledUnclipped};

// Result of the sort by window y, smallest first. An odd permutation reverses the winding, so the
// sign of an area taken in sorted order must be flipped to speak of the original triangle.
struct Sorted {
    VertexRecord* v[3];
    uint8_t positions[3];  // where a, b and c went
    bool odd;
};

// Works on the fixed-point y, so the window stage must have run. Heights 5, 9, 2 take the branch
// y0 < y1, y0 >= y2 and give c, a, b with positions 1, 2, 0: a went to slot 1, b to slot 2, c to
// slot 0. On equal heights the later argument comes first, so three equal ones give c, b, a.
Sorted sortByY(VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    const int32_t y0 = a->windowYFixed, y1 = b->windowYFixed, y2 = c->windowYFixed;
    if (y0 < y1) {
        if (y1 < y2)
            return {{a, b, c}, {0, 1, 2}, false};
        if (y0 >= y2)
            return {{c, a, b}, {1, 2, 0}, false};
        return {{a, c, b}, {0, 2, 1}, true};
    }
    if (y1 >= y2)
        return {{c, b, a}, {2, 1, 0}, true};
    if (y0 >= y2)
        return {{b, c, a}, {2, 0, 1}, false};
    return {{b, a, c}, {1, 0, 2}, true};
}

// The row of the first scan line whose centre is at or beyond y, with 16 fraction bits: 0x8000
// (0.5) gives 0 and 0x8001 gives 1. The 64-bit sum keeps values near the top of the range from
// overflowing.
int32_t scanRow(int32_t yFixed) { return static_cast<int32_t>((int64_t{yFixed} + 0x7FFF) >> 16); }

// The set-up values of V0, V1, V2 in the order given.
void fillSetup(TriangleSetup& s, const VertexRecord* v0, const VertexRecord* v1,
               const VertexRecord* v2)
{
    s.dx02 = f32(double(v0->window[0]) - v2->window[0]);
    s.dx12 = f32(double(v1->window[0]) - v2->window[0]);
    s.dy02 = f32(double(v0->window[1]) - v2->window[1]);
    s.dy12 = f32(double(v1->window[1]) - v2->window[1]);
    // Twice the signed area, positive for a counter-clockwise order with y upward. For (0,0),
    // (4,0), (0,4): dx02 = 0, dx12 = 4, dy02 = dy12 = -4, so the result is 0 + 16 = 16.
    s.area2 = f32(double(s.dy12) * s.dx02 - double(s.dy02) * s.dx12);
    // The difference counts scan-line centres between the first and last vertex. It is meaningful
    // only when the vertices came in sorted; a triangle from y 10.2 to 10.4 gives 0 and one from
    // 10.2 to 10.6 gives 1.
    s.scanlines = scanRow(v2->windowYFixed) - scanRow(v0->windowYFixed);
    s.orientation = s.area2 > 0.0f ? 1 : 0;
}

bool withinBand(const VertexRecord* v)
{
    // A record without valid window coordinates (a zero clip w) holds undivided values.
    if ((v->has & VertexHas::Window) == 0)
        return false;
    // The limit is inclusive, and the sign is ignored, so the band reaches 2048 to either side of
    // the window origin.
    return magnitudeBitsOf(v->window[0]) <= bitsOf(2048.0f) &&
           magnitudeBitsOf(v->window[1]) <= bitsOf(2048.0f);
}

// A triangle across the side planes alone that stays near the window is drawn without clipping.
bool guardBandTakes(const GLContextRecord* ctx, const PrimitiveDescriptor& d, float area2)
{
    // A code bit above the low four belongs to a plane other than the sides and always needs real
    // clipping.
    if ((d.clipOr & ~0x0Fu) != 0 || ctx->state.viewportIsWindow == 0)
        return false;
    // The limit is on the doubled area: a right triangle with legs 30 and 30 gives 900 and may
    // pass, one with legs 40 and 30 gives 1200 and goes to the clipper. The sign is ignored, so
    // sorted and unsorted areas serve equally.
    if (magnitudeBitsOf(area2) > bitsOf(1000.0f))
        return false;
    return withinBand(d.a) && withinBand(d.b) && withinBand(d.c);
}

// With culling enabled but an unrecognised mode nothing is culled.
bool faceCulled(const GLContextRecord* ctx, bool front)
{
    if (ctx->state.enables.cullFace == 0)
        return false;
    switch (ctx->state.cullFaceMode) {
    case GL_FRONT:
        return front;
    case GL_BACK:
        return !front;
    case GL_FRONT_AND_BACK:
        return true;
    default:
        return false;
    }
}

bool frontIsCCW(const GLContextRecord* ctx) { return ctx->state.frontFaceMode != GL_CW; }

// A vertex at clip w <= 0 mirrors the window area, so the area says nothing about the face.
bool behindEye(const VertexRecord* v)
{
    // Read as a signed integer, the bit pattern of a float is zero or less for both zeros and for
    // every value with the sign bit set, so one comparison covers them all.
    return (v->has & VertexHas::Window) == 0 || static_cast<int32_t>(bitsOf(v->invW)) <= 0;
}

// Runs after assembly and the window stage. A rejected triangle stays in its slot with clipAnd
// set, so indexes into descriptors and set-up records keep matching. The result is -1 when all
// were rejected, which includes an empty batch; 0 is different and means that some remain but none
// was counted, as when all of them need the clipper.
template <const CullPolicy& P>
int32_t cullTriangles(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const int32_t count = p.primitiveCount;
    int32_t rejected = 0;
    int32_t left = 0;
    VertexRecord* lastTop = nullptr;
    VertexRecord* lastBottom = nullptr;
    const bool sorting = P.sort == Sort::Full || P.sort == Sort::SetupOnly ||
                         (P.sort == Sort::WhenHostTextured && p.hostTexturedTriangles != 0);
    for (int32_t i = 0; i < count; ++i) {
        PrimitiveDescriptor& d = p.primitiveDescriptors[i];
        TriangleSetup& s = p.triangleSetups[i];
        // Cleared before any early exit, so that a rejected or clipped triangle does not keep the
        // hint of an earlier batch.
        s.sharesLongEdge = 0;
        // Non-zero when all corners lie outside one plane. The same field later serves as the mark
        // for a culled triangle.
        if (d.clipAnd != 0) {
            ++rejected;
            continue;
        }
        // The identity goes in first, because triangles left to the clipper skip the code that
        // stores the real permutation.
        if constexpr (P.sortPositions) {
            d.sortPositions[0] = 0;
            d.sortPositions[1] = 1;
            d.sortPositions[2] = 2;
        }
        Sorted order = {{d.a, d.b, d.c}, {0, 1, 2}, false};
        if (sorting && P.sort != Sort::SetupOnly)
            order = sortByY(d.a, d.b, d.c);
        float area2 = 0.0f;
        // The area below follows the order used here: for a sorting policy its sign belongs to the
        // sorted corners, otherwise to the corners as assembled.
        if (sorting) {
            fillSetup(s, order.v[0], order.v[1], order.v[2]);
            area2 = s.area2;
        } else if constexpr (P.guardBand != GuardBand::None || P.degenerate != Degenerate::None ||
                             P.facing == Facing::UnsortedArea) {
            // A local record, so that a policy which promises no set-up values leaves the batch's
            // array alone.
            TriangleSetup unsorted;
            fillSetup(unsorted, d.a, d.b, d.c);
            area2 = unsorted.area2;
        }

        bool keepForClipper = false;
        // Has one of three outcomes: an unclipped triangle passes, one that the band takes has its
        // clipOr cleared so that everything later treats it as unclipped, and the rest are kept
        // for the clipper.
        auto testBand = [&] {
            if (d.clipOr == 0)
                return;
            if (guardBandTakes(ctx, d, area2)) {
                d.clipOr = 0;
            } else {
                keepForClipper = true;
            }
        };
        if constexpr (P.guardBand == GuardBand::First)
            testBand();

        // The polygon-mode stage leaves triangles with a vertex behind the eye to the clipper's
        // pieces, which are culled one by one.
        bool mirrored = false;
        if constexpr (P.count == Count::NotCulled) {
            mirrored = behindEye(d.a) || behindEye(d.b) || behindEye(d.c);
        }

        bool culled = false;
        if (!keepForClipper && !mirrored) {
            if constexpr (P.degenerate == Degenerate::ScanlinesOrArea ||
                          P.degenerate == Degenerate::ScanlinesThenArea) {
                // A triangle that crosses no scan-line centre covers nothing, even if its area is
                // not zero. The scanlines value is valid because both policies using this test
                // sort first.
                culled = s.scanlines == 0 || area2 == 0.0f;
            } else if constexpr (P.degenerate == Degenerate::Area ||
                                 P.degenerate == Degenerate::SignedZeroArea) {
                culled = magnitudeBitsOf(area2) == 0;
            }
        }
        if (culled) {
            // Setting clipAnd is what makes the marking stages and the renderers pass over this
            // triangle.
            d.clipAnd = 1;
            ++rejected;
            continue;
        }

        // Take (0,0), (4,0), (0,4), counter-clockwise. The tie at y = 0 sorts them as b, a, c, an
        // odd order whose area is -16. The sign alone would say back-facing; the flip for
        // order.odd makes it front-facing again.
        if constexpr (P.facing == Facing::SortedWinding) {
            const bool orientation = area2 > 0.0f;
            bool front = frontIsCCW(ctx) ? orientation : !orientation;
            if (order.odd)
                front = !front;
            d.facing = front ? 1 : 0;
        } else if constexpr (P.facing == Facing::UnsortedArea) {
            // This policy does not drop zero areas, so the sign bit decides for them as well:
            // under a counter-clockwise front face +0 counts as front and -0 as back.
            const bool positive = (bitsOf(area2) & floatSignBit) == 0;
            d.facing = (frontIsCCW(ctx) ? positive : !positive) ? 1 : 0;
        }

        // Facing is settled by now, so a triangle that goes on to the clipper already carries the
        // side its pieces are drawn with.
        if constexpr (P.guardBand == GuardBand::AfterArea)
            testBand();
        if (keepForClipper)
            continue;  // neither culled nor counted; its order stays

        // For a mirrored triangle the facing bit above came from an unreliable area, so it must
        // not decide culling here.
        if (P.cullFace && !mirrored && faceCulled(ctx, d.facing != 0)) {
            d.clipAnd = 1;
            ++rejected;
            continue;
        }

        // The descriptor is reordered only once the triangle has survived. The provoking pointer
        // is separate and does not move, so flat shading is unaffected by the sort.
        if (sorting && P.sort != Sort::SetupOnly) {
            d.a = order.v[0];
            d.b = order.v[1];
            d.c = order.v[2];
            if constexpr (P.sortPositions) {
                for (int k = 0; k < 3; ++k)
                    d.sortPositions[k] = order.positions[k];
            }
            // Compares record addresses with those of the last triangle that got this far, not
            // necessarily the one at index i - 1. A match means both triangles run between the
            // same first and last record, so they share the edge joining them.
            if (d.a == lastTop && d.c == lastBottom)
                s.sharesLongEdge = 1;
            lastTop = d.a;
            lastBottom = d.c;
        }
        if (P.count != Count::NotCulledUnclipped || d.clipOr == 0)
            ++left;
    }
    p.primitivesLeft = left;
    // The count alone could not tell "all rejected" from "some left for the clipper", hence the
    // separate -1.
    return rejected == count ? -1 : left;
}

// ---- Lighting marks -------------------------------------------------------------------------

// The records a full batch hands to the next one: a strip's last two, a fan's or polygon's hub
// and last record.
void markCarried(PipelineFields& p)
{
    // Without a full batch no records are handed on, so nothing beyond this batch's own triangles
    // needs colours.
    if (p.batchFull == 0)
        return;
    // Both sides are requested, because the facing of the triangles that will use these records is
    // not known yet.
    const uint32_t both = VertexHas::FrontColor | VertexHas::BackColor;
    const int32_t last = p.vertexCount - 1;
    switch (p.batchMode) {
    case GL_TRIANGLE_STRIP:
    case GL_QUAD_STRIP:
        // Indexing last - 1 relies on a full strip batch holding at least two records.
        p.vertexBuffer[last - 1].needs |= both;
        p.vertexBuffer[last].needs |= both;
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        p.vertexBuffer[0].needs |= both;
        p.vertexBuffer[last].needs |= both;
        break;
    default:
        break;
    }
}

// Sets bits in each record's needs field, so it has to run after culling and before the lighting
// stage. Marks are added with |=, because neighbouring triangles share records and a two-sided
// batch may need both colours of one.
template <bool Flat, bool TwoSided>
void markForLighting(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    // Under GL_FLAT the provoking vertex colours the triangle, even when it is no corner of it.
    const bool flatShade = ctx->state.shadeModel == GL_FLAT;
    for (int32_t i = 0; i < p.primitiveCount; ++i) {
        PrimitiveDescriptor& d = p.primitiveDescriptors[i];
        // Records used by rejected triangles alone stay unmarked here.
        if (d.clipAnd != 0)
            continue;
        const uint32_t face =
            !TwoSided || d.facing != 0 ? VertexHas::FrontColor : VertexHas::BackColor;
        if constexpr (Flat) {
            // For the first half of a quad the provoking record is index 4q + 3, while the corners
            // are 4q, 4q + 1 and 4q + 2, so marking the corners would miss it.
            d.provoking->needs |= face;
        } else {
            d.a->needs |= face;
            d.b->needs |= face;
            d.c->needs |= face;
            if (flatShade)
                d.provoking->needs |= face;
        }
    }
    if constexpr (TwoSided)
        markCarried(p);
}

// ---- Rendering ------------------------------------------------------------------------------

// Edge or point k of a triangle (a-b, b-c, c-a; or a, b, c) is drawn.
bool edgeOn(uint32_t mode, const PrimitiveDescriptor& d, int k)
{
    return isStripOrFan(mode) || d.edgeFlags[k] != 0;
}

// The offset goes on the window z of three records and comes off again by their saved values,
// since adding and subtracting a float does not give it back.
struct DepthOffset {
    // The three records must be distinct: a repeated one would save a z that already carries the
    // offset.
    VertexRecord* v[3];
    float saved[3];
    // Stays false until apply runs, so the object can be declared before the polygon mode is known
    // and costs nothing if no offset is added.
    bool applied = false;

    void apply(float offset)
    {
        for (int k = 0; k < 3; ++k) {
            saved[k] = v[k]->window[2];
            v[k]->window[2] = f32(double(saved[k]) + offset);
        }
        applied = true;
    }
    // Restoring is required because neighbouring triangles share these records and would otherwise
    // be drawn with this triangle's offset.
    ~DepthOffset()
    {
        if (!applied)
            return;
        for (int k = 0; k < 3; ++k)
            v[k]->window[2] = saved[k];
    }
};

// The colour pointers of a back-facing triangle's records aim at their back colours until the
// triangle is done.
struct BackColours {
    // The provoking record is included because it may not be a corner. When it is one, it is
    // simply assigned twice, with the same result.
    VertexRecord* v[4];
    bool on;
    BackColours(PrimitiveDescriptor& d, bool back) : v{d.a, d.b, d.c, d.provoking}, on(back)
    {
        if (on) {
            for (VertexRecord* r : v)
                r->color = r->backColor;
        }
    }
    ~BackColours()
    {
        // The pointers go back to frontColor rather than to a saved value, so records are expected
        // to aim at their front colours on entry.
        if (on) {
            for (VertexRecord* r : v)
                r->color = r->frontColor;
        }
    }
};

// Gives the clipper private copies, so that edge flags set for this triangle do not reach its
// neighbours, which share the records. The copies live on the stack and end with this call.
void clipCopies(GLContextRecord* ctx, uint32_t mode, PrimitiveDescriptor& d)
{
    VertexRecord copies[3];
    VertexRecord* originals[3] = {d.a, d.b, d.c};
    PrimitiveDescriptor piece = d;
    VertexRecord** pieces[3] = {&piece.a, &piece.b, &piece.c};
    for (int k = 0; k < 3; ++k) {
        __glCopyVertex(&copies[k], originals[k]);
        // A copy must aim at its own back colours. A pointer into the original would miss whatever
        // the clipper does to the copy.
        if (originals[k]->color == originals[k]->backColor)
            copies[k].color = copies[k].backColor;
        // The flag comes from the descriptor and not from the record, since one record can start a
        // drawn edge in one triangle and an inner edge, such as a quad's diagonal, in another.
        copies[k].edgeFlag = edgeOn(mode, d, k) ? 1 : 0;
        *pieces[k] = &copies[k];
        // When the provoking record is no corner of this triangle, no copy matches and
        // provokingVertex keeps the original that renderOneOffset stored.
        if (d.provoking == originals[k])
            ctx->pipe.provokingVertex = &copies[k];
    }
    __glClipTriangle(ctx, &piece, 3, d.clipOr);
}

// Draws one triangle according to the polygon mode of the side it shows. The colour pointers and
// the provoking record are set before the clip branch, because clipCopies relies on both.
void renderOneOffset(GLContextRecord* ctx, PrimitiveDescriptor& d, TriangleSetup& setup)
{
    PipelineFields& p = ctx->pipe;
    const GLStateFields& st = ctx->state;
    const uint32_t mode = p.batchMode;
    const bool front = d.facing != 0;
    const uint32_t polygonMode = front ? st.polygonModeFront : st.polygonModeBack;
    BackColours colours(d, !front && twoSidedLit(ctx));
    p.provokingVertex = d.provoking;
    p.clippedTriangleFacing = d.facing;

    if (d.clipOr != 0) {
        clipCopies(ctx, mode, d);
        return;
    }
    float offset = 0.0f;
    // The slope is taken once for the whole triangle, so its three corners or edges get one common
    // offset. A zero result drops the triangle.
    if (p.polygonOffsetOn != 0 && __glPolygonOffsetSlope(ctx, d.a, d.b, d.c, &offset) == 0) {
        return;
    }
    // The order as assembled, undoing the sort; strips and fans keep the sorted order.
    VertexRecord* sorted[3] = {d.a, d.b, d.c};
    // Points and edges have to follow the order in which the edge flags were given. With sorted
    // records c, a, b and positions 1, 2, 0, assembled[0] is sorted[1], which is a.
    VertexRecord* assembled[3] = {d.a, d.b, d.c};
    if (!isStripOrFan(mode)) {
        for (int k = 0; k < 3; ++k)
            assembled[k] = sorted[d.sortPositions[k] % 3];
    }
    DepthOffset depth{{d.a, d.b, d.c}, {}};

    if (polygonMode == GL_POINT) {
        __ZIRCAWriteWidePointSetup(ctx);
        // Each of the three modes checks its own enable, so an offset that is on for fills does
        // not move points or lines.
        if (st.enables.polygonOffsetPoint != 0 && p.polygonOffsetOn != 0)
            depth.apply(offset);
        for (int k = 0; k < 3; ++k) {
            if (edgeOn(mode, d, k))
                ctx->procs.pointProc(ctx, assembled[k]);
        }
    } else if (polygonMode == GL_LINE) {
        __glValidateLineState(ctx);
        // The host line path needs both coordinates in fixed point. One window stage fills y alone
        // and another uses the quick conversion, so they are computed afresh here.
        if (driverOptions.setupEngineInUse == 0 || p.hostLinePath != 0) {
            for (VertexRecord* v : assembled) {
                v->windowXFixed = windowToFixed(v->window[0]);
                v->windowYFixed = windowToFixed(v->window[1]);
            }
        }
        if (st.enables.polygonOffsetLine != 0 && p.polygonOffsetOn != 0)
            depth.apply(offset);
        for (int k = 0; k < 3; ++k) {
            if (edgeOn(mode, d, k)) {
                // The index wraps, so k = 2 draws the closing edge from the third corner back to
                // the first.
                ctx->procs.lineSegmentProc(ctx, assembled[k], assembled[(k + 1) % 3]);
            }
        }
    } else {
        __glValidateIfChanged(ctx);
        // The hint refers to a triangle drawn just before, which on this path may have gone out as
        // points, lines or clipped pieces.
        setup.sharesLongEdge = 0;
        // __glTriangleTextureLod may skip unit 0, whose assignment is the one that resets the
        // flags, so they are cleared first. Clearing them again after the draw keeps them from
        // outliving this triangle.
        setup.lodFlags = 0;
        if (p.batchNeedsLod != 0)
            __glTriangleTextureLod(ctx, d.a, d.b, d.c, &setup);
        if (st.enables.polygonOffsetFill != 0 && p.polygonOffsetOn != 0)
            depth.apply(offset);
        ctx->procs.triangleProc(ctx, d.a, d.b, d.c, &setup);
        setup.lodFlags = 0;
    }
}

// ---- Points ---------------------------------------------------------------------------------

bool olderValueChip(const GLContextRecord* ctx)
{
    return ctx->life.chipType == ChipVestrane || ctx->life.chipType == ChipVestrane2;
}

// ---- The drivers ----------------------------------------------------------------------------

uint32_t runUserClipStage(GLContextRecord* ctx)
{
    // An empty slot gives 0, which leaves the flags from the transform untouched.
    ClipStageProc stage = ctx->procs.userClipStageProc;
    return stage != nullptr ? stage(ctx) : 0;
}

// Steps that both drivers run over the whole batch; false when the batch ends here.
bool transformWholeBatch(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    __glValidateIfChanged(ctx);
    runStage(ctx, ctx->procs.preStageProc);
    // Until a stage picker has run (the coprocessor's contexts have none) nothing is drawn here.
    if (ctx->procs.transformStageProc == nullptr)
        return false;
    // The high half holds the code bits common to all vertices and the low half those set in at
    // least one. Codes 1, 3, 1 give 0x00010003 and end the batch; codes 1 and 2 give 0x00000003,
    // which goes on and needs clipping.
    const uint32_t codes = ctx->procs.transformStageProc(ctx);
    if ((codes >> 16) != 0)
        return false;  // every vertex lies outside one plane
    const bool unclipped = (codes & 0xFFFFu) == 0;
    p.batchUnclipped = unclipped ? 1 : 0;
    // Skipping set-up needs both an unclipped batch and the state's permission; either one missing
    // sends the batch through assembly and culling.
    p.batchSkipSetup = unclipped ? p.unclippedSkipAllowed : 0;
    // User-plane bits are added to the records after the word above was formed, so that word can
    // no longer vouch for the batch.
    if (runUserClipStage(ctx) != 0) {
        p.batchUnclipped = 0;
        p.batchSkipSetup = 0;
    }
    return true;
}

// Belongs after lighting, which also produces the final texture coordinates, and before rendering,
// which reads them.
void finishBatch(GLContextRecord* ctx)
{
    if (textureBiasApplies(ctx))
        __glApplyTextureBias(ctx);
}

}  // namespace

// The order is binding: the window stage fills the fixed-point y that sorting compares, facing
// comes before the cull policy that reads it, culling decides which records are marked, and
// lighting works from the marks. A negative result from set-up or culling ends the batch before
// lighting.
void __glRunPipeline(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (!transformWholeBatch(ctx))
        return;
    if (p.batchSkipSetup == 0) {
        if (p.setupStageProc(ctx) < 0)
            return;
        // batchSkipSetup was zero on entry to this branch. If set-up leaves it so, culling below
        // runs even when no vertex had a clip code.
        p.batchUnclipped = p.batchSkipSetup;
    } else {
        p.primitivesLeft = p.primitiveCount;
    }
    runStage(ctx, ctx->procs.windowStageProc);
    if (p.batchUnclipped == 0) {
        runStage(ctx, ctx->procs.facingStageProc);
        if (ctx->procs.cullStageProc(ctx) < 0)
            return;
        runStage(ctx, ctx->procs.lightingNeedStageProc);
    }
    runStage(ctx, ctx->procs.lightingStageProc);
    finishBatch(ctx);
    p.triangleRenderProc(ctx);
}

// Handles several polygons held in one batch. Transform and lighting run once over all records;
// assembly, culling and rendering run per polygon by narrowing the pipeline's buffer, count and
// array pointers to it. All stages read those shared fields, so they must be put back before
// whole-batch steps and before returning.
void __glRunPipelinePolygon(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (!transformWholeBatch(ctx))
        return;
    // An end marker, so that each size is the difference of two neighbours. Starts 0 and 4 with 9
    // records give polygons of 4 and 5 vertices. The array needs room for one entry more than the
    // number of polygons.
    p.subPrimitiveStarts[p.subPrimitiveCount] = p.vertexCount;

    struct Saved {
        VertexRecord* buffer;
        int32_t count;
        PrimitiveDescriptor* descriptors;
        PrimitiveDescriptor* general;
        TriangleSetup* setups;
    };
    const Saved saved = {p.vertexBuffer, p.vertexCount, p.primitiveDescriptors,
                         p.generalDescriptors, p.triangleSetups};
    struct Polygon {
        int32_t primitives, left;
        PrimitiveDescriptor* descriptors;
        TriangleSetup* setups;
        bool draw;
    };
    // Zeroed, so a polygon passed over in the first loop has draw false. The polygon count must
    // not exceed maxSubPrimitives.
    Polygon polygons[maxSubPrimitives] = {};

    for (int32_t k = 0; k < p.subPrimitiveCount; ++k) {
        const int32_t start = p.subPrimitiveStarts[k];
        const int32_t n = p.subPrimitiveStarts[k + 1] - start;
        if (n <= 2)
            continue;
        p.vertexBuffer = saved.buffer + start;
        p.vertexCount = n;
        p.primitiveCount = n - 2;
        bool draw = true;
        if (p.batchSkipSetup == 0) {
            // A rejected polygon is only noted, where __glRunPipeline would return, because others
            // in the batch may still be visible.
            draw = p.setupStageProc(ctx) >= 0;
            p.batchUnclipped = 0;
        } else {
            p.primitivesLeft = p.primitiveCount;
        }
        if (draw) {
            runStage(ctx, ctx->procs.windowStageProc);
            // The host path always gets its set-up records, so only a skipped assembly skips
            // culling. A polygon whose triangles all need clipping is still marked.
            if (p.batchSkipSetup == 0) {
                runStage(ctx, ctx->procs.facingStageProc);
                draw = ctx->procs.cullStageProc(ctx) >= 0;
                if (draw)
                    runStage(ctx, ctx->procs.lightingNeedStageProc);
            }
        }
        // The descriptor pointer is saved after set-up, so it is whatever that stage left in place
        // for this polygon.
        polygons[k] = {p.primitiveCount, p.primitivesLeft, p.primitiveDescriptors, p.triangleSetups,
                       draw};
        // Gives the next polygon its own stretch of both arrays; with 2 and 3 triangles the second
        // one starts at entry 2. Without this step it would overwrite what the render loop below
        // still needs.
        p.generalDescriptors += p.primitiveCount;
        p.triangleSetups += p.primitiveCount;
    }

    // Lighting has to see the whole buffer again, not the last polygon alone. Running it after the
    // loop also means the marks of all polygons are in place.
    p.vertexBuffer = saved.buffer;
    p.vertexCount = saved.count;
    p.generalDescriptors = saved.general;
    p.triangleSetups = saved.setups;
    runStage(ctx, ctx->procs.lightingStageProc);
    finishBatch(ctx);

    bool rendered = false;
    for (int32_t k = 0; k < p.subPrimitiveCount; ++k) {
        const Polygon& poly = polygons[k];
        const int32_t n = p.subPrimitiveStarts[k + 1] - p.subPrimitiveStarts[k];
        if (n <= 2 || !poly.draw)
            continue;
        // The entry value serves the first polygon drawn and no other. The field is not among
        // those restored at the end.
        if (rendered)
            p.firstNewVertex = 0;
        p.primitiveCount = poly.primitives;
        p.primitivesLeft = poly.left;
        p.vertexBuffer = saved.buffer + p.subPrimitiveStarts[k];
        p.vertexCount = n;
        p.primitiveDescriptors = poly.descriptors;
        p.triangleSetups = poly.setups;
        p.triangleRenderProc(ctx);
        rendered = true;
    }
    p.vertexBuffer = saved.buffer;
    p.vertexCount = saved.count;
    p.primitiveDescriptors = saved.descriptors;
    p.generalDescriptors = saved.general;
    p.triangleSetups = saved.setups;
}

// Returns the clip word that transformWholeBatch and __glFlushPoints interpret. Vertices with a
// fourth coordinate take their own path, before the box result is considered.
uint32_t __glTransformStage(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if ((p.vertexSizeBits & 4) != 0)
        return __glTransformBatch4D(ctx);
    MatrixRecord* composite = ctx->state.matrices.compositeMatrix;
    p.compositeIsAffine = composite->isAffine != 0 ? 1 : 0;
    // A known box result saves work in two ways: a box wholly outside one plane returns its stored
    // word without transforming a vertex, and one wholly inside uses the transform without clip
    // tests.
    if (p.listBoxInside != 0) {
        if ((p.listBoxClipCodes >> 16) != 0)
            return p.listBoxClipCodes;
        return composite->batchTransformNoClip(ctx, composite);
    }
    return __glFoldCarriedClipCodes(ctx, composite->batchTransformClip(ctx, composite));
}

uint32_t __glUserClipStage(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const bool lines =
        p.batchMode == GL_LINES || p.batchMode == GL_LINE_LOOP || p.batchMode == GL_LINE_STRIP;
    runStage(ctx, lines ? ctx->procs.lineWindowStageProc : ctx->procs.windowStageProc);
    // Records carried from a batch that ended after its transform never had their planes tested,
    // so every record of the batch is tested.
    const uint32_t mask = ctx->state.enables.clipPlaneEnables;
    for (int32_t i = 0; i < p.vertexCount; ++i) {
        VertexRecord* v = p.vertexBuffer + i;
        // The user-plane bits join the bits that the transform stored, so the clipper later sees
        // both.
        v->clipCode |= __glClipTestUserPlanes(ctx, v, mask);
    }
    // Non-zero even if no vertex failed a plane, so a batch with this stage installed goes through
    // assembly and culling rather than the skipping path.
    return 1;
}

// Enough for sorting and scan-line counts, which read y alone.
void __glWindowYToFixed(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    for (VertexRecord* v = p.vertexBuffer; v < p.vertexBuffer + p.vertexCount; ++v) {
        v->windowYFixed = windowToFixed(v->window[1]);
    }
}

void __glWindowXYToFixed(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    for (VertexRecord* v = p.vertexBuffer; v < p.vertexBuffer + p.vertexCount; ++v) {
        v->windowXFixed = windowToFixedQuick(v->window[0]);
        v->windowYFixed = windowToFixedQuick(v->window[1]);
    }
}

int32_t __glCullTriangles(GLContextRecord* ctx) { return cullTriangles<cullGeneral>(ctx); }
int32_t __glCullTrianglesOneSided(GLContextRecord* ctx) { return cullTriangles<cullOneSided>(ctx); }
int32_t __glCullTrianglesPolygonMode(GLContextRecord* ctx)
{
    return cullTriangles<cullPolygonMode>(ctx);
}
int32_t __glCullTrianglesGuardBand(GLContextRecord* ctx)
{
    return cullTriangles<cullGuardBand>(ctx);
}
int32_t __glCullTrianglesGuardBandOneSided(GLContextRecord* ctx)
{
    return cullTriangles<cullGuardBandOneSided>(ctx);
}
int32_t __glCullTrianglesFacet(GLContextRecord* ctx) { return cullTriangles<cullFacet>(ctx); }

void __glMarkTrianglesForLighting(GLContextRecord* ctx) { markForLighting<false, false>(ctx); }
void __glMarkTrianglesForLightingTwoSided(GLContextRecord* ctx)
{
    markForLighting<false, true>(ctx);
}
void __glMarkFlatForLighting(GLContextRecord* ctx) { markForLighting<true, false>(ctx); }
void __glMarkFlatForLightingTwoSided(GLContextRecord* ctx) { markForLighting<true, true>(ctx); }

// Passes all records of the current buffer; in the polygon driver that is why the full buffer is
// restored beforehand.
void __glLightingStage(GLContextRecord* ctx)
{
    ctx->procs.lightingProc(ctx, ctx->pipe.vertexBuffer, ctx->pipe.vertexCount);
}

// Under GL_REPEAT a whole number can be taken off a coordinate without changing the texel it
// selects, and smaller values keep more of their fraction. If a triangle starts at s = 13.75, 13
// is subtracted from its three records, so 13.75 and 14.25 become 0.75 and 1.25.
void __glApplyTextureBias(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    constexpr float limit = 8.0f;
    auto over = [](float v) { return magnitudeBitsOf(v) > bitsOf(limit); };
    // The integer part, truncated toward zero; |v| > 8 keeps it well inside 32 bits or saturates.
    auto wholePart = [](float v) { return saturateToInt32(v); };
    for (int unit = 0; unit < 2; ++unit) {
        // Reset before any of the early exits, so that a unit which is off or not repeating does
        // not keep the bias of an earlier batch.
        p.textureBiasS[unit] = 0;
        p.textureBiasT[unit] = 0;
        if (ctx->state.enables.textureUnits[unit].texturingOn == 0)
            continue;
        const TextureState* texture = __glUnitTextureInUse(ctx, unit);
        if (texture == nullptr)
            continue;
        uint32_t wrapS = 0, wrapT = 0;
        __glTextureWraps(texture, &wrapS, &wrapT);
        const bool repeat[2] = {wrapS == GL_REPEAT, wrapT == GL_REPEAT};
        if (!repeat[0] && !repeat[1])
            continue;

        int32_t group = 0;
        if (p.batchMode == GL_TRIANGLES)
            group = 3;
        if (p.batchMode == GL_QUADS)
            group = 4;
        if (group != 0) {
            // An incomplete last primitive would make the loop below read past the batch, so the
            // unit is left unbiased.
            if (p.vertexCount % group != 0)
                continue;
            for (int32_t g = 0; g < p.vertexCount; g += group) {
                for (int c = 0; c < 2; ++c) {
                    const float first = p.vertexBuffer[g].texCoord[unit][c];
                    if (!repeat[c] || !over(first))
                        continue;
                    // One amount for the whole primitive keeps the differences between its
                    // vertices, and with them the mapping. Truncation works toward zero: a first
                    // value of -9.5 gives -9 and leaves -0.5.
                    const float k = static_cast<float>(wholePart(first));
                    for (int32_t r = g; r < g + group; ++r) {
                        float& v = p.vertexBuffer[r].texCoord[unit][c];
                        v = f32(double(v) - k);
                    }
                }
            }
        } else if (p.batchMode == GL_TRIANGLE_STRIP || p.batchMode == GL_TRIANGLE_FAN ||
                   p.batchMode == GL_QUAD_STRIP || p.batchMode == GL_POLYGON) {
            // Connected primitives share records, so the batch gets a single amount, taken from
            // its first record and kept in textureBiasS or textureBiasT. Independent primitives
            // may each have a different one and leave those fields at 0.
            int32_t* bias[2] = {&p.textureBiasS[unit], &p.textureBiasT[unit]};
            for (int c = 0; c < 2; ++c) {
                const float first = p.vertexBuffer[0].texCoord[unit][c];
                if (!repeat[c] || !over(first))
                    continue;
                const int32_t k = wholePart(first);
                *bias[c] = k;
                for (int32_t r = 0; r < p.vertexCount; ++r) {
                    float& v = p.vertexBuffer[r].texCoord[unit][c];
                    v = f32(double(v) - k);
                }
            }
        }
    }
}

// The plain fill path. It hands on the set-up values that culling filled, so descriptors and
// set-up records must still match by index.
void __glRenderTriangleBatch(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    for (int32_t i = 0; i < p.primitiveCount; ++i) {
        PrimitiveDescriptor& d = p.primitiveDescriptors[i];
        if (d.clipAnd != 0)
            continue;
        p.provokingVertex = d.provoking;
        p.clippedTriangleFacing = d.facing;
        if (d.clipOr == 0) {
            ctx->procs.triangleProc(ctx, d.a, d.b, d.c, &p.triangleSetups[i]);
        } else {
            // Unlike clipCopies, this gives the clipper the batch's own descriptor and records.
            __glClipTriangle(ctx, &d, 3, d.clipOr);
        }
    }
}

void __glRenderTriangleBatchOffset(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    // Requested once per batch, before any triangle is drawn, and not again for the individual
    // triangles.
    ctx->shadow.registerShadow->stippleRestart |= StippleRestartBits::request;
    for (int32_t i = 0; i < p.primitiveCount; ++i) {
        PrimitiveDescriptor& d = p.primitiveDescriptors[i];
        if (d.clipAnd != 0)
            continue;
        renderOneOffset(ctx, d, p.triangleSetups[i]);
    }
}

void __glTriangleTextureLod(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c,
                            TriangleSetup* setup)
{
    // The differences are computed here rather than read from the set-up record, because the
    // guard-band cull stages leave that record unfilled.
    const double dx02 = double(a->window[0]) - c->window[0];
    const double dx12 = double(b->window[0]) - c->window[0];
    const double dy02 = double(a->window[1]) - c->window[1];
    const double dy12 = double(b->window[1]) - c->window[1];
    const float area2 = f32(dy12 * dx02 - dy02 * dx12);
    for (int unit = 0; unit < 2; ++unit) {
        if (!__glUnitWantsTriangleLod(ctx, unit))
            continue;
        uint32_t send = 0;
        const uint32_t lod =
            __glEstimateTriangleLod(a, b, c, area2, unit, __glUnitTextureInUse(ctx, unit), &send);
        if (unit == 0) {
            setup->lod0 = lod;
            // Unit 0 assigns the flags and unit 1 adds its bit, so the units must run in this
            // order; when both send, the result is 3. A caller has to clear the flags first in
            // case unit 0 is skipped.
            setup->lodFlags = send != 0 ? 1 : 0;
        } else {
            setup->lod1 = lod;
            if (send != 0)
                setup->lodFlags |= 2;
        }
    }
}

void __glPickPolygonModeRender(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    // The two-sided forms follow the light model alone; they draw back colours only when lit.
    const bool twoSided = p.lightTwoSided != 0;
    BatchRenderProc render;
    if (p.batchMode == GL_TRIANGLE_STRIP) {
        render = twoSided ? &__glRenderStripPolygonModeTwoSided : &__glRenderStripPolygonMode;
    } else if (p.batchMode == GL_QUAD_STRIP) {
        render =
            twoSided ? &__glRenderQuadStripPolygonModeTwoSided : &__glRenderQuadStripPolygonMode;
    } else if (p.polygonModeNotFill == 0 && !twoSided) {
        render = &__glRenderTriangleBatch;
    } else {
        render = &__glRenderTriangleBatchOffset;
    }
    // Comes last and overrides the choices above, because __glRenderTriangleBatchOffset is the
    // renderer here that computes offsets and texture levels triangle by triangle.
    if (p.polygonOffsetOn != 0 || p.batchNeedsLod != 0)
        render = &__glRenderTriangleBatchOffset;
    p.triangleRenderProc = render;
}

void __glPickOffsetRender(GLContextRecord* ctx)
{
    ctx->pipe.triangleRenderProc = &__glRenderTriangleBatchOffset;
}

// The points' counterpart of the two drivers, with no assembly or culling. Whatever happens, the
// batch ends empty, since points carry no records into the next one.
void __glFlushPoints(GLContextRecord* ctx, int32_t)
{
    PipelineFields& p = ctx->pipe;
    if (p.vertexCount >= 1 && ctx->procs.transformStageProc != nullptr) {
        p.primitiveCount = p.vertexCount;
        __ZIRCAWriteWidePointSetup(ctx);
        const uint32_t codes = ctx->procs.transformStageProc(ctx);
        if ((codes >> 16) == 0) {
            p.batchUnclipped = (codes & 0xFFFFu) == 0 ? 1 : 0;
            if (runUserClipStage(ctx) != 0)
                p.batchUnclipped = 0;
            // Textured points need their coordinate generation and texture matrix as much as lit
            // or fogged ones need their colours.
            const GLEnableFlags& e = ctx->state.enables;
            if (e.lighting != 0 || e.fog != 0 || anyTextureUnitOn(ctx)) {
                // In a clipped batch just the visible points are marked. An unclipped batch goes
                // to lighting without marks, as it does in __glRunPipeline.
                if (p.batchUnclipped == 0) {
                    for (VertexRecord* v = p.vertexBuffer; v < p.vertexBuffer + p.vertexCount;
                         ++v) {
                        if (v->clipCode == 0)
                            v->needs |= VertexHas::FrontColor;
                    }
                }
                __glLightingStage(ctx);
            }
            __ZIRCAClearVertexAlpha(ctx);
            // Works by setting clip codes, so it must run before the render procedure reads them,
            // and after lighting has produced the alpha it tests.
            __ZIRCAAlphaTestPoints(ctx);
            p.pointRenderProc(ctx);
        }
    }
    p.firstNewVertex = 0;
    p.vertexCount = 0;
}

void __glRenderPointBatch(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (p.batchUnclipped != 0) {
        ctx->procs.pointRunProc(ctx, p.vertexBuffer, p.primitiveCount);
        return;
    }
    int32_t runStart = -1;
    // Draws maximal runs of visible points. The extra step at i = primitiveCount closes a run that
    // reaches the end, and the range check keeps it from reading a record there. Codes 0, 0, 1, 0
    // give one run of 2 from record 0 and one run of 1 from record 3.
    for (int32_t i = 0; i <= p.primitiveCount; ++i) {
        const bool inside = i < p.primitiveCount && p.vertexBuffer[i].clipCode == 0;
        if (inside && runStart < 0)
            runStart = i;
        if (!inside && runStart >= 0) {
            ctx->procs.pointRunProc(ctx, p.vertexBuffer + runStart, i - runStart);
            runStart = -1;
        }
    }
}

void __ZIRCAAlphaTestPoints(GLContextRecord* ctx)
{
    if (!olderValueChip(ctx) || ctx->state.enables.alphaTest == 0)
        return;
    PipelineFields& p = ctx->pipe;
    for (VertexRecord* v = p.vertexBuffer; v < p.vertexBuffer + p.vertexCount; ++v) {
        if (!alphaPasses(ctx->state.alphaFunc, v->frontColor[3], ctx->state.alphaRef)) {
            v->clipCode = 1;
            // Without this __glRenderPointBatch would draw the batch as one run and ignore the
            // codes just set.
            p.batchUnclipped = 0;
        }
    }
}

void __ZIRCAClearVertexAlpha(GLContextRecord* ctx)
{
    if (!olderValueChip(ctx))
        return;
    const uint32_t blend = ctx->shadow.registerShadow->blendMode;
    // Acts for a single combination of two fields of the blend register's shadow; with any other
    // the alpha is left as it is.
    if (((blend >> 1) & 0xF) != 1 || ((blend >> 5) & 0x7) != 5)
        return;
    PipelineFields& p = ctx->pipe;
    for (VertexRecord* v = p.vertexBuffer; v < p.vertexBuffer + p.vertexCount; ++v)
        v->color[3] = 0.0f;
}

namespace {

// The clip codes of the eight corners of the box {valid, min x, max x, min y, max y, min z,
// max z} under the composite, with the viewport's x and y scales multiplied by `scale` for the
// test; 0xFFFF0000 when no box can be tested: an invalid one, records already in the batch, or
// user clip planes.
uint32_t boxCornerCodes(GLContextRecord* ctx, const float box[7], double scale)
{
    PipelineFields& p = ctx->pipe;
    if (box[0] == 0.0f || p.firstNewVertex != 0 || p.vertexCount != 0 ||
        ctx->state.enables.clipPlaneEnables != 0) {
        // The high half is set, so taken as an answer this word would mean "wholly outside".
        // __glTestListBoxInView makes the same checks before calling, and __glTestArrayBoxInView
        // accepts nothing but 0.
        return noRecordsClipWord;
    }
    const float xs[2] = {box[1], box[2]}, ys[2] = {box[3], box[4]}, zs[2] = {box[5], box[6]};
    // (min x, min y), (min x, max y), (max x, max y), (max x, min y); near z first.
    constexpr int cornerX[4] = {0, 0, 1, 1}, cornerY[4] = {0, 1, 1, 0};
    // The first eight records of the batch serve as scratch space, which is allowed only because
    // the batch was just found empty. Corner 6 takes cornerX[2] = 1, cornerY[2] = 1 and zs[1],
    // hence max x, max y, max z.
    for (int i = 0; i < 8; ++i) {
        float* o = p.vertexBuffer[i].object;
        o[0] = xs[cornerX[i % 4]];
        o[1] = ys[cornerY[i % 4]];
        o[2] = zs[i / 4];
        o[3] = 1.0f;
    }
    MatrixStateFields& m = ctx->state.matrices;
    // A reference to the live viewport, not a copy: the transform reads its scales from the state,
    // so they are changed in place and must be restored before returning.
    ViewportTransform& vt = m.viewportTransform;
    MatrixRecord* composite = m.compositeMatrix;
    const ViewportTransform savedTransform = vt;
    float savedSse[8] = {};
    const bool scaled = scale != 1.0;
    if (scaled) {
        vt.xScale = f32(vt.xScale * scale);
        vt.yScale = f32(vt.yScale * scale);
        // The same two scales are also held four times over for the vector code, so both forms
        // have to change, and go back, together.
        if (m.sseViewport != nullptr) {
            std::memcpy(savedSse, m.sseViewport, sizeof savedSse);
            for (int l = 0; l < 4; ++l) {
                m.sseViewport[l] = vt.xScale;
                m.sseViewport[4 + l] = vt.yScale;
            }
        }
    }
    // The batch transform works on vertexCount records, so the count is raised for this one call
    // and then returned to empty.
    p.vertexCount = 8;
    const uint32_t codes = composite->batchTransformClip(ctx, composite);
    p.vertexCount = 0;
    if (scaled) {
        vt = savedTransform;
        if (m.sseViewport != nullptr)
            std::memcpy(m.sseViewport, savedSse, sizeof savedSse);
    }
    return codes;
}

}  // namespace

void __glTestListBoxInView(GLContextRecord* ctx, const float box[7])
{
    PipelineFields& p = ctx->pipe;
    // Cleared first, so that a refused test does not leave an earlier box's answer in force.
    p.listBoxInside = 0;
    if (box[0] == 0.0f || p.firstNewVertex != 0 || p.vertexCount != 0 ||
        ctx->state.enables.clipPlaneEnables != 0) {
        return;
    }
    // The set-up engine draws what the guard band lets through, so the test allows the band too.
    const bool widen = driverOptions.setupEngineInUse != 0 && ctx->state.viewportIsWindow != 0 &&
                       ctx->state.enables.textureAALines == 0 && p.hostTexturedTriangles == 0 &&
                       p.hostLinePath == 0;
    p.listBoxClipCodes = boxCornerCodes(ctx, box, widen ? 1.2 : 1.0);
    const uint32_t codes = p.listBoxClipCodes;
    // The flag means that the answer holds for all vertices, so it is set for a box wholly outside
    // one plane as well. __glTransformStage tells the two cases apart by the stored word. A box
    // that straddles a plane gives 0 and its vertices are tested one by one.
    p.listBoxInside = (codes & 0xFFFFu) == 0 || (codes >> 16) != 0 ? 1 : 0;
}

void __glTestArrayBoxInView(GLContextRecord* ctx, const float box[7])
{
    PipelineFields& p = ctx->pipe;
    p.listBoxInside = 0;
    // Under an affine composite each window coordinate is a sum of products, each monotonic in
    // one object coordinate, and rounding keeps that order: every vertex of the box lands
    // between its corners, so corners inside give every vertex the code 0, which the transform
    // may then leave out with the words unchanged. The x and y test keeps a little room besides.
    // A projective composite divides, and is left to the codes.
    if (ctx->state.matrices.compositeMatrix->isAffine == 0)
        return;
    constexpr double shrink = 1.0 - 1.0 / 1024.0;
    const uint32_t codes = boxCornerCodes(ctx, box, shrink);
    // Stricter than the list test: a box outside the view, a straddling one and a refused one all
    // leave the flag at 0, and the vertices get their own codes.
    if (codes != 0)
        return;
    p.listBoxClipCodes = 0;
    p.listBoxInside = 1;
}
