// Feedback and selection as an application sees them: the values in its buffers, the counts
// glRenderMode returns, and the errors of the buffer, mode and name-stack calls.
#include <cstdint>
#include <vector>

#include "kit/kit.h"

namespace {

constexpr float passThroughToken = 1792.0f;
constexpr float pointToken = 1793.0f;
constexpr float polygonToken = 1795.0f;
constexpr uint32_t untouched = 0xDEADBEEF;

// A 100 x 100 window with the matrices at identity: x = -1 .. 1 maps to 0 .. 100.
class Feedback : public GLTest {
protected:
    AppSetup setup() const override { return {.width = 100, .height = 100}; }

    // A buffer of size values followed by a guard word that must stay untouched.
    float* buffer(int size)
    {
        words.assign(size + 1, untouched);
        return reinterpret_cast<float*>(words.data());
    }
    float at(int i) const
    {
        float f;
        memcpy(&f, &words[i], sizeof f);
        return f;
    }
    std::vector<float> values(int n) const
    {
        std::vector<float> v;
        v.reserve(n);
        for (int i = 0; i < n; ++i)
            v.push_back(at(i));
        return v;
    }

    std::vector<uint32_t> words;
};

void triangleInTheMiddle()
{
    glBegin(GL_TRIANGLES);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.0f, 0.5f);
    glEnd();
}

