// Drawing from the client arrays on the host path. The batch road fills the vertex buffer straight
// from the arrays through the fetchers, up to a batch at a time, and flushes it as a glBegin and
// glEnd primitive would be flushed; the per-element road calls the immediate entry points of each
// element and serves feedback, selection, the standard path, the sample switch and draws without
// a vertex array.
#include <cstddef>
#include <cstring>

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/array_fetchers.h"
#include "pipeline/host_arrays.h"
#include "pipeline/vertex_batch.h"
#include "pipeline/vertex_store.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "texture/texture_state.h"

namespace {

constexpr uint32_t texture0 = 0x84C0;  // GL_TEXTURE0_ARB

// Hands back the raw byte rather than a bool, because the callers compare it with 1 and treat any
// other non-zero value as not enabled.
uint8_t enableByte(const GLContextRecord* ctx, ClientArrayKind kind)
{
    return clientArrayEnable(ctx->state.enables.clientArrays, kind);
}

const ClientArray& record(const GLContextRecord* ctx, ClientArrayKind kind)
{
    return clientArrayRecord(ctx->pipe.arrays, kind);
}

// An array takes part when its byte is exactly 1 and a pointer call gave it its procedures; one
// enabled before any pointer call has nothing to read with.
bool elementActive(const GLContextRecord* ctx, ClientArrayKind kind)
{
    return enableByte(ctx, kind) == 1 && ctx->pipe.arrayElementProcs[kind] != nullptr;
}

// The batch road's counterpart of elementActive: the same enable byte, but the procedure comes
// from arrayFetchers. An array can therefore be usable on one road and not on the other.
bool fetchActive(const GLContextRecord* ctx, ClientArrayKind kind)
{
    return enableByte(ctx, kind) == 1 && ctx->pipe.arrayFetchers[kind] != nullptr;
}

using Bytes = const unsigned char*;

// ---- The per-element road ----

// One enabled array as the element calls read it.
struct ElementCall {
    ArrayElementProc proc;
    Bytes base;
    ptrdiff_t stride;
    // Handed to each proc whatever its kind; only the second texture array gets a value other than
    // texture0.
    uint32_t texture;
};

struct ElementCalls {
    // Only the first count entries are filled. gather lists a kind at most once, so one slot per
    // kind is enough.
    ElementCall calls[ClientArrayKinds];
    int32_t count = 0;
};

// Selects the order of the attribute calls: Elements runs the attribute kinds in roughly the
// reverse of Arrays. The vertex comes last in both.
enum class Order { Arrays, Elements };

// Resolves the enabled arrays into a flat call list once, so that the loop over elements repeats
// no enable test or table lookup. The list is a snapshot: pointers and strides are those in force
// when it was built.
ElementCalls gather(const GLContextRecord* ctx, Order order)
{
    // With a single texture unit the second texture array is left out, even if its enable byte is
    // set.
    const int32_t units = __glTextureUnitCount(ctx) > 1 ? 2 : 1;
    ClientArrayKind kinds[ClientArrayKinds];
    int32_t n = 0;
    if (order == Order::Arrays) {
        for (ClientArrayKind k : {ArrayNormal, ArrayFacetNormal, ArrayColor, ArrayIndex})
            kinds[n++] = k;
        for (int32_t u = 0; u < units; ++u)
            kinds[n++] = u == 0 ? ArrayTexCoord0 : ArrayTexCoord1;
        kinds[n++] = ArrayEdgeFlag;
    } else {
        kinds[n++] = ArrayEdgeFlag;
        for (int32_t u = 0; u < units; ++u)
            kinds[n++] = u == 0 ? ArrayTexCoord0 : ArrayTexCoord1;
        for (ClientArrayKind k : {ArrayColor, ArrayIndex, ArrayFacetNormal, ArrayNormal})
            kinds[n++] = k;
    }
    // The vertex has to be last, because an immediate vertex call emits a vertex with the
    // attributes current at that moment. An attribute called after it would land on the next
    // vertex.
    kinds[n++] = ArrayVertex;

    ElementCalls out;
    for (int32_t i = 0; i < n; ++i) {
        const ClientArrayKind k = kinds[i];
        if (!elementActive(ctx, k))
            continue;
        // The stride is widened here so that the product with the element number in callElement is
        // formed in ptrdiff_t and not in 32 bits.
        out.calls[out.count++] = {ctx->pipe.arrayElementProcs[k],
                                  static_cast<Bytes>(record(ctx, k).pointer),
                                  static_cast<ptrdiff_t>(ctx->pipe.arrayStrides[k]),
                                  k == ArrayTexCoord1 ? texture0 + 1 : texture0};
    }
    return out;
}

// Issues one element, in list order. With a stride of 12, element 5 is read at base + 60; a
// negative i reads before the base.
void callElement(const ElementCalls& e, ptrdiff_t i)
{
    for (int32_t c = 0; c < e.count; ++c) {
        const ElementCall& call = e.calls[c];
        call.proc(call.texture, call.base + i * call.stride);
    }
}

// Reads entry k as an unsigned number, so a short entry 0xFFFF selects element 65535 and not -1.
// The wider types go through memcpy because the list need not be aligned. The default case takes 4
// bytes per entry, which relies on glDrawElements having refused other types.
ptrdiff_t indexAt(uint32_t type, Bytes list, int32_t k)
{
    switch (type) {
    case GL_UNSIGNED_BYTE:
        return list[k];
    case GL_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, list + 2 * static_cast<ptrdiff_t>(k), sizeof v);
        return v;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, list + 4 * static_cast<ptrdiff_t>(k), sizeof v);
        return static_cast<ptrdiff_t>(v);
    }
    }
}

