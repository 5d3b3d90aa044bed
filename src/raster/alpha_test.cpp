// The alpha test on the host.
#include "raster/alpha_test.h"

#include "context/context.h"
#include "gl/enums.h"

uint32_t __glAlphaTestRejects(const GLContextRecord* ctx, float alpha)
{
    const float ref = ctx->state.alphaRef;
    switch (ctx->state.alphaFunc) {
    case GL_NEVER:
        return 1;
    case GL_LESS:
        return alpha >= ref;
    case GL_EQUAL:
        return alpha != ref;
    case GL_LEQUAL:
        return alpha > ref;
    case GL_GREATER:
        return alpha <= ref;
    case GL_NOTEQUAL:
        return alpha == ref;
    case GL_GEQUAL:
        return alpha < ref;
    default:
        return 0;
    }
}
