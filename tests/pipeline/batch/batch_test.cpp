// Batch boundaries, carried records, merging per mode, dropped tails and assembled triangles.
#include <gmock/gmock.h>

#include <numeric>

#include "batch_fixture.h"
#include "gl/entry_points.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/vertex_batch.h"
#include "raster/v3kx_render.h"
#include "setup/vindo_render.h"

using testing::ElementsAre;

namespace {

// Vertex i at x = i, so that a record shows which vertex it holds.
void vertices(int first, int count)
{
    // The x values are small whole numbers that a float holds exactly, so the tests can compare
    // records with EXPECT_EQ and read a vertex number straight from x.
    for (int i = first; i < first + count; ++i)
        glVertex2f(static_cast<float>(i), 0.0f);
}

// After glEnd the vertices may still wait in the open batch, depending on the mode. A test that
// wants to see them calls drawOpenBatch and later closes the glBegin(GL_POINTS) it leaves behind
// with a glEnd of its own.
void primitive(GLenum mode, int count, int first = 0)
{
    glBegin(mode);
    vertices(first, count);
    glEnd();
}

// Works on the copies taken when the batch was flushed, so the result stays valid after the vertex
// buffer has been filled again.
std::vector<float> xs(const SeenFlush& f)
{
    std::vector<float> x;
    for (const VertexRecord& r : f.records)
        x.push_back(r.object[0]);
    return x;
}

// The numbers first, first + 1 and so on, count of them: range(72, 8) gives 72 to 79, the form in
// which xs reports consecutive vertices.
std::vector<float> range(int first, int count)
{
    std::vector<float> x(count);
    std::iota(x.begin(), x.end(), static_cast<float>(first));
    return x;
}

// Draws whatever the open batch holds.
void drawOpenBatch() { glBegin(GL_POINTS); }

}  // namespace

// Strips carry their last two records; 34 triangles per full batch keep the parity.
TEST_F(BatchTest, ALongStripFlushesAt36AndCarriesTwoRecords)
{
    // The first batch takes 36 vertices, the second 34 new ones behind two carried, the last the
    // remaining 30 behind two carried: 36 + 34 + 30 = 100. The batches therefore start at vertices
    // 0, 34 and 68.
    primitive(GL_TRIANGLE_STRIP, 100);
    ASSERT_EQ(standIns.flushes.size(), 3u);
    const int counts[] = {36, 36, 32};
    const int first[] = {0, 34, 68};
    for (int b = 0; b < 3; ++b) {
        const SeenFlush& f = standIns.flushes[b];
        EXPECT_EQ(f.vertexCount, counts[b]);
        EXPECT_EQ(f.primitiveCount, counts[b] - 2);
        // Only the two batches that ran full report it; the third is drawn by glEnd with room
        // left.
        EXPECT_EQ(f.full, b < 2 ? 1 : 0);
        // In the later batches records 0 and 1 are the carried copies, so the first vertex not
        // seen before stands at 2.
        EXPECT_EQ(f.firstNewVertex, b == 0 ? 0 : 2);
        EXPECT_EQ(xs(f), range(first[b], counts[b]));
        // Triangle 0 of each batch is an even triangle of the whole strip.
        EXPECT_EQ(f.triangles.at(0), (SeenTriangle{2, 0, 1, 2, {0, 0, 0}}));
        // An odd triangle i takes its records as i + 2, i + 1, i, an even one as i + 2, i, i + 1,
        // which keeps the winding the same along the strip. If a batch carried an odd number of
        // triangles over, this alternation would flip in the next one.
        EXPECT_EQ(f.triangles.at(1), (SeenTriangle{3, 2, 1, 3, {0, 0, 0}}));
    }
    // The carried copies draw with their own colours.
    EXPECT_EQ(ctx->pipe.vertexBuffer[0].color, ctx->pipe.vertexBuffer[0].frontColor);
    // A strip is not kept open for merging, so after its glEnd no record may be left for the next
    // glBegin.
    EXPECT_EQ(ctx->pipe.vertexCount, 0);
    EXPECT_FALSE(ctx->pipe.batchOpen);
}

