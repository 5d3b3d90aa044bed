// The coprocessor's vertex pipeline: each vertex is transformed into eye and clip coordinates,
// lit (front and back colours) and given its generated and transformed texture coordinate; the
// primitive assembly turns the vertices into points, lines and polygons, which are flat-shaded,
// clipped against the user planes and the view volume, projected by the viewport, culled by
// facing, offset in depth, given the fog weight of their eye distance, and drawn by the polygon
// mode through the rasteriser, textured by the texture unit's registers while the primitive
// control word says so, and smoothed while the smoothing bits are on. The arithmetic is the
// plain one of the GL, in double precision.
#include <algorithm>
#include <bit>
#include <cmath>

#include "board/coprocessor.h"
#include "board/model.h"

namespace {

uint32_t bitsOf(const BoardContext& c, uint32_t reg, int shift, uint32_t mask)
{
    return c.regs[reg] >> shift & mask;
}

// A 4 x 4 matrix of registers, column by column, times a vector.
void multiply(const BoardContext& c, uint32_t base, const double in[4], double out[4])
{
    for (int i = 0; i < 4; ++i) {
        double sum = 0;
        for (int j = 0; j < 4; ++j)
            sum += coprocessorFloat(c, base + 4 * j + i) * in[j];
        out[i] = sum;
    }
}

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void normalise(double* v)
{
    double length = std::sqrt(dot3(v, v));
    if (length > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
}

// The material of one face, from its registers.
struct Material {
    double ambient[3], diffuse[4], specular[3], emission[3], shininess;
};

Material material(const BoardContext& c, uint32_t base)
{
    Material m{};
    for (int k = 0; k < 3; ++k) {
        m.ambient[k] = coprocessorFloat(c, base + k);
        m.specular[k] = coprocessorFloat(c, base + 7 + k);
        m.emission[k] = coprocessorFloat(c, base + 10 + k);
    }
    for (int k = 0; k < 4; ++k)
        m.diffuse[k] = coprocessorFloat(c, base + 3 + k);
    m.shininess = static_cast<double>(c.regs[base + 13] & 0x7ff) / 16.0;
    return m;
}

// The lit colour of a vertex at eye position p (homogeneous) with eye normal n.
void light(const BoardContext& c, const double p[4], const double n[3], const Material& m,
           double out[4])
{
    const bool local = c.regs[creg::LightModel] >> 3 & 1;
    double vertex[3] = {p[0], p[1], p[2]};
    if (p[3] != 0 && p[3] != 1)
        for (double& k : vertex)
            k /= p[3];
    double colour[3];
    for (int k = 0; k < 3; ++k)
        colour[k] = m.emission[k] + m.ambient[k] * coprocessorFloat(c, creg::ModelAmbient + k);
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t b = creg::Lights + creg::LightStride * i;
        const uint32_t control = c.regs[b];
        if (!(control & 1))
            continue;
        const bool spot = control >> 1 & 1, attenuated = control >> 2 & 1,
                   positional = control >> 3 & 1;
        double position[4];
        for (int k = 0; k < 4; ++k)
            position[k] = coprocessorFloat(c, b + 10 + k);
        double toLight[3];
        double distance = 0;
        if (positional) {
            for (int k = 0; k < 3; ++k)
                toLight[k] = position[k] / position[3] - vertex[k];
            distance = std::sqrt(dot3(toLight, toLight));
        } else {
            for (int k = 0; k < 3; ++k)
                toLight[k] = position[k];
        }
        normalise(toLight);
        double factor = 1;
        if (positional && attenuated) {
            const double k0 = coprocessorFloat(c, b + 19), k1 = coprocessorFloat(c, b + 20),
                         k2 = coprocessorFloat(c, b + 21);
            const double sum = k0 + k1 * distance + k2 * distance * distance;
            factor = sum > 0 ? 1 / sum : 0;
        }
        if (spot) {
            double direction[3];
            for (int k = 0; k < 3; ++k)
                direction[k] = coprocessorFloat(c, b + 14 + k);
            const double s = -dot3(toLight, direction);
            const double cutoff = coprocessorFloat(c, b + 18);
            const double exponent = static_cast<double>(c.regs[b + 17] & 0x7ff) / 16.0;
            factor *= s < cutoff ? 0 : std::pow(std::max(s, 0.0), exponent);
        }
        if (factor == 0)
            continue;
        const double diffuse = dot3(n, toLight);
        double half[3];
        if (!spot && !positional && !local) {
            // Without a spot, the registers carry the half vector of an infinite viewer.
            for (int k = 0; k < 3; ++k)
                half[k] = coprocessorFloat(c, b + 14 + k);
        } else {
            double eye[3] = {0, 0, 1};
            if (local) {
                for (int k = 0; k < 3; ++k)
                    eye[k] = -vertex[k];
                normalise(eye);
            }
            for (int k = 0; k < 3; ++k)
                half[k] = toLight[k] + eye[k];
            normalise(half);
        }
        const double nh = dot3(n, half);
        const double specular =
            diffuse > 0 && nh > 0 ? (m.shininess == 0 ? 1.0 : std::pow(nh, m.shininess)) : 0;
        for (int k = 0; k < 3; ++k) {
            double term = m.ambient[k] * coprocessorFloat(c, b + 1 + k);
            term += std::max(diffuse, 0.0) * m.diffuse[k] * coprocessorFloat(c, b + 4 + k);
            term += specular * m.specular[k] * coprocessorFloat(c, b + 7 + k);
            colour[k] += factor * term;
        }
    }
    for (int k = 0; k < 3; ++k)
        out[k] = std::clamp(colour[k], 0.0, 1.0);
    out[3] = std::clamp(m.diffuse[3], 0.0, 1.0);
}

bool lighting(const BoardContext& c) { return c.regs[creg::LightModel] & 1; }
bool twoSided(const BoardContext& c) { return bitsOf(c, creg::LightModel, 1, 3) == 2; }

// The generated and transformed texture coordinate.
void texture(const BoardContext& c, const double object[4], const double eye[4],
             const double normal[3], double out[4])
{
    const uint32_t control = c.regs[creg::Transform];
    const CoprocessorState& s = c.coprocessor;
    double in[4] = {s.tex[0], s.tex[1], s.tex[2], s.tex[3]};
    double sphere[2] = {0, 0};
    bool sphereDone = false;
    for (int k = 0; k < 4; ++k) {
        if (!(control >> (13 + k) & 1))
            continue;
        const uint32_t mode = control >> (5 + 2 * k) & 3;
        double plane[4];
        for (int j = 0; j < 4; ++j)
            plane[j] = coprocessorFloat(c, creg::GenPlanes + 4 * j + k);
        if (mode == 1) {
            in[k] = plane[0] * object[0] + plane[1] * object[1] + plane[2] * object[2] +
                    plane[3] * object[3];
        } else if (mode == 2) {
            in[k] = plane[0] * eye[0] + plane[1] * eye[1] + plane[2] * eye[2] + plane[3] * eye[3];
        } else if (mode == 3 && k < 2) {
            if (!sphereDone) {
                double u[3] = {eye[0], eye[1], eye[2]};
                normalise(u);
                const double nu = dot3(normal, u);
                double r[3];
                for (int j = 0; j < 3; ++j)
                    r[j] = u[j] - 2 * normal[j] * nu;
                const double m = 2 * std::sqrt(r[0] * r[0] + r[1] * r[1] + (r[2] + 1) * (r[2] + 1));
                sphere[0] = m > 0 ? r[0] / m + 0.5 : 0.5;
                sphere[1] = m > 0 ? r[1] / m + 0.5 : 0.5;
                sphereDone = true;
            }
            in[k] = sphere[k];
        }
    }
    if (control >> 4 & 1)
        multiply(c, creg::TextureMatrix, in, out);
    else
        std::copy(in, in + 4, out);
}

double eyeDistance(const double eye[4])
{
    return std::fabs(eye[3] != 0 ? eye[2] / eye[3] : eye[2]);
}

}  // namespace

