// What every host triangle set-up computes before it writes: the value forms of the words it
// sends, the edge walk of a triangle sorted top to bottom (slopes, scanlines, the two halves and
// the distances of their first scanline centres) and the gradients of one interpolated value.
#pragma once

#include <bit>
#include <cstdint>

#include "context/context.h"
#include "hw/packet_writer.h"
#include "pipeline/window_fixed.h"
#include "platform/float_bits.h"
#include "raster/fixed_point.h"

// The packet groups of the edge walk and of the interpolated values.
namespace TriGroup {
inline constexpr uint32_t Edge = 0x00;
inline constexpr uint32_t Fog = 0x0D;
inline constexpr uint32_t Colour = 0x0F;
inline constexpr uint32_t Depth = 0x13;
}  // namespace TriGroup

// Render commands: an area walked with the current state; bit 0x4000 applies fog, and stays set
// with fog off. The host-fog members send their colours already fogged.
inline constexpr uint32_t triangleRender = 0x14041;
inline constexpr uint32_t triangleRenderHostFog = 0x10041;

// The registers of the flat colour and of the shade mode.
inline constexpr uint32_t flatColourTag = 0xFE;
inline constexpr uint32_t constantColourTag = 0xFD;
inline constexpr uint32_t shadeModeTag = 0xFC;
inline constexpr uint32_t shadeModeSmooth = 3;

// Word counts of the lower half's continue packet.
inline constexpr uint32_t continueWords = 4;

// Positions and steps: 16.16, 0 from 32768 up (infinities and NaN too).
inline uint32_t edgeWord(float v) { return static_cast<uint32_t>(windowToFixed(v)); }

// Colours and colour gradients: 1.0 is 2^23, and a word above 0x7F8000 gives up 0x8000 so that
// a full channel stays 0x7F8000. Magnitudes of 256 and more (and NaN) are sent as 0.
inline uint32_t colourWord(float v)
{
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    if (magnitudeBitsOf(v) >= std::bit_cast<uint32_t>(256.0f))
        return 0;
    const uint32_t magnitude = roundedMagnitude<23>(bits);
    // Both forms are worked out and one chosen: the sign of a gradient is as likely one way as
    // the other.
    const uint32_t positive = magnitude > 0x7F8000u ? magnitude - 0x8000u : magnitude;
    return (bits & floatSignBit) != 0 ? 0u - magnitude : positive;
}

inline uint32_t fogWord(float v) { return static_cast<uint32_t>(__ZIRCAFloatToFixed22(v)); }

// A depth value scaled to the depth buffer: integer word, then fraction word.
inline void putDepth(PacketWriter& out, float z, float depthMax)
{
    uint32_t words[2];
    __ZIRCAFloatToFixed32_32(z * depthMax, words);
    out.put(words[0]);
    out.put(words[1]);
}

// The scanline whose centre a 16.16 y reaches first: the smallest n with n + 0.5 >= y.
inline int32_t scanlineOf(int32_t yFixed)
{
    return static_cast<int32_t>((int64_t{yFixed} + 0x7FFF) >> 16);
}

// The edge walk of one triangle, a top, b middle, c bottom.
struct TriangleWalk {
    float kLong, kLower;  // the X-gradient weights, signed by the orientation
    double invLong;       // 1 / long-edge dy
    float longSlope, upperSlope, lowerSlope;
    int32_t sA, sB, sC;
    bool upper, lower;  // the halves that cover a scanline centre
    float dA;           // from a to the first drawn scanline's centre
    float dB;           // from b to scanline sB's centre
};

// The scanlines are those of the 16.16 y values given, the fixed ones or ones formed from floats.
inline TriangleWalk walkTriangle(const VertexRecord* a, const VertexRecord* b,
                                 const TriangleSetup* s, int32_t yA, int32_t yB, int32_t yC)
{
    TriangleWalk w;
    const float upperDX = a->window[0] - b->window[0];
    const float upperDY = a->window[1] - b->window[1];
    const float r = 1.0f / s->area2;
    w.kLong = s->dy02 * r;
    w.kLower = s->dy12 * r;
    if (s->orientation == 0) {
        w.kLong = -w.kLong;
        w.kLower = -w.kLower;
    }
    w.invLong = 1.0 / double(s->dy02);
    w.longSlope = static_cast<float>(double(s->dx02) * w.invLong);
    w.upperSlope = upperDX / upperDY;
    w.lowerSlope = s->dx12 / s->dy12;
    w.sA = scanlineOf(yA);
    w.sB = scanlineOf(yB);
    w.sC = scanlineOf(yC);
    w.upper = upperDY != 0.0f && w.sA != w.sB;
    w.lower = s->dy12 != 0.0f && w.sB != w.sC;
    const float first = static_cast<float>(w.upper ? w.sA : w.sB) + 0.5f;
    w.dA = first - a->window[1];
    w.dB = (static_cast<float>(w.sB) + 0.5f) - b->window[1];
    return w;
}

