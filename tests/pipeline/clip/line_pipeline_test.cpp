// The line pipeline: segments per mode and batch, carried records, merged loops, the stipple
// restart rules, the line clipper, the line word, the line-mode strips and the one-colour strip
// choice.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "clip_fixture.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/clipper.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/mode_word.h"
#include "raster/line_segments.h"

namespace {

class LineTest : public ClipTest {
protected:
    void SetUp() override
    {
        ClipTest::SetUp();
        buffer.resize(vertexBufferRecords);
        ctx->pipe.vertexBuffer = buffer.data();
        ctx->pipe.vertexBufferStart = buffer.data();
        __glPickLineStagesHost(ctx);
    }
    std::vector<VertexRecord> buffer;

    // Records numbered by their object x, from the given one on, as new vertices of the batch.
    void fill(int from, int to, int firstNumber)
    {
        for (int i = from; i < to; ++i) {
            VertexRecord& r = buffer[i];
            r = record(0, 0, 0, 1);
            r.color = r.frontColor;
            r.object[0] = static_cast<float>(firstNumber + i - from);
        }
        ctx->pipe.vertexCount = to;
    }
    void flush(BatchFlushProc proc, bool full)
    {
        ctx->pipe.batchFull = full ? 1 : 0;
        proc(ctx, full ? 1 : 0);
    }
    // The segments drawn, as the numbers of their ends in the order handed over.
    std::vector<std::pair<int, int>> drawn() const
    {
        std::vector<std::pair<int, int>> out;
        for (const SeenPiece& s : clipStandIns.segments)
            out.emplace_back(int(s.records[0].object[0]), int(s.records[1].object[0]));
        return out;
    }
    std::vector<bool> restarts() const
    {
        std::vector<bool> out;
        for (const SeenPiece& s : clipStandIns.segments)
            out.push_back(s.stippleRestart);
        return out;
    }
};

TEST_F(LineTest, LinesOfFiveVerticesDrawTwoSegmentsEachRestartingTheStipple)
{
    ctx->pipe.batchMode = GL_LINES;
    fill(0, 5, 0);
    flush(&__glFlushLines, false);
    EXPECT_EQ(drawn(), (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}}));
    EXPECT_EQ(restarts(), (std::vector<bool>{true, true}));
    EXPECT_EQ(ctx->pipe.vertexCount, 0);
}

TEST_F(LineTest, AStripOfEightyVerticesIsThreeBatchesOfSeventyNineSegments)
{
    ctx->pipe.batchMode = GL_LINE_STRIP;
    ctx->pipe.subPrimitiveCount = 1;
    int given = 0;
    std::vector<int> perBatch;
    while (given < 80) {
        const int start = ctx->pipe.firstNewVertex;
        const int room = batchFlushCount - start;
        const int n = std::min(room, 80 - given);
        fill(start, start + n, given);
        given += n;
        const size_t before = clipStandIns.segments.size();
        flush(&__glFlushLineStrip, given < 80);
        perBatch.push_back(int(clipStandIns.segments.size() - before));
        if (given < 80) {
            // The last record goes on as the first of the next batch, drawing its own colour.
            EXPECT_EQ(ctx->pipe.vertexCount, 1);
            EXPECT_EQ(buffer[0].object[0], float(given - 1));
            EXPECT_EQ(buffer[0].color, buffer[0].frontColor);
        }
    }
    EXPECT_EQ(perBatch, (std::vector<int>{35, 35, 9}));
    const auto segments = drawn();
    ASSERT_EQ(segments.size(), 79u);
    for (int i = 0; i < 79; ++i)
        EXPECT_EQ(segments[i], std::make_pair(i, i + 1));
    // The pattern restarts once per batch.
    const auto r = restarts();
    EXPECT_EQ(std::count(r.begin(), r.end(), true), 3);
    EXPECT_TRUE(r[0] && r[35] && r[70]);
}

