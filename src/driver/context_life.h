// Creation and deletion of contexts: the exports, and the release of a context's parts that
// deletion and a failed creation share.
#pragma once

#include <cstdint>

#include "gl/types.h"
#include "platform/abi.h"
#include "platform/win32.h"

struct GLContextRecord;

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

// Releases what each part of the driver keeps in a context; any of it may be absent.
void __wglReleaseContextParts(GLContextRecord* ctx);
