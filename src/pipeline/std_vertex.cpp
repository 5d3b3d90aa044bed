// The vertex stage of the standard path and the raster position. A vertex arrives with its clip
// coordinates; the stage gives it its clip code and the current attributes and hands it to the
// assembly step of the open primitive. Everything else a record may need (eye coordinates, the
// eye normal, texture coordinates, lit colours, window coordinates) is computed on demand by the
// record's validate procedure, which each consumer calls with the bits it needs.
#include <cstring>

#include "context/context.h"
#include "gl/enums.h"
#include "pipeline/standard_path.h"
#include "pipeline/window_fixed.h"
#include "platform/current_context.h"
#include "state/feedback.h"
#include "state/matrix.h"
#include "state/matrix_math.h"

namespace {

constexpr uint32_t userPlaneBit0 = 0x40;
constexpr int32_t userPlaneCount = 6;

// The view-volume bits, by strict comparisons.
uint32_t viewVolumeCode(const float* clip)
{
    const float w = clip[3];
    uint32_t code = 0;
    if (clip[0] < -w)
        code |= 0x01;
    if (clip[0] > w)
        code |= 0x02;
    if (clip[1] < -w)
        code |= 0x04;
    if (clip[1] > w)
        code |= 0x08;
    if (clip[2] < -w)
        code |= 0x10;
    if (clip[2] > w)
        code |= 0x20;
    return code;
}

// Outside when any of x, y, z is below -w or above w; a NaN comparison counts as outside.
bool insideViewVolume(const float* clip)
{
    const float w = clip[3];
    for (int k = 0; k < 3; ++k) {
        if (!(clip[k] >= -w && clip[k] <= w))
            return false;
    }
    return true;
}

const MatrixEntry& modelview(const GLContextRecord* ctx)
{
    return *ctx->state.matrices.currentModelview;
}

template <int N>
void transformPoint(const MatrixRecord& m, float* dst, const float* src)
{
    if constexpr (N == 2)
        m.pointTransform2(dst, src, &m);
    if constexpr (N == 3)
        m.pointTransform3(dst, src, &m);
    if constexpr (N == 4)
        m.pointTransform4(dst, src, &m);
}

template <int N>
void storeObject(VertexRecord* v, const GLfloat* coords)
{
    for (int k = 0; k < N; ++k)
        v->object[k] = coords[k];
}

// The current colour, both units' texture coordinates (the other unit would otherwise keep old
// values that the texture matrix transforms again), the normal and the facet normal.
void copyCurrent(GLContextRecord* ctx, VertexRecord* v)
{
    const PipelineFields& p = ctx->pipe;
    memcpy(v->frontColor, ctx->state.currentColor, sizeof v->frontColor);
    memcpy(v->texCoord, p.currentTexCoord, sizeof v->texCoord);
    memcpy(v->normal, p.currentNormal, sizeof p.currentNormal);
    memcpy(v->facetNormal, p.currentFacetNormal, 3 * sizeof(float));
}

ValidateVertexProc validateProcOf(const GLContextRecord* ctx, int n)
{
    return ctx->procs.validateVertexProcs[n - 2];
}

// The plane constant of the normal at the vertex, before the normal goes to eye space.
template <int N>
float planeConstant(const VertexRecord* v)
{
    const float* n = v->normal;
    const float* o = v->object;
    if constexpr (N == 2) {
        return static_cast<float>(-(double(n[0]) * o[0] + double(n[1]) * o[1]));
    } else {
        const double d = double(n[0]) * o[0] + double(n[1]) * o[1] + double(n[2]) * o[2];
        if constexpr (N == 3)
            return static_cast<float>(-d);
        if (o[3] == 0.0f)
            return 0.0f;
        return static_cast<float>(-d / o[3]);
    }
}

template <int N>
void validateVertex(GLContextRecord* ctx, VertexRecord* v, uint32_t needs)
{
    const uint32_t missing = needs & ~v->has;
    uint32_t has = v->has;
    if ((missing & (VertexHas::Eye | VertexHas::Fog)) != 0) {
        transformPoint<N>(modelview(ctx).matrix, v->eye, v->object);
        has |= VertexHas::Eye;
    }
    if ((missing & VertexHas::EyeNormal) != 0) {
        v->normal[3] = planeConstant<N>(v);
        const MatrixRecord& it = modelview(ctx).inverseTranspose;
        float eyeNormal[4];
        it.pointTransform4(eyeNormal, v->normal, &it);
        if (ctx->state.enables.normalize != 0) {
            NormaliseProc normalise = ctx->procs.normaliseProc;
            if (normalise == nullptr)
                normalise = &__glNormalize;
            normalise(eyeNormal, eyeNormal);
        }
        memcpy(v->normal, eyeNormal, sizeof eyeNormal);
        has |= VertexHas::EyeNormal;
    }
    if ((missing & VertexHas::TexCoords) != 0) {
        if constexpr (N == 2)
            v->object[2] = 0.0f;
        if constexpr (N <= 3)
            v->object[3] = 1.0f;
        for (int32_t unit = 0; unit < matrixTextureUnits; ++unit) {
            if (ctx->procs.texGenProcs[unit] != nullptr)
                ctx->procs.texGenProcs[unit](ctx, v, unit);
        }
        has |= VertexHas::TexCoords;
    }
    // The coprocessor's pickers choose no host lighting; its colours are then the given ones.
    const VertexLightProc light = ctx->state.lighting.vertexLightProc;
    if ((missing & VertexHas::FrontColor) != 0) {
        if (light != nullptr)
            light(ctx, 1, v);
        has |= VertexHas::FrontColor;
    }
    if ((missing & VertexHas::BackColor) != 0) {
        if (light != nullptr)
            light(ctx, 2, v);
        has |= VertexHas::BackColor;
    }
    if ((missing & VertexHas::Window) != 0) {
        const float w = v->clip[3];
        double q;
        if constexpr (N == 4)
            q = (w == 1.0f || w == 0.0f) ? 1.0 : 1.0 / double(w);
        else
            q = 1.0 / double(w);
        const ViewportTransform& vt = ctx->state.matrices.viewportTransform;
        v->window[0] = static_cast<float>(double(v->clip[0]) * vt.xScale * q + vt.xOffset);
        v->window[1] = static_cast<float>(double(v->clip[1]) * vt.yScale * q + vt.yOffset);
        v->window[2] = static_cast<float>(double(v->clip[2]) * vt.zScale * q + vt.zOffset);
        v->invW = static_cast<float>(q);
        v->windowYFixed = windowToFixed(v->window[1]);
        has |= VertexHas::Window;
    }
    v->has = has;
}

template <int N>
void stdVertex(GLContextRecord* ctx, VertexRecord* v, const GLfloat* coords)
{
    uint32_t code = viewVolumeCode(v->clip);
    storeObject<N>(v, coords);
    v->has = VertexHas::Clip;
    v->validate = validateProcOf(ctx, N);
    const uint32_t planes = ctx->state.enables.clipPlaneEnables;
    if (planes != 0)
        code |= __glClipTestUserPlanes(ctx, v, planes);
    v->clipCode = code;
    copyCurrent(ctx, v);
    ctx->procs.stdChainProc(ctx, v);
}

// The raster position from the current matrices and values; false when it is not valid.
template <int N>
bool computeRasterPos(GLContextRecord* ctx, const GLfloat* coords)
{
    PipelineFields& p = ctx->pipe;
    VertexRecord* r = &p.rasterVertex;
    const MatrixEntry* mv = ctx->state.matrices.currentModelview;
    // The eye normal is computed below through the modelview's inverse.
    if (mv->inverseState != InverseState::Valid)
        __glMatrixChanged(ctx);
    transformPoint<N>(mv->composite, r->clip, coords);
    storeObject<N>(r, coords);
    r->has = VertexHas::Clip;
    r->validate = validateProcOf(ctx, N);
    if (!insideViewVolume(r->clip)) {
        p.rasterPositionValid = 0;
        return false;
    }
    const uint32_t planes = ctx->state.enables.clipPlaneEnables;
    if (planes != 0 && __glClipTestUserPlanes(ctx, r, planes) != 0) {
        p.rasterPositionValid = 0;
        return false;
    }
    p.rasterPositionValid = 1;
    copyCurrent(ctx, r);
    r->validate(ctx, r, p.vertexNeeds | 0x6Du);
    return true;
}

template <int N>
void setRasterPos(GLContextRecord* ctx, const GLfloat* coords)
{
    if (computeRasterPos<N>(ctx, coords) && ctx->state.renderMode == GL_SELECT)
        __glSelectPoint(ctx, &ctx->pipe.rasterVertex);
}

}  // namespace

