// Reading the framebuffer back through the kernel driver: rows of the read buffer (kind GL_COLOR,
// GL_DEPTH or GL_STENCIL) as pixel records or as RGBA floats.
#pragma once

#include "gl/types.h"

struct GLContextRecord;
struct PixelRecord;

void __ZIRCAReadSpan(GLContextRecord* ctx, PixelRecord* records, GLint x, GLint y, GLenum kind,
                     GLsizei count);
void __ZIRCAReadSpanRGBA(GLContextRecord* ctx, GLfloat* rgba, GLint x, GLint y, GLenum kind,
                         GLsizei count);
