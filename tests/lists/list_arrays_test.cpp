// Compiled array commands: a list keeps the elements that glArrayElement, glDrawArrays and
// glDrawElements read, so that it draws what the direct calls drew after the client's arrays
// changed; a draw of them is never governed by the list box, which their vertices did not grow,
// and the box a long glDrawArrays keeps of its own vertices changes none of its words.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "kit/kit.h"

namespace {

class ListArrays : public EveryBoard {};

// Draws the scene directly, then from a list compiled of it after the arrays changed; both must
// reach the board alike, and something must. The scene is drawn twice directly first, so that
// the registers a primitive does not write hold the same before both.
void expectListDrawsTheSame(const std::function<void()>& scene, const std::function<void()>& spoil)
{
    scene();
    takeDrawn();
    scene();
    const std::vector<DrawnCommand> direct = takeDrawn();
    EXPECT_FALSE(direct.empty());
    glNewList(1, GL_COMPILE);
    scene();
    glEndList();
    spoil();
    EXPECT_TRUE(takeDrawn().empty()) << "GL_COMPILE draws nothing";
    glCallList(1);
    EXPECT_EQ(takeDrawn(), direct);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteLists(1, 1);
}

TEST_P(ListArrays, ElementsDrawTheSameAfterTheClientArraysChange)
{
    GLfloat vertices[4][3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.6f, 0}, {0.2f, 0.1f, 0}};
    GLubyte colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    const GLubyte indices[] = {2, 0, 2, 1, 3, 0};
    const auto spoil = [&] {
        for (auto& v : vertices)
            v[0] = 5;
        colours[2][2] = 7;
        glDisableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_SHORT, 0, indices);
    };
    const auto restore = [&] {
        const GLfloat fresh[4][3] = {
            {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.6f, 0}, {0.2f, 0.1f, 0}};
        memcpy(vertices, fresh, sizeof fresh);
        colours[2][2] = 255;
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, vertices);
    };
    // Indices {2, 0, 2}: three vertices, the first and last the same element.
    expectListDrawsTheSame([&] { glDrawElements(GL_LINE_STRIP, 3, GL_UNSIGNED_BYTE, indices); },
                           spoil);
    restore();
    expectListDrawsTheSame([&] { glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices); },
                           spoil);
    restore();
    expectListDrawsTheSame([&] { glDrawArrays(GL_TRIANGLE_FAN, 0, 4); }, spoil);
    restore();
    expectListDrawsTheSame(
        [&] {
            glBegin(GL_TRIANGLES);
            glArrayElement(0);
            glArrayElement(3);
            glArrayElement(2);
            glEnd();
        },
        spoil);
}

// Arrays set by glInterleavedArrays are kept as one block of the format's elements, which the
// list draws after the client's block and pointers changed; a pointer call after
// glInterleavedArrays makes the list keep the arrays one by one, as the direct draw reads them.
TEST_P(ListArrays, InterleavedArraysDrawTheSameAfterTheBlockAndThePointersChange)
{
    // Four GL_C3F_V3F elements, each followed by one float the stride skips.
    GLfloat block[4][7] = {
        {1, 0, 0, -0.5f, -0.5f, 0, 9},
        {0, 1, 0, 0.5f, -0.5f, 0, 9},
        {0, 0, 1, 0.5f, 0.5f, 0, 9},
        {1, 1, 0, -0.5f, 0.5f, 0, 9},
    };
    const GLfloat fresh[4][7] = {
        {1, 0, 0, -0.5f, -0.5f, 0, 9},
        {0, 1, 0, 0.5f, -0.5f, 0, 9},
        {0, 0, 1, 0.5f, 0.5f, 0, 9},
        {1, 1, 0, -0.5f, 0.5f, 0, 9},
    };
    GLfloat colours[4][3] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}};
    const GLfloat other[2][2] = {{0, 0}, {0.1f, 0.1f}};
    const GLubyte indices[] = {3, 1, 0, 2, 3, 1};
    const auto spoil = [&] {
        for (auto& e : block) {
            e[0] = 0.25f;
            e[3] = 0;
        }
        colours[0][0] = 0.75f;
        glInterleavedArrays(GL_V2F, 0, other);
    };
    const auto restore = [&] {
        memcpy(block, fresh, sizeof fresh);
        colours[0][0] = 0;
    };
    const auto interleave = [&] { glInterleavedArrays(GL_C3F_V3F, 7 * sizeof(GLfloat), block); };
    expectListDrawsTheSame(
        [&] {
            interleave();
            glDrawArrays(GL_TRIANGLE_FAN, 1, 3);
        },
        spoil);
    restore();
    expectListDrawsTheSame(
        [&] {
            interleave();
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices);
        },
        spoil);
    restore();
    expectListDrawsTheSame(
        [&] {
            interleave();
            glColorPointer(3, GL_FLOAT, 0, colours);
            glDrawArrays(GL_QUADS, 0, 4);
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, indices);
        },
        spoil);
}

