// The host triangle set-ups that read their state per triangle: the general member of the rarer
// untextured states and the textured members of every chip type. One core serves them all; it is
// a template over the form of the texture values and over where the edge walk goes: into edge
// packets, or into a block that the kernel driver finishes the triangle from. What differs beyond
// that stays in the member's row: scanlines from the fixed or the float y, the long edge's
// reciprocal in single or double precision, and fog factors stored or recomputed.
#include <algorithm>

#include "gl/enums.h"
#include "raster/line_forms.h"
#include "raster/triangle_setup.h"
#include "raster/triangle_walk.h"
#include "texture/texture_state.h"

namespace {

// The texture values a member sends: none; homogeneous coordinates brought into -1 .. 1 by one
// common factor, in 2.30; texels with a 2.30 weight, perspective-correct; texels interpolated in
// window space; the homogeneous coordinates as floats, unscaled.
enum class TexForm : uint8_t { None, Normalised, PerspectiveTexels, AffineTexels, RawFloats };
// Where the edge walk goes.
enum class Sink : uint8_t { EdgePackets, KernelBlock };

struct RuntimeTriangle {
    TexForm tex;
    Sink sink;
    bool fixedScanlines;  // scanlines from the fixed y, else from the 16.16 form of the float y
    bool singleInvLong;   // 1 / long-edge dy held in single precision
    bool fogRecomputed;   // fog factors from the fog procedure, clamped for linear fog

    constexpr uint32_t textureWords() const
    {
        switch (tex) {
        case TexForm::Normalised:
        case TexForm::PerspectiveTexels:
            return 10;
        case TexForm::AffineTexels:
            return 7;
        default:
            return 0;
        }
    }
    constexpr bool textured() const { return tex != TexForm::None; }
    // Largest first half: smooth RGBA colour, depth, fog, texture, edge.
    constexpr uint32_t largestHalf() const { return 13 + 7 + 4 + textureWords() + 9; }
    // The words asked of the run check: a textured member with no upper half needs no room for
    // the continuation; the general member always asks for the whole.
    constexpr uint32_t beginWords(bool upper) const
    {
        return largestHalf() + (upper || !textured() ? continueWords : 0);
    }
    constexpr uint32_t render() const
    {
        return textured() ? triangleRenderTextured : triangleRender;
    }

