// Entry points of the coprocessor tables that the extension entry points choose between. The
// coprocessor immediate table holds the _Orbex forms, its compile table the _OrbexCompile forms.
#pragma once

#include "gl/commands.h"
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

// The vertex emitters of glVertex3fv, chosen by the deferred attributes.
struct GLContextRecord;
using OrbexEmitter = void (*)(GLContextRecord* ctx, const float* v);
void __ZIRCAOrbexEmitVertex3(GLContextRecord* ctx, const float* v);
void __ZIRCAOrbexEmitVertex3N(GLContextRecord* ctx, const float* v);
void __ZIRCAOrbexEmitVertex3C3(GLContextRecord* ctx, const float* v);
void __ZIRCAOrbexEmitVertex3NC3(GLContextRecord* ctx, const float* v);
void __ZIRCAOrbexEmitVertex3C4(GLContextRecord* ctx, const float* v);
void __ZIRCAOrbexEmitVertex3NC4(GLContextRecord* ctx, const float* v);
// The stencilled-polygon workaround's outline, drawn into the open primitive.
void __ZIRCAOrbexDrawThinOutline(GLContextRecord* ctx);

// Every command's coprocessor form is declared; the immediate table names those that exist.
#define QUIRNDAL_ORBEX_DECLARE(ret, name, params, args) ret STDCALL name##_Orbex params;
QUIRNDAL_GL_COMMANDS(QUIRNDAL_ORBEX_DECLARE)
#undef QUIRNDAL_ORBEX_DECLARE

void STDCALL glBegin_OrbexCompile(GLenum mode);
void STDCALL glEnd_OrbexCompile();
void STDCALL glArrayElement_OrbexCompile(GLint i);
void STDCALL glDrawArrays_OrbexCompile(GLenum mode, GLint first, GLsizei count);
