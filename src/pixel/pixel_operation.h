// The bracket around a pixel operation: the pixel-operation registers are saved and the DMA
// buffer submitted before it, and the registers restored after it.
#pragma once

struct GLContextRecord;

void __ZIRCABeginPixelOperation(GLContextRecord* ctx);
void __ZIRCAEndPixelOperation(GLContextRecord* ctx);
