// The client-array state of the host path: the pointer calls, which check their arguments and
// derive once what drawing needs (effective stride, element procedure, fetcher, combined
// fetchers), the client-state enables, glInterleavedArrays over the one layout table, the
// defaults, and the size and copy services of compiled and coprocessor array commands.
#include "pipeline/host_arrays.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "context/context.h"
#include "driver/memory.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/array_fetchers.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "state/facet_normal.h"
#include "texture/multitexture.h"

namespace {

// Used twice: handed to __glStoreUnitTexCoord beside the element procedure's own texture argument,
// and stored as the client-active texture by __glInitClientArrays.
constexpr uint32_t texture0 = 0x84C0;  // GL_TEXTURE0_ARB

// ---- Element procedures: the immediate entry point of each size and type ----

template <typename T, auto Entry>
void element(uint32_t, const void* e)
{
    // The entry point is a template argument, so each table row gets a plain function of the
    // common ArrayElementProc shape. The first parameter matters only to texture coordinates and
    // is ignored here.
    Entry(static_cast<const T*>(e));
}

// Texture coordinates and facet normals are set without their extension entry points, which
// record into a list being compiled: an array element acts, whatever the list mode.
template <typename T, int N>
void texElementActs(uint32_t texture, const void* e)
{
    // Without a live context the element is dropped and no error is recorded.
    if (GLContextRecord* ctx = liveContext()) {
        float coords[4];
        MultiTextureOps::widen<T, N>(static_cast<const uint8_t*>(e), coords);
        __glStoreUnitTexCoord(ctx, texture0, texture, coords);
    }
}

template <uint32_t (*Handler)(GLContextRecord*, uint8_t*)>
void facetElementActs(uint32_t, const void* e)
{
    // The handler takes a non-const byte pointer, so the const of the client's array has to be
    // cast away here. As with texture coordinates, nothing happens without a live context.
    if (GLContextRecord* ctx = liveContext())
        Handler(ctx, static_cast<uint8_t*>(const_cast<void*>(e)));
}

// One line of a lookup table for findElement. A type of 0 matches any type, just as a size of 0
// matches any size; only the edge-flag row uses that.
struct ElementRow {
    uint32_t type;
    int32_t size;  // 0: any
    ArrayElementProc proc;
};

// Covers the sizes 2 to 4 and the four types that vertexPointer accepts, 12 rows in all. The check
// and the table must change together: a type accepted there without a row here would leave the
// array with a null element procedure.
constexpr ElementRow vertexElements[] = {
    {GL_SHORT, 2, &element<GLshort, &glVertex2sv>},
    {GL_SHORT, 3, &element<GLshort, &glVertex3sv>},
    {GL_SHORT, 4, &element<GLshort, &glVertex4sv>},
    {GL_INT, 2, &element<GLint, &glVertex2iv>},
    {GL_INT, 3, &element<GLint, &glVertex3iv>},
    {GL_INT, 4, &element<GLint, &glVertex4iv>},
    {GL_FLOAT, 2, &element<GLfloat, &glVertex2fv>},
    {GL_FLOAT, 3, &element<GLfloat, &glVertex3fv>},
    {GL_FLOAT, 4, &element<GLfloat, &glVertex4fv>},
    {GL_DOUBLE, 2, &element<GLdouble, &glVertex2dv>},
    {GL_DOUBLE, 3, &element<GLdouble, &glVertex3dv>},
    {GL_DOUBLE, 4, &element<GLdouble, &glVertex4dv>},
};

// The size is 0 in these rows because normalPointer has no size argument and stores 0 in the
// record; the type alone selects the row.
constexpr ElementRow normalElements[] = {
    {GL_BYTE, 0, &element<GLbyte, &glNormal3bv>},
    {GL_SHORT, 0, &element<GLshort, &glNormal3sv>},
    {GL_INT, 0, &element<GLint, &glNormal3iv>},
    {GL_FLOAT, 0, &element<GLfloat, &glNormal3fv>},
    {GL_DOUBLE, 0, &element<GLdouble, &glNormal3dv>},
};

constexpr ElementRow facetNormalElements[] = {
    {GL_BYTE, 0, &facetElementActs<&ListExecFacetNormal3b>},
    {GL_SHORT, 0, &facetElementActs<&ListExecFacetNormal3s>},
    {GL_INT, 0, &facetElementActs<&ListExecFacetNormal3i>},
    {GL_FLOAT, 0, &facetElementActs<&ListExecFacetNormal3f>},
    {GL_DOUBLE, 0, &facetElementActs<&ListExecFacetNormal3d>},
};

// Eight types with three or four components each, matching the tests in colorPointer.
constexpr ElementRow colorElements[] = {
    {GL_BYTE, 3, &element<GLbyte, &glColor3bv>},
    {GL_BYTE, 4, &element<GLbyte, &glColor4bv>},
    {GL_UNSIGNED_BYTE, 3, &element<GLubyte, &glColor3ubv>},
    {GL_UNSIGNED_BYTE, 4, &element<GLubyte, &glColor4ubv>},
    {GL_SHORT, 3, &element<GLshort, &glColor3sv>},
    {GL_SHORT, 4, &element<GLshort, &glColor4sv>},
    {GL_UNSIGNED_SHORT, 3, &element<GLushort, &glColor3usv>},
    {GL_UNSIGNED_SHORT, 4, &element<GLushort, &glColor4usv>},
    {GL_INT, 3, &element<GLint, &glColor3iv>},
    {GL_INT, 4, &element<GLint, &glColor4iv>},
    {GL_UNSIGNED_INT, 3, &element<GLuint, &glColor3uiv>},
    {GL_UNSIGNED_INT, 4, &element<GLuint, &glColor4uiv>},
    {GL_FLOAT, 3, &element<GLfloat, &glColor3fv>},
    {GL_FLOAT, 4, &element<GLfloat, &glColor4fv>},
    {GL_DOUBLE, 3, &element<GLdouble, &glColor3dv>},
    {GL_DOUBLE, 4, &element<GLdouble, &glColor4dv>},
};

constexpr ElementRow indexElements[] = {
    {GL_UNSIGNED_BYTE, 0, &element<GLubyte, &glIndexubv>},
    {GL_SHORT, 0, &element<GLshort, &glIndexsv>},
    {GL_INT, 0, &element<GLint, &glIndexiv>},
    {GL_FLOAT, 0, &element<GLfloat, &glIndexfv>},
    {GL_DOUBLE, 0, &element<GLdouble, &glIndexdv>},
};

// Four types with one to four components each, the same combinations that texCoordPointer accepts.
constexpr ElementRow texCoordElements[] = {
    {GL_SHORT, 1, &texElementActs<GLshort, 1>},   {GL_SHORT, 2, &texElementActs<GLshort, 2>},
    {GL_SHORT, 3, &texElementActs<GLshort, 3>},   {GL_SHORT, 4, &texElementActs<GLshort, 4>},
    {GL_INT, 1, &texElementActs<GLint, 1>},       {GL_INT, 2, &texElementActs<GLint, 2>},
    {GL_INT, 3, &texElementActs<GLint, 3>},       {GL_INT, 4, &texElementActs<GLint, 4>},
    {GL_FLOAT, 1, &texElementActs<GLfloat, 1>},   {GL_FLOAT, 2, &texElementActs<GLfloat, 2>},
    {GL_FLOAT, 3, &texElementActs<GLfloat, 3>},   {GL_FLOAT, 4, &texElementActs<GLfloat, 4>},
    {GL_DOUBLE, 1, &texElementActs<GLdouble, 1>}, {GL_DOUBLE, 2, &texElementActs<GLdouble, 2>},
    {GL_DOUBLE, 3, &texElementActs<GLdouble, 3>}, {GL_DOUBLE, 4, &texElementActs<GLdouble, 4>},
};

// The single row matches whatever the record holds, so the type of 0 that __glEdgeFlagPointerCore
// stores still finds its procedure.
constexpr ElementRow edgeFlagElements[] = {
    {0, 0, &element<GLboolean, &glEdgeFlagv>},
};

// A linear search that returns the first matching row, or null when the table has no row for the
// combination. The array's length is deduced, so a table can grow without a count to maintain.
template <size_t N>
ArrayElementProc findElement(const ElementRow (&rows)[N], int32_t size, uint32_t type)
{
    for (const ElementRow& row : rows)
        if ((row.type == 0 || row.type == type) && (row.size == 0 || row.size == size))
            return row.proc;
    return nullptr;
}

ArrayElementProc elementProcOf(ClientArrayKind kind, int32_t size, uint32_t type)
{
    switch (kind) {
    case ArrayVertex:
        return findElement(vertexElements, size, type);
    case ArrayNormal:
        return findElement(normalElements, size, type);
    case ArrayFacetNormal:
        return findElement(facetNormalElements, size, type);
    case ArrayColor:
        return findElement(colorElements, size, type);
    case ArrayIndex:
        return findElement(indexElements, size, type);
    case ArrayTexCoord0:
    case ArrayTexCoord1:
        return findElement(texCoordElements, size, type);
    // Edge flags have no case of their own and are served here.
    default:
        return findElement(edgeFlagElements, size, type);
    }
}

// ---- The records and what is derived from them ----

ClientArray& record(GLContextRecord* ctx, ClientArrayKind kind)
{
    // The reference points into the context, so writing through it changes the client-array state
    // itself.
    return clientArrayRecord(ctx->pipe.arrays, kind);
}

// Components of one element: normals and facet normals have three, indexes one.
int32_t components(ClientArrayKind kind, const ClientArray& a)
{
    // The record's size cannot be used for normals, facet normals and indexes, because their
    // pointer calls store 0 there.
    switch (kind) {
    case ArrayNormal:
    case ArrayFacetNormal:
        return 3;
    case ArrayIndex:
        return 1;
    default:
        return a.size;
    }
}

int32_t elementSize(ClientArrayKind kind, const ClientArray& a)
{
    // Must come before the multiplication: an edge-flag record has type 0 after its pointer call,
    // for which __glTypeSize gives 0.
    if (kind == ArrayEdgeFlag)
        return 1;
    return components(kind, a) * static_cast<int32_t>(__glTypeSize(a.type));
}

// Recomputes the effective stride, element procedure and fetcher of one array from its record, so
// the record must be complete before the call. Three GL_DOUBLE components with stride 0 give an
// effective stride of 3 x 8 = 24; a given stride of 32 is kept as 32.
void derive(GLContextRecord* ctx, ClientArrayKind kind)
{
    PipelineFields& p = ctx->pipe;
    const ClientArray& a = record(ctx, kind);
    p.arrayStrides[kind] = a.stride != 0 ? a.stride : elementSize(kind, a);
    p.arrayElementProcs[kind] = elementProcOf(kind, a.size, a.type);
    p.arrayFetchers[kind] = __glPickArrayFetcher(kind, a.size, a.type);
}

// Puts the derived values back to the state of an array that has no pointer: stride 0 and null
// procedures. The record itself is not touched.
void forget(PipelineFields& p, ClientArrayKind kind)
{
    p.arrayStrides[kind] = 0;
    p.arrayElementProcs[kind] = nullptr;
    p.arrayFetchers[kind] = nullptr;
}

// Meant for records that keep a real size. It can never hold for the normal array, whose size is
// stored as 0, so the callers test only the type of that one.
bool threeFloats(const ClientArray& a) { return a.size == 3 && a.type == GL_FLOAT; }

// The four combined fetchers as the vertex, normal and colour formats allow them.
void pickCombined(PipelineFields& p)
{
    const ClientArrayBlock& b = p.arrays;
    CombinedFetchers& c = p.combinedFetchers;
    // Clearing first means that the early return below leaves no combined fetcher from an earlier
    // vertex format in place.
    c = {};
    // Each combined fetcher reads three-float vertices, so none is chosen for another vertex
    // format. The fetcher test also excludes a vertex array that forget has just emptied, even if
    // its record still says three floats.
    if (!threeFloats(b.vertexArray) || p.arrayFetchers[ArrayVertex] == nullptr)
        return;
    c.vertexCurrentNormal = &__glFetchVertexCurrentNormal_3F;
    c.vertexCurrentColor = &__glFetchVertexCurrentColor_3F;
    // The default normal type is GL_FLOAT, so this can be chosen before any normal pointer was
    // given. The default colour size is 4, so the colour counterpart needs a colour pointer call
    // with size 3 first.
    if (b.normalArray.type == GL_FLOAT)
        c.normalVertex = &__glFetchNormalVertex_3F;
    if (threeFloats(b.colorArray))
        c.colorVertex = &__glFetchColorVertex_3F;
}

bool oneOf(uint32_t type, std::initializer_list<uint32_t> accepted)
{
    for (uint32_t t : accepted)
        if (t == type)
            return true;
    return false;
}

// The argument tests of a pointer call: the size and stride first, then the type.
bool accepted(GLContextRecord* ctx, bool sizeOk, GLsizei stride, bool typeOk)
{
    // Only the first failing test records an error: a size of 5 together with an unknown type
    // gives GL_INVALID_VALUE, not GL_INVALID_ENUM. Calls without a size argument pass true for
    // sizeOk.
    if (!sizeOk || stride < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return false;
    }
    if (!typeOk) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    return true;
}

// Writes the record and derives from it at once, so the two stay in step. The arguments must have
// passed accepted already. The record keeps the stride as the caller gave it, 0 included; the
// effective stride lives only in arrayStrides.
void store(GLContextRecord* ctx, ClientArrayKind kind, GLint size, GLenum type, GLsizei stride,
           const GLvoid* pointer)
{
    ClientArray& a = record(ctx, kind);
    a.pointer = pointer;
    a.size = size;
    a.type = type;
    a.stride = stride;
    derive(ctx, kind);
    // A changed pointer means that the layout remembered by glInterleavedArrays may no longer
    // describe the arrays. That function stores through here as well, which is why it sets the
    // flag again at its end.
    ctx->pipe.interleavedFetchValid = 0;
}

bool vertexPointer(GLContextRecord* ctx, GLint size, GLenum type, GLsizei stride,
                   const GLvoid* pointer)
{
    if (!accepted(ctx, size >= 2 && size <= 4, stride,
                  oneOf(type, {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE})))
        return false;
    store(ctx, ArrayVertex, size, type, stride, pointer);
    // All four combined fetchers depend on the vertex format, so the whole set is chosen anew. It
    // must follow store, which has just set the vertex record and fetcher that the choice reads.
    pickCombined(ctx->pipe);
    return true;
}

bool normalPointer(GLContextRecord* ctx, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    if (!accepted(ctx, true, stride, oneOf(type, {GL_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE})))
        return false;
    store(ctx, ArrayNormal, 0, type, stride, pointer);
    PipelineFields& p = ctx->pipe;
    // Only the normal-dependent fetcher is reconsidered, since the vertex format did not change.
    // The condition repeats that of pickCombined and has to stay equal to it, or the result would
    // depend on the order of the pointer calls.
    p.combinedFetchers.normalVertex = nullptr;
    if (type == GL_FLOAT && threeFloats(p.arrays.vertexArray) &&
        p.arrayFetchers[ArrayVertex] != nullptr)
        p.combinedFetchers.normalVertex = &__glFetchNormalVertex_3F;
    return true;
}

bool colorPointer(GLContextRecord* ctx, GLint size, GLenum type, GLsizei stride,
                  const GLvoid* pointer)
{
    if (!accepted(ctx, size == 3 || size == 4, stride,
                  oneOf(type, {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_INT,
                               GL_UNSIGNED_INT, GL_FLOAT, GL_DOUBLE})))
        return false;
    store(ctx, ArrayColor, size, type, stride, pointer);
    PipelineFields& p = ctx->pipe;
    // The same partial update as for normals: cleared first, then chosen only if both colours and
    // vertices are three floats. Four-component colours therefore leave it null.
    p.combinedFetchers.colorVertex = nullptr;
    if (threeFloats(p.arrays.colorArray) && threeFloats(p.arrays.vertexArray) &&
        p.arrayFetchers[ArrayVertex] != nullptr)
        p.combinedFetchers.colorVertex = &__glFetchColorVertex_3F;
    return true;
}

bool texCoordPointer(GLContextRecord* ctx, GLint size, GLenum type, GLsizei stride,
                     const GLvoid* pointer)
{
    if (!accepted(ctx, size >= 1 && size <= 4, stride,
                  oneOf(type, {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE})))
        return false;
    // Any client-active unit other than 1 selects the record of unit 0. No combined fetcher
    // depends on texture coordinates, so none is chosen again here.
    const ClientArrayKind kind =
        ctx->pipe.arrays.clientActiveUnit == 1 ? ArrayTexCoord1 : ArrayTexCoord0;
    store(ctx, kind, size, type, stride, pointer);
    return true;
}

// Through the client-state entry points, which also leave the interleaved fetcher stale.
void setClientState(GLenum array, bool on)
{
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

}  // namespace

// ---- Entry points ----

void STDCALL glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    // The result can be ignored, because a refused call has already recorded its error and left
    // the record unchanged. Without a live context the call does nothing.
    if (GLContextRecord* ctx = liveContext())
        vertexPointer(ctx, size, type, stride, pointer);
}

