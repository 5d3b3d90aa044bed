// The values derived from the lighting state for the lighting procedures: per light, per face,
// and the list of the enabled lights.
#include <bit>

#include "context/context.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"
#include "state/index_wrap.h"
#include "state/lighting.h"
#include "state/lighting_math.h"
#include "state/matrix.h"
#include "state/matrix_math.h"

namespace {

// Group g starts at float 4 * g, so group 3 covers floats 12 to 15. The block pointer is not
// tested here; callers check sseCopy for null first.
void splat(float* block, int32_t group, float v)
{
    for (int32_t lane = 0; lane < 4; ++lane)
        block[group * 4 + lane] = v;
}

// The products' SSE block: specular, diffuse, ambient term (RGB), threshold, scale, alpha.
namespace ProductGroup {
// These indices count groups of four floats. A colour takes three consecutive groups, one per
// channel, so Diffuse starts at 3. Alpha is the last group, so the block must hold at least 12 * 4
// = 48 floats.
constexpr int32_t Specular = 0;
constexpr int32_t Diffuse = 3;
constexpr int32_t AmbientTerm = 6;
constexpr int32_t Threshold = 9;
constexpr int32_t Scale = 10;
constexpr int32_t Alpha = 11;
}  // namespace ProductGroup

// The light's SSE block: colours, object-space geometry and 1 / k0, each four times.
namespace LightGroup {
// ObjPosition takes four groups (x, y, z, w) while colours and directions take three, which is why
// ObjViewDirection starts at 13 and not 12. With InvK0 at 22 the block must hold at least 23 * 4 =
// 92 floats.
constexpr int32_t Ambient = 0;
constexpr int32_t Diffuse = 3;
constexpr int32_t Specular = 6;
constexpr int32_t ObjPosition = 9;
constexpr int32_t ObjViewDirection = 13;
constexpr int32_t ObjDirection = 16;
constexpr int32_t ObjHalfVector = 19;
constexpr int32_t InvK0 = 22;
}  // namespace LightGroup

void splat3(float* block, int32_t group, const float* v)
{
    for (int32_t k = 0; k < 3; ++k)
        splat(block, group + k, v[k]);
}

// Tests of w against 0 ignore the sign; tests against 1.0 compare bit patterns.
bool positive(float v) { return lightPositive(v); }

// The product of two floats is exact in double, so each channel is rounded once, on the store.
void product3(float* out, const float* a, const float* b)
{
    for (int32_t i = 0; i < 3; ++i)
        out[i] = static_cast<float>(static_cast<double>(a[i]) * b[i]);
}

void copy3(float* out, const float* in)
{
    for (int32_t i = 0; i < 3; ++i)
        out[i] = in[i];
}

double dot3(const float* a, const float* b) { return lightDot3(a, b); }

void normalize3(float* v)
{
    // The copy keeps the input apart from the output, as v is overwritten in place.
    const float in[3] = {v[0], v[1], v[2]};
    __glNormalize(in, v);
}

// π / 180 rounded to a float.
constexpr float degreesToRadians = std::bit_cast<float>(0x3C8EFA35u);

// Swaps the table for one with exponent e and refreshes the values, threshold and scale that
// lookups read. The four outputs must change together, since threshold and scale turn a cosine
// into an index of that same table.
void releaseAndAcquire(GLContextRecord* ctx, SpecularPowerTable** table, float e,
                       const float** values, float* threshold, float* scale)
{
    __glReleaseSpecularTable(ctx, *table);
    // A null result is a handled case: lookups then use the table of ones with threshold 0 and
    // scale 256. Because *table stays null, the test in __glDeriveLights tries to acquire again on
    // the next derivation.
    SpecularPowerTable* t = __glAcquireSpecularTable(ctx, e);
    *table = t;
    *values = t != nullptr ? t->values : __glPowerTableOfOnes;
    *threshold = t != nullptr ? t->threshold : 0.0f;
    *scale = t != nullptr ? t->scale : 256.0f;
}

// Exact powers of the colour-index path: whole exponents below 2048 by repeated squaring.
double exactPower(double base, float e)
{
    // Scaling by 2^20 puts the whole part of e above bit 19. The mask then tests the sign bit and
    // the 20 fraction bits together: 3.0 becomes 0x300000 and passes, while 2.5 becomes 0x280000
    // and goes to crtPow.
    const int32_t fixed = saturateToInt32(static_cast<double>(e) * 1048576.0);
    if ((fixed & 0x800FFFFF) == 0) {
        uint32_t n = static_cast<uint32_t>(fixed) >> 20;
        double result = 1.0, b = base;
        // b runs through base, base^2, base^4 and so on, and is multiplied in where n has a set
        // bit. For n = 5 (binary 101) the result is base * base^4. For n = 0 the loop is skipped
        // and the result is 1, even for a base of 0.
        while (n != 0) {
            if (n & 1u)
                result *= b;
            b *= b;
            n >>= 1;
        }
        return result;
    }
    return crtPow(base, static_cast<double>(e));
}

}  // namespace

