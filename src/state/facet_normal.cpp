// Facet normals: a second per-vertex normal that says which way a polygon faces. In the front-face
// mode that asks for it, a triangle's facing (for two-sided lighting, culling and the polygon
// modes) comes from the facet normal of its provoking vertex, seen from the eye, instead of from
// its winding on the screen.
#include "state/facet_normal.h"

#include <cstring>
#include <type_traits>

#include "context/context.h"
#include "driver/byte_tables.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "lists/list_execute.h"
#include "lists/list_space.h"
#include "lists/list_state.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/state_validation.h"
#include "pipeline/window_fixed.h"
#include "platform/current_context.h"
#include "raster/point_size.h"
#include "raster/polygon_offset.h"
#include "raster/triangle_faces.h"
#include "state/lighting.h"
#include "state/matrix.h"

namespace {

// Asks the vertex's own validate for the needed parts only when at least one of them is missing,
// so a vertex shared by several triangles is not worked out again.
void complete(GLContextRecord* ctx, VertexRecord* v, uint32_t needs)
{
    if ((v->has & needs) != needs)
        v->validate(ctx, v, needs);
}

MatrixEntry& modelview(GLContextRecord* ctx) { return *ctx->state.matrices.currentModelview; }

// Has to run before facesFront, which reads the inverse transpose without looking at its state.
void inverseUpToDate(GLContextRecord* ctx)
{
    if (modelview(ctx).inverseState != InverseState::Valid)
        __glMatrixChanged(ctx);
}

// s > 0: the facet normal of the provoking vertex points toward the eye. Under w = 1 throughout
// the view direction is the eye's z axis; otherwise it runs from the vertex to the eye.
bool facesFront(GLContextRecord* ctx, VertexRecord* provoking, bool affine)
{
    const MatrixEntry& mv = modelview(ctx);
    const float* n = mv.inverseTranspose.matrix;
    const float* f = provoking->facetNormal;
    double s;
    if (affine) {
        // Elements 2, 6, 10 and 14 are the row that yields the eye z of the transformed normal, so
        // the other components are never computed. With an identity matrix a normal of (0, 0, 1)
        // gives s = 1, a front face.
        s = double(n[2]) * f[0] + double(n[6]) * f[1] + double(n[10]) * f[2] + double(n[14]);
    } else {
        float eyeNormal[4];
        mv.inverseTranspose.pointTransform4(eyeNormal, f, &mv.inverseTranspose);
        float eye[4];
        mv.matrix.pointTransform3(eye, provoking->object, &mv.matrix);
        // The eye sits at the origin of eye space, so the vector from the vertex to it is minus
        // the vertex position. A vertex at (0, 0, -5) with eye normal (0, 0, 1) gives s = 5, a
        // front face.
        s = -(double(eye[0]) * eyeNormal[0] + double(eye[1]) * eyeNormal[1] +
              double(eye[2]) * eyeNormal[2]);
    }
    // An s of exactly zero, from a polygon seen edge-on or a zero normal, counts as back-facing.
    return s > 0.0;
}

bool fillSkipsSort(const GLContextRecord* ctx)
{
    return driverOptions.setupEngineInUse != 0 && ctx->pipe.hostTexturedTriangles == 0;
}

// The corners must come in the order in which the triangle procedure will receive them, since the
// levels are stored in the set-up passed along with them. The flags are cleared even when no
// levels are wanted.
void textureLevels(GLContextRecord* ctx, VertexRecord* const* v, TriangleSetup* setup)
{
    setup->lodFlags = 0;
    if (ctx->pipe.batchNeedsLod != 0)
        __glTriangleTextureLod(ctx, v[0], v[1], v[2], setup);
}

// ---- The current facet normal ----

// The list record of each argument type: its op and its size with the op word.
template <typename T>
struct FacetRecord;
// Sizes are rounded up to whole 4-byte words: the op word and three bytes make 7, stored as 8, and
// three shorts make 10, stored as 12.
template <>
struct FacetRecord<GLbyte> {
    static constexpr uint32_t op = 255, size = 8;
};
template <>
struct FacetRecord<GLshort> {
    static constexpr uint32_t op = 256, size = 12;
};
template <>
struct FacetRecord<GLint> {
    static constexpr uint32_t op = 257, size = 16;
};
template <>
struct FacetRecord<GLfloat> {
    static constexpr uint32_t op = 258, size = 16;
};
// The components follow a 4-byte op, so the doubles need not lie on an 8-byte boundary and are
// read by memcpy.
template <>
struct FacetRecord<GLdouble> {
    static constexpr uint32_t op = 259, size = 28;
};

// Signed integers map (2c + 1) / (2^n - 1) onto -1 .. 1; 32-bit ones use the divisor of the
// colour conversions.
template <typename T>
float facetComponent(T c)
{
    // The cast turns a negative byte into an index from 128 to 255, so -1 reads entry 255.
    if constexpr (std::is_same_v<T, GLbyte>)
        return byteToFloatTable[static_cast<uint8_t>(c)];
    // The extremes are exact: 32767 gives 65535 / 65535 = 1 and -32768 gives -1. Zero becomes 1 /
    // 65535, not zero.
    if constexpr (std::is_same_v<T, GLshort>)
        return static_cast<float>((2.0 * c + 1.0) * (1.0 / 65535.0));
    // The doubling is done in double precision, so the largest GLint does not overflow.
    if constexpr (std::is_same_v<T, GLint>)
        return static_cast<float>((2.0 * c + 1.0) * (1.0 / 4294965000.0));
    if constexpr (std::is_same_v<T, GLfloat>)
        return c;
    if constexpr (std::is_same_v<T, GLdouble>)
        return static_cast<float>(c);
}

// Three components from memory that may be unaligned: the application's array or a list record.
template <typename T>
void setFacetNormal(GLContextRecord* ctx, const void* components)
{
    T c[3];
    memcpy(c, components, sizeof c);
    float* n = ctx->pipe.currentFacetNormal;
    for (int k = 0; k < 3; ++k)
        n[k] = facetComponent(c[k]);
}

// All ten entry points end here. Outside a list the normal is set at once; inside one it becomes a
// record, and is also set now if the list is executed while it is compiled.
template <typename T>
void facetNormal(const T* v)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    ListFields& l = ctx->lists;
    if (l.listCompiling == nullptr) {
        setFacetNormal<T>(ctx, v);
        return;
    }
    __glBeginListRecord(ctx);
    // The list is tested again because beginning a record can leave none open; the call then
    // changes neither the list nor the current normal.
    if (l.listCompiling == nullptr)
        return;
    if (l.listMode == GL_COMPILE_AND_EXECUTE)
        setFacetNormal<T>(ctx, v);
    // Zero-filled so that the padding after byte and short components has a fixed value in the
    // list.
    uint8_t record[FacetRecord<T>::size] = {};
    const uint32_t op = FacetRecord<T>::op;
    memcpy(record, &op, sizeof op);
    memcpy(record + sizeof op, v, 3 * sizeof(T));
    // The copy comes before the space is taken, so room for the record must already exist at the
    // write pointer.
    memcpy(l.listWritePointer, record, sizeof record);
    l.listFoldMatrix = 0;
    __glTakeSpaceInList(ctx, sizeof record);
    __glReserveListSpace(ctx, listRecordMargin);
}

