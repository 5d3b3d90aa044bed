// The stages of the batch pipeline: the cull decisions of the six cull stages for a table of
// triangles, the window conversions, the drivers' early ends, and the mends to the marking, user
// plane, texture bias, point and polygon-mode stages.
#include <cstring>

#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/window_fixed.h"
#include "stages_fixture.h"

namespace {

enum class Fate {
    Drawn,    // accepted and counted, drawn without clipping
    Culled,   // clipAnd set
    Clipper,  // left for the clipper, not counted
    Counted,  // left for the clipper, yet counted (the stages that count every triangle kept)
};

struct Corner {
    float x, y;
};

// One row of the cull table. The fields from cullFace on have defaults, so a row spells them out
// only up to the last one it changes; a facet row has to give viewportIsWindow to reach
// facetFacing. clipOr is the input, and for Clipper and Counted also the value expected back.
struct CullCase {
    const char* name;
    CountStageProc stage;
    std::array<Corner, 3> corners;
    uint32_t clipOr;
    Fate fate;
    uint32_t cullFace = 0;  // 0: GL_CULL_FACE off, else its mode
    bool viewportIsWindow = true;
    int facetFacing = -1;  // the facing stage's verdict for the facet-normal stage
    bool behindEye = false;
};

// GoogleTest prints a parameter through this operator, so a failing row shows its name and not a
// dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const CullCase& c) { return os << c.name; }

// Counter-clockwise in window coordinates (y up): a front face under GL_CCW.
constexpr std::array<Corner, 3> ccw = {{{10, 10}, {30, 10}, {20, 30}}};
// The last two corners of ccw trade places, which turns twice the signed area from 400 to -400 and
// leaves the rows covered the same.
constexpr std::array<Corner, 3> cw = {{{10, 10}, {20, 30}, {30, 10}}};
// Across the left plane, twice the area 800: inside the guard band.
constexpr std::array<Corner, 3> acrossLeft = {{{-10, 10}, {30, 10}, {20, 30}}};
// Twice the area just above 1000.
constexpr std::array<Corner, 3> tooLarge = {{{-10, 10}, {40.025f, 10}, {20, 30}}};
// All three ends fall on one scan line after the 0x7FFF bias.
constexpr std::array<Corner, 3> oneRow = {{{10, 10.2f}, {30, 10.3f}, {20, 10.4f}}};
// Spans 20 rows with no area, so only the area test can cull it. oneRow is the reverse: it covers
// no row, yet twice its area is about 3.
constexpr std::array<Corner, 3> line = {{{10, 10}, {20, 20}, {30, 30}}};

// Many rows differ from a neighbour in one input, so a failure points at one rule. acrossLeft and
// tooLarge, for instance, both enter the general stage with clipOr 0x01 and differ in twice the
// area, 800 against about 1000.5: the first is drawn whole, the second goes to the clipper.
const CullCase cullCases[] = {
    {"GeneralDrawsAFrontFace", __glCullTriangles, ccw, 0, Fate::Drawn},
    {"GeneralCullsABackFace", __glCullTriangles, cw, 0, Fate::Culled, GL_BACK},
    {"GeneralKeepsAFrontFaceUnderBack", __glCullTriangles, ccw, 0, Fate::Drawn, GL_BACK},
    {"GeneralCullsAFrontFaceUnderFront", __glCullTriangles, ccw, 0, Fate::Culled, GL_FRONT},
    {"FrontAndBackCullsEverything", __glCullTriangles, ccw, 0, Fate::Culled, GL_FRONT_AND_BACK},
    {"GuardBandTakesASideCrossing", __glCullTriangles, acrossLeft, 0x01, Fate::Drawn},
    {"ASmallViewportSendsItToTheClipper", __glCullTriangles, acrossLeft, 0x01, Fate::Clipper, 0,
     false},
    {"TwiceTheAreaAbove1000GoesToTheClipper", __glCullTriangles, tooLarge, 0x01, Fate::Clipper},
    {"TheNearPlaneIsNoSidePlane", __glCullTriangles, acrossLeft, 0x11, Fate::Clipper},
    {"TheClipperGetsBackFacesUnculled", __glCullTriangles, tooLarge, 0x01, Fate::Clipper, GL_BACK},
    {"GeneralCullsZeroScanlines", __glCullTriangles, oneRow, 0, Fate::Culled},
    {"GeneralCullsZeroArea", __glCullTriangles, line, 0, Fate::Culled},
    {"OneSidedCullsZeroScanlines", __glCullTrianglesOneSided, oneRow, 0, Fate::Culled},
    {"OneSidedIgnoresCullFace", __glCullTrianglesOneSided, cw, 0, Fate::Drawn, GL_BACK},
    {"OneSidedBandComesFirst", __glCullTrianglesOneSided, tooLarge, 0x02, Fate::Clipper},
    {"EngineCullsABackFace", __glCullTrianglesGuardBand, cw, 0, Fate::Culled, GL_BACK},
    {"EngineKeepsAFrontFace", __glCullTrianglesGuardBand, ccw, 0, Fate::Drawn, GL_BACK},
    {"EngineDrawsZeroScanlines", __glCullTrianglesGuardBand, oneRow, 0, Fate::Drawn},
    {"EngineBandTakesASideCrossing", __glCullTrianglesGuardBand, acrossLeft, 0x01, Fate::Drawn},
    {"EngineOneSidedCullsZeroArea", __glCullTrianglesGuardBandOneSided, line, 0, Fate::Culled},
    {"EngineOneSidedDrawsZeroScanlines", __glCullTrianglesGuardBandOneSided, oneRow, 0,
     Fate::Drawn},
    {"PolygonModeCountsAClippedTriangle", __glCullTrianglesPolygonMode, acrossLeft, 0x10,
     Fate::Counted},
    {"PolygonModeCullsABackFace", __glCullTrianglesPolygonMode, cw, 0, Fate::Culled, GL_BACK},
    {"PolygonModeCullsZeroArea", __glCullTrianglesPolygonMode, line, 0, Fate::Culled},
    // Behind the eye the window area is mirrored: the clipped pieces are culled instead.
    {"PolygonModeKeepsAMirroredTriangle", __glCullTrianglesPolygonMode, cw, 0x30, Fate::Counted,
     GL_BACK, true, -1, true},
    {"FacetCullsByTheFacingStage", __glCullTrianglesFacet, ccw, 0, Fate::Culled, GL_BACK, true, 0},
    {"FacetDrawsAFrontFacet", __glCullTrianglesFacet, cw, 0, Fate::Drawn, GL_BACK, true, 1},
    // A whole-batch call draws what is counted, so a triangle to be clipped is not counted.
    {"FacetLeavesAClippedTriangleUncounted", __glCullTrianglesFacet, ccw, 0x01, Fate::Clipper, 0,
     true, 1},
};

// StageTest supplies the context and WithParamInterface the row. GoogleTest builds a new object
// for each row, so SetUp runs again and no culled descriptor carries over into the next.
class CullTable : public StageTest, public testing::WithParamInterface<CullCase> {};

// Sets state and records, runs the row's stage, then checks descriptor 0 and the count. With a
// batch of one the return value tells three outcomes apart: 1 for a counted triangle, 0 for one
// kept for the clipper but not counted, -1 when nothing is left.
TEST_P(CullTable, DecidesEachTriangle)
{
    const CullCase& c = GetParam();
    // SetUp leaves cullFaceMode at GL_BACK. Both fields are overwritten here, so a row with
    // cullFace 0 runs with culling off and no mode left behind.
    ctx->state.enables.cullFace = c.cullFace != 0;
    ctx->state.cullFaceMode = c.cullFace;
    ctx->state.viewportIsWindow = c.viewportIsWindow;
    for (int k = 0; k < 3; ++k)
        setWindow(k, c.corners[k].x, c.corners[k].y);
    // Has to follow setWindow, which writes invW 1. Only the middle record goes behind the eye, so
    // the triangle has invW of both signs.
    if (c.behindEye)
        v[1].invW = -0.5f;
    setTriangle(0, 0, 1, 2, c.clipOr);
    // Has to follow setTriangle, which clears facing to 0. Rows that keep -1 run with that 0; none
    // of them uses the facet stage.
    if (c.facetFacing >= 0)
        ctx->pipe.primitiveDescriptors[0].facing = static_cast<uint8_t>(c.facetFacing);
    ctx->pipe.primitiveCount = 1;

    const int32_t result = c.stage(ctx);
    const PrimitiveDescriptor& d = ctx->pipe.primitiveDescriptors[0];
    switch (c.fate) {
    case Fate::Drawn:
        // clipOr must end at 0 even for a row that came in with 0x01: the guard band takes over
        // the crossing by clearing the code, and a bit left standing would still ask for clipping.
        EXPECT_EQ(d.clipAnd, 0);
        EXPECT_EQ(d.clipOr, 0u);
        EXPECT_EQ(result, 1);
        break;
    case Fate::Culled:
        EXPECT_EQ(d.clipAnd, 1);
        EXPECT_EQ(result, -1);
        break;
    case Fate::Clipper:
        // Uncounted is not culled: clipAnd stays 0 and the clip codes survive for the clipper, so
        // a return of 0 must not be read as an empty batch.
        EXPECT_EQ(d.clipAnd, 0);
        EXPECT_EQ(d.clipOr, c.clipOr);
        EXPECT_EQ(result, 0);
        break;
    case Fate::Counted:
        EXPECT_EQ(d.clipAnd, 0);
        EXPECT_EQ(d.clipOr, c.clipOr);
        EXPECT_EQ(result, 1);
        break;
    }
    // primitivesLeft is a plain count without the special -1, so it is 0 both for a culled
    // triangle and for an uncounted one; only the return value separates the two.
    EXPECT_EQ(ctx->pipe.primitivesLeft, result < 0 ? 0 : result);
}

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Stages, CullTable, testing::ValuesIn(cullCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageTest, TheHostCullSortsByRowAndFindsTheSharedLongEdge)
{
    // A quad split along 0-2: both halves run from record 0 at the bottom to record 2 on top.
    setWindow(0, 10, 10);
    setWindow(1, 30, 12);
    setWindow(2, 28, 40);
    setWindow(3, 8, 35);
    setTriangle(0, 0, 1, 2);
    // Given as (0, 2, 3), on rows 10, 40 and 35, so this half has to be reordered; the first, on
    // rows 10, 12 and 40, is already sorted.
    setTriangle(1, 0, 2, 3);
    ctx->pipe.primitiveCount = 2;
    ASSERT_EQ(__glCullTriangles(ctx), 2);
    const PrimitiveDescriptor* d = ctx->pipe.primitiveDescriptors;
    EXPECT_EQ(d[0].a, &v[0]);
    EXPECT_EQ(d[0].b, &v[1]);
    EXPECT_EQ(d[0].c, &v[2]);
    EXPECT_EQ(d[1].a, &v[0]);
    EXPECT_EQ(d[1].b, &v[3]);
    EXPECT_EQ(d[1].c, &v[2]);
    // The second half went from (0, 2, 3) to (0, 3, 2): b took position 2, c position 1.
    EXPECT_EQ(d[1].sortPositions[1], 2);
    EXPECT_EQ(d[1].sortPositions[2], 1);
    const TriangleSetup* s = ctx->pipe.triangleSetups;
    EXPECT_EQ(s[0].sharesLongEdge, 0);
    // After the sort both triangles have record 0 as a and record 2 as c, so their longest edge in
    // y is the same one. The flag goes on the later of the two.
    EXPECT_EQ(s[1].sharesLongEdge, 1);
    // Differences are taken as first record minus second: dx02 is 10 - 28 and dy12 is 12 - 40.
    // scanlines is the step from row 10 to row 40.
    EXPECT_FLOAT_EQ(s[0].dx02, -18);
    EXPECT_FLOAT_EQ(s[0].dy12, -28);
    EXPECT_EQ(s[0].scanlines, 30);
    // The cross product of those differences, dy12 * dx02 - dy02 * dx12: 504 + 60 = 564, positive
    // for a counter-clockwise triangle.
    EXPECT_FLOAT_EQ(s[0].area2, (-28.0f) * (-18.0f) - (-30.0f) * 2.0f);
}

TEST_F(StageTest, TheFacetStageSortsAndFillsOnlyForHostTexturedTriangles)
{
    for (uint8_t textured : {0, 1}) {
        ctx->pipe.hostTexturedTriangles = textured;
        setWindow(0, 20, 30);
        setWindow(1, 10, 10);
        setWindow(2, 30, 12);
        setTriangle(0, 0, 1, 2);
        ctx->pipe.primitiveDescriptors[0].facing = 1;
        // Cleared in each round so that what is read afterwards was written in that round;
        // scanlines of 0 then means that the stage did not fill the record.
        ctx->pipe.triangleSetups[0] = {};
        ctx->pipe.primitiveCount = 1;
        ASSERT_EQ(__glCullTrianglesFacet(ctx), 1);
        const PrimitiveDescriptor& d = ctx->pipe.primitiveDescriptors[0];
        if (textured) {
            EXPECT_EQ(d.a, &v[1]);  // the lowest row first
            EXPECT_EQ(d.c, &v[0]);
            // Indexed by a corner's place before the sort: record 0 was given first and, lying on
            // row 30, ended as c, so entry 0 holds 2. Rows 10 to 30 make the 20 scan lines below.
            EXPECT_EQ(d.sortPositions[0], 2);
            EXPECT_EQ(ctx->pipe.triangleSetups[0].scanlines, 20);
        } else {
            EXPECT_EQ(d.a, &v[0]);
            EXPECT_EQ(d.sortPositions[0], 0);
            EXPECT_EQ(d.sortPositions[2], 2);
            EXPECT_EQ(ctx->pipe.triangleSetups[0].scanlines, 0);
        }
    }
}

// Holds both 16.16 conversions to one table of whole, fractional, negative and very large inputs.
// As an example, 5.5 gives 5 * 65536 + 32768 = 0x58000.
TEST(WindowFixed, ConversionsKeepTheirExactResultEverywhere)
{
    struct Row {
        float in;
        int32_t exact;
    };
    // The two tiny inputs are 0.5 and 1.5 units of 1/65536 and go to 0 and 2, so ties round to
    // even. 40000 * 65536 does not fit in an int32_t, and the result expected there is 0.
    const Row rows[] = {{5.5f, 0x58000},       {0.0f, 0},
                        {-1.5f, -0x18000},     {2047.75f, 0x7FFC000},
                        {2100.25f, 0x8344000}, {-300.0f, -300 * 65536},
                        {1.0f / 65536 / 2, 0}, {3.0f / 65536 / 2, 2},
                        {40000.0f, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(windowToFixed(r.in), r.exact) << r.in;
        // The quick form is held to inputs below 32768 only. From 0 up to 2048 it drops the low
        // four bits, so the input of 1.5 units, exactly 2, comes out as 0; for the other rows it
        // has to match the exact result.
        if (r.in < 32768.0f) {
            EXPECT_EQ(windowToFixedQuick(r.in), r.in >= 0 && r.in < 2048 ? r.exact & ~0xF : r.exact)
                << r.in;
        }
    }
}

// ---- The drivers ----

TEST_F(StageTest, ABatchBeyondTheFarPlaneRunsNoStageAfterTheTransform)
{
    // The fixture picks no transform for the composite record, so a test that runs a driver has to
    // install one first.
    MatrixRecord& r = ctx->state.matrices.compositeRecord;
    r.batchTransformClip = __glTransformBatchGeneral;
    // Object z of 3, 2 and 4 with w 1 puts all three records past the far plane. They share an
    // outside bit, which is what lets the driver drop the batch at once.
    setObjects(0, {{0, 0, 3, 1}, {0.5f, 0, 2, 1}, {0, 0.5f, 4, 1}});
    ctx->pipe.primitiveCount = 1;
    __glRunPipeline(ctx);
    EXPECT_EQ(stand.stageCalls, 0);
    // Inside, the host path runs every stage: set-up, window, cull, marks and render.
    setObjects(0, {{0, 0, 0, 1}, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}});
    __glRunPipeline(ctx);
    EXPECT_EQ(stand.stageCalls, 5);
    // Where unclipped batches may skip assembly, only the window stage and the render run.
    stand.stageCalls = 0;
    ctx->pipe.unclippedSkipAllowed = 1;
    // Loading the records again clears the has bits of the run before and sets firstNewVertex and
    // vertexCount afresh, so this run starts as a new batch.
    setObjects(0, {{0, 0, 0, 1}, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 1}});
    __glRunPipeline(ctx);
    EXPECT_EQ(stand.stageCalls, 2);
    EXPECT_EQ(ctx->pipe.primitivesLeft, 1);
}