// Must run before __glComputeMaterialProducts for the same material, which adds sceneColor into
// the ambient term. It does not depend on the lights, so it also gives the colour of a vertex when
// no light is enabled.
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

    // The table depends on shininess alone, so an unchanged value keeps it, and the SSE threshold
    // and scale stay as they were. A null table does not count as cached, so a failed acquire is
    // retried on the next call.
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

// Computes to / to.w - from / from.w, with separate branches so that a zero w is not divided by. A
// zero w stands for a point at infinity, whose xyz is used as a direction.
void __glLightVector(float* out, const float* from, const float* to)
{
    // The target is at infinity: seen from a finite point the direction is just its xyz, and the
    // position of that point has no influence.
    if (isZeroBits(to[3])) {
        for (int32_t i = 0; i < 3; ++i)
            out[i] = !isZeroBits(from[3]) ? to[i] : to[i] - from[i];
    } else if (isZeroBits(from[3])) {
        // The start is at infinity and the target is finite, so the target's position drops out
        // and the vector is the reversed start direction.
        for (int32_t i = 0; i < 3; ++i)
            out[i] = -from[i];
    } else if (!isOneBits(to[3])) {
        // Both points are brought to one denominator. With from x = 4, w = 4 and to x = 6, w = 2
        // this gives (6 * 4 - 4 * 2) / 8 = 2, the same as 3 - 1.
        const double fw = from[3], tw = to[3];
        for (int32_t i = 0; i < 3; ++i)
            out[i] = static_cast<float>((to[i] * fw - from[i] * tw) / (fw * tw));
    } else if (isOneBits(from[3])) {
        for (int32_t i = 0; i < 3; ++i)
            out[i] = to[i] - from[i];
    } else {
        for (int32_t i = 0; i < 3; ++i)
            out[i] = static_cast<float>(to[i] - static_cast<double>(from[i]) / from[3]);
    }
}

// Variant of __glLightVector for a start point whose w is known to be 1; from[3] is not read, so
// passing another w gives a wrong vector without notice.
void __glLightVectorFromUnitPoint(float* out, const float* from, const float* to)
{
    for (int32_t i = 0; i < 3; ++i) {
        if (isZeroBits(to[3]))
            out[i] = to[i];
        else if (!isOneBits(to[3]))
            out[i] = static_cast<float>(static_cast<double>(to[i]) / to[3] - from[i]);
        else
            out[i] = to[i] - from[i];
    }
}

// Vector from the point to the origin, after the divide by w: (4, 2, 6, 2) gives (-2, -1, -3). A w
// of exactly 1 skips the divide.
void __glNegatedPoint(float* out, const float* p)
{
    for (int32_t i = 0; i < 3; ++i)
        out[i] = isOneBits(p[3]) ? -p[i] : static_cast<float>(-static_cast<double>(p[i]) / p[3]);
}

