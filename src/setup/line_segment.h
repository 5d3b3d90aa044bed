// The line-segment role: one segment on its own, from the start vertex in V0 to the end vertex
// in V1. Its callers are the clipper (which hands each piece over reversed), the one-at-a-time
// line render procedure, the polygon-mode edges and the standard path. A flat segment always
// takes the colour of its end vertex; the others send one constant colour from the start vertex
// when the batch's colours cannot differ. Only a pending request restarts the stipple.
#pragma once

#include "setup/line_packets.h"

namespace line {

template <VertexFormat P, LineColour C>
void drawSegment(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to,
                 const VertexRecord& colourVertex)
{
    constexpr uint32_t words = lineColourWords(C, 1) + 2 * P.vertexWords() + 2;
    const LineCallState s = readLineCallState<P>(ctx);
    const uint32_t command = s.command | takeStippleRestart(ctx);
    SetupCall<P> call(ctx, words);
    if constexpr (C == LineColour::Once)
        putLineColour(call.out, ctx, s, colourVertex);
    putVertex<P>(call.out, s.packets, lineSlotV0, *from, from->color);
    putVertex<P>(call.out, s.packets, lineSlotV1, *to, to->color);
    call.out.put(Reg::SetupDrawLine, command);
}

}  // namespace line

template <VertexFormat F>
void __ZIRCAVindoLineSegment(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    if constexpr (F.flat()) {
        line::drawSegment<F, LineColour::Once>(ctx, from, to, *to);
    } else {
        if (ctx->pipe.batchColoursVary != 0)
            line::drawSegment<F, LineColour::Words>(ctx, from, to, *from);
        else
            line::drawSegment<withoutColourWords(F), LineColour::Once>(ctx, from, to, *from);
    }
}
