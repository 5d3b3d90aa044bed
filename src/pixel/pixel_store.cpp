// The pixel store, transfer, zoom and read-buffer calls, the pixel state defaults, and what the
// pixel-proc picker derives from them. Every setter changes state only: an accepted value re-runs
// the pick-all procedure, which chooses the pixel procedures again; a refused one changes nothing.
#include <cstring>

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "pixel/pixel_maps.h"
#include "pixel/pixel_paths.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

// Half away from zero, then toward zero: the rule for every float that becomes an integer here.
int32_t roundedParam(GLfloat v)
{
    // The sum is formed in double so that it stays exact: 0.49999997f + 0.5f would round to 1.0f
    // in float and give 1, while here it gives 0. 2.5 becomes 3 and -2.5 becomes -3; zero takes
    // the second branch and truncates back to 0.
    return v > 0.0f ? saturateToInt32(double(v) + 0.5) : saturateToInt32(double(v) - 0.5);
}

// A setter's context: none inside glBegin/glEnd; pending primitives are drawn before a change.
GLContextRecord* pixelSetterContext()
{
    GLContextRecord* ctx = stateContext();
    // The batch was built under the old state and has to go out before a setter writes. This
    // happens ahead of the argument checks, so a call that ends in an error has flushed as well.
    if (ctx != nullptr)
        flushBatch(ctx);
    return ctx;
}

// Picks the pack or unpack record and folds a pack name onto its unpack twin, so that one switch
// in setPixelStore serves both. Null means that the name belongs to neither group.
PixelStoreMode* storeModeOf(PixelState& ps, GLenum pname, GLenum* unpackName)
{
    if (pname >= GL_UNPACK_SWAP_BYTES && pname <= GL_UNPACK_ALIGNMENT) {
        *unpackName = pname;
        return &ps.unpack;
    }
    // Both groups list their six names in the same order, so the distance from the first name
    // carries over: GL_PACK_ALIGNMENT is 5 past GL_PACK_SWAP_BYTES and becomes
    // GL_UNPACK_ALIGNMENT.
    if (pname >= GL_PACK_SWAP_BYTES && pname <= GL_PACK_ALIGNMENT) {
        *unpackName = GL_UNPACK_SWAP_BYTES + (pname - GL_PACK_SWAP_BYTES);
        return &ps.pack;
    }
    return nullptr;
}

// The store parameter after its form's conversion: `flag` for the booleans, `value` for the rest.
void setPixelStore(GLenum pname, bool flag, int32_t value)
{
    GLContextRecord* ctx = pixelSetterContext();
    if (ctx == nullptr)
        return;
    GLenum name = 0;
    PixelStoreMode* mode = storeModeOf(ctx->pixel.state, pname, &name);
    if (mode == nullptr) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    switch (name) {
    case GL_UNPACK_SWAP_BYTES:
        mode->swapBytes = flag;
        break;
    case GL_UNPACK_LSB_FIRST:
        mode->lsbFirst = flag;
        break;
    case GL_UNPACK_ALIGNMENT:
        // Only these four powers of two are accepted; 0, 3 or 16 leaves the old alignment in
        // place.
        if (value != 1 && value != 2 && value != 4 && value != 8) {
            __glSetError(ctx, GL_INVALID_VALUE);
            return;
        }
        mode->alignment = value;
        break;
    default: {
        // The three counts share this check. Zero is valid, and for the row length it means that
        // the image's own width is used.
        if (value < 0) {
            __glSetError(ctx, GL_INVALID_VALUE);
            return;
        }
        // The table follows the order of the enum values, row length, skip rows, skip pixels,
        // because the name's distance from GL_UNPACK_ROW_LENGTH is its index.
        int32_t PixelStoreMode::*const fields[] = {
            &PixelStoreMode::rowLength, &PixelStoreMode::skipRows, &PixelStoreMode::skipPixels};
        mode->*fields[name - GL_UNPACK_ROW_LENGTH] = value;
        break;
    }
    }
    // Reached by accepted values only, as each refusal above returns first.
    runPickAll(ctx);
}

