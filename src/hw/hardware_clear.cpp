// The hardware clear. Every per-fragment operation is turned off in the shadow for the clear,
// the buffers are cleared by the kernel's fast clears or by one rectangle drawn over the window,
// and the registers are put back as they were.
#include "hw/hardware_clear.h"

#include <array>
#include <span>

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/chip_traits.h"
#include "hw/kernel_slots.h"
#include "hw/packet_writer.h"
#include "hw/pixel_formats.h"
#include "hw/register_shadow.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "platform/float_convert.h"

namespace {

using S = RegisterShadow;

// The clear room for the whole sequence, opened as one data run.
constexpr uint32_t clearRoomWords = 300;

// Render commands of the rectangle: 64 draws with the current state, 72 fills with word 345.
constexpr uint32_t renderDraw = 64;
constexpr uint32_t renderFill = 72;

// The shadow words a clear changes, kept and put back.
template <size_t N>
struct SavedWords {
    // The list is held by reference while the values are copied, so the array must outlive the
    // object. The two lists used here are namespace-scope constants and do.
    const std::array<uint32_t S::*, N>& words;
    std::array<uint32_t, N> values;

    SavedWords(const std::array<uint32_t S::*, N>& which, const RegisterShadow& s) : words(which)
    {
        for (size_t i = 0; i < N; ++i)
            values[i] = s.*words[i];
    }
    // Puts back the shadow words alone. The registers keep the clear's values until a restore
    // group, which reads the shadow, is sent after this call.
    void restore(RegisterShadow& s) const
    {
        for (size_t i = 0; i < N; ++i)
            s.*words[i] = values[i];
    }
};

// Words the older clear changes and must undo. It also changes constantColor, fillWord,
// depthClear, depthClearCopy, stencilClear and clearControl, which are left out and so keep the
// clear's values afterwards. A further word that the clear turns off needs an entry here and a row
// in a restore group, or the change leaks into later drawing.
constexpr std::array<uint32_t S::*, 14> olderSaved = {
    &S::logicOp,       &S::alphaTest,   &S::stencilMode,   &S::depthMode,          &S::readWidth,
    &S::shading,       &S::stencilData, &S::blendMode,     &S::framebufferLayout,  &S::colorFormat,
    &S::bufferEnables, &S::fogMode,     &S::widthProducts, &S::textureApplication,
};

// The order matters: the newer clear reads bufferEnables back as saved.values[4], so that entry
// must stay fifth.
constexpr std::array<uint32_t S::*, 14> newerSaved = {
    &S::alphaTest,     &S::logicOp,           &S::stencilMode,      &S::shading,
    &S::bufferEnables, &S::depthMode,         &S::readBufferSelect, &S::colorFormat,
    &S::colorAddress,  &S::framebufferLayout, &S::colorBlend,       &S::localBufferControl,
    &S::depthAddress,  &S::alphaBlend,
};

// Pairs a register with the shadow member that feeds it. The value is read when the group is sent,
// not when the table is built, so one table can send the clear's state or the restored state,
// depending on what the shadow holds by then.
struct RegWord {
    Reg reg;
    uint32_t S::*word;
};

// One group of single-register packets, reserved as data words within the clear's room.
void sendGroup(GLContextRecord* ctx, std::span<const RegWord> rows)
{
    const RegisterShadow& s = shadowOf(ctx);
    // A row costs two words, register and value, so the nine rows of olderStateRows reserve 18.
    PacketWriter out = reserveData(ctx, uint32_t(2 * rows.size()));
    for (const RegWord& r : rows)
        out.put(r.reg, s.*r.word);
}

// Sends a value without touching the shadow. The callers update the shadow word first and pass
// that word, which keeps shadow and register equal.
void sendOne(GLContextRecord* ctx, Reg reg, uint32_t value)
{
    PacketWriter out = reserveData(ctx, 2);
    out.put(reg, value);
}

// The edge-walk rectangle: x from left to right, rows from startY stepping by stepY.
void sendRectangle(GLContextRecord* ctx, uint32_t left, uint32_t right, uint32_t startY,
                   uint32_t stepY, uint32_t rows, uint32_t render)
{
    // One header word and eight values. The header's mask 0xff has one bit for each of the eight
    // registers, so the values carry no tags of their own and must be put in register order
    // without a gap.
    PacketWriter out = reserveData(ctx, 9);
    out.put(groupHeader(tagOf(Reg::LongEdgeStartX) / 16, 0xff));  // registers 0 to 7
    // Coordinates go out as 16.16 fixed point: a right edge of 640 becomes 0x02800000. The zero
    // after each edge keeps it vertical from row to row.
    out.put(left << 16);
    out.put(0);
    out.put(right << 16);
    out.put(0);
    out.put(startY << 16);
    // The step is 16.16 as well and signed: 0x10000 goes up one row at a time, 0xffff0000 is minus
    // one and goes down.
    out.put(stepY);
    out.put(rows);
    out.put(render);
}

// The whole window, from the top row down.
void sendWindowRectangle(GLContextRecord* ctx, uint32_t render)
{
    // Needs a window with a size. With a height of 0, height - 1 would wrap round to 0xffffffff,
    // so callers ask windowHasSize first. A 480-row window starts at row 479 and takes 480 steps
    // down to row 0.
    const uint32_t width = ctx->life.drawableWidth, height = ctx->life.drawableHeight;
    sendRectangle(ctx, 0, width, height - 1, 0xffff0000u, height, render);
}

// A rectangle of window pixels: columns left .. right - 1, rows bottom .. top - 1.
struct WindowSpan {
    // The right and top edges are exclusive, so right - left and top - bottom are the pixel
    // counts, and equal edges mean an empty span.
    uint32_t left, right, bottom, top;
};

// Takes 64 bits so that the sum of a box's origin and size can be formed before clamping. In 32
// bits, an origin near the largest integer plus a width would overflow and could come out
// negative.
uint32_t clampToWindow(int64_t v, uint32_t size)
{
    return v <= 0 ? 0 : v >= int64_t(size) ? size : uint32_t(v);
}

// Clamps both edges separately rather than the size. In a 640-pixel window, x = -10 with width 100
// gives columns 0 to 89; x = 700 with width 50 gives left = right = 640, an empty span that the
// caller must test for.
WindowSpan scissorInsideWindow(const GLContextRecord* ctx)
{
    const ScissorRect& r = ctx->state.scissorRect;
    const uint32_t width = ctx->life.drawableWidth, height = ctx->life.drawableHeight;
    return {clampToWindow(r.x, width), clampToWindow(int64_t(r.x) + r.width, width),
            clampToWindow(r.y, height), clampToWindow(int64_t(r.y) + r.height, height)};
}

bool windowHasSize(const GLContextRecord* ctx)
{
    return ctx->life.drawableWidth != 0 && ctx->life.drawableHeight != 0;
}

// A context without a board record reads as having no flags set, so the restriction tested through
// this function does not apply to it.
uint32_t boardFlags(const GLContextRecord* ctx)
{
    return ctx->life.boardRecord ? ctx->life.boardRecord->boardFlags : 0;
}

// Two things rule the fast colour clear out: a ChipK1 board whose fastClearWord is 0 and whose
// colour depth is not 32 bits, or the board's NoColorFastClear flag. Without a board record
// neither applies and the answer is true.
bool colorFastClearAllowed(const GLContextRecord* ctx)
{
    const BoardRecord* board = ctx->life.boardRecord;
    if (ctx->life.chipType == ChipK1 && board && board->fastClearWord == 0 &&
        board->colorBitsPerPixel != 32)
        return false;
    return (boardFlags(ctx) & BoardFlag::NoColorFastClear) == 0;
}

void finishClear(GLContextRecord* ctx) { submitBeforeKernel(ctx); }

// Sent once the shadow has its final values for the clear. The colour words ColorFormat, Shading,
// BlendMode and LogicOp are missing because the colour branch sends them itself, and only when
// colour is cleared.
constexpr RegWord olderStateRows[] = {
    {Reg::DepthClear, &S::depthClear},
    {Reg::AlphaTest, &S::alphaTest},
    {Reg::WidthProducts, &S::widthProducts},
    {Reg::BufferEnables, &S::bufferEnables},
    {Reg::DepthMode, &S::depthMode},
    {Reg::FogMode, &S::fogMode},
    {Reg::TextureApplication, &S::textureApplication},
    {Reg::FramebufferLayout, &S::framebufferLayout},
    {Reg::ReadWidth, &S::readWidth},
};
constexpr RegWord stencilRows[] = {
    {Reg::StencilClear, &S::stencilClear},
    {Reg::StencilData, &S::stencilData},
    {Reg::StencilMode, &S::stencilMode},
};
// Twelve of the fourteen saved words; the two stencil words follow in stencilTailRows when the
// drawable has stencil planes. BlendMode is sent here even if the clear did not switch blending
// off, which merely repeats the current value.
constexpr RegWord olderRestoreRows[] = {
    {Reg::BlendMode, &S::blendMode},
    {Reg::ReadWidth, &S::readWidth},
    {Reg::FramebufferLayout, &S::framebufferLayout},
    {Reg::Shading, &S::shading},
    {Reg::ColorFormat, &S::colorFormat},
    {Reg::DepthMode, &S::depthMode},
    {Reg::LogicOp, &S::logicOp},
    {Reg::AlphaTest, &S::alphaTest},
    {Reg::WidthProducts, &S::widthProducts},
    {Reg::BufferEnables, &S::bufferEnables},
    {Reg::FogMode, &S::fogMode},
    {Reg::TextureApplication, &S::textureApplication},
};
constexpr RegWord stencilTailRows[] = {
    {Reg::StencilData, &S::stencilData},
    {Reg::StencilMode, &S::stencilMode},
};

// Sent before bufferEnables and depthAddress are changed, so those two are absent and first go out
// with the depth or colour group.
constexpr RegWord newerOffRows[] = {
    {Reg::AlphaTest, &S::alphaTest},
    {Reg::DepthMode, &S::depthMode},
    {Reg::StencilMode, &S::stencilMode},
    {Reg::ColorFormat, &S::colorFormat},
    {Reg::Shading, &S::shading},
    {Reg::LogicOp, &S::logicOp},
    {Reg::FramebufferLayout, &S::framebufferLayout},
    {Reg::ReadBufferSelect, &S::readBufferSelect},
    {Reg::LocalBufferControl, &S::localBufferControl},
    {Reg::ColorAddress, &S::colorAddress},
    {Reg::ColorBlend, &S::colorBlend},
    {Reg::AlphaBlend, &S::alphaBlend},
};
constexpr RegWord newerDepthRows[] = {
    {Reg::BufferEnables, &S::bufferEnables},
    {Reg::LocalBufferControl, &S::localBufferControl},
    {Reg::DepthAddress, &S::depthAddress},
    {Reg::LogicOp, &S::logicOp},
};
// The words that can differ between the depth pass and the colour pass: bufferEnables is rebuilt
// in between, and applyPlaneMaskRule may rewrite the other two.
constexpr RegWord newerColorRows[] = {
    {Reg::BufferEnables, &S::bufferEnables},
    {Reg::LocalBufferControl, &S::localBufferControl},
    {Reg::LogicOp, &S::logicOp},
};
// Has a row for each of the fourteen words in newerSaved. Keep the two lists in step, otherwise a
// restored shadow word would no longer match its register.
constexpr RegWord newerRestoreRows[] = {
    {Reg::Shading, &S::shading},
    {Reg::ColorFormat, &S::colorFormat},
    {Reg::DepthMode, &S::depthMode},
    {Reg::LogicOp, &S::logicOp},
    {Reg::AlphaTest, &S::alphaTest},
    {Reg::StencilMode, &S::stencilMode},
    {Reg::BufferEnables, &S::bufferEnables},
    {Reg::FramebufferLayout, &S::framebufferLayout},
    {Reg::ReadBufferSelect, &S::readBufferSelect},
    {Reg::LocalBufferControl, &S::localBufferControl},
    {Reg::ColorAddress, &S::colorAddress},
    {Reg::DepthAddress, &S::depthAddress},
    {Reg::ColorBlend, &S::colorBlend},
    {Reg::AlphaBlend, &S::alphaBlend},
};

// With a board that tests partial masks itself, a plane mask that is not whole bytes runs the
// clear through the logic-op unit instead.
void applyPlaneMaskRule(GLContextRecord* ctx, uint32_t mask)
{
    // Without this capability bit the shadow is left as it is, and the mask goes to the kernel
    // clear alone.
    if ((ctx->life.boardCaps & bit(1)) == 0)
        return;
    RegisterShadow& s = shadowOf(ctx);
    if (!__ZIRCAIsTrivialByteMask(mask)) {
        s.localBufferControl |= bit(0) | bit(8);
        s.localBufferControl =
            setBits(s.localBufferControl, bit(12), driverOptions.boardOption80 != 0);
        s.logicOp = LogicOpBits::operation.with(s.logicOp | bit(0), 3) | LogicOpBits::opaque11;
    } else {
        // The depth pass may have switched the logic-op route on. The colour pass runs through
        // here with its own mask, so the route has to be switched off again for a whole-byte mask.
        s.localBufferControl &= ~bit(8);
        s.logicOp &= ~bit(0);
    }
}

}  // namespace