TEST_F(LineTest, ALoopOfFiftyVerticesClosesAcrossTwoBatches)
{
    ctx->pipe.batchMode = GL_LINE_LOOP;
    ctx->pipe.subPrimitiveCount = 1;
    fill(0, 36, 0);
    flush(&__glFlushLineLoop, true);
    EXPECT_EQ(clipStandIns.segments.size(), 35u);
    EXPECT_EQ(ctx->pipe.vertexCount, 2);
    EXPECT_EQ(buffer[0].object[0], 0.0f);   // the loop's first vertex
    EXPECT_EQ(buffer[1].object[0], 35.0f);  // the last one drawn
    fill(2, 16, 36);
    flush(&__glFlushLineLoop, false);
    const auto segments = drawn();
    ASSERT_EQ(segments.size(), 50u);
    std::vector<std::pair<int, int>> expected;
    expected.reserve(50);
    for (int i = 0; i < 49; ++i)
        expected.emplace_back(i, i + 1);
    expected.emplace_back(49, 0);
    EXPECT_EQ(segments, expected);
}

TEST_F(LineTest, ThreeMergedLoopsDrawThreeOutlinesAndSkipTheSeparators)
{
    ctx->pipe.batchMode = GL_LINE_LOOP;
    // Loops of 4 at records 0, 5 and 10; records 4 and 9 are the separators their glBegin added.
    fill(0, 14, 0);
    buffer[4].object[0] = 100;
    buffer[9].object[0] = 100;
    ctx->pipe.subPrimitiveStarts[0] = 0;
    ctx->pipe.subPrimitiveStarts[1] = 5;
    ctx->pipe.subPrimitiveStarts[2] = 10;
    ctx->pipe.subPrimitiveCount = 3;
    flush(&__glFlushLineLoop, false);
    std::vector<std::pair<int, int>> expected;
    for (int first : {0, 5, 10}) {
        for (int k = 0; k < 3; ++k)
            expected.emplace_back(first + k, first + k + 1);
        expected.emplace_back(first + 3, first);
    }
    EXPECT_EQ(drawn(), expected);
    // Merged loops continue the pattern: one restart for the batch.
    const auto r = restarts();
    EXPECT_EQ(std::count(r.begin(), r.end(), true), 1);
    EXPECT_TRUE(r[0]);
    EXPECT_EQ(ctx->pipe.subPrimitiveCount, 1);
    EXPECT_EQ(ctx->pipe.vertexBuffer, buffer.data());
}

TEST_F(LineTest, ASegmentCutAtTheNearPlaneIsHandedOverSecondEndFirst)
{
    VertexRecord a = record(0, 0, -2, 1, 1, 0, 0), b = record(0, 0, 0.5f, 1, 0, 0, 1);
    a.clipCode = 0x10;
    __glClipLine(ctx, &a, &b);
    ASSERT_EQ(clipStandIns.segments.size(), 1u);
    const SeenPiece& s = clipStandIns.segments[0];
    EXPECT_EQ(s.addresses[0], &b);
    // t = 1.5 / 2.5 from b toward a: on the plane z = -w, window z 0, colour b + 0.6 (a - b).
    const VertexRecord& n = s.records[1];
    EXPECT_FLOAT_EQ(n.clip[2], -1.0f);
    EXPECT_FLOAT_EQ(n.window[2], 0.0f);
    EXPECT_FLOAT_EQ(s.colours[1][0], 0.6f);
    EXPECT_FLOAT_EQ(s.colours[1][2], 0.4f);
    // On the host path both ends carry their fixed window coordinates: (50, 50).
    EXPECT_EQ(s.records[0].windowXFixed, 50 * 65536);
    EXPECT_EQ(n.windowYFixed, 50 * 65536);
}

