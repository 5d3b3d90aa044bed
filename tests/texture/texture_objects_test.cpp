// Texture objects as an application sees them: the names glGenTextures hands out, binding,
// deletion and its board handles, and the calls that refuse their arguments.
#include <algorithm>
#include <vector>

#include "kernel/kernel.h"
#include "kit/kit.h"

namespace {

constexpr uint32_t createHandleCommand = 0x82;
constexpr uint32_t deleteHandleCommand = 0x85;

std::vector<GLuint> generate(GLsizei n)
{
    std::vector<GLuint> names(static_cast<size_t>(n), 0);
    glGenTextures(n, names.data());
    return names;
}

void bind2D(std::initializer_list<GLuint> names)
{
    for (GLuint name : names)
        glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The handles the kernel gave out, and the ones the driver gave back, in order.
std::vector<uint32_t> handlesOf(uint32_t command)
{
    std::vector<uint32_t> handles;
    for (const KernelRequest& r : simKernelRequests()) {
        if (r.command != command)
            continue;
        if (command == createHandleCommand)
            handles.push_back(static_cast<uint32_t>(r.result));
        else if (r.words.size() > 6)
            handles.push_back(r.words[6]);
    }
    return handles;
}

class TextureNames : public GLTest {};

TEST_F(TextureNames, AFreshContextHandsOutOneTwoThree)
{
    EXPECT_EQ(generate(3), (std::vector<GLuint>{1, 2, 3}));
    // Generated names have no object until they are bound.
    EXPECT_EQ(glIsTexture(1), GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, 1);
    EXPECT_EQ(glIsTexture(1), GL_TRUE);
    EXPECT_EQ(glIsTexture(0), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Chip type 7 enters its line texture's private name at the first make-current.
class LineTextureNames : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "VESTRANE2"}; }
};

TEST_F(LineTextureNames, GeneratedNamesFollowTheLineTexture)
{
    EXPECT_EQ(generate(3), (std::vector<GLuint>{0xF0F0FDFE, 0xF0F0FDFF, 0xF0F0FE00}));
}

TEST_F(TextureNames, GeneratedNamesFillAGapOnlyWhenTheyFit)
{
    bind2D({1, 2, 3, 6, 7, 8, 9});
    EXPECT_EQ(generate(2), (std::vector<GLuint>{4, 5}));
    // The runs have become one: the next names follow 9.
    EXPECT_EQ(generate(1), (std::vector<GLuint>{10}));
}

TEST_F(TextureNames, ATooSmallGapIsPassedOver)
{
    bind2D({1, 2, 3, 6, 7, 8, 9});
    EXPECT_EQ(generate(3), (std::vector<GLuint>{10, 11, 12}));
}

TEST_F(TextureNames, NamesBelowTheFirstRunAreNotHandedOutAgain)
{
    bind2D({1, 2, 3, 10});
    const GLuint gone[] = {1, 2, 3};
    glDeleteTextures(3, gone);
    for (GLuint name : gone)
        EXPECT_EQ(glIsTexture(name), GL_FALSE);
    EXPECT_EQ(generate(1), (std::vector<GLuint>{11}));
}

// Past the highest name nothing wraps: when no run has room behind it the names come from
// below the first run.
TEST_F(TextureNames, NamesNeverWrapPastTheHighestName)
{
    bind2D({0xFFFFFFFFu});
    EXPECT_EQ(generate(3), (std::vector<GLuint>{0xFFFFFFFCu, 0xFFFFFFFDu, 0xFFFFFFFEu}));
    EXPECT_EQ(generate(1), (std::vector<GLuint>{0xFFFFFFFBu}));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(TextureNames, AGeneratedNameThatWasNeverBoundStaysReserved)
{
    EXPECT_EQ(generate(1), (std::vector<GLuint>{1}));
    const GLuint first = 1;
    glDeleteTextures(1, &first);
    EXPECT_EQ(glIsTexture(1), GL_FALSE);
    EXPECT_EQ(generate(1), (std::vector<GLuint>{2}));
}

TEST_F(TextureNames, DeletingABoundNameRebindsTheDefaultAndGivesTheHandleBack)
{
    glBindTexture(GL_TEXTURE_2D, 5);
    const std::vector<uint32_t> created = handlesOf(createHandleCommand);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_GT(created[0], 1u);
    const GLuint name = 5;
    glDeleteTextures(1, &name);
    EXPECT_EQ(glIsTexture(5), GL_FALSE);
    EXPECT_EQ(handlesOf(deleteHandleCommand), created);
    // The default object is bound now: binding 5 again makes a new object.
    glBindTexture(GL_TEXTURE_2D, 5);
    EXPECT_EQ(glIsTexture(5), GL_TRUE);
    EXPECT_EQ(handlesOf(createHandleCommand).size(), 2u);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(TextureNames, ANameOfAnotherTargetIsRefusedEveryTime)
{
    glBindTexture(GL_TEXTURE_2D, 7);
    glBindTexture(GL_TEXTURE_1D, 7);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    glBindTexture(GL_TEXTURE_1D, 7);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    glBindTexture(GL_TEXTURE_2D, 7);
    glBindTexture(0x8063, 7);  // a proxy target cannot be bound
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

TEST_F(TextureNames, NegativeCountsAreInvalidValues)
{
    GLuint names[1] = {};
    GLclampf priorities[1] = {};
    GLboolean resident[1] = {};
    glGenTextures(-1, names);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glDeleteTextures(-1, names);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    glPrioritizeTextures(-1, names, priorities);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    EXPECT_EQ(glAreTexturesResident(-1, names, resident), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    EXPECT_EQ(glAreTexturesResident(0, names, resident), GL_FALSE);
    glGenTextures(0, names);
    glDeleteTextures(0, names);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// A texture with no image is not resident; a name without an object stops the walk at once.
TEST_F(TextureNames, ResidencyStopsAtTheFirstNameWithoutAnObject)
{
    bind2D({1, 2});
    const GLuint names[] = {1, 0, 2};
    GLboolean resident[3] = {0xAA, 0xAA, 0xAA};
    EXPECT_EQ(glAreTexturesResident(3, names, resident), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    EXPECT_EQ(resident[0], GL_FALSE);
    EXPECT_EQ(resident[1], 0xAA);
    EXPECT_EQ(resident[2], 0xAA);
}

TEST_F(TextureNames, InsideBeginEndTheObjectCallsDoNothing)
{
    glBindTexture(GL_TEXTURE_2D, 3);
    glBegin(GL_POINTS);
    GLuint names[2] = {};
    glGenTextures(2, names);
    EXPECT_EQ(glIsTexture(3), GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, 4);
    glDeleteTextures(1, names);
    glEnd();
    EXPECT_EQ(names[0], 0u);
    EXPECT_EQ(glIsTexture(3), GL_TRUE);
    EXPECT_EQ(glIsTexture(4), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

// Two contexts that share one name space: a name bound only in the other one survives its
// deletion here, object and name; it goes once the other has let it go and it is deleted again.
TEST_F(TextureNames, ANameBoundInAnotherContextSurvivesDeletion)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglShareLists(app().context, second));
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    glBindTexture(GL_TEXTURE_2D, 8);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    const GLuint name = 8;
    glDeleteTextures(1, &name);
    EXPECT_EQ(glIsTexture(8), GL_TRUE);
    EXPECT_TRUE(handlesOf(deleteHandleCommand).empty());

    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &name);
    EXPECT_EQ(glIsTexture(8), GL_FALSE);
    EXPECT_EQ(handlesOf(deleteHandleCommand), handlesOf(createHandleCommand));
}

// Deleting the context frees every object and gives every handle back exactly once.
TEST_F(TextureNames, AContextGivesItsHandlesBackWhenDeleted)
{
    const HGLRC second = createContext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(wglMakeCurrent(app().dc, second));
    glBindTexture(GL_TEXTURE_2D, 1);
    glBindTexture(GL_TEXTURE_1D, 2);
    glBindTexture(GL_TEXTURE_2D, 3);
    ASSERT_TRUE(wglMakeCurrent(app().dc, app().context));
    ASSERT_TRUE(wglDeleteContext(second));
    std::vector<uint32_t> created = handlesOf(createHandleCommand);
    std::vector<uint32_t> deleted = handlesOf(deleteHandleCommand);
    std::sort(created.begin(), created.end());
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(created.size(), 3u);
    EXPECT_EQ(deleted, created);
}

}  // namespace
