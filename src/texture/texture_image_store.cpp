// Texture images on their way to the board: the image, sub-image and copy entry points, and the
// two cores that unpack a client image when its layout needs it, halve it as the options say,
// fit it to the board, rescale it once to the size it is stored at, record it in the level and
// hand it to the chip's load procedure. Sizes are worked out in 64 bits; an image that holds no
// texels never reaches the rescaler or the load.
#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pipeline/state_validation.h"
#include "pixel/image_scale.h"
#include "pixel/pixel_image.h"
#include "pixel/pixel_operation.h"
#include "pixel/pixel_readback.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"
#include "texture/texture_binding.h"
#include "texture/texture_images.h"

namespace {

bool isProxy(GLenum target)
{
    return target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D;
}

// Gives -1 for zero and negative input, 0 for 1, and 6 for both 64 and 100.
int32_t floorLog2(int64_t n)
{
    int32_t l = -1;
    while (n > 0) {
        n >>= 1;
        ++l;
    }
    return l;
}

// Zero and negative exponents give 1, so a side that is halved too often stops at one texel.
int64_t powerOfTwo(int32_t e) { return e <= 0 ? 1 : int64_t(1) << e; }

// The key with the component count of the texture the active unit draws with.
uint32_t revalidationKey(GLContextRecord* ctx)
{
    // With no texture in use the component count is taken as 0.
    const TextureState* inUse = ctx->tex.activeTextureUnit->stateInUse;
    return __glTextureRevalidationKey(ctx, inUse != nullptr ? inUse->levels[0].components : 0);
}

// rememberedKey must come from before the image was stored, and this call from after it, or the
// comparison at the end cannot show a change.
void settleAfterWholeImage(GLContextRecord* ctx, TextureState* state, GLint level,
                           uint32_t rememberedKey)
{
    // A compiled image on the host pages must not be taken for the one in use while the list is
    // being compiled only.
    const bool holdDownload = driverOptions.supportSoftimage351 && state->storingForList &&
                              ctx->lists.listMode == GL_COMPILE;
    // Saved and put back around runPickTexture, so the zero is seen during that call and not after
    // it.
    const uint32_t savedDownload = state->downloadState;
    if (holdDownload)
        state->downloadState = 0;
    runPickTexture(ctx);
    if (holdDownload)
        state->downloadState = savedDownload;
    // For the other levels the caller passes a key of 0 that was not worked out, so there is
    // nothing to compare. For level 0 everything is picked again if the texturing enable or the
    // component count differs from before.
    if (level == 0) {
        if (__glTextureRevalidationKey(ctx, state->levels[0].components) != rememberedKey)
            runPickAll(ctx);
    }
}

// The store modes the rescaler reads the caller's image through.
PixelStoreMode sourceLayout(GLContextRecord* ctx, bool clientLayout)
{
    // The unpack store describes just the caller's own memory. Pixels that were unpacked already,
    // or that the driver made itself, are tightly packed.
    return clientLayout ? ctx->pixel.state.unpack : __glTightLayout();
}

// The image in the driver's packed layout when the unpack store does not already give it.
struct Unpacked {
    // Points at the caller's pixels or into buffer, or is null when there are no pixels to load.
    const void* data;
    void* buffer;  // owned, or null
    // Tells a failed allocation from an image that simply has no pixels; data is null in both
    // cases.
    bool failed;
};

Unpacked unpackIfNeeded(GLContextRecord* ctx, GLsizei width, GLsizei height, GLenum format,
                        GLenum type, const GLvoid* pixels, bool fromClient)
{
    Unpacked u{pixels, nullptr, false};
    // Null pixels are not an error: the level is then recorded without data. Pixels that do not
    // come from the client skip the unpacking, as they are packed already.
    if (pixels == nullptr || !fromClient || !__glImageNeedsUnpack(ctx, width, format, type))
        return u;
    u.buffer = __glAllocImage(ctx, __glImageSize(width, height, format, type));
    if (u.buffer == nullptr) {
        // An image of size zero may get no buffer, and that is not a failure. It goes on as an
        // image without pixels.
        u.failed = __glImageSize(width, height, format, type) > 0;
        u.data = nullptr;
        return u;
    }
    __glUnpackImage(ctx, width, height, format, type, pixels, u.buffer);
    // The caller of this function has to free buffer, which is why it is kept apart from data.
    u.data = u.buffer;
    return u;
}

// The sizes an image is stored at, and how many times each axis was halved.
struct Reduction {
    // The width and height include the border, as in the application's call.
    GLint width, height, border;
    // Kept in the level, so that later sub-images can be brought to the same scale.
    int32_t shiftS, shiftT;
    // True when the pixels need the rescaler. It can be true with both shifts at zero: an image of
    // 66 that loses its border becomes 64, and its inner size is unchanged.
    bool reduced;
};

// Works on w, h and b in three steps, each starting from the result of the one before: the border
// is dropped, the option halves the sides, and the board limit makes them smaller still. The
// shifts are derived at the end from the original and the final inner sizes.
Reduction reduce(GLContextRecord* ctx, GLenum target, GLint level, GLint internalFormat,
                 GLint width, GLint height, GLint border, GLenum format, GLint dimension)
{
    // The unchanged size with no shifts, which the early returns hand back.
    Reduction r{width, height, border, 0, 0, false};
    const int64_t innerW = int64_t(width) - 2 * border;
    const int64_t innerH = dimension == 1 ? 1 : int64_t(height) - 2 * border;
    // An empty image has no texels to reduce; it empties the level as it stands.
    if (ctx->config.hostTextureMemory || format == GL_COLOR_INDEX || innerW <= 0 || innerH <= 0)
        return r;
    const int32_t chip = ctx->life.chipType;
    const int32_t lw0 = floorLog2(innerW), lh0 = floorLog2(innerH);
    int64_t w = width, h = height, b = border;
    bool applied = false;
    // The value chips take no border: it is scaled away with the image.
    if ((chip == ChipVestrane2 || chip == ChipVestrane) && !isProxy(target) && b == 1) {
        // Both border texels go and the inner size stays, so 66 becomes 64. b is cleared as well,
        // so the steps below do not add the border again.
        w -= 2;
        if (dimension == 2)
            h = h - 2 < 1 ? 1 : h - 2;
        b = 0;
        applied = true;
    }
    const uint32_t n = driverOptions.textureCompression;
    if (n > 0) {
        const int32_t lw = floorLog2(w - 2 * b), lh = dimension == 2 ? floorLog2(h - 2 * b) : 0;
        // Each axis is halved n times but not below one texel, and the border is added back after.
        // With n = 1 and no border, 64 becomes 2^(6 - 1) = 32 and 1 stays 1.
        w = powerOfTwo(lw - int32_t(n) > 0 ? lw - int32_t(n) : 0) + 2 * b;
        if (dimension == 2)
            h = powerOfTwo(lh - int32_t(n) > 0 ? lh - int32_t(n) : 0) + 2 * b;
        applied = true;
    }
    // Skipped when there is no size limit or no procedure to measure a texture with.
    const uint32_t m = ctx->tex.maxTextureSizeLog2;
    if (m != 0 && ctx->tex.texProcs.texLevelSizeProc != nullptr) {
        // The size is worked back to level 0, so each level of a texture is judged by the same
        // base image. A side of 16 at level 2 stands for 64.
        const int64_t baseW = ((w - 2 * b) << level) + 2 * b;
        const int64_t baseH =
            dimension == 1 ? 1 : (((h - 2 * b) < 1 ? 1 : h - 2 * b) << level) + 2 * b;
        // A base side that does not fit a GLint would be cut off by the casts, so it counts as the
        // largest size without being measured.
        const uint32_t bytes =
            baseW > INT32_MAX || baseH > INT32_MAX
                ? UINT32_MAX
                : ctx->tex.texProcs.texLevelSizeProc(ctx, GLint(baseW), GLint(baseH), GLint(b),
                                                     GLenum(internalFormat), dimension);
        if (bytes > ctx->tex.maxTextureBytes) {
            // Taken from the application's inner size and not from w and h, which the steps above
            // may have changed.
            const int32_t lw = lw0 + level, lh = dimension == 2 ? lh0 + level : 0;
            int32_t fitW, fitH;
            // The longer side gets 2^m and the shorter keeps its proportion. With m = 8 and a base
            // of 1024 by 256, the exponents 10 and 8 become 8 and 6, which is 256 by 64.
            if (lw >= lh) {
                fitW = int32_t(m);
                fitH = int32_t(m) + lh - lw;
            } else {
                fitW = int32_t(m) + lw - lh;
                fitH = int32_t(m);
            }
            // Brings the fitted base back down to this level. In the example above, level 2
            // becomes 2^(8 - 2) = 64 by 2^(6 - 2) = 16; a side that runs out of halvings stays at
            // one texel.
            const int64_t fw = (fitW > level ? powerOfTwo(fitW - level) : 1) + 2 * b;
            const int64_t fh =
                dimension == 1 ? 1 : (fitH > level ? powerOfTwo(fitH - level) : 1) + 2 * b;
            // The fit only ever makes an image smaller.
            if (fw <= w && fh <= h && (fw < w || fh < h)) {
                w = fw;
                h = fh;
                applied = true;
            }
        }
    }
    if (!applied)
        return r;
    r.width = GLint(w < 1 ? 1 : w);
    r.height = GLint(h < 1 ? 1 : h);
    r.border = GLint(b);
    const int64_t newInnerW = r.width - 2 * int64_t(b);
    const int64_t newInnerH = dimension == 1 ? 1 : r.height - 2 * int64_t(b);
    // The halvings are counted from the sizes in the end, whichever step caused them: an inner
    // side of 128 stored as 32 gives 7 - 5 = 2.
    const int32_t sS = lw0 - floorLog2(newInnerW < 1 ? 1 : newInnerW);
    const int32_t sT = dimension == 1 ? 0 : lh0 - floorLog2(newInnerH < 1 ? 1 : newInnerH);
    r.shiftS = sS > 0 ? sS : 0;
    r.shiftT = sT > 0 ? sT : 0;
    // The sizes are compared because applied can be set with no effect, as when the option halves
    // an image that is one texel already.
    r.reduced = r.width != width || r.height != height || r.border != border;
    return r;
}

// The common start of the image entry points. Without a current context it returns null and the
// call does nothing. The batch is flushed first, then the state is validated if its mode words
// differ.
GLContextRecord* imageCallContext()
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return nullptr;
    flushBatch(ctx);
    if (ctx->pipe.modeWord != ctx->pipe.validModeWord)
        __glValidateState(ctx);
    return ctx;
}