double coprocessorFogWeight(const BoardContext& c, double distance)
{
    if (!(c.regs[creg::Primitive] & 2))
        return 1;
    const double density = coprocessorFloat(c, creg::FogDensity);
    double f = 1;
    switch (bitsOf(c, creg::Primitive, 2, 3)) {
    case 0:
        f = (coprocessorFloat(c, creg::FogEnd) - distance) * coprocessorFloat(c, creg::FogScale);
        break;
    case 1:
        f = std::exp(-density * distance);
        break;
    default:
        f = std::exp(-(density * distance) * (density * distance));
        break;
    }
    // Unclamped: the rasteriser clamps the weight of each fragment, so that a linear fog stays
    // linear across a primitive whose vertices lie beyond its start or end.
    return f;
}

namespace {

// ---- Clipping ------------------------------------------------------------------------------

CoprocessorVertex mixVertex(const CoprocessorVertex& a, const CoprocessorVertex& b, double t)
{
    CoprocessorVertex v{};
    for (int k = 0; k < 4; ++k) {
        v.eye[k] = a.eye[k] + t * (b.eye[k] - a.eye[k]);
        v.clip[k] = a.clip[k] + t * (b.clip[k] - a.clip[k]);
        v.front[k] = a.front[k] + t * (b.front[k] - a.front[k]);
        v.back[k] = a.back[k] + t * (b.back[k] - a.back[k]);
        v.tex[k] = a.tex[k] + t * (b.tex[k] - a.tex[k]);
    }
    return v;
}

// The planes a vertex must lie on the positive side of: six of the view volume, then the user
// planes that are enabled.
struct ClipPlanes {
    int count = 0;
    double plane[12][4];
    bool eye[12];  // the plane applies to eye coordinates, else to clip coordinates
};

// The user planes come first, then the view volume's left, right, bottom, top, near and far
// planes. The order, with the start of each pass below, fixes which vertex a clipped polygon
// starts from, and so the fan its colours are interpolated over: the GL leaves that open, and
// the host path draws its clipped polygons in the same way.
ClipPlanes clipPlanes(const BoardContext& c)
{
    ClipPlanes p;
    const uint32_t enabled = bitsOf(c, creg::Primitive, 22, 63);
    for (uint32_t i = 0; i < 6; ++i) {
        if (!(enabled >> i & 1))
            continue;
        for (int k = 0; k < 4; ++k)
            p.plane[p.count][k] = coprocessorFloat(c, creg::ClipPlanes + 4 * i + k);
        p.eye[p.count++] = true;
    }
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = 1; sign >= -1; sign -= 2) {
            double* q = p.plane[p.count];
            std::fill(q, q + 4, 0.0);
            q[axis] = sign;
            q[3] = 1;
            p.eye[p.count++] = false;
        }
    return p;
}

