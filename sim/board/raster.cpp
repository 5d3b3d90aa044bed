// What the render command draws. An area is walked scanline by scanline between the long and the
// short edge, and a continue command goes on with a new short edge. A line is a walk of single
// pixels: from the long-edge start X and the start Y, each step adds the long-edge X step and the
// Y step, and the values change by their long-edge gradients. A point is the one pixel at the
// long-edge start X and the start Y. Each pixel takes its colour by the shade-source register,
// its depth from the clear value or the depth gradients, and passes the line stipple, the depth
// test, the stencil write and the colour write mask of its context.
//
// The start values of an area lie on the long edge where it crosses the scanline's centre, and
// the X gradients are the change per pixel stepping away from it towards the short edge. A pixel
// of a span takes its values at its centre, a fraction of a pixel from the edge, whichever way
// the span walks; but a span of one pixel walking right takes the start values alone, since the
// host sends no X gradients for it and the registers may hold another triangle's.
#include <algorithm>
#include <bit>
#include <cmath>

#include "board/model.h"
#include "board/texture.h"

namespace {

int32_t word(uint32_t v) { return static_cast<int32_t>(v); }

// The pixel that a 16.16 edge position starts at: rounded to the nearest pixel centre when the
// raster mode asks for it, else truncated.
int64_t edgePixel(int64_t v, bool rounded) { return (rounded ? v + 0x7fff : v) >> 16; }

uint8_t colourByte(int64_t fixed)
{
    // Colour values carry 1.0 as 0x7f8000: the byte is the value over 2^15.
    return static_cast<uint8_t>(std::clamp<int64_t>(fixed >> 15, 0, 255));
}

struct Fragment {
    uint32_t colour;  // 0xAABBGGRR, or a packed index
    uint32_t depth;
};

// The value of a gradient group at a point: start + scanline x long-edge step + pixels from the
// long edge x X gradient, in the group's fixed-point form (truncated towards minus infinity).
int64_t along(const BoardContext& c, uint32_t first, uint32_t scanline, double steps)
{
    const double v = double(word(c.regs[first])) + double(word(c.regs[first + 2])) * scanline +
                     double(word(c.regs[first + 1])) * steps;
    return static_cast<int64_t>(std::floor(v));
}

uint32_t fragmentColour(const BoardContext& c, uint32_t scanline, double steps)
{
    uint32_t source = c.regs[breg::ShadeSource] & 3;
    if ((source & 1) == 0)
        return c.regs[breg::FlatColour];
    if (source == 1)
        return c.regs[breg::ConstantColour];
    // In colour-index mode the red values carry the index, in every byte of the word.
    if (c.regs[breg::ColourIndexMode] & 2)
        return uint32_t{colourByte(along(c, breg::ColourGradients, scanline, steps))} * 0x01010101u;
    uint32_t out = 0;
    for (uint32_t k = 0; k < 4; ++k)
        out |= uint32_t{colourByte(along(c, breg::ColourGradients + 3 * k, scanline, steps))}
               << (8 * k);
    return out;
}

uint32_t fragmentDepth(const BoardContext& c, uint32_t scanline, double steps, uint32_t maxDepth)
{
    uint32_t mode = c.regs[breg::DepthMode];
    if ((mode >> 2 & 3) == 2)
        return depthValueField(c.regs[breg::DepthClear], maxDepth);
    // Integer and fraction words of start, X gradient and long-edge gradient: 32.32 values,
    // summed in double precision, which holds every depth the walk can reach.
    auto pair = [&](uint32_t r) {
        return double(word(c.regs[r])) * 4294967296.0 + double(c.regs[r + 1]);
    };
    double z = pair(breg::DepthGradients) + pair(breg::DepthGradients + 4) * scanline +
               pair(breg::DepthGradients + 2) * steps;
    return depthWalkField(std::floor(z / 4294967296.0), maxDepth);
}

void writeColour(const BoardContext& c, size_t index, uint32_t pixel)
{
    ColourTargets t = colourTargets(c.drawBuffer);
    for (uint32_t* buffer : t.buffer)
        if (buffer)
            buffer[index] = (buffer[index] & ~c.writeMask) | (pixel & c.writeMask);
}

void shadeSpan(BoardContext& c, int y, int64_t longX, int64_t shortX, uint32_t scanline)
{
    Surface& s = boardSurface();
    PixelRect clip = contextClip(c);
    bool rounded = c.regs[breg::RasterMode] >> 5 & 1;
    int64_t lp = edgePixel(longX, rounded);
    int64_t sp = edgePixel(shortX, rounded);
    bool rightward = sp >= lp;
    int64_t x0 = std::min(lp, sp), x1 = std::max(lp, sp);
    int row = y - c.originY;
    if (row < clip.y0 || row >= clip.y1)
        return;
    x0 = std::max<int64_t>(x0 - c.originX, clip.x0);
    x1 = std::min<int64_t>(x1 - c.originX, clip.x1);

    uint32_t command = c.walk.command;
    uint32_t maxDepth = contextLocalLayout(c).depthMask;
    const double edge = double(longX) / 65536.0;
    const bool startsOnly = rightward && sp == lp + 1;
    for (int64_t x = x0; x < x1; ++x) {
        int column = static_cast<int>(x);
        if (command & brender::FastFill) {
            size_t index = static_cast<size_t>(row) * static_cast<size_t>(s.width) +
                           static_cast<size_t>(column);
            writeColour(c, index, c.regs[breg::FillWord]);
            continue;
        }
        if (!boardStippleKeeps(c, command, column, row))
            continue;
        const double centre = double(x + c.originX) + 0.5;
        const double steps = startsOnly ? 0.0 : rightward ? centre - edge : edge - centre;
        uint32_t colour = fragmentColour(c, scanline, steps);
        if (command & brender::Textured)
            textureWalkFragment(c, scanline, steps, &colour);
        if (command & brender::Fog)
            colour = boardApplyFog(c, colour, along(c, breg::FogGradients, scanline, steps));
        boardWriteFragment(c, column, row, colour, true,
                           fragmentDepth(c, scanline, steps, maxDepth));
    }
}

void walk(BoardContext& c, int64_t shortX, int64_t shortStep, uint32_t scanlines)
{
    EdgeWalk& w = c.walk;
    int64_t longStep = word(c.regs[breg::LongEdgeStep]);
    int64_t yStep = word(c.regs[breg::StepY]);
    // A count beyond the surface in either direction draws nothing more.
    scanlines = std::min<uint32_t>(scanlines, 1u << 13);
    for (uint32_t i = 0; i < scanlines; ++i) {
        shadeSpan(c, static_cast<int>(w.y >> 16), w.longX, shortX, w.scanline);
        w.longX += longStep;
        shortX += shortStep;
        w.y += yStep;
        ++w.scanline;
    }
}

// One pixel of a line or a point at buffer coordinates before the origin, with the values of
// its step along the walk.
void shadePixel(BoardContext& c, int64_t x, int64_t y, uint32_t step, uint32_t command)
{
    PixelRect clip = contextClip(c);
    int64_t column = x - c.originX, row = y - c.originY;
    if (column < clip.x0 || column >= clip.x1 || row < clip.y0 || row >= clip.y1)
        return;
    uint32_t colour = fragmentColour(c, step, 0);
    if (command & brender::Textured)
        textureWalkFragment(c, step, 0, &colour);
    if (command & brender::Fog)
        colour = boardApplyFog(c, colour, along(c, breg::FogGradients, step, 0));
    boardWriteFragment(c, static_cast<int>(column), static_cast<int>(row), colour, true,
                       fragmentDepth(c, step, 0, contextLocalLayout(c).depthMask));
}

// The line walk. Its major axis is the one that steps by a whole pixel (x when both do); the
// pixel of the major coordinate follows the pixel rule and the minor coordinate is truncated,
// so that each step lights the pixel the line crosses at that column (or row).
void walkLine(BoardContext& c, uint32_t command)
{
    int64_t x = word(c.regs[breg::LongEdgeX]);
    int64_t y = word(c.regs[breg::StartY]);
    int64_t xStep = word(c.regs[breg::LongEdgeStep]);
    int64_t yStep = word(c.regs[breg::StepY]);
    bool rounded = c.regs[breg::RasterMode] >> 5 & 1;
    bool xMajor = xStep == 0x10000 || xStep == -0x10000;
    if (command & brender::LineStippleRestart)
        c.lineStippleCounter = 0;
    uint32_t steps = std::min<uint32_t>(c.regs[breg::ScanlineCount], 1u << 13);
    for (uint32_t i = 0; i < steps; ++i) {
        int64_t px = xMajor ? edgePixel(x, rounded) : x >> 16;
        int64_t py = xMajor ? y >> 16 : edgePixel(y, rounded);
        if (boardLineStippleKeeps(c, command))
            shadePixel(c, px, py, i, command);
        x += xStep;
        y += yStep;
    }
}

// An antialiased point: a disc centred on the long-edge start X, walked in sub-scanlines from the
// start Y by the Y step for the scanline count, the first one above its top. Sub-scanline s is a
// strip one Y step high whose half-width is the sum of the first min(s, count - s) point-table
// entries, so the disc grows entry by entry towards its middle and shrinks the same way after it.
// Each pixel that the strips touch is drawn once, its alpha scaled by the area they cover of it.
void walkPointTable(BoardContext& c, uint32_t command)
{
    constexpr int entries = 32;
    double reach[entries + 1] = {};  // half-widths, by the entries summed
    for (int k = 0; k < entries; ++k)
        reach[k + 1] =
            reach[k] + double(c.regs[breg::PointTable + k / 8] >> (4 * (k % 8)) & 15) / 8;
    const double centre = word(c.regs[breg::LongEdgeX]) / 65536.0;
    const double top = word(c.regs[breg::StartY]) / 65536.0;
    const double step = word(c.regs[breg::StepY]) / 65536.0;
    const int64_t count = std::min<uint32_t>(c.regs[breg::ScanlineCount], 1u << 13);
    const double height = std::fabs(step);
    if (count == 0 || height == 0)
        return;
    // The strip of sub-scanline s runs from low(s) up by the height.
    const auto low = [&](int64_t s) { return top + double(s) * step + std::min(step, 0.0); };
    const auto halfWidth = [&](int64_t s) {
        return reach[std::min<int64_t>({s, count - s, entries})];
    };
    const PixelRect clip = contextClip(c);
    const int64_t firstColumn = int64_t(std::floor(centre - reach[entries]));
    constexpr int64_t columns = 2 * 60 + 2;  // the widest disc: 32 entries of 15 eighths
    const int64_t rowFrom = std::max<int64_t>(int64_t(std::floor(std::min(low(0), low(count - 1)))),
                                              clip.y0 + c.originY);
    const int64_t rowTo = std::min<int64_t>(
        int64_t(std::floor(std::max(low(0), low(count - 1)) + height)), clip.y1 - 1 + c.originY);
    const uint32_t colour = fragmentColour(c, 0, 0);
    const bool indexMode = c.regs[breg::ColourIndexMode] & 2;
    const uint32_t depth = fragmentDepth(c, 0, 0, contextLocalLayout(c).depthMask);
    for (int64_t row = rowFrom; row <= rowTo; ++row) {
        double covered[columns] = {};
        // The sub-scanlines whose strips can reach this row, each then tested exactly.
        const double a = (double(row) - height - low(0)) / step,
                     b = (double(row) + 1 - low(0)) / step;
        const int64_t sFrom = std::max<int64_t>(0, int64_t(std::floor(std::min(a, b))));
        const int64_t sTo = std::min<int64_t>(count - 1, int64_t(std::ceil(std::max(a, b))));
        for (int64_t s = sFrom; s <= sTo; ++s) {
            const double y0 = std::max(low(s), double(row)),
                         y1 = std::min(low(s) + height, double(row + 1));
            const double h = halfWidth(s);
            if (y1 <= y0 || h <= 0)
                continue;
            const double x0 = centre - h, x1 = centre + h;
            for (int64_t x = int64_t(std::floor(x0)); x <= int64_t(std::floor(x1)); ++x) {
                const double across = std::min(x1, double(x + 1)) - std::max(x0, double(x));
                if (across > 0 && x - firstColumn >= 0 && x - firstColumn < columns)
                    covered[x - firstColumn] += across * (y1 - y0);
            }
        }
        for (int64_t i = 0; i < columns; ++i) {
            const int64_t column = firstColumn + i - c.originX, pixelRow = row - c.originY;
            if (!(covered[i] > 0) || column < clip.x0 || column >= clip.x1)
                continue;
            uint32_t fragment = colour;
            if (command & brender::Fog)
                fragment = boardApplyFog(c, fragment, along(c, breg::FogGradients, 0, 0));
            if (!indexMode && covered[i] < 1) {
                const auto alpha =
                    static_cast<uint32_t>(std::lround((fragment >> 24) * covered[i]));
                fragment = (fragment & 0x00ffffffu) | alpha << 24;
            }
            boardWriteFragment(c, static_cast<int>(column), static_cast<int>(pixelRow), fragment,
                               true, depth);
        }
    }
}

}  // namespace

