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
    Entry(static_cast<const T*>(e));
}

struct ElementRow {
    GLenum type;
    int32_t size;  // 0: any
    ArrayElementProc proc;
};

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

constexpr ElementRow normalElements[] = {
    {GL_BYTE, 0, &element<GLbyte, &glNormal3bv_Orbex>},
    {GL_SHORT, 0, &element<GLshort, &glNormal3sv_Orbex>},
    {GL_INT, 0, &element<GLint, &glNormal3iv_Orbex>},
    {GL_FLOAT, 0, &element<GLfloat, &glNormal3fv_Orbex>},
    {GL_DOUBLE, 0, &element<GLdouble, &glNormal3dv_Orbex>},
};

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
    const ClientArrayBlock& b = ctx->pipe.arrays;
    switch (kind) {
    case ArrayVertex:
        return b.vertexArray;
    case ArrayNormal:
        return b.normalArray;
    case ArrayColor:
        return b.colorArray;
    case ArrayTexCoord0:
        return b.texCoordArrays[0];
    case ArrayTexCoord1:
        return b.texCoordArrays[1];
    case ArrayEdgeFlag:
        return b.edgeFlagArray;
    case ArrayIndex:
        return b.indexArray;
    default:
        return b.facetNormalArray;
    }
}

void forget(CoprocFields& o, ClientArrayKind kind)
{
    o.orbexElementProcs[kind] = nullptr;
    o.orbexArrayStrides[kind] = 0;
    o.orbexArrayFetchers[kind] = {};
}

// From the array's record; the index array and the facet normals have nothing on this path.
void derive(GLContextRecord* ctx, ClientArrayKind kind)
{
    CoprocFields& o = ctx->orbex;
    const ClientArray& a = record(ctx, kind);
    const int32_t typeSize = static_cast<int32_t>(__glTypeSize(a.type));
    int32_t elementSize = a.size * typeSize;
    ArrayElementProc proc = nullptr;
    OrbexFetcherSet fetchers = {};
    switch (kind) {
    case ArrayVertex:
        proc = findElement(vertexElements, a.size, a.type);
        fetchers = __ZIRCAOrbexPickFetchers(a.type, a.size, OrbexFetchConversion::Plain);
        break;
    case ArrayNormal:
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
        elementSize = 1;
        proc = &element<GLboolean, &glEdgeFlagv_Orbex>;
        fetchers = __ZIRCAOrbexEdgeFlagFetchers();
        break;
    default:
        forget(o, kind);
        return;
    }
    o.orbexElementProcs[kind] = proc;
    o.orbexArrayStrides[kind] = a.stride != 0 ? a.stride : elementSize;
    o.orbexArrayFetchers[kind] = fetchers;
}

ClientArrayKind clientTexCoordKind(const GLContextRecord* ctx)
{
    return ctx->pipe.arrays.clientActiveUnit == 1 ? ArrayTexCoord1 : ArrayTexCoord0;
}

}  // namespace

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
    const GLsizei used = stride != 0 ? stride : L.elementSize;
    const auto* base = static_cast<const unsigned char*>(pointer);

    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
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
    if (L.normalOffset >= 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer_Orbex(GL_FLOAT, used, base + L.normalOffset);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer_Orbex(L.vertexSize, GL_FLOAT, used, base + L.vertexOffset);

    PipelineFields& p = ctx->pipe;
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
    const ClientArrayFlags& f = ctx->state.enables.clientArrays;
    uint8_t on = 0;
    switch (kind) {
    case ArrayVertex:
        on = f.vertexArray;
        break;
    case ArrayNormal:
        on = f.normalArray;
        break;
    case ArrayColor:
        on = f.colorArray;
        break;
    case ArrayTexCoord0:
        on = f.texCoordArray[0];
        break;
    case ArrayTexCoord1:
        on = f.texCoordArray[1];
        break;
    case ArrayEdgeFlag:
        on = f.edgeFlagArray;
        break;
    default:
        return false;  // the index array is never sent on this path
    }
    return on != 0 && ctx->orbex.orbexElementProcs[kind] != nullptr;
}

