// The coprocessor's antialiased points, lines and polygons. A smooth point is a disc of the
// point size, a smooth line a rectangle of the line width along the segment, a smooth polygon
// its triangles' exact area. Each pixel that the shape touches is drawn once, with the share of
// its area that the shape covers, counted on a grid of sample points (4 x 4, or 8 x 8 with the
// nicest hint); the rasteriser scales the fragment's alpha by that share. The exact coverage of
// the chip is not known: only the shares' sense (whole inside, none outside) is to be relied on.
#include <algorithm>
#include <cmath>

#include "board/coprocessor.h"
#include "board/model.h"

namespace {

// The pixels of a box that the context may draw into.
PixelRect boxAround(const BoardContext& c, double minX, double minY, double maxX, double maxY)
{
    const PixelRect clip = contextClip(c);
    auto at = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    return {std::max(clip.x0, at(std::floor(minX))), std::max(clip.y0, at(std::floor(minY))),
            std::min(clip.x1, at(std::ceil(maxX)) + 1), std::min(clip.y1, at(std::ceil(maxY)) + 1)};
}

// The share of pixel (x, y) whose sample points pass the test.
template <typename Inside>
double coverage(int x, int y, int grid, const Inside& inside)
{
    int hits = 0;
    for (int j = 0; j < grid; ++j)
        for (int i = 0; i < grid; ++i)
            hits += inside(x + (i + 0.5) / grid, y + (j + 0.5) / grid) ? 1 : 0;
    return static_cast<double>(hits) / (grid * grid);
}

bool finite(const BoardVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void coprocessorSmoothPoint(BoardContext& c, uint32_t command, const BoardVertex& v, double size,
                            bool nicest)
{
    if (!finite(v) || !(size > 0))
        return;
    const double r = std::min(size, 2048.0) / 2;
    const int grid = nicest ? 8 : 4;
    const PixelRect box = boxAround(c, v.x - r, v.y - r, v.x + r, v.y + r);
    const double one[1] = {1.0};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const double share = coverage(x, y, grid, [&](double px, double py) {
                return (px - v.x) * (px - v.x) + (py - v.y) * (py - v.y) <= r * r;
            });
            if (share > 0)
                boardShadeCovered(c, command, &v, 1, one, x, y, share);
        }
}

void coprocessorSmoothLine(BoardContext& c, uint32_t command, const BoardVertex& a,
                           const BoardVertex& b, double width, bool nicest)
{
    if (!finite(a) || !finite(b))
        return;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || !(width > 0))
        return;
    const double ux = dx / length, uy = dy / length;  // along the line
    const double half = std::min(width, 2048.0) / 2;
    const int grid = nicest ? 8 : 4;
    const PixelRect box = boxAround(c, std::min(a.x, b.x) - half, std::min(a.y, b.y) - half,
                                    std::max(a.x, b.x) + half, std::max(a.y, b.y) + half);
    const BoardVertex ends[2] = {a, b};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const double share = coverage(x, y, grid, [&](double px, double py) {
                const double along = (px - a.x) * ux + (py - a.y) * uy;
                const double across = (px - a.x) * uy - (py - a.y) * ux;
                return along >= 0 && along <= length && std::fabs(across) <= half;
            });
            if (share <= 0)
                continue;
            // The values at the point of the segment nearest the pixel's centre.
            const double t =
                std::clamp(((x + 0.5 - a.x) * ux + (y + 0.5 - a.y) * uy) / length, 0.0, 1.0);
            const double w[2] = {1 - t, t};
            boardShadeCovered(c, command, ends, 2, w, x, y, share);
        }
}

void coprocessorSmoothTriangle(BoardContext& c, uint32_t command, const BoardVertex& a,
                               const BoardVertex& b, const BoardVertex& d, bool nicest)
{
    const BoardVertex v[3] = {a, b, d};
    if (!finite(a) || !finite(b) || !finite(d))
        return;
    const double area = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
    if (area == 0)
        return;
    // Edge functions scaled so that each is positive inside, whatever the winding.
    auto edge = [&](int i, double px, double py) {
        const BoardVertex& p = v[(i + 1) % 3];
        const BoardVertex& q = v[(i + 2) % 3];
        return ((q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x)) / area;
    };
    const int grid = nicest ? 8 : 4;
    const PixelRect box = boxAround(c, std::min({a.x, b.x, d.x}), std::min({a.y, b.y, d.y}),
                                    std::max({a.x, b.x, d.x}), std::max({a.y, b.y, d.y}));
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const double share = coverage(x, y, grid, [&](double px, double py) {
                return edge(0, px, py) >= 0 && edge(1, px, py) >= 0 && edge(2, px, py) >= 0;
            });
            if (share <= 0 || !boardStippleKeeps(c, command, x, y))
                continue;
            // The values at the pixel's centre, held to the triangle for a centre outside it.
            double w[3], sum = 0;
            for (int i = 0; i < 3; ++i)
                sum += w[i] = std::max(edge(i, x + 0.5, y + 0.5), 0.0);
            for (double& k : w)
                k = sum > 0 ? k / sum : 1.0 / 3;
            boardShadeCovered(c, command, v, 3, w, x, y, share);
        }
}
