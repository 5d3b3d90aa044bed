// What the host line renderers share: the packet groups and headers of their set-ups, the value
// forms they send beyond those of the triangles, and the choice of the colour register of a line
// of one colour.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "platform/float_convert.h"
#include "raster/triangle_walk.h"

namespace LineGroup {
inline constexpr uint32_t Edge = TriGroup::Edge;
inline constexpr uint32_t Fog = TriGroup::Fog;
inline constexpr uint32_t Colour = TriGroup::Colour;
inline constexpr uint32_t Depth = TriGroup::Depth;
inline constexpr uint32_t Texture0 = 0x07;  // S, T, Q of unit 0: tags 0x70 .. 0x79
inline constexpr uint32_t Texture1 = 0x08;  // S, T, Q of unit 1: tags 0x80 .. 0x88
}  // namespace LineGroup

// The stipple restart request in word 0 of the register shadow.
inline constexpr uint32_t lineStippleRestartRequest = 0x4;

// Render-command bits of lines and antialiased areas.
namespace LineCommand {
inline constexpr uint32_t Stipple = 0x2;
inline constexpr uint32_t StippleRestart = 0x4;
inline constexpr uint32_t Textured = 0x2000;
inline constexpr uint32_t Fog = 0x4000;
inline constexpr uint32_t Antialiased = 0x8140;   // an area walked in quarter sub-scanlines
inline constexpr uint32_t Antialiased8 = 0x8340;  // the same in eighths
}  // namespace LineCommand

inline constexpr uint32_t onePixel = 0x10000;
inline constexpr uint32_t minusOnePixel = 0xFFFF0000u;

// Texture values in 2.30, truncated toward zero; magnitudes of 2 and more saturate.
inline uint32_t textureWord(float v)
{
    return static_cast<uint32_t>(saturateToInt32(double(v) * 1073741824.0));
}

// A depth value or gradient scaled to the depth buffer, as the two words of 32.32.
inline void putDepthScaled(PacketWriter& out, GLContextRecord* ctx, float v)
{
    putDepth(out, v, ctx->life.depthDesc.depthMaxValue);
}

// The register that takes the colour of an aliased line drawn in one colour. The line word of
// validation has the colour unit take such colours only on the chips with the shared core.
inline uint32_t lineColourTag(const GLContextRecord* ctx)
{
    return isV3KXCore(ctx->life.chipType) ? constantColourTag : flatColourTag;
}

// 16.16 positions rounded to whole pixels, halves down.
inline uint32_t roundHalfDown(int32_t v)
{
    return (static_cast<uint32_t>(v) + 0x7FFFu) & 0xFFFF0000u;
}
// The same with halves up.
inline uint32_t roundHalfUp(int32_t v)
{
    return (static_cast<uint32_t>(v) + 0x8000u) & 0xFFFF0000u;
}

inline int32_t signedWord(uint32_t v) { return static_cast<int32_t>(v); }