void boardRender(BoardContext& c, uint32_t command)
{
    c.pixelRun.open = false;
    EdgeWalk& w = c.walk;
    w.open = false;
    uint32_t kind = command >> brender::KindShift & 3;
    if (kind == brender::KindLine) {
        walkLine(c, command);
        return;
    }
    if (kind == brender::KindPoint) {
        bool rounded = c.regs[breg::RasterMode] >> 5 & 1;
        shadePixel(c, edgePixel(word(c.regs[breg::LongEdgeX]), rounded),
                   word(c.regs[breg::StartY]) >> 16, 0, command);
        return;
    }
    if (kind != brender::KindArea)
        return;
    if (boardOpenPixelRun(c, command) || boardCopyRender(c, command))
        return;
    if (command & brender::PointTable) {
        walkPointTable(c, command);
        return;
    }
    w.open = true;
    w.command = command;
    w.longX = word(c.regs[breg::LongEdgeX]);
    w.y = word(c.regs[breg::StartY]);
    w.scanline = 0;
    walk(c, word(c.regs[breg::ShortEdgeX]), word(c.regs[breg::ShortEdgeStep]),
         c.regs[breg::ScanlineCount]);
}

void boardContinueWalk(BoardContext& c, uint32_t scanlines)
{
    if (!c.walk.open)
        return;
    walk(c, word(c.regs[breg::ShortEdgeX]), word(c.regs[breg::ShortEdgeStep]), scanlines);
}

void boardFinishKernelBlock(BoardContext& c, const uint32_t* block)
{
    // Words 0 .. 6 are the edge-walk registers in order, 7 the render word, 8 the raster mode.
    for (uint32_t r = breg::LongEdgeX; r <= breg::ScanlineCount; ++r)
        c.regs[r] = block[r];
    c.regs[breg::RasterMode] = block[8];
    c.regs[breg::Render] = block[7];
    // Words 9 .. 17: the texture values as floats, S, T and Q each with start, X gradient and
    // long-edge gradient.
    c.blockTexture = true;
    for (uint32_t k = 0; k < 9; ++k)
        c.blockTextureValues[k] = std::bit_cast<float>(block[9 + k]);
    boardRender(c, block[7]);
    if (block[21] == 1) {
        c.regs[breg::ShortEdgeX] = block[22];
        c.regs[breg::ShortEdgeStep] = block[23];
        c.regs[breg::ContinueShortEdge] = block[24];
        boardContinueWalk(c, block[24]);
    }
    c.blockTexture = false;
}
