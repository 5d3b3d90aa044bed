// Primitives decomposed into triangles on the host: texturing with fog, and the texture bias on
// repeating coordinates, on a board with the geometry coprocessor, as submitted words.
#include <algorithm>
#include <bit>

#include "coproc/orbex_words.h"
#include "kit/kit.h"
#include "os/failures.h"

namespace {

using orbex_test::bits;
using orbex_test::stream;
using orbex_test::Words;

class Decomposition : public GLTest {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = "K3+orbex";
        s.options = options();
        return s;
    }
    virtual std::vector<std::pair<std::string, DWORD>> options() const { return {}; }
    void SetUp() override
    {
        GLTest::SetUp();
        const GLubyte texels[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                    0,   0, 255, 255, 255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glEnable(GL_TEXTURE_2D);
        enableState();
        // One primitive first, so that validation has seen the state.
        glBegin(GL_POINTS);
        glEnd();
        finish();
        simClearKernelLogs();
    }
    virtual void enableState() { glEnable(GL_FOG); }
    static Words::const_iterator find(const Words& w, uint32_t word, Words::const_iterator from)
    {
        return std::find(from, w.end(), word);
    }
    // Between the first Begin command and its End tag.
    static Words inside()
    {
        const Words w = stream();
        auto begin = find(w, 690u, w.begin());
        if (begin == w.end())
            return {};
        return Words(begin + 2, find(w, 691u, begin + 2));
    }
    // After the first End tag and its value, up to n words.
    static Words afterEnd(size_t n)
    {
        const Words w = stream();
        auto end = find(w, 691u, find(w, 690u, w.begin()));
        if (end >= w.end() - 1)
            return {};
        return Words(end + 2, std::min(w.end(), end + 2 + static_cast<std::ptrdiff_t>(n)));
    }
    static uint32_t beginWord()
    {
        const Words w = stream();
        auto begin = find(w, 690u, w.begin());
        return begin + 1 < w.end() ? begin[1] : 0;
    }
    static Words vertex3(float x, float y, float z)
    {
        return {0x58008300, bits(z), bits(y), bits(x)};
    }
    static void append(Words& w, const Words& more) { w.insert(w.end(), more.begin(), more.end()); }
    using DrawArrays = void(STDCALL*)(GLenum, GLint, GLsizei);
    // Vertex and colour arrays of V0, V1, V2 (Vi = (i, 2i, 0)), coloured white, magenta, green.
    static void pointAtThreeVerticesEndingOnGreen()
    {
        static const GLfloat v[9] = {0, 0, 0, 1, 2, 0, 2, 4, 0};
        static const GLfloat c[12] = {1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1};
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, v);
        glColorPointer(4, GL_FLOAT, 0, c);
    }
    // The vertices Vi = (i, 2i, 0), as a primitive of the mode.
    static void draw(GLenum mode, int n)
    {
        glBegin(mode);
        for (int i = 0; i < n; ++i)
            glVertex3f(static_cast<float>(i), static_cast<float>(2 * i), 0.0f);
        glEnd();
    }
    static Words triangles(std::initializer_list<int> order)
    {
        Words w;
        for (int i : order)
            append(w, vertex3(static_cast<float>(i), static_cast<float>(2 * i), 0.0f));
        return w;
    }
};

