// The SSE forms of the packed direct paths: four vertices at a time in single precision from the
// splatted composite and viewport, with the processor's approximate reciprocal of w unrefined;
// the lit strip lights the object-space normals with the splatted light and material terms.
#include <xmmintrin.h>

#include "context/context.h"
#include "pipeline/packed_direct.h"
#include "pipeline/packed_vertices.h"

#define QUIRNDAL_SSE __attribute__((target("sse")))

namespace {

// Groups of the splatted blocks: the composite's 16 elements then its z offset; the viewport's
// x and y offsets; the light's object-space direction and half vector; the products' terms.
constexpr int32_t compositeZOffset = 16;
constexpr int32_t viewportXOffset = 2, viewportYOffset = 3;
constexpr int32_t lightObjDirection = 16, lightObjHalfVector = 19;
constexpr int32_t productSpecular = 0, productDiffuse = 3, productAmbient = 6;
constexpr int32_t productThreshold = 9, productScale = 10;

QUIRNDAL_SSE inline __m128 group(const float* block, int32_t g)
{
    return _mm_load_ps(block + 4 * g);
}

// Row r of the splatted composite applied to four points.
QUIRNDAL_SSE inline __m128 row(const float* c, int32_t r, __m128 x, __m128 y, __m128 z)
{
    __m128 s = _mm_mul_ps(group(c, r), x);
    s = _mm_add_ps(s, _mm_mul_ps(group(c, 4 + r), y));
    s = _mm_add_ps(s, _mm_mul_ps(group(c, 8 + r), z));
    return _mm_add_ps(s, group(c, 12 + r));
}

// A splatted vector of three groups dotted with four normals.
QUIRNDAL_SSE inline __m128 dot3(const float* block, int32_t g, __m128 nx, __m128 ny, __m128 nz)
{
    __m128 s = _mm_mul_ps(group(block, g), nx);
    s = _mm_add_ps(s, _mm_mul_ps(group(block, g + 1), ny));
    return _mm_add_ps(s, _mm_mul_ps(group(block, g + 2), nz));
}

// Window x, y, z of four points (lanes past count repeat the last point).
QUIRNDAL_SSE void project4(const GLContextRecord* ctx, __m128 x, __m128 y, __m128 z,
                           packed::Block4& b)
{
    const MatrixStateFields& m = ctx->state.matrices;
    const float* c = m.compositeMatrix->sseMatrix;
    const float* vp = m.sseViewport;
    const __m128 inv = _mm_rcp_ps(row(c, 3, x, y, z));
    _mm_storeu_ps(b.x, _mm_add_ps(_mm_mul_ps(row(c, 0, x, y, z), inv), group(vp, viewportXOffset)));
    _mm_storeu_ps(b.y, _mm_add_ps(_mm_mul_ps(row(c, 1, x, y, z), inv), group(vp, viewportYOffset)));
    _mm_storeu_ps(b.z, _mm_add_ps(_mm_mul_ps(row(c, 2, x, y, z), inv), group(c, compositeZOffset)));
}

// Lane i of x, y, z from the point p[i] (stride floats apart from the first).
struct Lanes {
    float x[4], y[4], z[4];
};

Lanes gather(const float* const* p, int32_t count)
{
    Lanes l;
    for (int32_t i = 0; i < 4; ++i) {
        const float* v = p[i < count ? i : count - 1];
        l.x[i] = v[0];
        l.y[i] = v[1];
        l.z[i] = v[2];
    }
    return l;
}

QUIRNDAL_SSE void projectPoints(const GLContextRecord* ctx, const float* const* p, int32_t count,
                                packed::Block4& b)
{
    const Lanes l = gather(p, count);
    project4(ctx, _mm_loadu_ps(l.x), _mm_loadu_ps(l.y), _mm_loadu_ps(l.z), b);
}

// Four lit colours and positions. The specular term is added only where both n . L and the
// shifted n . H are positive; the table index is rounded by the processor (ties to even).
QUIRNDAL_SSE void shade4(GLContextRecord* ctx, const float* vertices, int32_t count,
                         packed::Block4& b)
{
    const LightingFields& l = ctx->state.lighting;
    const float* light = l.enabledLights->sseCopy;
    const float* products = l.frontProducts.sseCopy;
    const float* normals[4];
    const float* points[4];
    for (int32_t i = 0; i < 4; ++i) {
        const float* v = vertices + 6 * (i < count ? i : count - 1);
        normals[i] = v;
        points[i] = v + 3;
    }
    const Lanes n = gather(normals, 4);
    const __m128 nx = _mm_loadu_ps(n.x), ny = _mm_loadu_ps(n.y), nz = _mm_loadu_ps(n.z);
    const __m128 zero = _mm_setzero_ps();
    const __m128 d = dot3(light, lightObjDirection, nx, ny, nz);
    const __m128 s =
        _mm_sub_ps(dot3(light, lightObjHalfVector, nx, ny, nz), group(products, productThreshold));
    const __m128 lit = _mm_cmpgt_ps(d, zero);
    const __m128 shiny = _mm_and_ps(lit, _mm_cmpgt_ps(s, zero));
    float index[4], dLanes[4];
    uint32_t shinyLanes[4];
    _mm_storeu_ps(index,
                  _mm_add_ps(_mm_mul_ps(group(products, productScale), s), _mm_set1_ps(0.5f)));
    _mm_storeu_ps(dLanes, _mm_and_ps(lit, d));
    _mm_storeu_ps(reinterpret_cast<float*>(shinyLanes), shiny);
    float power[4];
    for (int32_t i = 0; i < 4; ++i) {
        power[i] = 0.0f;
        if (shinyLanes[i] == 0)
            continue;
        const int32_t k = _mm_cvtss_si32(_mm_set_ss(index[i]));
        power[i] = k >= 0 && k < 256 ? l.frontProducts.shininessValues[k] : 1.0f;
    }
    const __m128 dm = _mm_loadu_ps(dLanes), pm = _mm_loadu_ps(power);
    float* out[3] = {b.r, b.g, b.b};
    for (int32_t c = 0; c < 3; ++c) {
        __m128 colour = group(products, productAmbient + c);
        colour = _mm_add_ps(colour, _mm_mul_ps(dm, group(products, productDiffuse + c)));
        colour = _mm_add_ps(colour, _mm_mul_ps(pm, group(products, productSpecular + c)));
        _mm_storeu_ps(out[c], colour);
    }
    projectPoints(ctx, points, 4, b);
}

// The products' SSE copy takes the ambient term when it is stale, as the batch lighting does.
void refreshProductCopy(GLContextRecord* ctx)
{
    LightingFields& l = ctx->state.lighting;
    if ((l.sseLightingStale & 0x01u) == 0 || l.frontProducts.sseCopy == nullptr)
        return;
    l.sseLightingStale &= ~0x01u;
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t lane = 0; lane < 4; ++lane)
            l.frontProducts.sseCopy[(productAmbient + c) * 4 + lane] =
                l.frontProducts.ambientTerm[c];
}

}  // namespace

