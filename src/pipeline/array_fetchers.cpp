// The fetcher family: one template per array kind over component type and size, a walk that
// visits the elements in order or through an index list, and the combined and interleaved members
// composed of the same element writers. Client data may be unaligned, so every component is
// loaded with memcpy; offsets are formed in ptrdiff_t.
#include "pipeline/array_fetchers.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "context/context.h"
#include "gl/enums.h"
#include "pipeline/attribute_convert.h"
#include "state/index_wrap.h"

namespace {

using Bytes = const unsigned char*;

// Reads component i of an element: load<GLshort>(e, 2) copies bytes 4 and 5. i counts components
// and not bytes, so offsets into a layout must be added to the pointer first.
template <typename T>
T load(Bytes element, int i)
{
    T v;
    std::memcpy(&v, element + static_cast<ptrdiff_t>(i) * static_cast<ptrdiff_t>(sizeof(T)),
                sizeof v);
    return v;
}

// One array as the walk reads it: element i lies at base + i x stride.
struct ArrayCursor {
    Bytes base;
    ptrdiff_t stride;
    Bytes at(ptrdiff_t i) const { return base + i * stride; }
};

// Widens the stride before any multiplication. Element 100,000,000 of stride 32 lies 3.2 billion
// bytes in, which a 32-bit product could not hold.
ArrayCursor cursor(const void* start, int32_t stride)
{
    return {static_cast<Bytes>(start), static_cast<ptrdiff_t>(stride)};
}

// Visits records 0 .. n - 1 with the element number each takes: k itself, or the k-th entry of
// the index list. The list's type is tested once per call.
template <typename Visit>
void walk(int32_t n, uint32_t indexType, const void* indices, Visit visit)
{
    // Without a list the index type is ignored, and element k goes to record k. A count of 0 or
    // less visits nothing in any of the branches.
    if (indices == nullptr) {
        for (int32_t k = 0; k < n; ++k)
            visit(k, static_cast<ptrdiff_t>(k));
        return;
    }
    const Bytes list = static_cast<Bytes>(indices);
    // One loop per type keeps the test out of the per-element work. The loads are unsigned, so a
    // byte entry of 200 means element 200. Records are filled densely whatever the list holds:
    // entries 7, 7, 3 fill records 0, 1 and 2, with element 7 read twice.
    switch (indexType) {
    case GL_UNSIGNED_BYTE:
        for (int32_t k = 0; k < n; ++k)
            visit(k, static_cast<ptrdiff_t>(load<uint8_t>(list, k)));
        break;
    case GL_UNSIGNED_SHORT:
        for (int32_t k = 0; k < n; ++k)
            visit(k, static_cast<ptrdiff_t>(load<uint16_t>(list, k)));
        break;
    default:
        for (int32_t k = 0; k < n; ++k)
            visit(k, static_cast<ptrdiff_t>(load<uint32_t>(list, k)));
        break;
    }
}

// Maps the component count to a single bit: 2 gives 1, 3 gives 2, and 4 gives 4. The vertex
// fetchers assign it to vertexSizeBits, so the value describes the latest fetch and does not
// accumulate.
constexpr uint32_t sizeBits(int size) { return size == 2 ? 1u : size == 3 ? 2u : 4u; }

// ---- Element writers ----

// x, y from the element, z or 0, w or 1; the record starts with nothing computed.
template <typename T, int Size>
void putVertex(VertexRecord* r, Bytes e)
{
    r->object[0] = valueToFloat(load<T>(e, 0));
    r->object[1] = valueToFloat(load<T>(e, 1));
    // Decided at compile time, so a component that the element does not have is not read. A
    // two-component short vertex touches only its 4 bytes, even at the very end of the client's
    // memory.
    if constexpr (Size > 2)
        r->object[2] = valueToFloat(load<T>(e, 2));
    else
        r->object[2] = 0.0f;
    if constexpr (Size > 3)
        r->object[3] = valueToFloat(load<T>(e, 3));
    else
        r->object[3] = 1.0f;
    // Records are reused from batch to batch, so flags left from an earlier vertex would pass old
    // results off as belonging to this one. Each way of reading positions goes through this writer
    // and gets the reset with it.
    r->has = 0;
}

// Writes through a bare pointer so that normals and facet normals share it. It stores exactly
// three floats and leaves whatever follows them untouched. Unlike positions, the components go
// through normalisedToFloat.
template <typename T>
void putNormal3(float* out, Bytes e)
{
    out[0] = normalisedToFloat(load<T>(e, 0));
    out[1] = normalisedToFloat(load<T>(e, 1));
    out[2] = normalisedToFloat(load<T>(e, 2));
}

template <typename T, int Size>
void putColor(VertexRecord* r, Bytes e)
{
    float* c = r->frontColor;
    c[0] = normalisedToFloat(load<T>(e, 0));
    c[1] = normalisedToFloat(load<T>(e, 1));
    c[2] = normalisedToFloat(load<T>(e, 2));
    // A three-component colour gets alpha 1, so all four words are replaced and no alpha of an
    // earlier batch survives.
    if constexpr (Size > 3)
        c[3] = normalisedToFloat(load<T>(e, 3));
    else
        c[3] = 1.0f;
}

// Takes the coordinate itself rather than the record, which leaves the choice of unit to the
// caller. Missing components become 0, 0 and 1: a single s of 0.5 is stored as (0.5, 0, 0, 1).
template <typename T, int Size>
void putTexCoord(float* stq, Bytes e)
{
    stq[0] = valueToFloat(load<T>(e, 0));
    if constexpr (Size > 1)
        stq[1] = valueToFloat(load<T>(e, 1));
    else
        stq[1] = 0.0f;
    if constexpr (Size > 2)
        stq[2] = valueToFloat(load<T>(e, 2));
    else
        stq[2] = 0.0f;
    if constexpr (Size > 3)
        stq[3] = valueToFloat(load<T>(e, 3));
    else
        stq[3] = 1.0f;
}

uint32_t currentEdgeFlag(const GLContextRecord* ctx) { return ctx->pipe.vertexEdgeFlag; }

// ---- The single-array members ----

template <typename T, int Size>
void __glFetchVertex(GLContextRecord* ctx, VertexRecord* first, int32_t stride, const void* start,
                     int32_t n, uint32_t indexType, const void* indices, int32_t)
{
    // Returning first keeps an empty call from changing vertexSizeBits.
    if (n <= 0)
        return;
    const ArrayCursor a = cursor(start, stride);
    walk(n, indexType, indices,
         [&](int32_t k, ptrdiff_t i) { putVertex<T, Size>(first + k, a.at(i)); });
    // Set once after the walk, since the size is the same for the whole array. This member writes
    // no edge flag; the colour or normal step of fillRecords has already done that.
    ctx->pipe.vertexSizeBits = sizeBits(Size);
}

// Besides the normal it stamps the current edge flag, as the facet-normal, colour and index
// members do. An edge-flag array must therefore be fetched after all of them.
template <typename T>
void __glFetchNormal(GLContextRecord* ctx, VertexRecord* first, int32_t stride, const void* start,
                     int32_t n, uint32_t indexType, const void* indices, int32_t)
{
    const ArrayCursor a = cursor(start, stride);
    const uint32_t edge = currentEdgeFlag(ctx);
    walk(n, indexType, indices, [&](int32_t k, ptrdiff_t i) {
        putNormal3<T>(first[k].normal, a.at(i));
        first[k].edgeFlag = edge;
    });
}

// Differs from __glFetchNormal only in the field it fills, so a record can carry both normals at
// once.
template <typename T>
void __glFetchFacetNormal(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                          const void* start, int32_t n, uint32_t indexType, const void* indices,
                          int32_t)
{
    const ArrayCursor a = cursor(start, stride);
    const uint32_t edge = currentEdgeFlag(ctx);
    walk(n, indexType, indices, [&](int32_t k, ptrdiff_t i) {
        putNormal3<T>(first[k].facetNormal, a.at(i));
        first[k].edgeFlag = edge;
    });
}

// Does not mark batchColourChanged; the caller has to do it, as fillRecords does on both the lit
// and the unlit path.
template <typename T, int Size>
void __glFetchColor(GLContextRecord* ctx, VertexRecord* first, int32_t stride, const void* start,
                    int32_t n, uint32_t indexType, const void* indices, int32_t)
{
    const ArrayCursor a = cursor(start, stride);
    const uint32_t edge = currentEdgeFlag(ctx);
    walk(n, indexType, indices, [&](int32_t k, ptrdiff_t i) {
        putColor<T, Size>(first + k, a.at(i));
        first[k].edgeFlag = edge;
    });
}

// The index goes into red, wrapped into the index range and scaled as the current index is.
template <typename T>
void __glFetchIndex(GLContextRecord* ctx, VertexRecord* first, int32_t stride, const void* start,
                    int32_t n, uint32_t indexType, const void* indices, int32_t)
{
    const ArrayCursor a = cursor(start, stride);
    const uint32_t edge = currentEdgeFlag(ctx);
    // Mask and scale come from the front colour description and are read once, as they hold for
    // the whole call.
    const uint32_t mask = ctx->life.frontColorDesc.indexWrapMask;
    const double scale = ctx->life.frontColorDesc.indexScale;
    walk(n, indexType, indices, [&](int32_t k, ptrdiff_t i) {
        const float index = __glWrapIndex(valueToFloat(load<T>(a.at(i), 0)), mask);
        float* c = first[k].frontColor;
        // The product is formed in double and narrowed only when stored. The other three words get
        // fixed values, so nothing remains of a colour that an earlier batch put there.
        c[0] = static_cast<float>(static_cast<double>(index) * scale);
        c[1] = 0.0f;
        c[2] = 0.0f;
        c[3] = 1.0f;
        first[k].edgeFlag = edge;
    });
}

// The unit arrives at run time, so one instance serves both texture arrays. Edge flags are left
// alone here.
template <typename T, int Size>
void __glFetchTexCoord(GLContextRecord*, VertexRecord* first, int32_t stride, const void* start,
                       int32_t n, uint32_t indexType, const void* indices, int32_t unit)
{
    const ArrayCursor a = cursor(start, stride);
    walk(n, indexType, indices,
         [&](int32_t k, ptrdiff_t i) { putTexCoord<T, Size>(first[k].texCoord[unit], a.at(i)); });
}

// Stores the client's byte as it is, without reducing it to 0 or 1: a byte of 255 is kept as 255.
// It replaces the current flag that the other members wrote.
void __glFetchEdgeFlag(GLContextRecord*, VertexRecord* first, int32_t stride, const void* start,
                       int32_t n, uint32_t indexType, const void* indices, int32_t)
{
    const ArrayCursor a = cursor(start, stride);
    walk(n, indexType, indices,
         [&](int32_t k, ptrdiff_t i) { first[k].edgeFlag = load<uint8_t>(a.at(i), 0); });
}

// ---- The member tables ----

struct FetchRow {
    uint32_t type;
    int32_t size;  // 0: any
    ArrayFetchProc fetch;
};

// One row per supported pair of type and size, each naming its own template instance. A new pair
// needs a row here, or find will not see it.
constexpr FetchRow vertexRows[] = {
    {GL_FLOAT, 2, &__glFetchVertex<GLfloat, 2>},   {GL_FLOAT, 3, &__glFetchVertex<GLfloat, 3>},
    {GL_FLOAT, 4, &__glFetchVertex<GLfloat, 4>},   {GL_INT, 2, &__glFetchVertex<GLint, 2>},
    {GL_INT, 3, &__glFetchVertex<GLint, 3>},       {GL_INT, 4, &__glFetchVertex<GLint, 4>},
    {GL_DOUBLE, 2, &__glFetchVertex<GLdouble, 2>}, {GL_DOUBLE, 3, &__glFetchVertex<GLdouble, 3>},
    {GL_DOUBLE, 4, &__glFetchVertex<GLdouble, 4>}, {GL_SHORT, 2, &__glFetchVertex<GLshort, 2>},
    {GL_SHORT, 3, &__glFetchVertex<GLshort, 3>},   {GL_SHORT, 4, &__glFetchVertex<GLshort, 4>},
};

// Normals have three components in each type, so the rows use size 0 and the size passed in does
// not matter.
constexpr FetchRow normalRows[] = {
    {GL_FLOAT, 0, &__glFetchNormal<GLfloat>},   {GL_INT, 0, &__glFetchNormal<GLint>},
    {GL_DOUBLE, 0, &__glFetchNormal<GLdouble>}, {GL_SHORT, 0, &__glFetchNormal<GLshort>},
    {GL_BYTE, 0, &__glFetchNormal<GLbyte>},
};

constexpr FetchRow facetNormalRows[] = {
    {GL_FLOAT, 0, &__glFetchFacetNormal<GLfloat>},   {GL_INT, 0, &__glFetchFacetNormal<GLint>},
    {GL_DOUBLE, 0, &__glFetchFacetNormal<GLdouble>}, {GL_SHORT, 0, &__glFetchFacetNormal<GLshort>},
    {GL_BYTE, 0, &__glFetchFacetNormal<GLbyte>},
};

// Eight component types, each with 3 and 4 components. The order of the rows carries no meaning,
// since no pair occurs twice.
constexpr FetchRow colorRows[] = {
    {GL_FLOAT, 3, &__glFetchColor<GLfloat, 3>},
    {GL_FLOAT, 4, &__glFetchColor<GLfloat, 4>},
    {GL_INT, 3, &__glFetchColor<GLint, 3>},
    {GL_INT, 4, &__glFetchColor<GLint, 4>},
    {GL_UNSIGNED_INT, 3, &__glFetchColor<GLuint, 3>},
    {GL_UNSIGNED_INT, 4, &__glFetchColor<GLuint, 4>},
    {GL_DOUBLE, 3, &__glFetchColor<GLdouble, 3>},
    {GL_DOUBLE, 4, &__glFetchColor<GLdouble, 4>},
    {GL_SHORT, 3, &__glFetchColor<GLshort, 3>},
    {GL_SHORT, 4, &__glFetchColor<GLshort, 4>},
    {GL_UNSIGNED_SHORT, 3, &__glFetchColor<GLushort, 3>},
    {GL_UNSIGNED_SHORT, 4, &__glFetchColor<GLushort, 4>},
    {GL_BYTE, 3, &__glFetchColor<GLbyte, 3>},
    {GL_BYTE, 4, &__glFetchColor<GLbyte, 4>},
    {GL_UNSIGNED_BYTE, 3, &__glFetchColor<GLubyte, 3>},
    {GL_UNSIGNED_BYTE, 4, &__glFetchColor<GLubyte, 4>},
};

constexpr FetchRow indexRows[] = {
    {GL_FLOAT, 0, &__glFetchIndex<GLfloat>},         {GL_INT, 0, &__glFetchIndex<GLint>},
    {GL_DOUBLE, 0, &__glFetchIndex<GLdouble>},       {GL_SHORT, 0, &__glFetchIndex<GLshort>},
    {GL_UNSIGNED_BYTE, 0, &__glFetchIndex<GLubyte>},
};

// Serves both texture units. Only here is a size of 1 listed.
constexpr FetchRow texCoordRows[] = {
    {GL_FLOAT, 1, &__glFetchTexCoord<GLfloat, 1>},
    {GL_FLOAT, 2, &__glFetchTexCoord<GLfloat, 2>},
    {GL_FLOAT, 3, &__glFetchTexCoord<GLfloat, 3>},
    {GL_FLOAT, 4, &__glFetchTexCoord<GLfloat, 4>},
    {GL_INT, 1, &__glFetchTexCoord<GLint, 1>},
    {GL_INT, 2, &__glFetchTexCoord<GLint, 2>},
    {GL_INT, 3, &__glFetchTexCoord<GLint, 3>},
    {GL_INT, 4, &__glFetchTexCoord<GLint, 4>},
    {GL_DOUBLE, 1, &__glFetchTexCoord<GLdouble, 1>},
    {GL_DOUBLE, 2, &__glFetchTexCoord<GLdouble, 2>},
    {GL_DOUBLE, 3, &__glFetchTexCoord<GLdouble, 3>},
    {GL_DOUBLE, 4, &__glFetchTexCoord<GLdouble, 4>},
    {GL_SHORT, 1, &__glFetchTexCoord<GLshort, 1>},
    {GL_SHORT, 2, &__glFetchTexCoord<GLshort, 2>},
    {GL_SHORT, 3, &__glFetchTexCoord<GLshort, 3>},
    {GL_SHORT, 4, &__glFetchTexCoord<GLshort, 4>},
};

// Takes the first row that fits. A row of size 0 matches any requested size; otherwise type and
// size must both agree. A vertex array of GL_BYTE, for example, has no row and yields null, so the
// result must be tested before it is called.
template <size_t N>
ArrayFetchProc find(const FetchRow (&rows)[N], int32_t size, uint32_t type)
{
    for (const FetchRow& row : rows)
        if (row.type == type && (row.size == 0 || row.size == size))
            return row.fetch;
    return nullptr;
}

// ---- The interleaved members ----

template <int Row>
void __glFetchInterleaved(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                          const void* start, int32_t n, uint32_t indexType, const void* indices,
                          int32_t unit)
{
    // The layout is a compile-time constant, so each instance keeps only the branches of its own
    // format and the walk makes no format decisions at run time.
    constexpr InterleavedLayout L = interleavedLayouts[Row];
    // Leaves before vertexSizeBits and batchColourChanged are touched, so an empty call has no
    // effect.
    if (n <= 0)
        return;
    const PipelineFields& p = ctx->pipe;
    const float* currentColor = ctx->state.currentColor;
    const uint32_t edge = currentEdgeFlag(ctx);
    const ArrayCursor a = cursor(start, stride);
    // Fills position, colour, normal and edge flag whatever the format holds, so the same member
    // works for lit and unlit draws.
    walk(n, indexType, indices, [&](int32_t k, ptrdiff_t i) {
        VertexRecord* r = first + k;
        const Bytes e = a.at(i);
        if constexpr (L.vertexSize == 2)
            putVertex<GLfloat, 2>(r, e + L.vertexOffset);
        else if constexpr (L.vertexSize == 3)
            putVertex<GLfloat, 3>(r, e + L.vertexOffset);
        else
            putVertex<GLfloat, 4>(r, e + L.vertexOffset);
        // A format without colour takes the current one. Byte colours are read as four components;
        // float colours follow the size in the layout.
        if constexpr (L.colorSize == 0)
            std::memcpy(r->frontColor, currentColor, sizeof r->frontColor);
        else if constexpr (L.colorType == GL_UNSIGNED_BYTE)
            putColor<GLubyte, 4>(r, e + L.colorOffset);
        else if constexpr (L.colorSize == 3)
            putColor<GLfloat, 3>(r, e + L.colorOffset);
        else
            putColor<GLfloat, 4>(r, e + L.colorOffset);
        // A negative offset marks a format without normals, and the current normal then stands in.
        if constexpr (L.normalOffset >= 0)
            putNormal3<GLfloat>(r->normal, e + L.normalOffset);
        else
            std::memcpy(r->normal, p.currentNormal, sizeof p.currentNormal);
        // Texture coordinates are read from the very start of the element, so they need no offset.
        // A format without them leaves texCoord unwritten, and fillRecords copies the current
        // coordinate afterwards if a unit textures.
        if constexpr (L.texSize == 2)
            putTexCoord<GLfloat, 2>(r->texCoord[unit], e);
        else if constexpr (L.texSize == 4)
            putTexCoord<GLfloat, 4>(r->texCoord[unit], e);
        r->edgeFlag = edge;
    });
    ctx->pipe.vertexSizeBits = sizeBits(L.vertexSize);
    // Set only when the format has colours of its own; with the current colour the batch is
    // uniform and the mark stays as it was.
    if constexpr (L.colorSize != 0)
        ctx->pipe.batchColourChanged = 1;
}

// Expands the sequence 0, 1, 2 and so on into one instance per row, so entry i of the table reads
// with interleavedLayouts[i]. The two tables must keep the same order, because a format selects
// its row by position.
template <int... Rows>
constexpr std::array<ArrayFetchProc, interleavedFormatCount>
interleavedTable(std::integer_sequence<int, Rows...>)
{
    return {&__glFetchInterleaved<Rows>...};
}

}  // namespace

