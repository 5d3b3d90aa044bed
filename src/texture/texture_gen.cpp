// Texture-coordinate generation: glTexGen on the active unit, the per-vertex procedures the texture
// picker installs for each unit, and the mip level of a triangle for the chips that take it from
// the host. The fixed procedures are one template on the generation mode of s and t; only the
// mixed one tests the enables and modes per vertex.
#include <bit>
#include <cstring>

#include "context/context.h"
#include "context/vertex_record.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/batch_transforms.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"
#include "state/error_recorder.h"
#include "state/matrix.h"
#include "state/matrix_math.h"
#include "state/state_calls.h"
#include "texture/texture_params.h"
#include "texture/texture_state.h"

namespace {

// One glTexGen parameter after its form's conversion.
struct GenValue {
    // Taken from the first parameter whatever the pname; texGen reads it for GL_TEXTURE_GEN_MODE
    // alone.
    int32_t mode;
    // A mode call fills just plane[0] and leaves the rest zero; a plane call fills all four.
    float plane[4];
};

// The four coordinate enums are consecutive, so GL_S gives 0 and GL_Q gives 3. -1 marks any other
// value and must be tested before it is used as an index.
int32_t coordIndex(GLenum coord)
{
    return coord >= GL_S && coord <= GL_Q ? int32_t(coord - GL_S) : -1;
}

void texGen(GLenum coord, GLenum pname, const GenValue& v)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The batch is flushed before any generation state changes, and also before an error is
    // recorded.
    flushBatch(ctx);
    const int32_t c = coordIndex(coord);
    if (c < 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    TexGenCoord& gen = ctx->tex.activeUnitAttribs->texGen[c];
    switch (pname) {
    case GL_TEXTURE_GEN_MODE: {
        const uint32_t mode = uint32_t(v.mode);
        // A sphere map yields two coordinates, so it is accepted for s and t (c of 0 or 1) and
        // refused for r and q. The return below leaves the old mode in place and picks nothing.
        const bool allowed =
            mode == GL_EYE_LINEAR || mode == GL_OBJECT_LINEAR || (mode == GL_SPHERE_MAP && c < 2);
        if (!allowed) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
        gen.mode = mode;
        break;
    }
    case GL_OBJECT_PLANE:
        memcpy(gen.objectPlane, v.plane, sizeof(gen.objectPlane));
        break;
    case GL_EYE_PLANE: {
        // Eye planes are kept in eye space: through the inverse of the modelview in force now.
        MatrixEntry* mv = ctx->state.matrices.currentModelview;
        // The inverse is brought up to date on demand, so this test has to come before
        // inverseTranspose is read.
        if (mv->inverseState != InverseState::Valid)
            __glMatrixChanged(ctx);
        float plane[4];
        // A plane goes to eye space as a row vector times the inverse, which is the same as the
        // inverse transpose applied to a column. With a modelview that moves z by -5, the plane
        // (0, 0, 1, 0) becomes (0, 0, 1, 5): the eye z plus 5 gives back the object z.
        mv->inverseTranspose.pointTransform4(plane, v.plane, &mv->inverseTranspose);
        memcpy(gen.eyePlane, plane, sizeof(gen.eyePlane));
        break;
    }
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // Reached just when a mode or a plane was stored, since each error path returns earlier. The
    // texture procedures are picked again after the store so that they see the new value.
    runPickTexture(ctx);
    runPickAll(ctx);
}

template <typename T>
GenValue genValues(GLenum pname, const T* params)
{
    GenValue v{};
    // A mode call may point at a single value, so reading four there would run past the caller's
    // data.
    const int count = pname == GL_TEXTURE_GEN_MODE ? 1 : 4;
    for (int i = 0; i < count; ++i) {
        T p;
        // Copied as bytes, so the caller's pointer need not be aligned for T.
        memcpy(&p, params + i, sizeof(T));
        v.plane[i] = float(p);
    }
    T first;
    memcpy(&first, params, sizeof(T));
    // A float or double outside the range of int32_t goes to a limit, where a plain cast would be
    // undefined. Such a value then fails the mode test in texGen; 9216.0 becomes 9216, which is
    // GL_EYE_LINEAR.
    v.mode = saturateToInt32(double(first));
    return v;
}

template <typename T>
void texGenVector(GLenum coord, GLenum pname, const T* params)
{
    // With an unknown pname the length of params is unknown too, so it is not read. texGen still
    // gets the call with zeros, tests the coordinate first and records the error in its default
    // case.
    if (__glTexGenParamCount(pname) < 0) {
        texGen(coord, pname, GenValue{});
        return;
    }
    texGen(coord, pname, genValues(pname, params));
}

template <typename T>
void texGenScalar(GLenum coord, GLenum pname, T param)
{
    // A plane needs four values and the scalar forms carry one. The refusal has to be made here,
    // because texGen accepts the plane names.
    if (pname != GL_TEXTURE_GEN_MODE) {
        GLContextRecord* ctx = stateContext();
        if (ctx != nullptr) {
            flushBatch(ctx);
            __glSetError(ctx, GL_INVALID_ENUM);
        }
        return;
    }
    texGen(coord, pname, genValues(pname, &param));
}

// The products and sums are formed in double and rounded to float once, at the end.
float dot4(const float* a, const float* b)
{
    return float(double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2] +
                 double(a[3]) * b[3]);
}

// The reflection of the eye direction about the eye normal, as sphere-map coordinates.
void __glComputeSphereMapCoords(GLContextRecord* ctx, VertexRecord* v, float* s, float* t)
{
    // The eye normal is worked out when the vertex lacks it, but v->eye is read as it stands and
    // must be filled before this call.
    if (!(v->has & VertexHas::EyeNormal))
        __glComputeEyeNormal(ctx, v);
    float u[3];
    __glNormalize(v->eye, u);
    const float* n = v->normal;
    // With the normal (0, 0, 1) and the eye direction (0, 0, -1), d is -1, r is (0, 0, 1) and m is
    // 2 * sqrt(4) = 4, so s and t are both 0.5, the centre of the map.
    const double d = double(n[0]) * u[0] + double(n[1]) * u[1] + double(n[2]) * u[2];
    const double r[3] = {u[0] - 2.0 * d * n[0], u[1] - 2.0 * d * n[1], u[2] - 2.0 * d * n[2]};
    const double m = 2.0 * sqrt(r[0] * r[0] + r[1] * r[1] + (r[2] + 1.0) * (r[2] + 1.0));
    // m is zero when r is (0, 0, -1), as for a view straight down -z along a surface whose normal
    // is at right angles to it. The division would then be 0 / 0, so the centre is used.
    if (m == 0.0) {
        *s = *t = 0.5f;
        return;
    }
    *s = float(r[0] / m + 0.5);
    *t = float(r[1] / m + 0.5);
}

// The unit's coordinates through its current texture matrix into the vertex.
void finish(GLContextRecord* ctx, VertexRecord* v, int32_t unit, const float* coords)
{
    const MatrixRecord& m = ctx->state.matrices.textureMatrixStacks[unit].current->matrix;
    m.pointTransform4(v->texCoord[unit], coords, &m);
}

enum class Gen : uint8_t { None, EyeLinear, ObjectLinear, SphereMap };

template <Gen G>
void generate(GLContextRecord* ctx, VertexRecord* v, int32_t unit)
{
    // The vertex's own coordinates are the starting point, so what is not generated passes
    // through. finish writes the result back to the same slot, so a second run for one vertex and
    // unit would apply the texture matrix twice.
    float coords[4];
    memcpy(coords, v->texCoord[unit], sizeof(coords));
    const TexGenCoord* gen = ctx->tex.textureUnitAttribs[unit].texGen;
    // Neither the enables nor the modes are read: s and t are replaced and r and q kept. These
    // forms therefore suit a unit where s and t are both generated in this one mode and r and q
    // are not.
    if constexpr (G == Gen::EyeLinear) {
        coords[0] = dot4(gen[0].eyePlane, v->eye);
        coords[1] = dot4(gen[1].eyePlane, v->eye);
    } else if constexpr (G == Gen::ObjectLinear) {
        coords[0] = dot4(gen[0].objectPlane, v->object);
        coords[1] = dot4(gen[1].objectPlane, v->object);
    } else if constexpr (G == Gen::SphereMap) {
        __glComputeSphereMapCoords(ctx, v, &coords[0], &coords[1]);
    }
    finish(ctx, v, unit, coords);
}

// The biased exponent without the sign: 1.0 gives 127, both 8.0 and -8.0 give 130, and 0 gives 0.
// The bias cancels when two results are subtracted.
int32_t floatExponent(float f) { return int32_t((std::bit_cast<uint32_t>(f) >> 23) & 0xFF); }

}  // namespace