double distanceTo(const ClipPlanes& p, int i, const CoprocessorVertex& v)
{
    const double* x = p.eye[i] ? v.eye : v.clip;
    const double* q = p.plane[i];
    return q[0] * x[0] + q[1] * x[1] + q[2] * x[2] + q[3] * x[3];
}

bool inside(const ClipPlanes& p, const CoprocessorVertex& v)
{
    for (int i = 0; i < p.count; ++i)
        if (!(distanceTo(p, i, v) >= 0))
            return false;
    return true;
}

// Sutherland-Hodgman against every plane, each pass walking the edges from the one that closes
// the polygon (last vertex to first). The edge flag of a vertex marks the edge that starts
// there; an edge that runs along a clip plane is not a boundary edge of the polygon.
std::vector<CoprocessorVertex> clipPolygon(const ClipPlanes& p, std::vector<CoprocessorVertex> in)
{
    std::vector<CoprocessorVertex> out;
    for (int i = 0; i < p.count && !in.empty(); ++i) {
        out.clear();
        for (size_t k = 0; k < in.size(); ++k) {
            const CoprocessorVertex& a = in[(k + in.size() - 1) % in.size()];
            const CoprocessorVertex& b = in[k];
            const double da = distanceTo(p, i, a), db = distanceTo(p, i, b);
            const bool ina = da >= 0, inb = db >= 0;
            if (ina != inb) {
                CoprocessorVertex v = mixVertex(a, b, da / (da - db));
                v.edge = ina ? false : a.edge;
                out.push_back(v);
            }
            if (inb)
                out.push_back(b);
        }
        std::swap(in, out);
    }
    return in;
}