// Refreshes the derived record of each enabled light; a disabled light keeps its old values, so it
// must be derived again after being enabled. __glUpdateLightingState calls this first because the
// light list and the kind mask rely on its results.
void __glDeriveLights(GLContextRecord* ctx)
{
    LightingFields& l = ctx->state.lighting;
    const bool colorIndex = !ctx->life.rgbaMode;
    for (int32_t i = 0; i < maxLights; ++i) {
        if (!ctx->state.enables.lights[i])
            continue;
        const LightState& s = l.lightStates[i];
        LightDerived& d = l.lightDerived[i];
        for (int32_t k = 0; k < 4; ++k)
            d.eyePosition[k] = s.eyePosition[k];
        // The spot test compares cosines, so a cutoff of 60 degrees is stored as about 0.5. A
        // cutoff of exactly 180 means no cone at all and is flagged separately.
        d.cosCutoff = static_cast<float>(
            cos(static_cast<double>(s.spotCutoff) * static_cast<double>(degreesToRadians)));
        d.noSpot = s.spotCutoff == 180.0f;
        d.k0 = s.constantAttenuation;
        d.k1 = s.linearAttenuation;
        d.k2 = s.quadraticAttenuation;
        // A zero k0 gives 1 instead of a division by zero; k0 = 2 gives 0.5. The contribution
        // procedures use this value when the linear and quadratic terms are both zero.
        d.invK0 = d.k0 == 0.0f ? 1.0f : static_cast<float>(1.0 / d.k0);

        // Rebuilt from zero so that bits from an earlier light setup do not survive into
        // lightKindMask.
        d.kindBits = 0;
        if (!isZeroBits(d.eyePosition[3]))
            d.kindBits |= LightKind::Positional;
        if (!isZeroBits(d.k1))
            d.kindBits |= LightKind::Linear;
        if (!isZeroBits(d.k2))
            d.kindBits |= LightKind::Quadratic;
        if (!d.noSpot)
            d.kindBits |= LightKind::Spot;
        if (!isOneBits(d.k0))
            d.kindBits |= LightKind::ScaledConstant;

        copy3(d.ambient, s.ambient);
        copy3(d.diffuse, s.diffuse);
        copy3(d.specular, s.specular);
        // With colour material enabled, these three products are left at their previous values, so
        // they must not be relied on in that mode.
        if (!ctx->state.enables.colorMaterial) {
            product3(d.ambientProduct, d.ambient, l.frontMaterial.ambient);
            product3(d.diffuseProduct, d.diffuse, l.frontMaterial.diffuse);
            product3(d.specularProduct, d.specular, l.frontMaterial.specular);
        }
        if (d.sseCopy != nullptr) {
            splat3(d.sseCopy, LightGroup::Ambient, d.ambient);
            splat3(d.sseCopy, LightGroup::Diffuse, d.diffuse);
            splat3(d.sseCopy, LightGroup::Specular, d.specular);
            splat(d.sseCopy, LightGroup::InvK0, d.invK0);
        }
        // The table is replaced when the exponent changes or there is none yet. Lights without a
        // cone skip this, so their cached exponent and table may be old.
        if (!d.noSpot && (d.spotTable == nullptr || d.spotExponentCached != s.spotExponent)) {
            d.spotExponentCached = s.spotExponent;
            releaseAndAcquire(ctx, &d.spotTable, s.spotExponent, &d.spotTableValues,
                              &d.spotThreshold, &d.spotScale);
        }

        if (colorIndex) {
            d.contribProc = &__glLightContribIndex;
            d.specularLuminance = static_cast<float>(0.3f * static_cast<double>(d.specular[0]) +
                                                     0.59f * static_cast<double>(d.specular[1]) +
                                                     0.11f * static_cast<double>(d.specular[2]));
            d.diffuseLuminance = static_cast<float>(0.3f * static_cast<double>(d.diffuse[0]) +
                                                    0.59f * static_cast<double>(d.diffuse[1]) +
                                                    0.11f * static_cast<double>(d.diffuse[2]));
        } else if (!l.lightModel.localViewer && d.noSpot && isZeroBits(d.eyePosition[3])) {
            // With a viewer at infinity along +z, both the light direction and the half vector are
            // the same for every finite vertex, so they are computed once here. Direction (1, 0,
            // 0) gives h = (1, 0, 1), normalised to about (0.707, 0, 0.707).
            __glNormalize(d.eyePosition, d.direction);
            const float h[3] = {d.direction[0], d.direction[1], d.direction[2] + 1.0f};
            __glNormalize(h, d.halfVector);
            d.contribProc = &__glLightContribInfinite;
            // Each enabled light overwrites this flag, so after the loop it describes the last
            // one. That is why __glLightingChoice trusts it only when the count is 1.
            l.singleInfiniteLight = 1;
        } else {
            d.contribProc = &__glLightContribRGBA;
            l.singleInfiniteLight = 0;
        }
    }
    // Has to follow the loop, since the model-space setup reads eyePosition and noSpot of the
    // derived lights.
    const MatrixEntry* top = ctx->state.matrices.currentModelview;
    if (top != nullptr && top->modelSpaceLighting)
        __glSetupModelSpaceLighting(ctx);
}

