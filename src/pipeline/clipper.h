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
// The pool of new vertices, at the first make-current.
void __glInitClipPool(GLContextRecord* ctx);

// Clips one assembled triangle (count 3) against the user clip planes and the view volume, given
// the OR of its vertices' clip codes, and draws what is visible through the per-triangle fill
// procedure, which ends in the single-triangle renderer. Clip coordinates that the records lack
// are computed first.
void __glClipTriangle(GLContextRecord* ctx, PrimitiveDescriptor* triangle, GLint count,
                      GLuint clipOr);
// The clipper proper: count (3 to 100) records with valid clip coordinates, given the OR of their
// clip codes. The visible polygon is drawn as a fan through the standard triangle procedure.
void __glClipPolygon(GLContextRecord* ctx, VertexRecord* const* vertices, GLint count,
                     GLuint clipOr);
