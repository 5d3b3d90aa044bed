// The polygon and fan roles: triangles that share vertex 0, a polygon's first vertex or a fan's
// centre. Vertex 0 goes into slot V0 once per call; the rim vertices then go into V1 and V2 by
// turns, so that each further triangle costs one vertex packet and a command. The two roles
// differ in their flat colour: a polygon is drawn in vertex 0's colour, sent once per call, a fan
// triangle in the colour of the rim vertex it adds, sent for every triangle.
#pragma once

#include "hw/chip_traits.h"
#include "raster/alpha_test.h"
#include "setup/polygon_packets.h"
#include "setup/triangle_strip.h"

// Where a flat triangle's colour comes from: vertex 0's, sent once per call (polygons); rim 1's,
// sent once per call (a fan whose batch has one colour); the newest rim vertex's, sent for every
// triangle (fans).
enum class FanColour : uint8_t { VertexZero, FirstRim, NewestRim };

namespace fan {

inline constexpr VertexFormat smoothAlpha{TextureUnits::None, ColourForm::SmoothAlpha,
                                          FogForm::None};
inline constexpr VertexFormat flat{TextureUnits::None, ColourForm::Flat, FogForm::None};

// The plainest flat fan without depth: a packet of X and Y alone.
constexpr VertexFormat withoutDepth(VertexFormat f)
{
    f.depth = false;
    return f;
}

// Words of one call for n vertices (not counting the chip type 6 lead-in and the host-fog
// bracket, which the call adds itself).
template <VertexFormat F, FanColour C>
constexpr uint32_t callWords(uint32_t n)
{
    constexpr uint32_t command = 2;
    if constexpr (C == FanColour::NewestRim && F.hostFogBracket()) {
        constexpr uint32_t colourOnly = 1 + 4;
        return 3 * F.mainWords() + command + (n - 3) * (F.mainWords() + 2 * colourOnly + command);
    } else if constexpr (C == FanColour::NewestRim) {
        return n * F.vertexWords() + (n - 2) * (F.flatColourWords() + command);
    } else {
        return n * F.vertexWords() + (n - 2) * command + F.flatColourWords();
    }
}

// Only the plain flat polygon sends its colour straight after vertex 0, before the rim.
template <VertexFormat F, FanColour C>
constexpr bool colourAfterHub()
{
    return C == FanColour::VertexZero && F == flat;
}

// The walk of both roles: vertex 0 and n - 1 rim records from `rim`.
template <VertexFormat F, FanColour C>
void walk(GLContextRecord* ctx, VertexRecord* hub, VertexRecord* rim, int32_t count)
{
    const uint32_t command = drawCommand<F>(ctx);
    const SetupCallState state = readCallState<F>(ctx);
    SetupCall<F> call(ctx, callWords<F, C>(static_cast<uint32_t>(count)));
    PacketWriter& out = call.out;

    const float* flat = C == FanColour::VertexZero ? hub->color : rim[1].color;
    constexpr bool once = C != FanColour::NewestRim;
    putVertex<F>(out, state, 0, *hub, packetColour<F>(*hub, flat));
    if constexpr (colourAfterHub<F, C>())
        putFlatColour<F>(out, ctx, state, flat);
    putVertex<F>(out, state, 1, rim[0], packetColour<F>(rim[0], flat));
    putVertex<F>(out, state, 2, rim[1], packetColour<F>(rim[1], flat));
    if constexpr (!colourAfterHub<F, C>())
        putFlatColour<F>(out, ctx, state, flat);
    out.put(Reg::SetupDrawTriangle, command);

    // Rim 2 goes into V1, rim 3 into V2, and so on; the other rim slot keeps the previous rim.
    uint32_t slot = 1;
    for (VertexRecord* v = rim + 2; v != rim + (count - 1); ++v) {
        if constexpr (once) {
            putVertex<F>(out, state, slot, *v, packetColour<F>(*v, flat));
        } else if constexpr (F.hostFogBracket()) {
            // A new flat colour: the kept slots get it too, blended by the fog of what they hold.
            flat = v->color;
            strip::putKeptColour(out, state, 0, *hub, flat);
            if (slot == 1) {
                putVertex<F>(out, state, 1, *v, flat);
                strip::putKeptColour(out, state, 2, v[-1], flat);
            } else {
                strip::putKeptColour(out, state, 1, v[-1], flat);
                putVertex<F>(out, state, 2, *v, flat);
            }
        } else {
            flat = v->color;
            putVertex<F>(out, state, slot, *v, packetColour<F>(*v, flat));
            putFlatColour<F>(out, ctx, state, flat);
        }
        out.put(Reg::SetupDrawTriangle, command);
        slot ^= 3;
    }
}

}  // namespace fan

// Polygon runs, and in smooth states fan runs: vertex 0, the first rim vertex and the number of
// vertices, vertex 0 included (at least three).
template <VertexFormat F>
void __ZIRCAVindoPolygon(GLContextRecord* ctx, VertexRecord* hub, VertexRecord* rim, int32_t count)
{
    if constexpr (F == fan::smoothAlpha) {
        // A run whose one colour the alpha test rejects is dropped whole on the chips that test
        // alpha late.
        const int32_t chip = ctx->life.chipType;
        if ((chip == ChipVestrane || chip == ChipVestrane2) && ctx->state.enables.alphaTest &&
            !ctx->pipe.batchColoursVary && __glAlphaTestRejects(ctx, hub->color[3]))
            return;
    }
    fan::walk<F, FanColour::VertexZero>(ctx, hub, rim, count);
}

// Flat fan runs: each triangle in the colour of the rim vertex it adds. With one colour for the
// whole batch and no depth test, the plainest member sends that colour once and X, Y alone.
template <VertexFormat F>
void __ZIRCAVindoTriangleFan(GLContextRecord* ctx, VertexRecord* hub, VertexRecord* rim,
                             int32_t count)
{
    static_assert(F.flat(), "smooth fans are the polygon's members");
    if constexpr (F == fan::flat) {
        if (!ctx->pipe.batchColoursVary && !ctx->state.enables.depthTest)
            return fan::walk<fan::withoutDepth(F), FanColour::FirstRim>(ctx, hub, rim, count);
    }
    fan::walk<F, FanColour::NewestRim>(ctx, hub, rim, count);
}
