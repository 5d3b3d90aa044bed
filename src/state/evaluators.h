// Evaluators.
#pragma once

#include "gl/types.h"

struct GLContextRecord;

void __glFreeEvaluatorState(GLContextRecord* ctx);
void __glInitEvaluatorState(GLContextRecord* ctx);
void __glEvalCoord1Proc(GLContextRecord* ctx, GLfloat u);
void __glEvalCoord2Proc(GLContextRecord* ctx, GLfloat u, GLfloat v);
