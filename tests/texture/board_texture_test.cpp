// Textured triangles on the boards whose texels live in board texture memory: the image goes
// through the load into the model board's memory, and the interior of each texel's square on the
// screen shows that texel.
#include <array>
#include <vector>

#include "hw/escape_packets.h"
#include "kit/kit.h"

namespace {

class BoardTexture : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override { return {.board = GetParam()}; }
};

// A 2 x 2 image, row 0 first: red, green, then blue, yellow. Full and empty channels only, so
// that every texel form the boards may keep gives back the same bytes.
const GLubyte image[2 * 2 * 4] = {
    0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF,
};

void drawTexturedWindow()
{
    pixelProjection();
    drawTexturedWindowQuad();
    finish();
}

TEST_P(BoardTexture, TexelsShowInsideTheirSquares)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    drawTexturedWindow();
    // Texel (i, j) covers window pixels 32i .. 32i + 31 across and 32j .. 32j + 31 up.
    const Screen drawnTo = backBuffer();
    for (int y : {4, 16, 27})
        for (int x : {4, 16, 27}) {
            EXPECT_THAT(drawnTo.at(x, y), IsColor(red)) << x << ", " << y;
            EXPECT_THAT(drawnTo.at(x + 32, y), IsColor(green)) << x + 32 << ", " << y;
            EXPECT_THAT(drawnTo.at(x, y + 32), IsColor(blue)) << x << ", " << y + 32;
            EXPECT_THAT(drawnTo.at(x + 32, y + 32), IsColor((Rgba{1, 1, 0})))
                << x + 32 << ", " << y + 32;
        }
}

TEST_P(BoardTexture, ModulateMultipliesTheFragmentColour)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    drawTexturedWindow();
    // The default environment with a white fragment: the texel itself; a texture switched off
    // leaves the fragment's colour.
    EXPECT_THAT(backBuffer().at(48, 48), IsColor((Rgba{1, 1, 0})));
    glDisable(GL_TEXTURE_2D);
    drawTexturedWindow();
    EXPECT_THAT(backBuffer().at(48, 48), IsColor(white));
}

// A load the kernel defers writes no address register; the submit that carries the pending
// texture points the chip at it, and the texels show all the same.
TEST_P(BoardTexture, ADeferredLoadShowsAfterTheSubmitThatCompletesIt)
{
    simSetTextureLoadDeferred(true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    drawTexturedWindow();
    simSetTextureLoadDeferred(false);
    EXPECT_GT(simKernelRequestCount(uint32_t(EscapeCommand::SubmitBufferWithTexture)) +
                  simKernelRequestCount(uint32_t(EscapeCommand::SubmitPairedBufferWithTexture)),
              0u);
    EXPECT_THAT(backBuffer().at(16, 48), IsColor(blue));
    EXPECT_THAT(backBuffer().at(48, 16), IsColor(green));
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardTexture,
                         testing::Values("K2", "VESTRANE", "K3", "VESTRANE2", "K2+setup",
                                         "VESTRANE+setup", "K3+setup", "K4", "VESTRANE4", "K5"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '+')
                                     c = '_';
                             return name;
                         });

}  // namespace