TEST_F(StageTest, TheUserClipStageTestsCarriedRecordsToo)
{
    // Puts firstNewVertex at 2 and vertexCount at 4. Four plane tests therefore mean that the
    // stage began at record 0; had it begun at the first new record there would be two, and
    // records 0 and 1 would lack the bit.
    setObjects(2, {{0, 0, 0, 1}, {0, 0, 0, 1}});
    stand.userPlaneBits = 0x40;
    EXPECT_NE(__glUserClipStage(ctx), 0u);
    EXPECT_EQ(stand.userPlaneTests, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i].clipCode & 0x40u, 0x40u) << i;
}

TEST_F(StageTest, AMergedPolygonWhoseTrianglesAllNeedClippingIsStillMarked)
{
    MatrixRecord& r = ctx->state.matrices.compositeRecord;
    r.batchTransformClip = __glTransformBatchGeneral;
    // Two merged polygons, the second across the left plane.
    setObjects(0, {{0, 0, 0, 1},
                   {0.5f, 0, 0, 1},
                   {0, 0.5f, 0, 1},
                   {-1.5f, 0, 0, 1},
                   {0.5f, 0.1f, 0, 1},
                   {0, 0.6f, 0, 1}});
    PipelineFields& p = ctx->pipe;
    // Records 0 to 2 form the first polygon and 3 to 5 the second, where object x -1.5 lies beyond
    // the left edge at -1.
    p.subPrimitiveStarts[0] = 0;
    p.subPrimitiveStarts[1] = 3;
    p.subPrimitiveCount = 2;
    // A procedure pointer cannot capture: the mark stand-in counts in a static.
    static int marks;
    marks = 0;
    // A return of 0 says that triangles remain but none is counted, as all are left for the
    // clipper; -1 would say that all are culled. The driver has to go on to the mark stage at 0.
    ctx->procs.cullStageProc = [](GLContextRecord*) -> int32_t { return 0; };
    ctx->procs.lightingNeedStageProc = [](GLContextRecord*) { ++marks; };
    __glRunPipelinePolygon(ctx);
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(stand.lightingCount, 6);  // lit once, over the whole batch
    // The marks are made once for each polygon, yet afterwards the buffer start and the count must
    // describe the whole batch again.
    EXPECT_EQ(p.vertexBuffer, v);
    EXPECT_EQ(p.vertexCount, 6);
}

