// The vertex-data render procedures: how each splits a batch into emitter calls, what goes to the
// clippers, the back colours of two-sided runs, the loop's closing copy, the registers they keep
// current, and the emitter choice.
#include <vector>

#include "raster/v3kx_render.h"
#include "raster/vertex_emitters.h"
#include "raster_fixture.h"

namespace {

// One emitter call: which entry, the records by index, the count, and whether the vertices' colours
// pointed at their back colours during the call.
struct Call {
    int entry;
    int first, next, count;
    bool back;
    friend bool operator==(const Call&, const Call&) = default;
};
void PrintTo(const Call& c, std::ostream* os)
{
    *os << "{entry " << c.entry << ", " << c.first << ", " << c.next << ", " << c.count
        << (c.back ? ", back" : "") << "}";
}

std::vector<Call> calls;
VertexRecord* base = nullptr;

template <int Entry>
void recordCall(GLContextRecord*, VertexRecord* first, VertexRecord* next, int32_t n)
{
    const bool back = first->color == first->backColor;
    calls.push_back(
        {Entry, static_cast<int>(first - base), static_cast<int>(next - base), n, back});
}

class V3KXRender : public RasterTest {
protected:
    void SetUp() override
    {
        RasterTest::SetUp();
        calls.clear();
        base = records;
        ctx->life.chipType = ChipV3KX;
        ctx->pipe.vertexBuffer = records;
        ctx->pipe.primitiveDescriptors = descriptors;
        ctx->pipe.lineDescriptors = lines;
        shadow->renderControl = 0x10000;
        shadow->vertexSize = 0x2A0;
        ctx->raster.vertexEmitters[0] = recordCall<0>;
        ctx->raster.vertexEmitters[1] = recordCall<1>;
        ctx->raster.vertexEmitters[2] = recordCall<2>;
        ctx->raster.vertexEmitters[3] = recordCall<3>;
        ctx->raster.vertexEmitters[4] = recordCall<4>;
        ctx->raster.vertexDataFormats[0] = {5, 0x61C0};
        ctx->raster.vertexDataFormats[1] = {2, 0x6000};
        ctx->raster.vertexDataFormats[2] = {3, 0x6800};
        for (int i = 0; i < 40; ++i)
            records[i].frontColor[0] = static_cast<float>(i);
    }

    // n triangle descriptors, all accepted and front-facing; the batch counts as wholly inside.
    void triangles(int n, int vertices)
    {
        ctx->pipe.primitiveCount = n;
        ctx->pipe.primitivesLeft = n;
        ctx->pipe.vertexCount = vertices;
        for (int i = 0; i < n; ++i) {
            descriptors[i] = {};
            descriptors[i].facing = 1;
            descriptors[i].provoking = &records[i];
        }
    }
    // Triangle 2 culled, triangle 3 clipped.
    void cullSecondClipThird()
    {
        descriptors[2].clipAnd = 1;
        descriptors[3].clipOr = 0x4;
        ctx->pipe.primitivesLeft -= 2;
    }
    void segments(int n, int vertices)
    {
        ctx->pipe.primitiveCount = n;
        ctx->pipe.primitivesLeft = n;
        ctx->pipe.vertexCount = vertices;
        for (int i = 0; i < n; ++i)
            lines[i] = {};
    }
    PrimitiveDescriptor descriptors[38]{};
    LineDescriptor lines[38]{};
};

TEST_F(V3KXRender, TrianglesGoInOneCallOrInRunsAroundCulledAndClippedOnes)
{
    triangles(6, 18);
    __ZIRCAV3KXRenderTriangles(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{0, 0, 1, 18, false}}));

    calls.clear();
    cullSecondClipThird();
    descriptors[3].facing = 0;
    __ZIRCAV3KXRenderTriangles(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{0, 0, 1, 6, false}, {0, 12, 13, 6, false}}));
    ASSERT_EQ(rasterStandIns.clippedTriangles.size(), 1u);
    const RasterStandIns::ClippedTriangle& clipped = rasterStandIns.clippedTriangles[0];
    EXPECT_EQ(clipped.triangle, &descriptors[3]);
    EXPECT_EQ(clipped.provoking, &records[3]);
    EXPECT_EQ(clipped.facing, 0);
    EXPECT_EQ(clipped.clipOr, 0x4u);
}

