// Contexts that share textures, deleted in an order an application may well choose.
#include "kit/kit.h"

namespace {

class SharingOrder : public GLTest {};

// The context that made a texture goes first; the texture lives on in the space it shares with a
// context that was never current. When that one goes too, the texture goes without a request to
// the kernel in the name of a context the kernel never had.
TEST_F(SharingOrder, TextureOutlivesItsMakerAndGoesWithAContextNeverCurrent)
{
    HGLRC never = createContext();
    ASSERT_NE(never, nullptr);
    ASSERT_TRUE(wglShareLists(app().context, never));

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t texels[4 * 4 * 4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glEnable(GL_TEXTURE_2D);
    drawQuad(white);
    finish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    ASSERT_TRUE(wglDeleteContext(app().context));
    EXPECT_TRUE(wglDeleteContext(never));
}

}  // namespace
