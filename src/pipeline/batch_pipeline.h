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
