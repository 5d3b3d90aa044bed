// Running display lists: the execution loop over a list's op records and the three tables of op
// handlers it chooses from.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;

// A handler takes the context and the record's first argument word and returns the bytes of its
// arguments, so that the next record follows them.
using ListExecProc = uint32_t (*)(GLContextRecord* ctx, uint8_t* args);

inline constexpr uint32_t listOpCount = 260;
// A handler's answer that ends the walk of the list.
inline constexpr uint32_t listEndOfRecords = 0x3FFFFFFF;
// Lists running inside one another, the outermost included.
inline constexpr int32_t listNestingLimit = 64;

struct ListExecTable {
    ListExecProc handlers[listOpCount];
};

// With the geometry coprocessor; without it on the batch path; and for feedback, selection and
// the standard path.
extern ListExecTable listExecOrbexTable;
extern ListExecTable listExecRenderTable;
extern ListExecTable listExecFeedbackTable;

void __glExecuteList(GLContextRecord* ctx, uint32_t name);
void __glExecuteLists(GLContextRecord* ctx, GLint n, GLenum type, const void* lists);
// Bytes of the name array of glCallLists, or the negated GL error.
int32_t __glCallListsArgBytes(GLint n, GLenum type);

uint32_t ListExecCallList(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecCallLists(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecCallList_Feedback(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecCallLists_Feedback(GLContextRecord* ctx, uint8_t* args);
