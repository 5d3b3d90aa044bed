// Very large coprocessor lists: the bounding-volume trees they get at glEndList and what drawing
// them sends, the box test that skips a list outside the view, the occlusion test of tree nodes,
// and the thinned copy of line strips, all as the coprocessor's command stream shows them.
#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "lists/volume_stream.h"

namespace {

using namespace volume_stream;

class VolumeTrees : public LargeListTest {};

// The lower end of the window of triangle vertices in which a list gets a tree.
TEST_F(VolumeTrees, ATriangleListGetsATreeAbove275000Vertices)
{
    expectTreeOrRecords(274998, false);
    expectTreeOrRecords(275001, true);
}

// ---- The box test -------------------------------------------------------------------------------

struct Box {
    Point low, high;
};

// n vertices of separate triangles spread over the box, with the last attributes given; first a
// material for the face named, when one is.
void compileBoxList(GLuint name, const Box& box, int n, bool endFirst, bool leaveOpen,
                    GLenum materialFace = 0)
{
    glNewList(name, GL_COMPILE);
    if (materialFace != 0) {
        const GLfloat red[4] = {1, 0, 0, 1};
        glMaterialfv(materialFace, GL_DIFFUSE, red);
    }
    if (endFirst)
        glEnd();
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < n; ++i) {
        const float f = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
        const bool corner = i % 2 == 0;
        glVertex3f(box.low[0] + (box.high[0] - box.low[0]) * f, corner ? box.low[1] : box.high[1],
                   corner ? box.high[2] : box.low[2]);
    }
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glNormal3f(0, 1, 0);
    glTexCoord2f(0.5f, 0.25f);
    glEdgeFlag(GL_FALSE);
    if (!leaveOpen)
        glEnd();
    glEndList();
}

class ListBoxTest : public MachineTest {
protected:
    void SetUp() override { start({.board = board}); }
};

// Each case as the stream shows it: a skipped list sends no vertex, and still leaves the
// attributes it sets, the edge flag among them, as running it would.
TEST_F(ListBoxTest, AListWhollyOutsideTheViewIsSkipped)
{
    struct Row {
        const char* what;
        Box box;
        int vertices;
        bool endFirst, leaveOpen;
        bool skipped;
        GLenum materialFace = 0;
    };
    const std::vector<Row> rows = {
        {"inside", {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, 120, false, false, false},
        {"one corner inside", {{0.5f, 0.5f, 0.5f}, {3, 3, 3}}, 120, false, false, false},
        {"beyond the far plane on both sides",
         {{-3, -0.5f, 2}, {3, 0.5f, 3}},
         120,
         false,
         false,
         true},
        {"beyond the left and the right plane",
         {{-3, -0.5f, -0.5f}, {3, 0.5f, 0.5f}},
         120,
         false,
         false,
         false},
        {"outside with 100 vertices", {{2, 2, 2}, {3, 3, 3}}, 100, false, false, true},
        {"outside with 99 vertices", {{2, 2, 2}, {3, 3, 3}}, 99, false, false, false},
        {"outside, a glEnd before its glBegin", {{2, 2, 2}, {3, 3, 3}}, 120, true, false, false},
        {"outside, left open", {{2, 2, 2}, {3, 3, 3}}, 120, false, true, false},
        // A list with materials is always run; a material of a face that is none of the three
        // records no words, and is still a material.
        {"outside, a material", {{2, 2, 2}, {3, 3, 3}}, 120, false, false, false, GL_FRONT},
        {"outside, a material of no face",
         {{2, 2, 2}, {3, 3, 3}},
         120,
         false,
         false,
         false,
         GL_FRONT_LEFT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        compileBoxList(1, row.box, row.vertices, row.endFirst, row.leaveOpen, row.materialFace);
        glColor4f(1, 1, 1, 1);
        glNormal3f(0, 0, 1);
        glTexCoord2f(0, 0);
        glEdgeFlag(GL_TRUE);
        const std::vector<Packet> stream = streamOf([&] {
            if (row.endFirst)
                glBegin(GL_TRIANGLES);
            glCallList(1);
            if (row.leaveOpen || row.endFirst)
                glEnd();
        });
        EXPECT_EQ(countHeaders(stream, 0x58008300),
                  row.skipped ? 0u : static_cast<size_t>(row.vertices));
        if (row.skipped) {
            // The attributes the skipped list sets reach the coprocessor all the same.
            GLfloat colour[4], normal[3], tex[4];
            GLboolean edge = GL_TRUE;
            glGetFloatv(GL_CURRENT_COLOR, colour);
            glGetFloatv(GL_CURRENT_NORMAL, normal);
            glGetFloatv(GL_CURRENT_TEXTURE_COORDS, tex);
            glGetBooleanv(GL_EDGE_FLAG, &edge);
            EXPECT_FLOAT_EQ(colour[1], 0.5f);
            EXPECT_FLOAT_EQ(normal[1], 1.0f);
            EXPECT_FLOAT_EQ(tex[0], 0.5f);
            EXPECT_FLOAT_EQ(tex[1], 0.25f);
            EXPECT_EQ(edge, GL_FALSE);
        }
        glDeleteLists(1, 1);
    }
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// With "OpenGL.ShowBBoxes" every execution of a tested list first draws its box: two loops of
// four corners and four lines between them.
class ListBoxShown : public MachineTest {};

TEST_F(ListBoxShown, TheBoxIsDrawnBeforeTheList)
{
    start({.board = board, .options = {{"OpenGL.ShowBBoxes", 1}}});
    compileBoxList(1, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, 120, false, false);
    const std::vector<Primitive> p = primitivesOf(streamOf([] { glCallList(1); }));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].vertices.size(), 4u);
    EXPECT_EQ(p[1].vertices.size(), 4u);
    EXPECT_EQ(p[2].vertices.size(), 8u);
    EXPECT_EQ(p[3].vertices.size(), 120u);
}

// ---- Line strips -----------------------------------------------------------------------------

// A strip of six collinear vertices, one with a right angle at its third vertex, and a zigzag
// that nothing can thin, which makes the list large enough to be tested.
std::vector<std::vector<Point>> thinningStrips()
{
    std::vector<Point> straight, corner, zigzag;
    for (int i = 0; i < 6; ++i)
        straight.push_back({static_cast<float>(i), 0, 0});
    corner = {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {2, 3, 0}, {2, 4, 0}};
    for (int i = 0; i < 100; ++i)
        zigzag.push_back({static_cast<float>(i), i % 2 ? 10.0f : 5.0f, 0});
    return {straight, corner, zigzag};
}

class ThinnedCopies : public MachineTest {};

// Far away the thinned copy runs: the straight strip keeps its ends and the vertex before its
// last, the corner keeps its corner; near by the list runs its own records.
TEST_F(ThinnedCopies, ADistantListDrawsItsThinnedCopy)
{
    start({.board = board});
    compileStrips(1, thinningStrips());
    const auto stripsSent = [] {
        std::vector<std::vector<Point>> out;
        for (const Primitive& p : primitivesOf(streamOf([] { glCallList(1); })))
            out.push_back(p.vertices);
        return out;
    };
    const std::vector<std::vector<Point>> strips = thinningStrips();
    // Twice the size, the tolerance is 0.44 pixels on screen; a ten-thousandth, far below 0.23.
    glScalef(2, 2, 2);
    EXPECT_EQ(stripsSent(), strips);

    glLoadIdentity();
    glScalef(0.0001f, 0.0001f, 0.0001f);
    const std::vector<std::vector<Point>> thinned = stripsSent();
    ASSERT_EQ(thinned.size(), 3u);
    EXPECT_EQ(thinned[0], (std::vector<Point>{{0, 0, 0}, {4, 0, 0}, {5, 0, 0}}));
    EXPECT_EQ(thinned[1], (std::vector<Point>{{0, 2, 0}, {2, 2, 0}, {2, 3, 0}, {2, 4, 0}}));
    EXPECT_EQ(thinned[2], strips[2]);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A list that nothing can thin keeps its head: the copy behind its end never runs.
TEST_F(ThinnedCopies, NothingToThinLeavesTheListAsItIs)
{
    start({.board = board});
    std::vector<std::vector<Point>> strips = thinningStrips();
    strips.erase(strips.begin(), strips.begin() + 2);
    compileStrips(1, strips);
    glScalef(0.0001f, 0.0001f, 0.0001f);
    const std::vector<Primitive> p = primitivesOf(streamOf([] { glCallList(1); }));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].vertices, strips[0]);
}

