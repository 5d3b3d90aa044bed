// The single-triangle role: the road of a triangle drawn on its own (a clipped piece, a quad
// half, a triangle of the pipeline's own render procedures). Its flat colour comes from the
// provoking vertex the caller names, which need not be one of the three; the members with
// texture unit 1 send the levels of detail the caller left in the triangle's set-up.
#pragma once

#include "setup/polygon_packets.h"

// The level-of-detail words a member can send: unit 0's only with both units on (a T0 member
// never gets a level of its own), unit 1's whenever unit 1 is on.
template <VertexFormat F>
constexpr uint32_t lodBitsSent()
{
    return (F.units == TextureUnits::T01 ? 1u : 0u) | (F.unit1() ? 2u : 0u);
}

// One triangle, the three records in slot order, whatever their orientation.
template <VertexFormat F>
void __ZIRCAVindoTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c,
                          TriangleSetup* setup)
{
    constexpr uint32_t fixedWords = 3 * F.vertexWords() + F.flatColourWords() + 2;
    const uint32_t command = drawCommand<F>(ctx);
    const SetupCallState state = readCallState<F>(ctx);
    const float* flat = F.flat() ? ctx->pipe.provokingVertex->color : nullptr;
    uint32_t lods = 0;
    if constexpr (lodBitsSent<F>() != 0)
        lods = setup->lodFlags & lodBitsSent<F>();
    SetupCall<F> call(ctx, fixedWords + 2 * static_cast<uint32_t>(__builtin_popcount(lods)));
    putVertex<F>(call.out, state, 0, *a, packetColour<F>(*a, flat));
    putVertex<F>(call.out, state, 1, *b, packetColour<F>(*b, flat));
    putVertex<F>(call.out, state, 2, *c, packetColour<F>(*c, flat));
    // The levels go to the registers without touching their shadow copies.
    if (lods & 1)
        call.out.put(Reg::Opaque122, setup->lod0 << 8);
    if (lods & 2)
        call.out.put(Reg::Opaque137, setup->lod1 << 8);
    putFlatColour<F>(call.out, ctx, state, flat);
    call.out.put(Reg::SetupDrawTriangle, command);
}

// The flat, fog-free, untextured RGBA member for boards that must not fast-fill: the colour goes
// through a colour register and the command carries no fast-fill bits, whatever the mode.
void __ZIRCAVindoTriangle_Flat_NoFastFill(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                          VertexRecord* c, TriangleSetup* setup);
