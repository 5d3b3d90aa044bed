// Compiled commands whose arguments lie in client memory: a list keeps its own copy of bitmaps,
// pixel rectangles, maps and texture images, so that it draws and sets what the direct calls did
// even after the client's data and the unpack store changed. Their argument errors are recorded
// and raised when the list runs, except those of the texture images, raised while compiling.
#include <array>
#include <vector>

#include "kit/kit.h"

namespace {

class ListImages : public EveryBoard {
protected:
    void SetUp() override
    {
        EveryBoard::SetUp();
        if (GetParam().find("orbex") != std::string::npos)
            GTEST_SKIP() << "coprocessor lists record packet words of their own";
        pixelProjection();
        glDrawBuffer(GL_FRONT);
        glReadBuffer(GL_FRONT);
    }
};

std::vector<uint32_t> pixels(int width, int height)
{
    const Screen s = screen();
    std::vector<uint32_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(s.word(x, y));
    return out;
}

void clearScreen()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

TEST_P(ListImages, ABitmapAndAnImageDrawTheSameAfterTheClientDataAndTheUnpackStateChange)
{
    // A 12 x 2 bitmap read least significant bit first, and a 3 x 2 image out of rows of 4.
    uint8_t bits[4] = {0x35, 0x0A, 0xC1, 0x06};
    uint8_t image[2][4][4] = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}},
        {{10, 200, 30, 255}, {40, 50, 160, 255}, {170, 80, 90, 255}, {9, 9, 9, 9}},
    };
    const auto draw = [&] {
        glColor3f(1, 1, 0);
        glRasterPos2i(4, 4);
        glBitmap(12, 2, 0, 0, 20, 0, bits);
        glDrawPixels(3, 2, GL_RGBA, GL_UNSIGNED_BYTE, image);
    };
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    clearScreen();
    draw();
    const std::vector<uint32_t> direct = pixels(32, 8);
    // Bit 0 of 0x35 is the first pixel of the bottom row.
    EXPECT_THAT(screen().at(4, 4), IsColor(Rgba{1, 1, 0}));
    EXPECT_THAT(screen().at(5, 4), IsColor(Rgba{0, 0, 0, 0}));
    EXPECT_THAT(screen().at(24, 5), IsColor(Rgba{10 / 255.f, 200 / 255.f, 30 / 255.f}));

    glNewList(1, GL_COMPILE);
    draw();
    glEndList();
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (uint8_t& b : bits)
        b = uint8_t(~b);
    image[0][0][1] = 255;
    image[1][1][0] = 0;
    clearScreen();
    EXPECT_EQ(pixels(32, 8), std::vector<uint32_t>(32 * 8, pixels(1, 1)[0])) << "compiled only";
    glCallList(1);
    EXPECT_EQ(pixels(32, 8), direct);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(ListImages, BadBitmapsAndImagesAreRecordedAsErrorsThatEachCallRaises)
{
    const uint8_t b[4] = {};
    glNewList(1, GL_COMPILE);
    glBitmap(-1, 1, 0, 0, 0, 0, b);
    glEndList();
    glNewList(2, GL_COMPILE);
    glDrawPixels(1, 1, GL_RGBA, GL_BITMAP, b);
    glEndList();
    glNewList(3, GL_COMPILE);
    glDrawPixels(1, -1, GL_RGBA, GL_UNSIGNED_BYTE, b);
    glEndList();
    glNewList(4, GL_COMPILE);
    glPrioritizeTextures(-1, nullptr, nullptr);
    glEndList();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const GLenum expected[] = {GL_INVALID_VALUE, GL_INVALID_ENUM, GL_INVALID_VALUE,
                               GL_INVALID_VALUE};
    for (int pass = 0; pass < 2; ++pass)
        for (GLuint list = 1; list <= 4; ++list) {
            glCallList(list);
            EXPECT_EQ(glGetError(), expected[list - 1]) << "list " << list;
        }
}