// Gives the field as a member pointer so that the setter and the query share one list of names.
// Null marks a name that is no scale or bias: setPixelTransfer turns it into an error,
// __glPixelQueryValue into 0.
float PixelState::*scaleOrBias(GLenum pname)
{
    switch (pname) {
    case GL_RED_SCALE:
        return &PixelState::redScale;
    case GL_GREEN_SCALE:
        return &PixelState::greenScale;
    case GL_BLUE_SCALE:
        return &PixelState::blueScale;
    case GL_ALPHA_SCALE:
        return &PixelState::alphaScale;
    case GL_DEPTH_SCALE:
        return &PixelState::depthScale;
    case GL_RED_BIAS:
        return &PixelState::redBias;
    case GL_GREEN_BIAS:
        return &PixelState::greenBias;
    case GL_BLUE_BIAS:
        return &PixelState::blueBias;
    case GL_ALPHA_BIAS:
        return &PixelState::alphaBias;
    case GL_DEPTH_BIAS:
        return &PixelState::depthBias;
    default:
        return nullptr;
    }
}

// The transfer parameter as a float (scales and biases), an integer (shift and offset) and a flag.
void setPixelTransfer(GLenum pname, float real, int32_t integer, bool flag)
{
    GLContextRecord* ctx = pixelSetterContext();
    if (ctx == nullptr)
        return;
    PixelState& ps = ctx->pixel.state;
    switch (pname) {
    case GL_MAP_COLOR:
        ps.mapColor = flag;
        break;
    case GL_MAP_STENCIL:
        ps.mapStencil = flag;
        break;
    // Shift and offset are stored with either sign and serve colour indices and stencil values
    // alike.
    case GL_INDEX_SHIFT:
        ps.indexShift = integer;
        break;
    case GL_INDEX_OFFSET:
        ps.indexOffset = integer;
        break;
    default: {
        float PixelState::*field = scaleOrBias(pname);
        if (field == nullptr) {
            __glSetError(ctx, GL_INVALID_ENUM);
            return;
        }
        // The value goes in unclamped, so a scale or bias may be negative or above 1.
        ps.*field = real;
        break;
    }
    }
    runPickAll(ctx);
}

void defaultStoreMode(PixelStoreMode& m)
{
    // Clearing gives false flags and zero counts; the alignment must then be set, since 0 is not a
    // legal value for it.
    m = {};
    m.alignment = 4;
}

}  // namespace

void STDCALL glPixelStoref(GLenum pname, GLfloat param)
{
    // The flag is taken from the unrounded value: 0.25 turns a boolean parameter on although it
    // rounds to the integer 0.
    setPixelStore(pname, param != 0.0f, roundedParam(param));
}

void STDCALL glPixelStorei(GLenum pname, GLint param) { setPixelStore(pname, param != 0, param); }

void STDCALL glPixelZoom(GLfloat xfactor, GLfloat yfactor)
{
    // The context is fetched without the flush of pixelSetterContext, so that setting the zoom it
    // already has costs neither a flush nor a new pick.
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    PixelState& ps = ctx->pixel.state;
    if (xfactor == ps.zoomX && yfactor == ps.zoomY)
        return;
    flushBatch(ctx);
    ps.zoomX = xfactor;
    ps.zoomY = yfactor;
    runPickAll(ctx);
}

void STDCALL glPixelTransferf(GLenum pname, GLfloat param)
{
    setPixelTransfer(pname, param, roundedParam(param), param != 0.0f);
}

void STDCALL glPixelTransferi(GLenum pname, GLint param)
{
    // The integer is passed on beside its float form because a float holds whole numbers exactly
    // only up to 2^24; a large index offset would otherwise lose its low bits.
    setPixelTransfer(pname, float(param), param, param != 0);
}

