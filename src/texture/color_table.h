// The paletted-texture colour tables: the bodies behind the colour-table extension names.
#pragma once

#include "gl/types.h"

struct GLContextRecord;

void __glColorTable(GLenum target, GLenum internalFormat, GLsizei width, GLenum format, GLenum type,
                    const GLvoid* table, GLint a, GLint b);
void __glColorSubTable(GLenum target, GLsizei start, GLsizei count, GLenum format, GLenum type,
                       const GLvoid* table, GLint a, GLint b);
void __glGetColorTable(GLenum target, GLenum format, GLenum type, GLvoid* table);
void __glGetColorTableParameteriv(GLenum target, GLenum pname, GLint* params);
void __glGetColorTableParameterfv(GLenum target, GLenum pname, GLfloat* params);

// GL_SHARED_TEXTURE_PALETTE_EXT: the shared palette goes to the board when it is enabled, the
// palette of the texture bound to the active unit when it is disabled (nothing when none is).
void __glLoadSharedPalette(GLContextRecord* ctx);
void __glLoadBoundTexturePalette(GLContextRecord* ctx);
