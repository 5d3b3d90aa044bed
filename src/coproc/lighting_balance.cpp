// The lighting balance: while the kernel still holds many submitted sub-buffers, the vertices are
// lit on the host (in object space, so that nothing is transformed) and sent with their colour,
// with the coprocessor's lighting switched off; once the queue drains the coprocessor lights
// again. A submission drives it; lighting changes sides only at a submission, a state call or a
// glBegin, never while a vertex is being written.
#include "coproc/lighting_balance.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "context/context.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_shadow.h"
#include "coproc/orbex_stream.h"
#include "driver/options.h"
#include "lists/list_namespace.h"
#include "platform/float_bits.h"
#include "platform/float_convert.h"
#include "state/lighting.h"
#include "state/matrix.h"
#include "state/matrix_math.h"

using namespace orbex;

namespace {

// The queue depth at and above which lighting moves to the host is the sub-buffer count less
// this; it comes back at half the sub-buffer count.
constexpr uint32_t hostDepthMargin = 3;
constexpr uint32_t fewestSubBuffers = 8;
constexpr uint32_t LightingOn = 0x1;  // bit 0 of register words 676 and 678

uint32_t enabledLightCount(const GLContextRecord* ctx)
{
    uint32_t n = 0;
    for (uint8_t on : ctx->state.enables.lights)
        n += on != 0 ? 1 : 0;
    return n;
}

bool anyListName(const GLContextRecord* ctx)
{
    const ListNamespace* names = ctx->lists.listNamespace;
    return names != nullptr && names->nameRanges != nullptr;
}

// Every condition of arming but the armed flag itself.
bool balanceAllowed(const GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    return s.enables.lighting && !anyListName(ctx) && !s.enables.colorMaterial &&
           s.matrices.currentModelview->modelSpaceLighting && !s.lighting.lightModel.twoSided &&
           ctx->dma.dmaSubBufferCount >= fewestSubBuffers && enabledLightCount(ctx) >= 2;
}

void writeLightingWords(GLContextRecord* ctx)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    PacketWriter out = reserveOrbex(ctx, 4);
    out.put(OrbexLightModel, orbexWord(s, OrbexLightModel));
    out.put(OrbexLightingControl, orbexWord(s, OrbexLightingControl));
}

void setLightingBits(GLContextRecord* ctx, bool on)
{
    RegisterShadow& s = *ctx->shadow.registerShadow;
    for (uint32_t tag : {uint32_t{OrbexLightModel}, uint32_t{OrbexLightingControl}}) {
        uint32_t& w = orbexWord(s, tag);
        w = on ? (w | LightingOn) : (w & ~LightingOn);
    }
}

void __ZIRCAOrbexLightingToHost(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    o.hostLightingActive = 1;
    o.hostVertexCatch = 1;
    setLightingBits(ctx, false);
    writeLightingWords(ctx);
    const GLEnableFlags& e = ctx->state.enables;
    const bool needsInverse =
        e.lighting || e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn;
    if (needsInverse && ctx->state.matrices.currentModelview->inverseState != 1)
        __glMatrixChanged(ctx);
}

void disarm(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    __ZIRCAOrbexLightingToCoprocessor(ctx);
    o.lightingBalanceArmed = 0;
    o.currentAttribsInContext = o.decompositionActive;
}

// ---- Host lighting arithmetic ----

double dot3(const float* a, const float* b)
{
    return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] +
           static_cast<double>(a[2]) * b[2];
}

// v scaled to unit length by the table estimate; a zero vector stays zero.
void unitByRsqrt(const float* v, float* out)
{
    const double s = dot3(v, v);
    const float f = s > 0.0 && s <= 3.4e38 ? __glFastRsqrt(static_cast<float>(s)) : 0.0f;
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<float>(static_cast<double>(v[k]) * f);
}

// The vector from the vertex to the light, both in object coordinates.
void lightVector(const float* P, const float* V, float* D)
{
    for (int k = 0; k < 3; ++k) {
        double d;
        if (isZeroBits(P[3]))
            d = isZeroBits(V[3]) ? static_cast<double>(P[k]) - V[k] : P[k];
        else if (isZeroBits(V[3]))
            d = -static_cast<double>(V[k]);
        else if (P[3] == 1.0f && V[3] == 1.0f)
            d = static_cast<double>(P[k]) - V[k];
        else if (P[3] == 1.0f)
            d = P[k] - static_cast<double>(V[k]) / V[3];
        else
            d = (static_cast<double>(P[k]) * V[3] - static_cast<double>(V[k]) * P[3]) /
                (static_cast<double>(V[3]) * P[3]);
        D[k] = static_cast<float>(d);
    }
}

