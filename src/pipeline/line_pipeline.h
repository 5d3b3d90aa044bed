// The line pipeline: flush procedures of the line modes.
#pragma once

#include <cstdint>

struct GLContextRecord;

void __glFlushLines(GLContextRecord* ctx, int32_t full);
void __glFlushLineStrip(GLContextRecord* ctx, int32_t full);
void __glFlushLineLoop(GLContextRecord* ctx, int32_t full);
