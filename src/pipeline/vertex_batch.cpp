// Flushing the vertex batch: the flush entry, the flush procedures of the triangle modes with the
// records that strips, fans and polygons carry into the next batch, the primitive descriptors and
// their templates, and the buffers themselves.
#include "pipeline/vertex_batch.h"

#include <cstddef>
#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "gl/enums.h"
#include "pipeline/batch_modes.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/immediate_mode.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "pipeline/vertex_copy.h"
#include "pipeline/vertex_store.h"

constexpr BatchModeRow batchModes[10] = {
    {1, 1, &__glFlushPoints},         // GL_POINTS
    {1, 2, &__glFlushLines},          // GL_LINES
    {1, 0, &__glFlushLineLoop},       // GL_LINE_LOOP
    {1, 0, &__glFlushLineStrip},      // GL_LINE_STRIP
    {1, 3, &__glFlushTriangles},      // GL_TRIANGLES
    {0, 0, &__glFlushTriangleStrip},  // GL_TRIANGLE_STRIP
    {0, 0, &__glFlushTriangleFan},    // GL_TRIANGLE_FAN
    {1, 4, &__glFlushQuads},          // GL_QUADS
    {0, 0, &__glFlushQuadStrip},      // GL_QUAD_STRIP
    {1, 0, &__glFlushPolygon},        // GL_POLYGON
};

