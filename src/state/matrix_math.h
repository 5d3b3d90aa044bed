// Matrix and vector maths: 4x4 products, the in-place translate, scale and rotate steps, transpose,
// determinant, the inverses and the rule among them, and the table-driven reciprocal square root
// behind every normalisation of the host path. Matrices are 16 floats in GL order (element 4c + r
// is row r, column c); sums and products are formed in double and rounded to float when stored.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct MatrixRecord;

// 512 bytes, written once at process attach and read without locks afterwards. Entry i covers
// the float whose bits are (i | 0x7E00) << 15 and holds mantissa bits 15..22 of its 1/sqrt.
extern uint8_t RsqrtTable[512];

void __glCopyMatrix(const float* src, float* dst);
void __glMakeIdentity(float* m);
// dst = b x a (vertices go through a first); dst must differ from a and b.
void __glMultMatrix(const float* a, const float* b, float* dst);
// dst = b x a; b is read whole first, so dst may be b (never a).
void __glMultMatrixInPlace(const float* a, const float* b, float* dst);
// dst = src x T, src x S, src x R; each may work in place and reads src's isAffine. The rotation
// uses r's upper-left 3x3 and leaves element 15 of dst alone.
void __glTranslateMatrix(const MatrixRecord* src, MatrixRecord* dst, float x, float y, float z);
void __glScaleMatrix(const MatrixRecord* src, MatrixRecord* dst, float x, float y, float z);
void __glRotateMatrix(const float* r, const MatrixRecord* src, MatrixRecord* dst);
// A rotation by angle degrees about the axis (x, y, z), which is normalised first; a zero axis
// leaves the cosine on the diagonal.
void __glMakeRotationMatrix(GLContextRecord* ctx, float* dst, float angle, float x, float y,
                            float z);
// The identity with x, y, z on the diagonal, or in the translation column.
void __glMakeScaleMatrix(float* dst, float x, float y, float z);
void __glMakeTranslationMatrix(float* dst, float x, float y, float z);
void __glTransposeMatrix(const float* src, float* dst);
double __glDeterminant(const float* m);
// The adjugate: dividing each element by the determinant gives the inverse.
void __glInvertMatrixGeneral(const float* src, float* dst);
// Affine with an upper 3x3 of a rotation times a uniform scale.
void __glInvertMatrixUniformAffine(const float* src, float* dst);
// Any affine matrix; the identity when it is singular.
void __glInvertMatrixAffine(const float* src, float* dst);
// Chooses among the three by the shape of src.
void __glInvertMatrix(const float* src, float* dst);

void __glBuildRsqrtTable();
// Table estimate and one Newton step; x must be positive and finite.
float __glFastRsqrt(float x);

// out = in / |in|, three components. A zero vector gives zero, a unit one comes back unchanged.
void __glNormalize(const float* in, float* out);
// As __glNormalize; returns the factor applied (0 for the zero vector, 1 for a unit one).
float __glNormalizeReturnScale(const float* in, float* out);
// Makes the caller's vector non-negative in place first (the slot type it shares with
// __glNormalize keeps the pointer const; callers always pass their own mutable vector).
void __glNormalizeAbs(const float* in, float* out);
// out = in normalised; half = normalised (out + (0, 0, 1)), toward an infinite viewer.
void __glNormalizeWithHalfVector(const float* in, float* out, float* half);