// The handle of the object bound to the target, or nothing after GL_INVALID_ENUM.
bool boundHandle(GLContextRecord* ctx, GLenum target, uintptr_t* handle)
{
    // On failure the error is recorded and *handle is left alone, so the caller must look at the
    // result before it uses the handle.
    const TextureState* state = __glLookupBoundTexState(ctx, target);
    if (state == nullptr) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return false;
    }
    *handle = state->kernelHandle;
    return true;
}

uintptr_t handleOrZero(GLContextRecord* ctx, GLenum target)
{
    // Silent for an unknown target. The store cores look up the same target in their checks and
    // record the error there, so it is not recorded twice.
    const TextureState* state = __glLookupBoundTexState(ctx, target);
    return state != nullptr ? state->kernelHandle : 0;
}

// The framebuffer rectangle as RGBA floats, rows from the bottom up. Pixels the read-back does
// not reach stay zero.
GLfloat* readRectangle(GLContextRecord* ctx, GLint x, GLint y, GLsizei width, GLsizei height)
{
    // Four floats for each pixel, 16 bytes: 64 by 64 pixels take 65536 bytes.
    const int64_t bytes = int64_t(width) * height * 16;
    // Null has two meanings here. An empty rectangle gives null with no error, while one too large
    // for the allocator's 32-bit size gives null with GL_OUT_OF_MEMORY. Callers tell them apart by
    // the width and height.
    if (bytes <= 0 || bytes > int64_t(UINT32_MAX)) {
        if (bytes > 0)
            __glSetError(ctx, GL_OUT_OF_MEMORY);
        return nullptr;
    }
    GLfloat* rgba = static_cast<GLfloat*>(__glAllocZero(ctx, uint32_t(bytes)));
    if (rgba == nullptr)
        return nullptr;
    // Every early return lies above this line, so each begun pixel operation is also ended. The
    // caller owns the buffer and frees it.
    __ZIRCABeginPixelOperation(ctx);
    for (GLsizei i = 0; i < height; ++i)
        __ZIRCAReadSpanRGBA(ctx, rgba + int64_t(i) * width * 4, x, y + i, GL_COLOR, width);
    __ZIRCAEndPixelOperation(ctx);
    return rgba;
}

}  // namespace