namespace {

// The modes with a descriptor template, in the order of descriptorTemplates.
constexpr uint32_t templateModes[descriptorTemplateCount] = {
    GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP};

constexpr int32_t templateIndex(uint32_t mode)
{
    for (int32_t t = 0; t < descriptorTemplateCount; ++t) {
        if (templateModes[t] == mode)
            return t;
    }
    return -1;
}

// A carried record gets back the integer parts that the texture bias took from s and t.
void unbias(PipelineFields& p, VertexRecord* record)
{
    for (int unit = 0; unit < 2; ++unit) {
        record->texCoord[unit][0] += static_cast<float>(p.textureBiasS[unit]);
        record->texCoord[unit][1] += static_cast<float>(p.textureBiasT[unit]);
    }
}

void carry(PipelineFields& p, int32_t slot, int32_t from)
{
    VertexRecord* destination = p.vertexBuffer + slot;
    __glCopyVertex(destination, p.vertexBuffer + from);
    unbias(p, destination);
}

void clearBias(PipelineFields& p)
{
    for (int unit = 0; unit < 2; ++unit) {
        p.textureBiasS[unit] = 0;
        p.textureBiasT[unit] = 0;
    }
}

void restart(PipelineFields& p, int32_t carried)
{
    p.vertexCount = carried;
    p.firstNewVertex = carried;
}

void runPipeline(GLContextRecord* ctx, BatchCountProc setup)
{
    ctx->pipe.setupStageProc = setup;
    __glRunPipeline(ctx);
}

// A strip or fan that filled the buffer goes on in the next batch from two carried records; any
// other flush leaves the buffer empty. The bias offsets end with every flush.
enum class Carry { None, LastTwo, HubAndLast };

void finishFlush(PipelineFields& p, int32_t full, Carry rule)
{
    const int32_t last = p.vertexCount - 1;
    if (full != 0 && rule == Carry::LastTwo) {
        carry(p, 0, last - 1);
        carry(p, 1, last);
        restart(p, 2);
    } else if (full != 0 && rule == Carry::HubAndLast) {
        unbias(p, p.vertexBuffer);
        carry(p, 1, last);
        restart(p, 2);
    } else {
        restart(p, 0);
    }
    clearBias(p);
}

uint8_t edgeFlagOf(const VertexRecord* r) { return static_cast<uint8_t>(r->edgeFlag); }

// The edge flags of triangle i while a polygon mode is not GL_FILL. Quads keep their diagonals
// out, quad strips flag every outer edge, polygons only their outline.
void fillEdgeFlags(const PipelineFields& p, uint32_t mode, int32_t i, PrimitiveDescriptor& d)
{
    uint8_t* e = d.edgeFlags;
    const bool odd = (i & 1) != 0;
    switch (mode) {
    case GL_TRIANGLES:
        e[0] = edgeFlagOf(d.a);
        e[1] = edgeFlagOf(d.b);
        e[2] = edgeFlagOf(d.c);
        break;
    case GL_QUADS:
        e[0] = odd ? 0 : edgeFlagOf(d.a);
        e[1] = edgeFlagOf(d.b);
        e[2] = odd ? edgeFlagOf(d.c) : 0;
        break;
    case GL_QUAD_STRIP:
        e[0] = odd ? 0 : 1;
        e[1] = 1;
        e[2] = odd ? 1 : 0;
        break;
    case GL_POLYGON: {
        // Only the first polygon of a batch can continue one of an earlier batch, and only the
        // last can go on into the next.
        const bool first = p.vertexBuffer == p.vertexBufferStart;
        const bool last = p.vertexBuffer + p.vertexCount == p.vertexWritePointer;
        const bool continued = first && p.firstNewVertex > 0;
        const bool endsHere = !(last && p.batchFull != 0);
        e[0] = i == 0 && !continued ? edgeFlagOf(d.a) : 0;
        e[1] = edgeFlagOf(d.b);
        e[2] = i == p.primitiveCount - 1 && endsHere ? edgeFlagOf(d.c) : 0;
        break;
    }
    default:  // strips and fans draw every edge
        break;
    }
}

void assemble(PipelineFields& p, const TriangleRecords& t, PrimitiveDescriptor& d)
{
    d.a = p.vertexBuffer + t.a;
    d.b = p.vertexBuffer + t.b;
    d.c = p.vertexBuffer + t.c;
    d.provoking = p.vertexBuffer + t.provoking;
}

template <uint32_t Mode>
int32_t setupDescriptors(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const int32_t count = p.primitiveCount;
    constexpr int32_t t = templateIndex(Mode);
    if (p.batchUnclipped != 0 && p.templatesAllowed != 0) {
        if constexpr (t >= 0) {
            p.primitiveDescriptors = p.descriptorTemplates[t];
            for (int32_t i = 0; i < count; ++i)
                p.primitiveDescriptors[i].clipAnd = 0;
        } else {
            p.primitiveDescriptors = p.generalDescriptors;
            for (int32_t i = 0; i < count; ++i) {
                PrimitiveDescriptor& d = p.primitiveDescriptors[i];
                assemble(p, triangleRecordsOf<Mode>(i), d);
                d.clipOr = 0;
                d.clipAnd = 0;
                d.facing = 0;
            }
        }
        p.primitivesLeft = count;
        return count;
    }

    p.primitiveDescriptors = p.generalDescriptors;
    int32_t inside = 0;
    int32_t outside = 0;
    for (int32_t i = 0; i < count; ++i) {
        PrimitiveDescriptor& d = p.primitiveDescriptors[i];
        assemble(p, triangleRecordsOf<Mode>(i), d);
        d.clipOr = d.a->clipCode | d.b->clipCode | d.c->clipCode;
        d.clipAnd = static_cast<uint8_t>(d.a->clipCode & d.b->clipCode & d.c->clipCode & 0xFF);
        d.facing = 0;
        d.sortPositions[0] = 0;
        d.sortPositions[1] = 1;
        d.sortPositions[2] = 2;
        if (d.clipOr == 0)
            ++inside;
        if (d.clipAnd != 0)
            ++outside;
        if (p.polygonModeNotFill != 0)
            fillEdgeFlags(p, Mode, i, d);
    }
    p.primitivesLeft = inside;
    return outside == count ? -1 : inside;
}

}  // namespace

int32_t __glSetupTriangleDescriptors(GLContextRecord* ctx)
{
    return setupDescriptors<GL_TRIANGLES>(ctx);
}
int32_t __glSetupStripDescriptors(GLContextRecord* ctx)
{
    return setupDescriptors<GL_TRIANGLE_STRIP>(ctx);
}
int32_t __glSetupFanDescriptors(GLContextRecord* ctx)
{
    return setupDescriptors<GL_TRIANGLE_FAN>(ctx);
}
int32_t __glSetupQuadDescriptors(GLContextRecord* ctx) { return setupDescriptors<GL_QUADS>(ctx); }
int32_t __glSetupQuadStripDescriptors(GLContextRecord* ctx)
{
    return setupDescriptors<GL_QUAD_STRIP>(ctx);
}
int32_t __glSetupPolygonDescriptors(GLContextRecord* ctx)
{
    return setupDescriptors<GL_POLYGON>(ctx);
}

void __glFlushVertexBatch(GLContextRecord* ctx, int full)
{
    PipelineFields& p = ctx->pipe;
    p.batchFull = static_cast<uint8_t>(full);
    p.batchColoursVary = ctx->state.enables.fog || p.batchColourChanged ||
                         ctx->state.enables.lighting || p.polygonModeNotFill;
    p.batchFlushProc(ctx, full);
    p.vertexWritePointer = p.vertexBuffer + p.vertexCount;
}

