// The multitexture entry points of both extension families. They are reached only through
// DrvGetProcAddress; the SGIS family names a texture unit by GL_TEXTURE0_SGIS + n, the ARB family
// by GL_TEXTURE0_ARB + n.
#pragma once

#include "gl/types.h"
#include "platform/abi.h"

void STDCALL glSelectTextureSGIS(GLenum target);
void STDCALL glSelectTextureCoordSetSGIS(GLenum target);
void STDCALL glMultiTexCoord1sSGIS(GLenum target, GLshort s);
void STDCALL glMultiTexCoord1svSGIS(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord2sSGIS(GLenum target, GLshort s, GLshort t);
void STDCALL glMultiTexCoord2svSGIS(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord3sSGIS(GLenum target, GLshort s, GLshort t, GLshort r);
void STDCALL glMultiTexCoord3svSGIS(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord4sSGIS(GLenum target, GLshort s, GLshort t, GLshort r, GLshort q);
void STDCALL glMultiTexCoord4svSGIS(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord1iSGIS(GLenum target, GLint s);
void STDCALL glMultiTexCoord1ivSGIS(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord2iSGIS(GLenum target, GLint s, GLint t);
void STDCALL glMultiTexCoord2ivSGIS(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord3iSGIS(GLenum target, GLint s, GLint t, GLint r);
void STDCALL glMultiTexCoord3ivSGIS(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord4iSGIS(GLenum target, GLint s, GLint t, GLint r, GLint q);
void STDCALL glMultiTexCoord4ivSGIS(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord1fSGIS(GLenum target, GLfloat s);
void STDCALL glMultiTexCoord1fvSGIS(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord2fSGIS(GLenum target, GLfloat s, GLfloat t);
void STDCALL glMultiTexCoord2fvSGIS(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord3fSGIS(GLenum target, GLfloat s, GLfloat t, GLfloat r);
void STDCALL glMultiTexCoord3fvSGIS(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord4fSGIS(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q);
void STDCALL glMultiTexCoord4fvSGIS(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord1dSGIS(GLenum target, GLdouble s);
void STDCALL glMultiTexCoord1dvSGIS(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord2dSGIS(GLenum target, GLdouble s, GLdouble t);
void STDCALL glMultiTexCoord2dvSGIS(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord3dSGIS(GLenum target, GLdouble s, GLdouble t, GLdouble r);
void STDCALL glMultiTexCoord3dvSGIS(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord4dSGIS(GLenum target, GLdouble s, GLdouble t, GLdouble r, GLdouble q);
void STDCALL glMultiTexCoord4dvSGIS(GLenum target, const GLdouble* v);

void STDCALL glActiveTextureARB(GLenum texture);
void STDCALL glClientActiveTextureARB(GLenum texture);
void STDCALL glMultiTexCoord1sARB(GLenum target, GLshort s);
void STDCALL glMultiTexCoord1svARB(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord2sARB(GLenum target, GLshort s, GLshort t);
void STDCALL glMultiTexCoord2svARB(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord3sARB(GLenum target, GLshort s, GLshort t, GLshort r);
void STDCALL glMultiTexCoord3svARB(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord4sARB(GLenum target, GLshort s, GLshort t, GLshort r, GLshort q);
void STDCALL glMultiTexCoord4svARB(GLenum target, const GLshort* v);
void STDCALL glMultiTexCoord1iARB(GLenum target, GLint s);
void STDCALL glMultiTexCoord1ivARB(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord2iARB(GLenum target, GLint s, GLint t);
void STDCALL glMultiTexCoord2ivARB(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord3iARB(GLenum target, GLint s, GLint t, GLint r);
void STDCALL glMultiTexCoord3ivARB(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord4iARB(GLenum target, GLint s, GLint t, GLint r, GLint q);
void STDCALL glMultiTexCoord4ivARB(GLenum target, const GLint* v);
void STDCALL glMultiTexCoord1fARB(GLenum target, GLfloat s);
void STDCALL glMultiTexCoord1fvARB(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord2fARB(GLenum target, GLfloat s, GLfloat t);
void STDCALL glMultiTexCoord2fvARB(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord3fARB(GLenum target, GLfloat s, GLfloat t, GLfloat r);
void STDCALL glMultiTexCoord3fvARB(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord4fARB(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q);
void STDCALL glMultiTexCoord4fvARB(GLenum target, const GLfloat* v);
void STDCALL glMultiTexCoord1dARB(GLenum target, GLdouble s);
void STDCALL glMultiTexCoord1dvARB(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord2dARB(GLenum target, GLdouble s, GLdouble t);
void STDCALL glMultiTexCoord2dvARB(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord3dARB(GLenum target, GLdouble s, GLdouble t, GLdouble r);
void STDCALL glMultiTexCoord3dvARB(GLenum target, const GLdouble* v);
void STDCALL glMultiTexCoord4dARB(GLenum target, GLdouble s, GLdouble t, GLdouble r, GLdouble q);
void STDCALL glMultiTexCoord4dvARB(GLenum target, const GLdouble* v);