TEST_F(BatchTest, AFanKeepsItsHubAndCarriesItsLastRecord)
{
    // The first batch holds vertices 0 to 35 and gives 34 triangles. The second starts with the
    // hub and vertex 35, then takes 36 to 39 and gives the other 4, which makes the 38 triangles
    // of a fan of 40.
    primitive(GL_TRIANGLE_FAN, 40);
    ASSERT_EQ(standIns.flushes.size(), 2u);
    std::vector<float> second = {0, 35};
    for (float x : range(36, 4))
        second.push_back(x);
    EXPECT_EQ(xs(standIns.flushes[1]), second);
    EXPECT_EQ(standIns.flushes[1].triangles.at(0), (SeenTriangle{0, 1, 2, 2, {0, 0, 0}}));
}

// Primitive counts by mode, left-over vertices dropped.
TEST_F(BatchTest, EachModeCountsOnlyWholePrimitives)
{
    struct Case {
        GLenum mode;
        int vertices;
        size_t triangles;
    };
    // Eight vertices make two triangles with two vertices over. Seven make one quad, and so do
    // five in a quad strip, and each quad counts as two triangles. Two vertices of a strip make
    // none.
    const Case cases[] = {{GL_TRIANGLES, 8, 2},      {GL_QUADS, 7, 2},   {GL_QUAD_STRIP, 5, 2},
                          {GL_TRIANGLE_STRIP, 2, 0}, {GL_POLYGON, 5, 3}, {GL_TRIANGLE_FAN, 4, 2}};
    for (const Case& c : cases) {
        standIns.flushes.clear();
        primitive(c.mode, c.vertices);
        // Independent primitives and polygons are still waiting here, while strips and fans were
        // drawn by their own glEnd. Starting a batch of another mode brings both kinds to the same
        // state before counting.
        drawOpenBatch();
        size_t triangles = 0;
        // Summing over the flushes also covers a case that produces no triangle, whether or not a
        // flush took place for it.
        for (const SeenFlush& f : standIns.flushes)
            triangles += f.triangles.size();
        EXPECT_EQ(triangles, c.triangles) << "mode " << c.mode;
        glEnd();
    }
}

TEST_F(BatchTest, QuadsAndQuadStripsSplitAsTheTableSays)
{
    // Both halves of a quad name its fourth vertex as provoking, although the first half does not
    // contain it, so that flat shading gives the whole quad one colour.
    primitive(GL_QUADS, 8);
    drawOpenBatch();
    EXPECT_THAT(standIns.flushes.at(0).triangles, ElementsAre(SeenTriangle{0, 1, 2, 3, {0, 0, 0}},
                                                              SeenTriangle{0, 2, 3, 3, {0, 0, 0}},
                                                              SeenTriangle{4, 5, 6, 7, {0, 0, 0}},
                                                              SeenTriangle{4, 6, 7, 7, {0, 0, 0}}));
    glEnd();
    standIns.flushes.clear();
    // No drawOpenBatch is needed here, because the quad strip is drawn at its glEnd. Its second
    // quad starts two records on: 2, 3, 5, 4 around the outline, with record 5 provoking both
    // halves.
    primitive(GL_QUAD_STRIP, 6);
    EXPECT_THAT(standIns.flushes.at(0).triangles, ElementsAre(SeenTriangle{2, 0, 1, 3, {0, 0, 0}},
                                                              SeenTriangle{2, 1, 3, 3, {0, 0, 0}},
                                                              SeenTriangle{4, 2, 3, 5, {0, 0, 0}},
                                                              SeenTriangle{4, 3, 5, 5, {0, 0, 0}}));
}

