// The first and the last records of a coprocessor list, and the post-processing of large ones.
#pragma once

#include <cstdint>

struct GLContextRecord;

// At glNewList: the head record of a coprocessor list.
void __ZIRCAOrbexWriteListHead(GLContextRecord* ctx);
// At glEndList: closes the packet words of a coprocessor list and post-processes it.
void __ZIRCAOrbexFinishList(GLContextRecord* ctx);
// Appends the end record of a list's normal part (or of an appended part).
void __ZIRCAOrbexWriteEndOfList(GLContextRecord* ctx);
// Gives a very large list its bounding-volume tree or thinned copy, behind its end record.
void __ZIRCAOrbexPostProcessList(GLContextRecord* ctx);

// The handlers of the end record (op 252) and the head record (op 253), in every op table.
uint32_t ListExecEndOfList(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecAlternateHead(GLContextRecord* ctx, uint8_t* args);