// Needs the light list and count from __glUpdateLightingState and a current sceneColor. With no
// enabled light it clears greyLighting and leaves the products untouched.
void __glComputeMaterialProducts(GLContextRecord* ctx, const MaterialState* material,
                                 MaterialProducts* products)
{
    LightingFields& l = ctx->state.lighting;
    l.greyLighting = 0;
    if (l.enabledLightCount == 0)
        return;
    // With several lights the ambient parts can be summed beforehand, but specular and diffuse
    // depend on the light, so those two products are not computed here.
    if (l.enabledLightCount > 1) {
        double sum[3] = {0.0, 0.0, 0.0};
        for (const LightDerived* d = l.enabledLights; d != nullptr; d = d->next)
            for (int32_t k = 0; k < 3; ++k)
                sum[k] += d->ambient[k];
        for (int32_t k = 0; k < 3; ++k)
            products->ambientTerm[k] =
                static_cast<float>(sum[k] * material->ambient[k] + products->sceneColor[k]);
    } else {
        // A count of exactly 1 guarantees that the list head is not null.
        const LightDerived& d = *l.enabledLights;
        product3(products->specularProduct, d.specular, material->specular);
        product3(products->diffuseProduct, d.diffuse, material->diffuse);
        for (int32_t k = 0; k < 3; ++k)
            products->ambientTerm[k] = static_cast<float>(
                static_cast<double>(d.ambient[k]) * material->ambient[k] + products->sceneColor[k]);
        // Grey means the three channels have identical bits, so 0.0 and -0.0 count as different.
        // One coloured product is enough to clear the flag, and so is two-sided lighting.
        const auto grey = [](const float* v) {
            return std::bit_cast<uint32_t>(v[0]) == std::bit_cast<uint32_t>(v[1]) &&
                   std::bit_cast<uint32_t>(v[1]) == std::bit_cast<uint32_t>(v[2]);
        };
        l.greyLighting = grey(products->specularProduct) && grey(products->diffuseProduct) &&
                         grey(products->ambientTerm) && !l.lightModel.twoSided;
    }
    if (products->sseCopy != nullptr) {
        splat3(products->sseCopy, ProductGroup::Specular, products->specularProduct);
        splat3(products->sseCopy, ProductGroup::Diffuse, products->diffuseProduct);
        splat3(products->sseCopy, ProductGroup::AmbientTerm, products->ambientTerm);
    }
}