bool clipLine(const ClipPlanes& p, CoprocessorVertex& a, CoprocessorVertex& b)
{
    double t0 = 0, t1 = 1;
    for (int i = 0; i < p.count; ++i) {
        const double da = distanceTo(p, i, a), db = distanceTo(p, i, b);
        if (da < 0 && db < 0)
            return false;
        if (da < 0)
            t0 = std::max(t0, da / (da - db));
        else if (db < 0)
            t1 = std::min(t1, da / (da - db));
        if (!(t0 <= t1))
            return false;
    }
    const CoprocessorVertex from = a, to = b;
    if (t0 > 0)
        a = mixVertex(from, to, t0);
    if (t1 < 1)
        b = mixVertex(from, to, t1);
    return true;
}

// ---- Window coordinates and rasterising ----------------------------------------------------

struct Window {
    double x, y, z;
};

Window project(const BoardContext& c, const CoprocessorVertex& v)
{
    const double w = v.clip[3];
    Window out{};
    out.x = v.clip[0] / w * coprocessorFloat(c, creg::Viewport) +
            coprocessorFloat(c, creg::Viewport + 3) + coprocessorFloat(c, creg::BiasX);
    out.y = v.clip[1] / w * coprocessorFloat(c, creg::Viewport + 1) +
            coprocessorFloat(c, creg::Viewport + 4) + coprocessorFloat(c, creg::BiasY);
    out.z = v.clip[2] / w * coprocessorFloat(c, creg::Viewport + 2) +
            coprocessorFloat(c, creg::Viewport + 5);
    return out;
}

// The fog weight follows from the eye distance at the vertex, so that a vertex made by clipping
// takes the weight of its own distance and not a blend of the weights of its edge's ends.
BoardVertex boardVertex(const BoardContext& c, const Window& w, const CoprocessorVertex& v,
                        bool back, double offset)
{
    BoardVertex b{};
    b.x = w.x;
    b.y = w.y;
    b.z = std::clamp(w.z + offset, 0.0, 1.0);
    b.fog = coprocessorFogWeight(c, eyeDistance(v.eye));
    const double* colour = back ? v.back : v.front;
    for (int k = 0; k < 4; ++k)
        b.colour[k] = colour[k];
    // The rasteriser interpolates S, T and Q over the window in step with 1 / w, so that the
    // texture comes out perspective-correct; it divides by Q at each fragment. Chip type 12's
    // takes S and T divided by q already, with q / w as the weight.
    const double inverseW = v.clip[3] != 0 ? 1 / v.clip[3] : 0;
    if (boardSelected().chipType == 12) {
        const double q = v.tex[3];
        b.tex[0][0] = q != 0 ? v.tex[0] / q : 0;
        b.tex[0][1] = q != 0 ? v.tex[1] / q : 0;
        b.tex[0][2] = q * inverseW;
        return b;
    }
    b.tex[0][0] = v.tex[0] * inverseW;
    b.tex[0][1] = v.tex[1] * inverseW;
    b.tex[0][2] = v.tex[3] * inverseW;
    return b;
}

uint32_t renderMode(const BoardContext& c) { return bitsOf(c, creg::Primitive, 14, 3); }