// Returns null for a kind, type or size that has no member. Edge flags have a single form, so size
// and type are ignored for them.
ArrayFetchProc __glPickArrayFetcher(ClientArrayKind kind, int32_t size, uint32_t type)
{
    switch (kind) {
    case ArrayVertex:
        return find(vertexRows, size, type);
    case ArrayNormal:
        return find(normalRows, size, type);
    case ArrayFacetNormal:
        return find(facetNormalRows, size, type);
    case ArrayColor:
        return find(colorRows, size, type);
    case ArrayIndex:
        return find(indexRows, size, type);
    case ArrayTexCoord0:
    case ArrayTexCoord1:
        return find(texCoordRows, size, type);
    case ArrayEdgeFlag:
        return &__glFetchEdgeFlag;
    default:
        return nullptr;
    }
}

// Reads two arrays in one walk, so an index list is gone through once instead of twice. The first
// stride and start belong to the normals, the second pair to the vertices, and each keeps its own
// spacing. Both arrays must hold three floats per element, as no type is passed or checked.
void __glFetchNormalVertex_3F(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                              const void* start, int32_t vertexStride, const void* vertexStart,
                              int32_t n, uint32_t indexType, const void* indices)
{
    if (n <= 0)
        return;
    const ArrayCursor normals = cursor(start, stride);
    const ArrayCursor vertices = cursor(vertexStart, vertexStride);
    const uint32_t edge = currentEdgeFlag(ctx);
    walk(n, indexType, indices, [&](int32_t k, ptrdiff_t i) {
        putNormal3<GLfloat>(first[k].normal, normals.at(i));
        putVertex<GLfloat, 3>(first + k, vertices.at(i));
        first[k].edgeFlag = edge;
    });
    ctx->pipe.vertexSizeBits = sizeBits(3);
}