void STDCALL glNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer)
{
    if (GLContextRecord* ctx = liveContext())
        normalPointer(ctx, type, stride, pointer);
}

void STDCALL glFacetNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    if (!accepted(ctx, true, stride, oneOf(type, {GL_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE})))
        return;
    store(ctx, ArrayFacetNormal, 0, type, stride, pointer);
    ctx->pipe.combinedFetchers.normalVertex = nullptr;
}

void STDCALL glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    if (GLContextRecord* ctx = liveContext())
        colorPointer(ctx, size, type, stride, pointer);
}

void STDCALL glIndexPointer(GLenum type, GLsizei stride, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    // These five types are those of indexElements; GL_UNSIGNED_BYTE is accepted while GL_BYTE is
    // not.
    if (!accepted(ctx, true, stride,
                  oneOf(type, {GL_UNSIGNED_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE})))
        return;
    store(ctx, ArrayIndex, 0, type, stride, pointer);
}

void STDCALL glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    if (GLContextRecord* ctx = liveContext())
        texCoordPointer(ctx, size, type, stride, pointer);
}

// The effective stride of the edge-flag array is its one byte when packed.
void STDCALL glEdgeFlagPointer(GLsizei stride, const GLvoid* pointer)
{
    if (GLContextRecord* ctx = liveContext())
        __glEdgeFlagPointerCore(ctx, stride, pointer);
}