// The argument size leaves out the op word but counts the padding: the byte form returns 4
// although it reads three bytes.
template <typename T>
uint32_t listExecFacetNormal(GLContextRecord* ctx, uint8_t* args)
{
    setFacetNormal<T>(ctx, args);
    return FacetRecord<T>::size - 4;
}

}  // namespace

void STDCALL glFacetNormal3b(GLbyte nx, GLbyte ny, GLbyte nz)
{
    const GLbyte v[3] = {nx, ny, nz};
    facetNormal(v);
}
void STDCALL glFacetNormal3s(GLshort nx, GLshort ny, GLshort nz)
{
    const GLshort v[3] = {nx, ny, nz};
    facetNormal(v);
}
void STDCALL glFacetNormal3i(GLint nx, GLint ny, GLint nz)
{
    const GLint v[3] = {nx, ny, nz};
    facetNormal(v);
}
void STDCALL glFacetNormal3f(GLfloat nx, GLfloat ny, GLfloat nz)
{
    const GLfloat v[3] = {nx, ny, nz};
    facetNormal(v);
}
void STDCALL glFacetNormal3d(GLdouble nx, GLdouble ny, GLdouble nz)
{
    const GLdouble v[3] = {nx, ny, nz};
    facetNormal(v);
}
void STDCALL glFacetNormal3bv(const GLbyte* v) { facetNormal(v); }
void STDCALL glFacetNormal3sv(const GLshort* v) { facetNormal(v); }
void STDCALL glFacetNormal3iv(const GLint* v) { facetNormal(v); }
void STDCALL glFacetNormal3fv(const GLfloat* v) { facetNormal(v); }
void STDCALL glFacetNormal3dv(const GLdouble* v) { facetNormal(v); }

