// The standard per-vertex path.
#pragma once

#include <cstdint>

#include "gl/types.h"

// The sample-vertex-array switch of the current context: 1 forces the per-element road of the
// vertex-array draw calls, any other value clears it.
void __glSetSampleVertexArrays(GLint flag);

struct GLContextRecord;
struct VertexRecord;

// Raster position and the ring of the standard path, at the first make-current.
void __glInitRasterAndRing(GLContextRecord* ctx);

// The vertex stage, by coordinate count.
void __glStdVertex2(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords);
void __glStdVertex3(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords);
void __glStdVertex4(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords);

// Begin procedures by primitive mode, and the End of a primitive that needs nothing more.
void __glStdBeginPoints(GLContextRecord* ctx);
void __glStdBeginLines(GLContextRecord* ctx);
void __glStdBeginLineLoop(GLContextRecord* ctx);
void __glStdBeginLineStrip(GLContextRecord* ctx);
void __glStdBeginTriangles(GLContextRecord* ctx);
void __glStdBeginTriangleStrip(GLContextRecord* ctx);
void __glStdBeginTriangleFan(GLContextRecord* ctx);
void __glStdBeginQuads(GLContextRecord* ctx);
void __glStdBeginQuadStrip(GLContextRecord* ctx);
void __glStdBeginPolygon(GLContextRecord* ctx);
void __glStdEndDefault(GLContextRecord* ctx);
void __glStdEndPoints(GLContextRecord* ctx);
void __glStdEndPolygon(GLContextRecord* ctx);
void __glStdRectangle(GLContextRecord* ctx, const GLfloat* const corners[4]);

// The assembly steps of the point-free modes, each (ctx, record just filled).
void __glStdTrianglesVertex0(GLContextRecord* ctx, VertexRecord* record);
void __glStdTrianglesVertex1(GLContextRecord* ctx, VertexRecord* record);
void __glStdTrianglesVertex2(GLContextRecord* ctx, VertexRecord* record);
void __glStdStripVertex0(GLContextRecord* ctx, VertexRecord* record);
void __glStdStripVertex1(GLContextRecord* ctx, VertexRecord* record);
void __glStdStripTriangleEven(GLContextRecord* ctx, VertexRecord* record);
void __glStdStripTriangleOdd(GLContextRecord* ctx, VertexRecord* record);
void __glStdFanVertex0(GLContextRecord* ctx, VertexRecord* record);
void __glStdFanVertex1(GLContextRecord* ctx, VertexRecord* record);
void __glStdFanVertexN(GLContextRecord* ctx, VertexRecord* record);
void __glStdQuadsVertex0(GLContextRecord* ctx, VertexRecord* record);
void __glStdQuadsVertex1(GLContextRecord* ctx, VertexRecord* record);
void __glStdQuadsVertex2(GLContextRecord* ctx, VertexRecord* record);
void __glStdQuadsVertex3(GLContextRecord* ctx, VertexRecord* record);
void __glStdQuadStripVertex0(GLContextRecord* ctx, VertexRecord* record);
void __glStdQuadStripVertex1(GLContextRecord* ctx, VertexRecord* record);
void __glStdQuadStripVertex2(GLContextRecord* ctx, VertexRecord* record);
void __glStdQuadStripVertex3(GLContextRecord* ctx, VertexRecord* record);
void __glStdPolygonVertex(GLContextRecord* ctx, VertexRecord* record);

// Validate procedures: compute the values a consumer needs that the record lacks.
void __glValidateVertex2(GLContextRecord* ctx, VertexRecord* record, uint32_t needs);
void __glValidateVertex3(GLContextRecord* ctx, VertexRecord* record, uint32_t needs);
void __glValidateVertex4(GLContextRecord* ctx, VertexRecord* record, uint32_t needs);

// The vertex procedures outside a batch: transform into the ring, then the vertex stage.
void __glStdTransformVertex2(GLContextRecord* ctx, const GLfloat* coords);
void __glStdTransformVertex3(GLContextRecord* ctx, const GLfloat* coords);
void __glStdTransformVertex4(GLContextRecord* ctx, const GLfloat* coords);

// The raster-position cores, by coordinate count.
void __glSetRasterPos2(GLContextRecord* ctx, const GLfloat* coords);
void __glSetRasterPos3(GLContextRecord* ctx, const GLfloat* coords);
void __glSetRasterPos4(GLContextRecord* ctx, const GLfloat* coords);
// The raster position of count (2, 3 or 4) coordinates into the context, without the selection
// hit: for the coprocessor, whose own position cannot always be read back. True when it is valid;
// its window coordinates then include the window origin.
bool __glComputeRasterPos(GLContextRecord* ctx, const GLfloat* coords, int32_t count);

// The standard path's point vertex procedures.
void __glStdPointVertex2(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords);
void __glStdPointVertex3(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords);
void __glStdPointVertex4(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords);
// The validate procedure when a vertex needs its window coordinates alone.
void __glValidateWindowCoords(GLContextRecord* ctx, VertexRecord* record, uint32_t needs);
// The user-plane bits of one record (0x40 for plane 0 upwards) for the planes enabled in mask.
uint32_t __glClipTestUserPlanes(GLContextRecord* ctx, VertexRecord* record, uint32_t mask);

// The standard path's line chain: the first vertex of a GL_LINES pair and of a loop, and the
// loop's End, which draws the closing segment.
void __glStdLinesFirstVertex(GLContextRecord* ctx, VertexRecord* record);
void __glStdLineLoopFirstVertex(GLContextRecord* ctx, VertexRecord* record);
void __glStdEndLineLoop(GLContextRecord* ctx);
// Complete, for the per-vertex colour needs, the ring records that the open primitive still
// uses: all filled so far, the first and the previous, the previous, the last two or three, and
// the pair a quad strip carries on.
void __glStdValidateRing(GLContextRecord* ctx);
void __glStdValidateFirstAndPrevious(GLContextRecord* ctx);
void __glStdValidatePrevious(GLContextRecord* ctx);
void __glStdValidateLastTwo(GLContextRecord* ctx);
void __glStdValidateLastThree(GLContextRecord* ctx);
void __glStdValidateQuadStripPair(GLContextRecord* ctx);
