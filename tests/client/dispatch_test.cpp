// The client library's dispatch: every GL call of the application goes through the slot of the
// table installed for its thread, with its arguments and result unchanged, and only within the
// table's entry count.
#include <array>

#include "kit/kit.h"
#include "os/threads.h"

namespace {

struct BitmapCall {
    GLsizei width, height;
    GLfloat xorig, yorig, xmove, ymove;
    const GLubyte* bitmap;
};
BitmapCall bitmapCall;
std::array<GLdouble, 4> colorCall;
const GLdouble* rectCall[2];
GLenum stringAsked;
int bindTextureCalls;
int viewportCalls;
const GLubyte answer[] = "answer";

void STDCALL recordBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig,
                          GLfloat xmove, GLfloat ymove, const GLubyte* bitmap)
{
    bitmapCall = {width, height, xorig, yorig, xmove, ymove, bitmap};
}
void STDCALL recordColor4d(GLdouble r, GLdouble g, GLdouble b, GLdouble a)
{
    colorCall = {r, g, b, a};
}
void STDCALL recordRectdv(const GLdouble* v1, const GLdouble* v2)
{
    rectCall[0] = v1;
    rectCall[1] = v2;
}
const GLubyte* STDCALL recordGetString(GLenum name)
{
    stringAsked = name;
    return answer;
}
void STDCALL recordBindTexture(GLenum, GLuint) { ++bindTextureCalls; }
void STDCALL recordViewport(GLint, GLint, GLsizei, GLsizei) { ++viewportCalls; }

// The driver's table with recorders in a few slots.
ClientProcTable recordingTable(GLuint entryCount)
{
    bindTextureCalls = viewportCalls = 0;
    ClientProcTable table = *simClientTable();
    table.entryCount = entryCount;
    table.entries.glBitmap = &recordBitmap;
    table.entries.glColor4d = &recordColor4d;
    table.entries.glRectdv = &recordRectdv;
    table.entries.glGetString = &recordGetString;
    table.entries.glBindTexture = &recordBindTexture;
    table.entries.glViewport = &recordViewport;
    return table;
}

TEST_F(GLTest, CallsReachTheSlotWithTheirArgumentsAndResult)
{
    ASSERT_NE(simClientTable(), nullptr);
    const ClientProcTable table = recordingTable(336);
    simClientInstallTable(&table);

    const GLubyte bits[4] = {};
    glBitmap(3, 4, 0.5f, -1.5f, 2.25f, 8.0f, bits);
    EXPECT_EQ(bitmapCall.width, 3);
    EXPECT_EQ(bitmapCall.height, 4);
    EXPECT_EQ(bitmapCall.xorig, 0.5f);
    EXPECT_EQ(bitmapCall.yorig, -1.5f);
    EXPECT_EQ(bitmapCall.xmove, 2.25f);
    EXPECT_EQ(bitmapCall.ymove, 8.0f);
    EXPECT_EQ(bitmapCall.bitmap, bits);

    glColor4d(0.1, -0.2, 1e300, 0.4);
    EXPECT_THAT(colorCall, testing::ElementsAre(0.1, -0.2, 1e300, 0.4));

    const GLdouble a[2] = {}, b[2] = {};
    glRectdv(a, b);
    EXPECT_EQ(rectCall[0], a);
    EXPECT_EQ(rectCall[1], b);

    EXPECT_EQ(glGetString(GL_VENDOR), answer);
    EXPECT_EQ(stringAsked, static_cast<GLenum>(GL_VENDOR));

    glBindTexture(GL_TEXTURE_2D, 1);
    EXPECT_EQ(bindTextureCalls, 1);
    simClientInstallTable(nullptr);
}

TEST_F(GLTest, SlotsBeyondTheEntryCountAreNotCalled)
{
    ASSERT_NE(simClientTable(), nullptr);
    const ClientProcTable table = recordingTable(306);
    simClientInstallTable(&table);
    glViewport(0, 0, 1, 1);           // slot 305, the last one of 306
    glBindTexture(GL_TEXTURE_2D, 1);  // slot 307
    EXPECT_EQ(viewportCalls, 1);
    EXPECT_EQ(bindTextureCalls, 0);
    simClientInstallTable(nullptr);
}

// The driver switches the thread's table through the callback, at glNewList and glEndList; from
// then on the calls go through the new table, within its own count.
TEST_F(GLTest, TheCallbackSwitchesTheThreadsTable)
{
    ASSERT_NE(simClientTable(), nullptr);
    const ClientProcTable table = recordingTable(306);
    const unsigned before = simClientTableSwitches();
    simClientCallback()(&table);
    EXPECT_EQ(simClientTable(), &table);
    EXPECT_EQ(simClientEntryCount(), 306u);
    EXPECT_EQ(simClientTableSwitches(), before + 1);
    glViewport(0, 0, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 1);
    EXPECT_EQ(viewportCalls, 1);
    EXPECT_EQ(bindTextureCalls, 0);
    // Another thread keeps its own table.
    simRunOnThread([&] { EXPECT_EQ(simClientTable(), nullptr); });
    simClientInstallTable(nullptr);
}

TEST_F(MachineTest, WithoutACurrentContextCallsDoNothingAndReturnZero)
{
    start({.current = false});
    EXPECT_EQ(simClientTable(), nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(glGetString(GL_VENDOR), nullptr);
    EXPECT_EQ(glGetError(), 0u);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), 0);
}

}  // namespace
