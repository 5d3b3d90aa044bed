// Lights, materials and the derived lighting tables.
#pragma once

struct GLContextRecord;

void __glFreeLightingState(GLContextRecord* ctx);
void __glInitLightingState(GLContextRecord* ctx);

// Rebuilds the enabled-light list and the derived lighting values after an enable change.
void __glUpdateLightingState(GLContextRecord* ctx);
// Applies the current colour to the tracked material parameters.
void __glColorProcColorMaterial(GLContextRecord* ctx);
// Prepares the enabled lights in object space for the modelview top.
void __glSetupModelSpaceLighting(GLContextRecord* ctx);
// The light model's two-sided value, whether lighting is on or not.
bool __glLightModelTwoSided(const GLContextRecord* ctx);
