// The GL error a context has recorded and not yet returned.
#pragma once

#include <cstdint>

struct GLErrorState {
    uint32_t errorCode;  // the first error since the last glGetError; 0 is GL_NO_ERROR
};
