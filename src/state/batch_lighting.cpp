// The batch lighting procedures: one general procedure for every state and the specialised ones
// for the common cases. Each lights the records of a batch that need a colour, and on the way
// computes the eye normals, the linear fog factor and generated texture coordinates.
#include <cstring>

#include "context/context.h"
#include "state/lighting.h"
#include "state/lighting_math.h"
#include "state/matrix.h"
#include "state/matrix_math.h"

namespace {

namespace Has {
// Bits of a record's needs and has words: needs says what is wanted, has says what is already
// computed. The work left is needs & ~has, so a bit must be set as soon as its value is stored.
constexpr uint32_t Front = 0x01;
constexpr uint32_t Back = 0x02;
constexpr uint32_t Tex = 0x04;
constexpr uint32_t EyeNormal = 0x08;
constexpr uint32_t Eye = 0x10;
constexpr uint32_t Fog = 0x20;
}  // namespace Has

// Looks the entry up again on each call, so the result follows the current modelview pointer.
MatrixEntry& modelview(GLContextRecord* ctx) { return *ctx->state.matrices.currentModelview; }

// Eye coordinates take the vertex's w as 1.
void computeEye(GLContextRecord* ctx, VertexRecord* r)
{
    // Fills r->eye but leaves Has::Eye alone; a caller that wants the point reused must set the
    // bit itself.
    const MatrixRecord& m = modelview(ctx).matrix;
    const float object[3] = {r->object[0], r->object[1], r->object[2]};
    m.pointTransform3(r->eye, object, &m);
}

// Must run before inverseTranspose is read: an entry whose inverse state is not Valid is first
// handed to __glMatrixChanged.
void inverseTransposeValid(GLContextRecord* ctx)
{
    if (modelview(ctx).inverseState != InverseState::Valid)
        __glMatrixChanged(ctx);
}

void texCoords(GLContextRecord* ctx, VertexRecord* r)
{
    // A unit takes part when its coordinates are processed and it has a procedure; otherwise its
    // coordinates stay as they are.
    for (int32_t u = 0; u < matrixTextureUnits; ++u)
        if (ctx->state.matrices.texCoordsProcessed[u] && ctx->procs.texGenProcs[u] != nullptr)
            ctx->procs.texGenProcs[u](ctx, r, u);
}

bool skipped(const GLContextRecord* ctx, const VertexRecord* r)
{
    // A record whose needs equal the pipeline's common needs was asked for nothing extra, so it is
    // passed over. With common needs 0x08, a record needing 0x08 is skipped and one needing 0x09
    // is lit. An unclipped batch skips no record by this test.
    return !ctx->pipe.batchUnclipped && r->needs == ctx->pipe.vertexNeeds;
}

// Where the specialised procedures light: object space when the modelview allows it and no
// vertex of the batch has four coordinates.
bool objectSpace(GLContextRecord* ctx)
{
    return modelview(ctx).modelSpaceLighting && (ctx->pipe.vertexSizeBits & 4u) == 0;
}

// The frame's first step: normals into the space lighting runs in.
void prepareNormals(GLContextRecord* ctx, VertexRecord* first, int32_t count, bool object)
{
    if (object) {
        // In object space the normals stay untransformed, so unit length is the sole concern, and
        // just when normalising is enabled.
        if (ctx->state.enables.normalize)
            __glNormalizeBatchNormals(ctx, first, count);
        return;
    }
    // The order matters: the inverse transpose has to be brought up to date before its
    // normalTransform is fetched and run. With no transform set, the normals are left as they
    // stand.
    inverseTransposeValid(ctx);
    const MatrixRecord& n = modelview(ctx).inverseTranspose;
    if (n.normalTransform != nullptr)
        n.normalTransform(ctx, first, count);
}

// The frame's last steps for one lit record.
void finishRecord(GLContextRecord* ctx, VertexRecord* r, uint32_t faces, bool object)
{
    // prepareNormals has transformed the normal in this case. Object-space lighting leaves the bit
    // clear, because the record still holds its object normal.
    if (!object)
        r->has |= Has::EyeNormal;
    // Clamps just the faces lit now, and just red, green and blue; alpha is left to the code that
    // wrote it.
    if (ctx->pipe.clampLitColours) {
        for (int32_t k = 0; k < 3; ++k) {
            if (faces & Has::Front)
                r->frontColor[k] = clampToOneBits(r->frontColor[k]);
            if (faces & Has::Back)
                r->backColor[k] = clampToOneBits(r->backColor[k]);
        }
    }
    const FogState& fog = ctx->state.fogState;
    if (ctx->state.enables.fog) {
        const float* m = modelview(ctx).matrix.matrix;
        // Eye z alone, from the third row of the matrix with w taken as 1; fog needs no more of
        // the eye point. The sum runs in double and is rounded once.
        const float z = static_cast<float>(static_cast<double>(m[2]) * r->object[0] +
                                           static_cast<double>(m[6]) * r->object[1] +
                                           static_cast<double>(m[10]) * r->object[2] + m[14]);
        // Has::Eye is not set here, since x and y of the eye point may still be missing; a later
        // computeEye fills all three.
        r->eye[2] = z;
        const double e = z < 0.0f ? -static_cast<double>(z) : z;
        // Linear fog on the distance |z|. With start 2, end 10, invRange 0.125 and z = -4 the
        // factor is (10 - 4) x 0.125 = 0.75. Equal start and end give 0 without using invRange.
        r->fog = fog.end == fog.start
                     ? 0.0f
                     : clampUnitBits(static_cast<float>((fog.end - e) * fog.invRange));
        r->has |= Has::Fog;
    }
    // Once a face bit is set, the specialised loops pass over this record. That matters because
    // its frontColor now holds a result and no longer the vertex colour.
    r->has |= faces;
    if (ctx->pipe.texturingOn) {
        for (int32_t u = 0; u < matrixTextureUnits; ++u) {
            if (!ctx->state.matrices.texCoordsProcessed[u])
                continue;
            // The eye point is computed at the first processed unit and reused by the later ones;
            // it has to be there before a texgen procedure runs.
            if ((r->has & Has::Eye) == 0) {
                computeEye(ctx, r);
                r->has |= Has::Eye;
            }
            if (ctx->procs.texGenProcs[u] != nullptr)
                ctx->procs.texGenProcs[u](ctx, r, u);
        }
        r->has |= Has::Tex;
    }
}

// In eye space under a projective modelview, a record whose eye w is 0 is lit the general way.
bool litAtInfinity(GLContextRecord* ctx, VertexRecord* r, bool object)
{
    // An affine matrix has 0, 0, 0, 1 as its last row, so w would be 1 for any point and the test
    // below can be spared.
    if (object || modelview(ctx).matrix.isAffine)
        return false;
    const float* m = modelview(ctx).matrix.matrix;
    // Eye w from the fourth row, with the object w taken as 1.
    const float w = static_cast<float>(static_cast<double>(m[3]) * r->object[0] +
                                       static_cast<double>(m[7]) * r->object[1] +
                                       static_cast<double>(m[11]) * r->object[2] + m[15]);
    if (!isZeroBits(w))
        return false;
    computeEye(ctx, r);
    r->has |= Has::Eye;
    // Colour tracking comes before the lighting call, while frontColor still holds the vertex
    // colour; the lighting then overwrites it.
    if (ctx->pipe.colorMaterialOn && ctx->pipe.batchColourChanged)
        ctx->procs.colorMaterialProc(ctx, r->frontColor);
    __glLightVertexRGBA(ctx, 1, r);
    finishRecord(ctx, r, Has::Front, object);
    // The record is completely finished here, has bits included, so a caller that gets true must
    // go on to the next record.
    return true;
}

// The two accepted keys differ in their upper half alone, 0x0404 against 0x0408. A match lets the
// dispatchers pick the procedures that use the vertex colour directly instead of calling
// colorMaterialProc.
bool frontAmbientDiffuseKey(uint32_t key) { return key == 0x04041602u || key == 0x04081602u; }

// rgb = base + d x diffuse + f x specular, or base alone when d is not positive.
void shade(float* rgb, const float* base, double d, const float* diffuse, float f,
           const float* specular)
{
    // For one channel with base 0.2, d 0.5, diffuse 0.8, f 0.25 and specular 0.4: 0.2 + 0.4 + 0.1
    // = 0.7. When d is not positive f is ignored as well, so a surface turned away gets no
    // highlight.
    for (int32_t k = 0; k < 3; ++k) {
        double v = base[k];
        if (lightPositive(static_cast<float>(d)))
            v += d * diffuse[k] + static_cast<double>(f) * specular[k];
        rgb[k] = static_cast<float>(v);
    }
}

// The colour of the ambient-and-diffuse procedures: the vertex colour c stands for the material
// ambient and diffuse; A is the model ambient plus the light's.
void shadeAmbientDiffuse(GLContextRecord* ctx, VertexRecord* r, const float* A,
                         const LightDerived& light, double d, float f)
{
    const LightingFields& l = ctx->state.lighting;
    // c is input and output at once: each channel is read as the material colour and then
    // overwritten with the lit one. Running this twice on a record would light the lit colour,
    // which the callers' test of the has bits prevents.
    float* c = r->frontColor;
    const float* emission = l.frontMaterial.emission;
    const bool emits =
        !isZeroBits(emission[0]) || !isZeroBits(emission[1]) || !isZeroBits(emission[2]);
    for (int32_t k = 0; k < 3; ++k) {
        double v;
        // With A 0.3, d 0.5, light diffuse 0.8, vertex colour 0.5 and f 0: (0.4 + 0.3) x 0.5 =
        // 0.35. The specular part is added after the product, so the vertex colour does not tint
        // it.
        if (lightPositive(static_cast<float>(d)))
            v = (d * light.diffuse[k] + A[k]) * c[k] +
                static_cast<double>(f) * l.frontProducts.specularProduct[k];
        else
            v = static_cast<double>(A[k]) * c[k];
        if (emits)
            v += emission[k];
        c[k] = static_cast<float>(v);
    }
    // Alpha is the vertex's own, clamped; the material's diffuseAlpha plays no part here.
    c[3] = clampUnitBits(c[3]);
}

// The sum does not depend on the vertex, so the batch loops compute it once before they start.
void modelPlusLightAmbient(GLContextRecord* ctx, const LightDerived& light, float* A)
{
    const float* m = ctx->state.lighting.lightModel.ambient;
    for (int32_t k = 0; k < 3; ++k)
        A[k] = static_cast<float>(static_cast<double>(m[k]) + light.ambient[k]);
}

void add3(float* out, const float* a, const float* b)
{
    for (int32_t k = 0; k < 3; ++k)
        out[k] = a[k] + b[k];
}

// The unit light vector of a positional light (or the direction of a directional one) at a
// record, in the space the batch lights in.
void lightVector(GLContextRecord* ctx, VertexRecord* r, const LightDerived& light, bool object,
                 float* unit)
{
    float v[3];
    // The object branch leaves the eye point alone. The other branch makes sure r->eye is valid
    // and marks it, which later steps of the same record rely on.
    if (object) {
        __glLightVectorFromUnitPoint(v, r->object, light.objPosition);
    } else {
        if ((r->has & Has::Eye) == 0) {
            computeEye(ctx, r);
            r->has |= Has::Eye;
        }
        __glLightVector(v, r->eye, light.eyePosition);
    }
    __glNormalize(v, unit);
}

void halfVectorToViewer(const float* l, const LightDerived& light, bool object, float* h)
{
    // The half vector is the normalised sum of the light and viewer directions. In eye space the
    // distant viewer lies along (0, 0, 1), hence the 1 added to z: a light at (1, 0, 0) gives the
    // sum (1, 0, 1).
    float sum[3];
    if (object)
        add3(sum, l, light.objViewDirection);
    else
        sum[0] = l[0], sum[1] = l[1], sum[2] = l[2] + 1.0f;
    __glNormalize(sum, h);
}

// How the material reaches the loop: Rgb and Grey use products fixed for the batch, ColorMaterial
// updates the products at each lit record, and AmbientDiffuse multiplies by the vertex colour
// itself.
enum class Single : uint8_t { Rgb, Grey, ColorMaterial, AmbientDiffuse };

// What the loop of a batch reads from the context for every record, read once: the loops store
// floats into the records, and the compiler must take such a store for one that may change any
// byte-sized field of the context, so it would read them all again for each record.
struct BatchReads {
    bool unclipped;
    uint32_t needs;
    bool mayLieAtInfinity;  // eye space under a projective modelview
    bool clamp;
    bool fogOrTexture;  // the last steps that finishRecord alone takes
};

BatchReads batchReads(GLContextRecord* ctx, bool object)
{
    const PipelineFields& p = ctx->pipe;
    // The values are matched to the members of BatchReads by position, so reordering the struct
    // means reordering this list.
    return {p.batchUnclipped != 0, p.vertexNeeds, !object && !modelview(ctx).matrix.isAffine,
            p.clampLitColours != 0, ctx->state.enables.fog != 0 || p.texturingOn != 0};
}

// The same test as the overload above, made on the batch's copies; the two must stay in step.
bool skipped(const BatchReads& b, const VertexRecord* r)
{
    return !b.unclipped && r->needs == b.needs;
}

// finishRecord for a front-lit record, its plain case written out.
void finishFront(GLContextRecord* ctx, VertexRecord* r, bool object, const BatchReads& b)
{
    // Fog and texture coordinates are left to finishRecord. What follows repeats its remaining
    // steps for the front face, so a change to the normal mark, the clamp or the face mark belongs
    // in both places.
    if (b.fogOrTexture) {
        finishRecord(ctx, r, Has::Front, object);
        return;
    }
    if (!object)
        r->has |= Has::EyeNormal;
    if (b.clamp)
        for (int32_t k = 0; k < 3; ++k)
            r->frontColor[k] = clampToOneBits(r->frontColor[k]);
    r->has |= Has::Front;
}

// One directional light, front face. The light and half vectors are constant over the batch, so a
// record costs two dot products and the shading. The head of enabledLights is dereferenced
// unchecked, so at least one light must be enabled.
template <Single S>
void oneInfinite(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    LightingFields& l = ctx->state.lighting;
    const LightDerived& light = *l.enabledLights;
    const bool object = objectSpace(ctx);
    prepareNormals(ctx, first, count, object);
    const BatchReads b = batchReads(ctx, object);
    // Both vectors must come from the space prepareNormals left the normals in; mixing spaces
    // would make the dot products meaningless.
    const float* dir = object ? light.objDirection : light.direction;
    const float* half = object ? light.objHalfVector : light.halfVector;
    const double dirX = dir[0], dirY = dir[1], dirZ = dir[2];
    float A[3];
    if constexpr (S == Single::AmbientDiffuse)
        modelPlusLightAmbient(ctx, light, A);
    // Without colour tracking nothing in the loop changes the products: a copy of them serves.
    MaterialProducts fixed;
    // The other two forms leave the copy unset, and the selection of p further down does not pick
    // it for them.
    if constexpr (S == Single::Rgb || S == Single::Grey)
        fixed = l.frontProducts;
    for (VertexRecord* r = first; r != first + count; ++r) {
        // A record with a face already coloured is left alone, as its frontColor is no longer an
        // input.
        if ((r->has & (Has::Front | Has::Back)) != 0 || skipped(b, r))
            continue;
        if constexpr (S != Single::Grey)
            if (b.mayLieAtInfinity && litAtInfinity(ctx, r, object))
                continue;
        // Has to precede both the use of the products, which it updates, and the shading, which
        // overwrites the vertex colour it reads.
        if constexpr (S == Single::ColorMaterial)
            ctx->procs.colorMaterialProc(ctx, r->frontColor);
        // Binds a reference, not a copy, so the ColorMaterial form sees the products as just
        // updated for this record.
        const MaterialProducts& p = S == Single::Rgb || S == Single::Grey ? fixed : l.frontProducts;
        const double d = dirX * r->normal[0] + dirY * r->normal[1] + dirZ * r->normal[2];
        const float f = lightPositive(static_cast<float>(d))
                            ? specularFactor(p, lightDot3(r->normal, half))
                            : 0.0f;
        if constexpr (S == Single::AmbientDiffuse) {
            shadeAmbientDiffuse(ctx, r, A, light, d, f);
        } else if constexpr (S == Single::Grey) {
            float grey[3];
            // Channel 0 does the work for all three; the zeros merely fill the arrays shade
            // expects. This holds only when the products are equal in red, green and blue, which
            // is why the dispatcher asks greyLighting first.
            const float base[3] = {p.ambientTerm[0], 0, 0};
            const float diffuse[3] = {p.diffuseProduct[0], 0, 0};
            const float specular[3] = {p.specularProduct[0], 0, 0};
            shade(grey, base, d, diffuse, f, specular);
            r->frontColor[0] = r->frontColor[1] = r->frontColor[2] = grey[0];
            r->frontColor[3] = p.diffuseAlpha;
        } else {
            shade(r->frontColor, p.ambientTerm, d, p.diffuseProduct, f, p.specularProduct);
            r->frontColor[3] = p.diffuseAlpha;
        }
        finishFront(ctx, r, object, b);
    }
}

// Rgb and AmbientDiffuse take the viewer as infinitely far, while Viewer builds the half vector
// towards the eye point.
enum class Local : uint8_t { Rgb, AmbientDiffuse, Viewer };

// One positional light, front face. Unlike the directional form, the light and half vectors change
// with the vertex and are rebuilt for each lit record. Here too enabledLights must not be empty.
template <Local S>
void oneLocal(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    LightingFields& l = ctx->state.lighting;
    const LightDerived& light = *l.enabledLights;
    const bool object = objectSpace(ctx);
    prepareNormals(ctx, first, count, object);
    float A[3];
    if constexpr (S == Local::AmbientDiffuse)
        modelPlusLightAmbient(ctx, light, A);
    for (VertexRecord* r = first; r != first + count; ++r) {
        if ((r->has & (Has::Front | Has::Back)) != 0 || skipped(ctx, r))
            continue;
        if (litAtInfinity(ctx, r, object))
            continue;
        // The AmbientDiffuse form leaves this out because shadeAmbientDiffuse reads the vertex
        // colour directly.
        if constexpr (S != Local::AmbientDiffuse)
            if (ctx->pipe.colorMaterialOn && ctx->pipe.batchColourChanged)
                ctx->procs.colorMaterialProc(ctx, r->frontColor);
        const MaterialProducts& p = l.frontProducts;
        float unit[3], half[3];
        // In eye space this form gets the unit light vector and the half vector from a single
        // call; the other cases build them in two steps below.
        if (S == Local::AmbientDiffuse && !object) {
            computeEye(ctx, r);
            r->has |= Has::Eye;
            float v[3];
            __glLightVector(v, r->eye, light.eyePosition);
            __glNormalizeWithHalfVector(v, unit, half);
        } else {
            // Must come before the Viewer branch: in eye space it is this call that makes r->eye
            // valid for the negation below.
            lightVector(ctx, r, light, object, unit);
            if constexpr (S == Local::Viewer) {
                float e[3], toViewer[3];
                if (object)
                    __glLightVectorFromUnitPoint(toViewer, r->object, light.objEye);
                else
                    __glNegatedPoint(toViewer, r->eye);
                __glNormalize(toViewer, e);
                float sum[3];
                add3(sum, unit, e);
                __glNormalize(sum, half);
            } else {
                halfVectorToViewer(unit, light, object, half);
            }
        }
        const double d = lightDot3(r->normal, unit);
        const float f = lightPositive(static_cast<float>(d))
                            ? specularFactor(p, lightDot3(r->normal, half))
                            : 0.0f;
        if constexpr (S == Local::AmbientDiffuse) {
            shadeAmbientDiffuse(ctx, r, A, light, d, f);
        } else {
            shade(r->frontColor, p.ambientTerm, d, p.diffuseProduct, f, p.specularProduct);
            r->frontColor[3] = p.diffuseAlpha;
        }
        finishRecord(ctx, r, Has::Front, object);
    }
}

// Infinite takes constant directions, Local rebuilds them per vertex, and LocalSpot adds a
// per-light factor a with the spot cone, which also scales the light's ambient.
enum class Many : uint8_t { Infinite, Local, LocalSpot };

// Any number of lights, front face. The light colours are summed first and multiplied by the
// material once at the end, so the material costs the same however long the light list is.
template <Many S>
void severalLights(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    LightingFields& l = ctx->state.lighting;
    const bool object = objectSpace(ctx);
    prepareNormals(ctx, first, count, object);
    const MaterialState& m = l.frontMaterial;
    const MaterialProducts& p = l.frontProducts;
    for (VertexRecord* r = first; r != first + count; ++r) {
        if ((r->has & (Has::Front | Has::Back)) != 0 || skipped(ctx, r))
            continue;
        // The sums start afresh for each record. With an empty light list they stay zero and the
        // colour is the ambient base alone.
        double sumA[3] = {0, 0, 0}, sumD[3] = {0, 0, 0}, sumS[3] = {0, 0, 0};
        for (const LightDerived* light = l.enabledLights; light != nullptr; light = light->next) {
            if constexpr (S == Many::Infinite) {
                const double d =
                    lightDot3(r->normal, object ? light->objDirection : light->direction);
                // A light behind the surface adds neither diffuse nor specular, and its specular
                // factor is not computed.
                if (!lightPositive(static_cast<float>(d)))
                    continue;
                const float f = specularFactor(
                    p, lightDot3(r->normal, object ? light->objHalfVector : light->halfVector));
                for (int32_t k = 0; k < 3; ++k) {
                    sumS[k] += static_cast<double>(f) * light->specular[k];
                    sumD[k] += d * light->diffuse[k];
                }
            } else {
                float unit[3], half[3];
                lightVector(ctx, r, *light, object, unit);
                halfVectorToViewer(unit, *light, object, half);
                double a = 1.0;
                if constexpr (S == Many::LocalSpot) {
                    const float w = object ? light->objPosition[3] : light->eyePosition[3];
                    a = isZeroBits(w) ? 1.0 : light->invK0;
                    if (!light->noSpot) {
                        // unit points from the vertex to the light, so it is negated to compare
                        // with the spot's direction: s is 1 on the axis and falls away from it.
                        const double s = -lightDot3(unit, object ? light->objSpotDirection
                                                                 : light->spotDirection);
                        if (s < light->spotThreshold || s < light->cosCutoff) {
                            a = 0.0;
                        } else {
                            // Adding 0.5 before truncation rounds to the nearest entry. With
                            // threshold 0.5, scale 510 and s = 0.75: 0.25 x 510 + 0.5 = 128, so
                            // entry 128 is used.
                            const uint32_t i = tableIndexTruncated(
                                (s - light->spotThreshold) * light->spotScale + 0.5);
                            // The table is read for indices 0 to 255; a larger index counts as no
                            // light instead of reading past that range.
                            a = i < 256 ? a * light->spotTableValues[i] : 0.0;
                        }
                    }
                    // Outside the cone the light is dropped before its ambient is added.
                    if (a == 0.0)
                        continue;
                    // Stands ahead of the test on d on purpose: a surface facing away from the
                    // light still receives its ambient share.
                    for (int32_t k = 0; k < 3; ++k)
                        sumA[k] += a * light->ambient[k];
                }
                const double d = lightDot3(r->normal, unit) * light->invK0;
                if (!lightPositive(static_cast<float>(d)))
                    continue;
                const double f = specularFactor(p, lightDot3(r->normal, half));
                for (int32_t k = 0; k < 3; ++k) {
                    sumS[k] += a * light->invK0 * f * light->specular[k];
                    sumD[k] += a * d * light->diffuse[k];
                }
            }
        }
        for (int32_t k = 0; k < 3; ++k) {
            double v = sumD[k] * m.diffuse[k] + sumS[k] * m.specular[k];
            // The spot form starts from sceneColor and adds the lights' ambient scaled by a. The
            // other forms take ambientTerm as the whole base, since they leave sumA at zero.
            if constexpr (S == Many::LocalSpot)
                v += p.sceneColor[k] + sumA[k] * m.ambient[k];
            else
                v += p.ambientTerm[k];
            r->frontColor[k] = static_cast<float>(v);
        }
        r->frontColor[3] = p.diffuseAlpha;
        finishRecord(ctx, r, Has::Front, object);
    }
}

// The texture decides the colour: only the alpha, fog and unit 0's coordinates are computed.
void __glLightBatchTextureReplace(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    const bool unit0 = ctx->state.matrices.texCoordsProcessed[0] != 0;
    // Normals are transformed just when unit 0's coordinates are to be processed, and to eye space
    // whatever objectSpace would say.
    if (unit0)
        prepareNormals(ctx, first, count, false);
    PipelineFields& pipe = ctx->pipe;
    const FogState& fog = ctx->state.fogState;
    for (VertexRecord* r = first; r != first + count; ++r) {
        if ((r->has & (Has::Front | Has::Back)) != 0 || skipped(ctx, r))
            continue;
        // Without colour tracking the material supplies alpha. With tracking, or with lighting
        // off, the vertex's own alpha stays. Red, green and blue are not written.
        if (pipe.lightingOn && !(pipe.colorMaterialOn && pipe.batchColourChanged))
            r->frontColor[3] = ctx->state.lighting.frontProducts.diffuseAlpha;
        if (ctx->state.enables.fog) {
            const float* m = modelview(ctx).matrix.matrix;
            const float z = static_cast<float>(static_cast<double>(m[2]) * r->object[0] +
                                               static_cast<double>(m[6]) * r->object[1] +
                                               static_cast<double>(m[10]) * r->object[2] + m[14]);
            r->eye[2] = z;
            const double e = z < 0.0f ? -static_cast<double>(z) : z;
            r->fog = fog.end == fog.start
                         ? 0.0f
                         : clampUnitBits(static_cast<float>((fog.end - e) * fog.invRange));
            // 0x29 is Fog, EyeNormal and Front together: 0x20 + 0x08 + 0x01. Front is marked
            // although just alpha may have changed, so the lighting loops treat the record as
            // done.
            r->has |= 0x29;
        } else {
            r->has |= 0x09;
        }
        if (unit0) {
            // Runs after the fog step and replaces the lone eye z stored there with the full
            // point.
            computeEye(ctx, r);
            r->has |= Has::Eye;
            if (ctx->procs.texGenProcs[0] != nullptr)
                ctx->procs.texGenProcs[0](ctx, r, 0);
        }
        r->has |= Has::Tex;
    }
}

// The members the dispatchers choose among.
void __glLightBatchOneInfiniteRGB(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    oneInfinite<Single::Rgb>(ctx, first, count);
}
void __glLightBatchOneInfiniteGrey(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    oneInfinite<Single::Grey>(ctx, first, count);
}
void __glLightBatchOneInfiniteColorMaterial(GLContextRecord* ctx, VertexRecord* first,
                                            int32_t count)
{
    oneInfinite<Single::ColorMaterial>(ctx, first, count);
}
void __glLightBatchOneInfiniteAmbientDiffuse(GLContextRecord* ctx, VertexRecord* first,
                                             int32_t count)
{
    oneInfinite<Single::AmbientDiffuse>(ctx, first, count);
}
void __glLightBatchOneLocalRGB(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    oneLocal<Local::Rgb>(ctx, first, count);
}
void __glLightBatchOneLocalAmbientDiffuse(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    oneLocal<Local::AmbientDiffuse>(ctx, first, count);
}

// Asked first by the one-light dispatchers: when true, the lighting sums can be left out.
bool replacesColour(const GLContextRecord* ctx)
{
    return ctx->pipe.texturingOn && ctx->pipe.textureReplacesColour;
}

// Both flags are needed: with tracking enabled but no colour change in the batch, the current
// products serve all records.
bool tracking(const GLContextRecord* ctx)
{
    return ctx->pipe.colorMaterialOn && ctx->pipe.batchColourChanged;
}

}  // namespace

