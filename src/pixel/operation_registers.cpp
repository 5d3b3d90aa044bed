// The pixel-operation register bracket, the register set-ups of pixel writes, the rectangle
// packet with its data runs, the zoomed rectangle of one pixel and the GL_RETURN writer.
#include <algorithm>
#include <array>

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/chip_traits.h"
#include "hw/command_buffer.h"
#include "hw/packet_writer.h"
#include "hw/register_shadow.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_span.h"
#include "platform/float_convert.h"
#include "raster/alpha_test.h"
#include "raster/fixed_point.h"

namespace {

using S = RegisterShadow;

// Ties a word of the shadow to the register it is sent to, so that a restore is one loop over a
// table.
struct ShadowTag {
    uint32_t S::*word;
    Reg tag;
};

// The saved words by slot. Slots 9 and 19 of the older chips are saved on chip types 4 and 7
// only.
constexpr std::array<uint32_t S::*, 20> olderSaveSlots = {
    &S::shading,     &S::depthClear,      &S::depthMode,         &S::constantColor,
    &S::stencilMode, &S::bufferEnables,   &S::widthProducts,     &S::opaque48,
    &S::alphaTest,   &S::writeMode,       &S::framebufferLayout, &S::readWidth,
    &S::colorFormat, &S::readExtra,       &S::opaque337,         &S::blendMode,
    &S::fogMode,     &S::setupEngineMode, &S::logicOp,           &S::alphaRangeMode,
};
constexpr std::array<uint32_t S::*, 18> newerSaveSlots = {
    &S::shading,       &S::depthClear,        &S::depthMode,        &S::constantColor,
    &S::stencilMode,   &S::opaque48,          &S::alphaTest,        &S::colorFormat,
    &S::fogMode,       &S::logicOp,           &S::colorBlend,       &S::alphaBlend,
    &S::bufferEnables, &S::framebufferLayout, &S::readBufferSelect, &S::localBufferControl,
    &S::colorAddress,  &S::depthAddress,
};

// What the restore sends, in this order.
constexpr std::array<ShadowTag, 18> olderRestoreTags = {{
    {&S::stencilMode, Reg::StencilMode},
    {&S::shading, Reg::Shading},
    {&S::constantColor, Reg::ConstantColor},
    {&S::depthMode, Reg::DepthMode},
    {&S::depthClear, Reg::DepthClear},
    {&S::bufferEnables, Reg::BufferEnables},
    {&S::widthProducts, Reg::WidthProducts},
    {&S::opaque48, Reg::Opaque48},
    {&S::alphaTest, Reg::AlphaTest},
    {&S::framebufferLayout, Reg::FramebufferLayout},
    {&S::readWidth, Reg::ReadWidth},
    {&S::colorFormat, Reg::ColorFormat},
    {&S::readExtra, Reg::Opaque274},
    {&S::opaque337, Reg::Opaque337},
    {&S::blendMode, Reg::BlendMode},
    {&S::fogMode, Reg::FogMode},
    {&S::setupEngineMode, Reg::SetupEngineMode},
    {&S::logicOp, Reg::LogicOp},
}};
// Holds the same 18 words as newerSaveSlots. A word added to one table alone would either return
// to the shadow without reaching the chip or be sent without having been saved.
constexpr std::array<ShadowTag, 18> newerRestoreTags = {{
    {&S::shading, Reg::Shading},
    {&S::depthClear, Reg::DepthClear},
    {&S::depthMode, Reg::DepthMode},
    {&S::constantColor, Reg::ConstantColor},
    {&S::stencilMode, Reg::StencilMode},
    {&S::opaque48, Reg::Opaque48},
    {&S::alphaTest, Reg::AlphaTest},
    {&S::colorFormat, Reg::ColorFormat},
    {&S::fogMode, Reg::FogMode},
    {&S::logicOp, Reg::LogicOp},
    {&S::colorBlend, Reg::ColorBlend},
    {&S::alphaBlend, Reg::AlphaBlend},
    {&S::bufferEnables, Reg::BufferEnables},
    {&S::framebufferLayout, Reg::FramebufferLayout},
    {&S::readBufferSelect, Reg::ReadBufferSelect},
    {&S::localBufferControl, Reg::LocalBufferControl},
    {&S::colorAddress, Reg::ColorAddress},
    {&S::depthAddress, Reg::DepthAddress},
}};

// These two chips use all 20 slots of the older table, and they have register 304 and the host
// alpha test handled apart.
bool isValueChip(int32_t chip) { return chip == ChipVestrane || chip == ChipVestrane2; }

// The depth value of the raster position as the depth registers take it.
uint32_t rasterDepthWord(GLContextRecord* ctx)
{
    return saturateToUint32(double(ctx->life.depthDesc.depthMaxValue) *
                            double(ctx->pipe.rasterVertex.window[2]));
}

// The width-code words of a depth or stencil write, per family.
void writeLocalAccess(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    // A register takes two words in a packet, its tag and its value, so a reservation for
    // registers is twice their number.
    if (!isNewerCore(ctx->life.chipType)) {
        s.readWidth = (s.readWidth & ~(bit(16) | bit(17) | bit(9))) | bit(10);
        PacketWriter out = reserveState(ctx, 2);
        out.put(Reg::ReadWidth, s.readWidth);
        return;
    }
    s.colorAddress &= ~bit(0);
    s.depthAddress = (s.depthAddress | bit(0)) & ~bit(10);
    PacketWriter out = reserveState(ctx, 4);
    out.put(Reg::ColorAddress, s.colorAddress);
    out.put(Reg::DepthAddress, s.depthAddress);
}

// Chip types 4 and 7 keep the fast-clear field of register 304 out of pixel writes.
void clearFastClearField(GLContextRecord* ctx)
{
    if (!isValueChip(ctx->life.chipType))
        return;
    shadowOf(ctx).writeMode &= ~WriteModeBits::fastClearField;
    __ZIRCAWriteRegister304(ctx);
}

// The first framebuffer column (or row) of a zoomed pixel edge.
int64_t zoomedEdge(double v) { return int64_t{ceilToInt32(v + 0.5)} - 1; }

}  // namespace

