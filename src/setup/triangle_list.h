// The triangle-list role: every triangle of a run loads all three slots from its own three
// records, in their stored order, and takes its flat colour from its third record.
#pragma once

#include "setup/polygon_packets.h"

// GL_TRIANGLES runs: count triangles of three consecutive records from `first`.
template <VertexFormat F>
void __ZIRCAVindoTriangles(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    constexpr uint32_t wordsPerTriangle = 3 * F.vertexWords() + F.flatColourWords() + 2;
    const uint32_t command = drawCommand<F>(ctx);
    const SetupCallState state = readCallState<F>(ctx);
    SetupCall<F> call(ctx, wordsPerTriangle * static_cast<uint32_t>(count));
    for (VertexRecord* a = first; a != first + 3 * count; a += 3) {
        const float* flat = a[2].color;
        putVertex<F>(call.out, state, 0, a[0], packetColour<F>(a[0], flat));
        putVertex<F>(call.out, state, 1, a[1], packetColour<F>(a[1], flat));
        putVertex<F>(call.out, state, 2, a[2], packetColour<F>(a[2], flat));
        putFlatColour<F>(call.out, ctx, state, flat);
        call.out.put(Reg::SetupDrawTriangle, command);
    }
}