uint32_t command(const BoardContext& c, uint32_t kind)
{
    uint32_t word = kind << brender::KindShift;
    // Bit 0 of the primitive control word: the texture unit's registers texture the primitive.
    if (c.regs[creg::Primitive] & 1)
        word |= brender::Textured;
    if (c.regs[creg::Primitive] & 2)
        word |= brender::Fog;
    if (kind == brender::KindArea)
        word |= brender::PolygonStipple;
    if (kind == brender::KindLine) {
        if (c.regs[creg::LineControl] & 1)
            word |= brender::LineStipple;
        word |= c.coprocessor.beginWord & brender::LineStipple32;
    }
    return word;
}

// A point of the point size: a square of whole pixels, or a disc when smoothing is on.
void drawPoint(BoardContext& c, const Window& w, const CoprocessorVertex& v, double offset,
               bool back = false)
{
    const double size = coprocessorFloat(c, creg::PointSize);
    BoardVertex b = boardVertex(c, w, v, back, offset);
    if (c.regs[creg::PointControl] & 1)
        return coprocessorSmoothPoint(c, command(c, brender::KindPoint), b, size,
                                      c.regs[creg::PointControl] >> 1 & 1);
    const int n = std::max(1, static_cast<int>(std::lround(std::min(size, 255.0))));
    // Whole pixels on each side of the centre's: (n - 1) / 2 for odd n, n / 2 for even n.
    const int half = n / 2;
    const double x0 = n % 2 ? std::floor(w.x) - half : std::floor(w.x + 0.5) - half;
    const double y0 = n % 2 ? std::floor(w.y) - half : std::floor(w.y + 0.5) - half;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            b.x = x0 + i + 0.5;
            b.y = y0 + j + 0.5;
            boardDrawPoint(c, command(c, brender::KindPoint), b, VertexColours::Interpolated);
        }
}

// A line of the line width: a wider line is drawn again beside itself, across its minor axis.
// A smooth line is the rectangle of the width along the segment, and is not stippled.
void drawLine(BoardContext& c, const BoardVertex& a, const BoardVertex& b)
{
    const double width = coprocessorFloat(c, creg::LineWidth);
    if (c.regs[creg::LineControl] >> 27 & 1)
        return coprocessorSmoothLine(c, command(c, brender::KindLine), a, b, width,
                                     c.regs[creg::LineControl] >> 28 & 1);
    const int n = std::max(1, static_cast<int>(std::lround(std::min(width, 255.0))));
    const bool xMajor = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    const uint32_t counter = c.lineStippleCounter;
    uint32_t after = counter;
    for (int i = 0; i < n; ++i) {
        const double shift = i - (n - 1) / 2.0;
        BoardVertex from = a, to = b;
        (xMajor ? from.y : from.x) += shift;
        (xMajor ? to.y : to.x) += shift;
        c.lineStippleCounter = counter;
        boardDrawLine(c, command(c, brender::KindLine), from, to, VertexColours::Interpolated);
        after = c.lineStippleCounter;
    }
    c.lineStippleCounter = after;
}

// One triangle of a filled polygon, smooth when polygon smoothing is on.
void fillTriangle(BoardContext& c, const BoardVertex& a, const BoardVertex& b, const BoardVertex& d)
{
    const uint32_t word = command(c, brender::KindArea);
    if (c.regs[creg::PolygonControl] & 1)
        return coprocessorSmoothTriangle(c, word, a, b, d, c.regs[creg::PolygonControl] >> 1 & 1);
    boardDrawTriangle(c, word, a, b, d, VertexColours::Interpolated);
}

// The depth slope of a polygon in window coordinates, for the offset.
double depthSlope(const std::vector<Window>& w)
{
    for (size_t i = 2; i < w.size(); ++i) {
        const double ax = w[1].x - w[0].x, ay = w[1].y - w[0].y, az = w[1].z - w[0].z;
        const double bx = w[i].x - w[0].x, by = w[i].y - w[0].y, bz = w[i].z - w[0].z;
        const double d = ax * by - bx * ay;
        if (d == 0)
            continue;
        const double dzdx = (az * by - bz * ay) / d, dzdy = (ax * bz - bx * az) / d;
        return std::max(std::fabs(dzdx), std::fabs(dzdy));
    }
    return 0;
}