    static constexpr uint32_t triangleRenderTextured = 0x16041;
};

constexpr RuntimeTriangle General{TexForm::None, Sink::EdgePackets, false, false, false};
constexpr RuntimeTriangle Textured{TexForm::Normalised, Sink::EdgePackets, false, false, true};
constexpr RuntimeTriangle TexturedFilterK2{TexForm::Normalised, Sink::KernelBlock, false, false,
                                           true};
constexpr RuntimeTriangle TexturedK1{TexForm::RawFloats, Sink::KernelBlock, true, true, false};
constexpr RuntimeTriangle TexturedPersp{TexForm::PerspectiveTexels, Sink::EdgePackets, false, false,
                                        true};
constexpr RuntimeTriangle TexturedAffine{TexForm::AffineTexels, Sink::EdgePackets, false, false,
                                         true};

static_assert(General.beginWords(true) == 37 && General.beginWords(false) == 37);
static_assert(Textured.beginWords(true) == 47 && Textured.beginWords(false) == 43);
static_assert(TexturedPersp.beginWords(true) == 47 && TexturedPersp.beginWords(false) == 43);
static_assert(TexturedAffine.beginWords(true) == 44 && TexturedAffine.beginWords(false) == 40);

// The texture-gradient group: S, T, Q start, X gradient and long-edge gradient in registers
// 1 .. 9. Its headers carry the first register's tag in the low bits, where other group headers
// have the group's base; the rasteriser ignores those bits.
inline constexpr uint32_t textureGroup = 0x07;
inline constexpr uint32_t textureHeaderSTQ = groupHeader(textureGroup, 0x3FE) | 1;
inline constexpr uint32_t textureHeaderST = groupHeader(textureGroup, 0x07E) | 1;
static_assert(textureHeaderSTQ == 0x03FE8071u && textureHeaderST == 0x007E8071u);

// The block a kernel-finished triangle hands over, after its register packets.
inline constexpr uint32_t kernelBlockWords = 25;
// The register words after which the kernel driver continues with a lower half.
inline constexpr uint32_t kernelContinueWords = 3;

// The colour, depth and fog choices of one triangle, read from the state.
struct TriangleState {
    bool index, smooth, depth, fog;
    constexpr uint32_t colourWords() const { return !smooth ? 2 : index ? 4 : 13; }
};

// The texture values of the three vertices, coordinate k of vertex i.
struct TexVertexValues {
    float v[3][3];  // S, T, Q
};

double largestMagnitude(const TexVertexValues& t)
{
    float m = 0.0f;
    for (const auto& coordinate : t.v)
        for (float x : coordinate)
            m = std::max(m, x < 0.0f ? -x : x);
    return m;
}

// The unit whose texture the value chips draw with: their only one, the active unit.
int32_t activeUnit(const GLContextRecord* ctx)
{
    const TextureUnitEnables* active = ctx->state.activeTextureEnables;
    return active == &ctx->state.enables.textureUnits[1] ? 1 : 0;
}

template <RuntimeTriangle T>
TexVertexValues textureValues(GLContextRecord* ctx, VertexRecord* const* v)
{
    TexVertexValues t{};
    if constexpr (T.tex == TexForm::AffineTexels) {
        // The level's size in texels: its scale factor is that size over 2048, exact in float.
        const TexCoordScale scale = __glUnitTexCoordScale(ctx, activeUnit(ctx));
        const float width = scale.s * 2048.0f, height = scale.t * 2048.0f;
        for (int i = 0; i < 3; ++i) {
            t.v[0][i] = v[i]->texCoord[0][0] * width;
            t.v[1][i] = v[i]->texCoord[0][1] * height;
        }
        return t;
    } else if constexpr (T.tex == TexForm::PerspectiveTexels) {
        const TexCoordScale scale = __glUnitTexCoordScale(ctx, activeUnit(ctx));
        for (int i = 0; i < 3; ++i) {
            const float* tc = v[i]->texCoord[0];
            const float invW = v[i]->invW;
            t.v[0][i] = tc[0] * invW * scale.s;
            t.v[1][i] = tc[1] * invW * scale.t;
            t.v[2][i] = tc[3] * invW;
        }
        // Q at most 1 and S, T at most 2048 in magnitude; S/Q and T/Q stay the texel position.
        const double m = largestMagnitude(t);
        const bool scaled = m != 0.0 && m != 1.0;
        const double k = scaled ? 1.0 / m : 1.0;
        const double texels = k * 2048.0;
        for (int i = 0; i < 3; ++i) {
            t.v[0][i] = static_cast<float>(t.v[0][i] * texels);
            t.v[1][i] = static_cast<float>(t.v[1][i] * texels);
            if (scaled)
                t.v[2][i] = static_cast<float>(t.v[2][i] * k);
        }
        return t;
    } else {
        for (int i = 0; i < 3; ++i) {
            const float* tc = v[i]->texCoord[0];
            const float invW = v[i]->invW;
            t.v[0][i] = tc[0] * invW;
            t.v[1][i] = tc[1] * invW;
            t.v[2][i] = tc[3] * invW;
        }
        if constexpr (T.tex == TexForm::Normalised) {
            // One common factor keeps S/Q and T/Q and brings every value into -1 .. 1.
            const double m = largestMagnitude(t);
            if (m != 0.0 && m != 1.0) {
                const double k = 1.0 / m;
                for (auto& coordinate : t.v)
                    for (float& x : coordinate)
                        x = static_cast<float>(x * k);
            }
        }
        return t;
    }
}

template <RuntimeTriangle T>
void putColourPacket(PacketWriter& out, GLContextRecord* ctx, const TriangleWalk& w,
                     VertexRecord* const* v, const TriangleState& st)
{
    if (!st.smooth) {
        const float* colour = ctx->pipe.provokingVertex->color;
        out.put(flatColourRegister(ctx),
                st.index ? ctx->procs.packIndexProc(colour[0])
                         : ctx->procs.packColorProc(colour[0], colour[1], colour[2], colour[3]));
        return;
    }
    // An index is interpolated in the red registers.
    const uint32_t channels = st.index ? 1 : 4;
    out.put(groupHeader(TriGroup::Colour, st.index ? 0x007 : 0xFFF));
    for (uint32_t k = 0; k < channels; ++k) {
        const Gradient g = gradientOf(w, v[0]->color[k], v[1]->color[k], v[2]->color[k], w.dA);
        out.put(colourWord(g.start));
        out.put(colourWord(g.x));
        out.put(colourWord(g.along));
    }
}

template <RuntimeTriangle T>
void putTexturePacket(PacketWriter& out, const Gradient* g)
{
    if constexpr (T.tex == TexForm::Normalised) {
        out.put(textureHeaderSTQ);
        for (int k = 0; k < 3; ++k) {
            out.put(textureWord(g[k].start));
            out.put(textureWord(g[k].x));
            out.put(textureWord(g[k].along));
        }
    } else if constexpr (T.tex == TexForm::PerspectiveTexels || T.tex == TexForm::AffineTexels) {
        constexpr bool withQ = T.tex == TexForm::PerspectiveTexels;
        out.put(withQ ? textureHeaderSTQ : textureHeaderST);
        for (int k = 0; k < 2; ++k) {
            out.put(static_cast<uint32_t>(__ZIRCAFloatToFixed20(g[k].start)));
            out.put(static_cast<uint32_t>(__ZIRCAFloatToFixed20(g[k].x)));
            out.put(static_cast<uint32_t>(__ZIRCAFloatToFixed20(g[k].along)));
        }
        if constexpr (withQ) {
            out.put(textureWord(g[2].start));
            out.put(textureWord(g[2].x));
            out.put(textureWord(g[2].along));
        }
    }
}

// The kernel block: the first half's edge walk, the render command, register 0x14 as the shadow
// holds it, the texture values as floats with their Y gradients, and the lower half to continue
// with, if any.
template <RuntimeTriangle T>
void putKernelBlock(PacketWriter& out, GLContextRecord* ctx, const TriangleWalk& w,
                    VertexRecord* const* v, const TriangleSetup* s, const Gradient* g,
                    const TexVertexValues& tv)
{
    const FirstHalf h = firstHalfOf(w, v[0], v[1], v[2], s);
    out.put(edgeWord(h.longX));
    out.put(edgeWord(w.longSlope));
    out.put(edgeWord(h.shortX));
    out.put(edgeWord(h.shortStep));
    out.put(h.startY);
    out.put(0x10000u);
    out.put(h.count);
    out.put(T.render());
    out.put(ctx->shadow.registerShadow->generalMode);
    for (int k = 0; k < 3; ++k) {
        out.putFloat(g[k].start);
        out.putFloat(g[k].x);
        out.putFloat(g[k].along);
    }
    // The change per scanline, signed by the orientation as the X gradients are.
    const float r = 1.0f / s->area2;
    float yLong = s->dx02 * r;
    float yLower = s->dx12 * r;
    if (s->orientation == 0) {
        yLong = -yLong;
        yLower = -yLower;
    }
    for (int k = 0; k < 3; ++k) {
        const float fromB = (tv.v[k][1] - tv.v[k][2]) * yLong;
        const float fromA = (tv.v[k][0] - tv.v[k][2]) * yLower;
        out.putFloat(fromB - fromA);
    }
    if (w.upper && w.lower) {
        out.put(1u);
        out.put(edgeWord(edgeAt(v[1]->window[0], w.lowerSlope, w.dB)));
        out.put(edgeWord(w.lowerSlope));
        out.put(uint32_t(w.sC - w.sB));
    } else {
        out.put(0u);
        out.skip(kernelContinueWords);
    }
}

template <RuntimeTriangle T>
void setupRuntime(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c,
                  TriangleSetup* s)
{
    if (s->area2 == 0.0f)
        return;
    TriangleWalk w = T.fixedScanlines
                         ? walkTriangle(a, b, s, a->windowYFixed, b->windowYFixed, c->windowYFixed)
                         : walkTriangle(a, b, s, windowToFixed(a->window[1]),
                                        windowToFixed(b->window[1]), windowToFixed(c->window[1]));
    if constexpr (T.singleInvLong) {
        const float invLong = 1.0f / s->dy02;
        w.invLong = invLong;
        w.longSlope = s->dx02 * invLong;
    }
    if (!w.upper && !w.lower)
        return;
    const GLStateFields& state = ctx->state;
    TriangleState st;
    st.index = ctx->life.rgbaMode == 0;
    st.smooth = state.shadeModel == GL_SMOOTH;
    st.depth = state.enables.depthTest != 0;
    st.fog = state.enables.fog != 0;
    VertexRecord* v[3] = {a, b, c};

    float fog[3] = {a->fog, b->fog, c->fog};
    if (T.fogRecomputed && st.fog) {
        for (int i = 0; i < 3; ++i)
            fog[i] = ctx->procs.fogFactorProc(ctx, v[i]);
        if (state.fogState.mode == GL_LINEAR)
            for (float& f : fog)
                f = std::clamp(f, 0.0f, 1.0f);
    }
    TexVertexValues tv{};
    Gradient tex[3]{};
    if constexpr (T.textured()) {
        tv = textureValues<T>(ctx, v);
        for (int k = 0; k < 3; ++k)
            tex[k] = gradientOf(w, tv.v[k][0], tv.v[k][1], tv.v[k][2], w.dA);
    }
    const uint32_t registerWords =
        st.colourWords() + (st.depth ? 7 : 0) + (st.fog ? 4 : 0) + T.textureWords();

    auto putValues = [&](PacketWriter& out) {
        putColourPacket<T>(out, ctx, w, v, st);
        if (st.depth)
            putDepthPacket(out, w, v, ctx->life.depthDesc.depthMaxValue, false);
        if (st.fog)
            putFogPacket(out, w, fog, false);
        putTexturePacket<T>(out, tex);
    };

    if constexpr (T.sink == Sink::KernelBlock) {
        PacketWriter out = reservePair(ctx, registerWords, kernelBlockWords);
        putValues(out);
        putKernelBlock<T>(out, ctx, w, v, s, tex, tv);
    } else {
        const bool goesOn = w.upper && w.lower;
        const uint32_t first = registerWords + 9;
        ctx->dma.dmaBeginRun(ctx, T.beginWords(w.upper), 999);
        ctx->dma.dmaExtendData(ctx, first);
        PacketWriter out(ctx, first + (goesOn ? continueWords : 0));
        putValues(out);
        putEdge(out, w, v, s, false, T.render());
        if (goesOn)
            putContinue(ctx, out, w, b);
    }
}

}  // namespace

