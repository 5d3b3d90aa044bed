// The coprocessor path's evaluation of the maps: one point evaluated and sent, a kept point sent
// again, and the meshes over the grids.
#pragma once

#include "gl/types.h"

struct GLContextRecord;
struct EvalMeshPoint;

// Evaluates the enabled maps at one point and sends the results as attribute and vertex
// packets; the 2D form also keeps them in the record when one is given.
void __ZIRCAOrbexEvaluate1(GLContextRecord* ctx, GLfloat u);
void __ZIRCAOrbexEvaluate2(GLContextRecord* ctx, EvalMeshPoint* record, GLfloat u, GLfloat v);
void __ZIRCAOrbexResendEvaluatedPoint(GLContextRecord* ctx, const EvalMeshPoint* record);

void __ZIRCAOrbexEvalMesh1Point(GLContextRecord* ctx, GLint ia, GLint ib);
void __ZIRCAOrbexEvalMesh1Line(GLContextRecord* ctx, GLint ia, GLint ib);
void __ZIRCAOrbexEvalMesh2Point(GLContextRecord* ctx, GLint ia, GLint ib, GLint ja, GLint jb);
void __ZIRCAOrbexEvalMesh2Line(GLContextRecord* ctx, GLint ia, GLint ib, GLint ja, GLint jb);
void __ZIRCAOrbexEvalMesh2Fill(GLContextRecord* ctx, GLint ia, GLint ib, GLint ja, GLint jb);