// ---- The batch road ----

// Where each array's next chunk starts, and the position in the index list.
struct DrawCursor {
    Bytes starts[ClientArrayKinds];
    Bytes interleaved;
    // Stays 0 for glDrawArrays; it is consulted only when indices is not null.
    uint32_t indexType;
    Bytes indices;  // null for glDrawArrays
};

bool anyUnitTextures(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    return e.textureUnits[0].texturingOn != 0 || e.textureUnits[1].texturingOn != 0;
}

constexpr uint32_t facetNormalFacing = 0x85D0;

// The interleaved fetcher describes the draw only while no pointer or enable call came after it,
// the client-active unit is the one it wrote the texture part to, and the other unit reads no
// array of its own.
bool interleavedServes(const GLContextRecord* ctx)
{
    const PipelineFields& p = ctx->pipe;
    if (p.interleavedFetchValid != 1 || p.interleavedFetcher == nullptr)
        return false;
    if (p.arrays.clientActiveUnit != p.interleavedUnit)
        return false;
    // If the interleaved unit is 1, the other array is ArrayTexCoord0. Were that one active, the
    // interleaved path would lose its data, since fillRecords gives the other unit the current
    // coordinate.
    const ClientArrayKind other = p.interleavedUnit == 1 ? ArrayTexCoord0 : ArrayTexCoord1;
    return !fetchActive(ctx, other);
}

template <typename Fill>
void eachRecord(VertexRecord* first, int32_t n, Fill fill)
{
    for (int32_t k = 0; k < n; ++k)
        fill(first[k]);
}

// Also stamps the current edge flag, as the colour fetchers do, so whichever of them supplies the
// colour leaves the record with a fresh flag.
void copyCurrentColor(GLContextRecord* ctx, VertexRecord* first, int32_t n)
{
    const float* c = ctx->state.currentColor;
    const uint32_t edge = ctx->pipe.vertexEdgeFlag;
    eachRecord(first, n, [&](VertexRecord& r) {
        std::memcpy(r.frontColor, c, sizeof r.frontColor);
        r.edgeFlag = edge;
    });
}

// edge is true where the normal step is the one that sets up the record, and false for the late
// sphere-map copy, which leaves the flags already written alone.
void copyCurrentNormal(GLContextRecord* ctx, VertexRecord* first, int32_t n, bool edge)
{
    const float* normal = ctx->pipe.currentNormal;
    const uint32_t flag = ctx->pipe.vertexEdgeFlag;
    eachRecord(first, n, [&](VertexRecord& r) {
        std::memcpy(r.normal, normal, 3 * sizeof(float));
        if (edge)
            r.edgeFlag = flag;
    });
}

