// The per-fragment tests, the write masks and the clear values. Each call checks its arguments,
// stores the GL state and then either writes the chip register at once, re-picks the renderers,
// or only keeps the value for the clear and the renderers to read.
#include <bit>

#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/chip_traits.h"
#include "hw/register_writers.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

// Sets the state for the per-fragment tests, write masks and clear values. Each call fetches the
// context and returns without effect when there is none. The calls that change how primitives are
// drawn run flushBatch before they store, so vertices already queued are drawn under the old
// state. The clear calls queue no flush and touch no register here; they keep a value and, for
// depth and colour, set an armed flag. Arguments are checked before anything is stored, so a
// refused call leaves the old state whole.
bool isCompareFunc(GLenum func) { return func >= GL_NEVER && func <= GL_ALWAYS; }

// The range from GL_SRC_ALPHA to GL_SRC_ALPHA_SATURATE takes in the destination-colour factors but
// not GL_SRC_COLOR, which is refused as a source.
bool isBlendSource(GLenum f)
{
    return f == GL_ZERO || f == GL_ONE || (f >= GL_SRC_ALPHA && f <= GL_SRC_ALPHA_SATURATE);
}

// The range ends before GL_DST_COLOR, so the destination-colour factors and GL_SRC_ALPHA_SATURATE
// are refused here.
bool isBlendDestination(GLenum f)
{
    return f == GL_ZERO || f == GL_ONE || (f >= GL_SRC_COLOR && f <= GL_ONE_MINUS_DST_ALPHA);
}

// GL_KEEP, GL_REPLACE, GL_INCR and GL_DECR are consecutive values; GL_ZERO and GL_INVERT lie
// elsewhere and need their own tests.
bool isStencilOp(GLenum op)
{
    return op == GL_ZERO || op == GL_INVERT || (op >= GL_KEEP && op <= GL_DECR);
}

// Not at least 0 (NaN too) gives 0, above 1 gives 1.
double clampUnit(double v)
{
    if (!(v >= 0.0))
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}

// The clear colour is clamped by the bit pattern read as a signed integer: above the pattern of
// 1.0 gives 1.0, negative gives 0.
float clampByPattern(float v)
{
    // Positive floats sort like their bit patterns, so one integer compare is enough: 2.0 is
    // 0x40000000 and gives 1.0, while -0.5 has its sign bit set and gives 0. A NaN follows its
    // sign bit and ends as 1.0 or 0, unlike in clampUnit.
    const int32_t bits = std::bit_cast<int32_t>(v);
    if (bits > 0x3F800000)
        return 1.0f;
    if (bits < 0)
        return 0.0f;
    return v;
}

}  // namespace

void STDCALL glClearDepth(GLclampd depth)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    ctx->state.clearDepthValue = clampUnit(depth);
    ctx->state.clearDepthArmed = 1;
}

void STDCALL glDepthFunc(GLenum func)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!isCompareFunc(func)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    // An unchanged function returns before the flush, so repeating it does not break up the open
    // batch.
    if (func == ctx->state.depthFunc)
        return;
    flushBatch(ctx);
    ctx->state.depthFunc = func;
    __ZIRCAWriteDepthFunc(ctx, func);
}

void STDCALL glDepthMask(GLboolean flag)
{
    GLContextRecord* ctx = stateContext();
    // The raw flag bytes are compared, so 2 counts as a change from 1 although both mean true.
    if (ctx == nullptr || flag == ctx->state.depthWriteEnabled)
        return;
    flushBatch(ctx);
    ctx->state.depthWriteEnabled = flag;
    __ZIRCAWriteDepthMask(ctx, flag);
}

void STDCALL glAlphaFunc(GLenum func, GLclampf ref)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The flush comes before the check, so even a refused call has drawn the queued primitives.
    flushBatch(ctx);
    if (!isCompareFunc(func)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    GLStateFields& s = ctx->state;
    s.alphaFunc = func;
    s.alphaRef = static_cast<float>(clampUnit(ref));
    runPickAll(ctx);
    // This writer receives only the context, so the function and reference must be stored before
    // it runs.
    if (hasAlphaRangeTest(ctx->life.chipType))
        __ZIRCAWriteAlphaTestRegisters(ctx);
    else
        __ZIRCAWriteAlphaFunc(ctx, s.alphaFunc, s.alphaRef);
}

void STDCALL glBlendFunc(GLenum sfactor, GLenum dfactor)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    // Both factors are checked before either is stored, so one bad factor changes neither.
    if (!isBlendSource(sfactor) || !isBlendDestination(dfactor)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    ctx->state.blendSrcFactor = sfactor;
    ctx->state.blendDstFactor = dfactor;
    if (isNewerCore(ctx->life.chipType))
        __ZIRCAV3KXWriteBlendFunc(ctx, sfactor, dfactor);
    else
        __ZIRCAWriteBlendFunc(ctx, sfactor, dfactor);
    runPickAll(ctx);
}

