// Attribute stacks, and the copy of attribute groups between contexts.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Copies the groups of the mask from one context to another and re-derives the destination;
// FALSE when the copy is refused.
bool __glCopyContextState(GLContextRecord* source, GLContextRecord* destination, uint32_t mask);

void __glFreeAttribStack(GLContextRecord* ctx);
void __glFreeClientAttribStack(GLContextRecord* ctx);

// Both attribute stack pointers back to the bottoms of their stacks.
void __glResetAttribStackPointers(GLContextRecord* ctx);

// Packs the 32 stipple rows for the chip and writes the stipple registers.
void __glPackPolygonStipple(GLContextRecord* ctx);

// Entries pushed on the attribute stack.
int32_t __glAttribStackDepth(const GLContextRecord* ctx);