void STDCALL glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    // Between glBegin and glEnd the call returns before any argument is tested, without recording
    // an error.
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    // The format enums are consecutive, and this range test is what keeps the row index within
    // both the layout and the fetcher tables. Here the enum is tested before the stride, so a call
    // with both wrong gives GL_INVALID_ENUM, the reverse of the pointer calls.
    if (format < GL_V2F || format >= GL_V2F + interleavedFormatCount) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (stride < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    // For example, GL_V3F follows GL_V2F directly and so selects row 1.
    const int32_t row = static_cast<int32_t>(format - GL_V2F);
    const InterleavedLayout& L = interleavedLayouts[row];
    // The nested pointer calls must receive this value and not the caller's 0. A stride of 0 would
    // make each array packed by its own element size, although its elements lie a whole
    // interleaved vertex apart.
    const GLsizei used = stride != 0 ? stride : L.elementSize;
    const unsigned char* base = static_cast<const unsigned char*>(pointer);

    // Edge flags, facet normals and indexes are switched off for every format. The arrays below
    // are switched on or off according to the layout, so nothing enabled earlier carries over.
    setClientState(GL_EDGE_FLAG_ARRAY, false);
    setClientState(facetNormalArrayEnum, false);
    setClientState(GL_INDEX_ARRAY, false);
    setClientState(GL_TEXTURE_COORD_ARRAY, L.texSize != 0);
    if (L.texSize != 0)
        texCoordPointer(ctx, L.texSize, GL_FLOAT, used, base);
    setClientState(GL_COLOR_ARRAY, L.colorSize != 0);
    if (L.colorSize != 0)
        colorPointer(ctx, L.colorSize, L.colorType, used, base + L.colorOffset);
    // The absence of normals is marked by a negative offset, since 0 is a valid position; texture
    // coordinates and colours mark it by a size of 0.
    setClientState(GL_NORMAL_ARRAY, L.normalOffset >= 0);
    if (L.normalOffset >= 0)
        normalPointer(ctx, GL_FLOAT, used, base + L.normalOffset);
    setClientState(GL_VERTEX_ARRAY, true);
    // The vertex call comes last, so its pickCombined sees the normal and colour records just
    // stored.
    vertexPointer(ctx, L.vertexSize, GL_FLOAT, used, base + L.vertexOffset);

    PipelineFields& p = ctx->pipe;
    // Has to follow the calls above, as each pointer store clears this flag.
    p.interleavedFetchValid = 1;
    p.interleavedFormat = format;
    p.interleavedNaturalStride = L.elementSize;
    // Both strides are kept: the one the caller gave, possibly 0, and the effective one in
    // interleavedStride.
    p.interleavedGivenStride = stride;
    p.interleavedPointer = pointer;
    p.interleavedStride = used;
    // The texture coordinates went into the record of the unit that is client-active now, so the
    // unit is remembered with the layout.
    p.interleavedUnit = p.arrays.clientActiveUnit;
    p.interleavedFetcher = interleavedFetchers[row];
}

