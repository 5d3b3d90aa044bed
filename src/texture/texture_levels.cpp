// The level records of texture states: what an internal format means, the level-store
// procedures that record a level of given sizes, the level queries, and the page information
// that the host-page textures read.
#include <cstring>

#include "context/context.h"
#include "driver/locks.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/hardware_interface.h"
#include "state/error_recorder.h"
#include "texture/texture_binding.h"
#include "texture/texture_images.h"
#include "texture/texture_pages.h"
#include "texture/texture_state.h"

namespace {

// The largest side of a level at level 0 size; beyond it a level would pass the 12 levels.
constexpr int64_t maxTextureSide = 2048;

// For a palette format, components carries the internal format value itself rather than a count,
// so read it together with baseFormat.
struct FormatClass {
    uint32_t components;
    uint32_t baseFormat;
};

// Both ends are included. A negative value turns into a huge unsigned one and so falls outside.
bool inRange(GLint v, uint32_t first, uint32_t last)
{
    return uint32_t(v) >= first && uint32_t(v) <= last;
}

// The family of an internal format; components 0 for a value of none.
FormatClass formatClassOf(GLint f)
{
    // The bare numbers 1 to 4 tested below are the component counts that GL 1.0 took as internal
    // formats. The sized formats of a family have consecutive values, so one range test covers
    // them.
    if (f == GL_ALPHA || inRange(f, GL_ALPHA4, GL_ALPHA16))
        return {1, GL_ALPHA};
    if (f == 1 || f == GL_LUMINANCE || inRange(f, GL_LUMINANCE4, GL_LUMINANCE16))
        return {1, GL_LUMINANCE};
    if (f == 2 || f == GL_LUMINANCE_ALPHA ||
        inRange(f, GL_LUMINANCE4_ALPHA4, GL_LUMINANCE16_ALPHA16))
        return {2, GL_LUMINANCE_ALPHA};
    if (f == GL_INTENSITY || inRange(f, GL_INTENSITY4, GL_INTENSITY16))
        return {1, GL_INTENSITY};
    // GL_R3_G3_B2 lies outside the run from GL_RGB4 to GL_RGB16 and needs its own test.
    if (f == 3 || f == GL_RGB || f == GL_R3_G3_B2 || inRange(f, GL_RGB4, GL_RGB16))
        return {3, GL_RGB};
    if (f == 4 || f == GL_RGBA || inRange(f, GL_RGBA2, GL_RGBA16))
        return {4, GL_RGBA};
    if (inRange(f, GL_COLOR_INDEX1_EXT, GL_COLOR_INDEX16_EXT))
        return {uint32_t(f), GL_COLOR_INDEX};
    return {0, 0};
}

// Counts the shifts that bring n to 0, starting from -1: 5 goes 2, 1, 0 in three shifts and gives
// 2. Zero and negative numbers give -1.
int32_t floorLog2(int64_t n)
{
    int32_t l = -1;
    while (n > 0) {
        n >>= 1;
        ++l;
    }
    return l;
}

// The chip types whose texels take the value chips' rules.
bool valueChipRules(int32_t chip) { return chip == ChipVestrane2 || chip == ChipVestrane; }

// Fills in the format fields and component sizes and leaves the dimensions to the caller. An
// unknown format raises no error here: components, base format and all sizes become 0.
void analyzeInto(GLContextRecord* ctx, TextureLevel* out, GLint internalFormat)
{
    const FormatClass c = formatClassOf(internalFormat);
    const bool sixteen = ctx->tex.texels16Bit != 0;
    out->components = c.components;
    out->internalFormat = uint32_t(internalFormat);
    out->baseFormat = c.baseFormat;
    // A palette level keeps its exact format, since that tells the index width; other formats are
    // reduced to their base, so GL_RGB8 is stored as GL_RGB.
    out->storedFormat = c.baseFormat == GL_COLOR_INDEX ? uint32_t(internalFormat) : c.baseFormat;
    // The record comes in as a copy of the old level, so sizes of the former format must go first:
    // an RGBA level respecified as alpha would otherwise still report red bits.
    out->redSize = out->greenSize = out->blueSize = out->alphaSize = 0;
    out->luminanceSize = out->intensitySize = 0;
    switch (c.baseFormat) {
    case GL_ALPHA:
        out->alphaSize = 8;
        break;
    case GL_LUMINANCE:
        out->luminanceSize = 8;
        break;
    case GL_LUMINANCE_ALPHA: {
        const uint32_t bits = sixteen && valueChipRules(ctx->life.chipType) ? 4 : 8;
        out->luminanceSize = out->alphaSize = bits;
        break;
    }
    case GL_INTENSITY:
        out->intensitySize = 8;
        break;
    case GL_RGB:
        out->redSize = out->greenSize = out->blueSize = sixteen ? 5 : 8;
        break;
    case GL_RGBA:
        out->redSize = out->greenSize = out->blueSize = out->alphaSize = sixteen ? 4 : 8;
        break;
    default:
        break;
    }
}

// Empties the sizes and format but leaves the host image pointer, chip address, dimension and
// reduction shifts alone. An internal format of 1 is GL's initial value for a level that was never
// specified.
void clearLevelImage(TextureLevel& l)
{
    l.width = l.height = l.border = 0;
    l.innerWidth = l.innerHeight = 0;
    l.innerWidthF = l.innerHeightF = 0.0f;
    l.log2Width = l.log2Height = 0;
    l.widthBy2048 = l.heightBy2048 = 0.0f;
    l.components = 0;
    l.baseFormat = l.storedFormat = 0;
    l.internalFormat = 1;
    l.redSize = l.greenSize = l.blueSize = l.alphaSize = l.luminanceSize = l.intensitySize = 0;
}

// What every level-store leaves in the level, whatever the image.
void markLevel(TextureLevel& l, TextureState* state, uintptr_t memoryHandle, GLint level)
{
    l.owner = state;
    l.level = level;
    l.memoryHandle = memoryHandle;
}

// The process-wide answer of the page service, fetched once.
struct TexturePageInfo {
    // The reply words after the first one. The flag below records that the query was made, not
    // that it succeeded.
    uint32_t words[4];
    uint8_t fetched;
};
constinit TexturePageInfo texturePageInfo = {};

constexpr uint32_t pageRequestQuery = 8;

}  // namespace

