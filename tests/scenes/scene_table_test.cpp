// One table of small scenes, each drawn on every board, on Windows NT and on Windows 95/98, by
// immediate calls, by vertex arrays and from a display list. The pixels looked at lie inside the
// primitives, away from their edges, and the colour each should have is worked out here from the
// GL rules: colour interpolation, the provoking vertex, the depth and stencil tests, the blend
// equation, the fog formulas, the lighting equation, clipping, perspective-correct texel
// addresses and the bitmap and pixel-rectangle rules. Where a chip type differs by its nature (one
// stencil bit on the value chips), the scene's expectation says so for that chip.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "kit/kit.h"

namespace {

constexpr int side = 64;  // the window is side x side pixels

// ---- The machine a scene runs on -------------------------------------------------------------

// The Windows and the pixel format: 8 bits a channel with alpha, 24 depth and 8 stencil bits, or
// 16-bit colour (5-6-5, no alpha) with 16 depth bits and no stencil.
struct Setting {
    SimPlatform platform;
    bool sixteenBit;
};

struct Machine {
    int chipType;
    bool coprocessor;
    bool setupEngine;
    SimPlatform platform;
    bool sixteenBit;
};

Machine machineOf(const std::string& board, const Setting& setting)
{
    const BoardSpec* spec = boardFind(board);
    if (spec == nullptr)
        return {0, false, false, setting.platform, setting.sixteenBit};
    constexpr uint32_t setupEngineFlag = 0x08, coprocessorFlag = 0x20;
    return {spec->chipType, (spec->flags & coprocessorFlag) != 0,
            (spec->flags & setupEngineFlag) != 0, setting.platform, setting.sixteenBit};
}

PixelFormatSpec pixelFormatOf(const Setting& setting)
{
    if (setting.sixteenBit)
        return {.color = ColorForm::Rgb565, .depthBits = 16, .stencilBits = 0};
    return {};
}

// Bits of red, green, blue and alpha in the colour buffer.
std::array<int, 4> channelBits(const Machine& m)
{
    if (m.sixteenBit)
        return {5, 6, 5, 0};
    return {8, 8, 8, 8};
}

// The host computes the triangle set-up on the older chip types without the set-up engine and
// without the coprocessor. Its start values are those where the long edge crosses the scanline
// centre, and the first pixel beside the edge takes them: a pixel may show its neighbour's value.
bool hostSetup(const Machine& m)
{
    const bool ownSetup = m.chipType == 7 || m.chipType >= 10;
    return !ownSetup && !m.setupEngine && !m.coprocessor;
}

// The value chips keep depth and stencil in a 16-bit word: a format that asks for stencil gets
// 15 depth bits and a single stencil bit.
int stencilBitsOf(const Machine& m)
{
    if (m.sixteenBit)
        return 0;
    return m.chipType == 4 || m.chipType == 7 ? 1 : 8;
}

// ---- Geometry, and the three ways of handing it over -----------------------------------------

struct Vertex {
    float x, y, z;
    Rgba color = white;
    float nx = 0, ny = 0, nz = 1;
    float s = 0, t = 0;
};

enum Attribute : unsigned { Color = 1, Normal = 2, TexCoord = 4 };

enum class Road { Immediate, Arrays, List, ListOfArrays };

const char* roadName(Road road)
{
    switch (road) {
    case Road::Immediate:
        return "immediate calls";
    case Road::Arrays:
        return "vertex arrays";
    case Road::List:
        return "display list";
    case Road::ListOfArrays:
        return "display list of array draws";
    }
    return "?";
}

// Hands one primitive over by the road. The list roads compile the same immediate calls or array
// draws, so the whole draw of a scene (its state changes between primitives too) lands in one
// list.
class Painter {
public:
    explicit Painter(Road road) : road_(road) {}

