// The vertex-array calls of the coprocessor tables. The pointer calls check and store as the host
// calls do and derive the element procedure, effective stride and fetchers of the array. A draw
// either builds whole vertex packets in bulk with the fetchers (the batch path) or, when some
// array cannot go into the packet, sends each element through the coprocessor's entry points.
#include "coproc/orbex_arrays.h"

#include <algorithm>
#include <cstring>

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_array_fetchers.h"
#include "coproc/orbex_decomposition.h"
#include "coproc/orbex_entry_points.h"
#include "coproc/orbex_stream.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "lists/list_memory.h"
#include "lists/op_catalogue.h"
#include "lists/record_writer.h"
#include "state/matrix.h"
#include "pipeline/array_fetchers.h"
#include "pipeline/host_arrays.h"
#include "pipeline/state_validation.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"

using namespace orbex;

namespace {

// ---- Element procedures: the coprocessor's vector entry point of each size and type ----

template <typename T, auto Entry>
void element(uint32_t, const void* e)
{
    // Gives every typed entry point the one signature of ArrayElementProc. Entry is a template
    // argument, so each instantiation is a separate function whose address can stand in a table;
    // the first parameter is ignored.
    Entry(static_cast<const T*>(e));
}

// One row of the tables that map an array's type and size to the entry point that sends one of its
// elements.
struct ElementRow {
    GLenum type;
    int32_t size;  // 0: any
    ArrayElementProc proc;
};

// There is no row for size 1, since a vertex has at least two coordinates.
constexpr ElementRow vertexElements[] = {
    {GL_SHORT, 2, &element<GLshort, &glVertex2sv_Orbex>},
    {GL_SHORT, 3, &element<GLshort, &glVertex3sv_Orbex>},
    {GL_SHORT, 4, &element<GLshort, &glVertex4sv_Orbex>},
    {GL_INT, 2, &element<GLint, &glVertex2iv_Orbex>},
    {GL_INT, 3, &element<GLint, &glVertex3iv_Orbex>},
    {GL_INT, 4, &element<GLint, &glVertex4iv_Orbex>},
    {GL_FLOAT, 2, &element<GLfloat, &glVertex2fv_Orbex>},
    {GL_FLOAT, 3, &element<GLfloat, &glVertex3fv_Orbex>},
    {GL_FLOAT, 4, &element<GLfloat, &glVertex4fv_Orbex>},
    {GL_DOUBLE, 2, &element<GLdouble, &glVertex2dv_Orbex>},
    {GL_DOUBLE, 3, &element<GLdouble, &glVertex3dv_Orbex>},
    {GL_DOUBLE, 4, &element<GLdouble, &glVertex4dv_Orbex>},
};

// A normal always has three components, so size 0 lets a row match on its type alone.
constexpr ElementRow normalElements[] = {
    {GL_BYTE, 0, &element<GLbyte, &glNormal3bv_Orbex>},
    {GL_SHORT, 0, &element<GLshort, &glNormal3sv_Orbex>},
    {GL_INT, 0, &element<GLint, &glNormal3iv_Orbex>},
    {GL_FLOAT, 0, &element<GLfloat, &glNormal3fv_Orbex>},
    {GL_DOUBLE, 0, &element<GLdouble, &glNormal3dv_Orbex>},
};

// Every integer type appears here in signed and unsigned form, unlike the vertex and
// texture-coordinate tables, which hold signed types only.
constexpr ElementRow colorElements[] = {
    {GL_BYTE, 3, &element<GLbyte, &glColor3bv_Orbex>},
    {GL_BYTE, 4, &element<GLbyte, &glColor4bv_Orbex>},
    {GL_UNSIGNED_BYTE, 3, &element<GLubyte, &glColor3ubv_Orbex>},
    {GL_UNSIGNED_BYTE, 4, &element<GLubyte, &glColor4ubv_Orbex>},
    {GL_SHORT, 3, &element<GLshort, &glColor3sv_Orbex>},
    {GL_SHORT, 4, &element<GLshort, &glColor4sv_Orbex>},
    {GL_UNSIGNED_SHORT, 3, &element<GLushort, &glColor3usv_Orbex>},
    {GL_UNSIGNED_SHORT, 4, &element<GLushort, &glColor4usv_Orbex>},
    {GL_INT, 3, &element<GLint, &glColor3iv_Orbex>},
    {GL_INT, 4, &element<GLint, &glColor4iv_Orbex>},
    {GL_UNSIGNED_INT, 3, &element<GLuint, &glColor3uiv_Orbex>},
    {GL_UNSIGNED_INT, 4, &element<GLuint, &glColor4uiv_Orbex>},
    {GL_FLOAT, 3, &element<GLfloat, &glColor3fv_Orbex>},
    {GL_FLOAT, 4, &element<GLfloat, &glColor4fv_Orbex>},
    {GL_DOUBLE, 3, &element<GLdouble, &glColor3dv_Orbex>},
    {GL_DOUBLE, 4, &element<GLdouble, &glColor4dv_Orbex>},
};

// Serves both texture units: derive() uses this same table for ArrayTexCoord0 and ArrayTexCoord1.
constexpr ElementRow texCoordElements[] = {
    {GL_SHORT, 1, &element<GLshort, &glTexCoord1sv_Orbex>},
    {GL_SHORT, 2, &element<GLshort, &glTexCoord2sv_Orbex>},
    {GL_SHORT, 3, &element<GLshort, &glTexCoord3sv_Orbex>},
    {GL_SHORT, 4, &element<GLshort, &glTexCoord4sv_Orbex>},
    {GL_INT, 1, &element<GLint, &glTexCoord1iv_Orbex>},
    {GL_INT, 2, &element<GLint, &glTexCoord2iv_Orbex>},
    {GL_INT, 3, &element<GLint, &glTexCoord3iv_Orbex>},
    {GL_INT, 4, &element<GLint, &glTexCoord4iv_Orbex>},
    {GL_FLOAT, 1, &element<GLfloat, &glTexCoord1fv_Orbex>},
    {GL_FLOAT, 2, &element<GLfloat, &glTexCoord2fv_Orbex>},
    {GL_FLOAT, 3, &element<GLfloat, &glTexCoord3fv_Orbex>},
    {GL_FLOAT, 4, &element<GLfloat, &glTexCoord4fv_Orbex>},
    {GL_DOUBLE, 1, &element<GLdouble, &glTexCoord1dv_Orbex>},
    {GL_DOUBLE, 2, &element<GLdouble, &glTexCoord2dv_Orbex>},
    {GL_DOUBLE, 3, &element<GLdouble, &glTexCoord3dv_Orbex>},
    {GL_DOUBLE, 4, &element<GLdouble, &glTexCoord4dv_Orbex>},
};

// Returns the first row that fits, or null. A null procedure is not an error here: enabled() then
// treats the array as switched off.
template <size_t N>
ArrayElementProc findElement(const ElementRow (&rows)[N], int32_t size, GLenum type)
{
    for (const ElementRow& row : rows)
        if (row.type == type && (row.size == 0 || row.size == size))
            return row.proc;
    return nullptr;
}

// ---- What a pointer call derives ----

const ClientArray& record(const GLContextRecord* ctx, ClientArrayKind kind)
{
    return clientArrayRecord(ctx->pipe.arrays, kind);
}

// Clearing the procedure is what takes the array out of drawing, because enabled() tests it. The
// stride and fetchers are cleared with it so that nothing derived from an earlier pointer remains.
void forget(CoprocFields& o, ClientArrayKind kind)
{
    o.orbexElementProcs[kind] = nullptr;
    o.orbexArrayStrides[kind] = 0;
    o.orbexArrayFetchers[kind] = {};
}

// From the array's record; the index array and the facet normals have nothing on this path.
void derive(GLContextRecord* ctx, ClientArrayKind kind)
{
    // Reads the array's stored record, not the arguments of a pointer call, so the record must be
    // written first. The same code therefore serves the pointer calls and
    // __ZIRCAOrbexRederiveClientArrays.
    CoprocFields& o = ctx->orbex;
    const ClientArray& a = record(ctx, kind);
    const int32_t typeSize = static_cast<int32_t>(__glTypeSize(a.type));
    // The tightly packed size: 4 components of GL_UNSIGNED_BYTE make 4 bytes, 3 of GL_FLOAT make
    // 12. Normals and edge flags replace it below.
    int32_t elementSize = a.size * typeSize;
    ArrayElementProc proc = nullptr;
    OrbexFetcherSet fetchers = {};
    switch (kind) {
    case ArrayVertex:
        proc = findElement(vertexElements, a.size, a.type);
        fetchers = __ZIRCAOrbexPickFetchers(a.type, a.size, OrbexFetchConversion::Plain);
        break;
    case ArrayNormal:
        // A normal pointer call takes no size, so the component count is the constant 3 throughout
        // this case.
        elementSize = 3 * typeSize;
        proc = findElement(normalElements, 3, a.type);
        fetchers = __ZIRCAOrbexPickFetchers(a.type, 3, OrbexFetchConversion::Normalised);
        break;
    case ArrayColor:
        proc = findElement(colorElements, a.size, a.type);
        fetchers = __ZIRCAOrbexPickFetchers(a.type, a.size, OrbexFetchConversion::Normalised);
        break;
    case ArrayTexCoord0:
    case ArrayTexCoord1:
        proc = findElement(texCoordElements, a.size, a.type);
        fetchers = __ZIRCAOrbexPickFetchers(a.type, a.size, OrbexFetchConversion::Plain);
        break;
    case ArrayEdgeFlag:
        // An edge flag is one byte whatever type the record holds.
        elementSize = 1;
        proc = &element<GLboolean, &glEdgeFlagv_Orbex>;
        fetchers = __ZIRCAOrbexEdgeFlagFetchers();
        break;
    default:
        forget(o, kind);
        return;
    }
    o.orbexElementProcs[kind] = proc;
    // A stride of 0 means tightly packed in OpenGL. It is resolved here once, so the fetchers and
    // elementAt() can add the stored stride without testing for 0.
    o.orbexArrayStrides[kind] = a.stride != 0 ? a.stride : elementSize;
    o.orbexArrayFetchers[kind] = fetchers;
}

// glTexCoordPointer applies to the client's active texture unit; unit 1 has its own array and
// anything else maps to unit 0.
ClientArrayKind clientTexCoordKind(const GLContextRecord* ctx)
{
    return ctx->pipe.arrays.clientActiveUnit == 1 ? ArrayTexCoord1 : ArrayTexCoord0;
}

}  // namespace