int32_t __glTexGenParamCount(GLenum pname)
{
    switch (pname) {
    case GL_TEXTURE_GEN_MODE:
        return 1;
    case GL_OBJECT_PLANE:
    case GL_EYE_PLANE:
        return 4;
    default:
        // Negative, so that no valid count can be mistaken for it; texGenVector tests just the
        // sign.
        return -int32_t(GL_INVALID_ENUM);
    }
}

void STDCALL glTexGenfv(GLenum coord, GLenum pname, const GLfloat* params)
{
    texGenVector(coord, pname, params);
}
void STDCALL glTexGendv(GLenum coord, GLenum pname, const GLdouble* params)
{
    texGenVector(coord, pname, params);
}
void STDCALL glTexGeniv(GLenum coord, GLenum pname, const GLint* params)
{
    texGenVector(coord, pname, params);
}
void STDCALL glTexGenf(GLenum coord, GLenum pname, GLfloat param)
{
    texGenScalar(coord, pname, param);
}
void STDCALL glTexGend(GLenum coord, GLenum pname, GLdouble param)
{
    texGenScalar(coord, pname, param);
}
void STDCALL glTexGeni(GLenum coord, GLenum pname, GLint param)
{
    texGenScalar(coord, pname, param);
}

void __glTexGenNone(GLContextRecord* ctx, VertexRecord* v, int32_t unit)
{
    generate<Gen::None>(ctx, v, unit);
}
void __glTexGenEyeLinear(GLContextRecord* ctx, VertexRecord* v, int32_t unit)
{
    generate<Gen::EyeLinear>(ctx, v, unit);
}
void __glTexGenObjectLinear(GLContextRecord* ctx, VertexRecord* v, int32_t unit)
{
    generate<Gen::ObjectLinear>(ctx, v, unit);
}
void __glTexGenSphereMap(GLContextRecord* ctx, VertexRecord* v, int32_t unit)
{
    generate<Gen::SphereMap>(ctx, v, unit);
}

