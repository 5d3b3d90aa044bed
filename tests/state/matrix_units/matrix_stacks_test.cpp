// The matrix stacks, viewport, depth range, scissor box and clip planes through the GL entry
// points, on a context of their own: stack limits and their errors, the lazy composite, the
// texture-coordinate flag, the window mapping and the argument checks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "stand_ins.h"
#include "state/matrix.h"
#include "state/matrix_math.h"
#include "state/matrix_stacks.h"

namespace {

// Each test gets a new context, calls GL entry points on it and then reads the matrix state
// directly through ctx.m(). Calls that leave the matrix code end in counters in standIns, which
// the context's constructor clears, so a test counts from zero. The reciprocal square root table
// is built first because glRotatef normalises its axis. Parameterised fixtures derived from this
// one run the same steps over tables of stacks, bad arguments and scissor rectangles.
class MatrixStacks : public testing::Test {
protected:
    void SetUp() override { __glBuildRsqrtTable(); }
    MatrixContext ctx;

    // Returns the address of the top entry, not a copy, so that tests can measure stack depth by
    // pointer distance from the bottom. The texture case follows the active unit.
    MatrixEntry* top(GLenum mode)
    {
        switch (mode) {
        case GL_MODELVIEW:
            return ctx.m().currentModelview;
        case GL_PROJECTION:
            return ctx.m().currentProjection;
        default:
            return ctx.m().activeTextureMatrix->current;
        }
    }

    // The composite the modelview top must hold: projection x modelview.
    void expectCompositeCurrent()
    {
        float want[16];
        const MatrixEntry* mv = ctx.m().currentModelview;
        // The modelview goes first, as the matrix a vertex meets first, and the projection second.
        __glMultMatrix(mv->matrix.matrix, ctx.m().currentProjection->matrix.matrix, want);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(mv->composite.matrix[i], want[i], 1e-5f) << i;
        // Equal serials are how an entry shows that its composite was built with the present
        // projection; a matching product with an old serial would still be out of step.
        EXPECT_EQ(mv->matrixSerial, ctx.m().currentProjection->matrixSerial);
    }
};

struct StackCase {
    GLenum mode;
    // Counts entries including the bottom one, so a depth of 32 leaves room for 31 pushes.
    int depth;
};

// The base already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StackLimits : public MatrixStacks, public testing::WithParamInterface<StackCase> {};

TEST_P(StackLimits, PushesUpToTheDepthThenOverflowsAndPopsDownToTheBottomThenUnderflows)
{
    const StackCase c = GetParam();
    glMatrixMode(c.mode);
    MatrixEntry* bottom = top(c.mode);
    for (int i = 1; i < c.depth; ++i)
        glPushMatrix();
    EXPECT_EQ(standIns.errors, 0);
    EXPECT_EQ(top(c.mode), bottom + (c.depth - 1));
    // This push finds the stack full: it must record the error and leave the top where it was.
    glPushMatrix();
    EXPECT_EQ(standIns.lastError, GLenum(GL_STACK_OVERFLOW));
    EXPECT_EQ(top(c.mode), bottom + (c.depth - 1));
    for (int i = 1; i < c.depth; ++i)
        glPopMatrix();
    // The count is still 1, so none of the pops down to the bottom entry raised an error.
    EXPECT_EQ(standIns.errors, 1);
    EXPECT_EQ(top(c.mode), bottom);
    glPopMatrix();
    EXPECT_EQ(standIns.errors, 2);
    EXPECT_EQ(standIns.lastError, GLenum(GL_STACK_UNDERFLOW));
    EXPECT_EQ(top(c.mode), bottom);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, StackLimits,
                         testing::Values(StackCase{GL_MODELVIEW, 32}, StackCase{GL_PROJECTION, 10},
                                         StackCase{GL_TEXTURE, 10}));

TEST_F(MatrixStacks, APopRestoresTheMatrixPushed)
{
    glTranslatef(1, 2, 3);
    glPushMatrix();
    glScalef(5, 5, 5);
    glRotatef(30, 0, 1, 0);
    glPopMatrix();
    // The scale and the rotation went to the pushed copy. The entry below still holds the plain
    // translation, so its values are compared exactly.
    const float* m = ctx.m().currentModelview->matrix.matrix;
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
    expectCompositeCurrent();
}

TEST_F(MatrixStacks, TheCompositeFollowsEveryChangeOfEitherMatrix)
{
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1, 1, -0.75, 0.75, 1, 10);
    expectCompositeCurrent();
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.5f, -1, -4);
    expectCompositeCurrent();
    glRotatef(25, 1, 1, 0);
    expectCompositeCurrent();
    glScalef(2, 3, 0.5f);
    expectCompositeCurrent();
    // The elements run column by column, so 3, 4, 5 in the last four are a translation.
    const GLfloat m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
    glMultMatrixf(m);
    expectCompositeCurrent();
    glLoadIdentity();
    expectCompositeCurrent();
    // A change of projection must reach the composite of the modelview top too, even though the
    // modelview itself stays as it is.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    expectCompositeCurrent();
}