// Every run restarts the strip or the fan; a fan sends its centre again.
TEST_F(V3KXRender, StripsAndFansRestartAfterEachCulledOrClippedTriangle)
{
    triangles(6, 8);
    cullSecondClipThird();
    __ZIRCAV3KXRenderStrip(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{0, 0, 1, 4, false}, {0, 4, 5, 4, false}}));

    calls.clear();
    __ZIRCAV3KXRenderFan(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{0, 0, 1, 4, false}, {0, 0, 5, 4, false}}));
    EXPECT_EQ(rasterStandIns.clippedTriangles.size(), 2u);
}

// A quad strip of 5 vertices has 2 triangles; its fifth vertex is not sent.
TEST_F(V3KXRender, WholeStripCountsItsTriangles)
{
    triangles(2, 5);
    __ZIRCAV3KXRenderStrip(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{0, 0, 1, 4, false}}));
}

// Facings front, front, back, back, front, back under two-sided lighting: runs of 6, 6, 3 and 3
// vertices, the back ones in back colours, and every colour back at the front afterwards.
TEST_F(V3KXRender, TwoSidedRunsEndAtEachChangeOfFacing)
{
    triangles(6, 18);
    const uint8_t facing[6] = {1, 1, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        descriptors[i].facing = facing[i];
    ctx->state.enables.lighting = 1;
    rasterStandIns.twoSided = true;
    __ZIRCAV3KXRenderTriangles_TwoSided(ctx.get());
    EXPECT_EQ(
        calls,
        (std::vector<Call>{
            {0, 0, 1, 6, false}, {0, 6, 7, 6, true}, {0, 12, 13, 3, false}, {0, 15, 16, 3, true}}));
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(records[i].color, records[i].frontColor) << "record " << i;

    // Without two-sided lighting the runs still split, in the front colours.
    calls.clear();
    rasterStandIns.twoSided = false;
    __ZIRCAV3KXRenderTriangles_TwoSided(ctx.get());
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_FALSE(calls[1].back);
}

// The centre of a back-facing fan run takes its back colour too.
TEST_F(V3KXRender, BackFacingFanRunColoursItsCentre)
{
    triangles(2, 4);
    descriptors[0].facing = 0;
    descriptors[1].facing = 0;
    ctx->state.enables.lighting = 1;
    rasterStandIns.twoSided = true;
    ctx->raster.vertexEmitters[0] = [](GLContextRecord*, VertexRecord* centre, VertexRecord* rim,
                                       int32_t) {
        calls.push_back(
            {0, static_cast<int>(centre->color == centre->backColor),
             static_cast<int>(rim[0].color == rim[0].backColor &&
                              rim[1].color == rim[1].backColor && rim[2].color == rim[2].backColor),
             0, false});
    };
    __ZIRCAV3KXRenderFan_TwoSided(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{0, 1, 1, 0, false}}));
}

// A clipped line of GL_LINES asks the next segment for a fresh stipple; a strip's does not.
TEST_F(V3KXRender, ClippedLineRestartsTheStippleOnlyInLines)
{
    ctx->pipe.batchColoursVary = 1;
    segments(5, 10);
    lines[3].clipOr = 1;
    ctx->pipe.primitivesLeft = 4;
    __ZIRCAV3KXRenderLines(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{0, 0, 1, 6, false}, {0, 8, 9, 2, false}}));
    ASSERT_EQ(rasterStandIns.clippedLines.size(), 1u);
    EXPECT_EQ(rasterStandIns.clippedLines[0], std::make_pair(&records[6], &records[7]));
    EXPECT_EQ(shadow->stippleRestart & 4, 4u);

    calls.clear();
    rasterStandIns.clippedLines.clear();
    shadow->stippleRestart = 0;
    segments(5, 6);
    lines[1].clipAnd = 1;
    lines[3].clipOr = 1;
    ctx->pipe.primitivesLeft = 3;
    __ZIRCAV3KXRenderLineStrip(ctx.get());
    EXPECT_EQ(calls,
              (std::vector<Call>{{3, 0, 1, 2, false}, {3, 2, 3, 2, false}, {3, 4, 5, 2, false}}));
    EXPECT_EQ(rasterStandIns.clippedLines[0], std::make_pair(&records[3], &records[4]));
    EXPECT_EQ(shadow->stippleRestart, 0u);
}

