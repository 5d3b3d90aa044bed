// The vertex batch: records gathered between glBegin and glEnd, merged across small primitives of
// one mode, and flushed through the pipeline when full, at the end of a primitive that cannot
// stay open, or before a state change.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct VertexRecord;

// A primitive that fills the batch from elsewhere than glVertex (vertex arrays, packed list
// vertices): the open batch is drawn first, the store procedures go in and the begin procedure of
// the mode runs, but the batch never stays open after it. The close flushes what is left and
// puts the outside procedures back.
void __glOpenBatchPrimitive(GLContextRecord* ctx, uint32_t mode);
void __glCloseBatchPrimitive(GLContextRecord* ctx);
// The close without its flush, for a primitive whose last flush already ran.
void __glEndBatchPrimitive(GLContextRecord* ctx);

// The work of glBegin and glEnd once their checks passed, shared with the display-list handlers
// of Begin and End: a primitive joins the open batch when it may, and the end of one that stays
// in the batch drops an unfinished last primitive.
void __glBeginPrimitive(GLContextRecord* ctx, uint32_t mode);
void __glEndPrimitive(GLContextRecord* ctx);

// The one flush entry: full is 1 when the batch filled up with the primitive continuing.
void __glFlushVertexBatch(GLContextRecord* ctx, int full);

// The vertex buffers of a context, built at its first make-current; FALSE when memory runs out,
// with nothing kept.
bool __glAllocVertexBuffers(GLContextRecord* ctx);
void __glFreeVertexBuffers(GLContextRecord* ctx);

// At the end of a primitive of independent lines, triangles or quads that stays in the open
// batch: the vertices of an unfinished last primitive would shift every later one, so they go.
void __glDropIncompleteTail(GLContextRecord* ctx);

// The flush procedures of the triangle modes.
void __glFlushTriangles(GLContextRecord* ctx, int32_t full);
void __glFlushQuads(GLContextRecord* ctx, int32_t full);
void __glFlushTriangleStrip(GLContextRecord* ctx, int32_t full);
void __glFlushQuadStrip(GLContextRecord* ctx, int32_t full);
void __glFlushTriangleFan(GLContextRecord* ctx, int32_t full);
void __glFlushPolygon(GLContextRecord* ctx, int32_t full);

// The set-up stage of each triangle mode: the primitive descriptors of the batch (the general
// array is taken from generalDescriptors, which a merged driver may advance). Return -1 when
// every triangle lies outside one plane, else primitivesLeft.
int32_t __glSetupTriangleDescriptors(GLContextRecord* ctx);
int32_t __glSetupStripDescriptors(GLContextRecord* ctx);
int32_t __glSetupFanDescriptors(GLContextRecord* ctx);
int32_t __glSetupQuadDescriptors(GLContextRecord* ctx);
int32_t __glSetupQuadStripDescriptors(GLContextRecord* ctx);
int32_t __glSetupPolygonDescriptors(GLContextRecord* ctx);
