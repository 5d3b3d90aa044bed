// Facet normals as an application sees them: in the front-face mode that asks for them, a
// polygon's facing comes from the facet normal given with it, so that two-sided lighting shows
// its front or its back colour whatever the winding on the screen.
#include <bit>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"

namespace {

constexpr GLenum facetNormalFrontFace = 0x85D0;

using FacetNormal3f = void(STDCALL*)(GLfloat, GLfloat, GLfloat);
using FacetNormal3b = void(STDCALL*)(GLbyte, GLbyte, GLbyte);
using FacetNormal3dv = void(STDCALL*)(const GLdouble*);

// Two-sided lighting with red front emission, blue back emission and no other light term. The
// standard path (rectangles) takes the facing from the facet normal on every board; the batch
// path does so where the set-up engine draws, while the host set-up path keeps the winding.
class FacetNormals : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override { return {.board = GetParam()}; }
    bool batchFollows() const
    {
        return std::string(GetParam()).find("+setup") != std::string::npos;
    }

    void SetUp() override
    {
        GLTest::SetUp();
        facet3f = reinterpret_cast<FacetNormal3f>(wglGetProcAddress("glFacetNormal3f"));
        facet3b = reinterpret_cast<FacetNormal3b>(wglGetProcAddress("glFacetNormal3b"));
        facet3dv = reinterpret_cast<FacetNormal3dv>(wglGetProcAddress("glFacetNormal3dv"));
        ASSERT_NE(facet3f, nullptr);
        ASSERT_NE(facet3b, nullptr);
        ASSERT_NE(facet3dv, nullptr);
        const GLfloat none[4] = {0, 0, 0, 1};
        const GLfloat redEmission[4] = {1, 0, 0, 1};
        const GLfloat blueEmission[4] = {0, 0, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        glMaterialfv(GL_FRONT, GL_EMISSION, redEmission);
        glMaterialfv(GL_BACK, GL_EMISSION, blueEmission);
        glEnable(GL_LIGHTING);
        glFrontFace(facetNormalFrontFace);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    FacetNormal3f facet3f = nullptr;
    FacetNormal3b facet3b = nullptr;
    FacetNormal3dv facet3dv = nullptr;
};

// The rectangle takes the standard path, a triangle the batch path; both wind counter-clockwise.
void rectangleAndTriangle()
{
    glRectf(-1, -1, 0, 0);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glEnd();
}

TEST_P(FacetNormals, AFacetNormalTowardTheEyeIsAFrontFace)
{
    facet3f(0, 0, 1);
    rectangleAndTriangle();
    EXPECT_THAT(backBuffer().at(16, 16), IsColor(red));
    EXPECT_THAT(backBuffer().at(56, 40), IsColor(red));
    // A clockwise rectangle is still a front face.
    glClear(GL_COLOR_BUFFER_BIT);
    glRectf(0, -1, -1, 0);
    EXPECT_THAT(backBuffer().at(16, 16), IsColor(red));
}

// Under w = 1 throughout, a facet normal away from the eye, or none at all, is a back face.
TEST_P(FacetNormals, AFacetNormalAwayFromTheEyeOrZeroIsABackFace)
{
    const Rgba batch = batchFollows() ? blue : red;
    facet3f(0, 0, -1);
    rectangleAndTriangle();
    EXPECT_THAT(backBuffer().at(16, 16), IsColor(blue));
    EXPECT_THAT(backBuffer().at(56, 40), IsColor(batch));
    glClear(GL_COLOR_BUFFER_BIT);
    facet3f(0, 0, 0);
    rectangleAndTriangle();
    EXPECT_THAT(backBuffer().at(16, 16), IsColor(blue));
    EXPECT_THAT(backBuffer().at(56, 40), IsColor(batch));
}

// A byte of 127 or -128 is +1 or -1; the facing follows the sign of z.
TEST_P(FacetNormals, IntegerAndDoubleFormsSetTheNormal)
{
    facet3b(0, 0, -128);
    glRectf(-1, -1, 0, 0);
    const GLdouble toward[3] = {0, 0, 0.5};
    facet3dv(toward);
    glRectf(0, -1, 1, 0);
    EXPECT_THAT(backBuffer().at(16, 16), IsColor(blue));
    EXPECT_THAT(backBuffer().at(48, 16), IsColor(red));
}

// Between glBegin and glEnd the facet normal goes with each vertex given after it.
TEST_P(FacetNormals, EachTriangleTakesTheNormalOfItsProvokingVertex)
{
    if (!batchFollows())
        GTEST_SKIP() << "the host set-up path faces by winding";
    glBegin(GL_TRIANGLES);
    facet3f(0, 0, 1);
    glVertex2f(-1, -1);
    glVertex2f(0, -1);
    glVertex2f(0, 0);
    facet3f(0, 0, -1);
    glVertex2f(0, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 0);
    glEnd();
    EXPECT_THAT(backBuffer().at(24, 8), IsColor(red));
    EXPECT_THAT(backBuffer().at(56, 8), IsColor(blue));
}

// In GL_COMPILE the call only records; GL_COMPILE_AND_EXECUTE also sets it, and the list sets it
// when it runs.
TEST_P(FacetNormals, ListsRecordTheFacetNormal)
{
    facet3f(0, 0, 1);
    glNewList(1, GL_COMPILE);
    facet3f(0, 0, -1);
    glEndList();
    glRectf(-1, -1, 0, 0);
    EXPECT_THAT(backBuffer().at(16, 16), IsColor(red));
    glCallList(1);
    glRectf(0, -1, 1, 0);
    EXPECT_THAT(backBuffer().at(48, 16), IsColor(blue));

    glNewList(2, GL_COMPILE_AND_EXECUTE);
    facet3b(0, 0, 127);
    glEndList();
    glRectf(-1, 0, 0, 1);
    EXPECT_THAT(backBuffer().at(16, 48), IsColor(red));
    glCallList(1);
    glCallList(2);
    glRectf(0, 0, 1, 1);
    EXPECT_THAT(backBuffer().at(48, 48), IsColor(red));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, FacetNormals, testing::Values("K2", "K2+setup"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name == "K2" ? std::string("Host") : std::string("SetupEngine");
                         });

// Back faces culled in the facet-normal mode, lighting off, on the set-up engine: a primitive of
// each mode that crosses the right edge of the window (x = 64 under the pixel projection) and
// faces the eye by its facet normal. It must reach the clipper, which sends only pieces inside
// the window; were it drawn whole, a vertex slot would carry x = 100.
struct CrossingCase {
    const char* name;
    GLenum mode;
    std::vector<std::pair<float, float>> vertices;
};

std::ostream& operator<<(std::ostream& os, const CrossingCase& c) { return os << c.name; }

class FacetCulledCrossing : public GLTest, public testing::WithParamInterface<CrossingCase> {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

// Draws a red primitive whose facing the facet normal (0, 0, 1) gives, with `state` set, on a
// cleared window under a pixel projection; the board's log then holds only its commands.
void drawWithFacetNormal(const std::function<void()>& state, GLenum mode,
                         const std::vector<std::pair<float, float>>& vertices)
{
    auto facet3f = reinterpret_cast<FacetNormal3f>(wglGetProcAddress("glFacetNormal3f"));
    ASSERT_NE(facet3f, nullptr);
    pixelProjection();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFrontFace(facetNormalFrontFace);
    state();
    finish();
    boardClearPrimitives();
    facet3f(0, 0, 1);
    glColor3f(1, 0, 0);
    glBegin(mode);
    for (auto [x, y] : vertices)
        glVertex2f(x, y);
    glEnd();
    finish();
}

// At least one triangle command was drawn, and none carries a vertex beyond the window's right
// edge: what crossed it reached the clipper.
void expectOnlyPiecesInsideTheWindow()
{
    int commands = 0;
    for (const BoardPrimitive& p : drawn()) {
        if (p.tag != 0x261)
            continue;
        ++commands;
        for (int slot = 3; slot < 6; ++slot)
            EXPECT_LE(std::bit_cast<float>(p.slots[slot][10]), 64.001f) << "slot " << slot;
    }
    EXPECT_GE(commands, 1);
}

TEST_P(FacetCulledCrossing, APrimitiveAcrossTheWindowEdgeIsClipped)
{
    drawWithFacetNormal([] { glEnable(GL_CULL_FACE); }, GetParam().mode, GetParam().vertices);
    expectOnlyPiecesInsideTheWindow();
    EXPECT_THAT(backBuffer().at(40, 12), IsColor(red));
    EXPECT_THAT(backBuffer().at(4, 4), IsColor(black));
}

// The square (8, 8) to (100, 56), or the triangle of its first three corners.
const CrossingCase crossingCases[] = {
    {"Triangles", GL_TRIANGLES, {{8, 8}, {100, 8}, {100, 56}}},
    {"TriangleStrip", GL_TRIANGLE_STRIP, {{8, 8}, {100, 8}, {8, 56}, {100, 56}}},
    {"TriangleFan", GL_TRIANGLE_FAN, {{8, 8}, {100, 8}, {100, 56}, {8, 56}}},
    {"Quads", GL_QUADS, {{8, 8}, {100, 8}, {100, 56}, {8, 56}}},
    {"QuadStrip", GL_QUAD_STRIP, {{8, 8}, {100, 8}, {8, 56}, {100, 56}}},
    {"Polygon", GL_POLYGON, {{8, 8}, {100, 8}, {100, 56}, {8, 56}}},
};

INSTANTIATE_TEST_SUITE_P(Modes, FacetCulledCrossing, testing::ValuesIn(crossingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The two-sided light model alone, without lighting or culling, also takes the facing from the
// facet normal, and that stage has no guard band: a small triangle across the right edge, which
// the guard band would let through whole (x = 70 in a vertex slot), goes to the clipper.
class FacetOnSetupEngine : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K2+setup"}; }
};

TEST_F(FacetOnSetupEngine, UnlitTwoSidedTriangleAcrossTheWindowEdgeIsClipped)
{
    drawWithFacetNormal([] { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE); }, GL_TRIANGLES,
                        {{60, 8}, {70, 8}, {70, 40}});
    expectOnlyPiecesInsideTheWindow();
    EXPECT_THAT(backBuffer().at(62, 10), IsColor(red));
}

}  // namespace
