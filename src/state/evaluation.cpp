// Evaluation of the maps: Bernstein bases (kept while the parameter and the order repeat), the
// maps at a parameter, the evaluated vertex with its colour, normal and texture coordinates, and
// the meshes over the grids. An evaluation sets the current values only for the vertex it issues;
// the entry points put the application's values back afterwards.
#include <cstring>

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "state/error_recorder.h"
#include "state/eval_mesh.h"
#include "state/evaluators.h"
#include "state/lighting.h"
#include "state/matrix_math.h"
#include "state/state_calls.h"

namespace {

// Turns a parameter, or a pair of them, into a vertex with its attributes. A value is mapped from
// its map's domain to 0..1, the Bernstein basis for it is taken from a cache or built into it, and
// the control points are summed with that basis as weights. The one- and two-parameter paths share
// the colour and texture coordinate code through an eval callable, and set the current values
// first so that the vertex, issued last, goes out with them. The enumerators index the enable
// arrays and the map records alike, so their order must follow that of the map targets.
enum MapIndex : int32_t {
    MapColor = 0,
    MapIndexMap = 1,
    MapNormal = 2,
    MapTexCoord1 = 3,
    MapTexCoord2 = 4,
    MapTexCoord3 = 5,
    MapTexCoord4 = 6,
    MapVertex3 = 7,
    MapVertex4 = 8,
};

// Arithmetic runs in double and is narrowed at each store, so moving one of these calls can change
// the last bits of a result.
float f(double v) { return static_cast<float>(v); }

// One step up in degree: b holds the basis of degree j - 1 and gets that of degree j.
void raiseDegree(float* b, int32_t j, float t)
{
    // With j = 2 and t = 0.25, {0.75, 0.25} becomes {0.5625, 0.375, 0.0625}, which still sums to
    // 1. The array needs room for j + 1 values, as the last one is new.
    const double s = 1.0 - static_cast<double>(t);
    double tmp = static_cast<double>(b[0]) * t;
    b[0] = f(b[0] * s);
    for (int32_t i = 1; i < j; ++i) {
        // The update is in place, and the next entry needs this one as it was before the
        // overwrite.
        const float old = b[i];
        b[i] = f(s * b[i] + static_cast<float>(tmp));
        tmp = static_cast<double>(t) * old;
    }
    b[j] = f(tmp);
}

// A value of 3 in the domain 2..6 gives 0.25. Values outside the domain are not clamped and
// extrapolate. Equal ends would divide by zero, so callers test for them first.
float parameterOf(float value, float start, float end)
{
    return f((static_cast<double>(value) - start) / (static_cast<double>(end) - start));
}

// A hit may come from either kind of entry, since the derivative form leaves the same full-degree
// values behind. The result points into the cache and holds only until the cache is next filled.
const float* valuesFor(EvalBasisCache* cache, int32_t order, float t)
{
    if (!(cache->order == order && cache->t == t)) {
        __glBernsteinBasis(order, t, cache->values);
        // Marks any derivatives still in the cache as stale, so that derivativesFor does not take
        // them for this parameter.
        cache->kind = BasisKind::ValuesOnly;
        cache->order = order;
        cache->t = t;
    }
    return cache->values;
}

// Stricter than valuesFor: an entry of the right order and parameter that holds values alone is
// computed again.
void derivativesFor(EvalBasisCache* cache, int32_t order, float t)
{
    if (!(cache->kind == BasisKind::WithDerivatives && cache->order == order && cache->t == t)) {
        __glBernsteinBasisDerivatives(order, t, cache->values, cache->derivatives);
        cache->kind = BasisKind::WithDerivatives;
        cache->order = order;
        cache->t = t;
    }
}

// sum over i of bu[i] x (sum over j of bv[j] x point[i][j][c]), each sum kept in a float.
void sumPatch(const EvalMap2Record* map, const float* bu, const float* bv, float* out)
{
    // Points lie with v running fastest. With 3 components and vOrder 3, point (1, 2) starts at (1
    // * 3 + 2) * 3 = 15.
    const int32_t k = map->components;
    for (int32_t c = 0; c < k; ++c) {
        float outer = 0.0f;
        for (int32_t i = 0; i < map->uOrder; ++i) {
            float inner = 0.0f;
            for (int32_t j = 0; j < map->vOrder; ++j)
                inner = f(inner +
                          static_cast<double>(bv[j]) * map->points[(i * map->vOrder + j) * k + c]);
            outer = f(outer + static_cast<double>(bu[i]) * inner);
        }
        out[c] = outer;
    }
}

// Rules out a missing point array and the domains on which parameterOf would divide by zero. The
// evaluators then leave their outputs as they were, so callers give them starting values.
bool patchUsable(const EvalMap2Record* map)
{
    return map->points != nullptr && map->uStart != map->uEnd && map->vStart != map->vEnd;
}

// The values an evaluation leaves current, saved and put back around it.
struct CurrentValues {
    float color[4];
    float normal[3];
    float texCoord[4];
};

// Texture coordinates are saved for unit 0 alone, the one unit that evaluation writes.
CurrentValues saveCurrent(const GLContextRecord* ctx)
{
    CurrentValues v;
    memcpy(v.color, ctx->state.currentColor, sizeof v.color);
    memcpy(v.normal, ctx->pipe.currentNormal, sizeof v.normal);
    memcpy(v.texCoord, ctx->pipe.currentTexCoord[0], sizeof v.texCoord);
    return v;
}

void restoreCurrent(GLContextRecord* ctx, const CurrentValues& v)
{
    memcpy(ctx->state.currentColor, v.color, sizeof v.color);
    memcpy(ctx->pipe.currentNormal, v.normal, sizeof v.normal);
    memcpy(ctx->pipe.currentTexCoord[0], v.texCoord, sizeof v.texCoord);
}

// The colour or index maps of either dimension; true when one gave a value.
template <typename Eval>
bool evalColor(GLContextRecord* ctx, const uint8_t* enables, Eval eval)
{
    float* current = ctx->state.currentColor;
    if (ctx->life.colorIndexMode) {
        // Returning false keeps the current index and leaves the colour bit out of a mesh record.
        if (!enables[MapIndexMap])
            return false;
        float index = current[0];
        eval(MapIndexMap, &index);
        // Every consumer takes the current colour's index scaled, as the index calls leave it.
        const BufferDescriptor& front = ctx->life.frontColorDesc;
        const float wrapped = __glWrapColorIndex(index, front.indexWrapMask);
        current[0] = f(static_cast<double>(wrapped) * front.indexScale);
        // In index mode only the first component carries the value, so the others are cleared.
        current[1] = current[2] = current[3] = 0.0f;
        return true;
    }
    if (!enables[MapColor])
        return false;
    // Works on a copy, so the current colour is replaced only after the clamp.
    float color[4];
    memcpy(color, current, sizeof color);
    eval(MapColor, color);
    // With lighting off the colour is clamped here, so 1.5 becomes 1 and -0.2 becomes 0. With
    // lighting on it stays as the map gave it.
    if (!ctx->state.enables.lighting)
        for (float& c : color) {
            if (c <= 0.0f)
                c = 0.0f;
            else if (c >= 1.0f)
                c = 1.0f;
        }
    memcpy(current, color, sizeof color);
    return true;
}

// Only the enabled map with the most components is used: the search runs from four coordinates
// down to one and stops at the first hit.
template <typename Eval>
bool evalTexCoord(GLContextRecord* ctx, const uint8_t* enables, Eval eval)
{
    float* tc = ctx->pipe.currentTexCoord[0];
    for (int32_t map = MapTexCoord4; map >= MapTexCoord1; --map) {
        if (!enables[map])
            continue;
        float out[4] = {tc[0], tc[1], 0.0f, 1.0f};
        eval(map, out);
        // The target order gives the number of coordinates, so MapTexCoord2 gives 5 - 3 - 0 = 2 in
        // effect: 4 - 3 + 1. The coordinates it does not supply become 0, 0 and 1, which turns a
        // two-coordinate result into (s, t, 0, 1).
        const int32_t given = map - MapTexCoord1 + 1;
        if (given < 2)
            out[1] = 0.0f;
        if (given < 3)
            out[2] = 0.0f;
        if (given < 4)
            out[3] = 1.0f;
        memcpy(tc, out, sizeof out);
        return true;
    }
    return false;
}

// With neither vertex bit set nothing is issued, though the current values written before the call
// stay changed. Four components win when both bits are set.
void issueVertex(GLContextRecord* ctx, uint32_t has, const float* vertex)
{
    if (has & MeshPointHas::Vertex4)
        ctx->pipe.vertexProcs[2](ctx, vertex);
    else if (has & MeshPointHas::Vertex3)
        ctx->pipe.vertexProcs[1](ctx, vertex);
}

// A grid point evaluated before, given again.
void replayPoint(GLContextRecord* ctx, const EvalMeshPoint& point)
{
    // Only the attributes flagged in the record are put back. The record also holds copies of the
    // others, but those were not evaluated and must not replace the current ones.
    ctx->pipe.batchColourChanged = 1;
    if (point.flags & MeshPointHas::Color)
        memcpy(ctx->state.currentColor, point.color, sizeof point.color);
    if (point.flags & MeshPointHas::TexCoord)
        memcpy(ctx->pipe.currentTexCoord[0], point.texCoord, sizeof point.texCoord);
    if (point.flags & MeshPointHas::Normal)
        memcpy(ctx->pipe.currentNormal, point.normal, sizeof ctx->pipe.currentNormal);
    issueVertex(ctx, point.flags, point.vertex);
}

// The host's mesh sink: the host's glBegin and glEnd around points evaluated into the batch.
struct HostMeshSink {
    // The mesh walker is handed this object and works through its members. Both evaluate and
    // replay issue a vertex; evaluate also fills the record that a later replay reads.
    GLContextRecord* ctx;
    void begin(GLenum mode) { glBegin(mode); }
    void end() { glEnd(); }
    void evaluate(float u, float v, EvalMeshPoint* record) { __glEvalCoord2(ctx, record, u, v); }
    void replay(const EvalMeshPoint& record) { replayPoint(ctx, record); }
};

}  // namespace

