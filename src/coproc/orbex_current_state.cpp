// The read-backs of the coprocessor's state blocks: the current values with the raster position,
// and the two materials. Attribute calls, list packets, array batches and colour material change
// these in the coprocessor, so the readers of the context's copies take them back first. A block
// lands in the read-back area of the DMA memory, which holds the sub-buffers too: everything
// written so far goes out first.
#include <bit>
#include <cstdint>

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_current_state.h"
#include "coproc/orbex_stream.h"
#include "driver/startup.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"

using namespace orbex;

namespace {

// The state blocks the coprocessor hands back.
constexpr uint32_t CurrentStateBlock = 192;
constexpr uint32_t MaterialBlock = 8;
constexpr float RasterBias = 8192.0f;
constexpr uint32_t EdgeFlagBit = 0x20;
// Shininess travels as sixteenths in two 11-bit fields.
constexpr uint32_t ShininessField = 0x7ff;
constexpr uint32_t FrontShininessShift = 11;

int32_t activeUnit(const GLContextRecord* ctx)
{
    const TextureUnitEnables* e = ctx->state.activeTextureEnables;
    return e == nullptr ? 0 : static_cast<int32_t>(e - ctx->state.enables.textureUnits);
}

// Asks for one block and returns the area's words, or null when the kernel refused or cannot be
// asked. On Windows 95/98 the escapes outside the hardware table end in the stub, which answers
// 1 and writes nothing: the area would hold only what was there before, so the context keeps its
// own values.
const uint32_t* readBlock(GLContextRecord* ctx, uint32_t block)
{
    if (isWin9x)
        return nullptr;
    __ZIRCASubmitDMA(ctx);
    // A refused sub-buffer, this one or one whose state has not gone out again yet, took current
    // values with it that the block would lack.
    if (block == CurrentStateBlock && ctx->dma.dmaStateLost) {
        __ZIRCAOrbexResendCurrentState(ctx);
        __ZIRCASubmitDMA(ctx);
    }
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
    const DmaArea area = __ZIRCAGetDmaArea(&ctx->link);
    if (area.capacity < 48 || __ZIRCAOrbexRequestStateReadback(ctx, &ctx->link, block) <= 0)
        return nullptr;
    return area.words;
}

float floatAt(const uint32_t* w, int i) { return std::bit_cast<float>(w[i]); }

void copyFloats(float* to, const uint32_t* w, int first, int n)
{
    for (int k = 0; k < n; ++k)
        to[k] = floatAt(w, first + k);
}

}  // namespace

void __ZIRCAOrbexReadCurrentState(GLContextRecord* ctx)
{
    CoprocFields& o = ctx->orbex;
    PipelineFields& p = ctx->pipe;
    // A normal still held back is newer than the coprocessor's.
    if (o.normalPending) {
        PacketWriter out = reserveOrbex(ctx, 4);
        out.put(vertexHeader(NormalMask));
        putReversed(out, p.currentNormal, 3);
        o.normalPending = 0;
    }
    const uint32_t* w = readBlock(ctx, CurrentStateBlock);
    if (w == nullptr)
        return;
    const int32_t unit = activeUnit(ctx);
    p.currentEdgeFlag = (w[8] & EdgeFlagBit) != 0 ? 1 : 0;
    copyFloats(p.currentTexCoord[unit], w, 12, 4);
    // While the host lights, the coprocessor's colour is the last lit one and its normal an old
    // one; the context has the application's.
    if (o.hostLightingActive == 0) {
        copyFloats(p.currentNormal, w, 9, 3);
        copyFloats(ctx->state.currentColor, w, 16, 4);
    }
    VertexRecord& r = p.rasterVertex;
    r.window[0] = static_cast<float>(static_cast<double>(floatAt(w, 20)) - RasterBias);
    r.window[1] = static_cast<float>(static_cast<double>(floatAt(w, 21)) - RasterBias);
    r.window[2] = floatAt(w, 22);
    r.eye[2] = floatAt(w, 23);
    r.clip[3] = floatAt(w, 24);
    copyFloats(r.texCoord[unit], w, 25, 4);
    // Indexes are held scaled; the block carries the plain index.
    if (ctx->life.colorIndexMode)
        r.frontColor[0] = static_cast<float>(static_cast<double>(floatAt(w, 29)) *
                                             ctx->life.frontColorDesc.indexScale);
    else
        copyFloats(r.frontColor, w, 35, 4);
    p.rasterPositionValid = w[30] != 0 ? 1 : 0;
    o.orbexStateStale = 0;
    o.orbexAttribsStale = 0;
}

void __ZIRCAOrbexResendCurrentState(GLContextRecord* ctx)
{
    const CoprocFields& o = ctx->orbex;
    if (!o.orbexStateStale) {
        __ZIRCAOrbexWriteCurrentState(ctx);
        return;
    }
    // The raster position is the coprocessor's own, and so are the current attributes once an
    // array batch or a list has set them there: those it keeps. Otherwise the context has the
    // attributes the application gave last, the refused ones among them.
    if (o.orbexAttribsStale)
        return;
    const PipelineFields& p = ctx->pipe;
    PacketWriter out = reserveOrbex(ctx, 16);
    out.put(vertexHeader(Color4Mask));
    putReversed(out, ctx->state.currentColor, 4);
    out.put(vertexHeader(NormalMask));
    putReversed(out, p.currentNormal, 3);
    out.put(attributeHeader(TexCoord4Mask));
    putReversed(out, p.currentTexCoord[activeUnit(ctx)], 4);
    out.put(EdgeFlag, uint32_t{p.currentEdgeFlag});
}

void __ZIRCAOrbexReadMaterials(GLContextRecord* ctx)
{
    const uint32_t* w = readBlock(ctx, MaterialBlock);
    if (w == nullptr)
        return;
    LightingFields& l = ctx->state.lighting;
    MaterialState* faces[2] = {&l.frontMaterial, &l.backMaterial};
    const uint32_t codes[2] = {w[8] >> FrontShininessShift & ShininessField, w[8] & ShininessField};
    for (int face = 0; face < 2; ++face) {
        MaterialState& m = *faces[face];
        const int base = face == 0 ? 9 : 22;
        // The other alphas are not in the block and stay as they are.
        copyFloats(m.ambient, w, base, 3);
        copyFloats(m.diffuse, w, base + 3, 3);
        copyFloats(m.specular, w, base + 6, 3);
        copyFloats(m.emission, w, base + 9, 3);
        m.diffuse[3] = floatAt(w, base + 12);
        m.shininess = static_cast<float>(codes[face]) * 0.0625f;
    }
    // While colour material runs, the coprocessor goes on changing them.
    if (!ctx->state.enables.colorMaterial)
        ctx->orbex.orbexMaterialsStale = 0;
    __ZIRCAOrbexHostLightingChanged(ctx);
}
