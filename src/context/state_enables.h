// The enable block of a context: one byte per capability (0 or 1), the clip-plane bits, the
// per-unit texture enables and the client-array flags. glEnable, glDisable, glIsEnabled, the
// queries and the attribute stacks all go through the one table that names these bytes.
#pragma once

#include <cstdint>

// The six enable bytes of one texture unit.
struct TextureUnitEnables {
    uint8_t texture1D;
    uint8_t texture2D;
    uint8_t genS, genT, genR, genQ;
    // Texturing is on for the unit; the texture picker sets it, disabling a target clears it.
    uint8_t texturingOn;
};

// The client arrays' flags; they belong to the enable block, so GL_ENABLE_BIT keeps them too.
struct ClientArrayFlags {
    uint8_t vertexArray;
    uint8_t normalArray;
    uint8_t colorArray;
    uint8_t indexArray;
    uint8_t texCoordArray[2];  // per client unit
    uint8_t edgeFlagArray;
    uint8_t facetNormalArray;
};

struct GLEnableFlags {
    uint8_t alphaTest;
    uint8_t autoNormal;
    uint8_t blend;
    uint8_t colorMaterial;
    uint8_t cullFace;
    uint8_t depthTest;
    uint8_t dither;
    uint8_t fog;
    uint8_t lighting;
    uint8_t lineSmooth;
    uint8_t lineStipple;
    uint8_t logicOp;  // GL_INDEX_LOGIC_OP and GL_COLOR_LOGIC_OP share it
    uint8_t normalize;
    uint8_t pointSmooth;
    uint8_t polygonOffsetPoint;
    uint8_t polygonOffsetLine;
    uint8_t polygonOffsetFill;
    uint8_t polygonSmooth;
    uint8_t polygonStipple;
    uint8_t scissorTest;
    uint8_t sharedTexturePalette;
    uint8_t stencilTest;
    uint8_t lights[16];
    uint8_t map1[9];  // GL_MAP1_COLOR_4 .. GL_MAP1_VERTEX_4 in enum order
    uint8_t map2[9];
    uint32_t clipPlaneEnables;  // bits 0-5: the six user clip planes

    TextureUnitEnables textureUnits[2];
    ClientArrayFlags clientArrays;

    // Chip type 7: the application asked for GL_LINE_SMOOTH, and smooth lines are drawn through
    // the internal line texture.
    uint8_t lineSmoothRequested;
    uint8_t textureAALines;
};
