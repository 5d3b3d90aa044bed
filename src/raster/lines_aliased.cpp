// The aliased host lines. A segment is a walk of single pixels along its major axis, one step a
// pixel, with the minor axis stepping by the slope; a wider line adds passes, each one pixel
// further across the major axis. Seven members serve the common states and send only what their
// state needs; the general member serves stipple, texturing and fog with flat shading or without
// depth test, and reads its values from the line record.
#include "raster/line_segments.h"

#include "gl/enums.h"
#include "hw/registers.h"
#include "pipeline/line_pipeline.h"
#include "raster/line_forms.h"

namespace {

// The line packet (registers 0, 1, 4, 5, 6, 7) and the passes of x-major (4, 7) and y-major
// (0, 7) lines.
inline constexpr uint32_t linePacketHeader = groupHeader(LineGroup::Edge, 0xF3);
// A mask names the registers of its group that follow, lowest first: 0x90 is bits 4 and 7, the
// start Y and the command. X, both steps and the count stay as the line packet left them.
inline constexpr uint32_t xMajorPassHeader = groupHeader(LineGroup::Edge, 0x90);
inline constexpr uint32_t yMajorPassHeader = groupHeader(LineGroup::Edge, 0x81);
// Each colour channel has three registers: start, X gradient and long-edge gradient. 0x16D sets
// bits 0, 2, 3, 5, 6 and 8, so the X gradients are skipped.
inline constexpr uint32_t rgbHeader = groupHeader(LineGroup::Colour, 0x16D);
inline constexpr uint32_t rgbaHeader = groupHeader(LineGroup::Colour, 0xB6D);
inline constexpr uint32_t depthHeader = groupHeader(LineGroup::Depth, 0xCC0);
inline constexpr uint32_t fogHeader = groupHeader(LineGroup::Fog, 0x50);
inline constexpr uint32_t texture0Header = groupHeader(LineGroup::Texture0, 0x2DA);
inline constexpr uint32_t texture1Header = groupHeader(LineGroup::Texture1, 0x16D);
// A header carries the mask in its upper half, and below it 0x8000 with the group's base: mask
// 0x16D in the colour group at 0xF0 gives 0x016D80F0.
static_assert(linePacketHeader == 0x00F38000u && xMajorPassHeader == 0x00908000u);
static_assert(yMajorPassHeader == 0x00818000u && rgbHeader == 0x016D80F0u);
static_assert(rgbaHeader == 0x0B6D80F0u && depthHeader == 0x0CC08130u && fogHeader == 0x005080D0u);
static_assert(texture0Header == 0x02DA8070u && texture1Header == 0x016D8080u);

// The colour registers of the one-colour index line: the red start and its long-edge gradient.
inline constexpr uint32_t indexStartTag = 0xF0;
inline constexpr uint32_t indexGradientTag = 0xF2;

// Header and six registers; a pass is header, start and command. The reservations are summed from
// these two.
inline constexpr uint32_t lineWords = 7;
inline constexpr uint32_t passWords = 3;

// The walk of one segment and its passes.
struct LineWalk {
    bool xMajor;
    // Positions and steps are 16.16 fixed point held unsigned, so a negative step wraps as two's
    // complement; count is in pixels along the major axis.
    uint32_t longX, xStep, startY, yStep, count;
    uint32_t passes;  // lineWidthInteger - 1
};

// A line wider than half a sub-buffer reserves its passes one at a time, so that no reservation
// can ask for more than a sub-buffer holds.
bool passesTogether(const GLContextRecord* ctx, uint32_t head, uint32_t perPass, uint32_t passes)
{
    return uint64_t{head} + uint64_t{perPass} * passes <= ctx->dma.dmaCapacity / 2;
}

void putLinePacket(PacketWriter& out, const LineWalk& w, uint32_t command)
{
    out.put(linePacketHeader);
    out.put(w.longX);
    out.put(w.xStep);
    out.put(w.startY);
    out.put(w.yStep);
    out.put(w.count);
    out.put(command);
}

// Pass k (from 1) moves the walk k pixels across the major axis.
void putPass(PacketWriter& out, const LineWalk& w, uint32_t k, uint32_t command)
{
    // An x-major line widens in Y, so its start Y moves; a y-major line moves its X. Steps and
    // count are reused from the registers, which is why putLinePacket must come first.
    if (w.xMajor) {
        out.put(xMajorPassHeader);
        out.put(w.startY + k * onePixel);
    } else {
        out.put(yMajorPassHeader);
        out.put(w.longX + k * onePixel);
    }
    out.put(command);
}

void putPassesApart(GLContextRecord* ctx, const LineWalk& w, uint32_t command)
{
    for (uint32_t k = 1; k <= w.passes; ++k) {
        PacketWriter out = reserveData(ctx, passWords);
        putPass(out, w, k, command);
    }
}

// ---- The seven specialised members ----------------------------------------------------------

enum class Colour : uint8_t { Flat, Rgb, Rgba };

struct AliasedLine {
    Colour colour;
    bool depth;
    bool fog;

