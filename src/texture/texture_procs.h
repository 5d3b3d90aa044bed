// The texture procedures of each chip family, which the texture set-up installs in a context.
#pragma once

#include <cstdint>

#include "gl/types.h"

// Names the functions that fill the per-family procedure tables. __glTextureProcsFor hands a table
// back by value, so the context keeps its own copy and calls through that, not through these
// names. A table need not have each slot filled: the newer core has a download procedure and null
// convert slots, the other families the reverse. A chip type that matches no family gets an empty
// table. The load procedure is the entry point and itself calls the size, conversion, register,
// address and index-mode steps.
struct GLContextRecord;
struct TextureLevel;
struct TextureParams;
struct TextureProcs;

// The procedures of a chip type; chip types without texture procedures of their own take those
// of the nearest family.
TextureProcs __glTextureProcsFor(int32_t chipType);

// Newer core (chip types 10, 12, 13).
void __ZIRCAV3KXWriteTextureRegisters(GLContextRecord* ctx, TextureLevel* level);
// Takes its source, size and layout from the level record instead of arguments, so the loader must
// have set the padded size and texel bytes in that record first.
bool __ZIRCAV3KXDownloadLevel(GLContextRecord* ctx, TextureLevel* level, uint8_t identity);
// Gives bytes, not words. Width and height include the border on both sides, and a size beyond 32
// bits comes back as UINT32_MAX.
uint32_t __ZIRCAV3KXLevelSize(GLContextRecord* ctx, GLint width, GLint height, GLint border,
                              GLenum format, GLint dimension);
void __ZIRCAV3KXIndexMode(GLContextRecord* ctx, uint32_t formatClass);
void __ZIRCAV3KXWriteTexParamRegisters(GLContextRecord* ctx, GLenum target, GLenum pname,
                                       TextureParams* params);
// Call it once per load: without host texture memory it scales the level's chipAddress in place.
void __ZIRCAV3KXWriteLevelAddress(GLContextRecord* ctx, TextureLevel* level);
// True covers a load that the kernel put off as well as a finished one; the level's loaded field
// tells them apart (2 and 1).
bool __ZIRCAV3KXLoadTexture(GLContextRecord* ctx, TextureLevel* level);

// Chip types 2 and 6.
void __ZIRCAK2K3WriteTextureRegisters(GLContextRecord* ctx, TextureLevel* level);
void __ZIRCAK2K3ConvertIndexLevel(GLContextRecord* ctx, TextureLevel* level, GLint width,
                                  GLint height, GLint border, GLint components, GLenum type,
                                  GLenum format, GLint dimension, const void* source,
                                  void* destination, uint32_t bufferWords, uint32_t bitsPerIndex,
                                  bool identity);
void __ZIRCAK2K3ConvertLevel(GLContextRecord* ctx, GLint width, GLint height, GLint border,
                             GLint components, GLenum type, GLenum format, GLint dimension,
                             const void* source, void* destination, uint32_t bufferWords,
                             uint32_t texelBytes, bool identity, uint32_t levelBaseFormat);
void __ZIRCAK2K3WriteTexParamRegisters(GLContextRecord* ctx, GLenum target, GLenum pname,
                                       TextureParams* params);
void __ZIRCAK2K3WriteLevelAddress(GLContextRecord* ctx, TextureLevel* level);

// Chip type 7.
void __ZIRCAVestraneWriteTextureRegisters(GLContextRecord* ctx, TextureLevel* level);
void __ZIRCAVestraneConvertIndexLevel(GLContextRecord* ctx, TextureLevel* level, GLint width,
                                      GLint height, GLint border, GLint components, GLenum type,
                                      GLenum format, GLint dimension, const void* source,
                                      void* destination, uint32_t bufferWords,
                                      uint32_t bitsPerIndex, bool identity);
void __ZIRCAVestraneConvertLevel(GLContextRecord* ctx, GLint width, GLint height, GLint border,
                                 GLint components, GLenum type, GLenum format, GLint dimension,
                                 const void* source, void* destination, uint32_t bufferWords,
                                 uint32_t texelBytes, bool identity, uint32_t levelBaseFormat);
void __ZIRCAVestraneIndexMode(GLContextRecord* ctx, uint32_t formatClass);
void __ZIRCAVestraneWriteTexParamRegisters(GLContextRecord* ctx, GLenum target, GLenum pname,
                                           TextureParams* params);
void __ZIRCAVestraneWriteLevelAddress(GLContextRecord* ctx, TextureLevel* level);

// Chip types 2, 6 and 7.
uint32_t __ZIRCALevelSize(GLContextRecord* ctx, GLint width, GLint height, GLint border,
                          GLenum format, GLint dimension);
bool __ZIRCALoadTexture(GLContextRecord* ctx, TextureLevel* level);
