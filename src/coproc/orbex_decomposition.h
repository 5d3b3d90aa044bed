// The coprocessor path's host decomposition of primitives that need per-triangle work.
#pragma once

struct GLContextRecord;

// Builds the decomposition state records and clears the decomposition flags.
void __ZIRCAOrbexInitDecomposition(GLContextRecord* ctx);
// After a state change: whether primitives must be decomposed on the host from now on.
void __ZIRCAOrbexCheckDecomposition(GLContextRecord* ctx);