void __glNormalizeBatchNormals(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    for (VertexRecord* r = first; r != first + count; ++r) {
        // The same test as in the lighting loops, so the normals made unit length are those of the
        // records about to be lit.
        if ((r->has & (Has::Front | Has::Back)) != 0 || skipped(ctx, r))
            continue;
        const float s = static_cast<float>(lightDot3(r->normal, r->normal));
        // s is the squared length. A unit normal needs no work, and a zero one has no direction
        // and would mean a reciprocal root of zero. For (0, 3, 4), s is 25 and y about 0.2, giving
        // about (0, 0.6, 0.8).
        if (isOneBits(s) || isZeroBits(s))
            continue;
        const double y = __glFastRsqrt(s);
        for (int32_t k = 0; k < 3; ++k)
            r->normal[k] = static_cast<float>(r->normal[k] * y);
    }
}

void __glLightBatchGeneral(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    PipelineFields& p = ctx->pipe;
    for (VertexRecord* r = first; r != first + count; ++r) {
        if (skipped(ctx, r))
            continue;
        // What is still to be computed. With needs 0x29 and has 0x08, w is 0x21: fog and front
        // remain and the normal is not transformed a second time.
        const uint32_t w = r->needs & ~r->has;
        if (p.colorMaterialOn && p.batchColourChanged)
            ctx->procs.colorMaterialProc(ctx, r->frontColor);
        // The eye point is computed for fog too, ahead of fogFactorProc, even when the record does
        // not ask for Eye.
        if ((w & (Has::Eye | Has::Fog)) != 0 && (r->has & Has::Eye) == 0)
            computeEye(ctx, r);
        if ((w & Has::EyeNormal) != 0) {
            inverseTransposeValid(ctx);
            // Turns the normal into the plane through the vertex: for the object point (1, 2, 3)
            // and normal (0, 0, 1) the fourth component is -3. The four-component transform then
            // takes that offset into account.
            r->normal[3] = static_cast<float>(-lightDot3(r->object, r->normal));
            float plane[4];
            // The transform writes to r->normal, so its input has to be a separate copy.
            std::memcpy(plane, r->normal, sizeof plane);
            const MatrixRecord& n = modelview(ctx).inverseTranspose;
            n.pointTransform4(r->normal, plane, &n);
            if (ctx->state.enables.normalize) {
                // Not const: the absolute-value form makes its input non-negative in place.
                float in[3] = {r->normal[0], r->normal[1], r->normal[2]};
                ctx->procs.normaliseProc(in, r->normal);
            }
            // The normal was replaced in place, so this mark is what keeps a later pass from
            // transforming it again.
            r->has |= Has::EyeNormal;
        }
        // Lighting runs in the pass that still owes the eye normal or the eye point, not on the
        // Front bit by itself. It follows the normal and eye steps because it works on the same
        // record.
        if ((w & (Has::EyeNormal | Has::Eye)) != 0) {
            VertexLightProc light = ctx->state.lighting.vertexLightProc;
            if (light != nullptr) {
                // The face arguments 1 and 2 are the values of Has::Front and Has::Back.
                if (p.batchUnclipped || (r->needs & Has::Front) != 0)
                    light(ctx, 1, r);
                if ((r->needs & Has::Back) != 0)
                    light(ctx, 2, r);
            }
        }
        if ((w & Has::Fog) != 0 && ctx->procs.fogFactorProc != nullptr)
            r->fog = ctx->procs.fogFactorProc(ctx, r);
        if ((w & Has::Tex) != 0)
            texCoords(ctx, r);
        // Marks all that was asked for, including items whose procedure was null.
        r->has |= r->needs;
    }
}

