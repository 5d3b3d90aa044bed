// Compiled array commands of the host path: the list keeps the elements the call read, with the
// client-array state of compile time in a header, and replays them through the same draw core
// as the immediate calls, with the client arrays aimed at its copy for the length of the draw.
#include "lists/array_ops.h"

#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "lists/list_namespace.h"
#include "lists/list_space.h"
#include "lists/op_catalogue.h"
#include "lists/record_args.h"
#include "lists/record_writer.h"
#include "pipeline/array_fetchers.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/host_arrays.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

// Each compile call fills a ListArrayHeader with makeHeader, works out the data size and has
// record write the header and then the elements; the matching ListExec function copies the header
// back and finds the elements from its sizes. glDrawArrays data lies array by array,
// glArrayElement and glDrawElements data vertex by vertex, and arrays set by glInterleavedArrays
// may stay one block. No offsets are stored, so writer and reader must agree on dataOrder and on
// the padding. Replayed draws put the client state in an ArraySwap before aim overwrites it, while
// a replayed glArrayElement calls the recorded element procedures directly.
constexpr uint32_t headerBytes = roundToWord(sizeof(ListArrayHeader));

// The order in which the elements of one vertex follow one another in a record.
constexpr ClientArrayKind dataOrder[ClientArrayKinds] = {
    ArrayNormal,    ArrayFacetNormal, ArrayColor,    ArrayIndex,
    ArrayTexCoord0, ArrayTexCoord1,   ArrayEdgeFlag, ArrayVertex,
};

uint8_t& enableByte(GLContextRecord* ctx, int32_t kind)
{
    return clientArrayEnable(ctx->state.enables.clientArrays, static_cast<ClientArrayKind>(kind));
}

ClientArray& arrayRecord(GLContextRecord* ctx, int32_t kind)
{
    return clientArrayRecord(ctx->pipe.arrays, static_cast<ClientArrayKind>(kind));
}

uint32_t elementBytes(GLContextRecord* ctx, int32_t kind)
{
    return __glArrayElementBytes(ctx, static_cast<ClientArrayKind>(kind));
}

// The texture unit handed to an element procedure; kinds other than the two texture coordinate
// arrays get 0.
uint32_t elementTexture(int32_t kind)
{
    return kind == ArrayTexCoord0   ? GL_TEXTURE0_ARB
           : kind == ArrayTexCoord1 ? GL_TEXTURE0_ARB + 1
                                    : 0;
}

// The header of the enabled arrays that have something to read with; false when it could not
// be had (GL_OUT_OF_MEMORY recorded).
bool makeHeader(GLContextRecord* ctx, ListArrayHeader& h)
{
    // The allocated copy serves only as a source: it is copied into the caller's header and freed
    // at once, so no later return path has to release it.
    ListArrayHeader* fresh = __glNewArrayCopy(ctx);
    if (fresh == nullptr)
        return false;
    h = *fresh;
    __glFree(ctx, fresh);
    const PipelineFields& p = ctx->pipe;
    for (int32_t k = 0; k < ClientArrayKinds; ++k) {
        // An array that is enabled but has no element procedure or a null pointer counts as
        // disabled, so the later copy loops never read through it.
        const bool on = enableByte(ctx, k) == 1 && p.arrayElementProcs[k] != nullptr &&
                        arrayRecord(ctx, k).pointer != nullptr;
        h.enabled[k] = on ? 1 : 0;
        if (!on)
            continue;
        h.elementBytes[k] = elementBytes(ctx, k);
        h.elementProcs[k] = p.arrayElementProcs[k];
        h.fetchers[k] = p.arrayFetchers[k];
    }
    h.combinedFetchers = p.combinedFetchers;
    h.perElementArrays = p.sampleVertexArrays;
    return true;
}

// The index is 64 bits wide so that first + n cannot overflow before it is scaled. With a stride
// of 16, element 3 starts 48 bytes past the array's pointer.
const uint8_t* elementAt(GLContextRecord* ctx, int32_t kind, int64_t i)
{
    return static_cast<const uint8_t*>(arrayRecord(ctx, kind).pointer) +
           i * ctx->pipe.arrayStrides[kind];
}

