// The GL error recorder: keeps the first GL error of a context until glGetError reads it.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;

// A null context means the one current on the calling thread. Recording is always safe: on the
// null context, or with no context set up, it does nothing.
void __glSetError(GLContextRecord* ctx, GLenum code);

// A procedure of no effect that answers 0, for slots that must answer 0.
uint32_t __glReturnZero(GLContextRecord* ctx);
