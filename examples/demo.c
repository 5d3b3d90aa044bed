/* The demo: a window with a context of the driver, cleared to a colour and shown. What the board
   shows grows with the driver. */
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
    SwapBuffers(dc);
    glFinish();

    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(context);
    return exampleFinish();
}
