// The standard path's line modes: what their Begin procedures install and validate, and the
// closing segment of a loop.
#include "clip_fixture.h"
#include "gl/enums.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "raster/line_segments.h"

namespace {

class StdLineTest : public ClipTest {
protected:
    void SetUp() override
    {
        ClipTest::SetUp();
        modelview.inverseState = InverseState::Valid;
        ctx->state.matrices.currentModelview = &modelview;
        ctx->state.renderMode = GL_RENDER;
        ctx->procs.stdLineProc = ctx->procs.lineSegmentProc;
        ctx->pipe.modeWord = 0;
        ctx->pipe.validModeWord = 0;
    }
    MatrixEntry modelview{};
};

TEST_F(StdLineTest, AStripBeginRestartsTheHostPatternAndValidatesTheLineWord)
{
    ctx->pipe.lineStippleBit = 5;
    ctx->pipe.lineStippleRepeat = 2;
    ctx->pipe.batchColoursVary = 0;   // as a one-colour batch left it
    ctx->pipe.compositeIsAffine = 1;  // as an orthographic batch left it
    ctx->pipe.stdRingCurrent = ctx->pipe.stdRing + 7;
    __glStdBeginLineStrip(ctx);
    // The strip's texture words take 1 / w again.
    EXPECT_EQ(ctx->pipe.compositeIsAffine, 0u);
    EXPECT_EQ(ctx->pipe.lineStippleBit, 0u);
    EXPECT_EQ(ctx->pipe.lineStippleRepeat, 0u);
    EXPECT_EQ(ctx->pipe.stdRingCurrent, ctx->pipe.stdRing);
    EXPECT_EQ(ctx->procs.stdChainProc, &__ZIRCAStdLineStripVertex);
    EXPECT_EQ(ctx->procs.stdPendingProc, &__glStdValidateRing);
    // A smooth line of two colours needs the Gouraud and colour-unit bits.
    ASSERT_EQ(clipStandIns.validatedWords.size(), 1u);
    EXPECT_EQ(clipStandIns.validatedWords[0], 0x4001u);
}

TEST_F(StdLineTest, LinesKeepThePatternAndFeedbackValidatesNothing)
{
    ctx->state.renderMode = GL_FEEDBACK;
    ctx->pipe.lineStippleBit = 5;
    __glStdBeginLines(ctx);
    EXPECT_EQ(ctx->pipe.lineStippleBit, 5u);
    EXPECT_EQ(ctx->procs.stdChainProc, &__glStdLinesFirstVertex);
    EXPECT_TRUE(clipStandIns.validatedWords.empty());
    __glStdLinesFirstVertex(ctx, ctx->pipe.stdRing);
    EXPECT_EQ(ctx->pipe.stdRingCurrent, ctx->pipe.stdRing + 1);
    EXPECT_EQ(ctx->procs.stdChainProc, &__ZIRCAStdLinesSecondVertex);
}

TEST_F(StdLineTest, LitLinesBringAStaleInverseUpToDate)
{
    ctx->state.enables.lighting = 1;
    modelview.inverseState = InverseState::Stale;
    __glStdBeginLines(ctx);
    EXPECT_EQ(clipStandIns.matrixChanges, 1);
}

TEST_F(StdLineTest, ALoopClosesBackToItsFirstRecordOnlyWithTwoVertices)
{
    PipelineFields& p = ctx->pipe;
    __glStdBeginLineLoop(ctx);
    EXPECT_EQ(ctx->procs.stdEndProc, &__glStdEndLineLoop);
    __glStdLineLoopFirstVertex(ctx, p.stdRing);
    EXPECT_EQ(ctx->procs.stdChainProc, &__ZIRCAStdLineLoopVertex);
    // One vertex only: the End draws nothing.
    __glStdEndLineLoop(ctx);
    EXPECT_TRUE(clipStandIns.segments.empty());
    EXPECT_EQ(ctx->procs.stdEndProc, &__glStdEndDefault);

    __glStdBeginLineLoop(ctx);
    for (int i = 0; i < 4; ++i) {
        p.stdRing[i] = record(0.1f * i, 0, 0, 1);
        p.stdRing[i].color = p.stdRing[i].frontColor;
    }
    ctx->procs.stdChainProc = &__ZIRCAStdLineSegment;  // as the loop vertex procedure leaves it
    p.stdPrevious = &p.stdRing[3];
    __glStdEndLineLoop(ctx);
    ASSERT_EQ(clipStandIns.segments.size(), 1u);
    // From the last vertex given back to the first; the fixture's line procedure is the recorder.
    EXPECT_EQ(clipStandIns.segments[0].addresses[0], &p.stdRing[3]);
    EXPECT_EQ(clipStandIns.segments[0].addresses[1], &p.stdRing[0]);
    EXPECT_EQ(ctx->procs.stdEndProc, &__glStdEndDefault);
}

}  // namespace
