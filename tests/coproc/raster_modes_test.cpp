// The coprocessor's raster position, rectangles, point and polygon state, name stack, render mode,
// evaluator meshes and feedback calls, as words in the submitted sub-buffers.
#include <climits>

#include "coproc/orbex_words.h"

namespace {

using namespace orbex_test;

class OrbexRaster : public OrbexTest {};

TEST_F(OrbexRaster, RasterPositionTravelsAsAnAttributePacket)
{
    glRasterPos2f(10.0f, 20.0f);
    glRasterPos3i(1, 2, 3);
    glRasterPos4d(1.0, 2.0, 3.0, 0.5);
    const Words w = stream();
    const auto at = std::find(w.begin(), w.end(), 0x18008310u);
    ASSERT_NE(at, w.end());
    const Words want = {0x18008310, bits(20.0f), bits(10.0f), 0x2c008310, bits(3.0f), bits(2.0f),
                        bits(1.0f), 0x4e008310,  bits(0.5f),  bits(3.0f), bits(2.0f), bits(1.0f)};
    EXPECT_EQ(Words(at, at + 12), want);
}

TEST_F(OrbexRaster, RectangleIsOnePolygonOfItsFourCorners)
{
    glRectf(0.0f, 0.0f, 1.0f, 2.0f);
    const Words w = stream();
    const size_t at = findWrite(w, 690, 0xa0016003);
    ASSERT_NE(at, npos);
    const Words want = {690,        0xa0016003, 0x30008300, bits(0.0f), bits(0.0f), 0x30008300,
                        bits(0.0f), bits(1.0f), 0x30008300, bits(2.0f), bits(1.0f), 0x30008300,
                        bits(2.0f), bits(0.0f), 691,        0};
    EXPECT_EQ(slice(w, at, 16), want);
}

TEST_F(OrbexRaster, PointSizeSendsItsTwoWordsOnlyWhenTheyChange)
{
    struct Case {
        float size;
        uint32_t integer;
    };
    for (const Case c : {Case{0.4f, 1}, Case{2.5f, 3}, Case{300.0f, 255}}) {
        simClearKernelLogs();
        glPointSize(c.size);
        const Words w = stream();
        const size_t at = std::find(w.begin(), w.end(), 659u) - w.begin();
        ASSERT_LT(at + 3, w.size()) << c.size;
        EXPECT_EQ(w[at + 1] & 0xFF, c.integer) << c.size;
        EXPECT_EQ(w[at + 2], 660u);
    }
    simClearKernelLogs();
    glPointSize(300.0f);
    EXPECT_EQ(countOf(stream(), 659u), 0u);
    glPointSize(0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
}

TEST_F(OrbexRaster, PolygonOffsetUnitsAreScaledToTheDepthBuffer)
{
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    ASSERT_GT(depthBits, 0);
    ASSERT_LT(depthBits, 32);
    glPolygonOffset(1.0f, 1.0f);
    const Words w = stream();
    const size_t at = findWrite(w, 889, bits(1.0f));
    ASSERT_NE(at, npos);
    const double largest = double((1u << depthBits) - 1);
    EXPECT_EQ(slice(w, at + 2, 2), (Words{890, bits(static_cast<float>(3.0 / largest))}));
}

TEST_F(OrbexRaster, FacesAndPolygonModesGoIntoThePrimitiveControlWord)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    Words w = stream();
    const size_t last = w.size() - 2;
    ASSERT_EQ(w[last], 674u);
    const uint32_t word = w[last + 1];
    EXPECT_EQ((word >> 4) & 3, 1u);   // front: line
    EXPECT_EQ((word >> 6) & 3, 1u);   // back: line
    EXPECT_EQ((word >> 8) & 1, 0u);   // clockwise
    EXPECT_EQ((word >> 10) & 3, 0u);  // cull the front
    simClearKernelLogs();
    glCullFace(GL_LEFT);
    glPolygonMode(GL_FRONT, GL_FRONT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(countOf(stream(), 674u), 0u);
}

TEST_F(OrbexRaster, TexGenRefusesSphereMapsForRAndQ)
{
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    EXPECT_EQ(countOf(stream(), 673u), 0u);
    GLint mode = 0;
    glGetTexGeniv(GL_R, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_EYE_LINEAR);
}

TEST_F(OrbexRaster, ObjectLinearModeSendsItsPlane)
{
    const float plane[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    glTexGenfv(GL_T, GL_OBJECT_PLANE, plane);
    // The plane of a mode not in force is kept, not sent.
    EXPECT_EQ(countOf(stream(), 0x22228360u), 0u);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    const Words w = stream();
    const auto at = std::find(w.begin(), w.end(), 0x22228360u);
    ASSERT_NE(at, w.end());
    EXPECT_EQ(Words(at + 1, at + 5), (Words{bits(1), bits(2), bits(3), bits(4)}));
    const size_t mode = std::find(at, w.end(), 673u) - w.begin();
    ASSERT_LT(mode + 1, w.size());
    EXPECT_EQ((w[mode + 1] >> 7) & 3, 1u);  // t: object linear
}

// ---- Names and the render mode ----

TEST_F(OrbexRaster, NamesActOnlyInSelectionMode)
{
    glPushName(5);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(countOf(stream(), 700u), 0u);

    GLuint hits[16] = {};
    glSelectBuffer(16, hits);
    glRenderMode(GL_SELECT);
    glPushName(7);
    glLoadName(8);
    glPopName();
    glPopName();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    glLoadName(9);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    const Words w = stream();
    const size_t init = findWrite(w, 699, 0);
    ASSERT_NE(init, npos);
    EXPECT_EQ(slice(w, init, 8), (Words{699, 0, 700, 7, 702, 8, 701, 0}));
    simClearKernelLogs();
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
    EXPECT_NE(findWrite(stream(), 688, 0), npos);
}

// A render mode whose buffer is missing changes nothing: the context, the coprocessor and the
// submits stay in the mode they were in.
TEST_F(OrbexRaster, RenderModeWithoutItsBufferChangesNothing)
{
    EXPECT_EQ(glRenderMode(GL_FEEDBACK), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    EXPECT_EQ(mode, GL_RENDER);
    EXPECT_EQ(glRenderMode(GL_SELECT), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    glGetIntegerv(GL_RENDER_MODE, &mode);
    EXPECT_EQ(mode, GL_RENDER);
    EXPECT_EQ(countOf(stream(), 674u), 0u);
    EXPECT_EQ(simKernelRequestCount(0x12c) + simKernelRequestCount(0x12d), 0u);
}

TEST_F(OrbexRaster, FeedbackModeSubmitsThroughTheFeedbackEscape)
{
    GLfloat values[64];
    glFeedbackBuffer(64, GL_2D, values);
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    glVertex2f(1, 2);
    glEnd();
    glPassThrough(5.0f);
    glRenderMode(GL_RENDER);
    const Words w = stream();
    EXPECT_NE(findWrite(w, 510, bits(5.0f)), npos);
    EXPECT_GT(simKernelRequestCount(0x12d), 0u);
    // The control word went out with the feedback mode in bits 14-15 and the type code of
    // GL_2D, 0, in bits 16-18.
    bool sent = false;
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i] == 674u && ((w[i + 1] >> 14) & 3) == 2u && ((w[i + 1] >> 16) & 7) == 0u)
            sent = true;
    EXPECT_TRUE(sent);
}

TEST_F(OrbexRaster, FeedbackBufferChecks)
{
    GLfloat values[8];
    glFeedbackBuffer(-1, GL_2D, values);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
    glFeedbackBuffer(8, GL_3D_COLOR, values);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const Words w = stream();
    const size_t control = std::find(w.begin(), w.end(), 674u) - w.begin();
    ASSERT_LT(control + 1, w.size());
    EXPECT_EQ((w[control + 1] >> 16) & 7, 2u);
    glRenderMode(GL_FEEDBACK);
    glFeedbackBuffer(8, GL_2D, values);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    glRenderMode(GL_RENDER);
    simClearKernelLogs();
    glPassThrough(1.0f);
    EXPECT_EQ(countOf(stream(), 510u), 0u);
}

// While a list is being compiled, the render mode still reaches the coprocessor.
TEST_F(OrbexRaster, RenderModeReachesTheCoprocessorWhileAListIsOpen)
{
    GLuint hits[8];
    glSelectBuffer(8, hits);
    glNewList(1, GL_COMPILE);
    glRenderMode(GL_SELECT);
    glEndList();
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    EXPECT_EQ(mode, GL_SELECT);
    EXPECT_NE(findWrite(stream(), 699, 0), npos);
    glRenderMode(GL_RENDER);
}

// ---- Evaluators ----

class OrbexEvaluators : public OrbexTest {
protected:
    // A plane patch: the vertex at (u, v) is (u, v, 0) over the unit square.
    void planePatch()
    {
        const float points[2][2][3] = {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}}};
        glMap2f(GL_MAP2_VERTEX_3, 0, 1, 6, 2, 0, 1, 3, 2, &points[0][0][0]);
        glEnable(GL_MAP2_VERTEX_3);
    }
    // The vertices (x, y) of the three-component vertex packets in the words, in order.
    static std::vector<std::pair<float, float>> vertices(const Words& w)
    {
        std::vector<std::pair<float, float>> v;
        for (size_t i = 0; i + 3 < w.size(); ++i)
            if (w[i] == 0x58008300u) {
                v.emplace_back(std::bit_cast<float>(w[i + 3]), std::bit_cast<float>(w[i + 2]));
                i += 3;
            }
        return v;
    }
};

TEST_F(OrbexEvaluators, FilledMeshIsQuadStripsBetweenOneSaveAndRestore)
{
    planePatch();
    glMapGrid2f(2, 0, 1, 2, 0, 1);
    finish();
    simClearKernelLogs();
    glEvalMesh2(GL_FILL, 0, 2, 0, 2);
    const Words w = stream();
    EXPECT_EQ(countOf(w, 697u), 1u);
    EXPECT_EQ(countOf(w, 698u), 1u);
    const size_t open = findWrite(w, 697, 0), close = findWrite(w, 698, 0);
    ASSERT_LT(open, close);
    size_t strips = 0;
    for (size_t i = open; i < close; ++i)
        if (w[i] == 690u && (w[i + 1] >> 28) == GL_QUAD_STRIP + 1)
            ++strips;
    EXPECT_EQ(strips, 2u);
    // j runs down: the first strip starts at (0, 1), (0.5, 1), then (0, 0.5).
    const auto v = vertices(slice(w, open, close - open));
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0], std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(v[1], std::make_pair(0.5f, 1.0f));
    EXPECT_EQ(v[2], std::make_pair(0.0f, 0.5f));
    // The second strip takes its first column from the first one's second.
    EXPECT_EQ(v[6], std::make_pair(0.5f, 1.0f));
    EXPECT_EQ(v[11], std::make_pair(1.0f, 0.0f));
}