TEST_F(MatrixStacks, APoppedModelviewGetsTheCompositeOfTheNewProjection)
{
    glTranslatef(0, 0, -5);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glOrtho(-2, 2, -2, 2, 1, 20);
    glMatrixMode(GL_MODELVIEW);
    // The projection change refreshed only the top entry. The one below keeps its old serial, and
    // that mismatch makes the pop rebuild its composite.
    MatrixEntry* below = ctx.m().currentModelview - 1;
    EXPECT_NE(below->matrixSerial, ctx.m().currentProjection->matrixSerial);
    glPopMatrix();
    expectCompositeCurrent();
}

TEST_F(MatrixStacks, SerialsAreRenumberedWhenTheCounterWraps)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // The next change of projection uses up the last serial. Numbering then starts afresh from the
    // bottom of the ten-deep projection stack, which fits entry 0 holding 1, entry 1 holding 2 and
    // 11 coming next. A serial merely reused after the wrap could match a composite built from an
    // older projection.
    ctx.m().nextMatrixSerial = 0xFFFFFFFFu;
    glOrtho(-1, 1, -1, 1, -1, 1);
    EXPECT_EQ(ctx.m().nextMatrixSerial, 11u);
    EXPECT_EQ(ctx.m().projectionStack[0].matrixSerial, 1u);
    EXPECT_EQ(ctx.m().currentProjection->matrixSerial, 2u);
    expectCompositeCurrent();
    // The pop exposes a renumbered projection, so the modelview composite has to follow it to the
    // new serial.
    glPopMatrix();
    expectCompositeCurrent();
}

TEST_F(MatrixStacks, TextureCoordinatesNeedWorkOnlyWhileTheTextureMatrixIsNotTheIdentity)
{
    glMatrixMode(GL_TEXTURE);
    EXPECT_EQ(ctx.m().texCoordsProcessed[0], 0);
    glRotatef(45, 0, 0, 1);
    EXPECT_EQ(ctx.m().texCoordsProcessed[0], 1);
    glPushMatrix();
    glLoadIdentity();
    EXPECT_EQ(ctx.m().texCoordsProcessed[0], 0);
    // The flag must be worked out again from the restored rotation; the value left by the identity
    // on top would be wrong for it.
    glPopMatrix();
    EXPECT_EQ(ctx.m().texCoordsProcessed[0], 1);
    // The flag is kept per texture unit, and only the active unit 0 was touched.
    EXPECT_EQ(ctx.m().texCoordsProcessed[1], 0);
}

TEST_F(MatrixStacks, LoadIdentityMarksTheModelviewInverseAsTheIdentity)
{
    glScalef(2, 2, 2);
    EXPECT_EQ(ctx.m().currentModelview->inverseState, InverseState::Stale);
    glLoadIdentity();
    // Loading the identity gives a state of its own, apart from the plain Stale that a scale
    // leaves behind.
    EXPECT_EQ(ctx.m().currentModelview->inverseState, InverseState::StaleIdentity);
    EXPECT_EQ(ctx.m().currentModelview->matrix.pointTransform4, __glTransformPoint4Identity);
}

