// The same scene drawn on a coprocessor board and on the host board of the same chip must look
// the same. The two roads share no arithmetic (the coprocessor transforms, lights, clips and
// assembles on the board; the host path does it in the driver and sends spans or slots), so
// edges may differ by a pixel: the comparison takes the interior pixels of the host picture,
// those whose neighbours all lie close to them, and allows each channel a small step.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "demo_scene.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<BoardColor> pixels;
    const BoardColor& at(int x, int y) const
    {
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
};

int channelDistance(const BoardColor& a, const BoardColor& b)
{
    const int d[4] = {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    int worst = 0;
    for (int v : d)
        worst = std::max(worst, std::abs(v));
    return worst;
}

// Runs the scene on a machine with the board and keeps the back buffer.
Picture drawOn(const std::string& board, void (*scene)(), int width, int height)
{
    start({.board = board, .width = width, .height = height});
    scene();
    finish();
    Picture p;
    p.width = width;
    p.height = height;
    const Screen s = backBuffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(s.at(x, y));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << board;
    stop();
    return p;
}

struct Comparison {
    int interior = 0;  // pixels compared
    int drawn = 0;     // of them, those not of the background (the top left pixel's colour)
    int over = 0;      // of them, those beyond the tolerance
    int worst = 0;
    std::string first;  // where the first of them lies
};

// A pixel is interior when each of its eight neighbours in the host picture lies within `edge`
// of it in every channel: no primitive's edge, clip edge or texel step runs through it.
Comparison compare(const Picture& host, const Picture& orbex, int edge, int tolerance)
{
    Comparison c;
    for (int y = 1; y + 1 < host.height; ++y)
        for (int x = 1; x + 1 < host.width; ++x) {
            bool interior = true;
            for (int dy = -1; dy <= 1 && interior; ++dy)
                for (int dx = -1; dx <= 1 && interior; ++dx)
                    interior = channelDistance(host.at(x, y), host.at(x + dx, y + dy)) <= edge;
            if (!interior)
                continue;
            ++c.interior;
            if (channelDistance(host.at(x, y), host.at(0, host.height - 1)) > edge)
                ++c.drawn;
            const int d = channelDistance(host.at(x, y), orbex.at(x, y));
            c.worst = std::max(c.worst, d);
            if (d > tolerance && c.over++ == 0)
                c.first = std::to_string(x) + ", " + std::to_string(y) + ": host " +
                          testing::PrintToString(host.at(x, y)) + ", coprocessor " +
                          testing::PrintToString(orbex.at(x, y));
        }
    return c;
}

// ---- Scenes --------------------------------------------------------------------------------

constexpr GLfloat floorColours[4][3] = {
    {0.2f, 0.7f, 0.3f}, {0.3f, 0.5f, 0.9f}, {0.8f, 0.8f, 0.3f}, {0.9f, 0.3f, 0.3f}};

// The demo's floor: one quad far past the view on every side, so that it is cut by the near and
// far planes and the sides, with a colour at each corner and the texture repeated 12 times.
void floorQuad()
{
    static const GLfloat corners[4][2] = {{-30, 30}, {30, 30}, {30, -30}, {-30, -30}};
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        glColor3fv(floorColours[i]);
        glTexCoord2f(i == 1 || i == 2 ? 12.0f : 0.0f, i >= 2 ? 12.0f : 0.0f);
        glVertex3f(corners[i][0], -0.4f, corners[i][1]);
    }
    glEnd();
}

// The same floor as a grid of quads, each small enough that what is interpolated across it
// (colours, fog weights) stays close to its value at each point, whichever diagonal splits the
// quad and whether a vertex's fog is clamped or not: a decomposed quad and a host quad split
// along different diagonals, and a host fog that blends vertex colours clamps its weights.
void floorGrid()
{
    constexpr int n = 24;
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    auto corner = [](int i, int j) {
        const float u = float(i) / n, v = float(j) / n;
        GLfloat c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = (1 - u) * (1 - v) * floorColours[0][k] + u * (1 - v) * floorColours[1][k] +
                   u * v * floorColours[2][k] + (1 - u) * v * floorColours[3][k];
        glColor3fv(c);
        glTexCoord2f(12.0f * u, 12.0f * v);
        glVertex3f(-30.0f + 60.0f * u, -0.4f, 30.0f - 60.0f * v);
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            corner(i, j);
            corner(i + 1, j);
            corner(i + 1, j + 1);
            corner(i, j + 1);
        }
    glEnd();
}

