// Context fields of procedure slots that make-current and validation install.
#pragma once

#include <cstdint>

struct GLContextRecord;

using ErrorHookProc = void (*)(GLContextRecord* ctx, uint32_t code);
using StateProc = void (*)(GLContextRecord* ctx);

// A framebuffer word read back as bytes, each channel at the top of its byte.
struct UnpackedPixel {
    uint32_t red, green, blue, alpha;
};

using PackColorProc = uint32_t (*)(float red, float green, float blue, float alpha);
using PackIndexProc = uint32_t (*)(float index);
using UnpackIndexProc = uint32_t (*)(uint32_t word);
using UnpackPixelProc = UnpackedPixel (*)(uint32_t word);
// (destination bytes, source words, pixel count, BGR order flag)
using ConvertSpanProc = void (*)(uint8_t* destination, const uint32_t* source, uint32_t count,
                                 uint32_t bgr);

struct ProcedureSlots {
    // Called after every recorded GL error; does nothing unless a debugger installs one.
    ErrorHookProc errorHook;
    // The state-change procedure and the three slots after it.
    StateProc stateChangeProc;
    StateProc stateChangeExtraProcs[3];
    // The pickers that make-current runs once the defaults are set.
    StateProc pickTextureProc;
    StateProc pickAllProc;

    // Framebuffer pixel procedures, installed with the register shadow.
    PackColorProc packColorProc;
    PackIndexProc packIndexProc;
    UnpackIndexProc unpackIndexProc;
    UnpackPixelProc unpackPixelProc;
    ConvertSpanProc convertSpanRGBAProc;
    ConvertSpanProc convertSpanRGBProc;
};
