// The vertex batch: records gathered between glBegin and glEnd and flushed through the pipeline.
#pragma once

struct GLContextRecord;

// The one flush entry: full is 1 when the batch filled up with the primitive continuing.
void __glFlushVertexBatch(GLContextRecord* ctx, int full);

// The vertex buffers of a context, built at its first make-current.
void __glAllocVertexBuffers(GLContextRecord* ctx);
void __glFreeVertexBuffers(GLContextRecord* ctx);
