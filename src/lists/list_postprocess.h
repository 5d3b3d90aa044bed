// The first and the last records of a coprocessor list, and the post-processing of large ones.
#pragma once

struct GLContextRecord;

// At glNewList: the head record of a coprocessor list.
void __ZIRCAOrbexWriteListHead(GLContextRecord* ctx);
// At glEndList: closes the packet words of a coprocessor list and post-processes it.
void __ZIRCAOrbexFinishList(GLContextRecord* ctx);