// Bytes of one stored vertex when every element is padded to a word, or of one interleaved
// element.
uint64_t vertexBytes(const ListArrayHeader& h)
{
    if (h.interleaved)
        return h.interleavedStride;
    // A normal of 12 bytes, a colour of 3 bytes and a position of 12 bytes give 12 + 4 + 12 = 28.
    uint64_t bytes = 0;
    for (int32_t k = 0; k < ClientArrayKinds; ++k)
        if (h.enabled[k])
            bytes += roundToWord(h.elementBytes[k]);
    return bytes;
}

uint64_t dataBytes(const ListArrayHeader& h)
{
    uint64_t bytes = 0;
    // The loop runs one past the array kinds because the extra slot holds the size of an
    // interleaved block. Arrays that were not recorded add zero.
    for (int32_t k = 0; k <= ClientArrayKinds; ++k)
        bytes += roundToWord(h.arrayBytes[k]);
    return bytes;
}

// The client arrays are those of glInterleavedArrays, untouched since, and its fetcher reads
// them all: the list may keep one block in the layout of its format. The vertex array must be
// among them, and no per-element road may be asked for.
bool keepsInterleaved(GLContextRecord* ctx, const ListArrayHeader& h)
{
    const PipelineFields& p = ctx->pipe;
    if (p.interleavedFetchValid != 1 || p.interleavedFetcher == nullptr ||
        p.sampleVertexArrays != 0 || p.interleavedPointer == nullptr)
        return false;
    // The format indexes interleavedLayouts after GL_V2F is subtracted, here and again at replay,
    // so a value outside the table has to be turned away first.
    if (p.interleavedFormat < GL_V2F || p.interleavedFormat >= GL_V2F + interleavedFormatCount)
        return false;
    if (p.arrays.clientActiveUnit != p.interleavedUnit || !h.enabled[ArrayVertex])
        return false;
    // The interleaved block carries coordinates for one texture unit only. If the other unit's
    // array is enabled too, its data lies elsewhere and the arrays must be stored separately.
    const ClientArrayKind other = p.interleavedUnit == 1 ? ArrayTexCoord0 : ArrayTexCoord1;
    return !h.enabled[other];
}

void markInterleaved(GLContextRecord* ctx, ListArrayHeader& h, uint32_t count)
{
    const PipelineFields& p = ctx->pipe;
    const InterleavedLayout& L = interleavedLayouts[p.interleavedFormat - GL_V2F];
    h.interleaved = 1;
    h.interleavedStride = uint32_t(L.elementSize);
    h.interleavedFetcher = p.interleavedFetcher;
    h.interleavedFormat = p.interleavedFormat;
    h.interleavedUnit = uint32_t(p.interleavedUnit);
    // The per-array sizes are cleared and the whole block is counted in the extra slot, so
    // dataBytes yields just the block. Ten GL_V3F elements of 12 bytes make 120.
    for (int32_t k = 0; k < ClientArrayKinds; ++k)
        h.arrayBytes[k] = 0;
    h.arrayBytes[ClientArrayKinds] = uint32_t(L.elementSize) * count;
}

// One interleaved element of the client's block, in its natural size.
const uint8_t* interleavedAt(GLContextRecord* ctx, int64_t i)
{
    // The client's stride may exceed the element size; callers copy only interleavedStride bytes
    // of the header from here, so gaps between the client's elements do not reach the list.
    return static_cast<const uint8_t*>(ctx->pipe.interleavedPointer) +
           i * ctx->pipe.interleavedStride;
}

