// The host point renderers: one point, or a run of consecutive buffered points.
#pragma once

#include <cstdint>

// The single-point procedures load the registers of their own point, so they can be called one at
// a time. The non-antialiased runs reserve one block for all their points and need
// __ZIRCAWriteWidePointSetup beforehand, while the antialiased run just repeats its single-point
// procedure.
struct GLContextRecord;
struct VertexRecord;

void __ZIRCADrawPoint_Smooth(GLContextRecord* ctx, VertexRecord* record);
void __ZIRCADrawPoint_Wide(GLContextRecord* ctx, VertexRecord* record);
// Looks at the depth-test enable when it draws; the runs have separate procedures with and without
// depth instead.
void __ZIRCADrawPoint_Fog(GLContextRecord* ctx, VertexRecord* record);
void __ZIRCADrawPoint_Depth(GLContextRecord* ctx, VertexRecord* record);
void __ZIRCADrawPoint(GLContextRecord* ctx, VertexRecord* record);

// A count of zero or less draws nothing.
void __ZIRCADrawPoints_Smooth(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __ZIRCADrawPoints(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __ZIRCADrawPoints_Fog(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __ZIRCADrawPoints_Depth(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __ZIRCADrawPoints_Depth_Fog(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __ZIRCADrawPoints_Wide(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __ZIRCADrawPoints_Wide_Fog(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __ZIRCADrawPoints_Wide_Depth(GLContextRecord* ctx, VertexRecord* first, int32_t count);
void __ZIRCADrawPoints_Wide_Depth_Fog(GLContextRecord* ctx, VertexRecord* first, int32_t count);