void __glLightBatchOneInfinite(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    // The order of the tests matters. Texture replacement wins over all, and tracking is asked
    // before grey because the Grey and RGB forms copy the products once and would miss changes
    // from vertex to vertex.
    if (replacesColour(ctx))
        __glLightBatchTextureReplace(ctx, first, count);
    else if (tracking(ctx))
        frontAmbientDiffuseKey(ctx->state.lighting.colorMaterialKey)
            ? __glLightBatchOneInfiniteAmbientDiffuse(ctx, first, count)
            : __glLightBatchOneInfiniteColorMaterial(ctx, first, count);
    else if (ctx->state.lighting.greyLighting)
        __glLightBatchOneInfiniteGrey(ctx, first, count);
    else
        __glLightBatchOneInfiniteRGB(ctx, first, count);
}

void __glLightBatchOneLocal(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    if (replacesColour(ctx))
        __glLightBatchTextureReplace(ctx, first, count);
    else if (tracking(ctx) && frontAmbientDiffuseKey(ctx->state.lighting.colorMaterialKey))
        __glLightBatchOneLocalAmbientDiffuse(ctx, first, count);
    else
        __glLightBatchOneLocalRGB(ctx, first, count);
}

void __glLightBatchOneLocalViewer(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    oneLocal<Local::Viewer>(ctx, first, count);
}

