// The evaluator maps and grids: their defaults, the checked set-up that glMap and the display
// lists share, the packing of strided client points, the grid calls and the map queries.
#include <cstring>
#include <type_traits>

#include "context/context.h"
#include "driver/memory.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/evaluators.h"
#include "state/state_calls.h"

namespace {

// The one control point of each map at the defaults, in target order.
struct MapDefault {
    // How many entries of point are used; the rest are zero and are not copied into the map.
    int32_t components;
    float point[4];
};
// Entry i sets up both the one- and the two-parameter map number i, so the order must be that of
// the GL targets. GL_MAP1_VERTEX_3 less GL_MAP1_COLOR_4 is 7, the first vertex entry.
constexpr MapDefault mapDefaults[evalMapCount] = {
    {4, {1.0f, 1.0f, 1.0f, 1.0f}},  // colour
    {1, {1.0f}},                    // index
    {3, {0.0f, 0.0f, 1.0f}},        // normal
    {1, {0.0f}},                    // texture coordinates 1 .. 4
    {2, {0.0f, 0.0f}},
    {3, {0.0f, 0.0f, 0.0f}},
    {4, {0.0f, 0.0f, 0.0f, 1.0f}},
    {3, {0.0f, 0.0f, 0.0f}},  // vertex 3
    {4, {0.0f, 0.0f, 0.0f, 1.0f}},
};

// The targets of one family are consecutive numbers, so a range test is enough and the offset from
// the first one indexes the map records.
bool isMap1(GLenum target) { return target >= GL_MAP1_COLOR_4 && target <= GL_MAP1_VERTEX_4; }
bool isMap2(GLenum target) { return target >= GL_MAP2_COLOR_4 && target <= GL_MAP2_VERTEX_4; }

// The order is the degree plus one: order 1 is a constant map with a single control point.
bool orderOk(GLint order) { return order >= 1 && order <= maxEvalOrder; }

// An empty domain, or one with an end that is not a number, has nothing to evaluate over.
bool domainOk(float start, float end) { return start != end && start == start && end == end; }

// New storage first: when there is none, the map keeps the points it has.
float* resizePoints(GLContextRecord* ctx, float*& points, int32_t count)
{
    // The count is in floats, not in points. The new storage is not filled here, so the caller
    // must write all of it before the map is evaluated.
    float* fresh = static_cast<float*>(__glAlloc(ctx, uint32_t(count) * sizeof(float)));
    if (fresh == nullptr)
        return nullptr;
    __glFree(ctx, points);
    // The parameter is a reference to the pointer in the map record, so this assignment hands the
    // storage to the map.
    points = fresh;
    return fresh;
}

// Copying through memcpy lets the client's array lie at an address that is not aligned for its
// type. The index counts elements, not bytes.
template <typename T>
float loadPoint(const T* points, int64_t index)
{
    T value;
    memcpy(&value, points + index, sizeof value);
    return static_cast<float>(value);
}

// Drops the gaps between client points. With 3 components and a stride of 5, component 2 of point
// 1 is read from element 7 and stored at 5.
template <typename T>
void copyMap1(int32_t k, int32_t order, int32_t stride, const T* points, float* dst)
{
    for (int32_t i = 0; i < order; ++i)
        for (int32_t c = 0; c < k; ++c)
            dst[i * k + c] = loadPoint(points, int64_t(i) * stride + c);
}

// Stores v fastest whatever the client's strides are, the layout that the patch sum reads. With 3
// components, vOrder 4, uStride 20 and vStride 3, point (1, 2) is read from element 26 and stored
// from 18. The offsets are widened to 64 bits because a large stride times an index can pass 32
// bits.
template <typename T>
void copyMap2(int32_t k, int32_t uOrder, int32_t vOrder, int32_t uStride, int32_t vStride,
              const T* points, float* dst)
{
    for (int32_t i = 0; i < uOrder; ++i)
        for (int32_t j = 0; j < vOrder; ++j)
            for (int32_t c = 0; c < k; ++c)
                dst[(i * vOrder + j) * k + c] =
                    loadPoint(points, int64_t(i) * uStride + int64_t(j) * vStride + c);
}

template <typename T>
void map1(GLenum target, T ua, T ub, GLint stride, GLint order, const T* points)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // This may be -1, or the count of a two-parameter target; the target test comes before its
    // first use.
    const int32_t k = __glEvalComponentCount(target);
    if (!isMap1(target)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // The domain is tested after narrowing, because the floats are what evaluation divides by.
    // Doubles 1.0 and 1.000000000001 both become 1.0f and are refused as an empty domain.
    const float u1 = static_cast<float>(ua), u2 = static_cast<float>(ub);
    if (!domainOk(u1, u2) || !orderOk(order) || stride < k) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    // The set-up checks target, domain and order again, as it can be called on its own. The stride
    // matters only to the copy, so it is checked here alone.
    float* dst = __glSetupMap1(ctx, target, order, u1, u2);
    if (dst != nullptr)
        copyMap1(k, order, stride, points, dst);
}

template <typename T>
void map2(GLenum target, T ua, T ub, GLint ustride, GLint uorder, T va, T vb, GLint vstride,
          GLint vorder, const T* points)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The count covers both families, so a one-parameter target gets a valid count here and is
    // turned away by the range test.
    const int32_t k = __glEvalComponentCount(target);
    if (!isMap2(target)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const float u1 = static_cast<float>(ua), u2 = static_cast<float>(ub);
    const float v1 = static_cast<float>(va), v2 = static_cast<float>(vb);
    // All arguments are checked before the set-up call, since that call replaces the old points. A
    // late failure would leave the map with storage that was never filled.
    if (!orderOk(uorder) || !orderOk(vorder) || !domainOk(u1, u2) || !domainOk(v1, v2) ||
        ustride < k || vstride < k) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    float* dst = __glSetupMap2(ctx, target, uorder, vorder, u1, u2, v1, v2);
    if (dst != nullptr)
        copyMap2(k, uorder, vorder, ustride, vstride, points, dst);
}

// Serves the single grid and each direction of the double one; the step count and both ends are
// kept as given.
void setGrid(EvalGridRecord& grid, GLint n, float start, float end)
{
    grid.start = start;
    grid.end = end;
    grid.n = n;
}

// The values of one map query, as floats, and how many.
int32_t mapQueryValues(const GLContextRecord* ctx, GLenum target, GLenum query,
                       const float** coefficients, float* small)
{
    // Returns -1 for an unknown target or query. For coefficients it hands out the map's own
    // array, not a copy; the other queries fill small, which needs room for 4 floats.
    const EvaluatorState& e = ctx->state.eval;
    if (isMap1(target)) {
        const EvalMap1Record& m = e.map1[target - GL_MAP1_COLOR_4];
        switch (query) {
        case GL_COEFF:
            *coefficients = m.points;
            return __glMap1PointCount(m.components, m.order);
        case GL_ORDER:
            small[0] = static_cast<float>(m.order);
            return 1;
        case GL_DOMAIN:
            small[0] = m.uStart;
            small[1] = m.uEnd;
            return 2;
        default:
            return -1;
        }
    }
    if (isMap2(target)) {
        const EvalMap2Record& m = e.map2[target - GL_MAP2_COLOR_4];
        switch (query) {
        case GL_COEFF:
            *coefficients = m.points;
            // A map of 3 components and order 4 by 4 reports 48 floats, with v running fastest
            // whatever strides the client gave.
            return __glMap2PointCount(m.components, m.uOrder, m.vOrder);
        case GL_ORDER:
            small[0] = static_cast<float>(m.uOrder);
            small[1] = static_cast<float>(m.vOrder);
            return 2;
        case GL_DOMAIN:
            small[0] = m.uStart;
            small[1] = m.uEnd;
            small[2] = m.vStart;
            small[3] = m.vEnd;
            return 4;
        default:
            return -1;
        }
    }
    return -1;
}

// Converting a float beyond the range of GLint is undefined in C++, so the integer form saturates
// instead.
template <typename T>
T convertMapValue(float v)
{
    if constexpr (std::is_same_v<T, GLint>)
        return saturateToInt32(static_cast<double>(v));
    else
        return static_cast<T>(v);
}

template <typename T>
void getMap(GLenum target, GLenum query, T* v)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    float small[4];
    // Points at the local array unless the query asks for coefficients, which redirects it to the
    // map's storage.
    const float* values = small;
    const int32_t count = mapQueryValues(ctx, target, query, &values, small);
    if (count < 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // A map whose storage could never be had holds no points to report.
    if (values == nullptr)
        return;
    // The caller's array must have room for the whole count, which for coefficients depends on the
    // map's current orders.
    for (int32_t i = 0; i < count; ++i)
        v[i] = convertMapValue<T>(values[i]);
}

}  // namespace