// Rebuilds the derived fields of every array kind from the records, for use when the records
// changed without going through the pointer calls. An array with a null pointer counts as never
// specified and is forgotten.
void __ZIRCAOrbexRederiveClientArrays(GLContextRecord* ctx)
{
    for (int32_t k = 0; k < ClientArrayKinds; ++k) {
        const auto kind = static_cast<ClientArrayKind>(k);
        if (record(ctx, kind).pointer != nullptr)
            derive(ctx, kind);
        else
            forget(ctx->orbex, kind);
    }
}

// ---- Pointer calls ----

void STDCALL glVertexPointer_Orbex(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    // derive() runs only when the core accepted and stored the arguments. After a refused call the
    // old record is still in force, and the old procedure, stride and fetchers still match it.
    if (ctx != nullptr && __glVertexPointerCore(ctx, size, type, stride, pointer))
        derive(ctx, ArrayVertex);
}

void STDCALL glNormalPointer_Orbex(GLenum type, GLsizei stride, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (ctx != nullptr && __glNormalPointerCore(ctx, type, stride, pointer))
        derive(ctx, ArrayNormal);
}

void STDCALL glColorPointer_Orbex(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (ctx != nullptr && __glColorPointerCore(ctx, size, type, stride, pointer))
        derive(ctx, ArrayColor);
}

void STDCALL glTexCoordPointer_Orbex(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    // The kind is looked up after the core call; both go by the client's active unit, so they must
    // see the same one.
    if (ctx != nullptr && __glTexCoordPointerCore(ctx, size, type, stride, pointer))
        derive(ctx, clientTexCoordKind(ctx));
}

void STDCALL glEdgeFlagPointer_Orbex(GLsizei stride, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (ctx != nullptr && __glEdgeFlagPointerCore(ctx, stride, pointer))
        derive(ctx, ArrayEdgeFlag);
}

// The coprocessor has no colour-index arrays.
void STDCALL glIndexPointer_Orbex(GLenum, GLsizei, const GLvoid*) {}

