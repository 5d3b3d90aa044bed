// The point-size set-up of the rasteriser.
#pragma once

struct GLContextRecord;

void __ZIRCASetupPointSize(GLContextRecord* ctx);

// Validates when the mode word changed, then writes the point-size packets of sizes above 1.
void __ZIRCAWriteWidePointSetup(GLContextRecord* ctx);
