// What the set-up engine renderers of one state row send for each vertex. A renderer is a
// template over one of these; the mask of its vertex packets, their word counts and the draw
// command follow from it here, so that no member can disagree with another.
#pragma once

#include <bit>
#include <cstdint>

enum class TextureUnits : uint8_t { None, T0, T1, T01 };

enum class ColourForm : uint8_t {
    Smooth,       // R, G, B of each vertex
    SmoothAlpha,  // R, G, B, A of each vertex
    Flat,         // one colour per primitive, through a colour register
    Index,        // the colour index of each vertex, in R
    IndexFlat,    // one packed index per primitive
    // Smaller packets that a strip member hands its call to when its state allows:
    Grey,       // the red of each vertex alone, read by the chip as a grey value
    AlphaOnly,  // only the alpha of each vertex, under a texture that replaces the colour
    NoColour,   // no colour at all, under a texture that replaces colour and alpha
};

enum class FogForm : uint8_t {
    None,
    Chip,  // the fog weight in each vertex packet; the chip blends
    Host,  // the colours blended with the fog colour before they are sent
};

// The mask bits of a vertex-slot packet, in the order of its data words.
namespace SlotBit {
inline constexpr uint32_t S = 0x0001, T = 0x0002, Q = 0x0004;
inline constexpr uint32_t R = 0x0020, G = 0x0040, B = 0x0080, A = 0x0100;
inline constexpr uint32_t F = 0x0200;
inline constexpr uint32_t X = 0x0400, Y = 0x0800, Z = 0x1000;
inline constexpr uint32_t Texture = S | T | Q;
inline constexpr uint32_t Rgb = R | G | B;
inline constexpr uint32_t Rgba = Rgb | A;
}  // namespace SlotBit

// Groups of the vertex slots: the main packet of V0, V1, V2, and the packet of the second
// texture unit of the same slots.
inline constexpr uint32_t slotGroupMain = 0x23;
inline constexpr uint32_t slotGroupUnit1 = 0x20;

// Bits of the draw-triangle command.
namespace DrawBit {
inline constexpr uint32_t Base = 0x10041;
inline constexpr uint32_t Textured = 0x2000;
inline constexpr uint32_t ChipFog = 0x4000;
inline constexpr uint32_t PolygonSmooth = 0x8100;
inline constexpr uint32_t StripParity = 0x80000;
}  // namespace DrawBit

struct VertexFormat {
    TextureUnits units = TextureUnits::None;
    ColourForm colour = ColourForm::Smooth;
    FogForm fog = FogForm::None;
    bool depth = true;  // Z is sent

    constexpr bool unit0() const { return units == TextureUnits::T0 || units == TextureUnits::T01; }
    constexpr bool unit1() const { return units == TextureUnits::T1 || units == TextureUnits::T01; }
    constexpr bool textured() const { return units != TextureUnits::None; }
    constexpr bool flat() const
    {
        return colour == ColourForm::Flat || colour == ColourForm::IndexFlat;
    }
    constexpr bool hostFog() const { return fog == FogForm::Host; }
    // The flat host-fog members blend one colour per vertex and bracket the call with shading
    // words, so that the blended colours are interpolated.
    constexpr bool hostFogBracket() const { return hostFog() && colour == ColourForm::Flat; }

    constexpr uint32_t colourMask() const
    {
        if (hostFog())
            return SlotBit::Rgba;  // blended colour and its own alpha
        switch (colour) {
        case ColourForm::Smooth:
            return SlotBit::Rgb;
        case ColourForm::SmoothAlpha:
            return SlotBit::Rgba;
        case ColourForm::Index:
        case ColourForm::Grey:
            return SlotBit::R;
        case ColourForm::AlphaOnly:
            return SlotBit::A;
        default:
            return 0;
        }
    }
    constexpr uint32_t mask() const
    {
        return SlotBit::X | SlotBit::Y | (depth ? SlotBit::Z : 0) | colourMask() |
               (fog == FogForm::Chip ? SlotBit::F : 0) | (unit0() ? SlotBit::Texture : 0);
    }
    constexpr uint32_t mainWords() const { return 1 + std::popcount(mask()); }
    constexpr uint32_t unit1Words() const { return unit1() ? 4 : 0; }
    constexpr uint32_t vertexWords() const { return mainWords() + unit1Words(); }
    // The constant colour of a flat primitive: a tag and its value. Host fog sends colours in
    // the packets instead.
    constexpr uint32_t flatColourWords() const { return flat() && !hostFog() ? 2 : 0; }
    // Words of a call besides its primitives (not counting the chip type 6 lead-in).
    constexpr uint32_t callWords() const { return hostFogBracket() ? 8 : 0; }

    constexpr uint32_t command() const
    {
        return DrawBit::Base | (textured() ? DrawBit::Textured : 0) |
               (fog == FogForm::Chip ? DrawBit::ChipFog : 0);
    }
    // Only untextured members without chip fog can draw in fast-fill mode.
    constexpr bool fastFillCommand() const { return !textured() && fog != FogForm::Chip; }

    friend constexpr bool operator==(const VertexFormat&, const VertexFormat&) = default;
};

constexpr uint32_t slotHeader(uint32_t group, uint32_t mask)
{
    return (mask << 16) | 0x8000u | (group << 4);
}
