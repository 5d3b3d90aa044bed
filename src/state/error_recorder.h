// The GL error recorder: keeps the first GL error of a context until glGetError reads it.
#pragma once

#include "gl/types.h"

struct GLContextRecord;

// A null context means the one current on the calling thread.
void __glSetError(GLContextRecord* ctx, GLenum code);
