// Pixel rectangles of the model board. A render command with the pixel-data bit opens a rectangle
// whose pixels follow one data word each, in rows from the start row by the Y step, each row from
// the start X towards the end X (a leftward row covers start X - 1 down to end X); a word to the
// flat colour (254) gives the pixel's colour, one to the stencil clear (307) or the depth clear
// (309) its stencil or depth, and the pixel then passes the fragment operations like any other.
// With the mask bit the pixels are the bits of mask words to register 13 instead, least
// significant first, rows unpadded; a set bit draws the constant colour at the depth of 309.
// The copy reads each source pixel at its offset when it writes the destination, in the order of
// the rectangle, so a copy that runs the wrong way over an overlap shows it. A colour copy reads
// the buffer it draws into.
#include <algorithm>

#include "board/model.h"

namespace {

int32_t word(uint32_t v) { return static_cast<int32_t>(v); }

// The colour and depth of a pixel of the open rectangle, by the shade source and depth source.
uint32_t pixelColour(const BoardContext& c)
{
    return c.regs[breg::ShadeSource] & 1 ? c.regs[breg::ConstantColour] : c.regs[breg::FlatColour];
}

// The next pixel of the open rectangle, at buffer coordinates (false once it is complete).
bool nextPixel(BoardContext& c, int64_t* x, int64_t* y)
{
    PixelRun& r = c.pixelRun;
    const int64_t width = r.endX >= r.startX ? r.endX - r.startX : r.startX - r.endX;
    while (r.rowsLeft > 0 && r.pixel >= uint64_t(width)) {
        r.pixel = 0;
        r.y += r.yStep;
        --r.rowsLeft;
    }
    if (r.rowsLeft == 0 || width == 0) {
        r.open = false;
        return false;
    }
    const int64_t i = static_cast<int64_t>(r.pixel++);
    *x = r.endX >= r.startX ? r.startX + i : r.startX - 1 - i;
    *y = r.y;
    return true;
}

void drawPixel(BoardContext& c, int64_t x, int64_t y, uint32_t colour)
{
    const PixelRect clip = contextClip(c);
    const int64_t column = x - c.originX, row = y - c.originY;
    if (column < clip.x0 || column >= clip.x1 || row < clip.y0 || row >= clip.y1)
        return;
    if (c.pixelRun.command & brender::Fog)
        colour = boardApplyFog(c, colour, word(c.regs[breg::FogGradients]));
    const uint32_t depth =
        depthValueField(c.regs[breg::DepthClear], contextLocalLayout(c).depthMask);
    boardWriteFragment(c, static_cast<int>(column), static_cast<int>(row), colour, true, depth);
}

}  // namespace

bool boardOpenPixelRun(BoardContext& c, uint32_t command)
{
    if (!(command & (brender::PixelData | brender::MaskBits)))
        return false;
    PixelRun& r = c.pixelRun;
    r.open = true;
    r.mask = (command & brender::MaskBits) != 0;
    r.command = command;
    r.startX = word(c.regs[breg::LongEdgeX]) >> 16;
    r.endX = word(c.regs[breg::ShortEdgeX]) >> 16;
    r.y = word(c.regs[breg::StartY]) >> 16;
    r.yStep = word(c.regs[breg::StepY]) >> 16;
    r.rowsLeft = c.regs[breg::ScanlineCount];
    r.pixel = 0;
    return true;
}

bool boardPixelRunWord(BoardContext& c, uint32_t tag, uint32_t value)
{
    PixelRun& r = c.pixelRun;
    int64_t x, y;
    if (r.mask) {
        if (tag != breg::LineStipple32)
            return false;
        for (uint32_t b = 0; b < 32 && r.open; ++b)
            if (nextPixel(c, &x, &y) && (value >> b & 1))
                drawPixel(c, x, y, pixelColour(c));
        return true;
    }
    if (tag != breg::FlatColour && tag != breg::StencilClear && tag != breg::DepthClear)
        return false;
    if (nextPixel(c, &x, &y))
        drawPixel(c, x, y, pixelColour(c));
    return true;
}

