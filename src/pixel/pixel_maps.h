// The ten pixel maps of a context, and what the pixel transfer state does.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct PixelMap;

// Gives the map (GL_PIXEL_MAP_I_TO_I .. GL_PIXEL_MAP_A_TO_A) its default of one entry of 0 and
// returns the new entries, or null: GL_INVALID_ENUM for another name, GL_OUT_OF_MEMORY when the
// heap refuses, in which case the map keeps what it held.
void* __glAllocPixelMap(GLContextRecord* ctx, uint32_t map);
void __glFreePixelMaps(GLContextRecord* ctx);

// Entry i of a map, i taken modulo nothing: callers keep 0 <= i < size.
int32_t __glPixelMapIndexEntry(const PixelMap& map, int32_t i);
float __glPixelMapColorEntry(const PixelMap& map, int32_t i);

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