// The demo's view, light and objects over its floor as one quad, untextured and without fog.
void demoScene()
{
    demoView();
    demoLight();
    floorQuad();
    demoObjects();
}

// The demo's objects from vertex arrays: the floor by glDrawArrays, the pyramid by
// glDrawElements and the wall by glArrayElement inside glBegin and glEnd.
void arrayScene()
{
    demoView();
    demoLight();
    static const GLfloat floorVertices[4][3] = {
        {-30, -0.4f, 30}, {30, -0.4f, 30}, {30, -0.4f, -30}, {-30, -0.4f, -30}};
    static const GLfloat floorNormals[4][3] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, floorVertices);
    glNormalPointer(GL_FLOAT, 0, floorNormals);
    glColorPointer(3, GL_FLOAT, 0, floorColours);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_COLOR_ARRAY);

    // Each face's three corners with the face's normal, as shorts scaled by 1/32767.
    static const GLfloat apex[3] = {0.0f, 0.8f, 0.0f};
    static const GLfloat base[4][3] = {
        {-0.6f, -0.4f, 0.6f}, {0.6f, -0.4f, 0.6f}, {0.6f, -0.4f, -0.6f}, {-0.6f, -0.4f, -0.6f}};
    static const GLshort faceNormals[4][3] = {
        {0, 14654, 29308}, {29308, 14654, 0}, {0, 14654, -29308}, {-29308, 14654, 0}};
    static GLfloat vertices[12][3];
    static GLshort normals[12][3];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) {
            vertices[3 * i][k] = base[i][k];
            vertices[3 * i + 1][k] = base[(i + 1) % 4][k];
            vertices[3 * i + 2][k] = apex[k];
            for (int j = 0; j < 3; ++j)
                normals[3 * i + j][k] = faceNormals[i][k];
        }
    static const GLushort order[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    glPushMatrix();
    glRotatef(45.0f, 0.0f, 1.0f, 0.0f);
    glColor3f(0.9f, 0.6f, 0.2f);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glNormalPointer(GL_SHORT, 0, normals);
    glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, order);
    glPopMatrix();

    static const GLfloat wall[4][3] = {
        {-1.2f, -0.4f, 0.3f}, {1.2f, -0.4f, 0.3f}, {1.2f, 0.3f, 0.3f}, {-1.2f, 0.3f, 0.3f}};
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, wall);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glColor3f(0.7f, 0.7f, 0.8f);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
        glArrayElement(i);
    glEnd();
    glDisableClientState(GL_VERTEX_ARRAY);
}

void fogScene(GLint mode)
{
    demoView();
    demoLight();
    static const GLfloat fogColour[4] = {0.6f, 0.6f, 0.65f, 1.0f};
    glFogi(GL_FOG_MODE, mode);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_START, 3.0f);
    glFogf(GL_FOG_END, 12.0f);
    glFogf(GL_FOG_DENSITY, 0.12f);
    glEnable(GL_FOG);
    floorGrid();
    demoObjects();
}
void linearFogScene() { fogScene(GL_LINEAR); }
void expFogScene() { fogScene(GL_EXP); }

// A checker of 8 x 8 texels in two colours.
void loadChecker(GLint filter)
{
    static GLubyte texels[8 * 8 * 4];
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            GLubyte* t = texels + 4 * (8 * j + i);
            const GLubyte v = (i + j) % 2 ? 255 : 96;
            t[0] = v, t[1] = v, t[2] = GLubyte(v / 2 + 64), t[3] = 255;
        }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glEnable(GL_TEXTURE_2D);
}

// The demo with its floor textured: the texture modulates the lit colours, in perspective.
void texturedScene()
{
    demoView();
    demoLight();
    loadChecker(GL_LINEAR);
    floorQuad();
    glDisable(GL_TEXTURE_2D);
    demoObjects();
}

// Texture coordinates generated from the floor's object coordinates and the eye's, through a
// texture matrix: the coprocessor generates and transforms them itself.
void generatedTextureScene()
{
    demoView();
    demoLight();
    loadChecker(GL_NEAREST);
    static const GLfloat sPlane[4] = {0.2f, 0.0f, 0.0f, 0.0f};
    static const GLfloat tPlane[4] = {0.0f, 0.0f, 0.2f, 0.5f};
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, sPlane);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    glTexGenfv(GL_T, GL_EYE_PLANE, tPlane);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glMatrixMode(GL_TEXTURE);
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    glScalef(2.0f, 1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    floorQuad();
    glDisable(GL_TEXTURE_2D);
    demoObjects();
}

