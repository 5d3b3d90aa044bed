// Worked examples of the host vertex pipeline on one machine: a 100 x 100 window with the default
// viewport and identity matrices, an 8-8-8 format with a depth buffer and no alpha bits, on chip
// type 2 with the set-up engine. Feedback shows the standard path and the clipper exactly; the
// decoded draw commands and the submitted words show the batches, the guard band and the packed
// line loop.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "kit/kit.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class PipelineChecks : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "K2+setup",
                .pixelFormat = {.color = ColorForm::Rgb888},
                .width = 100,
                .height = 100};
    }

    // GL_2D feedback of what the calls draw, as glRenderMode reports it.
    std::vector<float> feedback2D(const std::function<void()>& calls, int* returned = nullptr)
    {
        std::vector<float> buffer(4096, -1.0f);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        calls();
        const int n = glRenderMode(GL_RENDER);
        if (returned != nullptr)
            *returned = n;
        buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return buffer;
    }

    static int count(uint32_t tag)
    {
        int n = 0;
        for (const BoardPrimitive& p : drawn())
            n += p.tag == tag ? 1 : 0;
        return n;
    }

    // Every word submitted from the given submit on.
    static std::vector<uint32_t> wordsSince(size_t first)
    {
        std::vector<uint32_t> all;
        const auto& submits = simKernelSubmits();
        for (size_t s = first; s < submits.size(); ++s)
            all.insert(all.end(), submits[s].words.begin(), submits[s].words.end());
        return all;
    }
};

void triangle(float ax, float ay, float bx, float by, float cx, float cy)
{
    glBegin(GL_TRIANGLES);
    glVertex2f(ax, ay);
    glVertex2f(bx, by);
    glVertex2f(cx, cy);
    glEnd();
}

TEST_F(PipelineChecks, FeedbackOfATriangleALineAndALongPolygon)
{
    EXPECT_EQ(feedback2D([] { triangle(-0.5f, -0.5f, 0.5f, -0.5f, 0, 0.5f); }),
              (std::vector<float>{1795, 3, 50, 75, 25, 25, 75, 25}));
    EXPECT_EQ(feedback2D([] {
                  glBegin(GL_LINES);
                  glVertex2f(-0.5f, 0);
                  glVertex2f(0.5f, 0);
                  glEnd();
              }),
              (std::vector<float>{1799, 75, 50, 25, 50}));
    int returned = 0;
    const std::vector<float> polygon = feedback2D(
        [] {
            glBegin(GL_POLYGON);
            for (int i = 0; i < 250; ++i) {
                const double a = 2 * 3.14159265358979 * i / 250;
                glVertex2d(0.8 * std::cos(a), 0.8 * std::sin(a));
            }
            glEnd();
        },
        &returned);
    EXPECT_EQ(returned, 1984);  // 248 triangles of 8 values each
    EXPECT_EQ(std::count(polygon.begin(), polygon.end(), 1795.0f), 248);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(PipelineChecks, ATriangleAcrossTheRightPlaneIsCutIntoTwo)
{
    EXPECT_EQ(feedback2D([] { triangle(0, -0.5f, 2, 0, 0, 0.5f); }),
              (std::vector<float>{1795, 3, 100, 62.5f, 50, 75, 50, 25,  //
                                  1795, 3, 100, 62.5f, 50, 25, 100, 37.5f}));
}

TEST_F(PipelineChecks, BatchesSendTheirDrawCommands)
{
    finish();
    const size_t from = simKernelSubmits().size();
    boardClearPrimitives();
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(-0.5f, -0.5f);
    glColor3f(0, 1, 0);
    glVertex2f(0.5f, -0.5f);
    glColor3f(0, 0, 1);
    glVertex2f(0, 0.5f);
    glEnd();
    finish();
    // 23 words: three vertex packets of r, g, b, x, y, z into V0, V1, V2, then the draw.
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float xy[3][2] = {{25, 25}, {75, 25}, {50, 75}};
    std::vector<uint32_t> expected;
    for (int v = 0; v < 3; ++v) {
        expected.push_back(0x1CE08230u + 0x10u * v);
        for (float c : colours[v])
            expected.push_back(bits(c));
        expected.push_back(bits(xy[v][0]));
        expected.push_back(bits(xy[v][1]));
        expected.push_back(bits(0.5f));
    }
    expected.push_back(0x261);
    expected.push_back(0x10041);
    ASSERT_EQ(expected.size(), 23u);
    const std::vector<uint32_t> words = wordsSince(from);
    const auto at = std::find(words.begin(), words.end(), expected[0]);
    ASSERT_GE(words.end() - at, 23);
    std::vector<uint32_t> sent(at, at + 23);
    // The window z is the depth range's, whatever its scale: only its three copies must agree.
    const uint32_t z = sent[6];
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(sent[7 * v + 6], z);
        sent[7 * v + 6] = expected[7 * v + 6];
    }
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(count(0x261), 1);

    struct Strip {
        GLenum mode;
        int vertices;
        std::vector<uint32_t> tags;
        int commands;
    };
    for (const Strip& s :
         {Strip{GL_TRIANGLE_STRIP, 100, {0x261}, 98}, Strip{GL_QUAD_STRIP, 5, {0x261}, 2},
          Strip{GL_LINE_STRIP, 80, {0x263, 0x264}, 79},
          Strip{GL_LINE_LOOP, 50, {0x263, 0x264}, 50}}) {
        SCOPED_TRACE(s.mode);
        boardClearPrimitives();
        glBegin(s.mode);
        // Each pair of vertices shares its x.
        for (int i = 0; i < s.vertices; ++i)
            // NOLINTNEXTLINE(bugprone-integer-division)
            glVertex2f(-0.9f + 1.8f * float(i / 2) / float(s.vertices), i % 2 == 0 ? -0.5f : 0.5f);
        glEnd();
        finish();
        int n = 0;
        for (uint32_t tag : s.tags)
            n += count(tag);
        EXPECT_EQ(n, s.commands);
    }
}

