// NaN and the infinities in every kind of value an application hands the GL. Whatever the driver
// makes of them, each becomes the integer words it sends without a fault, and the command stream
// stays whole: the board decodes every word, and a plain drawing after them comes out as it does
// without them.
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "kit/kit.h"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// The three kinds of value that reach the words: NaN, +infinity, -infinity.
constexpr float oddValues[] = {nan, inf, -inf};

// A triangle, a line, a quad and a point over the middle of the window, with the state the case
// set; `odd` goes into the vertex coordinates when asked.
void drawShapes(float odd = 0.0f)
{
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, odd - 0.5f, 0.0f);
    glVertex3f(0.0f, 0.5f, odd);
    glEnd();
    glBegin(GL_LINES);
    glVertex2f(-0.75f, -0.25f);
    glVertex2f(0.75f + odd, 0.25f);
    glVertex2f(-0.25f, -0.75f);
    glVertex2f(0.25f, 0.75f + odd);
    glEnd();
    glBegin(GL_QUADS);
    glVertex2f(-0.25f, -0.25f);
    glVertex2f(0.25f, -0.25f);
    glVertex4f(0.25f, 0.25f, 0.0f, 1.0f + odd);
    glVertex2f(-0.25f, 0.25f);
    glEnd();
    glBegin(GL_POINTS);
    glVertex2f(odd, 0.1f);
    glEnd();
}

void coordinates(bool)
{
    for (float odd : oddValues) {
        drawShapes(odd);
        // The antialiased lines of more than one pixel's width are set up as areas.
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (float width : {1.0f, 2.0f, 5.0f}) {
            glLineWidth(width);
            glBegin(GL_LINES);
            glVertex2f(odd, 0.0f);
            glVertex2f(0.5f, 0.25f);
            glVertex2f(-0.5f, -0.5f);
            glVertex2f(0.0f, odd);
            glEnd();
        }
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_BLEND);
        glLineWidth(1.0f);
        // Eight rows of one byte, each padded to the default four-byte alignment.
        GLubyte bits[8 * 4] = {};
        for (int row = 0; row < 8; ++row)
            bits[row * 4] = 0xFF;
        const GLubyte pixels[4 * 4 * 4] = {};
        glRasterPos4f(0.0f, 0.0f, 0.0f, 1.0f);
        glBitmap(8, 8, odd, odd, odd, odd, bits);
        // The move has taken the raster position to the odd value.
        glBitmap(8, 8, 0.0f, 0.0f, 0.0f, 0.0f, bits);
        glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glCopyPixels(0, 0, 4, 4, GL_COLOR);
        glRasterPos3f(odd, 0.0f, 0.0f);
        glBitmap(8, 8, 0.0f, 0.0f, 0.0f, 0.0f, bits);
        glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glCopyPixels(0, 0, 4, 4, GL_COLOR);
        glRasterPos4f(0.0f, 0.0f, odd, odd);
        glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glDepthRange(odd, 1.0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(odd, odd);
        drawShapes();
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_DEPTH_TEST);
        glDepthRange(0.0, 1.0);
    }
}

