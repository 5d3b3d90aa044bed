// Context fields of the life cycle of a context: its place in the context list, its handle, the
// thread it is current in, its window and device context, and the framebuffer format derived from
// the pixel format and the board. Also the buffer descriptors filled at the first make-current.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct BoardRecord;
struct HardwareInterfaceTable;
struct ClientProcTable;
struct WindowObject;
struct DeviceContextObject;

// The client library's callback that installs a client proc table for the calling thread (the
// same type as the one the proc-table layout names).
#if defined(__i386__)
using SetProcTableCallback = void(__attribute__((stdcall)) *)(const ClientProcTable* table);
#else
using SetProcTableCallback = void (*)(const ClientProcTable* table);
#endif

// The pixel-format description as the system reports it (40 bytes, the system's layout).
struct PixelFormatFields {
    uint16_t size;
    uint16_t version;
    uint32_t flags;
    uint8_t pixelType;
    uint8_t colorBits;
    uint8_t redBits, redShift, greenBits, greenShift, blueBits, blueShift, alphaBits, alphaShift;
    uint8_t accumBits, accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
    uint8_t depthBits, stencilBits, auxBuffers;
    uint8_t layerType, reserved;
    uint32_t layerMask, visibleMask, damageMask;
};
static_assert(sizeof(PixelFormatFields) == 40);

// The layer-plane description as the system reports it (32 bytes, the system's layout).
struct LayerPlaneFields {
    uint16_t size;
    uint16_t version;
    uint32_t flags;
    uint8_t pixelType;
    uint8_t colorBits;
    uint8_t redBits, redShift, greenBits, greenShift, blueBits, blueShift, alphaBits, alphaShift;
    uint8_t accumBits, accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
    uint8_t depthBits, stencilBits, auxBuffers;
    uint8_t layerPlane, reserved;
    uint32_t transparentColor;
};
static_assert(sizeof(LayerPlaneFields) == 32);

// Buffer kinds of a BufferDescriptor.
namespace BufferKind {
inline constexpr uint32_t ColorIndex = 0;
inline constexpr uint32_t Rgba = 1;
inline constexpr uint32_t Stencil = 3;
inline constexpr uint32_t Depth = 4;
}  // namespace BufferKind

// One buffer of the drawable as the clears and the pixel paths see it. Words whose meaning is
// unknown keep their start values and say so.
struct BufferDescriptor {
    uint32_t kind;  // BufferKind
    GLContextRecord* owner;
    uint32_t elementBits;       // bits per element
    uint32_t frameBufferWidth;  // the board's framebuffer width in pixels
    int32_t opaque14;           // 2 for RGBA colour
    int32_t depthMask;          // -1 for depth
    float depthLow;             // 0.0, or 1.0 in the reduced-range case
    float depthHigh;            // 1.0, or 0.999 in the reduced-range case
    float depthMaxValue;        // largest depth value as a float
    uint32_t depthMaxInteger;   // largest depth value as an integer
    float depthMaxScaled;       // largest depth value times 2^32
    uint32_t opaque22;          // 8 for RGBA colour
    uint32_t indexWrapMask;     // 255
    uint32_t opaque29;          // 255 for RGBA colour
    uint32_t opaque30;          // 255 for RGBA colour
    float opaque32[3];          // 1.0 each
    float opaque35;             // 255.0 for colour index
    uint32_t opaque36[3];       // 1 each for RGBA colour
    float opaque39;             // 1.0
    uint32_t opaque40;          // 1 for RGBA colour
    float opaque41[4];          // 1.0 each
    float indexScale;           // 1/255 for colour index
    float clearIndex;           // the clear index of colour-index clears
    int32_t opaque50[2];        // -1, -1
};

struct ContextLife {
    // List links: the context list runs through every record, headed by the null context.
    GLContextRecord* prevRecord;
    GLContextRecord* nextRecord;

    // Driver words.
    GLContextRecord* selfRecord;
    int32_t chipType;  // ChipType: 1, 2, 4, 6, 7, 10, 12 or 13
    HardwareInterfaceTable* hardwareInterface;
    BoardRecord* boardRecord;  // board record 0, shared by every context

    // Scratch buffers; scratchBuffer is the one __glEnsureBuffer keeps.
    void* scratchBuffer;
    void* pixelScratchBuffer;
    void* readbackScratchBuffer;

    // Framebuffer format, set at creation.
    uint32_t drawableWidth;
    uint32_t drawableHeight;
    uint8_t colorIndexMode;
    uint8_t rgbaMode;
    uint8_t hasAccum;
    uint8_t doubleBuffered;
    uint8_t hasDepth;
    uint8_t hasStencil;
    uint8_t hasAlpha;
    uint8_t stereo;
    uint32_t auxBufferCount;
    uint32_t colorBits, redBits, greenBits, blueBits, alphaBits;
    uint32_t accumBits;
    // Layout of the depth/stencil word: widths and bit positions.
    uint32_t depthBits, stencilBits, stencilShift;
    uint32_t fastClearBits, fastClearShift;
    uint32_t drawableCodeBits, drawableCodeShift;
    uint32_t registerAccessMode;
    uint32_t boardCaps;  // board word 9
    uint32_t framebufferWriteMask;
    uint8_t drawableCodeMode;  // set by the option reader from board flag 0x40
    uint32_t drawableCode;

    // Buffer descriptors, filled at the first make-current.
    BufferDescriptor frontColorDesc;
    BufferDescriptor backColorDesc;
    BufferDescriptor stencilDesc;
    BufferDescriptor depthDesc;
    BufferDescriptor* frontBufferDesc;
    BufferDescriptor* backBufferDesc;

    uint8_t frontBackDrawDone;

    // Window-system layer.
    uint8_t isCurrent;
    int32_t ownerThread;    // -1 when current in no thread
    uint8_t isInitialised;  // the first make-current completed
    uint32_t contextHandle;
    WindowObject* boundWindow;
    DeviceContextObject* currentDC;
    WindowObject* parentWindow;
    PixelFormatFields pixelFormatDescriptor;
    LayerPlaneFields layerPlaneDescriptor;
    int32_t layerPlane;  // 0 main plane, > 0 overlay, < 0 underlay
    int32_t windowWidth, windowHeight, windowOriginX, windowOriginY;
    SetProcTableCallback setProcTableCallback;
    char* windowTitle;  // 81 bytes when allocated
    char* parentWindowTitle;
    uint8_t proDesignerDialog;  // the parent window is one of the application's dialogs
};
