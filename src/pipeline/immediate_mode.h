// The per-vertex entry points of the host immediate table keep the current attributes; this is
// what they share with the rest of the driver.
#pragma once

struct GLContextRecord;

// The colour procedure of RGBA mode without colour material: the batch now holds colours.
void __glColorProcRGBA(GLContextRecord* ctx);