// Starts at degree 1 and raises it until there are order values, so order 4 takes two steps, j = 2
// and j = 3. The order must be at least 1, and values must have room for that many floats.
void __glBernsteinBasis(int32_t order, float t, float* values)
{
    values[0] = 1.0f;
    if (order == 1)
        return;
    values[0] = f(1.0 - static_cast<double>(t));
    values[1] = t;
    for (int32_t j = 2; j < order; ++j)
        raiseDegree(values, j, t);
}

// The factor order - 1 is left out of the derivatives, so they give the direction of the tangent
// and not its length. That is enough for a normal, which is scaled to unit length afterwards.
void __glBernsteinBasisDerivatives(int32_t order, float t, float* values, float* derivatives)
{
    if (order == 1) {
        values[0] = 1.0f;
        derivatives[0] = 0.0f;
        return;
    }
    if (order == 2) {
        values[0] = f(1.0 - static_cast<double>(t));
        values[1] = t;
        derivatives[0] = -1.0f;
        derivatives[1] = 1.0f;
        return;
    }
    // Degree n - 2 first: the derivatives are its neighbouring differences.
    __glBernsteinBasis(order - 1, t, values);
    // For order 3 and t = 0.25 the lower basis is {0.75, 0.25} and the differences are {-0.75,
    // 0.5, 0.25}. The ends count a missing neighbour as 0, which also keeps values[last] from
    // being read before it is written.
    const int32_t last = order - 1;
    for (int32_t i = 0; i <= last; ++i) {
        const double before = i > 0 ? values[i - 1] : 0.0;
        const double here = i < last ? values[i] : 0.0;
        derivatives[i] = f(before - here);
    }
    // Must follow the loop, which needs the lower-degree values that this call overwrites.
    raiseDegree(values, last, t);
}