// Writes one element of every enabled array, each padded to a word, in the record's order.
uint8_t* writeVertex(GLContextRecord* ctx, const ListArrayHeader& h, int64_t i, uint8_t* at)
{
    for (ClientArrayKind k : dataOrder) {
        if (!h.enabled[k])
            continue;
        const uint32_t size = h.elementBytes[k];
        memcpy(at, elementAt(ctx, k, i), size);
        // The padding is cleared so that the record holds no leftover memory: a 3-byte colour is
        // followed by one zero byte and the next element starts 4 bytes on.
        memset(at + size, 0, roundToWord(size) - size);
        at += roundToWord(size);
    }
    return at;
}

// The header is copied before fill runs, so all its fields must be final by the time of this call.
// When no record can be opened, fill is not called and the list gains nothing.
void record(GLContextRecord* ctx, uint32_t op, ListArrayHeader& h, uint64_t data, const auto& fill)
{
    uint8_t* at = __glOpenListRecord(ctx, op, headerBytes + data, false, true);
    if (at == nullptr)
        return;
    // headerBytes is rounded up and may exceed the structure's size; clearing the full length
    // gives the tail a defined value.
    memset(at, 0, headerBytes);
    memcpy(at, &h, sizeof h);
    fill(at + headerBytes);
    __glCloseListRecord(ctx, uint32_t(headerBytes + data));
}

// The box of the vertices a glDrawArrays record stores, for a draw long enough to be worth the
// test at each replay: float positions of two or three coordinates only (w is 1), and none when
// a coordinate is not a number.
void keepBox(GLContextRecord* ctx, ListArrayHeader& h, GLint first, GLsizei count)
{
    // A zero first word means that there is no box. It is set before the tests, so each early
    // return leaves the header in that state.
    h.box[0] = 0.0f;
    const ClientArray& vertices = arrayRecord(ctx, ArrayVertex);
    const int32_t least = static_cast<int32_t>(ctx->state.driverWords.listBoxMinVertices);
    if (!h.enabled[ArrayVertex] || vertices.type != GL_FLOAT ||
        (vertices.size != 2 && vertices.size != 3) || count <= least)
        return;
    float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    for (GLsizei n = 0; n < count; ++n) {
        // Two-coordinate positions leave the third value at 0, so their box has z from 0 to 0.
        float v[3] = {0, 0, 0};
        memcpy(v, elementAt(ctx, ArrayVertex, int64_t(first) + n),
               size_t(vertices.size) * sizeof(float));
        for (int k = 0; k < 3; ++k) {
            // Only a NaN differs from itself. It would slip through the comparisons below and
            // leave a box that does not cover its vertex.
            if (v[k] != v[k])
                return;
            // The first vertex sets both bounds whatever its values; otherwise the starting zeros
            // would wrongly stretch a box that lies wholly on one side of the origin.
            if (n == 0 || v[k] < low[k])
                low[k] = v[k];
            if (n == 0 || v[k] > high[k])
                high[k] = v[k];
        }
    }
    // Minimum and maximum alternate per axis after the valid word. The points (1, 2) and (-3, 5)
    // give 1, -3, 1, 2, 5, 0, 0.
    const float box[7] = {1.0f, low[0], high[0], low[1], high[1], low[2], high[2]};
    memcpy(h.box, box, sizeof box);
}

// The mode is tested first, so a bad mode with a negative count reports GL_INVALID_ENUM. A count
// of zero is no error and yields a record without elements.
GLenum drawError(GLenum mode, GLsizei count)
{
    if (mode > GL_POLYGON)
        return GL_INVALID_ENUM;
    if (count < 0)
        return GL_INVALID_VALUE;
    return GL_NO_ERROR;
}

// The client-array state that a replay replaces while it draws.
struct ArraySwap {
    ClientArrayFlags enables;
    ClientArrayBlock arrays;
    int32_t strides[ClientArrayKinds];
    ArrayElementProc procs[ClientArrayKinds];
    ArrayFetchProc fetchers[ClientArrayKinds];
    CombinedFetchers combined;
    uint8_t interleavedFetchValid;
    uint8_t sampleVertexArrays;
    const void* interleavedPointer;
    uint32_t interleavedFormat;
    int32_t interleavedStride;
    int32_t interleavedUnit;
    ArrayFetchProc interleavedFetcher;

