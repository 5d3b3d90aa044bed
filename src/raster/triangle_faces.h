// What the triangle procedures of the standard path and the clipper do for one triangle before a
// renderer sees it: the sort by window y with its set-up values, the facing and the face cull.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct VertexRecord;
struct TriangleSetup;

// Three records sorted by their fixed window y, top first (signed comparisons); `odd` when the
// sort turned the order of the three.
struct SortedTriangle {
    VertexRecord* v[3];
    bool odd;
};
SortedTriangle __glSortTriangle(VertexRecord* a, VertexRecord* b, VertexRecord* c);

// The set-up values of a sorted triangle: edge differences, doubled area, scanlines and
// orientation. The reuse flag and the levels of detail are left to the caller.
void __glFillTriangleSetup(TriangleSetup* setup, const VertexRecord* top,
                           const VertexRecord* middle, const VertexRecord* bottom);

// 1 for a front face: the orientation under the front-face mode, turned once more by an odd sort.
uint8_t __glTriangleFacing(const GLContextRecord* ctx, uint8_t orientation, bool odd);
// The face-cull decision for a facing.
bool __glFaceCulled(const GLContextRecord* ctx, uint8_t facing);
