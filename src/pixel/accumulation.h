// The accumulation buffer.
#pragma once

struct GLContextRecord;
struct AccumBufferRecord;

// Fills the accumulation record of a format with accumulation bits.
void __glInitAccumBuffer(GLContextRecord* ctx, AccumBufferRecord* accum);