// Independent primitives merge until the buffer fills; strips and fans draw at their glEnd.
TEST_F(BatchTest, OneQuadPerBeginSharesBatchesOfNineQuads)
{
    // The 20 quads bring 80 vertices. Nine quads fill 36 records exactly, so no quad is split: two
    // full batches take 72 vertices and the last two quads stay open.
    for (int q = 0; q < 20; ++q)
        primitive(GL_QUADS, 4, 4 * q);
    EXPECT_TRUE(ctx->pipe.batchOpen);
    drawOpenBatch();
    ASSERT_EQ(standIns.flushes.size(), 3u);
    EXPECT_EQ(standIns.flushes[0].vertexCount, 36);
    EXPECT_EQ(standIns.flushes[1].vertexCount, 36);
    EXPECT_EQ(standIns.flushes[2].vertexCount, 8);
    EXPECT_EQ(xs(standIns.flushes[2]), range(72, 8));

    // Ends the GL_POINTS begin that drew the batch; the strips below could not begin while it is
    // open.
    glEnd();
    standIns.flushes.clear();
    primitive(GL_TRIANGLE_STRIP, 3);
    primitive(GL_TRIANGLE_STRIP, 3);
    EXPECT_EQ(standIns.flushes.size(), 2u);
    EXPECT_FALSE(ctx->pipe.batchOpen);
}

// An unfinished triangle would shift every triangle of the next merged glBegin.
TEST_F(BatchTest, AnIncompleteTailIsDroppedAtGlEnd)
{
    struct Case {
        GLenum mode;
        int given;
        int kept;
    };
    for (const Case& c : {Case{GL_TRIANGLES, 5, 3}, Case{GL_QUADS, 6, 4}, Case{GL_LINES, 3, 2}}) {
        standIns.flushes.clear();
        primitive(c.mode, c.given, 0);
        // The second primitive is complete, so what shows is whether it starts on a primitive
        // boundary. With five vertices given to GL_TRIANGLES the records must read 0, 1, 2, 100,
        // 101, 102; keeping 3 and 4 would pair them with 100.
        primitive(c.mode, c.kept, 100);
        drawOpenBatch();
        // A single flush proves that the two primitives were merged, and not merely drawn one
        // after the other.
        ASSERT_EQ(standIns.flushes.size(), 1u);
        std::vector<float> expected = range(0, c.kept);
        for (float x : range(100, c.kept))
            expected.push_back(x);
        EXPECT_EQ(xs(standIns.flushes[0]), expected) << "mode " << c.mode;
        glEnd();
    }
}

TEST_F(BatchTest, LineStripsMergeSeventeenToABatch)
{
    // Seventeen strips of two vertices give 34 records, which closes the batch short of the 36
    // that one long strip reaches. The three remaining strips make the second batch of 6 records.
    for (int s = 0; s < 20; ++s)
        primitive(GL_LINE_STRIP, 2, 2 * s);
    drawOpenBatch();
    ASSERT_EQ(standIns.flushes.size(), 2u);
    const SeenFlush& first = standIns.flushes[0];
    EXPECT_EQ(first.vertexCount, 34);
    std::vector<int> starts;
    starts.reserve(17);
    for (int s = 0; s < 17; ++s)
        starts.push_back(2 * s);
    // The list of starts is what keeps merged strips apart: without it vertex 1 would be joined to
    // vertex 2.
    EXPECT_EQ(first.subPrimitiveStarts, starts);
    EXPECT_EQ(standIns.flushes[1].vertexCount, 6);
    EXPECT_THAT(standIns.flushes[1].subPrimitiveStarts, ElementsAre(0, 2, 4));
}

// Each merged loop after the first is preceded by a copy of the loop before's last position.
TEST_F(BatchTest, LineLoopsMergeWithASeparatorUntil33Records)
{
    for (int l = 0; l < 12; ++l)
        primitive(GL_LINE_LOOP, 3, 10 * l);
    drawOpenBatch();
    ASSERT_EQ(standIns.flushes.size(), 2u);
    const SeenFlush& f = standIns.flushes[0];
    EXPECT_EQ(f.vertexCount, 35);  // 9 loops of 3 and 8 separators
    // Every start lies four records after the one before, three for the loop and one for the
    // separator, so a start points past the separator and never at it.
    EXPECT_THAT(f.subPrimitiveStarts, ElementsAre(0, 4, 8, 12, 16, 20, 24, 28, 32));
    const std::vector<float> x = xs(f);
    EXPECT_THAT(std::vector<float>(x.begin(), x.begin() + 8),
                ElementsAre(0, 1, 2, 2, 10, 11, 12, 12));
    // Three loops are left, with two separators between them: 11 records.
    EXPECT_EQ(standIns.flushes[1].vertexCount, 3 + 1 + 3 + 1 + 3);
}

