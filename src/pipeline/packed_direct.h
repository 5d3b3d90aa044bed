// What the direct paths of packed runs share between their plain and SSE forms: the words of a
// line run, the open-ended vertex-data run of the lit strips, the half-pixel snap that decides
// which strip triangles are drawn, and the draw commands.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "context/context.h"
#include "hw/packet_writer.h"
#include "hw/registers.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/state_validation.h"

namespace packed {

// The set-up engine's vertex slots V0, V1, V2 (groups 0x23 .. 0x25) and the parts of their
// packets the direct paths send; the draw-triangle command and its polygon-smooth bits.
inline constexpr uint32_t slotGroupV0 = 0x23;
inline constexpr uint32_t slotR = 0x0020, slotRgb = 0x00E0;
inline constexpr uint32_t slotX = 0x0400, slotY = 0x0800, slotZ = 0x1000;
inline constexpr uint32_t drawTriangleBase = 0x10041, drawPolygonSmooth = 0x8100;
inline constexpr uint32_t slotPacket(uint32_t slot, uint32_t mask)
{
    return groupHeader(slotGroupV0 + slot, mask);
}

// The wholly-outside half of the list box's clip codes.
inline bool boxOutside(const GLContextRecord* ctx)
{
    return (ctx->pipe.listBoxClipCodes >> 16) != 0;
}

// Words a line run writes per vertex: x, y (and z with the depth test) in a slot packet, and the
// draw-line command; the first vertex's draw words carry the constant colour instead.
inline uint32_t lineWordsPerVertex(const GLContextRecord* ctx)
{
    return ctx->state.enables.depthTest ? 6u : 5u;
}
inline bool depthPrologue(const GLContextRecord* ctx)
{
    return ctx->state.enables.depthTest && ctx->life.chipType == ChipK3;
}
inline uint32_t lineRunWords(const GLContextRecord* ctx, int32_t n, uint32_t mode)
{
    const uint32_t vertices = static_cast<uint32_t>(n) + (mode == 2 /* GL_LINE_LOOP */ ? 1u : 0u);
    return lineWordsPerVertex(ctx) * vertices + (depthPrologue(ctx) ? 2u : 0u);
}
inline Reg constantColourTag(const GLContextRecord* ctx)
{
    return isV3KXCore(ctx->life.chipType) ? Reg::ConstantColor : Reg::RectangleColor;
}
inline uint32_t lineCommand(const GLContextRecord* ctx)
{
    return ctx->pipe.primitiveCommandBits | 0x10002u;
}
inline uint32_t currentColourWord(const GLContextRecord* ctx)
{
    const float* c = ctx->state.currentColor;
    return ctx->procs.packColorProc(c[0], c[1], c[2], c[3]);
}

// Vertex k of a line run goes to V1 when odd, V0 when even; the draw names the slot just loaded.
inline uint32_t lineSlot(int32_t k) { return (k & 1) != 0 ? 1u : 0u; }
inline Reg lineDraw(int32_t k)
{
    return (k & 1) != 0 ? Reg::SetupDrawLineBack : Reg::SetupDrawLine;
}
inline uint32_t lineMask(const GLContextRecord* ctx)
{
    return slotX | slotY | (ctx->state.enables.depthTest ? slotZ : 0u);
}

// A coordinate plus 8192 with its bit pattern rounded up to a multiple of 512: the grid of half a
// pixel for window coordinates 0 .. 8191.
inline uint32_t snapBits(float shifted)
{
    return (std::bit_cast<uint32_t>(shifted) + 511u) & ~511u;
}

inline uint32_t triangleCommand(const GLContextRecord* ctx)
{
    uint32_t command = drawTriangleBase | ctx->pipe.fastFillMode;
    if (ctx->state.enables.polygonSmooth)
        command |= drawPolygonSmooth;
    return command;
}

// The lit strips' run: words go straight to the write pointer and are counted when the run is
// extended, a new run starting (and the buffer going out) whenever the words written pass what
// the current one allows. 30 words are always kept free behind the allowance.
class OpenRun {
public:
    static constexpr int32_t slack = 30;
    explicit OpenRun(GLContextRecord* ctx) : ctx_(ctx)
    {
        ctx->dma.dmaBeginRun(ctx, slack, kRunKindDataWords);
        start();
    }
    // Before a vertex: a new run when the allowance is used up.
    void room()
    {
        if (written() > allowed_) {
            commit();
            ctx_->dma.dmaBeginRun(ctx_, ctx_->dma.dmaFlushThreshold, kRunKindDataWords);
            start();
        }
    }
    void put(uint32_t word) { *cursor_++ = word; }
    void putFloat(float f) { put(std::bit_cast<uint32_t>(f)); }
    void finish() { commit(); }

private:
    static constexpr uint32_t kRunKindDataWords = 999;
    int32_t written() const { return static_cast<int32_t>(cursor_ - begin_); }
    void start()
    {
        begin_ = cursor_ = ctx_->dma.dmaWritePointer;
        allowed_ = static_cast<int32_t>(ctx_->dma.dmaFlushThreshold) -
                   static_cast<int32_t>(ctx_->dma.dmaWordsUsed) - slack;
    }
    void commit()
    {
        const auto words = static_cast<uint32_t>(written());
        ctx_->dma.dmaWritePointer = cursor_;
        if (words > 0)
            ctx_->dma.dmaExtendData(ctx_, words);
        begin_ = cursor_;
    }