// Texturing together with fog: the coprocessor path takes the floor apart into triangles.
void texturedFogScene()
{
    demoView();
    demoLight();
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 3.0f);
    glFogf(GL_FOG_END, 12.0f);
    glEnable(GL_FOG);
    loadChecker(GL_NEAREST);
    floorGrid();
}

// Textured lines five pixels wide, in window coordinates.
void texturedLinesScene()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 160, 0, 120, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    loadChecker(GL_NEAREST);
    glColor3f(1, 1, 1);
    glLineWidth(5.0f);
    glBegin(GL_LINES);
    for (int i = 0; i < 6; ++i) {
        glTexCoord2f(0.0f, float(i) / 6);
        glVertex2f(10, 10.0f + 15.0f * float(i));
        glTexCoord2f(1.0f, float(i) / 6 + 0.2f);
        glVertex2f(100, 15.0f + 15.0f * float(i));
    }
    glEnd();
}

// Flat shading takes each primitive's own vertex: strips, fans and quad strips with a colour
// per vertex, unlit, in window coordinates.
void flatScene()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 160, 0, 120, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_FLAT);
    static const GLfloat colours[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                          {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 6; ++i) {
        const int column = i / 2;  // each pair of vertices shares its x
        glColor3fv(colours[i]);
        glVertex2f(10.0f + 25.0f * float(column), i % 2 ? 10.0f : 50.0f);
    }
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    glColor3fv(colours[0]);
    glVertex2f(120, 30);
    static const GLfloat rim[4][2] = {{105, 5}, {150, 10}, {145, 55}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
        glColor3fv(colours[i + 1]);
        glVertex2fv(rim[i]);
    }
    glEnd();
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < 6; ++i) {
        const int column = i / 2;
        glColor3fv(colours[5 - i]);
        glVertex2f(10.0f + 28.0f * float(column), i % 2 ? 65.0f : 110.0f);
    }
    glEnd();
}

// Two bitmaps at a raster position given in the scene's view, the second moved on by the first,
// over the lit objects.
void bitmapScene()
{
    demoView();
    demoLight();
    demoObjects();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColor3f(1.0f, 0.9f, 0.1f);
    glRasterPos3f(-0.5f, 0.0f, 0.0f);
    static GLubyte rows[32 * 4];
    for (int r = 0; r < 32; ++r)
        for (int k = 0; k < 4; ++k)
            rows[4 * r + k] = (r / 4 + k) % 2 ? 0xFF : 0x0F;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBitmap(32, 32, 0, 0, 40, 0, rows);
    glBitmap(32, 32, 0, 0, 0, 0, rows);
}

struct Scene {
    const char* name;
    void (*draw)();
    int width, height;
    int tolerance;  // per channel, out of 255
    int minDrawn;   // the scene's interior pixels not of the background, at least
};

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

// A coprocessor board and the host board of the same chip.
struct Pair {
    const char* orbex;
    const char* host;
};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.orbex << " against " << p.host; }

class MatchesHostPath : public MachineTest,
                        public testing::WithParamInterface<std::tuple<Scene, Pair>> {};

TEST_P(MatchesHostPath, InteriorPixelsAgree)
{
    const auto& [scene, boards] = GetParam();
    const Picture host = drawOn(boards.host, scene.draw, scene.width, scene.height);
    const Picture orbex = drawOn(boards.orbex, scene.draw, scene.width, scene.height);
    const Comparison c = compare(host, orbex, 8, scene.tolerance);
    EXPECT_GE(c.drawn, scene.minDrawn);
    EXPECT_EQ(c.over, 0) << c.over << " of " << c.interior
                         << " interior pixels differ by more than " << scene.tolerance << " (worst "
                         << c.worst << "); first at " << c.first;
}

const Scene untextured[] = {
    // The floor fills the window below its far edge near the top: most of the 76800 pixels.
    {"Demo", demoScene, 320, 240, 12, 60000},
    {"DemoFromArrays", arrayScene, 320, 240, 12, 60000},
    {"LinearFog", linearFogScene, 320, 240, 12, 60000},
    {"ExpFog", expFogScene, 320, 240, 12, 60000},
    // Three strips of about 2000 pixels each, with exact colours.
    {"FlatStrips", flatScene, 160, 120, 0, 4000},
    // The pyramid and the wall, about a quarter of the window.
    {"Bitmap", bitmapScene, 320, 240, 12, 15000},
};

