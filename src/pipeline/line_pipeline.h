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