void STDCALL glInterleavedArrays_Orbex(GLenum format, GLsizei stride, const GLvoid* pointer)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    // The interleaved format enums are consecutive, so two comparisons cover the whole range and
    // the subtraction below gives a table row from 0 to 13.
    if (format < GL_V2F || format > GL_T4F_C4F_N3F_V4F) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // Refused before any array is switched, or the arrays would read the old pointers.
    if (stride < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    const int32_t row = static_cast<int32_t>(format - GL_V2F);
    const InterleavedLayout& L = interleavedLayouts[row];
    // The natural size of the whole interleaved element replaces a stride of 0 before the pointer
    // calls. Passing 0 on would make each array tightly packed by itself: in GL_C3F_V3F the
    // colours would step 12 bytes instead of 24.
    const GLsizei used = stride != 0 ? stride : L.elementSize;
    const auto* base = static_cast<const unsigned char*>(pointer);

    // No interleaved format carries edge flags or colour indices, so both arrays go off whatever
    // the format.
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    // Arrays the format lacks are disabled, not left alone, so an array from an earlier setup
    // cannot take part in the next draw. Texture coordinates go to the client's active unit only.
    if (L.texSize != 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer_Orbex(L.texSize, GL_FLOAT, used, base);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (L.colorSize != 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer_Orbex(L.colorSize, L.colorType, used, base + L.colorOffset);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    // Offset 0 could be a real position, so a negative offset, not zero, marks a format without
    // normals.
    if (L.normalOffset >= 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer_Orbex(GL_FLOAT, used, base + L.normalOffset);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer_Orbex(L.vertexSize, GL_FLOAT, used, base + L.vertexOffset);

    PipelineFields& p = ctx->pipe;
    // Keeps both the stride as the caller gave it, which may be 0, and the stride actually used.
    p.interleavedFormat = format;
    p.interleavedNaturalStride = L.elementSize;
    p.interleavedGivenStride = stride;
    p.interleavedPointer = pointer;
    p.interleavedStride = used;
}

// ---- Drawing ----

namespace {

// An array takes part when it is enabled and a pointer call has given it its procedures; one
// enabled before any pointer call is left out as if disabled.
bool enabled(const GLContextRecord* ctx, ClientArrayKind kind)
{
    // Index and facet-normal arrays have no procedure here, as derive() forgets them; this test
    // also keeps them out of the enable lookup.
    if (kind == ArrayIndex || kind == ArrayFacetNormal)
        return false;  // never sent on this path
    return clientArrayEnable(ctx->state.enables.clientArrays, kind) != 0 &&
           ctx->orbex.orbexElementProcs[kind] != nullptr;
}

// This path handles at most two texture units, however many the context reports.
int32_t unitCount(const GLContextRecord* ctx) { return ctx->tex.textureUnitCount >= 2 ? 2 : 1; }

ClientArrayKind unitKind(int32_t u) { return u == 1 ? ArrayTexCoord1 : ArrayTexCoord0; }

// The batch path's records carry one two-component texture coordinate; anything else about the
// arrays takes the per-element path.
bool perElement(const GLContextRecord* ctx, GLenum mode)
{
    // Unit 0 passes only with 2 components, and unit 1 does not pass at all. A 3-component array
    // on unit 0, or any enabled array on unit 1, sends the whole draw element by element.
    for (int32_t u = 0; u < unitCount(ctx); ++u)
        if (enabled(ctx, unitKind(u)) && (u != 0 || record(ctx, unitKind(u)).size != 2))
            return true;
    const CoprocFields& o = ctx->orbex;
    // Edge flags have no place in a batch record. Decomposed primitives must pass through the
    // entry points so that each vertex can be caught.
    return enabled(ctx, ArrayEdgeFlag) ||
           (o.decompositionNeeded && __ZIRCAOrbexModeDecomposes(mode)) ||
           ctx->pipe.sampleVertexArrays == 1;
}

// The index is 64-bit and signed, so an index below zero reaches back before the pointer and a
// large one is not cut to 32 bits before the multiplication.
const unsigned char* elementAt(const GLContextRecord* ctx, ClientArrayKind kind, int64_t i)
{
    return static_cast<const unsigned char*>(record(ctx, kind).pointer) +
           i * ctx->orbex.orbexArrayStrides[kind];
}

// A disabled array sends nothing, so the attribute keeps its current value for this vertex.
void sendElement(GLContextRecord* ctx, ClientArrayKind kind, int64_t i)
{
    if (enabled(ctx, kind))
        ctx->orbex.orbexElementProcs[kind](0, elementAt(ctx, kind, i));
}

// The orders in which one element's arrays are sent.
constexpr ClientArrayKind arrayElementOrder[] = {ArrayNormal,    ArrayColor,    ArrayTexCoord0,
                                                 ArrayTexCoord1, ArrayEdgeFlag, ArrayVertex};
// The vertex stands last in both orders because the vertex call is what completes a vertex with
// the attributes current at that moment. An attribute sent after it would apply to the next vertex
// instead.
constexpr ClientArrayKind drawElementsOrder[] = {ArrayEdgeFlag, ArrayTexCoord0, ArrayTexCoord1,
                                                 ArrayColor,    ArrayNormal,    ArrayVertex};

// Skips unit 1 on a context with one unit, even when its array is enabled and has a procedure.
template <size_t N>
void sendElements(GLContextRecord* ctx, const ClientArrayKind (&order)[N], int64_t i)
{
    for (ClientArrayKind kind : order)
        if ((kind != ArrayTexCoord1 || unitCount(ctx) == 2))
            sendElement(ctx, kind, i);
}

// Brings the coprocessor's current normal up to date before packets that go around the normal
// entry points. A draw without a normal array would otherwise use whatever normal the coprocessor
// held before.
void sendPendingNormal(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    if (!o.normalPending)
        return;
    // Four words: the header and three components, put in reverse because the registers run from
    // the last component to the first.
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(vertexHeader(NormalMask));
    putReversed(out, ctx->pipe.currentNormal, 3);
    o.normalPending = 0;
}

// The parts of one vertex record in ascending register order: where each starts in the record.
struct RecordLayout {
    // Starts at 1 because word 0 of each record is its packet header. No part can therefore begin
    // at 0, which frees that value to mean absent.
    uint32_t words = 1;
    uint32_t header = 0;
    uint32_t normal = 0, color = 0, texCoord = 0, vertex = 0;  // 0: not in the record
};

// The order of the blocks below is the register order and must not change. With normals,
// 4-component colours, 2-component texture coordinates and 3-component vertices, the parts start
// at words 1, 4, 8 and 10 and the record takes 13 words.
RecordLayout layoutOf(const GLContextRecord* ctx)
{
    RecordLayout L;
    if (enabled(ctx, ArrayNormal)) {
        L.header |= vertexHeader(NormalMask);
        L.normal = L.words;
        L.words += 3;
    }
    if (enabled(ctx, ArrayColor)) {
        const bool four = record(ctx, ArrayColor).size == 4;
        L.header |= vertexHeader(four ? Color4Mask : Color3Mask);
        L.color = L.words;
        L.words += four ? 4 : 3;
    }
    // Only the 2-component form fits the record. Draws with another size were diverted by
    // perElement() or forcedCopy() before they get here.
    if (enabled(ctx, ArrayTexCoord0) && record(ctx, ArrayTexCoord0).size == 2) {
        L.header |= vertexHeader(TexCoord2Mask);
        L.texCoord = L.words;
        L.words += 2;
    }
    if (enabled(ctx, ArrayVertex)) {
        const int32_t n = record(ctx, ArrayVertex).size;
        // Anything other than 2 or 3 is taken as 4, and the word count below uses the size itself,
        // so the stored size must lie between 2 and 4.
        L.header |= vertexHeader(n == 2 ? Vertex2Mask : n == 3 ? Vertex3Mask : Vertex4Mask);
        L.vertex = L.words;
        L.words += static_cast<uint32_t>(n);
    }
    return L;
}

// The source of each array part for one run of records: its next element, moved on by the run.
struct RunSources {
    // Null for an array that is not drawn. Sequential draws advance these pointers from run to
    // run; indexed draws keep them at element 0.
    const unsigned char* normal;
    const unsigned char* color;
    const unsigned char* texCoord;
    const unsigned char* vertex;
};

// Returns null under the same condition that leaves the part's offset at 0 in layoutOf(), so
// fillRecords() does not read through it.
const unsigned char* startOf(const GLContextRecord* ctx, ClientArrayKind kind, int64_t first)
{
    return enabled(ctx, kind) ? elementAt(ctx, kind, first) : nullptr;
}

}  // namespace

uint32_t __ZIRCAOrbexArrayVertexHeader(GLContextRecord* ctx, uint32_t* header)
{
    // Gives other code the header word and record length that the batch path would use for the
    // arrays as they stand now.
    const RecordLayout L = layoutOf(ctx);
    *header = L.header;
    return L.words;
}

namespace {

// Fills n records of the layout at out, from the sources (sequential) or through the indices.
void fillRecords(const GLContextRecord* ctx, const RecordLayout& L, uint32_t* out, uint32_t n,
                 RunSources& src, const void* indices, int32_t indexForm)
{
    // Writes the header of all n records first, then one array at a time down all of them, each
    // fetcher stepping by the record length. The caller must have room for n * L.words words at
    // out.
    const CoprocFields& o = ctx->orbex;
    for (uint32_t i = 0; i < n; ++i)
        out[i * L.words] = L.header;
    const auto fetch = [&](ClientArrayKind kind, uint32_t offset, const unsigned char*& from) {
        // An offset of 0 marks a part that is not in the record; its source may be null.
        if (offset == 0)
            return;
        const OrbexFetcherSet& f = o.orbexArrayFetchers[kind];
        const int32_t stride = o.orbexArrayStrides[kind];
        // Null indices choose the sequential fetcher.
        if (indices == nullptr) {
            f.sequential(from, stride, out + offset, L.words, n);
            // Leaves the source at the first element not yet sent, so the next run of the same
            // draw carries on from there. The indexed branch must not do this, as its indices
            // count from element 0.
            from += static_cast<ptrdiff_t>(n) * stride;
        } else {
            f.indexed[indexForm](from, stride, out + offset, L.words, indices, n);
        }
    };
    fetch(ArrayNormal, L.normal, src.normal);
    fetch(ArrayColor, L.color, src.color);
    fetch(ArrayTexCoord0, L.texCoord, src.texCoord);
    fetch(ArrayVertex, L.vertex, src.vertex);
}

// The form is used twice: as the position among the indexed fetchers and as the shift that gives
// the index width, 1 << form being 1, 2 or 4 bytes. A type that is no index type gives -1, which
// callers must refuse before using it.
int32_t indexFormOf(GLenum type)
{
    switch (type) {
    case GL_UNSIGNED_BYTE:
        return 0;
    case GL_UNSIGNED_SHORT:
        return 1;
    case GL_UNSIGNED_INT:
        return 2;
    default:
        return -1;
    }
}

// Expects a form of 0, 1 or 2; whatever is neither 0 nor 1 is read as 32-bit. The wider indices
// are copied bytewise because the client's pointer may be unaligned.
uint32_t indexAt(const void* indices, int32_t form, int64_t i)
{
    const auto* p = static_cast<const unsigned char*>(indices);
    if (form == 0)
        return p[i];
    if (form == 1) {
        uint16_t k;
        std::memcpy(&k, p + 2 * i, 2);
        return k;
    }
    uint32_t k;
    std::memcpy(&k, p + 4 * i, 4);
    return k;
}

// The checks the two draws share; false when nothing is to be drawn.
// The argument checks of the draws, in the host's order: mode, count, then (for indexed draws)
// the index type; only an accepted call looks at the vertex array.
bool drawArgumentsValid(GLContextRecord* ctx, GLenum mode, GLsizei count, bool indexTypeValid)
{
    // The mode is unsigned and the primitive modes run from 0 to GL_POLYGON, so one comparison is
    // enough.
    if (mode > GL_POLYGON) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    // Zero is valid and goes on; only a negative count is an error.
    if (count < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return false;
    }
    if (!indexTypeValid) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    return true;
}

// Settles pending state first, so that the tests here and the packets that follow see validated
// state. Begin/End and a missing vertex array end the draw quietly; bad arguments also record an
// error.
bool drawAccepted(GLContextRecord* ctx, GLenum mode, GLsizei count, bool indexTypeValid = true)
{
    PipelineFields& p = ctx->pipe;
    if (p.modeWord != p.validModeWord)
        __glValidateState(ctx);
    if (p.insideBeginEnd)
        return false;
    return drawArgumentsValid(ctx, mode, count, indexTypeValid) && enabled(ctx, ArrayVertex);
}

}  // namespace

void STDCALL glArrayElement_Orbex(GLint i)
{
    GLContextRecord* ctx = liveContext();
    // Sends one element through the entry points with no state validation or argument check, since
    // the call belongs between glBegin and glEnd. The index is widened from a signed int, so
    // negative values stay negative.
    if (ctx != nullptr)
        sendElements(ctx, arrayElementOrder, i);
}

void STDCALL glDrawArrays_Orbex(GLenum mode, GLint first, GLsizei count)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || !drawAccepted(ctx, mode, count))
        return;
    if (perElement(ctx, mode)) {
        constexpr ClientArrayKind order[] = {ArrayNormal,    ArrayColor,    ArrayTexCoord0,
                                             ArrayTexCoord1, ArrayEdgeFlag, ArrayVertex};
        glBegin_Orbex(mode);
        // The counter is 64-bit because first + count can pass the largest 32-bit int.
        for (int64_t i = first; i < int64_t{first} + count; ++i)
            sendElements(ctx, order, i);
        glEnd_Orbex();
        return;
    }
    // These packets bypass the host catchers, so the coprocessor lights them.
    OrbexCoprocessorLighting coprocessorLighting(ctx);
    // Comes after the lighting object, whose constructor may bring lighting back to the
    // coprocessor and so mark the normal pending again.
    sendPendingNormal(ctx);
    const RecordLayout L = layoutOf(ctx);
    glBegin_Orbex(mode);
    // Starting at first here lets fillRecords() run sequentially, with no further use of the
    // index.
    RunSources src = {startOf(ctx, ArrayNormal, first), startOf(ctx, ArrayColor, first),
                      startOf(ctx, ArrayTexCoord0, first), startOf(ctx, ArrayVertex, first)};
    uint32_t left = static_cast<uint32_t>(count);
    while (left > 0) {
        // As many whole records as fit below the flush threshold, since a record must not be split
        // between reservations. With a threshold of 1000 words and 13-word records, a run holds 76
        // records, or 988 words. A record is at most 14 words, and the threshold must not be
        // smaller than a record or the loop would not advance.
        const uint32_t n = std::min(left, ctx->dma.dmaFlushThreshold / L.words);
        __ZIRCAReserveDMAInline(ctx, n * L.words);
        // Read after the reservation, so that it points at the room just reserved.
        uint32_t* out = ctx->dma.dmaWritePointer;
        fillRecords(ctx, L, out, n, src, nullptr, 0);
        // fillRecords() writes through its own pointer, so the buffer's write pointer is moved
        // past the run by hand.
        ctx->dma.dmaWritePointer = out + n * L.words;
        left -= n;
    }
    glEnd_Orbex();
    // The records changed the coprocessor's current attributes without updating the context's
    // copies. The per-element path does not set these marks, as it goes through the entry points.
    ctx->orbex.orbexStateStale = 1;
    ctx->orbex.orbexAttribsStale = 1;
}

void STDCALL glDrawElements_Orbex(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    GLContextRecord* ctx = liveContext();
    // The form is -1 for a wrong index type, and drawAccepted() turns that into GL_INVALID_ENUM
    // after the mode and count have been checked.
    const int32_t form = indexFormOf(type);
    if (ctx == nullptr || !drawAccepted(ctx, mode, count, form >= 0))
        return;
    if (perElement(ctx, mode)) {
        glBegin_Orbex(mode);
        // Each index is read on its own, so a vertex used twice is fetched and sent twice.
        for (int64_t i = 0; i < count; ++i)
            sendElements(ctx, drawElementsOrder, indexAt(indices, form, i));
        glEnd_Orbex();
        return;
    }
    OrbexCoprocessorLighting coprocessorLighting(ctx);
    sendPendingNormal(ctx);
    const RecordLayout L = layoutOf(ctx);
    glBegin_Orbex(mode);
    // All sources start at element 0, because the indices are absolute. fillRecords() leaves them
    // there, so the same set serves every run.
    RunSources base = {startOf(ctx, ArrayNormal, 0), startOf(ctx, ArrayColor, 0),
                       startOf(ctx, ArrayTexCoord0, 0), startOf(ctx, ArrayVertex, 0)};
    const auto* next = static_cast<const unsigned char*>(indices);
    // 1, 2 or 4 bytes for forms 0, 1 and 2; it moves the index pointer past the indices a run has
    // used.
    const uint32_t indexBytes = 1u << form;
    uint32_t left = static_cast<uint32_t>(count);
    CommandBuffer& dma = ctx->dma;
    while (left > 0) {
        const uint32_t room = dma.dmaFlushThreshold - dma.dmaWordsUsed;
        // Fills what is left of the current buffer and keeps at least one word below the
        // threshold. With 100 words of room and 13-word records, 99 / 13 gives 7 records, or 91
        // words. No room at all gives 0, and the loop goes straight to the submit.
        const uint32_t n = std::min(left, room > 0 ? (room - 1) / L.words : 0);
        if (n > 0) {
            __ZIRCAReserveDMAInline(ctx, n * L.words);
            uint32_t* out = dma.dmaWritePointer;
            fillRecords(ctx, L, out, n, base, next, form);
            dma.dmaWritePointer = out + n * L.words;
            next += n * indexBytes;
            left -= n;
        }
        // Records are left only when the buffer could not take them all. Submitting here also
        // covers a pass that sent nothing, so that the next one finds room.
        if (left > 0) {
            __ZIRCASubmitDMA(ctx);
            dma.dmaRunKind = 0;
            dma.dmaLastRunKind = 0;
        }
    }
    glEnd_Orbex();
    ctx->orbex.orbexStateStale = 1;
    ctx->orbex.orbexAttribsStale = 1;
}

// ---- Compiled array commands ----

namespace {

constexpr uint32_t NestedDmaAddress = 1328;
constexpr uint32_t NestedDmaWords = 1329;
constexpr uint32_t NestedDmaClose = 253;
constexpr uint32_t BlockEnd = 1332;
// Used as filler by replayNestedBlock() when it pads to a page boundary.
constexpr uint32_t EmptyPacket = 0x00008000;
// A jump wants this many words before the next page boundary, or the rest of the page is filled.
constexpr uint32_t jumpRoom = 134;
constexpr uintptr_t pageBytes = 4096;

// The arrays a compiled command keeps, in the order the list data holds them.
constexpr ClientArrayKind copiedOrder[] = {ArrayNormal,    ArrayColor,    ArrayTexCoord0,
                                           ArrayTexCoord1, ArrayEdgeFlag, ArrayVertex};

// Rounds up to a whole number of words: 3 bytes become 4, 6 become 8 and 12 stay 12.
uint32_t padded(uint32_t bytes) { return (bytes + 3u) & ~3u; }

// The size of the data itself, without the client's stride or any list padding; copyElement() must
// not read more than this from client memory.
uint32_t trueElementBytes(const GLContextRecord* ctx, ClientArrayKind kind)
{
    const ClientArray& a = record(ctx, kind);
    if (kind == ArrayEdgeFlag)
        return 1;
    const uint32_t n = kind == ArrayNormal ? 3 : static_cast<uint32_t>(a.size);
    return n * __glTypeSize(a.type);
}

// The header's per-array part: flags, element sizes (padded) and procedures of enabled arrays.
ListArrayHeader headerFor(const GLContextRecord* ctx, GLenum mode, GLint first, GLsizei count)
{
    // Starts from zero, so an array that is not enabled keeps a clear flag, size and procedure,
    // and a null block address marks the copied form until recordBlock() fills it in.
    ListArrayHeader h = {};
    h.mode = mode;
    h.first = static_cast<uint32_t>(first);
    h.count = static_cast<uint32_t>(count);
    h.perElementArrays = ctx->pipe.sampleVertexArrays;
    for (ClientArrayKind kind : copiedOrder) {
        if ((kind == ArrayTexCoord1 && unitCount(ctx) < 2) || !enabled(ctx, kind))
            continue;
        h.enabled[kind] = 1;
        h.elementBytes[kind] = padded(trueElementBytes(ctx, kind));
        // The procedure is captured now. Replay calls this one, whatever type or size later
        // pointer calls give the array.
        h.elementProcs[kind] = ctx->orbex.orbexElementProcs[kind];
    }
    return h;
}

// The element data behind the header: each element's true bytes, padded in the list.
uint8_t* copyElement(const GLContextRecord* ctx, ClientArrayKind kind, int64_t i, uint8_t* to,
                     uint32_t paddedBytes)
{
    // Copies only the true bytes, so the read does not run past the client's last element, and
    // zeroes the rest. A colour of 3 unsigned bytes takes 3 bytes from the client and 1 zero byte.
    // Returns where the next element goes.
    const uint32_t bytes = trueElementBytes(ctx, kind);
    std::memcpy(to, elementAt(ctx, kind, i), bytes);
    std::memset(to + bytes, 0, paddedBytes - bytes);
    return to + paddedBytes;
}

// The tests of perElement() without the one for decomposition. Whether a primitive must be
// decomposed depends on the state at replay, and replayDraw() can decompose from a block.
bool forcedCopy(const GLContextRecord* ctx)
{
    for (int32_t u = 0; u < unitCount(ctx); ++u)
        if (enabled(ctx, unitKind(u)) && (u != 0 || record(ctx, unitKind(u)).size != 2))
            return true;
    return enabled(ctx, ArrayEdgeFlag) || ctx->pipe.sampleVertexArrays == 1;
}

// The packet stream of the block form: Begin, the records, End and the closing word.
void writeBlock(GLContextRecord* ctx, uint32_t* out, const RecordLayout& L, GLenum mode,
                GLsizei count, RunSources& src, const void* indices, int32_t form)
{
    // The stream is 2 words of Begin, count records and 4 closing words. recordBlock() sizes the
    // block by the same sum, and the replay functions find the records at word 2, so all of them
    // must change together.
    out[0] = Begin;
    out[1] = beginCommand(mode, ctx->pipe.primitiveCommandBits);
    if (count > 0)
        fillRecords(ctx, L, out + 2, static_cast<uint32_t>(count), src, indices, form);
    // With a count of 0 the closing words follow the Begin pair directly.
    uint32_t* end = out + 2 + static_cast<size_t>(count) * L.words;
    end[0] = End;
    end[1] = 0;
    end[2] = BlockEnd;
    end[3] = 0;
}

// Tries the block form: a board-memory block holding the whole packet stream.
bool recordBlock(GLContextRecord* ctx, ListArrayHeader& h, GLenum mode, GLint first, GLsizei count,
                 const void* indices, int32_t form)
{
    const RecordLayout L = layoutOf(ctx);
    // Worked out in 64 bits, because a large count would overflow 32. The 6 extra words are the
    // Begin pair and the four closing words: 100 records of 13 words need 1306 words, or 5224
    // bytes.
    const uint64_t words = uint64_t{L.words} * static_cast<uint64_t>(count) + 6;
    // Refusing here, like a failed allocation below, is no error: the caller falls back to copying
    // the elements into the list. The header is not touched before success.
    if (words * 4 > 0x7FFFFFFFu)
        return false;
    ListMemoryBlock* block = __ZIRCAAllocListMemory(ctx, static_cast<uint32_t>(words * 4));
    if (block == nullptr)
        return false;
    // For an indexed draw the caller passes first as 0, which makes these the fixed base that the
    // indices count from.
    RunSources src = {startOf(ctx, ArrayNormal, first), startOf(ctx, ArrayColor, first),
                      startOf(ctx, ArrayTexCoord0, first), startOf(ctx, ArrayVertex, first)};
    writeBlock(ctx, reinterpret_cast<uint32_t*>(block->hostCursor), L, mode, count, src, indices,
               form);
    // The device address serves the jump to the block and the host address serves reading it. A
    // host address that is not null also tells replayDraw() that no element data follows the
    // header.
    h.blockDeviceAddress = block->deviceCursor;
    h.blockHostAddress = block->hostCursor;
    h.blockLocked = block->locked;
    h.blockWordsPerVertex = L.words;
    return true;
}

// Writes one array op: the header, then `data` bytes that fill() puts behind it.
template <typename Fill>
void writeArrayOp(GLContextRecord* ctx, uint32_t op, const ListArrayHeader& h, uint64_t data,
                  Fill fill)
{
    // fill() must write exactly the given number of bytes, since the record is opened and closed
    // with this size. If it cannot be opened, fill() is not called and nothing is recorded.
    const uint64_t bytes = sizeof(ListArrayHeader) + data;
    uint8_t* at = __glOpenListRecord(ctx, op, bytes, true, true);
    if (at == nullptr)
        return;
    // The record opens behind its op word.
    std::memcpy(at, &h, sizeof h);
    fill(at + sizeof h);
    __glCloseListRecord(ctx, static_cast<uint32_t>(bytes));
}

// Bytes of count elements of every enabled array; false when they pass what a list can hold.
bool copiedBytes(const ListArrayHeader& h, GLsizei count, uint64_t& total)
{
    // Adds up in 64 bits. A total within the limit also guarantees that each array's own size fits
    // in 32 bits, which the callers rely on when they fill arrayBytes.
    total = 0;
    for (ClientArrayKind kind : copiedOrder)
        if (h.enabled[kind])
            total += uint64_t{h.elementBytes[kind]} * static_cast<uint64_t>(count);
    return total <= 0x7FFFFFFFu;
}

// The argument and vertex-array tests of drawAccepted(), without its state validation and its
// Begin/End test.
bool compileChecks(GLContextRecord* ctx, GLenum mode, GLsizei count, bool indexTypeValid = true)
{
    return drawArgumentsValid(ctx, mode, count, indexTypeValid) && enabled(ctx, ArrayVertex);
}

}  // namespace

void STDCALL glArrayElement_OrbexCompile(GLint i)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    // In compile-and-execute mode the element is sent first and recorded after.
    if (__glListExecutes(ctx))
        glArrayElement_Orbex(i);
    ListArrayHeader h = headerFor(ctx, 0, i, 1);
    uint64_t data = 0;
    // The result needs no check: one element of each array is far below the limit, so only the
    // total matters.
    copiedBytes(h, 1, data);
    for (ClientArrayKind kind : copiedOrder)
        h.arrayBytes[kind] = h.elementBytes[kind];
    // The elements lie one after another in copiedOrder, and ListExecArrayElement_Orbex walks them
    // in that same order.
    writeArrayOp(ctx, ListOp::ArrayElement, h, data, [&](uint8_t* to) {
        for (ClientArrayKind kind : copiedOrder)
            if (h.enabled[kind])
                to = copyElement(ctx, kind, i, to, h.elementBytes[kind]);
    });
}

