// The set-up engine's per-mode render procedures of a whole batch.
#pragma once

// Declares the batch-drawing entries, one per primitive mode. Each takes only the context, so the
// batch must already be recorded there. The triangle, strip, fan, quad and polygon modes have a
// second, two-sided entry, while the three line modes have one. The bare struct declaration
// suffices for pointers.
struct GLContextRecord;

void __ZIRCAVindoRenderLines(GLContextRecord* ctx);
void __ZIRCAVindoRenderLineLoop(GLContextRecord* ctx);
void __ZIRCAVindoRenderLineStrip(GLContextRecord* ctx);
void __ZIRCAVindoRenderTriangles(GLContextRecord* ctx);
void __ZIRCAVindoRenderTrianglesTwoSided(GLContextRecord* ctx);
void __ZIRCAVindoRenderTriangleStrip(GLContextRecord* ctx);
void __ZIRCAVindoRenderTriangleStripTwoSided(GLContextRecord* ctx);
void __ZIRCAVindoRenderTriangleFan(GLContextRecord* ctx);
void __ZIRCAVindoRenderTriangleFanTwoSided(GLContextRecord* ctx);
void __ZIRCAVindoRenderQuads(GLContextRecord* ctx);
void __ZIRCAVindoRenderQuadsTwoSided(GLContextRecord* ctx);
void __ZIRCAVindoRenderQuadStrip(GLContextRecord* ctx);
void __ZIRCAVindoRenderQuadStripTwoSided(GLContextRecord* ctx);
void __ZIRCAVindoRenderPolygon(GLContextRecord* ctx);
void __ZIRCAVindoRenderPolygonTwoSided(GLContextRecord* ctx);
