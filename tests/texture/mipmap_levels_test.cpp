// Mipmapped textures on the boards whose registers point at every level: a square drawn smaller
// than the texture shows the level whose size matches it, under nearest-level selection.
#include <array>
#include <vector>

#include "kit/kit.h"

namespace {

constexpr GLenum texture0Arb = 0x84C0;
using Select = void(STDCALL*)(GLenum);

// Level n of a 64 x 64 texture has one colour of its own, of full and empty channels only.
constexpr std::array<Rgba, 7> levelColours = {red,           green,         blue, Rgba{1, 1, 0},
                                              Rgba{0, 1, 1}, Rgba{1, 0, 1}, white};

void loadMipmappedTexture()
{
    for (int level = 0; level < 7; ++level) {
        const int side = 64 >> level;
        const Rgba& c = levelColours[size_t(level)];
        std::vector<GLubyte> texels;
        for (int i = 0; i < side * side; ++i)
            for (float channel : {c.r, c.g, c.b, 1.0f})
                texels.push_back(channel != 0 ? 0xFF : 0);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
}

// The whole texture on a rectangle of `width` x `height` pixels at the window's lower left corner.
void drawTexturedRectangle(float width, float height)
{
    pixelProjection();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(width, 0);
    glTexCoord2f(1, 1);
    glVertex2f(width, height);
    glTexCoord2f(0, 1);
    glVertex2f(0, height);
    glEnd();
    finish();
}

struct MipmapCase {
    const char* board;
    bool secondUnit;  // a second unit textures too: on type 10 the driver sends a level per
                      // triangle, the other chips still choose by themselves
    // The level that a 64 x 16 rectangle shows: 4 texels per pixel up the rectangle make level 2
    // the nearest; the driver's estimate from the areas (4096 texels over 1024 pixels) is half
    // of log2 4, level 1.
    int stretchedLevel;
};

void PrintTo(const MipmapCase& c, std::ostream* os)
{
    *os << c.board << (c.secondUnit ? " with two units" : "");
}

class MipmapLevels : public GLTest, public testing::WithParamInterface<MipmapCase> {
protected:
    AppSetup setup() const override { return {.board = GetParam().board}; }
};

// A square of 64 / 2^n pixels takes one texel of level n per pixel: level n is the nearest.
void useSecondUnitIf(bool secondUnit)
{
    if (secondUnit) {
        // Unit 1: a one-texel white texture, modulated, which leaves unit 0's colour.
        const auto active = extensionProc<Select>("glActiveTextureARB");
        active(texture0Arb + 1);
        const GLubyte whiteTexel[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        glBindTexture(GL_TEXTURE_2D, 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whiteTexel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glEnable(GL_TEXTURE_2D);
        active(texture0Arb);
    }
}

TEST_P(MipmapLevels, ASmallerSquareShowsTheLevelOfItsSize)
{
    useSecondUnitIf(GetParam().secondUnit);
    glBindTexture(GL_TEXTURE_2D, 1);
    loadMipmappedTexture();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (int level = 0; level < 3; ++level) {
        const int side = 64 >> level;
        glClear(GL_COLOR_BUFFER_BIT);
        drawTexturedRectangle(float(side), float(side));
        const Screen shown = backBuffer();
        // Inside the square, away from its diagonal, and the cleared window beside it.
        EXPECT_THAT(shown.at(side / 4, side / 2), IsColor(levelColours[size_t(level)]))
            << "square of " << side;
        EXPECT_THAT(shown.at(side / 2, side / 4), IsColor(levelColours[size_t(level)]))
            << "square of " << side;
        if (side < 64) {
            EXPECT_THAT(shown.at(side + 4, side + 4), IsColor((Rgba{0, 0, 0, 0})))
                << "square of " << side;
        }
    }
}

// Where the driver sends a level for each triangle, the board takes that level.
TEST_P(MipmapLevels, AStretchedRectangleShowsTheLevelChosenForIt)
{
    useSecondUnitIf(GetParam().secondUnit);
    glBindTexture(GL_TEXTURE_2D, 1);
    loadMipmappedTexture();
    drawTexturedRectangle(64, 16);
    const Rgba& want = levelColours[size_t(GetParam().stretchedLevel)];
    EXPECT_THAT(backBuffer().at(8, 8), IsColor(want));
    EXPECT_THAT(backBuffer().at(56, 4), IsColor(want));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, MipmapLevels,
    testing::Values(MipmapCase{"K3", false, 2}, MipmapCase{"K3+setup", false, 2},
                    MipmapCase{"K4", false, 2}, MipmapCase{"K4", true, 1},
                    MipmapCase{"VESTRANE4", false, 2}, MipmapCase{"VESTRANE4", true, 2},
                    MipmapCase{"K5", false, 2}, MipmapCase{"K5", true, 2}),
    [](const testing::TestParamInfo<MipmapCase>& info) {
        return testNameOf(info.param.board) + (info.param.secondUnit ? "_TwoUnits" : "");
    });

}  // namespace