double polygonOffset(const BoardContext& c, uint32_t mode, const std::vector<Window>& w)
{
    // Bits 28, 29, 30 enable the offset for points, lines and fill.
    if (!(c.regs[creg::Primitive] >> (28 + mode) & 1))
        return 0;
    return coprocessorFloat(c, creg::OffsetFactor) * depthSlope(w) +
           coprocessorFloat(c, creg::OffsetUnits);
}

// A primitive that reaches the output: feedback and selection take it instead of the pixels.
void selectHit(BoardContext& c, const std::vector<Window>& w)
{
    double low = 1, high = 0;
    for (const Window& p : w) {
        const double z = std::clamp(p.z, 0.0, 1.0);
        low = std::min(low, z);
        high = std::max(high, z);
    }
    coprocessorSelectHit(c, low, high);
}

void feedback(BoardContext& c, const Window& w, const CoprocessorVertex& v, bool back)
{
    const double window[4] = {w.x, w.y, std::clamp(w.z, 0.0, 1.0), v.clip[3]};
    coprocessorFeedbackVertex(c, window, back ? v.back : v.front, v.tex);
}

// ---- Assembly ------------------------------------------------------------------------------

void outputPoint(BoardContext& c, CoprocessorVertex v)
{
    const ClipPlanes planes = clipPlanes(c);
    if (!inside(planes, v))
        return;
    const Window w = project(c, v);
    if (renderMode(c) == 1)
        return selectHit(c, {w});
    if (renderMode(c) == 2) {
        coprocessorFeedbackToken(c, 0x0701);
        return feedback(c, w, v, false);
    }
    drawPoint(c, w, v, 0);
}

void outputLine(BoardContext& c, CoprocessorVertex a, CoprocessorVertex b, bool reset)
{
    if (c.regs[creg::Primitive] >> 21 & 1)
        std::copy(b.front, b.front + 4, a.front);
    const ClipPlanes planes = clipPlanes(c);
    if (!clipLine(planes, a, b))
        return;
    const Window wa = project(c, a), wb = project(c, b);
    if (renderMode(c) == 1)
        return selectHit(c, {wa, wb});
    if (renderMode(c) == 2) {
        coprocessorFeedbackToken(c, reset ? 0x0707 : 0x0702);
        feedback(c, wa, a, false);
        return feedback(c, wb, b, false);
    }
    drawLine(c, boardVertex(c, wa, a, false, 0), boardVertex(c, wb, b, false, 0));
}