TEST_F(Decomposition, StripsFansAndQuadsBecomeIndependentTriangles)
{
    struct Case {
        GLenum mode;
        int vertices;
        std::initializer_list<int> order;
    };
    const Case cases[] = {
        {GL_TRIANGLE_STRIP, 5, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {GL_TRIANGLE_FAN, 5, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {GL_POLYGON, 4, {0, 1, 2, 0, 2, 3}},
        {GL_QUADS, 9, {0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}},
        {GL_QUAD_STRIP, 6, {0, 1, 3, 2, 0, 3, 2, 3, 5, 4, 2, 5}},
        {GL_TRIANGLE_STRIP, 2, {}},
        {GL_QUADS, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        finish();
        simClearKernelLogs();
        draw(c.mode, c.vertices);
        EXPECT_EQ(beginWord(), 0x50016103u);
        EXPECT_EQ(inside(), triangles(c.order));
    }
}

TEST_F(Decomposition, IndependentTrianglesPointsAndLinesStayWhole)
{
    draw(GL_TRIANGLES, 4);
    EXPECT_EQ(inside(), triangles({0, 1, 2, 3}));
    finish();
    simClearKernelLogs();
    draw(GL_LINE_STRIP, 3);
    EXPECT_EQ(beginWord(), 0x40016103u);
    EXPECT_EQ(inside(), triangles({0, 1, 2}));
}

// A vertex caught before the primitive's first colour call carries the colour current before
// glBegin, which the context must know although it went to the coprocessor.
TEST_F(Decomposition, EarlyVerticesCarryTheColourCurrentBeforeBegin)
{
    glColor3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(0, 0, 0);
    glVertex3f(1, 2, 0);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(2, 4, 0);
    glEnd();
    const auto block = [](float r, float b, float x, float y) {
        return Words{0x58b88300, bits(1), bits(b), bits(0), bits(r), bits(0), bits(y), bits(x)};
    };
    Words want = block(0, 1, 0, 0);
    append(want, block(0, 1, 1, 2));
    append(want, block(1, 0, 2, 4));
    EXPECT_EQ(inside(), want);
}

// The last block sent carried no colour, so the coprocessor must be told the application's.
TEST_F(Decomposition, ColourGivenAfterTheLastTriangleIsSentAfterEnd)
{
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(0, 0, 0);
    glVertex3f(1, 2, 0);
    glVertex3f(2, 4, 0);
    glColor3f(0.0f, 1.0f, 0.0f);
    glEnd();
    EXPECT_EQ(afterEnd(5), (Words{0x00b88300, bits(1), bits(0), bits(1), bits(0)}));
    finish();
    simClearKernelLogs();
    // When the last vertex sent carried the colour, nothing more is needed.
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(0, 0, 0);
    glVertex3f(1, 2, 0);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(2, 4, 0);
    glEnd();
    {
        const Words sent = stream();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x00b88300u), 0);
    }
}

TEST_F(Decomposition, QuadsInLineModeHideTheirDiagonal)
{
    // The polygon mode counts from the next state change that re-picks the renderers.
    const auto repick = [] {
        glDisable(GL_FOG);
        glEnable(GL_FOG);
    };
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    repick();
    draw(GL_QUADS, 4);
    Words want;
    const std::pair<int, uint32_t> blocks[] = {{0, 1}, {1, 0}, {3, 1}, {1, 1}, {2, 1}, {3, 0}};
    for (auto [v, edge] : blocks) {
        append(want, {692, edge});
        append(want, vertex3(static_cast<float>(v), static_cast<float>(2 * v), 0.0f));
    }
    EXPECT_EQ(inside(), want);
    finish();
    simClearKernelLogs();
    // Back to fill: the application's own edge flag goes to the coprocessor once.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEdgeFlag(GL_FALSE);
    repick();
    draw(GL_POINTS, 1);
    repick();
    draw(GL_POINTS, 1);
    const Words w = stream();
    EXPECT_EQ(std::count(w.begin(), w.end(), 692u), 2);  // the call's own, and the resend
}

TEST_F(Decomposition, FlatPolygonShowsTheFirstVertexColourInEveryTriangle)
{
    glShadeModel(GL_FLAT);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 4; ++i) {
        glColor3f(static_cast<float>(i) / 4.0f, 0.0f, 0.0f);
        glVertex3f(static_cast<float>(i), 0.0f, 0.0f);
    }
    glEnd();
    const Words w = inside();
    ASSERT_EQ(w.size(), 6u * 8u);
    // The third block of each triangle: red of V0 (0.0) and its own position.
    EXPECT_EQ(w[2 * 8 + 4], bits(0.0f));
    EXPECT_EQ(w[2 * 8 + 7], bits(2.0f));
    EXPECT_EQ(w[5 * 8 + 4], bits(0.0f));
    EXPECT_EQ(w[5 * 8 + 7], bits(3.0f));
    // The second block keeps its own colour.
    EXPECT_EQ(w[4 * 8 + 4], bits(0.5f));
}

