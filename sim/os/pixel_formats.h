// Pixel formats of the simulated display: a description per format, and the standard list that a
// machine has unless a test gives its own.
#pragma once

#include <vector>

#include "platform/win32_gdi.h"

enum class ColorForm {
    Rgba8888,  // 32 bits: red, green, blue and alpha, 8 bits each
    Rgb888,    // 24 bits: red, green, blue, no alpha
    Rgb565,    // 16 bits
    Index8,    // 8-bit colour index
};

struct PixelFormatSpec {
    ColorForm color = ColorForm::Rgba8888;
    bool doubleBuffer = true;
    bool stereo = false;
    int depthBits = 24;
    int stencilBits = 8;
    int accumBits = 0;  // RGBA forms only; 64 gives 16 bits per component

    bool operator==(const PixelFormatSpec&) const = default;
};

PIXELFORMATDESCRIPTOR simMakePixelFormat(const PixelFormatSpec& spec);

// Every combination of colour form, single and double buffering, mono and stereo, depth 0, 16, 24
// and 32, stencil 0 and 8, and (for the RGBA forms) accumulation 0 and 64, in that nesting order
// with the colour form outermost and the accumulation innermost.
std::vector<PIXELFORMATDESCRIPTOR> simStandardPixelFormats();

// The 1-based index of the format that the given description names in the current machine's
// list, 0 when the list has none.
int simFindPixelFormat(const PixelFormatSpec& spec);