    // Flat is a tag and a packed colour; the others are a header with a start and a gradient per
    // channel, 1 + 2 * 3 = 7 or 1 + 2 * 4 = 9.
    constexpr uint32_t colourWords() const
    {
        return colour == Colour::Flat ? 2 : (colour == Colour::Rgb ? 7 : 9);
    }
    // For DepthSmoothFog 9 + 5 + 3 + 7 = 24. Depth is a header and two values of two words each,
    // fog a header and two words. drawAliased has to write exactly these counts.
    constexpr uint32_t words() const
    {
        return colourWords() + (depth ? 5 : 0) + (fog ? 3 : 0) + lineWords;
    }
    // The fog member's words when its batch has one colour.
    constexpr uint32_t constantWords() const { return words() - colourWords() + 2; }
};

constexpr AliasedLine Flat{Colour::Flat, false, false};
constexpr AliasedLine Smooth{Colour::Rgb, false, false};
constexpr AliasedLine SmoothAlpha{Colour::Rgba, false, false};
constexpr AliasedLine DepthFlat{Colour::Flat, true, false};
constexpr AliasedLine DepthSmooth{Colour::Rgb, true, false};
constexpr AliasedLine DepthSmoothAlpha{Colour::Rgba, true, false};
constexpr AliasedLine DepthSmoothFog{Colour::Rgba, true, true};
static_assert(Flat.words() == 9 && Smooth.words() == 14 && SmoothAlpha.words() == 16);
static_assert(DepthFlat.words() == 14 && DepthSmooth.words() == 19);
static_assert(DepthSmoothAlpha.words() == 21 && DepthSmoothFog.words() == 24);
static_assert(DepthSmoothFog.constantWords() == 17);

// The colour starts and long-edge gradients of the channels.
void putColourGradients(PacketWriter& out, uint32_t channels, const float* a, const float* b,
                        float g)
{
    // g turns the whole difference into a change per pixel: a channel going from 0.2 to 1.0 over
    // four pixels, g = 0.25, steps by 0.2.
    out.put(channels == 3 ? rgbHeader : rgbaHeader);
    for (uint32_t k = 0; k < channels; ++k) {
        out.put(colourWord(a[k]));
        out.put(colourWord(static_cast<float>((b[k] - a[k]) * g)));
    }
}

void putConstantColour(PacketWriter& out, GLContextRecord* ctx, const float* c)
{
    out.put(lineColourTag(ctx), ctx->procs.packColorProc(c[0], c[1], c[2], c[3]));
}

// Draws one segment from a to b: picks the major axis from the rounded ends, derives the steps,
// then writes the state packets and the line packet in one reservation, followed by the passes.
// The start keeps a's unrounded position; the rounded ends serve the lengths and the slope.
template <AliasedLine L>
void drawAliased(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b)
{
    // Without varying colours a smooth line is a flat one.
    if constexpr (L.colour != Colour::Flat && !L.fog) {
        // Flat takes b's colour, which equals a's when the batch has one colour. Without depth the
        // slope is then also found by integer division.
        if (!ctx->pipe.batchColoursVary) {
            drawAliased<AliasedLine{Colour::Flat, L.depth, false}>(ctx, a, b);
            return;
        }
    }
    LineWalk w{};
    // The width has to be at least 1, as 0 would wrap to a huge pass count.
    w.passes = ctx->state.lineWidthInteger - 1;
    const bool together = passesTogether(ctx, L.words(), passWords, w.passes);
    ctx->dma.dmaBeginRun(ctx, together ? L.words() + passWords * w.passes : L.words(), 999);

    const int32_t dx = signedWord(roundHalfDown(b->windowXFixed) - roundHalfDown(a->windowXFixed));
    const int32_t dy = signedWord(roundHalfDown(b->windowYFixed) - roundHalfDown(a->windowYFixed));
    const uint32_t adx = dx < 0 ? 0u - static_cast<uint32_t>(dx) : static_cast<uint32_t>(dx);
    const uint32_t ady = dy < 0 ? 0u - static_cast<uint32_t>(dy) : static_cast<uint32_t>(dy);
    // A 45 degree line counts as x-major.
    w.xMajor = adx >= ady;
    const uint32_t major = w.xMajor ? adx : ady;
    // Both ends round to the same pixel: nothing is drawn, and the divisions by major below are
    // kept from zero. The run is already begun by then, but this segment writes no words to it.
    if (major == 0)
        return;
    const int32_t minor = w.xMajor ? dy : dx;
    uint32_t minorStep;
    // Flat without depth divides in integers, truncating toward zero; the other forms go through a
    // float reciprocal, so the last bits of the step can differ. For 4 pixels by 1 the integer
    // form gives 0x10000 * 65536 / 0x40000 = 0x4000, a quarter pixel.
    if constexpr (L.colour == Colour::Flat && !L.depth) {
        minorStep = static_cast<uint32_t>((int64_t{minor} * 65536) / int64_t{major});
    } else {
        const float reciprocal = 1.0f / static_cast<float>(major);
        minorStep = edgeWord(static_cast<float>(static_cast<float>(minor) * reciprocal));
    }
    // Half a pixel back for each extra pass centres the set. Width 3 has two passes and half =
    // 0x10000, so the lines run at -1, 0 and +1 pixel.
    const uint32_t half = w.passes * 0x8000u;
    const uint32_t count = (major >> 16) + ctx->state.lineEndPoints;
    const uint32_t along = (w.xMajor ? dx : dy) > 0 ? onePixel : minusOnePixel;
    if (w.xMajor) {
        w.longX = static_cast<uint32_t>(a->windowXFixed);
        w.xStep = along;
        w.startY = static_cast<uint32_t>(a->windowYFixed) - half;
        w.yStep = minorStep;
    } else {
        w.longX = static_cast<uint32_t>(a->windowXFixed) - half;
        w.xStep = minorStep;
        w.startY = static_cast<uint32_t>(a->windowYFixed);
        w.yStep = along;
    }
    w.count = count;

    // The fog member decides on the colours here; its batch of one colour takes a's.
    const bool gradients = L.colour != Colour::Flat && (!L.fog || ctx->pipe.batchColoursVary);
    // The fog form shrinks from 24 to 17 words for a batch of one colour. The run above was begun
    // for 24; the reservation below is the number actually written.
    const uint32_t head = gradients || L.colour == Colour::Flat ? L.words() : L.constantWords();
    const uint32_t command = L.fog ? LineCommand::Fog : 0;
    // major is in 1/65536 pixels, so this is one over the length in pixels: 0x40000 gives 0.25.
    const float g = static_cast<float>(65536.0f / static_cast<float>(major));
    {
        PacketWriter out = reserveData(ctx, together ? head + passWords * w.passes : head);
        if constexpr (L.colour == Colour::Flat)
            putConstantColour(out, ctx, b->color);
        if constexpr (L.depth) {
            out.put(depthHeader);
            putDepthScaled(out, ctx, a->window[2]);
            putDepthScaled(out, ctx, static_cast<float>((b->window[2] - a->window[2]) * g));
        }
        if constexpr (L.fog) {
            out.put(fogHeader);
            out.put(fogWord(a->fog));
            out.put(fogWord(static_cast<float>((b->fog - a->fog) * g)));
        }
        if constexpr (L.colour != Colour::Flat) {
            if (gradients)
                putColourGradients(out, L.colour == Colour::Rgb ? 3 : 4, a->color, b->color, g);
            else
                putConstantColour(out, ctx, a->color);
        }
        putLinePacket(out, w, command);
        if (together)
            for (uint32_t k = 1; k <= w.passes; ++k)
                putPass(out, w, k, command);
    }
    if (!together)
        putPassesApart(ctx, w, command);
}

// ---- The general member ------------------------------------------------------------------------

struct GeneralLine {
    LineSlopeRecord values;
    LineWalk walk;
};

// The general member's geometry: x-major lines step by the rounded differences, y-major ones
// by the unrounded ones.
bool generalWalk(GLContextRecord* ctx, const VertexRecord* a, const VertexRecord* b, LineWalk& w)
{
    const int32_t dx = signedWord(roundHalfDown(b->windowXFixed) - roundHalfDown(a->windowXFixed));
    const int32_t dy = signedWord(roundHalfDown(b->windowYFixed) - roundHalfDown(a->windowYFixed));
    const int64_t adx = dx < 0 ? -int64_t{dx} : int64_t{dx};
    const int64_t ady = dy < 0 ? -int64_t{dy} : int64_t{dy};
    w.xMajor = adx >= ady;
    if ((w.xMajor ? adx : ady) == 0)
        return false;
    const uint32_t width = ctx->state.lineWidthInteger;
    w.passes = width - 1;
    const uint32_t half = ((width << 16) - 0x10000u) >> 1;
    const uint32_t endPoints = ctx->state.lineEndPoints;
    if (w.xMajor) {
        // dx is not zero, being the larger difference. With dx = -4 and dy = 2 pixels the ratio is
        // -0.5, and the xStep of -0x10000 gives yStep = 0x8000: Y grows while X falls.
        const double ratio = double(dy) / double(dx);
        const int32_t xStep = b->windowXFixed > a->windowXFixed ? 0x10000 : -0x10000;
        w.count = static_cast<uint32_t>(adx >> 16) + endPoints;
        w.longX = static_cast<uint32_t>(a->windowXFixed);
        w.xStep = static_cast<uint32_t>(xStep);
        w.startY = static_cast<uint32_t>(a->windowYFixed) - half;
        w.yStep = static_cast<uint32_t>(saturateToInt32(double(xStep) * ratio));
    } else {
        // Widened before subtracting, so the difference cannot overflow. The rounded Y ends differ
        // here, so ey is not zero.
        const int64_t ex = int64_t{b->windowXFixed} - a->windowXFixed;
        const int64_t ey = int64_t{b->windowYFixed} - a->windowYFixed;
        const double ratio = double(ex) / double(ey);
        const int32_t yStep = b->windowYFixed > a->windowYFixed ? 0x10000 : -0x10000;
        const int64_t rows = ey >> 16;
        w.count = static_cast<uint32_t>(rows < 0 ? -rows : rows) + endPoints;
        w.longX = static_cast<uint32_t>(a->windowXFixed) - half;
        w.xStep = static_cast<uint32_t>(saturateToInt32(double(yStep) * ratio));
        w.startY = static_cast<uint32_t>(a->windowYFixed);
        w.yStep = static_cast<uint32_t>(yStep);
    }
    return true;
}

// Writes the segment's packets from its line record and returns the render command, which the
// passes repeat.
uint32_t __ZIRCALineSegment_GeneralDraw(GLContextRecord* ctx, const GeneralLine& line)
{
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    const LineSlopeRecord& v = line.values;
    const LineWalk& w = line.walk;
    const bool constant = s.shadeModel == GL_FLAT || !ctx->pipe.batchColoursVary;
    const bool index = !ctx->life.rgbaMode;
    const bool stipple = e.lineStipple != 0;
    const bool units[2] = {e.textureUnits[0].texturingOn != 0, e.textureUnits[1].texturingOn != 0};

    // Colour packet plus the 7 line words: 2 for a packed colour, 4 for an index start and
    // gradient, 9 for four channels.
    uint32_t words = constant ? 9 : (index ? 11 : 16);
    uint32_t command = 0;
    if (e.depthTest)
        words += 5;
    if (e.fog) {
        words += 3;
        command |= LineCommand::Fog;
    }
    for (bool on : units)
        if (on) {
            words += 7;
            command |= LineCommand::Textured;
        }
    // A restart request is answered once. A line of width one carries it as a command bit and
    // clears it here; for a wide line the caller has dealt with it, and two words go to the
    // stipple mode instead.
    if (stipple) {
        if (w.passes > 0) {
            words += 2;
        } else if (ctx->shadow.registerShadow->stippleRestart & lineStippleRestartRequest) {
            command |= LineCommand::StippleRestart;
            ctx->shadow.registerShadow->stippleRestart &= ~lineStippleRestartRequest;
        }
        command |= LineCommand::Stipple;
    }
    // A stippled pass repeats the mode register ahead of its own three words.
    const uint32_t perPass = stipple ? 5 : passWords;
    // The run is asked to cover the passes too when they fit, although the caller writes them
    // after this method returns.
    ctx->dma.dmaBeginRun(
        ctx, passesTogether(ctx, words, perPass, w.passes) ? words + perPass * w.passes : words,
        999);

    PacketWriter out = reserveData(ctx, words);
    constexpr uint32_t headers[2] = {texture0Header, texture1Header};
    for (int unit = 0; unit < 2; ++unit) {
        if (!units[unit])
            continue;
        out.put(headers[unit]);
        for (int k = 0; k < 3; ++k) {
            out.put(textureWord(v.texStart[unit][k]));
            out.put(textureWord(v.texStep[unit][k]));
        }
    }
    if (e.fog) {
        out.put(fogHeader);
        out.put(fogWord(v.fogStart));
        out.put(fogWord(v.fogStep));
    }
    if (e.depthTest) {
        out.put(depthHeader);
        putDepthScaled(out, ctx, v.zStart);
        putDepthScaled(out, ctx, v.zStep);
    }
    if (stipple && w.passes > 0) {
        ctx->shadow.registerShadow->wideLineStippleMode = 1;
        out.put(Reg::WideLineStippleMode, ctx->shadow.registerShadow->wideLineStippleMode);
    }
    const float* c = v.colourStart;
    if (constant) {
        out.put(lineColourTag(ctx), index ? ctx->procs.packIndexProc(c[0])
                                          : ctx->procs.packColorProc(c[0], c[1], c[2], c[3]));
    } else if (index) {
        out.put(indexStartTag, colourWord(c[0]));
        out.put(indexGradientTag, colourWord(v.colourStep[0]));
    } else {
        out.put(rgbaHeader);
        for (int k = 0; k < 4; ++k) {
            out.put(colourWord(c[k]));
            out.put(colourWord(v.colourStep[k]));
        }
    }
    // primitiveCommandBits go into this command alone. The value returned lacks them, so the
    // passes of a wide line repeat just the fog, texture and stipple bits; the restart bit is set
    // only at width one and so is not repeated either.
    putLinePacket(out, w, command | ctx->pipe.primitiveCommandBits);
    return command;
}

}  // namespace

