/* The demo: a window with a context of the driver and a small scene drawn through it, then shown.
   The scene is lit by one light, depth-tested, clipped and fogged: a textured floor, kept in a
   display list, that reaches past the window's edges and the near plane behind the eye, so that
   only clipping can draw it and the fog hides its far end; a pyramid whose faces turn each its
   own way to the light; a wall that the pyramid pierces, so that the depth test decides which
   shows where they cross; and a label drawn as bitmaps in window coordinates. */
#include <stdio.h>

#include "kit/example.h"
#include "demo_scene.h"

#define WIDTH 320
#define HEIGHT 240

static const char* text(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? (const char*)s : "(none)";
}

/* A checker of 8 x 8 texels in two warm greys, repeated across the floor. */
static void loadChecker(void)
{
    static GLubyte texels[8 * 8 * 4];
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            GLubyte* t = texels + 4 * (8 * j + i);
            GLubyte v = (i + j) % 2 ? 255 : 120;
            t[0] = v;
            t[1] = v;
            t[2] = (GLubyte)(v * 3 / 4);
            t[3] = 255;
        }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

/* One corner of the floor grid: its colour blends the four corner colours of the whole floor.
   The arithmetic is done in double and each value rounded once into memory, so that the 32-bit
   and the 64-bit builds of this program hand the driver the same floats. */
static void floorCorner(int i, int j, int n)
{
    static const GLfloat colours[4][3] = {
        {0.2f, 0.7f, 0.3f}, {0.3f, 0.5f, 0.9f}, {0.8f, 0.8f, 0.3f}, {0.9f, 0.3f, 0.3f}};
    const double u = (double)i / n, v = (double)j / n;
    GLfloat c[3], t[2], p[3];
    for (int k = 0; k < 3; ++k)
        c[k] = (GLfloat)((1 - u) * (1 - v) * colours[0][k] + u * (1 - v) * colours[1][k] +
                         u * v * colours[2][k] + (1 - u) * v * colours[3][k]);
    t[0] = (GLfloat)(12.0 * u);
    t[1] = (GLfloat)(12.0 * v);
    p[0] = (GLfloat)(-30.0 + 60.0 * u);
    p[1] = -0.4f;
    p[2] = (GLfloat)(30.0 - 60.0 * v);
    glColor3fv(c);
    glTexCoord2fv(t);
    glVertex3fv(p);
}

/* The floor reaches far past the view on every side, as a grid of quads, so that the fog and
   the colours worked out at the corners stay close to their values at each point between. */
static void drawFloor(void)
{
    const int n = 16;
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            floorCorner(i, j, n);
            floorCorner(i + 1, j, n);
            floorCorner(i + 1, j + 1, n);
            floorCorner(i, j + 1, n);
        }
    glEnd();
}

/* The label: letters of 5 x 7 dots, top row first, each dot drawn as 2 x 2 pixels. */
static void drawLabel(const char* label, int x, int y)
{
    static const char letters[] = "ADILNQRU";
    static const GLubyte rows[8][7] = {
        {0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88}, /* A */
        {0xE0, 0x90, 0x88, 0x88, 0x88, 0x90, 0xE0}, /* D */
        {0x70, 0x20, 0x20, 0x20, 0x20, 0x20, 0x70}, /* I */
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xF8}, /* L */
        {0x88, 0x88, 0xC8, 0xA8, 0x98, 0x88, 0x88}, /* N */
        {0x70, 0x88, 0x88, 0x88, 0xA8, 0x90, 0x68}, /* Q */
        {0xF0, 0x88, 0x88, 0xF0, 0xA0, 0x90, 0x88}, /* R */
        {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70}, /* U */
    };
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2i(x, y);
    for (const char* c = label; *c; ++c) {
        int k = 0;
        while (letters[k] && letters[k] != *c)
            ++k;
        /* A bitmap's rows go from the bottom up, two bytes to a row of ten pixels. */
        GLubyte bitmap[14 * 2] = {0};
        if (letters[k])
            for (int r = 0; r < 14; ++r) {
                GLubyte dots = rows[k][6 - r / 2];
                unsigned wide = 0;
                for (int b = 0; b < 5; ++b)
                    if (dots & (0x80 >> b))
                        wide |= 3u << (14 - 2 * b);
                bitmap[2 * r] = (GLubyte)(wide >> 8);
                bitmap[2 * r + 1] = (GLubyte)wide;
            }
        glBitmap(10, 14, 0.0f, 0.0f, 14.0f, 0.0f, bitmap);
    }
}

int main(int argc, char** argv)
{
    HDC dc = exampleStart(argc, argv, WIDTH, HEIGHT);
    if (!dc)
        return 1;

    PIXELFORMATDESCRIPTOR wanted = {0};
    wanted.size = sizeof wanted;
    wanted.version = 1;
    wanted.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.pixelType = PFD_TYPE_RGBA;
    wanted.colorBits = 32;
    wanted.depthBits = 16;
    int format = ChoosePixelFormat(dc, &wanted);
    HGLRC context = format && wglSetPixelFormat(dc, format, &wanted) ? wglCreateContext(dc) : NULL;
    if (!context || !wglMakeCurrent(dc, context)) {
        fprintf(stderr, "demo: no context on the window (pixel format %d)\n", format);
        exampleFinish();
        return 1;
    }

    printf("vendor:     %s\n", text(GL_VENDOR));
    printf("renderer:   %s\n", text(GL_RENDERER));
    printf("version:    %s\n", text(GL_VERSION));
    printf("extensions: %s\n", text(GL_EXTENSIONS));

    /* The eye looks down a little on the scene from four units away. The fog takes the colour
       of the sky, so that the far floor fades into it. */
    demoView();
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, demoSky);
    glFogf(GL_FOG_START, 5.0f);
    glFogf(GL_FOG_END, 18.0f);
    glEnable(GL_FOG);
    demoLight();

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    loadChecker();
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    GLuint floorList = glGenLists(1);
    glNewList(floorList, GL_COMPILE);
    drawFloor();
    glEndList();

    glEnable(GL_TEXTURE_2D);
    glCallList(floorList);
    glDisable(GL_TEXTURE_2D);
    demoObjects();

    /* The label lies over everything, in window coordinates, in its own colour. */
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, WIDTH, 0.0, HEIGHT, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 0.95f, 0.6f);
    drawLabel("QUIRNDAL", 10, HEIGHT - 24);

    SwapBuffers(dc);
    glFinish();

    glDeleteLists(floorList, 1);
    glDeleteTextures(1, &texture);
    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(context);
    return exampleFinish();
}
