// The standard per-vertex path seen through feedback, where every primitive takes it: the
// triangles each mode assembles, in the vertex order handed over, with their edge flags and
// provoking colours, the polygon pieces of a long polygon, points, rectangles and the clip codes.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/kit.h"

namespace {

constexpr float pointToken = 1793.0f;
constexpr float lineToken = 1794.0f;
constexpr float polygonToken = 1795.0f;
constexpr float lineResetToken = 1799.0f;

// One item of the feedback buffer: its token and its vertices as (x, y) or (x, y, z, colour...).
struct Item {
    float token;
    std::vector<std::vector<float>> vertices;
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* os)
{
    *os << item.token << ":";
    for (const auto& v : item.vertices) {
        *os << " (";
        for (float f : v)
            *os << f << " ";
        *os << ")";
    }
}

// A 64 x 64 window under glOrtho(0, 64, 0, 64, -1, 1): object x and y are window x and y.
class StdPath : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }

    void feedback(GLenum type, int size = 4096)
    {
        type_ = type;
        buffer_.assign(size, 0.0f);
        glFeedbackBuffer(size, type, buffer_.data());
        glRenderMode(GL_FEEDBACK);
    }

    // Leaves feedback and parses what was written.
    std::vector<Item> items()
    {
        const int n = glRenderMode(GL_RENDER);
        EXPECT_GE(n, 0);
        const int per = type_ == GL_2D ? 2 : type_ == GL_3D ? 3 : 7;
        std::vector<Item> out;
        int i = 0;
        while (i < n) {
            Item item{buffer_[i++], {}};
            int count = 1;
            if (item.token == lineToken || item.token == lineResetToken)
                count = 2;
            if (item.token == polygonToken)
                count = static_cast<int>(buffer_[i++]);
            for (int k = 0; k < count; ++k) {
                item.vertices.emplace_back(buffer_.begin() + i, buffer_.begin() + i + per);
                i += per;
            }
            out.push_back(item);
        }
        return out;
    }

    GLenum type_ = GL_2D;
    std::vector<float> buffer_;
};

using V = std::vector<float>;

Item polygon(V a, V b, V c) { return {polygonToken, {a, b, c}}; }

// Vertex i of the tests below lies at (8 + i, 4 + 2 i): each is known by its coordinates.
V at(int i) { return {8.0f + i, 4.0f + 2 * i}; }
void vertex(int i) { glVertex2f(8.0f + i, 4.0f + 2 * i); }

void primitive(GLenum mode, int count)
{
    glBegin(mode);
    for (int i = 0; i < count; ++i)
        vertex(i);
    glEnd();
}

TEST_F(StdPath, EachTriangleModeAssemblesInItsOrder)
{
    struct Case {
        GLenum mode;
        int count;
        std::vector<Item> want;
    };
    const Case cases[] = {
        // The seventh vertex completes nothing and is dropped.
        {GL_TRIANGLES, 7, {polygon(at(2), at(0), at(1)), polygon(at(5), at(3), at(4))}},
        {GL_TRIANGLE_STRIP,
         5,
         {polygon(at(2), at(0), at(1)), polygon(at(3), at(2), at(1)),
          polygon(at(4), at(2), at(3))}},
        {GL_TRIANGLE_FAN, 4, {polygon(at(2), at(0), at(1)), polygon(at(3), at(0), at(2))}},
        {GL_QUADS, 4, {polygon(at(3), at(0), at(1)), polygon(at(3), at(1), at(2))}},
        {GL_QUAD_STRIP,
         6,
         {polygon(at(2), at(0), at(1)), polygon(at(2), at(1), at(3)), polygon(at(4), at(2), at(3)),
          polygon(at(4), at(3), at(5))}},
        // A polygon is drawn as a fan from its first vertex.
        {GL_POLYGON,
         5,
         {polygon(at(0), at(1), at(2)), polygon(at(0), at(2), at(3)),
          polygon(at(0), at(3), at(4))}},
        {GL_POLYGON, 2, {}},
    };
    for (const Case& c : cases) {
        feedback(GL_2D);
        primitive(c.mode, c.count);
        EXPECT_EQ(items(), c.want) << "mode " << c.mode << ", " << c.count << " vertices";
    }
}

