// The enable switches: glEnable, glDisable and glIsEnabled over one table of capabilities, which
// the queries read as well.
#pragma once

#include "gl/types.h"

struct GLContextRecord;

// The flag of a capability as glIsEnabled reports it; false when the table does not name it.
bool __glCapabilityEnabled(GLContextRecord* ctx, GLenum capability, GLboolean* enabled);