void __ZIRCALineSegment_Flat(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    drawAliased<Flat>(ctx, from, to);
}
void __ZIRCALineSegment_Smooth(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    drawAliased<Smooth>(ctx, from, to);
}
void __ZIRCALineSegment_Smooth_Alpha(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    drawAliased<SmoothAlpha>(ctx, from, to);
}
void __ZIRCALineSegment_Depth_Flat(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    drawAliased<DepthFlat>(ctx, from, to);
}
void __ZIRCALineSegment_Depth_Smooth(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    drawAliased<DepthSmooth>(ctx, from, to);
}
void __ZIRCALineSegment_Depth_Smooth_Alpha(GLContextRecord* ctx, VertexRecord* from,
                                           VertexRecord* to)
{
    drawAliased<DepthSmoothAlpha>(ctx, from, to);
}
void __ZIRCALineSegment_Depth_Smooth_Fog(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    drawAliased<DepthSmoothFog>(ctx, from, to);
}

void __ZIRCALineSegment_General(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    GeneralLine line{};
    // The walk comes first, as its major axis tells the slope procedure which axis to work along.
    if (!generalWalk(ctx, from, to, line.walk))
        return;
    __ZIRCALineSlopes(ctx, from, to, line.walk.xMajor ? 0 : 1, &line.values);
    __ZIRCALineStartValues(ctx, from, to, &line.values);

    const bool stipple = ctx->state.enables.lineStipple != 0;
    const uint32_t passes = line.walk.passes;
    RegisterShadow& shadow = *ctx->shadow.registerShadow;
    // A wide stippled line resets the mode and end registers itself when a restart is pending. The
    // request is cleared here because GeneralDraw looks at it only for a line without passes.
    if (stipple && passes > 0 && (shadow.stippleRestart & lineStippleRestartRequest)) {
        PacketWriter out = reserveData(ctx, 4);
        out.put(Reg::WideLineStippleMode, 0u);
        out.put(Reg::WideLineStippleEnd, 0u);
        shadow.stippleRestart &= ~lineStippleRestartRequest;
    }
    const uint32_t command = __ZIRCALineSegment_GeneralDraw(ctx, line);
    if (passes == 0)
        return;
    for (uint32_t k = 1; k <= passes; ++k) {
        PacketWriter out = reserveData(ctx, stipple ? 5 : passWords);
        if (stipple)
            out.put(Reg::WideLineStippleMode, 1u);
        putPass(out, line.walk, k, command);
    }
    // Closes a wide line, stippled or not; width one has returned above.
    PacketWriter out = reserveData(ctx, 2);
    out.put(Reg::WideLineStippleEnd, 0u);
}
