// The bitmap procedure: the client bitmap reaches the hook packed, through the unpack store, and
// an empty bitmap still reaches it to move the raster position.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pixel/pixel_paths.h"
#include "stand_ins.h"

using testing::ElementsAre;

namespace {

struct HookCall {
    GLsizei width, height;
    GLfloat xOrigin, yOrigin, xMove, yMove;
    std::vector<uint8_t> bits;
};

std::vector<HookCall> hookCalls;

void recordBitmap(GLContextRecord*, GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin,
                  GLfloat xMove, GLfloat yMove, const GLubyte* bits)
{
    HookCall call{width, height, xOrigin, yOrigin, xMove, yMove, {}};
    if (bits != nullptr)
        call.bits.assign(bits, bits + ((width + 7) / 8) * height);
    hookCalls.push_back(call);
}

TEST(Bitmap, TheHookGetsTheBitsPackedThroughTheUnpackStore)
{
    PixelUnit unit;
    hookCalls.clear();
    unit.ctx()->procs.bitmapHook = recordBitmap;
    glPixelStorei(GL_UNPACK_LSB_FIRST, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // 9 x 2, rows of two bytes, the first pixel in bit 0 of each row's first byte.
    const GLubyte client[4] = {0x01, 0x01, 0xFE, 0x00};
    __glUnpackBitmap(unit.ctx(), 9, 2, 1.5f, 2.5f, 10.0f, 0.0f, client);
    ASSERT_EQ(hookCalls.size(), 1u);
    EXPECT_EQ(hookCalls[0].width, 9);
    EXPECT_EQ(hookCalls[0].xOrigin, 1.5f);
    EXPECT_EQ(hookCalls[0].xMove, 10.0f);
    EXPECT_THAT(hookCalls[0].bits, ElementsAre(0x80, 0x80, 0x7F, 0x00));
    EXPECT_EQ(standIns.liveBlocks, int(pixelMapCount));  // the packed copy was freed

    __glUnpackBitmap(unit.ctx(), 0, 5, 0.0f, 0.0f, 3.0f, -2.0f, nullptr);
    ASSERT_EQ(hookCalls.size(), 2u);
    EXPECT_EQ(hookCalls[1].width, 0);
    EXPECT_EQ(hookCalls[1].height, 0);
    EXPECT_EQ(hookCalls[1].yMove, -2.0f);

    standIns.failAllocations = 1;
    __glUnpackBitmap(unit.ctx(), 8, 8, 0.0f, 0.0f, 0.0f, 0.0f, client);
    EXPECT_EQ(hookCalls.size(), 2u);
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
}

}  // namespace
