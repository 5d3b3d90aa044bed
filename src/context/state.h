// Context fields of the GL state machine.
#pragma once

#include <cstdint>

// The rectangle as glScissor was given it.
struct ScissorRect {
    int32_t x, y, width, height;
};

struct GLStateFields {
    ScissorRect scissorRect;
    // The viewport covers the whole window at its screen origin (the guard band is usable).
    uint8_t viewportIsWindow;
};
