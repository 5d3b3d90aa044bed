// The GL_LINES role: a run of independent lines over consecutive record pairs, each pair loaded
// into V0 and V1 and drawn from V0 to V1. Every line restarts the stipple. When the batch's
// colours cannot differ the run sends one constant colour, from its first record, whatever the
// member's colour form; otherwise flat lines take the colour of their second record, the
// provoking vertex of an independent line.
#pragma once

#include "setup/line_packets.h"

namespace line {

template <VertexFormat P, LineColour C>
void drawLines(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    const uint32_t n = static_cast<uint32_t>(count);
    constexpr uint32_t wordsPerLine = 2 * P.vertexWords() + 2;
    const LineCallState s = readLineCallState<P>(ctx);
    const uint32_t command = s.command | LineBit::RestartStipple;
    SetupCall<P> call(ctx, wordsPerLine * n + lineColourWords(C, n));
    PacketWriter& out = call.out;
    if constexpr (C == LineColour::Once)
        putLineColour(out, ctx, s, *first);
    for (VertexRecord* a = first; a != first + 2 * count; a += 2) {
        if constexpr (C == LineColour::PerSegment)
            putLineColour(out, ctx, s, a[1]);
        putVertex<P>(out, s.packets, lineSlotV0, a[0], a[0].color);
        putVertex<P>(out, s.packets, lineSlotV1, a[1], a[1].color);
        out.put(Reg::SetupDrawLine, command);
    }
}

}  // namespace line

// count lines over the 2 x count records from `first`.
template <VertexFormat F>
void __ZIRCAVindoLines(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    if (ctx->pipe.batchColoursVary == 0)
        line::drawLines<withoutColourWords(F), LineColour::Once>(ctx, first, count);
    else if constexpr (F.flat())
        line::drawLines<F, LineColour::PerSegment>(ctx, first, count);
    else
        line::drawLines<F, LineColour::Words>(ctx, first, count);
}