void STDCALL glReadBuffer(GLenum mode)
{
    GLContextRecord* ctx = pixelSetterContext();
    if (ctx == nullptr)
        return;
    const ContextLife& life = ctx->life;
    bool allowed = false;
    // Two forms are kept: the single buffer that an alias stands for, and the name as the caller
    // gave it. GL_LEFT, for example, is stored as GL_FRONT_LEFT in the pixel state and as GL_LEFT
    // in the context state.
    GLenum resolved = mode;
    switch (mode) {
    case GL_FRONT_LEFT:
    case GL_FRONT:
    case GL_LEFT:
        allowed = true;
        resolved = GL_FRONT_LEFT;
        break;
    case GL_FRONT_RIGHT:
    case GL_RIGHT:
        allowed = life.stereo != 0;
        resolved = GL_FRONT_RIGHT;
        break;
    case GL_BACK_LEFT:
    case GL_BACK:
        allowed = life.doubleBuffered != 0;
        resolved = GL_BACK_LEFT;
        break;
    case GL_BACK_RIGHT:
        allowed = life.stereo != 0 && life.doubleBuffered != 0;
        break;
    default:
        // With two auxiliary buffers GL_AUX1 passes and GL_AUX2 is an invalid operation, while a
        // name past GL_AUX0 + 3 is an invalid enum.
        if (mode >= GL_AUX0 && mode <= GL_AUX0 + 3) {
            allowed = mode - GL_AUX0 < life.auxBufferCount;
            break;
        }
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // The name is legal, but this context lacks the buffer; nothing has been stored yet.
    if (!allowed) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    ctx->pixel.state.readBuffer = int32_t(resolved);
    ctx->state.readBuffer = mode;
    runPickAll(ctx);
}

// Writes the defaults directly, with neither a flush nor a pick. The life fields must already be
// filled in, since the read buffer depends on doubleBuffered.
void __glInitPixelState(GLContextRecord* ctx)
{
    PixelState& ps = ctx->pixel.state;
    ps.redScale = ps.greenScale = ps.blueScale = ps.alphaScale = ps.depthScale = 1.0f;
    ps.redBias = ps.greenBias = ps.blueBias = ps.alphaBias = ps.depthBias = 0.0f;
    ps.zoomX = ps.zoomY = 1.0f;
    ps.indexShift = 0;
    ps.indexOffset = 0;
    ps.mapColor = 0;
    ps.mapStencil = 0;
    defaultStoreMode(ps.pack);
    defaultStoreMode(ps.unpack);
    // The map names are consecutive from GL_PIXEL_MAP_I_TO_I, so counting up reaches each map.
    for (uint32_t n = 0; n < pixelMapCount; ++n)
        __glAllocPixelMap(ctx, GL_PIXEL_MAP_I_TO_I + n);
    const bool doubleBuffered = ctx->life.doubleBuffered != 0;
    ps.readBuffer = doubleBuffered ? GL_BACK_LEFT : GL_FRONT_LEFT;
    ctx->state.readBuffer = doubleBuffered ? GL_BACK : GL_FRONT;
}

PixelTransferState __glPixelTransferState(const GLContextRecord* ctx)
{
    const PixelState& ps = ctx->pixel.state;
    // The comparisons are exact on purpose: a scale of 0.999 still changes pixels, and a wrong
    // identity would let a path skip the transfer.
    const bool colorIdentity = !ps.mapColor && ps.redScale == 1.0f && ps.greenScale == 1.0f &&
                               ps.blueScale == 1.0f && ps.alphaScale == 1.0f &&
                               ps.redBias == 0.0f && ps.greenBias == 0.0f && ps.blueBias == 0.0f &&
                               ps.alphaBias == 0.0f;
    const bool noShift = ps.indexShift == 0 && ps.indexOffset == 0;
    PixelTransferState t{};
    t.colorIdentity = colorIdentity;
    // Colour mapping also applies to colour indices, so it rules out both identities; stencil
    // values have a map flag of their own.
    t.indexIdentity = !ps.mapColor && noShift;
    t.depthIdentity = ps.depthScale == 1.0f && ps.depthBias == 0.0f;
    t.stencilIdentity = !ps.mapStencil && noShift;
    t.zoomX = ps.zoomX;
    t.zoomY = ps.zoomY;
    return t;
}

float __glPixelQueryValue(const GLContextRecord* ctx, uint32_t pname)
{
    const PixelState& ps = ctx->pixel.state;
    if ((pname >= GL_UNPACK_SWAP_BYTES && pname <= GL_UNPACK_ALIGNMENT) ||
        (pname >= GL_PACK_SWAP_BYTES && pname <= GL_PACK_ALIGNMENT)) {
        // The unpack names lie below the pack names, so one comparison tells the groups apart once
        // the range test has passed.
        const bool unpack = pname <= GL_UNPACK_ALIGNMENT;
        const PixelStoreMode& m = unpack ? ps.unpack : ps.pack;
        const uint32_t field = pname - (unpack ? GL_UNPACK_SWAP_BYTES : GL_PACK_SWAP_BYTES);
        // The order must match the enum values, because the name's offset in its group is the
        // index.
        const int32_t values[] = {m.swapBytes, m.lsbFirst,   m.rowLength,
                                  m.skipRows,  m.skipPixels, m.alignment};
        return float(values[field]);
    }
    switch (pname) {
    case GL_MAP_COLOR:
        return ps.mapColor;
    case GL_MAP_STENCIL:
        return ps.mapStencil;
    case GL_INDEX_SHIFT:
        return float(ps.indexShift);
    case GL_INDEX_OFFSET:
        return float(ps.indexOffset);
    case GL_ZOOM_X:
        return ps.zoomX;
    case GL_ZOOM_Y:
        return ps.zoomY;
    // An unknown name reads as 0 and records no error.
    default: {
        float PixelState::*field = scaleOrBias(pname);
        return field != nullptr ? ps.*field : 0.0f;
    }
    }
}

void __glSavePixelMode(const GLContextRecord* ctx, PixelModeSave* save)
{
    const PixelState& ps = ctx->pixel.state;
    // The order red, green, blue, alpha, depth is a contract with __glRestorePixelMode, which
    // writes the arrays back by position.
    const float scales[5] = {ps.redScale, ps.greenScale, ps.blueScale, ps.alphaScale,
                             ps.depthScale};
    const float biases[5] = {ps.redBias, ps.greenBias, ps.blueBias, ps.alphaBias, ps.depthBias};
    memcpy(save->scales, scales, sizeof(scales));
    memcpy(save->biases, biases, sizeof(biases));
    save->zoomX = ps.zoomX;
    save->zoomY = ps.zoomY;
    save->indexShift = ps.indexShift;
    save->indexOffset = ps.indexOffset;
    save->mapColor = ps.mapColor;
    save->mapStencil = ps.mapStencil;
    save->readBuffer = ps.readBuffer;
    save->readBufferMode = ctx->state.readBuffer;
}

void __glRestorePixelMode(GLContextRecord* ctx, const PixelModeSave* save)
{
    // Values go back without checks, as they came from __glSavePixelMode. Both forms of the read
    // buffer return together, so they keep naming the same buffer.
    PixelState& ps = ctx->pixel.state;
    float* scales[5] = {&ps.redScale, &ps.greenScale, &ps.blueScale, &ps.alphaScale,
                        &ps.depthScale};
    float* biases[5] = {&ps.redBias, &ps.greenBias, &ps.blueBias, &ps.alphaBias, &ps.depthBias};
    for (int i = 0; i < 5; ++i) {
        *scales[i] = save->scales[i];
        *biases[i] = save->biases[i];
    }
    ps.zoomX = save->zoomX;
    ps.zoomY = save->zoomY;
    ps.indexShift = save->indexShift;
    ps.indexOffset = save->indexOffset;
    ps.mapColor = save->mapColor;
    ps.mapStencil = save->mapStencil;
    ps.readBuffer = save->readBuffer;
    ctx->state.readBuffer = save->readBufferMode;
    // The transfer flags, the pixel procedures and the read buffer's base follow the state again.
    runPickAll(ctx);
}

void __glSavePixelStore(const GLContextRecord* ctx, PixelStoreSave* save)
{
    save->pack = ctx->pixel.state.pack;
    save->unpack = ctx->pixel.state.unpack;
}

void __glRestorePixelStore(GLContextRecord* ctx, const PixelStoreSave* save)
{
    // Both records are replaced whole, and no pick is run here, unlike in __glRestorePixelMode.
    ctx->pixel.state.pack = save->pack;
    ctx->pixel.state.unpack = save->unpack;
}
