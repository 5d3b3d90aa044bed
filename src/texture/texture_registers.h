// The texture registers a texture object's parameters and images turn into.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct TextureObject;
struct TextureParams;
struct TextureState;

// Derives the register words of a parameter block from its wraps, filters and border colour.
void __ZIRCAComputeTexParamWords(GLContextRecord* ctx, TextureParams* params);
// The bind-time upload of a loaded texture's registers; addressesValid when it is loaded.
void __ZIRCALoadBoundTexture(GLContextRecord* ctx, TextureObject* object, bool addressesValid);
// The active unit's registers now describe the size and format of this texture (null: none).
void __glNoteTextureFormatSent(GLContextRecord* ctx, TextureState* state);
// The kernel's texture for the triangles it finishes: submits, then names the texture and has
// the kernel load its colours.
void __ZIRCASelectKernelTexture(GLContextRecord* ctx, const TextureObject* texture);
// The environment colour of the active unit into its register.
void __ZIRCAWriteTextureEnvColor(GLContextRecord* ctx);
struct TextureLevel;
// The display-list texture switch: the registers of a level that a list owns, with its address
// when asked.
void __ZIRCAWriteTextureLevelRegisters(GLContextRecord* ctx, uint32_t target, TextureLevel* level,
                                       bool sendAddress);
