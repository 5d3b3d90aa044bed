// The host line segment renderers, and chip type 7's lines through its line texture.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct VertexRecord;

void __ZIRCALineSegment_AntialiasedStipple(GLContextRecord* ctx, VertexRecord* from,
                                           VertexRecord* to);
void __ZIRCALineSegment_Antialiased(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __ZIRCALineSegment_Depth_Smooth_Fog(GLContextRecord* ctx, VertexRecord* from,
                                         VertexRecord* to);
void __ZIRCALineSegment_Depth_Smooth(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __ZIRCALineSegment_Depth_Smooth_Alpha(GLContextRecord* ctx, VertexRecord* from,
                                           VertexRecord* to);
void __ZIRCALineSegment_Depth_Flat(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __ZIRCALineSegment_Flat(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __ZIRCALineSegment_Smooth(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __ZIRCALineSegment_Smooth_Alpha(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __ZIRCALineSegment_General(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);

// Antialiased lines: one segment by the thin method (about a pixel wide, one colour), a strip of
// segments over consecutive records by it, and one segment as the rectangle of its width, with
// interpolated values or in the second vertex's colour.
void __ZIRCALineSegment_AASimple(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __ZIRCALineStripBatch_AASimple(GLContextRecord* ctx, VertexRecord* first, int32_t segments);
void __ZIRCALineSegment_AAGeneral(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __ZIRCALineSegment_AAFlat(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);

void __ZIRCALineSegment_TextureAA(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
void __ZIRCALineBatch_TextureAA(GLContextRecord* ctx, VertexRecord* first, int32_t lines);
void __ZIRCALineStripBatch_TextureAA(GLContextRecord* ctx, VertexRecord* first, int32_t segments);

// The set-up engine path's host route for simple antialiased line strips of one colour: an
// unclipped batch in one go, else each segment through the segment procedure or the clipper.
void __ZIRCARenderLines(GLContextRecord* ctx);

// The standard path's line vertex procedures: the second vertex of a GL_LINES pair, each strip
// vertex, each loop vertex after the first, and the segment from the previous to the current
// record.
void __ZIRCAStdLinesSecondVertex(GLContextRecord* ctx, VertexRecord* record);
void __ZIRCAStdLineStripVertex(GLContextRecord* ctx, VertexRecord* record);
void __ZIRCAStdLineLoopVertex(GLContextRecord* ctx, VertexRecord* record);
void __ZIRCAStdLineSegment(GLContextRecord* ctx, VertexRecord* record);
