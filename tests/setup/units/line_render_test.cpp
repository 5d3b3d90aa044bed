// The render procedures of the three line modes: which runs reach the batch and strip members,
// which segments go to the clipper, the stipple requests between them, and the copy that closes
// a loop.
#include "setup_fixture.h"

#include <gmock/gmock.h>

#include <cstring>

#include "setup/vindo_render.h"

namespace {

using testing::ElementsAre;

// One call of a batch or strip member. The count is in lines or segments, not records: two
// separate lines from record 4 are (4, 2) and cover records 4 to 7.
struct Span {
    int32_t first;  // record index
    int32_t count;
    friend bool operator==(const Span&, const Span&) = default;
};
// Lets a failed match print record numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Span& r)
{
    return os << "(" << r.first << ", " << r.count << ")";
}
// One segment handed to the clipper, with its ends as record indexes and whether a stipple restart
// was pending at that call.
struct Piece {
    int32_t from, to;
    bool restart;
    friend bool operator==(const Piece&, const Piece&) = default;
};
std::ostream& operator<<(std::ostream& os, const Piece& p)
{
    return os << "(" << p.from << " -> " << p.to << (p.restart ? ", restart)" : ")");
}

// These are globals because recordRun is installed as a plain procedure and has no access to the
// fixture.
std::vector<Span> runs;
VertexRecord* base;
// Stands in for both the batch and the strip member, so a test sees how a mode cuts its runs
// without any words being written.
void recordRun(GLContextRecord*, VertexRecord* first, int32_t count)
{
    runs.push_back({int32_t(first - base), count});
}

// Descriptor kinds.
constexpr char In = 'a', Clip = 'c', Out = 'r';

class LineRenderTest : public SetupTest {
protected:
    // The globals outlive a test, so the runs are cleared and base is set again each time.
    void SetUp() override
    {
        SetupTest::SetUp();
        runs.clear();
        base = records;
        ctx->pipe.lineDescriptors = lines;
        ctx->procs.lineBatchProc = recordRun;
        ctx->procs.lineStripBatchProc = recordRun;
    }
    // One descriptor per letter; primitivesLeft counts the clean ones.
    void describe(const char* kinds)
    {
        const int32_t n = static_cast<int32_t>(std::strlen(kinds));
        int32_t left = 0;
        for (int32_t i = 0; i < n; ++i) {
            lines[i].clipOr = kinds[i] == In ? 0 : 1;
            lines[i].clipAnd = kinds[i] == Out ? 1 : 0;
            left += kinds[i] == In;
        }
        ctx->pipe.primitiveCount = n;
        ctx->pipe.primitivesLeft = left;
    }
    // Turns the recorded pointers into record indexes so that they can be compared with the spans.
    std::vector<Piece> clipped() const
    {
        std::vector<Piece> out;
        for (const SetupStandIns::ClippedLine& c : setupStandIns.clippedLines)
            out.push_back({int32_t(c.from - records), int32_t(c.to - records), c.restartPending});
        return out;
    }
    LineDescriptor lines[38]{};
};

TEST_F(LineRenderTest, LinesWhollyInsideGoInOneCallWithoutReadingTheDescriptors)
{
    // Equal counts mean that nothing was rejected or clipped, which is what lets the procedure
    // pass the whole batch on at once.
    ctx->pipe.primitiveCount = ctx->pipe.primitivesLeft = 18;
    for (LineDescriptor& d : lines)
        d.clipAnd = 1;  // would skip every line if read
    __ZIRCAVindoRenderLines(ctx.get());
    EXPECT_THAT(runs, ElementsAre(Span{0, 18}));
}

TEST_F(LineRenderTest, ARejectedLineSplitsTheRunOfLines)
{
    describe("aara");
    __ZIRCAVindoRenderLines(ctx.get());
    EXPECT_THAT(runs, ElementsAre(Span{0, 2}, Span{6, 1}));
    EXPECT_TRUE(clipped().empty());
}

TEST_F(LineRenderTest, EveryClippedLineAsksForAStippleRestartAfterIt)
{
    shadow->stippleRestart = 4;  // set by the line pipeline for the batch
    // Line i starts at record 2i, so the clipped lines are 0-1, 2-3 and 8-9, and the two clean
    // lines between them form one run from record 4.
    describe("ccaac");
    __ZIRCAVindoRenderLines(ctx.get());
    EXPECT_THAT(clipped(), ElementsAre(Piece{0, 1, true}, Piece{2, 3, true}, Piece{8, 9, true}));
    EXPECT_THAT(runs, ElementsAre(Span{4, 2}));
    EXPECT_EQ(shadow->stippleRestart, 4u);  // left for the next line drawn one at a time
}

TEST_F(LineRenderTest, StripsSplitAtRejectedAndClippedSegmentsAndAskForNoRestart)
{
    // Strip segment i joins records i and i + 1, so a run starts at its first segment's number.
    // Clipped segment 2 and rejected segments 4 and 6 to 8 leave four runs.
    describe("aacararrraa");
    __ZIRCAVindoRenderLineStrip(ctx.get());
    EXPECT_THAT(runs, ElementsAre(Span{0, 2}, Span{3, 1}, Span{5, 1}, Span{9, 2}));
    EXPECT_THAT(clipped(), ElementsAre(Piece{2, 3, false}));
    EXPECT_EQ(shadow->stippleRestart, 0u);
}

// The loop of twelve records: accepted, accepted, clipped, accepted, rejected, accepted,
// accepted, clipped, rejected, rejected, accepted.
TEST_F(LineRenderTest, ALoopWalksItsSegmentsFromItsFirstOrSecondRecord)
{
    // Bit 1 set means that the walk starts at record 0; clear means that it starts at record 1.
    for (const uint32_t flags : {1u, 0u}) {
        SCOPED_TRACE(flags);
        // Both passes share one fixture, so the recorded calls of the first must be dropped.
        runs.clear();
        setupStandIns.clippedLines.clear();
        ctx->pipe.vertexCount = 12;
        ctx->pipe.lineLoopFlags = flags;
        describe("aacaraacrra");
        __ZIRCAVindoRenderLineLoop(ctx.get());
        // The same segments are expected in both passes, moved on by one record when the walk
        // starts at record 1: clipped segment 2 is 2-3, then 3-4.
        const int32_t k = flags == 1 ? 0 : 1;
        EXPECT_THAT(runs,
                    ElementsAre(Span{0 + k, 2}, Span{3 + k, 1}, Span{5 + k, 2}, Span{10 + k, 1}));
        EXPECT_THAT(clipped(), ElementsAre(Piece{2 + k, 3 + k, false}, Piece{7 + k, 8 + k, false}));
    }
}

TEST_F(LineRenderTest, AClosedLoopIsOneStripOverTheCopyOfItsFirstRecord)
{
    // Four records closed into a loop give four segments, the last from record 3 to the copy in
    // record 4. The copy goes to records[vertexCount], so the array needs a spare record there.
    ctx->pipe.vertexCount = 4;
    ctx->pipe.lineLoopFlags = 3;
    ctx->pipe.primitiveCount = ctx->pipe.primitivesLeft = 4;
    records[0].color = records[0].backColor;  // the copy must not point into record 0
    __ZIRCAVindoRenderLineLoop(ctx.get());
    EXPECT_THAT(runs, ElementsAre(Span{0, 4}));
    const VertexRecord& copy = records[4];
    EXPECT_EQ(copy.window[0], records[0].window[0]);
    EXPECT_EQ(copy.window[1], records[0].window[1]);
    EXPECT_EQ(copy.frontColor[0], records[0].frontColor[0]);
    EXPECT_EQ(copy.color, copy.frontColor);
}

TEST_F(LineRenderTest, ALoopClosedAfterAFullBatchDrawsFromItsSecondRecordToTheCopy)
{
    // Bit 2 without bit 1 closes a loop begun earlier. Record 0 only supplies the copy, and the
    // single segment runs from record 1 to record 2.
    ctx->pipe.vertexCount = 2;
    ctx->pipe.lineLoopFlags = 2;
    ctx->pipe.primitiveCount = ctx->pipe.primitivesLeft = 1;
    __ZIRCAVindoRenderLineLoop(ctx.get());
    EXPECT_THAT(runs, ElementsAre(Span{1, 1}));
    EXPECT_EQ(records[2].window[0], records[0].window[0]);
    EXPECT_EQ(records[2].color, records[2].frontColor);
}

TEST_F(LineRenderTest, ALoopThatGoesOnInTheNextBatchIsNotClosed)
{
    // With bit 2 clear five records give four segments, and the record after them must keep its
    // old contents.
    ctx->pipe.vertexCount = 5;
    ctx->pipe.lineLoopFlags = 1;
    ctx->pipe.primitiveCount = ctx->pipe.primitivesLeft = 4;
    const float before = records[5].window[0];
    __ZIRCAVindoRenderLineLoop(ctx.get());
    EXPECT_THAT(runs, ElementsAre(Span{0, 4}));
    EXPECT_EQ(records[5].window[0], before);
}

TEST_F(LineRenderTest, AClippedClosingSegmentGoesToTheClipperWithTheCopy)
{
    // Segments 0 and 1 form the run; the closing one goes from record 2 to the copy in record 3,
    // not back to record 0.
    ctx->pipe.vertexCount = 3;
    ctx->pipe.lineLoopFlags = 3;
    describe("aac");
    __ZIRCAVindoRenderLineLoop(ctx.get());
    EXPECT_THAT(runs, ElementsAre(Span{0, 2}));
    EXPECT_THAT(clipped(), ElementsAre(Piece{2, 3, false}));
    EXPECT_EQ(records[3].window[0], records[0].window[0]);
}

}  // namespace
