// The list texture switch: a texture image compiled into a list is loaded once, while compiling,
// into texture memory that the list owns, and running the list points the bound texture at that
// memory instead of loading the image again. The memory goes back to the kernel once, when
// neither the list nor any texture draws from it.
#include "hw/escape_packets.h"
#include "kernel/kernel.h"
#include "kit/kit.h"

#include <vector>

namespace {

class ListTextureSwitch : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override { return {.board = GetParam()}; }
    void SetUp() override
    {
        GLTest::SetUp();
        pixelProjection();
    }
};

// A 2 x 2 image, row 0 first: red, green, then blue, yellow.
const GLubyte quadrants[2 * 2 * 4] = {
    0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF,
};
const GLubyte whites[2 * 2 * 4] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

void nearestReplace()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

// A triangle over the lower-left half of the window, textured across the whole image.
void drawTriangle()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLES);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(2, 0);
    glVertex2f(128, 0);
    glTexCoord2f(0, 2);
    glVertex2f(0, 128);
    glEnd();
    finish();
}

size_t loads()
{
    finish();
    return simKernelRequestCount(uint32_t(EscapeCommand::LoadTextureLevel)) +
           simKernelRequestCount(uint32_t(EscapeCommand::LoadTextureLevelInline)) +
           simKernelRequestCount(uint32_t(EscapeCommand::LoadTextureLevelInlineChecked));
}

size_t handlesMade() { return simKernelRequestCount(uint32_t(EscapeCommand::CreateTextureHandle)); }
size_t handlesGivenBack()
{
    finish();
    return simKernelRequestCount(uint32_t(EscapeCommand::DeleteTextureHandle));
}

// Texel (i, j) covers window pixels 32i .. 32i + 31 across and 32j .. 32j + 31 up.
void expectQuadrants()
{
    const Screen s = backBuffer();
    EXPECT_THAT(s.at(8, 8), IsColor(red));
    EXPECT_THAT(s.at(40, 8), IsColor(green));
    EXPECT_THAT(s.at(8, 40), IsColor(blue));
}

bool levelLoaded()
{
    const uint8_t texel[4] = {};
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    const GLenum error = glGetError();
    EXPECT_TRUE(error == GL_NO_ERROR || error == GL_INVALID_OPERATION) << error;
    return error == GL_NO_ERROR;
}

TEST_P(ListTextureSwitch, TheImageIsLoadedWhileCompilingAndRunningTheListPointsTheTextureAtIt)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    nearestReplace();
    glEnable(GL_TEXTURE_2D);
    const size_t handles = handlesMade();
    const size_t before = loads();
    glNewList(1, GL_COMPILE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, quadrants);
    glEndList();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // One handle for the list and one load, now, even in GL_COMPILE.
    EXPECT_EQ(handlesMade(), handles + 1);
    EXPECT_EQ(loads(), before + 1);

    // The texture's own image replaces it, until the list points the texture back at its copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, whites);
    drawTriangle();
    EXPECT_THAT(backBuffer().at(8, 8), IsColor(white));
    const size_t ownLoad = loads();
    glCallList(1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    drawTriangle();
    expectQuadrants();
    glCallList(1);
    EXPECT_EQ(loads(), ownLoad) << "running the list loads nothing";
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2);
}

