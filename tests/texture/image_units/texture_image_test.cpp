// The texture image cores over a chip of the stand-ins: the reduction to the options and the
// board, the per-axis scaling of sub-images, the unpack decision, the empty and proxy images,
// the copies from the framebuffer, and the checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "stand_ins.h"
#include "texture/texture_images.h"

using testing::ElementsAre;

namespace {

// Drives the public gl entry points on a fresh ImageUnit for each scenario and compares three
// things: the TextureLevel fields left behind, the loads and calls logged in standIns, and the
// error from glGetError. The images come from a small pattern generator or a shared zero block. A
// table of single calls covers the argument checks, and the other tests each follow one path, from
// reduction and unpacking to framebuffer copies. Options and switches are set after the unit is
// made, since its constructor resets them.
std::vector<uint8_t> rgbaImage(int width, int height)
{
    std::vector<uint8_t> image(size_t(width) * size_t(height) * 4);
    // The cast keeps the product modulo 256: byte 37 is 259 - 256 = 3. As 7 is odd, 256 bytes in a
    // row all differ.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 7);
    return image;
}

TEST(TextureImage, CompressionHalvesLevelsAndTheirSubImages)
{
    ImageUnit unit;
    // Asks for two halvings an axis: 256 x 64 is stored as 64 x 16, and each axis records a shift
    // of 2.
    driverOptions.textureCompression = 2;
    const std::vector<uint8_t> image = rgbaImage(256, 64);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const TextureLevel& base = unit.level(TexTarget::Tex2D, 0);
    EXPECT_EQ(base.width, 64);
    EXPECT_EQ(base.height, 16);
    EXPECT_EQ(base.reductionShiftS, 2);
    EXPECT_EQ(base.reductionShiftT, 2);
    ASSERT_EQ(standIns.loads.size(), 1u);
    EXPECT_EQ(standIns.loads[0].width, 64);
    EXPECT_NE(standIns.loads[0].data, image.data());  // rescaled

    const std::vector<uint8_t> part = rgbaImage(16, 8);
    // Offsets and sizes are in the application's texels and are shifted like the level: 8, 4, 16,
    // 8 each divided by 4 give 2, 1, 4, 2.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 8, 4, 16, 8, GL_RGBA, GL_UNSIGNED_BYTE, part.data());
    ASSERT_EQ(standIns.loads.size(), 2u);
    const RecordedLoad& sub = standIns.loads[1];
    EXPECT_EQ(sub.subImage, 1);
    EXPECT_THAT((std::vector<int32_t>{sub.subX, sub.subY, sub.subWidth, sub.subHeight}),
                ElementsAre(2, 1, 4, 2));

    const std::vector<uint8_t> tiny = rgbaImage(2, 2);
    // A side stops at one texel, so 2 x 2 takes one of the two halvings asked for, and the
    // recorded shift is 1, the count really applied.
    glTexImage2D(GL_TEXTURE_2D, 7, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, tiny.data());
    const TextureLevel& seven = unit.level(TexTarget::Tex2D, 7);
    EXPECT_EQ(seven.width, 1);
    EXPECT_EQ(seven.height, 1);
    EXPECT_EQ(seven.reductionShiftS, 1);
}

// Each axis keeps its own count of halvings: a narrow image loses one halving across and three
// along, and a sub-image over the whole level as the application sees it fits.
TEST(TextureImage, NarrowLevelsScaleEachAxisByItsOwnHalvings)
{
    ImageUnit unit;
    driverOptions.textureCompression = 3;
    const std::vector<uint8_t> image = rgbaImage(2, 64);
    // Three halvings are asked for: 64 becomes 8, but 2 reaches 1 after the first.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    const TextureLevel& base = unit.level(TexTarget::Tex2D, 0);
    EXPECT_EQ(base.width, 1);
    EXPECT_EQ(base.height, 8);
    EXPECT_EQ(base.reductionShiftS, 1);
    EXPECT_EQ(base.reductionShiftT, 3);
    // The upper half of the level as the application sees it. Across, a width of 2 with shift 1
    // gives 1; along, offset and height of 32 with shift 3 give 4 and 4.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 32, 2, 32, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_EQ(standIns.loads.size(), 2u);
    const RecordedLoad& sub = standIns.loads[1];
    EXPECT_THAT((std::vector<int32_t>{sub.subX, sub.subY, sub.subWidth, sub.subHeight}),
                ElementsAre(0, 4, 1, 4));
    // The range is checked against the unreduced height: 33 + 32 = 65 is past 64. Checking after
    // the shift would miss it, as 33 >> 3 is 4 and 4 + 4 still fits in 8.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 33, 2, 32, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
}

TEST(TextureImage, IndexImagesAreNeverReduced)
{
    ImageUnit unit;
    // Four halvings would take a colour image of this size to 4 x 4. An index names a palette
    // entry, so a value between two indices is no colour between theirs.
    driverOptions.textureCompression = 4;
    const std::vector<uint8_t> indices(64 * 64);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 64, 64, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE,
                 indices.data());
    EXPECT_EQ(unit.level(TexTarget::Tex2D, 0).width, 64);
    EXPECT_EQ(unit.level(TexTarget::Tex2D, 0).reductionShiftS, 0);
    EXPECT_EQ(unit.level(TexTarget::Tex2D, 0).storedFormat, uint32_t(GL_COLOR_INDEX8_EXT));
}

