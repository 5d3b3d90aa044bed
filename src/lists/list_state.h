// Display-list state of a context.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Clears the list base, name space, compile and write pointers, and fills the feedback entries.
void __glInitListState(GLContextRecord* ctx);
// The largest vertex count recorded in any coprocessor display list.
uint32_t __glMaxListVertexCount(const GLContextRecord* ctx);
