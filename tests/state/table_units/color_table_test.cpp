// The colour-table queries: each palette entry split into its four bytes, through the pixel
// transfer and the pixel store, out through the pack modes; the alpha of chip types 4 and 7 is
// always 1.0. The palette is the test's own working copy of the 2D target.
#include <gtest/gtest.h>

#include <cstring>

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "stand_ins.h"
#include "texture/color_table.h"

namespace {

TextureParams palette2D = {};

}  // namespace

// What the queries reach beyond the pixel code.
void __glValidateState(GLContextRecord*) {}
TextureParams* __glLookupTexParams(GLContextRecord*, GLenum target)
{
    return target == GL_TEXTURE_2D ? &palette2D : nullptr;
}
int32_t __glTexParameterValues(const GLContextRecord*, uint32_t, uint32_t, float*) { return 0; }
int32_t __glTexLevelParameter(const GLContextRecord*, uint32_t, int32_t, uint32_t) { return 0; }

namespace {

class ColorTable : public testing::Test {
protected:
    void SetUp() override
    {
        palette2D = {};
        palette2D.palette[0] = 0x80FF4000u;  // red 0x00, green 0x40, blue 0xFF, alpha 0x80
        palette2D.palette[1] = 0x00102030u;
        palette2D.palette[2] = 0xFFFFFFFFu;
        palette2D.paletteSize = 3;
    }
    PixelUnit unit;
};

TEST_F(ColorTable, EntriesComeOutAsTheirBytes)
{
    GLubyte rgba[16];
    memset(rgba, 0x5A, sizeof rgba);
    __glGetColorTable(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLubyte want[16] = {0x00, 0x40, 0xFF, 0x80, 0x30, 0x20, 0x10, 0x00,
                              0xFF, 0xFF, 0xFF, 0xFF, 0x5A, 0x5A, 0x5A, 0x5A};
    EXPECT_EQ(memcmp(rgba, want, sizeof want), 0);
    GLfloat bgr[9] = {};
    __glGetColorTable(GL_TEXTURE_2D, GL_BGR_EXT, GL_FLOAT, bgr);
    EXPECT_FLOAT_EQ(bgr[0], 1.0f);
    EXPECT_FLOAT_EQ(bgr[1], float(0x40) / 255.0f);
    EXPECT_FLOAT_EQ(bgr[2], 0.0f);
    EXPECT_FLOAT_EQ(bgr[3], float(0x10) / 255.0f);
    EXPECT_EQ(unit.ctx()->state.errors.errorCode, 0u);
}

TEST_F(ColorTable, ValueChipsGiveOpaqueEntriesAndTheTransferApplies)
{
    unit.ctx()->life.chipType = ChipVestrane2;
    unit.pixel().redBias = 0.25f;
    GLubyte rgba[12] = {};
    __glGetColorTable(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Red: 0 + 0.25 -> 64; 0x30/255 + 0.25 -> 112; 1.0 + 0.25 clamps to 255. Alpha is always 255.
    EXPECT_EQ(rgba[0], 64);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[4], 112);
    EXPECT_EQ(rgba[7], 255);
    EXPECT_EQ(rgba[8], 255);
}

TEST_F(ColorTable, WidthAndSizesComeFromThePalette)
{
    GLint width = 0;
    GLfloat size = 0.0f;
    __glGetColorTableParameteriv(GL_TEXTURE_2D, 0x80D9, &width);
    __glGetColorTableParameterfv(GL_TEXTURE_2D, 0x80DF, &size);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(size, 8.0f);
    GLubyte untouched[4] = {1, 2, 3, 4};
    __glGetColorTable(GL_TEXTURE_1D, GL_RGBA, GL_UNSIGNED_BYTE, untouched);
    EXPECT_EQ(unit.ctx()->state.errors.errorCode, uint32_t(GL_INVALID_ENUM));
    EXPECT_EQ(untouched[0], 1);
}

}  // namespace