// Left-over records of an unfinished triangle are not drawn.
void __glFlushTriangles(GLContextRecord* ctx, int32_t full)
{
    PipelineFields& p = ctx->pipe;
    if (p.vertexCount >= 3) {
        p.primitiveCount = p.vertexCount / 3;
        runPipeline(ctx, &__glSetupTriangleDescriptors);
    }
    finishFlush(p, full, Carry::None);
}

// The whole-batch renderers take the records as they stand, so an unfinished quad goes first.
void __glFlushQuads(GLContextRecord* ctx, int32_t full)
{
    PipelineFields& p = ctx->pipe;
    p.vertexCount &= ~3;
    if (p.vertexCount >= 4) {
        p.primitiveCount = p.vertexCount / 2;
        runPipeline(ctx, &__glSetupQuadDescriptors);
    }
    finishFlush(p, full, Carry::None);
}

void __glFlushTriangleStrip(GLContextRecord* ctx, int32_t full)
{
    PipelineFields& p = ctx->pipe;
    if (p.vertexCount >= 3) {
        p.primitiveCount = p.vertexCount - 2;
        runPipeline(ctx, &__glSetupStripDescriptors);
    }
    finishFlush(p, full, Carry::LastTwo);
}

// The last record of an odd count belongs to no quad.
void __glFlushQuadStrip(GLContextRecord* ctx, int32_t full)
{
    PipelineFields& p = ctx->pipe;
    if (p.vertexCount >= 4) {
        p.primitiveCount = (p.vertexCount - 2) & ~1;
        runPipeline(ctx, &__glSetupQuadStripDescriptors);
    }
    finishFlush(p, full, Carry::LastTwo);
}

void __glFlushTriangleFan(GLContextRecord* ctx, int32_t full)
{
    PipelineFields& p = ctx->pipe;
    if (p.vertexCount >= 3) {
        p.primitiveCount = p.vertexCount - 2;
        runPipeline(ctx, &__glSetupFanDescriptors);
    }
    finishFlush(p, full, Carry::HubAndLast);
}

void __glFlushPolygon(GLContextRecord* ctx, int32_t full)
{
    PipelineFields& p = ctx->pipe;
    const bool merged = p.subPrimitiveCount > 1;
    if (p.vertexCount >= 3) {
        p.primitiveCount = p.vertexCount - 2;
        p.setupStageProc = &__glSetupPolygonDescriptors;
        if (merged) {
            __glRunPipelinePolygon(ctx);
        } else {
            __glRunPipeline(ctx);
        }
    }
    if (full != 0 && merged) {
        // The last polygon goes on: its first record becomes the hub of the next batch.
        const int32_t last = p.vertexCount - 1;
        carry(p, 0, p.subPrimitiveStarts[p.subPrimitiveCount - 1]);
        carry(p, 1, last);
        restart(p, 2);
        clearBias(p);
    } else {
        finishFlush(p, full, Carry::HubAndLast);
    }
    p.subPrimitiveStarts[0] = 0;
    p.subPrimitiveCount = 1;
}

void __glDropIncompleteTail(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    const int32_t group = batchModes[p.batchMode].groupSize;
    if (group < 2)
        return;
    p.vertexCount -= p.vertexCount % group;
    p.vertexWritePointer = p.vertexBuffer + p.vertexCount;
}

namespace {

// Nothing was begun yet: a flush has nothing to draw.
void flushNothing(GLContextRecord* ctx, int32_t) { restart(ctx->pipe, 0); }

// The descriptors of a full batch of an unclipped mode; entries whose records would lie beyond
// the buffer stay empty, a full batch never reaches them.
void fillTemplate(PipelineFields& p, uint32_t mode, PrimitiveDescriptor* descriptors)
{
    for (int32_t i = 0; i < batchFlushCount; ++i) {
        const TriangleRecords t = triangleRecords(mode, i);
        if (t.a >= vertexBufferRecords || t.b >= vertexBufferRecords ||
            t.c >= vertexBufferRecords || t.provoking >= vertexBufferRecords) {
            break;
        }
        assemble(p, t, descriptors[i]);
        descriptors[i].clipOr = 0;
    }
}

// The make-current that builds the buffers reports running out of memory itself, so the
// allocations record no GL error in the context.
template <typename T>
T* allocArray(int32_t count)
{
    return static_cast<T*>(__wglAllocZero(static_cast<uint32_t>(count * sizeof(T))));
}

}  // namespace

