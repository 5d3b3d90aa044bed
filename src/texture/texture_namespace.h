// Texture name spaces: the table of texture names that one context owns or several share.
#pragma once

#include <cstdint>

struct GLContextRecord;

// One run of used texture names.
struct TextureNameRange {
    TextureNameRange* next;
    uint32_t first;
    uint32_t count;
};

struct TextureNamespace {
    TextureNameRange* usedRanges;  // non-null while names exist
};

TextureNamespace* __glNewTextureNamespace(GLContextRecord* ctx);
// One more reference on the context's name space, locked by the process-wide mutex from then on;
// null when the context has none.
TextureNamespace* __glShareTextureNamespace(GLContextRecord* ctx);
// Drops the context's reference to its name space; the last owner frees it.
void __glReleaseTextureNamespace(GLContextRecord* ctx);
void __glDeleteTextureRangeInContext(uint32_t first, int32_t count, GLContextRecord* ctx);
