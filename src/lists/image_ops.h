// The recorders and handlers of the commands whose arguments lie in client memory: bitmaps,
// stipples, maps, pixel rectangles and texture images. The list keeps its own packed copy, made
// at compile time, so the client data and the unpack store at execution time do not matter.
#pragma once

#include <cstdint>

#include "gl/types.h"
#include "platform/abi.h"

struct GLContextRecord;

void STDCALL glBitmap_Compile(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig,
                              GLfloat xmove, GLfloat ymove, const GLubyte* bitmap);
void STDCALL glPolygonStipple_Compile(const GLubyte* mask);
void STDCALL glMap1f_Compile(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                             const GLfloat* points);
void STDCALL glMap1d_Compile(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                             const GLdouble* points);
void STDCALL glMap2f_Compile(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder,
                             GLfloat v1, GLfloat v2, GLint vstride, GLint vorder,
                             const GLfloat* points);
void STDCALL glMap2d_Compile(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder,
                             GLdouble v1, GLdouble v2, GLint vstride, GLint vorder,
                             const GLdouble* points);
void STDCALL glDrawPixels_Compile(GLsizei width, GLsizei height, GLenum format, GLenum type,
                                  const GLvoid* pixels);
void STDCALL glCopyTexImage1D_Compile(GLenum target, GLint level, GLenum internalFormat, GLint x,
                                      GLint y, GLsizei width, GLint border);
void STDCALL glCopyTexImage2D_Compile(GLenum target, GLint level, GLenum internalFormat, GLint x,
                                      GLint y, GLsizei width, GLsizei height, GLint border);
void STDCALL glCopyTexSubImage1D_Compile(GLenum target, GLint level, GLint xoffset, GLint x,
                                         GLint y, GLsizei width);
void STDCALL glCopyTexSubImage2D_Compile(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                         GLint x, GLint y, GLsizei width, GLsizei height);
void STDCALL glTexSubImage1D_Compile(GLenum target, GLint level, GLint xoffset, GLsizei width,
                                     GLenum format, GLenum type, const GLvoid* pixels);
void STDCALL glTexSubImage2D_Compile(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                     GLsizei width, GLsizei height, GLenum format, GLenum type,
                                     const GLvoid* pixels);
void STDCALL glTexImage1D_Compile(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                  GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void STDCALL glTexImage2D_Compile(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                  GLsizei height, GLint border, GLenum format, GLenum type,
                                  const GLvoid* pixels);

uint32_t ListExecBitmap(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPolygonStipple(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecMap1f(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecMap1d(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecMap2f(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecMap2d(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecColorTableEXT(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecColorSubTableEXT(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecPrioritizeTextures(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecDrawPixels(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecTexSubImage1D(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecTexSubImage2D(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecTexImage1D(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecTexImage2D(GLContextRecord* ctx, uint8_t* args);

// The form word that leads a recorded texture image: the image loaded into the list's texture
// memory when it was compiled, or the image kept in the list (with a flag for an image that was
// given as null), so the record says how to read it whatever the options are when it runs.
inline constexpr uint32_t listTexImageSwitched = 1;
inline constexpr uint32_t listTexImageStored = 2;
inline constexpr uint32_t listTexImageNoPixels = 0x100;