// The chips whose texture units sample on the model board and take texture coordinates as they
// are; chip types 4 and 7 follow below.
const Scene textured[] = {
    {"TexturedFloor", texturedScene, 320, 240, 12, 40000},
    {"TexturedFoggedFloor", texturedFogScene, 320, 240, 12, 40000},
    {"GeneratedTexture", generatedTextureScene, 320, 240, 12, 40000},
    {"TexturedLines", texturedLinesScene, 160, 120, 12, 1000},
};

const Pair everyChip[] = {{"K1+orbex", "K1"},
                          {"K2+orbex", "K2"},
                          {"VESTRANE+orbex", "VESTRANE"},
                          {"K3+orbex", "K3"},
                          {"VESTRANE2+orbex", "VESTRANE2"},
                          {"K4+orbex", "K4"},
                          {"VESTRANE4+orbex", "VESTRANE4"},
                          {"K5+orbex", "K5"}};
const Pair texturingChips[] = {{"K2+orbex", "K2"}, {"K3+orbex", "K3"}};

std::string pairName(const testing::TestParamInfo<std::tuple<Scene, Pair>>& info)
{
    return std::string(std::get<0>(info.param).name) + '_' +
           testNameOf(std::get<1>(info.param).orbex);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MatchesHostPath,
                         testing::Combine(testing::ValuesIn(untextured),
                                          testing::ValuesIn(everyChip)),
                         pairName);
INSTANTIATE_TEST_SUITE_P(TexturedScenes, MatchesHostPath,
                         testing::Combine(testing::ValuesIn(textured),
                                          testing::ValuesIn(texturingChips)),
                         pairName);

// Chip types 4 and 7 take texture coordinates in units of 2048 texels, so the coprocessor's
// texture matrix carries the base level's size; it is sent when the texture matrix or the
// texture in use changes.
const Scene texturedThroughTheMatrix[] = {
    {"GeneratedTexture", generatedTextureScene, 320, 240, 12, 40000},
    {"TexturedFloor", texturedScene, 320, 240, 12, 40000},
    {"TexturedFoggedFloor", texturedFogScene, 320, 240, 12, 40000},
};
const Pair valueChips[] = {{"VESTRANE+orbex", "VESTRANE"}, {"VESTRANE2+orbex", "VESTRANE2"}};
INSTANTIATE_TEST_SUITE_P(ValueChipTexturedScenes, MatchesHostPath,
                         testing::Combine(testing::ValuesIn(texturedThroughTheMatrix),
                                          testing::ValuesIn(valueChips)),
                         pairName);

// ---- Lighting on the host ------------------------------------------------------------------

// The demo's objects lit by materials alone (the balance does not arm under colour material),
// after a queue reported deep enough to move the lighting to the host: the host-lit vertices
// must look as the coprocessor's and the host path's.
void hostLitObjects()
{
    demoView();
    static const GLfloat position[4] = {0.6f, 0.8f, 0.5f, 0.0f};
    static const GLfloat orange[4] = {0.9f, 0.6f, 0.2f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);  // the balance wants two lights; the second adds nothing by default
    glEnable(GL_LIGHTING);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, orange);
    glBegin(GL_POINTS);
    glEnd();
    simSetQueueDepth(5);
    // Full sub-buffers of points beyond the far plane give the balance its submits.
    glBegin(GL_POINTS);
    for (int i = 0; i < 6000; ++i)
        glVertex3f(0.0f, 0.0f, -100.0f);
    glEnd();
    demoObjects();
    finish();
    simSetQueueDepth(0);
}

class HostLighting : public MachineTest {};

