// The words every set-up engine polygon renderer shares: the one reservation of a call with its
// chip type 6 lead-in and the flat host-fog bracket, the vertex-slot packets of a vertex, the
// texture-coordinate forms of the chip types, the constant colour of a flat primitive and the
// draw-triangle command. The role renderers only walk their vertices through these.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "hw/packet_writer.h"
#include "hw/pixel_formats.h"
#include "hw/registers.h"
#include "raster/host_fog.h"
#include "setup/vertex_format.h"
#include "texture/texture_state.h"

// The set-up engine mode word's smooth-shading bit, and the shading register's smooth value.
inline constexpr uint32_t setupModeSmooth = 0x40;
inline constexpr uint32_t shadingSmooth = 3;

// How a chip takes texture coordinates: as given (with 1 / w while the batch is not affine),
// scaled to 2048-texel units (chip types 4 and 7), or divided by q with the weight in Q (12).
enum class TextureCoordForm : uint8_t { Plain, Scaled, Divided };

// What a call reads of the context once, before its loop.
struct SetupCallState {
    TextureCoordForm texForm;
    bool affine;
    float scaleS[2], scaleT[2];
    Reg colourTag;      // where a flat colour goes when not in fast-fill form
    uint32_t fastFill;  // 8 in fast-fill mode, else 0
    float fogColour[3];
};

template <VertexFormat F>
SetupCallState readCallState(const GLContextRecord* ctx)
{
    SetupCallState s{};
    const int32_t chip = ctx->life.chipType;
    if constexpr (F.textured()) {
        s.texForm = chip == ChipVestrane4                             ? TextureCoordForm::Divided
                    : (chip == ChipVestrane || chip == ChipVestrane2) ? TextureCoordForm::Scaled
                                                                      : TextureCoordForm::Plain;
        s.affine = ctx->pipe.compositeIsAffine != 0;
        if (s.texForm == TextureCoordForm::Scaled) {
            for (int32_t unit = 0; unit < 2; ++unit) {
                const TexCoordScale scale = __glUnitTexCoordScale(ctx, unit);
                s.scaleS[unit] = scale.s;
                s.scaleT[unit] = scale.t;
            }
        }
    }
    if constexpr (F.flat()) {
        s.colourTag = ctx->pipe.flatUsesColourUnit ? Reg::ConstantColor : Reg::RectangleColor;
        if constexpr (F.colour == ColourForm::Flat)
            s.fastFill = ctx->pipe.fastFillMode;
    }
    if constexpr (F.hostFog()) {
        for (int32_t k = 0; k < 3; ++k)
            s.fogColour[k] = ctx->state.fogState.color[k];
    }
    return s;
}

// The draw-triangle command of a call.
template <VertexFormat F>
uint32_t drawCommand(const GLContextRecord* ctx)
{
    uint32_t command = F.command();
    if (ctx->state.enables.polygonSmooth)
        command |= DrawBit::PolygonSmooth;
    if constexpr (F.fastFillCommand())
        command |= ctx->pipe.fastFillMode;
    return command;
}

// The one reservation of a call, for the words its primitives need; the fixed words of the call
// (the chip type 6 lead-in, the flat host-fog bracket) are added and written here. The closing
// words of the bracket go out when the call ends, before the write pointer is stored back.
template <VertexFormat F>
class SetupCall {
public:
    SetupCall(GLContextRecord* ctx, uint32_t primitiveWords)
        : ctx_(ctx), out(reserveData(ctx, primitiveWords + F.callWords() + leadInWords(ctx)))
    {
        if (ctx->life.chipType == ChipK3)
            out.put(Reg::Opaque392, 0u);
        if constexpr (F.hostFogBracket()) {
            RegisterShadow* shadow = ctx->shadow.registerShadow;
            out.put(Reg::Shading, shadingSmooth);
            shadow->setupEngineMode |= setupModeSmooth;
            out.put(Reg::SetupEngineMode, shadow->setupEngineMode);
        }
    }
    ~SetupCall()
    {
        if constexpr (F.hostFogBracket()) {
            RegisterShadow* shadow = ctx_->shadow.registerShadow;
            out.put(Reg::Shading, shadow->shading);
            shadow->setupEngineMode &= ~setupModeSmooth;
            out.put(Reg::SetupEngineMode, shadow->setupEngineMode);
        }
    }
    SetupCall(const SetupCall&) = delete;
    SetupCall& operator=(const SetupCall&) = delete;

