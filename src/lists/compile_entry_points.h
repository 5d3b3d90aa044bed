// Entry points of the compile tables that record a call into the display list being compiled.
#pragma once

#include "gl/types.h"
#include "platform/abi.h"

// Declares recorders with the signatures of the GL commands they take the place of;
// glArrayElement_Compile and glDrawArrays_Compile copy the client's array elements during the
// call, so the application may change or free its arrays afterwards without affecting the list,
// and their indexed counterpart is declared in array_ops.h.
void STDCALL glBegin_Compile(GLenum mode);
void STDCALL glEnd_Compile();
void STDCALL glArrayElement_Compile(GLint i);
void STDCALL glDrawArrays_Compile(GLenum mode, GLint first, GLsizei count);
void STDCALL glPolygonOffset_Compile(GLfloat factor, GLfloat units);
void STDCALL glPolygonOffset_OrbexCompile(GLfloat factor, GLfloat units);
void STDCALL glBindTexture_Compile(GLenum target, GLuint texture);
void STDCALL glPrioritizeTextures_Compile(GLsizei n, const GLuint* textures,
                                          const GLclampf* priorities);
void STDCALL glColorTableEXT_Compile(GLenum target, GLenum internalFormat, GLsizei width,
                                     GLenum format, GLenum type, const GLvoid* table);
void STDCALL glColorSubTableEXT_Compile(GLenum target, GLsizei start, GLsizei count, GLenum format,
                                        GLenum type, const GLvoid* table);
