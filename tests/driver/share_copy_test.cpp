// Sharing and copying between two contexts on every board: what one context makes the other one
// sees, a copied group is queryable in the destination and reaches its chip, and every refusal
// gives its reason and changes nothing.
#include "kit/kit.h"
#include "os/threads.h"
#include "platform/win32_kernel.h"

namespace {

using ShareAndCopy = EveryBoard;

// The register of the context attached last (the destination in these tests).
uint32_t newestChipRegister(uint32_t tag)
{
    const std::vector<uint32_t> contexts = simKernelContexts();
    return contexts.empty() ? 0 : simKernelRegister(contexts.back(), tag);
}

float queried(GLenum pname)
{
    GLfloat v[4] = {-99, -99, -99, -99};
    glGetFloatv(pname, v);
    return v[0];
}

// One group each: what the source sets, and the default that any other mask leaves.
struct GroupRow {
    GLbitfield mask;
    GLenum pname;
    float copied;
    float fresh;
};

constexpr GroupRow groupRows[] = {
    {GL_LINE_BIT, GL_LINE_WIDTH, 3.0f, 1.0f},
    {GL_DEPTH_BUFFER_BIT, GL_DEPTH_FUNC, float(GL_GREATER), float(GL_LESS)},
    {GL_COLOR_BUFFER_BIT, GL_BLEND_DST, float(GL_ONE), float(GL_ZERO)},
    {GL_VIEWPORT_BIT, GL_VIEWPORT, 2.0f, 0.0f},
    {GL_POLYGON_BIT, GL_CULL_FACE_MODE, float(GL_FRONT), float(GL_BACK)},
    {GL_ENABLE_BIT, GL_LIGHTING, 1.0f, 0.0f},
    {GL_FOG_BIT, GL_FOG_DENSITY, 0.5f, 1.0f},
};

void setSourceGroups()
{
    glLineWidth(3.0f);
    glDepthFunc(GL_GREATER);
    glBlendFunc(GL_ONE, GL_ONE);
    glViewport(2, 3, 20, 30);
    glCullFace(GL_FRONT);
    glEnable(GL_LIGHTING);
    glFogf(GL_FOG_DENSITY, 0.5f);
}

TEST_P(ShareAndCopy, EachMaskCopiesItsOwnGroupOnly)
{
    setSourceGroups();
    ASSERT_EQ(glGetError(), GL_NO_ERROR);
    for (const GroupRow& row : groupRows) {
        // A destination never made current: the copy reaches it through its creation's device
        // context.
        const HGLRC destination = createContext();
        ASSERT_NE(destination, nullptr);
        ASSERT_TRUE(wglCopyContext(app().context, destination, row.mask)) << row.mask;
        EXPECT_EQ(queried(GL_LINE_WIDTH), 3.0f) << "the source keeps its own state";
        ASSERT_TRUE(wglMakeCurrent(app().dc, destination));
        for (const GroupRow& other : groupRows)
            EXPECT_EQ(queried(other.pname), other.mask == row.mask ? other.copied : other.fresh)
                << "mask " << row.mask << ", query " << other.pname;
        ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
        ASSERT_TRUE(wglDeleteContext(destination));
    }
}

// The destination's chip follows: its depth register takes the copied function, and its clear
// uses the copied clear colour.
TEST_P(ShareAndCopy, CopiedGroupsReachTheDestinationsChip)
{
    const HGLRC destination = createContext();
    ASSERT_NE(destination, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, destination));
    finish();
    // Bits 4-6 of the depth register count the function up from GL_NEVER.
    ASSERT_EQ(newestChipRegister(308) & 0x70, 1u << 4);

    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    glDepthFunc(GL_GREATER);
    glClearColor(0, 1, 0, 1);
    ASSERT_TRUE(
        wglCopyContext(app().context, destination, GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT));
    glClearColor(0, 0, 1, 1);

    ASSERT_TRUE(wglMakeCurrent(app().dc, destination));
    finish();
    EXPECT_EQ(newestChipRegister(308) & 0x70, 4u << 4);
    glClear(GL_COLOR_BUFFER_BIT);
    finish();
    EXPECT_THAT(backBuffer().at(10, 10), IsColor(green));
}

TEST_P(ShareAndCopy, RefusedCopiesChangeNothing)
{
    glLineWidth(3.0f);
    const HGLRC destination = createContext();
    ASSERT_NE(destination, nullptr);
    SetLastError(0);
    EXPECT_FALSE(wglCopyContext(app().context, destination, GL_LINE_BIT | 0x100000));
    EXPECT_EQ(GetLastError(), 0u);

    // A destination current on another thread is not taken from it, and both threads keep
    // their own contexts.
    simRunOnThread([&] {
        ASSERT_TRUE(wglMakeCurrent(app().dc, destination));
        EXPECT_FALSE(wglCopyContext(destination, app().context, GL_LINE_BIT));
        EXPECT_EQ(wglGetCurrentContext(), destination);
        EXPECT_EQ(queried(GL_LINE_WIDTH), 1.0f);
        ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    });
    EXPECT_EQ(wglGetCurrentContext(), app().context);
    EXPECT_EQ(queried(GL_LINE_WIDTH), 3.0f);
    ASSERT_TRUE(wglMakeCurrent(app().dc, destination));
    EXPECT_EQ(queried(GL_LINE_WIDTH), 1.0f);
}

// A second context that holds texture names of its own keeps them, and the first gets none of
// them.
TEST_P(ShareAndCopy, RefusedSharingGivesItsReasonAndKeepsBothSpaces)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    GLuint names[3] = {};
    glGenTextures(3, names);
    ASSERT_NE(names[0], 0u);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    SetLastError(0);
    EXPECT_FALSE(wglShareLists(app().context, second));
    EXPECT_EQ(GetLastError(), systemError(34));
    glBindTexture(GL_TEXTURE_2D, names[1]);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    for (GLuint name : names)
        EXPECT_EQ(glIsTexture(name), GL_FALSE) << name;
    GLuint next = 0;
    glGenTextures(1, &next);
    EXPECT_EQ(next, names[2] + 1) << "the three names are still the second context's";
    EXPECT_NE(errorLog().find("WGL Message:System Error: (34):DrvShareLists\n"), std::string::npos);
}

// Two contexts that already share may be shared again: nothing of theirs is given up, the
// private line texture that the chip type 7 contexts keep there included.
TEST_P(ShareAndCopy, ContextsThatAlreadyShareCanShareAgain)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    ASSERT_TRUE(wglShareLists(app().context, second));
    SetLastError(0);
    EXPECT_TRUE(wglShareLists(app().context, second));
    EXPECT_EQ(GetLastError(), 0u);
    glNewList(1, GL_COMPILE);
    glEndList();
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    EXPECT_EQ(glIsList(1), GL_TRUE);
}

// A list that the second context has begun is not yet a name it holds: it stays open and lands
// in the shared space at its glEndList.
TEST_P(ShareAndCopy, AListBeingCompiledSurvivesSharing)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    glNewList(4, GL_COMPILE);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    ASSERT_TRUE(wglShareLists(app().context, second));

    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    glEndList();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    EXPECT_EQ(glIsList(4), GL_TRUE);
    glCallList(4);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Boards, ShareAndCopy, everyBoard(), boardTestName);

}  // namespace
