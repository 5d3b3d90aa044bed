// The run splitter of the line render procedures, and the copy that closes a line loop. The
// splitter walks the segments of a flushed line batch, skips those wholly outside a plane, hands
// those that cross one to the line clipper and gives every longest run of segments wholly inside
// to its caller in one piece. The set-up engine and the vertex-data render procedures share both.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/vertex_copy.h"

// The stipple restart request in word 0 of the register shadow: the next segment that honours it
// starts the line stipple pattern afresh.
inline constexpr uint32_t stippleRestartPending = 0x4;
// Bits of lineLoopFlags: the first record starts a segment; the loop ends in this batch.
inline constexpr uint32_t loopStartsHere = 0x1;
inline constexpr uint32_t loopEndsHere = 0x2;

// How the records of a line batch pair up: GL_LINES takes two records per line, strips and loops
// join each record to the next.
enum class LineRecords : uint8_t { Pairs, Strip };

// Walks the batch's segments from `start` and calls draw(first record, segments) for each run.
// The records of a segment are found by position, never through the descriptor's pointers, so
// a loop's closing segment ends at the copy behind its last record. A clipped line of GL_LINES
// asks the next segment for a fresh stipple pattern; strips and loops carry the pattern on.
template <LineRecords Kind, typename Draw>
void walkLineRuns(GLContextRecord* ctx, VertexRecord* start, Draw draw)
{
    constexpr int32_t stride = Kind == LineRecords::Pairs ? 2 : 1;
    const LineDescriptor* d = ctx->pipe.lineDescriptors;
    const int32_t n = ctx->pipe.primitiveCount;
    VertexRecord* v = start;
    int32_t i = 0;
    while (i < n) {
        if (d[i].clipAnd != 0) {
            ++i;
            v += stride;
        } else if (d[i].clipOr != 0) {
            __glClipLineLazy(ctx, v, v + 1);
            if constexpr (Kind == LineRecords::Pairs)
                ctx->shadow.registerShadow->stippleRestart |= stippleRestartPending;
            ++i;
            v += stride;
        } else {
            int32_t j = i + 1;
            while (j < n && d[j].clipAnd == 0 && d[j].clipOr == 0)
                ++j;
            draw(v, j - i);
            v += stride * (j - i);
            i = j;
        }
    }
}

// The records of the loop in this batch, from the first record that starts a segment.
struct LoopRecords {
    VertexRecord* start;
    int32_t count;  // the records from start on, the closing copy included
};

// A later batch of a loop keeps the loop's first vertex in record 0 only for closing; the segments
// begin at the record after it. The batch that ends the loop copies record 0 into the free record
// behind the last one, so that the closing segment is the last segment of one strip.
inline LoopRecords lineLoopRecords(GLContextRecord* ctx)
{
    VertexRecord* first = ctx->pipe.vertexBuffer;
    const uint32_t flags = ctx->pipe.lineLoopFlags;
    LoopRecords loop{first, ctx->pipe.vertexCount};
    if ((flags & loopStartsHere) == 0) {
        loop.start = first + 1;
        loop.count -= 1;
    }
    if ((flags & loopEndsHere) != 0) {
        __glCopyVertex(loop.start + loop.count, first);
        loop.count += 1;
    }
    return loop;
}
