// The first and the last records of a coprocessor list, and the post-processing of large ones.
//
// Every coprocessor list begins with a head record and its normal part ends with an end record.
// At glEndList a very large list of separate triangles or triangle strips gets a bounding-volume
// tree behind its end, and a list of plain three-dimensional line strips gets a thinned copy for
// distant views and, when very large, a tree in place of its normal part. The head then tells
// the execution loop whether to jump over the normal part to the appended one.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct ListObject;
struct ListPacketReader;

// The head record's arguments: the bytes from the head to the record where execution goes on
// when the jump is taken (0: no jump), and what lies there (0 a tree, 1 a thinned copy).
struct ListOpAlternateHeadArgs {
    uint32_t offset;
    uint32_t kind;
};

// At glNewList: the head record of a coprocessor list.
void __ZIRCAOrbexWriteListHead(GLContextRecord* ctx);
// At glEndList: closes the packet words of a coprocessor list and post-processes it.
void __ZIRCAOrbexFinishList(GLContextRecord* ctx);
// Appends the end record of a list's normal part (or of an appended part).
void __ZIRCAOrbexWriteEndOfList(GLContextRecord* ctx);
// Gives a very large list its bounding-volume tree or thinned copy, behind its end record.
void __ZIRCAOrbexPostProcessList(GLContextRecord* ctx);

// Appends the thinned copy of a line-strip list's packet words; the packet words it left out
// (0: nothing thinned, or the copy was given up).
uint32_t __ZIRCAOrbexAppendThinnedCopy(GLContextRecord* ctx, uint32_t level, float tolerance);
// The number of vertex packets after the one just read (its first value word at word v of the
// reader's segment) that lie within the tolerance of the strip and may be left out.
uint32_t __ZIRCAOrbexThinLineStrip(GLContextRecord* ctx, const ListPacketReader* reader, uint32_t v,
                                   uint32_t step, float tolerance);
// 1 when the n vertices after p0, step words apart and the last being p1, lie within the
// tolerance of the line p0 p1 and between its ends.
uint32_t __ZIRCAOrbexTestSegmentTolerance(const uint32_t* p0, const uint32_t* p1, int32_t n,
                                          uint32_t step, float tolerance);
double __glPointDistance(const float* a, const float* b);

// Ops 252 and 253 in every op table.
uint32_t ListExecEndOfList(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecAlternateHead(GLContextRecord* ctx, uint8_t* args);

// Appends one op record of the given bytes (op word included) to the list being compiled, with
// the free margin behind it; false when the list cannot take it.
bool __ZIRCAOrbexAppendListRecord(GLContextRecord* ctx, const void* record, uint32_t bytes);
