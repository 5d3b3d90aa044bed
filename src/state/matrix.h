// Matrix stacks, viewport and depth range, and the choice of transform procedures.
#pragma once

struct GLContextRecord;
struct MatrixRecord;

void __glInitTransformState(GLContextRecord* ctx);
void __glAnalyzeMatrix(GLContextRecord* ctx, MatrixRecord* record);