// GL_RGB8 gives 3, while GL_COLOR_INDEX8_EXT comes back as itself because its class holds no real
// count.
int32_t __glComponentsOfInternalFormat(GLint internalFormat)
{
    const FormatClass c = formatClassOf(internalFormat);
    return c.components != 0 && c.baseFormat != GL_COLOR_INDEX ? int32_t(c.components)
                                                               : internalFormat;
}

// The fraction is dropped before the count, so 300.5 gives 8; anything below 1 gives -1.
float __glFloorLog2(float n) { return n < 1.0f ? -1.0f : float(floorLog2(int64_t(n))); }

// The level must be non-negative, as it is used as a shift count. The early returns leave out
// untouched, but once the format is analysed it has changed even if the result is 0, which is why
// the level stores pass a copy.
int64_t __glAnalyzeTexFormat(GLContextRecord* ctx, TextureState*, TextureLevel* out, GLint level,
                             GLint internalFormat, GLint width, GLint height, GLint border,
                             GLint dimension)
{
    if (width == 0 || height == 0)
        return 0;
    const int64_t b = border;
    // The 64-bit type keeps the shift by level below from overflowing. With a border of 1, a width
    // of 66 has 64 inner texels; at level 3 an inner 256 reaches 2048 and passes, while 512
    // reaches 4096 and is refused.
    const int64_t innerW = int64_t(width) - 2 * b;
    // A 1D image has its border on the width alone, so its height counts as one texel.
    const int64_t innerH = dimension == 1 ? 1 : int64_t(height) - 2 * b;
    // An image without texels inside its border on either axis empties the level.
    if (innerW <= 0 || innerH <= 0)
        return 0;
    // The bound holds on every board, so that no level chain passes the twelve levels.
    if ((innerW << level) > maxTextureSide || (innerH << level) > maxTextureSide)
        return -1;
    analyzeInto(ctx, out, internalFormat);
    // The border does not grow with the level: width 66 with border 1 at level 2 implies a base of
    // 64 * 4 + 2 = 258.
    const GLint baseW = GLint((innerW << level) + 2 * b);
    const GLint baseH = dimension == 1 ? 1 : GLint((innerH << level) + 2 * b);
    // Without a size procedure the image is treated as empty.
    if (ctx->tex.texProcs.texLevelSizeProc == nullptr)
        return 0;
    return ctx->tex.texProcs.texLevelSizeProc(ctx, baseW, baseH, border, GLenum(internalFormat),
                                              dimension);
}