TEST_F(MatrixStacks, APopToAnEntryLitInObjectSpacePreparesTheLightsForIt)
{
    setSwitches(ProcessorSwitches{false, true});
    glScalef(2, 2, 2);
    const GLdouble plane[4] = {1, 0, 0, 0};
    glClipPlane(GL_CLIP_PLANE0, plane);  // brings the inverse up to date
    ASSERT_EQ(ctx.m().currentModelview->modelSpaceLighting, 1);
    glPushMatrix();
    // Scaling y alone makes the scale uneven, so the pushed entry loses object-space lighting
    // while the one below keeps its flag.
    glScalef(1, 3, 1);
    glClipPlane(GL_CLIP_PLANE0, plane);
    EXPECT_EQ(ctx.m().currentModelview->modelSpaceLighting, 0);
    // Read after both clip plane calls, so the difference counts only the set-up done by the pop.
    const int before = standIns.modelSpaceLightingSetups;
    glPopMatrix();
    EXPECT_EQ(standIns.modelSpaceLightingSetups, before + 1);
}

TEST_F(MatrixStacks, OnTheCoprocessorAPopToAnEntryLitOnTheHostDisarmsTheBalance)
{
    // The third switch turns the coprocessor on. The uneven scale below then leaves the entry lit
    // on the host, which is the kind the pop must return to.
    setSwitches(ProcessorSwitches{false, false, true});
    glScalef(1, 3, 1);
    const GLdouble plane[4] = {1, 0, 0, 0};
    glClipPlane(GL_CLIP_PLANE0, plane);
    glPushMatrix();
    const int before = standIns.balanceDisarms;
    glPopMatrix();
    EXPECT_EQ(standIns.balanceDisarms, before + 1);
}

TEST_F(MatrixStacks, ClipPlanesAreStoredInEyeSpace)
{
    glTranslatef(5, 0, 0);
    const GLdouble plane[4] = {1, 0, 0, -1};  // x = 1 in object space
    glClipPlane(GL_CLIP_PLANE3, plane);
    // Planes go through the inverse modelview: x - 1 = 0 with x = eyeX - 5 gives eyeX - 6 = 0,
    // hence the -6 in the last element.
    const float* p = ctx.m().clipPlanes[3];
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[1], 0.0f);
    EXPECT_FLOAT_EQ(p[3], -6.0f);  // x = 6 in eye space
}

struct BadCall {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*call)();
    GLenum error;
};

void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }

class ArgumentChecks : public MatrixStacks, public testing::WithParamInterface<BadCall> {};

TEST_P(ArgumentChecks, RecordTheErrorAndChangeNothing)
{
    // The frustum and ortho cases act on the current matrix, so the projection must be selected
    // for the comparison below to notice a change. The mode also has to survive the bad
    // glMatrixMode call.
    glMatrixMode(GL_PROJECTION);
    // A copy by value, since the live entry could be altered by the call under test.
    const MatrixEntry before = *ctx.m().currentProjection;
    const ScissorRect scissor = ctx->state.scissorRect;
    const float viewportWidth = ctx.m().viewport[2];
    GetParam().call();
    EXPECT_EQ(standIns.errors, 1);
    EXPECT_EQ(standIns.lastError, GetParam().error);
    EXPECT_EQ(ctx.m().matrixMode, GLenum(GL_PROJECTION));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ctx.m().currentProjection->matrix.matrix[i], before.matrix.matrix[i]);
    EXPECT_EQ(ctx->state.scissorRect.width, scissor.width);
    EXPECT_EQ(ctx.m().viewport[2], viewportWidth);
}