// Prepares eight records whose s runs from 9.7 to 16.7 under GL_REPEAT while t stays at 9.5 under
// GL_CLAMP, so one coordinate may lose its whole part and the other may not.
class TextureBias : public StageTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base SetUp clears stand and driverOptions and allocates the
        // context, so the settings below would be lost, or have no context to go to, if they were
        // made earlier.
        StageTest::SetUp();
        ctx->life.chipType = 10;
        driverOptions.enableTextureBias = 1;
        ctx->state.enables.textureUnits[0].texturingOn = 1;
        stand.wrapS = GL_REPEAT;
        stand.wrapT = GL_CLAMP;
        ctx->pipe.vertexCount = 8;
        for (int i = 0; i < 8; ++i) {
            v[i].texCoord[0][0] = 9.7f + i;
            v[i].texCoord[0][1] = 9.5f;
        }
    }
};

TEST_F(TextureBias, AStripLosesTheWholePartOfARepeatingCoordinateOnly)
{
    ctx->pipe.batchMode = GL_TRIANGLE_STRIP;
    __glApplyTextureBias(ctx);
    // The whole part of the first record's s, 9, comes off all eight, so record 7 goes from 16.7
    // to 7.7. Neighbouring triangles of a strip share records, so one whole number has to serve
    // them all; different ones would change the span of texture between two records.
    EXPECT_EQ(ctx->pipe.textureBiasS[0], 9);
    EXPECT_EQ(ctx->pipe.textureBiasT[0], 0);
    EXPECT_NEAR(v[0].texCoord[0][0], 0.7f, 1e-5);
    EXPECT_NEAR(v[7].texCoord[0][0], 7.7f, 1e-5);
    EXPECT_EQ(v[0].texCoord[0][1], 9.5f);  // t clamps: no bias
}

