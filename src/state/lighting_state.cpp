// The lighting records of a context: their defaults at the first make-current, their release at
// deletion, and the refresh that rebuilds the derived values after a change.
#include <initializer_list>

#include "context/context.h"
#include "gl/enums.h"
#include "state/lighting.h"

namespace {

// Brings a context's lighting records to the GL defaults, links them to their SSE blocks in the
// pipeline fields, and frees the specular table cache at the end. The initialiser fills the front
// material, copies it to the back one and then expands both into the SSE blocks, so the refresh
// has to come after both sseCopy pointers are set. The colour-material procedure is picked last,
// from the face and mode stored just before.
constexpr GLenum kSingleColor = 0x81F9;

void set4(float* out, float a, float b, float c, float d)
{
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

void defaultMaterial(MaterialState& m)
{
    set4(m.ambient, 0.2f, 0.2f, 0.2f, 1.0f);
    set4(m.diffuse, 0.8f, 0.8f, 0.8f, 1.0f);
    set4(m.specular, 0.0f, 0.0f, 0.0f, 1.0f);
    set4(m.emission, 0.0f, 0.0f, 0.0f, 1.0f);
    m.shininess = 0.0f;
    m.ambientIndex = 0.0f;
    m.specularIndex = 1.0f;
    m.diffuseIndex = 1.0f;
}

// Light 0 alone starts with white diffuse and specular. The position has w = 0, a direction along
// +z, and a cutoff of 180 means no spot cone.
void defaultLight(LightState& l, bool first)
{
    const float on = first ? 1.0f : 0.0f;
    set4(l.ambient, 0.0f, 0.0f, 0.0f, 1.0f);
    set4(l.diffuse, on, on, on, 1.0f);
    set4(l.specular, on, on, on, 1.0f);
    set4(l.position, 0.0f, 0.0f, 1.0f, 0.0f);
    set4(l.eyePosition, 0.0f, 0.0f, 1.0f, 0.0f);
    set4(l.eyeSpotDirection, 0.0f, 0.0f, -1.0f, 0.0f);
    l.spotExponent = 0.0f;
    l.spotCutoff = 180.0f;
    l.constantAttenuation = 1.0f;
    l.linearAttenuation = 0.0f;
    l.quadraticAttenuation = 0.0f;
}

void defaultProducts(MaterialProducts& p, float* sseCopy)
{
    p = MaterialProducts{};
    p.sseCopy = sseCopy;
    // The GL range of shininess is 0..128, so -1 equals no legal exponent.
    p.shininessCached = -1.0f;
    // With a threshold of 0, specularFactor turns n . h = 0.5 into 0.5 x 256 + 0.5 = 128.5, which
    // rounds to entry 128.
    p.shininessScale = 256.0f;
}

// Nothing of the standard path waits until a begin procedure says so.
void noPendingVertices(GLContextRecord*) {}

}  // namespace

void __glInitLightingState(GLContextRecord* ctx)
{
    LightingFields& l = ctx->state.lighting;
    PipelineFields& p = ctx->pipe;

    set4(l.lightModel.ambient, 0.2f, 0.2f, 0.2f, 1.0f);
    l.lightModel.colorControl = kSingleColor;
    l.lightModel.localViewer = 0;
    l.lightModel.twoSided = 0;

    defaultMaterial(l.frontMaterial);
    l.frontMaterial.sseCopy = p.sseMaterialBlocks[0];
    float* backCopy = p.sseMaterialBlocks[1];
    // The struct copy also brings over the front's sseCopy, so the back pointer must be set again
    // afterwards, or both materials would write to block 0.
    l.backMaterial = l.frontMaterial;
    l.backMaterial.sseCopy = backCopy;
    __glRefreshMaterialCopies(ctx);

    defaultProducts(l.frontProducts, p.sseMaterialProductBlocks[0]);
    defaultProducts(l.backProducts, p.sseMaterialProductBlocks[1]);
    l.enabledLightCount = 0;
    l.enabledLights = nullptr;
    l.lightKindMask = 0;
    l.specularTableCache = nullptr;

    for (int32_t i = 0; i < maxLights; ++i) {
        defaultLight(l.lightStates[i], i == 0);
        LightDerived& d = l.lightDerived[i];
        // The reset clears the whole record, so the pointer and the non-zero defaults have to
        // follow it.
        d = LightDerived{};
        d.sseCopy = p.sseLightBlocks[i];
        d.spotDirection[2] = -1.0f;
        d.spotExponentCached = -1.0f;
        d.spotScale = 256.0f;
    }
    // Key and value agree from the start: the point (0, 0, -1) negated is (0, 0, 1), already of
    // unit length.
    set4(l.viewerCacheKey, 0.0f, 0.0f, -1.0f, 1.0f);
    l.viewerCacheValue[0] = 0.0f;
    l.viewerCacheValue[1] = 0.0f;
    l.viewerCacheValue[2] = 1.0f;

    l.colorMaterialFace = GL_FRONT_AND_BACK;
    l.colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    ctx->state.shadeModel = GL_SMOOTH;

    __glCreateSpecularTableCache(ctx);
    ctx->procs.stdPendingProc = &noPendingVertices;
    __glPickColorMaterialProc(ctx);
}

void __glFreeLightingState(GLContextRecord* ctx) { __glFreeSpecularTableCache(ctx); }

// The SSE copies hold each component four times, so that one load serves four vertices.
void __glRefreshMaterialCopies(GLContextRecord* ctx)
{
    LightingFields& l = ctx->state.lighting;
    for (MaterialState* m : {&l.frontMaterial, &l.backMaterial}) {
        float* copy = m->sseCopy;
        if (copy == nullptr)
            continue;
        const float* colours[3] = {m->ambient, m->diffuse, m->specular};
        // Diffuse green (c = 1, k = 1) fills floats 16..19 of the 36. Alpha and emission have no
        // place in the copy.
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t k = 0; k < 3; ++k)
                for (int32_t lane = 0; lane < 4; ++lane)
                    copy[(c * 3 + k) * 4 + lane] = colours[c][k];
    }
}