void __glStdVertex2(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords)
{
    stdVertex<2>(ctx, record, coords);
}

void __glStdVertex3(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords)
{
    stdVertex<3>(ctx, record, coords);
}

void __glStdVertex4(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords)
{
    stdVertex<4>(ctx, record, coords);
}

uint32_t __glClipTestUserPlanes(GLContextRecord* ctx, VertexRecord* record, uint32_t mask)
{
    if ((record->has & VertexHas::Eye) == 0)
        record->validate(ctx, record, VertexHas::Eye);
    const float* e = record->eye;
    uint32_t bits = 0;
    for (int32_t i = 0; i < userPlaneCount; ++i) {
        if ((mask & (1u << i)) == 0)
            continue;
        const float* plane = ctx->state.matrices.clipPlanes[i];
        const double d = double(plane[0]) * e[0] + double(plane[1]) * e[1] +
                         double(plane[2]) * e[2] + double(plane[3]) * e[3];
        if (d < 0.0)
            bits |= userPlaneBit0 << i;
    }
    return bits;
}

void __glValidateVertex2(GLContextRecord* ctx, VertexRecord* record, uint32_t needs)
{
    validateVertex<2>(ctx, record, needs);
}

void __glValidateVertex3(GLContextRecord* ctx, VertexRecord* record, uint32_t needs)
{
    validateVertex<3>(ctx, record, needs);
}