    static uint32_t leadInWords(const GLContextRecord* ctx)
    {
        return ctx->life.chipType == ChipK3 ? 2 : 0;
    }

private:
    GLContextRecord* ctx_;

public:
    PacketWriter out;
};

// S, T, Q of one unit. Each product is rounded to float as it is formed, left to right, so that
// every build sends the same words; q = 0 on chip type 12 gives an infinity or a NaN, which the
// chip takes as it comes.
inline void putTextureCoords(PacketWriter& out, const SetupCallState& s, int32_t unit,
                             const VertexRecord& v)
{
    const float* c = v.texCoord[unit];
    const float sc = c[0], tc = c[1], qc = c[3], k = v.invW;
    switch (s.texForm) {
    case TextureCoordForm::Divided:
        if (qc == 1.0f) {
            out.putFloat(sc);
            out.putFloat(tc);
            out.putFloat(k);
        } else {
            out.putFloat(sc / qc);
            out.putFloat(tc / qc);
            out.putFloat(qc * k);
        }
        break;
    case TextureCoordForm::Scaled:
        if (s.affine) {
            out.putFloat(sc * s.scaleS[unit]);
            out.putFloat(tc * s.scaleT[unit]);
            out.putFloat(qc);
        } else {
            out.putFloat(s.scaleS[unit] * sc * k);
            out.putFloat(s.scaleT[unit] * tc * k);
            out.putFloat(qc * k);
        }
        break;
    case TextureCoordForm::Plain:
        if (s.affine) {
            out.putFloat(sc);
            out.putFloat(tc);
            out.putFloat(qc);
        } else {
            out.putFloat(sc * k);
            out.putFloat(tc * k);
            out.putFloat(qc * k);
        }
        break;
    }
}

// The packets of one vertex into slot 0, 1 or 2: the second unit's packet first, then the main
// packet. `colour` is the colour the packet carries or blends: the vertex's own, or in the flat
// host-fog members the provoking vertex's.
template <VertexFormat F>
void putVertex(PacketWriter& out, const SetupCallState& s, uint32_t slot, const VertexRecord& v,
               const float* colour)
{
    if constexpr (F.unit1()) {
        out.put(slotHeader(slotGroupUnit1 + slot, SlotBit::Texture));
        putTextureCoords(out, s, 1, v);
    }
    out.put(slotHeader(slotGroupMain + slot, F.mask()));
    if constexpr (F.unit0())
        putTextureCoords(out, s, 0, v);
    if constexpr (F.hostFog()) {
        const float f = clampFogWeight(v.fog);
        for (int32_t k = 0; k < 3; ++k)
            out.putFloat(hostFogBlend(f, colour[k], s.fogColour[k]));
        out.putFloat(colour[3]);
    } else if constexpr (F.colour == ColourForm::Smooth) {
        for (int32_t k = 0; k < 3; ++k)
            out.putFloat(colour[k]);
    } else if constexpr (F.colour == ColourForm::SmoothAlpha) {
        for (int32_t k = 0; k < 4; ++k)
            out.putFloat(colour[k]);
    } else if constexpr (F.colour == ColourForm::Index || F.colour == ColourForm::Grey) {
        out.putFloat(colour[0]);
    } else if constexpr (F.colour == ColourForm::AlphaOnly) {
        out.putFloat(colour[3]);
    }
    if constexpr (F.fog == FogForm::Chip)
        out.putFloat(v.fog);
    out.putFloat(v.window[0]);
    out.putFloat(v.window[1]);
    if constexpr (F.depth)
        out.putFloat(v.window[2]);
}

// The constant colour of a flat primitive (not in the host-fog members, whose packets carry it).
template <VertexFormat F>
void putFlatColour(PacketWriter& out, GLContextRecord* ctx, const SetupCallState& s,
                   const float* colour)
{
    if constexpr (F.colour == ColourForm::IndexFlat) {
        out.put(s.colourTag, ctx->procs.packIndexProc(colour[0]));
    } else if constexpr (F.colour == ColourForm::Flat && !F.hostFog()) {
        const uint32_t word = ctx->procs.packColorProc(colour[0], colour[1], colour[2], colour[3]);
        if (s.fastFill != 0)
            out.put(Reg::FillWord, static_cast<uint32_t>(__ZIRCAPackColorWord(ctx, word)));
        else
            out.put(s.colourTag, word);
    }
}

// The colour a vertex packet is built from: the vertex's own, or the primitive's flat colour.
template <VertexFormat F>
const float* packetColour(const VertexRecord& v, const float* flat)
{
    if constexpr (F.flat())
        return flat;
    else
        return v.color;
}
