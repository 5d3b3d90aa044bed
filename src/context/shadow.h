// Context fields of the register shadow and the words derived from it.
#pragma once

#include <cstdint>

// The copy of the rasteriser registers last sent, one word per register.
struct RegisterShadow {
    uint32_t word[218];
};

struct ShadowFields {
    RegisterShadow* registerShadow;  // allocated zero-filled with the context
};
