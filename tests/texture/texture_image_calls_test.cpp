// The texture image calls through the client on the real texture objects: the arguments they
// refuse, the calls they ignore, and what a proxy reports for an image that cannot be had.
#include "kit/kit.h"

namespace {

// Makes calls the library must refuse, ignore or answer with an empty proxy, and reads glGetError
// after them, which also clears the error before the next call. The refused loads leave no level
// behind, so the sub-image calls later in the same test still have nothing to change. Proxy
// results are read back through a level query.
class TextureImageCalls : public GLTest {};

const GLubyte texels[16 * 16 * 4] = {};

TEST_F(TextureImageCalls, RefuseTheirArguments)
{
    glTexImage2D(GL_TEXTURE_1D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glTexImage1D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    // 12 is not a power of two, so the height alone gets this borderless image refused.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 12, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));  // nothing loaded there
    glTexSubImage1D(GL_PROXY_TEXTURE_1D, 0, 0, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // The copy calls take symbolic internal formats only, so the component count 3 is refused.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, 3, 0, 0, 4, 4, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glCopyTexSubImage1D(GL_TEXTURE_1D, 0, 0, 0, 0, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
}

TEST_F(TextureImageCalls, AProxyOfAnImageTooLargeReportsNoSize)
{
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 4096, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Starting from -1 shows that the query really wrote the 0.
    GLint width = -1;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4096, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
}

TEST_F(TextureImageCalls, DoNothingInsideBeginEnd)
{
    glBegin(GL_TRIANGLES);
    // Outside glBegin this 3 x 3 size would raise an error, so a clean glGetError after glEnd
    // shows the call was dropped before its arguments were checked.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glCopyTexImage1D(GL_TEXTURE_1D, 0, 4, 0, 0, 4, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glEnd();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