    GLContextRecord* ctx_;
    uint32_t* begin_ = nullptr;
    uint32_t* cursor_ = nullptr;
    int32_t allowed_ = 0;
};

// The three slots of a lit strip and their snapped positions.
struct StripSlots {
    uint32_t snapX[3] = {};
    uint32_t snapY[3] = {};
    int32_t next = 0;
    int32_t filled = 0;

    uint32_t take(float x, float y)
    {
        const int32_t slot = next;
        snapX[slot] = snapBits(x + 8192.0f);
        snapY[slot] = snapBits(y + 8192.0f);
        next = slot == 2 ? 0 : slot + 1;
        if (filled < 3)
            ++filled;
        return static_cast<uint32_t>(slot);
    }
    // A triangle whose snapped x or y all agree is a sliver under half a pixel: not drawn.
    bool drawable() const
    {
        if (filled < 3)
            return false;
        const bool sameX = snapX[0] == snapX[1] && snapX[1] == snapX[2];
        const bool sameY = snapY[0] == snapY[1] && snapY[1] == snapY[2];
        return !sameX && !sameY;
    }
};

// Up to four vertices as a direct path computes them: window coordinates and, for lit strips,
// the colour.
struct Block4 {
    float x[4], y[4], z[4];
    float r[4], g[4], b[4];
};

// The line run of a strip or loop: the constant colour, vertex 0 into V0, then each vertex into
// the slot of its parity followed by the draw of the segment that ends there; a loop sends vertex
// 0 once more. Project(vertices, count, block) computes up to four window positions.
template <typename Project>
int32_t drawLines(GLContextRecord* ctx, const float* vertices, int32_t n, uint32_t mode,
                  Project project)
{
    if (boxOutside(ctx) || n <= 0)
        return 1;
    if (ctx->dma.dmaCapacity < 6u * static_cast<uint32_t>(n))
        return 0;
    __glValidateLineStateSetup(ctx);
    const bool depth = ctx->state.enables.depthTest;
    const uint32_t mask = lineMask(ctx);
    const uint32_t command = lineCommand(ctx);
    PacketWriter out = reserveData(ctx, lineRunWords(ctx, n, mode));
    if (depthPrologue(ctx))
        out.put(Reg::Opaque392, 0u);
    out.put(constantColourTag(ctx), currentColourWord(ctx));
    const int32_t total = mode == 2 /* GL_LINE_LOOP */ ? n + 1 : n;
    for (int32_t k = 0; k < total; k += 4) {
        const float* v[4];
        const int32_t count = total - k < 4 ? total - k : 4;
        for (int32_t i = 0; i < count; ++i)
            v[i] = vertices + 3 * (k + i == n ? 0 : k + i);
        Block4 w;
        project(v, count, w);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t index = k + i;
            out.put(slotPacket(lineSlot(index), mask));
            out.putFloat(w.x[i]);
            out.putFloat(w.y[i]);
            if (depth)
                out.putFloat(w.z[i]);
            if (index > 0)
                out.put(lineDraw(index), command);
        }
    }
    return 1;
}

// How a lit strip sends its colours: three lit channels, the grey red as red, green and blue, or
// the grey red alone under the grey colour format.
enum class StripColour { Rgb, GreyAsRgb, Grey8 };

// The lit strip run. Shade(vertices, count, block) lights and projects up to four vertices.
template <typename Shade>
void drawLitStrip(GLContextRecord* ctx, const float* vertices, int32_t n, StripColour form,
                  Shade shade)
{
    PipelineFields& p = ctx->pipe;
    if (boxOutside(ctx))
        return;
    if (p.modeWord != p.validModeWord)
        __glValidateState(ctx);
    RegisterShadow* shadow = ctx->shadow.registerShadow;
    const bool grey8 = form == StripColour::Grey8;
    const uint32_t savedFormat = grey8 ? shadow->colorFormat : 0;
    const uint32_t colourBits = grey8 ? slotR : slotRgb;
    const uint32_t mask = colourBits | slotX | slotY | slotZ;
    const uint32_t command = triangleCommand(ctx);

    OpenRun run(ctx);
    if (grey8) {
        const uint32_t code = isV3KXCore(ctx->life.chipType) ? 15u : 14u;
        shadow->colorFormat = ColorFormatBits::code.with(savedFormat, code);
        run.put(static_cast<uint32_t>(Reg::ColorFormat));
        run.put(shadow->colorFormat);
    }
    StripSlots slots;
    for (int32_t k = 0; k < n; k += 4) {
        const int32_t count = n - k < 4 ? n - k : 4;
        Block4 b;
        shade(vertices + 6 * k, count, b);
        for (int32_t i = 0; i < count; ++i) {
            run.room();
            const uint32_t slot = slots.take(b.x[i], b.y[i]);
            run.put(slotPacket(slot, mask));
            run.putFloat(b.r[i]);
            if (!grey8) {
                run.putFloat(form == StripColour::GreyAsRgb ? b.r[i] : b.g[i]);
                run.putFloat(form == StripColour::GreyAsRgb ? b.r[i] : b.b[i]);
            }
            run.putFloat(b.x[i]);
            run.putFloat(b.y[i]);
            run.putFloat(b.z[i]);
            if (slots.drawable()) {
                run.put(static_cast<uint32_t>(Reg::SetupDrawTriangle));
                run.put(command);
            }
        }
    }
    if (grey8) {
        shadow->colorFormat = savedFormat;
        run.put(static_cast<uint32_t>(Reg::ColorFormat));
        run.put(savedFormat);
    }
    run.finish();
}

}  // namespace packed
