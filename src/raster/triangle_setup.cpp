// The untextured host triangle set-ups: one template over the colour form, depth, fog and the
// single-scanline form, and its twelve members. Each member sends the value packets of its state
// and then the edge walk, whose last word is the render command; a lower half that follows an
// upper one goes on with a continue packet. A triangle sharing its long edge with the previous
// one re-sends only the short edge and the X gradients.
#include "raster/triangle_setup.h"

#include "gl/enums.h"
#include "raster/alpha_test.h"
#include "raster/host_fog.h"
#include "raster/triangle_walk.h"

namespace {

// Turns a triangle sorted by window y into DMA words for the rasteriser, with a constexpr
// HostTriangle descriptor deciding at compile time what is sent. Each __ZIRCASetupTriangle_
// function at the end passes one descriptor to setupTriangle, which reserves a run, walks the
// edges, gathers the colours and writes colour, depth, fog and edges in that order. Some members
// hand triangles of at most one scanline to setupSingleScanline. The descriptor's word counts size
// the reservations and writers, so they must agree with what the put functions write. The reuse
// form relies on values the previous triangle left in the chip.
enum class Colour : uint8_t { Flat, Rgb, Rgba };
// Chip sends the fog factor as a gradient packet of its own; Host blends the fog colour into
// copies of the vertex colours, so that no fog packet goes out.
enum class Fog : uint8_t { None, Chip, Host };

// One member: what it sends, and the reservation of its single-scanline form (0: it draws such
// triangles with its main form).
struct HostTriangle {
    Colour colour;
    bool depth;
    Fog fog;
    uint32_t singleRun;
    bool alphaTest;  // the host alpha test of a batch of one colour, on chip types 4 and 7

