/* The demo: a window with a context of the driver and a small scene drawn through it, then shown.
   The scene is lit by one light, depth-tested and clipped: a pyramid whose faces turn each its
   own way to the light, a wall that the pyramid pierces, so that the depth test decides which
   shows where they cross, and a floor large enough to pass the window's edges and the near
   plane behind the eye, which only clipping can draw. */
#include <stdio.h>

#include "kit/example.h"

static const char* text(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? (const char*)s : "(none)";
}

/* A triangle with one normal for all three corners. */
static void face(const GLfloat n[3], const GLfloat a[3], const GLfloat b[3], const GLfloat c[3])
{
    glNormal3fv(n);
    glVertex3fv(a);
    glVertex3fv(b);
    glVertex3fv(c);
}

static void drawScene(void)
{
    /* The floor reaches far past the view on every side; smooth colours show where it is cut. */
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glColor3f(0.2f, 0.7f, 0.3f);
    glVertex3f(-30.0f, -0.4f, 30.0f);
    glColor3f(0.3f, 0.5f, 0.9f);
    glVertex3f(30.0f, -0.4f, 30.0f);
    glColor3f(0.8f, 0.8f, 0.3f);
    glVertex3f(30.0f, -0.4f, -30.0f);
    glColor3f(0.9f, 0.3f, 0.3f);
    glVertex3f(-30.0f, -0.4f, -30.0f);
    glEnd();

    /* The pyramid: apex over a square base, a corner turned to the eye; the four side faces lean
       out at the same angle, so that each meets the light at its own. */
    static const GLfloat apex[3] = {0.0f, 0.8f, 0.0f};
    static const GLfloat base[4][3] = {
        {-0.6f, -0.4f, 0.6f}, {0.6f, -0.4f, 0.6f}, {0.6f, -0.4f, -0.6f}, {-0.6f, -0.4f, -0.6f}};
    static const GLfloat normal[4][3] = {{0.0f, 0.447214f, 0.894427f},
                                         {0.894427f, 0.447214f, 0.0f},
                                         {0.0f, 0.447214f, -0.894427f},
                                         {-0.894427f, 0.447214f, 0.0f}};
    glPushMatrix();
    glRotatef(45.0f, 0.0f, 1.0f, 0.0f);
    glColor3f(0.9f, 0.6f, 0.2f);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 4; ++i)
        face(normal[i], base[i], base[(i + 1) % 4], apex);
    glEnd();
    glPopMatrix();

    /* The wall crosses the pyramid: the front corner comes through it, the sides stay behind. */
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glColor3f(0.7f, 0.7f, 0.8f);
    glVertex3f(-1.2f, -0.4f, 0.3f);
    glVertex3f(1.2f, -0.4f, 0.3f);
    glVertex3f(1.2f, 0.3f, 0.3f);
    glVertex3f(-1.2f, 0.3f, 0.3f);
    glEnd();
}

int main(int argc, char** argv)
{
    HDC dc = exampleStart(argc, argv, 320, 240);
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

    glClearColor(0.125f, 0.25f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);

    /* The eye looks down a little on the scene from four units away. */
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.4, 0.4, -0.3, 0.3, 1.0, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, -0.1f, -4.0f);
    glRotatef(20.0f, 1.0f, 0.0f, 0.0f);

    /* One light from the upper right, in front; the colour calls set the material. */
    static const GLfloat lightPosition[4] = {0.6f, 0.8f, 0.5f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(GL_SMOOTH);

    drawScene();

    SwapBuffers(dc);
    glFinish();

    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(context);
    return exampleFinish();
}
