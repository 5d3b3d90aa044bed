// Fragment, buffer, polygon, point and line state.
#pragma once

struct GLContextRecord;

// The derived words of the line width, as glLineWidth leaves them.
void __glDeriveLineWidthState(GLContextRecord* ctx);
// A point size clamped to the range of the point-smooth hint and quantised to its step.
float __glClampPointSize(GLContextRecord* ctx, float size);
