// The clipper of the host path: polygons and lines against the user clip planes in eye space and
// the view volume in clip space, new vertices from a pool in the context with their attributes
// from an interpolator chosen for the state, the pieces mapped to window coordinates and drawn.
#include "pipeline/clipper.h"

#include <array>
#include <cstdint>
#include <utility>

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "pipeline/window_fixed.h"
#include "platform/float_convert.h"

namespace {

// Records flagged by their clip codes are cut here against only the planes those codes name, then
// given window coordinates and handed to the triangle or line procedure in the context. Polygon
// and line entry points share the same cut, interpolator table and record pool. User planes run
// before view planes, because a view-plane cut leaves no full eye position for a later eye-space
// test. Each polygon, and each line with a non-zero code, rewinds the pool, so cut records are
// good only until the next such call. __glInitClipPool and __glPickClipInterp must have run before
// anything is cut.
constexpr int32_t maxPolygonVertices = 100;
// The input vertices and one more for each plane pass.
constexpr int32_t clipListRoom = maxPolygonVertices + 12;

// ---- Interpolators ------------------------------------------------------------------------

enum class ColourPart { Flat, SmoothIndex, SmoothRGBA, TwoSidedIndex, TwoSidedRGBA };

// The parameter t weighs a: 0 gives b and 1 gives a. With a = 2, b = 10 and t = 0.25 the result is
// 10 + 0.25 * (2 - 10) = 8.
float between(float a, float b, float t)
{
    return static_cast<float>(double(b) + double(t) * (double(a) - double(b)));
}

void between4(float* out, const float* a, const float* b, float t)
{
    for (int k = 0; k < 4; ++k)
        out[k] = between(a[k], b[k], t);
}

// Writes b + t (a - b) for the clip coordinates and the member's colour, fog and texture fields.
template <ColourPart C, bool Fog, bool Tex>
void __glClipInterp(GLContextRecord* ctx, VertexRecord* out, const VertexRecord* a,
                    const VertexRecord* b, float t)
{
    // Clip coordinates are interpolated in every variant, since later view-plane passes measure
    // the new record by them.
    between4(out->clip, a->clip, b->clip, t);
    if constexpr (C == ColourPart::SmoothIndex || C == ColourPart::TwoSidedIndex) {
        out->frontColor[0] = between(a->frontColor[0], b->frontColor[0], t);
        // A colour index travels in component 0 alone. The other three are set because a pool
        // record still holds whatever its last use left there.
        out->frontColor[1] = 1.0f;
        out->frontColor[2] = 1.0f;
        out->frontColor[3] = 1.0f;
    }
    if constexpr (C == ColourPart::TwoSidedIndex)
        out->backColor[0] = between(a->backColor[0], b->backColor[0], t);
    if constexpr (C == ColourPart::SmoothRGBA || C == ColourPart::TwoSidedRGBA)
        between4(out->frontColor, a->frontColor, b->frontColor, t);
    if constexpr (C == ColourPart::TwoSidedRGBA)
        between4(out->backColor, a->backColor, b->backColor, t);
    // Only eye z is needed, for fogOf. A user-plane cut afterwards overwrites all four eye
    // components in cut(), using the unrounded t.
    if constexpr (Fog)
        out->eye[2] = between(a->eye[2], b->eye[2], t);
    if constexpr (Tex) {
        for (int unit = 0; unit < 2; ++unit) {
            // The Tex variant means that at least one unit textures, so each unit is still tested
            // here.
            if (ctx->state.enables.textureUnits[unit].texturingOn != 0)
                between4(out->texCoord[unit], a->texCoord[unit], b->texCoord[unit], t);
        }
    }
}

// Index = colour part + 5 with fog + 10 with texturing.
template <std::size_t... I>
constexpr std::array<ClipInterpProc, sizeof...(I)> interpTable(std::index_sequence<I...>)
{
    // The order of ColourPart is part of this encoding. Entry 17 decodes as 17 % 5 = 2,
    // SmoothRGBA, then (17 / 5) % 2 = 1, with fog, and 17 >= 10, with texturing. Reordering the
    // enum without changing __glPickClipInterp would select the wrong members.
    return {&__glClipInterp<static_cast<ColourPart>(I % 5), (I / 5) % 2 == 1, (I >= 10)>...};
}
constexpr std::array<ClipInterpProc, 20> clipInterpTable =
    interpTable(std::make_index_sequence<20>{});

// ---- Plane passes -------------------------------------------------------------------------

enum class Space { Eye, Clip };

// A plane's signed distance: in extended precision for the user planes, rounded to single for
// the view planes.
template <Space S>
double distanceTo(const float* plane, const VertexRecord* v)
{
    const float* p = S == Space::Eye ? v->eye : v->clip;
    const double d = double(p[0]) * plane[0] + double(p[1]) * plane[1] + double(p[2]) * plane[2] +
                     double(p[3]) * plane[3];
    if constexpr (S == Space::Clip)
        return static_cast<float>(d);
    return d;
}

// Hands out clip records in sequence. The cursor is a reference to the context's own field, so
// copies of a Pool advance together and a new one continues where the last stopped until
// resetPool. An exhausted pool yields null, and the callers then drop the whole primitive.
struct Pool {
    VertexRecord*& next;
    VertexRecord* end;

