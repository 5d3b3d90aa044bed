// The hardware interface: the one process-wide table of operations on the kernel display
// driver. Every slot builds its command packet the same way on both platforms; only the transport
// differs: escape 0x1100 on Windows NT, an entry of the sibling library on Windows 95/98 (where a
// few slots are stubs). Each slot keeps its own result rule, given beside it.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "hw/escape_packets.h"
#include "platform/win32.h"

// The parameters of the texture colour load: the copies of one target's texture parameters.
struct TextureParameterCopy {
    uint32_t wrapS, wrapT, minFilter, magFilter;
    float borderColor[4];
};

struct BoardRecord;

struct HardwareInterfaceTable {
    // 0: attach; 1 on success (and the link block holds the attach reply), else 0.
    int32_t (*createKernelContext)(KernelLinkBlock* link, int32_t layerPlane);
    // 1: unmap the DMA memory and destroy the kernel context; its result is not used.
    int32_t (*unmapDmaBuffer)(KernelLinkBlock* link);
    // 2, 3: bind the drawable; 0 is failure. The second also takes the drawable code.
    int32_t (*bindDrawable)(KernelLinkBlock* link);
    int32_t (*bindDrawableWithCode)(GLContextRecord* ctx, KernelLinkBlock* link);
    int32_t (*kernelCommand6E)(GLContextRecord* ctx, KernelLinkBlock* link);  // 4
    // 5: submit the sub-buffer the shared header names; the queue depth (Windows NT).
    int32_t (*sendDMABuffer)(GLContextRecord* ctx, KernelLinkBlock* link);
    // 6: the same with a pending texture download; 1 when the escape failed.
    int32_t (*sendDMABufferWithTexture)(GLContextRecord* ctx, KernelLinkBlock* link,
                                        uint32_t textureHandle, uint32_t flag);
    // 7: the 144-byte board record; 1 on success.
    int32_t (*queryBoardRecord)(BoardRecord* boardRecord);
    // 8, 9, 10: submit-and-switch commands.
    int32_t (*fastClear)(KernelLinkBlock* link, uint32_t a, uint32_t b);
    int32_t (*fastClearRect)(KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                             uint32_t e);
    int32_t (*submitCommandA8)(KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t c,
                               uint32_t d, uint32_t e, uint32_t f);
    int32_t (*setClipRectangle)(KernelLinkBlock* link, int32_t left, int32_t top, int32_t right,
                                int32_t bottom);  // 11
    void* unused12;                               // 12
    // 13, 14: pixel read-back; always 1.
    int32_t (*readFramebufferSpan)(KernelLinkBlock* link, GLContextRecord* ctx, int32_t x,
                                   int32_t y, uint32_t width, uint32_t rows, uint32_t bufferCode,
                                   uint32_t readMode);
    int32_t (*readFramebufferRect)(KernelLinkBlock* link, GLContextRecord* ctx, int32_t x,
                                   int32_t y, uint32_t width, uint32_t height, uint32_t rowLength,
                                   uint32_t bufferCode, void* destination, uint32_t conversion);
    // 15: a GL draw buffer; an enum it does not know sends nothing and gives 0.
    int32_t (*selectDrawBuffer)(KernelLinkBlock* link, uint32_t buffer);
    int32_t (*writeRegisterDirect)(KernelLinkBlock* link, uint32_t value);  // 16
    int32_t (*submitAndSync)(KernelLinkBlock* link, uint32_t writeMask);    // 17
    int32_t (*updateClipState)(KernelLinkBlock* link, uint32_t value);      // 18
    int32_t (*waitForIdle)(KernelLinkBlock* link);                          // 19
    // 20: a new kernel texture handle, 0 when refused.
    int32_t (*createTextureHandle)(GLContextRecord* ctx, KernelLinkBlock* link);
    int32_t (*setTextureQuality)(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t quality);
    int32_t (*deleteTextureHandle)(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t handle);
    int32_t (*selectTextureHandle)(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t handle);
    int32_t (*textureCommand88)(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t* packet);
    int32_t (*textureCommand83)(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t a, uint32_t b,
                                uint32_t c);                                    // 25
    int32_t (*loadTextureColors)(GLContextRecord* ctx, KernelLinkBlock* link);  // 26
    // 27, 28: the level load in the caller's buffer, whose data words start at word 21.
    int32_t (*loadTextureLevelInline)(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t a,
                                      uint32_t b, uint32_t c, uint32_t d,
                                      const TextureLevelDownloadWords* level, uint32_t dataWords,
                                      uint32_t* buffer);
    int32_t (*loadTextureLevelInlineChecked)(GLContextRecord* ctx, KernelLinkBlock* link,
                                             uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                             const TextureLevelDownloadWords* level,
                                             uint32_t dataWords, uint32_t* buffer,
                                             uint32_t* levelHandle);
    // 29: 1 loaded, -210 deferred; the level's handle word gets the board address.
    int32_t (*loadTextureLevel)(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t a, uint32_t b,
                                uint32_t c, uint32_t d, const TextureLevelDownloadWords* level,
                                uint32_t* levelHandle, uint32_t e);
    // 30: the caller fills the packet from word 6 to the log2 sizes; the slot adds the shadow of
    // register 272.
    int32_t (*loadTextureSubImage)(GLContextRecord* ctx, KernelLinkBlock* link,
                                   LoadSubImagePacket* packet);
    int32_t (*dumpTextureMap)(GLContextRecord* ctx, KernelLinkBlock* link, uint32_t a);  // 31
    // 32: the kernel's screen-to-screen copy; always 1.
    int32_t (*copyFramebufferRect)(KernelLinkBlock* link, GLContextRecord* ctx, int32_t x,
                                   int32_t y, uint32_t width, uint32_t height, int32_t destX,
                                   int32_t destY, uint32_t sourceCode, uint32_t destCode);
    // 33: the kernel's pixel copy; 0 or 1 is done, anything else falls back.
    int32_t (*kernelCopyPixels)(GLContextRecord* ctx, KernelLinkBlock* link, int32_t x, int32_t y,
                                int32_t destX, int32_t destY, uint32_t width, uint32_t height,
                                uint32_t type);
    // 34 to 38: layer planes, on a device context; 1 on success.
    int32_t (*describeLayerPlane)(HDC dc, int32_t pixelFormat, int32_t plane, void* descriptor);
    int32_t (*setLayerPaletteEntries)(HDC dc, int32_t pixelFormat, int32_t plane, int32_t count,
                                      const uint32_t* entries);
    int32_t (*getLayerPaletteEntries)(HDC dc, int32_t pixelFormat, int32_t plane, int32_t count,
                                      uint32_t* entries);
    int32_t (*realizeLayerPalette)(HDC dc, int32_t pixelFormat, int32_t plane);
    int32_t (*swapLayerBuffers)(HDC dc, uint32_t planeMask);
    int32_t (*addSwapHintRect)(KernelLinkBlock* link, int32_t x, int32_t y, int32_t width,
                               int32_t height);  // 39
    // 40 to 43: buffer regions; 40 stores the region handle on success.
    int32_t (*newBufferRegion)(KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t* regionOut);
    int32_t (*deleteBufferRegion)(KernelLinkBlock* link, uint32_t region);
    int32_t (*readBufferRegion)(KernelLinkBlock* link, uint32_t region, int32_t x, int32_t y,
                                int32_t width, int32_t height);
    int32_t (*drawBufferRegion)(KernelLinkBlock* link, uint32_t region, int32_t x, int32_t y,
                                int32_t width, int32_t height, int32_t destX, int32_t destY);
    int32_t (*submitRegister304)(KernelLinkBlock* link, uint32_t value);  // 44
    // 45, 46: caller-built service packets; the slot fills words 0, 1 and 5.
    int32_t (*blitService)(GLContextRecord* ctx, uint32_t* packet, uint32_t* reply);
    int32_t (*texturePageService)(GLContextRecord* ctx, uint32_t* packet, uint32_t* reply);
    // 47: the reply word on success, else 0.
    int32_t (*queryBackBufferValid)(KernelLinkBlock* link, uint32_t a, uint32_t b, uint32_t c,
                                    uint32_t d);
};
static_assert(sizeof(HardwareInterfaceTable) == 48 * sizeof(void*));

