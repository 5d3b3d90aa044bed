// Colour material: the fifteen procedures that copy a colour into the tracked parameters of the
// tracked faces and bring the face products up to date incrementally, their picker, and the
// colour procedures that the colour and index calls run.
#include <bit>

#include "context/context.h"
#include "coproc/orbex_procs.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "gl/enums.h"
#include "pipeline/immediate_mode.h"
#include "platform/win32_runtime.h"
#include "state/lighting.h"
#include "state/index_wrap.h"
#include "state/lighting_math.h"
#include "state/state_calls.h"

namespace {

enum class Faces : uint8_t { Front, Back, Both };
enum class Tracked : uint8_t { Emission, Ambient, Diffuse, Specular, AmbientDiffuse };

// Copies all four components, so the stored material colour keeps its alpha; the products below
// use red, green and blue only.
void copy4(float* out, const float* in)
{
    for (int32_t i = 0; i < 4; ++i)
        out[i] = in[i];
}

// Multiplies in double and rounds once to float. With a light diffuse of 0.5 and a material
// diffuse of 0.5 the product holds 0.25.
void product3(float* out, const float* a, const float* b)
{
    for (int32_t i = 0; i < 3; ++i)
        out[i] = static_cast<float>(static_cast<double>(a[i]) * b[i]);
}

// Folds the light's ambient share and the scene colour into one term, so p.sceneColor must be up
// to date before this runs. Light ambient 0.5, material ambient 0.5 and scene colour 0.25 give
// 0.5.
void ambientTerm(MaterialProducts& p, const LightDerived& l, const MaterialState& m)
{
    for (int32_t i = 0; i < 3; ++i)
        p.ambientTerm[i] =
            static_cast<float>(static_cast<double>(l.ambient[i]) * m.ambient[i] + p.sceneColor[i]);
}

// One face: store the colour, then what the key says the products need. updateProducts is clear
// for the back face of a two-face procedure while the model is one-sided.
template <Tracked T>
void trackFace(GLContextRecord* ctx, MaterialState& m, MaterialProducts& p, const float* colour,
               bool updateProducts)
{
    // Null when there is no light record to multiply with. The material and the scene colour are
    // still stored in that case; only the light products are left alone.
    const LightDerived* l = ctx->state.lighting.enabledLights;
    if constexpr (T == Tracked::Emission)
        copy4(m.emission, colour);
    if constexpr (T == Tracked::Ambient || T == Tracked::AmbientDiffuse)
        copy4(m.ambient, colour);
    if constexpr (T == Tracked::Diffuse || T == Tracked::AmbientDiffuse)
        copy4(m.diffuse, colour);
    if constexpr (T == Tracked::Specular)
        copy4(m.specular, colour);

    // Must come before ambientTerm, which adds the scene colour held in the same products record.
    // It runs even when the products are not updated.
    if constexpr (T == Tracked::Emission || T == Tracked::Ambient || T == Tracked::AmbientDiffuse)
        __glComputeSceneColor(ctx, &m, &p);
    if constexpr (T == Tracked::Diffuse)
        p.diffuseAlpha = clampUnitBits(colour[3]);
    if (l == nullptr || !updateProducts)
        return;
    if constexpr (T == Tracked::Emission || T == Tracked::Ambient || T == Tracked::AmbientDiffuse)
        ambientTerm(p, *l, m);
    if constexpr (T == Tracked::Diffuse || T == Tracked::AmbientDiffuse)
        product3(p.diffuseProduct, l->diffuse, m.diffuse);
    if constexpr (T == Tracked::Specular)
        product3(p.specularProduct, l->specular, m.specular);
}

template <Faces F, Tracked T>
void __glColorMaterial(GLContextRecord* ctx, const GLfloat* colour)
{
    LightingFields& l = ctx->state.lighting;
    if constexpr (F != Faces::Back)
        trackFace<T>(ctx, l.frontMaterial, l.frontProducts, colour, true);
    if constexpr (F == Faces::Back)
        trackFace<T>(ctx, l.backMaterial, l.backProducts, colour, true);
    // With a one-sided model and ambient-and-diffuse tracking, the back material still takes the
    // colour and its scene colour is recomputed, but its ambient term and diffuse product keep
    // their old values.
    if constexpr (F == Faces::Both)
        trackFace<T>(ctx, l.backMaterial, l.backProducts, colour, l.lightModel.twoSided != 0);
    // Only the front records are marked here, so a back-only procedure sets no bits. With both
    // copies present, tracking diffuse sets 0x04 and 0x01, together 0x05, while tracking emission
    // sets 0x01 alone.
    if constexpr (F != Faces::Back) {
        // The SSE procedure refreshes its copies lazily from these bits.
        if (l.frontMaterial.sseCopy != nullptr && T != Tracked::Emission)
            l.sseLightingStale |= 0x04;
        if (l.frontProducts.sseCopy != nullptr)
            l.sseLightingStale |= 0x01;
    }
}

// Stands in the slot when no face and mode pair matches, because __glColorProcColorMaterial calls
// the slot without a null test.
void noColorMaterial(GLContextRecord*, const GLfloat*) {}

// The order here must follow the rows of colorMaterialTable, and modeNames the columns of row: the
// picker uses the position of a match as the table index.
constexpr GLenum faceNames[3] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
constexpr GLenum modeNames[5] = {GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR,
                                 GL_AMBIENT_AND_DIFFUSE};

template <Faces F>
constexpr ColorMaterialProc row[5] = {
    &__glColorMaterial<F, Tracked::Emission>, &__glColorMaterial<F, Tracked::Ambient>,
    &__glColorMaterial<F, Tracked::Diffuse>, &__glColorMaterial<F, Tracked::Specular>,
    &__glColorMaterial<F, Tracked::AmbientDiffuse>};

constexpr const ColorMaterialProc* colorMaterialTable[3] = {row<Faces::Front>, row<Faces::Back>,
                                                            row<Faces::Both>};

}  // namespace

