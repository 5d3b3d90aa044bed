// The standard path's triangle procedures: facing and culling, the colour of the side drawn,
// the polygon mode of that side, the polygon offset, and what they hand to the renderers.
#include "raster_fixture.h"

#include "raster/polygon_offset.h"
#include "raster/triangle_faces.h"

namespace {

struct TriangleCall {
    VertexRecord* v[3];
    TriangleSetup setup;
    float z[3];
    const float* colour[3];
};
struct EdgeCall {
    VertexRecord* from;
    VertexRecord* to;
    float z[2];
};
struct PointCall {
    VertexRecord* v;
    const float* colour;
};
std::vector<TriangleCall> triangles;
std::vector<EdgeCall> edges;
std::vector<PointCall> points;

void recordTriangle(GLContextRecord*, VertexRecord* a, VertexRecord* b, VertexRecord* c,
                    TriangleSetup* s)
{
    triangles.push_back({{a, b, c},
                         *s,
                         {a->window[2], b->window[2], c->window[2]},
                         {a->color, b->color, c->color}});
}
void recordEdge(GLContextRecord*, VertexRecord* from, VertexRecord* to)
{
    edges.push_back({from, to, {from->window[2], to->window[2]}});
}
void recordPoint(GLContextRecord*, VertexRecord* v) { points.push_back({v, v->color}); }

class TriangleProcedures : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        triangles.clear();
        edges.clear();
        points.clear();
        ctx->procs.triangleProc = recordTriangle;
        ctx->procs.lineSegmentProc = recordEdge;
        ctx->procs.pointProc = recordPoint;
        ctx->state.cullFaceMode = GL_BACK;
        // Counter-clockwise seen from the front: a front face.
        a = at(0, 0, 0, 0.25f);
        b = at(1, 10, 0, 0.25f);
        c = at(2, 0, 10, 0.25f);
        ctx->pipe.provokingVertex = c;
    }
    VertexRecord *a, *b, *c;
};

TEST_F(TriangleProcedures, FrontFaceDrawsItsFlaggedEdgesAndBackFaceIsFilled)
{
    ctx->state.polygonModeFront = GL_LINE;
    ctx->state.polygonModeBack = GL_FILL;
    b->edgeFlag = 0;  // an inner edge of a fan
    c->edgeFlag = 7;  // any non-zero flag marks an edge
    __glDrawTriangle_PolygonMode(ctx.get(), a, b, c);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].from, a);
    EXPECT_EQ(edges[0].to, b);
    EXPECT_EQ(edges[1].from, c);
    EXPECT_EQ(edges[1].to, a);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(rasterStandIns.validateLineState, 1);
    EXPECT_EQ(shadow->stippleRestart & 4, 4u);
    EXPECT_EQ(a->windowXFixed, 0);
    EXPECT_EQ(b->windowXFixed, 10 << 16);

    // The same corners the other way round face the back and are filled, sorted by y.
    edges.clear();
    __glDrawTriangle_PolygonMode(ctx.get(), a, c, b);
    EXPECT_TRUE(edges.empty());
    ASSERT_EQ(triangles.size(), 1u);
    const TriangleCall& t = triangles[0];
    EXPECT_EQ(t.v[2], c);  // the bottom vertex has the largest y
    EXPECT_EQ(t.setup.sharesLongEdge, 0);
    EXPECT_EQ(t.setup.scanlines, 10);
    EXPECT_EQ(t.setup.dy02, -10.0f);
    EXPECT_EQ(rasterStandIns.validateIfChanged, 1);

    // With back faces culled nothing is drawn.
    triangles.clear();
    ctx->state.enables.cullFace = 1;
    __glDrawTriangle_PolygonMode(ctx.get(), a, c, b);
    EXPECT_TRUE(triangles.empty());
}