// Bit 3 holds the texturing enable of the active unit and the low three bits the component count:
// enabled with 4 components gives 8 + 4 = 12, disabled with 3 gives 3.
uint32_t __glTextureRevalidationKey(const GLContextRecord* ctx, uint32_t components)
{
    const uint32_t unit = ctx->tex.activeTextureIndex;
    return (uint32_t(ctx->state.enables.textureUnits[unit].texturingOn & 1u) << 3) |
           (components & 7u);
}

// True when the caller's rows are not already laid out in the packed form, so that a copy has to
// be made.
bool __glImageNeedsUnpack(GLContextRecord* ctx, GLsizei width, GLenum format, GLenum type)
{
    const PixelStoreMode& u = ctx->pixel.state.unpack;
    // Swapping bytes means nothing for one-byte types, so it does not force a copy for them. A row
    // length or a skip does so whatever the type.
    if ((u.swapBytes && type != GL_UNSIGNED_BYTE && type != GL_BYTE) || u.lsbFirst ||
        u.rowLength != 0 || u.skipRows != 0 || u.skipPixels != 0)
        return true;
    const int32_t a = u.alignment;
    const bool fourComponents = format == GL_RGBA || format == GL_BGRA_EXT;
    // In these cases the size of a pixel is a multiple of the alignment, so a row has no padding
    // at any width. The same holds for the short types below.
    if (type == GL_UNSIGNED_BYTE &&
        (a == 1 || (a == 2 && format == GL_LUMINANCE_ALPHA) || (a == 4 && fourComponents)))
        return false;
    if (type == GL_UNSIGNED_SHORT &&
        (a == 1 || a == 2 || (a == 4 && format == GL_LUMINANCE_ALPHA) ||
         (a == 8 && fourComponents)))
        return false;
    // The general test on one row. Five GL_RGB pixels of unsigned bytes take 15 bytes, which is
    // not a multiple of 4, so alignment 4 needs a copy; four such pixels take 12 and do not.
    return __glImageSize(width, 1, format, type) % a != 0;
}