TEST_F(LineTest, AFlatSegmentWhoseSecondEndIsCutTakesThatEndsOwnColour)
{
    ctx->state.shadeModel = GL_FLAT;
    __glPickClipInterp(ctx);
    VertexRecord a = record(0, 0, 0, 1, 1, 0, 0), b = record(3, 0, 0, 1, 0, 1, 0);
    b.clipCode = 0x02;
    __glClipLine(ctx, &a, &b);
    ASSERT_EQ(clipStandIns.segments.size(), 1u);
    const SeenPiece& s = clipStandIns.segments[0];
    EXPECT_NE(s.addresses[0], &b);  // b was replaced by the cut point
    for (const auto& colour : s.colours)
        EXPECT_EQ(colour, (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(a.color, a.frontColor);
    EXPECT_EQ(b.color, b.frontColor);
    EXPECT_EQ(s.addresses[0]->color, s.addresses[0]->frontColor);
}

TEST_F(LineTest, UserPlanesCutOnEyeCoordinatesAndMissedSegmentsDrawNothing)
{
    const float plane[4] = {0, 1, 0, 0};  // y >= 0 in eye space
    std::copy(plane, plane + 4, ctx->state.matrices.clipPlanes[0]);
    VertexRecord a = record(0, -0.5f, 0, 1), b = record(0.5f, 0.5f, 0, 1);
    a.clipCode = 0x40;
    __glClipLine(ctx, &a, &b);
    ASSERT_EQ(clipStandIns.segments.size(), 1u);
    const VertexRecord& n = clipStandIns.segments[0].records[1];
    EXPECT_FLOAT_EQ(n.eye[1], 0.0f);
    EXPECT_FLOAT_EQ(n.eye[0], 0.25f);
    EXPECT_FLOAT_EQ(n.window[0], 62.5f);

    // Outside the right and the top plane in turn, inside neither at once.
    clipStandIns = {};
    VertexRecord c = record(2, 0.5f, 0, 1), d = record(0.5f, 2, 0, 1);
    c.clipCode = 0x02;
    d.clipCode = 0x08;
    __glClipLine(ctx, &c, &d);
    EXPECT_TRUE(clipStandIns.segments.empty());
}

// The line word from a mode word with every bit it may touch set or clear as given.
struct WordCase {
    const char* name;
    ChipType chip;
    uint32_t shade;
    bool coloursVary, lineSmooth, hostLinePath;
    uint32_t modeWord;
    uint32_t expected;
};

class LineWords : public ClipTest, public testing::WithParamInterface<WordCase> {};

TEST_P(LineWords, ValidateWithTheLineWord)
{
    const WordCase& c = GetParam();
    ctx->life.chipType = c.chip;
    ctx->state.shadeModel = c.shade;
    ctx->pipe.batchColoursVary = c.coloursVary ? 1 : 0;
    ctx->state.enables.lineSmooth = c.lineSmooth ? 1 : 0;
    ctx->pipe.hostLinePath = c.hostLinePath ? 1 : 0;
    ctx->pipe.modeWord = c.modeWord;
    ctx->pipe.validModeWord = 0xFFFFFFFFu;
    __glValidateLineState(ctx);
    ASSERT_EQ(clipStandIns.validatedWords.size(), 1u);
    EXPECT_EQ(clipStandIns.validatedWords[0], c.expected);
    // The same word again validates nothing.
    __glValidateLineState(ctx);
    EXPECT_EQ(clipStandIns.validatedWords.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LineWords,
    testing::Values(
        WordCase{"SmoothVarying", ChipK2, GL_SMOOTH, true, false, false, 0x10, 0x4011},
        WordCase{"SmoothOneColour", ChipK2, GL_SMOOTH, false, false, false, 0x4011, 0x10},
        WordCase{"FlatOnTheSharedCore", ChipV3KX, GL_FLAT, true, false, false, 0x4001, 0x4000},
        WordCase{"SmoothLineOnChip7", ChipVestrane2, GL_SMOOTH, true, true, false, 0x0, 0x484081},
        WordCase{"SmoothLineOnChip2", ChipK2, GL_FLAT, false, true, false, 0x0, 0x84080},
        WordCase{"NoSmoothingClearsTextureAndAntialiasing", ChipVestrane2, GL_FLAT, false, false,
                 false, 0x400080, 0x0},
        WordCase{"HostLinePath", ChipK2, GL_FLAT, false, false, true, 0x0, 0x80000}),
    [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// Strip and quad-strip edges drawn in line mode, as unordered pairs of record numbers.
std::multiset<std::pair<int, int>> edgesOf(const std::vector<std::pair<int, int>>& segments)
{
    std::multiset<std::pair<int, int>> out;
    for (auto [a, b] : segments)
        out.insert({std::min(a, b), std::max(a, b)});
    return out;
}

TEST_F(LineTest, LineModeStripsDrawEachEdgeOnceAroundACulledTriangle)
{
    ctx->pipe.batchMode = GL_TRIANGLE_STRIP;
    fill(0, 5, 0);
    std::vector<PrimitiveDescriptor> d(batchDescriptorCount);
    for (int i = 0; i < 3; ++i) {
        // Even (i+2, i, i+1), odd (i+2, i+1, i), as the strip assembles them.
        const bool odd = (i & 1) != 0;
        d[i] = {};
        d[i].a = &buffer[i + 2];
        d[i].b = &buffer[odd ? i + 1 : i];
        d[i].c = &buffer[odd ? i : i + 1];
        d[i].provoking = d[i].a;
    }
    d[1].clipAnd = 1;  // culled
    ctx->pipe.primitiveDescriptors = d.data();
    ctx->pipe.primitiveCount = 3;
    __glRenderStripPolygonMode(ctx);
    EXPECT_EQ(edgesOf(drawn()),
              (std::multiset<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}, {2, 3}, {2, 4}, {3, 4}}));
    EXPECT_TRUE(clipStandIns.segments[0].stippleRestart);
}

TEST_F(LineTest, ALineModeQuadStripKeepsTheFourthEdgeBeforeACulledQuad)
{
    ctx->pipe.batchMode = GL_QUAD_STRIP;
    fill(0, 8, 0);  // three quads
    std::vector<PrimitiveDescriptor> d(batchDescriptorCount);
    for (int i = 0; i < 6; ++i) {
        const int q = i / 2;
        const bool second = (i & 1) != 0;
        d[i] = {};
        d[i].a = &buffer[2 * q + 2];
        d[i].b = &buffer[second ? 2 * q + 1 : 2 * q];
        d[i].c = &buffer[second ? 2 * q + 3 : 2 * q + 1];
        d[i].provoking = &buffer[2 * q + 3];
    }
    d[2].clipAnd = 1;  // the middle quad's first triangle is culled
    ctx->pipe.primitiveDescriptors = d.data();
    ctx->pipe.primitiveCount = 6;
    __glRenderQuadStripPolygonMode(ctx);
    // Quad 0 keeps all four edges, its last (2-3) drawn by its second triangle; the middle quad
    // draws only the side of its second triangle; the last quad all of its own.
    EXPECT_EQ(edgesOf(drawn()),
              (std::multiset<std::pair<int, int>>{
                  {0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 5}, {4, 5}, {4, 6}, {5, 7}, {6, 7}}));
}

TEST_F(LineTest, AClippedEvenTriangleSendsTheWholeStripToTheTriangleRenderer)
{
    fill(0, 4, 0);
    std::vector<PrimitiveDescriptor> d(batchDescriptorCount);
    d[0] = {&buffer[2], &buffer[0], &buffer[1], &buffer[2], 0x02, 0, 0, {}, {}};
    d[1] = {&buffer[3], &buffer[2], &buffer[1], &buffer[3], 0, 0, 0, {}, {}};
    ctx->pipe.primitiveDescriptors = d.data();
    ctx->pipe.primitiveCount = 2;
    __glRenderStripPolygonMode(ctx);
    EXPECT_EQ(clipStandIns.offsetRenders, 1);
    EXPECT_TRUE(clipStandIns.segments.empty());
}

// The host route's strip renderer of one colour, by what the batch holds.
struct StripChoice {
    const char* name;
    ChipType chip;
    bool coloursVary;
    bool oneColourStrip;
};

class StripChoices : public ClipTest, public testing::WithParamInterface<StripChoice> {};

TEST_P(StripChoices, TakeTheOneColourStripOnlyWithoutColourVariation)
{
    const StripChoice& c = GetParam();
    ctx->life.chipType = c.chip;
    ctx->pipe.hostLinePath = 1;
    ctx->pipe.simpleSmoothLines = 1;
    ctx->pipe.batchMode = GL_LINE_STRIP;
    ctx->pipe.batchColourChanged = 0;  // lighting varies the colours without any colour call
    ctx->pipe.batchColoursVary = c.coloursVary ? 1 : 0;
    __glPickLinePipeline(ctx);
    EXPECT_EQ(ctx->pipe.lineRenderProc == &__ZIRCARenderLines, c.oneColourStrip);
    EXPECT_EQ(ctx->pipe.lineUnclippedSkipAllowed, c.oneColourStrip ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, StripChoices,
                         testing::Values(StripChoice{"OneColour", ChipK2, false, true},
                                         StripChoice{"LitStrip", ChipK2, true, false},
                                         StripChoice{"Chip4", ChipVestrane, false, false},
                                         StripChoice{"Chip7", ChipVestrane2, false, false}),
                         [](const testing::TestParamInfo<StripChoice>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LineTest, SlopesStepPerPixelAlongTheMajorAxis)
{
    ctx->state.enables.depthTest = 1;
    ctx->state.enables.fog = 1;
    ctx->state.enables.textureUnits[0].texturingOn = 1;
    VertexRecord a = record(0, 0, 0, 1, 1, 0, 0), b = record(0, 0, 0, 1, 0, 1, 0);
    a.window[0] = 10;
    a.window[1] = 10;
    a.window[2] = 0.5f;
    b.window[0] = 0;  // ten pixels leftward: x major
    b.window[1] = 14;
    b.window[2] = 1.0f;
    a.fog = 1.0f;
    b.fog = 0.0f;
    a.invW = 1.0f;
    b.invW = 0.5f;
    a.texCoord[0][0] = 2.0f;
    b.texCoord[0][0] = 2.0f;  // s/w: 2 at a, 1 at b
    LineSlopeRecord s{};
    __ZIRCALineSlopes(ctx, &a, &b, 0, &s);
    __ZIRCALineStartValues(ctx, &a, &b, &s);
    EXPECT_FLOAT_EQ(s.zStep, 0.05f);
    EXPECT_FLOAT_EQ(s.fogStep, -0.1f);
    EXPECT_FLOAT_EQ(s.colourStep[0], -0.1f);
    EXPECT_FLOAT_EQ(s.colourStep[1], 0.1f);
    EXPECT_FLOAT_EQ(s.texStep[0][0], -0.1f);
    EXPECT_FLOAT_EQ(s.texStep[1][0], 0.0f);
    EXPECT_FLOAT_EQ(s.zStart, 0.5f);
    EXPECT_FLOAT_EQ(s.fogStart, 1.0f);
    EXPECT_FLOAT_EQ(s.colourStart[0], 1.0f);
    EXPECT_FLOAT_EQ(s.texStart[0][0], 2.0f);
    EXPECT_EQ(s.from, &a);

    // Flat lines start in the second end's colour and do not step it.
    ctx->state.shadeModel = GL_FLAT;
    __ZIRCALineSlopes(ctx, &a, &b, 0, &s);
    __ZIRCALineStartValues(ctx, &a, &b, &s);
    EXPECT_FLOAT_EQ(s.colourStep[1], 0.0f);
    EXPECT_FLOAT_EQ(s.colourStart[1], 1.0f);
}

}  // namespace

namespace {

TEST_F(LineTest, TwoSidedLineModeStripsDrawBackFacesInTheirBackColours)
{
    ctx->state.enables.lighting = 1;
    ctx->pipe.lightTwoSided = 1;
    ctx->pipe.batchMode = GL_TRIANGLE_STRIP;
    fill(0, 3, 0);
    for (VertexRecord& r : buffer) {
        r.frontColor[0] = 1.0f;
        r.backColor[2] = 1.0f;
    }
    std::vector<PrimitiveDescriptor> d(batchDescriptorCount);
    d[0] = {&buffer[2], &buffer[0], &buffer[1], &buffer[2], 0, 0, 0, {}, {}};  // facing 0: back
    ctx->pipe.primitiveDescriptors = d.data();
    ctx->pipe.primitiveCount = 1;
    __glRenderStripPolygonModeTwoSided(ctx);
    ASSERT_EQ(clipStandIns.segments.size(), 3u);
    for (const SeenPiece& s : clipStandIns.segments) {
        for (const auto& colour : s.colours)
            EXPECT_EQ(colour[2], 1.0f);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buffer[i].color, buffer[i].frontColor);
    // The one-sided form keeps the front colours.
    clipStandIns = {};
    __glRenderStripPolygonMode(ctx);
    ASSERT_EQ(clipStandIns.segments.size(), 3u);
    EXPECT_EQ(clipStandIns.segments[0].colours[0][0], 1.0f);
}

}  // namespace
