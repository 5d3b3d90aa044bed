// The line pipeline: flush procedures of the line modes.
#pragma once

#include <cstdint>

struct GLContextRecord;

void __glFlushLines(GLContextRecord* ctx, int32_t full);
void __glFlushLineStrip(GLContextRecord* ctx, int32_t full);
void __glFlushLineLoop(GLContextRecord* ctx, int32_t full);

struct VertexRecord;
// The standard path's line procedure: clips the segment and draws what is left.
void __glClipLine(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
// The line stages of the host path and of the set-up engine path.
void __glPickLineStagesHost(GLContextRecord* ctx);
void __glPickLineStagesVindo(GLContextRecord* ctx);
// Validation with the line word in place of the mode word.
void __glValidateLineState(GLContextRecord* ctx);
// Line-mode render procedures of triangle strips and quad strips, one- and two-sided.
void __glRenderStripPolygonMode(GLContextRecord* ctx);
void __glRenderStripPolygonModeTwoSided(GLContextRecord* ctx);
void __glRenderQuadStripPolygonMode(GLContextRecord* ctx);
void __glRenderQuadStripPolygonModeTwoSided(GLContextRecord* ctx);