TEST_F(PipelineChecks, TheGuardBandDrawsSmallTrianglesUncut)
{
    finish();
    boardClearPrimitives();
    triangle(0.75f, -0.25f, 1.25f, 0, 0.75f, 0.25f);  // area2 625
    finish();
    ASSERT_EQ(count(0x261), 1);
    int beyond = 0;
    for (const BoardPrimitive& p : drawn())
        for (int slot = 3; slot < 6; ++slot)
            beyond += p.slots[slot][10] == bits(112.5f) ? 1 : 0;
    EXPECT_EQ(beyond, 1);

    boardClearPrimitives();
    triangle(0, -0.5f, 2, 0, 0, 0.5f);  // area2 5000
    finish();
    ASSERT_EQ(count(0x261), 2);
    for (const BoardPrimitive& p : drawn())
        for (int slot = 3; slot < 6; ++slot)
            EXPECT_LE(std::bit_cast<float>(p.slots[slot][10]), 100.0f);
}

TEST_F(PipelineChecks, QueriesReadBackWhatTheCallsStored)
{
    std::array<GLfloat, 4> c{};
    glColor3b(-128, 0, 127);
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    EXPECT_EQ(c, (std::array<GLfloat, 4>{-1, 1.0f / 255, 1, 1}));
    glColor3i(2147483647, 0, 0);
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    EXPECT_EQ(bits(c[0]), 0x3F800004u);

    std::array<GLfloat, 4> position{};
    GLboolean valid = GL_FALSE;
    glRasterPos2f(0.5f, 0.5f);
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position.data());
    EXPECT_EQ(valid, GL_TRUE);
    EXPECT_EQ(position[0], 75.0f);
    EXPECT_EQ(position[1], 75.0f);
    glRasterPos2f(2, 0);
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position.data());
    EXPECT_EQ(valid, GL_FALSE);
    EXPECT_EQ(position[0], 75.0f);
    EXPECT_EQ(position[1], 75.0f);

    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glBegin(10);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
}

// A list of one packed line loop of 133 vertices, without the depth test and without SSE.
class PackedLineLoopCheck : public PipelineChecks {
protected:
    AppSetup setup() const override
    {
        AppSetup a = PipelineChecks::setup();
        a.options = {{"OpenGL.DisableSSE", 1}};
        return a;
    }
};

TEST_F(PackedLineLoopCheck, ALineLoopGoesStraightToTheSetupEngine)
{
    glNewList(1, GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 133; ++i) {
        const double a = 2 * 3.14159265358979 * i / 133;
        glVertex3f(float(0.8 * std::cos(a)), float(0.8 * std::sin(a)), 0);
    }
    glEnd();
    glEndList();
    finish();
    size_t from = simKernelSubmits().size();
    glCallList(1);
    finish();
    std::vector<uint32_t> words = wordsSince(from);
    const auto start = std::find(words.begin(), words.end(), 0xFEu);
    ASSERT_NE(start, words.end());
    ASSERT_GE(words.end() - start, 670);
    const std::vector<uint32_t> run(start, start + 670);
    EXPECT_EQ(run[2], 0x0C008230u);
    EXPECT_EQ(run[5], 0x0C008240u);
    EXPECT_EQ(run[8], 0x264u);
    EXPECT_EQ(run[9], 0x10002u);
    // The draw commands alternate, 0x264 after V1 and 0x263 after V0, one per segment.
    std::vector<uint32_t> draws;
    for (size_t k = 0; k + 1 < run.size(); ++k)
        if ((run[k] == 0x263u || run[k] == 0x264u) && run[k + 1] == 0x10002u)
            draws.push_back(run[k]);
    ASSERT_EQ(draws.size(), 133u);
    for (size_t i = 0; i < draws.size(); ++i)
        EXPECT_EQ(draws[i], i % 2 == 0 ? 0x264u : 0x263u) << i;
    // The run's words end the submitted drawing: nothing of the loop follows it.
    EXPECT_EQ(std::count(start + 670, words.end(), 0x0C008230u), 0);

    // Under a translation out of the view the list draws no vertex.
    glTranslatef(10, 0, 0);
    finish();
    from = simKernelSubmits().size();
    boardClearPrimitives();
    glCallList(1);
    finish();
    words = wordsSince(from);
    EXPECT_EQ(std::count(words.begin(), words.end(), 0x0C008230u), 0);
    EXPECT_EQ(std::count(words.begin(), words.end(), 0x0C008240u), 0);
    EXPECT_TRUE(drawn().empty());
}

}  // namespace
