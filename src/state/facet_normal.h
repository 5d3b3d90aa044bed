// Facet normals: one normal per polygon, given between glBegin and glEnd.
#pragma once

#include "gl/types.h"
#include "platform/abi.h"

void STDCALL glFacetNormal3b(GLbyte nx, GLbyte ny, GLbyte nz);
void STDCALL glFacetNormal3s(GLshort nx, GLshort ny, GLshort nz);
void STDCALL glFacetNormal3i(GLint nx, GLint ny, GLint nz);
void STDCALL glFacetNormal3f(GLfloat nx, GLfloat ny, GLfloat nz);
void STDCALL glFacetNormal3d(GLdouble nx, GLdouble ny, GLdouble nz);
void STDCALL glFacetNormal3bv(const GLbyte* v);
void STDCALL glFacetNormal3sv(const GLshort* v);
void STDCALL glFacetNormal3iv(const GLint* v);
void STDCALL glFacetNormal3fv(const GLfloat* v);
void STDCALL glFacetNormal3dv(const GLdouble* v);

#include <cstdint>

struct GLContextRecord;
struct VertexRecord;

// The list handlers of the five record types: set the facet normal, return the argument bytes.
uint32_t ListExecFacetNormal3b(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecFacetNormal3s(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecFacetNormal3i(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecFacetNormal3f(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecFacetNormal3d(GLContextRecord* ctx, uint8_t* args);
// The standard path's triangle while the facing comes from the facet normal.
void __glDrawTriangle_FacetNormal(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                  VertexRecord* c);
// The facing stage of the batch pipeline in the same mode.
void __glFacetNormalFacing(GLContextRecord* ctx);
// The test both use, for one provoking vertex; affine when every vertex has w = 1.
bool __glFacetNormalFacesFront(GLContextRecord* ctx, VertexRecord* provoking, bool affine);
