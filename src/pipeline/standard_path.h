// The standard per-vertex path.
#pragma once

#include "gl/types.h"

// The sample-vertex-array switch of the current context: 1 forces the per-element road of the
// vertex-array draw calls, any other value clears it.
void __glSetSampleVertexArrays(GLint flag);