// The general member serves the rarer states (colour index, or fog without the depth test). It
// has neither a reuse nor a single-scanline form.
void __ZIRCASetupTriangle_General(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                  VertexRecord* c, TriangleSetup* setup)
{
    setupRuntime<General>(ctx, a, b, c, setup);
}

void __ZIRCASetupTriangle_Textured(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                   VertexRecord* c, TriangleSetup* setup)
{
    setupRuntime<Textured>(ctx, a, b, c, setup);
}

// The register packets and the block go out as one run pair; the kernel driver draws.
void __ZIRCASetupTriangle_TexturedFilter_K2(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                            VertexRecord* c, TriangleSetup* setup)
{
    setupRuntime<TexturedFilterK2>(ctx, a, b, c, setup);
}

// Chip type 1 loads no texture registers: the block carries the texture values alone.
void __ZIRCASetupTriangle_Textured_K1(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                      VertexRecord* c, TriangleSetup* setup)
{
    setupRuntime<TexturedK1>(ctx, a, b, c, setup);
}

void __ZIRCASetupTriangle_TexturedPersp_Vestrane(GLContextRecord* ctx, VertexRecord* a,
                                                 VertexRecord* b, VertexRecord* c,
                                                 TriangleSetup* setup)
{
    setupRuntime<TexturedPersp>(ctx, a, b, c, setup);
}

void __ZIRCASetupTriangle_TexturedAffine_Vestrane(GLContextRecord* ctx, VertexRecord* a,
                                                  VertexRecord* b, VertexRecord* c,
                                                  TriangleSetup* setup)
{
    setupRuntime<TexturedAffine>(ctx, a, b, c, setup);
}
