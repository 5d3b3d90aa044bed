// The image rescaler: resizes an image of any pixel format and type of the texture paths to
// another width and height with a box filter, exactly by halves when both sides halve. It works
// through two working images of 16 bits per component, so 8- and 16-bit values pass unchanged
// when no filtering mixes them. Failures are reported with the GLU error values.
#pragma once

#include <cstdint>

#include "gl/types.h"

struct GLContextRecord;
struct PixelStoreMode;

inline constexpr int32_t scaleInvalidEnum = 100900;
inline constexpr int32_t scaleInvalidValue = 100901;
inline constexpr int32_t scaleOutOfMemory = 100902;

// The layout of a packed image: every value 0 but the alignment, 1.
PixelStoreMode __glTightLayout();

// 0 on success (also when a size is 0, which writes nothing), else one of the values above.
int32_t __glScaleImage(GLContextRecord* ctx, GLenum format, GLint widthIn, GLint heightIn,
                       GLenum typeIn, const void* dataIn, GLint widthOut, GLint heightOut,
                       GLenum typeOut, void* dataOut, const PixelStoreMode& sourceLayout,
                       const PixelStoreMode& destinationLayout);

float __glScaleImageElementSize(GLenum type);
