// The set-up engine: the vertex slots V0, V1, V2 hold what their packets last loaded, and the
// draw commands turn the slots into a triangle or a line. Slot values are floats: X and Y in
// window pixels (y up), Z from 0 to 1, colours from 0 to 1 (clamped here), F the fog weight
// (1 unfogged). A pixel belongs to a triangle when its centre lies inside; an edge through a
// centre belongs to the triangle on its left or top side only, so that neighbours share no pixel.
// Triangles pass the polygon stipple, lines follow the diamond-exit rule and the line stipple.
// Vertex data and the coprocessor draw their triangles, lines and points through the same
// routines, and the coprocessor's antialiased shapes their fragments with a covered share.
#include <algorithm>
#include <bit>
#include <cmath>

#include "board/model.h"
#include "board/texture.h"

namespace {

float asFloat(uint32_t word) { return std::bit_cast<float>(word); }

BoardVertex readSlot(const BoardContext& c, uint32_t slot)
{
    const uint32_t* r = c.regs.data() + (breg::SlotGroupMain + slot) * 16;
    BoardVertex v{};
    v.x = asFloat(r[breg::SlotX]);
    v.y = asFloat(r[breg::SlotY]);
    v.z = asFloat(r[breg::SlotZ]);
    v.fog = asFloat(r[breg::SlotFog]);
    for (int k = 0; k < 4; ++k)
        v.colour[k] = asFloat(r[breg::SlotRed + k]);
    // S, T, Q lead each slot group: unit 0 in the main groups, unit 1 in the groups before them.
    const uint32_t* unit1 = c.regs.data() + (breg::SlotGroupFirst + slot) * 16;
    for (int k = 0; k < 3; ++k) {
        v.tex[0][k] = asFloat(r[k]);
        v.tex[1][k] = asFloat(unit1[k]);
    }
    return v;
}

uint32_t toByte(double v)
{
    if (!(v > 0))
        return 0;  // NaN too
    if (v >= 1)
        return 255;
    return static_cast<uint32_t>(std::lround(v * 255));
}

// Register 252: bit 1 interpolates the slot colours, bit 0 alone takes register 253, neither
// takes register 254. Vertex data brings its colours with its vertices instead.
enum class ColourSource { Slots, Constant, Flat, Vertex };
ColourSource colourSource(const BoardContext& c, VertexColours rule)
{
    if (rule != VertexColours::ByShadeRegister)
        return rule == VertexColours::Last ? ColourSource::Vertex : ColourSource::Slots;
    uint32_t v = c.regs[breg::ShadeSource];
    if (v & 2)
        return ColourSource::Slots;
    return (v & 1) ? ColourSource::Constant : ColourSource::Flat;
}

// Format code 14 (15 on the newer core) in an RGBA buffer: the vertex red is a grey value.
bool greyFormat(const BoardContext& c)
{
    uint32_t code = c.regs[breg::ColourFormat] >> 2 & 15;
    const int chip = boardSelected().chipType;
    const bool newerCore = chip == 10 || chip == 12 || chip == 13;
    return code == (newerCore ? 15u : 14u);
}

// Weights of the three (or two) vertices at one pixel.
struct Weights {
    double w[3];
};

double mix(const BoardVertex* v, int n, const Weights& b, double BoardVertex::*field)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += b.w[i] * (v[i].*field);
    return sum;
}

// The colour the vertices' own colours give at weights b: the index in red, or each channel
// clamped, with red standing for all three under the grey format code.
uint32_t vertexColour(const BoardContext& c, const BoardVertex* v, int n, const Weights& b)
{
    if (c.regs[breg::ColourIndexMode] & 2) {
        double red = 0;
        for (int i = 0; i < n; ++i)
            red += b.w[i] * v[i].colour[0];
        return toByte(red) * 0x01010101u;
    }
    const bool grey = greyFormat(c);
    uint32_t colour = 0;
    for (int k = 0; k < 4; ++k) {
        const int from = grey && k < 3 ? 0 : k;
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += b.w[i] * std::clamp(v[i].colour[from], 0.0, 1.0);
        colour |= toByte(sum) << (8 * k);
    }
    return colour;
}

