// The point-size set-up of the rasteriser.
#pragma once

struct GLContextRecord;

void __ZIRCASetupPointSize(GLContextRecord* ctx);
