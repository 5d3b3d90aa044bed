// The coprocessor's copies of the matrices, and the screen-span test of the modelview composite.
#pragma once

struct GLContextRecord;

// Sends the matrices of the current matrix mode and clears the pending-upload bit of the mode word.
void __ZIRCAOrbexUploadMatrix(GLContextRecord* ctx);
// Whether a unit step of the model moves window x by less than 0.4 pixel.
void __glTestUnitScreenSpan(GLContextRecord* ctx);
// Sends the viewport's scale and offset to the coprocessor.
void __ZIRCAOrbexWriteViewport(GLContextRecord* ctx);