// Line polygon mode shows the edges whose first vertex has its edge flag set: a quad and a quad
// strip show their outlines and not the diagonals that split them.
TEST_F(StdPath, QuadsShowTheirOutlineInLineMode)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    feedback(GL_2D);
    primitive(GL_QUADS, 4);
    EXPECT_EQ(items(), (std::vector<Item>{{lineResetToken, {at(3), at(0)}},
                                          {lineToken, {at(0), at(1)}},
                                          {lineResetToken, {at(1), at(2)}},
                                          {lineToken, {at(2), at(3)}}}));
    feedback(GL_2D);
    primitive(GL_QUAD_STRIP, 4);
    EXPECT_EQ(items(), (std::vector<Item>{{lineResetToken, {at(2), at(0)}},
                                          {lineToken, {at(0), at(1)}},
                                          {lineResetToken, {at(1), at(3)}},
                                          {lineToken, {at(3), at(2)}}}));
    // glEdgeFlag hides the edges that start at a flagged-off vertex of independent triangles.
    feedback(GL_2D);
    glBegin(GL_TRIANGLES);
    glEdgeFlag(GL_FALSE);
    vertex(0);
    glEdgeFlag(GL_TRUE);
    vertex(1);
    glEdgeFlag(GL_FALSE);
    vertex(2);
    glEnd();
    EXPECT_EQ(items(), (std::vector<Item>{{lineResetToken, {at(1), at(2)}}}));
}

TEST_F(StdPath, PointModeShowsTheFlaggedCorners)
{
    glPolygonMode(GL_FRONT, GL_POINT);
    feedback(GL_2D);
    primitive(GL_TRIANGLES, 3);
    EXPECT_EQ(items(), (std::vector<Item>{
                           {pointToken, {at(2)}}, {pointToken, {at(0)}}, {pointToken, {at(1)}}}));
}

// Flat shading takes the colour of the vertex that completes each triangle; smooth shading
// keeps each vertex's own.
TEST_F(StdPath, FlatTrianglesTakeTheColourOfTheirLastVertex)
{
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    auto fan = [&] {
        glBegin(GL_TRIANGLE_FAN);
        for (int i = 0; i < 4; ++i) {
            glColor3fv(colours[i]);
            vertex(i);
        }
        glEnd();
    };
    auto colourOf = [](const Item& item, int k) {
        const V& v = item.vertices[k];
        return V(v.begin() + 3, v.end());
    };
    glShadeModel(GL_FLAT);
    feedback(GL_3D_COLOR);
    fan();
    std::vector<Item> flat = items();
    ASSERT_EQ(flat.size(), 2u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(colourOf(flat[0], k), (V{0, 0, 1, 1}));
        EXPECT_EQ(colourOf(flat[1], k), (V{1, 1, 0, 1}));
    }
    glShadeModel(GL_SMOOTH);
    feedback(GL_3D_COLOR);
    fan();
    std::vector<Item> smooth = items();
    ASSERT_EQ(smooth.size(), 2u);
    EXPECT_EQ(colourOf(smooth[1], 0), (V{1, 1, 0, 1}));
    EXPECT_EQ(colourOf(smooth[1], 1), (V{1, 0, 0, 1}));
    EXPECT_EQ(colourOf(smooth[1], 2), (V{0, 0, 1, 1}));
}

// 250 vertices: pieces of 99, 99 and 56 vertices around the first vertex, the later ones
// beginning with the last drawn vertex of the piece before and the one after it.
TEST_F(StdPath, ALongPolygonIsDrawnInPiecesAroundItsFirstVertex)
{
    auto position = [](int i) {
        const int row = i / 50;  // rows of 50
        return V{float(i % 50), float(row)};
    };
    feedback(GL_2D, 8192);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 250; ++i) {
        const V p = position(i);
        glVertex2f(p[0], p[1]);
    }
    glEnd();
    const std::vector<Item> got = items();
    ASSERT_EQ(got.size(), 97u + 97u + 54u);
    EXPECT_EQ(got[0], polygon(position(0), position(1), position(2)));
    EXPECT_EQ(got[96], polygon(position(0), position(97), position(98)));
    EXPECT_EQ(got[97], polygon(position(0), position(98), position(99)));
    EXPECT_EQ(got[194], polygon(position(0), position(195), position(196)));
    EXPECT_EQ(got[247], polygon(position(0), position(248), position(249)));
}

