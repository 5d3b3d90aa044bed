// Display-list state of a context.
#pragma once

struct GLContextRecord;

// Clears the list base, name space, compile and write pointers, and fills the feedback entries.
void __glInitListState(GLContextRecord* ctx);