TEST(TextureImage, TheValueChipScalesTheBorderAway)
{
    ImageUnit unit(ChipVestrane2);
    const std::vector<uint8_t> image = rgbaImage(66, 66);
    // The sides include the border: 66 = 64 + 2 x 1. The level is stored as its 64 x 64 inside
    // with border 0, and since this is no halving the shifts stay 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 66, 66, 1, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    const TextureLevel& base = unit.level(TexTarget::Tex2D, 0);
    EXPECT_EQ(base.width, 64);
    EXPECT_EQ(base.height, 64);
    EXPECT_EQ(base.border, 0);
    EXPECT_EQ(base.reductionShiftS, 0);
    // The proxy answers for the image as described, so it keeps the 66 texels and the border that
    // the real target drops.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB, 66, 66, 1, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(unit.level(TexTarget::Proxy2D, 0).width, 66);
    EXPECT_EQ(unit.level(TexTarget::Proxy2D, 0).border, 1);
}

TEST(TextureImage, ImagesPastTheLargestSideAreRefusedAndProxiesReportNothing)
{
    ImageUnit unit;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4096, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    EXPECT_TRUE(standIns.loads.empty());
    // The same size on a proxy is an answer and not an error: the level's size reads 0 and
    // glGetError stays clear.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 4096, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(unit.level(TexTarget::Proxy2D, 0).width, 0);
    // The bound holds at every level's base size, also where the board gives its own exponent.
    unit.ctx()->tex.maxTextureSizeLog2 = 11;
    // 512 at level 3 implies a base of 512 << 3 = 4096, past the 2048 that an exponent of 11
    // allows, although 512 alone would fit.
    glTexImage2D(GL_TEXTURE_2D, 3, GL_RGBA, 512, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
}

TEST(TextureImage, OverBudgetImagesAreFittedToTheBoardOnlyDownwards)
{
    ImageUnit unit;
    unit.ctx()->tex.maxTextureSizeLog2 = 10;
    unit.ctx()->tex.maxTextureBytes = 1024 * 512 * 4;  // a 1024 x 512 base level
    // Needs 2048 x 512 x 4 = 4194304 bytes, twice the budget. The longer side goes to the board's
    // 1 << 10 and the other axis is halved with it, giving 1024 x 256.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2048, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const TextureLevel& base = unit.level(TexTarget::Tex2D, 0);
    EXPECT_EQ(base.width, 1024);
    EXPECT_EQ(base.height, 256);
    EXPECT_EQ(base.reductionShiftS, 1);
    // This level takes 1024 x 256 x 4 = 1048576 bytes, which is within the budget, yet it is
    // halved as well. At 512 x 128 it stays the next step below the reduced base.
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 1024, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const TextureLevel& one = unit.level(TexTarget::Tex2D, 1);
    EXPECT_EQ(one.width, 512);
    EXPECT_EQ(one.height, 128);
    EXPECT_EQ(one.reductionShiftS, 1);
    EXPECT_EQ(one.reductionShiftT, 1);
    const std::vector<uint8_t> whole = rgbaImage(1024, 256);
    // A sub-image over the whole level in the application's sizes is accepted and reaches the load
    // procedure at the stored 512 x 128.
    glTexSubImage2D(GL_TEXTURE_2D, 1, 0, 0, 1024, 256, GL_RGBA, GL_UNSIGNED_BYTE, whole.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_FALSE(standIns.loads.empty());
    EXPECT_EQ(standIns.loads.back().subWidth, 512);
    EXPECT_EQ(standIns.loads.back().subHeight, 128);

    // An image over the budget but already below the board's side is not enlarged to it.
    unit.ctx()->tex.maxTextureBytes = 64;
    // 256 x 128 x 4 = 131072 bytes are far over the 64 allowed, but both sides are below 1024, so
    // the size stays as given.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // base refers to the level's own storage, so it shows the new image without being fetched
    // again.
    EXPECT_EQ(base.width, 256);
    EXPECT_EQ(base.height, 128);
}

TEST(TextureImage, EmptyImagesEmptyTheLevelAndTakeTheOldImageOutOfUse)
{
    ImageUnit unit;
    const std::vector<uint8_t> image = rgbaImage(8, 8);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    ASSERT_EQ(unit.level(TexTarget::Tex1D, 0).width, 8);
    EXPECT_EQ(unit.level(TexTarget::Tex1D, 0).height, 1);
    // Set by hand so that its return to 0 below can be seen.
    unit.state(TexTarget::Tex1D).downloadState = 1;
    // With a halving asked for, a width of 0 has to stay 0 and not be raised to the one-texel
    // minimum that small sides stop at.
    driverOptions.textureCompression = 1;
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(unit.level(TexTarget::Tex1D, 0).width, 0);
    EXPECT_EQ(unit.level(TexTarget::Tex1D, 0).loaded, 0u);
    EXPECT_EQ(unit.state(TexTarget::Tex1D).downloadState, 0u);
    EXPECT_EQ(standIns.loads.size(), 1u);  // the empty image is not loaded
}

TEST(TextureImage, ImagesWithoutInnerTexelsOnEitherAxisEmptyTheLevel)
{
    // Width, height and border of a 2D image whose inside is empty on one axis or both.
    struct Case {
        GLsizei width, height;
        GLint border;
    };
    // The inside of a side is the side less twice the border: 4 x 2 with border 1 leaves 2 x 0,
    // and 2 x 2 leaves 0 x 0. One empty axis is enough to zero both sizes of the level.
    const Case cases[] = {{4, 2, 1}, {2, 4, 1}, {2, 2, 1}, {0, 4, 0}, {4, 0, 0}};
    for (const Case& c : cases) {
        // A new unit for each case clears the log, which is why the load count below is 1 every
        // time.
        ImageUnit unit;
        const std::vector<uint8_t> image = rgbaImage(8, 8);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        ASSERT_EQ(unit.level(TexTarget::Tex2D, 0).width, 4);
        unit.state(TexTarget::Tex2D).downloadState = 1;
        // The proxy holds a real size first, so that the 0 expected later is a change made by the
        // empty image.
        glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        ASSERT_EQ(unit.level(TexTarget::Proxy2D, 0).width, 4);

        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, c.width, c.height, c.border, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.data());
        glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, c.width, c.height, c.border, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " b" +
                                 std::to_string(c.border);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << what;
        const TextureLevel& level = unit.level(TexTarget::Tex2D, 0);
        EXPECT_EQ(level.width, 0) << what;
        EXPECT_EQ(level.height, 0) << what;
        EXPECT_EQ(level.innerWidth, 0) << what;
        EXPECT_EQ(level.innerHeight, 0) << what;
        EXPECT_EQ(level.loaded, 0u) << what;
        EXPECT_EQ(unit.state(TexTarget::Tex2D).downloadState, 0u) << what;
        EXPECT_EQ(standIns.loads.size(), 1u) << what;  // only the first image was loaded
        EXPECT_EQ(unit.level(TexTarget::Proxy2D, 0).width, 0) << what;
        EXPECT_EQ(unit.level(TexTarget::Proxy2D, 0).height, 0) << what;
    }
}

// The picker turns texturing off while the component count stays: every procedure is re-picked.
TEST(TextureImage, ALevelZeroImageAfterWhichTheUnitStopsTexturingRepicksEverything)
{
    ImageUnit unit;
    GLContextRecord* ctx = unit.ctx();
    const std::vector<uint8_t> image = rgbaImage(4, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    // The unit draws with that RGBA texture.
    ctx->state.enables.textureUnits[0].texturingOn = 1;
    ctx->tex.activeTextureUnit->stateInUse = &unit.state(TexTarget::Tex2D);
    // The picker of this test finds the unit no longer texturing.
    ctx->procs.pickTextureProc = [](GLContextRecord* c) {
        standIns.calls.push_back("pickTexture");
        c->state.enables.textureUnits[0].texturingOn = 0;
    };
    // Drops what the first image logged, leaving only the calls of the second.
    standIns.calls.clear();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    // The order matters: whether everything is picked again depends on what the texture picker
    // left in texturingOn, so it has to run first.
    EXPECT_THAT(standIns.calls, ElementsAre("pickTexture", "pickAll"));

    // Texturing stays on with the same component count: the texture picker alone runs.
    ctx->state.enables.textureUnits[0].texturingOn = 1;
    // A lambda without captures converts to the plain function pointer the context holds; what it
    // has to report goes through the global log.
    ctx->procs.pickTextureProc = [](GLContextRecord*) { standIns.calls.push_back("pickTexture"); };
    standIns.calls.clear();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    EXPECT_THAT(standIns.calls, ElementsAre("pickTexture"));
}

TEST(TextureImage, TheMipMapSwitchRecordsHigherLevelsWithoutLoadingThem)
{
    ImageUnit unit;
    driverOptions.disableMipMaps = 1;
    const std::vector<uint8_t> image = rgbaImage(4, 4);
    // The level still takes on its size, but loaded stays 0.
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(unit.level(TexTarget::Tex2D, 1).width, 4);
    EXPECT_EQ(unit.level(TexTarget::Tex2D, 1).loaded, 0u);
    EXPECT_TRUE(standIns.loads.empty());
    EXPECT_TRUE(standIns.calls.empty());  // nor is the picker run
}

TEST(TextureImage, SubImagesNeedALoadedLevel)
{
    ImageUnit unit;
    // The image call then leaves a level with sizes but without loaded set, and the sub-image call
    // after it is refused with an invalid operation.
    standIns.refuseLoads = true;
    const std::vector<uint8_t> image = rgbaImage(4, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
    standIns.refuseLoads = false;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    // Taken as a starting count because the refused load was logged too.
    const size_t loads = standIns.loads.size();
    // Nothing to load: no texels, or no pixels.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 0, 2, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(standIns.loads.size(), loads);
    glTexSubImage2D(GL_PROXY_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    // Columns 3 and 4 are asked for in a level 4 wide: 3 + 2 = 5 is out of range.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 3, 0, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
}

TEST(TextureImage, ClientRowsGoThroughTheUnpackStoreOnlyWhenTheirLayoutNeedsIt)
{
    ImageUnit unit;
    // The images are told apart by address: a load that carries rgb.data() used the client's rows
    // directly, and any other pointer means they were gathered into another block first.
    const std::vector<uint8_t> rgb(16 * 16 * 3);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    ASSERT_EQ(standIns.loads.size(), 1u);
    EXPECT_EQ(standIns.loads[0].data, rgb.data());  // 12-byte rows are already aligned to 4
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 4, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    EXPECT_EQ(standIns.loads[1].data, rgb.data());
    // 2 x 2 would be 6-byte rows: 2 wide is what the power-of-two sizes allow below 4.
    EXPECT_TRUE(__glImageNeedsUnpack(unit.ctx(), 3, GL_RGB, GL_UNSIGNED_BYTE));
    // The initial unpack alignment is 4. Three RGB pixels make 9 bytes and are padded to 12, so
    // they need gathering; four make exactly 12 and do not.
    EXPECT_FALSE(__glImageNeedsUnpack(unit.ctx(), 4, GL_RGB, GL_UNSIGNED_BYTE));
    // Each 6-byte row is padded to 8 in client memory, so the second row starts at byte 8 and not
    // right behind the first.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    EXPECT_NE(standIns.loads[2].data, rgb.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // With an alignment of 2, one pixel of two bytes fills its row exactly, as does the 6-byte
    // pixel of the next line.
    EXPECT_FALSE(__glImageNeedsUnpack(unit.ctx(), 1, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE));
    EXPECT_FALSE(__glImageNeedsUnpack(unit.ctx(), 1, GL_RGB, GL_UNSIGNED_SHORT));
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 1);
    // Swapping has no effect on components of one byte, so the switch alone does not force
    // gathering. The two-byte components below need it although their 32-byte rows are aligned.
    EXPECT_FALSE(__glImageNeedsUnpack(unit.ctx(), 4, GL_RGBA, GL_UNSIGNED_BYTE));
    EXPECT_TRUE(__glImageNeedsUnpack(unit.ctx(), 4, GL_RGBA, GL_UNSIGNED_SHORT));

    // With a row length the rows are gathered: the load sees the packed pixels.
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
    // Rows are three pixels apart and two wide, so the 9s are the skipped ones and must not appear
    // in the load. The four packed bytes are just what bytesToKeep holds by default.
    const uint8_t lum[6] = {1, 2, 9, 3, 4, 9};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, 2, 2, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, lum);
    EXPECT_THAT(
        std::vector<uint8_t>(standIns.loads[3].bytes.begin(), standIns.loads[3].bytes.begin() + 4),
        ElementsAre(1, 2, 3, 4));
}

TEST(TextureImage, ProxiesNeverReadThePixels)
{
    ImageUnit unit;
    const uint8_t one[1] = {0};
    // A pointer far too short for the image: a read would be caught by the sanitizer.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_SHORT, one);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(unit.level(TexTarget::Proxy2D, 0).width, 64);
    // The level is described in full without a load: GL_RGBA reports 8 bits of red.
    EXPECT_EQ(unit.level(TexTarget::Proxy2D, 0).redSize, 8u);
    EXPECT_TRUE(standIns.loads.empty());

    // With a row length the image would be gathered through the unpack store, whose block the
    // heap refuses here: neither the proxies nor the shared palette target ask for it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 64);
    const struct {
        GLenum target;
        uint32_t index;
        bool twoD;
    } targets[] = {{GL_PROXY_TEXTURE_1D, TexTarget::Proxy1D, false},
                   {GL_PROXY_TEXTURE_2D, TexTarget::Proxy2D, true},
                   {GL_SHARED_TEXTURE_PALETTE_EXT, TexTarget::SharedPalette, false}};
    for (const auto& t : targets) {
        // Armed again for each target. The counter drops at the first request for memory, so
        // finding it still at 1 afterwards proves that none was made.
        standIns.failAllocations = 1;
        if (t.twoD)
            glTexImage2D(t.target, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_SHORT, one);
        else
            glTexImage1D(t.target, 0, GL_RGBA, 64, 0, GL_RGBA, GL_UNSIGNED_SHORT, one);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << std::hex << t.target;
        EXPECT_EQ(standIns.failAllocations, 1) << std::hex << t.target;
        EXPECT_EQ(unit.level(t.index, 0).width, 64) << std::hex << t.target;
    }
    EXPECT_TRUE(standIns.loads.empty());
}

TEST(TextureImage, CopiesReadTheFramebufferAsRgbaFloats)
{
    ImageUnit unit;
    standIns.readValue = 0.5f;
    // A plain component count such as 3 is not taken as an internal format by the copy calls, and
    // the refusal comes before any row is read.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, 3, 10, 20, 4, 2, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    EXPECT_TRUE(standIns.readRows.empty());
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 10, 20, 4, 2, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Two rows starting at y = 20, read upwards.
    EXPECT_THAT(standIns.readRows, ElementsAre(20, 21));
    ASSERT_EQ(standIns.loads.size(), 1u);
    // The load sees the format the rows were read in, RGBA floats, while the level below keeps the
    // base format the application asked for.
    EXPECT_EQ(standIns.loads[0].loadFormat, uint32_t(GL_RGBA));
    EXPECT_EQ(standIns.loads[0].loadType, uint32_t(GL_FLOAT));
    float first;
    // The four bytes kept by default are one float, the first red component; memcpy reads it
    // without relying on the alignment of the byte vector.
    memcpy(&first, standIns.loads[0].bytes.data(), sizeof(first));
    EXPECT_EQ(first, 0.5f);
    EXPECT_EQ(unit.level(TexTarget::Tex2D, 0).baseFormat, uint32_t(GL_RGB));
    EXPECT_THAT(standIns.calls, testing::Contains("beginPixels"));
    EXPECT_THAT(standIns.calls, testing::Contains("endPixels"));

    standIns.readRows.clear();
    // The destination offset of 1, 1 does not enter the read: the source is the single row y = 5.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 0, 5, 2, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_THAT(standIns.readRows, ElementsAre(5));
    EXPECT_EQ(standIns.loads.back().subImage, 1);
    // Checked like any sub-image: 3 + 2 = 5 is past the width of 4.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 3, 0, 0, 0, 2, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glCopyTexImage1D(GL_PROXY_TEXTURE_1D, 0, GL_RGB, 0, 0, 4, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
}

// One gl call with the error it must leave; GL_NO_ERROR marks a call that must be accepted. The
// call is stored and not run, since it needs a current context.
struct CheckCase {
    const char* name;
    std::function<void()> call;
    GLenum error;
};

// Lets the test framework print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.name; }

// 16384 bytes of zeros, more than any image in the table below describes.
const uint8_t pixels[64 * 64 * 4] = {};

const CheckCase checkCases[] = {
    {"UnknownTarget",
     [] { glTexImage2D(0x806F, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels); },
     GL_INVALID_ENUM},
    {"OneDimensionalCallOnTheSecond",
     [] { glTexImage1D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels); },
     GL_INVALID_ENUM},
    {"FloatIndices",
     [] {
         // An index format with a type it cannot have is an invalid enum, while a colour format
         // for an index texture, in the next case, is an invalid value.
         glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 4, 4, 0, GL_COLOR_INDEX, GL_FLOAT,
                      pixels);
     },
     GL_INVALID_ENUM},
    {"ColourFormatIntoIndices",
     [] {
         glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels);
     },
     GL_INVALID_VALUE},
    {"FourBitIndices",
     [] {
         // Four-bit indices are refused by value and the twelve-bit ones after them by enum, so
         // the two must not be folded into one check.
         glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX4_EXT, 4, 4, 0, GL_COLOR_INDEX,
                      GL_UNSIGNED_BYTE, pixels);
     },
     GL_INVALID_VALUE},
    {"TwelveBitIndices",
     [] {
         glTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX12_EXT, 4, 4, 0, GL_COLOR_INDEX,
                      GL_UNSIGNED_BYTE, pixels);
     },
     GL_INVALID_ENUM},
    {"TwoBitRgb",
     [] { glTexImage2D(GL_TEXTURE_2D, 0, 0x804E, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels); },
     GL_INVALID_ENUM},
    {"BitmapOfColours",
     [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_BITMAP, pixels); },
     GL_INVALID_ENUM},
    {"DepthFormat",
     [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_DEPTH_COMPONENT, GL_FLOAT, pixels); },
     GL_INVALID_ENUM},
    {"LevelTwelve",
     [] { glTexImage2D(GL_TEXTURE_2D, 12, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels); },
     GL_INVALID_VALUE},
    {"BorderTwo",
     [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels); },
     GL_INVALID_VALUE},
    {"WidthNotAPowerOfTwo",
     [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 6, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels); },
     GL_INVALID_VALUE},
    {"NegativeHeight",
     [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, -4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels); },
     GL_INVALID_VALUE},
    {"BorderedSides",
     [] {
         // Accepted because the insides are powers of two: 18 - 2 = 16 and 3 - 2 = 1.
         glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8_ALPHA8, 18, 3, 1, GL_LUMINANCE_ALPHA,
                      GL_UNSIGNED_BYTE, pixels);
     },
     GL_NO_ERROR},
    {"IndexBitmap",
     [] {
         // Bitmaps go with the colour index format, here expanded into an intensity texture; with
         // GL_RGBA the same type is refused above.
         glTexImage2D(GL_TEXTURE_2D, 0, GL_INTENSITY4, 8, 8, 0, GL_COLOR_INDEX, GL_BITMAP, pixels);
     },
     GL_NO_ERROR},
    {"PaletteTargetIsOneDimensional",
     [] {
         glTexImage2D(GL_SHARED_TEXTURE_PALETTE_EXT, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels);
     },
     GL_INVALID_ENUM},
    {"CopyIntoLegacyComponents", [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, 4, 0, 0, 8, 0); },
     GL_INVALID_ENUM},
    {"CopyIntoIndices",
     [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 0, 0, 8, 8, 0); },
     GL_INVALID_ENUM},
    {"CopyOddSize", [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 8, 5, 0); },
     GL_INVALID_VALUE},
    {"SubCopyOfAnEmptyLevel", [] { glCopyTexSubImage1D(GL_TEXTURE_1D, 2, 0, 0, 0, 1); },
     GL_INVALID_OPERATION},
};

class TextureImageCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(TextureImageCheck, RecordsItsError)
{
    // Must come before the call, which acts on whatever context is current.
    ImageUnit unit;
    GetParam().call();
    EXPECT_EQ(glGetError(), GetParam().error);
    // Accepted cases do load, so only the refused ones can ask for an empty log.
    if (GetParam().error != GL_NO_ERROR) {
        EXPECT_TRUE(standIns.loads.empty());
    }
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextureImageCheck, testing::ValuesIn(checkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextureImage, CallsInsideBeginEndDoNothing)
{
    ImageUnit unit;
    unit.ctx()->pipe.insideBeginEnd = 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // A width of 3 would be an invalid value outside the pair; inside it not even that error is
    // recorded.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 3, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 4, 4, 0);
    // Cleared first so that glGetError itself is called outside the pair.
    unit.ctx()->pipe.insideBeginEnd = 0;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(standIns.loads.empty());
    EXPECT_TRUE(standIns.readRows.empty());
    EXPECT_EQ(unit.level(TexTarget::Tex2D, 0).width, 0);
}

TEST(TextureImage, LevelsReportTheirFormatAndTheBaseLevelTheChain)
{
    ImageUnit unit;
    unit.ctx()->tex.texels16Bit = 1;
    // Null pixels still define the level, so every field below can be read without an image.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5, 32, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    const TextureLevel& l = unit.level(TexTarget::Tex2D, 0);
    EXPECT_EQ(l.components, 3u);
    EXPECT_EQ(l.baseFormat, uint32_t(GL_RGB));
    EXPECT_EQ(l.redSize, 5u);
    EXPECT_EQ(l.log2Width, 5);
    EXPECT_EQ(l.log2Height, 3);
    EXPECT_EQ(l.widthBy2048, 32.0f / 2048.0f);
    // Counted from the longer side: 32 x 8, 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1 x 1 ends at level 5.
    EXPECT_EQ(unit.state(TexTarget::Tex2D).maxLevel, 5);
    EXPECT_EQ(__glComponentsOfInternalFormat(GL_LUMINANCE12_ALPHA4), 2);
    // An index format is returned as itself and not as a count, so callers cannot take every
    // result for 1 to 4.
    EXPECT_EQ(__glComponentsOfInternalFormat(GL_COLOR_INDEX8_EXT), GL_COLOR_INDEX8_EXT);
    EXPECT_EQ(__glComponentsOfInternalFormat(3), 3);
    // Zero has no logarithm and gives -1, one below the result for 1. Values between powers round
    // down: 1023 is under 1024, so it gives 9.
    EXPECT_EQ(__glFloorLog2(0.0f), -1.0f);
    EXPECT_EQ(__glFloorLog2(1023.0f), 9.0f);
}

}  // namespace
