// The evaluators: map checks and storage, the Bernstein sums at known parameters, what an
// evaluation makes current, and the order of the vertices the meshes issue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "stand_ins.h"
#include "state/evaluators.h"

using testing::ElementsAre;

namespace {

// x = u over 0..1.
void linearVertexMap1()
{
    // Two control points at order 2 give a straight line, so the x of an issued vertex is the
    // parameter it was evaluated at. The grid tests below rely on that.
    const float points[] = {0, 0, 0, 1, 0, 0};
    glMap1f(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 2, points);
    glEnable(GL_MAP1_VERTEX_3);
}

// The bilinear patch x = u, y = v, z = 0 over 0..1 x 0..1.
void flatVertexMap2(GLenum target = GL_MAP2_VERTEX_3, float w = 1.0f)
{
    // Number of values per control point. It sets both strides below, so it has to match the
    // component count of the target.
    const int k = target == GL_MAP2_VERTEX_4 ? 4 : 3;
    std::vector<float> points;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The coordinates are multiplied by w so that dividing by it gives the same patch.
            // With w = 2 the corner (1, 1) is stored as 2, 2, 0, 2.
            const float p[4] = {float(i) * w, float(j) * w, 0.0f, w};
            // Only the first k values are kept, so a three-component target gets no w.
            points.insert(points.end(), p, p + k);
        }
    // The outer loop runs over u, so neighbouring points in u lie two points apart, 2 * k values,
    // and neighbours in v lie k values apart.
    glMap2f(target, 0.0f, 1.0f, 2 * k, 2, 0.0f, 1.0f, k, 2, points.data());
    glEnable(target);
}

struct MapErrorCase {
    const char* name;
    GLenum target;
    float u1, u2;
    GLint stride, order;
    GLenum error;
};

std::ostream& operator<<(std::ostream& os, const MapErrorCase& c) { return os << c.name; }

// The order limit is tested on both sides, 30 and 31. NaN compares unequal to everything, so a
// check for equal domain ends alone would let the NaNDomain row through.
const MapErrorCase map1Cases[] = {
    {"Order30", GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 30, GL_NO_ERROR},
    {"Order31", GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 31, GL_INVALID_VALUE},
    {"Order0", GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 0, GL_INVALID_VALUE},
    {"EmptyDomain", GL_MAP1_VERTEX_3, 0.5f, 0.5f, 3, 2, GL_INVALID_VALUE},
    {"NaNDomain", GL_MAP1_VERTEX_3, NAN, 1.0f, 3, 2, GL_INVALID_VALUE},
    {"StrideBelowComponents", GL_MAP1_VERTEX_3, 0.0f, 1.0f, 2, 2, GL_INVALID_VALUE},
    {"StrideAboveComponents", GL_MAP1_VERTEX_3, 0.0f, 1.0f, 5, 2, GL_NO_ERROR},
    {"NotAMap1Target", GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, 2, GL_INVALID_ENUM},
    {"NoTarget", 0x1234, 0.0f, 1.0f, 3, 2, GL_INVALID_ENUM},
};

class Map1Errors : public testing::TestWithParam<MapErrorCase> {};