void colours(bool)
{
    glShadeModel(GL_SMOOTH);
    for (float odd : oddValues) {
        glColor4f(odd, 0.5f, -odd, odd);
        drawShapes();
        glBegin(GL_TRIANGLES);
        glColor4f(1.0f, odd, 0.0f, 1.0f);
        glVertex2f(-0.5f, -0.5f);
        glColor4f(0.0f, 1.0f, odd, 1.0f);
        glVertex2f(0.5f, -0.5f);
        glColor4f(odd, odd, odd, odd);
        glVertex2f(0.0f, 0.5f);
        glEnd();
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_LESS, odd);
        drawShapes();
        glDisable(GL_ALPHA_TEST);
        glClearColor(odd, -odd, odd, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearAccum(odd, -odd, odd, odd);
        glClear(GL_ACCUM_BUFFER_BIT);
        glAccum(GL_LOAD, odd);
        glAccum(GL_ACCUM, 1.0f);
        glAccum(GL_MULT, odd);
        glAccum(GL_ADD, odd);
        glAccum(GL_RETURN, odd);
        glClearDepth(odd);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

void normals(bool)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (bool normalize : {false, true}) {
        if (normalize)
            glEnable(GL_NORMALIZE);
        for (float odd : oddValues) {
            glNormal3f(odd, 0.0f, 1.0f);
            drawShapes();
            glNormal3f(odd, odd, odd);
            drawShapes();
        }
    }
}

// A 2 x 2 texture, on.
void texture()
{
    const GLubyte image[2 * 2 * 4] = {255, 0, 0,   255, 0,   255, 0,   255,
                                      0,   0, 255, 255, 255, 255, 255, 255};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    glEnable(GL_TEXTURE_2D);
}

void textureCoordinates(bool)
{
    texture();
    for (float odd : oddValues) {
        glTexCoord4f(odd, 0.5f, 0.0f, 1.0f);
        drawShapes();
        glTexCoord4f(0.5f, 0.5f, 0.0f, odd);
        drawShapes();
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        glTexCoord4f(odd, odd, odd, odd);
        drawShapes();
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_DONT_CARE);
        const GLfloat plane[4] = {odd, 1.0f, 0.0f, odd};
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
        glEnable(GL_TEXTURE_GEN_S);
        drawShapes();
        glDisable(GL_TEXTURE_GEN_S);
        const GLfloat colour[4] = {odd, 0.5f, -odd, odd};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, colour);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, odd);
        glTexCoord2f(0.5f, 0.5f);
        drawShapes();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
}

void widthsAndSizes(bool)
{
    const GLubyte pixels[4 * 4 * 4] = {};
    for (float odd : oddValues) {
        glLineWidth(odd);
        glPointSize(odd);
        drawShapes();
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_POINT_SMOOTH);
        drawShapes();
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
        glLineWidth(1.0f);
        glPointSize(1.0f);
        glPixelZoom(odd, 1.0f);
        glRasterPos2f(0.0f, 0.0f);
        glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glCopyPixels(0, 0, 4, 4, GL_COLOR);
        glPixelZoom(2.0f, odd);
        glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glCopyPixels(0, 0, 4, 4, GL_COLOR);
        glPixelZoom(1.0f, 1.0f);
    }
}

void materialValues(bool)
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (float odd : oddValues) {
        const GLfloat colour[4] = {odd, 0.5f, -odd, odd};
        for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) {
            glMaterialfv(GL_FRONT_AND_BACK, name, colour);
            glLightfv(GL_LIGHT0, name == GL_EMISSION ? GL_POSITION : name, colour);
            drawShapes();
        }
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, odd);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, odd);
        glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, odd);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
        drawShapes();
        glEnable(GL_COLOR_MATERIAL);
        glColor4f(odd, odd, 0.5f, odd);
        drawShapes();
        glDisable(GL_COLOR_MATERIAL);
    }
}

void fogValues(bool)
{
    glEnable(GL_FOG);
    for (float odd : oddValues) {
        const GLfloat colour[4] = {odd, 0.5f, -odd, odd};
        glFogfv(GL_FOG_COLOR, colour);
        for (GLint mode : {GL_LINEAR, GL_EXP, GL_EXP2}) {
            glFogi(GL_FOG_MODE, mode);
            glFogf(GL_FOG_DENSITY, odd);
            glFogf(GL_FOG_START, odd);
            glFogf(GL_FOG_END, 1.0f);
            drawShapes();
            glFogf(GL_FOG_START, 0.0f);
            glFogf(GL_FOG_END, odd);
            drawShapes();
            drawShapes(odd);
        }
    }
}