// Knows the targets of both families and gives -1 for anything else. Callers that need one family
// must test the range as well.
int32_t __glEvalComponentCount(GLenum target)
{
    switch (target) {
    case GL_MAP1_COLOR_4:
    case GL_MAP1_TEXTURE_COORD_4:
    case GL_MAP1_VERTEX_4:
    case GL_MAP2_COLOR_4:
    case GL_MAP2_TEXTURE_COORD_4:
    case GL_MAP2_VERTEX_4:
        return 4;
    case GL_MAP1_INDEX:
    case GL_MAP1_TEXTURE_COORD_1:
    case GL_MAP2_INDEX:
    case GL_MAP2_TEXTURE_COORD_1:
        return 1;
    case GL_MAP1_NORMAL:
    case GL_MAP1_TEXTURE_COORD_3:
    case GL_MAP1_VERTEX_3:
    case GL_MAP2_NORMAL:
    case GL_MAP2_TEXTURE_COORD_3:
    case GL_MAP2_VERTEX_3:
        return 3;
    case GL_MAP1_TEXTURE_COORD_2:
    case GL_MAP2_TEXTURE_COORD_2:
        return 2;
    default:
        return -1;
    }
}

// Counts floats, so 3 components at order 4 give 12.
int32_t __glMap1PointCount(int32_t components, int32_t order) { return components * order; }

