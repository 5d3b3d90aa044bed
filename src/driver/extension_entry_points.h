// The extension entry points that belong to the front end: the EXT forms of the vertex-array,
// texture-object, polygon-offset and colour-table calls, which pick one of the four
// implementations of a call (compile or immediate, coprocessor or host), the array-of-elements
// call, the buffer regions, the back-buffer hints and the sample vertex-array switch.
#pragma once

#include "gl/types.h"
#include "platform/abi.h"

void STDCALL glArrayElementEXT(GLint i);
void STDCALL glDrawArraysEXT(GLenum mode, GLint first, GLsizei count);
void STDCALL glVertexPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count,
                                const GLvoid* pointer);
void STDCALL glNormalPointerEXT(GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer);
void STDCALL glColorPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count,
                               const GLvoid* pointer);
void STDCALL glIndexPointerEXT(GLenum type, GLsizei stride, GLsizei count, const GLvoid* pointer);
void STDCALL glTexCoordPointerEXT(GLint size, GLenum type, GLsizei stride, GLsizei count,
                                  const GLvoid* pointer);
void STDCALL glEdgeFlagPointerEXT(GLsizei stride, GLsizei count, const GLboolean* pointer);
void STDCALL glGetPointervEXT(GLenum pname, GLvoid** params);
void STDCALL glArrayElementArrayEXT(GLenum mode, GLsizei count, const GLvoid* indices);
void STDCALL UseSampleVAQRX(GLint flag);

void STDCALL glColorTableEXT(GLenum target, GLenum internalFormat, GLsizei width, GLenum format,
                             GLenum type, const GLvoid* table);
void STDCALL glColorSubTableEXT(GLenum target, GLsizei start, GLsizei count, GLenum format,
                                GLenum type, const GLvoid* table);
void STDCALL glGetColorTableEXT(GLenum target, GLenum format, GLenum type, GLvoid* table);
void STDCALL glGetColorTableParameterivEXT(GLenum target, GLenum pname, GLint* params);
void STDCALL glGetColorTableParameterfvEXT(GLenum target, GLenum pname, GLfloat* params);

void STDCALL glBindTextureEXT(GLenum target, GLuint texture);
void STDCALL glDeleteTexturesEXT(GLsizei n, const GLuint* textures);
void STDCALL glGenTexturesEXT(GLsizei n, GLuint* textures);
void STDCALL glPrioritizeTexturesEXT(GLsizei n, const GLuint* textures, const GLclampf* priorities);
GLboolean STDCALL glAreTexturesResidentEXT(GLsizei n, const GLuint* textures,
                                           GLboolean* residences);
GLboolean STDCALL glIsTextureEXT(GLuint texture);

void STDCALL glPolygonOffsetEXT(GLfloat factor, GLfloat bias);

GLuint STDCALL glNewBufferRegion(GLenum type);
void STDCALL glDeleteBufferRegion(GLuint region);
void STDCALL glReadBufferRegion(GLuint region, GLint x, GLint y, GLsizei width, GLsizei height);
void STDCALL glDrawBufferRegion(GLuint region, GLint x, GLint y, GLsizei width, GLsizei height,
                                GLint xDest, GLint yDest);
GLuint STDCALL glBufferRegionEnabled();
GLuint STDCALL glValidBackBufferHint(GLint x, GLint y, GLsizei width, GLsizei height);

void STDCALL glAddSwapHintRectWIN(GLint x, GLint y, GLsizei width, GLsizei height);

// The empty procedure: no arguments, no effect. Tables and slots that need nothing hold it too.
void STDCALL glWindowBackBufferHint();