// A stray vertex before the first glBegin gives the copy up, and the list runs its own records,
// every vertex of the straight strip included. (A stray End would keep the list from being
// measured at all: such a list always runs its own records.)
TEST_F(ThinnedCopies, AVertexOutsideABeginGivesUpTheCopy)
{
    start({.board = board});
    const std::vector<std::vector<Point>> strips = thinningStrips();
    glNewList(1, GL_COMPILE);
    glVertex3f(0, 0, 0);
    for (const std::vector<Point>& strip : strips) {
        glBegin(GL_LINE_STRIP);
        for (const Point& v : strip)
            glVertex3f(v[0], v[1], v[2]);
        glEnd();
    }
    glEndList();
    glScalef(0.0001f, 0.0001f, 0.0001f);
    std::vector<std::vector<Point>> sent;
    for (const Primitive& p : primitivesOf(streamOf([] { glCallList(1); })))
        sent.push_back(p.vertices);
    EXPECT_EQ(sent, strips);
}

// Under "OpenGL.ShowBBoxes" the copy is drawn red and leaves the colour white.
TEST_F(ThinnedCopies, ShownBoxesColourTheCopy)
{
    start({.board = board, .options = {{"OpenGL.ShowBBoxes", 1}}});
    compileStrips(1, thinningStrips());
    glScalef(0.0001f, 0.0001f, 0.0001f);
    const std::vector<Packet> stream = streamOf([] { glCallList(1); });
    std::vector<std::vector<uint32_t>> colours;
    for (const Packet& p : stream)
        if (p.header == 0x708300)
            colours.push_back(p.values);
    const uint32_t one = std::bit_cast<uint32_t>(1.0f);
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours[colours.size() - 2], (std::vector<uint32_t>{0, 0, one}));  // b, g, r
    EXPECT_EQ(colours.back(), (std::vector<uint32_t>{one, one, one}));
}

}  // namespace
