// Opening and closing display lists, and calling them, as an application sees it: the table the
// client library dispatches through, the errors of glNewList, glEndList and glCallLists, and
// lists that replace one another.
#include <functional>

#include "client/client.h"
#include "kit/kit.h"
#include "os/failures.h"

namespace {

class ListCompile : public EveryBoard {};

TEST_P(ListCompile, NewListSwitchesToTheCompileTableAndEndListBack)
{
    const ClientProcTable* immediate = simClientTable();
    const unsigned switches = simClientTableSwitches();
    glNewList(1, GL_COMPILE);
    EXPECT_NE(simClientTable(), immediate);
    EXPECT_EQ(simClientTableSwitches(), switches + 1);
    glEndList();
    EXPECT_EQ(simClientTable(), immediate);
    EXPECT_EQ(simClientTableSwitches(), switches + 2);
    EXPECT_EQ(glIsList(1), GL_TRUE);
    glCallList(1);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_P(ListCompile, AContextMadeCurrentWithAListOpenKeepsCompiling)
{
    glNewList(1, GL_COMPILE_AND_EXECUTE);
    const ClientProcTable* compiling = simClientTable();
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_EQ(simClientTable(), compiling);
    glEndList();
    EXPECT_NE(simClientTable(), compiling);
}

INSTANTIATE_TEST_SUITE_P(Boards, ListCompile, everyBoard(), boardTestName);

class ListCalls : public GLTest {};

// The open list is tested first, then the name, then the mode; a refused call opens nothing.
TEST_F(ListCalls, NewListChecksTheOpenListTheNameAndTheModeInThatOrder)
{
    const ClientProcTable* immediate = simClientTable();
    glNewList(0, GL_COMPILE);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glNewList(1, 0x1302);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    EXPECT_EQ(simClientTable(), immediate);
    glEndList();
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);

    glNewList(1, GL_COMPILE);
    glNewList(0, 0x1302);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    glEndList();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glEndList();
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    EXPECT_EQ(glIsList(1), GL_TRUE);
}

TEST_F(ListCalls, InsideBeginEndNewListAndEndListDoNothing)
{
    const ClientProcTable* immediate = simClientTable();
    glBegin(GL_POINTS);
    glNewList(1, GL_COMPILE);
    glEnd();
    EXPECT_EQ(simClientTable(), immediate);
    EXPECT_EQ(glIsList(1), GL_FALSE);
    // Only a list that also executes enters glBegin/glEnd while it is compiled.
    glNewList(1, GL_COMPILE_AND_EXECUTE);
    glBegin(GL_POINTS);
    glEndList();
    glEnd();
    EXPECT_NE(simClientTable(), immediate);
    glEndList();
    EXPECT_EQ(simClientTable(), immediate);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(ListCalls, CallListsChecksItsCountAndTypeOnlyForNamesToRun)
{
    const GLubyte names[] = {1, 2, 3};
    glCallLists(-1, GL_UNSIGNED_BYTE, names);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glCallLists(0, 0x1234, names);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    glCallLists(3, 0x1234, names);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    // Names without a list are skipped without an error, in every element type.
    for (GLenum type : {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_INT,
                        GL_UNSIGNED_INT, GL_FLOAT, GL_2_BYTES, GL_3_BYTES, GL_4_BYTES}) {
        const GLuint words[3] = {};
        glCallLists(3, type, words);
        EXPECT_EQ(glGetError(), GL_NO_ERROR) << type;
    }
    glCallList(77);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Compiling a name again replaces its list; the lists stay callable throughout.
TEST_F(ListCalls, EndListReplacesTheListOfItsName)
{
    for (int round = 0; round < 3; ++round) {
        glNewList(9, round == 1 ? GL_COMPILE_AND_EXECUTE : GL_COMPILE);
        glEndList();
        glCallList(9);
    }
    glDeleteLists(9, 1);
    glCallList(9);
    EXPECT_EQ(glIsList(9), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A context deleted with a list open takes the list with it: the leak check of the kit's stop()
// would find its blocks otherwise.
TEST_F(ListCalls, AContextDeletedWithAListOpenFreesIt)
{
    const HGLRC other = createContext();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, other));
    glNewList(3, GL_COMPILE);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_TRUE(wglDeleteContext(other));
    EXPECT_EQ(glIsList(3), GL_FALSE);
}

// A record whose size, made from the caller's counts, passes what a list can hold gives
// GL_OUT_OF_MEMORY at once and leaves no record; the list goes on taking what fits.
TEST_F(ListCalls, ARecordTooLargeForAListGivesOutOfMemoryAndIsLeftOut)
{
    const GLfloat floats[2] = {1, 2};
    const GLuint words[2] = {1, 2};
    const GLushort shorts[2] = {1, 2};
    const GLfloat pixels[4] = {};
    const GLubyte bits[4] = {};
    struct Case {
        const char* call;
        std::function<void()> compile;
    };
    // Each size passes 2^32 bytes by a few bytes at most, or lands on it exactly.
    const Case cases[] = {
        {"glPixelMapfv", [&] { glPixelMapfv(GL_PIXEL_MAP_I_TO_I, 0x40000000, floats); }},
        {"glPixelMapuiv", [&] { glPixelMapuiv(GL_PIXEL_MAP_I_TO_I, 0x3FFFFFFE, words); }},
        {"glPixelMapusv", [&] { glPixelMapusv(GL_PIXEL_MAP_I_TO_I, 0x7FFFFFFC, shorts); }},
        {"glDrawPixels", [&] { glDrawPixels(65536, 65536, GL_RGBA, GL_FLOAT, pixels); }},
        {"glDrawPixels of bytes",
         [&] { glDrawPixels(65536, 16384, GL_RGBA, GL_UNSIGNED_BYTE, pixels); }},
        {"glBitmap", [&] { glBitmap(65536, 524288, 0, 0, 0, 0, bits); }},
        // One array of 3-byte colours: 2^32 - 1 bytes, a word short of 2^32 once rounded.
        {"glDrawArrays",
         [&] {
             glColorPointer(3, GL_UNSIGNED_BYTE, 0, bits);
             glEnableClientState(GL_COLOR_ARRAY);
             glDrawArrays(GL_POINTS, 0, 1431655765);
             glDisableClientState(GL_COLOR_ARRAY);
         }},
    };
    GLuint name = 1;
    for (const Case& c : cases) {
        glNewList(name, GL_COMPILE);
        c.compile();
        EXPECT_EQ(glGetError(), GL_OUT_OF_MEMORY) << c.call;
        glPixelMapuiv(GL_PIXEL_MAP_I_TO_I, 2, words);
        glEndList();
        EXPECT_EQ(glGetError(), GL_NO_ERROR) << c.call;
        glPixelMapuiv(GL_PIXEL_MAP_I_TO_I, 1, words);
        glCallList(name);
        EXPECT_EQ(glGetError(), GL_NO_ERROR) << c.call;
        GLint size = 0;
        glGetIntegerv(GL_PIXEL_MAP_I_TO_I_SIZE, &size);
        EXPECT_EQ(size, 2) << c.call;
        ++name;
    }
}

// A list that cannot grow behind a vertex is closed with what it holds, GL_OUT_OF_MEMORY, and
// the immediate table back; the vertex recorders do not touch it after that.
TEST_F(ListCalls, AListThatCannotGrowBehindAVertexIsClosedOnce)
{
    const GLfloat f[3] = {1, 2, 3};
    const GLdouble d[3] = {1, 2, 3};
    const GLint i[3] = {1, 2, 3};
    const GLshort s[3] = {1, 2, 3};
    struct Case {
        const char* call;
        std::function<void()> vertex;
    };
    const Case cases[] = {
        {"glVertex2f", [] { glVertex2f(1, 2); }}, {"glVertex3f", [] { glVertex3f(1, 2, 3); }},
        {"glVertex2d", [] { glVertex2d(1, 2); }}, {"glVertex3d", [] { glVertex3d(1, 2, 3); }},
        {"glVertex2i", [] { glVertex2i(1, 2); }}, {"glVertex3s", [] { glVertex3s(1, 2, 3); }},
        {"glVertex2fv", [&] { glVertex2fv(f); }}, {"glVertex3dv", [&] { glVertex3dv(d); }},
        {"glVertex3iv", [&] { glVertex3iv(i); }}, {"glVertex2sv", [&] { glVertex2sv(s); }},
    };
    const ClientProcTable* immediate = simClientTable();
    GLuint name = 1;
    for (const Case& c : cases) {
        glNewList(name, GL_COMPILE);
        glBegin(GL_POINTS);
        simFailAlways(SimService::GlobalReAlloc);
        // Far more vertices than the first block holds.
        int given = 0;
        while (simClientTable() != immediate && given < 10000) {
            c.vertex();
            ++given;
        }
        simClearFailures();
        EXPECT_EQ(simClientTable(), immediate) << c.call;
        EXPECT_EQ(glGetError(), GL_OUT_OF_MEMORY) << c.call;
        glEndList();
        EXPECT_EQ(glGetError(), GL_INVALID_OPERATION) << c.call;
        EXPECT_EQ(glIsList(name), GL_TRUE) << c.call;
        // The list holds its glBegin and the vertices that fitted.
        glCallList(name);
        glEnd();
        EXPECT_EQ(glGetError(), GL_NO_ERROR) << c.call;
        ++name;
    }
}

}  // namespace