// The narrow frustum passes a test of left against right in double, but its width of 1e-300
// becomes 0 as a float, and the call must fail for that too.
INSTANTIATE_TEST_SUITE_P(
    EveryCheck, ArgumentChecks,
    testing::Values(
        BadCall{"mode", [] { glMatrixMode(GL_TEXTURE + 1); }, GL_INVALID_ENUM},
        BadCall{"frustum_near_zero", [] { glFrustum(-1, 1, -1, 1, 0, 10); }, GL_INVALID_VALUE},
        BadCall{"frustum_far_negative", [] { glFrustum(-1, 1, -1, 1, 1, -10); }, GL_INVALID_VALUE},
        BadCall{"frustum_width_rounds_to_zero", [] { glFrustum(1e-300, 2e-300, -1, 1, 1, 10); },
                GL_INVALID_VALUE},
        BadCall{"ortho_flat", [] { glOrtho(-1, 1, 2, 2, -1, 1); }, GL_INVALID_VALUE},
        BadCall{"viewport_negative", [] { glViewport(0, 0, -1, 10); }, GL_INVALID_VALUE},
        BadCall{"scissor_negative", [] { glScissor(0, 0, 10, -1); }, GL_INVALID_VALUE},
        BadCall{"clip_plane_six",
                [] {
                    // The plane itself is valid, so the error can come only from the name, the
                    // first one past the six clip planes.
                    const GLdouble e[4] = {1, 0, 0, 0};
                    glClipPlane(GL_CLIP_PLANE0 + 6, e);
                },
                GL_INVALID_ENUM}),
    [](const testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

TEST_F(MatrixStacks, InsideBeginEndMatrixCallsDoNothing)
{
    ctx->pipe.insideBeginEnd = 1;
    glTranslatef(1, 2, 3);
    glPushMatrix();
    // The mode is invalid, yet no error is expected: between begin and end the call returns before
    // it judges its argument.
    glMatrixMode(7);
    ctx->pipe.insideBeginEnd = 0;
    EXPECT_EQ(ctx.m().currentModelview->matrix.matrix[12], 0.0f);
    EXPECT_EQ(ctx.m().currentModelview, ctx.m().modelviewStack);
    EXPECT_EQ(standIns.errors, 0);
}

TEST_F(MatrixStacks, TheViewportIsClampedAndMapsToTheWindow)
{
    glViewport(10, 20, 5000, 100);
    EXPECT_EQ(ctx.m().viewport[2], 4096.0f);
    const ViewportTransform& t = ctx.m().viewportTransform;
    EXPECT_EQ(t.xScale, 2048.0f);
    // The width of 5000 is cut to the limit of 4096, and half of that is the scale. The centre is
    // the origin plus the half size: 10 + 2048 in x, 20 + 50 = 70 in y.
    EXPECT_EQ(t.xOffset, 10.0f + 2048.0f);
    EXPECT_EQ(t.yScale, 50.0f);
    EXPECT_EQ(t.yOffset, 70.0f);
    EXPECT_EQ(ctx->state.viewportIsWindow, 0);
    glViewport(0, 0, 640, 480);
    // The flag needs the origin at 0, 0 and exactly the size of the 640 x 480 drawable.
    EXPECT_EQ(ctx->state.viewportIsWindow, 1);
    // The window-space composite has the scales folded into its rows.
    const float* c = ctx.m().compositeMatrix->matrix;
    // Both matrices are still the identity, so the scales stand alone on the diagonal: 640 / 2,
    // 480 / 2, and half of the full depth range.
    EXPECT_EQ(c[0], 320.0f);
    EXPECT_EQ(c[5], 240.0f);
    EXPECT_EQ(c[10], 0.5f);
    EXPECT_EQ(c[15], 1.0f);
}

TEST_F(MatrixStacks, DepthRangeIsClampedAndScaledByTheDepthBuffer)
{
    glDepthRange(-1, 2);
    EXPECT_EQ(ctx.m().depthRange[0], 0.0);
    EXPECT_EQ(ctx.m().depthRange[1], 1.0);
    // A NaN bound must come out as 0. The range is then 0 to 0.5, so half the difference and half
    // the sum are both 0.25.
    glDepthRange(std::nan(""), 0.5);
    EXPECT_EQ(ctx.m().depthRange[0], 0.0);
    EXPECT_EQ(ctx.m().viewportTransform.zScale, 0.25f);
    EXPECT_EQ(ctx.m().viewportTransform.zOffset, 0.25f);

    ctx->life.depthDesc.depthHigh = 0.999f;  // the reduced range of some set-up engines
    glDepthRange(0.25, 1);
    // The factor 0.75 is far minus near. The product is formed in double and rounded once, in this
    // grouping, because the check is for equality.
    const float zScale = static_cast<float>(0.75 * (0.999f * 0.5));
    EXPECT_EQ(ctx.m().viewportTransform.zScale, zScale);
    const uint32_t bits = std::bit_cast<uint32_t>(ctx.m().compositeMatrix->zScale);
    // The composite's copy of the scale has its two lowest bits cleared, while the viewport
    // transform keeps the full value.
    EXPECT_EQ(bits, std::bit_cast<uint32_t>(zScale) & ~3u);
    EXPECT_EQ(ctx.m().compositeMatrix->zOffset, static_cast<float>(1.25 * (0.999f * 0.5)));
}

TEST_F(MatrixStacks, TheWindowCompositeFoldsTheViewportIntoTheRowsAndRefreshesItsSplats)
{
    // Eighteen groups of four lanes: one for each matrix element, then the z offset from index 64
    // and the z scale from index 68. The buffers are hooked in before the calls below, so that
    // each update reaches them.
    alignas(16) float splatMatrix[18 * 4] = {};
    alignas(16) float splatViewport[4 * 4] = {};
    ctx.m().compositeMatrix->sseMatrix = splatMatrix;
    ctx.m().sseViewport = splatViewport;
    glViewport(0, 0, 640, 480);
    glDepthRange(0.25, 0.75);
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1, 1.5, -0.5, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(20, 0, 1, 1);
    glTranslatef(1, 2, -5);

    const float* c = ctx.m().currentModelview->composite.matrix;
    const MatrixRecord& w = *ctx.m().compositeMatrix;
    const ViewportTransform& t = ctx.m().viewportTransform;
    const float scales[4] = {t.xScale, t.yScale, t.zScale, 1.0f};
    for (int i = 0; i < 16; ++i) {
        // Element i lies in row i % 4, so x, y and z rows take their scales and the w row takes 1.
        // The double product rounded once must match bit for bit in value.
        EXPECT_EQ(w.matrix[i], static_cast<float>(double(c[i]) * scales[i % 4])) << i;
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(splatMatrix[4 * i + lane], w.matrix[i]) << i;
    }
    EXPECT_EQ(splatMatrix[64], w.zOffset);
    EXPECT_EQ(splatMatrix[68 + 3], w.zScale);
    // With the viewport at 0, 0 the scales and the offsets are the same numbers, 640 / 2 = 320 and
    // 480 / 2 = 240.
    EXPECT_EQ(splatViewport[0], 320.0f);
    EXPECT_EQ(splatViewport[4 + 2], 240.0f);
    EXPECT_EQ(splatViewport[8 + 1], 320.0f);
    EXPECT_EQ(splatViewport[12 + 3], 240.0f);
    EXPECT_EQ(w.batchTransformClip, ctx.m().currentModelview->composite.batchTransformClip);
}

TEST_F(MatrixStacks, OnTheCoprocessorAModeChangeSendsThePendingMatrixFirst)
{
    setSwitches(ProcessorSwitches{false, false, true});
    glMatrixMode(GL_PROJECTION);
    EXPECT_EQ(standIns.matrixUploads, 0);
    // Bit 21 marks a matrix not yet sent: the mode change before it was set uploaded nothing, and
    // the one after it uploads once.
    ctx->pipe.modeWord |= 1u << 21;
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(standIns.matrixUploads, 1);
}

// The unit-screen-span flag follows the viewport's x scale. The coprocessor builds no host window
// transform, so each call that changes the viewport or depth range tests the span itself, as the
// host's window transform does on the other path.
TEST_F(MatrixStacks, ViewportAndDepthRangeTestTheUnitScreenSpanOnBothPaths)
{
    for (const bool coprocessor : {false, true}) {
        setSwitches(ProcessorSwitches{false, false, coprocessor});
        // The first two entries ignore the argument and work on the current context; the third
        // needs it passed in. The shared signature lets one loop run them all.
        const struct {
            const char* name;
            void (*change)(GLContextRecord*);
        } changes[] = {
            {"viewport", [](GLContextRecord*) { glViewport(0, 0, 100, 50); }},
            {"depth range", [](GLContextRecord*) { glDepthRange(0.25, 0.75); }},
            {"viewport update", [](GLContextRecord* c) { __glUpdateViewportTransform(c); }},
        };
        for (const auto& change : changes) {
            // Read again for each change, because the counter runs on through both passes of the
            // outer loop.
            const int before = standIns.spanTests;
            change.change(ctx.get());
            EXPECT_EQ(standIns.spanTests, before + 1)
                << change.name << (coprocessor ? " on the coprocessor" : " on the host");
        }
    }
}

struct ScissorCase {
    const char* name;
    // Given as x, y, width and height, whereas the box holds two corners with the upper one
    // exclusive: {10, 20, 30, 40} becomes {10, 20, 40, 60}.
    ScissorRect rect;
    ScissorBox box;
};

void PrintTo(const ScissorCase& c, std::ostream* os) { *os << c.name; }

class Scissor : public MatrixStacks, public testing::WithParamInterface<ScissorCase> {};

TEST_P(Scissor, ClipsTheRectangleToTheDrawable)
{
    // Set before glScissor, because that call works out the box and ignores the rectangle while
    // the test is off.
    ctx->state.enables.scissorTest = 1;
    const ScissorRect& r = GetParam().rect;
    glScissor(r.x, r.y, r.width, r.height);
    const ScissorBox& got = ctx.m().scissorBox;
    const ScissorBox& want = GetParam().box;
    EXPECT_EQ(got.x0, want.x0);
    EXPECT_EQ(got.y0, want.y0);
    EXPECT_EQ(got.x1, want.x1);
    EXPECT_EQ(got.y1, want.y1);
    EXPECT_EQ(standIns.windowClipUpdates, 1);
}

// A rectangle with nothing inside the drawable gives the all-zero box. In the last two cases
// origin plus size passes INT_MAX, and the sum must saturate rather than wrap to a negative
// corner.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, Scissor,
    testing::Values(ScissorCase{"inside", {10, 20, 30, 40}, {10, 20, 40, 60}},
                    ScissorCase{"partly_outside", {-10, 400, 700, 200}, {0, 400, 640, 480}},
                    ScissorCase{"zero_width", {10, 20, 0, 40}, {0, 0, 0, 0}},
                    ScissorCase{"left_of_the_window", {-50, 0, 40, 40}, {0, 0, 0, 0}},
                    ScissorCase{"beyond_the_right_edge", {640, 0, 40, 40}, {0, 0, 0, 0}},
                    ScissorCase{
                        "huge_sizes_saturate", {10, 10, INT_MAX, INT_MAX}, {10, 10, 640, 480}},
                    ScissorCase{"huge_origin", {INT_MAX - 5, 0, 100, 10}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<ScissorCase>& info) { return std::string(info.param.name); });

TEST_F(MatrixStacks, WithoutTheScissorTestTheBoxIsTheDrawable)
{
    glScissor(10, 20, 30, 40);
    EXPECT_EQ(ctx.m().scissorBox.x1, 640);
    EXPECT_EQ(ctx.m().scissorBox.y1, 480);
    // The rectangle is still stored, so that it is there when the test is switched on later.
    EXPECT_EQ(ctx->state.scissorRect.width, 30);
}

}  // namespace