bool __glAllocVertexBuffers(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    constexpr uint32_t alignment = alignof(VertexRecord);
    constexpr uint32_t bufferBytes = vertexBufferRecords * sizeof(VertexRecord) + alignment;
    p.vertexBufferBlock = __wglAllocZero(bufferBytes);
    p.generalDescriptors = allocArray<PrimitiveDescriptor>(batchDescriptorCount);
    p.triangleSetups = allocArray<TriangleSetup>(batchDescriptorCount);
    bool complete = p.vertexBufferBlock != nullptr && p.generalDescriptors != nullptr &&
                    p.triangleSetups != nullptr;
    for (PrimitiveDescriptor*& t : p.descriptorTemplates) {
        t = allocArray<PrimitiveDescriptor>(batchDescriptorCount);
        complete = complete && t != nullptr;
    }
    if (!complete) {
        __glFreeVertexBuffers(ctx);
        return false;
    }

    // The records start on a 16-byte boundary inside the block.
    unsigned char* bytes = static_cast<unsigned char*>(p.vertexBufferBlock);
    const uintptr_t slack =
        (alignment - reinterpret_cast<uintptr_t>(bytes) % alignment) % alignment;
    p.vertexBuffer = reinterpret_cast<VertexRecord*>(bytes + slack);
    p.vertexBufferStart = p.vertexBuffer;
    for (int32_t t = 0; t < descriptorTemplateCount; ++t) {
        fillTemplate(p, templateModes[t], p.descriptorTemplates[t]);
    }
    p.primitiveDescriptors = p.generalDescriptors;
    p.carryRecords = p.vertexBuffer + 34;
    p.vertexCount = 0;
    p.firstNewVertex = 0;
    clearBias(p);
    p.vertexWritePointer = p.vertexBuffer;
    p.batchPathAllowed = 1;
    p.batchOpen = 0;
    p.insideBeginEnd = 0;
    p.batchVerticesActive = 0;
    p.vertexSizeBits = 0;
    p.subPrimitiveStarts[0] = 0;
    p.subPrimitiveCount = 1;
    ctx->state.driverWords.listBoxMinVertices = 132;
    for (int32_t i = 0; i < vertexBufferRecords - 1; ++i) {
        p.vertexBuffer[i].color = p.vertexBuffer[i].frontColor;
    }
    p.vertexEdgeFlag = 1;
    p.polygonModeNotFill = 0;
    p.polygonOffsetOn = 0;
    p.batchFlushProc = &flushNothing;

    // The current attributes GL starts with, which no other defaults give.
    p.currentEdgeFlag = 1;
    p.currentNormal[0] = 0.0f;
    p.currentNormal[1] = 0.0f;
    p.currentNormal[2] = 1.0f;
    for (float(&stq)[4] : p.currentTexCoord) {
        stq[0] = stq[1] = stq[2] = 0.0f;
        stq[3] = 1.0f;
    }
    p.texCoordSetPtr = p.currentTexCoord[0];
    // Until the first pick the colour calls only mark the batch.
    if (ctx->procs.colorProc == nullptr)
        ctx->procs.colorProc = &__glColorProcRGBA;

    // The store procedures of the state as the defaults left it; every state change picks again.
    __glSelectVertexProcs(ctx);
    p.vertexProcs[0] = &__glStdTransformVertex2;
    p.vertexProcs[1] = &__glStdTransformVertex3;
    p.vertexProcs[2] = &__glStdTransformVertex4;
    const GLEnableFlags& e = ctx->state.enables;
    if (e.lighting && e.colorMaterial && ctx->procs.colorMaterialProc != nullptr) {
        ctx->procs.colorMaterialProc(ctx, ctx->state.currentColor);
    }
    return true;
}

void __glFreeVertexBuffers(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    auto release = [](auto*& block) {
        if (block != nullptr)
            __wglFree(block);
        block = nullptr;
    };
    release(p.vertexBufferBlock);
    release(p.generalDescriptors);
    release(p.triangleSetups);
    for (PrimitiveDescriptor*& t : p.descriptorTemplates)
        release(t);
    p.vertexBuffer = nullptr;
    p.vertexBufferStart = nullptr;
    p.vertexWritePointer = nullptr;
    p.carryRecords = nullptr;
    p.primitiveDescriptors = nullptr;
}
