// The argument checks of the texture image, sub-image and copy calls. Each records the first
// failure and returns null, or returns the state bound to the target. The display-list compile
// functions make the same checks at compile time.
#include <cstdint>

#include "context/context.h"
#include "gl/enums.h"
#include "state/error_recorder.h"
#include "texture/texture_binding.h"
#include "texture/texture_images.h"

namespace {

// Inclusive: levels 0 to 11 pass, so the levels array indexed after this test needs at least
// twelve entries.
constexpr GLint maxLevelIndex = 11;

bool isProxy(GLenum target)
{
    return target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D;
}

// GL_RED to GL_LUMINANCE_ALPHA are consecutive. The stencil and depth formats lie between
// GL_COLOR_INDEX and GL_RED, which is why the colour index is tested by itself.
bool isImageFormat(GLenum format)
{
    return format == GL_COLOR_INDEX || (format >= GL_RED && format <= GL_LUMINANCE_ALPHA) ||
           format == GL_BGR_EXT || format == GL_BGRA_EXT;
}

// The six integer types are consecutive. GL_FLOAT is the next value and GL_BITMAP lies further
// off, so callers test those two separately.
bool isIntegerType(GLenum type) { return type >= GL_BYTE && type <= GL_UNSIGNED_INT; }

bool isSmallIndexFormat(GLint f)
{
    return f == GL_COLOR_INDEX1_EXT || f == GL_COLOR_INDEX2_EXT || f == GL_COLOR_INDEX4_EXT;
}

// Compared as unsigned: a negative v turns into a very large number and falls above last.
bool inRange(GLint v, uint32_t first, uint32_t last)
{
    return uint32_t(v) >= first && uint32_t(v) <= last;
}

// The numbers 1 to 4 are the old component counts. The sized formats are tested as two ranges
// because GL_RGB2_EXT lies between them and is not accepted. The colour-index formats are outside
// both and are left to the caller.
bool isPlainInternalFormat(GLint f)
{
    return (f >= 1 && f <= 4) || f == GL_ALPHA || f == GL_RGB || f == GL_RGBA ||
           f == GL_LUMINANCE || f == GL_LUMINANCE_ALPHA || f == GL_R3_G3_B2 ||
           inRange(f, GL_ALPHA4, GL_INTENSITY16) || inRange(f, GL_RGB4, GL_RGBA16);
}

// 0 or a power of two.
bool isLevelSide(int64_t inner) { return inner >= 0 && (inner & (inner - 1)) == 0; }

// Returns null so that a check can record its error and leave in one statement.
TextureState* refuse(GLContextRecord* ctx, GLenum error)
{
    __glSetError(ctx, error);
    return nullptr;
}

// The application-side extent of a level along one axis: its inner size before the reduction,
// and the border.
int64_t applicationSide(int32_t inner, int32_t shift, int32_t border)
{
    // An inner side of 64 that was halved once, with a border of 1, gives 128 + 2 = 130.
    return (int64_t(inner) << shift) + 2 * int64_t(border);
}

// Offsets count from the first inner texel, so the border starts at -border. With a side of 130
// and a border of 1, offset -1 with size 130 just fits, while offset 0 with size 130 ends at 130,
// past 129. A size of zero is accepted, and 64 bits keep the sum from overflowing.
bool rangeFits(int64_t offset, int64_t size, int64_t side, int64_t border)
{
    return size >= 0 && offset >= -border && offset + size <= side - border;
}

}  // namespace

// The order of the tests decides which error is recorded: target, then type and format, then
// internal format, then level and border. The width and height are left to the callers.
TextureState* __glCheckTexImageArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                    GLint internalFormat, GLint border, GLenum format, GLenum type,
                                    GLint dimension)
{
    TextureState* state = __glLookupBoundTexState(ctx, target);
    if (state == nullptr || state->dimension != uint32_t(dimension))
        return refuse(ctx, GL_INVALID_ENUM);
    // Float data is refused for the colour-index internal formats.
    const bool indexFloat =
        internalFormat == GL_COLOR_INDEX8_EXT || isSmallIndexFormat(internalFormat);
    const bool typeOk = isIntegerType(type) || (type == GL_FLOAT && !indexFloat) ||
                        (type == GL_BITMAP && format == GL_COLOR_INDEX);
    if (!typeOk || !isImageFormat(format))
        return refuse(ctx, GL_INVALID_ENUM);
    // Of the formats that are not plain, GL_COLOR_INDEX8_EXT passes if the data is colour index
    // too. The 1, 2 and 4 bit index formats get GL_INVALID_VALUE whatever the data, and any other
    // number gets GL_INVALID_ENUM.
    if (!isPlainInternalFormat(internalFormat)) {
        if (internalFormat == GL_COLOR_INDEX8_EXT) {
            if (format != GL_COLOR_INDEX)
                return refuse(ctx, GL_INVALID_VALUE);
        } else {
            return refuse(ctx,
                          isSmallIndexFormat(internalFormat) ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        }
    }
    if (level < 0 || level > maxLevelIndex || border < 0 || border > 1)
        return refuse(ctx, GL_INVALID_VALUE);
    return state;
}

TextureState* __glCheckTexImage1DArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                      GLint internalFormat, GLsizei width, GLint border,
                                      GLenum format, GLenum type)
{
    TextureState* state =
        __glCheckTexImageArgs(ctx, target, level, internalFormat, border, format, type, 1);
    // The border is known to be 0 or 1 by now. A width of 66 with a border leaves 64 and passes, a
    // width of 1 with a border leaves -1 and fails, and a width of 0 without one passes as an
    // empty image.
    if (state != nullptr && !isLevelSide(int64_t(width) - 2 * border))
        return refuse(ctx, GL_INVALID_VALUE);
    return state;
}