int32_t __glMap2PointCount(int32_t components, int32_t uOrder, int32_t vOrder)
{
    return components * uOrder * vOrder;
}

// The point pointers must be null or own storage from before, because resizePoints frees what it
// finds there.
void __glInitEvaluatorState(GLContextRecord* ctx)
{
    EvaluatorState& e = ctx->state.eval;
    for (int32_t i = 0; i < evalMapCount; ++i) {
        const MapDefault& d = mapDefaults[i];
        EvalMap1Record& m1 = e.map1[i];
        // Carries the old pointer over into the fresh record, so that the resize below can free
        // it.
        m1 = EvalMap1Record{d.components, 1, 0.0f, 1.0f, m1.points};
        // If the allocation fails, the map keeps its old pointer. Null is then a valid state,
        // which the evaluators and queries test for.
        if (resizePoints(ctx, m1.points, d.components) != nullptr)
            memcpy(m1.points, d.point, size_t(d.components) * sizeof(float));
        EvalMap2Record& m2 = e.map2[i];
        m2 = EvalMap2Record{d.components, 1, 1, 0.0f, 1.0f, 0.0f, 1.0f, m2.points};
        if (resizePoints(ctx, m2.points, d.components) != nullptr)
            memcpy(m2.points, d.point, size_t(d.components) * sizeof(float));
    }
    setGrid(e.grid1, 1, 0.0f, 1.0f);
    setGrid(e.grid2u, 1, 0.0f, 1.0f);
    setGrid(e.grid2v, 1, 0.0f, 1.0f);
    // Order 0 matches no map, so the first evaluation has to compute its basis.
    e.uBasis.order = 0;
    e.vBasis.order = 0;
}

// The pointers are cleared after the free, so an evaluation that follows sees a map without points
// and returns without reading them.
void __glFreeEvaluatorState(GLContextRecord* ctx)
{
    EvaluatorState& e = ctx->state.eval;
    for (int32_t i = 0; i < evalMapCount; ++i) {
        __glFree(ctx, e.map1[i].points);
        e.map1[i].points = nullptr;
        __glFree(ctx, e.map2[i].points);
        e.map2[i].points = nullptr;
    }
}

// Returns storage owned by the map, which the caller must fill with packed points. Null means that
// an error was recorded or no storage was had, and the map is unchanged in both cases.
float* __glSetupMap1(GLContextRecord* ctx, GLenum target, GLint order, GLfloat uStart, GLfloat uEnd)
{
    if (!isMap1(target)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return nullptr;
    }
    if (!domainOk(uStart, uEnd) || !orderOk(order)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return nullptr;
    }
    EvalMap1Record& m = ctx->state.eval.map1[target - GL_MAP1_COLOR_4];
    // The component count comes from the record, so __glInitEvaluatorState must have run first.
    float* points = resizePoints(ctx, m.points, __glMap1PointCount(m.components, order));
    if (points == nullptr)
        return nullptr;
    // Order and domain change only once the storage is in place, so the order never claims more
    // points than the array holds. The basis caches need no reset, as they depend on order and
    // parameter and not on the points.
    m.uStart = uStart;
    m.order = order;
    m.uEnd = uEnd;
    return points;
}

