// The words of the coprocessor's command stream: the group registers of vertices and attributes,
// the tags of the immediate path, and the in-line reservation every writer of this path uses.
// A group packet lists its data in ascending register order, and the components of a GL vector
// lie in descending order, so every vector travels reversed (z, y, x; a, b, g, r; q, r, t, s).
#pragma once

#include <cstdint>

#include "hw/packet_writer.h"

namespace orbex {

// Group 0x30: normal, colour, texture coordinate and vertex of one vertex.
inline constexpr uint32_t VertexGroup = 0x30;
inline constexpr uint32_t AttributeGroup = 0x31;  // texture coordinates of 3 and 4, raster pos

// Masks of group 0x30 (bit b addresses register 0x300 + b).
inline constexpr uint32_t NormalMask = 0x0007;
inline constexpr uint32_t Color3Mask = 0x0070;
inline constexpr uint32_t Color4Mask = 0x00b8;
inline constexpr uint32_t TexCoord2Mask = 0x0300;
inline constexpr uint32_t Vertex2Mask = 0x3000;
inline constexpr uint32_t Vertex3Mask = 0x5800;
inline constexpr uint32_t Vertex4Mask = 0x9c00;
// Group 0x31: texture coordinates of three and four components.
inline constexpr uint32_t TexCoord4Mask = 0x01e0;

constexpr uint32_t vertexHeader(uint32_t mask) { return groupHeader(VertexGroup, mask); }
constexpr uint32_t attributeHeader(uint32_t mask) { return groupHeader(AttributeGroup, mask); }
static_assert(vertexHeader(Vertex3Mask | NormalMask | Color3Mask) == 0x58778300);
static_assert(vertexHeader(Vertex3Mask | NormalMask | Color4Mask) == 0x58bf8300);
static_assert(attributeHeader(TexCoord4Mask) == 0x01e08310);

// Tags of the immediate path.
enum Tag : uint32_t {
    Begin = 690,  // the primitive command word
    End = 691,    // 0
    EdgeFlag = 692,
    PackedColor3 = 787,  // (b << 16) | (g << 8) | r
    PackedColor4 = 788,  // (a << 24) | (b << 16) | (g << 8) | r
    TexCoord1 = 799,
};

// The primitive command word of tag 690, before the workaround that clears bit 16.
inline constexpr uint32_t BeginCommandBits = 0x16103;
inline constexpr uint32_t BeginCatiaClearedBit = 0x10000;
constexpr uint32_t beginCommand(uint32_t mode, uint32_t extraBits)
{
    return extraBits | ((mode + 1) << 28) | BeginCommandBits;
}

// Bits of pendingAttributeBits.
inline constexpr uint32_t PendingNormal = 0x1;
inline constexpr uint32_t PendingColor3 = 0x2;
inline constexpr uint32_t PendingColor4 = 0x4;
inline constexpr uint32_t PendingColors = PendingColor3 | PendingColor4;
inline constexpr uint32_t PendingAny = PendingNormal | PendingColors;
inline constexpr uint32_t DeferralAllowed = 0x10;

// The run kind of vertex data, for the securing reservation of the vertex calls.
inline constexpr uint32_t DataRunKind = 999;

// Writes a vector's components in reverse, as the group packet wants them.
inline void putReversed(PacketWriter& out, const float* v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        out.putFloat(v[i]);
}

}  // namespace orbex

// The in-line reservation: counts the words and submits first when they reach the flush
// threshold; the writer starts at the write pointer as it stands afterwards.
inline PacketWriter reserveOrbex(GLContextRecord* ctx, uint32_t words)
{
    return reserveInline(ctx, words);
}

// A run of variable length: secures room for the most it may write, and counts what it did
// write when it goes. A packet so secured never spans two sub-buffers.
class OrbexRun {
public:
    OrbexRun(GLContextRecord* ctx, uint32_t mostWords) : ctx_(ctx)
    {
        ctx->dma.dmaBeginRun(ctx, mostWords, orbex::DataRunKind);
        start_ = ctx->dma.dmaWritePointer;
        cursor_ = start_;
#ifndef NDEBUG
        end_ = start_ + mostWords;
#endif
    }
    OrbexRun(const OrbexRun&) = delete;
    OrbexRun& operator=(const OrbexRun&) = delete;
    ~OrbexRun()
    {
        ctx_->dma.dmaWritePointer = cursor_;
        ctx_->dma.dmaWordsUsed += static_cast<uint32_t>(cursor_ - start_);
    }
    void put(uint32_t word)
    {
#ifndef NDEBUG
        if (cursor_ >= end_)
            __builtin_trap();
#endif
        *cursor_++ = word;
    }
    void putFloat(float value) { put(std::bit_cast<uint32_t>(value)); }
    void putReversed(const float* v, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            putFloat(v[i]);
    }

private:
    GLContextRecord* ctx_;
    uint32_t* start_;
    uint32_t* cursor_;
#ifndef NDEBUG
    uint32_t* end_;
#endif
};
