// Lights, materials and the derived lighting tables.
#pragma once

#include <cstdint>

struct GLContextRecord;

void __glFreeLightingState(GLContextRecord* ctx);
void __glInitLightingState(GLContextRecord* ctx);

// Rebuilds the enabled-light list and the derived lighting values after an enable change.
void __glUpdateLightingState(GLContextRecord* ctx);
// Applies the current colour to the tracked material parameters.
void __glColorProcColorMaterial(GLContextRecord* ctx);
// Prepares the enabled lights in object space for the modelview top.
void __glSetupModelSpaceLighting(GLContextRecord* ctx);
// The light model's two-sided value, whether lighting is on or not.
bool __glLightModelTwoSided(const GLContextRecord* ctx);

struct VertexRecord;

// The colour-procedure and vertex-lighting pickers.
void __glPickColorProc(GLContextRecord* ctx);
void __glPickVertexLightProc(GLContextRecord* ctx);

// What the choice of the batch lighting procedure looks at.
struct LightingChoice {
    uint32_t enabledLightCount;
    uint32_t lightKindMask;   // OR of the enabled lights' kind bits
    bool onlySingleInfinite;  // the one enabled light is the single infinite light
    bool localViewer;
};
LightingChoice __glLightingChoice(const GLContextRecord* ctx);
// Lit colours are no longer all grey.
void __glClearGreyLighting(GLContextRecord* ctx);

// The batch lighting procedures: count records from first.
void __glLightBatchGeneral(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchOneInfinite(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchOneLocalViewer(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchOneLocal(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchOneInfiniteTwoSided(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchInfinite(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchLocal(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchLocal_SSE(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glLightBatchLocalSpot(GLContextRecord* ctx, VertexRecord* first, int32_t count);
