// Entry points of the coprocessor tables that the extension entry points choose between. The
// coprocessor immediate table holds the _Orbex forms, its compile table the _OrbexCompile forms.
#pragma once

#include "gl/types.h"
#include "platform/abi.h"

void STDCALL glBegin_Orbex(GLenum mode);
void STDCALL glEnd_Orbex();
void STDCALL glArrayElement_Orbex(GLint i);
void STDCALL glDrawArrays_Orbex(GLenum mode, GLint first, GLsizei count);
void STDCALL glPolygonOffset_Orbex(GLfloat factor, GLfloat units);
void STDCALL glViewport_Orbex(GLint x, GLint y, GLsizei width, GLsizei height);
void STDCALL glVertexPointer_Orbex(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void STDCALL glNormalPointer_Orbex(GLenum type, GLsizei stride, const GLvoid* pointer);
void STDCALL glColorPointer_Orbex(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void STDCALL glIndexPointer_Orbex(GLenum type, GLsizei stride, const GLvoid* pointer);
void STDCALL glTexCoordPointer_Orbex(GLint size, GLenum type, GLsizei stride,
                                     const GLvoid* pointer);
void STDCALL glEdgeFlagPointer_Orbex(GLsizei stride, const GLvoid* pointer);

void STDCALL glBegin_OrbexCompile(GLenum mode);
void STDCALL glEnd_OrbexCompile();
void STDCALL glArrayElement_OrbexCompile(GLint i);
void STDCALL glDrawArrays_OrbexCompile(GLenum mode, GLint first, GLsizei count);