    VertexRecord* take() { return next == end ? nullptr : next++; }
};

// The cut of the edge from "to" (which stays) toward "away" at t: the new record holds
// to + t (away - to). Eye coordinates follow on user planes, with t unrounded.
template <Space S>
VertexRecord* cut(GLContextRecord* ctx, Pool& pool, ClipInterpProc interp, const VertexRecord* away,
                  const VertexRecord* to, double t)
{
    // The new record gets coordinates and attributes here, but not its has bits; the caller must
    // set those, or bits from the record's last use would stand.
    VertexRecord* n = pool.take();
    if (n == nullptr)
        return nullptr;
    interp(ctx, n, away, to, static_cast<float>(t));
    if constexpr (S == Space::Eye) {
        for (int k = 0; k < 4; ++k)
            n->eye[k] = static_cast<float>(double(to->eye[k]) +
                                           t * (double(away->eye[k]) - double(to->eye[k])));
    }
    return n;
}

// One Sutherland-Hodgman pass; the new count, or -1 when the polygon is to be dropped (a third
// new vertex, or too few left).
template <Space S>
int32_t polygonPass(GLContextRecord* ctx, Pool& pool, ClipInterpProc interp, const float* plane,
                    VertexRecord* const* in, int32_t n, VertexRecord** out)
{
    int32_t count = 0;
    int created = 0;
    // Starting from the last vertex makes the closing edge the first one tested. This needs n of
    // at least 3, which the count check in __glClipPolygon and the -1 result of an earlier pass
    // guarantee.
    const VertexRecord* prev = in[n - 1];
    double dprev = distanceTo<S>(plane, prev);
    for (int32_t i = 0; i < n; ++i) {
        VertexRecord* cur = in[i];
        const double dcur = distanceTo<S>(plane, cur);
        // A vertex exactly on the plane counts as inside. One inside and one outside distance
        // therefore never subtract to zero in the divisions below.
        const bool curIn = dcur >= 0.0;
        const bool prevIn = dprev >= 0.0;
        if (curIn != prevIn) {
            // A convex outline crosses a plane at most twice, so a third crossing means the input
            // is not convex. The limit also bounds the lists: a pass that adds two records drops
            // at least one outside vertex, so it grows the polygon by one at most.
            if (++created > 2)
                return -1;
            VertexRecord* fresh;
            if (curIn) {
                // Both cases measure t from the inside vertex, so an edge shared by two polygons
                // is cut by the same arithmetic whichever way it is walked. With dcur = 3 and
                // dprev = -1, t = 3 / 4, and the distance there is 3 + 0.75 * (-1 - 3) = 0.
                fresh = cut<S>(ctx, pool, interp, prev, cur, dcur / (dcur - dprev));
                if (fresh == nullptr)
                    return -1;
                // The new vertex lies on the edge that began at prev and starts its remaining
                // part, so it takes that edge's flag.
                fresh->edgeFlag = prev->edgeFlag;
            } else {
                fresh = cut<S>(ctx, pool, interp, cur, prev, dprev / (dprev - dcur));
                if (fresh == nullptr)
                    return -1;
                fresh->edgeFlag = 1;  // the edge from here runs along the plane
            }
            // The attributes count as present because both ends were completed before cutting.
            // Window is removed so that the coordinates are computed for the new position.
            fresh->has = prev->has & ~VertexHas::Window;
            out[count++] = fresh;
        }
        if (curIn)
            out[count++] = cur;
        prev = cur;
        dprev = dcur;
    }
    return count < 3 ? -1 : count;
}

// ---- Window coordinates, fog and drawing ---------------------------------------------------

// Toward zero, as an integer conversion gives it, then used as a float bound.
double truncated(double v) { return static_cast<double>(saturateToInt32(v)); }

// Divides by clip w and applies the viewport. With clamp set, x and y are held between the
// truncated viewport edges, so rounding in a cut cannot push a vertex past them: with xOffset 320
// and xScale 320, an x of 640.00006 becomes 640. Depth is not clamped.
void mapToWindow(GLContextRecord* ctx, VertexRecord* v, bool clamp)
{
    const ViewportTransform& vt = ctx->state.matrices.viewportTransform;
    const double q = 1.0 / double(v->clip[3]);
    v->invW = static_cast<float>(q);
    double x = double(v->clip[0]) * q * vt.xScale + vt.xOffset;
    double y = double(v->clip[1]) * q * vt.yScale + vt.yOffset;
    if (clamp) {
        const double xLow = truncated(double(vt.xOffset) - vt.xScale);
        const double xHigh = truncated(double(vt.xOffset) + vt.xScale);
        const double yLow = truncated(double(vt.yOffset) - vt.yScale);
        const double yHigh = truncated(double(vt.yOffset) + vt.yScale);
        if (x < xLow)
            x = xLow;
        else if (x > xHigh)
            x = xHigh;
        if (y < yLow)
            y = yLow;
        else if (y > yHigh)
            y = yHigh;
    }
    v->window[0] = static_cast<float>(x);
    v->window[1] = static_cast<float>(y);
    v->window[2] = static_cast<float>(double(v->clip[2]) * q * vt.zScale + vt.zOffset);
    v->windowYFixed = windowToFixed(v->window[1]);
    v->has |= VertexHas::Window;
}

// The fog factor reads eye z, which a vertex drawn unclipped may not have yet.
void fogOf(GLContextRecord* ctx, VertexRecord* v)
{
    if ((v->has & VertexHas::Eye) == 0)
        v->validate(ctx, v, VertexHas::Eye);
    v->fog = ctx->procs.fogFactorProc(ctx, v);
}

// The validator runs if even one needed bit is missing and receives the whole mask, so it has to
// skip what the record already has, as __glValidateWindowCoords does.
void completeTo(GLContextRecord* ctx, VertexRecord* v, uint32_t needs)
{
    if ((v->has & needs) != needs)
        v->validate(ctx, v, needs);
}

// The final list as a fan from its first vertex; the inner edges draw nothing.
void drawFan(GLContextRecord* ctx, VertexRecord* const* q, int32_t n, bool fog)
{
    StdTriangleProc draw = ctx->procs.stdTriangleProc;
    if (fog) {
        // The first triangle's three vertices get their fog factors here, and the loop adds one
        // for each later c, so no vertex is computed twice.
        for (int32_t i = 0; i < 3; ++i)
            fogOf(ctx, q[i]);
    }
    if (n == 3) {
        draw(ctx, q[0], q[1], q[2]);
        return;
    }
    for (int32_t i = 0; i <= n - 3; ++i) {
        VertexRecord* a = q[0];
        VertexRecord* b = q[i + 1];
        VertexRecord* c = q[i + 2];
        if (fog && i > 0)
            fogOf(ctx, c);
        // For n = 5 the triangles are 0-1-2, 0-2-3 and 0-3-4. The first hides edge 2-0, the second
        // hides 0-2 and 3-0, and the last hides 0-3 but keeps 4-0, a real edge. The flags are
        // restored after each draw because this c is the next triangle's b, where its own flag
        // applies to a real edge.
        const uint32_t savedA = a->edgeFlag;
        const uint32_t savedC = c->edgeFlag;
        if (i < n - 3)
            c->edgeFlag = 0;  // c-a is a diagonal
        if (i > 0)
            a->edgeFlag = 0;  // a-b is a diagonal
        draw(ctx, a, b, c);
        a->edgeFlag = savedA;
        c->edgeFlag = savedC;
    }
}

void resetPool(GLContextRecord* ctx) { ctx->pipe.clipVertexPoolNext = ctx->pipe.clipVertexPool; }

Pool poolOf(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    return {p.clipVertexPoolNext, p.clipVertexPool + clipVertexPoolRecords};
}

// Clip coordinates from the object position, for records the batch transforms took straight to
// window coordinates.
void computeClip(GLContextRecord* ctx, VertexRecord* v)
{
    if ((v->has & VertexHas::Clip) != 0)
        return;
    const MatrixRecord& composite = ctx->state.matrices.currentModelview->composite;
    // The size bits are cleared when a batch begins and not when a later glBegin joins it, so they
    // speak for the batch as a whole and not for this record.
    if ((ctx->pipe.vertexSizeBits & 4) != 0)
        composite.pointTransform4(v->clip, v->object, &composite);
    else
        composite.pointTransform3(v->clip, v->object, &composite);
    v->has |= VertexHas::Clip;
}

bool twoSidedLit(const GLContextRecord* ctx)
{
    return ctx->state.enables.lighting != 0 && ctx->pipe.lightTwoSided != 0;
}

// ---- Lines ----------------------------------------------------------------------------------

// One plane against the segment: false when both ends lie outside. A cut end is replaced by a
// new pool record.
template <Space S>
bool lineCut(GLContextRecord* ctx, Pool& pool, const float* plane, VertexRecord*& a,
             VertexRecord*& b)
{
    // Only a segment that straddles the plane goes on to be cut. The outside end is then replaced
    // through the reference, so the caller's a or b points at a pool record while the original
    // record stays unchanged.
    const double da = distanceTo<S>(plane, a);
    const double db = distanceTo<S>(plane, b);
    if (da < 0.0 && db < 0.0)
        return false;
    if (da >= 0.0 && db >= 0.0)
        return true;
    const ClipInterpProc interp = ctx->pipe.clipInterpProcs[0];
    VertexRecord*& replaced = da < 0.0 ? a : b;
    VertexRecord* stays = da < 0.0 ? b : a;
    const double dOut = da < 0.0 ? da : db;
    const double dIn = da < 0.0 ? db : da;
    if (dIn - dOut == 0.0)
        return true;
    VertexRecord* n = cut<S>(ctx, pool, interp, replaced, stays, dIn / (dIn - dOut));
    // An empty pool gives the same answer as a segment wholly outside: the line is not drawn.
    if (n == nullptr)
        return false;
    n->has = stays->has & ~VertexHas::Window;
    n->validate = &__glValidateWindowCoords;
    replaced = n;
    return true;
}

}  // namespace

