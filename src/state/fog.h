// Fog.
#pragma once

struct GLContextRecord;

void __glInitFogState(GLContextRecord* ctx);

struct VertexRecord;
// The fog factor of a record from its eye z.
float __glFogFactor(GLContextRecord* ctx, VertexRecord* record);
// Fog a raster colour in place: by a factor, or by an eye distance.
void __glFogColorByFactor(GLContextRecord* ctx, float* colour, float factor);
void __glFogColorByDistance(GLContextRecord* ctx, float* colour, float distance);