TEST_F(Feedback, APassThroughAndATriangleInTwoDimensions)
{
    glFeedbackBuffer(10, GL_2D, buffer(10));
    EXPECT_EQ(glRenderMode(GL_FEEDBACK), 0);
    glPassThrough(7.0f);
    triangleInTheMiddle();
    EXPECT_EQ(glRenderMode(GL_RENDER), 10);
    // The triangle is handed over newest vertex first.
    EXPECT_THAT(values(10), testing::ElementsAre(passThroughToken, 7.0f, polygonToken, 3.0f, 50.0f,
                                                 75.0f, 25.0f, 25.0f, 75.0f, 25.0f));
    EXPECT_EQ(words[10], untouched);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A cubic vertex map with x = -1, 0, 0, 1: at u = 0.25, x = -(0.75^3) + 0.25^3 = -0.40625, which
// is window x 29.6875. A fill over a 2 x 2 grid is 8 triangles of 8 values each, and the colour
// map evaluated on the way leaves the current colour as it was.
TEST_F(Feedback, EvaluatedPointsAndMeshesInTwoDimensions)
{
    const GLfloat cubic[] = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 4, cubic);
    glEnable(GL_MAP1_VERTEX_3);
    glFeedbackBuffer(3, GL_2D, buffer(3));
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    glEvalCoord1f(0.25f);
    glEnd();
    EXPECT_EQ(glRenderMode(GL_RENDER), 3);
    EXPECT_THAT(values(3), testing::ElementsAre(pointToken, 29.6875f, 50.0f));

    const GLfloat square[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0};
    glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 0, 1, 6, 2, square);
    const GLfloat blues[] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    glMap2f(GL_MAP2_COLOR_4, 0, 1, 4, 2, 0, 1, 8, 2, blues);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_COLOR_4);
    glMapGrid2f(2, 0, 1, 2, 0, 1);
    glColor4f(1, 0.5f, 0.25f, 1);
    glFeedbackBuffer(64, GL_2D, buffer(64));
    glRenderMode(GL_FEEDBACK);
    glEvalMesh2(GL_FILL, 0, 2, 0, 2);
    EXPECT_EQ(glRenderMode(GL_RENDER), 64);
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(at(8 * t), polygonToken) << t;
        EXPECT_EQ(at(8 * t + 1), 3.0f) << t;
    }
    EXPECT_EQ(words[64], untouched);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_THAT(colour, testing::ElementsAre(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(Feedback, AFullBufferKeepsWhatFitsAndCountsAsOverflow)
{
    glFeedbackBuffer(9, GL_2D, buffer(9));
    glRenderMode(GL_FEEDBACK);
    glPassThrough(7.0f);
    triangleInTheMiddle();
    glPassThrough(8.0f);  // dropped, like everything after the first value that did not fit
    EXPECT_EQ(glRenderMode(GL_RENDER), -1);
    EXPECT_EQ(at(8), 75.0f);  // the last vertex keeps its x
    EXPECT_EQ(words[9], untouched);

    // Size 0: the first token overflows.
    glFeedbackBuffer(0, GL_2D, buffer(0));
    glRenderMode(GL_FEEDBACK);
    glPassThrough(1.0f);
    EXPECT_EQ(glRenderMode(GL_RENDER), -1);
    EXPECT_EQ(words[0], untouched);
}

TEST_F(Feedback, PassThroughKeepsTheBitPatternAndActsOnlyInFeedback)
{
    glPassThrough(1.0f);  // GL_RENDER: nothing
    glFeedbackBuffer(4, GL_3D, buffer(4));
    glRenderMode(GL_FEEDBACK);
    const uint32_t pattern = 0xFFC12345;  // a NaN with a payload
    float token;
    memcpy(&token, &pattern, sizeof token);
    glPassThrough(token);
    EXPECT_EQ(glRenderMode(GL_RENDER), 2);
    EXPECT_EQ(at(0), passThroughToken);
    EXPECT_EQ(words[1], pattern);
}

TEST_F(Feedback, EachTypeWritesItsValuesPerVertex)
{
    struct Case {
        GLenum type;
        std::vector<float> vertex;  // after the point token
    };
    // A point at (0.5, -0.5, 0.5) in red, texture coordinates (0.25, 0.5, 0, 1).
    const Case cases[] = {
        {GL_2D, {75, 25}},
        {GL_3D, {75, 25, 0.75f}},
        {GL_3D_COLOR, {75, 25, 0.75f, 1, 0, 0, 1}},
        {GL_3D_COLOR_TEXTURE, {75, 25, 0.75f, 1, 0, 0, 1, 0.25f, 0.5f, 0, 1}},
        {GL_4D_COLOR_TEXTURE, {75, 25, 0.75f, 1, 1, 0, 0, 1, 0.25f, 0.5f, 0, 1}},
    };
    glColor3f(1, 0, 0);
    glTexCoord2f(0.25f, 0.5f);
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.vertex.size()) + 1;
        glFeedbackBuffer(n, c.type, buffer(n));
        glRenderMode(GL_FEEDBACK);
        glBegin(GL_POINTS);
        glVertex3f(0.5f, -0.5f, 0.5f);
        glEnd();
        EXPECT_EQ(glRenderMode(GL_RENDER), n) << c.type;
        std::vector<float> want = {pointToken};
        want.insert(want.end(), c.vertex.begin(), c.vertex.end());
        EXPECT_EQ(values(n), want) << c.type;
        EXPECT_EQ(words[n], untouched) << c.type;
    }
}

// The colours feedback shows are the lit ones: with no scene ambient and no light, the emission
// and the diffuse alpha of the material.
TEST_F(Feedback, ShowsLitColoursExactly)
{
    const GLfloat none[4] = {0, 0, 0, 0};
    const GLfloat emission[4] = {0.25f, 0.5f, 0.75f, 1};
    const GLfloat diffuse[4] = {0, 0, 0, 0.5f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHTING);
    glFeedbackBuffer(8, GL_3D_COLOR, buffer(8));
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    glVertex2f(0, 0);
    glEnd();
    EXPECT_EQ(glRenderMode(GL_RENDER), 8);
    EXPECT_THAT(values(8),
                testing::ElementsAre(pointToken, 50, 50, 0.5f, 0.25f, 0.5f, 0.75f, 0.5f));
}

