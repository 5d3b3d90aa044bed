// Context fields of the matrix stacks, the viewport, the depth range, the scissor box and the user
// clip planes, with the matrix records that carry the transform procedures chosen for each matrix.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct VertexRecord;
struct MatrixRecord;

// One point through a matrix record: dst gets x, y, z, w; src holds 2, 3 or 4 coordinates.
using PointTransformProc = void (*)(float* dst, const float* src, const MatrixRecord* record);
// The new records of the vertex batch through the composite record; the result is
// (AND of the clip codes << 16) | (OR of the clip codes).
using BatchTransformProc = uint32_t (*)(GLContextRecord* ctx, MatrixRecord* record);
// count normals from first into eye space, through the modelview's inverse transpose.
using NormalTransformProc = void (*)(GLContextRecord* ctx, VertexRecord* first, int32_t count);

// One matrix with the procedures chosen for its shape.
struct MatrixRecord {
    float matrix[16];     // element 4c + r is row r, column c
    float* sseMatrix;     // composite only: 18 splatted vectors, or null
    float* sseClipBlock;  // composite only: scratch of the clipping SSE forms
    BatchTransformProc batchTransformClip;
    BatchTransformProc batchTransformNoClip;
    PointTransformProc pointTransform3;
    NormalTransformProc normalTransform;
    float zOffset;  // composite only: (near + far) * D / 2
    float zScale;   // composite only: (far - near) * D / 2, two low bits clear
    PointTransformProc pointTransform2;
    PointTransformProc pointTransform4;
    BatchTransformProc batchTransform4D;
    uint16_t isAffine;  // the procedures assume a bottom row of 0 0 0 1
};

// What a modelview entry knows about its inverse transpose.
namespace InverseState {
inline constexpr uint32_t Stale = 0;
inline constexpr uint32_t Valid = 1;
inline constexpr uint32_t StaleIdentity = 2;  // stale, but the matrix is the identity
}  // namespace InverseState

// One slot of a matrix stack. A push copies it whole, so everything here travels with its matrix.
struct MatrixEntry {
    MatrixRecord matrix;
    MatrixRecord inverseTranspose;  // modelview only, built when first needed
    MatrixRecord composite;         // modelview only: projection x modelview
    // Projection entries: the serial of their matrix. Modelview entries: the serial of the
    // projection their composite was built from.
    uint32_t matrixSerial;
    uint32_t inverseState;       // InverseState
    uint8_t modelSpaceLighting;  // modelview only: lighting may run in object space
};

inline constexpr int32_t modelviewStackDepth = 32;
inline constexpr int32_t projectionStackDepth = 10;
inline constexpr int32_t textureStackDepth = 10;
inline constexpr int32_t matrixTextureUnits = 2;  // both units' stacks exist in every context

struct TextureMatrixStack {
    MatrixEntry* stack;
    MatrixEntry* current;
};

struct ViewportTransform {
    float xScale, xOffset;
    float yScale, yOffset;
    float zScale, zOffset;
};

struct ScissorBox {
    int32_t x0, y0, x1, y1;
};

struct MatrixStateFields {
    MatrixEntry* modelviewStack;
    MatrixEntry* currentModelview;
    MatrixEntry* projectionStack;
    MatrixEntry* currentProjection;
    TextureMatrixStack textureMatrixStacks[matrixTextureUnits];
    TextureMatrixStack* activeTextureMatrix;  // the active texture unit's pair
    uint32_t matrixMode;                      // GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE
    uint32_t nextMatrixSerial;                // the serial last handed out

    float viewport[4];  // x, y, width, height
    ViewportTransform viewportTransform;
    double depthRange[2];   // near, far
    ScissorBox scissorBox;  // the effective scissor rectangle
    uint8_t texCoordsProcessed[matrixTextureUnits];

    float clipPlanes[6][4];  // eye space
    float viewVolumePlanes[6][4];

    // The window-space composite that the batch transforms run through. The record lives in the
    // context so that it exists from creation on; compositeMatrix points at it.
    MatrixRecord compositeRecord;
    MatrixRecord* compositeMatrix;
    float* sseViewport;  // x scale, y scale, x offset, y offset, splatted
};
