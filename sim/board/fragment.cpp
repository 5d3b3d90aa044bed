// The per-fragment operations, in the order GL gives them: polygon stipple, alpha test, stencil
// test, depth test and the stencil update, then blending or the logic operation, the colour write
// mask of the context and the write into its draw buffers. Each register code is taken to mean
// the GL rule it names; the chip's own rounding and dithering are not modelled.
#include <algorithm>
#include <cmath>

#include "board/model.h"

namespace {

// Carries one fragment through the tests against the packed depth and stencil word of its pixel,
// then into each draw buffer. The helpers decode their codes from the context's registers, and the
// two chip predicates choose which registers and bit layouts apply. boardWriteFragment is the step
// that stores results; the stipple tests and fog are separate functions it does not call, so
// whoever produces the fragment has to apply them first.
bool isNewerCore(int chipType) { return chipType == 10 || chipType == 12 || chipType == 13; }
bool isValueChip(int chipType) { return chipType == 4 || chipType == 7; }

// GL comparison functions in the order of their enumerants (NEVER .. ALWAYS).
bool compare(uint32_t function, uint32_t incoming, uint32_t stored)
{
    // The mask lets callers pass a shifted register word with other fields still above the code.
    // The incoming value is the left operand, so code 1 passes when it is less than the stored
    // one.
    switch (function & 7) {
    case 0:
        return false;
    case 1:
        return incoming < stored;
    case 2:
        return incoming == stored;
    case 3:
        return incoming <= stored;
    case 4:
        return incoming > stored;
    case 5:
        return incoming != stored;
    case 6:
        return incoming >= stored;
    default:
        return true;
    }
}

bool alphaPasses(const BoardContext& c, uint32_t alpha)
{
    if (isValueChip(boardSelected().chipType)) {
        // A range test: pass only inside [low, high], or reject inside it.
        uint32_t mode = c.regs[breg::AlphaRangeMode];
        // The bounds sit in the top bytes and are inclusive. Mode bit 1 wins over bit 2, and with
        // neither set everything passes.
        uint32_t high = c.regs[breg::AlphaRangeHigh] >> 24, low = c.regs[breg::AlphaRangeLow] >> 24;
        bool in = alpha >= low && alpha <= high;
        if (mode & 2)
            return in;
        if (mode & 4)
            return !in;
        return true;
    }
    // Bit 0 enables the test, bits 1 to 3 hold the function and bits 4 to 11 the reference. 0x809
    // gives function 4 and reference 128, so alpha 129 passes and 128 does not.
    uint32_t test = c.regs[breg::AlphaTest];
    if (!(test & 1))
        return true;
    return compare(test >> 1, alpha, test >> 4 & 0xff);
}

uint32_t stencilOp(uint32_t code, uint32_t value, uint32_t reference, uint32_t max)
{
    // max is the all-ones mask of the stencil width: codes 3 and 4 stop at its ends instead of
    // wrapping, and the inversion is cut to it. Codes 0, 6 and 7 keep the value.
    switch (code & 7) {
    case 1:
        return 0;
    case 2:
        return reference;
    case 3:
        return value < max ? value + 1 : max;
    case 4:
        return value > 0 ? value - 1 : 0;
    case 5:
        return ~value & max;
    default:
        return value;
    }
}

double factor(uint32_t code, bool source, int channel, const double s[4], const double d[4])
{
    // Codes 2 and 3 refer to the other operand: a source factor reads the destination colour and a
    // destination factor the source. Code 8 can come only from the source field, as blend reads
    // three bits for the destination.
    switch (code) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return source ? d[channel] : s[channel];
    case 3:
        return 1 - (source ? d[channel] : s[channel]);
    case 4:
        return s[3];
    case 5:
        return 1 - s[3];
    case 6:
        return d[3];
    case 7:
        return 1 - d[3];
    case 8:
        return channel == 3 ? 1 : std::min(s[3], 1 - d[3]);
    default:
        return 1;
    }
}

