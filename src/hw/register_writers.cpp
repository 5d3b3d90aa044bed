// The register writers: GL values already stored by the caller, encoded into their shadow words
// and sent at once as single-register packets, or handed to the kernel where it owns them.
#include "hw/register_writers.h"

#include "context/context.h"
#include "coproc/orbex_registers.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/chip_traits.h"
#include "hw/kernel_slots.h"
#include "hw/packet_writer.h"
#include "hw/pixel_formats.h"
#include "hw/register_shadow.h"
#include "hw/registers.h"
#include "pipeline/mode_word.h"
#include "pipeline/state_validation.h"
#include "platform/float_convert.h"
#include "platform/win32_runtime.h"
#include "platform/win32_window.h"
#include "raster/color_pack.h"
#include "state/matrix_stacks.h"

namespace {

// Stands for a GL value with no hardware encoding. Callers test for it before touching the shadow,
// so an unsupported enum leaves the earlier fields as they were.
constexpr uint32_t unknownCode = 0xffffffffu;

// One packet takes two words, the register's header and its value, so the reservation must stay
// equal to what is put.
void send(GLContextRecord* ctx, Reg reg, uint32_t value)
{
    PacketWriter out = reserveState(ctx, 2);
    out.put(reg, value);
}

// Both packets share one reservation of four words, and first is always emitted ahead of second.
void send2(GLContextRecord* ctx, Reg first, uint32_t firstValue, Reg second, uint32_t secondValue)
{
    PacketWriter out = reserveState(ctx, 4);
    out.put(first, firstValue);
    out.put(second, secondValue);
}

// Eight stencil planes give 0xff and none give 0. The 32-bit case is separate because shifting a
// 32-bit value by 32 is undefined in C++.
uint32_t stencilPlaneMask(const GLContextRecord* ctx)
{
    const uint32_t bits = ctx->life.stencilBits;
    return bits >= 32 ? 0xffffffffu : (1u << bits) - 1u;
}

// Reads the function from the shadow word, not from the GL state, so the shadow must already hold
// the current function. Only ALWAYS, encoded as 7, counts as unable to reject; GEQUAL with
// reference 0 still counts as able to.
bool alphaTestCanReject(const GLContextRecord* ctx)
{
    return ctx->state.enables.alphaTest &&
           AlphaTestBits::function.get(ctx->shadow.registerShadow->alphaTest) !=
               (GL_ALWAYS - GL_NEVER);
}

// The bit has inverted sense: it is 1 when the alpha test is off or its function is ALWAYS, and 0
// when fragments may be rejected.
void updateAlphaTestEnableCopy(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    s.alphaTestEnableCopy = setBits(s.alphaTestEnableCopy, bit(0), !alphaTestCanReject(ctx));
}

// Repeats a 16-bit pixel mask over both halves of the word, so 0xf800 becomes 0xf800f800. Bits
// above the low 16 would not survive in the lower half.
constexpr uint32_t halfReplicated(uint32_t m) { return (m & 0xffff) | (m << 16); }
constexpr uint32_t byteReplicated(uint32_t m) { return (m & 0xff) * 0x01010101u; }

// One row holds each channel's bits within a single pixel; replicate tells how that pixel's mask
// is repeated to fill the 32-bit word.
struct MaskRow {
    uint32_t red, green, blue, alpha;
    enum Replicate { None, Half, Byte } replicate;
};

constexpr MaskRow mask8888{0xff0000, 0xff00, 0xff, 0xff000000, MaskRow::None};
constexpr MaskRow mask565{0xf800, 0x7e0, 0x1f, 0, MaskRow::Half};
constexpr MaskRow mask1555{0x7c00, 0x3e0, 0x1f, 0x8000, MaskRow::Half};
constexpr MaskRow mask4444{0xf00, 0xf0, 0xf, 0xf000, MaskRow::Half};
// Red takes the low bits here and blue the top two, the reverse of the other rows. With no alpha
// bits, the alpha channel flag adds nothing.
constexpr MaskRow mask332{0x7, 0x38, 0xc0, 0, MaskRow::Byte};

// Channel flags are 1 red, 2 green, 4 blue and 8 alpha. Red and blue on the 565 row (channels 5)
// give 0xf800 | 0x1f = 0xf81f, replicated to 0xf81ff81f.
uint32_t applyMaskRow(const MaskRow& row, uint32_t channels)
{
    uint32_t m = 0;
    if (channels & 1)
        m |= row.red;
    if (channels & 2)
        m |= row.green;
    if (channels & 4)
        m |= row.blue;
    if (channels & 8)
        m |= row.alpha;
    switch (row.replicate) {
    case MaskRow::Half:
        return halfReplicated(m);
    case MaskRow::Byte:
        return byteReplicated(m);
    default:
        return m;
    }
}

// Words 86 and 87 take a new write mask, and the kernel, which owns the mask, is told.
void installWriteMask(GLContextRecord* ctx, uint32_t mask)
{
    RegisterShadow& s = shadowOf(ctx);
    s.writeMask = mask;
    s.kernelWriteMask = mask;
    // Both shadow copies are already set at this point, so whatever these two calls derive can see
    // the new mask. The kernel is told last, whether or not this branch runs.
    if (ctx->life.boardCaps & bit(1)) {
        __glComputeModeWord(ctx);
        __glValidateState(ctx);
    }
    kernelSetWriteMask(ctx, mask);
}

// Packs color[0] into the lowest byte and color[3] into the highest: (1, 0, 0, 1) gives
// 0xff0000ff.
uint32_t fogColorWord(const float color[4])
{
    uint32_t word = 0;
    // Each byte saturates, so a component above 1 stays 255 instead of wrapping.
    for (uint32_t i = 0; i < 4; ++i)
        word |= saturateToByte(double(color[i]) * 255.0) << (8 * i);
    return word;
}

// Adds in 64 bits and clamps to the int32 range. A scissor at x = 10 with width INT32_MAX thus
// ends at INT32_MAX instead of wrapping to a negative edge.
constexpr int32_t saturatingSum(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > INT32_MAX)
        return INT32_MAX;
    if (sum < INT32_MIN)
        return INT32_MIN;
    return int32_t(sum);
}

