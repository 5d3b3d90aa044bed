// Matrix stacks, viewport, depth range, scissor box and user clip planes: the cores behind the
// matrix entry points, which the display-list handlers and the coprocessor entry points call too.
// Every matrix change re-analyses the changed matrix, keeps the modelview top's composite of
// projection and modelview current through serial numbers, and rebuilds the window-space
// composite that the batch transforms run through.
#pragma once

#include <cstdint>
#include <cstring>

#include "gl/types.h"

struct GLContextRecord;
struct MatrixEntry;

// FALSE when memory runs out (GL_OUT_OF_MEMORY is recorded).
bool __glAllocMatrixStacks(GLContextRecord* ctx);
void __glFreeMatrixStacks(GLContextRecord* ctx);

// Client doubles, which may be unaligned, each rounded to float: a matrix or a plane equation.
void __glReadDoubles(float* dst, const GLdouble* src, int count);

// A client's matrix argument as the 16 floats in GL order that the cores take: the float form
// copied as it stands (it may be unaligned), the double form rounded.
struct ClientMatrix {
    float values[16];
    explicit ClientMatrix(const GLfloat* m) { std::memcpy(values, m, sizeof values); }
    explicit ClientMatrix(const GLdouble* m) { __glReadDoubles(values, m, 16); }
};

// m is 16 floats in GL order.
void __glLoadCurrentMatrix(GLContextRecord* ctx, const float* m);
// top = top x m.
void __glMultCurrentMatrix(GLContextRecord* ctx, const float* m);
void __glTranslateCurrentMatrix(GLContextRecord* ctx, float x, float y, float z);
void __glScaleCurrentMatrix(GLContextRecord* ctx, float x, float y, float z);
// r is a rotation matrix; its upper 3x3 is used.
void __glRotateCurrentMatrix(GLContextRecord* ctx, const float* r);
void __glLoadIdentityCurrentMatrix(GLContextRecord* ctx);
// The new top entry, or null with GL_STACK_OVERFLOW recorded when the stack is full.
MatrixEntry* __glPushCurrentMatrix(GLContextRecord* ctx);
// GL_STACK_UNDERFLOW is recorded when the top is the first slot.
void __glPopCurrentMatrix(GLContextRecord* ctx);

void __glApplyRotation(GLContextRecord* ctx, float angle, float x, float y, float z);
void __glApplyScale(GLContextRecord* ctx, float x, float y, float z);
void __glApplyTranslation(GLContextRecord* ctx, float x, float y, float z);

// The effect of glViewport once its arguments passed (width and height not negative).
void __glSetViewport(GLContextRecord* ctx, int32_t x, int32_t y, int32_t width, int32_t height);
// The clamping and z terms of glDepthRange, without the flush.
void __glSetDepthRange(GLContextRecord* ctx, double zNear, double zFar);
// 1 when the 16 floats equal the current mode's top element by element, else 0.
int32_t __glIsCurrentMatrixEqual(GLContextRecord* ctx, const float* m);

// The matrices of glFrustum and glOrtho; false when the arguments are refused (nothing is built).
bool __glBuildFrustum(float* m, double left, double right, double bottom, double top, double zNear,
                      double zFar);
bool __glBuildOrtho(float* m, double left, double right, double bottom, double top, double zNear,
                    double zFar);
// The checked store of a user clip plane in eye coordinates; false after an error was recorded.
bool __glStoreClipPlane(GLContextRecord* ctx, GLenum plane, const GLdouble* equation);

// The effective scissor rectangle from the stored one and the window.
void __glComputeScissorBox(GLContextRecord* ctx);
// The window-space composite from the modelview top's composite and the viewport scales.
void __glComputeViewportTransform(GLContextRecord* ctx);
// The viewport mapping again from the stored viewport and depth range (after a pop or a copy).
void __glUpdateViewportTransform(GLContextRecord* ctx);
// Renumbers the serials when the counter wraps.
void __glResetMatrixSerials(GLContextRecord* ctx);
