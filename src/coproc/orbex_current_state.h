// The coprocessor's copies of the current state: the current attributes and raster position, and
// the materials, which lists and colour material change in the coprocessor alone.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Sends a normal still held back first, then reads the current values and the raster position
// into the context (keeping the context's colour and normal while the host lights).
void __ZIRCAOrbexReadCurrentState(GLContextRecord* ctx);
// Sends the context's current values to the coprocessor.
void __ZIRCAOrbexWriteCurrentState(GLContextRecord* ctx);
// In colour-index mode: the word of the coprocessor's current colour for an index held scaled, as
// the index calls send it.
uint32_t __ZIRCAOrbexIndexColorWord(float scaledIndex);
// After a refused sub-buffer: sends those of the context's current values that are the newest.
void __ZIRCAOrbexResendCurrentState(GLContextRecord* ctx);
// Reads the materials back when the coprocessor holds newer ones.
void __ZIRCAOrbexReadMaterials(GLContextRecord* ctx);

// The coprocessor's copies that a restored attribute group sends again, as their setters do.
void __ZIRCAOrbexWriteFogRange(GLContextRecord* ctx);
void __ZIRCAOrbexWritePolygonOffset(GLContextRecord* ctx);
void __ZIRCAOrbexWriteClipPlanes(GLContextRecord* ctx);
void __ZIRCAOrbexWriteClipPlane(GLContextRecord* ctx, int32_t plane);
void __ZIRCAOrbexWriteTexGenPlanes(GLContextRecord* ctx);