void STDCALL glDrawArrays_OrbexCompile(GLenum mode, GLint first, GLsizei count)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    const bool executes = __glListExecutes(ctx);
    if (executes)
        glDrawArrays_Orbex(mode, first, count);
    // When the call also executes, the immediate form has already reported a bad argument, so the
    // checks run here only when it did not.
    if (mode > GL_POLYGON || count < 0) {
        if (!executes)
            compileChecks(ctx, mode, count);
        return;
    }
    // Mode and count are known to be good by now; what this still decides is whether there is a
    // vertex array to record.
    if (!compileChecks(ctx, mode, count))
        return;
    ListArrayHeader h = headerFor(ctx, mode, first, count);
    uint64_t data = 0;
    // Tested before the block form is tried, so a draw whose copied data would be too large is
    // refused in either form.
    if (!copiedBytes(h, count, data)) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return;
    }
    // The 32-bit product cannot overflow, because copiedBytes() has bounded the sum of all these
    // products.
    for (ClientArrayKind kind : copiedOrder)
        h.arrayBytes[kind] = h.elementBytes[kind] * static_cast<uint32_t>(count);
    // The block form needs only the header in the list. Arrays that do not fit a packet, or a
    // block that cannot be had, lead to the copied form below.
    if (!forcedCopy(ctx) && recordBlock(ctx, h, mode, first, count, nullptr, 0)) {
        writeArrayOp(ctx, ListOp::DrawArrays, h, 0, [](uint8_t*) {});
        return;
    }
    // Stored array by array: all normals, then all colours and so on. ListExecDrawArrays_Orbex
    // passes interleaved as false to match.
    writeArrayOp(ctx, ListOp::DrawArrays, h, data, [&](uint8_t* to) {
        for (ClientArrayKind kind : copiedOrder) {
            if (!h.enabled[kind])
                continue;
            for (int64_t k = first; k < int64_t{first} + count; ++k)
                to = copyElement(ctx, kind, k, to, h.elementBytes[kind]);
        }
    });
}