    void draw(GLenum mode, unsigned attributes, const std::vector<Vertex>& vertices) const
    {
        if (road_ == Road::Arrays) {
            drawArrays(mode, attributes, vertices);
            return;
        }
        glBegin(mode);
        for (const Vertex& v : vertices) {
            if (attributes & Color)
                glColor4f(v.color.r, v.color.g, v.color.b, v.color.a);
            if (attributes & Normal)
                glNormal3f(v.nx, v.ny, v.nz);
            if (attributes & TexCoord)
                glTexCoord2f(v.s, v.t);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }

    // An axis-aligned quad over [x0, x1] x [y0, y1] at one depth and colour.
    void rect(float x0, float y0, float x1, float y1, float z, const Rgba& c) const
    {
        draw(GL_QUADS, Color, {{x0, y0, z, c}, {x1, y0, z, c}, {x1, y1, z, c}, {x0, y1, z, c}});
    }

private:
    static void drawArrays(GLenum mode, unsigned attributes, const std::vector<Vertex>& vertices)
    {
        std::vector<float> position, color, normal, texCoord;
        for (const Vertex& v : vertices) {
            position.insert(position.end(), {v.x, v.y, v.z});
            color.insert(color.end(), {v.color.r, v.color.g, v.color.b, v.color.a});
            normal.insert(normal.end(), {v.nx, v.ny, v.nz});
            texCoord.insert(texCoord.end(), {v.s, v.t});
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, position.data());
        const auto use = [&](unsigned bit, GLenum array) {
            if (attributes & bit)
                glEnableClientState(array);
            else
                glDisableClientState(array);
        };
        use(Color, GL_COLOR_ARRAY);
        use(Normal, GL_NORMAL_ARRAY);
        use(TexCoord, GL_TEXTURE_COORD_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, color.data());
        glNormalPointer(GL_FLOAT, 0, normal.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoord.data());
        glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    Road road_;
};

// ---- What a scene should show ----------------------------------------------------------------

struct Probe {
    int x, y;
    Rgba want;
};

// The colour the window is cleared to before each road; every channel is a whole 8-bit step.
constexpr Rgba background{0.2f, 0.4f, 0.6f, 1.0f};

// The centre of pixel (x, y) in window coordinates.
double centre(int i) { return i + 0.5; }

Rgba lerp(const Rgba& a, const Rgba& b, double t)
{
    const auto mix = [t](float p, float q) { return static_cast<float>(p + (q - p) * t); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// What a scene should show on a machine: the pixels, or why the pixels cannot be told there and
// what is checked in their place.
struct Expected {
    std::vector<Probe> probes;
    const char* unchecked = nullptr;
    void (*instead)() = nullptr;
};

struct Scene {
    const char* name;
    // Steps of 1/255 per channel that a pixel may be off, and why.
    int tolerance;
    const char* why;
    // Steps more on the host set-up boards, and why.
    int hostSlack;
    const char* hostWhy;
    bool hasVertices;  // an image scene has no vertex-array form
    void (*state)(const Machine&);
    void (*draw)(const Painter&);
    Expected (*expect)(const Machine&);
};

// Window coordinates as object coordinates: x and y in pixels, z in [-1, 1] with +1 nearest
// (window depth (1 - z) / 2), eye z equal to object z.
void pixelSpace()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, side, 0, side, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// ---- Smooth triangles: the colour is affine in x and y over the window, so the two triangles
// of the window carry the same plane and every interior pixel shows it at its centre.

Rgba smoothPlane(double x, double y)
{
    return {static_cast<float>(x / side), static_cast<float>(y / side),
            static_cast<float>(1 - x / side), static_cast<float>((x + y) / (2 * side))};
}

Vertex smoothVertex(float x, float y) { return {x, y, 0, smoothPlane(x, y)}; }

void smoothTrianglesDraw(const Painter& p)
{
    p.draw(GL_TRIANGLES, Color,
           {smoothVertex(0, 0), smoothVertex(64, 0), smoothVertex(64, 64), smoothVertex(0, 0),
            smoothVertex(64, 64), smoothVertex(0, 64)});
}

Expected smoothTrianglesExpect(const Machine&)
{
    std::vector<Probe> probes;
    for (int y = 3; y < side - 3; y += 6)
        for (int x = 3; x < side - 3; x += 6)
            if (std::abs(x - y) >= 3)  // off the shared diagonal
                probes.push_back({x, y, smoothPlane(centre(x), centre(y))});
    return {probes};
}

// ---- Flat shading: a strip's triangle takes the colour of its last vertex, a polygon that of
// its first.

constexpr Rgba yellow{1, 1, 0};
constexpr Rgba magenta{1, 0, 1};
constexpr Rgba cyan{0, 1, 1};

void flatState(const Machine&) { glShadeModel(GL_FLAT); }

void flatDraw(const Painter& p)
{
    // The strip's two triangles meet on the line from (0, 64) to (32, 0).
    p.draw(GL_TRIANGLE_STRIP, Color,
           {{0, 0, 0, red}, {0, 64, 0, green}, {32, 0, 0, blue}, {32, 64, 0, magenta}});
    p.draw(GL_POLYGON, Color,
           {{32, 0, 0, yellow}, {64, 0, 0, red}, {64, 64, 0, green}, {32, 64, 0, blue}});
}

Expected flatExpect(const Machine&)
{
    return {{{4, 8, blue},
             {10, 20, blue},
             {28, 56, magenta},
             {20, 40, magenta},
             {40, 10, yellow},
             {60, 60, yellow},
             {48, 32, yellow}}};
}

// ---- Lines and points: a smooth line across row 10, a one-colour strip down column 40, points of
// sizes 1, 3 and 4.

constexpr Rgba lineStart{0.25f, 0.75f, 0.0f};
constexpr Rgba lineEnd{0.75f, 0.25f, 1.0f};

void linesPointsDraw(const Painter& p)
{
    p.draw(GL_LINES, Color, {{4, 10.5f, 0, lineStart}, {60, 10.5f, 0, lineEnd}});
    p.draw(GL_LINE_STRIP, Color,
           {{40.5f, 20, 0, green}, {40.5f, 40, 0, green}, {40.5f, 62, 0, green}});
    p.draw(GL_POINTS, Color, {{10.5f, 30.5f, 0, red}});
    glPointSize(3);
    p.draw(GL_POINTS, Color, {{20.5f, 50.5f, 0, yellow}});
    glPointSize(4);
    p.draw(GL_POINTS, Color, {{56, 32, 0, magenta}});
    glPointSize(1);
}

Expected linesPointsExpect(const Machine&)
{
    std::vector<Probe> probes;
    // The smooth line: the colour at a pixel's centre along the segment.
    for (int x = 8; x <= 56; x += 4)
        probes.push_back({x, 10, lerp(lineStart, lineEnd, (centre(x) - 4) / 56)});
    probes.push_back({30, 12, background});
    probes.push_back({30, 8, background});
    for (int y = 22; y <= 60; y += 6)
        probes.push_back({40, y, green});
    probes.push_back({42, 30, background});
    probes.push_back({38, 50, background});
    // Size 1 covers its one pixel; size 3 the pixels 19..21 around centre 20; size 4 at (56, 32)
    // the pixels 54..57.
    probes.push_back({10, 30, red});
    probes.push_back({12, 30, background});
    probes.push_back({10, 32, background});
    for (int d = -1; d <= 1; ++d) {
        probes.push_back({20 + d, 50, yellow});
        probes.push_back({20, 50 + d, yellow});
    }
    probes.push_back({23, 50, background});
    probes.push_back({20, 47, background});
    for (int d = -2; d <= 1; ++d) {
        probes.push_back({56 + d, 32, magenta});
        probes.push_back({56, 32 + d, magenta});
    }
    probes.push_back({52, 32, background});
    probes.push_back({59, 32, background});
    probes.push_back({56, 29, background});
    probes.push_back({56, 35, background});
    return {probes};
}

// ---- Depth: a red plane at depth 0.5, a green one sloping from 0.25 on the left to 0.75 on the
// right, a blue far one that loses everywhere, and in the top band a yellow near quad drawn with
// the depth mask off, which a cyan quad behind it but in front of the rest then covers.

void depthState(const Machine&)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

void depthDraw(const Painter& p)
{
    p.rect(0, 0, 64, 64, 0, red);
    p.draw(
        GL_QUADS, Color,
        {{0, 0, 0.5f, green}, {64, 0, -0.5f, green}, {64, 64, -0.5f, green}, {0, 64, 0.5f, green}});
    p.rect(0, 0, 64, 64, -0.9f, blue);
    glDepthMask(GL_FALSE);
    p.rect(0, 48, 64, 64, 0.8f, yellow);
    glDepthMask(GL_TRUE);
    p.rect(0, 48, 64, 64, 0.6f, cyan);
}

Expected depthExpect(const Machine&)
{
    return {{{4, 4, green},
             {24, 20, green},
             {40, 20, red},
             {60, 40, red},
             {8, 56, cyan},
             {56, 60, cyan}}};
}

// ---- Stencil: the left half is marked 1, the bottom half is then incremented, so the quarters
// hold 2 (bottom left), 1 (top left, bottom right) and 0 (top right); then red passes where the
// stencil is 1, green where it is 2 and blue where it is 0. With one stencil bit the increment
// saturates at 1 and a reference of 2 is clamped to 1, so green covers all three marked quarters.

void stencilState(const Machine&)
{
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
}

void stencilDraw(const Painter& p)
{
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    p.rect(0, 0, 32, 64, 0, white);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    p.rect(0, 0, 64, 32, 0, white);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    p.rect(0, 0, 64, 64, 0, red);
    glStencilFunc(GL_EQUAL, 2, 0xFF);
    p.rect(0, 0, 64, 64, 0, green);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    p.rect(0, 0, 64, 64, 0, blue);
}

Expected stencilExpect(const Machine& m)
{
    // Without a stencil buffer the test passes everywhere, so the last quad covers the window.
    if (stencilBitsOf(m) == 0)
        return {{{12, 12, blue}, {12, 52, blue}, {52, 12, blue}, {52, 52, blue}, {32, 32, blue}}};
    const bool oneBit = stencilBitsOf(m) == 1;
    const Rgba once = oneBit ? green : red;
    return {{{12, 12, green},
             {20, 24, green},
             {12, 52, once},
             {24, 40, once},
             {52, 12, once},
             {40, 24, once},
             {52, 52, blue},
             {40, 40, blue}}};
}

// ---- Blending: source alpha over the background on the left, additive on the right, the
// background times the source colour in the top band.

constexpr Rgba translucentRed{1, 0, 0, 0.25f};
constexpr Rgba addend{0.2f, 0.2f, 0.2f, 0.0f};
constexpr Rgba filter{0.5f, 1.0f, 0.0f, 0.5f};

void blendState(const Machine&) { glEnable(GL_BLEND); }

void blendDraw(const Painter& p)
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    p.rect(0, 0, 32, 48, 0, translucentRed);
    glBlendFunc(GL_ONE, GL_ONE);
    p.rect(32, 0, 64, 48, 0, addend);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    p.rect(0, 48, 64, 64, 0, filter);
}

Expected blendExpect(const Machine&)
{
    const auto over = [](float s, float d, float a) { return s * a + d * (1 - a); };
    const float a = translucentRed.a;
    const Rgba left{over(1, background.r, a), over(0, background.g, a), over(0, background.b, a),
                    over(a, background.a, a)};
    const Rgba right{background.r + addend.r, background.g + addend.g, background.b + addend.b,
                     std::fmin(1.0f, background.a + addend.a)};
    const Rgba top{background.r * filter.r, background.g * filter.g, background.b * filter.b,
                   background.a * filter.a};
    return {{{8, 8, left},
             {24, 40, left},
             {40, 8, right},
             {60, 40, right},
             {8, 56, top},
             {56, 60, top}}};
}

// ---- Fog: in the bottom half linear fog from 0 to 1 over a quad whose eye distance runs from
// 0.1 on the left to 0.9 on the right; in the top half exponential fog of density 1 and its
// square of density 2 on quads at distance 0.5. The factor mixes the colour with the fog colour;
// alpha keeps the fragment's.

constexpr Rgba fogColor{0.0f, 0.0f, 1.0f, 0.0f};
constexpr Rgba fogged{1.0f, 0.5f, 0.0f, 1.0f};

double distanceAt(double x) { return 0.1 + 0.8 * x / side; }

void fogState(const Machine&)
{
    glEnable(GL_FOG);
    const float colour[4] = {fogColor.r, fogColor.g, fogColor.b, fogColor.a};
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1.0f);
    glFogf(GL_FOG_DENSITY, 1.0f);
}

void fogDraw(const Painter& p)
{
    glFogi(GL_FOG_MODE, GL_LINEAR);
    const float left = -static_cast<float>(distanceAt(0));
    const float right = -static_cast<float>(distanceAt(side));
    p.draw(GL_QUADS, Color,
           {{0, 0, left, fogged},
            {64, 0, right, fogged},
            {64, 32, right, fogged},
            {0, 32, left, fogged}});
    glFogi(GL_FOG_MODE, GL_EXP);
    p.rect(0, 32, 32, 64, -0.5f, fogged);
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogf(GL_FOG_DENSITY, 2.0f);
    p.rect(32, 32, 64, 64, -0.5f, fogged);
    glFogf(GL_FOG_DENSITY, 1.0f);
}

Rgba fog(double f)
{
    Rgba c = lerp(fogColor, fogged, f);
    c.a = fogged.a;
    return c;
}

Expected fogExpect(const Machine&)
{
    std::vector<Probe> probes;
    for (int x = 4; x < side - 3; x += 8)
        probes.push_back({x, 16, fog(1 - distanceAt(centre(x)))});
    probes.push_back({12, 48, fog(std::exp(-0.5))});
    probes.push_back({24, 56, fog(std::exp(-0.5))});
    probes.push_back({44, 48, fog(std::exp(-1.0))});  // (2 x 0.5) squared
    probes.push_back({56, 56, fog(std::exp(-1.0))});
    return {probes};
}

// ---- Lighting: one directional light from (0, 0.6, 0.8), white, with the default global ambient
// (0.2) on the default material ambient (0.2); diffuse (0.8, 0.6, 0.4). Left band: normal +z, so
// N.L = 0.8. Middle band: the normal points at the light, N.L = 1. Right band: normal +z with a
// specular material (0.5, shininess 10) and the infinite viewer, so N.H = 1.8 / sqrt(3.6).

constexpr float materialDiffuse[4] = {0.8f, 0.6f, 0.4f, 1.0f};

void lightingState(const Machine&)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float direction[4] = {0.0f, 0.6f, 0.8f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, materialDiffuse);
}

void lightingDraw(const Painter& p)
{
    const auto band = [&](float x0, float x1, float nx, float ny, float nz) {
        p.draw(GL_QUADS, Normal,
               {{x0, 0, 0, white, nx, ny, nz},
                {x1, 0, 0, white, nx, ny, nz},
                {x1, 64, 0, white, nx, ny, nz},
                {x0, 64, 0, white, nx, ny, nz}});
    };
    band(0, 20, 0, 0, 1);
    band(20, 42, 0, 0.6f, 0.8f);
    const float specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float none[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10.0f);
    band(42, 64, 0, 0, 1);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
}

Expected lightingExpect(const Machine&)
{
    const double ambient = 0.2 * 0.2;
    const auto lit = [&](double nDotL, double specular) {
        const auto c = [&](float d) { return static_cast<float>(ambient + d * nDotL + specular); };
        return Rgba{c(materialDiffuse[0]), c(materialDiffuse[1]), c(materialDiffuse[2]),
                    materialDiffuse[3]};
    };
    const Rgba left = lit(0.8, 0);
    const Rgba middle = lit(1.0, 0);
    const Rgba right = lit(0.8, 0.5 * std::pow(1.8 / std::sqrt(3.6), 10.0));
    return {{{6, 8, left},
             {14, 50, left},
             {26, 10, middle},
             {36, 56, middle},
             {48, 20, right},
             {58, 44, right}}};
}

// ---- Clipping: a smooth triangle reaching far past the window's left and bottom edges (its
// colour plane still gives every pixel inside), a yellow triangle sloping through the near plane
// so that only its part right of x = 128 / 3.5 remains, and a user clip plane that keeps y <= 56.

Rgba clipPlaneColour(double x, double y)
{
    return {static_cast<float>((x + 64) / 192), static_cast<float>((y + 64) / 192), 0.5f};
}

Vertex clipVertex(float x, float y) { return {x, y, 0, clipPlaneColour(x, y)}; }

// z = 3 - 3.5 x / 64: in front of the near plane (z > 1) left of x = 36.57.
float nearSlope(float x) { return 3.0f - 3.5f * x / 64.0f; }

void clippingDraw(const Painter& p)
{
    p.draw(GL_TRIANGLES, Color, {clipVertex(-64, -64), clipVertex(128, -64), clipVertex(-64, 128)});
    const double plane[4] = {0, -1, 0, 56};
    glClipPlane(GL_CLIP_PLANE0, plane);
    glEnable(GL_CLIP_PLANE0);
    p.draw(GL_TRIANGLES, Color,
           {{64, 0, nearSlope(64), yellow},
            {64, 64, nearSlope(64), yellow},
            {0, 64, nearSlope(0), yellow}});
    glDisable(GL_CLIP_PLANE0);
}

Expected clippingExpect(const Machine&)
{
    std::vector<Probe> probes;
    for (int y = 2; y < side; y += 7)
        for (int x = 2; x < side; x += 7)
            if (x + y <= 58)
                probes.push_back({x, y, clipPlaneColour(centre(x), centre(y))});
    for (const auto& [x, y] : {std::pair{44, 40}, {60, 20}, {50, 52}, {60, 54}})
        probes.push_back({x, y, yellow});
    for (const auto& [x, y] : {std::pair{20, 60}, {30, 50}, {44, 60}, {60, 62}})
        probes.push_back({x, y, background});
    return {probes};
}

// ---- A perspective texture: an 8 x 8 texture of whole-valued colours on the quad from
// (-1, -1, -1) to (1, 1, -3) under the frustum (-1, 1, -1, 1, 1, 10), sampled nearest. The texel
// at a pixel is where the pixel's ray meets the quad's plane z = -2 - y.

constexpr int texels = 8;

Rgba texelColour(int i, int j)
{
    return {static_cast<float>(i & 1), static_cast<float>(j & 1),
            static_cast<float>(((i >> 1) + (j >> 1)) & 1)};
}

void textureState(const Machine&)
{
    unsigned char image[texels * texels * 3];
    for (int j = 0; j < texels; ++j)
        for (int i = 0; i < texels; ++i) {
            const Rgba c = texelColour(i, j);
            unsigned char* t = image + (j * texels + i) * 3;
            t[0] = static_cast<unsigned char>(c.r * 255);
            t[1] = static_cast<unsigned char>(c.g * 255);
            t[2] = static_cast<unsigned char>(c.b * 255);
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, texels, texels, 0, GL_RGB, GL_UNSIGNED_BYTE, image);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
}

void textureDraw(const Painter& p)
{
    p.draw(GL_QUADS, Color | TexCoord,
           {{-1, -1, -1, white, 0, 0, 1, 0, 0},
            {1, -1, -1, white, 0, 0, 1, 1, 0},
            {1, 1, -3, white, 0, 0, 1, 1, 1},
            {-1, 1, -3, white, 0, 0, 1, 0, 1}});
}

// The texture coordinates at a window point, or false when the point is off the quad.
bool texCoordAt(double wx, double wy, double& s, double& t)
{
    const double xn = wx / 32 - 1, yn = wy / 32 - 1;
    const double z = -2 / (1 - yn);
    const double x = xn * -z, y = -2 - z;
    s = (x + 1) / 2;
    t = (y + 1) / 2;
    return s > 0 && s < 1 && t > 0 && t < 1;
}

// Chip type 1 has no texture registers: the kernel driver finishes each textured triangle from a
// block of edge and texture values, told the texture by its handle alone. Without the coprocessor
// each textured triangle must have reached the kernel as a block.
void texturedTrianglesReachedTheKernel()
{
    int blocks = 0;
    for (const BoardPrimitive& p : drawn())
        blocks += p.tag == BoardKernelBlockTag;
    EXPECT_GE(blocks, 2) << "the two triangles of the quad as kernel blocks";
}

Expected textureExpect(const Machine& m)
{
    // A pixel is looked at when the texel at its centre also lies under the whole square one
    // pixel around it: no texel edge and no quad edge comes near.
    std::vector<Probe> probes;
    for (int y = 1; y < side - 1; y += 2)
        for (int x = 1; x < side - 1; x += 2) {
            int texel = -1;
            bool clear = true;
            for (const auto& [dx, dy] :
                 {std::pair{0.0, 0.0}, {-1.0, -1.0}, {1.0, -1.0}, {-1.0, 1.0}, {1.0, 1.0}}) {
                double s = 0, t = 0;
                if (!texCoordAt(centre(x) + dx, centre(y) + dy, s, t)) {
                    clear = false;
                    break;
                }
                const int here =
                    static_cast<int>(s * texels) + texels * static_cast<int>(t * texels);
                if (texel >= 0 && here != texel)
                    clear = false;
                texel = here;
            }
            if (clear)
                probes.push_back({x, y, texelColour(texel % texels, texel / texels)});
        }
    if (m.chipType == 1 && !m.coprocessor)
        return {probes, nullptr, texturedTrianglesReachedTheKernel};
    return {probes};
}

// ---- A bitmap: 12 x 6 bits, two copies placed by the raster position and the bitmap's move,
// in the raster colour that the current colour had at glRasterPos.

constexpr int bitmapWidth = 12, bitmapHeight = 6;
// Rows bottom first, most significant bit leftmost; the last four bits of each row are padding.
constexpr unsigned char bitmapRows[bitmapHeight][2] = {{0xF0, 0x30}, {0x81, 0x10}, {0x42, 0x20},
                                                       {0x24, 0x40}, {0x18, 0x80}, {0xFF, 0xF0}};

bool bitSet(int i, int j) { return bitmapRows[j][i / 8] >> (7 - i % 8) & 1; }

void bitmapState(const Machine&) { glPixelStorei(GL_UNPACK_ALIGNMENT, 1); }

void bitmapDraw(const Painter&)
{
    glColor3f(1, 1, 0);
    glRasterPos2i(8, 8);
    glColor3f(0, 1, 0);  // the raster colour stays yellow
    glBitmap(bitmapWidth, bitmapHeight, 0, 0, 20, 30, &bitmapRows[0][0]);
    glBitmap(bitmapWidth, bitmapHeight, 2, 1, 0, 0, &bitmapRows[0][0]);
}

Expected bitmapExpect(const Machine&)
{
    std::vector<Probe> probes;
    // The first copy at (8, 8); the second at (8 + 20 - 2, 8 + 30 - 1), its origin moved back.
    for (const auto& [x0, y0] : {std::pair{8, 8}, {26, 37}})
        for (int j = 0; j < bitmapHeight; ++j)
            for (int i = 0; i < bitmapWidth; ++i)
                probes.push_back({x0 + i, y0 + j, bitSet(i, j) ? yellow : background});
    return {probes};
}

// ---- Pixel rectangles: a 5 x 4 RGBA image at (30, 20), and a 3 x 3 RGB image with rows packed
// to single bytes drawn twice as large at (40, 40).

Rgba rgbaImagePixel(int i, int j) { return {i * 0.2f, j * 0.25f, 0.8f, i % 2 ? 1.0f : 0.6f}; }

Rgba rgbImagePixel(int i, int j)
{
    return {j * 0.5f, 1.0f - i * 0.5f, (i + j) % 2 ? 1.0f : 0.0f, 1.0f};
}

unsigned char byteOf(float v) { return static_cast<unsigned char>(std::lround(v * 255)); }

void pixelsState(const Machine&) { glPixelStorei(GL_UNPACK_ALIGNMENT, 1); }

void pixelsDraw(const Painter&)
{
    unsigned char rgba[4][5][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i) {
            const Rgba c = rgbaImagePixel(i, j);
            rgba[j][i][0] = byteOf(c.r);
            rgba[j][i][1] = byteOf(c.g);
            rgba[j][i][2] = byteOf(c.b);
            rgba[j][i][3] = byteOf(c.a);
        }
    unsigned char rgb[3][3][3];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rgba c = rgbImagePixel(i, j);
            rgb[j][i][0] = byteOf(c.r);
            rgb[j][i][1] = byteOf(c.g);
            rgb[j][i][2] = byteOf(c.b);
        }
    glRasterPos2i(30, 20);
    glDrawPixels(5, 4, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glRasterPos2i(40, 40);
    glPixelZoom(2, 2);
    glDrawPixels(3, 3, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glPixelZoom(1, 1);
}

Expected pixelsExpect(const Machine&)
{
    std::vector<Probe> probes;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i)
            probes.push_back({30 + i, 20 + j, rgbaImagePixel(i, j)});
    probes.push_back({35, 20, background});
    probes.push_back({30, 24, background});
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            probes.push_back({40 + i, 40 + j, rgbImagePixel(i / 2, j / 2)});
    probes.push_back({46, 40, background});
    probes.push_back({40, 46, background});
    return {probes};
}

void noState(const Machine&) {}

// The tolerances: the 8-bit framebuffer takes one step for rounding, fixed-point gradients one
// more over a span. On the host set-up boards a value may be one pixel of its gradient off.
constexpr const char* startAtEdge = "the first pixel beside the long edge takes the edge's value";
const Scene scenes[] = {
    {"SmoothTriangles", 2, "colour gradients in fixed point, and 8-bit rounding", 4, startAtEdge,
     true, noState, smoothTrianglesDraw, smoothTrianglesExpect},
    {"FlatStripAndPolygon", 1, "one constant colour, 8-bit rounding", 0, "", true, flatState,
     flatDraw, flatExpect},
    {"LinesAndPoints", 2, "fixed-point colour steps along the line, and rounding", 1,
     "the host line takes the start colour at its first pixel, half a pixel of 4.6 steps", true,
     noState, linesPointsDraw, linesPointsExpect},
    {"Depth", 1, "constant colours; the pixels looked at are far from the planes' crossing", 0, "",
     true, depthState, depthDraw, depthExpect},
    {"Stencil", 1, "constant colours", 0, "", true, stencilState, stencilDraw, stencilExpect},
    {"Blending", 2, "each factor and colour held in 8 bits before the blend", 0, "", true,
     blendState, blendDraw, blendExpect},
    {"Fog", 3, "the fog factor held in 8 bits or fewer, interpolated per pixel", 3, startAtEdge,
     true, fogState, fogDraw, fogExpect},
    {"Lighting", 2, "single-precision lighting and a table for the specular power", 0, "", true,
     lightingState, lightingDraw, lightingExpect},
    {"Clipping", 2, "colour gradients in fixed point over clipped vertices", 1, startAtEdge, true,
     noState, clippingDraw, clippingExpect},
    // The pixels looked at have the same texel one pixel around them, which covers the start
    // value taken at the edge as well.
    {"PerspectiveTexture", 1, "whole-valued texels sampled nearest", 0, "", true, textureState,
     textureDraw, textureExpect},
    {"Bitmap", 0, "whole colours written as they stand", 0, "", false, bitmapState, bitmapDraw,
     bitmapExpect},
    {"PixelRectangles", 0, "whole bytes written as they stand", 0, "", false, pixelsState,
     pixelsDraw, pixelsExpect},
};

// ---- The table: every scene on a board and platform, each on a fresh machine, by each road ----

int steps(float want)
{
    return static_cast<int>(std::lround((want < 0 ? 0 : want > 1 ? 1 : want) * 255));
}

void drawAndCompare(const Scene& scene, const std::string& board, const Setting& setting)
{
    start({.board = board, .platform = setting.platform, .pixelFormat = pixelFormatOf(setting)});
    const Machine machine = machineOf(board, setting);
    const std::array<int, 4> bits = channelBits(machine);
    const Expected expected = scene.expect(machine);
    if (expected.unchecked == nullptr) {
        ASSERT_FALSE(expected.probes.empty());
    }
    const int tolerance = scene.tolerance + (hostSetup(machine) ? scene.hostSlack : 0);
    const char* why = hostSetup(machine) && scene.hostSlack > 0 ? scene.hostWhy : scene.why;

    pixelSpace();
    scene.state(machine);
    glClearColor(background.r, background.g, background.b, background.a);
    for (Road road : {Road::Immediate, Road::Arrays, Road::List, Road::ListOfArrays}) {
        if ((road == Road::Arrays || road == Road::ListOfArrays) && !scene.hasVertices)
            continue;
        SCOPED_TRACE(roadName(road));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (machine.sixteenBit && road == Road::Immediate) {
            // The buffer holds 5-6-5 colour: the clear colour rounded to those bits, which the
            // board reports shifted up into 8.
            const auto held = [&](float v, int c) {
                return static_cast<int>(std::lround(v * ((1 << bits[c]) - 1))) << (8 - bits[c]);
            };
            const BoardColor cleared = backBuffer().at(0, 0);
            EXPECT_EQ(cleared.r, held(background.r, 0));
            EXPECT_EQ(cleared.g, held(background.g, 1));
            EXPECT_EQ(cleared.b, held(background.b, 2));
        }
        boardClearPrimitives();
        if (road == Road::List || road == Road::ListOfArrays) {
            const GLuint list = glGenLists(1);
            glNewList(list, GL_COMPILE);
            scene.draw(Painter(road == Road::List ? Road::Immediate : Road::Arrays));
            glEndList();
            glCallList(list);
            glDeleteLists(list, 1);
        } else {
            scene.draw(Painter(road));
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        if (expected.instead)
            expected.instead();
        const Screen shown = backBuffer();
        int wrong = 0;
        for (const Probe& probe : expected.probes) {
            const BoardColor got = shown.at(probe.x, probe.y);
            const int want[4] = {steps(probe.want.r), steps(probe.want.g), steps(probe.want.b),
                                 steps(probe.want.a)};
            const int have[4] = {got.r, got.g, got.b, got.a};
            bool near = true;
            for (int c = 0; c < 4; ++c) {
                // A channel of fewer bits reads back as its 8-bit value, truncated or rounded to
                // one step of its own (8 in 8 for 5 bits); a buffer without alpha reads 1.
                const int want8 = bits[c] == 0 ? 255 : want[c];
                const int step = bits[c] == 0 || bits[c] == 8 ? 0 : (1 << (8 - bits[c])) - 1;
                near = near && std::abs(want8 - have[c]) <= tolerance + step;
            }
            if (!near && ++wrong <= 4)
                ADD_FAILURE() << scene.name << " on " << board << " by " << roadName(road)
                              << ": pixel (" << probe.x << ", " << probe.y << ") is rgba("
                              << have[0] << ", " << have[1] << ", " << have[2] << ", " << have[3]
                              << "), the rules give rgba(" << want[0] << ", " << want[1] << ", "
                              << want[2] << ", " << want[3] << ") within " << tolerance << " ("
                              << why << ")";
        }
        EXPECT_EQ(wrong, 0) << "of " << expected.probes.size() << " pixels looked at";
    }
    stop();
}

using Case = std::tuple<std::string, Setting>;

class SceneTable : public MachineTest, public testing::WithParamInterface<Case> {};

TEST_P(SceneTable, InteriorPixelsMatchTheRules)
{
    const auto& [board, setting] = GetParam();
    std::string unchecked;
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        drawAndCompare(scene, board, setting);
        if (const char* why = scene.expect(machineOf(board, setting)).unchecked)
            unchecked += std::string(unchecked.empty() ? "" : "; ") + scene.name + ": " + why;
    }
    if (!unchecked.empty())
        RecordProperty("unchecked", unchecked);
}

std::vector<std::string> allBoardNames()
{
    std::vector<std::string> names;
    for (const BoardSpec& b : boardList())
        names.emplace_back(b.name);
    return names;
}

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    const auto& [board, setting] = info.param;
    return testNameOf(board + (setting.platform == SimPlatform::Win95 ? "_Win95" : "_Nt") +
                      (setting.sixteenBit ? "16" : ""));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneTable,
                         testing::Combine(testing::ValuesIn(allBoardNames()),
                                          testing::Values(Setting{SimPlatform::Nt1381, false},
                                                          Setting{SimPlatform::Win95, false},
                                                          Setting{SimPlatform::Nt1381, true})),
                         caseName);

}  // namespace
