// The SSE transforms and their aligned scratch blocks.
#pragma once

#include <cstdint>

struct GLContextRecord;

// The aligned scratch blocks of a context; FALSE when memory runs out.
bool __glAllocAlignedBlocks(GLContextRecord* ctx);
void __glFreeAlignedBlocks(GLContextRecord* ctx);
// The process-wide aligned constants, built once at start-up.
void __glInitSSEConstants();

// The SSE forms of four batch transforms, four records at a time.
struct MatrixRecord;
uint32_t __glTransformBatchGeneral_SSE(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchGeneralNoClip_SSE(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchAffine_SSE(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchPerspective_SSE(GLContextRecord* ctx, MatrixRecord* record);
