// The current colour as the chip takes it.
#pragma once

#include <cstdint>

struct GLContextRecord;

// The current colour through the context's colour packer, or the current index through the
// index packer in colour-index mode.
uint32_t __ZIRCAPackCurrentColor(GLContextRecord* ctx);