int32_t unitCount(const GLContextRecord* ctx) { return ctx->tex.textureUnitCount >= 2 ? 2 : 1; }

ClientArrayKind unitKind(int32_t u) { return u == 1 ? ArrayTexCoord1 : ArrayTexCoord0; }

// The batch path's records carry one two-component texture coordinate; anything else about the
// arrays takes the per-element path.
bool perElement(const GLContextRecord* ctx, GLenum mode)
{
    for (int32_t u = 0; u < unitCount(ctx); ++u)
        if (enabled(ctx, unitKind(u)) && (u != 0 || record(ctx, unitKind(u)).size != 2))
            return true;
    const CoprocFields& o = ctx->orbex;
    return enabled(ctx, ArrayEdgeFlag) ||
           (o.decompositionNeeded && __ZIRCAOrbexModeDecomposes(mode)) ||
           ctx->pipe.sampleVertexArrays == 1;
}

const unsigned char* elementAt(const GLContextRecord* ctx, ClientArrayKind kind, int64_t i)
{
    return static_cast<const unsigned char*>(record(ctx, kind).pointer) +
           i * ctx->orbex.orbexArrayStrides[kind];
}

void sendElement(GLContextRecord* ctx, ClientArrayKind kind, int64_t i)
{
    if (enabled(ctx, kind))
        ctx->orbex.orbexElementProcs[kind](0, elementAt(ctx, kind, i));
}

// The orders in which one element's arrays are sent.
constexpr ClientArrayKind arrayElementOrder[] = {ArrayNormal,    ArrayColor,    ArrayTexCoord0,
                                                 ArrayTexCoord1, ArrayEdgeFlag, ArrayVertex};
constexpr ClientArrayKind drawElementsOrder[] = {ArrayEdgeFlag, ArrayTexCoord0, ArrayTexCoord1,
                                                 ArrayColor,    ArrayNormal,    ArrayVertex};

template <size_t N>
void sendElements(GLContextRecord* ctx, const ClientArrayKind (&order)[N], int64_t i)
{
    for (ClientArrayKind kind : order)
        if ((kind != ArrayTexCoord1 || unitCount(ctx) == 2))
            sendElement(ctx, kind, i);
}

void sendPendingNormal(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    if (!o.normalPending)
        return;
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(vertexHeader(NormalMask));
    putReversed(out, ctx->pipe.currentNormal, 3);
    o.normalPending = 0;
}

// The parts of one vertex record in ascending register order: where each starts in the record.
struct RecordLayout {
    uint32_t words = 1;
    uint32_t header = 0;
    uint32_t normal = 0, color = 0, texCoord = 0, vertex = 0;  // 0: not in the record
};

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
    if (enabled(ctx, ArrayTexCoord0) && record(ctx, ArrayTexCoord0).size == 2) {
        L.header |= vertexHeader(TexCoord2Mask);
        L.texCoord = L.words;
        L.words += 2;
    }
    if (enabled(ctx, ArrayVertex)) {
        const int32_t n = record(ctx, ArrayVertex).size;
        L.header |= vertexHeader(n == 2 ? Vertex2Mask : n == 3 ? Vertex3Mask : Vertex4Mask);
        L.vertex = L.words;
        L.words += static_cast<uint32_t>(n);
    }
    return L;
}

// The source of each array part for one run of records: its next element, moved on by the run.
struct RunSources {
    const unsigned char* normal;
    const unsigned char* color;
    const unsigned char* texCoord;
    const unsigned char* vertex;
};

const unsigned char* startOf(const GLContextRecord* ctx, ClientArrayKind kind, int64_t first)
{
    return enabled(ctx, kind) ? elementAt(ctx, kind, first) : nullptr;
}

}  // namespace

uint32_t __ZIRCAOrbexArrayVertexHeader(GLContextRecord* ctx, uint32_t* header)
{
    const RecordLayout L = layoutOf(ctx);
    *header = L.header;
    return L.words;
}

