// The polygon and line clipper of the host path.
#pragma once

#include "gl/types.h"

struct GLContextRecord;
struct VertexRecord;
struct PrimitiveDescriptor;

// The standard path's polygon procedure for count consecutive records of its ring.
void __glClipPolygonStd(GLContextRecord* ctx, VertexRecord* first, GLint count);
// The standard path's triangle with its clip test.
void __glClipTriangleStd(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c);
// Chooses the attribute interpolators of the clipper.
void __glPickClipInterp(GLContextRecord* ctx);

// Clips one assembled triangle (count 3) against the user clip planes and the view volume, given
// the OR of its vertices' clip codes, and draws what is visible through the per-triangle fill
// procedure, which ends in the single-triangle renderer.
void __glClipTriangle(GLContextRecord* ctx, PrimitiveDescriptor* triangle, GLint count,
                      GLuint clipOr);