TEST_F(Feedback, BufferAndModeErrorsChangeNothing)
{
    float* b = buffer(4);
    glFeedbackBuffer(4, GL_4D_COLOR_TEXTURE + 1, b);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    glFeedbackBuffer(-1, GL_2D, b);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    // The type is checked before the size.
    glFeedbackBuffer(-1, GL_2D - 1, b);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);

    EXPECT_EQ(glRenderMode(GL_RENDER - 1), 0);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    // No buffer yet: refused, and the context stays in GL_RENDER, where glSelectBuffer is allowed.
    EXPECT_EQ(glRenderMode(GL_SELECT), 0);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    EXPECT_EQ(glRenderMode(GL_FEEDBACK), 0);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    GLuint hits[4];
    glSelectBuffer(4, hits);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glSelectBuffer(-1, hits);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);

    glFeedbackBuffer(4, GL_2D, b);
    glRenderMode(GL_FEEDBACK);
    glFeedbackBuffer(4, GL_2D, b);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    glRenderMode(GL_SELECT);
    glSelectBuffer(4, hits);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    // Inside glBegin/glEnd the mode call returns 0 and does nothing.
    glBegin(GL_POINTS);
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
    glEnd();
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);  // no hits
}

TEST_F(Feedback, ColourIndexWritesOneValuePerColour)
{
    stop();
    start({.pixelFormat = {.color = ColorForm::Index8}, .width = 100, .height = 100});
    glIndexi(5);
    glFeedbackBuffer(5, GL_3D_COLOR, buffer(5));
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    glVertex2f(0, 0);
    glEnd();
    EXPECT_EQ(glRenderMode(GL_RENDER), 5);
    EXPECT_THAT(values(5), testing::ElementsAre(pointToken, 50, 50, 0.5f, 5));
}

// ---- Selection ----

class Selection : public GLTest {
protected:
    std::vector<GLuint> hits = std::vector<GLuint>(16, untouched);
};

void triangleAtDepth(float z)
{
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.5f, -0.5f, z);
    glVertex3f(0.5f, -0.5f, z);
    glVertex3f(0.0f, 0.5f, z);
    glEnd();
}

// Window z 0.25 and 0.75 give (2^32 - 1) z truncated.
TEST_F(Selection, TwoTrianglesUnderOneNameStackMakeOneRecord)
{
    glSelectBuffer(16, hits.data());
    glRenderMode(GL_SELECT);
    glPushName(1);
    glPushName(2);
    triangleAtDepth(-0.5f);
    triangleAtDepth(0.5f);
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_THAT(std::vector<GLuint>(hits.begin(), hits.begin() + 6),
                testing::ElementsAre(2u, 1073741823u, 3221225471u, 1u, 2u, untouched));
}

TEST_F(Selection, ANameStackChangeBeginsANewRecord)
{
    glSelectBuffer(16, hits.data());
    glRenderMode(GL_SELECT);
    glPushName(7);
    triangleAtDepth(0.0f);
    glLoadName(8);
    triangleAtDepth(0.0f);
    glPopName();
    triangleAtDepth(0.0f);
    EXPECT_EQ(glRenderMode(GL_RENDER), 3);
    EXPECT_THAT(std::vector<GLuint>(hits.begin(), hits.begin() + 11),
                testing::ElementsAre(1u, 2147483647u, 2147483647u, 7u, 1u, 2147483647u, 2147483647u,
                                     8u, 0u, 2147483647u, 2147483647u));
}

TEST_F(Selection, ARecordThatDoesNotFitCountsAsOverflow)
{
    glSelectBuffer(3, hits.data());
    glRenderMode(GL_SELECT);
    glPushName(5);
    triangleAtDepth(0.0f);
    triangleAtDepth(0.5f);
    EXPECT_EQ(glRenderMode(GL_RENDER), -1);
    EXPECT_THAT(std::vector<GLuint>(hits.begin(), hits.begin() + 4),
                testing::ElementsAre(1u, 2147483647u, 2147483647u, untouched));
}