// Each vertex of every piece keeps its own colour, also the two copied vertices that each later
// piece starts from.
TEST_F(StdPath, ALongPolygonKeepsEachVertexsColourInEveryPiece)
{
    feedback(GL_3D_COLOR, 16384);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 250; ++i) {
        const int row = i / 50;  // rows of 50
        glColor3f(float(i) / 255.0f, 0, 0);
        glVertex2f(float(i % 50), float(row));
    }
    glEnd();
    const std::vector<Item> got = items();
    ASSERT_EQ(got.size(), 97u + 97u + 54u);
    for (size_t t = 0; t < got.size(); ++t)
        for (const V& v : got[t].vertices) {
            const int i = int(v[1]) * 50 + int(v[0]);
            EXPECT_NEAR(v[3], float(i) / 255.0f, 1e-6f) << "triangle " << t << ", vertex " << i;
        }
}

// In line mode the joins of the pieces stay hidden: the outline is the polygon's own.
TEST_F(StdPath, ALongPolygonShowsOnlyItsOutline)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    feedback(GL_2D, 8192);
    const int n = 120;
    glBegin(GL_POLYGON);
    for (int i = 0; i < n; ++i) {
        const int row = i / 60;  // rows of 60
        glVertex2f(float(i % 60), float(row));
    }
    glEnd();
    int edges = 0;
    for (const Item& item : items())
        edges += static_cast<int>(item.vertices.size()) / 2;
    EXPECT_EQ(edges, n);
}

TEST_F(StdPath, PointsOutsideTheViewVolumeAreDropped)
{
    feedback(GL_3D);
    glBegin(GL_POINTS);
    glVertex3f(10, 20, 0.5f);
    glVertex3f(64, 64, 1.0f);   // on the boundary: inside
    glVertex3f(64.5f, 10, 0);   // beyond x = w
    glVertex3f(10, 10, -1.5f);  // beyond the far plane
    glEnd();
    EXPECT_EQ(items(),
              (std::vector<Item>{{pointToken, {{10, 20, 0.25f}}}, {pointToken, {{64, 64, 0}}}}));
}

// A user clip plane drops the points behind it; a triangle crossing it is cut.
TEST_F(StdPath, UserClipPlanesCutTheStandardPath)
{
    const GLdouble leftOf16[4] = {-1, 0, 0, 16};  // keeps x <= 16
    glClipPlane(GL_CLIP_PLANE2, leftOf16);
    glEnable(GL_CLIP_PLANE2);
    feedback(GL_2D);
    glBegin(GL_POINTS);
    glVertex2f(12, 12);
    glVertex2f(20, 12);
    glEnd();
    glBegin(GL_TRIANGLES);
    glVertex2f(8, 8);
    glVertex2f(24, 8);
    glVertex2f(8, 24);
    glEnd();
    const std::vector<Item> got = items();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (Item{pointToken, {{12, 12}}}));
    for (size_t i = 1; i < got.size(); ++i) {
        EXPECT_EQ(got[i].token, polygonToken);
        for (const V& v : got[i].vertices)
            EXPECT_LE(v[0], 16.0f);
    }
}

TEST_F(StdPath, ARectangleIsAPolygonOfTwoTriangles)
{
    feedback(GL_2D);
    glRectf(8, 4, 24, 20);
    EXPECT_EQ(items(), (std::vector<Item>{polygon({8, 4}, {24, 4}, {24, 20}),
                                          polygon({8, 4}, {24, 20}, {8, 20})}));
    std::vector<GLuint> hits(8, 0);
    glSelectBuffer(8, hits.data());
    glRenderMode(GL_SELECT);
    glRecti(8, 4, 24, 20);
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(hits[0], 0u);
    EXPECT_EQ(hits[1], 2147483647u);  // window z 0.5
}