uint32_t blend(const BoardContext& c, uint32_t source, const BoardColor& destination)
{
    int chip = boardSelected().chipType;
    // Newer cores have separate words for colour and alpha; on the others one word serves both.
    uint32_t colourWord = isNewerCore(chip) ? c.regs[breg::BlendColour] : c.regs[breg::Blend];
    uint32_t alphaWord = isNewerCore(chip) ? c.regs[breg::BlendAlpha] : colourWord;
    double s[4], d[4];
    for (int k = 0; k < 4; ++k)
        s[k] = (source >> (8 * k) & 0xff) / 255.0;
    d[0] = destination.r / 255.0;
    d[1] = destination.g / 255.0;
    d[2] = destination.b / 255.0;
    d[3] = alphaWord >> 12 & 1 ? 1.0 : destination.a / 255.0;  // a format without alpha bits
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        uint32_t word = k == 3 ? alphaWord : colourWord;
        // Word 0xa9 is enabled, with source code 4 and destination code 5. A source channel of 200
        // at alpha 128 over 100 gives 200 * 128/255 + 100 * 127/255, about 150.2, stored as 150.
        uint32_t src = word >> 1 & 15, dst = word >> 5 & 7;
        double value = s[k] * factor(src, true, k, s, d);
        // On chip types 4 and 7 bit 14 makes the destination factor one.
        double df = isValueChip(chip) && (word >> 14 & 1) ? 1.0 : factor(dst, false, k, s, d);
        value += d[k] * df;
        // The clamp comes before the shift, so a sum above one cannot spill into the next channel.
        out |= static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)) << (8 * k);
    }
    return out;
}

uint32_t logicOp(uint32_t op, uint32_t s, uint32_t d)
{
    // Works on the whole 32-bit word, so inversions also set bits outside the pixel's fields; the
    // write mask decides which reach the buffer.
    switch (op & 15) {
    case 0:
        return 0;
    case 1:
        return s & d;
    case 2:
        return s & ~d;
    case 3:
        return s;
    case 4:
        return ~s & d;
    case 5:
        return d;
    case 6:
        return s ^ d;
    case 7:
        return s | d;
    case 8:
        return ~(s | d);
    case 9:
        return ~(s ^ d);
    case 10:
        return ~d;
    case 11:
        return s | ~d;
    case 12:
        return ~s;
    case 13:
        return ~s | d;
    case 14:
        return ~(s & d);
    default:
        return 0xffffffffu;
    }
}

}  // namespace

bool boardStippleKeeps(const BoardContext& c, uint32_t command, int x, int y)
{
    if (!(command & 1) || !(c.regs[breg::PolygonStippleMode] & 1))
        return true;
    // The pattern repeats every 32 pixels both ways, with the leftmost pixel in the top bit: x = 0
    // reads bit 31 and x = 33 reads bit 30. The unsigned casts make negative coordinates wrap the
    // same way.
    uint32_t row = c.regs[breg::PolygonStippleRows + (static_cast<uint32_t>(y) & 31)];
    return row >> (31 - (static_cast<uint32_t>(x) & 31)) & 1;
}

bool boardLineStippleKeeps(BoardContext& c, uint32_t command)
{
    // Advances even when stippling is off or the pixel is dropped, so call this exactly once per
    // pixel of the line, in order.
    const uint32_t count = c.lineStippleCounter++;
    if (isValueChip(boardSelected().chipType)) {
        // The pattern is already spread by the repeat factor over 32 bits, bit i for pixel i.
        if ((command & brender::LineStipple32) != brender::LineStipple32)
            return true;
        return c.regs[breg::LineStipple32] >> (count & 31) & 1;
    }
    const uint32_t mode = c.regs[breg::LineStipple];
    if (!(command & brender::LineStipple) || !(mode & 1))
        return true;
    // The repeat field holds the factor less one. With a factor of 3, pixel 7 uses pattern bit 7 /
    // 3 = 2, and the pattern starts over after 48 pixels.
    const uint32_t factor = (mode >> 1 & 0x1ff) + 1, pattern = mode >> 10 & 0xffff;
    return pattern >> (count / factor % 16) & 1;
}

uint32_t boardApplyFog(const BoardContext& c, uint32_t abgr, int64_t fogFixed)
{
    if (!(c.regs[breg::FogMode] & 1) || (c.regs[breg::FogMode] & 2))
        return abgr;
    // The factor has 22 fraction bits, and 1 means no fog. 1048576 gives 0.25, so a channel of 200
    // with fog 100 becomes 50 + 75 = 125. Alpha is left alone.
    double f = std::clamp(static_cast<double>(fogFixed) / 4194304.0, 0.0, 1.0);
    uint32_t fogColour = c.regs[breg::FogColour];
    uint32_t out = abgr & 0xff000000u;
    for (int k = 0; k < 3; ++k) {
        double v = f * (abgr >> (8 * k) & 0xff) + (1 - f) * (fogColour >> (8 * k) & 0xff);
        out |= static_cast<uint32_t>(std::lround(v)) << (8 * k);
    }
    return out;
}