// A list that runs while another is compiled in GL_COMPILE_AND_EXECUTE sets the texture
// coordinates of its array element without recording them into the other list: once the first
// list is emptied, running the second one leaves the coordinates alone.
TEST_P(ListArrays, ArrayElementsSetTextureCoordinatesWithoutRecordingThem)
{
    const GLfloat v[1][2] = {{0, 0}};
    const GLfloat tc[1][2] = {{0.25f, 0.75f}};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, v);
    glTexCoordPointer(2, GL_FLOAT, 0, tc);
    glNewList(1, GL_COMPILE);
    glArrayElement(0);
    glEndList();
    glNewList(2, GL_COMPILE_AND_EXECUTE);
    glCallList(1);
    glEndList();
    std::array<GLfloat, 4> now{};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, now.data());
    EXPECT_EQ(now, (std::array<GLfloat, 4>{0.25f, 0.75f, 0, 1}));
    glNewList(1, GL_COMPILE);
    glEndList();
    glTexCoord2f(0.5f, 0.125f);
    glCallList(2);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, now.data());
    EXPECT_EQ(now, (std::array<GLfloat, 4>{0.5f, 0.125f, 0, 1}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(ListArrays, AFortyVertexDrawFillsOneBatchAndGoesOn)
{
    std::vector<GLfloat> v;
    for (int i = 0; i < 40; ++i) {
        v.push_back(-0.9f + 0.045f * float(i));
        v.push_back(i % 2 == 0 ? -0.5f : 0.5f);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, v.data());
    expectListDrawsTheSame([] { glDrawArrays(GL_TRIANGLE_STRIP, 0, 40); },
                           [&] { std::fill(v.begin(), v.end(), 0.0f); });
}

TEST_P(ListArrays, AnArrayDrawBehindABoxInsideTheViewIsStillClipped)
{
    // The box of the list holds only the small triangles (more vertices than a box needs), wholly
    // inside; the array's triangle reaches out of the view and must be clipped as the direct
    // call clips it.
    const GLfloat big[3][2] = {{-3, -0.5f}, {3, -0.5f}, {0, 2.5f}};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, big);
    expectListDrawsTheSame(
        [] {
            glBegin(GL_TRIANGLES);
            for (int i = 0; i < 50; ++i) {
                glVertex2f(-0.1f, -0.1f);
                glVertex2f(0.1f, -0.1f);
                glVertex2f(0, 0.1f);
            }
            glEnd();
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, std::array<GLuint, 3>{0, 1, 2}.data());
        },
        [] {});
}

// A strip long enough to keep its own box, wholly inside the view, reaching out of it, and under
// a perspective projection, each smooth and lit: the list draws what the direct calls drew.
TEST_P(ListArrays, ALongDrawWithItsOwnBoxDrawsTheSameInsideAndAcrossTheView)
{
    struct Case {
        const char* what;
        float reach;  // the strip's half width in x
        bool perspective;
    };
    const Case cases[] = {{"inside", 0.9f, false},
                          {"across the right and left planes", 1.3f, false},
                          {"inside, under a perspective projection", 0.9f, true}};
    constexpr int vertices = 300;
    constexpr int columns = vertices / 2;  // each pair of vertices shares its x
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GLfloat> v, n;
        for (int i = 0; i < vertices; ++i) {
            const int column = i / 2;
            v.insert(v.end(),
                     {-c.reach + 2 * c.reach * float(column) / float(columns),
                      i % 2 == 0 ? -0.4f : 0.4f, c.perspective ? -2.0f : 0.1f * float(i % 3)});
            n.insert(n.end(), {0.0f, 0.6f, 0.8f});
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (c.perspective)
            glFrustum(-1, 1, -1, 1, 1, 10);
        glMatrixMode(GL_MODELVIEW);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, v.data());
        glNormalPointer(GL_FLOAT, 0, n.data());
        const std::vector<GLfloat> original = v;
        for (bool lit : {false, true}) {
            std::copy(original.begin(), original.end(), v.begin());
            if (lit) {
                glEnable(GL_LIGHTING);
                glEnable(GL_LIGHT0);
            }
            expectListDrawsTheSame([] { glDrawArrays(GL_TRIANGLE_STRIP, 0, vertices); },
                                   [&] { std::fill(v.begin(), v.end(), 0.0f); });
            glDisable(GL_LIGHTING);
        }
    }
}

TEST_P(ListArrays, CompileAndExecuteDrawsOnceWhileCompilingAndAgainWhenCalled)
{
    const GLfloat v[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const GLushort indices[] = {0, 1, 2, 2, 3, 0};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, v);
    const auto scene = [&] {
        glDrawArrays(GL_QUADS, 0, 4);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
        glBegin(GL_LINES);
        glArrayElement(0);
        glArrayElement(2);
        glEnd();
    };
    scene();
    takeDrawn();
    scene();
    const std::vector<DrawnCommand> direct = takeDrawn();
    ASSERT_FALSE(direct.empty());
    glNewList(1, GL_COMPILE_AND_EXECUTE);
    scene();
    glEndList();
    EXPECT_EQ(takeDrawn(), direct);
    glCallList(1);
    EXPECT_EQ(takeDrawn(), direct);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(ListArrays, BadDrawsAreRecordedAsErrorsThatEachCallRaises)
{
    if (GetParam().find("orbex") != std::string::npos)
        GTEST_SKIP() << "the coprocessor's compiled array draws raise their errors at once";
    const GLubyte indices[] = {0};
    const std::function<void()> bad[] = {
        [] { glDrawArrays(GL_POLYGON + 1, 0, 3); },
        [] { glDrawArrays(GL_POINTS, 0, -1); },
        [&] { glDrawElements(GL_POLYGON + 1, 1, GL_UNSIGNED_BYTE, indices); },
        [&] { glDrawElements(GL_POINTS, -1, GL_UNSIGNED_BYTE, indices); },
        [&] { glDrawElements(GL_POINTS, 1, GL_BYTE, indices); },
    };
    const GLenum expected[] = {GL_INVALID_ENUM, GL_INVALID_VALUE, GL_INVALID_ENUM, GL_INVALID_VALUE,
                               GL_INVALID_ENUM};
    for (size_t i = 0; i < std::size(bad); ++i) {
        glNewList(1, GL_COMPILE);
        bad[i]();
        glEndList();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << i;
        for (int call = 0; call < 2; ++call) {
            glCallList(1);
            EXPECT_EQ(glGetError(), expected[i]) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, ListArrays, everyBoard(), boardTestName);

}  // namespace