TEST_P(ListImages, MapsKeepTheirPointsAndTheirErrors)
{
    // Three points of a strided 1D map and a 2 x 2 double map.
    GLfloat p1[15] = {1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 7, 8, 9, 0, 0};
    GLdouble p2[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    glNewList(1, GL_COMPILE);
    glMap1f(GL_MAP1_VERTEX_3, 0.5f, 2, 5, 3, p1);
    glMap2d(GL_MAP2_TEXTURE_COORD_2, 0, 1, 2, 2, -1, 1, 4, 2, p2);
    glEndList();
    p1[0] = 100;
    p2[7] = 100;
    GLint order[2] = {};
    glGetMapiv(GL_MAP1_VERTEX_3, GL_ORDER, order);
    EXPECT_EQ(order[0], 1) << "GL_COMPILE leaves the map alone";
    glCallList(1);
    glGetMapiv(GL_MAP1_VERTEX_3, GL_ORDER, order);
    EXPECT_EQ(order[0], 3);
    std::array<GLfloat, 9> c1{};
    glGetMapfv(GL_MAP1_VERTEX_3, GL_COEFF, c1.data());
    EXPECT_EQ(c1, (std::array<GLfloat, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    GLfloat domain[2] = {};
    glGetMapfv(GL_MAP1_VERTEX_3, GL_DOMAIN, domain);
    EXPECT_EQ(domain[0], 0.5f);
    EXPECT_EQ(domain[1], 2.0f);
    std::array<GLfloat, 8> c2{};
    glGetMapfv(GL_MAP2_TEXTURE_COORD_2, GL_COEFF, c2.data());
    // Point (i, j) lies at 2i + 4j; the map keeps them u-major.
    EXPECT_EQ(c2, (std::array<GLfloat, 8>{1, 2, 5, 6, 3, 4, 7, 8}));
    GLfloat domain2[4] = {};
    glGetMapfv(GL_MAP2_TEXTURE_COORD_2, GL_DOMAIN, domain2);
    EXPECT_EQ(domain2[2], -1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    struct Bad {
        void (*compile)(const GLfloat*);
        GLenum error;
    };
    const Bad bad[] = {
        {[](const GLfloat* p) { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 31, p); }, GL_INVALID_VALUE},
        {[](const GLfloat* p) { glMap1f(GL_TEXTURE_2D, 0, 1, 3, 3, p); }, GL_INVALID_ENUM},
        {[](const GLfloat* p) { glMap1f(GL_MAP1_VERTEX_3, 1, 1, 3, 3, p); }, GL_INVALID_VALUE},
        {[](const GLfloat* p) { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 2, 3, p); }, GL_INVALID_VALUE},
        {[](const GLfloat* p) { glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 0, 1, 6, 31, p); },
         GL_INVALID_VALUE},
        {[](const GLfloat* p) { glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 2, 1, 1, 6, 2, p); },
         GL_INVALID_VALUE},
    };
    std::vector<GLfloat> points(31 * 4 * 31, 1.0f);
    for (size_t i = 0; i < std::size(bad); ++i) {
        glNewList(2, GL_COMPILE);
        bad[i].compile(points.data());
        glEndList();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "case " << i;
        for (int call = 0; call < 2; ++call) {
            glCallList(2);
            EXPECT_EQ(glGetError(), bad[i].error) << "case " << i << " call " << call;
        }
    }
}

// Whether level 0 of the bound 2D texture holds an image: a sub-image is refused when not.
bool levelLoaded()
{
    const uint8_t texel[4] = {};
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    const GLenum error = glGetError();
    EXPECT_TRUE(error == GL_NO_ERROR || error == GL_INVALID_OPERATION) << error;
    return error == GL_NO_ERROR;
}

// What a texture's level 0 says after the calls.
std::array<GLint, 4> levelZero()
{
    std::array<GLint, 4> v{};
    const GLenum pnames[] = {GL_TEXTURE_WIDTH, GL_TEXTURE_HEIGHT, GL_TEXTURE_COMPONENTS};
    for (int i = 0; i < 3; ++i)
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, pnames[i], &v[i]);
    v[3] = levelLoaded();
    return v;
}

// Without the list texture switch a compiled texture image is kept in the list and stored again
// each time the list runs.
class ListKeptTextureImages : public ListImages {
protected:
    AppSetup setup() const override
    {
        AppSetup s = ListImages::setup();
        s.options = {{"OpenGL.DisableDisplayListTextureSwitch", 1}};
        return s;
    }
};

TEST_P(ListKeptTextureImages, TextureImagesReplayTheirCopyAndRaiseErrorsWhileCompiling)
{
    GLuint tex[4] = {};
    glGenTextures(4, tex);
    uint8_t texels[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    // A null image is legal and is replayed as null.
    const auto images = [&](GLuint first) {
        glBindTexture(GL_TEXTURE_2D, first);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glBindTexture(GL_TEXTURE_2D, first + 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    };
    images(tex[0]);
    const std::array<GLint, 4> direct = levelZero();
    glBindTexture(GL_TEXTURE_2D, tex[0]);
    const std::array<GLint, 4> directFirst = levelZero();
    glNewList(1, GL_COMPILE);
    images(tex[2]);
    glEndList();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), tex[0]) << "GL_COMPILE binds nothing";
    glCallList(1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), tex[3]);
    EXPECT_EQ(levelZero(), direct);
    glBindTexture(GL_TEXTURE_2D, tex[2]);
    EXPECT_EQ(levelZero(), directFirst);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Errors of texture images come at once and leave nothing in the list; a sub-image of a
    // level that holds nothing is one of them.
    GLuint empty = 0;
    glGenTextures(1, &empty);
    glBindTexture(GL_TEXTURE_2D, empty);
    glNewList(3, GL_COMPILE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_VALUE));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, 0x1234, texels);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
    glEndList();
    glCallList(3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(levelLoaded());
    glDeleteTextures(4, tex);
    glDeleteTextures(1, &empty);
}

INSTANTIATE_TEST_SUITE_P(Boards, ListImages, everyBoard(), boardTestName);
INSTANTIATE_TEST_SUITE_P(Boards, ListKeptTextureImages, everyBoard(), boardTestName);

}  // namespace
