// Context fields of host primitive set-up and the chip-specific emitters.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct VertexRecord;

// A vertex-data emitter: one primitive of count vertices, `first` sent first, then `next` and the
// records that follow it.
using VertexEmitProc = void (*)(GLContextRecord* ctx, VertexRecord* first, VertexRecord* next,
                                int32_t count);

// What the vertex-format and vertex-size registers must hold for an emitter.
struct VertexDataFormat {
    uint32_t words;   // per vertex
    uint32_t format;  // one bit per data word
};

// The entries of vertexEmitters: float colours, one flat colour, one packed colour per vertex,
// and the float-colour and flat emitters of line strips and loops (their stipple copies while
// the stipple is active).
enum VertexEmitter : int32_t {
    EmitFloatColour = 0,
    EmitFlat = 1,
    EmitPacked = 2,
    EmitStripFloatColour = 3,
    EmitStripFlat = 4,
};

struct RasterFields {
    // Chosen at every renderer pick on the chip types with the shared core; the formats are those
    // of the float-colour, flat and packed entries, and serve the strip entries too.
    VertexEmitProc vertexEmitters[5];
    VertexDataFormat vertexDataFormats[3];
    // Added to both edges of a wide point in a run: a half pixel (0x8000) for even sizes, so that
    // the square covers the pixels whose centres it holds; 0 for odd sizes.
    int32_t pointHalfPixelOffset;
};