// Writes as many floats as the map has components and leaves the rest of out alone, so a
// three-component vertex keeps the w its caller set.
void __glEvalMap1(const EvalMap1Record* map, float* out, float u, EvalBasisCache* uBasis)
{
    if (map->uStart == map->uEnd || map->points == nullptr)
        return;
    const float t = parameterOf(u, map->uStart, map->uEnd);
    const float* b = valuesFor(uBasis, map->order, t);
    const int32_t k = map->components;
    for (int32_t c = 0; c < k; ++c) {
        float sum = 0.0f;
        for (int32_t i = 0; i < map->order; ++i)
            sum = f(sum + static_cast<double>(map->points[i * k + c]) * b[i]);
        out[c] = sum;
    }
}

// The two caches must be different objects: both bases are in use at once, and with a shared cache
// the second would overwrite the first.
void __glEvalMap2(const EvalMap2Record* map, float* out, float u, float v, EvalBasisCache* uBasis,
                  EvalBasisCache* vBasis)
{
    if (!patchUsable(map))
        return;
    const float s = parameterOf(u, map->uStart, map->uEnd);
    const float t = parameterOf(v, map->vStart, map->vEnd);
    const float* bu = valuesFor(uBasis, map->uOrder, s);
    const float* bv = valuesFor(vBasis, map->vOrder, t);
    sumPatch(map, bu, bv, out);
}