// The code for SRC_ALPHA_SATURATE differs between chips, so the caller passes it in. GL_SRC_COLOR
// is not accepted as a source factor and yields unknownCode.
uint32_t blendSourceCode(uint32_t factor, uint32_t saturateCode)
{
    switch (factor) {
    case GL_ZERO:
        return 0;
    case GL_ONE:
        return 1;
    case GL_DST_COLOR:
        return 2;
    case GL_ONE_MINUS_DST_COLOR:
        return 3;
    case GL_SRC_ALPHA:
        return 4;
    case GL_ONE_MINUS_SRC_ALPHA:
        return 5;
    case GL_DST_ALPHA:
        return 6;
    case GL_ONE_MINUS_DST_ALPHA:
        return 7;
    case GL_SRC_ALPHA_SATURATE:
        return saturateCode;
    default:
        return unknownCode;
    }
}

// Codes 2 and 3 mean the source color here, while in blendSourceCode they mean the destination
// color, so the two tables can't be merged. The saturate factor has no destination code.
uint32_t blendDestinationCode(uint32_t factor)
{
    switch (factor) {
    case GL_ZERO:
        return 0;
    case GL_ONE:
        return 1;
    case GL_SRC_COLOR:
        return 2;
    case GL_ONE_MINUS_SRC_COLOR:
        return 3;
    case GL_SRC_ALPHA:
        return 4;
    case GL_ONE_MINUS_SRC_ALPHA:
        return 5;
    case GL_DST_ALPHA:
        return 6;
    case GL_ONE_MINUS_DST_ALPHA:
        return 7;
    default:
        return unknownCode;
    }
}

// Only these six operations have codes; the wrapping increment and decrement fall to unknownCode.
uint32_t stencilOpCode(uint32_t op)
{
    switch (op) {
    case GL_KEEP:
        return 0;
    case GL_ZERO:
        return 1;
    case GL_REPLACE:
        return 2;
    case GL_INCR:
        return 3;
    case GL_DECR:
        return 4;
    case GL_INVERT:
        return 5;
    default:
        return unknownCode;
    }
}

}  // namespace

// Builds the plane mask for the enabled channels in the layout that the format word describes. The
// same code number can mean different layouts on newer and older cores, hence the two switches. An
// unrecognized format gives 0, which enables no planes.
uint32_t colorWriteMaskFor(int32_t chip, uint32_t formatWord, uint32_t channels, bool fiveAlphaBits)
{
    const uint32_t code = ColorFormatBits::code.get(formatWord);
    if (isNewerCore(chip)) {
        switch (code) {
        case V3KXFormat::rgba8888:
            return applyMaskRow(mask8888, channels);
        case V3KXFormat::rgba4444:
            return applyMaskRow(mask4444, channels);
        case V3KXFormat::rgba1555:
            return applyMaskRow(mask1555, channels);
        case V3KXFormat::rgb565:
            return applyMaskRow(mask565, channels);
        case V3KXFormat::rgb332:
            return applyMaskRow(mask332, channels);
        default:
            return 0;
        }
    }
    // This flag has to be tested before the code, because the codes overlap: code 0 with the flag
    // is 565 and without it 8888, and code 1 with the flag is 565 and without it 1555.
    if (formatWord & ColorFormatBits::rgb565)
        return code <= 1 ? applyMaskRow(mask565, channels) : 0;
    switch (code) {
    case 0:
    case 3:
    case 4:
        return applyMaskRow(mask8888, channels);
    case 1:
    case 13: {
        // Chips with the alpha range test use the ordinary 1555 mask with its single alpha bit;
        // the others need the alpha part replaced below.
        if (hasAlphaRangeTest(chip))
            return applyMaskRow(mask1555, channels);
        MaskRow row = mask1555;
        // Five alpha bits occupy bits 15 to 19, beyond a 16-bit pixel, so half replication has to
        // be switched off or it would corrupt them. All channels then give 0xfffff; without the
        // five bits they give 0x7fff7fff.
        row.alpha = fiveAlphaBits ? 0xf8000 : 0;
        if (fiveAlphaBits)
            row.replicate = MaskRow::None;
        return applyMaskRow(row, channels);
    }
    case 2:
        return applyMaskRow(mask4444, channels);
    case 5:
    case 6:
        return applyMaskRow(mask332, channels);
    default:
        return 0;
    }
}