void __glLightBatchInfinite(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    severalLights<Many::Infinite>(ctx, first, count);
}

void __glLightBatchLocal(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    severalLights<Many::Local>(ctx, first, count);
}

void __glLightBatchLocalSpot(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    severalLights<Many::LocalSpot>(ctx, first, count);
}

// Computes what __glLightBatchLocal computes, from the same values, after honouring the stale
// bits of the SSE copies that a vector form reads.
void __glLightBatchLocal_SSE(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    LightingFields& l = ctx->state.lighting;
    // The copies are brought up to date just for batches lit in object space; otherwise the stale
    // bits stay set for a later batch.
    if (objectSpace(ctx)) {
        if ((l.sseLightingStale & 0x01u) != 0 && l.frontProducts.sseCopy != nullptr) {
            l.sseLightingStale &= ~0x01u;
            // Spreads each component over four equal lanes from float 24 on: red fills 24 to 27,
            // green 28 to 31, blue 32 to 35. The copy must therefore hold at least 36 floats.
            for (int32_t k = 0; k < 3; ++k)
                for (int32_t lane = 0; lane < 4; ++lane)
                    l.frontProducts.sseCopy[(6 + k) * 4 + lane] = l.frontProducts.ambientTerm[k];
        }
        if ((l.sseLightingStale & 0x04u) != 0) {
            l.sseLightingStale &= ~0x04u;
            __glRefreshMaterialCopies(ctx);
        }
    }
    severalLights<Many::Local>(ctx, first, count);
}

