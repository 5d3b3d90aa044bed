// The coprocessor's matrices, viewport, depth range and clip planes, as words in the submitted
// sub-buffers.
#include "coproc/orbex_test_kit.h"

namespace {

using namespace orbextest;

// The low bits are the first register. The upper half has one bit per word that follows: 0xFFFF
// brings the 16 floats of a matrix, 0x003F the six viewport words.
constexpr uint32_t CompositeHeader = 0xFFFF8000u | 816;
constexpr uint32_t ModelviewHeader = 0xFFFF8000u | 800;
constexpr uint32_t ViewportHeader = 0x003F8370u;

using OrbexTransform = OrbexState;

// The rotations only mark the matrix as changed, so two calls in a row must cost a single upload.
TEST_F(OrbexTransform, MatrixCallsUploadOnceAtTheNextValidation)
{
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    const Words w = stream();  // glFinish validates
    EXPECT_EQ(count(w, CompositeHeader), 1u);
    // Half a turn about z: the composite is diag(-1, -1, 1, 1).
    expectFloats(after(w, CompositeHeader, 16), {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                 1e-6f);
    // Without lighting, fog or clip planes the coprocessor needs no eye coordinates.
    EXPECT_EQ(count(w, ModelviewHeader), 0u);
}

TEST_F(OrbexTransform, MatrixModeSendsThePendingMatricesOfTheOldMode)
{
    // With lighting on, an upload in modelview mode would send the modelview and normals too.
    glEnable(GL_LIGHTING);
    // Changing the mode before the log is cleared keeps whatever this switch sends out of the
    // counts below.
    glMatrixMode(GL_PROJECTION);
    clearLog();
    glOrtho(0, 100, 0, 100, -1, 1);
    // This switch has to send the projection change while the old mode still applies; the
    // modelview has not changed, so its header must stay absent.
    glMatrixMode(GL_MODELVIEW);
    const Words w = stream();
    ASSERT_EQ(count(w, CompositeHeader), 1u);
    EXPECT_EQ(count(w, ModelviewHeader), 0u);
    // Column by column, with an identity modelview: 2 / 100 = 0.02 for x and y, -2 / (1 - -1) = -1
    // for z, and offsets of -1, -1 and 0.
    expectFloats(after(w, CompositeHeader, 16),
                 {0.02f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1}, 1e-6f);
}

// A push leaves the top matrix equal to the one already sent. A pop counts as a change even when,
// as here, it brings back an equal matrix.
TEST_F(OrbexTransform, PushSchedulesNoUploadAndThePopDoes)
{
    glPushMatrix();
    EXPECT_EQ(count(stream(), CompositeHeader), 0u);
    clearLog();
    glPopMatrix();
    EXPECT_EQ(count(stream(), CompositeHeader), 1u);
    clearLog();
    glPopMatrix();  // the bottom: refused
    EXPECT_EQ(glGetError(), GLenum(GL_STACK_UNDERFLOW));
    EXPECT_EQ(count(stream(), CompositeHeader), 0u);
}

TEST_F(OrbexTransform, RefusedFrustumAndOrthoChangeNothing)
{
    struct Case {
        bool frustum;
        double n, f;
    };
    // A frustum needs both distances positive, while an orthographic volume only needs them to
    // differ.
    for (const Case c : {Case{true, 0.0, 1.0}, Case{true, 1.0, -1.0}, Case{false, 1.0, 1.0}}) {
        clearLog();
        if (c.frustum)
            glFrustum(-1, 1, -1, 1, c.n, c.f);
        else
            glOrtho(-1, 1, -1, 1, c.n, c.f);
        EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE)) << c.n << " " << c.f;
        EXPECT_EQ(count(stream(), CompositeHeader), 0u);
    }
    // The result is the plain frustum only if the refused calls left the identity alone: z gets
    // -(3 + 1) / (3 - 1) = -2 and -2 * 3 * 1 / (3 - 1) = -3.
    glFrustum(-1, 1, -1, 1, 1, 3);
    const Words w = stream();
    expectFloats(after(w, CompositeHeader, 16), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0},
                 1e-6f);
}

class OrbexLoadMatrix : public OrbexState, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The option has to be in place before the base set-up runs.
        if (GetParam())
            options = {{"OpenGL.SupportESPRi", 1}};
        OrbexState::SetUp();
    }
};

TEST_P(OrbexLoadMatrix, TheSameMatrixAgainIsLoadedUnlessTheWorkaroundIsOn)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glLoadMatrixf(identity);
    // The current matrix is already the identity, so this load changes no value: it is uploaded by
    // default and skipped with the option set.
    EXPECT_EQ(count(stream(), CompositeHeader), GetParam() ? 0u : 1u);
    // A different matrix is always loaded.
    clearLog();
    const float scaled[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    glLoadMatrixf(scaled);
    EXPECT_EQ(count(stream(), CompositeHeader), 1u);
}

