// What the triangle procedures of the standard path and the clipper do for one triangle before a
// renderer sees it: the sort by window y with its set-up values, the facing and the face cull.
#pragma once

#include <cstdint>

#include "context/vertex_record.h"

struct GLContextRecord;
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

// Scope guards shared by the triangle procedures: while one is alive the corners it holds are
// changed for the draw, and its end puts them back.

// The colour pointers a procedure re-aims point at their own front colours again when it ends.
class ColourPointers {
public:
    void add(VertexRecord* v) { v_[n_++] = v; }
    ~ColourPointers()
    {
        for (int i = 0; i < n_; ++i)
            v_[i]->color = v_[i]->frontColor;
    }

private:
    VertexRecord* v_[4];
    int n_ = 0;
};

// The window z of the three corners while an offset is added. The saved values are written back,
// since adding and subtracting the offset again would not give the float that was there, and
// shared vertices keep their exact depth for the next triangle.
class DepthOffset {
public:
    DepthOffset(VertexRecord* a, VertexRecord* b, VertexRecord* c) : v_{a, b, c} {}
    void add(float offset)
    {
        for (int k = 0; k < 3; ++k) {
            z_[k] = v_[k]->window[2];
            v_[k]->window[2] = z_[k] + offset;
        }
        added_ = true;
    }
    ~DepthOffset()
    {
        if (!added_)
            return;
        for (int k = 0; k < 3; ++k)
            v_[k]->window[2] = z_[k];
    }

private:
    VertexRecord* v_[3];
    float z_[3] = {};
    bool added_ = false;
};