void STDCALL glLogicOp(GLenum opcode)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (opcode < GL_CLEAR || opcode > GL_SET) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    ctx->state.logicOpMode = opcode;
    __ZIRCAWriteLogicOp(ctx, opcode);
}

void STDCALL glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // Primitives given before the call are drawn with the mask they were given under.
    flushBatch(ctx);
    uint8_t* mask = ctx->state.colorWriteMask;
    mask[0] = red;
    mask[1] = green;
    mask[2] = blue;
    mask[3] = alpha;
    __ZIRCAWriteColorMaskRGBA(ctx, red, green, blue, alpha);
}

void STDCALL glIndexMask(GLuint mask)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    // Only the bits the index buffer has are compared and kept: with an 8-bit mask, 0x1FF and 0xFF
    // are the same setting. The register writer still receives the caller's full mask.
    const uint32_t masked = mask & indexMaskOf(ctx);
    if (masked == ctx->state.indexWriteMask)
        return;
    ctx->state.indexWriteMask = masked;
    __ZIRCAWriteIndexMaskCI(ctx, mask);
}

void STDCALL glClearStencil(GLint s)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // The clear value wraps where the reference in glStencilFunc clamps: with 8 stencil bits, -1
    // becomes 255 here.
    ctx->state.clearStencilValue = static_cast<uint32_t>(s) & stencilMaskOf(ctx);
}

void STDCALL glStencilMask(GLuint mask)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    flushBatch(ctx);
    ctx->state.stencilWriteMask = mask & stencilMaskOf(ctx);
    __ZIRCAWriteStencilMask(ctx, mask);
}

void STDCALL glStencilFunc(GLenum func, GLint ref, GLuint mask)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!isCompareFunc(func)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    const uint32_t stencilMask = stencilMaskOf(ctx);
    uint32_t clamped = 0;
    // The reference is clamped to the stencil range, not masked: with 8 bits, 300 gives 255 and -1
    // stays at 0.
    if (ref > 0)
        clamped =
            static_cast<uint32_t>(ref) > stencilMask ? stencilMask : static_cast<uint32_t>(ref);
    GLStateFields& s = ctx->state;
    s.stencilFunc = func;
    s.stencilRef = clamped;
    s.stencilValueMask = mask & stencilMask;
    __ZIRCAWriteStencilFunc(ctx, func, clamped, mask);
}

void STDCALL glStencilOp(GLenum fail, GLenum zfail, GLenum zpass)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    if (!isStencilOp(fail) || !isStencilOp(zfail) || !isStencilOp(zpass)) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    GLStateFields& s = ctx->state;
    s.stencilFailOp = fail;
    s.stencilDepthFailOp = zfail;
    s.stencilDepthPassOp = zpass;
    __ZIRCAWriteStencilOp(ctx, fail, zfail, zpass);
}

void STDCALL glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    float* c = ctx->state.clearColor;
    c[0] = clampByPattern(red);
    c[1] = clampByPattern(green);
    c[2] = clampByPattern(blue);
    c[3] = clampByPattern(alpha);
    // The packed word is formed from the clamped values, and only in RGBA mode; in colour-index
    // mode glClearIndex owns it.
    if (ctx->life.rgbaMode)
        ctx->state.packedClearWord = ctx->procs.packColorProc(c[0], c[1], c[2], c[3]);
    ctx->state.clearColorArmed = 1;
}

void STDCALL glClearIndex(GLfloat index)
{
    GLContextRecord* ctx = stateContext();
    if (ctx == nullptr)
        return;
    // Four fraction bits, truncated, and the integer part wrapped to the index bits.
    const uint32_t sixteenths =
        static_cast<uint32_t>(saturateToInt32(static_cast<double>(index) * 16.0));
    // With 8 index bits the mask is 0xFFF: 300.5 gives 4808 sixteenths, masked to 712, which is
    // 44.5. An index of -1 gives 255.
    const uint32_t kept = sixteenths & ((indexMaskOf(ctx) << 4) | 15u);
    const float value = static_cast<float>(static_cast<double>(kept) / 16.0);
    ctx->state.clearIndexValue = value;
    // The descriptors and the packed word matter only in colour-index mode. The descriptors take
    // the plain index, while the packer takes it multiplied by indexScale.
    if (ctx->life.colorIndexMode) {
        ctx->life.frontColorDesc.clearIndex = value;
        ctx->life.backColorDesc.clearIndex = value;
        ctx->state.packedClearWord =
            ctx->procs.packIndexProc(value * ctx->life.frontColorDesc.indexScale);
    }
    ctx->state.clearColorArmed = 1;
}
