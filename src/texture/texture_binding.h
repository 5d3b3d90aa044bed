// Binding texture objects to the units of a context, and the lookups of the active unit's
// bindings by GL target.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct TextureObject;
struct TextureParams;
struct TextureState;

// Makes unit n active: its index and every pointer at the active unit's records.
void __glSelectTextureUnit(GLContextRecord* ctx, uint32_t n);

// The active unit's working parameters for GL_TEXTURE_1D, GL_TEXTURE_2D or
// GL_SHARED_TEXTURE_PALETTE_EXT; null for any other target.
TextureParams* __glLookupTexParams(GLContextRecord* ctx, GLenum target);
// The name word of the active unit's working copy, the priority float right behind it, for the
// two targets and their proxies; null otherwise.
uint32_t* __glLookupTexNamePriority(GLContextRecord* ctx, GLenum target);
// The state bound at a target of the active unit, for the five targets; null otherwise.
TextureState* __glLookupBoundTexState(GLContextRecord* ctx, GLenum target);

// The revalidation key of the active unit: whether it textures (the enable byte the texture
// picker sets) and a texture's component count. A change of it re-picks every procedure.
uint32_t __glTextureRevalidationKey(const GLContextRecord* ctx, uint32_t components);

// Before a bind or a deletion: the open batch is drawn, and chip type 7's line texture is
// switched out, so that its restore cannot undo what follows.
void __glPrepareTextureBinding(GLContextRecord* ctx);
// One of the context's units binds the object at a target index 0 to 3.
bool __glTextureBoundInContext(GLContextRecord* ctx, const TextureObject* object);
// Every unit of the context that binds the name binds its default object there instead.
void __glUnbindTextureName(GLContextRecord* ctx, uint32_t name);

// The object's state made ready for a target index, and the object reset under a name.
void __glSetTextureDefaults(GLContextRecord* ctx, uint32_t targetIndex, TextureState* state);
void __glResetTextureObject(GLContextRecord* ctx, TextureObject* object, uint32_t name,
                            uint32_t targetIndex);

// The texture has all the levels its filter needs (strict: whatever the filter); and those
// levels are loaded.
bool __glIsTextureComplete(GLContextRecord* ctx, const TextureState* state, bool strict);
bool __glAreTextureLevelsLoaded(GLContextRecord* ctx, const TextureState* state);
