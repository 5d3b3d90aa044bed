// The polygon and line clipper of the host path.
#pragma once

#include "gl/types.h"

struct GLContextRecord;
struct VertexRecord;

// The standard path's polygon procedure for count consecutive records of its ring.
void __glClipPolygonStd(GLContextRecord* ctx, VertexRecord* first, GLint count);
