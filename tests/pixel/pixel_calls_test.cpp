// The pixel state calls as an application sees them: maps set in one form and read in another,
// store and transfer values read back and kept by the attribute stacks, and the errors of refused
// calls; on both builds, through the client.
#include "kit/kit.h"

namespace {

// Drives the pixel state calls and checks each result through the matching query and glGetError.
// The tests set nothing up first, so they rely on a context at its initial values, and some of
// them expect those defaults back. Reading the error also clears it, so a refused call is checked
// before the next one, while a single check at the end covers a run of accepted calls.
class PixelMaps : public GLTest {};

TEST_F(PixelMaps, ANewContextHoldsOneZeroInEveryMap)
{
    // The map names are consecutive enum values, so counting up from the first reaches each one.
    for (GLenum map = GL_PIXEL_MAP_I_TO_I; map <= GL_PIXEL_MAP_A_TO_A; ++map) {
        GLfloat values[2] = {-1.0f, -1.0f};
        glGetPixelMapfv(map, values);
        EXPECT_EQ(values[0], 0.0f) << map;
        // The untouched -1 shows that the map's size is one, not just that its first entry is
        // zero.
        EXPECT_EQ(values[1], -1.0f) << map;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelMaps, ValuesComeBackInTheFormAskedFor)
{
    // 13107 is a fifth of 65535, hence the 0.2 below.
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
    EXPECT_EQ(ui[1], 0u);  // colour entries below 1.0 truncate to 0
    EXPECT_EQ(ui[2], 1u);

    // Stencil entries are indices, so they are not scaled to 0..1: 2.5 reads back as 3 and -3.5 as
    // -3, halves going upwards.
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
    const GLfloat three[3] = {1, 1, 1};
    // A map looked up by index needs a power of two as its size, so three entries are refused and
    // two are not.
    glPixelMapfv(GL_PIXEL_MAP_I_TO_A, 3, three);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glPixelMapfv(GL_PIXEL_MAP_I_TO_A, -1, three);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glPixelMapfv(GL_PIXEL_MAP_I_TO_I - 1, 1, three);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    GLfloat back[3] = {-1, -1, -1};
    glGetPixelMapfv(GL_PIXEL_MAP_I_TO_A, back);
    EXPECT_EQ(back[0], 0.5f);
    EXPECT_EQ(back[1], 0.75f);
    // Had the three-entry call taken effect, this would be 1.
    EXPECT_EQ(back[2], -1.0f);
}

TEST_F(PixelMaps, StoreAndTransferCallsRefuseBadNames)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 16);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glPixelStoref(GL_PACK_ROW_LENGTH, -2.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    // GL_ZOOM_Y is a real name, but it belongs to glPixelZoom and is no transfer parameter.
    glPixelTransferf(GL_ZOOM_Y, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glReadBuffer(GL_FRONT_AND_BACK);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glReadBuffer(GL_BACK);  // the kit's format is double-buffered
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelZoom(2.0f, -1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelMaps, StoreTransferAndReadBufferQueryAsSet)
{
    // Rounding gives 2, a legal alignment; truncation would give 1.
    glPixelStoref(GL_UNPACK_ALIGNMENT, 1.6f);
    glPixelStorei(GL_PACK_SKIP_ROWS, 3);
    glPixelTransferf(GL_INDEX_OFFSET, 2.5f);
    glPixelTransferi(GL_RED_SCALE, 2);
    glReadBuffer(GL_BACK);
    GLint i = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &i);
    EXPECT_EQ(i, 2);
    glGetIntegerv(GL_PACK_SKIP_ROWS, &i);
    EXPECT_EQ(i, 3);
    glGetIntegerv(GL_INDEX_OFFSET, &i);
    EXPECT_EQ(i, 3);
    glGetIntegerv(GL_READ_BUFFER, &i);
    EXPECT_EQ(i, GL_BACK);
    GLfloat f = 0.0f;
    glGetFloatv(GL_RED_SCALE, &f);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PixelMaps, TheAttributeStacksKeepThePixelGroups)
{
    // Zoom, transfer and read buffer state go on the server stack, and the unpack row length on
    // the separate client stack.
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelZoom(3.0f, 2.0f);
    glPixelTransferi(GL_MAP_COLOR, 1);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 40);
    glPopClientAttrib();
    glPopAttrib();
    GLfloat zoom = 0.0f;
    glGetFloatv(GL_ZOOM_X, &zoom);
    EXPECT_EQ(zoom, 1.0f);
    GLint i = -1;
    glGetIntegerv(GL_MAP_COLOR, &i);
    EXPECT_EQ(i, 0);
    glGetIntegerv(GL_READ_BUFFER, &i);
    EXPECT_EQ(i, GL_BACK);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &i);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
