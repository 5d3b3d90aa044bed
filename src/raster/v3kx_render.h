// The render procedures of a whole batch through the vertex-data emitters of the shared core.
#pragma once

struct GLContextRecord;

void __ZIRCAV3KXRenderTriangles(GLContextRecord* ctx);
void __ZIRCAV3KXRenderTriangles_TwoSided(GLContextRecord* ctx);
void __ZIRCAV3KXRenderStrip(GLContextRecord* ctx);
void __ZIRCAV3KXRenderStrip_TwoSided(GLContextRecord* ctx);
void __ZIRCAV3KXRenderFan(GLContextRecord* ctx);
void __ZIRCAV3KXRenderFan_TwoSided(GLContextRecord* ctx);
void __ZIRCAV3KXRenderLines(GLContextRecord* ctx);
void __ZIRCAV3KXRenderLineStrip(GLContextRecord* ctx);
void __ZIRCAV3KXRenderLineLoop(GLContextRecord* ctx);
void __ZIRCAV3KXRenderPoints(GLContextRecord* ctx);