void copyCurrentTexCoord(GLContextRecord* ctx, VertexRecord* first, int32_t n, int32_t unit)
{
    const float* stq = ctx->pipe.currentTexCoord[unit];
    eachRecord(first, n,
               [&](VertexRecord& r) { std::memcpy(r.texCoord[unit], stq, 4 * sizeof(float)); });
}

// Facing by facet normal without a facet-normal array: the records take the current one, so that
// none keeps the facet normal of an earlier batch.
void copyCurrentFacetNormal(GLContextRecord* ctx, VertexRecord* first, int32_t n)
{
    if (ctx->state.frontFaceMode != facetNormalFacing)
        return;
    const float* f = ctx->pipe.currentFacetNormal;
    eachRecord(first, n,
               [&](VertexRecord& r) { std::memcpy(r.facetNormal, f, sizeof r.facetNormal); });
}

// Calls the fetcher without testing it, so the caller must have checked fetchActive for this kind.
// For ArrayVertex, perElementRoad has done so before the batch road is entered.
void fetch(GLContextRecord* ctx, ClientArrayKind kind, VertexRecord* first, int32_t n,
           const DrawCursor& c)
{
    const PipelineFields& p = ctx->pipe;
    const int32_t unit = kind == ArrayTexCoord1 ? 1 : 0;
    p.arrayFetchers[kind](ctx, first, p.arrayStrides[kind], c.starts[kind], n, c.indexType,
                          c.indices, unit);
}

