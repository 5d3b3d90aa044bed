// The texture parameter, level and image queries and the colour-table queries: their names are
// checked here; the values come from the active unit's texture state.
#include <type_traits>

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_span.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"
#include "texture/color_table.h"
#include "texture/texture_binding.h"
#include "texture/texture_state.h"

namespace {

// Of the queries here only the texture parameter calls take this target; hasBoundState leaves it
// out, so the level and image queries refuse it.
constexpr GLenum kSharedTexturePalette = 0x81FB;
constexpr GLenum kBgr = 0x80E0;
constexpr GLenum kBgra = 0x80E1;
// The bound is inclusive: levels 0 to 11 pass and 12 gives GL_INVALID_VALUE.
constexpr GLint kMaxLevel = 11;
constexpr GLenum kColorTableFormat = 0x80D8;
constexpr GLenum kColorTableWidth = 0x80D9;
constexpr GLenum kColorTableRedSize = 0x80DA;
constexpr GLenum kColorTableIntensitySize = 0x80DF;

// Returns the current context with its derived state brought up to date, which matters when a mode
// change is still waiting to be validated. A null result means there is no context to record an
// error in, so callers just return.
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

// Bad targets and unknown names meet in one check: a refused target gives a count of 0, just as an
// unknown name does. Either way GL_INVALID_ENUM is recorded and params stays untouched.
template <typename T>
void getTexParameter(GLenum target, GLenum pname, T* params)
{
    GLContextRecord* ctx = validatedContext();
    if (ctx == nullptr)
        return;
    const bool targetOk =
        target == GL_TEXTURE_1D || target == GL_TEXTURE_2D || target == kSharedTexturePalette;
    // Four floats hold the widest parameter, the border colour.
    float values[4] = {};
    const int32_t count = targetOk ? __glTexParameterValues(ctx, target, pname, values) : 0;
    if (count <= 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // Only count elements are written, so a caller asking for a one-value name needs room for one.
    for (int32_t i = 0; i < count; ++i) {
        // A plain cast of a float outside the int range is undefined in C++, hence the saturating
        // conversion for the integer call.
        if constexpr (std::is_same_v<T, GLint>)
            params[i] = saturateToInt32(static_cast<double>(values[i]));
        else
            params[i] = values[i];
    }
}

// GL_TEXTURE_BORDER is tested by itself because GL_TEXTURE_BORDER_COLOR, which belongs to the
// texture and not to a level, has the value just below it.
bool isLevelParameter(GLenum pname)
{
    return (pname >= GL_TEXTURE_WIDTH && pname <= GL_TEXTURE_COMPONENTS) ||
           pname == GL_TEXTURE_BORDER ||
           (pname >= GL_TEXTURE_RED_SIZE && pname <= GL_TEXTURE_INTENSITY_SIZE);
}

// The checks run target, level, name, and the first that fails decides the error. Proxy targets
// are accepted here, since a proxy has level parameters though it has no image.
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

// The range runs through the eight formats from GL_RED to GL_LUMINANCE_ALPHA. Colour index,
// stencil and depth lie just below GL_RED and are refused.
bool isImageFormat(GLenum format)
{
    return (format >= GL_RED && format <= GL_LUMINANCE_ALPHA) || format == kBgr || format == kBgra;
}

// A target without a table fails each branch below and ends in the same GL_INVALID_ENUM as an
// unknown name. The sizes are 8 because a palette entry packs four components of one byte each.
template <typename T>
void getColorTableParameter(GLenum target, GLenum pname, T* params)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const TextureParams* table = __glLookupTexParams(ctx, target);
    GLint value = 0;
    if (table != nullptr && pname == kColorTableFormat)
        value = GL_RGBA;
    else if (table != nullptr && pname == kColorTableWidth)
        value = static_cast<GLint>(table->paletteSize);
    else if (table != nullptr && pname >= kColorTableRedSize && pname <= kColorTableIntensitySize)
        value = 8;
    else {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    params[0] = static_cast<T>(value);
}

}  // namespace

void __glGetColorTable(GLenum target, GLenum format, GLenum type, GLvoid* table)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    const TextureParams* params = __glLookupTexParams(ctx, target);
    // GL_BYTE to GL_FLOAT are consecutive values covering the integer types and float; GL_BITMAP
    // lies outside them.
    if (params == nullptr || type < GL_BYTE || type > GL_FLOAT || !isImageFormat(format)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // The cap keeps the loop inside image, which has room for paletteEntryCount entries.
    const GLsizei width = static_cast<GLsizei>(
        params->paletteSize < paletteEntryCount ? params->paletteSize : paletteEntryCount);
    // An empty palette is no error: the caller's memory is left as it was.
    if (width == 0)
        return;
    // The widest image: every entry as four floats.
    alignas(4) uint8_t image[paletteEntryCount * 4 * sizeof(float)];
    const int32_t chip = ctx->life.chipType;
    // On these two chip types alpha reads back as 1, whatever the entry's top byte holds.
    const bool opaque = chip == ChipVestrane || chip == ChipVestrane2;
    constexpr float byteScale = 1.0f / 255.0f;
    for (GLsizei i = 0; i < width; ++i) {
        const uint32_t entry = params->palette[i];
        PixelRecord pixel = {};
        pixel.format = GL_RGBA;
        // Red is the lowest byte: entry 0xFF804020 gives red 32/255, green 64/255, blue 128/255
        // and alpha 1.
        pixel.red = float(entry & 0xFF) * byteScale;
        pixel.green = float((entry >> 8) & 0xFF) * byteScale;
        pixel.blue = float((entry >> 16) & 0xFF) * byteScale;
        pixel.alpha = opaque ? 1.0f : float(entry >> 24) * byteScale;
        // The entry passes through pixel transfer before it is stored, so the result depends on
        // the current transfer state as well as on the palette.
        __glTransferPixel(ctx, &pixel);
        __glStorePixel(ctx, &pixel, i, 0, type, format, width, 1, image);
    }
    // The palette is packed as an image one row high. Width, format and type must match those
    // given to __glStorePixel, because image itself does not record its layout.
    __glPackImage(ctx, width, 1, format, type, image, table);
}

void __glGetColorTableParameteriv(GLenum target, GLenum pname, GLint* params)
{
    getColorTableParameter(target, pname, params);
}
void __glGetColorTableParameterfv(GLenum target, GLenum pname, GLfloat* params)
{
    getColorTableParameter(target, pname, params);
}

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
    // A proxy has no image to return, so it is refused here although the level parameter query
    // takes it.
    if (!hasBoundState(target) || isProxy(target)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // The level is checked before format and type: a call with both a bad level and a bad format
    // records GL_INVALID_VALUE.
    if (level < 0 || level > kMaxLevel) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (!isImageFormat(format) || type < GL_BYTE || type > GL_FLOAT)
        __glSetError(ctx, GL_INVALID_ENUM);
}