// The vertex-to-viewer direction of a local viewer, the same for all of a vertex's lights; with
// a light vector added it gives the local viewer's half vector.
void localEye(const LightDerived& d, const float* V, float* E)
{
    float v[3];
    for (int k = 0; k < 3; ++k)
        v[k] = static_cast<float>(static_cast<double>(V[k]) - d.objEye[k]);
    unitByRsqrt(v, E);
    if (V[3] >= 0.0f)
        for (int k = 0; k < 3; ++k)
            E[k] = -E[k];
}

}  // namespace

void __ZIRCAOrbexLightHostVertex(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    LightingFields& l = ctx->state.lighting;
    const MaterialProducts& m = l.frontProducts;
    const float* V = o.hostVertex;
    const float* N = ctx->pipe.currentNormal;
    double c[3] = {m.sceneColor[0], m.sceneColor[1], m.sceneColor[2]};
    const float alpha = m.diffuseAlpha < 0.0f   ? 0.0f
                        : m.diffuseAlpha > 1.0f ? 1.0f
                                                : m.diffuseAlpha;
    const bool local = l.lightModel.localViewer != 0;
    float eye[3] = {0.0f, 0.0f, 0.0f};
    bool eyeDone = false;
    const float* shininess =
        m.shininessValues != nullptr ? m.shininessValues : __glPowerTableOfOnes;

    for (int i = 0; i < maxLights; ++i) {
        if (!ctx->state.enables.lights[i])
            continue;
        const LightDerived& d = l.lightDerived[i];
        float D[3], L[3];
        lightVector(d.objPosition, V, D);
        double att;
        if (isZeroBits(d.eyePosition[3])) {
            att = 1.0;
            unitByRsqrt(D, L);
        } else if (d.k1 == 0.0f && d.k2 == 0.0f) {
            att = d.invK0;
            unitByRsqrt(D, L);
        } else {
            const double r = __glNormalizeReturnScale(D, L);
            att = r == 0.0 ? (d.k0 == 0.0f ? 1.0 : 1.0 / d.k0)
                           : r * r / ((d.k0 * r + d.k1) * r + d.k2);
        }
        if (!d.noSpot) {
            const double s = -dot3(d.objSpotDirection, L);
            if (s < d.spotThreshold || s < d.cosCutoff) {
                att = 0.0;
            } else {
                const uint32_t k = saturateToUint32((s - d.spotThreshold) * d.spotScale + 0.5);
                att = k < 256 && d.spotTableValues != nullptr ? att * d.spotTableValues[k] : 0.0;
            }
        }
        if (att == 0.0)
            continue;
        double diffuse[3] = {0.0, 0.0, 0.0};
        const double nl = dot3(L, N);
        if (nl > 0.0) {
            float H[3];
            if (local) {
                if (!eyeDone) {
                    localEye(d, V, eye);
                    eyeDone = true;
                }
                for (int k = 0; k < 3; ++k)
                    H[k] = eye[k] + L[k];
            } else {
                for (int k = 0; k < 3; ++k)
                    H[k] = d.objViewDirection[k] + L[k];
            }
            float h[3];
            unitByRsqrt(H, h);
            const double x = dot3(h, N) - m.shininessThreshold;
            double f = 0.0;
            if (x > 0.0) {
                const uint32_t k = saturateToUint32(x * m.shininessScale + 0.5 + 0.5);
                f = k < 256 ? shininess[k] : 1.0;
            }
            for (int k = 0; k < 3; ++k)
                diffuse[k] = d.diffuseProduct[k] * nl + d.specularProduct[k] * f;
        }
        for (int k = 0; k < 3; ++k) {
            double contribution = d.ambientProduct[k] + diffuse[k];
            if (att != 1.0)
                contribution *= att;
            c[k] += contribution;
        }
    }
    for (int k = 0; k < 3; ++k)
        o.hostLitColor[k] = static_cast<float>(c[k]);
    o.hostLitColor[3] = alpha;
}