TextureState* __glCheckTexImage2DArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                      GLint internalFormat, GLsizei width, GLsizei height,
                                      GLint border, GLenum format, GLenum type)
{
    TextureState* state =
        __glCheckTexImageArgs(ctx, target, level, internalFormat, border, format, type, 2);
    if (state != nullptr &&
        (!isLevelSide(int64_t(width) - 2 * border) || !isLevelSide(int64_t(height) - 2 * border)))
        return refuse(ctx, GL_INVALID_VALUE);
    return state;
}

TextureState* __glCheckTexSubImageArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                       GLenum format, GLenum type, GLint dimension, bool checkLevel)
{
    TextureState* state = __glLookupBoundTexState(ctx, target);
    if (state == nullptr || isProxy(target) || state->dimension != uint32_t(dimension))
        return refuse(ctx, GL_INVALID_ENUM);
    // The range test must stay ahead of the next one, which uses level as an index.
    if (level < 0 || level > maxLevelIndex)
        return refuse(ctx, GL_INVALID_VALUE);
    // A sub-image needs an image to go into. With checkLevel false this is skipped, and the caller
    // may get back a state whose level is not loaded.
    if (checkLevel && state->levels[level].loaded == 0)
        return refuse(ctx, GL_INVALID_OPERATION);
    // Float is accepted here with any image format, since no internal format takes part in this
    // call.
    const bool typeOk =
        isIntegerType(type) || type == GL_FLOAT || (type == GL_BITMAP && format == GL_COLOR_INDEX);
    if (!isImageFormat(format) || !typeOk)
        return refuse(ctx, GL_INVALID_ENUM);
    return state;
}

TextureState* __glCheckTexSubImage1DArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                         GLint xoffset, GLsizei width, GLenum format, GLenum type,
                                         bool checkRange)
{
    TextureState* state = __glCheckTexSubImageArgs(ctx, target, level, format, type, 1, true);
    if (state == nullptr || !checkRange)
        return state;
    const TextureLevel& l = state->levels[level];
    // The stored level may be smaller than the application's image, so its side is scaled back up
    // first. A level stored 32 wide after one halving counts as 64: offset 48 with width 16 fits,
    // with width 17 it does not.
    if (!rangeFits(xoffset, width, applicationSide(l.innerWidth, l.reductionShiftS, l.border),
                   l.border))
        return refuse(ctx, GL_INVALID_VALUE);
    return state;
}

TextureState* __glCheckTexSubImage2DArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                         GLint xoffset, GLint yoffset, GLsizei width,
                                         GLsizei height, GLenum format, GLenum type,
                                         bool checkRange)
{
    TextureState* state = __glCheckTexSubImageArgs(ctx, target, level, format, type, 2, true);
    if (state == nullptr || !checkRange)
        return state;
    const TextureLevel& l = state->levels[level];
    if (!rangeFits(xoffset, width, applicationSide(l.innerWidth, l.reductionShiftS, l.border),
                   l.border) ||
        !rangeFits(yoffset, height, applicationSide(l.innerHeight, l.reductionShiftT, l.border),
                   l.border))
        return refuse(ctx, GL_INVALID_VALUE);
    return state;
}

// The two unnamed parameters are the source position in the framebuffer, which plays no part in
// the result.
TextureState* __glCheckCopyTexImageArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                        GLint internalFormat, GLint, GLint, GLsizei width,
                                        GLsizei height, GLint border, GLint dimension)
{
    // GL_RGBA and GL_FLOAT describe the pixels that the copy calls read back. As float data is
    // refused for colour-index internal formats, a copy to one of those ends here with
    // GL_INVALID_ENUM.
    TextureState* state = __glCheckTexImageArgs(ctx, target, level, internalFormat, border, GL_RGBA,
                                                GL_FLOAT, dimension);
    if (state == nullptr)
        return nullptr;
    // Stricter than a whole image: proxies and the component counts 1 to 4 pass the common check
    // but are refused for a copy.
    if (isProxy(target) || (internalFormat >= 1 && internalFormat <= 4))
        return refuse(ctx, GL_INVALID_ENUM);
    if (!isLevelSide(int64_t(width) - 2 * border) ||
        (dimension == 2 && !isLevelSide(int64_t(height) - 2 * border)))
        return refuse(ctx, GL_INVALID_VALUE);
    return state;
}

TextureState* __glCheckCopyTexSubImageArgs(GLContextRecord* ctx, GLenum target, GLint level,
                                           GLint xoffset, GLint yoffset, GLint, GLint,
                                           GLsizei width, GLsizei height, GLint dimension,
                                           bool checkRange)
{
    // The level test is on, so the destination must have been loaded, even when checkRange is
    // false.
    TextureState* state =
        __glCheckTexSubImageArgs(ctx, target, level, GL_RGBA, GL_FLOAT, dimension, true);
    if (state == nullptr || !checkRange)
        return state;
    // The copy is checked against the level as the application sees it, like a sub-image.
    const TextureLevel& l = state->levels[level];
    const bool xFits = rangeFits(
        xoffset, width, applicationSide(l.innerWidth, l.reductionShiftS, l.border), l.border);
    // A 1D copy ignores yoffset and height.
    const bool yFits =
        dimension == 1 ||
        rangeFits(yoffset, height, applicationSide(l.innerHeight, l.reductionShiftT, l.border),
                  l.border);
    if (!xFits || !yFits)
        return refuse(ctx, GL_INVALID_VALUE);
    return state;
}
