// Texels of the newer core as the kernel receives them: each level load hands over the level in
// board form, padded and laid out, and the test reads that image where the load's packet points.
#include <cstring>
#include <vector>

#include "kernel/kernel.h"
#include "kit/kit.h"
#include "platform/address_word.h"

namespace {

constexpr uint32_t levelLoadCommand = 0x90;

struct LevelLoad {
    std::vector<uint32_t> words;  // the packet
    const uint8_t* texels;        // the level as the kernel got it
};

// The level loads so far; the texels stay the driver's while the texture lives.
std::vector<LevelLoad> levelLoads()
{
    std::vector<LevelLoad> loads;
    for (const KernelRequest& r : simKernelRequests())
        if (r.command == levelLoadCommand && r.words.size() > 20)
            loads.push_back({r.words, static_cast<const uint8_t*>(wordToAddress(r.words[20]))});
    return loads;
}

uint32_t wordAt(const uint8_t* texels, uint32_t index)
{
    uint32_t v;
    memcpy(&v, texels + 4 * size_t(index), 4);
    return v;
}

std::vector<uint8_t> bytesAt(const uint8_t* texels, size_t count)
{
    return std::vector<uint8_t>(texels, texels + count);
}

class V3KXTexels : public GLTest {
protected:
    AppSetup setup() const override { return {.board = "K4"}; }
};

// Width and height below two texels are padded to two, by repeating the last texel and row; an
// RGB texture from RGBA bytes gets alpha 255.
TEST_F(V3KXTexels, NarrowLevelsArePaddedAndRgbTakesAlpha255)
{
    const uint8_t rgba[4] = {0x11, 0x22, 0x33, 0x44};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<LevelLoad> loads = levelLoads();
    ASSERT_EQ(loads.size(), 1u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(wordAt(loads[0].texels, i), 0xFF332211u) << i;
}

// Unsigned short components map v to floor(v * 255 / 65535); a one-texel-high level repeats its
// row into the second row of the padded level.
TEST_F(V3KXTexels, ShortComponentsScaleDownAndASingleRowIsRepeated)
{
    const uint16_t luminance[4] = {0xFFFF, 0x0101, 0x0100, 0x8000};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, 4, 1, 0, GL_LUMINANCE, GL_UNSIGNED_SHORT,
                 luminance);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<LevelLoad> loads = levelLoads();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(bytesAt(loads[0].texels, 8), (std::vector<uint8_t>{255, 1, 0, 127, 255, 1, 0, 127}));
}

// Float components are clamped to 0 .. 1 under the identity transfer and truncate: 0.5 gives 127.
// The level's components are luminance and alpha, two bytes a texel.
TEST_F(V3KXTexels, FloatComponentsAreClampedAndTruncated)
{
    const float rgba[2 * 2 * 4] = {1.5f,  0, 0, -0.5f, 0.5f, 0, 0, 1.0f,
                                   0.25f, 0, 0, 0.5f,  0.0f, 0, 0, 2.0f};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, 2, 2, 0, GL_RGBA, GL_FLOAT, rgba);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<LevelLoad> loads = levelLoads();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(bytesAt(loads[0].texels, 8),
              (std::vector<uint8_t>{255, 0, 127, 255, 63, 127, 0, 255}));
}

class V3KXPatchedTexels : public GLTest {
protected:
    AppSetup setup() const override
    {
        return {.board = "K4", .options = {{"OpenGL.V3KXEnableTexturePatch", 1}}};
    }
};

// A 64 x 32 RGBA level is laid out in 32 x 32 tiles of 2 x 2 patches.
TEST_F(V3KXPatchedTexels, WideLevelsAreLaidOutInTiles)
{
    std::vector<uint32_t> image(64 * 32);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            image[y * 64 + x] = y << 8 | x;  // red x, green y
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<LevelLoad> loads = levelLoads();
    ASSERT_EQ(loads.size(), 1u);
    const uint8_t* t = loads[0].texels;
    const struct {
        uint32_t x, y, index;
    } cases[] = {{0, 0, 0},  {1, 0, 1},     {0, 1, 2},      {1, 1, 3},    {2, 0, 4},
                 {0, 2, 64}, {32, 0, 1024}, {63, 31, 2047}, {33, 1, 1027}};
    for (const auto& c : cases)
        EXPECT_EQ(wordAt(t, c.index), c.y << 8 | c.x) << c.x << "," << c.y;
}

// A narrow level takes 2 x 2 patches, and an 8-bit level one texel wide is widened to eight
// texels of one row pair.
TEST_F(V3KXPatchedTexels, NarrowLevelsTakePatchesAndByteLevelsAtLeastEightTexels)
{
    const uint32_t rgba[4 * 2] = {0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const uint8_t alpha = 0x5A;
    glTexImage2D(GL_TEXTURE_2D, 1, GL_ALPHA, 1, 1, 0, GL_ALPHA, GL_UNSIGNED_BYTE, &alpha);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<LevelLoad> loads = levelLoads();
    ASSERT_EQ(loads.size(), 2u);
    const uint32_t patched[8] = {0x10, 0x11, 0x20, 0x21, 0x12, 0x13, 0x22, 0x23};
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(wordAt(loads[0].texels, i), patched[i]) << i;
    EXPECT_EQ(bytesAt(loads[1].texels, 16), std::vector<uint8_t>(16, alpha));
}

// A sub-image lands at its place in the layout of the level.
TEST_F(V3KXPatchedTexels, ASubImageLandsInItsPatches)
{
    const std::vector<uint32_t> zeros(8 * 8, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    const uint32_t part[3 * 1] = {0xA1, 0xA2, 0xA3};
    glTexSubImage2D(GL_TEXTURE_2D, 0, 3, 5, 3, 1, GL_RGBA, GL_UNSIGNED_BYTE, part);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<LevelLoad> loads = levelLoads();
    ASSERT_EQ(loads.size(), 1u);
    // Row 5 is the second row of the band of rows 4 and 5: index 4 * 8 + 2 + (x & 1) + 2 (x & ~1).
    std::vector<uint32_t> expected(64, 0);
    expected[32 + 2 + 1 + 4] = 0xA1;
    expected[32 + 2 + 0 + 8] = 0xA2;
    expected[32 + 2 + 1 + 8] = 0xA3;
    std::vector<uint32_t> got(64);
    for (uint32_t i = 0; i < 64; ++i)
        got[i] = wordAt(loads[0].texels, i);
    EXPECT_EQ(got, expected);
}

}  // namespace
