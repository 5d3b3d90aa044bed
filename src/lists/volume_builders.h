// The builders of a very large coprocessor list's bounding-volume tree, run at glEndList. Each
// copies the list's packet words into fresh segments, cut into leaves of a few dozen vertices of
// whole primitives, each leaf with its own box, and groups the leaves into levels. The triangle
// builder re-forms the triangles into strips and fans and merges each vertex's packets into one.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Line strips of three-component vertices; the tree replaces the list's normal part. 1 when it
// was installed.
uint32_t __ZIRCAOrbexBuildLineVolumes(GLContextRecord* ctx, uint32_t in, uint32_t out);
// Separate triangles and strips whose vertices carry in words (normal and vertex; with a
// texture coordinate or a three-float colour besides) and go out as one packet of out words;
// the tree's record follows the list's end. 1 when it was installed.
uint32_t __ZIRCAOrbexBuildTriangleVolumes(GLContextRecord* ctx, uint32_t in, uint32_t out);
