// The coprocessor path's pixel rectangles: the jobs that the coprocessor places at its own raster
// position (bitmaps and feedback pixel tokens) and the pixel drawn as a zoomed block.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct PixelRecord;

// Has the coprocessor emit a feedback pixel token (1 draw pixel, 2 copy pixel) at its raster
// position.
void __ZIRCAOrbexFeedbackPixelToken(GLContextRecord* ctx, uint32_t token);
void __ZIRCAOrbexFeedbackDrawPixel(GLContextRecord* ctx);
void __ZIRCAOrbexFeedbackCopyPixel(GLContextRecord* ctx);
// The 10 words of an empty job, into room the caller has reserved.
class PacketWriter;
void __ZIRCAOrbexWritePixelJob(GLContextRecord* ctx, PacketWriter& out);
// One transferred record drawn as the zoomed block of image pixel (column, row) at the raster
// position.
void __ZIRCAOrbexDrawZoomedPixel(GLContextRecord* ctx, const PixelRecord* record, GLint column,
                                 GLint row);
