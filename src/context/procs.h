// Context fields of procedure slots that make-current and validation install.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct VertexRecord;
struct MatrixRecord;

using ErrorHookProc = void (*)(GLContextRecord* ctx, uint32_t code);
using StateProc = void (*)(GLContextRecord* ctx);

// A framebuffer word read back as bytes, each channel at the top of its byte.
struct UnpackedPixel {
    uint32_t red, green, blue, alpha;
};

using PackColorProc = uint32_t (*)(float red, float green, float blue, float alpha);
using PackIndexProc = uint32_t (*)(float index);
using UnpackIndexProc = uint32_t (*)(uint32_t word);
using UnpackPixelProc = UnpackedPixel (*)(uint32_t word);
// (destination bytes, source words, pixel count, BGR order flag)
using ConvertSpanProc = void (*)(uint8_t* destination, const uint32_t* source, uint32_t count,
                                 uint32_t bgr);

// Slots installed at the first make-current, before any pick.
using StageVertexProc = void (*)(GLContextRecord* ctx, VertexRecord* record, const GLfloat* coords);
using EvalCoord1Proc = void (*)(GLContextRecord* ctx, GLfloat u);
using EvalCoord2Proc = void (*)(GLContextRecord* ctx, GLfloat u, GLfloat v);
using ChainProc = void (*)(GLContextRecord* ctx, VertexRecord* record);
using BitmapProc = void (*)(GLContextRecord* ctx, GLsizei width, GLsizei height, GLfloat xOrigin,
                            GLfloat yOrigin, GLfloat xMove, GLfloat yMove, const GLubyte* bitmap);
using RectangleProc = void (*)(GLContextRecord* ctx, const GLfloat* const corners[4]);
using ValidateVertexProc = void (*)(GLContextRecord* ctx, VertexRecord* record, uint32_t needs);
using PolygonProc = void (*)(GLContextRecord* ctx, VertexRecord* first, GLint count);
using CopyPixelsHook = void (*)(GLContextRecord* ctx, GLint x, GLint y, GLsizei width,
                                GLsizei height, GLenum kind);
using DrawPixelsHook = void (*)(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                                GLenum type, const GLvoid* pixels);
// Reads the rectangle into a packed image and returns how many of its rows, from the bottom, the
// read reached; the rows above them hold nothing that was read.
using ReadPixelsHook = GLsizei (*)(GLContextRecord* ctx, GLint x, GLint y, GLsizei width,
                                   GLsizei height, GLenum format, GLenum type, GLvoid* pixels);
// Normalises three components: in, out.
using NormaliseProc = void (*)(const float* in, float* out);
using MatrixAnalysisProc = void (*)(GLContextRecord* ctx, MatrixRecord* record);
// A texture unit's coordinates of one vertex record: generation, then the unit's texture matrix.
using TexGenProc = void (*)(GLContextRecord* ctx, VertexRecord* record, int32_t unit);
// The colour given into the materials that colour material tracks.
using ColorMaterialProc = void (*)(GLContextRecord* ctx, const GLfloat* color);

// ---- Renderers, pipeline stages and the procedures the pickers choose ----------------------
struct TriangleSetup;
// One triangle: three records (sorted by window y for the host set-ups) and its set-up values.
using TriangleProc = void (*)(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                              VertexRecord* c, TriangleSetup* setup);
// A run of consecutive batch records: first record, vertex (or line, triangle) count.
using BatchRunProc = void (*)(GLContextRecord* ctx, VertexRecord* first, int32_t count);
// Polygons and fans: record 0, the first rim record, vertex count.
using FanRunProc = void (*)(GLContextRecord* ctx, VertexRecord* hub, VertexRecord* rim,
                            int32_t count);
using LineSegmentProc = void (*)(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to);
using PointProc = void (*)(GLContextRecord* ctx, VertexRecord* record);
// The standard path's triangle: three records in any order.
using StdTriangleProc = void (*)(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                 VertexRecord* c);
// The fog factor of a record.
using FogFactorProc = float (*)(GLContextRecord* ctx, VertexRecord* record);
// Fogs a raster colour in place by a factor.
using FogBlendProc = void (*)(GLContextRecord* ctx, float* colour, float factor);
// By an eye distance: fogs a raster colour in place, or stores the factor into a fog field.
using FogDistanceProc = void (*)(GLContextRecord* ctx, float* target, float distance);
// Pipeline stages: plain, returning a count (-1 ends the batch) or a word of clip codes.
using StageProc = void (*)(GLContextRecord* ctx);
using CountStageProc = int32_t (*)(GLContextRecord* ctx);
using ClipStageProc = uint32_t (*)(GLContextRecord* ctx);
// Lighting of count records from first.
using LightingProc = void (*)(GLContextRecord* ctx, VertexRecord* first, int32_t count);