// Repeats the index mask in every byte of the word. On older cores code 15 keeps only four index
// bits, so a mask of 0xff becomes 0x0f0f0f0f, code 14 keeps eight, and any other format gives 0.
// Newer cores skip the format check.
uint32_t indexWriteMaskFor(int32_t chip, uint32_t formatWord, uint32_t mask)
{
    if (!isNewerCore(chip)) {
        const uint32_t code = ColorFormatBits::code.get(formatWord);
        if (code == 15)
            return byteReplicated(mask & 0xf);
        if (code != 14)
            return 0;
    }
    return byteReplicated(mask & 0xff);
}

namespace {

// The alpha range test of chip types 4 and 7 for a function and a reference byte.
struct AlphaRange {
    uint32_t modeBits;  // bit 1 pass only inside, bit 2 reject inside, neither: always pass
    // Both bounds are inclusive and lie within 0 to 255.
    uint32_t low, high;
};

// Turns a GL comparison into an inclusive byte range. LESS with reference 128 passes inside 0 to
// 127, and GREATER with 128 passes inside 129 to 255. ALWAYS, like any unlisted value, reaches the
// default and sets neither mode bit.
AlphaRange alphaRangeFor(uint32_t function, uint32_t r)
{
    constexpr uint32_t passInside = bit(1), rejectInside = bit(2);
    // An empty range can't be written with inclusive bounds, so rejecting everything is expressed
    // as rejecting inside the full 0 to 255.
    const AlphaRange never{rejectInside, 0, 255};
    switch (function) {
    case GL_NEVER:
        return never;
    case GL_LESS:
        // With a reference of 0 nothing is less, and r - 1 would wrap to 0xffffffff, so this case
        // becomes never. GREATER with 255 is handled the same way.
        return r == 0 ? never : AlphaRange{passInside, 0, r - 1};
    case GL_EQUAL:
        return {passInside, r, r};
    case GL_LEQUAL:
        return {passInside, 0, r};
    case GL_GREATER:
        return r == 255 ? never : AlphaRange{passInside, r + 1, 255};
    case GL_NOTEQUAL:
        return {rejectInside, r, r};
    case GL_GEQUAL:
        return {passInside, r, 255};
    default:
        return {0, 0, 255};
    }
}

}  // namespace

// Resends just the enable copy. The function it depends on comes from the shadow, as last stored
// by __ZIRCAWriteAlphaFunc.
void __ZIRCAWriteAlphaTestEnable(GLContextRecord* ctx)
{
    if (!chipTraits(ctx->life.chipType).pixelSizeRegister)
        return;
    updateAlphaTestEnableCopy(ctx);
    send(ctx, Reg::AlphaTestEnableCopy, shadowOf(ctx).alphaTestEnableCopy);
}

void __ZIRCAWriteAlphaFunc(GLContextRecord* ctx, uint32_t function, float reference)
{
    RegisterShadow& s = shadowOf(ctx);
    s.alphaTest = AlphaTestBits::reference.with(s.alphaTest, __ZIRCAFloatToByte(reference));
    // The GL comparison enums run consecutively from 0x200, so the low three bits are the register
    // code: GL_LESS, 0x201, becomes 1.
    s.alphaTest = AlphaTestBits::function.with(s.alphaTest, function & 7);
    if (chipTraits(ctx->life.chipType).pixelSizeRegister) {
        // Must follow the shadow update above, since the enable copy is derived from the stored
        // function. Switching to or from ALWAYS can flip that bit, so both registers are sent
        // together.
        updateAlphaTestEnableCopy(ctx);
        send2(ctx, Reg::AlphaTestEnableCopy, s.alphaTestEnableCopy, Reg::AlphaTest, s.alphaTest);
    } else {
        send(ctx, Reg::AlphaTest, s.alphaTest);
    }
}