extern HardwareInterfaceTable hardwareInterfaceTable;

// Builds the table once per process at start-up, under the process-wide mutex, for the platform
// that start-up found. On Windows 95/98 it loads the sibling library; FALSE then stops the driver.
BOOL __wglBuildHardwareInterface();
// The sibling library's table while it is loaded, else null.
const SiblingTable* __wglSiblingTable();

// The escape procedure through which the table's escapes go: the system's ExtEscape, the trace
// wrapper while the escape trace is active, or a procedure returning 1 on Windows 95/98.
using EscapeProc = int(STDCALL*)(HDC dc, int escape, int inSize, const char* in, int outSize,
                                 char* out);
extern EscapeProc escapeProc;
int STDCALL __ZIRCAEscapeStub(HDC dc, int escape, int inSize, const char* in, int outSize,
                              char* out);

// The context whose link block this is.
GLContextRecord* __ZIRCAContextOfLink(KernelLinkBlock* link);

// A sub-buffer the kernel did not take (an escape result of 0 or below) never reached the chip:
// the state it carried must go out again.
void __ZIRCANoteRefusedSubmit(GLContextRecord* ctx, int32_t result);

// Escapes sent outside the table.
// Depth fast clear of the whole window (escape 0xa9): the caller's three values.
void __ZIRCAFastClearWindow(GLContextRecord* ctx, uint32_t a, uint32_t b, uint32_t c);
int32_t __ZIRCAOrbexRequestStateReadback(GLContextRecord* ctx, KernelLinkBlock* link,
                                         uint32_t what);
int32_t __ZIRCASetCoreClock(KernelLinkBlock* link, uint32_t clockMode);
void __ZIRCADisableOrbex(GLContextRecord* ctx, uint32_t value);
// Caller-built 44-byte packet (request code in word 6), 16-byte reply; the slot fills words 0, 1
// and 5.
int32_t __ZIRCAOrbexSegmentService(GLContextRecord* ctx, uint32_t* packet, uint32_t* reply);