TEST_F(BatchTest, MergedPolygonsAreAssembledEachFromItsOwnFirstVertex)
{
    primitive(GL_POLYGON, 4, 0);
    primitive(GL_POLYGON, 3, 10);
    drawOpenBatch();
    ASSERT_EQ(standIns.flushes.size(), 1u);
    // The second polygon starts right behind the four records of the first; unlike loops, polygons
    // have no separator. Its triangle must fan out from record 4, since fanning from record 0
    // would join the two polygons.
    EXPECT_THAT(standIns.flushes[0].subPrimitiveStarts, ElementsAre(0, 4));
    EXPECT_THAT(standIns.flushes[0].triangles, ElementsAre(SeenTriangle{0, 1, 2, 0, {0, 0, 0}},
                                                           SeenTriangle{0, 2, 3, 0, {0, 0, 0}},
                                                           SeenTriangle{4, 5, 6, 4, {0, 0, 0}}));
    // The flush starts the list again, and the GL_POINTS begin that caused it has already entered
    // its own first start.
    EXPECT_EQ(ctx->pipe.subPrimitiveCount, 1);
}

TEST_F(BatchTest, SeventeenMergedPolygonsCloseTheirListInBounds)
{
    // With two vertices each the polygons need no more than 34 records, so the length of the start
    // list is reached before the buffer is full.
    for (int k = 0; k < 17; ++k)
        primitive(GL_POLYGON, 2, 2 * k);
    EXPECT_EQ(ctx->pipe.subPrimitiveCount, 17);
    glBegin(GL_POLYGON);  // the 18th starts a batch of its own
    ASSERT_EQ(standIns.flushes.size(), 1u);
    EXPECT_EQ(standIns.flushes[0].subPrimitiveStarts.size(), 17u);
    EXPECT_EQ(standIns.flushes[0].subPrimitivesWalked, 17);
    EXPECT_EQ(ctx->pipe.subPrimitiveCount, 1);
    glEnd();
}

// Edge flags of the descriptors while a polygon mode is not GL_FILL.
TEST_F(BatchTest, PolygonModeEdgeFlagsFollowTheOutline)
{
    // Set directly in the record. The other tests leave it at zero, and their triangles come out
    // with all three edge flags 0.
    ctx->pipe.polygonModeNotFill = 1;
    glBegin(GL_TRIANGLES);
    glEdgeFlag(1);
    glVertex2f(0, 0);
    glEdgeFlag(0);
    glVertex2f(1, 0);
    // The flag is passed on as the value given, not reduced to 0 or 1: the expected edges are 1,
    // 0, 3.
    glEdgeFlag(3);
    glVertex2f(2, 0);
    glEnd();
    glBegin(GL_QUADS);  // draws the triangle
    // Edge flags are current state and outlast glEnd, so without this call the quad would take
    // over the 3 of the last triangle vertex. The quad strip below relies on the same rule and
    // keeps this 1.
    glEdgeFlag(1);
    vertices(0, 4);
    glEnd();
    glBegin(GL_QUAD_STRIP);  // draws the quad
    vertices(0, 4);
    glEnd();
    glBegin(GL_POLYGON);
    glEdgeFlag(2);
    vertices(0, 5);
    glEnd();
    drawOpenBatch();
    ASSERT_EQ(standIns.flushes.size(), 4u);
    EXPECT_EQ(standIns.flushes[0].triangles.at(0).edges, (std::array<uint8_t, 3>{1, 0, 3}));
    // The quad's diagonal is not part of the outline. It is the third edge of the first half, from
    // 2 back to 0, and the first edge of the second half, from 0 to 2.
    EXPECT_EQ(standIns.flushes[1].triangles.at(0).edges, (std::array<uint8_t, 3>{1, 1, 0}));
    EXPECT_EQ(standIns.flushes[1].triangles.at(1).edges, (std::array<uint8_t, 3>{0, 1, 1}));
    EXPECT_EQ(standIns.flushes[2].triangles.at(0).edges, (std::array<uint8_t, 3>{1, 1, 0}));
    EXPECT_EQ(standIns.flushes[2].triangles.at(1).edges, (std::array<uint8_t, 3>{0, 1, 1}));
    // Five vertices give a fan of three. Only its first triangle owns the edge leaving vertex 0
    // and only its last the edge returning to it; the flag 2 appears on these and on the outer
    // edges, and the inner spokes stay 0.
    EXPECT_THAT(standIns.flushes[3].triangles, ElementsAre(SeenTriangle{0, 1, 2, 0, {2, 2, 0}},
                                                           SeenTriangle{0, 2, 3, 0, {0, 2, 0}},
                                                           SeenTriangle{0, 3, 4, 0, {0, 2, 2}}));
}

