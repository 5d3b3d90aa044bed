// The accumulation buffer.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct AccumBufferRecord;

// Fills the accumulation record of a format with accumulation bits.
void __glInitAccumBuffer(GLContextRecord* ctx, AccumBufferRecord* accum);

// With GL_ACCUM_BUFFER_BIT in the mask and an accumulation buffer, clears it.
void __glAccumClearHook(GLContextRecord* ctx, uint32_t mask);

// The procedures of the accumulation record. The clear records a pending fill of the scissor
// box; the five operations work on the scissor box with the value glAccum gives.
void __glAccumClearBuffer(GLContextRecord* ctx, AccumBufferRecord* accum);
void __glAccumAccumulate(GLContextRecord* ctx, AccumBufferRecord* accum, float value);
void __glAccumLoad(GLContextRecord* ctx, AccumBufferRecord* accum, float value);
void __glAccumReturn(GLContextRecord* ctx, AccumBufferRecord* accum, float value);
void __glAccumMult(GLContextRecord* ctx, AccumBufferRecord* accum, float value);
void __glAccumAdd(GLContextRecord* ctx, AccumBufferRecord* accum, float value);
// The storage re-sized to the drawable (kept when the size is unchanged, zeroed when new); and
// released. Storage that cannot be had ends the process.
void __glAllocSoftwareBuffer(GLContextRecord* ctx, AccumBufferRecord* accum);
void __glFreeSoftwareBuffer(GLContextRecord* ctx, AccumBufferRecord* accum);