void outputPolygon(BoardContext& c, std::vector<CoprocessorVertex> v, size_t provoking)
{
    if (c.regs[creg::Primitive] >> 21 & 1) {
        const CoprocessorVertex p = v[provoking];
        for (CoprocessorVertex& q : v) {
            std::copy(p.front, p.front + 4, q.front);
            std::copy(p.back, p.back + 4, q.back);
        }
    }
    const ClipPlanes planes = clipPlanes(c);
    const std::vector<CoprocessorVertex> original = v;
    v = clipPolygon(planes, std::move(v));
    if (v.size() < 3)
        return;
    std::vector<Window> w;
    w.reserve(v.size());
    double area = 0;
    for (const CoprocessorVertex& q : v)
        w.push_back(project(c, q));
    for (size_t i = 0; i < w.size(); ++i) {
        const Window& p = w[i];
        const Window& q = w[(i + 1) % w.size()];
        area += p.x * q.y - q.x * p.y;
    }
    const bool ccwFront = c.regs[creg::Primitive] >> 8 & 1;
    const bool front = (area > 0) == ccwFront;
    if (c.regs[creg::Primitive] >> 9 & 1) {
        const uint32_t culled = bitsOf(c, creg::Primitive, 10, 3);
        if (culled == 2 || (culled == 0 && front) || (culled == 1 && !front))
            return;
    }
    if (renderMode(c) == 1)
        return selectHit(c, w);
    const bool back = !front && lighting(c) && twoSided(c);
    const uint32_t mode = bitsOf(c, creg::Primitive, front ? 4 : 6, 3);
    if (renderMode(c) == 2) {
        // Polygons go back as triangles; outlines and points as their own tokens.
        for (size_t i = 0; i < v.size(); ++i) {
            const size_t j = (i + 1) % v.size();
            if (mode == 0 && v[i].edge) {
                coprocessorFeedbackToken(c, 0x0701);
                feedback(c, w[i], v[i], back);
            } else if (mode == 1 && v[i].edge) {
                coprocessorFeedbackToken(c, 0x0707);
                feedback(c, w[i], v[i], back);
                feedback(c, w[j], v[j], back);
            } else if (mode >= 2 && i >= 2) {
                coprocessorFeedbackToken(c, 0x0703);
                feedback(c, w[0], v[0], back);
                feedback(c, w[i - 1], v[i - 1], back);
                feedback(c, w[i], v[i], back);
            }
        }
        return;
    }
    const double offset = polygonOffset(c, mode > 2 ? 2 : mode, w);
    if (mode == 0) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].edge)
                drawPoint(c, w[i], v[i], offset, back);
    } else if (mode == 1) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].edge)
                continue;
            const size_t j = (i + 1) % v.size();
            c.lineStippleCounter = 0;
            drawLine(c, boardVertex(c, w[i], v[i], back, offset),
                     boardVertex(c, w[j], v[j], back, offset));
        }
    } else if (original.size() > 3) {
        // A filled polygon is a fan of triangles from its first vertex, each clipped on its own,
        // so that its colours blend across the triangles the vertices give.
        for (size_t k = 2; k < original.size(); ++k) {
            std::vector<CoprocessorVertex> t =
                clipPolygon(planes, {original[0], original[k - 1], original[k]});
            for (size_t i = 2; i < t.size(); ++i)
                fillTriangle(c, boardVertex(c, project(c, t[0]), t[0], back, offset),
                             boardVertex(c, project(c, t[i - 1]), t[i - 1], back, offset),
                             boardVertex(c, project(c, t[i]), t[i], back, offset));
        }
    } else {
        const BoardVertex a = boardVertex(c, w[0], v[0], back, offset);
        for (size_t i = 2; i < v.size(); ++i)
            fillTriangle(c, a, boardVertex(c, w[i - 1], v[i - 1], back, offset),
                         boardVertex(c, w[i], v[i], back, offset));
    }
}

// Strips, fans and quad strips draw every edge of their pieces in line mode.
CoprocessorVertex boundary(CoprocessorVertex v)
{
    v.edge = true;
    return v;
}

}  // namespace

float coprocessorFloat(const BoardContext& c, uint32_t reg)
{
    return std::bit_cast<float>(c.regs[reg]);
}

CoprocessorVertex coprocessorProcess(const BoardContext& c, const double object[4])
{
    const CoprocessorState& s = c.coprocessor;
    const uint32_t control = c.regs[creg::Transform];
    CoprocessorVertex v{};
    // Without the eye-coordinate bit the modelview was not sent: object coordinates stand in.
    if (control & 1)
        multiply(c, creg::Modelview, object, v.eye);
    else
        std::copy(object, object + 4, v.eye);
    multiply(c, creg::Composite, object, v.clip);
    double normal[3] = {s.normal[0], s.normal[1], s.normal[2]};
    if (control & 4) {
        for (int i = 0; i < 3; ++i) {
            normal[i] = 0;
            for (int j = 0; j < 3; ++j)
                normal[i] += coprocessorFloat(c, creg::NormalMatrix + 3 * j + i) * s.normal[j];
        }
    }
    if (c.regs[creg::Normalize] & 1)
        normalise(normal);
    if (lighting(c)) {
        light(c, v.eye, normal, material(c, creg::FrontMaterial), v.front);
        if (twoSided(c)) {
            const double reversed[3] = {-normal[0], -normal[1], -normal[2]};
            light(c, v.eye, reversed, material(c, creg::BackMaterial), v.back);
        } else {
            std::copy(v.front, v.front + 4, v.back);
        }
    } else {
        for (int k = 0; k < 4; ++k)
            v.front[k] = v.back[k] = std::clamp(s.colour[k], 0.0, 1.0);
    }
    texture(c, object, v.eye, normal, v.tex);
    v.edge = s.edge;
    return v;
}

