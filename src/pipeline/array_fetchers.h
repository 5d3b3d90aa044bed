// The array element fetchers: each turns a run of elements of one client array (or of the vertex
// array with one other, or of an interleaved array) into the matching fields of consecutive
// vertex records, converting every component as the immediate calls do. A pointer call installs
// the member of its array's size and type; the draw calls run it once per batch.
#pragma once

#include <array>
#include <cstdint>

#include "context/pipeline.h"
#include "gl/enums.h"

// The member for an array of the kind, size and type, or null for a combination that the pointer
// calls refuse. The edge-flag member takes neither size nor type.
ArrayFetchProc __glPickArrayFetcher(ClientArrayKind kind, int32_t size, uint32_t type);

// The combined members, all over 3 x GL_FLOAT vertices.
void __glFetchNormalVertex_3F(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                              const void* start, int32_t vertexStride, const void* vertexStart,
                              int32_t n, uint32_t indexType, const void* indices);
void __glFetchColorVertex_3F(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                             const void* start, int32_t vertexStride, const void* vertexStart,
                             int32_t n, uint32_t indexType, const void* indices);
void __glFetchVertexCurrentNormal_3F(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                                     const void* start, int32_t n, uint32_t indexType,
                                     const void* indices, int32_t unit);
void __glFetchVertexCurrentColor_3F(GLContextRecord* ctx, VertexRecord* first, int32_t stride,
                                    const void* start, int32_t n, uint32_t indexType,
                                    const void* indices, int32_t unit);

// Where each part of an interleaved element lies, in bytes from the element's start; all float
// parts are GL_FLOAT. The same rows drive glInterleavedArrays and its fetchers.
struct InterleavedLayout {
    uint32_t format;
    int32_t elementSize;
    int32_t texSize;     // 0 (none), 2 or 4 coordinates at offset 0
    int32_t colorSize;   // 0 (none), 3 or 4 components
    uint32_t colorType;  // GL_UNSIGNED_BYTE or GL_FLOAT
    int32_t colorOffset;
    int32_t normalOffset;  // -1: none
    int32_t vertexSize;
    int32_t vertexOffset;
};

// The formats GL_V2F .. GL_T4F_C4F_N3F_V4F, in enum order.
inline constexpr int32_t interleavedFormatCount = 14;

inline constexpr InterleavedLayout interleavedLayouts[interleavedFormatCount] = {
    // format, element size, texture, colour size, type and offset, normal, vertex size, offset
    {GL_V2F, 8, 0, 0, 0, 0, -1, 2, 0},
    {GL_V3F, 12, 0, 0, 0, 0, -1, 3, 0},
    {GL_C4UB_V2F, 12, 0, 4, GL_UNSIGNED_BYTE, 0, -1, 2, 4},
    {GL_C4UB_V3F, 16, 0, 4, GL_UNSIGNED_BYTE, 0, -1, 3, 4},
    {GL_C3F_V3F, 24, 0, 3, GL_FLOAT, 0, -1, 3, 12},
    {GL_N3F_V3F, 24, 0, 0, 0, 0, 0, 3, 12},
    {GL_C4F_N3F_V3F, 40, 0, 4, GL_FLOAT, 0, 16, 3, 28},
    {GL_T2F_V3F, 20, 2, 0, 0, 0, -1, 3, 8},
    {GL_T4F_V4F, 32, 4, 0, 0, 0, -1, 4, 16},
    {GL_T2F_C4UB_V3F, 24, 2, 4, GL_UNSIGNED_BYTE, 8, -1, 3, 12},
    {GL_T2F_C3F_V3F, 32, 2, 3, GL_FLOAT, 8, -1, 3, 20},
    {GL_T2F_N3F_V3F, 32, 2, 0, 0, 0, 8, 3, 20},
    {GL_T2F_C4F_N3F_V3F, 48, 2, 4, GL_FLOAT, 8, 24, 3, 36},
    {GL_T4F_C4F_N3F_V4F, 60, 4, 4, GL_FLOAT, 16, 32, 4, 44},
};

// The fetcher of an interleaved format by its row; the unit argument names the texture unit
// that takes the format's texture coordinates.
extern const std::array<ArrayFetchProc, interleavedFormatCount> interleavedFetchers;
