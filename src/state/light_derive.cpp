// The values derived from the lighting state for the lighting procedures: per light, per face,
// and the list of the enabled lights.
#include <bit>

#include "context/context.h"
#include "state/lighting.h"

namespace {

// 0 for a negative bit pattern, 1.0 above the pattern of 1.0.
float clampUnitBits(float v)
{
    const int32_t bits = std::bit_cast<int32_t>(v);
    if (bits < 0)
        return 0.0f;
    if (bits > std::bit_cast<int32_t>(1.0f))
        return 1.0f;
    return v;
}

void splat(float* block, int32_t group, float v)
{
    for (int32_t lane = 0; lane < 4; ++lane)
        block[group * 4 + lane] = v;
}

// The products' SSE block: specular, diffuse, ambient term (RGB), threshold, scale, alpha.
namespace ProductGroup {
constexpr int32_t Specular = 0;
constexpr int32_t Diffuse = 3;
constexpr int32_t AmbientTerm = 6;
constexpr int32_t Threshold = 9;
constexpr int32_t Scale = 10;
constexpr int32_t Alpha = 11;
}  // namespace ProductGroup

}  // namespace

void __glComputeSceneColor(GLContextRecord* ctx, const MaterialState* material,
                           MaterialProducts* products)
{
    const float* modelAmbient = ctx->state.lighting.lightModel.ambient;
    for (int32_t i = 0; i < 3; ++i)
        products->sceneColor[i] = static_cast<float>(
            static_cast<double>(modelAmbient[i]) * material->ambient[i] + material->emission[i]);
    products->diffuseAlpha = clampUnitBits(material->diffuse[3]);
    float* sse = products->sseCopy;
    if (sse != nullptr)
        splat(sse, ProductGroup::Alpha, products->diffuseAlpha);

    if (products->shininessTable != nullptr && products->shininessCached == material->shininess)
        return;
    products->shininessCached = material->shininess;
    __glReleaseSpecularTable(ctx, products->shininessTable);
    SpecularPowerTable* t = __glAcquireSpecularTable(ctx, material->shininess);
    products->shininessTable = t;
    products->shininessValues = t != nullptr ? t->values : __glPowerTableOfOnes;
    products->shininessThreshold = t != nullptr ? t->threshold : 0.0f;
    products->shininessScale = t != nullptr ? t->scale : 256.0f;
    if (sse != nullptr) {
        splat(sse, ProductGroup::Threshold, products->shininessThreshold);
        splat(sse, ProductGroup::Scale, products->shininessScale);
    }
}
