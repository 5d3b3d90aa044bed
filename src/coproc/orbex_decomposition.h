// The coprocessor path's host decomposition of primitives that need per-triangle work.
#pragma once

struct GLContextRecord;

// Builds the decomposition state records and clears the decomposition flags.
void __ZIRCAOrbexInitDecomposition(GLContextRecord* ctx);
// After a state change: whether primitives must be decomposed on the host from now on.
void __ZIRCAOrbexCheckDecomposition(GLContextRecord* ctx);

// Opens the decomposition of a primitive of the mode when its state needs one; it then sets
// decompositionActive.
void __ZIRCAOrbexStartDecomposition(GLContextRecord* ctx, unsigned mode);
// The host catchers: take the vertices of a decomposed or host-lit primitive.
void __ZIRCAOrbexCatchVertex2(GLContextRecord* ctx, float x, float y);
void __ZIRCAOrbexCatchVertex3(GLContextRecord* ctx, float x, float y, float z);
void __ZIRCAOrbexCatchVertex4(GLContextRecord* ctx, float x, float y, float z, float w);
void __ZIRCAOrbexCatchVertex3v(GLContextRecord* ctx, const float* v);
