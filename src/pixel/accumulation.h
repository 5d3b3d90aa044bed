// The accumulation buffer.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct AccumBufferRecord;

// Fills the accumulation record of a format with accumulation bits.
void __glInitAccumBuffer(GLContextRecord* ctx, AccumBufferRecord* accum);

// With GL_ACCUM_BUFFER_BIT in the mask and an accumulation buffer, clears it.
void __glAccumClearHook(GLContextRecord* ctx, uint32_t mask);