// Order matters: derive the lights, build the list, then scene colour before products for each
// face. The state change procedure runs last so that it sees finished values. With lighting
// disabled nothing is touched and that procedure is not called.
void __glUpdateLightingState(GLContextRecord* ctx)
{
    if (!ctx->state.enables.lighting)
        return;
    __glDeriveLights(ctx);
    LightingFields& l = ctx->state.lighting;
    l.enabledLightCount = 0;
    l.lightKindMask = 0;
    l.enabledLights = nullptr;
    for (int32_t i = 0; i < maxLights; ++i) {
        if (!ctx->state.enables.lights[i])
            continue;
        LightDerived& d = l.lightDerived[i];
        // Prepending reverses the order: with lights 0, 2 and 5 enabled the list runs 5, 2, 0.
        // Relinking also replaces any next pointer left from an earlier list.
        d.next = l.enabledLights;
        l.enabledLights = &d;
        l.lightKindMask |= d.kindBits;
        l.enabledLightCount += 1;
    }
    __glComputeSceneColor(ctx, &l.frontMaterial, &l.frontProducts);
    __glComputeMaterialProducts(ctx, &l.frontMaterial, &l.frontProducts);
    if (l.lightModel.twoSided) {
        __glComputeSceneColor(ctx, &l.backMaterial, &l.backProducts);
        __glComputeMaterialProducts(ctx, &l.backMaterial, &l.backProducts);
    }
    if (ctx->procs.stateChangeProc != nullptr)
        ctx->procs.stateChangeProc(ctx);
}

// Precomputes light position, spot direction and viewer in object space. The current modelview
// entry must not be null; __glDeriveLights checks that before calling.
void __glSetupModelSpaceLighting(GLContextRecord* ctx)
{
    LightingFields& l = ctx->state.lighting;
    const MatrixEntry* top = ctx->state.matrices.currentModelview;
    const float* m = top->matrix.matrix;
    const float* n = top->inverseTranspose.matrix;
    const bool local = l.lightModel.localViewer != 0;
    // Row r of N is n[r], n[4 + r], n[8 + r], n[12 + r].
    float objEye[4];
    float axis[3] = {0.0f, 0.0f, 0.0f};
    // A row of the inverse transpose is a column of the inverse. Row 3 is therefore the eye-space
    // origin, the local viewer, taken to object space, and row 2 is the +z axis, the direction to
    // a viewer at infinity.
    const int32_t row = local ? 3 : 2;
    for (int32_t c = 0; c < 4; ++c)
        objEye[c] = n[4 * c + row];
    if (!local) {
        // A direction has w = 0, so the fourth element of the row must not be kept. Normalising
        // removes the matrix scale: under a uniform scale of 2 the row (0, 0, 0.5) becomes (0, 0,
        // 1).
        objEye[3] = 0.0f;
        __glNormalize(objEye, axis);
    }
    for (int32_t i = 0; i < maxLights; ++i) {
        if (!ctx->state.enables.lights[i])
            continue;
        LightDerived& d = l.lightDerived[i];
        __glTransformByTranspose(d.objPosition, d.eyePosition, n);
        const float dir[4] = {d.spotDirection[0], d.spotDirection[1], d.spotDirection[2], 0.0f};
        float objDir[4];
        __glTransformByTranspose(objDir, dir, m);
        __glNormalize(objDir, d.objSpotDirection);
        for (int32_t k = 0; k < 4; ++k)
            d.objEye[k] = objEye[k];
        if (d.sseCopy != nullptr)
            for (int32_t k = 0; k < 4; ++k)
                splat(d.sseCopy, LightGroup::ObjPosition + k, d.objPosition[k]);
        // The fixed view direction and half vector below hold only for a viewer at infinity; with
        // a local viewer they vary by vertex and their fields keep old values.
        if (local)
            continue;
        copy3(d.objViewDirection, axis);
        if (d.sseCopy != nullptr)
            splat3(d.sseCopy, LightGroup::ObjViewDirection, axis);
        if (d.noSpot && isZeroBits(d.eyePosition[3])) {
            __glNormalize(d.objPosition, d.objDirection);
            const float h[3] = {d.objDirection[0] + axis[0], d.objDirection[1] + axis[1],
                                d.objDirection[2] + axis[2]};
            __glNormalize(h, d.objHalfVector);
            if (d.sseCopy != nullptr) {
                splat3(d.sseCopy, LightGroup::ObjDirection, d.objDirection);
                splat3(d.sseCopy, LightGroup::ObjHalfVector, d.objHalfVector);
            }
        }
    }
}