// Works from the stored GL state instead of arguments, so enable, function and reference must be
// current before the call.
void __ZIRCAWriteAlphaTestRegisters(GLContextRecord* ctx)
{
    if (!hasAlphaRangeTest(ctx->life.chipType))
        return;
    RegisterShadow& s = shadowOf(ctx);
    constexpr uint32_t rangeBits = bit(1) | bit(2);
    // With the test off, clearing the two mode bits is enough. The bounds stay as they are in the
    // shadow and are not resent.
    if (!ctx->state.enables.alphaTest) {
        s.alphaRangeMode &= ~rangeBits;
        send(ctx, Reg::AlphaRangeMode, s.alphaRangeMode);
        return;
    }
    const AlphaRange range =
        alphaRangeFor(ctx->state.alphaFunc, __ZIRCAFloatToByte(ctx->state.alphaRef));
    s.alphaRangeMode = (s.alphaRangeMode & ~rangeBits) | range.modeBits;
    // The bounds take effect only with a mode bit set, so ALWAYS keeps the old ones. Each bound
    // goes into the top byte of its word, and the lower 24 bits are preserved.
    if (range.modeBits != 0) {
        s.alphaRangeHigh = BitField{24, 8}.with(s.alphaRangeHigh, range.high);
        s.alphaRangeLow = BitField{24, 8}.with(s.alphaRangeLow, range.low);
    }
    PacketWriter out = reserveState(ctx, 6);
    out.put(Reg::AlphaRangeMode, s.alphaRangeMode);
    out.put(Reg::AlphaRangeHigh, s.alphaRangeHigh);
    out.put(Reg::AlphaRangeLow, s.alphaRangeLow);
}

// Updates only the shadow; __ZIRCAWriteBlendFunc does the sending. If either factor has no code
// the whole word is left alone, so a half-translated pair is never stored.
void __ZIRCAComputeBlendMode(GLContextRecord* ctx, uint32_t source, uint32_t destination)
{
    const ChipTraits& chip = chipTraits(ctx->life.chipType);
    const uint32_t src = blendSourceCode(source, chip.saturateCode);
    uint32_t dst = blendDestinationCode(destination);
    if (src == unknownCode || dst == unknownCode)
        return;
    RegisterShadow& s = shadowOf(ctx);
    uint32_t w = s.blendMode;
    if (chip.alphaRangeTest) {
        // These chips have no plain additive blend: ONE, ONE and SRC_ALPHA, ONE take substitutes.
        const bool additive = source == GL_ONE && destination == GL_ONE;
        // Set or cleared on every call, so a previous ONE, ONE blend doesn't leave the bit behind.
        // ONE, ONE ends as source 1, destination 5 with addOne set; SRC_ALPHA, ONE ends as source
        // 4, destination 5 with it clear.
        w = setBits(w, BlendBits::addOne, additive);
        if (additive || (src == 4 && destination == GL_ONE))
            dst = 5;
    }
    w = BlendBits::source.with(w, src);
    s.blendMode = BlendBits::destination.with(w, dst);
}

void __ZIRCAWriteBlendFunc(GLContextRecord* ctx, uint32_t source, uint32_t destination)
{
    __ZIRCAComputeBlendMode(ctx, source, destination);
    // In this access mode the register value goes through the kernel and no packet is written.
    if (ctx->life.registerAccessMode == RegisterAccess::kernelBlend) {
        kernelWriteRegisterDirect(ctx, shadowOf(ctx).blendMode);
    } else {
        send(ctx, Reg::BlendMode, shadowOf(ctx).blendMode);
    }
}

// Stores the same factor pair in the color and alpha words, leaving their other fields, such as
// the enable bits, untouched. SRC_ALPHA_SATURATE is always code 8 here.
void __ZIRCAV3KXComputeBlendMode(GLContextRecord* ctx, uint32_t source, uint32_t destination)
{
    const uint32_t src = blendSourceCode(source, 8);
    const uint32_t dst = blendDestinationCode(destination);
    if (src == unknownCode || dst == unknownCode)
        return;
    RegisterShadow& s = shadowOf(ctx);
    s.colorBlend = BlendBits::destination.with(BlendBits::source.with(s.colorBlend, src), dst);
    s.alphaBlend = BlendBits::destination.with(BlendBits::source.with(s.alphaBlend, src), dst);
}

void __ZIRCAV3KXWriteBlendFunc(GLContextRecord* ctx, uint32_t source, uint32_t destination)
{
    __ZIRCAV3KXComputeBlendMode(ctx, source, destination);
    send2(ctx, Reg::ColorBlend, shadowOf(ctx).colorBlend, Reg::AlphaBlend,
          shadowOf(ctx).alphaBlend);
}

// Rebuilds the format, enable and factor fields of both blend words from the shadowed color format
// and the GL state. Nothing is sent, so the caller has to emit the two words, and the color format
// shadow must be set beforehand.
void __ZIRCAV3KXDeriveBlendState(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    s.colorBlend =
        V3KXBlendBits::formatCode.with(s.colorBlend, ColorFormatBits::code.get(s.colorFormat));
    s.colorBlend = setBits(s.colorBlend, V3KXBlendBits::formatBit10Copy,
                           (s.colorFormat & ColorFormatBits::notThreeThreeTwo) != 0);
    // A drawable without alpha planes is flagged in the alpha word only.
    s.alphaBlend = setBits(s.alphaBlend, V3KXBlendBits::noAlpha, ctx->life.alphaBits == 0);
    const bool blend = ctx->state.enables.blend != 0;
    s.colorBlend = setBits(s.colorBlend, bit(0), blend);
    s.alphaBlend = setBits(s.alphaBlend, bit(0), blend);
    __ZIRCAV3KXComputeBlendMode(ctx, ctx->state.blendSrcFactor, ctx->state.blendDstFactor);
}