void STDCALL glDrawElements_OrbexCompile(GLenum mode, GLsizei count, GLenum type,
                                         const GLvoid* indices)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    const bool executes = __glListExecutes(ctx);
    if (executes)
        glDrawElements_Orbex(mode, count, type, indices);
    const int32_t form = indexFormOf(type);
    if (mode > GL_POLYGON || count < 0 || form < 0) {
        if (!executes)  // else the immediate form has recorded the error
            compileChecks(ctx, mode, count, form >= 0);
        return;
    }
    if (!compileChecks(ctx, mode, count))
        return;
    // The indices are resolved while compiling, so the recorded draw starts at 0 and keeps no
    // index data.
    ListArrayHeader h = headerFor(ctx, mode, 0, count);
    uint64_t data = 0;
    if (!copiedBytes(h, count, data)) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return;
    }
    for (ClientArrayKind kind : copiedOrder)
        h.arrayBytes[kind] = h.elementBytes[kind] * static_cast<uint32_t>(count);
    if (!forcedCopy(ctx) && recordBlock(ctx, h, mode, 0, count, indices, form)) {
        writeArrayOp(ctx, ListOp::DrawElements, h, 0, [](uint8_t*) {});
        return;
    }
    // Stored vertex by vertex, with all arrays of one index side by side, which is why
    // ListExecDrawElements_Orbex passes interleaved as true. A repeated index is copied again each
    // time.
    writeArrayOp(ctx, ListOp::DrawElements, h, data, [&](uint8_t* to) {
        for (int64_t k = 0; k < count; ++k) {
            const uint32_t index = indexAt(indices, form, k);
            for (ClientArrayKind kind : copiedOrder)
                if (h.enabled[kind])
                    to = copyElement(ctx, kind, index, to, h.elementBytes[kind]);
        }
    });
}