    // Takes the copy before the client state is touched. It must be constructed ahead of aim or
    // aimInterleaved, or it would save the replay's own pointers and put those back.
    explicit ArraySwap(GLContextRecord* ctx) : ctx(ctx)
    {
        PipelineFields& p = ctx->pipe;
        interleavedPointer = p.interleavedPointer;
        interleavedFormat = p.interleavedFormat;
        interleavedStride = p.interleavedStride;
        interleavedUnit = p.interleavedUnit;
        interleavedFetcher = p.interleavedFetcher;
        enables = ctx->state.enables.clientArrays;
        arrays = p.arrays;
        memcpy(strides, p.arrayStrides, sizeof strides);
        memcpy(procs, p.arrayElementProcs, sizeof procs);
        memcpy(fetchers, p.arrayFetchers, sizeof fetchers);
        combined = p.combinedFetchers;
        interleavedFetchValid = p.interleavedFetchValid;
        sampleVertexArrays = p.sampleVertexArrays;
    }
    // Runs on leaving the scope, after the draw has finished reading. Without it the client's
    // arrays would go on pointing into the list's storage.
    ~ArraySwap()
    {
        PipelineFields& p = ctx->pipe;
        p.interleavedPointer = interleavedPointer;
        p.interleavedFormat = interleavedFormat;
        p.interleavedStride = interleavedStride;
        p.interleavedUnit = interleavedUnit;
        p.interleavedFetcher = interleavedFetcher;
        ctx->state.enables.clientArrays = enables;
        p.arrays = arrays;
        memcpy(p.arrayStrides, strides, sizeof strides);
        memcpy(p.arrayElementProcs, procs, sizeof procs);
        memcpy(p.arrayFetchers, fetchers, sizeof fetchers);
        p.combinedFetchers = combined;
        p.interleavedFetchValid = interleavedFetchValid;
        p.sampleVertexArrays = sampleVertexArrays;
    }
    // Copying is forbidden because a second object would restore the same state again at its own,
    // later end.
    ArraySwap(const ArraySwap&) = delete;
    ArraySwap& operator=(const ArraySwap&) = delete;
    GLContextRecord* ctx;
};

// Aims the client arrays at the stored elements: array k starts at starts[k] and steps by
// steps[k]; only the recorded arrays take part.
void aim(GLContextRecord* ctx, const ListArrayHeader& h, const uint8_t* const* starts,
         const int32_t* steps)
{
    PipelineFields& p = ctx->pipe;
    // All kinds are written, not just the recorded ones: an array the client has enabled now but
    // that was absent at compile time is switched off for the draw.
    for (int32_t k = 0; k < ClientArrayKinds; ++k) {
        enableByte(ctx, k) = h.enabled[k];
        arrayRecord(ctx, k).pointer = h.enabled[k] ? starts[k] : nullptr;
        p.arrayStrides[k] = h.enabled[k] ? steps[k] : 0;
        p.arrayElementProcs[k] = h.enabled[k] ? h.elementProcs[k] : nullptr;
        p.arrayFetchers[k] = h.enabled[k] ? h.fetchers[k] : nullptr;
    }
    p.combinedFetchers = h.combinedFetchers;
    // The separate arrays no longer match any interleaved block the client had set, so its fetcher
    // must not be used. aimInterleaved turns this back on after calling aim.
    p.interleavedFetchValid = 0;
    p.sampleVertexArrays = uint8_t(h.perElementArrays);
}