// Does nothing outside RGBA mode. Any nonzero argument enables its channel; red alone on a 565
// format gives 0xf800f800 before the limit below.
void __ZIRCAWriteColorMask(GLContextRecord* ctx, uint32_t red, uint32_t green, uint32_t blue,
                           uint32_t alpha)
{
    if (!ctx->life.rgbaMode)
        return;
    const uint32_t channels = (red ? 1 : 0) | (green ? 2 : 0) | (blue ? 4 : 0) | (alpha ? 8 : 0);
    const uint32_t mask = colorWriteMaskFor(ctx->life.chipType, shadowOf(ctx).colorFormat, channels,
                                            ctx->life.alphaBits == 5);
    // The context's framebuffer mask has the last word: planes it clears stay protected whatever
    // the application asks for.
    installWriteMask(ctx, mask & ctx->life.framebufferWriteMask);
}

void __ZIRCAWriteColorMaskRGBA(GLContextRecord* ctx, uint32_t red, uint32_t green, uint32_t blue,
                               uint32_t alpha)
{
    __ZIRCAWriteColorMask(ctx, red, green, blue, alpha);
}

// The color index counterpart of __ZIRCAWriteColorMask: it acts only in index mode, and its result
// passes through the same framebuffer mask limit.
void __ZIRCAWriteIndexMask(GLContextRecord* ctx, uint32_t mask)
{
    if (!ctx->life.colorIndexMode)
        return;
    const uint32_t word = indexWriteMaskFor(ctx->life.chipType, shadowOf(ctx).colorFormat, mask);
    installWriteMask(ctx, word & ctx->life.framebufferWriteMask);
}

void __ZIRCAWriteIndexMaskCI(GLContextRecord* ctx, uint32_t mask)
{
    __ZIRCAWriteIndexMask(ctx, mask);
}

// True when each byte of the mask is entirely on or entirely off. 0xff00ff00 qualifies, as does 0;
// 0xf800f800 does not, because of its 0xf8 bytes.
bool __ZIRCAIsTrivialByteMask(uint32_t mask)
{
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t b = (mask >> (8 * i)) & 0xff;
        if (b != 0 && b != 0xff)
            return false;
    }
    return true;
}

void __ZIRCAWriteDepthFunc(GLContextRecord* ctx, uint32_t function)
{
    RegisterShadow& s = shadowOf(ctx);
    // Same encoding as the alpha function: GL_LEQUAL, 0x203, becomes 3. The write mask bit in this
    // word is kept.
    s.depthMode = DepthModeBits::function.with(s.depthMode, function & 7);
    send(ctx, Reg::DepthMode, s.depthMode);
    // Runs after the shadow and the packet are updated. The depth mask writer below makes no such
    // call.
    ctx->procs.stateChangeProc(ctx);
}

void __ZIRCAWriteDepthMask(GLContextRecord* ctx, uint32_t flag)
{
    RegisterShadow& s = shadowOf(ctx);
    // Only bit 0 of flag counts, so a nonzero value such as 2 would be read as 0.
    s.depthMode = DepthModeBits::writeMask.with(s.depthMode, flag & 1);
    send(ctx, Reg::DepthMode, s.depthMode);
}

// Reference, value mask and write mask share one data word, and updating through the shadow
// preserves the write mask. The reference keeps its low eight bits without clamping, so clamping
// belongs to the caller. The value mask is cut to the planes that exist.
void __ZIRCAWriteStencilFunc(GLContextRecord* ctx, uint32_t function, uint32_t reference,
                             uint32_t mask)
{
    if (ctx->life.stencilBits == 0)
        return;
    RegisterShadow& s = shadowOf(ctx);
    s.stencilMode = StencilModeBits::function.with(s.stencilMode, function & 7);
    s.stencilData = StencilDataBits::reference.with(s.stencilData, reference & 255);
    s.stencilData = StencilDataBits::valueMask.with(s.stencilData, mask & stencilPlaneMask(ctx));
    send2(ctx, Reg::StencilMode, s.stencilMode, Reg::StencilData, s.stencilData);
}

void __ZIRCAWriteStencilMask(GLContextRecord* ctx, uint32_t mask)
{
    if (ctx->life.stencilBits == 0)
        return;
    RegisterShadow& s = shadowOf(ctx);
    s.stencilData =
        StencilDataBits::writeMask.with(s.stencilData, mask & 255 & stencilPlaneMask(ctx));
    send(ctx, Reg::StencilData, s.stencilData);
}

