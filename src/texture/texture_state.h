// Texture state of a context: units, default objects and per-chip texture procedures.
#pragma once

#include <cstdint>

struct GLContextRecord;

// FALSE when memory runs out.
bool __glInitTextureState(GLContextRecord* ctx);
void __glFreeTextureState(GLContextRecord* ctx);

// The two level-0 scale factors of the image bound to the active unit's 2D target.
void __glReadLineTextureScale(GLContextRecord* ctx, float* scaleS, float* scaleT);

struct VertexRecord;
// The texture-coordinate procedure of a unit that generates no coordinates.
void __glTexGenNone(GLContextRecord* ctx, VertexRecord* record, int32_t unit);
// The unit asks for a level of detail per triangle.
bool __glUnitWantsTriangleLod(const GLContextRecord* ctx, int unit);
