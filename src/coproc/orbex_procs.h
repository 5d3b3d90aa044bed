// Procedures of the coprocessor path that the first make-current installs in context slots.
#pragma once

#include "gl/types.h"

struct GLContextRecord;
struct MatrixRecord;

void __ZIRCAOrbexEvalPoint1(GLContextRecord* ctx, GLfloat u);
void __ZIRCAOrbexEvalPoint2(GLContextRecord* ctx, GLfloat u, GLfloat v);
void __ZIRCAOrbexCopyPixelsPerPixel(GLContextRecord* ctx, GLint x, GLint y, GLsizei width,
                                    GLsizei height, GLenum kind);
void __ZIRCAOrbexDrawPixelsPerPixel(GLContextRecord* ctx, GLsizei width, GLsizei height,
                                    GLenum format, GLenum type, const GLvoid* pixels);
void __ZIRCAOrbexAnalyzeMatrix(GLContextRecord* ctx, MatrixRecord* record);

// The coprocessor path's pixel paths.
void __ZIRCAOrbexCopyPixels(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height,
                            GLenum kind);
void __ZIRCAOrbexDrawBitmap(GLContextRecord* ctx, GLsizei width, GLsizei height, GLfloat xOrigin,
                            GLfloat yOrigin, GLfloat xMove, GLfloat yMove, const GLubyte* bitmap);
void __ZIRCAOrbexDrawPixels(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, const GLvoid* pixels);
// Sends the colour control of the lighting state.
void __ZIRCAOrbexWriteColorControl(GLContextRecord* ctx);
// The colour procedure of colour-index contexts on the coprocessor path.
void __ZIRCAOrbexSendIndexColor(GLContextRecord* ctx);