TEST_F(TextureBias, QuadsLoseTheWholePartOfEachGroupsFirstCoordinate)
{
    ctx->pipe.batchMode = GL_QUADS;
    __glApplyTextureBias(ctx);
    EXPECT_NEAR(v[0].texCoord[0][0], 0.7f, 1e-5);  // 9.7 - 9
    EXPECT_NEAR(v[3].texCoord[0][0], 3.7f, 1e-5);
    EXPECT_NEAR(v[4].texCoord[0][0], 0.7f, 1e-5);  // 13.7 - 13
    // Each quad has its own records and lost its own whole number, 9 and 13, so no single bias
    // describes the batch and the field stays 0.
    EXPECT_EQ(ctx->pipe.textureBiasS[0], 0);
    ctx->pipe.vertexCount = 7;  // not whole groups: nothing
    // A bias would turn this into 0.5. Seven records are one group and three over, and even the
    // full group has to be left alone.
    v[0].texCoord[0][0] = 20.5f;
    __glApplyTextureBias(ctx);
    EXPECT_EQ(v[0].texCoord[0][0], 20.5f);
}

// ---- Points ----

TEST_F(StageTest, PointsOfATexturedBatchGoThroughTheLightingStage)
{
    MatrixRecord& r = ctx->state.matrices.compositeRecord;
    r.batchTransformClip = __glTransformBatchGeneral;
    // The middle point's x of 2 scales to 64, beyond the 32 that a w of 1 allows, so it gets an
    // outside code and splits the run.
    setObjects(0, {{0, 0, 0, 1}, {2, 0, 0, 1}, {0.5f, 0, 0, 1}});
    // Unit 0 stays off, so a check of the first unit alone would miss that this batch is textured.
    ctx->state.enables.textureUnits[1].texturingOn = 1;
    __glFlushPoints(ctx, 0);
    EXPECT_EQ(stand.lightingCalls, 1);
    // The point outside is skipped: the two inside go as two runs.
    ASSERT_EQ(stand.pointRuns.size(), 2u);
    EXPECT_EQ(stand.pointRuns[0].first, &v[0]);
    EXPECT_EQ(stand.pointRuns[1].first, &v[2]);
    EXPECT_EQ(v[0].needs & VertexHas::FrontColor, VertexHas::FrontColor);
    // The flush leaves the batch empty, so the same points are not drawn again with the next one.
    EXPECT_EQ(ctx->pipe.vertexCount, 0);
}

