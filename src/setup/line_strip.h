// The line-strip role, which also draws line loops (closed by a copy of their first record): n
// connected segments over n + 1 consecutive records. Each record is loaded once: the first two
// into V0 and V1, then each into the slot that holds the older end point, and the draw-line
// command names the direction so that every segment runs from its first vertex to its second.
// Only the first segment of a call can restart the stipple.
#pragma once

#include "setup/line_packets.h"

namespace line {

template <VertexFormat P, LineColour C>
void drawStrip(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    const uint32_t n = static_cast<uint32_t>(count);
    const LineCallState s = readLineCallState<P>(ctx);
    const uint32_t restart = takeStippleRestart(ctx);
    SetupCall<P> call(ctx, (n + 1) * P.vertexWords() + 2 * n + lineColourWords(C, n));
    PacketWriter& out = call.out;
    if constexpr (C == LineColour::Once)
        putLineColour(out, ctx, s, first[0]);
    if constexpr (C == LineColour::PerSegment)
        putLineColour(out, ctx, s, first[1]);
    putVertex<P>(out, s.packets, lineSlotV0, first[0], first[0].color);
    putVertex<P>(out, s.packets, lineSlotV1, first[1], first[1].color);
    out.put(Reg::SetupDrawLine, s.command | restart);
    for (int32_t k = 2; k <= count; ++k) {
        const VertexRecord& v = first[k];
        if constexpr (C == LineColour::PerSegment)
            putLineColour(out, ctx, s, v);
        // Even records replace V0 and draw back from V1; odd ones replace V1.
        const bool odd = (k & 1) != 0;
        putVertex<P>(out, s.packets, odd ? lineSlotV1 : lineSlotV0, v, v.color);
        out.put(odd ? Reg::SetupDrawLine : Reg::SetupDrawLineBack, s.command);
    }
}

}  // namespace line

// count segments over the count + 1 records from `first`.
template <VertexFormat F>
void __ZIRCAVindoLineStrip(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    if (ctx->pipe.batchColoursVary == 0)
        line::drawStrip<withoutColourWords(F), LineColour::Once>(ctx, first, count);
    else if constexpr (F.flat())
        line::drawStrip<F, LineColour::PerSegment>(ctx, first, count);
    else
        line::drawStrip<F, LineColour::Words>(ctx, first, count);
}
