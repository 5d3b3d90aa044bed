// The ten pixel maps of a context, and what the pixel transfer state does.
#pragma once

#include <cstdint>

struct GLContextRecord;

void __glFreePixelMaps(GLContextRecord* ctx);

// Whether each transfer leaves its values alone, and the zoom.
struct PixelTransferState {
    uint8_t colorIdentity;    // no colour map, scales 1.0, biases 0
    uint8_t indexIdentity;    // no colour map, index shift and offset 0
    uint8_t depthIdentity;    // depth scale 1.0, bias 0
    uint8_t stencilIdentity;  // no stencil map, index shift and offset 0
    float zoomX, zoomY;
};
PixelTransferState __glPixelTransferState(const GLContextRecord* ctx);