// The raster position: a position outside the view volume or behind an enabled user plane is
// invalid and keeps the previous colour and window coordinates; a valid one takes the current
// colour, writes no feedback and, in selection, records a hit at its window z.
TEST_F(StdPath, TheRasterPositionIsClippedByTheVolumeAndTheUserPlanes)
{
    const GLdouble keepRightOf16[4] = {1, 0, 0, -16};  // x >= 16 in eye coordinates
    glClipPlane(GL_CLIP_PLANE1, keepRightOf16);
    glEnable(GL_CLIP_PLANE1);
    glColor3f(1, 0, 0);
    glRasterPos2f(20, 30);
    struct Case {
        GLfloat x, y;
        GLboolean valid;
    };
    for (const Case& c : {Case{8, 30, GL_FALSE}, Case{70, 30, GL_FALSE}, Case{24, 40, GL_TRUE}}) {
        glColor3f(0, 1, 0);
        glRasterPos2f(c.x, c.y);
        GLboolean valid = 2;
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        EXPECT_EQ(valid, c.valid) << c.x;
        std::array<GLfloat, 4> position{}, colour{};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position.data());
        glGetFloatv(GL_CURRENT_RASTER_COLOR, colour.data());
        if (c.valid) {
            EXPECT_EQ(position[0], c.x);
            EXPECT_EQ(position[1], c.y);
            EXPECT_EQ(colour, (std::array<GLfloat, 4>{0, 1, 0, 1}));
        } else {
            EXPECT_EQ(position[0], 20.0f) << c.x;
            EXPECT_EQ(position[1], 30.0f) << c.x;
            EXPECT_EQ(colour, (std::array<GLfloat, 4>{1, 0, 0, 1})) << c.x;
        }
        glColor3f(1, 0, 0);
        glRasterPos2f(20, 30);
    }

    feedback(GL_2D);
    glRasterPos2f(24, 40);
    EXPECT_TRUE(items().empty());

    std::vector<GLuint> hits(8, 0);
    glSelectBuffer(8, hits.data());
    glRenderMode(GL_SELECT);
    glRasterPos2f(8, 30);  // behind the plane: no hit
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
    glRenderMode(GL_SELECT);
    glRasterPos2f(24, 40);
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(hits[0], 0u);           // no names
    EXPECT_EQ(hits[1], 2147483647u);  // window z 0.5
    EXPECT_EQ(hits[2], 2147483647u);
}

// A rectangle of the standard path divides its coordinates by w even when the batch before it
// had an affine composite. At w = 2 chip type 6's set-up engine takes s, t and q each times 1/2.
// A white 1x1 texture, on, with the coordinate (0.5, 0.25) current.
void textureOneWhiteTexel()
{
    const GLubyte texel[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glTexCoord2f(0.5f, 0.25f);
}

// A view that puts the square of side 1 around the origin at w = 2.
void viewAtWTwo()
{
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1, 1, -1, 1, 1, 3);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0, 0, -2);
}

// Checks that every set-up engine triangle drawn took s, t and q (0.5, 0.25, 1) each times 1/2,
// as chip type 6 does at w = 2; returns how many there were.
int trianglesWithCoordinatesAtWTwo()
{
    int triangles = 0;
    for (const BoardPrimitive& p : drawn()) {
        if (p.tag != 0x261)
            continue;
        ++triangles;
        for (int slot = 0; slot < 3; ++slot) {
            const auto& main = p.slots[3 + slot];  // S, T, Q lead the slot's main group
            EXPECT_EQ(std::bit_cast<float>(main[0]), 0.25f) << slot;
            EXPECT_EQ(std::bit_cast<float>(main[1]), 0.125f) << slot;
            EXPECT_EQ(std::bit_cast<float>(main[2]), 0.5f) << slot;
        }
    }
    return triangles;
}

class StdPathTextured : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K3+setup"}; }
};

TEST_F(StdPathTextured, ARectangleAfterAnAffineBatchDividesByW)
{
    textureOneWhiteTexel();
    glBegin(GL_TRIANGLES);  // identity matrices: w stays 1
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.0f, 0.5f);
    glEnd();
    finish();
    boardClearPrimitives();

    viewAtWTwo();
    glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
    EXPECT_EQ(trianglesWithCoordinatesAtWTwo(), 2);
}

// Under the standard-pipeline switch, glRenderMode (GL_RENDER) lets batches run again until the
// next enable runs the pickers. A primitive of the standard path that follows such a batch must
// not take the flags the batch left: it divides by w, and it draws each vertex's own colour.
class StdPathAfterABatch : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "K3+setup", .environment = {{"ZIRCA_USE_STANDARD_GPIPE", "TRUE"}}};
    }
    // One batch of one colour under the identity matrices (an affine composite), then an enable
    // that takes the batch road away again.
    void batchThenStandardPath(GLenum mode)
    {
        glRenderMode(GL_RENDER);
        glColor3f(0, 0, 1);
        glBegin(mode);
        glVertex2f(-0.5f, -0.5f);
        glVertex2f(0.5f, -0.5f);
        glVertex2f(0.0f, 0.5f);
        glEnd();
        finish();
        ASSERT_FALSE(drawn().empty()) << "the batch drew nothing";
        boardClearPrimitives();
        glEnable(GL_NORMALIZE);
    }
};