void __ZIRCAClearBuffers(GLContextRecord* ctx, uint32_t mask)
{
    // Colour is dropped before the mask is tested, so a colour-only clear with no draw buffer
    // returns without opening a DMA run.
    if (ctx->state.drawBuffer == GL_NONE)
        mask &= ~uint32_t(GL_COLOR_BUFFER_BIT);
    if ((mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) == 0)
        return;
    const bool color = mask & GL_COLOR_BUFFER_BIT;
    const bool depth = mask & GL_DEPTH_BUFFER_BIT;
    const bool stencil = mask & GL_STENCIL_BUFFER_BIT;
    const bool stencilBits = ctx->life.stencilBits != 0;
    const int32_t chip = ctx->life.chipType;
    const bool fastColorAllowed = colorFastClearAllowed(ctx);

    ctx->dma.dmaBeginRun(ctx, clearRoomWords, kRunKindData);

    RegisterShadow& s = shadowOf(ctx);
    // Must be taken before the first shadow change below, since it records the words as they are
    // at this moment.
    const SavedWords<14> saved(olderSaved, s);
    s.widthProducts &= ~(bit(9) | bit(10));
    // Off by default for a clear. It is set again only where colour is to be written, so a
    // rectangle for depth or stencil alone leaves the colour buffer untouched.
    s.bufferEnables &= ~bit(0);
    s.readWidth &= ~(bit(9) | bit(10));
    s.framebufferLayout &= ~bit(0);
    s.stencilMode &= ~bit(0);
    s.depthMode &= ~bit(0);
    s.alphaTest &= ~bit(0);
    s.fogMode &= ~bit(0);
    s.textureApplication &= ~bit(0);

    // The fast paths, or one rectangle for everything.
    bool fastColor = false, fastDepth = false, rectangle = false;
    // On a chip with the alpha range test the kernel clear handles depth and stencil together, so
    // the rectangle is not used there. On the others one unsuitable buffer sends everything to the
    // rectangle: a stencil request does, and so does colour with depth when fastClearBits is 0.
    // Clearing all buffers with one rectangle saves a second pass over the window.
    if (hasAlphaRangeTest(chip)) {
        fastColor = color;
        fastDepth = depth || stencil;
    } else if (!stencil && (!color || fastColorAllowed) &&
               (!depth || ctx->life.fastClearBits != 0)) {
        fastColor = color;
        fastDepth = depth;
    } else {
        rectangle = true;
    }

    if (color) {
        s.shading &= ~bit(0);
        s.logicOp &= ~bit(0);
        // Dithering follows the application's setting only for the rectangle, which goes through
        // the fragment pipeline. For a fast clear it is switched off.
        s.colorFormat = setBits(s.colorFormat, ColorFormatBits::dither,
                                rectangle && ctx->state.enables.dither != 0);
        s.constantColor = ctx->state.packedClearWord;
        // The fill word is needed by the fast colour paths only; the rectangle takes constantColor
        // through the RectangleColor register.
        if (fastColor)
            s.fillWord = uint32_t(__ZIRCAPackColorWord(ctx, s.constantColor));
        const bool blending = (s.blendMode & BlendBits::enable.mask()) != 0;
        if (blending)
            s.blendMode &= ~BlendBits::enable.mask();
        // Room for three register pairs, or four when blending has to be switched off. The count
        // must match the puts that follow.
        PacketWriter out = reserveData(ctx, blending ? 8 : 6);
        out.put(Reg::ColorFormat, s.colorFormat);
        out.put(Reg::Shading, s.shading);
        if (blending)
            out.put(Reg::BlendMode, s.blendMode);
        out.put(Reg::LogicOp, s.logicOp);
        // Changed in the shadow only; it reaches the register with olderStateRows further down.
        if (rectangle)
            s.bufferEnables |= bit(0);
    }

    if (depth || stencil) {
        s.framebufferLayout |= bit(0);
        if (depth) {
            const double largest = double(ctx->life.depthDesc.depthMaxInteger);
            // Scales the clear depth from 0 to 1 onto the buffer's integer range: with a largest
            // value of 65535, a depth of 1.0 gives 65535. Double is used because it holds 32-bit
            // integers exactly, which float does not.
            s.depthClear = saturateToUint32(largest * ctx->state.clearDepthValue);
            s.depthClearCopy = s.depthClear;
            // GL's compare functions are consecutive, so the difference is the chip's code: 0x207
            // - 0x200 = 7. The test then passes for every pixel, whatever depth is stored there.
            s.depthMode = DepthModeBits::function.with(s.depthMode, GL_ALWAYS - GL_NEVER);
            s.depthMode = DepthModeBits::clearWrite.with(s.depthMode, 2) | bit(0);
            if (stencilBits || ctx->life.drawableCodeMode)
                s.readWidth |= bit(10);
        }
        // A stencil request on a drawable without stencil planes changes no stencil word, though
        // it has already taken part in choosing the path above.
        if (stencil && stencilBits) {
            const uint32_t value = ctx->state.clearStencilValue & 255;
            s.stencilClear = BitField{0, 8}.with(s.stencilClear, value);
            s.stencilData = StencilDataBits::clearValue.with(s.stencilData, value);
            // Empties the old function and operation fields before the clear's own are put in, so
            // nothing of the application's stencil test stays mixed in.
            uint32_t m = s.stencilMode & ~(BitField{1, 9}.mask() | StencilModeBits::opaque14);
            m = StencilModeBits::function.with(m, GL_ALWAYS - GL_NEVER);
            s.stencilMode = m | StencilModeBits::clearWrite | bit(0);
            s.readWidth |= bit(10);
        }
    }

    // Comes after the depth and stencil settings, since the rows read the shadow now, and before
    // the drawing that depends on them.
    sendGroup(ctx, olderStateRows);
    if (stencilBits)
        sendGroup(ctx, stencilRows);

    if (rectangle && windowHasSize(ctx)) {
        sendOne(ctx, Reg::RectangleColor, s.constantColor);
        sendWindowRectangle(ctx, renderDraw);
    }

    if (fastDepth) {
        if (hasAlphaRangeTest(chip)) {
            s.bufferEnables |= bit(0);
            sendOne(ctx, Reg::BufferEnables, s.bufferEnables);
            // The kernel clear takes a 32-bit pattern covering two 16-bit pixels, so the value is
            // doubled: 0x1234 becomes 0x12341234.
            uint32_t value = (s.depthClear & 0xffff) * 0x10001u;
            // With 15 depth bits the top bit of each half is left out of the planes, so a
            // depth-only clear keeps what is stored there. A stencil-only clear starts with no
            // planes and adds its own below.
            uint32_t planes = depth ? (ctx->life.depthBits == 15 ? 0x7fff7fffu : 0xffffffffu) : 0;
            if (stencil && stencilBits) {
                planes |= 0x80008000u;
                value |= ((s.stencilClear & 255) | (s.stencilClear << 16)) << 15;
            }
            kernelFastClear(ctx, value, planes);
        } else if (!ctx->state.enables.scissorTest || ctx->shadow.wholeWindowClip ||
                   driverOptions.supportSoftimage351) {
            kernelFastClearWindow(ctx, ctx->life.fastClearBits, s.depthClearCopy);
        } else {
            // Only the part of the scissor box inside the window is drawn: edges beyond it
            // would not fit the rectangle's 16.16 words.
            const WindowSpan box = scissorInsideWindow(ctx);
            // A box wholly outside the window clamps to an empty span and draws nothing, as a
            // scissored clear should.
            if (box.right > box.left && box.top > box.bottom) {
                s.bufferEnables &= ~bit(0);
                sendOne(ctx, Reg::BufferEnables, s.bufferEnables);
                // Goes upward from the bottom row: a box with bottom 20 and top 70 starts at row
                // 20 and covers 50 rows.
                sendRectangle(ctx, box.left, box.right, box.bottom, 0x10000u, box.top - box.bottom,
                              renderDraw);
            }
        }
    }

    if (fastColor) {
        if (ctx->life.drawableCodeMode || chip == ChipK1) {
            s.bufferEnables |= bit(0);
            sendOne(ctx, Reg::BufferEnables, s.bufferEnables);
            kernelFastClearRect(ctx, s.kernelWriteMask, s.constantColor, s.fillWord);
        } else if (windowHasSize(ctx)) {
            s.bufferEnables |= bit(0);
            {
                // The inner scope ends this writer before sendWindowRectangle reserves room for
                // its own.
                PacketWriter out = reserveData(ctx, 4);
                out.put(Reg::BufferEnables, s.bufferEnables);
                out.put(Reg::FillWord, s.fillWord);
            }
            sendWindowRectangle(ctx, renderFill);
        }
    }

    // The shadow has to be restored before the group is sent, because sendGroup reads its values
    // from the shadow.
    saved.restore(s);
    sendGroup(ctx, olderRestoreRows);

    if (chip == ChipVestrane2 && color) {
        // The remembered word lives in the context across clears. Clearing twice in a row to the
        // same colour sets the low two bits of clearControl to 3 the second time; a new colour
        // sets them to 0 and is remembered instead.
        const bool repeat = ctx->shadow.clearWordRemembered &&
                            ctx->shadow.previousClearWord == ctx->state.packedClearWord;
        s.clearControl = BitField{0, 2}.with(s.clearControl, repeat ? 3 : 0);
        if (!repeat) {
            ctx->shadow.previousClearWord = ctx->state.packedClearWord;
            ctx->shadow.clearWordRemembered = 1;
        }
        sendOne(ctx, Reg::ClearControl, s.clearControl);
    }

    if (stencilBits)
        sendGroup(ctx, stencilTailRows);
    finishClear(ctx);
}