// `last` is the vertex whose colour stands for the whole primitive under VertexColours::Last.
// `dx` and `dy` are the change of the weights per pixel, for the texture filters (null when the
// primitive is a line or a point).
void shade(BoardContext& c, uint32_t command, const BoardVertex* v, int n, const Weights& b, int x,
           int y, VertexColours rule, const BoardVertex& last, const Weights* dx = nullptr,
           const Weights* dy = nullptr, double coverage = 1.0)
{
    if (command & brender::FastFill) {
        Surface& s = boardSurface();
        size_t index =
            static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x);
        ColourTargets t = colourTargets(c.drawBuffer);
        for (uint32_t* buffer : t.buffer)
            if (buffer)
                buffer[index] =
                    (buffer[index] & ~c.writeMask) | (c.regs[breg::FillWord] & c.writeMask);
        return;
    }
    bool indexMode = c.regs[breg::ColourIndexMode] & 2;
    uint32_t colour = 0;
    bool packed = true;  // the colour is a register word, not interpolated
    switch (colourSource(c, rule)) {
    case ColourSource::Constant:
        colour = c.regs[breg::ConstantColour];
        break;
    case ColourSource::Flat:
        colour = c.regs[breg::FlatColour];
        break;
    case ColourSource::Slots:
        colour = vertexColour(c, v, n, b);
        packed = false;
        break;
    case ColourSource::Vertex:
        if (last.packed) {
            colour = last.packedColour;
        } else {
            const Weights one{{1, 0, 0}};
            colour = vertexColour(c, &last, 1, one);
            packed = false;
        }
        break;
    }
    if (indexMode && packed)
        colour = (colour & 0xff) * 0x01010101u;
    if (command & brender::Textured)
        textureSlotFragment(c, v, n, b.w, dx ? dx->w : nullptr, dy ? dy->w : nullptr, &colour);
    if (command & brender::Fog) {
        // A fog value that is not a number leaves the colour as it is, as the largest factor
        // of the register's fixed-point form does.
        const double f = mix(v, n, b, &BoardVertex::fog);
        const double factor = f == f ? std::clamp(f, 0.0, 1.0) : 1.0;
        colour = boardApplyFog(c, colour, static_cast<int64_t>(factor * 4194304));
    }
    // The share of the pixel an antialiased primitive covers scales the alpha of an RGBA
    // fragment.
    if (coverage < 1.0 && !indexMode) {
        const uint32_t alpha = static_cast<uint32_t>(std::lround((colour >> 24) * coverage));
        colour = (colour & 0x00ffffffu) | alpha << 24;
    }
    double z = std::clamp(mix(v, n, b, &BoardVertex::z), 0.0, 1.0);
    uint32_t maxDepth = contextLocalLayout(c).depthMask;
    boardWriteFragment(c, x, y, colour, true,
                       static_cast<uint32_t>(std::lround(z * static_cast<double>(maxDepth))));
}

bool finite(const BoardVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whether an edge from a to b owns the pixel centres on it: in a counter-clockwise triangle the
// left edges (going down) and the top edges (horizontal, going left).
bool ownsCentres(const BoardVertex& a, const BoardVertex& b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    return dy < 0 || (dy == 0 && dx < 0);
}

}  // namespace

void boardDrawTriangle(BoardContext& c, uint32_t command, const BoardVertex& a,
                       const BoardVertex& b0, const BoardVertex& c0, VertexColours rule)
{
    BoardVertex v[3] = {a, b0, c0};
    const BoardVertex last = c0;
    if (!finite(v[0]) || !finite(v[1]) || !finite(v[2]))
        return;
    double area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    if (area == 0)
        return;
    if (area < 0) {  // both windings: walk it counter-clockwise
        std::swap(v[1], v[2]);
        area = -area;
    }
    PixelRect clip = contextClip(c);
    double minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
    double minY = std::min({v[0].y, v[1].y, v[2].y}), maxY = std::max({v[0].y, v[1].y, v[2].y});
    int x0 = std::max(clip.x0, static_cast<int>(std::max(std::floor(minX), -1e6)));
    int x1 = std::min(clip.x1, static_cast<int>(std::min(std::ceil(maxX), 1e6)) + 1);
    int y0 = std::max(clip.y0, static_cast<int>(std::max(std::floor(minY), -1e6)));
    int y1 = std::min(clip.y1, static_cast<int>(std::min(std::ceil(maxY), 1e6)) + 1);
    bool owns[3] = {ownsCentres(v[1], v[2]), ownsCentres(v[2], v[0]), ownsCentres(v[0], v[1])};
    Weights dx{}, dy{};
    for (int i = 0; i < 3; ++i) {
        const BoardVertex& p = v[(i + 1) % 3];
        const BoardVertex& q = v[(i + 2) % 3];
        dx.w[i] = -(q.y - p.y) / area;
        dy.w[i] = (q.x - p.x) / area;
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            double px = x + 0.5, py = y + 0.5;
            Weights b{};
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                const BoardVertex& p = v[(i + 1) % 3];
                const BoardVertex& q = v[(i + 2) % 3];
                double e = (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
                inside = e > 0 || (e == 0 && owns[i]);
                b.w[i] = e / area;
            }
            if (inside && boardStippleKeeps(c, command, x, y))
                shade(c, command, v, 3, b, x, y, rule, last, &dx, &dy);
        }
    }
}