// Starts from the scene colour, lets each enabled light add its share through contribProc, then
// clamps. Face 1 is the front; another value selects the back colour, material and products with
// the normal reversed.
void __glLightVertexRGBA(GLContextRecord* ctx, int32_t face, VertexRecord* v)
{
    LightingFields& l = ctx->state.lighting;
    const bool front = face == 1;
    float* colour = front ? v->frontColor : v->backColor;
    const MaterialState* material = front ? &l.frontMaterial : &l.backMaterial;
    const MaterialProducts* products = front ? &l.frontProducts : &l.backProducts;
    float normal[4];
    for (int32_t k = 0; k < 4; ++k)
        normal[k] = front ? v->normal[k] : -v->normal[k];
    copy3(colour, products->sceneColor);
    for (LightDerived* d = l.enabledLights; d != nullptr; d = d->next)
        d->contribProc(ctx, v, colour, d, material, products, normal);
    // Clamping waits until the last light has been added, so partial sums may exceed 1. Alpha
    // comes from the material and is not changed by the lights.
    for (int32_t k = 0; k < 3; ++k)
        colour[k] = clampToOneBits(colour[k]);
    colour[3] = products->diffuseAlpha;
}

void __glLightContribRGBA(GLContextRecord* ctx, VertexRecord* v, float* colour, LightDerived* d,
                          const MaterialState* material, const MaterialProducts* products,
                          const float* normal)
{
    const float* p = v->eye;
    float vec[3], unit[3];
    __glLightVector(vec, p, d->eyePosition);
    double a;
    if (isZeroBits(d->eyePosition[3])) {
        a = 1.0;
        __glNormalize(vec, unit);
    } else if ((d->kindBits & (LightKind::Linear | LightKind::Quadratic)) != 0) {
        // r is the reciprocal of the distance, so this equals 1 / (k0 + k1 * dist + k2 * dist^2).
        // With r = 0.5 and k0, k1, k2 = 1, 0.5, 0.25 it is 0.25 / 0.75, the same as 1 / (1 + 1 +
        // 1). A zero r falls back to the constant term.
        const double r = __glNormalizeReturnScale(vec, unit);
        a = r == 0.0 ? (d->k0 == 0.0f ? 1.0 : 1.0 / d->k0)
                     : r * r / ((d->k0 * r + d->k1) * r + d->k2);
    } else {
        a = d->invK0;
        __glNormalize(vec, unit);
    }
    if (!d->noSpot) {
        // unit points from the vertex to the light, so the minus sign gives the cosine between the
        // spot axis and the ray to the vertex.
        const double s = -dot3(d->spotDirection, unit);
        if (s < d->spotThreshold || s < d->cosCutoff) {
            a = 0.0;
        } else {
            // Adding 0.5 before truncation picks the nearest entry: threshold 0, scale 256 and s =
            // 0.5 give entry 128. The bound on i keeps the read inside 256 entries.
            const uint32_t i = tableIndexTruncated((s - d->spotThreshold) * d->spotScale + 0.5);
            a = i < 256 ? a * d->spotTableValues[i] : 0.0;
        }
    }
    // The factor applies to ambient as well, so a vertex outside the cone gets nothing from this
    // light and the remaining work can be skipped.
    if (a == 0.0)
        return;
    double c[3];
    for (int32_t k = 0; k < 3; ++k)
        c[k] = static_cast<double>(material->ambient[k]) * d->ambient[k];
    const double nl = dot3(normal, unit);
    // A surface facing away from the light keeps the ambient part but gets neither diffuse nor
    // specular.
    if (positive(static_cast<float>(nl))) {
        float e[3] = {0.0f, 0.0f, 1.0f};
        if (ctx->state.lighting.lightModel.localViewer) {
            LightingFields& l = ctx->state.lighting;
            // The viewer direction depends on the eye position alone, so further lights on the
            // same vertex reuse it. The key is compared by bits, which at worst causes a needless
            // recomputation when 0.0 meets -0.0.
            bool same = true;
            for (int32_t k = 0; k < 4; ++k)
                same = same && std::bit_cast<uint32_t>(l.viewerCacheKey[k]) ==
                                   std::bit_cast<uint32_t>(p[k]);
            if (!same) {
                __glNormalize(p, l.viewerCacheValue);
                // The viewer is at the origin, so the direction is minus the point: (0, 0, -5, 1)
                // gives (0, 0, 1). For a negative w the divide by w would already flip the sign,
                // so no negation is applied.
                if (p[3] >= 0.0f)
                    for (float& x : l.viewerCacheValue)
                        x = -x;
                for (int32_t k = 0; k < 4; ++k)
                    l.viewerCacheKey[k] = p[k];
            }
            copy3(e, l.viewerCacheValue);
        }
        float h[3] = {unit[0] + e[0], unit[1] + e[1], unit[2] + e[2]};
        normalize3(h);
        const double f = specularFactor(*products, dot3(normal, h));
        for (int32_t k = 0; k < 3; ++k) {
            c[k] += f * material->specular[k] * d->specular[k];
            c[k] += nl * material->diffuse[k] * d->diffuse[k];
        }
    }
    for (int32_t k = 0; k < 3; ++k)
        colour[k] = static_cast<float>(colour[k] + a * c[k]);
}

