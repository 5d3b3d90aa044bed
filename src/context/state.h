// Context fields of the GL state machine.
#pragma once

#include <cstdint>

#include "context/state_attrib.h"
#include "context/state_enables.h"
#include "context/state_errors.h"
#include "context/state_eval.h"
#include "context/state_feedback.h"
#include "context/state_fragment.h"
#include "context/state_lighting.h"
#include "context/state_matrix.h"

struct FogState {
    uint32_t mode;
    float color[4];
    float density;
    float start;
    float end;
    float index;
    float invRange;
};

// The rectangle as glScissor was given it.
struct ScissorRect {
    int32_t x, y, width, height;
};

struct GLStateFields {
    GLEnableFlags enables;
    // The active unit's bytes in enables.textureUnits; null until a unit is chosen, which means
    // unit 0. Kept outside the enable block, which is copied between contexts.
    TextureUnitEnables* activeTextureEnables;
    GLErrorState errors;
    LineWidthDerived lineDerived;
    DriverStateWords driverWords;
    MatrixStateFields matrices;  // matrix stacks, viewport, depth range, clip planes

    uint32_t depthFunc;
    uint8_t depthWriteEnabled;
    double clearDepthValue;
    float clearColor[4];
    float clearIndexValue;
    uint32_t clearStencilValue;
    uint32_t packedClearWord;  // 0xAABBGGRR from the colour packer, or the packed index
    uint8_t clearColorArmed;
    uint8_t clearDepthArmed;

    uint32_t alphaFunc;
    float alphaRef;
    uint32_t blendSrcFactor;
    uint32_t blendDstFactor;
    uint32_t logicOpMode;
    uint8_t colorWriteMask[4];  // red, green, blue, alpha
    uint32_t indexWriteMask;
    uint32_t drawBuffer;

    uint32_t stencilFunc;
    uint32_t stencilRef;
    uint32_t stencilValueMask;
    uint32_t stencilFailOp;
    uint32_t stencilDepthFailOp;
    uint32_t stencilDepthPassOp;
    uint32_t stencilWriteMask;

    int32_t lineStippleFactor;
    uint16_t lineStipplePattern;
    uint32_t packedStipple[32];  // the polygon stipple rows as the chip takes them

    uint32_t shadeModel;  // travels with the lighting group
    LightingFields lighting;
    uint32_t perspectiveHint;
    ScissorRect scissorRect;
    // The viewport covers the whole window at its screen origin (the guard band is usable).
    uint8_t viewportIsWindow;
    FogState fogState;
    EvaluatorState eval;
    AttribStackFields attribStacks;

    float currentColor[4];  // in colour-index mode the first word holds the scaled index
    float currentIndex;

    // Hints not read by the register shadow.
    uint32_t pointSmoothHint;
    uint32_t lineSmoothHint;
    uint32_t polygonSmoothHint;
    uint32_t fogHint;

    // Points and lines.
    float pointSizeRequested;
    float pointSizeEffective;
    uint32_t pointSizeInteger;
    float pointSizeMin, pointSizeMax, pointSizeGranularity;
    float lineWidthRequested;
    float lineWidthEffective;
    uint32_t lineWidthInteger;
    uint32_t lineEndPoints;        // draw the last pixel of each line
    uint8_t lineAntialiasTexture;  // chip type 7 draws smooth lines with its line texture

    // Polygons.
    uint32_t polygonModeFront, polygonModeBack;
    uint32_t cullFaceMode;
    uint32_t frontFaceMode;
    float polygonOffsetFactor, polygonOffsetUnits;
    float polygonOffsetUnit;  // one depth unit: 3 / the largest integer depth value
    uint8_t polygonStippleEnabledByte;
    uint8_t polygonStipple[32][4];  // as unpacked from the client

    // Buffers and the current colour as requested; currentColor holds it as used.
    float accumClearValue[4];
    uint32_t renderMode;
    FeedbackSelectState feedback;
    uint32_t drawBufferQueried;  // the copy of drawBuffer that the queries return
    uint32_t readBuffer;
    float requestedColor[4];
    float requestedIndex;

    // Window mapping limits.
    int32_t windowOrigin[2];
    uint32_t maxViewportSize;

    // The driver-state extension's words.
    uint32_t driverStateAbsNormals;
};