// Returns true when the load procedure took the image. False may mean a recorded error, a failed
// step or a level that is not loaded at all.
bool __glStoreTexImage(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                       GLsizei height, GLint border, GLenum format, GLenum type,
                       const GLvoid* pixels, uintptr_t memoryHandle, GLint dimension,
                       bool fromClient)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return false;
    TextureState* state = dimension == 1
                              ? __glCheckTexImage1DArgs(ctx, target, level, internalFormat, width,
                                                        border, format, type)
                              : __glCheckTexImage2DArgs(ctx, target, level, internalFormat, width,
                                                        height, border, format, type);
    if (state == nullptr)
        return false;
    if (dimension == 1)
        height = 1;
    // Taken before the level is overwritten, because the texture in use may be the one being
    // stored.
    const uint32_t rememberedKey = level == 0 ? revalidationKey(ctx) : 0;
    TextureLevel& l = state->levels[level];
    // With mipmaps disabled an upper level is still recorded at its full size, but no pixels are
    // unpacked or loaded and nothing is picked. loaded is cleared after the store procedure has
    // run, so that the level does not count as present.
    if (driverOptions.disableMipMaps && level > 0) {
        state->storeLevelProc(ctx, state, memoryHandle, level, internalFormat, width, height,
                              border, dimension, 0, 0);
        l.loaded = 0;
        return false;
    }
    // A target whose levels never hold an image (the proxies and the shared palette) never
    // reads the application's pixels.
    if (isProxy(target) || target == GL_SHARED_TEXTURE_PALETTE_EXT)
        pixels = nullptr;
    bool result = false;
    const Unpacked unpacked = unpackIfNeeded(ctx, width, height, format, type, pixels, fromClient);
    void* scaled = nullptr;
    const Reduction r =
        reduce(ctx, target, level, internalFormat, width, height, border, format, dimension);
    const void* data = unpacked.data;
    bool ok = !unpacked.failed;
    // Without pixels there is nothing to rescale, but the level is still recorded below at its
    // reduced size.
    if (ok && r.reduced && data != nullptr) {
        scaled = __glAllocImage(ctx, __glImageSize(r.width, r.height, format, type));
        // Once the pixels were unpacked, the caller's store modes no longer describe them;
        // applying them again would skip or swap a second time.
        const bool clientLayout = fromClient && unpacked.buffer == nullptr;
        // If the buffer or the rescaling fails, ok stops the store below and the level keeps its
        // old record.
        ok = scaled != nullptr &&
             __glScaleImage(ctx, format, width, height, type, data, r.width, r.height, type, scaled,
                            sourceLayout(ctx, clientLayout), __glTightLayout()) == 0;
        data = scaled;
    }
    // The level has to be recorded at its final size before the load, and nothing is loaded if the
    // store procedure returns 0.
    if (ok && state->storeLevelProc(ctx, state, memoryHandle, level, internalFormat, r.width,
                                    r.height, r.border, dimension, r.shiftS, r.shiftT) != 0) {
        l.loadData = data;
        // Marks the load as a whole image, with no offset left over from an earlier sub-image.
        l.subX = l.subY = 0;
        l.subImagePending = 0;
        l.loadFormat = format;
        l.loadType = type;
        // A missing load procedure counts as a failure to load.
        result = ctx->tex.texProcs.texLoadProc != nullptr && ctx->tex.texProcs.texLoadProc(ctx, &l);
        // The pointer is good for the load call alone: it leads to the caller's memory or to a
        // buffer that is freed just below.
        l.loadData = nullptr;
    }
    // Reached after success and failure alike; either pointer may be null if no buffer was made.
    __glFree(ctx, scaled);
    __glFree(ctx, unpacked.buffer);
    // Runs even if the load failed, since the level may have been recorded anew by then.
    settleAfterWholeImage(ctx, state, level, rememberedKey);
    return result;
}

