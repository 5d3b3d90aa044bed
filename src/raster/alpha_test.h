// The GL alpha test evaluated on the host, for renderers that can drop a whole primitive of one
// colour before any of it reaches the chip.
#pragma once

#include <cstdint>

struct GLContextRecord;

// 1 when the alpha fails the context's alpha function against its reference, else 0. GL_ALWAYS
// and a function value the driver does not know reject nothing.
uint32_t __glAlphaTestRejects(const GLContextRecord* ctx, float alpha);