TEST_F(HostLighting, HostLitObjectsMatchTheHostPath)
{
    const Picture host = drawOn("K3", hostLitObjects, 320, 240);
    start({.board = "K3+orbex", .width = 320, .height = 240, .current = false});
    simSetDmaSubBuffers(8);
    HGLRC context = createContext();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, context));
    hostLitObjects();
    // The objects' vertices went out lit by the host: a colour with a four-component vertex.
    size_t hostLit = 0;
    for (const KernelSubmit& s : simKernelSubmits())
        hostLit += static_cast<size_t>(std::count(s.words.begin(), s.words.end(), 0x9cb88300u));
    EXPECT_GE(hostLit, 16u);  // the pyramid's 12 corners and the wall's 4
    Picture orbex;
    orbex.width = 320;
    orbex.height = 240;
    const Screen drawnTo = backBuffer();
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            orbex.pixels.push_back(drawnTo.at(x, y));
    const Comparison c = compare(host, orbex, 8, 12);
    EXPECT_GE(c.drawn, 15000);
    EXPECT_EQ(c.over, 0) << c.over << " of " << c.interior << " interior pixels differ (worst "
                         << c.worst << "); first at " << c.first;
}

// ---- A textured triangle, exactly ----------------------------------------------------------

// A 4 x 4 texture of sixteen colours over the lower left half of a 64 x 64 window, one texel to
// each 16 x 16 square, with nearest filtering and the texel replacing the colour. The texel at
// a pixel centre follows from arithmetic alone, so every pixel inside the triangle is exact; the
// pixels beyond its diagonal keep the clear colour.
class NearestTexturing : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override { return {.board = GetParam()}; }
};

uint8_t texelChannel(int i, int j, int k)
{
    const uint8_t values[4][4] = {
        {0, 85, 170, 255}, {255, 170, 85, 0}, {51, 204, 102, 153}, {255, 255, 255, 255}};
    return k == 3   ? values[3][0]
           : k == 0 ? values[0][i]
           : k == 1 ? values[1][j]
                    : values[2][(i + j) % 4];
}

TEST_P(NearestTexturing, EveryInteriorPixelShowsItsTexel)
{
    GLubyte texels[4 * 4 * 4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
                texels[4 * (4 * j + i) + k] = texelChannel(i, j, k);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    pixelProjection();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glEnable(GL_TEXTURE_2D);
    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_TRIANGLES);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(64, 0);
    glTexCoord2f(0, 1);
    glVertex2f(0, 64);
    glEnd();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const Screen drawnTo = backBuffer();
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The centre lies inside when x + y + 1 < 64; pixels on the diagonal are left out.
            if (x + y == 63)
                continue;
            BoardColor want{0, 0, 0, 0};
            if (x + y < 63)
                want = {texelChannel(x / 16, y / 16, 0), texelChannel(x / 16, y / 16, 1),
                        texelChannel(x / 16, y / 16, 2), texelChannel(x / 16, y / 16, 3)};
            const BoardColor got = drawnTo.at(x, y);
            if (got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a) {
                if (wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": "
                                  << testing::PrintToString(got) << ", not "
                                  << testing::PrintToString(want);
            }
        }
    EXPECT_EQ(wrong, 0);
}

// A point and a line take the texel of their texture coordinates: a point of size 4 at texel
// (2, 3), a line with a coordinate in texel (1, 0) at both ends.
TEST_P(NearestTexturing, PointsAndLinesShowTheTexelOfTheirCoordinate)
{
    GLubyte texels[4 * 4 * 4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
                texels[4 * (4 * j + i) + k] = texelChannel(i, j, k);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, -1, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glEnable(GL_TEXTURE_2D);
    glPointSize(4.0f);
    glBegin(GL_POINTS);
    glTexCoord2f(0.6f, 0.9f);
    glVertex2f(50, 50);
    glEnd();
    glBegin(GL_LINES);
    glTexCoord2f(0.3f, 0.1f);
    glVertex2f(10.0f, 20.5f);
    glVertex2f(40.0f, 20.5f);
    glEnd();
    const Screen drawnTo = backBuffer();
    auto texel = [](int i, int j) {
        return BoardColor{texelChannel(i, j, 0), texelChannel(i, j, 1), texelChannel(i, j, 2),
                          texelChannel(i, j, 3)};
    };
    for (int x = 48; x < 52; ++x)
        for (int y = 48; y < 52; ++y)
            EXPECT_EQ(drawnTo.at(x, y), texel(2, 3)) << x << ", " << y;
    for (int x : {12, 25, 38})
        EXPECT_EQ(drawnTo.at(x, 20), texel(1, 0)) << x;
}

INSTANTIATE_TEST_SUITE_P(Boards, NearestTexturing, testing::Values("K2+orbex", "K3+orbex"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '+')
                                     c = '_';
                             return name;
                         });

}  // namespace
