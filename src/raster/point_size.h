// The point-size set-up of the rasteriser and the set-up before a run of points.
#pragma once

struct GLContextRecord;

// After a new point size: the half-pixel offset of wide points and the antialiased point table.
void __ZIRCASetupPointSize(GLContextRecord* ctx);

// Before a run of points: loads what the run procedures leave out (the square of a wide point,
// its zero gradients, the colour of a batch of one colour), then validates the point state.
void __ZIRCAWriteWidePointSetup(GLContextRecord* ctx);
