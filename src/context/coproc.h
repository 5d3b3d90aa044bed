// Context fields of the geometry coprocessor path.
#pragma once

#include <cstdint>

#include "context/pipeline.h"

struct GLContextRecord;

// One array element through the coprocessor entry point of its size and type (the texture
// argument of ArrayElementProc is not used: the coprocessor has one coordinate set).
using OrbexElementProc = ArrayElementProc;
// Fetchers of vertex-array elements into vertex records: count elements converted to floats,
// each stored reversed at the destination, which moves on by step words per element. The
// sequential form reads element i at source + i * stride, the indexed forms at
// base + indices[i] * stride.
using OrbexSequentialFetch = void (*)(const void* source, int32_t stride, uint32_t* destination,
                                      uint32_t step, uint32_t count);
using OrbexIndexedFetch = void (*)(const void* base, int32_t stride, uint32_t* destination,
                                   uint32_t step, const void* indices, uint32_t count);
struct OrbexFetcherSet {
    OrbexSequentialFetch sequential;
    OrbexIndexedFetch indexed[3];  // 8-, 16- and 32-bit indices
};

// One vertex slot of a primitive decomposed on the host.
struct DecompositionState {
    float normal[4];
    float texCoord[4];  // s, t, r, q
    float color[4];
    float position[4];
    uint32_t procFlags;  // bit 0: run decompositionProc once filled; bit 1: decompositionProcAlt
    uint32_t edgeMask;   // and-ed with edgeFlag when edge flags travel
    uint32_t edgeFlag;
    const uint32_t* packetWords;  // pre-built packet of the vertex (compiled array replay)
    uint32_t packetWordCount;
    DecompositionState* next;
};
inline constexpr int32_t decompositionStateCount = 27;
using DecompositionProc = void (*)(GLContextRecord* ctx);

struct CoprocFields {
    // Attributes given inside glBegin/glEnd whose writes to the coprocessor were deferred: bit 0
    // a normal at pendingNormal, bit 1 a three- and bit 2 a four-component colour at
    // pendingColor, bit 4 deferral is allowed in the open primitive.
    uint32_t pendingAttributeBits;
    const float* pendingNormal;  // the application's arrays, read when the next vertex goes out
    const float* pendingColor;
    // currentNormal holds a normal the coprocessor has not received yet.
    uint8_t normalPending;

    // The host fall-backs: primitives decomposed into triangles, vertices caught and lit on the
    // host, and whether the attribute calls keep the current values in the context meanwhile.
    uint8_t decompositionNeeded;
    uint8_t decompositionActive;
    uint8_t hostVertexCatch;
    uint8_t hostLightingActive;
    uint8_t lightingBalanceArmed;
    uint8_t currentAttribsInContext;
    uint32_t decompositionHeader;  // the attributes a caught vertex must carry

    // A stencilled polygon sent as quads, and the vertices of its first quad for the outline.
    uint32_t catiaVertexCount;
    uint32_t catiaPolygonAsQuads;
    float catiaQuadVertices[4][3];

    // The coprocessor may hold newer current values or raster position than the context.
    uint8_t orbexStateStale;
    // Of those, the current colour, normal, texture coordinate and edge flag (array batches and
    // list packets change them in the coprocessor alone).
    uint8_t orbexAttribsStale;
    // The coprocessor may hold newer materials than the context (colour material, lists).
    uint8_t orbexMaterialsStale;
    // A unit step of the model moves window x by at most 0.4 pixel (packed list vertices).
    uint8_t unitScreenSpanSmall;
    // What the coprocessor was last set up for of the active unit's texture: whether it textures,
    // and the base-level size that scaled its texture matrix (0 while unscaled).
    uint8_t orbexTexturingSeen;
    float orbexTextureMatrixSize[2];

    // Selection and feedback on the coprocessor: the kernel has the coprocessor write its words
    // into the application's buffer at these positions, taking at most the words left.
    uint32_t* selectWritePointer;
    uint32_t selectWordsLeft;
    uint8_t selectOverflow;  // the application's selection buffer is full
    uint32_t* feedbackWritePointer;
    uint32_t feedbackWordsLeft;
    uint8_t feedbackOverflow;  // the application's feedback buffer is full

    // Vertex arrays: per array the entry point of one element, the effective stride and the four
    // fetchers; null until the array's first accepted pointer call.
    OrbexElementProc orbexElementProcs[ClientArrayKinds];
    int32_t orbexArrayStrides[ClientArrayKinds];
    OrbexFetcherSet orbexArrayFetchers[ClientArrayKinds];

    // Decomposition: the vertex slots, the slot that starts the next triangle and the one that
    // takes the next vertex, and the processors of the open primitive.
    DecompositionState decompositionStates[decompositionStateCount];
    DecompositionState* decompositionAnchor;
    DecompositionState* decompositionSlot;
    DecompositionProc decompositionProc;
    DecompositionProc decompositionProcAlt;
    uint8_t edgeFlagResendPending;  // the processors send an edge flag before every vertex
    uint8_t textureBiasS;
    uint8_t textureBiasT;
    uint8_t decompositionEdgeGiven;  // glEdgeFlag was called in the decomposed primitive
    // What the last vertex block of the decomposed primitive carried (valid once one went out),
    // so that glEnd can put the application's values back where they differ.
    uint8_t decompositionSentValid;
    float decompositionSentColor[4];
    float decompositionSentTexCoord[4];
    uint32_t decompositionSentEdgeFlag;

    // Host lighting: the caught vertex in object coordinates and its lit colour. While
    // hostLightingHold is non-zero, words that bypass the catchers are being written and the
    // balance moves nothing to the host.
    float hostVertex[4];
    float hostLitColor[4];
    uint32_t hostLightingHold;
};
