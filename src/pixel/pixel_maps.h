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
// A pixel-store or pixel-transfer value by its query name (the flags as 0 or 1).
float __glPixelQueryValue(const GLContextRecord* ctx, uint32_t pname);
// The size of a pixel map, and its values: integers for the two index maps, floats otherwise.
int32_t __glPixelMapSize(const GLContextRecord* ctx, uint32_t map);
const void* __glPixelMapValues(const GLContextRecord* ctx, uint32_t map);

struct PixelModeSave;
struct PixelStoreSave;
// The attribute stacks' pixel groups: the transfer, map and zoom state, and the pack and unpack
// state; the restores bring what depends on them in line.
void __glSavePixelMode(const GLContextRecord* ctx, PixelModeSave* save);
void __glRestorePixelMode(GLContextRecord* ctx, const PixelModeSave* save);
void __glSavePixelStore(const GLContextRecord* ctx, PixelStoreSave* save);
void __glRestorePixelStore(GLContextRecord* ctx, const PixelStoreSave* save);
