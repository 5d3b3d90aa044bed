/* The demo: a window with a context of the driver, cleared to a colour, a triangle with a colour
   at each corner drawn over it, and shown. What the board shows grows with the driver. */
#include <stdio.h>

#include "kit/example.h"

static const char* text(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? (const char*)s : "(none)";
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

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex2f(-0.8f, -0.8f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex2f(0.8f, -0.8f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex2f(0.0f, 0.8f);
    glEnd();

    SwapBuffers(dc);
    glFinish();

    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(context);
    return exampleFinish();
}
