// Compiled vertex-array commands on a board with the geometry coprocessor: what a list records
// for them and the words its call sends.
#include <algorithm>
#include <bit>

#include "coproc/orbex_words.h"
#include "kit/kit.h"
#include "os/failures.h"

namespace {

using orbex_test::bits;
using orbex_test::stream;
using orbex_test::Words;
using DrawArrays = void(STDCALL*)(GLenum, GLint, GLsizei);
using ArrayElement = void(STDCALL*)(GLint);

class OrbexArrayLists : public GLTest {
protected:
    AppSetup setup() const override
    {
        AppSetup s;
        s.board = "K3+orbex";
        return s;
    }
    void SetUp() override
    {
        GLTest::SetUp();
        drawArrays = reinterpret_cast<DrawArrays>(wglGetProcAddress("glDrawArraysEXT"));
        arrayElement = reinterpret_cast<ArrayElement>(wglGetProcAddress("glArrayElementEXT"));
        ASSERT_NE(drawArrays, nullptr);
        ASSERT_NE(arrayElement, nullptr);
    }
    static void clear()
    {
        finish();
        simClearKernelLogs();
    }
    static Words inside()
    {
        const Words w = stream();
        auto begin = std::find(w.begin(), w.end(), 690u);
        if (begin >= w.end() - 1)
            return {};
        return Words(begin + 2, std::find(begin + 2, w.end(), 691u));
    }
    DrawArrays drawArrays = nullptr;
    ArrayElement arrayElement = nullptr;
};

TEST_F(OrbexArrayLists, ALargeDrawReplaysAsOneNestedRun)
{
    std::vector<GLfloat> v(3 * 1000, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v.data());
    glNewList(1, GL_COMPILE);
    drawArrays(GL_TRIANGLES, 0, 1000);
    glEndList();
    clear();
    glCallList(1);
    const Words w = stream();
    auto jump = std::find(w.begin(), w.end(), 1328u);
    ASSERT_LT(jump + 6, w.end() + 1);
    EXPECT_NE(jump[1], 0u);
    EXPECT_EQ(Words(jump + 2, jump + 6), (Words{1329, 4004, 253, 0}));
    EXPECT_EQ(std::count(w.begin(), w.end(), 0x58008300u), 0);
}

// A small draw is kept as packet words that the call copies into the command buffer.
TEST_F(OrbexArrayLists, ASmallDrawCopiesItsPacketStream)
{
    const GLfloat v[6] = {1, 2, 3, 4, 5, 6};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glNewList(1, GL_COMPILE);
    drawArrays(GL_LINES, 0, 2);
    glEndList();
    clear();
    glCallList(1);
    const Words w = stream();
    auto begin = std::find(w.begin(), w.end(), 690u);
    ASSERT_LT(begin + 14, w.end() + 1);
    EXPECT_EQ(Words(begin, begin + 14),
              (Words{690, 0x20016103, 0x58008300, bits(3), bits(2), bits(1), 0x58008300, bits(6),
                     bits(5), bits(4), 691, 0, 1332, 0}));
}

// An edge-flag array keeps copies of the elements; the call sends them through the element
// calls, whatever the arrays hold by then.
TEST_F(OrbexArrayLists, EdgeFlagsKeepCopiesOfTheElements)
{
    GLfloat v[6] = {1, 2, 3, 4, 5, 6};
    GLboolean e[2] = {0, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glEdgeFlagPointer(0, e);
    glNewList(1, GL_COMPILE);
    drawArrays(GL_LINES, 0, 2);
    glEndList();
    v[0] = 9;
    e[0] = 1;
    clear();
    glCallList(1);
    EXPECT_EQ(inside(), (Words{692, 0, 0x58008300, bits(3), bits(2), bits(1), 692, 1, 0x58008300,
                               bits(6), bits(5), bits(4)}));
}

TEST_F(OrbexArrayLists, ACompiledElementSendsItsCopiedAttributes)
{
    GLfloat v[6] = {1, 2, 3, 4, 5, 6};
    GLubyte c[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, c);
    glNewList(1, GL_COMPILE);
    arrayElement(1);
    glEndList();
    c[4] = 0;
    clear();
    glCallList(1);
    const Words w = stream();
    auto colour = std::find(w.begin(), w.end(), 788u);
    ASSERT_LT(colour + 6, w.end() + 1);
    EXPECT_EQ(Words(colour, colour + 6),
              (Words{788, 0x08070605, 0x58008300, bits(6), bits(5), bits(4)}));
}

// Element data beyond what a list can hold is refused at compile time with nothing recorded.
TEST_F(OrbexArrayLists, AnOverlongDrawIsOutOfMemoryAndRecordsNothing)
{
    const GLdouble v[4] = {1, 2, 3, 4};
    const GLfloat c[4] = {1, 1, 1, 1};
    const GLboolean e[1] = {1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_EDGE_FLAG_ARRAY);
    glVertexPointer(4, GL_DOUBLE, 0, v);
    glColorPointer(4, GL_FLOAT, 0, c);
    glEdgeFlagPointer(0, e);
    glNewList(1, GL_COMPILE);
    drawArrays(GL_POINTS, 0, 0x10000000);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
    glEndList();
    clear();
    glCallList(1);
    {
        const Words sent = stream();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 690u), 0);
    }
}

// A compiled draw whose board-memory block cannot be had keeps copies of the elements instead,
// and its call sends the same vertices through the element calls: no block, so no closing 1332.
// The draw's first allocation is the block's record, its second the block's memory.
class BlockWithoutMemory : public OrbexArrayLists, public testing::WithParamInterface<unsigned> {};

TEST_P(BlockWithoutMemory, DrawKeepsCopies)
{
    const GLfloat v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v);
    glNewList(1, GL_COMPILE);
    simFailCall(SimService::Allocation, GetParam());
    drawArrays(GL_TRIANGLES, 0, 3);
    simClearFailures();
    glEndList();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
    clear();
    glCallList(1);
    const Words w = stream();
    auto begin = std::find(w.begin(), w.end(), 690u);
    ASSERT_LT(begin + 16, w.end() + 1);
    EXPECT_EQ(Words(begin, begin + 16),
              (Words{690, 0x50016103, 0x58008300, bits(3), bits(2), bits(1), 0x58008300, bits(6),
                     bits(5), bits(4), 0x58008300, bits(9), bits(8), bits(7), 691, 0}));
    EXPECT_EQ(std::count(w.begin(), w.end(), 1332u), 0);
}

INSTANTIATE_TEST_SUITE_P(Allocations, BlockWithoutMemory, testing::Values(1u, 2u),
                         [](const testing::TestParamInfo<unsigned>& i) {
                             return i.param == 1 ? std::string("Record") : std::string("Memory");
                         });

}  // namespace
