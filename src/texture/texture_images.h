// Storing a level image into a texture state: the level-store procedures of the targets.
#pragma once

#include "gl/types.h"

struct GLContextRecord;
struct TextureState;

void __glStoreTextureLevel(GLContextRecord* ctx, TextureState* state, GLint level);
void __glStoreProxyLevel(GLContextRecord* ctx, TextureState* state, GLint level);