// Translates all three operations before storing any of them, so one unsupported value leaves the
// whole set unchanged. Only the shadow changes here.
void __ZIRCAComputeStencilOp(GLContextRecord* ctx, uint32_t fail, uint32_t depthFail,
                             uint32_t depthPass)
{
    if (ctx->life.stencilBits == 0)
        return;
    const uint32_t f = stencilOpCode(fail), df = stencilOpCode(depthFail),
                   dp = stencilOpCode(depthPass);
    if (f == unknownCode || df == unknownCode || dp == unknownCode)
        return;
    RegisterShadow& s = shadowOf(ctx);
    s.stencilMode = StencilModeBits::failOp.with(s.stencilMode, f);
    s.stencilMode = StencilModeBits::depthFailOp.with(s.stencilMode, df);
    s.stencilMode = StencilModeBits::passOp.with(s.stencilMode, dp);
}

void __ZIRCAWriteStencilOp(GLContextRecord* ctx, uint32_t fail, uint32_t depthFail,
                           uint32_t depthPass)
{
    __ZIRCAComputeStencilOp(ctx, fail, depthFail, depthPass);
    // Sent even if the compute step returned early, in which case it repeats the value already in
    // the shadow.
    send(ctx, Reg::StencilMode, shadowOf(ctx).stencilMode);
}

void __ZIRCAWriteLogicOp(GLContextRecord* ctx, uint32_t operation)
{
    RegisterShadow& s = shadowOf(ctx);
    // The sixteen GL logic operations run from 0x1500, so the low four bits are the code: GL_COPY,
    // 0x1503, becomes 3. The shadow is updated before the mode word is recomputed.
    s.logicOp = LogicOpBits::operation.with(s.logicOp, operation & 15);
    __glComputeModeWord(ctx);
    send(ctx, Reg::LogicOp, s.logicOp);
}

uint32_t __ZIRCAComputeLineStippleWord(int32_t factor, uint32_t pattern)
{
    pattern &= 0xffff;
    // The 16-bit pattern fills both halves of the word: 0x00ff becomes 0x00ff00ff.
    if (factor == 1)
        return pattern * 0x10001u;
    // Any other factor acts as 2: the chip takes a 32-bit pattern and no repeat count.
    uint32_t word = 0;
    // Each pattern bit i spreads to bits 2i and 2i + 1, so 0x0005 becomes 0x00000033 and 0x00ff
    // becomes 0x0000ffff.
    for (uint32_t i = 0; i < 16; ++i)
        if (pattern & (1u << i))
            word |= 3u << (2 * i);
    return word;
}

void __ZIRCAWriteLineStipple(GLContextRecord* ctx, int32_t factor, uint32_t pattern)
{
    RegisterShadow& s = shadowOf(ctx);
    // The field holds the repeat count less one, so GL's range of 1 to 256 is stored as 0 to 255.
    // This shadow word is kept current even on chips that are sent the 32-bit pattern instead.
    s.lineStippleMode = LineStippleBits::factorLess1.with(s.lineStippleMode, uint32_t(factor - 1));
    s.lineStippleMode = LineStippleBits::pattern.with(s.lineStippleMode, pattern);
    if (hasAlphaRangeTest(ctx->life.chipType)) {
        s.lineStipple32 = __ZIRCAComputeLineStippleWord(factor, pattern);
        send(ctx, Reg::LineStipple32, s.lineStipple32);
    } else {
        send(ctx, Reg::LineStippleMode, s.lineStippleMode);
    }
}

void __ZIRCAWritePolygonStipple(GLContextRecord* ctx)
{
    const BoardRecord* board = ctx->life.boardRecord;
    if (ctx->life.chipType == ChipK2 && board && (board->boardFlags & BoardFlag::RegisterAdjust)) {
        __ZIRCAWritePolygonStippleSplit(ctx);
        return;
    }
    // One header that steps through consecutive registers, followed by the 32 rows, makes 33
    // words.
    PacketWriter out = reserveState(ctx, 33);
    out.put(incrementHeader(tagOf(Reg::PolygonStipple0), 32));
    out.putWords(ctx->state.packedStipple, 32);
}

// Sends the pattern in two passes, even rows first and then odd ones, each under its own row
// select. Rows outside the current pass go out as 0. Each pass takes 2 + 1 + 32 = 35 words, hence
// the reservation of 70.
void __ZIRCAWritePolygonStippleSplit(GLContextRecord* ctx)
{
    const uint32_t split = ctx->life.boardRecord ? ctx->life.boardRecord->stippleSplitWord : 0;
    const bool enabled = ctx->state.enables.polygonStipple != 0;
    PacketWriter out = reserveState(ctx, 70);
    for (uint32_t half = 0; half < 2; ++half) {
        // The second pass selects the two-bit complement of the first: a split word of 1 is
        // followed by 2. Without a board record the pair is 0 and then 3.
        out.put(Reg::PolygonStippleRowSelect, half == 0 ? split : (~split & 3));
        out.put(incrementHeader(tagOf(Reg::PolygonStipple0), 32));
        for (uint32_t row = 0; row < 32; ++row) {
            const bool carries = (row & 1) == half;
            // With polygon stipple disabled, the rows carried by this pass are all ones, so
            // together the two passes describe a solid pattern.
            out.put(carries ? (enabled ? ctx->state.packedStipple[row] : 0xffffffffu) : 0);
        }
    }
}