bool boardCopyRender(BoardContext& c, uint32_t command)
{
    constexpr uint32_t copyBits = (1u << 9) | (1u << 10);
    const bool colourCopy = (c.regs[breg::ColourCopyWidth] & copyBits) == copyBits;
    const bool localCopy = (c.regs[breg::LocalCopyWidth] & copyBits) == copyBits;
    if (command != 64 || (!colourCopy && !localCopy))
        return false;
    Surface& s = boardSurface();
    const int64_t pitch = boardRecordWord(14) ? boardRecordWord(14) : 1;
    // The source as (columns, rows) from the destination: rows upward.
    int64_t dx, dy;
    const uint32_t offset = c.regs[colourCopy ? breg::ColourCopyOffset : breg::LocalCopyOffset];
    if (!colourCopy && (boardRecordWord(16) & 0x80)) {
        dx = static_cast<int16_t>(offset & 0xffff);
        dy = word(offset) >> 16;
    } else {
        const int64_t linear = word(offset);
        const int64_t rows = (linear >= 0 ? linear + pitch / 2 : linear - pitch / 2) / pitch;
        dx = linear - rows * pitch;
        dy = -rows;
    }
    const bool depthField = ((c.regs[breg::DepthMode] >> 2) & 3) == 3;
    const uint32_t stencilBits = (1u << 13) | (1u << 14);
    const bool stencilField = (c.regs[breg::StencilMode] & stencilBits) == stencilBits;
    const LocalLayout local = contextLocalLayout(c);
    const PixelLayout layout = pixelLayout(boardSelected().chipType, c.regs[breg::ColourFormat],
                                           c.regs[breg::ColourIndexMode]);
    // The offset is from the destination in the memory the copy writes: the back buffer whenever
    // the back buffer is drawn (front and back together included), else the front buffer.
    const uint32_t* colourSource = c.drawBuffer & 2   ? s.back.data()
                                   : c.drawBuffer & 1 ? s.front.data()
                                                      : nullptr;

    c.pixelRun = {};
    PixelRun& r = c.pixelRun;
    r.open = true;
    r.command = command;
    r.startX = word(c.regs[breg::LongEdgeX]) >> 16;
    r.endX = word(c.regs[breg::ShortEdgeX]) >> 16;
    r.y = word(c.regs[breg::StartY]) >> 16;
    r.yStep = word(c.regs[breg::StepY]) >> 16;
    r.rowsLeft = std::min<uint32_t>(c.regs[breg::ScanlineCount], 1u << 13);
    int64_t x, y;
    const uint32_t keptStencilClear = c.regs[breg::StencilClear];
    while (nextPixel(c, &x, &y)) {
        const int64_t sx = x - c.originX + dx, sy = y - c.originY + dy;
        if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height)
            continue;
        const size_t at = size_t(sy) * size_t(s.width) + size_t(sx);
        const int64_t column = x - c.originX, row = y - c.originY;
        const PixelRect clip = contextClip(c);
        if (column < clip.x0 || column >= clip.x1 || row < clip.y0 || row >= clip.y1)
            continue;
        if (colourCopy) {
            if (colourSource == nullptr)
                continue;
            const BoardColor v = unpackPixel(layout, colourSource[at]);
            const uint32_t abgr =
                uint32_t{v.r} | uint32_t{v.g} << 8 | uint32_t{v.b} << 16 | uint32_t{v.a} << 24;
            boardWriteFragment(c, int(column), int(row), abgr, true,
                               c.regs[breg::DepthClear] & local.depthMask);
        } else if (stencilField) {
            // Without stencil bits the field's position may lie past the word's end: it is 0.
            c.regs[breg::StencilClear] = local.stencilBits ? s.local[at] >> local.stencilShift &
                                                                 ((1u << local.stencilBits) - 1)
                                                           : 0;
            boardWriteFragment(c, int(column), int(row), c.regs[breg::ConstantColour], true,
                               c.regs[breg::DepthClear] & local.depthMask);
        } else if (depthField) {
            boardWriteFragment(c, int(column), int(row), c.regs[breg::ConstantColour], true,
                               s.local[at] & local.depthMask);
        }
    }
    c.regs[breg::StencilClear] = keptStencilClear;
    c.pixelRun.open = false;
    return true;
}