void __glEvalMap2Derivatives(const EvalMap2Record* map, float* out, float* du, float* dv, float u,
                             float v, EvalBasisCache* uBasis, EvalBasisCache* vBasis)
{
    if (!patchUsable(map))
        return;
    const float s = parameterOf(u, map->uStart, map->uEnd);
    const float t = parameterOf(v, map->vStart, map->vEnd);
    derivativesFor(uBasis, map->uOrder, s);
    derivativesFor(vBasis, map->vOrder, t);
    // One pair of cached bases serves all three sums: values with values for the point, and
    // derivatives on one side at a time for the two tangents.
    sumPatch(map, uBasis->values, vBasis->values, out);
    sumPatch(map, uBasis->derivatives, vBasis->values, du);
    sumPatch(map, uBasis->values, vBasis->derivatives, dv);
}

// Quotient rule for x / w without the division by w squared. That divisor is positive, so the
// tangents keep their direction. The fourth entries are read on each pass and must stay unchanged,
// which is why the loop stops at 3.
void __glHomogeneousDerivatives(const float* point, float* du, float* dv)
{
    const double w = point[3];
    for (int32_t c = 0; c < 3; ++c) {
        du[c] = f(du[c] * w - static_cast<double>(point[c]) * du[3]);
        dv[c] = f(dv[c] * w - static_cast<double>(point[c]) * dv[3]);
    }
}

void __glEvalNormal(const float* du, const float* dv, float* normal)
{
    const double a0 = du[0], a1 = du[1], a2 = du[2];
    const double b0 = dv[0], b1 = dv[1], b2 = dv[2];
    // The cross product du x dv, so exchanging the two tangents reverses the normal.
    const float cross[3] = {f(a1 * b2 - a2 * b1), f(a2 * b0 - a0 * b2), f(a0 * b1 - a1 * b0)};
    __glNormalize(cross, normal);
}

