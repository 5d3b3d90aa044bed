// The antialiased polygon set-up: the triangle's edge walk in steps of a quarter scanline, or an
// eighth with the GL_NICEST hint, so that the rasteriser can gather each pixel's coverage. The
// triangle always goes whole, in one reservation, ended by the antialiased-primitive end
// register. A flat colour goes through the constant-colour register for the triangle alone.
#include "gl/enums.h"
#include "hw/registers.h"
#include "raster/triangle_setup.h"
#include "raster/triangle_walk.h"

namespace {

// Sub-scanline centres lie at k x step + step / 2 (16.16).
struct SubScanlines {
    uint32_t n;
    uint32_t step, addend, mask, half;
};
constexpr SubScanlines quarters{4, 0x4000, 0x1FFF, 0xFFFFC000u, 0x2000};
constexpr SubScanlines eighths{8, 0x2000, 0x0FFF, 0xFFFFE000u, 0x1000};

// The first sub-scanline centre at or after a y; a y exactly on a centre belongs to it.
int32_t firstCentre(const SubScanlines& sub, float y)
{
    const uint32_t fixed = static_cast<uint32_t>(windowToFixed(y));
    return static_cast<int32_t>(((fixed + sub.addend) & sub.mask) + sub.half);
}

float pixelsOf(int32_t fixed) { return static_cast<float>(double(fixed) * (1.0 / 65536.0)); }

// The X step of an edge per sub-scanline, 0 for an edge without height.
float subStep(float x0, float y0, float x1, float y1, uint32_t n)
{
    if (y1 == y0)
        return 0.0f;
    const float height = (y1 - y0) * static_cast<float>(n);
    return (x1 - x0) / height;
}

struct SmoothWeights {
    float kA, kB, longDY;
};

// Start (at the top vertex, moved to the first sub-scanline by the caller), change per pixel
// from the long edge toward the middle vertex's side, change per pixel of y along the long edge.
Gradient smoothGradient(const SmoothWeights& k, float va, float vb, float vc)
{
    Gradient g;
    const float fromA = va - vc;
    const float fromB = vb - vc;
    const float lowerTerm = fromA * k.kB;
    const float longTerm = fromB * k.kA;
    g.x = lowerTerm - longTerm;
    g.along = fromA / k.longDY;
    g.start = va;
    return g;
}

Gradient movedTo(Gradient g, float d, bool always)
{
    if (always || g.along != 0.0f) {
        const float travelled = d * g.along;
        g.start = g.start + travelled;
    }
    return g;
}

void putColourTriple(PacketWriter& out, const Gradient& g)
{
    out.put(colourWord(g.start));
    out.put(colourWord(g.x));
    out.put(colourWord(g.along));
}

}  // namespace

