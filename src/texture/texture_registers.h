// The texture registers a texture object's parameters and images turn into.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct TextureObject;
struct TextureParams;

// Derives the register words of a parameter block from its wraps, filters and border colour.
void __ZIRCAComputeTexParamWords(GLContextRecord* ctx, TextureParams* params);
// The bind-time upload of a loaded texture's registers; addressesValid when it is loaded.
void __ZIRCALoadBoundTexture(GLContextRecord* ctx, TextureObject* object, bool addressesValid);
// The environment colour of the active unit into its register.
void __ZIRCAWriteTextureEnvColor(GLContextRecord* ctx);
struct TextureLevel;
// The display-list texture switch: the registers of a level that a list owns, with its address
// when asked.
void __ZIRCAWriteTextureLevelRegisters(GLContextRecord* ctx, uint32_t target, TextureLevel* level,
                                       bool sendAddress);