// A compiled strip replays its recorded vertex packets as independent triangles, and the
// decomposition ends with it: later vertices are sent, not caught.
TEST_F(Decomposition, CompiledStripReplaysAsTrianglesAndEndsTheDecomposition)
{
    const auto drawArrays = extensionProc<DrawArrays>("glDrawArraysEXT");
    ASSERT_NE(drawArrays, nullptr);
    const GLfloat v[12] = {0, 0, 0, 1, 2, 0, 2, 4, 0, 3, 6, 0};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    const std::pair<GLenum, Words> cases[] = {
        {GL_TRIANGLE_STRIP, triangles({0, 1, 2, 2, 1, 3})},
        // Independent triangles need no decomposition for fog: the records go as recorded.
        {GL_TRIANGLES, triangles({0, 1, 2, 3})},
    };
    for (const auto& [mode, want] : cases) {
        SCOPED_TRACE(mode);
        glNewList(1, GL_COMPILE);
        drawArrays(mode, 0, 4);
        glEndList();
        finish();
        simClearKernelLogs();
        glCallList(1);
        EXPECT_EQ(beginWord(), 0x50016103u);
        EXPECT_EQ(inside(), want);
        EXPECT_EQ(afterEnd(2), (Words{1332, 0}));
        finish();
        simClearKernelLogs();
        glBegin(GL_POINTS);
        glVertex3f(5, 6, 7);
        glEnd();
        EXPECT_EQ(beginWord(), 0x10016103u);
        EXPECT_EQ(inside(), vertex3(5, 6, 7));
    }
}

// A compiled draw sets the coprocessor's current colour with its own colours, whichever road it
// replays by: a strip decomposed after it starts from the colour the draw ended on.
TEST_F(Decomposition, StripAfterACompiledDrawStartsFromTheDrawsLastColour)
{
    const auto drawArrays = extensionProc<DrawArrays>("glDrawArraysEXT");
    ASSERT_NE(drawArrays, nullptr);
    pointAtThreeVerticesEndingOnGreen();
    // The strip is decomposed on the host; independent triangles go as recorded.
    for (GLenum mode : {GL_TRIANGLE_STRIP, GL_TRIANGLES}) {
        SCOPED_TRACE(mode);
        glNewList(1, GL_COMPILE);
        drawArrays(mode, 0, 3);
        glEndList();
        glColor3f(0.0f, 0.0f, 1.0f);
        // The query reads the coprocessor's values back: the context is up to date with it here.
        GLfloat current[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, current);
        EXPECT_EQ(current[2], 1.0f);
        finish();
        simClearKernelLogs();
        glCallList(1);
        glBegin(GL_TRIANGLE_STRIP);
        glVertex3f(0, 0, 0);
        glVertex3f(1, 2, 0);
        glColor3f(1.0f, 0.0f, 0.0f);
        glVertex3f(2, 4, 0);
        glEnd();
        const Words w = stream();
        const auto last = std::find(w.rbegin(), w.rend(), 690u);
        ASSERT_NE(last, w.rend());
        const auto begin = last.base() - 1;
        ASSERT_LT(begin + 2, w.end());
        const Words strip(begin + 2, std::find(begin + 2, w.end(), 691u));
        const auto block = [](float r, float g, float b, float x, float y) {
            return Words{0x58b88300, bits(1), bits(b), bits(g), bits(r), bits(0), bits(y), bits(x)};
        };
        Words want = block(0, 1, 0, 0, 0);
        append(want, block(0, 1, 0, 1, 2));
        append(want, block(1, 0, 0, 2, 4));
        EXPECT_EQ(strip, want);
    }
}

