// The per-mode render procedures: which runs reach the batch renderers, what goes to the clipper
// and to the single-triangle slot, and which colours the records carry meanwhile.
#include "setup_fixture.h"

#include <gmock/gmock.h>

#include "setup/vindo_render.h"

namespace {

struct Call {
    int32_t first;  // record index
    int32_t count;
    int32_t hub = -1;
    bool back = false;  // the first record drew its back colour
    friend bool operator==(const Call&, const Call&) = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c)
{
    return os << "(" << c.hub << ", " << c.first << ", " << c.count << (c.back ? ", back)" : ")");
}

std::vector<Call> calls;
VertexRecord* base;

void runProc(GLContextRecord*, VertexRecord* first, int32_t count)
{
    calls.push_back({int32_t(first - base), count, -1, first->color == first->backColor});
}
void fanProc(GLContextRecord*, VertexRecord* hub, VertexRecord* rim, int32_t count)
{
    calls.push_back(
        {int32_t(rim - base), count, int32_t(hub - base), rim->color == rim->backColor});
}
void triangleProc(GLContextRecord* ctx, VertexRecord* a, VertexRecord*, VertexRecord*,
                  TriangleSetup*)
{
    calls.push_back({int32_t(a - base), 3, int32_t(ctx->pipe.provokingVertex - base),
                     a->color == a->backColor});
}

class RenderProcedures : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        calls.clear();
        base = records;
        ctx->procs.triangleBatchProc = runProc;
        ctx->procs.triangleStripBatchProc = runProc;
        ctx->procs.quadStripBatchProc = runProc;
        ctx->procs.quadBatchProc = runProc;
        ctx->procs.polygonBatchProc = fanProc;
        ctx->procs.triangleFanBatchProc = fanProc;
        ctx->procs.triangleProc = triangleProc;
    }
    // n descriptors of a mode: stride 3 for triangles, 1 for strips and fans; all front-facing and
    // accepted until a test changes them.
    void batch(int32_t n, int32_t stride, int32_t firstRecord = 0)
    {
        for (int32_t i = 0; i < n; ++i) {
            PrimitiveDescriptor& d = descriptors[i];
            d = {};
            d.a = &records[firstRecord + stride * i];
            d.b = d.a + 1;
            d.c = d.a + 2;
            d.provoking = d.c;
            d.facing = 1;
        }
        ctx->pipe.primitiveCount = n;
        ctx->pipe.vertexCount = n + 2;
        settle();
    }
    void settle()
    {
        int32_t left = 0;
        for (int32_t i = 0; i < ctx->pipe.primitiveCount; ++i)
            left += descriptors[i].clipAnd == 0 && descriptors[i].clipOr == 0;
        ctx->pipe.primitivesLeft = left;
    }
    void allFront()
    {
        for (VertexRecord& v : records)
            EXPECT_EQ(v.color, v.frontColor);
    }
};

TEST_F(RenderProcedures, AcceptedTriangleBatchIsOneCall)
{
    batch(12, 3);
    __ZIRCAVindoRenderTriangles(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{0, 12}));
}

TEST_F(RenderProcedures, CulledTriangleSplitsTheRun)
{
    batch(12, 3);
    descriptors[4].clipAnd = 1;
    settle();
    __ZIRCAVindoRenderTriangles(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{0, 4}, Call{15, 7}));
}

TEST_F(RenderProcedures, ClippedTriangleGoesToTheClipperWithItsColourAndFacing)
{
    batch(5, 3);
    descriptors[2].clipOr = 0x10;
    descriptors[2].facing = 0;
    settle();
    __ZIRCAVindoRenderTriangles(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{0, 2}, Call{9, 2}));
    ASSERT_EQ(setupStandIns.clipped.size(), 1u);
    EXPECT_EQ(setupStandIns.clipped[0].triangle, &descriptors[2]);
    EXPECT_EQ(setupStandIns.clipped[0].provoking, &records[8]);
    EXPECT_EQ(setupStandIns.clipped[0].facing, 0);
    EXPECT_EQ(setupStandIns.clipped[0].clipOr, 0x10u);
}

// A clipped triangle that the cull stage still counted as left must not be drawn whole.
TEST_F(RenderProcedures, StripWithAClippedTriangleGivesTwoRuns)
{
    batch(8, 1);
    descriptors[5].clipOr = 1;
    settle();
    __ZIRCAVindoRenderTriangleStrip(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{0, 7}, Call{6, 4}));
    EXPECT_EQ(setupStandIns.clipped.size(), 1u);
}