// The unnamed parameter takes the memory handle, so the signature matches the callers, and has no
// effect.
bool __glStoreTexSubImage(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                          GLsizei height, GLenum format, GLenum type, const GLvoid* pixels,
                          uintptr_t, GLint dimension, bool fromClient, bool check)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return false;
    TextureState* state = nullptr;
    // With check false the range is not tested, and neither is whether the level has been loaded.
    if (!check)
        state = __glCheckTexSubImageArgs(ctx, target, level, format, type, dimension, false);
    else if (dimension == 1)
        state = __glCheckTexSubImage1DArgs(ctx, target, level, xoffset, width, format, type, true);
    else
        state = __glCheckTexSubImage2DArgs(ctx, target, level, xoffset, yoffset, width, height,
                                           format, type, true);
    if (state == nullptr)
        return false;
    // Done after the checks, so the code below can treat a 1D rectangle as one row.
    if (dimension == 1) {
        yoffset = 0;
        height = 1;
    }
    // No pixels are loaded to the upper levels when mipmaps are disabled, so the call ends without
    // an error.
    if (driverOptions.disableMipMaps && level > 0)
        return false;
    // A rectangle without texels, or without pixels, changes nothing.
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return false;
    TextureLevel& l = state->levels[level];
    const Unpacked unpacked = unpackIfNeeded(ctx, width, height, format, type, pixels, fromClient);
    // Nothing is held at this point, so there is nothing to free.
    if (unpacked.failed)
        return false;
    const void* data = unpacked.data;
    void* scaled = nullptr;
    // The halvings recorded with the whole image. The rectangle has to be reduced by the same
    // amount to land in the right place.
    const int32_t sS = l.reductionShiftS, sT = l.reductionShiftT;
    GLint x = xoffset, y = yoffset, w = width, h = height;
    bool ok = true;
    if (sS > 0 || sT > 0) {
        // With one halving, offset 10 and width 5 become 5 and 2. The size does not fall below one
        // texel, so a rectangle of width 1 still changes something.
        x = xoffset >> sS;
        y = yoffset >> sT;
        w = (width >> sS) > 1 ? width >> sS : 1;
        h = (height >> sT) > 1 ? height >> sT : 1;
        scaled = __glAllocImage(ctx, __glImageSize(w, h, format, type));
        const bool clientLayout = fromClient && unpacked.buffer == nullptr;
        ok = scaled != nullptr &&
             __glScaleImage(ctx, format, width, height, type, data, w, h, type, scaled,
                            sourceLayout(ctx, clientLayout), __glTightLayout()) == 0;
        data = scaled;
    }
    bool result = false;
    if (ok) {
        l.subX = x;
        l.subY = y;
        l.subWidth = w;
        l.subHeight = h;
        l.loadFormat = format;
        l.loadType = type;
        // Set just for the load call, so that the procedure takes the sub rectangle and not the
        // whole level. It is cleared again below, together with the data pointer.
        l.subImagePending = 1;
        l.loadData = data;
        result = ctx->tex.texProcs.texLoadProc != nullptr && ctx->tex.texProcs.texLoadProc(ctx, &l);
        l.loadData = nullptr;
        l.subImagePending = 0;
    }
    __glFree(ctx, scaled);
    __glFree(ctx, unpacked.buffer);
    // Nothing is picked again, unlike after a whole image: this function changes neither the
    // level's size nor its component count.
    return result;
}