void __ZIRCASetupTriangle_PolygonSmooth(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                        VertexRecord* c, TriangleSetup* s)
{
    const float ax = a->window[0], ay = a->window[1];
    const float bx = b->window[0], by = b->window[1];
    const float cx = c->window[0], cy = c->window[1];
    if (s->area2 == 0.0f || cy == ay)
        return;
    const GLStateFields& state = ctx->state;
    const SubScanlines& sub = state.polygonSmoothHint == GL_NICEST ? eighths : quarters;
    const bool smooth = state.shadeModel == GL_SMOOTH;
    const bool rgba = ctx->life.rgbaMode != 0;
    const bool depth = state.enables.depthTest != 0;
    const bool fog = state.enables.fog != 0;

    const float longStep = subStep(ax, ay, cx, cy, sub.n);
    const float upperStep = subStep(ax, ay, bx, by, sub.n);
    const float lowerStep = subStep(bx, by, cx, cy, sub.n);

    const float r = 1.0f / s->area2;
    SmoothWeights k{s->dy02 * r, s->dy12 * r, s->dy02};
    if (s->orientation == 0) {
        k.kA = -k.kA;
        k.kB = -k.kB;
    }

    const int32_t yA = firstCentre(sub, ay);
    const int32_t yB = firstCentre(sub, by);
    const int32_t yC = firstCentre(sub, cy);
    const float dA = pixelsOf(yA) - ay;
    const float dB = pixelsOf(yB) - by;
    // The edges at their first sub-scanline centres: the distance in sub-scanlines times the
    // step per sub-scanline.
    const float n = static_cast<float>(sub.n);
    const float longX = ax + dA * n * longStep;
    const float upperX = ax + dA * n * upperStep;
    const float lowerX = bx + dB * n * lowerStep;
    const uint32_t upperCount = static_cast<uint32_t>(yB - yA) / sub.step;
    const uint32_t lowerCount = static_cast<uint32_t>(yC - yB) / sub.step;

    uint32_t render = 0x8140;
    if (sub.n == 8)
        render |= 0x0200;
    if (state.enables.polygonStipple)
        render |= 0x0001;
    if (fog)
        render |= 0x4000;

    uint32_t packed = 0;
    if (!smooth) {
        const float* colour = ctx->pipe.provokingVertex->color;
        packed = rgba ? ctx->procs.packColorProc(colour[0], colour[1], colour[2], colour[3])
                      : ctx->procs.packIndexProc(colour[0]);
    }
    const uint32_t words = (!smooth ? 23 : rgba ? 29 : 19) + (depth ? 7 : 0) + (fog ? 4 : 0);
    PacketWriter out = reserveData(ctx, words);

    if (smooth) {
        out.put(groupHeader(TriGroup::Colour, 0x007));
        const uint32_t channels = rgba ? 4 : 1;
        for (uint32_t i = 0; i < channels; ++i) {
            if (i == 1)
                out.put(groupHeader(TriGroup::Colour, 0xFF8));
            const Gradient g = smoothGradient(k, a->color[i], b->color[i], c->color[i]);
            putColourTriple(out, movedTo(g, dA, true));
        }
    }
    if (depth) {
        const float depthMax = ctx->life.depthDesc.depthMaxValue;
        const Gradient g =
            movedTo(smoothGradient(k, a->window[2], b->window[2], c->window[2]), dA, false);
        out.put(groupHeader(TriGroup::Depth, 0xFC0));
        putDepth(out, g.start, depthMax);
        putDepth(out, g.x, depthMax);
        putDepth(out, g.along, depthMax);
    }
    if (fog) {
        const Gradient g = movedTo(smoothGradient(k, a->fog, b->fog, c->fog), dA, false);
        out.put(groupHeader(TriGroup::Fog, 0x070));
        out.put(fogWord(g.start));
        out.put(fogWord(g.x));
        out.put(fogWord(g.along));
    }
    RegisterShadow* shadow = ctx->shadow.registerShadow;
    const uint32_t savedColour = shadow->constantColor;
    const uint32_t savedShading = shadow->shading;
    if (!smooth) {
        shadow->constantColor = packed;
        out.put(Reg::ConstantColor, shadow->constantColor);
        shadow->shading |= 1;
        out.put(Reg::Shading, shadow->shading);
    }
    out.put(groupHeader(TriGroup::Edge, 0x0FF));
    out.put(edgeWord(longX));
    out.put(edgeWord(longStep));
    out.put(edgeWord(upperX));
    out.put(edgeWord(upperStep));
    out.put(static_cast<uint32_t>(yA));
    out.put(sub.step);
    out.put(upperCount);
    out.put(render);
    out.put(groupHeader(TriGroup::Edge, 0x40C));
    out.put(edgeWord(lowerX));
    out.put(edgeWord(lowerStep));
    out.put(lowerCount);
    out.put(Reg::AntialiasEnd, 0u);
    if (!smooth) {
        // Validation does not set the shade mode again, so the triangle leaves it as it found it.
        shadow->shading = savedShading;
        out.put(Reg::Shading, shadow->shading);
        shadow->constantColor = savedColour;
        out.put(Reg::ConstantColor, shadow->constantColor);
    }
}
