// The hardware clear of the colour, depth and stencil buffers, through the kernel's fast clears
// or a rectangle drawn by the rasteriser.
#pragma once

#include <cstdint>

struct GLContextRecord;

// The GL clear mask; the caller has tested it and the scissor state.
void __ZIRCAClearBuffers(GLContextRecord* ctx, uint32_t mask);
void __ZIRCAV3KXClearBuffers(GLContextRecord* ctx, uint32_t mask);
