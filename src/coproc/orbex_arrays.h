// Vertex arrays on the coprocessor path: what the pointer calls derive, and the compiled array
// commands with their list handlers.
#pragma once

#include <cstdint>

#include "gl/types.h"
#include "platform/abi.h"

struct GLContextRecord;

// After the client-array records were restored: the element procedures, effective strides and
// fetchers again from the records. An array that never had a pointer gets none.
void __ZIRCAOrbexRederiveClientArrays(GLContextRecord* ctx);

// The header word of the batch path's vertex records for the enabled arrays; returns the words
// of one record.
uint32_t __ZIRCAOrbexArrayVertexHeader(GLContextRecord* ctx, uint32_t* header);

void STDCALL glDrawElements_OrbexCompile(GLenum mode, GLsizei count, GLenum type,
                                         const GLvoid* indices);

// Handlers of the compiled array element, array draw and element draw.
uint32_t ListExecArrayElement_Orbex(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecDrawArrays_Orbex(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecDrawElements_Orbex(GLContextRecord* ctx, uint8_t* args);