void __ZIRCAWritePerspectiveHint(GLContextRecord* ctx)
{
    if (!hasAlphaRangeTest(ctx->life.chipType))
        return;
    // Refreshes the shadow word that the next line sends, so the order matters.
    __ZIRCAComputePerspectiveHint(ctx);
    send(ctx, Reg::PerspectiveTexture, shadowOf(ctx).perspective);
}

void __ZIRCAWriteFogColor(GLContextRecord* ctx, const float color[4])
{
    if (!ctx->life.rgbaMode)
        return;
    RegisterShadow& s = shadowOf(ctx);
    s.fogColor = fogColorWord(color);
    send(ctx, Reg::FogColor, s.fogColor);
}

void __ZIRCAWriteFogColorInt(GLContextRecord* ctx)
{
    __ZIRCAWriteFogColor(ctx, ctx->state.fogState.color);
}

// Shares the fog color register with the RGBA writer, but replaces only the low byte and keeps the
// rest. The index is scaled to the front buffer's index range before packing.
void __ZIRCAWriteFogIndex(GLContextRecord* ctx, float index)
{
    if (!ctx->life.colorIndexMode)
        return;
    RegisterShadow& s = shadowOf(ctx);
    const float scaled = index * ctx->life.frontColorDesc.indexScale;
    s.fogColor = BitField{0, 8}.with(s.fogColor, ctx->procs.packIndexProc(scaled));
    send(ctx, Reg::FogColor, s.fogColor);
}

namespace {

// The window clip of the scissor state, with saturating far edges.
struct ClipRect {
    int32_t left, top, right, bottom;
};

// Right and bottom are exclusive edges. A negative size pulls the near edge back to the far one: x
// = 10 with width -5 gives left = right = 5, an empty clip. The result is not limited to the
// window.
ClipRect windowClipFor(uint32_t width, uint32_t height, bool scissorTest, int32_t x, int32_t y,
                       int32_t scissorWidth, int32_t scissorHeight)
{
    if (!scissorTest)
        return {0, 0, int32_t(width), int32_t(height)};
    ClipRect clip{x, y, saturatingSum(x, scissorWidth), saturatingSum(y, scissorHeight)};
    if (clip.right < clip.left)
        clip.left = clip.right;
    if (clip.bottom < clip.top)
        clip.top = clip.bottom;
    return clip;
}

}  // namespace

void __ZIRCAUpdateWindowClip(GLContextRecord* ctx)
{
    submitBeforeKernel(ctx);
    // Zeroed first, so a failed GetClientRect reads as a 0 by 0 window and not as stack garbage.
    WinRect client{};
    GetClientRect(ctx->life.boundWindow, &client);
    const uint32_t width = uint32_t(client.right - client.left);
    const uint32_t height = uint32_t(client.bottom - client.top);
    if (width != ctx->life.drawableWidth || height != ctx->life.drawableHeight) {
        // A resize this context has not seen yet: the sizes, the scissor box and the
        // accumulation storage follow it here. The viewport does not: the caller may be
        // glViewport itself, whose new viewport must stand; the next window-geometry update
        // still sees the change and resets it as a make-current does.
        ctx->life.drawableWidth = width;
        ctx->life.drawableHeight = height;
        // Comes after the new sizes are stored, and before the scissor rectangle is read below.
        __glComputeScissorBox(ctx);
        AccumBufferRecord& accum = ctx->pixel.accum;
        // Storage is reallocated only if it was already in use; an accumulation buffer not yet
        // allocated is left that way.
        if (ctx->life.hasAccum && accum.allocated != 0 && accum.allocateProc != nullptr)
            accum.allocateProc(ctx, &accum);
    }
    const ScissorRect& r = ctx->state.scissorRect;
    const ClipRect clip = windowClipFor(width, height, ctx->state.enables.scissorTest != 0, r.x,
                                        r.y, r.width, r.height);
    // An enabled scissor that matches the client area exactly also counts as the whole window. One
    // that extends past it does not.
    ctx->shadow.wholeWindowClip = clip.left == 0 && clip.top == 0 && clip.right == int32_t(width) &&
                                  clip.bottom == int32_t(height);
    hardwareOf(ctx).setClipRectangle(&ctx->link, clip.left, clip.top, clip.right, clip.bottom);
    if (driverOptions.orbexPresent)
        __ZIRCAOrbexWriteGuardBandMode(ctx);
}

void __ZIRCANotifyClipChange(GLContextRecord* ctx) { kernelUpdateClipState(ctx, 1); }

void __ZIRCAWriteRegister304(GLContextRecord* ctx)
{
    const int32_t chip = ctx->life.chipType;
    // On these two chips, with the newer kernel, the register is written through a kernel call.
    // Elsewhere it goes out as a packet, reserved with reserveData and not the reserveState used
    // by the other writers.
    if ((chip == ChipK2 || chip == ChipK3) && ntBuildAbove1057) {
        kernelWriteRegister304(ctx, shadowOf(ctx).writeMode);
        return;
    }
    PacketWriter out = reserveData(ctx, 2);
    out.put(Reg::WriteMode, shadowOf(ctx).writeMode);
}