// ---- The checks and stores shared with the coprocessor's pointer calls ----

bool __glVertexPointerCore(GLContextRecord* ctx, GLint size, GLenum type, GLsizei stride,
                           const GLvoid* pointer)
{
    return vertexPointer(ctx, size, type, stride, pointer);
}
bool __glNormalPointerCore(GLContextRecord* ctx, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    return normalPointer(ctx, type, stride, pointer);
}
bool __glColorPointerCore(GLContextRecord* ctx, GLint size, GLenum type, GLsizei stride,
                          const GLvoid* pointer)
{
    return colorPointer(ctx, size, type, stride, pointer);
}
bool __glTexCoordPointerCore(GLContextRecord* ctx, GLint size, GLenum type, GLsizei stride,
                             const GLvoid* pointer)
{
    return texCoordPointer(ctx, size, type, stride, pointer);
}
bool __glEdgeFlagPointerCore(GLContextRecord* ctx, GLsizei stride, const GLvoid* pointer)
{
    // There is neither a size nor a type to test, so only a negative stride is refused.
    if (!accepted(ctx, true, stride, true))
        return false;
    store(ctx, ArrayEdgeFlag, 0, 0, stride, pointer);
    return true;
}

// ---- Services ----

void __glInitClientArrays(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    for (int32_t k = 0; k < ClientArrayKinds; ++k) {
        const auto kind = static_cast<ClientArrayKind>(k);
        ClientArray& a = record(ctx, kind);
        // Arrays with a size argument start with four components; the others hold 0, as their
        // pointer calls would store.
        const bool sized = kind == ArrayVertex || kind == ArrayColor || kind == ArrayTexCoord0 ||
                           kind == ArrayTexCoord1;
        a = {nullptr, sized ? 4 : 0, GL_FLOAT, 0, 0};
        // Nothing is derived from the defaults: strides and procedures stay empty until a pointer
        // call or __glRederiveClientArrays fills them.
        forget(p, kind);
    }
    p.arrays.clientActiveTexture = texture0;
    p.arrays.clientActiveUnit = 0;
    // Must agree with the client-active unit, which was set to 0 just above.
    p.clientTexCoordArray = &p.arrays.texCoordArrays[0];
    p.combinedFetchers = {};
    p.interleavedPointer = nullptr;
    p.interleavedFormat = 0;
    p.interleavedNaturalStride = 0;
    p.interleavedGivenStride = 0;
    p.interleavedStride = 0;
    p.interleavedUnit = 0;
    p.interleavedFetcher = nullptr;
    p.interleavedFetchValid = 0;
    p.sampleVertexArrays = 0;
}

