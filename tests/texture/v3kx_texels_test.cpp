// Texels of the newer core as the kernel receives them: each level load hands over the level in
// board form, padded and laid out, and the test reads that image where the load's packet points.
#include <algorithm>
#include <cstring>
#include <utility>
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

size_t submitsSoFar()
{
    finish();
    return simKernelSubmits().size();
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

namespace {

constexpr uint32_t pageServiceCommand = 0xAB;

// The page-service requests so far: the request code in word 6, its arguments from word 7.
std::vector<std::vector<uint32_t>> pageRequests(uint32_t code)
{
    std::vector<std::vector<uint32_t>> found;
    for (const KernelRequest& r : simKernelRequests())
        if (r.command == pageServiceCommand && r.words.size() > 12 && r.words[6] == code)
            found.push_back(r.words);
    return found;
}

// Tag-value pairs and hold packets of the submitted words, from the given submit on.
std::vector<std::pair<uint32_t, uint32_t>> writesSince(size_t first)
{
    finish();
    std::vector<std::pair<uint32_t, uint32_t>> out;
    const auto& submits = simKernelSubmits();
    for (size_t s = first; s < submits.size(); ++s) {
        const std::vector<uint32_t>& w = submits[s].words;
        for (size_t i = 0; i < w.size();) {
            const uint32_t header = w[i++];
            const uint32_t count = (header >> 16) + 1;
            if ((header & 0x8000u) != 0) {
                i += size_t(__builtin_popcount(header >> 16));
                continue;
            }
            const bool increment = (header & 0x4000u) != 0;
            for (uint32_t k = 0; k < count && i < w.size(); ++k)
                out.push_back({(header & 0x3FFFu) + (increment ? k : 0), w[i++]});
        }
    }
    return out;
}

// Textures in host pages (board flag 0x800): each parity's chain in one mapped block.
class V3KXHostPages : public MachineTest {
protected:
    void SetUp() override
    {
        start({.board = "K4", .current = false});
        boardSetRecordWord(16, boardRecordWord(16) | 0x800);
        ASSERT_TRUE(wglMakeCurrent(app().dc, createContext()));
    }
};

std::vector<uint32_t> rgbaLevel(int side, uint32_t value)
{
    return std::vector<uint32_t>(size_t(side) * size_t(side), value);
}

// Level 0 of 64 x 64 maps the even chain 64, 16, 4, 1 (16384 + 1024 + 64 + 16 bytes: 5 pages);
// level 1 the odd chain 32, 8, 2 (4096 + 256 + 16 bytes: 2 pages). The same page count re-uses
// the mapping and announces it again; another count maps anew.
TEST_F(V3KXHostPages, EachParityChainIsMappedOnceAndReused)
{
    const std::vector<uint32_t> big = rgbaLevel(64, 0x01020304), small = rgbaLevel(32, 0x05060708);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, big.data());
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, small.data());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<std::vector<uint32_t>> maps = pageRequests(1);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ((std::vector<uint32_t>{maps[0][8], maps[0][9], maps[0][10]}),
              (std::vector<uint32_t>{5, 17488, 0}));
    EXPECT_EQ((std::vector<uint32_t>{maps[1][8], maps[1][9], maps[1][10]}),
              (std::vector<uint32_t>{2, 4368, 1}));
    // The texels are in the block, level 0 at its start.
    const auto* block = static_cast<const uint8_t*>(wordToAddress(maps[0][7]));
    EXPECT_EQ(wordAt(block, 0), 0x01020304u);
    EXPECT_EQ(wordAt(block, 64 * 64 - 1), 0x01020304u);

    const size_t before = submitsSoFar();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, big.data());
    EXPECT_EQ(pageRequests(1).size(), 2u);
    EXPECT_TRUE(pageRequests(5).empty());
    const auto writes = writesSince(before);
    const uint32_t range = 16u | 5u << 16;  // the first mapping's base page, 5 pages, mode 0
    EXPECT_NE(std::find(writes.begin(), writes.end(), std::make_pair(1646u, range)), writes.end());

    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, small.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<std::vector<uint32_t>> unmaps = pageRequests(2);
    ASSERT_EQ(unmaps.size(), 1u);
    EXPECT_EQ(unmaps[0][7], 1u);  // the handle of the first mapping
    maps = pageRequests(1);
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[2][8], 2u);
}

// A sub-image of a level without border locks the pages and goes through the command stream,
// one packet per row to the page's chip address.
TEST_F(V3KXHostPages, ASubImageOfLockedPagesGoesThroughTheStream)
{
    const std::vector<uint32_t> level = rgbaLevel(64, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    const size_t before = submitsSoFar();
    const uint32_t part[2 * 2] = {0xA1, 0xA2, 0xB1, 0xB2};
    glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 3, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, part);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(pageRequests(10).size(), 1u);
    std::vector<std::pair<uint32_t, uint32_t>> texels;
    for (const auto& w : writesSince(before))
        if (w.first == 1562 || w.first == 1563)
            texels.push_back(w);
    // Row 3 starts at byte 3 * 256 + 4 of the block, on page 16.
    const uint32_t row3 = 16 * 4096 + 3 * 256 + 4, row4 = row3 + 256;
    EXPECT_EQ(
        texels,
        (std::vector<std::pair<uint32_t, uint32_t>>{
            {1562, row3}, {1563, 0xA1}, {1563, 0xA2}, {1562, row4}, {1563, 0xB1}, {1563, 0xB2}}));
}

// A deeper level of a narrow texture sizes its chain from the chain's first level as stored:
// level 3 (32 x 1) of 256 x 4 takes level 1's 128 x 2, so the odd chain keeps its 1360 bytes
// (1024 + 256 + 64 + 16) and needs no new size; powers of two would have made it 128 x 4.
TEST_F(V3KXHostPages, ADeeperLevelSizesItsChainFromTheFirstLevelsRecord)
{
    const std::vector<uint32_t> texels(256 * 4, 0x11223344);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 128, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const std::vector<std::vector<uint32_t>> maps = pageRequests(1);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[1][9], 1360u);
    glTexImage2D(GL_TEXTURE_2D, 3, GL_RGBA, 32, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(pageRequests(1).size(), 2u);
    EXPECT_TRUE(pageRequests(5).empty());
}

}  // namespace
