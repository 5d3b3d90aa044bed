// The polygon clipper: the pieces drawn for triangles across view and user planes, the
// attributes of the new vertices by the interpolator the state picks, the edge flags, the
// window mapping with its clamp, and the standard path's entries.
#include <array>
#include <vector>

#include "clip_fixture.h"
#include "gl/enums.h"
#include "pipeline/clipper.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"

namespace {

using Vec2 = std::array<float, 2>;

std::vector<Vec2> windowsOf(const SeenPiece& t)
{
    std::vector<Vec2> out;
    for (const VertexRecord& r : t.records)
        out.push_back({r.window[0], r.window[1]});
    return out;
}

bool inPool(const GLContextRecord* ctx, const VertexRecord* r)
{
    return r >= ctx->pipe.clipVertexPool && r < ctx->pipe.clipVertexPool + clipVertexPoolRecords;
}

// A polygon across planes: the window corners of each piece drawn, in drawing order.
struct PolygonCase {
    const char* name;
    std::vector<std::array<float, 4>> clip;  // input vertices
    uint32_t clipOr;
    std::vector<std::vector<Vec2>> pieces;  // expected window x, y per piece
};

class PolygonCases : public ClipTest, public testing::WithParamInterface<PolygonCase> {};

TEST_P(PolygonCases, DrawTheExpectedPieces)
{
    const PolygonCase& c = GetParam();
    // User plane 0 keeps x >= -0.5 (as 2x + 1 >= 0), tested on the eye coordinates, which the
    // fixture makes equal to the clip coordinates.
    const float userPlane[4] = {2.0f, 0.0f, 0.0f, 1.0f};
    std::copy(userPlane, userPlane + 4, ctx->state.matrices.clipPlanes[0]);
    std::vector<VertexRecord> records;
    for (const auto& p : c.clip)
        records.push_back(record(p[0], p[1], p[2], p[3]));
    std::vector<VertexRecord*> list;
    for (VertexRecord& r : records) {
        r.color = r.frontColor;  // the copy's own colour
        list.push_back(&r);
    }
    __glClipPolygon(ctx, list.data(), static_cast<GLint>(list.size()), c.clipOr);
    ASSERT_EQ(clipStandIns.triangles.size(), c.pieces.size());
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        const std::vector<Vec2> seen = windowsOf(clipStandIns.triangles[i]);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(seen[k][0], c.pieces[i][k][0], 1e-4) << "piece " << i << " vertex " << k;
            EXPECT_NEAR(seen[k][1], c.pieces[i][k][1], 1e-4) << "piece " << i << " vertex " << k;
        }
    }
}

// Window x = 50 x + 50, y = 50 y + 50 (w = 1).
INSTANTIATE_TEST_SUITE_P(
    Planes, PolygonCases,
    testing::Values(
        // One vertex beyond x = w: a quadrilateral of two triangles.
        PolygonCase{"RightPlane",
                    {{0, -0.5f, 0, 1}, {2, 0, 0, 1}, {0, 0.5f, 0, 1}},
                    0x02,
                    {{{50, 25}, {100, 37.5f}, {100, 62.5f}}, {{50, 25}, {100, 62.5f}, {50, 75}}}},
        // Two vertices beyond y = -w: one triangle remains.
        PolygonCase{"BottomPlaneTwoOutside",
                    {{0, 0, 0, 1}, {-1, -3, 0, 1}, {1, -3, 0, 1}},
                    0x04,
                    {{{66.666667f, 0}, {50, 50}, {33.333333f, 0}}}},
        // A vertex exactly on the plane is inside; its outside neighbour's cut lands on it.
        PolygonCase{"VertexOnThePlane",
                    {{1, 0, 0, 1}, {2, 0.5f, 0, 1}, {0, 0.5f, 0, 1}},
                    0x02,
                    {{{100, 50}, {100, 50}, {100, 75}}, {{100, 50}, {100, 75}, {50, 75}}}},
        // User plane 0 first: x = -0.5 cuts off the left vertex.
        PolygonCase{"UserPlane",
                    {{-1, 0, 0, 1}, {0, -0.5f, 0, 1}, {0, 0.5f, 0, 1}},
                    0x40,
                    {{{25, 62.5f}, {25, 37.5f}, {50, 25}}, {{25, 62.5f}, {50, 25}, {50, 75}}}},
        // Outside no single plane, yet nothing of it is in view.
        PolygonCase{
            "CornerMissesTheVolume", {{2, 0.5f, 0, 1}, {0.5f, 2, 0, 1}, {2, 2, 0, 1}}, 0x0A, {}},
        // A non-convex outline crossing one plane four times makes a third new vertex.
        PolygonCase{
            "ThirdNewVertexDropsThePolygon",
            {{0, 0, 0, 1}, {2, 0.2f, 0, 1}, {0, 0.4f, 0, 1}, {2, 0.6f, 0, 1}, {0, 0.8f, 0, 1}},
            0x02,
            {}}),
    [](const testing::TestParamInfo<PolygonCase>& info) { return std::string(info.param.name); });