void __glRederiveClientArrays(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    for (int32_t k = 0; k < ClientArrayKinds; ++k) {
        const auto kind = static_cast<ClientArrayKind>(k);
        if (record(ctx, kind).pointer != nullptr)
            derive(ctx, kind);
        else
            forget(p, kind);
    }
    // Runs after the loop because it reads the vertex fetcher that the loop has just derived or
    // cleared.
    pickCombined(p);
    p.clientTexCoordArray = &p.arrays.texCoordArrays[p.arrays.clientActiveUnit == 1 ? 1 : 0];
    p.interleavedFetchValid = 0;
}

uint32_t __glTypeSize(GLenum type)
{
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        return 2;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
        return 4;
    case GL_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

uint32_t __glClientArrayElementSize(GLenum array)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return 0;
    ClientArrayKind kind;
    switch (array) {
    case GL_VERTEX_ARRAY:
        kind = ArrayVertex;
        break;
    case GL_NORMAL_ARRAY:
        kind = ArrayNormal;
        break;
    case facetNormalArrayEnum:
        kind = ArrayFacetNormal;
        break;
    case GL_COLOR_ARRAY:
        kind = ArrayColor;
        break;
    case GL_INDEX_ARRAY:
        kind = ArrayIndex;
        break;
    case GL_EDGE_FLAG_ARRAY:
        kind = ArrayEdgeFlag;
        break;
    // GL_TEXTURE_COORD_ARRAY ends here too: its answer depends on the unit, which
    // __glTexCoordArrayElementSize takes as an argument.
    default:
        return 0;
    }
    return __glArrayElementBytes(ctx, kind);
}