void __glTexGenMixed(GLContextRecord* ctx, VertexRecord* v, int32_t unit)
{
    const TextureUnitEnables& on = ctx->state.enables.textureUnits[unit];
    // In the order s, t, r, q, to match the index that coordIndex gives texGen.
    const uint8_t enabled[4] = {on.genS, on.genT, on.genR, on.genQ};
    const TexGenCoord* gen = ctx->tex.textureUnitAttribs[unit].texGen;
    float coords[4];
    memcpy(coords, v->texCoord[unit], sizeof(coords));
    float sphere[2];
    // s and t may both take the sphere map, so the pair is worked out once per vertex and kept.
    bool sphereDone = false;
    for (int c = 0; c < 4; ++c) {
        if (!enabled[c])
            continue;
        switch (gen[c].mode) {
        case GL_EYE_LINEAR:
            coords[c] = dot4(gen[c].eyePlane, v->eye);
            break;
        case GL_OBJECT_LINEAR:
            coords[c] = dot4(gen[c].objectPlane, v->object);
            break;
        case GL_SPHERE_MAP:
            if (!sphereDone) {
                __glComputeSphereMapCoords(ctx, v, &sphere[0], &sphere[1]);
                sphereDone = true;
            }
            // texGen accepts this mode for c of 0 and 1 alone; the mask keeps the index inside the
            // pair.
            coords[c] = sphere[c & 1];
            break;
        default:
            break;
        }
    }
    finish(ctx, v, unit, coords);
}

// The return value of 0 is ambiguous by itself: *send is 1 when it is a chosen level and 0 when
// the texture is missing or not mipmap complete.
uint32_t __glEstimateTriangleLod(const VertexRecord* a, const VertexRecord* b,
                                 const VertexRecord* c, float area2, int unit,
                                 const TextureState* texture, uint32_t* send)
{
    *send = 0;
    if (texture == nullptr || !texture->mipmapComplete)
        return 0;
    const TextureState& state = *texture;
    const float* ta = a->texCoord[unit];
    const float* tb = b->texCoord[unit];
    const float* tc = c->texCoord[unit];
    // Single precision throughout, each product rounded to float as the chips' set-up does.
    const float first = (tb[1] - tc[1]) * (ta[0] - tc[0]);
    const float second = (ta[1] - tc[1]) * (tb[0] - tc[0]);
    const float area = (first - second) * state.lodAreaScale;
    // The level is half the base-2 logarithm of the ratio of the two areas, taken from the
    // exponents alone. Areas of 64 and 4 have exponents 133 and 129, which gives 4 >> 1 = 2. The
    // sign is ignored, so the winding does not matter, and an area2 of zero gives a large level
    // that the next test limits.
    int32_t level = (floatExponent(area) - floatExponent(area2)) >> 1;
    if (level > state.maxLevel)
        level = state.maxLevel;
    if (unit == 1 && level > 3)
        level = 3;
    // Tested last, so the result is not negative even if maxLevel is.
    if (level < 0)
        level = 0;
    *send = 1;
    return uint32_t(level);
}

uint32_t __glUnitTexGenMode(const GLContextRecord* ctx, int32_t unit, int32_t coord)
{
    return ctx->tex.textureUnitAttribs[unit].texGen[coord].mode;
}

void __glUnitTexGenPlane(const GLContextRecord* ctx, int32_t unit, int32_t coord, bool eyePlane,
                         float* plane)
{
    const TexGenCoord& gen = ctx->tex.textureUnitAttribs[unit].texGen[coord];
    // One size serves both planes, so the two arrays must stay the same length, and the caller's
    // buffer must hold it.
    memcpy(plane, eyePlane ? gen.eyePlane : gen.objectPlane, sizeof(gen.eyePlane));
}

uint32_t __glUnitEnvMode(const GLContextRecord* ctx, int32_t unit)
{
    return ctx->tex.textureUnitAttribs[unit].envMode;
}

void __glUnitEnvColor(const GLContextRecord* ctx, int32_t unit, float* color)
{
    memcpy(color, ctx->tex.textureUnitAttribs[unit].envColor, 4 * sizeof(float));
}
