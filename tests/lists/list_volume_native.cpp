// Very large coprocessor lists, in the native tree only (the model board takes its time over
// hundreds of thousands of vertices): the upper end of the triangle window, culling by the frustum
// and by the occlusion test, the formats a triangle tree refuses, and the tree of line strips.
#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "lists/volume_stream.h"

namespace {

using namespace volume_stream;

class LargeVolumeTrees : public LargeListTest {};

TEST_F(LargeVolumeTrees, ATriangleListGetsATreeBelow285000Vertices)
{
    expectTreeOrRecords(284997, true);
    expectTreeOrRecords(285000, false);
}

// The frustum test of the tree: with the grid half beyond the right plane fewer triangles arrive,
// and fewer words are jumped into, yet every triangle with a corner in view is among them.
TEST_F(LargeVolumeTrees, ATreeCullsWhatLiesOutsideTheView)
{
    const std::vector<Point> vertices = quadPairs(275001);
    compileTriangles(1, vertices);
    const uint64_t allWords = jumpedWords([] { glCallList(1); });
    glTranslatef(1.0f, 0, 0);
    const Sent half = sentBy([] { glCallList(1); });
    const uint64_t halfWords = half.jumpedWords;
    const std::multiset<Triangle> arrived = trianglesOf(primitivesOf(half.stream));
    EXPECT_GT(allWords, 0u);
    EXPECT_LT(halfWords, allWords * 3 / 4);
    EXPECT_GT(halfWords, allWords / 4);
    size_t visible = 0;
    for (const Triangle& t : trianglesIn(vertices)) {
        if (std::none_of(t.begin(), t.end(), [](const Point& p) { return p[0] + 1.0f <= 1.0f; }))
            continue;
        ++visible;
        EXPECT_EQ(arrived.count(t), 1u);
    }
    EXPECT_GT(visible, 0u);
    EXPECT_LT(arrived.size(), vertices.size() / 3);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// With culling off every leaf is sent, however much lies outside.
class VolumeTreeOptions : public MachineTest {};

TEST_F(VolumeTreeOptions, WithCullingOffEveryRunIsSent)
{
    start({.board = board, .options = {{"OpenGL.BVCull", 0}}});
    compileTriangles(1, quadPairs(275001));
    const uint64_t allWords = jumpedWords([] { glCallList(1); });
    glTranslatef(1.0f, 0, 0);
    EXPECT_EQ(jumpedWords([] { glCallList(1); }), allWords);
}

// Vertex formats a triangle tree does not take: the list runs its compiled records.
TEST_F(LargeVolumeTrees, ListsWithoutATreeFormatRunTheirRecords)
{
    const std::vector<Point> vertices = quadPairs(275001);
    struct Row {
        const char* what;
        std::function<void(const Point&, size_t)> vertex;
        bool normalFirst;
    };
    const std::vector<Row> rows = {
        {"no normal", [](const Point& p, size_t) { glVertex3f(p[0], p[1], p[2]); }, false},
        {"a normal before glBegin", [](const Point& p, size_t) { glVertex3f(p[0], p[1], p[2]); },
         true},
        {"colour and texture coordinate",
         [](const Point& p, size_t) {
             glNormal3f(0, 0, 1);
             glColor3f(1, 0, 0);
             glTexCoord2f(0, 1);
             glVertex3f(p[0], p[1], p[2]);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        glNewList(1, GL_COMPILE);
        if (row.normalFirst)
            glNormal3f(0, 0, 1);
        glBegin(GL_TRIANGLES);
        for (size_t i = 0; i < vertices.size(); ++i)
            row.vertex(vertices[i], i);
        glEnd();
        glEndList();
        const std::vector<Packet> stream = streamOf([] { glCallList(1); });
        EXPECT_EQ(countHeaders(stream, 0x58078300) + countHeaders(stream, 0x58778300) +
                      countHeaders(stream, 0x5B078300),
                  0u);
        EXPECT_EQ(countHeaders(stream, 0x58008300), vertices.size());
        glDeleteLists(1, 1);
    }
}

// The occlusion test asks the kernel about nodes of weight 200 to 300 only; a node it reports
// hidden is not sent, a refused test counts as visible and is reported.
class VolumeTreeOcclusion : public MachineTest {};

TEST_F(VolumeTreeOcclusion, ScriptedAnswersDecideWhatIsSent)
{
    struct Row {
        const char* what;
        std::vector<uint32_t> answers;
        bool refuse;
        bool fewer;
    };
    start({.board = board, .options = {{"OpenGL.BVOC", 1}}});
    compileTriangles(1, quadPairs(275001));
    const size_t tests = [] {
        jumpedWords([] { glCallList(1); });
        return simKernelRequestCount(0x12d);
    }();
    EXPECT_GT(tests, 0u);
    const uint64_t visibleWords = jumpedWords([] { glCallList(1); });
    for (const Row& row : {Row{"all visible", {}, false, false},
                           Row{"all hidden", std::vector<uint32_t>(tests, 0), false, true},
                           Row{"escape fails", std::vector<uint32_t>(tests, 0), true, false}}) {
        SCOPED_TRACE(row.what);
        simScriptOcclusion(row.answers);
        simRefuseCommand(0x12d, row.refuse);
        const uint64_t words = jumpedWords([] { glCallList(1); });
        if (row.fewer)
            EXPECT_LT(words, visibleWords);
        else
            EXPECT_EQ(words, visibleWords);
        // A refused test is reported as any refused submit is.
        EXPECT_EQ(glGetError(), row.refuse ? GLenum(GL_OUT_OF_MEMORY) : GLenum(GL_NO_ERROR));
        simRefuseCommand(0x12d, false);
    }
    // Each test is one sub-buffer of its own: the box drawn as two fans with writes off, then
    // the registers put back, and the answer asked for in two words of room.
    simScriptOcclusion({});
    finish();
    simClearKernelLogs();
    glCallList(1);
    finish();
    size_t checked = 0;
    for (const KernelSubmit& s : simKernelSubmits()) {
        if (s.command != 0x12d)
            continue;
        const std::vector<Packet> p = packetsOf(s.words);
        ASSERT_EQ(p.size(), 38u);
        const std::vector<std::pair<uint32_t, uint32_t>> opening = {
            {384, 0}, {386, 0}, {387, 0x7FFF7FFF}, {385, 5}, {388, 0}};
        for (size_t i = 0; i < opening.size(); ++i) {
            EXPECT_EQ(p[i].header, opening[i].first);
            EXPECT_EQ(p[i].values.at(0), opening[i].second);
        }
        EXPECT_EQ(p[5].header, 280u);
        EXPECT_EQ(p[6].header, 343u);
        EXPECT_EQ(p[6].values.at(0) & 1, 0u);
        EXPECT_EQ(p[7].header, 1362u);
        EXPECT_EQ(p[8].values.at(0), 80u);
        for (size_t fan : {9u, 19u}) {
            EXPECT_EQ(p[fan].header, 690u);
            EXPECT_EQ(p[fan].values.at(0), 0x70010000u);
            EXPECT_EQ(p[fan + 9].header, 691u);
            EXPECT_EQ(p[fan + 8].values, p[fan + 2].values);  // each fan closes on its second
        }
        EXPECT_EQ(p[30].values.at(0), 160u);
        EXPECT_EQ(p[36].values.at(0), 0xCF000u);
        ++checked;
    }
    EXPECT_EQ(checked, tests);
    for (const KernelRequest& r : simKernelRequests()) {
        if (r.command == 0x12d) {
            EXPECT_EQ(r.words.at(7), 2u);
        }
    }
}

// A line-strip list of the window gets a tree in place of its normal part: a long strip comes
// in leaves of at most 33 vertices (the upper threshold and one), each but the last of an even
// number of vertices, each one beginning with the vertex the one before ended with.
TEST_F(LargeVolumeTrees, LongLineStripsGetATree)
{
    for (size_t n : {size_t{195000}, size_t{195001}}) {
        SCOPED_TRACE(n);
        std::vector<Point> strip;
        for (size_t i = 0; i < n; ++i)
            strip.push_back(
                {-0.9f + 1.8f * static_cast<float>(i) / n, i % 2 ? 0.002f : -0.002f, 0});
        compileStrips(1, {strip});
        const std::vector<Primitive> p = primitivesOf(streamOf([] { glCallList(1); }));
        if (n == 195000) {
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p[0].vertices, strip);
            continue;
        }
        ASSERT_GT(p.size(), 1u);
        std::vector<Point> joined = p[0].vertices;
        for (size_t k = 0; k < p.size(); ++k) {
            EXPECT_LE(p[k].vertices.size(), 33u);
            if (k + 1 < p.size()) {
                EXPECT_EQ(p[k].vertices.size() % 2, 0u);
            }
            if (k == 0)
                continue;
            ASSERT_FALSE(p[k].vertices.empty());
            EXPECT_EQ(p[k].vertices.front(), joined.back());
            joined.insert(joined.end(), p[k].vertices.begin() + 1, p[k].vertices.end());
        }
        EXPECT_EQ(joined, strip);
        glDeleteLists(1, 1);
    }
}

// A normal given before the call of a list with a tree goes out before the tree's first vertex,
// as it does before any list: a line tree's lines use it, and a triangle tree's own normals
// follow it, so that the last of them is the current normal afterwards.
TEST_F(LargeVolumeTrees, ANormalGivenBeforeATreeGoesOutFirst)
{
    struct Row {
        const char* what;
        std::function<void()> compile;
        std::array<float, 3> normalAfter;
    };
    std::vector<Point> strip;
    for (size_t i = 0; i < 195001; ++i)
        strip.push_back(
            {-0.9f + 1.8f * static_cast<float>(i) / 195001.0f, i % 2 ? 0.002f : -0.002f, 0});
    const Row rows[] = {
        {"triangle tree", [] { compileTriangles(1, quadPairs(275001)); }, {0, 0, 1}},
        {"line tree", [&] { compileStrips(1, {strip}); }, {0.6f, 0.8f, 0}},
    };
    const std::vector<uint32_t> given = {std::bit_cast<uint32_t>(0.0f),
                                         std::bit_cast<uint32_t>(0.8f),
                                         std::bit_cast<uint32_t>(0.6f)};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.compile();
        glNormal3f(0.6f, 0.8f, 0);
        const std::vector<Packet> stream = streamOf([] { glCallList(1); });
        const size_t normal =
            static_cast<size_t>(std::find_if(stream.begin(), stream.end(),
                                             [&](const Packet& p) {
                                                 return p.header == 0x78300 && p.values == given;
                                             }) -
                                stream.begin());
        const size_t vertex =
            static_cast<size_t>(std::find_if(stream.begin(), stream.end(),
                                             [](const Packet& p) { return isVertex(p.header); }) -
                                stream.begin());
        ASSERT_LT(vertex, stream.size());
        // A tree, not the compiled records: the triangles' normals are merged into their vertices,
        // the line strip comes in leaves.
        EXPECT_GT(primitivesOf(stream).size(), 1u);
        EXPECT_LT(normal, vertex);
        GLfloat current[3] = {};
        glGetFloatv(GL_CURRENT_NORMAL, current);
        EXPECT_EQ(current[0], row.normalAfter[0]);
        EXPECT_EQ(current[1], row.normalAfter[1]);
        EXPECT_EQ(current[2], row.normalAfter[2]);
        glDeleteLists(1, 1);
    }
}

// A vertex or an End outside a glBegin makes the line-strip builder give up the tree: the list runs
// its compiled records, each strip whole where a tree would cut it into leaves of at most 33.
TEST_F(LargeVolumeTrees, AStrayVertexOrEndGivesUpTheLineTree)
{
    struct Row {
        const char* what;
        bool vertex;    // else an End
        size_t before;  // the strip it comes before
    };
    const Row rows[] = {
        {"a vertex before the first strip", true, 0},
        {"a vertex between the strips", true, 1},
        {"an End before the first strip", false, 0},
        {"an End between the strips", false, 1},
    };
    std::vector<std::vector<Point>> strips(2);
    for (size_t k = 0; k < strips.size(); ++k)
        for (size_t i = 0; i < 97600; ++i)
            strips[k].push_back({-0.9f + 1.8f * static_cast<float>(i) / 97600.0f,
                                 (i % 2 ? 0.002f : -0.002f) + 0.1f * static_cast<float>(k), 0});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        glNewList(1, GL_COMPILE);
        for (size_t k = 0; k < strips.size(); ++k) {
            if (k == row.before) {
                if (row.vertex)
                    glVertex3f(0.5f, 0.5f, 0);
                else
                    glEnd();
            }
            glBegin(GL_LINE_STRIP);
            for (const Point& p : strips[k])
                glVertex3f(p[0], p[1], p[2]);
            glEnd();
        }
        glEndList();
        const std::vector<Primitive> p = primitivesOf(streamOf([] { glCallList(1); }));
        EXPECT_EQ(p.size(), strips.size());
        for (size_t k = 0; k < std::min(p.size(), strips.size()); ++k)
            EXPECT_TRUE(p[k].vertices == strips[k]) << k;
        glDeleteLists(1, 1);
    }
}

// Two contexts that share a list draw its tree at the same time, each culling by its own
// modelview: a walk with half the grid beyond the right plane is held at its first submit while
// the other context draws the whole tree in view; the held walk then goes on testing by its own
// view and sends what it would have sent alone.
TEST_F(LargeVolumeTrees, TwoContextsDrawingOneTreeCullEachByItsOwnView)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglShareLists(app().context, second));
    compileTriangles(1, quadPairs(275001));
    // The words each view sends when drawn alone, and the kernel context this one submits to.
    const uint64_t allWords = jumpedWords([] { glCallList(1); });
    const uint32_t here = simKernelSubmits().back().handle;
    glTranslatef(1.0f, 0, 0);
    const uint64_t halfWords = jumpedWords([] { glCallList(1); });
    ASSERT_LT(halfWords, allWords * 3 / 4);
    glLoadIdentity();
    finish();
    simClearKernelLogs();

    // The other context's half-culled walk has begun when this one draws the whole tree.
    EXPECT_TRUE(runHeldAtFirstSubmit(
        second,
        [] {
            glTranslatef(1.0f, 0, 0);
            finish();
        },
        [] { glCallList(1); },
        [] {
            glCallList(1);
            finish();
        }));

    std::map<uint32_t, uint64_t> jumped;
    for (const KernelSubmit& s : simKernelSubmits())
        for (const Packet& p : packetsOf(s.words))
            if (p.header == 1329 && !p.values.empty())
                jumped[s.handle] += p.values[0];
    ASSERT_EQ(jumped.size(), 2u);
    for (const auto& [handle, words] : jumped)
        EXPECT_EQ(words, handle == here ? allWords : halfWords) << handle;
}

}  // namespace