void __ZIRCAV3KXClearBuffers(GLContextRecord* ctx, uint32_t mask)
{
    if (ctx->state.drawBuffer == GL_NONE)
        mask &= ~uint32_t(GL_COLOR_BUFFER_BIT);
    if ((mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) == 0)
        return;
    const bool color = mask & GL_COLOR_BUFFER_BIT;
    const bool depth = mask & GL_DEPTH_BUFFER_BIT;
    // Here a stencil request without stencil planes counts as no request at all, so on its own it
    // leads to no kernel clear.
    const bool stencil = (mask & GL_STENCIL_BUFFER_BIT) && ctx->life.stencilBits != 0;

    ctx->dma.dmaBeginRun(ctx, clearRoomWords, kRunKindData);

    RegisterShadow& s = shadowOf(ctx);
    const SavedWords<14> saved(newerSaved, s);
    // Switches these units off by bit 0 and leaves their other bits alone, so the modes stay
    // readable in the shadow while the clear runs.
    for (uint32_t S::*w : {&S::stencilMode, &S::depthMode, &S::alphaTest, &S::shading, &S::logicOp,
                           &S::framebufferLayout, &S::readBufferSelect, &S::colorAddress,
                           &S::colorBlend, &S::alphaBlend})
        s.*w &= ~bit(0);
    s.colorFormat &= ~ColorFormatBits::dither;
    s.localBufferControl &= ~BitField{8, 4}.mask();
    sendGroup(ctx, newerOffRows);
    // Set after newerOffRows has gone out; the register gets it with the depth or the colour
    // group.
    s.bufferEnables |= bit(4);

    if (depth || stencil) {
        uint32_t b = s.bufferEnables | bit(0) | bit(12);
        b &= ~(BitField{13, 3}.mask() | bit(17));
        s.bufferEnables = setBits(b, bit(16), driverOptions.boardOption80 != 0);
        s.depthAddress &= ~bit(0);
        uint32_t value = 0, planes = 0;
        if (depth) {
            const uint32_t bits = ctx->life.depthBits;
            if (bits != 32) {
                // A buffer of 24 bits gives 0xffffff for both the largest value and the planes. A
                // depth of 32 bits takes the other branch, which scales to 31 bits and leaves the
                // top plane alone.
                const uint32_t largest = bits >= 32 ? 0xffffffffu : (1u << bits) - 1u;
                value = saturateToUint32(double(largest) * ctx->state.clearDepthValue);
                planes |= largest;
            } else {
                value = saturateToUint32(ctx->state.clearDepthValue * 2147483647.0);
                planes |= 0x7fffffffu;
            }
        }
        if (stencil) {
            const uint32_t shift = ctx->life.stencilShift;
            const uint32_t writeMask = ctx->state.stencilWriteMask;
            // A write mask of 0x0f with a clear value of 0xff and a shift of 24 gives 0x0f000000
            // for both value and planes.
            value |= (writeMask & ctx->state.clearStencilValue) << shift;
            // Only the writable stencil planes are cleared: the others keep their bits.
            planes |= writeMask << shift;
        }
        // A 16-bit local buffer holds two pixels in a word, so value and planes are repeated in
        // both halves.
        if (ctx->life.boardRecord && ctx->life.boardRecord->localBufferBits == 16) {
            value = (value & 0xffff) * 0x10001u;
            planes = (planes & 0xffff) * 0x10001u;
        }
        // Must precede the group, which sends the logicOp and localBufferControl this may change.
        applyPlaneMaskRule(ctx, planes);
        sendGroup(ctx, newerDepthRows);
        kernelFastClear(ctx, value, planes);
    }

    // Starts again from the saved word, so the bits the depth pass set or cleared do not carry
    // over into the colour pass.
    s.bufferEnables = saved.values[4] | bit(4);

    if (color && windowHasSize(ctx)) {
        s.fillWord = uint32_t(__ZIRCAPackColorWord(ctx, ctx->state.packedClearWord));
        applyPlaneMaskRule(ctx, s.kernelWriteMask);
        sendGroup(ctx, newerColorRows);
        kernelFastClearRect(ctx, s.kernelWriteMask, s.constantColor, s.fillWord);
    }

    saved.restore(s);
    sendGroup(ctx, newerRestoreRows);
    finishClear(ctx);
}