    // The flat host-fog member interpolates the fogged flat colour, alpha included.
    constexpr bool interpolated() const { return colour != Colour::Flat || fog == Fog::Host; }
    // Flat counts as four because its host-fog member interpolates RGBA; the other flat members
    // send one packed colour and no channels.
    constexpr uint32_t channels() const { return colour == Colour::Rgb ? 3 : 4; }
    constexpr bool flatHostFog() const { return colour == Colour::Flat && fog == Fog::Host; }
    // Alpha of three equal values goes out as a constant (the full packets of the host-fog
    // members with alpha).
    constexpr bool alphaEqualTest() const { return fog == Fog::Host && channels() == 4; }
    // The full colour packet also in the reuse form, inside a smooth shade-mode bracket.
    constexpr uint32_t colourWords(bool reuse) const
    {
        // Both forms cost 2 + 13 + 2 = 17 words: the tag and value that switch to smooth shading,
        // a header with three words for each of four channels, and the closing tag and value that
        // setupTriangle sends after the edge walk.
        if (flatHostFog())
            return 2 + (1 + 3 * 4) + 2;
        if (colour == Colour::Flat)
            return 2;
        // For RGB this is 1 + 3 x 3 = 10 words in full and 1 + 3 = 4 in the reuse form, where only
        // the X gradients go.
        return 1 + channels() * (reuse ? 1 : 3);
    }
    // A depth value takes two words, so the full packet is a header and 3 x 2 words, and the reuse
    // packet a header and one value.
    constexpr uint32_t depthWords(bool reuse) const { return depth ? (reuse ? 3 : 7) : 0; }
    constexpr uint32_t fogWords(bool reuse) const { return fog == Fog::Chip ? (reuse ? 2 : 4) : 0; }
    constexpr uint32_t edgeWords(bool reuse) const { return reuse ? 5 : 9; }
    // The words of the first drawn half, in the full and in the reuse form.
    constexpr uint32_t words(bool reuse) const
    {
        return colourWords(reuse) + depthWords(reuse) + fogWords(reuse) + edgeWords(reuse);
    }
    // The run is reserved before the reuse test is made, so it is sized for the longer full form,
    // plus the continue packet of a lower half.
    constexpr uint32_t run() const { return words(false) + continueWords; }
    constexpr uint32_t render() const
    {
        return fog == Fog::Host ? triangleRenderHostFog : triangleRender;
    }
};

constexpr HostTriangle Smooth{Colour::Rgb, false, Fog::None, 0, false};
constexpr HostTriangle SmoothAlpha{Colour::Rgba, false, Fog::None, 0, true};
constexpr HostTriangle Flat{Colour::Flat, false, Fog::None, 0, false};
// singleRun must hold the longest path through setupSingleScanline: here 5 words of edges, 7 of
// colour, 5 of depth and 2 for the render packet, 19 of the 30.
constexpr HostTriangle DepthSmooth{Colour::Rgb, true, Fog::None, 30, false};
// The wider span of four channels sends 5 + 9 + 5 + 2 = 21 words, which fills this reservation
// exactly.
constexpr HostTriangle DepthSmoothAlpha{Colour::Rgba, true, Fog::None, 21, false};
constexpr HostTriangle DepthSmoothFog{Colour::Rgb, true, Fog::Chip, 30, false};
constexpr HostTriangle DepthSmoothAlphaFog{Colour::Rgba, true, Fog::Chip, 0, false};
constexpr HostTriangle DepthFlat{Colour::Flat, true, Fog::None, 15, false};
constexpr HostTriangle DepthFlatFog{Colour::Flat, true, Fog::Chip, 0, false};
constexpr HostTriangle DepthSmoothHostFog{Colour::Rgb, true, Fog::Host, 0, false};
constexpr HostTriangle DepthSmoothAlphaHostFog{Colour::Rgba, true, Fog::Host, 0, false};
constexpr HostTriangle DepthFlatHostFog{Colour::Flat, true, Fog::Host, 0, false};

// The member table: words of the first half in the full and the reuse form, and the run.
struct Counts {
    uint32_t full, reuse, run;
};
constexpr bool counts(const HostTriangle& t, Counts c)
{
    return t.words(false) == c.full && t.words(true) == c.reuse && t.run() == c.run;
}
// Smooth has 10 colour and 9 edge words, 19 in all; its reuse form has 4 + 5 = 9, and the run adds
// the 4 words of a continue packet to the 19. Changing a packet's length in the descriptor stops
// the build here until the table follows.
static_assert(counts(Smooth, {19, 9, 23}));
static_assert(counts(SmoothAlpha, {22, 10, 26}));
static_assert(counts(Flat, {11, 7, 15}));
static_assert(counts(DepthSmooth, {26, 12, 30}));
static_assert(counts(DepthSmoothAlpha, {29, 13, 33}));
static_assert(counts(DepthSmoothFog, {30, 14, 34}));
static_assert(counts(DepthSmoothAlphaFog, {33, 15, 37}));
static_assert(counts(DepthFlat, {18, 10, 22}));
static_assert(counts(DepthFlatFog, {22, 12, 26}));
static_assert(counts(DepthSmoothHostFog, {26, 12, 30}));
static_assert(counts(DepthSmoothAlphaHostFog, {29, 13, 33}));
// Reuse saves only 8 words here, 4 of depth and 4 of edges, because the 17 colour words go out
// either way.
static_assert(counts(DepthFlatHostFog, {33, 25, 37}));

// These pin the header layout: the mask sits from bit 16 up, bit 15 is set, and the low bits name
// the group. The low half is the same for 0x1FF and 0x492, so the number of data words follows
// from the mask alone.
static_assert(groupHeader(TriGroup::Colour, 0x1FF) == 0x01FF80F0u);
static_assert(groupHeader(TriGroup::Colour, 0x492) == 0x049280F0u);
static_assert(groupHeader(TriGroup::Depth, 0xFC0) == 0x0FC08130u);
static_assert(groupHeader(TriGroup::Fog, 0x070) == 0x007080D0u);
static_assert(groupHeader(TriGroup::Edge, 0x40C) == 0x040C8000u);

// Colour packets by channel count: full (start, X, long edge), reuse (X), one-pixel span
// (starts), wider span (start and X).
constexpr uint32_t colourMaskFull(uint32_t n) { return n == 3 ? 0x1FF : 0xFFF; }
// Each channel owns three neighbouring mask bits, the start lowest, then X, then the long edge,
// and one data word goes out for each bit set. 0x092 is binary 010 010 010, the X bit of three
// channels; 0x0DB is 011 011 011, start and X.
constexpr uint32_t colourMaskReuse(uint32_t n) { return n == 3 ? 0x092 : 0x492; }
constexpr uint32_t colourMaskStarts(uint32_t n) { return n == 3 ? 0x049 : 0x249; }
constexpr uint32_t colourMaskSpan(uint32_t n) { return n == 3 ? 0x0DB : 0x6DB; }

// The colours a member interpolates: the vertices' own, or fogged copies of them.
struct TriangleColours {
    // With host fog these point into fogged of the same object, so a copy of the struct would
    // still point at the original's array.
    const float* v[3];
    float fogged[3][4];
};

// Fills tc.v for the gradient code. The host-fog form blends into tc.fogged and leaves the vertex
// records unchanged. A flat member takes the provoking vertex's colour three times, but each
// vertex has its own fog weight, so the results can differ and need interpolating.
template <HostTriangle T>
void takeColours(const GLContextRecord* ctx, TriangleColours& tc, VertexRecord* const* v)
{
    if constexpr (T.fog != Fog::Host) {
        for (int i = 0; i < 3; ++i)
            tc.v[i] = v[i]->color;
    } else {
        const float* fogColour = ctx->state.fogState.color;
        for (int i = 0; i < 3; ++i) {
            const float* colour =
                T.colour == Colour::Flat ? ctx->pipe.provokingVertex->color : v[i]->color;
            const float f = clampFogWeight(v[i]->fog);
            for (int k = 0; k < 3; ++k)
                tc.fogged[i][k] = hostFogBlend(f, colour[k], fogColour[k]);
            // Fog changes RGB only. With one provoking colour, alpha is therefore equal at the
            // three vertices and takes the constant path of putColourFull.
            tc.fogged[i][3] = colour[3];
            tc.v[i] = tc.fogged[i];
        }
    }
}

// Writes the two words that colourWords counts for a flat colour: the register and the packed
// value. It reads pipe.provokingVertex, which must be set by then.
void putFlatColour(PacketWriter& out, GLContextRecord* ctx)
{
    const float* c = ctx->pipe.provokingVertex->color;
    out.put(flatColourRegister(ctx), ctx->procs.packColorProc(c[0], c[1], c[2], c[3]));
}

// A channel equal at the three vertices has differences of 0 (NaN for infinities): its X and
// long-edge gradients are products of those, 0 or NaN, and both go out as the word 0. Colours
// often have such channels, alpha above all.
bool constantChannel(float va, float vb, float vc) { return va == vb && vb == vc; }

// Puts 1 + 3n words whichever path a channel takes, because the mask in the header announces a
// start, an X and a long-edge word for each. A shortcut must still put all three.
template <HostTriangle T>
void putColourFull(PacketWriter& out, const TriangleWalk& w, const TriangleColours& tc)
{
    constexpr uint32_t n = T.channels();
    out.put(groupHeader(TriGroup::Colour, colourMaskFull(n)));
    for (uint32_t k = 0; k < n; ++k) {
        const float va = tc.v[0][k], vb = tc.v[1][k], vc = tc.v[2][k];
        // The start is the vertex alpha itself, not a result of gradientOf, so the NaN that
        // differences of infinities give cannot reach it.
        if (T.alphaEqualTest() && k == 3 && va == vb && vb == vc) {
            out.put(colourWord(va));
            out.put(0u);
            out.put(0u);
            continue;
        }
        const Gradient g = gradientOf(w, va, vb, vc, w.dA);
        out.put(colourWord(g.start));
        // Only the two gradients are replaced; the start still comes from gradientOf. NaN is
        // unequal to itself, so a channel holding one takes the general path below.
        if (constantChannel(va, vb, vc)) {
            out.put(0u);
            out.put(0u);
            continue;
        }
        out.put(colourWord(g.x));
        out.put(colourWord(g.along));
    }
}

template <HostTriangle T>
void putColour(PacketWriter& out, GLContextRecord* ctx, const TriangleWalk& w,
               const TriangleColours& tc, bool reuse)
{
    // Tested before reuse, so the full packet goes out even when the long edge is shared. The
    // smooth mode is sent without touching the register shadow, from which setupTriangle later
    // takes the value to restore.
    if constexpr (T.flatHostFog()) {
        out.put(shadeModeTag, shadeModeSmooth);
        putColourFull<T>(out, w, tc);
    } else if constexpr (T.colour == Colour::Flat) {
        putFlatColour(out, ctx);
    } else if (!reuse) {
        putColourFull<T>(out, w, tc);
    } else {
        constexpr uint32_t n = T.channels();
        out.put(groupHeader(TriGroup::Colour, colourMaskReuse(n)));
        for (uint32_t k = 0; k < n; ++k) {
            const float va = tc.v[0][k], vb = tc.v[1][k], vc = tc.v[2][k];
            out.put(constantChannel(va, vb, vc) ? 0u
                                                : colourWord(gradientOf(w, va, vb, vc, w.dA).x));
        }
    }
}

// A triangle whose vertices cover one scanline centre: no slopes and no long-edge gradients, and
// for a one-pixel span walked left to right no X gradients either.
template <HostTriangle T>
void setupSingleScanline(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c,
                         TriangleSetup* s)
{
    // A member may have a nonzero singleRun only if it has depth, since the depth packets below
    // are unconditional, and not if it is flat with host fog, since nothing here restores the
    // shade mode.
    ctx->dma.dmaBeginRun(ctx, T.singleRun, 999);
    if (s->scanlines == 0)
        return;
    VertexRecord* v[3] = {a, b, c};
    TriangleWalk w = walkTriangle(a, b, s, a->windowYFixed, b->windowYFixed, c->windowYFixed);
    const int32_t line = w.sA;
    // When b starts on a later scanline than a, the covered centre lies on edge a-b, otherwise on
    // b-c. With window y of 2.8, 3.2 and 3.9, a and b both start on scanline 3, so centre 3.5 lies
    // on b-c.
    const bool upper = w.sB != w.sA;
    const float centre = static_cast<float>(line) + 0.5f;
    // Sets the distance from a down to this scanline's centre, which the gradients below use to
    // move their starts.
    w.dA = centre - a->window[1];
    const float dS = centre - (upper ? a->window[1] : b->window[1]);
    const float shortX =
        upper ? edgeAt(a->window[0], w.upperSlope, dS) : edgeAt(b->window[0], w.lowerSlope, dS);
    const float depthMax = ctx->life.depthDesc.depthMaxValue;
    // Read after dmaBeginRun, so that the test sees the buffer state the reservation leaves. In a
    // fresh buffer the full values go out even if the long edge is shared.
    const bool reuse = s->sharesLongEdge != 0 && ctx->dma.dmaBufferFresh == 0;
    TriangleColours tc;
    takeColours<T>(ctx, tc, v);
    constexpr uint32_t n = T.channels();
    const Gradient depth = gradientOf(w, a->window[2], b->window[2], c->window[2], w.dA);
    const Gradient fog = gradientOf(w, a->fog, b->fog, c->fog, w.dA);

    if (reuse) {
        constexpr uint32_t words = 3 + T.fogWords(true) + T.colourWords(true) + 4;
        ctx->dma.dmaExtendData(ctx, words);
        PacketWriter out(ctx, words);
        // 0x300 selects the two words of the depth X gradient. The starts, the long edge's X and
        // the scanline number are not sent again and stay as the previous triangle set them.
        out.put(groupHeader(TriGroup::Depth, 0x300));
        putDepth(out, depth.x, depthMax);
        if constexpr (T.fog == Fog::Chip) {
            out.put(groupHeader(TriGroup::Fog, 0x020));
            out.put(fogWord(fog.x));
        }
        putColour<T>(out, ctx, w, tc, true);
        // 0x0C4 selects the short edge's X, the line count and the render command.
        out.put(groupHeader(TriGroup::Edge, 0x0C4));
        out.put(edgeWord(shortX));
        out.put(1u);
        out.put(T.render());
        return;
    }
    // In the lower case the distance is measured from c: dS is the centre less b's y, and dy12 is
    // b's y less c's. With b at 3.2 and c at 3.9, 0.3 - 0.7 = -0.4, which is 3.5 - 3.9.
    const float longX = upper ? edgeAt(a->window[0], w.longSlope, w.dA)
                              : edgeAt(c->window[0], w.longSlope, dS + s->dy12);
    if constexpr (T.colour == Colour::Flat) {
        // Two words of colour, five of depth start and X, six of edges. No fog is sent, so this
        // branch suits only flat members without it.
        constexpr uint32_t words = 2 + 5 + 6;
        ctx->dma.dmaExtendData(ctx, words);
        PacketWriter out(ctx, words);
        putFlatColour(out, ctx);
        out.put(groupHeader(TriGroup::Depth, 0x3C0));
        putDepth(out, depth.start, depthMax);
        putDepth(out, depth.x, depthMax);
        out.put(groupHeader(TriGroup::Edge, 0x0D5));
        out.put(edgeWord(longX));
        out.put(edgeWord(shortX));
        out.put(uint32_t(line) << 16);
        out.put(1u);
        out.put(T.render());
        return;
    } else {
        ctx->dma.dmaExtendData(ctx, 5);
        {
            // 0x055 is the flat form's 0x0D5 without bit 7, the render command. Nothing is drawn
            // yet, so the values can follow, and the 0x080 packet at the end starts the drawing.
            PacketWriter out(ctx, 5);
            out.put(groupHeader(TriGroup::Edge, 0x055));
            out.put(edgeWord(longX));
            out.put(edgeWord(shortX));
            out.put(uint32_t(line) << 16);
            out.put(1u);
        }
        // The first pixel boundary at or after each edge.
        const uint32_t L = (edgeWord(longX) + 0x7FFFu) & 0xFFFF0000u;
        // A fraction of exactly one half rounds down: 0xA8000 gives 0xA0000, while 0xA8001 gives
        // 0xB0000.
        const uint32_t S = (edgeWord(shortX) + 0x7FFFu) & 0xFFFF0000u;
        // The first comparison rules out wrap-around: with L at 0xFFFF0000 and S at 0 the sum
        // wraps to 0 and would match. Such a span, like one running right to left, takes the wider
        // form and sends its X gradients.
        const bool onePixel = L <= S && L + 0x10000u == S;
        const uint32_t fogWordsHere = T.fog == Fog::Chip ? (onePixel ? 2 : 3) : 0;
        // Colour, depth, fog, then header and render command. RGB with chip fog needs 4 + 3 + 2 +
        // 2 = 11 words for one pixel and 7 + 5 + 3 + 2 = 17 for a wider span.
        const uint32_t words =
            onePixel ? (1 + n) + 3 + fogWordsHere + 2 : (1 + 2 * n) + 5 + fogWordsHere + 2;
        ctx->dma.dmaExtendData(ctx, words);
        PacketWriter out(ctx, words);
        out.put(groupHeader(TriGroup::Colour, onePixel ? colourMaskStarts(n) : colourMaskSpan(n)));
        for (uint32_t k = 0; k < n; ++k) {
            const Gradient g = gradientOf(w, tc.v[0][k], tc.v[1][k], tc.v[2][k], w.dA);
            out.put(colourWord(g.start));
            if (!onePixel)
                out.put(colourWord(g.x));
        }
        out.put(groupHeader(TriGroup::Depth, onePixel ? 0x0C0 : 0x3C0));
        putDepth(out, depth.start, depthMax);
        if (!onePixel)
            putDepth(out, depth.x, depthMax);
        if constexpr (T.fog == Fog::Chip) {
            out.put(groupHeader(TriGroup::Fog, onePixel ? 0x010 : 0x030));
            out.put(fogWord(fog.start));
            if (!onePixel)
                out.put(fogWord(fog.x));
        }
        out.put(groupHeader(TriGroup::Edge, 0x080));
        out.put(T.render());
    }
}

// Draws one triangle in its full or reuse form. What a member does not need is dropped at compile
// time by if constexpr.
template <HostTriangle T>
void setupTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c,
                   TriangleSetup* s)
{
    // Runs before dmaBeginRun, so a rejected triangle reserves nothing. When the batch's colours
    // do not vary, the provoking vertex's alpha stands for the whole triangle.
    if constexpr (T.alphaTest) {
        const int32_t chip = ctx->life.chipType;
        if ((chip == ChipVestrane || chip == ChipVestrane2) && ctx->state.enables.alphaTest != 0 &&
            ctx->pipe.batchColoursVary == 0 &&
            __glAlphaTestRejects(ctx, ctx->pipe.provokingVertex->color[3]) != 0)
            return;
    }
    if constexpr (T.singleRun != 0) {
        if (s->scanlines <= 1) {
            // The function called is bound to DepthSmoothFog, so no other chip-fog member may have
            // a nonzero singleRun: one with alpha would lose its fourth channel.
            if constexpr (T.fog == Fog::Chip) {
                __ZIRCASetupTriangleFog(ctx, a, b, c, s);
            } else {
                setupSingleScanline<T>(ctx, a, b, c, s);
            }
            return;
        }
    }
    ctx->dma.dmaBeginRun(ctx, T.run(), 999);
    const TriangleWalk w = walkTriangle(a, b, s, a->windowYFixed, b->windowYFixed, c->windowYFixed);
    // A triangle covering no scanline centre ends here, with its run begun but no data sent.
    if (!w.upper && !w.lower)
        return;
    const bool reuse = s->sharesLongEdge != 0 && ctx->dma.dmaBufferFresh == 0;
    const bool goesOn = w.upper && w.lower;
    const uint32_t first = T.words(reuse);
    VertexRecord* v[3] = {a, b, c};
    TriangleColours tc;
    // The other flat members leave tc unset, and putColour does not read it for them.
    if constexpr (T.interpolated())
        takeColours<T>(ctx, tc, v);

    // The extension covers the first drawn half alone, while the writer is sized for the continue
    // packet too.
    ctx->dma.dmaExtendData(ctx, first);
    PacketWriter out(ctx, first + (goesOn ? continueWords : 0));
    putColour<T>(out, ctx, w, tc, reuse);
    if constexpr (T.depth)
        putDepthPacket(out, w, v, ctx->life.depthDesc.depthMaxValue, reuse);
    if constexpr (T.fog == Fog::Chip) {
        const float fog[3] = {a->fog, b->fog, c->fog};
        putFogPacket(out, w, fog, reuse);
    }
    putEdge(out, w, v, s, reuse, T.render());
    if (goesOn)
        putContinue(ctx, out, w, b);
    // Comes after the continue packet because the lower half still interpolates its colours. The
    // two words are already part of first, and the shadow still holds the mode in force before the
    // triangle.
    if constexpr (T.flatHostFog())
        out.put(shadeModeTag, ctx->shadow.registerShadow->shading);
}

}  // namespace