uint32_t ListExecFacetNormal3b(GLContextRecord* ctx, uint8_t* args)
{
    return listExecFacetNormal<GLbyte>(ctx, args);
}
uint32_t ListExecFacetNormal3s(GLContextRecord* ctx, uint8_t* args)
{
    return listExecFacetNormal<GLshort>(ctx, args);
}
uint32_t ListExecFacetNormal3i(GLContextRecord* ctx, uint8_t* args)
{
    return listExecFacetNormal<GLint>(ctx, args);
}
uint32_t ListExecFacetNormal3f(GLContextRecord* ctx, uint8_t* args)
{
    return listExecFacetNormal<GLfloat>(ctx, args);
}
uint32_t ListExecFacetNormal3d(GLContextRecord* ctx, uint8_t* args)
{
    return listExecFacetNormal<GLdouble>(ctx, args);
}

// Brings the inverse up to date for a single test; the batch stage below does that once and then
// calls facesFront directly.
bool __glFacetNormalFacesFront(GLContextRecord* ctx, VertexRecord* provoking, bool affine)
{
    inverseUpToDate(ctx);
    return facesFront(ctx, provoking, affine);
}

void __glFacetNormalFacing(GLContextRecord* ctx)
{
    inverseUpToDate(ctx);
    PipelineFields& p = ctx->pipe;
    PrimitiveDescriptor* d = p.primitiveDescriptors;
    for (int32_t i = 0; i < p.primitiveCount; ++i, ++d) {
        // All three vertices must have w = 1; a single one that differs sends the triangle through
        // the full view-direction test.
        const bool affine = d->a->invW == 1.0f && d->b->invW == 1.0f && d->c->invW == 1.0f;
        d->facing = facesFront(ctx, d->provoking, affine) ? 1 : 0;
    }
}

