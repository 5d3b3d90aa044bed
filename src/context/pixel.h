// Context fields of pixel store, transfer and map state, and the accumulation buffer.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct AccumBufferRecord;

using AccumBufferProc = void (*)(GLContextRecord* ctx, AccumBufferRecord* accum);
// One accumulation operation with the value glAccum gives.
using AccumOperationProc = void (*)(GLContextRecord* ctx, AccumBufferRecord* accum, float value);

// The accumulation buffer: storage of float pixels in host memory, re-sized to the window when it
// changes and released at deletion. glAccum and the accumulation clear go through the record's
// procedures; the life cycle calls the last two.
struct AccumBufferRecord {
    uint32_t kind;  // 5
    AccumOperationProc nothingProc;
    AccumBufferProc clearProc;
    AccumOperationProc accumulateProc;  // GL_ACCUM
    AccumOperationProc loadProc;        // GL_LOAD
    AccumOperationProc returnProc;      // GL_RETURN
    AccumOperationProc multProc;        // GL_MULT
    AccumOperationProc addProc;         // GL_ADD
    AccumBufferProc allocateProc;       // re-sizes the storage to the window
    AccumBufferProc freeProc;
    uint32_t allocated;  // storage has been asked for
    GLContextRecord* owner;
    int32_t width, height;  // drawable size at the last allocation
    float* base;            // first pixel: red, green, blue (and alpha) floats
    void* block;
    uint64_t byteSize;
    uint32_t pixelBytes;  // 12, or 16 with alpha
    uint32_t rowPixels;   // width rounded up to a multiple of 4
    float scales[8];      // 1.0 each in RGBA mode; the return uses the fifth
};

// The working state of the pixel paths: the registers a pixel operation saves, the deferred
// accumulation clear and the band of rows the accumulation reads keep in the read-back area.
struct PixelPathFields {
    uint32_t savedPixelRegisters[20];
    float accumClearColor[4];
    uint32_t accumClearIsZero;
    uint32_t accumClearPending;
    int32_t accumClearRect[4];  // x0, y0, x1, y1 in window coordinates, as the scissor box
    int32_t accumClearSize[2];  // the drawable size the pending clear was made for
    uint32_t accumHasAlpha;
    int32_t accumReadRows;
    int32_t accumReadFirstRow;
};

// How client images are laid out in memory: one set for images read back to the application
// (pack), one for every image the application hands in (unpack).
struct PixelStoreMode {
    uint8_t swapBytes;   // reverse the bytes of each element of 2 or 4 bytes
    uint8_t lsbFirst;    // in bitmaps bit 0 of a byte is the first pixel
    int32_t rowLength;   // pixels per client row; 0 means the image width
    int32_t skipRows;    // rows skipped at the start of the image
    int32_t skipPixels;  // pixels skipped at the start of each row
    int32_t alignment;   // rows start at multiples of this many bytes: 1, 2, 4 or 8
};

// One pixel map: `size` 32-bit entries, signed integers in the two index-to-index maps and floats
// in the eight others. Once the context is set up a map always holds at least one entry.
struct PixelMap {
    int32_t size;
    void* entries;
};

inline constexpr uint32_t pixelMapCount = 10;  // I_TO_I, S_TO_S, I_TO_R .. I_TO_A, R_TO_R .. A_TO_A

struct PixelState {
    float redScale, greenScale, blueScale, alphaScale, depthScale;
    float redBias, greenBias, blueBias, alphaBias, depthBias;
    float zoomX, zoomY;
    int32_t indexShift;
    int32_t indexOffset;
    uint8_t mapColor;
    uint8_t mapStencil;
    // Whether each kind of transfer changes nothing is derived from these fields by the
    // pixel-proc picker, which keeps its findings with the pipeline's fields.
    PixelStoreMode pack;
    PixelStoreMode unpack;
    PixelMap pixelMaps[pixelMapCount];  // map n belongs to GL_PIXEL_MAP_I_TO_I + n
    // The buffer read from, resolved to one colour buffer (GL_LEFT becomes GL_FRONT_LEFT). The
    // value given to glReadBuffer, which the buffer-base picker and the query read, is the GL
    // state's readBuffer.
    int32_t readBuffer;
};

struct PixelFields {
    AccumBufferRecord accum;
    PixelState state;
    PixelPathFields paths;
};

// What GL_PIXEL_MODE_BIT keeps of the pixel transfer, map and zoom state, and what
// GL_CLIENT_PIXEL_STORE_BIT keeps of the pack and unpack state, in the attribute stacks.
struct PixelModeSave {
    float scales[5];  // red, green, blue, alpha, depth
    float biases[5];
    float zoomX, zoomY;
    int32_t indexShift, indexOffset;
    uint8_t mapColor, mapStencil;
    int32_t readBuffer;       // resolved
    uint32_t readBufferMode;  // as given to glReadBuffer
};
struct PixelStoreSave {
    PixelStoreMode pack;
    PixelStoreMode unpack;
};
