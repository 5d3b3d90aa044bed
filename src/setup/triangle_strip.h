// The triangle-strip role, which also draws the smooth quad strips (their triangles in vertex
// order are a strip's), and the flat quad strips, which differ only in their colour record. Record k always goes into slot k mod 3: each new record replaces the
// oldest one held, so a further triangle costs one vertex packet and a command. The slots are
// not reordered to keep the winding; the chip draws both. A flat triangle takes the colour of the
// record that completes it, sent again for every triangle even when it has not changed.
#pragma once

#include "hw/chip_traits.h"
#include "setup/polygon_packets.h"

template <VertexFormat F>
void __ZIRCAVindoTriangleStrip(GLContextRecord* ctx, VertexRecord* first, int32_t count);

namespace strip {

inline constexpr VertexFormat smooth{TextureUnits::None, ColourForm::Smooth, FogForm::None};
inline constexpr VertexFormat smoothAlpha{TextureUnits::None, ColourForm::SmoothAlpha,
                                          FogForm::None};
inline constexpr VertexFormat grey{TextureUnits::None, ColourForm::Grey, FogForm::None};
inline constexpr VertexFormat t0Smooth{TextureUnits::T0, ColourForm::Smooth, FogForm::None};
inline constexpr VertexFormat t0SmoothAlpha{TextureUnits::T0, ColourForm::SmoothAlpha,
                                            FogForm::None};
inline constexpr VertexFormat t0NoColour{TextureUnits::T0, ColourForm::NoColour, FogForm::None};
inline constexpr VertexFormat t0AlphaOnly{TextureUnits::T0, ColourForm::AlphaOnly, FogForm::None};

// The colour-format codes under which the chip reads a vertex's red as grey.
inline constexpr uint32_t colourFormatField = 0x3C;
inline constexpr uint32_t greyFormat = 14u << 2;
inline constexpr uint32_t greyFormatNewerCore = 15u << 2;

// Only the two plainest smooth members mark every second triangle of a call.
constexpr bool alternates(VertexFormat f) { return f == smooth || f == smoothAlpha; }

// The flat host-fog member re-sends the colour of the two slots a triangle keeps.
constexpr bool resendsKeptSlots(VertexFormat f) { return f.hostFogBracket(); }

// Words of one call for n records (not counting the chip type 6 lead-in and the host-fog
// bracket, which the call adds itself).
template <VertexFormat F>
constexpr uint32_t callWords(uint32_t n)
{
    constexpr uint32_t command = 2;
    if constexpr (resendsKeptSlots(F)) {
        constexpr uint32_t colourOnly = 1 + 4;
        return 3 * F.mainWords() + command + (n - 3) * (F.mainWords() + 2 * colourOnly + command);
    } else {
        constexpr uint32_t perTriangle = F.flatColourWords() + command;
        constexpr uint32_t switchWords = F.colour == ColourForm::Grey ? 4 : 0;
        return n * F.vertexWords() + (n - 2) * perTriangle + switchWords;
    }
}

// Grey lighting lets the Smooth member send one colour word per vertex, but only when every
// record of the run is really grey: vertices lit before a change of material inside the
// primitive may still carry colour.
inline bool runIsGrey(const GLContextRecord* ctx, const VertexRecord* first, int32_t count)
{
    if (!ctx->state.enables.lighting || !ctx->state.lighting.greyLighting || ctx->life.redBits != 8)
        return false;
    for (const VertexRecord* v = first; v != first + count; ++v)
        if (!(v->color[0] == v->color[1] && v->color[1] == v->color[2]))
            return false;
    return true;
}

// The packet of a slot that keeps its position: only the colour, blended by the fog weight of
// the record the slot holds.
inline void putKeptColour(PacketWriter& out, const SetupCallState& s, uint32_t slot,
                          const VertexRecord& held, const float* colour)
{
    out.put(slotHeader(slotGroupMain + slot, SlotBit::Rgba));
    const float f = clampFogWeight(held.fog);
    for (int32_t k = 0; k < 3; ++k)
        out.putFloat(hostFogBlend(f, colour[k], s.fogColour[k]));
    out.putFloat(colour[3]);
}

}  // namespace strip

// Which record gives a flat triangle its colour: the triangle strip's the record that completes
// it, the quad strip's the last record of the triangle's quad.
enum class StripColour : uint8_t { CompletingRecord, QuadsLastRecord };