void boardWriteFragment(BoardContext& c, int x, int y, uint32_t abgr, bool hasDepth, uint32_t depth)
{
    Surface& s = boardSurface();
    // Nothing here checks the range, so x and y must already lie inside the surface.
    size_t index = static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x);
    bool indexMode = c.regs[breg::ColourIndexMode] & 2;
    if (!indexMode && !alphaPasses(c, abgr >> 24))
        return;

    uint32_t depthMode = c.regs[breg::DepthMode];
    uint32_t stencilMode = c.regs[breg::StencilMode];
    uint32_t stencilData = c.regs[breg::StencilData];
    LocalLayout local = contextLocalLayout(c);
    // A reference to the word that holds both depth and stencil; the two writes below each replace
    // just their own field in it.
    uint32_t& stored = s.local[index];
    // Without stencil bits this is 0, which turns the stencil steps off.
    uint32_t stencilMax = local.stencilBits ? (1u << local.stencilBits) - 1 : 0;
    bool stencilOn = (stencilMode & 1) && stencilMax;
    uint32_t stencil = stencilMax ? stored >> local.stencilShift & stencilMax : 0;
    uint32_t reference = stencilData & 0xff & stencilMax;
    uint32_t valueMask = stencilData >> 8 & 0xff;
    uint32_t newStencil = stencil;
    bool passes = true;

    // The operation for a stencil failure sits at bit 7, for a depth failure at bit 4 and for a
    // pass at bit 1. The reference is the incoming side of the comparison.
    if (stencilOn && !compare(stencilMode >> 10, reference & valueMask, stencil & valueMask)) {
        newStencil = stencilOp(stencilMode >> 7, stencil, reference, stencilMax);
        passes = false;
    }
    if (passes && (depthMode & 1)) {
        uint32_t z = hasDepth ? depth : 0;
        if (!compare(depthMode >> 4, z, stored & local.depthMask)) {
            if (stencilOn)
                newStencil = stencilOp(stencilMode >> 4, stencil, reference, stencilMax);
            passes = false;
        } else if (depthMode & 2) {
            // Reached only with the depth test enabled, so the write bit alone stores nothing.
            // widthMask keeps the write within the bits of the local word.
            uint32_t field = local.depthMask & local.widthMask;
            stored = (stored & ~field) | (z & field);
        }
    }
    if (passes && stencilOn)
        newStencil = stencilOp(stencilMode >> 1, stencil, reference, stencilMax);
    // The clear rectangle writes the stencil clear value whatever the operations say.
    if (passes && stencilOn && (stencilMode >> 13 & 1))
        newStencil = c.regs[breg::StencilClear] & stencilMax;
    if (stencilOn && newStencil != stencil) {
        uint32_t writeMask = (stencilData >> 16 & stencilMax) << local.stencilShift;
        uint32_t field = writeMask & local.widthMask;
        stored = (stored & ~field) | ((newStencil << local.stencilShift) & field);
    }
    // Comes after the stencil update, because a fragment that fails still changes the stencil. The
    // enable bit holds back colour alone; depth is already written.
    if (!passes || !(c.regs[breg::WriteEnables] & 1))
        return;

    int chip = boardSelected().chipType;
    PixelLayout layout =
        pixelLayout(chip, c.regs[breg::ColourFormat], c.regs[breg::ColourIndexMode]);
    uint32_t blendWord = isNewerCore(chip) ? c.regs[breg::BlendColour] : c.regs[breg::Blend];
    bool blending = !indexMode && (blendWord & 1);
    uint32_t logic = c.regs[breg::LogicOp];
    ColourTargets t = colourTargets(c.drawBuffer);
    for (uint32_t* buffer : t.buffer) {
        if (!buffer)
            continue;
        uint32_t old = buffer[index];
        // Each buffer blends with its own old pixel, so the result may differ between them. The
        // logic operation then works on the packed pixel, after any blending.
        uint32_t colour = blending ? blend(c, abgr, unpackPixel(layout, old)) : abgr;
        uint32_t pixel = packPixel(layout, colour);
        if (logic & 1)
            pixel = logicOp(logic >> 1, pixel, old);
        buffer[index] = (old & ~c.writeMask) | (pixel & c.writeMask);
    }
}
