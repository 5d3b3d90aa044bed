// The compiled array commands of the host path and their handlers in the host tables.
#pragma once

#include <cstdint>

#include "gl/types.h"
#include "platform/abi.h"

struct GLContextRecord;

void STDCALL glDrawElements_Compile(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices);

uint32_t ListExecArrayElement(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecDrawArrays(GLContextRecord* ctx, uint8_t* args);
uint32_t ListExecDrawElements(GLContextRecord* ctx, uint8_t* args);
