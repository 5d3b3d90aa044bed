// The line pipeline: flushes of the line modes, the line drivers and stages, the line word, the
// host line render procedure, the line clipper and the slope set-up of the general host line.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct VertexRecord;

void __glFlushLines(GLContextRecord* ctx, int32_t full);
void __glFlushLineStrip(GLContextRecord* ctx, int32_t full);
void __glFlushLineLoop(GLContextRecord* ctx, int32_t full);

// Drivers: one line primitive, merged strips, merged loops.
void __glRunLinePipeline(GLContextRecord* ctx);
void __glRunLineStripPipeline(GLContextRecord* ctx);
void __glRunLineLoopPipeline(GLContextRecord* ctx);

// The set-up stages of the three modes: -1 when every segment is outside, else primitivesLeft.
int32_t __glBuildLineDescriptors(GLContextRecord* ctx);
int32_t __glBuildLineStripDescriptors(GLContextRecord* ctx);
int32_t __glBuildLineLoopDescriptors(GLContextRecord* ctx);
// Marks both ends of each segment in view as needing the front colour.
void __glMarkLinesForLighting(GLContextRecord* ctx);

// The standard path's line procedure: clips the segment and draws what is left.
void __glClipLine(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
// The same for ends that may lack clip coordinates; the batch line renderers call it.
void __glClipLineLazy(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
// The line stages of the host path and of the set-up engine path.
void __glPickLineStagesHost(GLContextRecord* ctx);
void __glPickLineStagesVindo(GLContextRecord* ctx);
// The set-up engine path's line pre-stage: the render procedure of each batch.
void __glPickLinePipeline(GLContextRecord* ctx);
// Validation with the line word in place of the mode word; the second form first asks for a
// stipple restart.
void __glValidateLineState(GLContextRecord* ctx);
void __glValidateLineStateSetup(GLContextRecord* ctx);
// Each segment in view through the segment procedure, or the clipper when it crosses a plane.
void __glRenderLineBatch(GLContextRecord* ctx);
// Line-mode render procedures of triangle strips and quad strips, one- and two-sided.
void __glRenderStripPolygonMode(GLContextRecord* ctx);
void __glRenderStripPolygonModeTwoSided(GLContextRecord* ctx);
void __glRenderQuadStripPolygonMode(GLContextRecord* ctx);
void __glRenderQuadStripPolygonModeTwoSided(GLContextRecord* ctx);

// What the general host line steps per pixel along its major axis, and where it starts. The
// texture words are s, t and q times the record's 1/w, per unit.
struct LineSlopeRecord {
    float colourStep[4];
    float zStep;
    float fogStep;
    float colourStart[4];
    float zStart;
    float fogStart;
    float texStep[2][3];
    float texStart[2][3];
    VertexRecord* from;
    VertexRecord* to;
};
void __ZIRCALineSlopes(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, int32_t yMajor,
                       LineSlopeRecord* record);
void __ZIRCALineStartValues(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                            LineSlopeRecord* record);