void __glLightContribInfinite(GLContextRecord* ctx, VertexRecord* v, float* colour, LightDerived* d,
                              const MaterialState* material, const MaterialProducts* products,
                              const float* normal)
{
    // The precomputed direction holds for finite vertices. With w = 0 the light vector depends on
    // the vertex too, so the general procedure takes over.
    if (isZeroBits(v->eye[3])) {
        __glLightContribRGBA(ctx, v, colour, d, material, products, normal);
        return;
    }
    double c[3];
    for (int32_t k = 0; k < 3; ++k)
        c[k] = colour[k] + static_cast<double>(material->ambient[k]) * d->ambient[k];
    const double nl = dot3(normal, d->direction);
    if (positive(static_cast<float>(nl))) {
        const double f = specularFactor(*products, dot3(normal, d->halfVector));
        for (int32_t k = 0; k < 3; ++k) {
            c[k] += f * material->specular[k] * d->specular[k];
            c[k] += nl * material->diffuse[k] * d->diffuse[k];
        }
    }
    for (int32_t k = 0; k < 3; ++k)
        colour[k] = static_cast<float>(c[k]);
}

// The first two floats of the colour slot serve as accumulators during the loop, specular in 0 and
// diffuse in 1, and slot 0 then receives the final index.
void __glLightVertexIndex(GLContextRecord* ctx, int32_t face, VertexRecord* v)
{
    LightingFields& l = ctx->state.lighting;
    const bool front = face == 1;
    float* slot = front ? v->frontColor : v->backColor;
    const MaterialState* m = front ? &l.frontMaterial : &l.backMaterial;
    const MaterialProducts* products = front ? &l.frontProducts : &l.backProducts;
    float normal[4];
    for (int32_t k = 0; k < 4; ++k)
        normal[k] = front ? v->normal[k] : -v->normal[k];
    slot[0] = slot[1] = 0.0f;
    for (LightDerived* d = l.enabledLights; d != nullptr; d = d->next)
        d->contribProc(ctx, v, slot, d, m, products, normal);
    // Capping specular at 1 keeps the factor 1 - s from going negative. With ambient, diffuse and
    // specular indices 10, 50 and 90, s = 0.25 and diffuse 0.5 the index is 10 + 40 * 0.75 * 0.5 +
    // 80 * 0.25 = 45.
    const double s = slot[0] < 1.0f ? slot[0] : 1.0;
    const double a = m->ambientIndex;
    double index = a + (m->diffuseIndex - a) * (1.0 - s) * slot[1] + (m->specularIndex - a) * s;
    // The diffuse sum has no cap of its own, so several bright lights can pass the specular index;
    // this must be limited before wrapping, or the index could wrap to an unrelated one.
    if (index > m->specularIndex)
        index = m->specularIndex;
    index = __glWrapIndexOf(index, ctx->life.frontColorDesc.indexWrapMask);
    slot[0] = static_cast<float>(index * ctx->life.frontColorDesc.indexScale);
}