bool __glStoreListTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                             GLint border, GLenum format, GLenum type, const GLvoid* pixels,
                             uintptr_t memoryHandle, bool fromClient)
{
    // A 1D image is passed on as one row of height 1; the dimension argument selects the 1D
    // checks.
    return __glStoreTexImage(target, level, internalFormat, width, 1, border, format, type, pixels,
                             memoryHandle, 1, fromClient);
}

bool __glStoreListTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const GLvoid* pixels, uintptr_t memoryHandle, bool fromClient)
{
    return __glStoreTexImage(target, level, internalFormat, width, height, border, format, type,
                             pixels, memoryHandle, 2, fromClient);
}

// The false at the end says that the pixels are packed already, so the unpack store in force now
// is not applied to them. A wrong target is reported by the checks inside the store.
void __glExecTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                        GLint border, GLenum format, GLenum type, const GLvoid* pixels)
{
    GLContextRecord* ctx = imageCallContext();
    if (ctx != nullptr)
        __glStoreTexImage(target, level, internalFormat, width, 1, border, format, type, pixels,
                          handleOrZero(ctx, target), 1, false);
}

void __glExecTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                        GLsizei height, GLint border, GLenum format, GLenum type,
                        const GLvoid* pixels)
{
    GLContextRecord* ctx = imageCallContext();
    if (ctx != nullptr)
        __glStoreTexImage(target, level, internalFormat, width, height, border, format, type,
                          pixels, handleOrZero(ctx, target), 2, false);
}

void __glExecTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format,
                           GLenum type, const GLvoid* pixels)
{
    GLContextRecord* ctx = imageCallContext();
    // The same rule as for the whole images: packed pixels, but with the full level and range
    // checks turned on.
    if (ctx != nullptr)
        __glStoreTexSubImage(target, level, xoffset, 0, width, 1, format, type, pixels,
                             handleOrZero(ctx, target), 1, false, true);
}

void __glExecTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                           GLsizei height, GLenum format, GLenum type, const GLvoid* pixels)
{
    GLContextRecord* ctx = imageCallContext();
    if (ctx != nullptr)
        __glStoreTexSubImage(target, level, xoffset, yoffset, width, height, format, type, pixels,
                             handleOrZero(ctx, target), 2, false, true);
}

void STDCALL glTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                          GLint border, GLenum format, GLenum type, const GLvoid* pixels)
{
    GLContextRecord* ctx = imageCallContext();
    uintptr_t handle = 0;
    // A wrong target ends the call here with its error recorded. The true at the end makes the
    // store read the pixels through the unpack store.
    if (ctx != nullptr && boundHandle(ctx, target, &handle))
        __glStoreTexImage(target, level, internalFormat, width, 1, border, format, type, pixels,
                          handle, 1, true);
}

void STDCALL glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                          GLsizei height, GLint border, GLenum format, GLenum type,
                          const GLvoid* pixels)
{
    GLContextRecord* ctx = imageCallContext();
    uintptr_t handle = 0;
    if (ctx != nullptr && boundHandle(ctx, target, &handle))
        __glStoreTexImage(target, level, internalFormat, width, height, border, format, type,
                          pixels, handle, 2, true);
}