// Fills n records from the cursor by one of two paths: the interleaved fetcher, or the separate
// arrays, where a combined fetcher may read two attributes in one walk. Each attribute without an
// active array that the draw needs is filled from the current state, because the buffer slots may
// still hold values of an earlier batch.
void fillRecords(GLContextRecord* ctx, VertexRecord* first, int32_t n, const DrawCursor& c)
{
    PipelineFields& p = ctx->pipe;
    const GLEnableFlags& e = ctx->state.enables;
    const bool textures = anyUnitTextures(ctx);

    if (interleavedServes(ctx)) {
        p.interleavedFetcher(ctx, first, p.interleavedStride, c.interleaved, n, c.indexType,
                             c.indices, p.interleavedUnit);
        // Colour index mode draws with the current index, as the separate arrays do.
        if (ctx->life.rgbaMode == 0)
            copyCurrentColor(ctx, first, n);
        copyCurrentFacetNormal(ctx, first, n);
        if (textures) {
            // A format without texture coordinates leaves both units to the current ones. With a
            // textured format on unit 0, only unit 1 is copied below.
            const bool carries = interleavedLayouts[p.interleavedFormat - GL_V2F].texSize != 0;
            for (int32_t u = 0; u < 2; ++u)
                if (!(carries && u == p.interleavedUnit))
                    copyCurrentTexCoord(ctx, first, n, u);
        }
        return;
    }

    const CombinedFetchers& combined = p.combinedFetchers;
    const int32_t vStride = p.arrayStrides[ArrayVertex];
    const void* vStart = c.starts[ArrayVertex];
    // Set once a combined fetcher has written the positions, so that the separate vertex fetch
    // further down is skipped.
    bool verticesRead = false;

    if (!e.lighting) {
        if (ctx->life.rgbaMode != 0) {
            if (fetchActive(ctx, ArrayColor)) {
                // Marked here because neither the combined nor the plain colour fetcher sets it;
                // the current-colour branches leave it alone, as their colour is constant.
                p.batchColourChanged = 1;
                if (combined.colorVertex != nullptr) {
                    combined.colorVertex(ctx, first, p.arrayStrides[ArrayColor],
                                         c.starts[ArrayColor], vStride, vStart, n, c.indexType,
                                         c.indices);
                    verticesRead = true;
                } else {
                    fetch(ctx, ArrayColor, first, n, c);
                }
            } else if (combined.vertexCurrentColor != nullptr) {
                combined.vertexCurrentColor(ctx, first, vStride, vStart, n, c.indexType, c.indices,
                                            0);
                verticesRead = true;
            } else {
                copyCurrentColor(ctx, first, n);
            }
        } else if (fetchActive(ctx, ArrayIndex)) {
            // Indexes vary along the batch like colours do.
            p.batchColourChanged = 1;
            fetch(ctx, ArrayIndex, first, n, c);
        } else {
            copyCurrentColor(ctx, first, n);
        }
    } else {
        if (fetchActive(ctx, ArrayNormal)) {
            if (combined.normalVertex != nullptr) {
                combined.normalVertex(ctx, first, p.arrayStrides[ArrayNormal],
                                      c.starts[ArrayNormal], vStride, vStart, n, c.indexType,
                                      c.indices);
                verticesRead = true;
            } else {
                fetch(ctx, ArrayNormal, first, n, c);
            }
        } else if (combined.vertexCurrentNormal != nullptr) {
            combined.vertexCurrentNormal(ctx, first, vStride, vStart, n, c.indexType, c.indices, 0);
            verticesRead = true;
        } else {
            copyCurrentNormal(ctx, first, n, true);
        }
        // Under lighting the colour array is read only while colour material is on. Otherwise the
        // index array or the current colour fills the records.
        if (e.colorMaterial && fetchActive(ctx, ArrayColor))
            fetch(ctx, ArrayColor, first, n, c);
        else if (fetchActive(ctx, ArrayIndex))
            fetch(ctx, ArrayIndex, first, n, c);
        else
            copyCurrentColor(ctx, first, n);
        // Set even for a constant input colour, as lighting produces a colour per vertex.
        p.batchColourChanged = 1;
    }

    if (!verticesRead)
        fetch(ctx, ArrayVertex, first, n, c);

    // The facet-normal fetcher writes the current edge flag too, which is one more reason for the
    // edge-flag array to come after it.
    if (fetchActive(ctx, ArrayFacetNormal))
        fetch(ctx, ArrayFacetNormal, first, n, c);
    else
        copyCurrentFacetNormal(ctx, first, n);

    if (textures) {
        // Both units are filled as soon as either one textures.
        for (int32_t u = 0; u < 2; ++u) {
            const ClientArrayKind k = u == 0 ? ArrayTexCoord0 : ArrayTexCoord1;
            if (fetchActive(ctx, k))
                fetch(ctx, k, first, n, c);
            else
                copyCurrentTexCoord(ctx, first, n, u);
        }
        // Sphere mapping reads normals, which the unlit road has not given the records.
        if (p.sphereMapNeedsNormal != 0 && !e.lighting) {
            if (fetchActive(ctx, ArrayNormal)) {
                fetch(ctx, ArrayNormal, first, n, c);
            } else {
                copyCurrentNormal(ctx, first, n, false);
            }
        }
    }

    // Must stay last: the colour, normal and facet-normal fetchers each stamp the current edge
    // flag into the records and would overwrite the flags of the array.
    if (fetchActive(ctx, ArrayEdgeFlag))
        fetch(ctx, ArrayEdgeFlag, first, n, c);
}

// Moves the cursor past n elements. With an index list only the list moves, by 6 bytes for 3 short
// entries, since its values count from the start of the arrays and the starts must stay put.
// Without one, each array moves by its own stride, for example 120 bytes for 10 elements of stride
// 12.
void advance(const GLContextRecord* ctx, DrawCursor& c, int32_t n)
{
    if (c.indices != nullptr) {
        const ptrdiff_t width = c.indexType == GL_UNSIGNED_BYTE    ? 1
                                : c.indexType == GL_UNSIGNED_SHORT ? 2
                                                                   : 4;
        c.indices += width * n;
        return;
    }
    const PipelineFields& p = ctx->pipe;
    for (int32_t k = 0; k < ClientArrayKinds; ++k)
        if (c.starts[k] != nullptr)
            c.starts[k] += static_cast<ptrdiff_t>(p.arrayStrides[k]) * n;
    if (c.interleaved != nullptr)
        c.interleaved += static_cast<ptrdiff_t>(p.interleavedStride) * n;
}