TEST_F(ClipTest, InnerEdgesDrawNothingAndOwnEdgesKeepTheirFlags)
{
    VertexRecord a = record(0, -0.5f, 0, 1), b = record(2, 0, 0, 1), c = record(0, 0.5f, 0, 1);
    a.edgeFlag = 1;
    b.edgeFlag = 1;
    c.edgeFlag = 0;  // the edge c-a is not a polygon edge
    VertexRecord* list[3] = {&a, &b, &c};
    __glClipPolygon(ctx, list, 3, 0x02);
    ASSERT_EQ(clipStandIns.triangles.size(), 2u);
    const SeenPiece& first = clipStandIns.triangles[0];   // a, N1, N2
    const SeenPiece& second = clipStandIns.triangles[1];  // a, N2, c
    // First piece: a-N1 is a's edge, N1-N2 runs along the plane, N2-a is the diagonal.
    EXPECT_EQ(first.records[0].edgeFlag, 1u);
    EXPECT_EQ(first.records[1].edgeFlag, 1u);
    EXPECT_EQ(first.records[2].edgeFlag, 0u);
    // Second piece: a-N2 is the diagonal, N2-c was part of b-c (b's flag), c-a is c's own.
    EXPECT_EQ(second.records[0].edgeFlag, 0u);
    EXPECT_EQ(second.records[1].edgeFlag, 1u);
    EXPECT_EQ(second.records[2].edgeFlag, 0u);
    // Afterwards every flag is as it was.
    EXPECT_EQ(a.edgeFlag, 1u);
    EXPECT_EQ(c.edgeFlag, 0u);
    EXPECT_EQ(first.addresses[2]->edgeFlag, 1u);
    EXPECT_TRUE(inPool(ctx, first.addresses[1]));
    EXPECT_TRUE(inPool(ctx, first.addresses[2]));
}

TEST_F(ClipTest, APolygonClearsTheRememberedLongEdgeAndStartsThePoolAgain)
{
    VertexRecord dummy{};
    ctx->pipe.setupReusePair[0] = &dummy;
    VertexRecord a = record(0, -0.5f, 0, 1), b = record(2, 0, 0, 1), c = record(0, 0.5f, 0, 1);
    VertexRecord* list[3] = {&a, &b, &c};
    __glClipPolygon(ctx, list, 3, 0x02);
    EXPECT_EQ(ctx->pipe.setupReusePair[0], nullptr);
    const VertexRecord* firstNew = clipStandIns.triangles[0].addresses[1];
    clipStandIns = {};
    __glClipPolygon(ctx, list, 3, 0x02);
    EXPECT_EQ(clipStandIns.triangles[0].addresses[1], firstNew);
    EXPECT_EQ(firstNew, ctx->pipe.clipVertexPool);
}

// The attributes of the cut vertex N1 = a + 0.5 (b - a) of the right-plane triangle, by state.
struct InterpCase {
    const char* name;
    uint32_t shade;
    bool twoSidedLit, fog, unit1, line;
    bool front, back, eyeZ, tex1;  // which attributes the member interpolates
};

class InterpCases : public ClipTest, public testing::WithParamInterface<InterpCase> {};

