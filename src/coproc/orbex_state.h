// The coprocessor path's state derivation.
#pragma once

struct GLContextRecord;

// The state-change procedure of contexts on the coprocessor path.
void __ZIRCAOrbexDeriveState(GLContextRecord* ctx);
// Sends the line width and clears its request bit in the mode word.
void __ZIRCAOrbexWriteLineWidth(GLContextRecord* ctx);
// Writes the attributes whose writes were deferred inside glBegin/glEnd.
void __ZIRCAOrbexFlushPendingAttributes(GLContextRecord* ctx);