void __glValidateVertex4(GLContextRecord* ctx, VertexRecord* record, uint32_t needs)
{
    validateVertex<4>(ctx, record, needs);
}

void __glSetRasterPos2(GLContextRecord* ctx, const GLfloat* coords)
{
    setRasterPos<2>(ctx, coords);
}

void __glSetRasterPos3(GLContextRecord* ctx, const GLfloat* coords)
{
    setRasterPos<3>(ctx, coords);
}

void __glSetRasterPos4(GLContextRecord* ctx, const GLfloat* coords)
{
    setRasterPos<4>(ctx, coords);
}

bool __glComputeRasterPos(GLContextRecord* ctx, const GLfloat* coords, int32_t count)
{
    if (count == 2)
        return computeRasterPos<2>(ctx, coords);
    if (count == 3)
        return computeRasterPos<3>(ctx, coords);
    return computeRasterPos<4>(ctx, coords);
}

void __glInitRasterAndRing(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    VertexRecord& r = p.rasterVertex;
    r.window[0] = 0.0f;
    r.window[1] = 0.0f;
    if (ctx->life.rgbaMode != 0) {
        for (float& c : r.frontColor)
            c = 1.0f;
    } else {
        // Indexes are held scaled, as the colour calls store them.
        r.frontColor[0] = 1.0f * ctx->life.frontColorDesc.indexScale;
    }
    r.clip[3] = 1.0f;
    for (float* t : r.texCoord)
        t[3] = 1.0f;
    r.color = r.frontColor;
    // Everything a consumer may ask of the start position is there already.
    r.has = VertexHas::FrontColor | VertexHas::BackColor | VertexHas::TexCoords |
            VertexHas::EyeNormal | VertexHas::Eye | VertexHas::Window | VertexHas::Clip;
    r.validate = &__glValidateVertex4;
    p.rasterPositionValid = 1;
    p.stdRingCurrent = p.stdRing;
    for (VertexRecord& v : p.stdRing)
        v.color = v.frontColor;
}

void __glSetSampleVertexArrays(GLint flag)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    ctx->pipe.sampleVertexArrays = flag == 1 ? 1 : 0;
}