// Aims the client arrays and the interleaved fetcher at a stored interleaved block.
void aimInterleaved(GLContextRecord* ctx, const ListArrayHeader& h, const uint8_t* block)
{
    const InterleavedLayout& L = interleavedLayouts[h.interleavedFormat - GL_V2F];
    const uint8_t* starts[ClientArrayKinds] = {};
    int32_t steps[ClientArrayKinds] = {};
    const int32_t stride = int32_t(h.interleavedStride);
    // All arrays in the block share one step, the size of a whole element; they differ only in
    // where they start.
    for (int32_t k = 0; k < ClientArrayKinds; ++k)
        steps[k] = stride;
    // Texture coordinates come first in an interleaved element, hence no offset. They go to the
    // unit that was active when the list was compiled.
    starts[h.interleavedUnit == 1 ? ArrayTexCoord1 : ArrayTexCoord0] = block;
    starts[ArrayColor] = block + L.colorOffset;
    // A negative offset marks a format without normals. The start is then a mere placeholder,
    // since aim uses only the starts of arrays enabled in the header.
    starts[ArrayNormal] = block + (L.normalOffset < 0 ? 0 : L.normalOffset);
    starts[ArrayVertex] = block + L.vertexOffset;
    aim(ctx, h, starts, steps);
    PipelineFields& p = ctx->pipe;
    // This has to follow aim, which clears interleavedFetchValid. The client's own active unit
    // returns with the arrays block that ArraySwap saved.
    p.arrays.clientActiveUnit = int32_t(h.interleavedUnit);
    p.interleavedPointer = block;
    p.interleavedFormat = h.interleavedFormat;
    p.interleavedStride = stride;
    p.interleavedUnit = int32_t(h.interleavedUnit);
    p.interleavedFetcher = h.interleavedFetcher;
    p.interleavedFetchValid = 1;
}

}  // namespace

// Stores a single vertex. The immediate call, if the list also executes, comes before the header
// is made, so it takes effect even when recording then fails for lack of memory.
void STDCALL glArrayElement_Compile(GLint i)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    // Inside glBegin and glEnd the vertices given so far belong to the same primitive.
    if (!ctx->pipe.insideBeginEnd)
        flushBatch(ctx);
    if (__glListExecutes(ctx))
        glArrayElement(i);
    // The vertex goes into the record without its position being added to the list's box, so that
    // box can no longer vouch for the whole list.
    if (ctx->lists.listCompiling != nullptr)
        ctx->lists.listCompiling->boxValid = 0;
    ListArrayHeader h;
    if (!makeHeader(ctx, h))
        return;
    // The header keeps padded sizes here, unlike the draw records, so ListExecArrayElement can
    // step from one element to the next without rounding.
    for (int32_t k = 0; k < ClientArrayKinds; ++k) {
        h.elementBytes[k] = roundToWord(h.elementBytes[k]);
        h.arrayBytes[k] = h.elementBytes[k];
    }
    // The true bytes of each element are read; the record pads them.
    ListArrayHeader truth = h;
    for (int32_t k = 0; k < ClientArrayKinds; ++k)
        truth.elementBytes[k] = h.enabled[k] ? elementBytes(ctx, k) : 0;
    // The size comes from the padded header and the copying from the true sizes. Both advance
    // alike: a 3-byte colour counts as 4 in vertexBytes, and writeVertex moves on by 4.
    record(ctx, ListOp::ArrayElement, h, vertexBytes(h),
           [&](uint8_t* at) { writeVertex(ctx, truth, i, at); });
}

