// Context fields of the geometry coprocessor path.
#pragma once

#include <cstdint>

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
    // A unit step of the model moves window x by at most 0.4 pixel (packed list vertices).
    uint8_t unitScreenSpanSmall;

    // Selection and feedback on the coprocessor: the kernel has the coprocessor write its words
    // into the application's buffer at these positions, taking at most the words left.
    uint32_t* selectWritePointer;
    uint32_t selectWordsLeft;
    uint8_t selectOverflow;  // the application's selection buffer is full
    uint32_t* feedbackWritePointer;
    uint32_t feedbackWordsLeft;
    uint8_t feedbackOverflow;  // the application's feedback buffer is full
};
