// The coprocessor path's state derivation.
#pragma once

struct GLContextRecord;

// The state-change procedure of contexts on the coprocessor path.
void __ZIRCAOrbexDeriveState(GLContextRecord* ctx);