// ---- Their handlers ----

namespace {

// Copies the header out, so its fields can be used whatever the alignment of the list data.
ListArrayHeader readHeader(const uint8_t* args)
{
    ListArrayHeader h;
    std::memcpy(&h, args, sizeof h);
    return h;
}

// Must equal the data size given to writeArrayOp(), as the list is advanced by it. The total was
// held within 0x7FFFFFFF when compiling, so 32 bits are enough.
uint32_t dataBytes(const ListArrayHeader& h)
{
    uint32_t total = 0;
    for (ClientArrayKind kind : copiedOrder)
        if (h.enabled[kind])
            total += h.arrayBytes[kind];
    return total;
}

// The recorded procedures in the order normal, colour, texture units, edge flag, vertex.
void callRecorded(const ListArrayHeader& h, const uint8_t* const* element)
{
    // Entries of arrays that are not enabled may be null and are not passed on.
    for (ClientArrayKind kind : copiedOrder)
        if (h.enabled[kind])
            h.elementProcs[kind](0, element[kind]);
}

// Sends the copied elements through the recorded entry points, so catching and decomposition work
// as they do for immediate calls.
void replayCopies(GLContextRecord* ctx, const ListArrayHeader& h, const uint8_t* data,
                  bool interleaved)
{
    sendPendingNormal(ctx);
    glBegin_Orbex(h.mode);
    const uint8_t* at[ClientArrayKinds] = {};
    const uint8_t* next = data;
    for (ClientArrayKind kind : copiedOrder)
        if (h.enabled[kind]) {
            at[kind] = next;
            // Sets each cursor to its array's first element. Take 12-byte normals and 12-byte
            // vertices with a count of 10: stored by array, the vertices start at byte 120 and
            // step by 12; interleaved, they start at byte 12 and step by 24.
            next += interleaved ? h.elementBytes[kind] : h.arrayBytes[kind];
        }
    // After the loop above, next has passed exactly one element of every array, so the distance
    // from data is the size of one interleaved vertex.
    const uint32_t stride = interleaved ? static_cast<uint32_t>(next - data) : 0;
    for (uint32_t i = 0; i < h.count; ++i) {
        callRecorded(h, at);
        for (ClientArrayKind kind : copiedOrder)
            if (h.enabled[kind])
                at[kind] += interleaved ? stride : h.elementBytes[kind];
    }
    glEnd_Orbex();
}

// The block's records through the decomposition processors, as pre-built packet words.
void replayDecomposed(GLContextRecord* ctx, const ListArrayHeader& h, const uint32_t* block)
{
    CoprocFields& o = ctx->orbex;
    {
        PacketWriter out = reserveOrbex(ctx, 2);
        // Keeps the low 28 bits of the recorded Begin command and puts triangles in the top four,
        // since that is what the processors produce. GL_TRIANGLES is 4, so the field becomes 5, or
        // 0x50000000.
        out.put(Begin, (block[1] & 0x0FFFFFFFu) | (uint32_t{GL_TRIANGLES + 1} << 28));
    }
    // Marks the slots as holding ready packet words instead of single attributes.
    o.decompositionHeader |= decompositionPacketWords;
    const uint32_t w = h.blockWordsPerVertex;
    const uint32_t* record = block + 2;
    for (uint32_t i = 0; i < h.count; ++i, record += w) {
        DecompositionState& slot = *o.decompositionSlot;
        // The slot points into the block and copies nothing, so the block must stay in place while
        // the slot can still be used.
        slot.packetWords = record;
        slot.packetWordCount = w;
        slot.edgeFlag = ctx->pipe.currentEdgeFlag;
        // The two low bits of procFlags choose independently which processors run for this vertex;
        // one, both or neither may.
        if (slot.procFlags & 1)
            o.decompositionProc(ctx);
        if (slot.procFlags & 2)
            o.decompositionProcAlt(ctx);
        // Moves to the slot linked after this one, so vertices held in other slots remain
        // available to the processors.
        o.decompositionSlot = slot.next;
    }
    {
        PacketWriter out = reserveOrbex(ctx, 4);
        // The loop has left record just behind the last vertex, at the four closing words of the
        // block.
        out.putWords(record, 4);
    }
    // Ended as glEnd ends a decomposed primitive, or later calls would still be caught.
    __ZIRCAOrbexEndDecomposition(ctx);
}

void replayCopiedBlock(GLContextRecord* ctx, const ListArrayHeader& h, const uint32_t* block)
{
    {
        // The braces end this writer before the loop reserves space of its own.
        PacketWriter out = reserveOrbex(ctx, 2);
        out.putWords(block, 2);
    }
    const uint32_t w = h.blockWordsPerVertex;
    const uint32_t* record = block + 2;
    uint32_t left = h.count;
    CommandBuffer& dma = ctx->dma;
    while (left > 0) {
        // Both values are unsigned, so the comparison keeps a buffer filled past the threshold
        // from wrapping to a huge amount of room.
        const uint32_t room =
            dma.dmaFlushThreshold > dma.dmaWordsUsed ? dma.dmaFlushThreshold - dma.dmaWordsUsed : 0;
        // Whole records only, as in glDrawElements_Orbex, with at least one word kept below the
        // threshold.
        const uint32_t n = std::min(left, room > 0 ? (room - 1) / w : 0);
        if (n > 0) {
            PacketWriter out = reserveOrbex(ctx, n * w);
            out.putWords(record, n * w);
            record += n * w;
            left -= n;
        }
        // Submits and tries again; this also carries the loop on when not even one record fitted.
        if (left > 0) {
            __ZIRCASubmitDMA(ctx);
            dma.dmaRunKind = 0;
            dma.dmaLastRunKind = 0;
        }
    }
    // With every record sent, record points at the closing words writeBlock() put behind them.
    PacketWriter out = reserveOrbex(ctx, 4);
    out.putWords(record, 4);
}

void replayNestedBlock(GLContextRecord* ctx, const ListArrayHeader& h)
{
    // 140 words cover the worst case: at most 133 words of padding and the 6 of the jump. The
    // padding depends on the write pointer, so the run has to begin before the address is read.
    ctx->dma.dmaBeginRun(ctx, 140, DataRunKind);
    const auto address = reinterpret_cast<uintptr_t>(ctx->dma.dmaWritePointer);
    // Counted in words. With 256 bytes left in the page this is 64, below jumpRoom, so 64 filler
    // words go out first; at the very start of a page it is 1024 and none are needed.
    const auto toBoundary = static_cast<uint32_t>((pageBytes - (address & (pageBytes - 1))) / 4);
    const uint32_t pad = toBoundary < jumpRoom ? toBoundary : 0;
    PacketWriter out = reserveOrbex(ctx, pad + 6);
    for (uint32_t k = 0; k < pad; ++k)
        out.put(EmptyPacket);
    out.put(NestedDmaAddress, h.blockDeviceAddress);
    // The count covers the Begin pair, the records and the End pair, which is 2 words less than
    // the whole block: 1304 of 1306 for 100 records of 13 words.
    out.put(NestedDmaWords, h.blockWordsPerVertex * h.count + 4);
    out.put(NestedDmaClose, 0u);
}

// Returns how many bytes the op occupies behind its op word. That size is worked out before any
// early return, because the list must move past the op even when nothing is drawn.
uint32_t replayDraw(GLContextRecord* ctx, uint8_t* args, bool interleaved)
{
    const ListArrayHeader h = readHeader(args);
    // Element data follows the header only in the copied form; a block lives outside the list.
    const uint32_t bytes = h.blockHostAddress == nullptr ? sizeof h + dataBytes(h) : sizeof h;
    // A draw is not allowed inside the application's primitive: as the immediate draws, it has
    // no effect there.
    if (ctx->pipe.insideBeginEnd)
        return bytes;
    // The copied form leaves here, as it draws through glBegin_Orbex and the recorded entry
    // points. The steps below are for blocks, whose packets go around them.
    if (h.blockHostAddress == nullptr) {
        replayCopies(ctx, h, args + sizeof h, interleaved);
        return bytes;
    }
    PipelineFields& p = ctx->pipe;
    if (p.modeWord != p.validModeWord)
        __glValidateState(ctx);
    const GLEnableFlags& e = ctx->state.enables;
    // With lighting or texturing on, the modelview's inverse must be current before the block's
    // vertices arrive, and no entry point on this path would see to it.
    if ((e.lighting || e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn) &&
        ctx->state.matrices.currentModelview->inverseState != 1)
        __glMatrixChanged(ctx);
    // These packets bypass the host catchers, so the coprocessor lights them. Giving lighting
    // back marks the normal pending again, so the normal goes after it, as in the immediate draws.
    OrbexCoprocessorLighting coprocessorLighting(ctx);
    sendPendingNormal(ctx);
    const auto* block = static_cast<const uint32_t*>(h.blockHostAddress);
    CoprocFields& o = ctx->orbex;
    bool decomposed = false;
    // Decided at each replay from the state of that moment, so the same recorded block can go out
    // whole one time and decomposed the next.
    if (o.decompositionNeeded && __ZIRCAOrbexModeDecomposes(h.mode)) {
        __ZIRCAOrbexStartDecomposition(ctx, h.mode);
        // Independent triangles without the bias set nothing up: they go out as recorded.
        decomposed = o.decompositionActive != 0;
        if (decomposed)
            replayDecomposed(ctx, h, block);
    }
    if (!decomposed) {
        // A locked block is reached by its device address through a nested jump; otherwise its
        // words are copied into the command buffer.
        if (h.blockLocked == 1)
            replayNestedBlock(ctx, h);
        else
            replayCopiedBlock(ctx, h, block);
    }
    // Every road sends the block's own attributes: the coprocessor's current values are now
    // newer than the context's.
    o.orbexStateStale = 1;
    o.orbexAttribsStale = 1;
    return sizeof h;
}

}  // namespace

uint32_t ListExecArrayElement_Orbex(GLContextRecord*, uint8_t* args)
{
    // Sends one recorded element with no glBegin, glEnd or state check of its own, as
    // glArrayElement_Orbex does.
    const ListArrayHeader h = readHeader(args);
    const uint8_t* at[ClientArrayKinds] = {};
    const uint8_t* next = args + sizeof h;
    for (ClientArrayKind kind : copiedOrder)
        if (h.enabled[kind]) {
            at[kind] = next;
            next += h.elementBytes[kind];
        }
    callRecorded(h, at);
    // next has passed the header and each stored element, so the difference is the size that was
    // recorded.
    return static_cast<uint32_t>(next - args);
}

uint32_t ListExecDrawArrays_Orbex(GLContextRecord* ctx, uint8_t* args)
{
    return replayDraw(ctx, args, false);
}

uint32_t ListExecDrawElements_Orbex(GLContextRecord* ctx, uint8_t* args)
{
    return replayDraw(ctx, args, true);
}
