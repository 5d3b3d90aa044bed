// The polygon offset of one triangle.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct VertexRecord;

// From the window coordinates, the offset factor and the units: 0 when the triangle has no area,
// else 1 with the offset that the caller adds to the window z values.
int32_t __glPolygonOffsetSlope(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                               VertexRecord* c, float* offset);
