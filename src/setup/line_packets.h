// What the three line roles of the set-up engine share on top of the polygon packets: a line
// loads its two end points into slots V0 and V1 with the same vertex packets, then draws with a
// draw-line command. Each call sends its colours one of three ways, decided once per call: as
// words in every vertex packet, as one constant colour for the whole call, or as a constant
// colour ahead of each segment (flat lines whose colours differ).
#pragma once

#include "hw/chip_traits.h"
#include "setup/polygon_packets.h"

// Bits of the draw-line command.
namespace LineBit {
inline constexpr uint32_t Base = 0x10002;
inline constexpr uint32_t RestartStipple = 0x4;
}  // namespace LineBit

// The slots a line uses; the draw-line commands draw from V0 to V1 or from V1 to V0.
inline constexpr uint32_t lineSlotV0 = 0, lineSlotV1 = 1;

enum class LineColour : uint8_t {
    Words,       // each vertex packet carries its colour
    Once,        // one constant colour for the call, no colour words
    PerSegment,  // a constant colour ahead of every segment, from its end vertex
};

// The packet form of a member when its call sends a constant colour: the same packets without
// colour words.
constexpr VertexFormat withoutColourWords(VertexFormat f)
{
    return VertexFormat{f.units, ColourForm::Flat, f.fog, f.depth};
}

// The draw value of a member's segments, before the stipple restart and the command bits of the
// line state.
constexpr uint32_t lineCommand(VertexFormat f)
{
    return LineBit::Base | (f.textured() ? DrawBit::Textured : 0) |
           (f.fog == FogForm::Chip ? DrawBit::ChipFog : 0);
}

// What one call reads of the context before it writes.
struct LineCallState {
    SetupCallState packets;
    Reg colourTag;     // lines send a constant colour to 0xFD on the newer core only
    uint32_t command;  // the draw value with the line state's command bits
};

template <VertexFormat P>
LineCallState readLineCallState(const GLContextRecord* ctx)
{
    LineCallState s{readCallState<P>(ctx), Reg::RectangleColor, 0};
    if (isNewerCore(ctx->life.chipType))
        s.colourTag = Reg::ConstantColor;
    s.command = ctx->pipe.primitiveCommandBits | lineCommand(P);
    return s;
}

// The constant colour of a vertex. It always goes through the RGBA packer, in colour-index mode
// too, where the index is the first of the four floats.
inline void putLineColour(PacketWriter& out, GLContextRecord* ctx, const LineCallState& s,
                          const VertexRecord& v)
{
    const float* c = v.color;
    out.put(s.colourTag, ctx->procs.packColorProc(c[0], c[1], c[2], c[3]));
}

// The restart bit for the first segment of a segment or strip call: taken from the register
// shadow's one-shot request, which is then cleared. Nothing is sent for the request itself.
inline uint32_t takeStippleRestart(GLContextRecord* ctx)
{
    uint32_t& request = ctx->shadow.registerShadow->stippleRestart;
    if ((request & LineBit::RestartStipple) == 0)
        return 0;
    request &= ~LineBit::RestartStipple;
    return LineBit::RestartStipple;
}

// Constant-colour words of a call: once, or once per segment.
constexpr uint32_t lineColourWords(LineColour c, uint32_t segments)
{
    return c == LineColour::Once ? 2 : c == LineColour::PerSegment ? 2 * segments : 0;
}