TEST_F(OrbexEvaluators, EmptyGridWritesNothing)
{
    planePatch();
    glMapGrid2f(0, 0, 1, 2, 0, 1);
    finish();
    simClearKernelLogs();
    glEvalMesh2(GL_FILL, 0, 2, 0, 2);
    EXPECT_EQ(countOf(stream(), 697u), 0u);
    glEvalMesh1(GL_FILL, 0, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
}

// A line mesh of one column has no earlier row in the cache: its points are evaluated.
TEST_F(OrbexEvaluators, LineMeshOfOneColumnEvaluatesItsPoints)
{
    planePatch();
    glMapGrid2f(2, 0, 1, 2, 0, 1);
    finish();
    simClearKernelLogs();
    glEvalMesh2(GL_LINE, 1, 1, 0, 2);
    const auto v = vertices(stream());
    const std::vector<std::pair<float, float>> want = {{0.5f, 1.0f}, {0.5f, 0.5f}, {0.5f, 0.0f}};
    EXPECT_EQ(v, want);
}

TEST_F(OrbexEvaluators, MeshIndicesRunToTheIntegerLimit)
{
    const float points[2][3] = {{0, 0, 0}, {1, 0, 0}};
    glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 2, &points[0][0]);
    glEnable(GL_MAP1_VERTEX_3);
    glMapGrid1f(INT_MAX, 0, 1);
    finish();
    simClearKernelLogs();
    glEvalMesh1(GL_POINT, INT_MAX - 1, INT_MAX);
    EXPECT_EQ(countOf(stream(), 0x58008300u), 2u);
}

