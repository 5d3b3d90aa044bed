// Lights, materials and the derived lighting tables.
#pragma once

struct GLContextRecord;

void __glFreeLightingState(GLContextRecord* ctx);
void __glInitLightingState(GLContextRecord* ctx);
