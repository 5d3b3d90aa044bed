// The quad-list role: each quad as two triangles through the three slots. The first triangle is
// the quad's first three vertices; then the fourth goes into V1, and V0 and V2 still hold the
// first and third, so the second triangle costs one vertex and a command (wound backwards in the
// slots, which the chip draws all the same). A flat quad is drawn in its fourth vertex's colour,
// sent once, before the first command; the colour register keeps it for the second.
#pragma once

#include "setup/polygon_packets.h"

// GL_QUADS runs: count records from `first`, four per quad; a remainder of one to three records
// is neither read nor drawn.
template <VertexFormat F>
void __ZIRCAVindoQuads(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    constexpr uint32_t wordsPerQuad = 4 * F.vertexWords() + F.flatColourWords() + 2 * 2;
    const int32_t quads = count >> 2;
    const uint32_t command = drawCommand<F>(ctx);
    const SetupCallState state = readCallState<F>(ctx);
    SetupCall<F> call(ctx, wordsPerQuad * static_cast<uint32_t>(quads));
    for (VertexRecord* a = first; a != first + 4 * quads; a += 4) {
        const float* flat = a[3].color;
        putVertex<F>(call.out, state, 0, a[0], packetColour<F>(a[0], flat));
        putVertex<F>(call.out, state, 1, a[1], packetColour<F>(a[1], flat));
        putVertex<F>(call.out, state, 2, a[2], packetColour<F>(a[2], flat));
        putFlatColour<F>(call.out, ctx, state, flat);
        call.out.put(Reg::SetupDrawTriangle, command);
        putVertex<F>(call.out, state, 1, a[3], packetColour<F>(a[3], flat));
        call.out.put(Reg::SetupDrawTriangle, command);
    }
}
