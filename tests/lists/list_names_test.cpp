// Display-list names as an application sees them: glGenLists, glIsList and glDeleteLists, the
// names that glEndList enters, and the calls that refuse their arguments.
#include "kit/kit.h"
#include "os/failures.h"

namespace {

class ListNames : public GLTest {};

void compileEmpty(GLuint name)
{
    glNewList(name, GL_COMPILE);
    glEndList();
}

TEST_F(ListNames, FreedNamesFillTheGapExactlyAndRunsMergeAgain)
{
    EXPECT_EQ(glGenLists(3), 1u);
    EXPECT_EQ(glGenLists(2), 4u);
    glDeleteLists(2, 1);
    EXPECT_EQ(glIsList(2), GL_FALSE);
    EXPECT_EQ(glGenLists(1), 2u);
    EXPECT_EQ(glGenLists(2), 6u);
    for (GLuint name = 1; name <= 7; ++name)
        EXPECT_EQ(glIsList(name), GL_TRUE) << name;
    EXPECT_EQ(glIsList(8), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(ListNames, NamesBelowTheFirstRunAreNeverHandedOut)
{
    compileEmpty(100);
    EXPECT_EQ(glIsList(100), GL_TRUE);
    EXPECT_EQ(glIsList(99), GL_FALSE);
    EXPECT_EQ(glGenLists(1), 101u);
}

TEST_F(ListNames, AGeneratedNameIsAListUntilDeleted)
{
    const GLuint name = glGenLists(1);
    EXPECT_EQ(glIsList(name), GL_TRUE);
    glDeleteLists(name, 1);
    EXPECT_EQ(glIsList(name), GL_FALSE);
    EXPECT_EQ(glIsList(0), GL_FALSE);
}

// A range over part of a run splits it; over a whole run removes it; names between runs are
// skipped.
TEST_F(ListNames, DeletingARangeCutsTheRunsItMeets)
{
    ASSERT_EQ(glGenLists(10), 1u);  // 1 .. 10
    compileEmpty(20);
    compileEmpty(21);
    glDeleteLists(4, 3);  // 4 .. 6
    for (GLuint name : {1u, 3u, 7u, 10u, 20u, 21u})
        EXPECT_EQ(glIsList(name), GL_TRUE) << name;
    for (GLuint name : {4u, 5u, 6u})
        EXPECT_EQ(glIsList(name), GL_FALSE) << name;
    glDeleteLists(8, 13);  // 8 .. 20: the tail of one run and the head of the other
    for (GLuint name : {7u, 21u})
        EXPECT_EQ(glIsList(name), GL_TRUE) << name;
    for (GLuint name : {8u, 10u, 20u})
        EXPECT_EQ(glIsList(name), GL_FALSE) << name;
    glDeleteLists(21, 1);
    EXPECT_EQ(glIsList(21), GL_FALSE);
    // The gap 4 .. 6 takes three names exactly.
    EXPECT_EQ(glGenLists(3), 4u);
}

// A delete inside a run needs a node for the run's tail; when none can be had the call gives
// GL_OUT_OF_MEMORY and deletes nothing, and the same call succeeds once memory is back.
TEST_F(ListNames, ADeleteThatCannotSplitARunChangesNothing)
{
    ASSERT_EQ(glGenLists(10), 1u);  // 1 .. 10
    glNewList(5, GL_COMPILE);
    glColor3f(0, 1, 0);
    glEndList();
    glColor3f(1, 1, 1);
    simFailAlways(SimService::Allocation);
    glDeleteLists(4, 3);
    simClearFailures();
    EXPECT_EQ(glGetError(), GL_OUT_OF_MEMORY);
    for (GLuint name = 1; name <= 10; ++name)
        EXPECT_EQ(glIsList(name), GL_TRUE) << name;
    glCallList(5);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(colour[1], 1.0f);

    glDeleteLists(4, 3);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    for (GLuint name : {4u, 5u, 6u})
        EXPECT_EQ(glIsList(name), GL_FALSE) << name;
    EXPECT_EQ(glIsList(3), GL_TRUE);
    EXPECT_EQ(glIsList(7), GL_TRUE);
}

// A list whose name cannot be entered into the runs in use would be callable but never deleted:
// glEndList gives GL_OUT_OF_MEMORY and the list goes.
TEST_F(ListNames, AListWhoseNameCannotBeEnteredIsDropped)
{
    compileEmpty(1);
    glColor3f(1, 1, 1);
    glNewList(5, GL_COMPILE);
    glColor3f(0, 1, 0);
    simFailAlways(SimService::GlobalAlloc);
    glEndList();
    simClearFailures();
    EXPECT_EQ(glGetError(), GL_OUT_OF_MEMORY);
    EXPECT_EQ(glIsList(5), GL_FALSE);
    glCallList(5);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    // The name is free: the next list of that name is entered as usual.
    glNewList(5, GL_COMPILE);
    glColor3f(0, 1, 0);
    glEndList();
    EXPECT_EQ(glIsList(5), GL_TRUE);
    glCallList(5);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(ListNames, ANameBetweenTwoRunsJoinsThem)
{
    compileEmpty(6);
    compileEmpty(8);
    compileEmpty(7);
    glDeleteLists(6, 3);
    for (GLuint name : {6u, 7u, 8u})
        EXPECT_EQ(glIsList(name), GL_FALSE) << name;
}

// Name sums are not taken modulo 2^32: nothing is handed out past the highest name, and a range
// that reaches past it ends there.
TEST_F(ListNames, NothingWrapsPastTheHighestName)
{
    compileEmpty(0xFFFFFFFEu);
    EXPECT_EQ(glGenLists(1), 0xFFFFFFFFu);
    EXPECT_EQ(glGenLists(1), 0u);
    EXPECT_EQ(glGenLists(5), 0u);
    EXPECT_EQ(glIsList(0), GL_FALSE);  // the failed calls changed nothing
    EXPECT_EQ(glIsList(1), GL_FALSE);
    compileEmpty(1);
    glDeleteLists(0xFFFFFFFEu, 3);
    EXPECT_EQ(glIsList(0xFFFFFFFEu), GL_FALSE);
    EXPECT_EQ(glIsList(0xFFFFFFFFu), GL_FALSE);
    EXPECT_EQ(glIsList(1), GL_TRUE);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(ListNames, NegativeRangesAreInvalidValuesAndChangeNothing)
{
    EXPECT_EQ(glGenLists(-1), 0u);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    EXPECT_EQ(glGenLists(0), 0u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    ASSERT_EQ(glGenLists(2), 1u);
    glDeleteLists(1, -1);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glDeleteLists(1, 0);
    EXPECT_EQ(glIsList(1), GL_TRUE);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(ListNames, InsideBeginEndTheNameCallsDoNothing)
{
    ASSERT_EQ(glGenLists(1), 1u);
    glBegin(GL_POINTS);
    EXPECT_EQ(glGenLists(1), 0u);
    EXPECT_EQ(glIsList(1), GL_FALSE);
    glDeleteLists(1, 1);
    glEnd();
    EXPECT_EQ(glIsList(1), GL_TRUE);
    EXPECT_EQ(glGenLists(1), 2u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// With "OpenGL.SupportUnigraphics" the table has 90000 buckets: lists whose names share a bucket
// of the usual 1021 still stay apart.
class UnigraphicsLists : public GLTest {
protected:
    AppSetup setup() const override { return {.options = {{"OpenGL.SupportUnigraphics", 1}}}; }
};

TEST_F(UnigraphicsLists, ListsOfOneUsualBucketStayApart)
{
    compileEmpty(5);
    compileEmpty(5 + 1021);
    compileEmpty(5 + 90000);
    glDeleteLists(5 + 1021, 1);
    EXPECT_EQ(glIsList(5), GL_TRUE);
    EXPECT_EQ(glIsList(5 + 1021), GL_FALSE);
    EXPECT_EQ(glIsList(5 + 90000), GL_TRUE);
    glCallList(5);
    glCallList(5 + 90000);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace
