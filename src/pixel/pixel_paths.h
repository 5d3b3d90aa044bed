// The generic pixel paths and the pixel state defaults.
#pragma once

#include "gl/types.h"
#include "pixel/pixel_image.h"

struct GLContextRecord;

void __glInitPixelState(GLContextRecord* ctx);
void __glUnpackBitmap(GLContextRecord* ctx, GLsizei width, GLsizei height, GLfloat xOrigin,
                      GLfloat yOrigin, GLfloat xMove, GLfloat yMove, const GLubyte* bitmap);
void __glCopyPixelsGeneric(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                           GLenum kind);
void __glDrawPixelsGeneric(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                           GLenum type, const GLvoid* pixels);
void __glReadPixelsGeneric(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                           GLenum format, GLenum type, GLvoid* pixels);

// The hardware pixel paths of the host tables.
void __ZIRCAReadPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                       GLenum format, GLenum type, GLvoid* pixels);
void __ZIRCADrawBitmap(GLContextRecord* ctx, GLsizei width, GLsizei height, GLfloat xOrigin,
                       GLfloat yOrigin, GLfloat xMove, GLfloat yMove, const GLubyte* bitmap);
void __ZIRCADrawPixels(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                       GLenum type, const GLvoid* pixels);
void __ZIRCACopyPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                       GLenum kind);
void __ZIRCAV3KXCopyPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                           GLenum kind);