TEST_F(StdPathAfterABatch, ATexturedTriangleDividesByW)
{
    textureOneWhiteTexel();
    batchThenStandardPath(GL_TRIANGLES);

    // At w = 2 chip type 6's set-up engine takes s, t and q each times 1/2.
    viewAtWTwo();
    glBegin(GL_TRIANGLES);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.0f, 0.5f);
    glEnd();
    EXPECT_EQ(trianglesWithCoordinatesAtWTwo(), 1);
}

TEST_F(StdPathAfterABatch, ASmoothLineDrawsBothItsColours)
{
    batchThenStandardPath(GL_LINE_STRIP);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex2f(-0.5f, 0.0f);
    glColor3f(0, 1, 0);
    glVertex2f(0.5f, 0.0f);
    glEnd();
    // The line's two vertex slots carry red, green and blue in words 5 to 7; the board draws them
    // only while bit 1 of register 0xFC picks the interpolated colour.
    std::vector<std::array<float, 3>> colours;
    for (const BoardPrimitive& p : drawn()) {
        if (p.tag != 0x263 && p.tag != 0x264)
            continue;
        for (int slot = 3; slot < 5; ++slot)
            colours.push_back({std::bit_cast<float>(p.slots[slot][5]),
                               std::bit_cast<float>(p.slots[slot][6]),
                               std::bit_cast<float>(p.slots[slot][7])});
    }
    EXPECT_THAT(colours, testing::UnorderedElementsAre(std::array<float, 3>{1, 0, 0},
                                                       std::array<float, 3>{0, 1, 0}));
    EXPECT_NE(simKernelRegister(simKernelContexts().back(), 0xFC) & 2u, 0u);
}

// With the application support switch for it, a rectangle brackets its polygon with two writes
// of register 20: bits 4 and 5 set to 2 before the two triangles, and put back after them.
TEST_F(StdPath, ARectangleUnderTheSoftimageSwitchBracketsItsTrianglesWithRegister20)
{
    stop();
    start({.board = "K2+setup", .options = {{"OpenGL.SupportSoftimage", 1}}});
    glRectf(-0.5f, -0.5f, 0.5f, 0.5f);  // validates; the first frame's state goes out first
    finish();
    const uint32_t before = simKernelRegister(simKernelContexts().back(), 20);
    const size_t from = simKernelSubmits().size();
    glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
    finish();
    std::vector<uint32_t> words;
    for (size_t s = from; s < simKernelSubmits().size(); ++s)
        words.insert(words.end(), simKernelSubmits()[s].words.begin(),
                     simKernelSubmits()[s].words.end());
    // The register writes and draw commands in the order sent: tag, value.
    std::vector<std::pair<uint32_t, uint32_t>> sequence;
    for (size_t k = 0; k + 1 < words.size(); ++k)
        if (words[k] == 20u || words[k] == 0x261u)
            sequence.push_back({words[k], words[k + 1]});
    const uint32_t marked = (before & ~0x30u) | 0x20u;
    EXPECT_THAT(sequence, testing::ElementsAre(
                              testing::Pair(20u, marked), testing::Pair(0x261u, testing::_),
                              testing::Pair(0x261u, testing::_), testing::Pair(20u, before)));
    EXPECT_EQ(simKernelRegister(simKernelContexts().back(), 20), before);
}

// The standard pipeline switch draws through the same path in GL_RENDER; the pixels come out.
TEST_F(StdPath, TheStandardPipelineSwitchDrawsThroughThePath)
{
    stop();
    start({.environment = {{"ZIRCA_USE_STANDARD_GPIPE", "TRUE"}}});
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 1, 0);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(8, 8);
    glVertex2f(40, 8);
    glVertex2f(8, 40);
    glVertex2f(40, 40);
    glEnd();
    glColor3f(1, 0, 0);
    glRectf(48, 48, 56, 56);
    EXPECT_THAT(backBuffer().at(20, 20), IsColor(green));
    EXPECT_THAT(backBuffer().at(36, 36), IsColor(green));
    EXPECT_THAT(backBuffer().at(52, 52), IsColor(red));
    EXPECT_THAT(backBuffer().at(44, 20), IsColor(black));
}

}  // namespace