// Expects the facing to be in clippedTriangleFacing already; it neither computes it nor culls. The
// facing picks the colours and the polygon mode, then the vertices are completed and handed to the
// point, line or triangle procedure.
void __glDrawTriangle_FacetNormal(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                  VertexRecord* c)
{
    const GLStateFields& st = ctx->state;
    PipelineFields& p = ctx->pipe;
    VertexRecord* provoking = p.provokingVertex;
    const uint8_t front = p.clippedTriangleFacing;
    // A back face takes back colours only under two-sided lighting; otherwise it is drawn with its
    // front colours but still in the back polygon mode.
    const bool back = front == 0 && st.enables.lighting != 0 && __glLightModelTwoSided(ctx);
    const uint32_t faceBit = back ? VertexHas::BackColor : VertexHas::FrontColor;
    VertexRecord* v[3] = {a, b, c};
    ColourPointers restore;
    uint32_t needs = p.vertexNeeds;
    if (st.shadeModel == GL_FLAT) {
        // With flat shading only the provoking vertex needs its colour worked out, so the face bit
        // is not added to what the three corners need.
        if ((provoking->has & faceBit) == 0)
            provoking->validate(ctx, provoking, faceBit | (p.vertexNeeds & 0x18u));
        float* colour = back ? provoking->backColor : provoking->frontColor;
        // The provoking vertex is handled separately because it need not be one of the three
        // corners.
        restore.add(provoking);
        for (VertexRecord* r : v) {
            r->color = colour;
            restore.add(r);
        }
        provoking->color = colour;
    } else {
        for (VertexRecord* r : v) {
            r->color = back ? r->backColor : r->frontColor;
            restore.add(r);
        }
        needs |= faceBit;
    }
    for (VertexRecord* r : v)
        complete(ctx, r, needs);

    // Declared after the colour pointers, so that z is written back first.
    DepthOffset depth(a, b, c);
    // The slope is taken from the corners in the order given, and depth is touched only when the
    // slope call reports success.
    auto offsetBy = [&](uint8_t enabled, VertexRecord* const* order) {
        float offset = 0.0f;
        if (enabled != 0 && __glPolygonOffsetSlope(ctx, order[0], order[1], order[2], &offset) != 0)
            depth.add(offset);
    };

    const uint32_t mode = front != 0 ? st.polygonModeFront : st.polygonModeBack;
    if (mode == GL_POINT) {
        __ZIRCAWriteWidePointSetup(ctx);
        offsetBy(st.enables.polygonOffsetPoint, v);
        for (VertexRecord* r : v) {
            // A vertex's edge flag governs both its point here and, in line mode, the edge that
            // starts at it.
            if (r->edgeFlag != 0)
                ctx->procs.pointProc(ctx, r);
        }
    } else if (mode == GL_LINE) {
        __glValidateLineStateSetup(ctx);
        offsetBy(st.enables.polygonOffsetLine, v);
        // The host line renderers walk from the fixed window coordinates.
        if (driverOptions.setupEngineInUse == 0 || p.hostLinePath != 0) {
            // All three vertices are converted before the first edge is drawn, because each edge
            // reads two of them.
            for (VertexRecord* r : v) {
                r->windowXFixed = windowToFixed(r->window[0]);
                r->windowYFixed = windowToFixed(r->window[1]);
            }
        }
        // The edges run a-b, b-c and c-a; the remainder brings the last one back to the first
        // corner.
        for (int k = 0; k < 3; ++k) {
            if (v[k]->edgeFlag != 0)
                ctx->procs.lineSegmentProc(ctx, v[k], v[(k + 1) % 3]);
        }
    } else if (mode == GL_FILL) {
        __glValidateIfChanged(ctx);
        TriangleSetup setup{};
        if (fillSkipsSort(ctx)) {
            textureLevels(ctx, v, &setup);
            offsetBy(st.enables.polygonOffsetFill, v);
            // On this path the corners keep their given order and the set-up holds only the
            // texture levels.
            ctx->procs.triangleProc(ctx, a, b, c, &setup);
            return;
        }
        // The host set-ups take the corners sorted by window y with their set-up values.
        const SortedTriangle sorted = __glSortTriangle(a, b, c);
        __glFillTriangleSetup(&setup, sorted.v[0], sorted.v[1], sorted.v[2]);
        // A triangle without area covers nothing, so it is dropped before its texture levels and
        // depth offset are worked out.
        if (setup.area2 == 0.0f)
            return;
        setup.sharesLongEdge = 0;
        textureLevels(ctx, sorted.v, &setup);
        // The set-up, the texture levels, the offset and the draw call must all use the same
        // sorted order.
        offsetBy(st.enables.polygonOffsetFill, sorted.v);
        ctx->procs.triangleProc(ctx, sorted.v[0], sorted.v[1], sorted.v[2], &setup);
    }
}