void coprocessorBegin(BoardContext& c, uint32_t word)
{
    CoprocessorState& s = c.coprocessor;
    s.inside = true;
    s.beginWord = word;
    s.mode = std::min<uint32_t>((word >> 28) - 1, 9);  // the rectangle's 10 is a polygon too
    if ((word >> 28) == 0)
        s.mode = 0;
    s.count = 0;
    s.polygon.clear();
    c.lineStippleCounter = 0;
    boardLogPrimitive(c, creg::Begin, word, nullptr);
}

void coprocessorVertex(BoardContext& c, const CoprocessorVertex& v)
{
    CoprocessorState& s = c.coprocessor;
    if (!s.inside)
        return;
    const uint32_t n = ++s.count;
    const auto& r = s.recent;  // r[3] is the vertex before this one
    switch (s.mode) {
    case 0:
        outputPoint(c, v);
        break;
    case 1:
        if (n % 2 == 0) {
            c.lineStippleCounter = 0;
            outputLine(c, r[3], v, true);
        }
        break;
    case 2:
    case 3:
        if (n == 1)
            s.first = v;
        else
            outputLine(c, r[3], v, n == 2);
        break;
    case 4:
        if (n % 3 == 0)
            outputPolygon(c, {r[2], r[3], v}, 2);
        break;
    case 5:
        if (n >= 3) {
            if (n % 2)
                outputPolygon(c, {boundary(r[2]), boundary(r[3]), boundary(v)}, 2);
            else
                outputPolygon(c, {boundary(r[3]), boundary(r[2]), boundary(v)}, 2);
        }
        break;
    case 6:
        if (n == 1)
            s.first = v;
        else if (n >= 3)
            outputPolygon(c, {boundary(s.first), boundary(r[3]), boundary(v)}, 2);
        break;
    case 7:
        if (n % 4 == 0)
            outputPolygon(c, {r[1], r[2], r[3], v}, 3);
        break;
    case 8:
        if (n >= 4 && n % 2 == 0)
            outputPolygon(c, {boundary(r[1]), boundary(r[2]), boundary(v), boundary(r[3])}, 2);
        break;
    default:
        s.polygon.push_back(v);
        break;
    }
    s.recent = {r[1], r[2], r[3], v};
}

void coprocessorEnd(BoardContext& c)
{
    CoprocessorState& s = c.coprocessor;
    if (!s.inside)
        return;
    s.inside = false;
    if (s.mode == 2 && s.count >= 2)
        outputLine(c, s.recent[3], s.first, false);
    if (s.mode == 9 && s.polygon.size() >= 3)
        outputPolygon(c, std::move(s.polygon), 0);
    s.polygon.clear();
}

void coprocessorRasterPosition(BoardContext& c, const double object[4])
{
    CoprocessorState& s = c.coprocessor;
    const CoprocessorVertex v = coprocessorProcess(c, object);
    if (!inside(clipPlanes(c), v)) {
        s.rasterValid = false;
        return;
    }
    const Window w = project(c, v);
    s.rasterValid = true;
    s.raster[0] = w.x;
    s.raster[1] = w.y;
    s.raster[2] = std::clamp(w.z, 0.0, 1.0);
    s.raster[3] = v.clip[3];
    s.rasterDistance = eyeDistance(v.eye);
    std::copy(v.tex, v.tex + 4, s.rasterTex);
    std::copy(v.front, v.front + 4, s.rasterColour);
    s.rasterIndex = v.front[0] * 255.0;
    // A valid raster position is a hit in selection.
    if (renderMode(c) == 1)
        coprocessorSelectHit(c, s.raster[2], s.raster[2]);
}