void STDCALL glTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width,
                             GLenum format, GLenum type, const GLvoid* pixels)
{
    GLContextRecord* ctx = imageCallContext();
    uintptr_t handle = 0;
    // The handle is looked up for the test on the target; the sub-image store itself does not use
    // it.
    if (ctx != nullptr && boundHandle(ctx, target, &handle))
        __glStoreTexSubImage(target, level, xoffset, 0, width, 1, format, type, pixels, handle, 1,
                             true, true);
}

void STDCALL glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                             GLsizei width, GLsizei height, GLenum format, GLenum type,
                             const GLvoid* pixels)
{
    GLContextRecord* ctx = imageCallContext();
    uintptr_t handle = 0;
    if (ctx != nullptr && boundHandle(ctx, target, &handle))
        __glStoreTexSubImage(target, level, xoffset, yoffset, width, height, format, type, pixels,
                             handle, 2, true, true);
}

void STDCALL glCopyTexImage1D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                              GLsizei width, GLint border)
{
    GLContextRecord* ctx = imageCallContext();
    // All arguments are checked before the framebuffer is read, so a call with bad ones costs no
    // read-back.
    if (ctx == nullptr || __glCheckCopyTexImageArgs(ctx, target, level, GLint(internalFormat), x, y,
                                                    width, 1, border, 1) == nullptr)
        return;
    GLfloat* rgba = readRectangle(ctx, x, y, width, 1);
    // A null buffer with a positive width is a failed read. With a width of 0 the call goes on
    // without pixels, so that the empty image still replaces the level.
    if (rgba == nullptr && width > 0)
        return;
    // The buffer is tightly packed, so fromClient is false: the application's unpack store must
    // not be applied to it.
    __glStoreTexImage(target, level, GLint(internalFormat), width, 1, border, GL_RGBA, GL_FLOAT,
                      rgba, handleOrZero(ctx, target), 1, false);
    __glFree(ctx, rgba);
}

void STDCALL glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y,
                              GLsizei width, GLsizei height, GLint border)
{
    GLContextRecord* ctx = imageCallContext();
    if (ctx == nullptr || __glCheckCopyTexImageArgs(ctx, target, level, GLint(internalFormat), x, y,
                                                    width, height, border, 2) == nullptr)
        return;
    GLfloat* rgba = readRectangle(ctx, x, y, width, height);
    // Both sides must be positive for a null buffer to mean failure; if either is 0 the image is
    // empty and is stored as such.
    if (rgba == nullptr && width > 0 && height > 0)
        return;
    __glStoreTexImage(target, level, GLint(internalFormat), width, height, border, GL_RGBA,
                      GL_FLOAT, rgba, handleOrZero(ctx, target), 2, false);
    __glFree(ctx, rgba);
}

void STDCALL glCopyTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLint x, GLint y,
                                 GLsizei width)
{
    GLContextRecord* ctx = imageCallContext();
    // The 0 and the 1 stand for yoffset and height, which a 1D copy does not have.
    if (ctx == nullptr || __glCheckCopyTexSubImageArgs(ctx, target, level, xoffset, 0, x, y, width,
                                                       1, 1, true) == nullptr)
        return;
    GLfloat* rgba = readRectangle(ctx, x, y, width, 1);
    // Null ends the call in either case here: an empty rectangle changes nothing in a level,
    // unlike an empty whole image.
    if (rgba == nullptr)
        return;
    // The store repeats the checks that have just passed, as check is true.
    __glStoreTexSubImage(target, level, xoffset, 0, width, 1, GL_RGBA, GL_FLOAT, rgba,
                         handleOrZero(ctx, target), 1, false, true);
    __glFree(ctx, rgba);
}

void STDCALL glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x,
                                 GLint y, GLsizei width, GLsizei height)
{
    GLContextRecord* ctx = imageCallContext();
    if (ctx == nullptr || __glCheckCopyTexSubImageArgs(ctx, target, level, xoffset, yoffset, x, y,
                                                       width, height, 2, true) == nullptr)
        return;
    GLfloat* rgba = readRectangle(ctx, x, y, width, height);
    if (rgba == nullptr)
        return;
    __glStoreTexSubImage(target, level, xoffset, yoffset, width, height, GL_RGBA, GL_FLOAT, rgba,
                         handleOrZero(ctx, target), 2, false, true);
    // The store has cleared its pointer to the pixels by now, so the buffer can go.
    __glFree(ctx, rgba);
}