// Lines and points whose colours cannot vary take the flat emitter; points whose colours vary
// take the packed one.
TEST_F(V3KXRender, ColoursThatCannotVaryTakeTheFlatEmitter)
{
    segments(2, 4);
    __ZIRCAV3KXRenderLines(ctx.get());
    segments(3, 4);
    __ZIRCAV3KXRenderLineStrip(ctx.get());
    ctx->pipe.primitiveCount = 3;
    ctx->pipe.batchUnclipped = 1;
    __ZIRCAV3KXRenderPoints(ctx.get());
    ctx->pipe.batchColoursVary = 1;
    __ZIRCAV3KXRenderPoints(ctx.get());
    EXPECT_EQ(
        calls,
        (std::vector<Call>{
            {1, 0, 1, 4, false}, {4, 0, 1, 4, false}, {1, 0, 1, 3, false}, {2, 0, 1, 3, false}}));
}

// The batch that ends a loop sends a full copy of record 0 behind its last vertex; a later batch
// of a loop starts at record 1.
TEST_F(V3KXRender, LineLoopClosesWithACopyOfItsFirstRecord)
{
    records[0].texCoord[0][0] = 0.75f;
    records[0].fog = 0.5f;
    records[0].color = records[0].backColor;
    segments(4, 4);
    ctx->pipe.lineLoopFlags = 3;
    __ZIRCAV3KXRenderLineLoop(ctx.get());
    // Record 0 keeps its own colour pointer; only the copy is aimed at its front colour.
    EXPECT_EQ(calls, (std::vector<Call>{{4, 0, 1, 5, true}}));
    EXPECT_EQ(records[4].texCoord[0][0], 0.75f);
    EXPECT_EQ(records[4].fog, 0.5f);
    EXPECT_EQ(records[4].frontColor[0], 0.0f);
    EXPECT_EQ(records[4].color, records[4].frontColor);

    // Carried over from a full batch: record 0 keeps the first vertex, the segments start at 1.
    calls.clear();
    records[6].fog = 0.25f;
    segments(6, 7);
    ctx->pipe.lineLoopFlags = 2;
    __ZIRCAV3KXRenderLineLoop(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{4, 1, 2, 7, false}}));
    EXPECT_EQ(records[7].fog, 0.5f);

    // The loop goes on in the next batch: no copy, no closing segment.
    calls.clear();
    records[9] = {};
    segments(7, 9);
    ctx->pipe.lineLoopFlags = 0;
    __ZIRCAV3KXRenderLineLoop(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{4, 1, 2, 8, false}}));
    EXPECT_EQ(records[9].fog, 0.0f);
}

// A closing segment that needs clipping goes to the clipper with the last record and the copy.
TEST_F(V3KXRender, ClippedClosingSegmentEndsAtTheCopy)
{
    segments(3, 3);
    lines[2].clipOr = 1;
    ctx->pipe.primitivesLeft = 2;
    ctx->pipe.lineLoopFlags = 3;
    __ZIRCAV3KXRenderLineLoop(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{4, 0, 1, 3, false}}));
    ASSERT_EQ(rasterStandIns.clippedLines.size(), 1u);
    EXPECT_EQ(rasterStandIns.clippedLines[0], std::make_pair(&records[2], &records[3]));
}