// The grid step is rounded to float before it is multiplied: 9 x float(0.1) rounds to
// 0x3F666667, where 9 x 0.1 in double would round to 0x3F666666.
TEST_F(OrbexEvaluators, GridValuesStepByTheFloatStep)
{
    const float points[2][3] = {{0, 0, 0}, {1, 0, 0}};
    glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 2, &points[0][0]);
    glEnable(GL_MAP1_VERTEX_3);
    glMapGrid1f(10, 0, 1);
    finish();
    simClearKernelLogs();
    glEvalMesh1(GL_POINT, 9, 9);
    glEvalPoint1(9);
    const Words w = stream();
    size_t seen = 0;
    for (size_t i = 0; i + 3 < w.size(); ++i)
        if (w[i] == 0x58008300u) {
            EXPECT_EQ(w[i + 3], 0x3F666667u);
            ++seen;
        }
    EXPECT_EQ(seen, 2u);
}

// An evaluated colour with no vertex map leaves no pointer to the evaluation's values behind:
// it is written before the restore tag.
TEST_F(OrbexEvaluators, EvaluatedColourWithoutAVertexIsWrittenAtOnce)
{
    const float colours[2][4] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    glMap1f(GL_MAP1_COLOR_4, 0, 1, 4, 2, &colours[0][0]);
    glEnable(GL_MAP1_COLOR_4);
    finish();
    simClearKernelLogs();
    glBegin(GL_POINTS);
    glEvalCoord1f(0.5f);
    glVertex3f(1, 2, 3);
    glEnd();
    const Words w = stream();
    const size_t open = findWrite(w, 697, 0), close = findWrite(w, 698, 0);
    ASSERT_LT(open, close);
    const Words want = {0x00b88300, bits(1.0f), bits(0.5f), bits(0.0f), bits(0.5f)};
    EXPECT_EQ(slice(w, open + 2, 5), want);
    // The vertex after the stretch carries no colour of its own.
    const auto vertex = std::find(w.begin() + std::ptrdiff_t(close), w.end(), 0x58008300u);
    EXPECT_NE(vertex, w.end());
}

}  // namespace
