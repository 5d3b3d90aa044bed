// The enable switches: glEnable, glDisable and glIsEnabled over one table of capabilities, which
// the queries read as well.
#pragma once

#include "gl/types.h"

#include <cstdint>

struct GLContextRecord;
struct TextureUnitEnables;

// The flag of a capability as glIsEnabled reports it; false when the table does not name it.
bool __glCapabilityEnabled(GLContextRecord* ctx, GLenum capability, GLboolean* enabled);

// The byte that holds a capability, for the coprocessor's enables, which keep the same bytes; null
// for the clip planes (bits of one mask) and for a capability the table does not name.
uint8_t* __glCapabilityFlag(GLContextRecord* ctx, GLenum capability);

// The register work of a changed alpha-test or scissor-test enable, the same on the host and
// the coprocessor paths. The scissor box and the window clip are brought up to date in the order
// the new state needs: the kernel learns of the clip first when the test comes on.
void __glAlphaTestEnableChanged(GLContextRecord* ctx);
void __glScissorEnableChanged(GLContextRecord* ctx, bool on);

// The texture enables of the active unit: unit 0 until a unit is chosen.
TextureUnitEnables& __glActiveUnitEnables(GLContextRecord* ctx);

// The enable byte of a client array by its capability; GL_TEXTURE_COORD_ARRAY names the
// client-active unit's, and any enum past the GL 1.1 arrays the facet-normal array's.
uint8_t* __glClientArrayFlag(GLContextRecord* ctx, GLenum array);