// A polygon that fills the buffer goes on from its first vertex; the joint is no edge.
TEST_F(BatchTest, APolygonAcrossBatchesFlagsOnlyItsOutline)
{
    ctx->pipe.polygonModeNotFill = 1;
    // The first batch ends with triangle 0, 34, 35, and the second holds vertices 0, 35, 36 to 39.
    // The line between 0 and 35 belongs to both batches but lies inside the polygon, so neither
    // may flag it.
    primitive(GL_POLYGON, 40);
    drawOpenBatch();
    ASSERT_EQ(standIns.flushes.size(), 2u);
    const auto& first = standIns.flushes[0].triangles;
    const auto& second = standIns.flushes[1].triangles;
    EXPECT_EQ(first.front().edges, (std::array<uint8_t, 3>{1, 1, 0}));
    EXPECT_EQ(first.back().edges, (std::array<uint8_t, 3>{0, 1, 0}));  // continues
    EXPECT_EQ(xs(standIns.flushes[1]).at(1), 35.0f);
    EXPECT_EQ(second.front().edges, (std::array<uint8_t, 3>{0, 1, 0}));  // joint
    EXPECT_EQ(second.back().edges, (std::array<uint8_t, 3>{0, 1, 1}));   // closes
}

TEST_F(BatchTest, UnclippedBatchesMayTakeTheTemplates)
{
    ctx->pipe.templatesAllowed = 1;
    ctx->pipe.batchUnclipped = 1;
    primitive(GL_TRIANGLE_STRIP, 36);
    // The descriptors are not built for this batch: the pointer is set to a ready table, which
    // must describe the same triangles as the general path. The last one, number 33, is odd and so
    // runs 35, 34, 33.
    EXPECT_EQ(ctx->pipe.primitiveDescriptors, ctx->pipe.descriptorTemplates[1]);
    const auto& t = standIns.flushes.at(0).triangles;
    ASSERT_EQ(t.size(), 34u);
    EXPECT_EQ(t[33], (SeenTriangle{35, 34, 33, 35, {0, 0, 0}}));
}

// A record outside one plane makes only its own triangles outside.
TEST_F(BatchTest, ClipCodesDecideWhatLiesOutside)
{
    glBegin(GL_TRIANGLES);
    vertices(0, 6);
    glEnd();
    PipelineFields& p = ctx->pipe;
    // All three corners of the first triangle share one plane bit, so the AND of their codes is
    // not zero and the triangle lies wholly outside. Vertex 4 alone sets a bit in the second,
    // which shows in the OR only.
    for (int i = 0; i < 3; ++i)
        p.vertexBuffer[i].clipCode = 0x01;
    p.vertexBuffer[4].clipCode = 0x10;
    // Set-up is called here without a flush, so the count of triangles has to be filled in by
    // hand.
    p.primitiveCount = 2;
    EXPECT_EQ(__glSetupTriangleDescriptors(ctx), 0);  // the second triangle needs clipping
    EXPECT_EQ(p.generalDescriptors[0].clipAnd, 0x01);
    EXPECT_EQ(p.generalDescriptors[1].clipOr, 0x10u);
    p.vertexBuffer[3].clipCode = p.vertexBuffer[5].clipCode = 0x10;
    // With all corners of the second triangle beyond the same plane as well, nothing of the batch
    // is left to draw, and the answer changes from 0 to -1.
    EXPECT_EQ(__glSetupTriangleDescriptors(ctx), -1);
    drawOpenBatch();
}

