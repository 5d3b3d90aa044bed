// Pixel paths at their edges: a read that reads nothing leaves the client's memory alone, a
// framebuffer without alpha bits reads its alpha as 1.0 before the transfer scales it, and a
// coprocessor board told to run without its coprocessor copies as a host board does; zoomed
// RGB(A) images of every channel order and type draw the same blocks.
#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "os/failures.h"

namespace {

void drawRedSquare()
{
    pixelProjection();
    glDrawBuffer(GL_FRONT);
    glReadBuffer(GL_FRONT);
    const std::vector<uint8_t> red = [] {
        std::vector<uint8_t> v(8 * 8 * 4, 0);
        for (size_t i = 0; i < v.size(); i += 4)
            v[i] = v[i + 3] = 255;
        return v;
    }();
    glRasterPos2f(0, 0);
    glDrawPixels(8, 8, GL_RGBA, GL_UNSIGNED_BYTE, red.data());
}

// Chip type 10 reads whole rectangles through a scratch block of its own.
class RectangleReads : public GLTest {
    AppSetup setup() const override { return {.board = "K4"}; }
};

TEST_F(RectangleReads, AReadWhoseScratchCannotGrowLeavesTheClientsMemoryAlone)
{
    drawRedSquare();
    // A first read leaves red in the packed scratch image: 16 RGBA floats, 256 bytes.
    std::vector<float> first(4 * 4 * 4, 0.0f);
    glReadPixels(0, 0, 4, 4, GL_RGBA, GL_FLOAT, first.data());
    ASSERT_EQ(first[0], 1.0f);
    // 8 x 8 red floats fit that scratch image, but the word block must grow to 256 bytes.
    simFailCall(SimService::Allocation);
    std::vector<float> out(8 * 8, -7.0f);
    glReadPixels(0, 0, 8, 8, GL_RED, GL_FLOAT, out.data());
    EXPECT_EQ(glGetError(), GLenum(GL_OUT_OF_MEMORY));
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], -7.0f) << i;
    // Once memory is there again the same read delivers the pixels.
    glReadPixels(0, 0, 8, 8, GL_RED, GL_FLOAT, out.data());
    EXPECT_EQ(out[63], 1.0f);
}

// Formats without alpha bits: the framebuffer's alpha is full, and reads as 1.0.
class WithoutAlphaBits : public GLTest, public testing::WithParamInterface<ColorForm> {
    AppSetup setup() const override
    {
        AppSetup s;
        s.pixelFormat.color = GetParam();
        return s;
    }
};