// Analyses into a copy and commits it when the size is positive. The level indexes the array
// directly, so the caller must have checked its range.
int32_t __glStoreTextureLevel(GLContextRecord* ctx, TextureState* state, uintptr_t memoryHandle,
                              GLint level, GLint internalFormat, GLint width, GLint height,
                              GLint border, GLint dimension, int32_t reductionShiftS,
                              int32_t reductionShiftT)
{
    TextureLevel& l = state->levels[level];
    // Starting from the current record keeps the fields the analysis does not set, such as the
    // host image pointer and the chip address, when the copy is written back.
    TextureLevel analysed = l;
    const int64_t bytes = __glAnalyzeTexFormat(ctx, state, &analysed, level, internalFormat, width,
                                               height, border, dimension);
    // An image that is too large leaves the old level and the texture state exactly as they were.
    if (bytes < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return 0;
    }
    if (bytes == 0) {
        clearLevelImage(l);
        l.reductionShiftS = l.reductionShiftT = 0;
        // An emptied base level takes the old image out of use too.
        if (level == 0)
            state->downloadState = 0;
    } else {
        // This overwrites the whole record, so the sizes have to be set after it.
        l = analysed;
        l.width = width;
        l.height = dimension == 1 ? 1 : height;
        l.border = border;
        l.innerWidth = width - 2 * border;
        l.innerHeight = dimension == 1 ? 1 : height - 2 * border;
        l.innerWidthF = float(l.innerWidth);
        l.innerHeightF = float(l.innerHeight);
        // The logarithms use the inner size: width 66 with border 1 gives 6, from 64.
        l.log2Width = floorLog2(l.innerWidth);
        l.log2Height = dimension == 1 ? 0 : floorLog2(l.innerHeight);
        // The scales use the full width and height, border included: 256 gives 0.125. The
        // coordinate scale queries hand these values out.
        l.widthBy2048 = float(double(l.width) * (1.0 / 2048.0));
        l.heightBy2048 = float(double(l.height) * (1.0 / 2048.0));
        l.dimension = uint32_t(dimension);
        l.reductionShiftS = reductionShiftS;
        l.reductionShiftT = reductionShiftT;
        // The longer side decides the last level of the chain: a 256 by 64 base gives 8, from 8
        // and 6.
        if (level == 0)
            state->maxLevel = l.log2Width > l.log2Height ? l.log2Width : l.log2Height;
    }
    // A stored and an emptied level alike count as not loaded from here on.
    l.loaded = 0;
    markLevel(l, state, memoryHandle, level);
    // 0 stands for an emptied level as well as a refused one; the refused one has also recorded
    // GL_INVALID_VALUE.
    return bytes > 0 ? 1 : 0;
}

// Records what a level would be without storing an image. It returns 0 even on success, so the
// result does not tell whether the image fits; the level's sizes do.
int32_t __glStoreProxyLevel(GLContextRecord* ctx, TextureState* state, uintptr_t memoryHandle,
                            GLint level, GLint internalFormat, GLint width, GLint height,
                            GLint border, GLint dimension, int32_t, int32_t)
{
    TextureLevel& l = state->levels[level];
    TextureLevel analysed = l;
    const int64_t bytes = __glAnalyzeTexFormat(ctx, state, &analysed, level, internalFormat, width,
                                               height, border, dimension);
    // Too large and empty are treated alike and no error is recorded: as GL's proxy targets
    // require, the caller learns of a refusal by querying a width of 0.
    if (bytes <= 0) {
        clearLevelImage(l);
    } else {
        // Just the fields that the level queries return are taken over; inner sizes, logarithms
        // and scales are not updated.
        l.width = width;
        l.height = dimension == 1 ? 1 : height;
        l.border = border;
        l.components = analysed.components;
        l.internalFormat = analysed.internalFormat;
        l.baseFormat = analysed.baseFormat;
        l.storedFormat = analysed.storedFormat;
        l.redSize = analysed.redSize;
        l.greenSize = analysed.greenSize;
        l.blueSize = analysed.blueSize;
        l.alphaSize = analysed.alphaSize;
        l.luminanceSize = analysed.luminanceSize;
        l.intensitySize = analysed.intensitySize;
    }
    markLevel(l, state, memoryHandle, level);
    return 0;
}