// One directional light for both faces. The back face is lit as if the normal were reversed, so
// one pair of dot products serves both, with the signs flipped. At least one light must be
// enabled.
void __glLightBatchOneInfiniteTwoSided(GLContextRecord* ctx, VertexRecord* first, int32_t count)
{
    LightingFields& l = ctx->state.lighting;
    const LightDerived& light = *l.enabledLights;
    const bool object = objectSpace(ctx);
    prepareNormals(ctx, first, count, object);
    const float* dir = object ? light.objDirection : light.direction;
    const float* half = object ? light.objHalfVector : light.halfVector;
    for (VertexRecord* r = first; r != first + count; ++r) {
        if ((r->has & (Has::Front | Has::Back)) != 0 || skipped(ctx, r))
            continue;
        // Before any shading, since it reads the vertex colour in frontColor that the front face
        // then overwrites.
        if (tracking(ctx))
            ctx->procs.colorMaterialProc(ctx, r->frontColor);
        const double d = lightDot3(r->normal, dir);
        const double nh = lightDot3(r->normal, half);
        uint32_t faces = 0;
        // An unclipped batch (points among them) is never marked: its front is lit anyway.
        if ((r->needs & Has::Front) != 0 || ctx->pipe.batchUnclipped) {
            const MaterialProducts& p = l.frontProducts;
            const float f = lightPositive(static_cast<float>(d)) ? specularFactor(p, nh) : 0.0f;
            shade(r->frontColor, p.ambientTerm, d, p.diffuseProduct, f, p.specularProduct);
            faces |= Has::Front;
        }
        if ((r->needs & Has::Back) != 0) {
            const MaterialProducts& p = l.backProducts;
            // With d = -0.6 the front gets its ambient term alone, while the back is shaded with
            // 0.6.
            const float f = lightPositive(static_cast<float>(-d)) ? specularFactor(p, -nh) : 0.0f;
            shade(r->backColor, p.ambientTerm, -d, p.diffuseProduct, f, p.specularProduct);
            faces |= Has::Back;
        }
        // Both alphas are written whichever faces were lit; the colour clamp and the has bits
        // follow faces.
        r->frontColor[3] = l.frontProducts.diffuseAlpha;
        r->backColor[3] = l.backProducts.diffuseAlpha;
        finishRecord(ctx, r, faces, object);
    }
}