// Begins its own run and makes no check that the triangle is thin, so callers must pass one with
// scanlines at 0 or 1.
void __ZIRCASetupTriangleFog(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                             VertexRecord* c, TriangleSetup* setup)
{
    setupSingleScanline<DepthSmoothFog>(ctx, a, b, c, setup);
}

// This and the functions below only bind a descriptor; a new member needs a descriptor, a row in
// the count table and such a function.
void __ZIRCASetupTriangle_Smooth(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                 VertexRecord* c, TriangleSetup* setup)
{
    setupTriangle<Smooth>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Smooth_Alpha(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                       VertexRecord* c, TriangleSetup* setup)
{
    setupTriangle<SmoothAlpha>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Flat(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                               VertexRecord* c, TriangleSetup* setup)
{
    setupTriangle<Flat>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Depth_Smooth(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                       VertexRecord* c, TriangleSetup* setup)
{
    setupTriangle<DepthSmooth>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Depth_Smooth_Alpha(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                             VertexRecord* c, TriangleSetup* setup)
{
    setupTriangle<DepthSmoothAlpha>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Depth_Smooth_Fog(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                           VertexRecord* c, TriangleSetup* setup)
{
    setupTriangle<DepthSmoothFog>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Depth_Smooth_Alpha_Fog(GLContextRecord* ctx, VertexRecord* a,
                                                 VertexRecord* b, VertexRecord* c,
                                                 TriangleSetup* setup)
{
    setupTriangle<DepthSmoothAlphaFog>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Depth_Flat(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                     VertexRecord* c, TriangleSetup* setup)
{
    setupTriangle<DepthFlat>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Depth_Flat_Fog(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                         VertexRecord* c, TriangleSetup* setup)
{
    setupTriangle<DepthFlatFog>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Depth_Smooth_HostFog(GLContextRecord* ctx, VertexRecord* a,
                                               VertexRecord* b, VertexRecord* c,
                                               TriangleSetup* setup)
{
    setupTriangle<DepthSmoothHostFog>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Depth_Smooth_Alpha_HostFog(GLContextRecord* ctx, VertexRecord* a,
                                                     VertexRecord* b, VertexRecord* c,
                                                     TriangleSetup* setup)
{
    setupTriangle<DepthSmoothAlphaHostFog>(ctx, a, b, c, setup);
}
void __ZIRCASetupTriangle_Depth_Flat_HostFog(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                             VertexRecord* c, TriangleSetup* setup)
{
    setupTriangle<DepthFlatHostFog>(ctx, a, b, c, setup);
}