TEST_P(Map1Errors, RecordTheErrorAndKeepTheMap)
{
    EvalContext ctx;
    const MapErrorCase& c = GetParam();
    // Order 31 at stride 3 would read 93 values, so even a rejected row that was read by mistake
    // stays inside the array.
    std::vector<float> points(200, 7.0f);
    glMap1f(c.target, c.u1, c.u2, c.stride, c.order, points.data());
    EXPECT_EQ(glGetError(), c.error);
    GLint order = -1;
    // The query names GL_MAP1_VERTEX_3 whatever target the row used, so the rows with a wrong
    // target also show that this map was left alone.
    glGetMapiv(GL_MAP1_VERTEX_3, GL_ORDER, &order);
    // Room for three components at the highest accepted order, 30.
    float coeff[3 * 30] = {};
    glGetMapfv(GL_MAP1_VERTEX_3, GL_COEFF, coeff);
    if (c.error == GL_NO_ERROR) {
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(coeff[0], 7.0f);
    } else {
        // A rejected call leaves the map as a new context has it: order 1 with the single point
        // (0, 0, 0).
        EXPECT_EQ(order, 1);
        EXPECT_THAT((std::vector<float>{coeff[0], coeff[1], coeff[2]}), ElementsAre(0, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Map1Errors, testing::ValuesIn(map1Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Map2, ChecksOrdersDomainsAndBothStrides)
{
    EvalContext ctx;
    std::vector<float> p(4 * 4 * 4, 1.0f);
    // Each call breaks one argument and keeps the others valid: the v order is 31, then the v
    // domain is empty, then the v stride of 3 is below the four components, and last the target
    // belongs to the one-dimensional maps.
    glMap2f(GL_MAP2_VERTEX_4, 0, 1, 16, 4, 0, 1, 4, 31, p.data());
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glMap2f(GL_MAP2_VERTEX_4, 0, 1, 16, 4, 2, 2, 4, 4, p.data());
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glMap2f(GL_MAP2_VERTEX_4, 0, 1, 16, 4, 0, 1, 3, 4, p.data());
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glMap2f(GL_MAP1_VERTEX_4, 0, 1, 16, 4, 0, 1, 4, 4, p.data());
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    GLint orders[2] = {};
    glGetMapiv(GL_MAP2_VERTEX_4, GL_ORDER, orders);
    // None of the four calls may store even its valid u order of 4, so both orders are still the
    // default 1.
    EXPECT_THAT(orders, ElementsAre(1, 1));
}

TEST(Map2, PacksStridedPointsAndReportsThem)
{
    EvalContext ctx;
    // Two rows of three 1-component points; u stride 10, v stride 3 values.
    double points[20] = {};
    // Each value encodes its own indices, so a misplaced point can be recognised. The last one is
    // written at 1 * 10 + 2 * 3 = 16, inside the 20 values.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            points[i * 10 + j * 3] = 10 * i + j + 0.75;
    glMap2d(GL_MAP2_INDEX, -1.0, 3.0, 10, 2, 0.0, 2.0, 3, 3, points);
    ASSERT_EQ(glGetError(), GL_NO_ERROR);
    double coeff[6] = {};
    glGetMapdv(GL_MAP2_INDEX, GL_COEFF, coeff);
    // The gaps between the strided points are gone and v varies fastest: the three points of the
    // first u row come first, then those of the second.
    EXPECT_THAT(coeff, ElementsAre(0.75, 1.75, 2.75, 10.75, 11.75, 12.75));
    GLint icoeff[6] = {};
    glGetMapiv(GL_MAP2_INDEX, GL_COEFF, icoeff);
    // The integer query truncates: 0.75 comes back as 0, where rounding would give 1.
    EXPECT_THAT(icoeff, ElementsAre(0, 1, 2, 10, 11, 12));
    float domain[4] = {};
    glGetMapfv(GL_MAP2_INDEX, GL_DOMAIN, domain);
    // The domain is reported as u1, u2, v1, v2.
    EXPECT_THAT(domain, ElementsAre(-1.0f, 3.0f, 0.0f, 2.0f));
    glGetMapfv(GL_MAP2_INDEX, 0x1234, domain);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

TEST(Map1, FailedResizeKeepsTheOldMap)
{
    EvalContext ctx;
    const float cubic[] = {1, 2, 3, 4};
    glMap1f(GL_MAP1_INDEX, 0, 1, 1, 4, cubic);
    // Set only after the first map is stored, so the failure hits the second glMap1f. That call
    // allocates although its two points are fewer than the four already held.
    standIns.failAllocations = 1;
    const float pair[] = {9, 9};
    glMap1f(GL_MAP1_INDEX, 0, 2, 1, 2, pair);
    EXPECT_EQ(glGetError(), GL_OUT_OF_MEMORY);
    GLint order = 0;
    glGetMapiv(GL_MAP1_INDEX, GL_ORDER, &order);
    float coeff[4] = {}, domain[2] = {};
    glGetMapfv(GL_MAP1_INDEX, GL_COEFF, coeff);
    glGetMapfv(GL_MAP1_INDEX, GL_DOMAIN, domain);
    // Order, points and domain must all survive together. Storing the new domain end of 2 before
    // the allocation has succeeded would break the last of these checks.
    EXPECT_EQ(order, 4);
    EXPECT_THAT(coeff, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(domain, ElementsAre(0, 1));
}

TEST(Defaults, EveryMapHasOrderOneAndItsDefaultPoint)
{
    EvalContext ctx;
    float c[4] = {};
    glGetMapfv(GL_MAP1_COLOR_4, GL_COEFF, c);
    EXPECT_THAT(c, ElementsAre(1, 1, 1, 1));
    glGetMapfv(GL_MAP2_NORMAL, GL_COEFF, c);
    // A normal has three components, so c[3] still holds the value of the colour query and is left
    // out.
    EXPECT_THAT((std::vector<float>{c[0], c[1], c[2]}), ElementsAre(0, 0, 1));
    glGetMapfv(GL_MAP2_TEXTURE_COORD_4, GL_COEFF, c);
    EXPECT_THAT(c, ElementsAre(0, 0, 0, 1));
    float d[4] = {};
    glGetMapfv(GL_MAP2_VERTEX_4, GL_DOMAIN, d);
    EXPECT_THAT(d, ElementsAre(0, 1, 0, 1));
}

// Multiplies and divides in turn, so each intermediate value is itself a binomial: for n = 4, i =
// 2 it goes 1, 4, 6. The 0 outside 0..n is what the derivative check relies on at both ends.
double binomial(int n, int i)
{
    if (i < 0 || i > n)
        return 0.0;
    double b = 1.0;
    for (int k = 0; k < i; ++k)
        b = b * (n - k) / (k + 1);
    return b;
}

// b[i] of degree n at t, 0 outside 0..n.
double bernstein(int n, int i, double t)
{
    // For i outside 0..n one exponent is negative. The zero binomial cancels the power only while
    // t lies strictly between 0 and 1; at an end the power could be infinite and the product NaN.
    return binomial(n, i) * std::pow(t, i) * std::pow(1.0 - t, n - i);
}

TEST(Basis, IsTheBinomialFormAndItsDerivativeDirections)
{
    const float t = 0.3f;
    for (int order = 1; order <= 30; ++order) {
        float b[30], bd[30], d[30];
        __glBernsteinBasis(order, t, b);
        __glBernsteinBasisDerivatives(order, t, bd, d);
        const int n = order - 1;
        for (int i = 0; i <= n; ++i) {
            EXPECT_NEAR(b[i], bernstein(n, i, t), 1e-6) << order << " " << i;
            // Compared exactly, not within a tolerance: both routines must give the same weights,
            // so asking for derivatives does not move a point.
            EXPECT_EQ(bd[i], b[i]) << order << " " << i;
            // The derivative divided by the degree: the lower basis' neighbouring differences.
            const double want = n == 0 ? 0.0 : bernstein(n - 1, i - 1, t) - bernstein(n - 1, i, t);
            // The caller still has to multiply by the degree. At order 3 and t = 0.3 the expected
            // values are -0.7, 0.4 and 0.3, and the true derivatives are twice that.
            EXPECT_NEAR(d[i], want, 1e-6) << order << " " << i;
        }
    }
}

TEST(EvalCoord1, CubicVertexMapPassesThroughItsEndsAndTheBernsteinSum)
{
    EvalContext ctx;
    const float points[] = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    glMap1f(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 4, points);
    glEnable(GL_MAP1_VERTEX_3);
    glEvalCoord1f(0.0f);
    glEvalCoord1f(1.0f);
    glEvalCoord1f(0.25f);
    ASSERT_EQ(standIns.vertices.size(), 3u);
    EXPECT_EQ(standIns.vertices[0].coords, 3);
    // At either end of the domain a single weight is 1 and the others are 0, so the end points can
    // be compared exactly.
    EXPECT_EQ(standIns.vertices[0].v[0], -1.0f);
    EXPECT_EQ(standIns.vertices[1].v[0], 1.0f);
    // -(0.75^3) + 0.25^3
    EXPECT_FLOAT_EQ(standIns.vertices[2].v[0], -0.40625f);
}

TEST(EvalCoord1, ColourMapIsClampedOnlyWithoutLighting)
{
    EvalContext ctx;
    // Both control points are the same colour, so the parameter has no influence and only the
    // clamping can change the result.
    const float colours[] = {1.7f, -0.2f, 0.5f, 1.0f, 1.7f, -0.2f, 0.5f, 1.0f};
    glMap1f(GL_MAP1_COLOR_4, 0, 1, 4, 2, colours);
    glEnable(GL_MAP1_COLOR_4);
    linearVertexMap1();
    glEvalCoord1f(0.5f);
    // The flag is written straight into the context. The map is not loaded again, which shows that
    // clamping happens at evaluation and that the stored points keep 1.7 and -0.2.
    ctx->state.enables.lighting = 1;
    glEvalCoord1f(0.5f);
    ASSERT_EQ(standIns.vertices.size(), 2u);
    EXPECT_THAT(standIns.vertices[0].color, ElementsAre(1.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_THAT(standIns.vertices[1].color, ElementsAre(1.7f, -0.2f, 0.5f, 1.0f));
}

TEST(EvalCoord1, TheCurrentValuesComeBackAfterwards)
{
    EvalContext ctx;
    const float colours[] = {0, 1, 0, 1, 0, 1, 0, 1};
    glMap1f(GL_MAP1_COLOR_4, 0, 1, 4, 2, colours);
    const float normals[] = {1, 0, 0, 1, 0, 0};
    glMap1f(GL_MAP1_NORMAL, 0, 1, 3, 2, normals);
    const float st[] = {0.25f, 0.5f, 0.75f, 1.0f};
    glMap1f(GL_MAP1_TEXTURE_COORD_2, 0, 1, 2, 2, st);
    for (GLenum map : {GL_MAP1_COLOR_4, GL_MAP1_NORMAL, GL_MAP1_TEXTURE_COORD_2})
        glEnable(map);
    linearVertexMap1();
    const float colour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float normal[3] = {0, 0, 1};
    const float tc[4] = {5, 6, 7, 8};
    // The current values are planted directly in the context, each different from what its map
    // yields, so a missing restore would show.
    std::memcpy(ctx->state.currentColor, colour, sizeof colour);
    std::memcpy(ctx->pipe.currentNormal, normal, sizeof normal);
    std::memcpy(ctx->pipe.currentTexCoord[0], tc, sizeof tc);

    // Parameter 0 yields the first control point of each map, so the texture pair is 0.25, 0.5.
    glEvalCoord1f(0.0f);
    ASSERT_EQ(standIns.vertices.size(), 1u);
    const IssuedVertex& v = standIns.vertices[0];
    EXPECT_THAT(v.color, ElementsAre(0, 1, 0, 1));
    EXPECT_THAT(v.normal, ElementsAre(1, 0, 0));
    // A two-component map leaves r at 0 and q at 1.
    EXPECT_THAT(v.texCoord, ElementsAre(0.25f, 0.5f, 0.0f, 1.0f));
    // The evaluated values go out with the vertex only; afterwards the context holds the planted
    // ones again.
    EXPECT_THAT(ctx->state.currentColor, ElementsAre(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_THAT(ctx->pipe.currentNormal, ElementsAre(0, 0, 1));
    EXPECT_THAT(ctx->pipe.currentTexCoord[0], ElementsAre(5, 6, 7, 8));
}

TEST(EvalCoord1, HighestTextureMapWinsAndOneCoordinateFillsTheRest)
{
    EvalContext ctx;
    const float s[] = {0.5f, 0.5f};
    glMap1f(GL_MAP1_TEXTURE_COORD_1, 0, 1, 1, 2, s);
    glEnable(GL_MAP1_TEXTURE_COORD_1);
    linearVertexMap1();
    // A leftover that must not reach the vertex: a one-component map supplies t = 0 and does not
    // fall back to the current 9.
    ctx->pipe.currentTexCoord[0][1] = 9.0f;
    glEvalCoord1f(0.5f);
    const float stq[] = {1, 2, 3, 4, 1, 2, 3, 4};
    glMap1f(GL_MAP1_TEXTURE_COORD_4, 0, 1, 4, 2, stq);
    glEnable(GL_MAP1_TEXTURE_COORD_4);
    // Both texture maps are enabled now, and the four-component one decides all four coordinates.
    glEvalCoord1f(0.5f);
    ASSERT_EQ(standIns.vertices.size(), 2u);
    EXPECT_THAT(standIns.vertices[0].texCoord, ElementsAre(0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_THAT(standIns.vertices[1].texCoord, ElementsAre(1, 2, 3, 4));
}

TEST(EvalCoord1, IndexMapGivesTheScaledIndexInColourIndexMode)
{
    // The argument selects colour-index mode.
    EvalContext ctx(true);
    const float index[] = {6.0f, 6.0f};
    glMap1f(GL_MAP1_INDEX, 0, 1, 1, 2, index);
    glEnable(GL_MAP1_INDEX);
    // The colour map has no say in colour-index mode.
    glEnable(GL_MAP1_COLOR_4);
    linearVertexMap1();
    ctx->state.currentIndex = 2.0f;
    glEvalCoord1f(0.5f);
    ASSERT_EQ(standIns.vertices.size(), 1u);
    // The index travels in the first colour component, divided by 255.
    EXPECT_FLOAT_EQ(standIns.vertices[0].color[0], 6.0f / 255.0f);
    EXPECT_EQ(ctx->state.currentIndex, 2.0f);
}

TEST(EvalCoord1, Vertex4MapWinsOverVertex3AndNoVertexMapIssuesNothing)
{
    EvalContext ctx;
    // No vertex map is enabled yet, so the evaluation has no position to issue.
    glEvalCoord1f(0.5f);
    EXPECT_TRUE(standIns.vertices.empty());
    linearVertexMap1();
    const float hom[] = {0, 0, 0, 2, 4, 0, 0, 2};
    glMap1f(GL_MAP1_VERTEX_4, 0, 1, 4, 2, hom);
    glEnable(GL_MAP1_VERTEX_4);
    glEvalCoord1f(0.5f);
    ASSERT_EQ(standIns.vertices.size(), 1u);
    EXPECT_EQ(standIns.vertices[0].coords, 4);
    // Halfway along, x is 2 and w is 2, and the vertex goes out undivided. The three-component
    // map, still enabled, would have given x = 0.5.
    EXPECT_THAT(standIns.vertices[0].v, ElementsAre(2, 0, 0, 2));
}

TEST(EvalPoint1, TheLastGridIndexIsExactlyTheGridEnd)
{
    EvalContext ctx;
    linearVertexMap1();
    // From so far away the step formula loses the end: n steps land on 0, not on 1.
    const float start = -1e20f, end = 1.0f;
    const int n = 3;
    // Checks the premise of the test. Adding 1 to 1e20 is lost in double precision, so three steps
    // lead back to 0; if the formula did reach the end, the check below would prove nothing.
    ASSERT_NE(float(n * ((double(end) - start) / n) + start), end);
    glMapGrid1f(n, start, end);
    glEvalPoint1(n);
    glMapGrid1f(4, 0.0f, 1.0f);
    // An inner grid index still uses the step formula: 1 of 4 gives 0.25.
    glEvalPoint1(1);
    ASSERT_EQ(standIns.vertices.size(), 2u);
    EXPECT_EQ(standIns.vertices[0].v[0], end);
    EXPECT_EQ(standIns.vertices[1].v[0], 0.25f);
}

// The grid step is rounded to float before it is multiplied: 9 x float(0.1) rounds to
// 0x3F666667, where 9 x 0.1 in double would round to 0x3F666666.
TEST(EvalPoint1, GridValuesStepByTheFloatStep)
{
    EvalContext ctx;
    linearVertexMap1();
    glMapGrid1f(10, 0.0f, 1.0f);
    glEvalPoint1(9);
    // The mesh evaluates the same grid index by its own call, and both routes must arrive at the
    // same bits.
    glEvalMesh1(GL_POINT, 9, 9);
    ASSERT_EQ(standIns.vertices.size(), 2u);
    for (const IssuedVertex& v : standIns.vertices)
        EXPECT_EQ(std::bit_cast<uint32_t>(v.v[0]), 0x3F666667u);
}

TEST(EvalMesh1, PointsAndLineStripsOverTheGridAndNothingElse)
{
    EvalContext ctx;
    linearVertexMap1();
    glMapGrid1f(4, 0.0f, 1.0f);
    // Filling has no meaning for a curve. The call records the error and begins no primitive,
    // which the count of two below confirms.
    glEvalMesh1(GL_FILL, 0, 4);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    glEvalMesh1(GL_LINE, 1, 3);
    // Equal first and last indices still draw one point, here the grid end.
    glEvalMesh1(GL_POINT, 4, 4);
    ASSERT_EQ(standIns.primitives.size(), 2u);
    EXPECT_EQ(standIns.primitives[0].mode, GL_LINE_STRIP);
    std::vector<float> xs;
    for (const IssuedVertex& v : standIns.primitives[0].vertices)
        xs.push_back(v.v[0]);
    EXPECT_THAT(xs, ElementsAre(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(standIns.primitives[1].mode, GL_POINTS);
    ASSERT_EQ(standIns.primitives[1].vertices.size(), 1u);
    EXPECT_EQ(standIns.primitives[1].vertices[0].v[0], 1.0f);
    // A grid of no segments draws nothing.
    glMapGrid1f(0, 0.0f, 1.0f);
    glEvalMesh1(GL_POINT, 0, 2);
    EXPECT_EQ(standIns.primitives.size(), 2u);
}

TEST(EvalMesh1, IndexBoundsAtTheIntegerLimitsEnd)
{
    EvalContext ctx;
    linearVertexMap1();
    glMapGrid1f(1, 0.0f, 1.0f);
    // A loop that runs while i <= INT_MAX never sees its condition fail, and the increment would
    // overflow. Exactly two vertices must come out.
    glEvalMesh1(GL_POINT, INT_MAX - 1, INT_MAX);
    ASSERT_EQ(standIns.vertices.size(), 2u);
}

using Points = std::vector<std::pair<float, float>>;

// Keeps the order of issue and drops z and w, so the mesh tests compare position and sequence
// only.
Points xyOf(const IssuedPrimitive& p)
{
    Points out;
    for (const IssuedVertex& v : p.vertices)
        out.emplace_back(v.v[0], v.v[1]);
    return out;
}

TEST(EvalMesh2, FillDrawsOneQuadStripPerColumnPairFromTheTopRow)
{
    EvalContext ctx;
    flatVertexMap2();
    glMapGrid2f(2, 0.0f, 1.0f, 2, 0.0f, 1.0f);
    glEvalMesh2(GL_FILL, 0, 2, 0, 2);
    ASSERT_EQ(standIns.primitives.size(), 2u);
    for (const IssuedPrimitive& p : standIns.primitives)
        EXPECT_EQ(p.mode, GL_QUAD_STRIP);
    // Each strip covers two neighbouring u columns. It starts at v = 1 and goes down, issuing the
    // left point and then the right one, which makes six vertices for three rows.
    EXPECT_EQ(xyOf(standIns.primitives[0]),
              (Points{{0, 1}, {0.5f, 1}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0}}));
    // The column u = 0.5 is issued again here as the left side of the second strip.
    EXPECT_EQ(xyOf(standIns.primitives[1]),
              (Points{{0.5f, 1}, {1, 1}, {0.5f, 0.5f}, {1, 0.5f}, {0.5f, 0}, {1, 0}}));
}

TEST(EvalMesh2, LinesDrawEachCellThenTheLastColumn)
{
    EvalContext ctx;
    flatVertexMap2();
    glMapGrid2f(2, 0.0f, 1.0f, 1, 0.0f, 1.0f);
    glEvalMesh2(GL_LINE, 0, 2, 0, 1);
    std::vector<Points> strips;
    for (const IssuedPrimitive& p : standIns.primitives) {
        EXPECT_EQ(p.mode, GL_LINE_STRIP);
        strips.push_back(xyOf(p));
    }
    // Each cell gives two strips: down its left side and along the bottom, then its top edge. The
    // right side of the mesh belongs to no cell's strip, so one more strip closes it: 2 * 2 + 1 =
    // 5.
    EXPECT_EQ(strips, (std::vector<Points>{
                          {{0, 1}, {0, 0}, {0.5f, 0}},
                          {{0, 1}, {0.5f, 1}},
                          {{0.5f, 1}, {0.5f, 0}, {1, 0}},
                          {{0.5f, 1}, {1, 1}},
                          {{1, 1}, {1, 0}},
                      }));
}

TEST(EvalMesh2, RowsLongerThanTheCacheGiveTheSamePoints)
{
    EvalContext ctx;
    flatVertexMap2();
    // Has to stay above the length of the evaluator's cache, or the test no longer covers what its
    // name says.
    const int rows = 1100;
    glMapGrid2f(2, 0.0f, 1.0f, rows, 0.0f, 1.0f);
    glEvalMesh2(GL_FILL, 0, 2, 0, rows);
    ASSERT_EQ(standIns.primitives.size(), 2u);
    const float step = float(1.0 / rows);  // the grid steps by the float step
    for (int strip = 0; strip < 2; ++strip) {
        const Points got = xyOf(standIns.primitives[strip]);
        ASSERT_EQ(got.size(), 2u * (rows + 1));
        for (int k = 0; k <= rows; ++k) {
            // The strips start at the top row, so the grid index falls as k rises.
            const int j = rows - k;
            // The last row takes the grid end itself. The others multiply the float step in double
            // and round once, as the grid tests above expect.
            const float v = j == rows ? 1.0f : float(j * double(step));
            // ASSERT stops at the first difference, which keeps one wrong step from printing
            // thousands of failures.
            ASSERT_EQ(got[2 * k], std::make_pair(strip * 0.5f, v)) << strip << " " << k;
            ASSERT_EQ(got[2 * k + 1], std::make_pair(strip * 0.5f + 0.5f, v)) << strip << " " << k;
        }
    }
}

TEST(EvalMesh2, ReplayedPointsCarryTheirColour)
{
    EvalContext ctx;
    flatVertexMap2();
    // Red grows with u.
    const float colours[] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    glMap2f(GL_MAP2_COLOR_4, 0, 1, 8, 2, 0, 1, 4, 2, colours);
    glEnable(GL_MAP2_COLOR_4);
    glMapGrid2f(2, 0.0f, 1.0f, 1, 0.0f, 1.0f);
    glEvalMesh2(GL_FILL, 0, 2, 0, 1);
    ASSERT_EQ(standIns.vertices.size(), 8u);
    // Red equals x by construction. The column at u = 0.5 is issued in both strips, so a replayed
    // point that kept its position but took another point's colour would fail here.
    for (const IssuedVertex& v : standIns.vertices)
        EXPECT_EQ(v.color[0], v.v[0]);
}

TEST(EvalMesh2, PointsVisitEveryGridPoint)
{
    EvalContext ctx;
    flatVertexMap2();
    glMapGrid2f(1, 0.0f, 1.0f, 1, 0.0f, 1.0f);
    glEvalMesh2(GL_POINT, 0, 1, 0, 1);
    glEvalMesh2(0x1234, 0, 1, 0, 1);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    ASSERT_EQ(standIns.primitives.size(), 1u);
    EXPECT_EQ(standIns.primitives[0].mode, GL_POINTS);
    // Points go through v inside u and upwards from v = 0, unlike the filled strips, which start
    // at the top.
    EXPECT_EQ(xyOf(standIns.primitives[0]), (Points{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST(AutoNormal, FlatPatchFacesZ)
{
    EvalContext ctx;
    flatVertexMap2();
    glEnable(GL_AUTO_NORMAL);
    // A plain evaluation first leaves bases without derivatives at the same parameters.
    glDisable(GL_AUTO_NORMAL);
    glEvalCoord2f(0.3f, 0.6f);
    glEnable(GL_AUTO_NORMAL);
    glEvalCoord2f(0.3f, 0.6f);
    ASSERT_EQ(standIns.vertices.size(), 2u);
    // The patch rises by (1, 0, 0) along u and by (0, 1, 0) along v, and their cross product is
    // (0, 0, 1).
    EXPECT_THAT(standIns.vertices[1].normal, ElementsAre(0, 0, 1));
    EXPECT_FLOAT_EQ(standIns.vertices[1].v[0], 0.3f);
    EXPECT_FLOAT_EQ(standIns.vertices[1].v[1], 0.6f);
}

TEST(AutoNormal, HomogeneousPatchUsesTheProjectedSurface)
{
    EvalContext ctx;
    // x = u, y = v on the projected surface, but z rises with u: normal (-1, 0, 1) / sqrt 2.
    const float points[] = {0, 0, 0, 2, 0, 2, 0, 2, 2, 0, 2, 2, 2, 2, 2, 2};
    // Dividing by w = 2 gives the corners (0, 0, 0), (0, 1, 0), (1, 0, 1) and (1, 1, 1). The
    // tangents are (1, 0, 1) along u and (0, 1, 0) along v, with cross product (-1, 0, 1).
    glMap2f(GL_MAP2_VERTEX_4, 0, 1, 8, 2, 0, 1, 4, 2, points);
    glEnable(GL_MAP2_VERTEX_4);
    glEnable(GL_AUTO_NORMAL);
    glEvalCoord2f(0.5f, 0.5f);
    ASSERT_EQ(standIns.vertices.size(), 1u);
    const IssuedVertex& v = standIns.vertices[0];
    // Only the normal comes from the projected surface; the vertex itself keeps its four
    // coordinates.
    EXPECT_EQ(v.coords, 4);
    EXPECT_NEAR(v.normal[0], -std::sqrt(0.5), 1e-5);
    EXPECT_NEAR(v.normal[1], 0.0, 1e-6);
    EXPECT_NEAR(v.normal[2], std::sqrt(0.5), 1e-5);
}

}  // namespace
