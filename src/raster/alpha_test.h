// The GL alpha test evaluated on the host, for renderers that can drop a whole primitive of one
// colour before any of it reaches the chip, and for the paths that test vertices or pixels
// before they send them.
#pragma once

#include <cstdint>

#include "gl/enums.h"

struct GLContextRecord;

// 1 when the alpha fails the context's alpha function against its reference, else 0. GL_ALWAYS
// and a function value the driver does not know reject nothing.
uint32_t __glAlphaTestRejects(const GLContextRecord* ctx, float alpha);

// True when the alpha passes the function against the reference. GL_ALWAYS and a function value
// the driver does not know pass everything; with a NaN on either side only GL_NOTEQUAL passes
// besides them.
inline bool alphaPasses(uint32_t function, float alpha, float reference)
{
    switch (function) {
    case GL_NEVER:
        return false;
    case GL_LESS:
        return alpha < reference;
    case GL_EQUAL:
        return alpha == reference;
    case GL_LEQUAL:
        return alpha <= reference;
    case GL_GREATER:
        return alpha > reference;
    case GL_NOTEQUAL:
        return alpha != reference;
    case GL_GEQUAL:
        return alpha >= reference;
    default:
        return true;
    }
}