// A compiled draw decomposed on the host leaves the coprocessor on the draw's last colour. A
// sub-buffer refused afterwards takes nothing of that colour with it, so the state sent again after
// the refusal keeps it: an undecomposed quad after the refusal is the draw's green.
TEST_F(Decomposition, RefusalAfterADecomposedDrawKeepsTheDrawsLastColour)
{
    const auto drawArrays = extensionProc<DrawArrays>("glDrawArraysEXT");
    ASSERT_NE(drawArrays, nullptr);
    pointAtThreeVerticesEndingOnGreen();
    glNewList(1, GL_COMPILE);
    drawArrays(GL_TRIANGLE_STRIP, 0, 3);
    glEndList();
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glColor3f(0.0f, 0.0f, 1.0f);
    glCallList(1);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    finish();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    // A point that the refused sub-buffer takes with it.
    glBegin(GL_POINTS);
    glVertex2f(0.9f, 0.9f);
    glEnd();
    simFailCall(SimService::ExtEscape, 1, 1);
    glFlush();
    ASSERT_EQ(simFailedCallCount(SimService::ExtEscape), 1u);
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glFinish();
    EXPECT_THAT(backBuffer().at(32, 32), IsColor(green));
}

class BiasedDecomposition : public Decomposition {
protected:
    std::vector<std::pair<std::string, DWORD>> options() const override
    {
        return {{"OpenGL.EnableTextureBias", 1}};
    }
    void enableState() override {}
    static Words texVertex(float s, float x)
    {
        return {0x5b008300, bits(0), bits(s), bits(0), bits(0), bits(x)};
    }
};

TEST_F(BiasedDecomposition, RepeatingCoordinatesMoveByWholePeriods)
{
    const float s[3][3] = {{2.25f, 3.5f, 2.75f}, {-3.5f, -1.25f, -2.0f}, {-0.5f, 1.5f, 0.5f}};
    const float sent[3][3] = {{0.25f, 1.5f, 0.75f}, {-2.5f, -0.25f, -1.0f}, {-0.5f, 1.5f, 0.5f}};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        finish();
        simClearKernelLogs();
        glBegin(GL_TRIANGLE_FAN);
        for (int k = 0; k < 3; ++k) {
            glTexCoord2f(s[t][k], 0.0f);
            glVertex2f(static_cast<float>(k), 0.0f);
        }
        glEnd();
        Words want;
        for (int k = 0; k < 3; ++k)
            append(want, texVertex(sent[t][k], static_cast<float>(k)));
        EXPECT_EQ(inside(), want);
        // The coordinate the application set is current again on the coprocessor.
        if (t < 2) {
            EXPECT_EQ(afterEnd(3), (Words{0x03008300, bits(0), bits(s[t][2])}));
        }
    }
}

TEST_F(BiasedDecomposition, FlatTrianglesKeepTheirOrderSmoothOnesRotate)
{
    const auto drawTriangles = [] {
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 6; ++i) {
            glTexCoord2f(0.5f, 0.0f);
            glVertex2f(static_cast<float>(i), 0.0f);
        }
        glEnd();
    };
    const auto order = [](std::initializer_list<int> vs) {
        Words w;
        for (int v : vs)
            append(w, texVertex(0.5f, static_cast<float>(v)));
        return w;
    };
    drawTriangles();
    EXPECT_EQ(inside(), order({0, 1, 2, 4, 5, 3}));
    glShadeModel(GL_FLAT);
    finish();
    simClearKernelLogs();
    drawTriangles();
    EXPECT_EQ(inside(), order({0, 1, 2, 3, 4, 5}));
}

}  // namespace