void STDCALL glDrawArrays_Compile(GLenum mode, GLint first, GLsizei count)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glDrawArrays(mode, first, count);
    if (const GLenum error = drawError(mode, count); error != GL_NO_ERROR) {
        __glRecordListError(error);
        return;
    }
    ListArrayHeader h;
    if (!makeHeader(ctx, h))
        return;
    h.mode = mode;
    h.first = uint32_t(first);
    h.count = uint32_t(count);
    if (count >= 0 && keepsInterleaved(ctx, h)) {
        // Multiplied in 64 bits so that a huge count is caught by the test below and does not wrap
        // to a small size.
        const uint64_t bytes =
            uint64_t(interleavedLayouts[ctx->pipe.interleavedFormat - GL_V2F].elementSize) *
            uint64_t(count);
        if (bytes > UINT32_MAX) {
            __glSetError(ctx, GL_OUT_OF_MEMORY);
            return;
        }
        markInterleaved(ctx, h, uint32_t(count));
        record(ctx, ListOp::DrawArrays, h, bytes, [&](uint8_t* at) {
            for (GLsizei n = 0; n < count; ++n) {
                memcpy(at, interleavedAt(ctx, int64_t(first) + n), h.interleavedStride);
                at += h.interleavedStride;
            }
        });
        return;
    }
    uint64_t data = 0;
    for (int32_t k = 0; k < ClientArrayKinds; ++k) {
        // Elements of one array are packed at their true size and only the array's total is
        // padded: five 3-byte colours take 15 bytes, and the next array starts at 16.
        const uint64_t bytes = h.enabled[k] ? uint64_t(h.elementBytes[k]) * uint64_t(count) : 0;
        if (bytes > UINT32_MAX) {
            __glSetError(ctx, GL_OUT_OF_MEMORY);
            return;
        }
        h.arrayBytes[k] = uint32_t(bytes);
        data += roundToWord(bytes);
    }
    keepBox(ctx, h, first, count);
    record(ctx, ListOp::DrawArrays, h, data, [&](uint8_t* at) {
        for (ClientArrayKind k : dataOrder) {
            if (!h.enabled[k])
                continue;
            // Gathers count elements starting at first and drops the client's stride, so element
            // first becomes element 0 of the copy.
            __glCopyArrayElements(first, h.elementBytes[k], ctx->pipe.arrayStrides[k], count,
                                  arrayRecord(ctx, k).pointer, at);
            at += roundToWord(h.arrayBytes[k]);
        }
    });
}

// The indices are resolved now and not stored: indices 5, 5, 2 store three vertices, the first two
// equal. Replay can therefore draw them in sequence, and neither the index list nor the arrays
// need to outlive the call.
void STDCALL glDrawElements_Compile(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glDrawElements(mode, count, type, indices);
    GLenum error = drawError(mode, count);
    if (error == GL_NO_ERROR && type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT &&
        type != GL_UNSIGNED_INT)
        error = GL_INVALID_ENUM;
    if (error != GL_NO_ERROR) {
        __glRecordListError(error);
        return;
    }
    ListArrayHeader h;
    if (!makeHeader(ctx, h))
        return;
    h.mode = mode;
    h.count = uint32_t(count);
    const bool interleaved = keepsInterleaved(ctx, h);
    // Marking comes before the size is computed, because vertexBytes returns the interleaved
    // element size only once the header says so.
    if (interleaved)
        markInterleaved(ctx, h, uint32_t(count));
    const uint64_t data = vertexBytes(h) * uint64_t(count);
    if (data > UINT32_MAX) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return;
    }
    // These 32-bit products cannot overflow: each is at most the total that has just passed the
    // limit. An interleaved header skips the loop, which would overwrite the sizes set by
    // markInterleaved.
    for (int32_t k = 0; k < ClientArrayKinds && !interleaved; ++k)
        h.arrayBytes[k] = h.enabled[k] ? roundToWord(h.elementBytes[k]) * uint32_t(count) : 0;
    // The array bytes above are per-array totals; the data itself runs vertex by vertex.
    record(ctx, ListOp::DrawElements, h, data, [&](uint8_t* at) {
        const auto* list = static_cast<const uint8_t*>(indices);
        for (GLsizei n = 0; n < count; ++n) {
            // Wide enough for the full range of GL_UNSIGNED_INT, so indices of 2^31 and above stay
            // positive when scaled by the stride.
            int64_t index;
            if (type == GL_UNSIGNED_BYTE)
                index = list[n];
            else if (type == GL_UNSIGNED_SHORT)
                index = readArg<uint16_t>(list + 2 * n);
            else
                index = readArg<uint32_t>(list + 4 * size_t(n));
            if (interleaved) {
                memcpy(at, interleavedAt(ctx, index), h.interleavedStride);
                at += h.interleavedStride;
            } else {
                at = writeVertex(ctx, h, index, at);
            }
        }
    });
}

