// Texture parameters, the texture environment and texture-coordinate generation of the active
// unit: what the list recorders need to size their records, and the spreading of a parameter
// change to the other unit's copy of the same object.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;

// Values of a parameter name; minus GL_INVALID_ENUM for a name the call does not take.
int32_t __glTexGenParamCount(GLenum pname);
int32_t __glTexParameterParamCount(GLenum pname);
int32_t __glTexEnvParamCount(GLenum pname);

// Copies a parameter change of the unit's working copy at the target into the other units'
// working copies of the same named object (two-unit chips only).
void __glPropagateTexParams(GLContextRecord* ctx, uint32_t unit, GLenum target, GLenum pname,
                            uint32_t value);
void __glPropagateBorderColor(GLContextRecord* ctx, uint32_t unit, GLenum target,
                              const float* color);