namespace {

class TextureMemoryReuse : public BoardTexture {};

// A texture that is deleted gives its board memory back: a program that makes, draws and
// deletes a large texture over and over never runs the board out (a 1024 x 1024 level takes
// 4 MiB, and the board has room for only a few dozen at once). Each round's texture has another
// colour than the round before, of full and empty channels that every texel form keeps, so a
// round that showed an older texture, or none, fails.
TEST_P(TextureMemoryReuse, DeletedTexturesGiveTheirMemoryBack)
{
    constexpr int side = 1024, rounds = 300;
    std::vector<GLubyte> texels(size_t{side} * side * 4);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    for (int round = 0; round < rounds; ++round) {
        const int bits = round % 7 + 1;
        const Rgba colour{float(bits & 1), float(bits >> 1 & 1), float(bits >> 2 & 1)};
        for (size_t i = 0; i < texels.size(); i += 4) {
            texels[i] = (bits & 1) ? 0xFF : 0;
            texels[i + 1] = (bits & 2) ? 0xFF : 0;
            texels[i + 2] = (bits & 4) ? 0xFF : 0;
            texels[i + 3] = 0xFF;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        drawTexturedWindow();
        glDeleteTextures(1, &name);
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "round " << round;
        ASSERT_THAT(backBuffer().at(32, 32), IsColor(colour)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, TextureMemoryReuse, testing::Values("K2", "VESTRANE2", "K4"),
                         boardLiteralTestName);

uint32_t boardRegister(uint32_t tag)
{
    finish();
    return simKernelRegister(simKernelContexts().back(), tag);
}

class TextureRegisters : public MachineTest {};

// Chip type 1 has no texture registers: a load hands the texels to the kernel and sends no
// register word before or after it.
TEST_F(TextureRegisters, ChipType1LoadsWithoutARegisterWord)
{
    start({.board = "K1"});
    finish();
    simClearKernelLogs();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    finish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(simKernelRequestCount(uint32_t(EscapeCommand::LoadTextureLevel)), 1u);
    size_t words = 0;
    for (const KernelSubmit& submit : simKernelSubmits())
        words += submit.words.size();
    EXPECT_EQ(words, 0u);
}

// Register 144 of chip type 2 for a 64 x 32 RGBA image of 32-bit texels: log2 sizes 6 and 5,
// 5 (32 bits a texel) in bits 9-11, the long-row layout (5 + 6 >= 10, 5 >= 4) and 2D; GL_REPLACE
// is code 0 with bit 4 there, and code 3 without it on chip type 7.
TEST_F(TextureRegisters, FormatAndApplicationWords)
{
    static GLubyte big[64 * 32 * 4] = {};
    for (const char* board : {"K2", "VESTRANE2"}) {
        SCOPED_TRACE(board);
        start({.board = board});
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, big);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        const uint32_t application = boardRegister(208);
        if (std::string(board) == "K2") {
            const uint32_t mode = boardRegister(144);
            EXPECT_EQ(mode >> 1 & 15, 6u);
            EXPECT_EQ(mode >> 5 & 15, 5u);
            EXPECT_EQ(mode >> 9 & 7, 5u);
            EXPECT_EQ(mode & (1u << 13 | 1u << 22), 1u << 13 | 1u << 22);
            EXPECT_EQ(application & 0x16, 0x10u);
        } else {
            // log2 sizes in register 206, 32-bit texels (size code 2) in register 177.
            EXPECT_EQ(boardRegister(206) >> 9 & 0xff, 6u | 5u << 4);
            EXPECT_EQ(boardRegister(177) >> 19 & 3, 2u);
            EXPECT_EQ(application & 0x16, 0x06u);
        }
        stop();
    }
}

// The shared core's combiner words for GL_MODULATE in unit 0 (no texture in use counts as RGBA):
// colour F1 2, F2 6 (the texel), F4 2, F5 4 (multiply); alpha F1 3, F2 7, F4 2, F5 4.
TEST_F(TextureRegisters, CombinerWordsOfModulate)
{
    start({.board = "VESTRANE4"});
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    EXPECT_EQ(boardRegister(1633) & 0x1FFFFE, 0x090184u);
    EXPECT_EQ(boardRegister(1634) & 0x1FFFFE, 0x0901C6u);
}

// A texture drawn one texel to a pixel: the centre of each pixel lies in the middle of its own
// texel, whether the host sets the triangles up or a set-up engine or coprocessor does, and
// whichever way a triangle's spans walk. The square goes once as a quad and once as a fan about
// an inner point, whose triangles on the left and on the right edge walk away from each edge.
// Each texel carries its column in red and its row in green, eight steps apart, so that every
// texel form of five bits or more that a board may keep still tells the texels apart.
class OneTexelAPixel : public GLTest, public testing::WithParamInterface<const char*> {
protected:
    AppSetup setup() const override
    {
        return {.board = GetParam(), .pixelFormat = {.color = ColorForm::Rgb888}};
    }
};

TEST_P(OneTexelAPixel, EachPixelShowsItsOwnTexel)
{
    constexpr int size = 32, left = 8, bottom = 16;
    std::vector<GLubyte> texels(size * size * 3);
    for (int t = 0; t < size; ++t)
        for (int s = 0; s < size; ++s) {
            GLubyte* texel = &texels[static_cast<size_t>(t * size + s) * 3];
            texel[0] = static_cast<GLubyte>(8 * s + 4);
            texel[1] = static_cast<GLubyte>(8 * t + 4);
            texel[2] = 0;
        }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glEnable(GL_TEXTURE_2D);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    pixelProjection();
    // Points of the square in texels from its lower left corner: the corners counter-clockwise,
    // and the inner point the fan turns about.
    const float corner[4][2] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
    const float inner[2] = {12.3f, 11.7f};
    struct Shape {
        const char* name;
        GLenum mode;
        std::vector<const float*> points;
    } shapes[] = {
        {"quad", GL_QUADS, {corner[0], corner[1], corner[2], corner[3]}},
        {"fan", GL_TRIANGLE_FAN, {inner, corner[0], corner[1], corner[2], corner[3], corner[0]}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);  // the default environment then shows the texel as it is
        glBegin(shape.mode);
        for (const float* p : shape.points) {
            glTexCoord2f(p[0] / size, p[1] / size);
            glVertex2f(left + p[0], bottom + p[1]);
        }
        glEnd();
        finish();
        const Screen drawnTo = backBuffer();
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const BoardColor p = drawnTo.at(left + x, bottom + y);
                if (p.r >> 3 == x && p.g >> 3 == y)
                    continue;
                if (++wrong <= 4)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " of the square shows texel "
                                  << (p.r >> 3) << ", " << (p.g >> 3);
            }
        EXPECT_EQ(wrong, 0) << "pixels that show another texel";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, OneTexelAPixel,
                         testing::Values("K2", "VESTRANE", "K1", "K2+setup", "K3+orbex"),
                         boardLiteralTestName);

}  // namespace

namespace {

// A load the kernel defers is completed by the submit that carries the texture (escape 0x8e, or
// 0x8f for a paired sub-buffer), whose third argument says whether a whole mipmap chain waits: the texture's completeness under
// a mipmap filter, else 0.
struct MipmapByteCase {
    const char* name;
    bool wholeChain;  // level 1 (1 x 1) given besides level 0 (2 x 2)
    GLint minFilter;
    uint32_t byte;
};

const MipmapByteCase mipmapByteCases[] = {
    {"LevelZeroAloneUnderAMipmapFilter", false, GL_LINEAR_MIPMAP_LINEAR, 0},
    {"WholeChainUnderAMipmapFilter", true, GL_NEAREST_MIPMAP_NEAREST, 1},
    {"WholeChainUnderALinearFilter", true, GL_LINEAR, 0},
};

struct MipmapByteParam {
    const char* board;
    MipmapByteCase c;
};

void PrintTo(const MipmapByteParam& p, std::ostream* os) { *os << p.board << " " << p.c.name; }

class DeferredLoad : public MachineTest, public testing::WithParamInterface<MipmapByteParam> {};

TEST_P(DeferredLoad, SubmitCarriesTheMipmapByteOfTheTexture)
{
    start({.board = GetParam().board});
    const MipmapByteCase& c = GetParam().c;
    simSetTextureLoadDeferred(true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.minFilter);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    if (c.wholeChain)
        glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
    finish();
    simClearKernelLogs();
    drawTexturedWindow();
    simSetTextureLoadDeferred(false);
    size_t submits = 0;
    for (const KernelRequest& r : simKernelRequests()) {
        if (r.command != uint32_t(EscapeCommand::SubmitBufferWithTexture) &&
            r.command != uint32_t(EscapeCommand::SubmitPairedBufferWithTexture))
            continue;
        ++submits;
        ASSERT_EQ(r.words.size(), 9u);
        EXPECT_EQ(r.words[8], c.byte);
    }
    EXPECT_GT(submits, 0u);
}

std::vector<MipmapByteParam> mipmapByteParams()
{
    std::vector<MipmapByteParam> v;
    for (const char* board : {"K2", "K3"})
        for (const MipmapByteCase& c : mipmapByteCases)
            v.push_back({board, c});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, DeferredLoad, testing::ValuesIn(mipmapByteParams()),
                         [](const testing::TestParamInfo<MipmapByteParam>& i) {
                             return testNameOf(std::string(i.param.board) + "_" + i.param.c.name);
                         });

}  // namespace
