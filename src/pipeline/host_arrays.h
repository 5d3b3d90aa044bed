// Host-path vertex arrays beyond the GL 1.1 entry points.
#pragma once

#include "gl/types.h"
#include "platform/abi.h"

void STDCALL glFacetNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer);

struct GLContextRecord;

// Client-array defaults at the first make-current.
void __glInitClientArrays(GLContextRecord* ctx);
// At glNewList: the batch's store procedures are to be installed anew.
void __glSaveBatchFlag(GLContextRecord* ctx);

// After the array records and flags were restored: the effective strides, element procedures and
// fetchers again (an array never given a pointer gets none), and no interleaved fetch is valid.
void __glRederiveClientArrays(GLContextRecord* ctx);
