// Context fields of pixel store, transfer and map state, and the accumulation buffer.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct AccumBufferRecord;

using AccumBufferProc = void (*)(GLContextRecord* ctx, AccumBufferRecord* accum);

// The accumulation buffer as the context life cycle sees it: re-sized to the window when it
// changes and released at deletion.
struct AccumBufferRecord {
    uint32_t kind;                 // 5
    AccumBufferProc allocateProc;  // re-sizes the storage to the window
    AccumBufferProc freeProc;
    uint32_t allocated;  // non-zero while storage exists
};

struct PixelFields {
    AccumBufferRecord accum;
};

// What GL_PIXEL_MODE_BIT keeps of the pixel transfer, map and zoom state, and what
// GL_CLIENT_PIXEL_STORE_BIT keeps of the pack and unpack state, in the attribute stacks.
struct PixelModeSave {};
struct PixelStoreSave {};