uint32_t __glTexCoordArrayElementSize(GLenum array, int32_t unit)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || array != GL_TEXTURE_COORD_ARRAY || unit < 0 || unit > 1)
        return 0;
    return __glArrayElementBytes(ctx, unit == 0 ? ArrayTexCoord0 : ArrayTexCoord1);
}

uint32_t __glArrayElementBytes(GLContextRecord* ctx, ClientArrayKind kind)
{
    // This is the size of the data alone, without the stride. It works from the defaults as well:
    // before any pointer call a vertex has 4 x 4 = 16 bytes and a normal 3 x 4 = 12.
    return static_cast<uint32_t>(elementSize(kind, record(ctx, kind)));
}

uint32_t __glCopyArrayElements(int32_t first, uint32_t elementSize, int32_t stride, int32_t count,
                               const void* source, void* destination)
{
    // A count of zero or less returns before either pointer is used.
    if (count <= 0)
        return 0;
    const auto size = static_cast<ptrdiff_t>(elementSize);
    // With first 2, element size 12, stride 16 and count 3, reading starts at byte 32 and goes on
    // at 48 and 64, while writing goes to 0, 12 and 24; the result is 36. The destination needs
    // room for all the packed elements and must not overlap the source, as memcpy requires.
    const ptrdiff_t step = stride != 0 ? static_cast<ptrdiff_t>(stride) : size;
    const unsigned char* from = static_cast<const unsigned char*>(source) + first * step;
    unsigned char* to = static_cast<unsigned char*>(destination);
    // A stride equal to the element size leaves no gaps, so one copy moves the whole run.
    if (step == size) {
        std::memcpy(to, from, static_cast<size_t>(size * count));
    } else {
        // The largest multiple of four within an element; the rest is copied separately. Six bytes
        // are split into 4 and 2, and a three-byte element is all remainder.
        const ptrdiff_t words = size / 4 * 4;
        for (int32_t k = 0; k < count; ++k, from += step, to += size) {
            std::memcpy(to, from, static_cast<size_t>(words));
            std::memcpy(to + words, from + words, static_cast<size_t>(size - words));
        }
    }
    return elementSize * static_cast<uint32_t>(count);
}

ListArrayHeader* __glNewArrayCopy(GLContextRecord* ctx)
{
    // Reserves room for the header alone, not for any element data.
    return static_cast<ListArrayHeader*>(__glAllocZero(ctx, sizeof(ListArrayHeader)));
}

void __glSaveBatchFlag(GLContextRecord* ctx) { ctx->pipe.batchVerticesActive = 0; }