TEST_F(BatchTest, WithoutTheBatchPathGlBeginTakesTheStandardPath)
{
    ctx->pipe.batchPathAllowed = 0;
    ctx->state.enables.lighting = 1;
    ctx->state.enables.colorMaterial = 1;
    ctx->pipe.modeWord = 5;
    glBegin(GL_TRIANGLES);
    EXPECT_EQ(standIns.standardBegins, 1);
    EXPECT_EQ(standIns.colorMaterialCalls, 1);
    // The begin also validates: the pending mode word is taken over as the valid one.
    EXPECT_EQ(ctx->pipe.validModeWord, 5u);
    glVertex2f(0, 0);
    // On this path the vertex procedure does not store into the batch buffer, so the count stays
    // at zero.
    EXPECT_EQ(ctx->pipe.vertexCount, 0);
    glEnd();
    EXPECT_EQ(standIns.standardEnds, 1);
    EXPECT_FALSE(ctx->pipe.insideBeginEnd);
}

TEST_F(BatchTest, ABadModeIsAnErrorEvenInsideBeginEnd)
{
    // The primitive modes of OpenGL run from 0 to 9, which makes 10 the first value out of range.
    glBegin(10);
    EXPECT_FALSE(ctx->pipe.insideBeginEnd);
    glBegin(GL_TRIANGLES);
    glBegin(11);
    glBegin(GL_POINTS);  // ignored without an error
    // Neither call inside the pair may disturb the primitive that is open.
    EXPECT_EQ(ctx->pipe.batchMode, static_cast<uint32_t>(GL_TRIANGLES));
    glEnd();
    EXPECT_THAT(standIns.errors, ElementsAre(GL_INVALID_ENUM, GL_INVALID_ENUM));
}

// The shared core picks the vertex-data renderers; a mode without one gets the stage picker's.
TEST_F(BatchTest, BeginProceduresChooseTheRendererOfTheirMode)
{
    // A lambda without captures converts to a plain procedure pointer; its address serves as a
    // mark to recognise the picked renderer by.
    auto picked = [](GLContextRecord*) {};
    ctx->pipe.pickedTriangleRenderProc = picked;
    ctx->life.chipType = 12;
    stateChanged();
    primitive(GL_TRIANGLES, 3);
    EXPECT_EQ(ctx->pipe.triangleRenderProc, &__ZIRCAV3KXRenderTriangles);
    EXPECT_EQ(ctx->pipe.v3kxPrimitiveKind, 1769u);
    primitive(GL_QUADS, 4);
    EXPECT_EQ(ctx->pipe.triangleRenderProc, picked);
    primitive(GL_POLYGON, 4);
    EXPECT_EQ(ctx->pipe.v3kxPrimitiveKind, 1775u);
    // No stateChanged follows, so the option is looked at when the next primitive begins.
    driverOptions.setupEngineInUse = 1;
    primitive(GL_QUADS, 4);
    EXPECT_EQ(ctx->pipe.triangleRenderProc, &__ZIRCAVindoRenderQuads);
    ctx->state.enables.polygonOffsetFill = 1;
    stateChanged();
    primitive(GL_QUAD_STRIP, 4);
    // Polygon offset takes precedence: the set-up engine is still in use, yet its renderer is not
    // chosen.
    EXPECT_EQ(ctx->pipe.triangleRenderProc, &__glRenderTriangleBatchOffset);
    // The options are global and outlive the context, so the value must not remain for the tests
    // that follow.
    driverOptions.setupEngineInUse = 0;
}