TEST_P(InterpCases, InterpolateTheMembersFields)
{
    const InterpCase& c = GetParam();
    ctx->state.shadeModel = c.shade;
    ctx->state.enables.lighting = c.twoSidedLit ? 1 : 0;
    ctx->pipe.lightTwoSided = c.twoSidedLit ? 1 : 0;
    ctx->state.enables.fog = c.fog ? 1 : 0;
    ctx->state.enables.textureUnits[1].texturingOn = c.unit1 ? 1 : 0;
    __glPickClipInterp(ctx);
    for (VertexRecord& p : ctx->pipe.clipVertexPool) {
        std::fill(p.frontColor, p.frontColor + 4, -7.0f);
        std::fill(p.backColor, p.backColor + 4, -7.0f);
        std::fill(p.eye, p.eye + 4, -7.0f);
        std::fill(p.texCoord[1], p.texCoord[1] + 4, -7.0f);
    }
    VertexRecord a = record(0, 0, 0, 1, 1, 0, 0), b = record(2, 0, 1, 1, 0, 1, 0);
    a.backColor[2] = 1.0f;
    b.backColor[1] = 1.0f;
    a.eye[2] = 4.0f;
    b.eye[2] = 8.0f;
    a.texCoord[1][0] = 2.0f;
    b.texCoord[1][0] = 4.0f;
    b.clipCode = 0x02;
    const VertexRecord* n = nullptr;
    if (c.line) {
        __glClipLine(ctx, &a, &b);  // a inside, b beyond x = w: b is cut at t = 0.5
        ASSERT_EQ(clipStandIns.segments.size(), 1u);
        n = &clipStandIns.segments[0].records[0];  // handed over as (second, first)
    } else {
        VertexRecord c3 = record(0, 0.5f, 0, 1);
        VertexRecord* list[3] = {&a, &b, &c3};
        __glClipPolygon(ctx, list, 3, 0x02);
        ASSERT_EQ(clipStandIns.triangles.size(), 2u);
        n = &clipStandIns.triangles[0].records[1];
    }
    EXPECT_FLOAT_EQ(n->clip[0], 1.0f);
    EXPECT_FLOAT_EQ(n->clip[2], 0.5f);
    EXPECT_FLOAT_EQ(n->frontColor[0], c.front ? 0.5f : -7.0f);
    EXPECT_FLOAT_EQ(n->frontColor[1], c.front ? 0.5f : -7.0f);
    EXPECT_FLOAT_EQ(n->backColor[1], c.back ? 0.5f : -7.0f);
    EXPECT_FLOAT_EQ(n->eye[2], c.eyeZ ? 6.0f : -7.0f);
    EXPECT_FLOAT_EQ(n->texCoord[1][0], c.tex1 ? 3.0f : -7.0f);
}

