// Context fields of texture objects and texture units.
#pragma once

#include <cstdint>

#include "context/texture_objects.h"

struct TextureNamespace;

inline constexpr uint32_t textureUnitSlots = 2;  // both units exist in every context

struct TextureFields {
    TextureNamespace* textureNamespace;  // private, or shared after DrvShareLists
    uint32_t textureUnitCount;           // units the chip draws with: 1 or 2
    uint8_t textureUnit1Selected;        // unit 1 has been made active at least once
    uint32_t maxTextureSizeLog2;         // 0: the largest side is 2048
    uint32_t maxTextureBytes;            // the largest base level in board form
    uint32_t texels16Bit;                // true-colour texels are stored in 16 bits
    TextureProcs texProcs;

    TextureUnitState textureUnits[textureUnitSlots];
    TextureUnitAttribs textureUnitAttribs[textureUnitSlots];

    // The active unit: its index, its GL name, and its records.
    uint32_t activeTextureIndex;
    uint32_t activeTexture;
    TextureUnitState* activeTextureUnit;
    TextureUnitAttribs* activeUnitAttribs;
    float* activeTexCoord;
    // The coordinate set of glSelectTextureCoordSetSGIS, as GL_TEXTURE0_ARB + n and as n.
    uint32_t texCoordSet;
    uint32_t texCoordSetIndex;
};

// What GL_TEXTURE_BIT keeps of each unit's texture attributes (bindings, environment,
// generation) in the attribute stack; the unit enables are kept with the enable bytes. The
// names bound at the push are the names of the working copies.
struct TextureAttribSave {
    TextureUnitAttribs units[textureUnitSlots];
};
