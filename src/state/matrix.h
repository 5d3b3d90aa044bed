// The shape of a matrix and the transform procedures chosen for it: every changed matrix is
// classified by its zero and unit elements, and its record gets point, batch and normal
// transforms that skip the terms the shape makes zero. Also the lazy modelview inverse and the
// decision whether lighting may run in object space.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct MatrixRecord;

// Matrix kinds, by the pattern of zero and unit elements.
namespace MatrixKind {
inline constexpr int32_t General = 0;
inline constexpr int32_t Affine = 1;
inline constexpr int32_t AffineXY = 2;  // x, y independent of z; z of x and y
inline constexpr int32_t ScaleTranslate = 3;
inline constexpr int32_t Identity = 4;
inline constexpr int32_t Kind6 = 6;        // y' of x only, z' = m10 z + w
inline constexpr int32_t Perspective = 8;  // scales on the diagonal, projective bottom row
inline constexpr int32_t NoTranslate = 9;  // projective without translation
}  // namespace MatrixKind

int32_t __glClassifyMatrix(GLContextRecord* ctx, const float* m);
void __glPickMatrixProcs(GLContextRecord* ctx, MatrixRecord* record, int32_t kind);
// The host path's matrixAnalysisProc: classify, then pick.
void __glAnalyzeMatrix(GLContextRecord* ctx, MatrixRecord* record);
// Brings the modelview top's inverse transpose up to date and decides object-space lighting.
void __glMatrixChanged(GLContextRecord* ctx);

// The transform state among the GL defaults of the first make-current.
void __glInitTransformState(GLContextRecord* ctx);

// Single points through a record: dst gets (x, y, z, w); a missing z is 0 and a missing w is 1.
void __glTransformPoint2General(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint3General(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint4General(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint4NoTranslate(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint2Affine(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint3Affine(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint4Affine(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint2AffineXY(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint3AffineXY(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint4AffineXY(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint2ScaleTranslate(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint3ScaleTranslate(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint4ScaleTranslate(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint2Kind6(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint3Kind6(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint4Kind6(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint2Identity(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint3Identity(float* dst, const float* src, const MatrixRecord* record);
void __glTransformPoint4Identity(float* dst, const float* src, const MatrixRecord* record);
// dst = transpose(m) x src for a 4-vector; m is 16 floats.
void __glTransformByTranspose(float* dst, const float* src, const float* m);