struct ProcedureSlots {
    // Called after every recorded GL error; does nothing unless a debugger installs one.
    ErrorHookProc errorHook;
    // The state-change procedure and the three slots after it.
    StateProc stateChangeProc;
    StateProc stateChangeExtraProcs[3];
    // The pickers that make-current runs once the defaults are set.
    StateProc pickTextureProc;
    StateProc pickAllProc;

    // Framebuffer pixel procedures, installed with the register shadow.
    PackColorProc packColorProc;
    PackIndexProc packIndexProc;
    UnpackIndexProc unpackIndexProc;
    UnpackPixelProc unpackPixelProc;
    ConvertSpanProc convertSpanRGBAProc;
    ConvertSpanProc convertSpanRGBProc;

    StateProc waitIdleProc;
    StateProc flushProc;
    StageVertexProc vertexStageProcs[3];  // 2, 3 and 4 coordinates
    EvalCoord1Proc evalCoord1Proc;
    EvalCoord2Proc evalCoord2Proc;
    ChainProc stdChainProc;
    BitmapProc bitmapProc;
    StateProc stdBeginProcs[10];  // by primitive mode
    StateProc stdEndProc;
    // Completes the standard path's records that the open primitive still uses.
    StateProc stdPendingProc;
    RectangleProc rectangleProc;
    ValidateVertexProc validateVertexProcs[3];  // 2, 3 and 4 coordinates
    PolygonProc stdPolygonProc;
    CopyPixelsHook copyPixelsHook;
    DrawPixelsHook drawPixelsHook;
    ReadPixelsHook readPixelsHook;
    MatrixAnalysisProc matrixAnalysisProc;
    NormaliseProc normaliseProc;
    TexGenProc texGenProcs[2];  // per texture unit
    // Run by every colour and index call after it stored the current colour or index.
    StateProc colorProc;
    ColorMaterialProc colorMaterialProc;

    // ---- Chosen by the pickers and the renderer choice ----
    // Picker slots, installed once at the first make-current.
    StateProc pickBufferBasesProc;
    StateProc pickColorProcProc;
    StateProc pickVertexLightProc;
    StateProc pickClipInterpProc;
    StateProc pickClipProcsProc;
    StateProc pickFogProc;
    StateProc pickPointProc;
    StateProc pickLineProc;
    StateProc pickTriangleProc;

    // The renderers of assembled primitives.
    TriangleProc triangleProc;
    BatchRunProc triangleStripBatchProc;
    BatchRunProc quadStripBatchProc;
    BatchRunProc quadBatchProc;
    FanRunProc polygonBatchProc;
    FanRunProc triangleFanBatchProc;
    BatchRunProc triangleBatchProc;
    LineSegmentProc lineSegmentProc;
    BatchRunProc lineBatchProc;
    BatchRunProc lineStripBatchProc;
    PointProc pointProc;
    BatchRunProc pointRunProc;

    // Fog procedures.
    FogFactorProc fogFactorProc;
    FogBlendProc fogBlendProc;
    FogDistanceProc fogDistanceProc;

    // The standard path's procedures.
    StdTriangleProc stdTriangleProc;
    StdTriangleProc stdClipTriangleProc;
    LineSegmentProc stdLineProc;
    StageVertexProc stdPointVertexProcs[3];  // 2, 3 and 4 coordinates

    // Pixel paths.
    BitmapProc bitmapHook;

    // The stages of the batch pipeline, in the order the driver runs them.
    StageProc preStageProc;
    ClipStageProc transformStageProc;
    ClipStageProc userClipStageProc;
    StageProc windowStageProc;
    StageProc facingStageProc;
    CountStageProc cullStageProc;
    StageProc lightingNeedStageProc;
    StageProc lightingStageProc;
    LightingProc lightingProc;
    // The window stage of line batches, which the user clip stage runs in their place.
    StageProc lineWindowStageProc;
    // The line batch's own stages: the pre-stage and the marking of the records to light.
    StageProc linePreStageProc;
    StageProc lineLightingNeedStageProc;
};