// Records no error itself: a target without a state, a level out of range and an unknown name all
// give 0, the same as a real zero.
int32_t __glTexLevelParameter(const GLContextRecord* constCtx, uint32_t target, int32_t level,
                              uint32_t pname)
{
    // The lookup takes a mutable context, hence the cast.
    GLContextRecord* ctx = const_cast<GLContextRecord*>(constCtx);
    const TextureState* state = __glLookupBoundTexState(ctx, target);
    if (state == nullptr || level < 0 || level >= int32_t(textureLevelCount))
        return 0;
    const TextureLevel& l = state->levels[level];
    switch (pname) {
    case GL_TEXTURE_WIDTH:
        return l.width;
    case GL_TEXTURE_HEIGHT:
        return l.height;
    case GL_TEXTURE_COMPONENTS:
        // This name shares its value with GL_TEXTURE_INTERNAL_FORMAT, so the answer is the format
        // as the caller gave it, such as GL_RGB8, and not a count.
        return int32_t(l.internalFormat);
    case GL_TEXTURE_BORDER:
        return l.border;
    case GL_TEXTURE_RED_SIZE:
        return int32_t(l.redSize);
    case GL_TEXTURE_GREEN_SIZE:
        return int32_t(l.greenSize);
    case GL_TEXTURE_BLUE_SIZE:
        return int32_t(l.blueSize);
    case GL_TEXTURE_ALPHA_SIZE:
        return int32_t(l.alphaSize);
    case GL_TEXTURE_LUMINANCE_SIZE:
        return int32_t(l.luminanceSize);
    case GL_TEXTURE_INTENSITY_SIZE:
        return int32_t(l.intensitySize);
    default:
        return 0;
    }
}

// The words are static, so the pointer stays valid; they read 0 until a query has been answered.
const uint32_t* __glTexturePageInfo() { return texturePageInfo.words; }

void __ZIRCAQueryTexturePageInfo(GLContextRecord* ctx)
{
    // The lock spans both the test and the request, so that two threads arriving together send one
    // query.
    __wglLock();
    if (!texturePageInfo.fetched) {
        // The Windows 95/98 forwarder sends the packet as it stands, so it starts zeroed.
        uint32_t request[13] = {};
        uint32_t reply[5] = {};
        request[6] = pageRequestQuery;
        const HardwareInterfaceTable* hw = ctx->life.hardwareInterface;
        // A refused query leaves the words 0.
        if (hw != nullptr && hw->texturePageService != nullptr &&
            hw->texturePageService(ctx, request, reply) > 0)
            memcpy(texturePageInfo.words, reply + 1, sizeof(texturePageInfo.words));
        // Set after a refusal too, so a failed query is not repeated.
        texturePageInfo.fetched = 1;
    }
    __wglUnlock();
}

uint32_t __glTextureDownloadState(const TextureObject* texture)
{
    return texture->state.downloadState;
}

void __glTextureFilters(const TextureObject* texture, uint32_t* minFilter, uint32_t* magFilter)
{
    *minFilter = texture->state.params.minFilter;
    *magFilter = texture->state.params.magFilter;
}

void __glTextureWraps(const TextureState* state, uint32_t* wrapS, uint32_t* wrapT)
{
    *wrapS = state->params.wrapS;
    *wrapT = state->params.wrapT;
}

uint32_t __glTextureLevel0Address(const TextureObject* texture)
{
    return texture->state.levels[0].chipAddress;
}

uint32_t __glTextureLevel0Components(const TextureObject* texture)
{
    // For a palette texture this is the internal format value, and for an emptied level 0.
    return texture->state.levels[0].components;
}

// Reads the 2D binding of the active unit, which must have a state bound, whatever texture
// validation chose for drawing.
void __glReadLineTextureScale(GLContextRecord* ctx, float* scaleS, float* scaleT)
{
    const TextureState* state = ctx->tex.activeTextureUnit->boundStates[TexTarget::Tex2D];
    *scaleS = state->levels[0].widthBy2048;
    *scaleT = state->levels[0].heightBy2048;
}