void __ZIRCASubmitPixelWork(GLContextRecord* ctx)
{
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

void __ZIRCAV3KXSavePixelRegisters(GLContextRecord* ctx)
{
    const RegisterShadow& s = shadowOf(ctx);
    uint32_t* saved = ctx->pixel.paths.savedPixelRegisters;
    for (size_t i = 0; i < newerSaveSlots.size(); ++i)
        saved[i] = s.*newerSaveSlots[i];
}

// Copies the shadow words, not the chip's registers, into the one set of slots. A second save
// before the restore would overwrite the first, so brackets cannot be nested.
void __ZIRCASavePixelRegisters(GLContextRecord* ctx)
{
    const int32_t chip = ctx->life.chipType;
    if (isNewerCore(chip)) {
        __ZIRCAV3KXSavePixelRegisters(ctx);
        return;
    }
    const RegisterShadow& s = shadowOf(ctx);
    uint32_t* saved = ctx->pixel.paths.savedPixelRegisters;
    // On the other older chips slots 9 and 19 keep whatever they held. The restore skips them by
    // the same test, and the two conditions must stay alike.
    for (size_t i = 0; i < olderSaveSlots.size(); ++i)
        if ((i != 9 && i != 19) || isValueChip(chip))
            saved[i] = s.*olderSaveSlots[i];
}

void __ZIRCAV3KXRestorePixelRegisters(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    const uint32_t* saved = ctx->pixel.paths.savedPixelRegisters;
    // The shadow is brought back first, since the packet below takes its values from it.
    for (size_t i = 0; i < newerSaveSlots.size(); ++i)
        s.*newerSaveSlots[i] = saved[i];
    PacketWriter out = reserveState(ctx, 2 * newerRestoreTags.size());
    for (const ShadowTag& t : newerRestoreTags)
        out.put(t.tag, s.*t.word);
}

void __ZIRCARestorePixelRegisters(GLContextRecord* ctx)
{
    const int32_t chip = ctx->life.chipType;
    if (isNewerCore(chip)) {
        __ZIRCAV3KXRestorePixelRegisters(ctx);
        return;
    }
    RegisterShadow& s = shadowOf(ctx);
    const uint32_t* saved = ctx->pixel.paths.savedPixelRegisters;
    const bool value = isValueChip(chip);
    for (size_t i = 0; i < olderSaveSlots.size(); ++i)
        if ((i != 9 && i != 19) || value)
            s.*olderSaveSlots[i] = saved[i];
    // olderRestoreTags leaves out writeMode and alphaRangeMode. Register 304 is sent by its own
    // writer, once the shadow holds the saved writeMode again; alphaRangeMode goes out below.
    if (value)
        __ZIRCAWriteRegister304(ctx);
    PacketWriter out = reserveState(ctx, 2 * olderRestoreTags.size() + (value ? 4 : 0));
    if (value) {
        out.put(Reg::LineStipple32, s.lineStipple32);
        out.put(Reg::AlphaRangeMode, s.alphaRangeMode);
    }
    for (const ShadowTag& t : olderRestoreTags)
        out.put(t.tag, s.*t.word);
}

// The write set-ups change the shadow in place, so the save has to come before them. Each call
// needs a matching __ZIRCAEndPixelOperation, or the pixel settings stay in force for later
// drawing.
void __ZIRCABeginPixelOperation(GLContextRecord* ctx)
{
    __ZIRCASavePixelRegisters(ctx);
    __ZIRCASubmitPixelWork(ctx);
}

void __ZIRCAEndPixelOperation(GLContextRecord* ctx) { __ZIRCARestorePixelRegisters(ctx); }

void __ZIRCALoadRasterColor(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    const float* c = ctx->pipe.rasterVertex.color;
    s.constantColor = ctx->life.rgbaMode ? ctx->procs.packColorProc(c[0], c[1], c[2], c[3])
                                         : ctx->procs.packIndexProc(c[0]);
    // __ZIRCASetupColorWrite clears bit 0 again, as its colours arrive with the data runs and not
    // from the constant colour.
    s.shading = (s.shading | bit(0)) & ~bit(1);
    PacketWriter out = reserveState(ctx, 4);
    out.put(Reg::ConstantColor, s.constantColor);
    out.put(Reg::Shading, s.shading);
}

void __ZIRCASetupColorWrite(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    s.shading &= ~bit(0);
    s.depthMode = (s.depthMode & ~bit(2)) | bit(3);
    // GL gives the fragments of a pixel rectangle the depth of the raster position, so one word
    // serves the whole image.
    s.depthClear = rasterDepthWord(ctx);
    PacketWriter out = reserveState(ctx, 6);
    out.put(Reg::Shading, s.shading);
    out.put(Reg::DepthMode, s.depthMode);
    out.put(Reg::DepthClear, s.depthClear);
}

void __ZIRCASetupDepthWrite(GLContextRecord* ctx)
{
    clearFastClearField(ctx);
    RegisterShadow& s = shadowOf(ctx);
    // With the GL depth test off, the function field is filled with ones in place of the function
    // last set. Bit 0 is set below whether the test is on or off.
    if (!ctx->state.enables.depthTest)
        s.depthMode |= DepthModeBits::function.mask();
    s.depthMode = ((s.depthMode | bit(0)) & ~bit(2)) | bit(3);
    s.framebufferLayout |= bit(0);
    {
        PacketWriter out = reserveState(ctx, 4);
        out.put(Reg::DepthMode, s.depthMode);
        out.put(Reg::FramebufferLayout, s.framebufferLayout);
    }
    writeLocalAccess(ctx);
    // The data runs of a depth write carry depth values, so the colour of the fragments has to
    // come from the raster position.
    __ZIRCALoadRasterColor(ctx);
}

void __ZIRCASetupStencilWrite(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    s.alphaTest &= ~bit(0);
    s.bufferEnables &= ~bit(0);
    s.depthMode &= ~bit(0);
    // 0x1ff << 1 covers bits 1 to 9, which are cleared; bit 0 and bits 10 to 12 are set. The next
    // line completes the word with bit 13 set and bit 14 clear.
    s.stencilMode = (s.stencilMode & ~(0x1ffu << 1)) | bit(0) | (7u << 10);
    s.stencilMode = (s.stencilMode & ~bit(14)) | bit(13);
    s.framebufferLayout |= bit(0);
    {
        PacketWriter out = reserveState(ctx, 10);
        out.put(Reg::AlphaTest, s.alphaTest);
        out.put(Reg::BufferEnables, s.bufferEnables);
        out.put(Reg::DepthMode, s.depthMode);
        out.put(Reg::StencilMode, s.stencilMode);
        out.put(Reg::FramebufferLayout, s.framebufferLayout);
    }
    clearFastClearField(ctx);
    writeLocalAccess(ctx);
}

// Belongs between the save and the restore of the registers, because each branch changes shadow
// words. Colour indices take the colour branch as well.
void __ZIRCASetupPixelWrite(GLContextRecord* ctx, const PixelRecord* record)
{
    if (record->format == GL_STENCIL_INDEX)
        __ZIRCASetupStencilWrite(ctx);
    else if (record->format == GL_DEPTH_COMPONENT)
        __ZIRCASetupDepthWrite(ctx);
    else
        __ZIRCASetupColorWrite(ctx);
}

void __ZIRCAWriteRectanglePacket(PacketWriter& out, int32_t startX, int32_t startY, int32_t width,
                                 uint32_t rows, bool fog)
{
    // The mask 0xff has eight bits, one for each of the eight words that follow; with this header
    // the packet is nine words long.
    out.put(groupHeader(0, 0xff));
    // Positions are 16.16 fixed point: a start of 10 and a width of 4 give 0x000a0000 and
    // 0x000e0000. The cast to unsigned comes before the shift so that a negative start keeps its
    // bits, -1 becoming 0xffff0000. A negative width puts the end left of the start.
    out.put(static_cast<uint32_t>(startX) << 16);
    out.put(0);
    out.put(static_cast<uint32_t>(startX + width) << 16);
    out.put(0);
    out.put(static_cast<uint32_t>(startY) << 16);
    out.put(0x00010000u);
    out.put(rows);
    out.put(fog ? pixelRectangleFogCommand : pixelRectangleCommand);
}

uint32_t __ZIRCAPixelRunLimit(GLContextRecord* ctx)
{
    // A capacity of 1024 allows runs of 992 words. At 64 or less the limit is 32, so it cannot
    // fall to 0 and leave the loops that cut rows into runs without progress.
    const uint32_t capacity = __ZIRCAGetDMACapacity(ctx);
    // Room for the packet, the run header and the words a reservation keeps back.
    return capacity > 64 ? capacity - 32 : 32;
}

void __ZIRCAWritePixelRow(GLContextRecord* ctx, int32_t x, int32_t y, int32_t width, bool fog,
                          uint32_t tag, const uint32_t* words)
{
    const uint32_t limit = __ZIRCAPixelRunLimit(ctx);
    const int32_t direction = width < 0 ? -1 : 1;
    uint32_t left = static_cast<uint32_t>(width < 0 ? -int64_t{width} : width);
    while (left > 0) {
        const uint32_t n = std::min(left, limit);
        // The 10 extra words are the nine of the rectangle packet and the run header.
        PacketWriter out = reserveData(ctx, n + 10);
        __ZIRCAWriteRectanglePacket(out, x, y, direction * static_cast<int32_t>(n), 1, fog);
        out.put(dataRunHeader(tag, n));
        out.putWords(words, n);
        words += n;
        // With a limit of 992, a width of -1500 from x = 2000 goes out as 992 pixels from 2000 and
        // 508 from 1008; the words are still read forwards.
        x += direction * static_cast<int32_t>(n);
        left -= n;
    }
}

uint32_t __ZIRCARasterFogWord(GLContextRecord* ctx)
{
    float factor = 1.0f;
    __glComputeFogFactor(ctx, &factor, ctx->pipe.rasterVertex.eye[2]);
    return static_cast<uint32_t>(__ZIRCAFloatToFixed22(factor));
}

void __ZIRCAWriteRasterFog(GLContextRecord* ctx, bool asData)
{
    const uint32_t factor = __ZIRCARasterFogWord(ctx);
    // The caller picks the kind of reservation to match what it writes next:
    // __ZIRCADrawZoomedBlock, whose rectangles are data, passes true.
    PacketWriter out = asData ? reserveData(ctx, 6) : reserveState(ctx, 6);
    out.put(Reg::FogStart, factor);
    out.put(214u, static_cast<uint32_t>(__ZIRCAFloatToFixed22(0.0f)));
    out.put(213u, static_cast<uint32_t>(__ZIRCAFloatToFixed22(0.0f)));
}

void __ZIRCADrawZoomedPixel(GLContextRecord* ctx, const PixelRecord* record, GLint column,
                            GLint row)
{
    const GLStateFields& st = ctx->state;
    const VertexRecord& raster = ctx->pipe.rasterVertex;
    // The host alpha test of the value chips: a depth record carries the raster colour's alpha;
    // index and stencil records are not tested.
    if (isValueChip(ctx->life.chipType) && st.enables.alphaTest &&
        (record->format == GL_RGBA || record->format == GL_DEPTH_COMPONENT)) {
        const float alpha = record->format == GL_DEPTH_COMPONENT ? raster.color[3] : record->alpha;
        if (!alphaPasses(st.alphaFunc, alpha, st.alphaRef))
            return;
    }
    __ZIRCADrawZoomedBlock(ctx, record, column, row);
}

void __ZIRCADrawZoomedBlock(GLContextRecord* ctx, const PixelRecord* record, GLint column,
                            GLint row)
{
    const GLStateFields& st = ctx->state;
    const VertexRecord& raster = ctx->pipe.rasterVertex;
    const PixelState& ps = ctx->pixel.state;
    const double rx = raster.window[0], ry = raster.window[1];
    // The right edge of one column is computed just as the left edge of the next, so neighbouring
    // zoomed pixels neither overlap nor leave a gap.
    double x0 = column * double(ps.zoomX) + rx, x1 = (column + 1) * double(ps.zoomX) + rx;
    double y0 = row * double(ps.zoomY) + ry, y1 = (row + 1) * double(ps.zoomY) + ry;
    // A negative zoom turns the edges round: zoomX -2 with rx 10 gives 10 and 8 for column 0,
    // swapped to 8 and 10.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // Clipped to the drawable, so that a huge zoom draws what can be seen, in bounded time.
    const int64_t width = ctx->life.drawableWidth, height = ctx->life.drawableHeight;
    // A framebuffer pixel is drawn when its centre lies in the zoomed one, the lower edge included
    // and the upper excluded. Edges at 10.0 and 12.5 give 10 and 12, so columns 10 and 11 are
    // filled.
    const int64_t first = std::max<int64_t>(zoomedEdge(x0), 0);
    const int64_t last = std::min<int64_t>(zoomedEdge(x1), width);
    const int64_t bottom = std::max<int64_t>(zoomedEdge(y0), 0);
    const int64_t top = std::min<int64_t>(zoomedEdge(y1), height);
    // At a zoom of 0.25 with rx 0, column 0 spans 0 to 0.25, holds no centre and draws nothing.
    // Leaving here also spares the fog packet.
    if (first >= last || bottom >= top)
        return;
    const bool fog = st.enables.fog;
    if (fog)
        __ZIRCAWriteRasterFog(ctx, true);
    // The tag names the register that receives the run's words, so it has to agree with the set-up
    // __ZIRCASetupPixelWrite made for the same format.
    uint32_t tag = tagOf(Reg::RectangleColor), value = 0;
    switch (record->format) {
    case GL_COLOR_INDEX:
        value = static_cast<uint32_t>(record->index);
        break;
    case GL_STENCIL_INDEX:
        tag = tagOf(Reg::StencilClear);
        value = static_cast<uint32_t>(record->index);
        break;
    case GL_DEPTH_COMPONENT:
        tag = tagOf(Reg::DepthClear);
        value = saturateToUint32(double(ctx->life.depthDesc.depthMaxValue) * record->depth);
        break;
    default:
        value = ctx->procs.packColorProc(record->red, record->green, record->blue, record->alpha);
        break;
    }
    const uint32_t columns = static_cast<uint32_t>(last - first);
    const uint32_t limit = __ZIRCAPixelRunLimit(ctx);
    // Each packet covers one row and its run holds one word per pixel, so a solid block is sent as
    // the same word repeated.
    for (int64_t y = bottom; y < top; ++y)
        for (uint32_t done = 0; done < columns;) {
            const uint32_t n = std::min(columns - done, limit);
            PacketWriter out = reserveData(ctx, n + 10);
            __ZIRCAWriteRectanglePacket(out, static_cast<int32_t>(first + done),
                                        static_cast<int32_t>(y), static_cast<int32_t>(n), 1, fog);
            out.put(dataRunHeader(tag, n));
            for (uint32_t i = 0; i < n; ++i)
                out.put(value);
            done += n;
        }
}

void __ZIRCABeginAccumReturn(GLContextRecord* ctx)
{
    // Validation comes before the save, so that the slots hold words matching the current GL
    // state.
    __glValidateIfChanged(ctx);
    __ZIRCASavePixelRegisters(ctx);
    RegisterShadow& s = shadowOf(ctx);
    const int32_t chip = ctx->life.chipType;
    s.colorFormat &= ~bit(1);
    s.depthMode &= ~bit(0);
    s.alphaTest &= ~bit(0);
    s.fogMode &= ~bit(0);
    s.framebufferLayout &= ~bit(0);
    if (!(isValueChip(chip) && ctx->life.drawableCodeMode))
        s.stencilMode &= ~bit(0);
    {
        PacketWriter out = reserveData(ctx, 12);
        out.put(Reg::ColorFormat, s.colorFormat);
        out.put(Reg::StencilMode, s.stencilMode);
        out.put(Reg::DepthMode, s.depthMode);
        out.put(Reg::AlphaTest, s.alphaTest);
        out.put(Reg::FogMode, s.fogMode);
        out.put(Reg::FramebufferLayout, s.framebufferLayout);
    }
    __ZIRCASetupColorWrite(ctx);
    // Unlike __ZIRCABeginPixelOperation, this submits after the set-up registers are queued, so
    // they go out ahead of the spans. The shadow stays changed until the registers are restored.
    __ZIRCASubmitPixelWork(ctx);
}

void __ZIRCAWriteAccumSpan(GLContextRecord* ctx, GLint x, GLint y, const float* row, float value,
                           GLint count)
{
    if (count <= 0)
        return;
    const ContextLife& life = ctx->life;
    const float scale = ctx->pixel.accum.scales[4];
    const uint32_t bits[4] = {life.redBits, life.greenBits, life.blueBits, life.alphaBits};
    float factor[4];
    for (int k = 0; k < 4; ++k) {
        const uint32_t b = std::min<uint32_t>(bits[k], 8);
        // A channel of 5 bits gives 31 << 3 = 248, one of 8 bits 255, and one of 0 bits 0. Wider
        // channels are capped at 8 above, or the shift by 8 - b would wrap.
        const double top = double(((1u << b) - 1u) << (8 - b));
        factor[k] = static_cast<float>(top * double(scale) * double(value) / 256.0);
    }
    if (driverOptions.orbexPresent == 1 && (shadowOf(ctx).setupEngineMode & bit(19))) {
        x -= ctx->state.windowOrigin[0];
        y -= ctx->state.windowOrigin[1];
    }
    const bool alpha = ctx->pixel.paths.accumHasAlpha != 0;
    const uint32_t stride = alpha ? 4 : 3;
    const uint32_t limit = __ZIRCAPixelRunLimit(ctx);
    for (GLint done = 0; done < count;) {
        const uint32_t n = std::min(static_cast<uint32_t>(count - done), limit);
        PacketWriter out = reserveData(ctx, n + 10);
        __ZIRCAWriteRectanglePacket(out, x + done, y, static_cast<int32_t>(n), 1, false);
        out.put(dataRunHeader(tagOf(Reg::RectangleColor), n));
        for (uint32_t i = 0; i < n; ++i) {
            const float* p = row + size_t(done + i) * stride;
            // Rows without alpha hold three floats per pixel; the fourth channel is then sent as
            // 255 and not scaled.
            const float a = alpha ? p[3] * factor[3] : 255.0f;
            out.put(
                ctx->procs.packColorProc(p[0] * factor[0], p[1] * factor[1], p[2] * factor[2], a));
        }
        done += static_cast<GLint>(n);
    }
}
