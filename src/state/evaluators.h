// Evaluators: the one- and two-dimensional Bezier maps, their evaluation with Bernstein bases,
// the grids and the meshes drawn over them. Display lists record maps through the same checked
// set-up and point copies; the coprocessor path evaluates through the same map evaluators.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct EvalMap1Record;
struct EvalMap2Record;
struct EvalBasisCache;
struct EvalMeshPoint;

void __glInitEvaluatorState(GLContextRecord* ctx);
void __glFreeEvaluatorState(GLContextRecord* ctx);

// Components of a map target: 4, 3, 2 or 1; -1 for a name that is no map.
int32_t __glEvalComponentCount(GLenum target);
int32_t __glMap1PointCount(int32_t components, int32_t order);
int32_t __glMap2PointCount(int32_t components, int32_t uOrder, int32_t vOrder);

// Check the target, order and domain (recording the error), then give the map its new domain and
// order and storage for its control points, which the caller fills. Null after an error; when
// the new storage cannot be had, GL_OUT_OF_MEMORY is recorded and the map keeps its old points.
float* __glSetupMap1(GLContextRecord* ctx, GLenum target, GLint order, GLfloat uStart,
                     GLfloat uEnd);
float* __glSetupMap2(GLContextRecord* ctx, GLenum target, GLint uOrder, GLint vOrder,
                     GLfloat uStart, GLfloat uEnd, GLfloat vStart, GLfloat vEnd);

// Pack strided client points (stride in values between points) into dst; doubles become floats.
void __glCopyMap1Points(int32_t components, int32_t order, int32_t stride, const GLfloat* points,
                        float* dst);
void __glCopyMap1PointsDouble(int32_t components, int32_t order, int32_t stride,
                              const GLdouble* points, float* dst);
void __glCopyMap2Points(int32_t components, int32_t uOrder, int32_t vOrder, int32_t uStride,
                        int32_t vStride, const GLfloat* points, float* dst);
void __glCopyMap2PointsDouble(int32_t components, int32_t uOrder, int32_t vOrder, int32_t uStride,
                              int32_t vStride, const GLdouble* points, float* dst);

// The Bernstein basis of an order at t, and with the directions of its derivatives.
void __glBernsteinBasis(int32_t order, float t, float* values);
void __glBernsteinBasisDerivatives(int32_t order, float t, float* values, float* derivatives);

// Evaluate one map into its components (the output is left alone over an empty domain).
void __glEvalMap1(const EvalMap1Record* map, float* out, float u, EvalBasisCache* uBasis);
void __glEvalMap2(const EvalMap2Record* map, float* out, float u, float v, EvalBasisCache* uBasis,
                  EvalBasisCache* vBasis);
void __glEvalMap2Derivatives(const EvalMap2Record* map, float* out, float* du, float* dv, float u,
                             float v, EvalBasisCache* uBasis, EvalBasisCache* vBasis);
// The derivatives of a homogeneous point made those of the projected point (x, y, z only).
void __glHomogeneousDerivatives(const float* point, float* du, float* dv);
// The normalised cross product du x dv.
void __glEvalNormal(const float* du, const float* dv, float* normal);

// One evaluation: the enabled maps set the current values and the vertex maps issue a vertex.
// A mesh point record, when given, receives every value produced.
void __glEvalCoord1(GLContextRecord* ctx, float u);
void __glEvalCoord2(GLContextRecord* ctx, EvalMeshPoint* record, float u, float v);

// The host path's evaluation slots: as above, with the current colour, normal and unit-0
// texture coordinates put back afterwards.
void __glEvalCoord1Proc(GLContextRecord* ctx, GLfloat u);
void __glEvalCoord2Proc(GLContextRecord* ctx, GLfloat u, GLfloat v);