void __ZIRCAWriteDrawableCode(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    // On these chips the drawable code lives in the stencil reference field, which
    // __ZIRCAWriteStencilFunc also fills, so the field holds whichever was written last.
    if (chipTraits(ctx->life.chipType).drawableCodeInStencil) {
        s.stencilData =
            StencilDataBits::reference.with(s.stencilData, ctx->life.drawableCode & 255);
        send(ctx, Reg::StencilData, s.stencilData);
    } else {
        // Only four bits are available here, against eight above. Sending through
        // __ZIRCAWriteRegister304 keeps the choice between kernel and packet in one place.
        s.writeMode = WriteModeBits::drawableCode.with(s.writeMode, ctx->life.drawableCode & 15);
        __ZIRCAWriteRegister304(ctx);
    }
}

// First maps the GL draw buffer to the four physical buffers, then drops those the drawable lacks.
// A value not listed, GL_NONE included, enables none of them.
void __ZIRCAV3KXWriteDrawBufferEnables(GLContextRecord* ctx)
{
    bool fl = false, bl = false, br = false, fr = false;
    switch (ctx->state.drawBuffer) {
    case GL_FRONT_LEFT:
        fl = true;
        break;
    case GL_FRONT_RIGHT:
        fr = true;
        break;
    case GL_BACK_LEFT:
        bl = true;
        break;
    case GL_BACK_RIGHT:
        br = true;
        break;
    case GL_FRONT:
        fl = fr = true;
        break;
    case GL_BACK:
        bl = br = true;
        break;
    case GL_LEFT:
        fl = bl = true;
        break;
    case GL_RIGHT:
        br = fr = true;
        break;
    case GL_FRONT_AND_BACK:
        fl = bl = br = fr = true;
        break;
    default:
        break;
    }
    if (!ctx->life.doubleBuffered)
        bl = br = false;
    // Has to follow the double-buffer check, because the mirrored right flags copy the left ones
    // after the back buffer may have been dropped. Selecting GL_FRONT_RIGHT without stereo enables
    // nothing, even with mirroring, since the front left flag is false.
    if (!ctx->life.stereo) {
        br = fr = false;
        if (ctx->config.boardFlag2000) {
            br = bl;
            fr = fl;
        }
    }
    RegisterShadow& s = shadowOf(ctx);
    namespace B = BufferEnableBits;
    namespace L = LocalBufferControlBits;
    // Both registers carry the same four flags at their own bit positions. They are updated as a
    // pair and sent together so that they agree.
    s.bufferEnables = setBits(s.bufferEnables, B::frontLeft, fl);
    s.bufferEnables = setBits(s.bufferEnables, B::backLeft, bl);
    s.bufferEnables = setBits(s.bufferEnables, B::backRight, br);
    s.bufferEnables = setBits(s.bufferEnables, B::frontRight, fr);
    s.localBufferControl = setBits(s.localBufferControl, L::frontLeft, fl);
    s.localBufferControl = setBits(s.localBufferControl, L::backLeft, bl);
    s.localBufferControl = setBits(s.localBufferControl, L::backRight, br);
    s.localBufferControl = setBits(s.localBufferControl, L::frontRight, fr);
    send2(ctx, Reg::BufferEnables, s.bufferEnables, Reg::LocalBufferControl, s.localBufferControl);
}

// Writes a fog factor between 0 and 1 for one depth, using the stored mode, density, start and
// end.
void __glComputeFogFactor(GLContextRecord* ctx, float* fogField, float z)
{
    // e as a single-precision float; the power itself is taken in double precision.
    constexpr double e = 2.7182817459106445;
    const FogState& fog = ctx->state.fogState;
    // Only the distance matters, so z = -15 and z = 15 give the same factor.
    const double distance = z < 0.0f ? -double(z) : double(z);
    double factor = distance;
    switch (fog.mode) {
    case GL_EXP:
        // Density 0.5 at distance 2 gives e to the power -1, about 0.368. EXP2 squares the product
        // first, so it gives the same value here but falls faster beyond this point.
        factor = crtPow(e, -(double(fog.density) * distance));
        break;
    case GL_EXP2: {
        const double dz = double(fog.density) * distance;
        factor = crtPow(e, -(dz * dz));
        break;
    }
    case GL_LINEAR:
        // Equal start and end would divide by zero, so the factor is set to 0. Otherwise start 10
        // and end 20 at distance 15 give (20 - 15) / 10 = 0.5.
        factor = fog.end == fog.start
                     ? 0.0
                     : (double(fog.end) - distance) / (double(fog.end) - double(fog.start));
        break;
    default:
        break;
    }
    // Written as a negated comparison so that a NaN, for which every ordered comparison is false,
    // also becomes 0.
    if (!(factor >= 0.0))
        factor = 0.0;
    if (factor > 1.0)
        factor = 1.0;
    *fogField = float(factor);
}
