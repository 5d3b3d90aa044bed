// The coprocessor path's host decomposition of primitives that need per-triangle work.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Builds the decomposition state records and clears the decomposition flags.
void __ZIRCAOrbexInitDecomposition(GLContextRecord* ctx);
// After a state change: whether primitives must be decomposed on the host from now on.
void __ZIRCAOrbexCheckDecomposition(GLContextRecord* ctx);

// Opens the decomposition of a primitive of the mode when its state needs one; it then sets
// decompositionActive.
void __ZIRCAOrbexStartDecomposition(GLContextRecord* ctx, unsigned mode);
// Whether the mode has a decomposition at all (points and lines never have one).
bool __ZIRCAOrbexModeDecomposes(unsigned mode);
// After the End tag of a decomposed primitive: ends it, and sends the colour, texture
// coordinate and edge flag of the application where the last vertex sent carried other ones.
void __ZIRCAOrbexEndDecomposition(GLContextRecord* ctx);
// The header bit of vertex slots that carry pre-built packet words.
inline constexpr uint32_t decompositionPacketWords = 0x4;

// The host catchers: take the vertices of a decomposed or host-lit primitive.
void __ZIRCAOrbexCatchVertex2f(GLContextRecord* ctx, float x, float y);
void __ZIRCAOrbexCatchVertex3f(GLContextRecord* ctx, float x, float y, float z);
void __ZIRCAOrbexCatchVertex4f(GLContextRecord* ctx, float x, float y, float z, float w);
void __ZIRCAOrbexCatchVertex3fv(GLContextRecord* ctx, const float* v);