TEST_P(WithoutAlphaBits, AlphaReadsAsOneBeforeItsScaleAndBias)
{
    drawRedSquare();
    // Each case: the alpha scale and bias, and the alpha read back as a float.
    struct Case {
        float scale, bias, alpha;
    };
    const Case cases[] = {{1.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.5f}, {0.25f, 0.125f, 0.375f}};
    for (const Case& c : cases) {
        glPixelTransferf(GL_ALPHA_SCALE, c.scale);
        glPixelTransferf(GL_ALPHA_BIAS, c.bias);
        float rgba[4] = {-1, -1, -1, -1};
        glReadPixels(2, 2, 1, 1, GL_RGBA, GL_FLOAT, rgba);
        EXPECT_EQ(rgba[0], 1.0f);
        EXPECT_FLOAT_EQ(rgba[3], c.alpha) << c.scale << " " << c.bias;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Forms, WithoutAlphaBits,
                         testing::Values(ColorForm::Rgb888, ColorForm::Rgb565),
                         [](const testing::TestParamInfo<ColorForm>& info) {
                             return info.param == ColorForm::Rgb888 ? std::string("Rgb888")
                                                                    : std::string("Rgb565");
                         });

// Two pixels, (255, 128, 0, 64) then (0, 64, 255, 192), in each channel order and type, zoomed
// by 2 x 3: each becomes a 2 x 3 block; the three-component orders draw alpha 255.
TEST_F(MachineTest, ZoomedImagesOfEveryOrderAndTypeDrawTheSameBlocks)
{
    struct Case {
        GLenum format, type;
        std::vector<uint8_t> bytes;
    };
    const auto floats = [](std::initializer_list<float> v) {
        std::vector<uint8_t> b(v.size() * 4);
        std::memcpy(b.data(), std::data(v), b.size());
        return b;
    };
    const auto shorts = [](std::initializer_list<uint16_t> v) {
        std::vector<uint8_t> b(v.size() * 2);
        std::memcpy(b.data(), std::data(v), b.size());
        return b;
    };
    const float q = 128.0f / 255.0f, l = 64.0f / 255.0f, h = 192.0f / 255.0f;
    const Case cases[] = {
        {GL_RGBA, GL_UNSIGNED_BYTE, {255, 128, 0, 64, 0, 64, 255, 192}},
        {GL_BGRA_EXT, GL_UNSIGNED_BYTE, {0, 128, 255, 64, 255, 64, 0, 192}},
        {GL_RGB, GL_UNSIGNED_BYTE, {255, 128, 0, 0, 64, 255}},
        {GL_BGR_EXT, GL_UNSIGNED_BYTE, {0, 128, 255, 255, 64, 0}},
        {GL_RGBA, GL_FLOAT, floats({1, q, 0, l, 0, l, 1, h})},
        {GL_BGRA_EXT, GL_FLOAT, floats({0, q, 1, l, 1, l, 0, h})},
        {GL_RGB, GL_UNSIGNED_SHORT, shorts({65535, 32896, 0, 0, 16448, 65535})},
        {GL_BGR_EXT, GL_UNSIGNED_SHORT, shorts({0, 32896, 65535, 65535, 16448, 0})},
    };
    start({.pixelFormat = {.doubleBuffer = false}});
    pixelProjection();
    glPixelZoom(2.0f, 3.0f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int x = 4 + 6 * int(i);
        glRasterPos2f(float(x), 10);
        glDrawPixels(2, 1, c.format, c.type, c.bytes.data());
        const bool alpha = c.format == GL_RGBA || c.format == GL_BGRA_EXT;
        const BoardColor first{255, 128, 0, uint8_t(alpha ? 64 : 255)};
        const BoardColor second{0, 64, 255, uint8_t(alpha ? 192 : 255)};
        const Screen drawnTo = screen();
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
                EXPECT_EQ(drawnTo.at(x + dx, 10 + dy), first) << "case " << i;
                EXPECT_EQ(drawnTo.at(x + 2 + dx, 10 + dy), second) << "case " << i;
            }
        EXPECT_EQ(drawnTo.at(x + 4, 10), (BoardColor{0, 0, 0, 0})) << "case " << i;
        EXPECT_EQ(drawnTo.at(x, 13), (BoardColor{0, 0, 0, 0})) << "case " << i;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// "OpenGL.OrbexPresent" at a value other than 1 leaves the coprocessor out of every path.
TEST_F(MachineTest, ACoprocessorBoardRunWithoutItCopiesAsAHostBoard)
{
    start({.board = "K4+orbex", .options = {{"OpenGL.OrbexPresent", 2}}});
    drawRedSquare();
    finish();
    // No copy is drawn in selection mode.
    GLuint hits[8] = {};
    glSelectBuffer(8, hits);
    glRenderMode(GL_SELECT);
    glRasterPos2f(20, 20);
    glCopyPixels(0, 0, 4, 4, GL_COLOR);
    glRenderMode(GL_RENDER);
    EXPECT_EQ(screen().at(21, 21), (BoardColor{0, 0, 0, 0}));
    // In feedback mode the copy gives its token and the raster position.
    GLfloat tokens[8] = {};
    glFeedbackBuffer(8, GL_2D, tokens);
    glRenderMode(GL_FEEDBACK);
    glRasterPos2f(20, 30);
    glCopyPixels(0, 0, 4, 4, GL_COLOR);
    EXPECT_EQ(glRenderMode(GL_RENDER), 3);
    EXPECT_EQ(tokens[0], float(GL_COPY_PIXEL_TOKEN));
    EXPECT_EQ(tokens[1], 20.0f);
    EXPECT_EQ(tokens[2], 30.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