void drawBatches(GLContextRecord* ctx, uint32_t mode, int32_t count, DrawCursor& c)
{
    PipelineFields& p = ctx->pipe;
    __glOpenBatchPrimitive(ctx, mode);
    int32_t left = count;
    while (left > 0) {
        // Recomputed on each pass, because a flush may leave vertices in the buffer. The loop
        // moves forward only if vertexCount is below batchFlushCount here. With room for 100 and
        // 250 left, this pass takes 100 and leaves 150.
        const int32_t room = batchFlushCount - p.vertexCount;
        const int32_t n = room < left ? room : left;
        fillRecords(ctx, p.vertexBuffer + p.vertexCount, n, c);
        p.vertexCount += n;
        left -= n;
        advance(ctx, c, n);
        // Flushes only when more elements follow; the last batch, full or not, is left for
        // __glCloseBatchPrimitive. A count of 0 fills nothing and just opens and closes the
        // primitive.
        if (left > 0)
            __glFlushVertexBatch(ctx, 1);
    }
    __glCloseBatchPrimitive(ctx);
}

// Places each start at element first: with first 10 and a stride of 16 it lies 160 bytes in. Null
// pointers stay null, which advance tests for. The index fields are left zero, which means
// elements in order.
DrawCursor cursorAt(const GLContextRecord* ctx, ptrdiff_t first)
{
    const PipelineFields& p = ctx->pipe;
    DrawCursor c{};
    for (int32_t k = 0; k < ClientArrayKinds; ++k) {
        const Bytes pointer =
            static_cast<Bytes>(record(ctx, static_cast<ClientArrayKind>(k)).pointer);
        c.starts[k] = pointer == nullptr ? nullptr : pointer + first * p.arrayStrides[k];
    }
    const Bytes interleaved = static_cast<Bytes>(p.interleavedPointer);
    c.interleaved = interleaved == nullptr ? nullptr : interleaved + first * p.interleavedStride;
    return c;
}

// A false answer also guarantees that the vertex array has a fetcher, which fillRecords depends
// on.
bool perElementRoad(const GLContextRecord* ctx)
{
    const PipelineFields& p = ctx->pipe;
    return p.sampleVertexArrays == 1 || p.batchPathAllowed != 1 || !fetchActive(ctx, ArrayVertex);
}

// The draw calls answer nothing between glBegin and glEnd; the mode is tested unsigned.
GLContextRecord* drawContext()
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return nullptr;
    return ctx;
}

}  // namespace

// Has no test for glBegin, since it is meant to be called between glBegin and glEnd. The call list
// is gathered anew each time, so enable and pointer changes between two calls take effect.
void STDCALL glArrayElement(GLint i)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    callElement(gather(ctx, Order::Arrays), static_cast<ptrdiff_t>(i));
}

void STDCALL glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    GLContextRecord* ctx = drawContext();
    if (ctx == nullptr)
        return;
    // GL_POLYGON is the highest primitive mode, so one unsigned comparison covers the whole range.
    // The mode is judged before the count: if both are bad, GL_INVALID_ENUM is the error raised.
    if (mode > GL_POLYGON) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (count < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (perElementRoad(ctx)) {
        const ElementCalls calls = gather(ctx, Order::Arrays);
        glBegin(mode);
        // The sum is formed in ptrdiff_t, so a first near the top of the 32-bit range does not
        // wrap as k grows.
        for (int32_t k = 0; k < count; ++k)
            callElement(calls, static_cast<ptrdiff_t>(first) + k);
        glEnd();
        return;
    }
    DrawCursor c = cursorAt(ctx, first);
    drawBatches(ctx, mode, count, c);
}

void STDCALL glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    GLContextRecord* ctx = drawContext();
    if (ctx == nullptr)
        return;
    if (mode > GL_POLYGON) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (count < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    // Checked ahead of both roads, because indexAt, walk and advance all take an unknown type for
    // 32-bit entries.
    if (type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const Bytes list = static_cast<Bytes>(indices);
    if (perElementRoad(ctx)) {
        const ElementCalls calls = gather(ctx, Order::Elements);
        glBegin(mode);
        for (int32_t k = 0; k < count; ++k)
            callElement(calls, indexAt(type, list, k));
        glEnd();
        return;
    }
    // Starts at element 0, as the index values themselves pick the elements.
    DrawCursor c = cursorAt(ctx, 0);
    c.indexType = type;
    c.indices = list;
    drawBatches(ctx, mode, count, c);
}
