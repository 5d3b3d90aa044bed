// The fog colour as the board's register holds it: each component is clamped to 0..1 when it
// is packed into its byte, however far outside the range the application gave it.
#include "kit/kit.h"

namespace {

class FogColour : public GLTest {
protected:
    uint32_t fogRegister()
    {
        finish();
        return simKernelRegister(simKernelContexts().back(), 211);
    }
};

TEST_F(FogColour, FloatComponentsSaturateInTheirBytes)
{
    const GLfloat wide[4] = {1.5f, -0.25f, 0.5f, 2.0f};
    glFogfv(GL_FOG_COLOR, wide);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    // Red 255, green 0, blue 0.5 x 255 truncated, alpha 255; a wrapped 1.5 would give 126.
    EXPECT_EQ(fogRegister(), 0xFF7F00FFu);

    const GLfloat inRange[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    glFogfv(GL_FOG_COLOR, inRange);
    EXPECT_EQ(fogRegister(), 0xCC996633u);  // 51, 102, 153, 204
}

// Integers become (2c + 1) / 4294965000 clamped to 0..1 before they are packed.
TEST_F(FogColour, IntegerComponentsAreClampedBeforeTheyArePacked)
{
    const GLint extreme[4] = {2147483647, 0, 1073741823, -2147483647 - 1};
    glFogiv(GL_FOG_COLOR, extreme);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    EXPECT_EQ(fogRegister(), 0x007F00FFu);  // 255, 0, 127 (0.5000003 x 255), 0
}

}  // namespace
