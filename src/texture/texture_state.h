// Texture state of a context: units, default objects and per-chip texture procedures.
#pragma once

struct GLContextRecord;

// FALSE when memory runs out.
bool __glInitTextureState(GLContextRecord* ctx);
void __glFreeTextureState(GLContextRecord* ctx);