TEST_F(V3KXRender, PointsOutsideTheViewSplitTheRuns)
{
    const uint32_t codes[6] = {0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        records[i].clipCode = codes[i];
    ctx->pipe.primitiveCount = 6;
    ctx->pipe.batchUnclipped = 0;
    __ZIRCAV3KXRenderPoints(ctx.get());
    EXPECT_EQ(calls, (std::vector<Call>{{1, 0, 1, 2, false}, {1, 4, 5, 2, false}}));
}

// The render class and the format go out only when they change, the class first.
TEST_F(V3KXRender, RegistersAreWrittenOnlyWhenTheyChange)
{
    triangles(1, 3);
    __ZIRCAV3KXRenderTriangles(ctx.get());
    EXPECT_EQ(words(), (std::vector<uint32_t>{1780, 0x10041, 1778, 0x61C0, 1779, 0x2A5}));
    EXPECT_EQ(rasterStandIns.reservations,
              (std::vector<std::pair<uint32_t, uint32_t>>{{888, 2}, {888, 4}}));
    clearWords();
    __ZIRCAV3KXRenderTriangles(ctx.get());
    EXPECT_TRUE(words().empty());

    // Polygon smoothing changes the triangle class; a line batch then rewrites it.
    ctx->state.enables.polygonSmooth = 1;
    __ZIRCAV3KXRenderStrip(ctx.get());
    EXPECT_EQ(words(), (std::vector<uint32_t>{1780, 0x18141}));
    clearWords();
    ctx->pipe.batchColoursVary = 1;
    segments(1, 2);
    __ZIRCAV3KXRenderLines(ctx.get());
    EXPECT_EQ(words(), (std::vector<uint32_t>{1780, 0x10006}));

    // A stipple copy that cleared the restart bit makes the next line batch write the class
    // again; the flat format goes out with it.
    clearWords();
    shadow->renderControl &= ~4u;
    ctx->pipe.batchColoursVary = 0;
    segments(2, 3);
    __ZIRCAV3KXRenderLineStrip(ctx.get());
    EXPECT_EQ(words(), (std::vector<uint32_t>{1780, 0x10006, 1778, 0x6000, 1779, 0x2A2}));
}

// Unit 1 alone, alpha needed, fog on, depth test off, a stipple pattern of all ones.
TEST_F(V3KXRender, EmitterChoiceFollowsTheState)
{
    ctx->state.enables.textureUnits[1].texturingOn = 1;
    ctx->pipe.alphaNeeded = 1;
    ctx->state.enables.fog = 1;
    ctx->state.enables.lineStipple = 1;
    ctx->state.lineStipplePattern = 0xFFFF;
    __ZIRCAV3KXPickEmitters(ctx.get());
    const RasterFields& r = ctx->raster;
    EXPECT_EQ(r.vertexEmitters[0], &__ZIRCAV3KXEmit_RGBA_T1_Fog);
    EXPECT_EQ(r.vertexEmitters[1], &__ZIRCAV3KXEmit_Flat_T1_Fog);
    EXPECT_EQ(r.vertexEmitters[2], &__ZIRCAV3KXEmit_Packed_T1_Fog);
    EXPECT_EQ(r.vertexEmitters[3], &__ZIRCAV3KXEmit_RGBA_T1_Fog);
    EXPECT_EQ(r.vertexEmitters[4], &__ZIRCAV3KXEmit_Flat_T1_Fog);
    EXPECT_EQ(r.vertexDataFormats[0].words, 10u);
    EXPECT_EQ(r.vertexDataFormats[0].format, 0x73F8u);
    EXPECT_EQ(r.vertexDataFormats[1].words, 6u);
    EXPECT_EQ(r.vertexDataFormats[1].format, 0x7038u);
    EXPECT_EQ(r.vertexDataFormats[2].words, 7u);
    EXPECT_EQ(r.vertexDataFormats[2].format, 0x7838u);

    // An active stipple puts the copies in the strip entries; both units and depth, no alpha.
    ctx->state.lineStipplePattern = 0x00FF;
    ctx->state.enables.textureUnits[0].texturingOn = 1;
    ctx->state.enables.depthTest = 1;
    ctx->pipe.alphaNeeded = 0;
    __ZIRCAV3KXPickEmitters(ctx.get());
    EXPECT_EQ(r.vertexEmitters[0], &__ZIRCAV3KXEmit_RGB_T01_Fog_Depth);
    EXPECT_EQ(r.vertexEmitters[3], &__ZIRCAV3KXEmit_RGB_T01_Fog_Depth_Stipple);
    EXPECT_EQ(r.vertexEmitters[4], &__ZIRCAV3KXEmit_Flat_T01_Fog_Depth_Stipple);
    EXPECT_EQ(r.vertexDataFormats[0].format, 0xF1FFu);

    // Stipple off: nothing but the plain members.
    ctx->state.enables.lineStipple = 0;
    ctx->state.enables.textureUnits[0].texturingOn = 0;
    ctx->state.enables.textureUnits[1].texturingOn = 0;
    ctx->state.enables.fog = 0;
    ctx->state.enables.depthTest = 0;
    __ZIRCAV3KXPickEmitters(ctx.get());
    EXPECT_EQ(r.vertexEmitters[3], &__ZIRCAV3KXEmit_RGB_NoTex);
    EXPECT_EQ(r.vertexEmitters[4], &__ZIRCAV3KXEmit_Flat_NoTex);
    EXPECT_EQ(r.vertexDataFormats[2].format, 0x6800u);
}

}  // namespace
