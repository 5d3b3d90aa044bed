// The SSE transforms and their aligned scratch blocks.
#pragma once

#include <cstdint>

struct GLContextRecord;

// The aligned scratch blocks of a context; FALSE when memory runs out.
bool __glAllocAlignedBlocks(GLContextRecord* ctx);
void __glFreeAlignedBlocks(GLContextRecord* ctx);
// The process-wide aligned constants, built once at start-up: one value in four lanes each, null
// without SSE.
void __glInitSSEConstants();
extern const float* sseOne;          // 1.0
extern const float* sseHalf;         // 0.5
extern const float* sse8192;         // 8192.0
extern const float* sseAbsMask;      // 0x7FFFFFFF
extern const float* sseZTestMask;    // 0x7FFFFFFC: the magnitude with its two lowest bits clear
extern const float* sseCodeBits[6];  // the clip-code bits 1, 2, 4, 8, 16, 32

// The SSE forms of four batch transforms, four records at a time.
struct MatrixRecord;
uint32_t __glTransformBatchGeneral_SSE(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchGeneralNoClip_SSE(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchAffine_SSE(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchPerspective_SSE(GLContextRecord* ctx, MatrixRecord* record);