// One interpolated value: its start at distance d below a along the long edge, its change per
// pixel from the long edge toward the middle vertex's side, and its change per scanline along
// the long edge.
struct Gradient {
    float start, x, along;
};

inline Gradient gradientOf(const TriangleWalk& w, float va, float vb, float vc, float d)
{
    Gradient g;
    const float fromA = va - vc;
    const float fromB = vb - vc;
    const float lowerTerm = fromA * w.kLower;
    const float longTerm = fromB * w.kLong;
    g.x = lowerTerm - longTerm;
    g.along = static_cast<float>(double(fromA) * w.invLong);
    const float travelled = g.along * d;
    g.start = va + travelled;
    return g;
}

// x moved along an edge of the given slope by d scanlines.
inline float edgeAt(float x, float slope, float d)
{
    const float travelled = slope * d;
    return x + travelled;
}

// While validation has the colour unit take flat colours, they go to its register.
inline uint32_t flatColourRegister(const GLContextRecord* ctx)
{
    return ctx->pipe.flatUsesColourUnit ? constantColourTag : flatColourTag;
}

// The edge walk of the first drawn half: from scanline sA along the upper edge, or from sB along
// the lower edge when there is no upper half; the long edge is measured from a or from c.
struct FirstHalf {
    float longX, shortX, shortStep;
    uint32_t startY, count;
};

inline FirstHalf firstHalfOf(const TriangleWalk& w, const VertexRecord* a, const VertexRecord* b,
                             const VertexRecord* c, const TriangleSetup* s)
{
    FirstHalf h;
    h.shortX = w.upper ? edgeAt(a->window[0], w.upperSlope, w.dA)
                       : edgeAt(b->window[0], w.lowerSlope, w.dB);
    h.shortStep = w.upper ? w.upperSlope : w.lowerSlope;
    h.count = uint32_t(w.upper ? w.sB - w.sA : w.sC - w.sB);
    h.longX = w.upper ? edgeAt(a->window[0], w.longSlope, w.dA)
                      : edgeAt(c->window[0], w.longSlope, w.dB + s->dy12);
    h.startY = uint32_t(w.upper ? w.sA : w.sB) << 16;
    return h;
}

// The edge packet of the first drawn half; the reuse form sends only the short edge.
inline void putEdge(PacketWriter& out, const TriangleWalk& w, VertexRecord* const* v,
                    const TriangleSetup* s, bool reuse, uint32_t render)
{
    const FirstHalf h = firstHalfOf(w, v[0], v[1], v[2], s);
    if (reuse) {
        out.put(groupHeader(TriGroup::Edge, 0x0CC));
        out.put(edgeWord(h.shortX));
        out.put(edgeWord(h.shortStep));
        out.put(h.count);
        out.put(render);
        return;
    }
    out.put(groupHeader(TriGroup::Edge, 0x0FF));
    out.put(edgeWord(h.longX));
    out.put(edgeWord(w.longSlope));
    out.put(edgeWord(h.shortX));
    out.put(edgeWord(h.shortStep));
    out.put(h.startY);
    out.put(0x10000u);
    out.put(h.count);
    out.put(render);
}

// The lower half after an upper one: its 4 words join the open run.
inline void putContinue(GLContextRecord* ctx, PacketWriter& out, const TriangleWalk& w,
                        const VertexRecord* b)
{
    ctx->dma.dmaExtendData(ctx, continueWords);
    out.put(groupHeader(TriGroup::Edge, 0x40C));
    out.put(edgeWord(edgeAt(b->window[0], w.lowerSlope, w.dB)));
    out.put(edgeWord(w.lowerSlope));
    out.put(uint32_t(w.sC - w.sB));
}

inline void putDepthPacket(PacketWriter& out, const TriangleWalk& w, VertexRecord* const* v,
                           float depthMax, bool reuse)
{
    const Gradient g = gradientOf(w, v[0]->window[2], v[1]->window[2], v[2]->window[2], w.dA);
    if (reuse) {
        out.put(groupHeader(TriGroup::Depth, 0x300));
        putDepth(out, g.x, depthMax);
        return;
    }
    out.put(groupHeader(TriGroup::Depth, 0xFC0));
    putDepth(out, g.start, depthMax);
    putDepth(out, g.x, depthMax);
    putDepth(out, g.along, depthMax);
}

// The fog packet of the three vertices' fog factors.
inline void putFogPacket(PacketWriter& out, const TriangleWalk& w, const float* fog, bool reuse)
{
    const Gradient g = gradientOf(w, fog[0], fog[1], fog[2], w.dA);
    if (reuse) {
        out.put(groupHeader(TriGroup::Fog, 0x020));
        out.put(fogWord(g.x));
        return;
    }
    out.put(groupHeader(TriGroup::Fog, 0x070));
    out.put(fogWord(g.start));
    out.put(fogWord(g.x));
    out.put(fogWord(g.along));
}
