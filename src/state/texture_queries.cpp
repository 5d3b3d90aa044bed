// The texture parameter, level and image queries: their names are checked here; the values come
// from the active unit's texture state.
#include <type_traits>

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/state_validation.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"
#include "texture/texture_state.h"

namespace {

constexpr GLenum kSharedTexturePalette = 0x81FB;
constexpr GLenum kBgr = 0x80E0;
constexpr GLenum kBgra = 0x80E1;
constexpr GLint kMaxLevel = 11;

GLContextRecord* validatedContext()
{
    GLContextRecord* ctx = stateContext();
    if (ctx != nullptr && ctx->pipe.modeWord != ctx->pipe.validModeWord)
        __glValidateState(ctx);
    return ctx;
}

bool isProxy(GLenum target)
{
    return target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D;
}
bool hasBoundState(GLenum target)
{
    return target == GL_TEXTURE_1D || target == GL_TEXTURE_2D || isProxy(target);
}

template <typename T>
void getTexParameter(GLenum target, GLenum pname, T* params)
{
    GLContextRecord* ctx = validatedContext();
    if (ctx == nullptr)
        return;
    const bool targetOk =
        target == GL_TEXTURE_1D || target == GL_TEXTURE_2D || target == kSharedTexturePalette;
    float values[4] = {};
    const int32_t count = targetOk ? __glTexParameterValues(ctx, target, pname, values) : 0;
    if (count <= 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<T, GLint>)
            params[i] = saturateToInt32(static_cast<double>(values[i]));
        else
            params[i] = values[i];
    }
}

bool isLevelParameter(GLenum pname)
{
    return (pname >= GL_TEXTURE_WIDTH && pname <= GL_TEXTURE_COMPONENTS) ||
           pname == GL_TEXTURE_BORDER ||
           (pname >= GL_TEXTURE_RED_SIZE && pname <= GL_TEXTURE_INTENSITY_SIZE);
}

template <typename T>
void getTexLevelParameter(GLenum target, GLint level, GLenum pname, T* params)
{
    GLContextRecord* ctx = validatedContext();
    if (ctx == nullptr)
        return;
    if (!hasBoundState(target)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (level < 0 || level > kMaxLevel) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (!isLevelParameter(pname)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    params[0] = static_cast<T>(__glTexLevelParameter(ctx, target, level, pname));
}

}  // namespace

void STDCALL glGetTexParameterfv(GLenum target, GLenum pname, GLfloat* params)
{
    getTexParameter(target, pname, params);
}
void STDCALL glGetTexParameteriv(GLenum target, GLenum pname, GLint* params)
{
    getTexParameter(target, pname, params);
}

void STDCALL glGetTexLevelParameterfv(GLenum target, GLint level, GLenum pname, GLfloat* params)
{
    getTexLevelParameter(target, level, pname, params);
}
void STDCALL glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params)
{
    getTexLevelParameter(target, level, pname, params);
}

// The checks only: with good arguments no pixel is written.
void STDCALL glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid*)
{
    GLContextRecord* ctx = validatedContext();
    if (ctx == nullptr)
        return;
    if (!hasBoundState(target) || isProxy(target)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    if (level < 0 || level > kMaxLevel) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    const bool formatOk =
        (format >= GL_RED && format <= GL_LUMINANCE_ALPHA) || format == kBgr || format == kBgra;
    if (!formatOk || type < GL_BYTE || type > GL_FLOAT)
        __glSetError(ctx, GL_INVALID_ENUM);
}