TEST_F(BatchTest, RectDrawsTheOpenBatchFirstAndNothingInsideBeginEnd)
{
    // The rectangle procedure is a plain function pointer and its lambda can capture nothing, so
    // the counters are static and are reset by hand.
    static int rectangles = 0;
    static size_t flushesBefore = 0;
    rectangles = 0;
    // The corners arrive in order around the rectangle: for (1, 2) and (3, 4) the second is (3, 2)
    // and the fourth (1, 4).
    ctx->procs.rectangleProc = [](GLContextRecord*, const GLfloat* const c[4]) {
        ++rectangles;
        flushesBefore = standIns.flushes.size();
        EXPECT_THAT(std::vector<float>(c[1], c[1] + 2), ElementsAre(3, 2));
        EXPECT_THAT(std::vector<float>(c[3], c[3] + 2), ElementsAre(1, 4));
    };
    primitive(GL_QUADS, 4);
    glBegin(GL_QUADS);
    glRectf(1, 2, 3, 4);
    EXPECT_EQ(rectangles, 0);
    glEnd();
    const GLshort a[] = {1, 2}, b[] = {3, 4};
    glRectsv(a, b);
    EXPECT_EQ(rectangles, 1);
    // The quads were flushed before the rectangle procedure ran, which keeps the drawing order of
    // the calls. It is one flush because the second glBegin(GL_QUADS) joined the batch of the
    // first.
    EXPECT_EQ(flushesBefore, 1u);
    EXPECT_FALSE(ctx->pipe.batchOpen);
}

// A failure of any of the buffers' allocations gives back the others.
TEST_F(BatchTest, AFailedAllocationKeepsNothing)
{
    // Each n lets n - 1 allocations succeed and fails the next, so every partly built state up to
    // the eighth allocation is passed through.
    for (unsigned n = 1; n <= 8; ++n) {
        GLContextRecord* other =
            static_cast<GLContextRecord*>(std::calloc(1, sizeof(GLContextRecord)));
        // The fixture's own context already holds blocks, so the count is compared with this value
        // and not with zero.
        const int live = standIns.liveBlocks;
        standIns.allocations = 0;
        standIns.failAllocation = n;
        EXPECT_FALSE(__glAllocVertexBuffers(other)) << n;
        EXPECT_EQ(standIns.liveBlocks, live) << n;
        EXPECT_EQ(other->pipe.vertexBuffer, nullptr);
        std::free(other);
    }
    standIns.failAllocation = 0;
}

// The records a strip carries get back what the texture bias took; the offsets end with the flush.
TEST_F(BatchTest, CarriedRecordsGetTheirTextureBiasBack)
{
    standIns.textureBias = 9;
    ctx->state.enables.textureUnits[0].texturingOn = 1;
    stateChanged();
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 38; ++i) {
        // The first flush happens at vertex 35 and takes 9 from s of the records it holds.
        // Vertices 34 and 35 are carried after that, so without the restoring step record 0 would
        // read 34.5 in place of 43.5.
        glTexCoord1f(9.5f + i);
        glVertex2f(static_cast<float>(i), 0);
    }
    glEnd();
    ASSERT_EQ(standIns.flushes.size(), 2u);
    const SeenFlush& second = standIns.flushes[1];
    EXPECT_EQ(second.records.at(0).texCoord[0][0], 9.5f + 34);
    EXPECT_EQ(second.records.at(1).texCoord[0][0], 9.5f + 35);
    EXPECT_EQ(second.records.at(2).texCoord[0][0], 9.5f + 36);
    EXPECT_EQ(ctx->pipe.textureBiasS[0], 0);
}

// On chip type 10 the begin of a triangle mode validates first, and runs the state change when
// the units' level-of-detail flags no longer match the batch's.
TEST_F(BatchTest, OnChipTenTriangleBeginsSettleTheLevelOfDetailFirst)
{
    ctx->life.chipType = 10;
    ctx->pipe.modeWord = 0x10;
    ctx->pipe.batchNeedsLod = 1;  // as left before the units changed
    // Lines do not depend on the level-of-detail check, so this begin leaves both the stale flag
    // and the mode word as they are.
    glBegin(GL_LINES);
    glEnd();
    EXPECT_EQ(standIns.stateChanges, 0);
    EXPECT_NE(ctx->pipe.validModeWord, 0x10u);
    glBegin(GL_TRIANGLES);
    glEnd();
    EXPECT_EQ(ctx->pipe.validModeWord, 0x10u);
    // One state change is enough: it brings batchNeedsLod in line with the units, which ask for no
    // level of detail here.
    EXPECT_EQ(standIns.stateChanges, 1);
    EXPECT_EQ(ctx->pipe.batchNeedsLod, 0);
    EXPECT_NE(ctx->pipe.triangleRenderProc, &__glRenderTriangleBatchOffset);
}
