// The coprocessor path's readers of what the kernel wrote into the application's selection and
// feedback buffers.
#pragma once

#include <cstdint>

struct GLContextRecord;

// The words just written, which end at the context's selection or feedback write position.
void __ZIRCAOrbexFixSelectionHits(GLContextRecord* ctx, uint32_t words);
void __ZIRCAOrbexFixFeedbackData(GLContextRecord* ctx, uint32_t words);
