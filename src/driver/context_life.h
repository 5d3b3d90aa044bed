// Creation and deletion of contexts: the exports, the derivations that creation makes from the
// pixel format and the board, and the release of a context's parts that deletion and a failed
// creation share.
#pragma once

#include <cstdint>

#include "gl/types.h"
#include "platform/abi.h"
#include "platform/win32.h"

struct GLContextRecord;
struct BoardRecord;

// The native library exports only what is marked; the product exports through its module
// definition file.
#if defined(_WIN32)
#define QUIRNDAL_EXPORT extern "C"
#else
#define QUIRNDAL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

QUIRNDAL_EXPORT uintptr_t STDCALL DrvCreateContext(HDC dc);
QUIRNDAL_EXPORT uintptr_t STDCALL DrvCreateLayerContext(HDC dc, int32_t layerPlane);
QUIRNDAL_EXPORT BOOL STDCALL DrvDeleteContext(uintptr_t handle);

uint32_t __wglCreateContext(HDC dc, int32_t layerPlane);
int32_t __wglChipTypeFromBoard(const BoardRecord& board);
void __wglSetupFramebufferFormat(GLContextRecord* ctx);
// The depth/stencil word from the requested bits, the chip type, the board's local-buffer width
// and the drawable-code mode.
void __wglLayOutDepthStencil(GLContextRecord* ctx, uint32_t requestedDepth,
                             uint32_t requestedStencil);
// The state-change procedure and the three slots after it start as procedures that do nothing.
void __wglInitStateChangeSlots(GLContextRecord* ctx);
// Releases what each part of the driver keeps in a context; any of it may be absent.
void __wglReleaseContextParts(GLContextRecord* ctx);