TEST_F(StageTest, OnTheOlderValueChipsAPointFailingTheAlphaTestIsNotDrawn)
{
    ctx->life.chipType = 4;
    ctx->state.enables.alphaTest = 1;
    ctx->state.alphaFunc = GL_GREATER;
    // GL_GREATER is strict: record 0 has an alpha of 0.5, equal to the reference, and fails, while
    // the 0.75 of record 1 passes.
    ctx->state.alphaRef = 0.5f;
    MatrixRecord& r = ctx->state.matrices.compositeRecord;
    r.batchTransformClip = __glTransformBatchGeneral;
    setObjects(0, {{0, 0, 0, 1}, {0.1f, 0, 0, 1}});
    v[0].frontColor[3] = 0.5f;
    v[1].frontColor[3] = 0.75f;
    __glFlushPoints(ctx, 0);
    ASSERT_EQ(stand.pointRuns.size(), 1u);
    EXPECT_EQ(stand.pointRuns[0].first, &v[1]);
    EXPECT_EQ(stand.pointRuns[0].second, 1);
}

// ---- The general render procedure ----

TEST_F(StageTest, PolygonOffsetComesOffWindowZExactly)
{
    ctx->pipe.polygonOffsetOn = 1;
    ctx->state.enables.polygonOffsetFill = 1;
    ctx->state.polygonModeFront = ctx->state.polygonModeBack = GL_FILL;
    stand.polygonOffset = 1e-3f;
    // Adding 1e-3 and subtracting it again can change the last bit of a float. The exact
    // comparison at the end therefore tells whether the old z was put back or only worked out
    // again.
    const float z[3] = {0.1f, 0.7f, 0.33333334f};
    for (int k = 0; k < 3; ++k)
        setWindow(k, ccw[k].x, ccw[k].y, z[k]);
    setTriangle(0, 0, 1, 2);
    ctx->pipe.primitiveDescriptors[0].facing = 1;
    ctx->pipe.primitiveCount = 1;
    __glRenderTriangleBatchOffset(ctx);
    ASSERT_EQ(stand.drawn.size(), 1u);
    EXPECT_FLOAT_EQ(stand.drawn[0].z[0], 0.1f + 1e-3f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(v[k].window[2], z[k]) << k;
}

TEST_F(StageTest, PolygonModePointsTakeAnyNonZeroEdgeFlag)
{
    ctx->state.polygonModeFront = ctx->state.polygonModeBack = GL_POINT;
    for (int k = 0; k < 3; ++k)
        setWindow(k, ccw[k].x, ccw[k].y);
    setTriangle(0, 0, 1, 2);
    PrimitiveDescriptor& d = ctx->pipe.primitiveDescriptors[0];
    // With flags 2, 0 and 1, a test for exactly 1 would lose record 0, and a stage that ignored
    // the flags would draw three points.
    d.edgeFlags[0] = 2;
    d.edgeFlags[1] = 0;
    d.edgeFlags[2] = 1;
    ctx->pipe.primitiveCount = 1;
    ctx->pipe.batchMode = GL_TRIANGLES;
    __glRenderTriangleBatchOffset(ctx);
    ASSERT_EQ(stand.points.size(), 2u);
    EXPECT_EQ(stand.points[0], &v[0]);
    EXPECT_EQ(stand.points[1], &v[2]);
}

TEST_F(StageTest, AClippedTriangleReachesTheClipperAsCopiesInItsBackColours)
{
    ctx->state.enables.lighting = 1;
    ctx->pipe.lightTwoSided = 1;
    ctx->state.polygonModeFront = ctx->state.polygonModeBack = GL_LINE;
    for (int k = 0; k < 3; ++k)
        setWindow(k, cw[k].x, cw[k].y);
    setTriangle(0, 0, 1, 2, 0x01);
    // Facing 0 under two-sided lighting is what selects the back colours.
    ctx->pipe.primitiveDescriptors[0].facing = 0;
    ctx->pipe.primitiveCount = 1;
    __glRenderTriangleBatchOffset(ctx);
    ASSERT_EQ(stand.clipped.size(), 1u);
    EXPECT_NE(stand.clipped[0].a, &v[0]);
    EXPECT_EQ(stand.clipped[0].clipOr, 0x01u);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(v[k].color, v[k].frontColor) << "the records' own colours are back";
}

}  // namespace