// Both textures point at the list's memory. Deleting the list resets the bound one; the other
// keeps drawing from it, and the handle goes back when that texture goes, with its own handle.
TEST_P(ListTextureSwitch, TheListsHandleGoesBackOnceWhenNoTextureDrawsFromIt)
{
    GLuint tex[2] = {};
    glGenTextures(2, tex);
    glBindTexture(GL_TEXTURE_2D, tex[0]);
    nearestReplace();
    glEnable(GL_TEXTURE_2D);
    glNewList(1, GL_COMPILE_AND_EXECUTE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, quadrants);
    glEndList();
    glBindTexture(GL_TEXTURE_2D, tex[1]);
    nearestReplace();
    glCallList(1);
    drawTriangle();
    expectQuadrants();
    glBindTexture(GL_TEXTURE_2D, tex[0]);
    const size_t released = handlesGivenBack();

    glDeleteLists(1, 1);
    EXPECT_EQ(handlesGivenBack(), released) << "the other texture still draws from it";
    EXPECT_FALSE(levelLoaded()) << "the bound texture was reset";
    glBindTexture(GL_TEXTURE_2D, tex[1]);
    drawTriangle();
    expectQuadrants();

    glDeleteTextures(1, &tex[1]);
    EXPECT_EQ(handlesGivenBack(), released + 2) << "the texture's own handle and the list's";
    glDeleteTextures(1, &tex[0]);
    EXPECT_EQ(handlesGivenBack(), released + 3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Two lists that load into one texture: the one that ran last is the one it draws from, and
// deleting that list while the texture is bound resets the texture.
TEST_P(ListTextureSwitch, TheListThatRanLastIsTheOneTheTextureShows)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    nearestReplace();
    glEnable(GL_TEXTURE_2D);
    glNewList(1, GL_COMPILE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, quadrants);
    glEndList();
    glNewList(2, GL_COMPILE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, whites);
    glEndList();
    glCallList(2);
    glCallList(1);
    drawTriangle();
    expectQuadrants();
    glCallList(2);
    drawTriangle();
    EXPECT_THAT(backBuffer().at(8, 8), IsColor(white));

    const size_t released = handlesGivenBack();
    glDeleteLists(2, 1);
    EXPECT_EQ(handlesGivenBack(), released + 1);
    EXPECT_FALSE(levelLoaded());
    glCallList(1);
    drawTriangle();
    expectQuadrants();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Null pixels are legal: the level takes its sizes, and the list runs without reading an image.
// A board that gives no handle leaves the image out of the list.
TEST_P(ListTextureSwitch, NullPixelsAndARefusedHandle)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glNewList(1, GL_COMPILE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glEndList();
    glCallList(1);
    GLint size[2] = {};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size[1]);
    EXPECT_EQ(size[0], 4);
    EXPECT_EQ(size[1], 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    simRefuseCommand(uint32_t(EscapeCommand::CreateTextureHandle));
    const size_t before = loads();
    glNewList(2, GL_COMPILE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, quadrants);
    glEndList();
    simRefuseCommand(uint32_t(EscapeCommand::CreateTextureHandle), false);
    glCallList(2);
    EXPECT_EQ(loads(), before);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size[0]);
    EXPECT_EQ(size[0], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Boards, ListTextureSwitch,
                         testing::Values("K2", "VESTRANE", "K3", "VESTRANE2", "K3+setup"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '+')
                                     c = '_';
                             return name;
                         });

// With textures in host pages (board flag 0x800) the list owns the page slots its images were
// mapped into; the texture the image went to shares them.
class ListTextureHostPages : public MachineTest {
protected:
    void SetUp() override
    {
        start({.board = "K4", .current = false});
        boardSetRecordWord(16, boardRecordWord(16) | 0x800);
        ASSERT_TRUE(wglMakeCurrent(app().dc, createContext()));
    }
};

// Page-service requests of one code (word 6 of the packet).
size_t pageRequests(uint32_t code)
{
    finish();
    size_t n = 0;
    for (const KernelRequest& r : simKernelRequests())
        if (r.command == 0xAB && r.words.size() > 6 && r.words[6] == code)
            ++n;
    return n;
}

// The pages are unmapped once: when the list goes while no texture maps them, or when the last
// texture that maps them goes after the list.
TEST_F(ListTextureHostPages, TheListsPagesAreUnmappedOnceWhenNoTextureMapsThem)
{
    constexpr uint32_t map = 1, unmap = 2;
    const std::vector<uint32_t> texels(64 * 64, 0x01020304);
    GLuint tex[2] = {};
    glGenTextures(2, tex);
    glBindTexture(GL_TEXTURE_2D, tex[0]);
    glNewList(1, GL_COMPILE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glEndList();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(pageRequests(map), 1u);
    glBindTexture(GL_TEXTURE_2D, tex[1]);
    glDeleteLists(1, 1);
    EXPECT_EQ(pageRequests(unmap), 0u) << "the texture the image went to still maps them";
    glDeleteTextures(1, &tex[0]);
    EXPECT_EQ(pageRequests(unmap), 1u);

    glNewList(2, GL_COMPILE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glEndList();
    EXPECT_EQ(pageRequests(map), 2u);
    glDeleteLists(2, 1);
    EXPECT_EQ(pageRequests(unmap), 2u) << "the bound texture was reset and maps nothing";
    EXPECT_FALSE(levelLoaded());
    glDeleteTextures(1, &tex[1]);
    EXPECT_EQ(pageRequests(unmap), 2u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A later image of the list that needs another number of pages maps them anew; the pages of the
// earlier one go back with the list's memory all the same.
TEST_F(ListTextureHostPages, PagesMappedAnewForTheSameListAreUnmappedToo)
{
    constexpr uint32_t map = 1, unmap = 2;
    const std::vector<uint32_t> texels(64 * 64, 0x05060708);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glNewList(1, GL_COMPILE);
    // Five pages for the even chain of 64 x 64, one for that of 16 x 16.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glEndList();
    EXPECT_EQ(pageRequests(map), 2u);
    glDeleteLists(1, 1);
    glDeleteTextures(1, &tex);
    EXPECT_EQ(pageRequests(unmap), 2u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

class ListTextureLevels : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K3"}; }
};

uint32_t boardRegister(uint32_t tag)
{
    finish();
    return simKernelRegister(simKernelContexts().back(), tag);
}

// On chip type 6 a switched image above level 0 points its level's address register at the
// list's copy again when the list runs.
TEST_F(ListTextureLevels, ALevelAboveZeroTakesTheListsAddressAgain)
{
    constexpr uint32_t levelOneAddress = 161;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glNewList(1, GL_COMPILE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, quadrants);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whites);
    glEndList();
    const uint32_t listAddress = boardRegister(levelOneAddress);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, whites);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, quadrants);
    ASSERT_NE(boardRegister(levelOneAddress), listAddress);
    glCallList(1);
    EXPECT_EQ(boardRegister(levelOneAddress), listAddress);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
