// The coprocessor path's rectangles and texture-coordinate generation writers.
#pragma once

#include <cstdint>

struct GLContextRecord;

// One rectangle as a polygon of its four corners (x, y), in the order given.
void __ZIRCAOrbexDrawRectangle(GLContextRecord* ctx, const float (&corners)[4][2]);
// The plane of coordinate s, t, r or q (0 to 3), and its generation mode code in the transform
// control word (1 object linear, 2 eye linear, 3 sphere map).
void __ZIRCAOrbexWriteTexGenPlane(GLContextRecord* ctx, int coord, const float* plane);
void __ZIRCAOrbexWriteTexGenMode(GLContextRecord* ctx, int coord, uint32_t code);