namespace {

// Fills n records of the layout at out, from the sources (sequential) or through the indices.
void fillRecords(const GLContextRecord* ctx, const RecordLayout& L, uint32_t* out, uint32_t n,
                 RunSources& src, const void* indices, int32_t indexForm)
{
    const CoprocFields& o = ctx->orbex;
    for (uint32_t i = 0; i < n; ++i)
        out[i * L.words] = L.header;
    const auto fetch = [&](ClientArrayKind kind, uint32_t offset, const unsigned char*& from) {
        if (offset == 0)
            return;
        const OrbexFetcherSet& f = o.orbexArrayFetchers[kind];
        const int32_t stride = o.orbexArrayStrides[kind];
        if (indices == nullptr) {
            f.sequential(from, stride, out + offset, L.words, n);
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
bool drawAccepted(GLContextRecord* ctx, GLenum mode, GLsizei count)
{
    PipelineFields& p = ctx->pipe;
    if (p.modeWord != p.validModeWord)
        __glValidateState(ctx);
    if (p.insideBeginEnd)
        return false;
    if (mode > GL_POLYGON) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    if (count < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return false;
    }
    return enabled(ctx, ArrayVertex);
}

}  // namespace

void STDCALL glArrayElement_Orbex(GLint i)
{
    GLContextRecord* ctx = liveContext();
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
        for (int64_t i = first; i < int64_t{first} + count; ++i)
            sendElements(ctx, order, i);
        glEnd_Orbex();
        return;
    }
    // These packets bypass the host catchers, so the coprocessor lights them.
    OrbexCoprocessorLighting coprocessorLighting(ctx);
    sendPendingNormal(ctx);
    const RecordLayout L = layoutOf(ctx);
    glBegin_Orbex(mode);
    RunSources src = {startOf(ctx, ArrayNormal, first), startOf(ctx, ArrayColor, first),
                      startOf(ctx, ArrayTexCoord0, first), startOf(ctx, ArrayVertex, first)};
    uint32_t left = static_cast<uint32_t>(count);
    while (left > 0) {
        const uint32_t n = std::min(left, ctx->dma.dmaFlushThreshold / L.words);
        __ZIRCAReserveDMAInline(ctx, n * L.words);
        uint32_t* out = ctx->dma.dmaWritePointer;
        fillRecords(ctx, L, out, n, src, nullptr, 0);
        ctx->dma.dmaWritePointer = out + n * L.words;
        left -= n;
    }
    glEnd_Orbex();
    ctx->orbex.orbexStateStale = 1;
}

void STDCALL glDrawElements_Orbex(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || !drawAccepted(ctx, mode, count))
        return;
    const int32_t form = indexFormOf(type);
    if (form < 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (perElement(ctx, mode)) {
        glBegin_Orbex(mode);
        for (int64_t i = 0; i < count; ++i)
            sendElements(ctx, drawElementsOrder, indexAt(indices, form, i));
        glEnd_Orbex();
        return;
    }
    OrbexCoprocessorLighting coprocessorLighting(ctx);
    sendPendingNormal(ctx);
    const RecordLayout L = layoutOf(ctx);
    glBegin_Orbex(mode);
    RunSources base = {startOf(ctx, ArrayNormal, 0), startOf(ctx, ArrayColor, 0),
                       startOf(ctx, ArrayTexCoord0, 0), startOf(ctx, ArrayVertex, 0)};
    const auto* next = static_cast<const unsigned char*>(indices);
    const uint32_t indexBytes = 1u << form;
    uint32_t left = static_cast<uint32_t>(count);
    CommandBuffer& dma = ctx->dma;
    while (left > 0) {
        const uint32_t room = dma.dmaFlushThreshold - dma.dmaWordsUsed;
        const uint32_t n = std::min(left, room > 0 ? (room - 1) / L.words : 0);
        if (n > 0) {
            __ZIRCAReserveDMAInline(ctx, n * L.words);
            uint32_t* out = dma.dmaWritePointer;
            fillRecords(ctx, L, out, n, base, next, form);
            dma.dmaWritePointer = out + n * L.words;
            next += n * indexBytes;
            left -= n;
        }
        if (left > 0) {
            __ZIRCASubmitDMA(ctx);
            dma.dmaRunKind = 0;
            dma.dmaLastRunKind = 0;
        }
    }
    glEnd_Orbex();
    ctx->orbex.orbexStateStale = 1;
}