// Leaves the evaluated values current. Callers save and restore around it, which lets a mesh do so
// once for the whole strip.
void __glEvalCoord1(GLContextRecord* ctx, float u)
{
    EvaluatorState& e = ctx->state.eval;
    const uint8_t* enables = ctx->state.enables.map1;
    ctx->pipe.batchColourChanged = 1;
    const auto eval = [&](int32_t map, float* out) {
        __glEvalMap1(&e.map1[map], out, u, &e.uBasis);
    };
    evalColor(ctx, enables, eval);
    evalTexCoord(ctx, enables, eval);
    if (enables[MapNormal])
        eval(MapNormal, ctx->pipe.currentNormal);
    // A three-component map fills x, y and z, and w stays 1.
    float vertex[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (enables[MapVertex4]) {
        eval(MapVertex4, vertex);
        issueVertex(ctx, MeshPointHas::Vertex4, vertex);
    } else if (enables[MapVertex3]) {
        eval(MapVertex3, vertex);
        issueVertex(ctx, MeshPointHas::Vertex3, vertex);
    }
}

// A null record means that nothing is kept for replay. Like the one-parameter form, it leaves
// restoring the current values to the caller.
void __glEvalCoord2(GLContextRecord* ctx, EvalMeshPoint* record, float u, float v)
{
    EvaluatorState& e = ctx->state.eval;
    const GLEnableFlags& en = ctx->state.enables;
    const uint8_t* enables = en.map2;
    PipelineFields& p = ctx->pipe;
    p.batchColourChanged = 1;
    const auto eval = [&](int32_t map, float* out) {
        __glEvalMap2(&e.map2[map], out, u, v, &e.uBasis, &e.vBasis);
    };

    uint32_t has = 0;
    float vertex[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The four-component map wins over the three-component one, and -1 means no vertex. In that
    // case vertexBit still names a bit, but it is never used.
    const int32_t vertexMap =
        enables[MapVertex4] ? MapVertex4 : (enables[MapVertex3] ? MapVertex3 : -1);
    const uint32_t vertexBit =
        vertexMap == MapVertex4 ? MeshPointHas::Vertex4 : MeshPointHas::Vertex3;
    if (!en.autoNormal) {
        if (enables[MapNormal]) {
            eval(MapNormal, p.currentNormal);
            has |= MeshPointHas::Normal;
        }
        if (vertexMap >= 0) {
            eval(vertexMap, vertex);
            has |= vertexBit;
        }
    } else if (vertexMap >= 0) {
        // Automatic normals come from the tangents of the vertex map, and the normal map is
        // ignored even when enabled. A four-component result needs its tangents converted before
        // the cross product.
        float du[4] = {}, dv[4] = {};
        __glEvalMap2Derivatives(&e.map2[vertexMap], vertex, du, dv, u, v, &e.uBasis, &e.vBasis);
        if (vertexMap == MapVertex4)
            __glHomogeneousDerivatives(vertex, du, dv);
        __glEvalNormal(du, dv, p.currentNormal);
        has |= MeshPointHas::Normal | vertexBit;
    }
    if (evalColor(ctx, enables, eval))
        has |= MeshPointHas::Color;
    if (evalTexCoord(ctx, enables, eval))
        has |= MeshPointHas::TexCoord;
    if (record != nullptr) {
        // The flags tell a replay which of the copies below came from a map.
        record->flags = has;
        memcpy(record->color, ctx->state.currentColor, sizeof record->color);
        memcpy(record->normal, p.currentNormal, sizeof p.currentNormal);
        record->normal[3] = 0.0f;
        memcpy(record->texCoord, p.currentTexCoord[0], sizeof record->texCoord);
        memcpy(record->vertex, vertex, sizeof vertex);
    }
    issueVertex(ctx, has, vertex);
}

void __glEvalCoord1Proc(GLContextRecord* ctx, GLfloat u)
{
    const CurrentValues saved = saveCurrent(ctx);
    __glEvalCoord1(ctx, u);
    restoreCurrent(ctx, saved);
}

void __glEvalCoord2Proc(GLContextRecord* ctx, GLfloat u, GLfloat v)
{
    const CurrentValues saved = saveCurrent(ctx);
    __glEvalCoord2(ctx, nullptr, u, v);
    restoreCurrent(ctx, saved);
}

// The evaluation calls are allowed between glBegin and glEnd.
void STDCALL glEvalCoord1f(GLfloat u)
{
    if (GLContextRecord* ctx = liveContext())
        ctx->procs.evalCoord1Proc(ctx, u);
}
void STDCALL glEvalCoord1d(GLdouble u) { glEvalCoord1f(static_cast<float>(u)); }
void STDCALL glEvalCoord1fv(const GLfloat* u) { glEvalCoord1f(u[0]); }
void STDCALL glEvalCoord1dv(const GLdouble* u) { glEvalCoord1f(static_cast<float>(u[0])); }

void STDCALL glEvalCoord2f(GLfloat u, GLfloat v)
{
    if (GLContextRecord* ctx = liveContext())
        ctx->procs.evalCoord2Proc(ctx, u, v);
}
void STDCALL glEvalCoord2d(GLdouble u, GLdouble v)
{
    glEvalCoord2f(static_cast<float>(u), static_cast<float>(v));
}
void STDCALL glEvalCoord2fv(const GLfloat* u) { glEvalCoord2f(u[0], u[1]); }
void STDCALL glEvalCoord2dv(const GLdouble* u)
{
    glEvalCoord2f(static_cast<float>(u[0]), static_cast<float>(u[1]));
}

void STDCALL glEvalPoint1(GLint i)
{
    // The grid index becomes a parameter and then takes the same route as glEvalCoord1f.
    if (GLContextRecord* ctx = liveContext())
        ctx->procs.evalCoord1Proc(ctx, __glGridParameter(ctx->state.eval.grid1, i));
}

void STDCALL glEvalPoint2(GLint i, GLint j)
{
    if (GLContextRecord* ctx = liveContext()) {
        const EvaluatorState& e = ctx->state.eval;
        ctx->procs.evalCoord2Proc(ctx, __glGridParameter(e.grid2u, i),
                                  __glGridParameter(e.grid2v, j));
    }
}

void STDCALL glEvalMesh1(GLenum mode, GLint i1, GLint i2)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    GLenum primitive;
    // GL_FILL is an error here, since a one-parameter mesh has only points and lines.
    switch (mode) {
    case GL_POINT:
        primitive = GL_POINTS;
        break;
    case GL_LINE:
        primitive = GL_LINE_STRIP;
        break;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const EvalGridRecord& grid = ctx->state.eval.grid1;
    if (grid.n == 0)
        return;
    const CurrentValues saved = saveCurrent(ctx);
    glBegin(primitive);
    // The counter is 64 bits wide so that the loop ends even when i2 is the largest GLint. If i1
    // is above i2, the primitive is opened and closed with no vertices.
    for (int64_t i = i1; i <= i2; ++i)
        __glEvalCoord1(ctx, __glGridParameter(grid, i));
    glEnd();
    restoreCurrent(ctx, saved);
}

void STDCALL glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    EvaluatorState& e = ctx->state.eval;
    // The mode is checked before the grids, so a bad mode is reported even when a grid has no
    // steps.
    if (e.grid2u.n == 0 || e.grid2v.n == 0)
        return;
    // One save and restore covers the whole mesh, because the sink evaluates and replays without
    // restoring.
    const CurrentValues saved = saveCurrent(ctx);
    HostMeshSink sink{ctx};
    __glWalkEvalMesh2(sink, mode, e.grid2u, e.grid2v, e.meshCache, i1, i2, j1, j2);
    restoreCurrent(ctx, saved);
}