void __ZIRCAOrbexEmitHostVertex(GLContextRecord* ctx)
{
    const CoprocFields& o = ctx->orbex;
    PacketWriter out = reserveOrbex(ctx, 9);
    out.put(vertexHeader(Vertex4Mask | Color4Mask));
    putReversed(out, o.hostLitColor, 4);
    putReversed(out, o.hostVertex, 4);
}

// ---- The balance ----

void __ZIRCAOrbexBalanceLighting(GLContextRecord* ctx, int32_t queueDepth)
{
    CoprocFields& o = ctx->orbex;
    if (!o.lightingBalanceArmed)
        return;
    CommandBuffer& dma = ctx->dma;
    const auto n = static_cast<int32_t>(dma.dmaSubBufferCount);
    if (queueDepth >= n - static_cast<int32_t>(hostDepthMargin) && !o.hostLightingActive &&
        !o.decompositionActive) {
        // Words that bypass the catchers are being written; they must be lit where they are.
        if (o.hostLightingHold != 0)
            return;
        // The first sub-buffer after the move reaches the chip after half the usual words.
        dma.dmaFlushThreshold = dma.dmaCapacity / 2;
        __ZIRCAOrbexLightingToHost(ctx);
        return;
    }
    if (queueDepth <= n / 2 && o.hostLightingActive)
        __ZIRCAOrbexLightingToCoprocessor(ctx);
}

bool __ZIRCAOrbexLightingOnHost(GLContextRecord* ctx) { return ctx->orbex.hostLightingActive == 1; }

void __ZIRCAOrbexLightingToCoprocessor(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    if (driverOptions.orbexPresent != 1 || o.lightingBalanceArmed != 1 || o.hostLightingActive != 1)
        return;
    {
        // The host-lit vertices have overwritten the coprocessor's current colour.
        PacketWriter out = reserveOrbex(ctx, 5);
        out.put(vertexHeader(Color4Mask));
        putReversed(out, ctx->state.currentColor, 4);
    }
    setLightingBits(ctx, ctx->state.enables.lighting != 0);
    writeLightingWords(ctx);
    o.hostLightingActive = 0;
    // The normals given meanwhile stayed on the host; the next vertex or glBegin sends the last.
    o.normalPending = 1;
    o.hostVertexCatch = o.decompositionActive;
}

void __ZIRCAOrbexCheckLightingBalance(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    if (o.lightingBalanceArmed || !balanceAllowed(ctx))
        return;
    if (o.normalPending) {
        PacketWriter out = reserveOrbex(ctx, 4);
        out.put(vertexHeader(NormalMask));
        putReversed(out, ctx->pipe.currentNormal, 3);
        o.normalPending = 0;
    }
    // The host lights with the context's values, so they must be the coprocessor's. The
    // materials are newer there only while lists or colour material have changed them; a
    // restored lighting group has just made the context's the newer ones.
    __ZIRCAOrbexReadCurrentState(ctx);
    if (o.orbexMaterialsStale)
        __ZIRCAOrbexReadMaterials(ctx);
    o.lightingBalanceArmed = 1;
    o.currentAttribsInContext = 1;
}

void __ZIRCAOrbexRecheckLightingBalance(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    if (!o.lightingBalanceArmed)
        return;
    if (!ctx->state.enables.lighting || enabledLightCount(ctx) < 2)
        disarm(ctx);
}

void __ZIRCAOrbexRestoredLightingBalance(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    if (!o.lightingBalanceArmed)
        __ZIRCAOrbexCheckLightingBalance(ctx);
    else if (!balanceAllowed(ctx))  // a restored state may break any condition, not only the lights
        disarm(ctx);
    __ZIRCAOrbexHostLightingChanged(ctx);
}

void __ZIRCAOrbexDisarmLightingBalance(GLContextRecord* ctx)
{
    if (ctx->orbex.lightingBalanceArmed)
        disarm(ctx);
}

void __ZIRCAOrbexHostLightingChanged(GLContextRecord* ctx)
{
    if (ctx->orbex.lightingBalanceArmed)
        __glUpdateLightingState(ctx);
}

OrbexCoprocessorLighting::OrbexCoprocessorLighting(GLContextRecord* ctx) : ctx_(ctx)
{
    ++ctx->orbex.hostLightingHold;
    __ZIRCAOrbexLightingToCoprocessor(ctx);
}

OrbexCoprocessorLighting::~OrbexCoprocessorLighting() { --ctx_->orbex.hostLightingHold; }