// Pixel values: images of floats, and the scales, biases and maps of the pixel transfer, on the
// way to the framebuffer, to texture memory and back to the application.
void pixelValues(bool)
{
    const GLubyte pixels[4 * 4 * 4] = {};
    texture();
    for (float odd : oddValues) {
        std::vector<GLfloat> floats(4 * 4 * 4, odd);
        glRasterPos2f(0.0f, 0.0f);
        glDrawPixels(4, 4, GL_RGBA, GL_FLOAT, floats.data());
        glDrawPixels(4, 4, GL_DEPTH_COMPONENT, GL_FLOAT, floats.data());
        glDrawPixels(4, 4, GL_STENCIL_INDEX, GL_FLOAT, floats.data());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_FLOAT, floats.data());
        drawShapes();
        glPixelTransferf(GL_RED_SCALE, odd);
        glPixelTransferf(GL_GREEN_BIAS, odd);
        glPixelTransferf(GL_DEPTH_SCALE, odd);
        glPixelTransferf(GL_INDEX_OFFSET, odd);
        glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glDrawPixels(4, 4, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, pixels);
        glCopyPixels(0, 0, 4, 4, GL_COLOR);
        glCopyPixels(0, 0, 4, 4, GL_DEPTH);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        drawShapes();
        GLubyte read[4 * 4 * 4];
        glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, read);
        glReadPixels(0, 0, 4, 4, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, read);
        glPixelTransferf(GL_RED_SCALE, 1.0f);
        glPixelTransferf(GL_GREEN_BIAS, 0.0f);
        glPixelTransferf(GL_DEPTH_SCALE, 1.0f);
        glPixelTransferf(GL_INDEX_OFFSET, 0.0f);
        const GLfloat map[2] = {odd, 0.5f};
        glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 2, map);
        glPixelMapfv(GL_PIXEL_MAP_I_TO_R, 2, map);
        glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
        glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glDrawPixels(4, 4, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, pixels);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        drawShapes();
        glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, read);
        glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    }
}

// Colour-index lighting forms an index from the material's three indexes; with one of them
// infinite it is NaN, which has no place in the index range and is drawn as 0 where the host
// lights the vertices (the coprocessor lights them itself).
void materialIndexes(bool coprocessor)
{
    glClearIndex(9);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (float odd : oddValues) {
        const GLfloat indexes[3][3] = {{odd, 10.0f, 20.0f}, {2.0f, odd, 20.0f}, {2.0f, 10.0f, odd}};
        for (const GLfloat* three : indexes) {
            glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, three);
            drawShapes();
        }
        glMaterialfv(GL_FRONT, GL_COLOR_INDEXES, indexes[0]);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_POINTS);
        glVertex2f(0.0f, 0.0f);
        glEnd();
        if (!coprocessor) {
            EXPECT_EQ(backBuffer().at(32, 32).r, 0) << "ambient index " << odd;
        }
    }
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_INDEX, inf);
    glEnable(GL_FOG);
    drawShapes();
}

struct Case {
    const char* name;
    void (*calls)(bool coprocessor);
    PixelFormatSpec format = {};
};

const Case cases[] = {
    {"Coordinates", &coordinates},
    {"Colours", &colours, {.accumBits = 64}},
    {"Normals", &normals},
    {"TextureCoordinates", &textureCoordinates},
    {"WidthsAndSizes", &widthsAndSizes},
    {"MaterialValues", &materialValues},
    {"FogValues", &fogValues},
    {"PixelValues", &pixelValues},
    {"MaterialIndexes", &materialIndexes, {.color = ColorForm::Index8}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class NonFiniteValues : public MachineTest,
                        public testing::WithParamInterface<std::tuple<const char*, Case>> {};

TEST_P(NonFiniteValues, ConvertWithoutFaultAndLeaveTheStreamWhole)
{
    const auto& [board, c] = GetParam();
    start({.board = board, .pixelFormat = c.format});
    const bool index = c.format.color == ColorForm::Index8;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    c.calls(std::string(board).find("orbex") != std::string::npos);
    glPopAttrib();
    while (glGetError() != GL_NO_ERROR) {
    }

    // After all that, a plain quad over the window comes out whole.
    if (index) {
        glClearIndex(0);
        glClear(GL_COLOR_BUFFER_BIT);
        // No colour call: the coprocessor takes a colour sent in index mode as the index.
        glIndexi(5);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        drawQuad(green);
    }
    const Screen back = backBuffer();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{32, 32}, std::pair{63, 63}}) {
        if (index)
            EXPECT_EQ(back.at(x, y).r, 5) << "pixel " << x << ", " << y;
        else
            EXPECT_THAT(back.at(x, y), IsColor(green)) << "pixel " << x << ", " << y;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Roads, NonFiniteValues,
                         testing::Combine(testing::Values("K2", "K3+setup", "K3+orbex"),
                                          testing::ValuesIn(cases)),
                         [](const testing::TestParamInfo<NonFiniteValues::ParamType>& info) {
                             return testNameOf(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