// The colour-first twin of the member above: three float components with alpha filled in as 1. The
// caller marks batchColourChanged, which this member leaves alone.
void __glFetchColorVertex_3F(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                             const void* start, int32_t vertexStride, const void* vertexStart,
                             int32_t n, uint32_t indexType, const void* indices)
{
    if (n <= 0)
        return;
    const ArrayCursor colors = cursor(start, stride);
    const ArrayCursor vertices = cursor(vertexStart, vertexStride);
    const uint32_t edge = currentEdgeFlag(ctx);
    walk(n, indexType, indices, [&](int32_t k, ptrdiff_t i) {
        putColor<GLfloat, 3>(first + k, colors.at(i));
        putVertex<GLfloat, 3>(first + k, vertices.at(i));
        first[k].edgeFlag = edge;
    });
    ctx->pipe.vertexSizeBits = sizeBits(3);
}

// Three words of the current normal: the fourth word of a record's normal is the stages' own.
void __glFetchVertexCurrentNormal_3F(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                                     const void* start, int32_t n, uint32_t indexType,
                                     const void* indices, int32_t)
{
    // Here stride and start describe the vertices, the only array read. The signature is that of a
    // single-array member, and the unnamed last argument is ignored.
    if (n <= 0)
        return;
    const ArrayCursor vertices = cursor(start, stride);
    const float* normal = ctx->pipe.currentNormal;
    const uint32_t edge = currentEdgeFlag(ctx);
    walk(n, indexType, indices, [&](int32_t k, ptrdiff_t i) {
        putVertex<GLfloat, 3>(first + k, vertices.at(i));
        // The length is spelled out as three floats because sizeof on the record's field would
        // cover the fourth word as well.
        std::memcpy(first[k].normal, normal, 3 * sizeof(float));
        first[k].edgeFlag = edge;
    });
    ctx->pipe.vertexSizeBits = sizeBits(3);
}

// The colour is the same for the whole batch, so the unlit path can use this member without
// marking batchColourChanged.
void __glFetchVertexCurrentColor_3F(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                                    const void* start, int32_t n, uint32_t indexType,
                                    const void* indices, int32_t)
{
    if (n <= 0)
        return;
    const ArrayCursor vertices = cursor(start, stride);
    const float* color = ctx->state.currentColor;
    const uint32_t edge = currentEdgeFlag(ctx);
    walk(n, indexType, indices, [&](int32_t k, ptrdiff_t i) {
        putVertex<GLfloat, 3>(first + k, vertices.at(i));
        // All four words are copied, alpha included, unlike the three of the normal.
        std::memcpy(first[k].frontColor, color, 4 * sizeof(float));
        first[k].edgeFlag = edge;
    });
    ctx->pipe.vertexSizeBits = sizeBits(3);
}

// Indexed by the format's distance from GL_V2F, the same row number fillRecords uses for
// interleavedLayouts.
constexpr std::array<ArrayFetchProc, interleavedFormatCount> interleavedFetchers =
    interleavedTable(std::make_integer_sequence<int, interleavedFormatCount>{});