// Must run again whenever the tracked face or mode changes, since the colour calls go through the
// stored pointer and never look at the two enumerants themselves.
void __glPickColorMaterialProc(GLContextRecord* ctx)
{
    LightingFields& l = ctx->state.lighting;
    // The face goes in the upper half and the mode in the lower: GL_FRONT_AND_BACK (0x0408) with
    // GL_AMBIENT_AND_DIFFUSE (0x1602) gives 0x04081602.
    l.colorMaterialKey = l.colorMaterialFace << 16 | l.colorMaterialMode;
    ColorMaterialProc proc = &noColorMaterial;
    for (int32_t f = 0; f < 3; ++f)
        for (int32_t m = 0; m < 5; ++m)
            if (faceNames[f] == l.colorMaterialFace && modeNames[m] == l.colorMaterialMode)
                proc = colorMaterialTable[f][m];
    ctx->procs.colorMaterialProc = proc;
}

// Applies the current colour to the tracked parameters: at once outside a primitive, per vertex
// by the lighting stage inside one on the batch path.
void __glColorProcColorMaterial(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (p.insideBeginEnd) {
        if (p.batchPathAllowed) {
            p.batchColourChanged = 1;
            return;
        }
        // Off the batch path the pending procedure runs before the material is overwritten, and
        // only when the vertices need a colour.
        if (p.colorVertexNeeds != 0 && ctx->procs.stdPendingProc != nullptr)
            ctx->procs.stdPendingProc(ctx);
    } else {
        // The flush comes before the material changes, so that primitives already batched are not
        // lit with the new colour.
        flushBatch(ctx);
    }
    ctx->procs.colorMaterialProc(ctx, ctx->state.currentColor);
}

float __glWrapColorIndex(float index, uint32_t mask) { return __glWrapIndex(index, mask); }

// In index mode the wrapped and scaled index travels in the red slot of the current colour and the
// other three are zero. A wrapped index of 6 with a scale of 0.5 gives 3, 0, 0, 0. The current
// index itself is left as it was set.
void __glColorProcIndex(GLContextRecord* ctx)
{
    ctx->pipe.batchColourChanged = 1;
    const float x = __glWrapIndex(ctx->state.currentIndex, ctx->life.frontColorDesc.indexWrapMask);
    float* c = ctx->state.currentColor;
    c[0] = static_cast<float>(static_cast<double>(x) * ctx->life.frontColorDesc.indexScale);
    c[1] = c[2] = c[3] = 0.0f;
}

// The choice is stored rather than made on each colour call, so it has to be repeated after the
// colour-material enable changes. That enable counts in RGBA mode only; in index mode the
// coprocessor decides.
void __glPickColorProc(GLContextRecord* ctx)
{
    StateProc proc;
    if (ctx->life.rgbaMode)
        proc = ctx->state.enables.colorMaterial ? &__glColorProcColorMaterial : &__glColorProcRGBA;
    else
        proc = driverOptions.orbexPresent == 1 ? &__ZIRCAOrbexSendIndexColor : &__glColorProcIndex;
    ctx->procs.colorProc = proc;
}
