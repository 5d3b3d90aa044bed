// Display-list state of a context.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Clears the list base, name space, compile and write pointers, and fills the feedback entries.
void __glInitListState(GLContextRecord* ctx);
// The largest vertex count recorded in any coprocessor display list.
uint32_t __glMaxListVertexCount(const GLContextRecord* ctx);
// The list mode, the list base and the name of the list being compiled (0 when none), as the
// queries and GL_LIST_BIT see them.
uint32_t __glListMode(const GLContextRecord* ctx);
uint32_t __glListBase(const GLContextRecord* ctx);
uint32_t __glListIndex(const GLContextRecord* ctx);
void __glSetListBase(GLContextRecord* ctx, uint32_t base);
