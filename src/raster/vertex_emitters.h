// The vertex-data emitters of the chip types with the shared core.
#pragma once

struct GLContextRecord;

// Chooses the emitters and vertex-data formats from the texture units, alpha, fog, depth test and
// line stipple; run at every renderer re-pick before the other choices.
void __ZIRCAV3KXPickEmitters(GLContextRecord* ctx);
