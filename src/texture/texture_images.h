// Texture images: the checks of the image, sub-image and copy calls, the cores that bring an
// image to the size and form the board takes and hand it to the chip's load procedure, and the
// level-store procedures of the targets.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct TextureLevel;
struct TextureState;

// A whole level; true when it was stored and loaded. fromClient says that pixels is client
// memory read through the unpack store (images of lists and framebuffer copies come packed).
bool __glStoreTexImage(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                       GLsizei height, GLint border, GLenum format, GLenum type,
                       const GLvoid* pixels, uintptr_t memoryHandle, GLint dimension,
                       bool fromClient);
// A rectangle of a level; check makes the argument and range checks here.
bool __glStoreTexSubImage(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                          GLsizei height, GLenum format, GLenum type, const GLvoid* pixels,
                          uintptr_t memoryHandle, GLint dimension, bool fromClient, bool check);

// The execute cores of the image ops of display lists: the recorded, packed images.
void __glExecTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                        GLint border, GLenum format, GLenum type, const GLvoid* pixels);
void __glExecTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                        GLsizei height, GLint border, GLenum format, GLenum type,
                        const GLvoid* pixels);
void __glExecTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format,
                           GLenum type, const GLvoid* pixels);
void __glExecTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                           GLsizei height, GLenum format, GLenum type, const GLvoid* pixels);
// Whole images into memory that a display list owns.
bool __glStoreListTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                             GLint border, GLenum format, GLenum type, const GLvoid* pixels,
                             uintptr_t memoryHandle, bool fromClient);
bool __glStoreListTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const GLvoid* pixels, uintptr_t memoryHandle, bool fromClient);

// The checks; each returns the bound state of the target, or null after recording the error.
TextureState* __glCheckTexImageArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                    GLint internalFormat, GLint border, GLenum format, GLenum type,
                                    GLint dimension);
TextureState* __glCheckTexImage1DArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                      GLint internalFormat, GLsizei width, GLint border,
                                      GLenum format, GLenum type);
TextureState* __glCheckTexImage2DArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                      GLint internalFormat, GLsizei width, GLsizei height,
                                      GLint border, GLenum format, GLenum type);
TextureState* __glCheckTexSubImageArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                       GLenum format, GLenum type, GLint dimension,
                                       bool checkLevel);
TextureState* __glCheckTexSubImage1DArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                         GLint xoffset, GLsizei width, GLenum format, GLenum type,
                                         bool checkRange);
TextureState* __glCheckTexSubImage2DArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                         GLint xoffset, GLint yoffset, GLsizei width,
                                         GLsizei height, GLenum format, GLenum type,
                                         bool checkRange);
TextureState* __glCheckCopyTexImageArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                        GLint internalFormat, GLint x, GLint y, GLsizei width,
                                        GLsizei height, GLint border, GLint dimension);
TextureState* __glCheckCopyTexSubImageArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                           GLint xoffset, GLint yoffset, GLint x, GLint y,
                                           GLsizei width, GLsizei height, GLint dimension,
                                           bool checkRange);

// The format analysis of an internal format into the level record; returns the byte size of the
// base level the image implies, 0 for an empty image, -1 for one above the largest texture size.
int64_t __glAnalyzeTexFormat(GLContextRecord* ctx, TextureState* state, TextureLevel* out,
                             GLint level, GLint internalFormat, GLint width, GLint height,
                             GLint border, GLint dimension);
// Components of an internal format; values outside the named families come back unchanged.
int32_t __glComponentsOfInternalFormat(GLint internalFormat);
// The client image must go through the unpack store before the load may read it.
bool __glImageNeedsUnpack(GLContextRecord* ctx, GLsizei width, GLenum format, GLenum type);
// floor(log2 n) of a whole number held in a float; -1 for 0.
float __glFloorLog2(float n);

// The level-store procedures of the real targets and of the proxies and the shared palette.
int32_t __glStoreTextureLevel(GLContextRecord* ctx, TextureState* state, uintptr_t memoryHandle,
                              GLint level, GLint internalFormat, GLint width, GLint height,
                              GLint border, GLint dimension, int32_t reductionShiftS,
                              int32_t reductionShiftT);
int32_t __glStoreProxyLevel(GLContextRecord* ctx, TextureState* state, uintptr_t memoryHandle,
                            GLint level, GLint internalFormat, GLint width, GLint height,
                            GLint border, GLint dimension, int32_t reductionShiftS,
                            int32_t reductionShiftT);