INSTANTIATE_TEST_SUITE_P(ESPRi, OrbexLoadMatrix, testing::Bool());

TEST_F(OrbexTransform, ViewportIsWrittenAtOnceAndClampedFirst)
{
    glViewport(0, 0, 64, 64);
    Words w = stream();
    ASSERT_EQ(count(w, ViewportHeader), 1u);
    const Words whole = after(w, ViewportHeader, 6);
    EXPECT_EQ(asFloat(whole[0]), 32.0f);
    EXPECT_EQ(asFloat(whole[1]), 32.0f);

    // Scales first, then offsets: x offset = origin + w / 2 + x.
    clearLog();
    glViewport(10, 20, 30, 40);
    w = stream();
    const Words part = after(w, ViewportHeader, 6);
    ASSERT_EQ(part.size(), 6u);
    EXPECT_EQ(asFloat(part[0]), 15.0f);
    EXPECT_EQ(asFloat(part[1]), 20.0f);
    EXPECT_EQ(part[2], whole[2]);  // z scale unchanged
    // Taking off the first viewport's half width of 32 leaves the unknown origin, to which the new
    // one adds 30 / 2 + 10 = 25; for y it is 40 / 2 + 20 = 40.
    EXPECT_EQ(asFloat(part[3]), asFloat(whole[3]) - 32.0f + 25.0f);
    EXPECT_EQ(asFloat(part[4]), asFloat(whole[4]) - 32.0f + 40.0f);
    EXPECT_EQ(part[5], whole[5]);

    clearLog();
    glViewport(0, 0, -1, 10);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    EXPECT_EQ(count(stream(), ViewportHeader), 0u);
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    // The refused call keeps the earlier width of 30.
    EXPECT_EQ(v[2], 30);

    glViewport(0, 0, 5000, 64);
    glGetIntegerv(GL_VIEWPORT, v);
    EXPECT_EQ(v[2], 4096);
    // The scale is half the clamped width, 4096 / 2, not half of 5000.
    EXPECT_EQ(asFloat(after(stream(), ViewportHeader, 6)[0]), 2048.0f);
}

TEST_F(OrbexTransform, DepthRangeRewritesTheViewportOutsidePrimitivesOnly)
{
    glDepthRange(0.0, 1.0);
    const Words full = after(stream(), ViewportHeader, 6);
    ASSERT_EQ(full.size(), 6u);
    clearLog();
    glBegin(GL_POINTS);
    // Refused between glBegin and glEnd, so no viewport words may follow, not even at the
    // validation after glEnd.
    glDepthRange(0.0, 0.5);
    glEnd();
    EXPECT_EQ(count(stream(), ViewportHeader), 0u);
    glDepthRange(0.0, 0.5);
    const Words half = after(stream(), ViewportHeader, 6);
    ASSERT_EQ(half.size(), 6u);
    // Scale follows far minus near and offset follows far plus near; with near at 0, halving far
    // halves both.
    EXPECT_EQ(asFloat(half[2]), asFloat(full[2]) / 2);
    EXPECT_EQ(asFloat(half[5]), asFloat(full[5]) / 2);
}

TEST_F(OrbexTransform, ClipPlanesAreWrittenInEyeCoordinatesAtOnce)
{
    const double plane[4] = {1, 2, 3, 4};
    glClipPlane(GL_CLIP_PLANE5, plane);
    Words w = stream();
    // Each plane takes four registers from 896 on, so plane 5 starts at 896 + 4 * 5 = 916. Under
    // the identity modelview its values go out unchanged.
    EXPECT_EQ(after(w, 0x00034000u | 916, 4), (Words{bits(1), bits(2), bits(3), bits(4)}));

    // Moved 5 back along z, the plane z = 0 of the model is z = -5 in the eye.
    glTranslatef(0, 0, -5);
    const double front[4] = {0, 0, 1, 0};
    clearLog();
    glClipPlane(GL_CLIP_PLANE0, front);
    w = stream();
    // An eye-space z equals the model's z minus 5, so z = 0 in the model becomes z + 5 = 0 in the
    // eye.
    expectFloats(after(w, 0x00034000u | 896, 4), {0, 0, 1, 5});

    clearLog();
    glClipPlane(GL_CLIP_PLANE0 + 6, front);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // 920 is where a seventh plane would start; the refused call must not write there.
    EXPECT_EQ(count(stream(), 0x00034000u | 920), 0u);
}

TEST_F(OrbexTransform, PoppedClipPlanesAreSentAgain)
{
    glPushAttrib(GL_TRANSFORM_BIT);
    const double plane[4] = {1, 2, 3, 4};
    glClipPlane(GL_CLIP_PLANE2, plane);
    clearLog();
    glPopAttrib();
    // The push saved the plane's initial value, four zeros, and the pop sends it even though the
    // plane was never enabled.
    EXPECT_EQ(after(stream(), 0x00034000u | 904, 4), (Words{0, 0, 0, 0}));
}

}  // namespace
