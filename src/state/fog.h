// Fog: the fog state of a context, its calls and the fog procedures of the host path.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct VertexRecord;

void __glInitFogState(GLContextRecord* ctx);

// The checked store of one fog parameter that every form of the fog call shares: it flushes an
// open batch, stores, writes the fog register and recomputes the range reciprocal. False after
// an error was recorded.
bool __glStoreFogParam(GLContextRecord* ctx, GLenum pname, const GLfloat* params);
bool __glStoreFogParamInt(GLContextRecord* ctx, GLenum pname, const GLint* params);

// Value counts of the fog parameters, for list compilation; -1280 for an unknown name.
int32_t __glFogParamCount(GLenum pname);
int32_t __glFogParamCountInt(GLenum pname);

// The fog factor of a record from its eye z.
float __glFogFactor(GLContextRecord* ctx, VertexRecord* record);
// Fog a raster colour in place (red, green, blue; in colour-index mode the first word holds the
// scaled index): by a factor, or by an eye distance. Alpha is never fogged.
void __glFogColorByFactor(GLContextRecord* ctx, float* colour, float factor);
void __glFogColorByDistance(GLContextRecord* ctx, float* colour, float distance);