int32_t __ZIRCAVindoDrawPackedLines_SSE(GLContextRecord* ctx, const float* vertices, int32_t n,
                                        uint32_t mode)
{
    if (ctx->state.matrices.compositeMatrix->sseMatrix == nullptr ||
        ctx->state.matrices.sseViewport == nullptr)
        return __ZIRCAVindoDrawPackedLines(ctx, vertices, n, mode);
    return packed::drawLines(ctx, vertices, n, mode,
                             [ctx](const float* const* v, int32_t count, packed::Block4& b) {
                                 projectPoints(ctx, v, count, b);
                             });
}

int32_t __ZIRCAVindoDrawPackedLitStrip_SSE(GLContextRecord* ctx, const float* vertices, int32_t n)
{
    const LightingFields& l = ctx->state.lighting;
    if (ctx->state.matrices.compositeMatrix->sseMatrix == nullptr ||
        ctx->state.matrices.sseViewport == nullptr || l.enabledLights->sseCopy == nullptr ||
        l.frontProducts.sseCopy == nullptr)
        return __ZIRCAVindoDrawPackedLitStrip(ctx, vertices, n);
    refreshProductCopy(ctx);
    packed::drawLitStrip(
        ctx, vertices, n, packed::StripColour::Rgb,
        [ctx](const float* v, int32_t count, packed::Block4& b) { shade4(ctx, v, count, b); });
    return 1;
}
