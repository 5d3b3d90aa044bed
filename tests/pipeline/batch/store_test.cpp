// Stored vertex records: positions, the attributes of each vertex format, edge flags.
#include <gmock/gmock.h>

#include "batch_fixture.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/vertex_store.h"

using testing::ElementsAre;

TEST_F(BatchTest, VerticesStoreTheMissingCoordinatesAsZAndW)
{
    glBegin(GL_POINTS);
    glVertex2f(1, 2);
    glVertex3f(3, 4, 5);
    glVertex4f(6, 7, 8, 0);
    glVertex3d(1e300, 0, 0);
    glVertex2i(-3, 16777217);
    glEnd();
    glBegin(GL_LINES);  // another mode draws the open points
    ASSERT_EQ(standIns.flushes.size(), 1u);
    const auto& r = standIns.flushes[0].records;
    ASSERT_EQ(r.size(), 5u);
    EXPECT_THAT(objectOf(r[0]), ElementsAre(1, 2, 0, 1));
    EXPECT_THAT(objectOf(r[1]), ElementsAre(3, 4, 5, 1));
    EXPECT_THAT(objectOf(r[2]), ElementsAre(6, 7, 8, 0));
    EXPECT_EQ(r[3].object[0], __builtin_huge_valf());
    EXPECT_THAT(objectOf(r[4]), ElementsAre(-3, 16777216, 0, 1));  // nearest float of 2^24 + 1
    EXPECT_EQ(standIns.flushes[0].vertexSizeBits, 1u | 2u | 4u);
    EXPECT_EQ(ctx->pipe.vertexSizeBits, 0u);  // the new batch starts without sizes
}

TEST_F(BatchTest, RecordsTakeTheAttributesTheirFormatNames)
{
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glNormal3f(0, 1, 0);
    glTexCoord2f(0.5f, 0.25f);
    glBegin(GL_POINTS);
    glVertex2f(0, 0);
    glEnd();
    glBegin(GL_LINES);
    const VertexRecord& unlit = standIns.flushes.at(0).records.at(0);
    EXPECT_THAT(unlit.frontColor, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(ctx->pipe.vertexFormat, 1u);  // colour alone while lighting is off
    glEnd();

    // Lighting without colour material leaves the colour out and takes the normal.
    ctx->state.enables.lighting = 1;
    stateChanged();
    EXPECT_EQ(ctx->pipe.vertexFormat, 2u);
    glBegin(GL_POINTS);
    glColor3f(1, 0, 0);
    glVertex2f(0, 0);
    glEnd();
    glBegin(GL_LINES);
    const VertexRecord& lit = standIns.flushes.at(1).records.at(0);
    EXPECT_THAT(lit.normal, ElementsAre(0, 1, 0, testing::_));
    EXPECT_NE(lit.frontColor[0], 1.0f);
    glEnd();

    ctx->state.enables.colorMaterial = 1;
    ctx->state.enables.textureUnits[0].texturingOn = 1;
    ctx->state.enables.textureUnits[1].texturingOn = 1;
    stateChanged();
    EXPECT_EQ(ctx->pipe.vertexFormat, 1u + 2u + 8u + 16u);
    glBegin(GL_POINTS);
    glColor3f(1, 0, 0);
    glVertex2f(0, 0);
    glEnd();
    glBegin(GL_LINES);
    const VertexRecord& tracked = standIns.flushes.at(2).records.at(0);
    EXPECT_THAT(tracked.frontColor, ElementsAre(1, 0, 0, 1));
    EXPECT_THAT(tracked.texCoord[0], ElementsAre(0.5f, 0.25f, 0, 1));
    EXPECT_THAT(tracked.texCoord[1], ElementsAre(0, 0, 0, 1));
}

TEST_F(BatchTest, ASphereMapOrTheFacetModeAddsTheirNormals)
{
    ctx->pipe.sphereMapNeedsNormal = 1;
    stateChanged();
    EXPECT_EQ(ctx->pipe.vertexFormat, 1u + 2u);
    ctx->state.frontFaceMode = 0x85D0;
    stateChanged();
    EXPECT_EQ(ctx->pipe.vertexFormat, 1u + 2u + 4u);
}

TEST_F(BatchTest, EdgeFlagsAreStoredAsGiven)
{
    glBegin(GL_POINTS);
    glVertex2f(0, 0);
    glEdgeFlag(2);
    glVertex2f(0, 0);
    const GLboolean off = 0;
    glEdgeFlagv(&off);
    glVertex2f(0, 0);
    glEnd();
    glBegin(GL_LINES);
    const auto& r = standIns.flushes.at(0).records;
    EXPECT_EQ(r.at(0).edgeFlag, 1u);
    EXPECT_EQ(r.at(1).edgeFlag, 2u);
    EXPECT_EQ(r.at(2).edgeFlag, 0u);
    EXPECT_EQ(ctx->pipe.currentEdgeFlag, 0);
}

// The fill procedures add the current attributes to records whose positions came from elsewhere.
TEST_F(BatchTest, FillWritesEdgeFlagsInFormatZeroOnlyUnderAPolygonMode)
{
    PipelineFields& p = ctx->pipe;
    p.firstNewVertex = 2;
    p.vertexEdgeFlag = 7;
    for (int i = 0; i < 5; ++i)
        p.vertexBuffer[i].edgeFlag = 9;
    ctx->pipe.polygonModeNotFill = 1;  // stale: the modes are both GL_FILL again
    vertexFillTable[0](ctx, 2);
    EXPECT_EQ(p.vertexBuffer[2].edgeFlag, 9u);
    ctx->state.polygonModeBack = GL_LINE;
    ctx->pipe.polygonModeNotFill = 0;  // stale the other way
    vertexFillTable[0](ctx, 2);
    EXPECT_EQ(p.vertexBuffer[1].edgeFlag, 9u);
    EXPECT_EQ(p.vertexBuffer[2].edgeFlag, 7u);
    EXPECT_EQ(p.vertexBuffer[3].edgeFlag, 7u);
    EXPECT_EQ(p.vertexBuffer[4].edgeFlag, 9u);

    ctx->state.currentColor[0] = 0.5f;
    vertexFillTable[VertexFormat::Color](ctx, 0);  // a count below 1 writes nothing
    EXPECT_NE(p.vertexBuffer[2].frontColor[0], 0.5f);
    vertexFillTable[VertexFormat::Color](ctx, 1);
    EXPECT_EQ(p.vertexBuffer[2].frontColor[0], 0.5f);
}

TEST_F(BatchTest, FastPathFlagsOnTheSharedCoreOnlyWithBothModesFilled)
{
    ctx->life.chipType = 10;
    stateChanged();
    EXPECT_THAT(ctx->pipe.fastPathFlags, ElementsAre(1, 1, 1));
    ctx->state.enables.lineSmooth = 1;
    ctx->state.shadeModel = GL_FLAT;
    stateChanged();
    EXPECT_THAT(ctx->pipe.fastPathFlags, ElementsAre(1, 0, 0));
    ctx->state.polygonModeBack = GL_LINE;
    stateChanged();
    EXPECT_THAT(ctx->pipe.fastPathFlags, ElementsAre(0, 0, 0));
    ctx->life.chipType = ChipK2;
    ctx->state.polygonModeBack = GL_FILL;
    stateChanged();
    EXPECT_THAT(ctx->pipe.fastPathFlags, ElementsAre(0, 0, 0));
}