namespace {

// The perturbation that settles ties of the line rule: every end point is moved by the same
// amount, far below a pixel, so that a line along a pixel edge or through a diamond's corner
// falls to one side of it.
constexpr double tieX = 1.0 / (1 << 20), tieY = 1.0 / (1 << 21);

struct Point {
    double x, y;
};

// The L1 distance of a pixel centre to the segment a-b: the smallest of a convex piecewise-linear
// function, taken at the ends or where the segment crosses the centre's row or column.
double diamondDistance(Point a, Point b, Point centre)
{
    auto at = [&](double t) {
        t = std::clamp(t, 0.0, 1.0);
        return std::fabs(a.x + t * (b.x - a.x) - centre.x) +
               std::fabs(a.y + t * (b.y - a.y) - centre.y);
    };
    double best = std::min(at(0), at(1));
    if (b.x != a.x)
        best = std::min(best, at((centre.x - a.x) / (b.x - a.x)));
    if (b.y != a.y)
        best = std::min(best, at((centre.y - a.y) / (b.y - a.y)));
    return best;
}

}  // namespace

// A one-pixel line by the diamond-exit rule: a pixel is drawn when the segment passes through
// the diamond |x - xc| + |y - yc| < 1/2 around its centre, unless the end point lies inside that
// diamond, so that a strip draws each shared vertex once. The pixels are produced in drawing
// order, one per column of an x-major line (row of a y-major one), each through the line stipple.
void boardDrawLine(BoardContext& c, uint32_t command, const BoardVertex& from,
                   const BoardVertex& to, VertexColours rule)
{
    BoardVertex v[2] = {from, to};
    if (!finite(v[0]) || !finite(v[1]))
        return;
    const Point a{v[0].x + tieX, v[0].y + tieY}, b{v[1].x + tieX, v[1].y + tieY};
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0)
        return;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double start = xMajor ? a.x : a.y, end = xMajor ? b.x : b.y;
    const double length = end - start;
    const int step = length > 0 ? 1 : -1;
    // Pixel indices along the major axis, in drawing order, from the one before the start to the
    // one after the end; a line longer than any surface stops there.
    const double limit = 1 << 14;
    const int first = static_cast<int>(std::clamp(std::floor(start), -limit, limit)) - step;
    const int last = static_cast<int>(std::clamp(std::floor(end), -limit, limit)) + step;
    PixelRect clip = contextClip(c);
    for (int major = first; major != last + step; major += step) {
        const double centre = major + 0.5;
        const double t = std::clamp((centre - start) / length, 0.0, 1.0);
        const double minorAt = xMajor ? a.y + t * dy : a.x + t * dx;
        const int minorPixel = static_cast<int>(std::clamp(std::floor(minorAt), -limit, limit));
        for (int minor = minorPixel - 1; minor <= minorPixel + 1; ++minor) {
            const Point p = xMajor ? Point{centre, minor + 0.5} : Point{minor + 0.5, centre};
            if (diamondDistance(a, b, p) >= 0.5 ||
                std::fabs(b.x - p.x) + std::fabs(b.y - p.y) < 0.5)
                continue;
            const bool keep = boardLineStippleKeeps(c, command);
            const int x = xMajor ? major : minor, y = xMajor ? minor : major;
            if (keep && x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1) {
                Weights w{{1 - t, t, 0}};
                shade(c, command, v, 2, w, x, y, rule, v[1]);
            }
            break;  // one pixel per column (row)
        }
    }
}

void boardDrawPoint(BoardContext& c, uint32_t command, const BoardVertex& v, VertexColours rule)
{
    if (!finite(v))
        return;
    PixelRect clip = contextClip(c);
    const double fx = std::floor(v.x), fy = std::floor(v.y);
    if (fx < clip.x0 || fx >= clip.x1 || fy < clip.y0 || fy >= clip.y1)
        return;
    const Weights one{{1, 0, 0}};
    shade(c, command, &v, 1, one, static_cast<int>(fx), static_cast<int>(fy), rule, v);
}

void boardShadeCovered(BoardContext& c, uint32_t command, const BoardVertex* v, int n,
                       const double* w, int x, int y, double coverage)
{
    const PixelRect clip = contextClip(c);
    if (n < 1 || n > 3 || x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1)
        return;
    const Weights b{{w[0], n > 1 ? w[1] : 0.0, n > 2 ? w[2] : 0.0}};
    shade(c, command, v, n, b, x, y, VertexColours::Interpolated, v[n - 1], nullptr, nullptr,
          coverage);
}

void boardSetupDraw(BoardContext& c, uint32_t tag, uint32_t command)
{
    switch (tag) {
    case breg::SetupTriangle:
        boardDrawTriangle(c, command, readSlot(c, 0), readSlot(c, 1), readSlot(c, 2),
                          VertexColours::ByShadeRegister);
        break;
    case breg::SetupLineForward:
        if (command & brender::LineStippleRestart)
            c.lineStippleCounter = 0;
        boardDrawLine(c, command, readSlot(c, 0), readSlot(c, 1), VertexColours::ByShadeRegister);
        break;
    case breg::SetupLineBack:
        if (command & brender::LineStippleRestart)
            c.lineStippleCounter = 0;
        boardDrawLine(c, command, readSlot(c, 1), readSlot(c, 0), VertexColours::ByShadeRegister);
        break;
    default:
        break;
    }
}
