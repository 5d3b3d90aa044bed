// The batch pipeline: the drivers that run the stages over a flushed batch, and the point batch.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Run after a flush procedure set primitiveCount and the set-up stage.
void __glRunPipeline(GLContextRecord* ctx);
// The same for a batch of merged polygons, each drawn with its own descriptors.
void __glRunPipelinePolygon(GLContextRecord* ctx);

// The point batch's flush and render procedures.
void __glFlushPoints(GLContextRecord* ctx, int32_t full);
void __glRenderPointBatch(GLContextRecord* ctx);
// The general triangle render procedure: polygon modes, offset, level of detail, two faces.
void __glRenderTriangleBatchOffset(GLContextRecord* ctx);

// The stages the stage pickers choose, in the order the driver runs them.
void __glPickPolygonModeRender(GLContextRecord* ctx);
void __glPickOffsetRender(GLContextRecord* ctx);
// (AND of the clip codes << 16) | their OR.
uint32_t __glTransformStage(GLContextRecord* ctx);
// Non-zero when it may have added clip bits.
uint32_t __glUserClipStage(GLContextRecord* ctx);
void __glWindowYToFixed(GLContextRecord* ctx);
void __glWindowXYToFixed(GLContextRecord* ctx);
// The cull stages: -1 when every primitive is culled or outside, else primitivesLeft.
int32_t __glCullTriangles(GLContextRecord* ctx);
int32_t __glCullTrianglesOneSided(GLContextRecord* ctx);
int32_t __glCullTrianglesPolygonMode(GLContextRecord* ctx);
int32_t __glCullTrianglesGuardBand(GLContextRecord* ctx);
int32_t __glCullTrianglesGuardBandOneSided(GLContextRecord* ctx);
int32_t __glCullTrianglesFacet(GLContextRecord* ctx);
// The marking of the records that need lighting.
void __glMarkFlatForLighting(GLContextRecord* ctx);
void __glMarkFlatForLightingTwoSided(GLContextRecord* ctx);
void __glMarkTrianglesForLighting(GLContextRecord* ctx);
void __glMarkTrianglesForLightingTwoSided(GLContextRecord* ctx);
void __glLightingStage(GLContextRecord* ctx);
// The plain triangle render procedure of the host path.
void __glRenderTriangleBatch(GLContextRecord* ctx);

struct VertexRecord;
struct TriangleSetup;
// The per-unit levels of detail of one triangle into its set-up record.
void __glTriangleTextureLod(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c,
                            TriangleSetup* setup);
// The integer parts of repeating texture coordinates, taken off before drawing on chip type 10.
void __glApplyTextureBias(GLContextRecord* ctx);
// Chip types 4 and 7: point alpha under the blend codes that need it zero, and the host alpha
// test of points.
void __ZIRCAClearVertexAlpha(GLContextRecord* ctx);
void __ZIRCAAlphaTestPoints(GLContextRecord* ctx);
// A display list's bounding box against the view volume: {valid, min x, max x, min y, max y,
// min z, max z}.
void __glTestListBoxInView(GLContextRecord* ctx, const float box[7]);
// The same test for the box of a compiled glDrawArrays, which draws unclipped only a box wholly
// inside the view with some room to spare: listBoxInside is set only then, with codes of 0.
void __glTestArrayBoxInView(GLContextRecord* ctx, const float box[7]);