INSTANTIATE_TEST_SUITE_P(Members, InterpCases,
                         testing::Values(InterpCase{"FlatPolygon", GL_FLAT, false, false, false,
                                                    false, false, false, false, false},
                                         InterpCase{"SmoothPolygon", GL_SMOOTH, false, false, false,
                                                    false, true, false, false, false},
                                         InterpCase{"TwoSidedPolygon", GL_SMOOTH, true, false,
                                                    false, false, true, true, false, false},
                                         InterpCase{"TwoSidedFogUnit1Polygon", GL_SMOOTH, true,
                                                    true, true, false, true, true, true, true},
                                         InterpCase{"TwoSidedFogUnit1Line", GL_SMOOTH, true, true,
                                                    true, true, true, false, true, true},
                                         InterpCase{"FlatFogLine", GL_FLAT, false, true, false,
                                                    true, false, false, true, false}),
                         [](const testing::TestParamInfo<InterpCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ClipTest, ColourIndexSetsTheUnusedColourWordsToOne)
{
    ctx->life.rgbaMode = 0;
    __glPickClipInterp(ctx);
    VertexRecord a = record(0, -0.5f, 0, 1, 4), b = record(2, 0, 0, 1, 8),
                 c = record(0, 0.5f, 0, 1);
    VertexRecord* list[3] = {&a, &b, &c};
    __glClipPolygon(ctx, list, 3, 0x02);
    const VertexRecord& n = clipStandIns.triangles[0].records[1];
    EXPECT_FLOAT_EQ(n.frontColor[0], 6.0f);
    EXPECT_FLOAT_EQ(n.frontColor[1], 1.0f);
    EXPECT_FLOAT_EQ(n.frontColor[3], 1.0f);
}

TEST_F(ClipTest, ANewVertexAHairOutsideIsClampedToTheViewport)
{
    // With the x offset at 50.25 the viewport spans 0.25 .. 100.25; a cut at x = w maps to 100.25
    // and is clamped to trunc(100.25) = 100. The input vertex that had its window position keeps
    // it unclamped.
    ctx->state.matrices.viewportTransform.xOffset = 50.25f;
    VertexRecord a = record(0, -0.5f, 0, 1), b = record(2, 0, 0, 1), c = record(0, 0.5f, 0, 1);
    a.window[0] = -3.0f;
    a.has |= VertexHas::Window;
    VertexRecord* list[3] = {&a, &b, &c};
    __glClipPolygon(ctx, list, 3, 0x02);
    ASSERT_EQ(clipStandIns.triangles.size(), 2u);
    EXPECT_FLOAT_EQ(clipStandIns.triangles[0].records[1].window[0], 100.0f);
    EXPECT_FLOAT_EQ(clipStandIns.triangles[0].records[0].window[0], -3.0f);
    EXPECT_FLOAT_EQ(clipStandIns.triangles[1].records[2].window[0], 50.25f);
    // The fixed y goes with the clamped position: 37.5 in 16.16.
    EXPECT_EQ(clipStandIns.triangles[0].records[1].windowYFixed, 37 * 65536 + 32768);
}

TEST_F(ClipTest, AFourCoordinateVertexGetsClipCoordinatesWithItsOwnW)
{
    ctx->pipe.vertexSizeBits = 4;
    VertexRecord a{}, b{}, c{};
    const float objects[3][4] = {{0, -1, 0, 2}, {4, 0, 0, 2}, {0, 1, 0, 2}};
    VertexRecord* r[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        std::copy(objects[k], objects[k] + 4, r[k]->object);
        r[k]->validate = &standInValidate;
        r[k]->color = r[k]->frontColor;
        r[k]->edgeFlag = 1;
    }
    PrimitiveDescriptor d{};
    d.a = &a;
    d.b = &b;
    d.c = &c;
    __glClipTriangle(ctx, &d, 3, 0x02);
    EXPECT_FLOAT_EQ(a.clip[3], 2.0f);
    EXPECT_NE(a.has & VertexHas::Clip, 0u);
    // x = 4 at w = 2 is cut at x = w = 2, halfway: window x 100 at y = (-1 + 0) / 2 / 2.
    ASSERT_EQ(clipStandIns.triangles.size(), 2u);
    EXPECT_FLOAT_EQ(clipStandIns.triangles[0].records[1].window[0], 100.0f);
    EXPECT_FLOAT_EQ(clipStandIns.triangles[0].records[1].window[1], 37.5f);
    EXPECT_FLOAT_EQ(clipStandIns.triangles[0].records[0].window[1], 25.0f);
}

TEST_F(ClipTest, StandardTrianglesForgetTheLongEdgeAndFogOnlyWithEyeCoordinates)
{
    VertexRecord dummy{};
    ctx->pipe.setupReusePair[0] = &dummy;
    ctx->pipe.setupReusePair[1] = &dummy;
    ctx->pipe.vertexNeeds = VertexHas::Window | VertexHas::Fog;
    VertexRecord a = record(0, 0, 0, 1), b = record(0.5f, 0, 0, 1), c = record(0, 0.5f, 0, 1);
    // Eye coordinates not yet computed: the fog factor must not read them.
    for (VertexRecord* r : {&a, &b, &c})
        r->has &= ~VertexHas::Eye;
    struct Eye {
        static void validate(GLContextRecord* ctx, VertexRecord* r, uint32_t needs)
        {
            if ((needs & VertexHas::Eye) != 0 && (r->has & VertexHas::Eye) == 0) {
                r->eye[2] = 0.25f;
                r->has |= VertexHas::Eye;
            }
            __glValidateWindowCoords(ctx, r, needs);
        }
    };
    for (VertexRecord* r : {&a, &b, &c}) {
        r->eye[2] = -99.0f;
        r->validate = &Eye::validate;
    }
    __glClipTriangleStd(ctx, &a, &b, &c);
    EXPECT_EQ(ctx->pipe.setupReusePair[0], nullptr);
    EXPECT_EQ(ctx->pipe.setupReusePair[1], nullptr);
    ASSERT_EQ(clipStandIns.triangles.size(), 1u);
    for (const VertexRecord& r : clipStandIns.triangles[0].records)
        EXPECT_FLOAT_EQ(r.fog, 0.25f);
    // Unclipped standard triangles are mapped without the clamp.
    EXPECT_FLOAT_EQ(clipStandIns.triangles[0].records[1].window[0], 75.0f);
}

TEST_F(ClipTest, StandardTrianglesAndPolygonsOutsideOnePlaneDrawNothing)
{
    VertexRecord ring[4] = {record(2, 0, 0, 1), record(3, 0, 0, 1), record(2, 1, 0, 1),
                            record(3, 1, 0, 1)};
    for (VertexRecord& r : ring)
        r.clipCode = 0x02;
    __glClipTriangleStd(ctx, &ring[0], &ring[1], &ring[2]);
    __glClipPolygonStd(ctx, ring, 4);
    EXPECT_TRUE(clipStandIns.triangles.empty());
}

TEST_F(ClipTest, AStandardPolygonIsAFanWithItsFirstRecordProvoking)
{
    VertexRecord ring[5] = {record(0, 0, 0, 1), record(0.5f, 0, 0, 1), record(0.5f, 0.5f, 0, 1),
                            record(0, 0.5f, 0, 1), record(-0.5f, 0.25f, 0, 1)};
    __glClipPolygonStd(ctx, ring, 5);
    EXPECT_EQ(ctx->pipe.provokingVertex, &ring[0]);
    ASSERT_EQ(clipStandIns.triangles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(clipStandIns.triangles[i].addresses[0], &ring[0]);
        EXPECT_EQ(clipStandIns.triangles[i].addresses[1], &ring[i + 1]);
        EXPECT_EQ(clipStandIns.triangles[i].addresses[2], &ring[i + 2]);
    }
}

}  // namespace