// Needs no ArraySwap, as the element procedures take the stored address directly and the client
// arrays are not consulted.
uint32_t ListExecArrayElement(GLContextRecord*, uint8_t* args)
{
    ListArrayHeader h;
    memcpy(&h, args, sizeof h);
    const uint8_t* at = args + headerBytes;
    // The position comes last in this order, so the vertex is issued after its normal, colour and
    // texture coordinates have been set.
    for (ClientArrayKind k : dataOrder) {
        if (!h.enabled[k])
            continue;
        if (h.elementProcs[k] != nullptr)
            h.elementProcs[k](elementTexture(k), at);
        at += h.elementBytes[k];
    }
    return headerBytes + uint32_t(at - (args + headerBytes));
}

uint32_t ListExecDrawArrays(GLContextRecord* ctx, uint8_t* args)
{
    ListArrayHeader h;
    memcpy(&h, args, sizeof h);
    // Worked out before any early return, since the caller needs the record's length even if
    // nothing is drawn.
    const uint32_t bytes = headerBytes + uint32_t(dataBytes(h));
    if (ctx->pipe.insideBeginEnd)
        return bytes;
    // The list's box never covered these vertices.
    ctx->pipe.listBoxInside = 0;
    if (h.interleaved) {
        ArraySwap saved(ctx);
        aimInterleaved(ctx, h, args + headerBytes);
        // Drawing starts at 0 although the header also holds the client's first: with first 10 and
        // count 3, elements 10 to 12 are stored as 0 to 2.
        glDrawArrays(h.mode, 0, GLsizei(h.count));
        return bytes;
    }
    const uint8_t* starts[ClientArrayKinds] = {};
    int32_t steps[ClientArrayKinds] = {};
    const uint8_t* at = args + headerBytes;
    for (ClientArrayKind k : dataOrder) {
        if (!h.enabled[k])
            continue;
        starts[k] = at;
        steps[k] = int32_t(h.elementBytes[k]);
        at += roundToWord(h.arrayBytes[k]);
    }
    ArraySwap saved(ctx);
    aim(ctx, h, starts, steps);
    // Vertices known to lie inside the view are transformed without clip codes.
    __glTestArrayBoxInView(ctx, h.box);
    glDrawArrays(h.mode, 0, GLsizei(h.count));
    // The box test just made speaks for this draw alone, so its result must not carry over to
    // geometry that follows in the list.
    ctx->pipe.listBoxInside = 0;
    return bytes;
}

uint32_t ListExecDrawElements(GLContextRecord* ctx, uint8_t* args)
{
    ListArrayHeader h;
    memcpy(&h, args, sizeof h);
    const uint32_t bytes = headerBytes + uint32_t(vertexBytes(h) * h.count);
    if (ctx->pipe.insideBeginEnd)
        return bytes;
    ctx->pipe.listBoxInside = 0;
    if (h.interleaved) {
        ArraySwap saved(ctx);
        aimInterleaved(ctx, h, args + headerBytes);
        glDrawArrays(h.mode, 0, GLsizei(h.count));
        return bytes;
    }
    const uint8_t* starts[ClientArrayKinds] = {};
    int32_t steps[ClientArrayKinds] = {};
    // Elements of one vertex lie together, so every array steps by a whole vertex. With a 12-byte
    // normal, a 3-byte colour and a 12-byte position, the starts are 0, 12 and 16 and the step is
    // 28.
    const int32_t vertex = int32_t(vertexBytes(h));
    const uint8_t* at = args + headerBytes;
    for (ClientArrayKind k : dataOrder) {
        if (!h.enabled[k])
            continue;
        starts[k] = at;
        steps[k] = vertex;
        at += roundToWord(h.elementBytes[k]);
    }
    ArraySwap saved(ctx);
    aim(ctx, h, starts, steps);
    // The compile call has already put the vertices in index order, so a plain sequential draw
    // reproduces the indexed one.
    glDrawArrays(h.mode, 0, GLsizei(h.count));
    return bytes;
}
