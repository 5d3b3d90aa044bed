// Context fields of the attribute stacks: the two stacks of sixteen entries, and one entry's save
// area per attribute group, each in the group's own layout. A block is allocated the first time
// its depth is reached and kept until the context is deleted, so every allocated block lies
// below the first empty slot.
#pragma once

#include <cstdint>

#include "context/pipeline.h"
#include "context/pixel.h"
#include "context/state_enables.h"
#include "context/state_eval.h"
#include "context/state_lighting.h"
#include "context/state_matrix.h"
#include "context/texture.h"

inline constexpr int32_t attribStackDepth = 16;

struct CurrentAttribs {
    float color[4];
    float index;
    float requestedColor[4];
    float requestedIndex;
    float normal[3];
    float texCoord[2][4];
    uint8_t edgeFlag;
    uint8_t vertexEdgeFlag;
    VertexRecord raster;  // its pointers are not restored: each context keeps its own
    uint8_t rasterValid;
};

struct PointAttribs {
    float requested, effective;
    uint32_t integer;
    uint8_t smooth;
};

struct LineAttribs {
    float requested, effective;
    uint32_t integer;
    int32_t stippleFactor;
    uint16_t stipplePattern;
    uint32_t endPoints;
    uint8_t smooth, stipple, textureAALines, smoothRequested;
};

struct PolygonAttribs {
    uint32_t modeFront, modeBack;
    uint32_t cullFaceMode, frontFaceMode;
    float offsetFactor, offsetUnits, offsetUnit;
    uint8_t smooth, stipple, cullFace, offsetPoint, offsetLine, offsetFill;
};

struct LightingAttribs {
    LightModelState model;
    MaterialState front, back;  // their SSE copies stay the context's own
    LightState lights[16];
    uint32_t shadeModel;
    uint32_t colorMaterialFace, colorMaterialMode;
    uint8_t lighting, colorMaterial;
    uint8_t lightEnables[16];
};

struct FogAttribs {
    uint32_t mode;
    float color[4];
    float density, start, end, index, invRange;
    uint8_t enabled;
};

struct DepthAttribs {
    uint32_t func;
    double clear;
    uint8_t writeMask, test;
};

struct StencilAttribs {
    uint32_t func, ref, valueMask;
    uint32_t failOp, depthFailOp, depthPassOp;
    uint32_t writeMask, clear;
    uint8_t test;
};

struct ViewportAttribs {
    float viewport[4];
    double depthRange[2];
    ViewportTransform transform;
};

struct TransformAttribs {
    uint32_t matrixMode;
    float clipPlanes[6][4];
    uint8_t normalize;
    uint32_t clipPlaneEnables;
};

struct ColorBufferAttribs {
    uint32_t alphaFunc;
    float alphaRef;
    uint32_t blendSrc, blendDst;
    uint32_t logicOp;
    float clearColor[4];
    float clearIndex;
    uint8_t colorMask[4];
    uint32_t indexMask;
    uint32_t drawBuffer;
    uint8_t alphaTest, blend, dither, logicOpEnabled;
};

struct HintAttribs {
    uint32_t perspective, pointSmooth, lineSmooth, polygonSmooth, fog;
};

struct EvalAttribs {
    EvalGridRecord grid1, grid2u, grid2v;
    uint8_t map1[evalMapCount], map2[evalMapCount];
    uint8_t autoNormal;
};

struct ScissorAttribs {
    int32_t x, y, width, height;
    uint8_t test;
};

struct TextureAttribs {
    TextureUnitEnables units[2];
    TextureAttribSave unitAttribs;
};

struct AttribStackEntry {
    uint32_t mask;
    CurrentAttribs current;
    PointAttribs point;
    LineAttribs line;
    PolygonAttribs polygon;
    uint8_t polygonStipple[32][4];
    PixelModeSave pixelMode;
    uint32_t readBuffer;  // travels with the pixel mode
    LightingAttribs lighting;
    FogAttribs fog;
    DepthAttribs depth;
    float accumClear[4];
    StencilAttribs stencil;
    ViewportAttribs viewport;
    TransformAttribs transform;
    GLEnableFlags enables;
    ColorBufferAttribs colorBuffer;
    HintAttribs hints;
    EvalAttribs eval;
    uint32_t listBase;
    TextureAttribs texture;
    ScissorAttribs scissor;
};

// The client vertex-array state: the array records with the client-active unit, and the array
// flags.
struct ClientArrayAttribs {
    ClientArrayBlock arrays;
    ClientArrayFlags flags;
};

struct ClientAttribStackEntry {
    uint32_t mask;
    PixelStoreSave pixelStore;
    ClientArrayAttribs arrays;
};

struct AttribStackFields {
    AttribStackEntry* attribStack[attribStackDepth];
    int32_t attribStackPointer;  // the next free slot
    ClientAttribStackEntry* clientAttribStack[attribStackDepth];
    int32_t clientAttribStackPointer;
};