// The offset is added for the draw and the saved window z written back exactly, also where a
// subtraction would not restore the float.
TEST_F(TriangleProcedures, OffsetRaisesDepthForTheDrawAndRestoresItExactly)
{
    ctx->state.enables.polygonOffsetFill = 1;
    ctx->state.polygonOffsetFactor = 1.0f;
    a->window[2] = 1e-8f;
    b->window[2] = 1.0f;
    c->window[2] = 2.0f;
    // Depth slopes: 0.1 per pixel in x, 0.2 in y; the offset is 3 x 0.2.
    float offset = 0;
    ASSERT_EQ(__glPolygonOffsetSlope(ctx.get(), a, b, c, &offset), 1);
    EXPECT_NEAR(offset, 0.6f, 1e-6f);
    __glDrawTriangle_Offset(ctx.get(), a, b, c);
    ASSERT_EQ(triangles.size(), 1u);
    float drawn[3] = {};
    for (int k = 0; k < 3; ++k)
        drawn[k] = triangles[0].z[k];
    EXPECT_NEAR(drawn[0], 0.6f, 1e-6f);  // a is the top vertex
    EXPECT_EQ(a->window[2], 1e-8f);
    EXPECT_EQ(b->window[2], 1.0f);
    EXPECT_EQ(c->window[2], 2.0f);

    // Units count three steps of the depth buffer each.
    ctx->state.polygonOffsetFactor = 0.0f;
    ctx->state.polygonOffsetUnits = 2.0f;
    ctx->state.polygonOffsetUnit = 3.0f / 65535.0f;
    ASSERT_EQ(__glPolygonOffsetSlope(ctx.get(), a, b, c, &offset), 1);
    EXPECT_FLOAT_EQ(offset, 6.0f / 65535.0f);
}

// Corners on one line have no slope: their edges are drawn with their own depth.
TEST_F(TriangleProcedures, OffsetOfALineOfCornersIsNone)
{
    ctx->state.polygonModeFront = ctx->state.polygonModeBack = GL_LINE;
    ctx->state.enables.polygonOffsetLine = 1;
    ctx->state.polygonOffsetFactor = 1.0f;
    ctx->state.polygonOffsetUnits = 1.0f;
    ctx->state.polygonOffsetUnit = 0.5f;
    VertexRecord* m = at(3, 5, 5, 0.75f);
    float offset = 0;
    EXPECT_EQ(__glPolygonOffsetSlope(ctx.get(), a, m, at(4, 10, 10, 0.5f), &offset), 0);
    __glDrawTriangle_Offset(ctx.get(), a, m, &records[4]);
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0].z[0], 0.25f);
    EXPECT_EQ(edges[0].z[1], 0.75f);
}

// Flat shading with two-sided lighting on a back face in point mode: every corner takes the
// provoking vertex's back colour, and every colour pointer is the front colour afterwards.
TEST_F(TriangleProcedures, FlatBackFacePointsTakeTheProvokingBackColour)
{
    ctx->state.shadeModel = GL_FLAT;
    ctx->state.enables.lighting = 1;
    rasterStandIns.twoSided = true;
    ctx->state.polygonModeFront = ctx->state.polygonModeBack = GL_POINT;
    __glDrawTriangle_PolygonMode(ctx.get(), a, c, b);  // a back face
    ASSERT_EQ(points.size(), 3u);
    for (const PointCall& p : points)
        EXPECT_EQ(p.colour, c->backColor);
    // The point state was validated (colour unit on) before the points were drawn.
    ASSERT_EQ(rasterStandIns.validated.size(), 1u);
    EXPECT_NE(rasterStandIns.validated[0] & 0x4000u, 0u);
    for (VertexRecord* v : {a, b, c})
        EXPECT_EQ(v->color, v->frontColor);
}

// The fill procedures remember the long edge they drew: the same top and bottom records again
// share it, others do not; a smooth back face draws its corners' back colours.
TEST_F(TriangleProcedures, SmoothFillRemembersTheLongEdge)
{
    __glDrawTriangle_Smooth(ctx.get(), a, b, c);
    __glDrawTriangle_Smooth(ctx.get(), a, b, c);
    VertexRecord* d = at(3, 20, 5, 0.25f);
    __glDrawTriangle_Smooth(ctx.get(), a, d, b);
    ASSERT_EQ(triangles.size(), 3u);
    EXPECT_EQ(triangles[0].setup.sharesLongEdge, 0);
    EXPECT_EQ(triangles[1].setup.sharesLongEdge, 1);
    EXPECT_EQ(triangles[2].setup.sharesLongEdge, 0);
    EXPECT_EQ(ctx->pipe.setupReusePair[0], triangles[2].v[0]);

    triangles.clear();
    ctx->state.enables.lighting = 1;
    rasterStandIns.twoSided = true;
    __glDrawTriangle_Smooth(ctx.get(), a, c, b);
    ASSERT_EQ(triangles.size(), 1u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(triangles[0].colour[k], triangles[0].v[k]->backColor);
    for (VertexRecord* v : {a, b, c})
        EXPECT_EQ(v->color, v->frontColor);
    // A triangle of no area is dropped.
    triangles.clear();
    __glDrawTriangle_Flat(ctx.get(), a, at(4, 5, 0, 0.25f), b);
    EXPECT_TRUE(triangles.empty());
}

}  // namespace
