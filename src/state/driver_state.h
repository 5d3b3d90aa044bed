// The driver-state extension: three driver words an application may set and read, and two board
// memory sizes it may read.
#pragma once

#include "gl/types.h"
#include "platform/abi.h"

GLboolean STDCALL glDriverSetStateQuorix(GLenum selector, GLuint value);
GLuint STDCALL glDriverGetStateQuorix(GLenum selector);