TEST_F(Selection, NameStackErrorsAndOtherModes)
{
    glPushName(1);  // GL_RENDER: ignored without an error
    glPopName();
    glLoadName(1);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glSelectBuffer(16, hits.data());
    glRenderMode(GL_SELECT);
    glLoadName(1);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    glPopName();
    EXPECT_EQ(glGetError(), GL_STACK_UNDERFLOW);
    for (GLuint i = 0; i < 64; ++i)
        glPushName(i);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glPushName(64);
    EXPECT_EQ(glGetError(), GL_STACK_OVERFLOW);
    glInitNames();
    glPopName();
    EXPECT_EQ(glGetError(), GL_STACK_UNDERFLOW);
    // Re-entering the mode empties the stack.
    glPushName(3);
    glRenderMode(GL_SELECT);
    glLoadName(3);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
}

TEST_F(Selection, CulledTrianglesRecordNoHit)
{
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glSelectBuffer(16, hits.data());
    glRenderMode(GL_SELECT);
    glBegin(GL_TRIANGLES);  // clockwise
    glVertex2f(0, 0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(-0.5f, -0.5f);
    glEnd();
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
    glCullFace(GL_FRONT);
    glRenderMode(GL_SELECT);
    triangleAtDepth(0);  // counter-clockwise, front
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
}

// A valid raster position records a hit at its depth; one outside the view volume, or behind a
// user clip plane, does not.
TEST_F(Selection, ARasterPositionRecordsAHitWhenValid)
{
    glSelectBuffer(16, hits.data());
    glRenderMode(GL_SELECT);
    glRasterPos3f(0.5f, 0.5f, 2.0f);
    const GLdouble behind[4] = {0, 0, -1, 0};  // keeps z <= 0
    glClipPlane(GL_CLIP_PLANE0, behind);
    glEnable(GL_CLIP_PLANE0);
    glRasterPos3f(0, 0, 0.5f);
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
    glRenderMode(GL_SELECT);
    glRasterPos3f(0, 0, -0.5f);
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_THAT(std::vector<GLuint>(hits.begin(), hits.begin() + 3),
                testing::ElementsAre(0u, 1073741823u, 1073741823u));
}

// On the shared core the set-up engine's depth squeeze is undone, and a depth beyond the far
// plane's value saturates instead of wrapping.
TEST_F(Selection, TheSharedCoreUndoesTheDepthSqueeze)
{
    stop();
    start({.board = "VESTRANE3"});
    glSelectBuffer(16, hits.data());
    glRenderMode(GL_SELECT);
    triangleAtDepth(-0.5f);
    triangleAtDepth(0.5f);
    glLoadName(0);  // no effect on an empty stack but the error
    glInitNames();
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 1.0f);
    glEnd();
    EXPECT_EQ(glRenderMode(GL_RENDER), 2);
    // 0.25 and 0.75 times 1000/999 times 2^32 - 1, truncated.
    EXPECT_THAT(std::vector<GLuint>(hits.begin(), hits.begin() + 6),
                testing::ElementsAre(0u, 1074816640u, 3224449921u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu));
}

// Without a depth buffer the window depth still spans the depth range: feedback and selection
// give the depths they give with one.
TEST_F(Selection, WithoutADepthBufferDepthsSpanTheRangeAsWithOne)
{
    stop();
    start({.pixelFormat = {.depthBits = 0, .stencilBits = 0}, .width = 100, .height = 100});
    glSelectBuffer(16, hits.data());
    glRenderMode(GL_SELECT);
    glPushName(1);
    triangleAtDepth(-0.5f);
    triangleAtDepth(0.5f);
    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_THAT(std::vector<GLuint>(hits.begin(), hits.begin() + 4),
                testing::ElementsAre(1u, 1073741823u, 3221225471u, 1u));

    GLfloat feedback[5] = {};
    glFeedbackBuffer(5, GL_3D, feedback);
    glRenderMode(GL_FEEDBACK);
    glBegin(GL_POINTS);
    glVertex3f(0.5f, -0.5f, 0.5f);
    glEnd();
    EXPECT_EQ(glRenderMode(GL_RENDER), 4);
    EXPECT_THAT(feedback, testing::ElementsAre(pointToken, 75.0f, 25.0f, 0.75f, 0.0f));
}

}  // namespace