namespace strip {

// The walk of both strip roles over count records from `first` (at least three). In a quad
// strip quad j is buffer records 2j .. 2j + 3, so the colour record of the triangle that buffer
// record r completes is r | 1: found from the pointer's place in the vertex buffer, so that a run
// that begins inside a quad needs nothing of the triangles before it.
template <VertexFormat F, StripColour C>
void walk(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    [[maybe_unused]] VertexRecord* const buffer = ctx->pipe.vertexBuffer;
    auto colourOf = [=](VertexRecord* completing) -> const float* {
        if constexpr (C == StripColour::QuadsLastRecord)
            return buffer[(completing - buffer) | 1].color;
        else
            return completing->color;
    };

    uint32_t command = drawCommand<F>(ctx);
    const SetupCallState state = readCallState<F>(ctx);
    SetupCall<F> call(ctx, callWords<F>(static_cast<uint32_t>(count)));
    PacketWriter& out = call.out;
    [[maybe_unused]] RegisterShadow* shadow = ctx->shadow.registerShadow;
    [[maybe_unused]] uint32_t keptFormat = 0;
    if constexpr (F.colour == ColourForm::Grey) {
        keptFormat = shadow->colorFormat;
        const uint32_t code = isNewerCore(ctx->life.chipType) ? greyFormatNewerCore : greyFormat;
        shadow->colorFormat = (keptFormat & ~colourFormatField) | code;
        out.put(Reg::ColorFormat, shadow->colorFormat);
    }

    const float* flat = colourOf(first + 2);
    putVertex<F>(out, state, 0, first[0], packetColour<F>(first[0], flat));
    putVertex<F>(out, state, 1, first[1], packetColour<F>(first[1], flat));
    putVertex<F>(out, state, 2, first[2], packetColour<F>(first[2], flat));
    putFlatColour<F>(out, ctx, state, flat);
    out.put(Reg::SetupDrawTriangle, command);

    uint32_t slot = 0;
    for (VertexRecord* v = first + 3; v != first + count; ++v) {
        if constexpr (alternates(F))
            command ^= DrawBit::StripParity;
        flat = colourOf(v);
        if constexpr (resendsKeptSlots(F)) {
            // Slot s holds record v - ((slot - s) mod 3) after this load.
            for (uint32_t s = 0; s < 3; ++s) {
                if (s == slot)
                    putVertex<F>(out, state, s, *v, flat);
                else
                    putKeptColour(out, state, s, v[-static_cast<int32_t>((slot + 3 - s) % 3)],
                                  flat);
            }
        } else {
            putVertex<F>(out, state, slot, *v, packetColour<F>(*v, flat));
            putFlatColour<F>(out, ctx, state, flat);
        }
        out.put(Reg::SetupDrawTriangle, command);
        slot = slot == 2 ? 0 : slot + 1;
    }

    if constexpr (F.colour == ColourForm::Grey) {
        shadow->colorFormat = keptFormat;
        out.put(Reg::ColorFormat, keptFormat);
    }
}

}  // namespace strip

// A run of count records from `first` (at least three): count - 2 triangles.
template <VertexFormat F>
void __ZIRCAVindoTriangleStrip(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    if constexpr (F == strip::smooth) {
        if (strip::runIsGrey(ctx, first, count))
            return __ZIRCAVindoTriangleStrip<strip::grey>(ctx, first, count);
    } else if constexpr (F == strip::t0Smooth) {
        if (ctx->pipe.textureReplacesColour)
            return __ZIRCAVindoTriangleStrip<strip::t0NoColour>(ctx, first, count);
    } else if constexpr (F == strip::t0SmoothAlpha) {
        if (ctx->pipe.textureReplacesColour)
            return __ZIRCAVindoTriangleStrip<strip::t0AlphaOnly>(ctx, first, count);
    }
    strip::walk<F, StripColour::CompletingRecord>(ctx, first, count);
}

// The flat quad strips: the strip's walk, with both triangles of a quad in the colour of the
// quad's last record. The first record must lie in the vertex buffer, and so must the colour
// record of the run's last triangle (the record after the run when it ends inside a quad). The
// smooth quad strips are the triangle strip's members.
template <VertexFormat F>
void __ZIRCAVindoQuadStrip(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    static_assert(F.flat(), "only flat quad strips colour by the quad");
    strip::walk<F, StripColour::QuadsLastRecord>(ctx, first, count);
}