// Points each record's colour at its own front colour, which the interpolators fill in place, so
// cuts need not set the pointer. Code that redirects the pointer must restore it, as __glClipLine
// does. The pointers refer into the records themselves, so this has to run again if the context
// record is ever moved.
void __glInitClipPool(GLContextRecord* ctx)
{
    for (VertexRecord& v : ctx->pipe.clipVertexPool) {
        v.color = v.frontColor;
        v.validate = &__glValidateWindowCoords;
    }
    resetPool(ctx);
}

// Turns shading, colour mode, fog and texturing into two table indices, so it must run again after
// a change to any of them, or to lighting or its two-sided flag. Lines have no facing and never
// take a two-sided member. With smooth two-sided RGBA, fog and texturing, the line index is 2 + 5
// + 10 = 17 and the polygon index 4 + 5 + 10 = 19.
void __glPickClipInterp(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    int32_t line = 0;
    int32_t polygon = 0;
    if (s.shadeModel != GL_FLAT) {
        const bool twoSided = twoSidedLit(ctx);
        if (ctx->life.rgbaMode != 0) {
            line = 2;
            polygon = twoSided ? 4 : 2;
        } else {
            line = 1;
            polygon = twoSided ? 3 : 1;
        }
    }
    if (s.enables.fog != 0) {
        line += 5;
        polygon += 5;
    }
    if (s.enables.textureUnits[0].texturingOn != 0 || s.enables.textureUnits[1].texturingOn != 0) {
        line += 10;
        polygon += 10;
    }
    ctx->pipe.clipInterpProcs[0] = clipInterpTable[line];
    ctx->pipe.clipInterpProcs[1] = clipInterpTable[polygon];
}