// Adds luminances instead of colours and computes powers with exactPower, not the tables, which is
// why the products parameter is unused. There is no ambient share, as the ambient index enters in
// __glLightVertexIndex.
void __glLightContribIndex(GLContextRecord* ctx, VertexRecord* v, float* acc, LightDerived* d,
                           const MaterialState* material, const MaterialProducts*,
                           const float* normal)
{
    const float* p = v->eye;
    float vec[3], unit[3];
    __glLightVector(vec, p, d->eyePosition);
    const double length = __glNormalizeReturnScale(vec, unit);
    float h[3];
    if (ctx->state.lighting.lightModel.localViewer) {
        const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float e[3];
        __glLightVector(e, p, origin);
        normalize3(e);
        h[0] = unit[0] + e[0];
        h[1] = unit[1] + e[1];
        h[2] = unit[2] + e[2];
    } else {
        h[0] = unit[0];
        h[1] = unit[1];
        h[2] = unit[2] + 1.0f;
    }
    normalize3(h);
    double a = 1.0;
    if (!isZeroBits(d->eyePosition[3])) {
        if (isZeroBits(d->k1) && isZeroBits(d->k2)) {
            a = d->invK0;
        } else {
            // The returned scale is a reciprocal length, so it is inverted to get the distance; a
            // zero scale counts as distance 0.
            const double dist = length == 0.0 ? 0.0 : 1.0 / length;
            a = 1.0 / ((dist * d->k2 + d->k1) * dist + d->k0);
        }
    }
    if (!d->noSpot) {
        double s = -dot3(unit, d->spotDirection);
        if (s < 0.0)
            s = 0.0;
        a = s >= d->cosCutoff ? a * exactPower(s, d->spotExponentCached) : 0.0;
    }
    if (a == 0.0)
        return;
    double nl = dot3(normal, unit);
    // The negated test also returns when nl is not a number. A surface facing away therefore adds
    // no specular either.
    if (!(nl > 0.0))
        return;
    double nh = dot3(normal, h);
    if (nh < 0.0)
        nh = 0.0;
    const double spec = exactPower(nh, material->shininess);
    acc[0] = static_cast<float>(acc[0] + d->specularLuminance * a * spec);
    acc[1] = static_cast<float>(acc[1] + d->diffuseLuminance * a * nl);
}

bool __glLightModelTwoSided(const GLContextRecord* ctx)
{
    return ctx->state.lighting.lightModel.twoSided != 0;
}

// The third field needs both conditions, because singleInfiniteLight reflects the last derived
// light and color-index derivation does not update it.
LightingChoice __glLightingChoice(const GLContextRecord* ctx)
{
    const LightingFields& l = ctx->state.lighting;
    return {l.enabledLightCount, l.lightKindMask,
            l.enabledLightCount == 1 && l.singleInfiniteLight != 0, l.lightModel.localViewer != 0};
}

void __glClearGreyLighting(GLContextRecord* ctx) { ctx->state.lighting.greyLighting = 0; }

namespace {
void noVertexLight(GLContextRecord*, int32_t, VertexRecord*) {}
}  // namespace

// Disabled lighting installs a procedure that does nothing, so the pointer stays callable. Must be
// run again when the lighting enable or the colour mode changes.
void __glPickVertexLightProc(GLContextRecord* ctx)
{
    LightingFields& l = ctx->state.lighting;
    if (!ctx->state.enables.lighting)
        l.vertexLightProc = &noVertexLight;
    else if (!ctx->life.rgbaMode)
        l.vertexLightProc = &__glLightVertexIndex;
    else
        l.vertexLightProc = &__glLightVertexRGBA;
}