// An odd quad-strip batch: its unpaired last vertex is never drawn, so the count comes from the
// triangles, not from the records.
TEST_F(RenderProcedures, WholeQuadStripCountsItsTrianglesNotItsRecords)
{
    batch(6, 1);
    ctx->pipe.vertexCount = 9;
    __ZIRCAVindoRenderQuadStrip(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{0, 8}));
}

TEST_F(RenderProcedures, PolygonRunsKeepRecordZeroAsTheHub)
{
    batch(6, 1, 1);
    __ZIRCAVindoRenderPolygon(ctx.get());
    descriptors[0].clipAnd = 1;
    settle();
    __ZIRCAVindoRenderPolygon(ctx.get());
    __ZIRCAVindoRenderTriangleFan(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{1, 8, 0}, Call{2, 7, 0}, Call{2, 7, 0}));
}

TEST_F(RenderProcedures, QuadWithAClippedHalfGoesHalfByHalf)
{
    // Three quads: halves (0, 1, 2) and (0, 2, 3) of records 4q .. 4q + 3.
    for (int32_t q = 0; q < 3; ++q) {
        for (int32_t h = 0; h < 2; ++h) {
            PrimitiveDescriptor& d = descriptors[2 * q + h];
            d = {};
            d.a = &records[4 * q];
            d.b = &records[4 * q + 1 + h];
            d.c = &records[4 * q + 2 + h];
            d.provoking = &records[4 * q + 3];
            d.facing = 1;
        }
    }
    ctx->pipe.primitiveCount = 6;
    descriptors[3].clipOr = 4;
    descriptors[3].facing = 0;
    settle();
    __ZIRCAVindoRenderQuads(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{0, 4}, Call{4, 3, 7}, Call{8, 4}));
    ASSERT_EQ(setupStandIns.clipped.size(), 1u);
    EXPECT_EQ(setupStandIns.clipped[0].provoking, &records[7]);
    EXPECT_EQ(setupStandIns.clipped[0].facing, 0);
}

TEST_F(RenderProcedures, TwoSidedStripDrawsBackRunsInBackColours)
{
    ctx->state.enables.lighting = 1;
    setupStandIns.twoSided = true;
    batch(4, 1);
    descriptors[1].facing = 0;
    descriptors[3].facing = 0;
    __ZIRCAVindoRenderTriangleStripTwoSided(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{0, 3}, Call{1, 3, -1, true}, Call{2, 3},
                                            Call{3, 3, -1, true}));
    allFront();
}

TEST_F(RenderProcedures, TwoSidedWithoutLightingDrawsFrontColours)
{
    setupStandIns.twoSided = true;
    batch(4, 3);
    descriptors[2].facing = 0;
    __ZIRCAVindoRenderTrianglesTwoSided(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{0, 2}, Call{6, 1}, Call{9, 1}));
    allFront();
}

// The fourth vertex of a quad whose halves face differently is lit for one face only: such a
// quad goes half by half, each half in the colours of its own face.
TEST_F(RenderProcedures, TwoSidedQuadWithHalvesFacingApartGoesHalfByHalf)
{
    ctx->state.enables.lighting = 1;
    setupStandIns.twoSided = true;
    for (int32_t h = 0; h < 2; ++h) {
        PrimitiveDescriptor& d = descriptors[h];
        d = {};
        d.a = &records[0];
        d.b = &records[1 + h];
        d.c = &records[2 + h];
        d.provoking = &records[3];
        d.facing = h == 0;
    }
    ctx->pipe.primitiveCount = 2;
    settle();
    __ZIRCAVindoRenderQuadsTwoSided(ctx.get());
    EXPECT_THAT(calls, testing::ElementsAre(Call{0, 3, 3}, Call{0, 3, 3, true}));
    allFront();
}

}  // namespace

namespace {

// Chip type 6, twelve smooth triangles with the fifth culled: two calls, each with its lead-in.
TEST_F(RenderProcedures, CulledTriangleSplitsTheWordsIntoTwoCalls)
{
    ctx->life.chipType = ChipK3;
    ctx->procs.triangleBatchProc = &__ZIRCAVindoTriangles_Smooth;
    batch(12, 3);
    descriptors[4].clipAnd = 1;
    settle();
    __ZIRCAVindoRenderTriangles(ctx.get());
    EXPECT_EQ(setupStandIns.reservations, (std::vector<uint32_t>{94, 163}));
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 94u + 163u);
    EXPECT_EQ(std::vector<uint32_t>(w.begin(), w.begin() + 2), (std::vector<uint32_t>{0x188, 0}));
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + 94, w.begin() + 96),
              (std::vector<uint32_t>{0x188, 0}));
    EXPECT_EQ(std::count(w.begin(), w.end(), 0x261u), 11);
    // The second call starts with triangle 5, at record 15.
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + 100, w.begin() + 103), xyz(records[15]));
}

}  // namespace