float* __glSetupMap2(GLContextRecord* ctx, GLenum target, GLint uOrder, GLint vOrder,
                     GLfloat uStart, GLfloat uEnd, GLfloat vStart, GLfloat vEnd)
{
    if (!isMap2(target)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return nullptr;
    }
    if (!orderOk(uOrder) || !orderOk(vOrder) || !domainOk(uStart, uEnd) ||
        !domainOk(vStart, vEnd)) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return nullptr;
    }
    // Follows the one-parameter set-up: the record is touched only after the new array has been
    // had, and both orders change together with it.
    EvalMap2Record& m = ctx->state.eval.map2[target - GL_MAP2_COLOR_4];
    float* points = resizePoints(ctx, m.points, __glMap2PointCount(m.components, uOrder, vOrder));
    if (points == nullptr)
        return nullptr;
    m.uOrder = uOrder;
    m.vOrder = vOrder;
    m.uStart = uStart;
    m.uEnd = uEnd;
    m.vStart = vStart;
    m.vEnd = vEnd;
    return points;
}

// Makes no checks of its own. The destination needs __glMap1PointCount floats, and the stride
// counts source elements.
void __glCopyMap1Points(int32_t components, int32_t order, int32_t stride, const GLfloat* points,
                        float* dst)
{
    copyMap1(components, order, stride, points, dst);
}

void __glCopyMap1PointsDouble(int32_t components, int32_t order, int32_t stride,
                              const GLdouble* points, float* dst)
{
    copyMap1(components, order, stride, points, dst);
}

void __glCopyMap2Points(int32_t components, int32_t uOrder, int32_t vOrder, int32_t uStride,
                        int32_t vStride, const GLfloat* points, float* dst)
{
    copyMap2(components, uOrder, vOrder, uStride, vStride, points, dst);
}

// The strides count doubles here, while the destination is packed floats as in the other form.
void __glCopyMap2PointsDouble(int32_t components, int32_t uOrder, int32_t vOrder, int32_t uStride,
                              int32_t vStride, const GLdouble* points, float* dst)
{
    copyMap2(components, uOrder, vOrder, uStride, vStride, points, dst);
}

void STDCALL glMap1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                     const GLfloat* points)
{
    map1(target, u1, u2, stride, order, points);
}

// The domain ends and the points are narrowed to float, so the map keeps no double precision.
void STDCALL glMap1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                     const GLdouble* points)
{
    map1(target, u1, u2, stride, order, points);
}

void STDCALL glMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1,
                     GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points)
{
    map2(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void STDCALL glMap2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder,
                     GLdouble v1, GLdouble v2, GLint vstride, GLint vorder, const GLdouble* points)
{
    map2(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void STDCALL glMapGrid1f(GLint un, GLfloat u1, GLfloat u2)
{
    if (GLContextRecord* ctx = stateContext())
        setGrid(ctx->state.eval.grid1, un, u1, u2);
}

void STDCALL glMapGrid1d(GLint un, GLdouble u1, GLdouble u2)
{
    if (GLContextRecord* ctx = stateContext())
        setGrid(ctx->state.eval.grid1, un, static_cast<float>(u1), static_cast<float>(u2));
}

void STDCALL glMapGrid2f(GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2)
{
    // Both directions are set in one call, though each keeps its own step count and range.
    if (GLContextRecord* ctx = stateContext()) {
        setGrid(ctx->state.eval.grid2u, un, u1, u2);
        setGrid(ctx->state.eval.grid2v, vn, v1, v2);
    }
}

void STDCALL glMapGrid2d(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2)
{
    if (GLContextRecord* ctx = stateContext()) {
        setGrid(ctx->state.eval.grid2u, un, static_cast<float>(u1), static_cast<float>(u2));
        setGrid(ctx->state.eval.grid2v, vn, static_cast<float>(v1), static_cast<float>(v2));
    }
}

void STDCALL glGetMapfv(GLenum target, GLenum query, GLfloat* v) { getMap(target, query, v); }
void STDCALL glGetMapdv(GLenum target, GLenum query, GLdouble* v) { getMap(target, query, v); }
// Fractions cannot survive this form, so domain ends and coefficients are better read through the
// float or double query.
void STDCALL glGetMapiv(GLenum target, GLenum query, GLint* v) { getMap(target, query, v); }
