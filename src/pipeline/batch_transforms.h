// The batch transforms: the new records of a vertex batch into window coordinates and clip codes
// in one pass through the composite record, one form per matrix kind, and the normal transforms
// through the modelview's inverse transpose. The matrix analysis installs them in the records.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct MatrixRecord;
struct VertexRecord;

uint32_t __glTransformBatchGeneral(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchGeneralNoClip(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchAffine(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchAffineNoClip(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchAffineXY(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchAffineXYNoClip(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchScaleTranslate(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchScaleTranslateNoClip(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchIdentity(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchPerspective(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchPerspectiveNoClip(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatch4DGeneral(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatch4DAffine(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatch4DAffineXY(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatch4DScaleTranslate(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatch4DIdentity(GLContextRecord* ctx, MatrixRecord* record);

// 3DNow! forms of three of them.
uint32_t __glTransformBatchGeneral_3DNow(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchGeneralNoClip_3DNow(GLContextRecord* ctx, MatrixRecord* record);
uint32_t __glTransformBatchPerspective_3DNow(GLContextRecord* ctx, MatrixRecord* record);

// The transform stage's branch for batches with 4-coordinate vertices: the composite's 4D form,
// with the codes of the records carried over from the last batch folded in.
uint32_t __glTransformBatch4D(GLContextRecord* ctx);
// The result word of the new records with the codes of the carried-over records folded in: the
// OR of all codes, and the new records' AND with the carried codes.
uint32_t __glFoldCarriedClipCodes(GLContextRecord* ctx, uint32_t result);

void __glTransformNormals(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __glTransformNormals3x3(GLContextRecord* ctx, VertexRecord* first, int32_t count);
// The eye normal of one record outside the batch path.
void __glComputeEyeNormal(GLContextRecord* ctx, VertexRecord* record);
