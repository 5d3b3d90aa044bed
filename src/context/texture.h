// Context fields of texture objects and texture units.
#pragma once

#include <cstdint>

struct TextureNamespace;

struct TextureFields {
    TextureNamespace* textureNamespace;  // private, or shared after DrvShareLists
    uint32_t textureNameRangeCount;      // ranges of used names in that name space
};

// What GL_TEXTURE_BIT keeps of each unit's texture attributes (bindings, environment,
// generation) in the attribute stack; the unit enables are kept with the enable bytes.
struct TextureAttribSave {};
