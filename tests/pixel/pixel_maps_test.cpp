// Pixel maps as an application sees them: set in one form, read in another, with the defaults
// of a new context and the errors of refused maps; on both builds, through the client.
#include "kit/kit.h"

namespace {

class PixelMaps : public GLTest {};

TEST_F(PixelMaps, ANewContextHoldsOneZeroInEveryMap)
{
    // The ten map names are consecutive enum values, so the loop visits each of them. The second
    // slot keeps its -1 only if the map's size is one.
    for (GLenum map = GL_PIXEL_MAP_I_TO_I; map <= GL_PIXEL_MAP_A_TO_A; ++map) {
        GLfloat values[2] = {-1.0f, -1.0f};
        glGetPixelMapfv(map, values);
        EXPECT_EQ(values[0], 0.0f) << map;
        EXPECT_EQ(values[1], -1.0f) << map;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelMaps, ValuesComeBackInTheFormAskedFor)
{
    // Colour entries scale by 1/65535: 65535 gives exactly 1.0, and 13107, a fifth of it, gives
    // 0.2.
    const GLushort halves[4] = {0, 32768, 65535, 13107};
    glPixelMapusv(GL_PIXEL_MAP_I_TO_G, 4, halves);
    GLfloat f[4] = {};
    glGetPixelMapfv(GL_PIXEL_MAP_I_TO_G, f);
    EXPECT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[1], 32768.0f / 65535.0f);
    EXPECT_EQ(f[2], 1.0f);
    EXPECT_FLOAT_EQ(f[3], 0.2f);
    GLuint ui[4] = {};
    glGetPixelMapuiv(GL_PIXEL_MAP_I_TO_G, ui);
    // Entry 1 is just over 0.5, so rounding would give 1 here.
    EXPECT_EQ(ui[1], 0u);  // colour entries below 1.0 truncate to 0
    EXPECT_EQ(ui[2], 1u);

    // Index entries are rounded, not scaled, and halves go up: 2.5 becomes 3 and -3.5 becomes -3.
    const GLfloat indices[2] = {2.5f, -3.5f};
    glPixelMapfv(GL_PIXEL_MAP_S_TO_S, 2, indices);
    GLushort us[2] = {};
    glGetPixelMapusv(GL_PIXEL_MAP_S_TO_S, us);
    EXPECT_EQ(us[0], 3);
    EXPECT_EQ(us[1], 0xFFFD);  // -3 cut to 16 bits
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelMaps, RefusedMapsKeepWhatTheyHeld)
{
    const GLfloat two[2] = {0.5f, 0.75f};
    glPixelMapfv(GL_PIXEL_MAP_I_TO_A, 2, two);
    // A map looked up by index must have a power-of-two size, so three entries are refused.
    const GLfloat three[3] = {1, 1, 1};
    glPixelMapfv(GL_PIXEL_MAP_I_TO_A, 3, three);
    // Reading the error also clears it, so each refused call is judged on its own.
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glPixelMapfv(GL_PIXEL_MAP_I_TO_A, -1, three);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glPixelMapfv(GL_PIXEL_MAP_I_TO_I - 1, 1, three);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // The third slot keeps its -1 only if the map still has two entries.
    GLfloat back[3] = {-1, -1, -1};
    glGetPixelMapfv(GL_PIXEL_MAP_I_TO_A, back);
    EXPECT_EQ(back[0], 0.5f);
    EXPECT_EQ(back[1], 0.75f);
    EXPECT_EQ(back[2], -1.0f);
}

TEST_F(PixelMaps, StoreAndTransferCallsRefuseBadNames)
{
    // Only 1, 2, 4 and 8 are legal alignments.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 16);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glPixelStoref(GL_PACK_ROW_LENGTH, -2.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    // This names state that glPixelZoom sets; it is no transfer parameter.
    glPixelTransferf(GL_ZOOM_Y, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glReadBuffer(GL_FRONT_AND_BACK);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glReadBuffer(GL_BACK);  // the kit's format is double-buffered
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A negative factor is legal and mirrors the image.
    glPixelZoom(2.0f, -1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