// Expects valid clip coordinates in the vertices and, in clipOr, the OR of their codes: bits 0 to
// 5 name the view planes, bits 6 to 11 the user planes. A code of 0x41 runs user plane 0 and then
// view plane 0. Counts outside 3 to 100 draw nothing. The caller's own records are completed and
// may be given window coordinates, but the pointer array is only read.
void __glClipPolygon(GLContextRecord* ctx, VertexRecord* const* vertices, GLint count,
                     GLuint clipOr)
{
    PipelineFields& p = ctx->pipe;
    if (count < 3 || count > maxPolygonVertices)
        return;
    resetPool(ctx);
    p.setupReusePair[0] = nullptr;
    const uint32_t needs = p.vertexNeeds & ~VertexHas::Window;

    VertexRecord* lists[2][clipListRoom];
    VertexRecord* const* q = vertices;
    int32_t n = count;
    if (clipOr != 0) {
        const bool twoSided = twoSidedLit(ctx);
        for (int32_t i = 0; i < n; ++i) {
            // Attributes must be complete before the first cut, because the interpolator reads
            // both ends and a pool record's validator can supply nothing but window coordinates.
            completeTo(ctx, vertices[i], needs | VertexHas::FrontColor);
            if (twoSided)
                completeTo(ctx, vertices[i], needs | VertexHas::BackColor);
        }
        Pool pool = poolOf(ctx);
        const ClipInterpProc interp = p.clipInterpProcs[1];
        int flip = 0;
        const MatrixStateFields& m = ctx->state.matrices;
        for (int k = 0; k < 6; ++k) {
            if ((clipOr & (0x40u << k)) == 0)
                continue;
            // Each pass reads the list the previous one wrote and fills the other, so input and
            // output never overlap. The first pass reads the caller's array.
            n = polygonPass<Space::Eye>(ctx, pool, interp, m.clipPlanes[k], q, n, lists[flip]);
            if (n < 0)
                return;
            q = lists[flip];
            flip ^= 1;
        }
        for (int k = 0; k < 6; ++k) {
            if ((clipOr & (0x01u << k)) == 0)
                continue;
            n = polygonPass<Space::Clip>(ctx, pool, interp, m.viewVolumePlanes[k], q, n,
                                         lists[flip]);
            if (n < 0)
                return;
            q = lists[flip];
            flip ^= 1;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        // Surviving input vertices are mapped and clamped here as well as new ones; a record that
        // already has window coordinates keeps them.
        if ((q[i]->has & VertexHas::Window) == 0)
            mapToWindow(ctx, q[i], true);
    }
    drawFan(ctx, q, n, (needs & VertexHas::Fog) != 0);
}

// Batch records may hold window coordinates only, so clip coordinates are made first. The array
// holds three vertices, so count must not exceed 3, and a smaller count draws nothing.
void __glClipTriangle(GLContextRecord* ctx, PrimitiveDescriptor* triangle, GLint count,
                      GLuint clipOr)
{
    VertexRecord* vertices[3] = {triangle->a, triangle->b, triangle->c};
    for (VertexRecord* v : vertices)
        computeClip(ctx, v);
    __glClipPolygon(ctx, vertices, count, clipOr);
}

void __glClipPolygonStd(GLContextRecord* ctx, VertexRecord* first, GLint count)
{
    PipelineFields& p = ctx->pipe;
    // Taken from the caller's first record before any cut, since the flat interpolators write no
    // colour into new records.
    p.provokingVertex = first;
    p.setupReusePair[0] = nullptr;
    // A longer run is shortened to its first 100 vertices and still drawn, whereas __glClipPolygon
    // would reject the count outright.
    if (count > maxPolygonVertices)
        count = maxPolygonVertices;
    VertexRecord* list[maxPolygonVertices];
    uint32_t codeAnd = ~0u;
    uint32_t codeOr = 0;
    for (GLint i = 0; i < count; ++i) {
        list[i] = first + i;
        codeAnd &= list[i]->clipCode;
        codeOr |= list[i]->clipCode;
    }
    // A bit left in the AND means that all vertices lie outside one plane. Codes 0x01, 0x03 and
    // 0x11 leave 0x01 and are dropped; 0x01, 0x02 and 0x00 leave 0 and go on with an OR of 0x03.
    if (count < 3 || codeAnd != 0)
        return;
    __glClipPolygon(ctx, list, count, codeOr);
}

void __glClipTriangleStd(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    PipelineFields& p = ctx->pipe;
    // The standard path refills the same ring records, so no long edge carries over.
    p.setupReusePair[0] = nullptr;
    p.setupReusePair[1] = nullptr;
    const uint32_t codeOr = a->clipCode | b->clipCode | c->clipCode;
    if (codeOr == 0) {
        VertexRecord* v[3] = {a, b, c};
        for (VertexRecord* r : v) {
            // With all codes zero nothing is cut, so the clamp that guards against rounding in
            // cuts is left off.
            if ((r->has & VertexHas::Window) == 0)
                mapToWindow(ctx, r, false);
        }
        if ((p.vertexNeeds & VertexHas::Fog) != 0) {
            for (VertexRecord* r : v)
                fogOf(ctx, r);
        }
        ctx->procs.stdTriangleProc(ctx, a, b, c);
        return;
    }
    if ((a->clipCode & b->clipCode & c->clipCode) != 0)
        return;
    VertexRecord* list[3] = {a, b, c};
    __glClipPolygon(ctx, list, 3, codeOr);
}

// Rejects a segment whose ends share an outside plane, cuts the rest, then completes what drawing
// needs. Parameters a and b may be redirected to pool records on the way, so later steps work on
// the visible piece.
void __glClipLine(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b)
{
    PipelineFields& p = ctx->pipe;
    if ((a->clipCode & b->clipCode) != 0)
        return;
    // A cut may replace b by a record without a colour of its own; the flat colour is the
    // colour of b as given.
    VertexRecord* const colourSource = b;
    // Window coordinates wait until after the cuts, so they are not requested here for an end that
    // is about to be replaced.
    const uint32_t needs = p.vertexNeeds & ~VertexHas::Window;
    const uint32_t codeOr = a->clipCode | b->clipCode;
    if (codeOr != 0) {
        completeTo(ctx, a, needs | VertexHas::FrontColor);
        completeTo(ctx, b, needs | VertexHas::FrontColor);
        resetPool(ctx);
        Pool pool = poolOf(ctx);
        const MatrixStateFields& m = ctx->state.matrices;
        for (int k = 0; k < 6; ++k) {
            if ((codeOr & (0x40u << k)) != 0 &&
                !lineCut<Space::Eye>(ctx, pool, m.clipPlanes[k], a, b))
                return;
        }
        for (int k = 0; k < 6; ++k) {
            if ((codeOr & (0x01u << k)) != 0 &&
                !lineCut<Space::Clip>(ctx, pool, m.viewVolumePlanes[k], a, b))
                return;
        }
    }

    const bool fog = (p.vertexNeeds & VertexHas::Fog) != 0;
    const uint32_t drawNeeds = p.vertexNeeds | VertexHas::Window;
    const bool flat = ctx->state.shadeModel == GL_FLAT;
    if (!flat) {
        completeTo(ctx, a, drawNeeds | VertexHas::FrontColor);
        completeTo(ctx, b, drawNeeds | VertexHas::FrontColor);
    } else {
        // Flat shading lights only the vertex that supplies the colour. Both ends borrow its front
        // colour through their pointers for the draw, and the remaining needs leave out the
        // colours and the eye data used to light them.
        completeTo(ctx, colourSource,
                   VertexHas::FrontColor |
                       (p.vertexNeeds & (VertexHas::Eye | VertexHas::EyeNormal)));
        a->color = colourSource->frontColor;
        b->color = colourSource->frontColor;
        const uint32_t rest = drawNeeds & ~(VertexHas::FrontColor | VertexHas::BackColor |
                                            VertexHas::Eye | VertexHas::EyeNormal);
        completeTo(ctx, a, rest);
        completeTo(ctx, b, rest);
    }
    if (fog) {
        fogOf(ctx, a);
        fogOf(ctx, b);
    }
    if (driverOptions.setupEngineInUse == 0 || p.hostLinePath != 0) {
        // The window mappings in this file store only the fixed y, so x is converted here, and y
        // again with it.
        for (VertexRecord* v : {a, b}) {
            v->windowXFixed = windowToFixed(v->window[0]);
            v->windowYFixed = windowToFixed(v->window[1]);
        }
    }
    ctx->procs.lineSegmentProc(ctx, b, a);
    // The borrowed pointers are undone, or a later smooth line using these records would still
    // read the flat colour.
    if (flat) {
        a->color = a->frontColor;
        b->color = b->frontColor;
    }
}

// For records taken straight to window coordinates: clip coordinates are added if absent. The clip
// codes must already be set, since __glClipLine decides by them.
void __glClipLineLazy(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b)
{
    computeClip(ctx, a);
    computeClip(ctx, b);
    __glClipLine(ctx, a, b);
}

// The validator of pool records. It answers only a request for window coordinates and ignores
// other bits, whose values come from the cut. Unlike the polygon path's mapping, it does not clamp
// to the viewport.
void __glValidateWindowCoords(GLContextRecord* ctx, VertexRecord* record, uint32_t needs)
{
    if ((needs & VertexHas::Window) == 0 || (record->has & VertexHas::Window) != 0)
        return;
    const ViewportTransform& vt = ctx->state.matrices.viewportTransform;
    // A clip w of zero is treated as 1, which avoids the division and leaves the coordinates
    // undivided.
    const double q = record->clip[3] == 0.0f ? 1.0 : 1.0 / double(record->clip[3]);
    record->invW = static_cast<float>(q);
    record->window[0] = static_cast<float>(double(record->clip[0]) * vt.xScale * q + vt.xOffset);
    record->window[1] = static_cast<float>(double(record->clip[1]) * vt.yScale * q + vt.yOffset);
    record->window[2] = static_cast<float>(double(record->clip[2]) * vt.zScale * q + vt.zOffset);
    // The host set-ups sort by the fixed y, so it is stored here too.
    record->windowYFixed = windowToFixed(record->window[1]);
    record->has |= VertexHas::Window;
}
