// The set-up of the register shadow at the first make-current: the words that follow from the
// chip type, the board, the options and the pixel format, and the few registers sent on the way.
#include "context/context.h"
#include "coproc/orbex_registers.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/chip_traits.h"
#include "hw/packet_writer.h"
#include "hw/pixel_formats.h"
#include "hw/register_shadow.h"
#include "hw/registers.h"

namespace {

// Steps through the allowed terms 0, 32, 64, 128 and so on. The jump from 0 to 32 is needed
// because doubling 0 would never leave it.
constexpr uint32_t nextTerm(uint32_t term) { return term == 0 ? 32 : term * 2; }

// Code 0 is reserved for a zero term, so the smallest real term, 32 = 2^5, has code 5 - 4 = 1, and
// 2048 = 2^11 has code 7. The argument must be a power of two of at least 32; a smaller one would
// make the subtraction wrap.
constexpr uint32_t termCode(uint32_t term)
{
    if (term == 0)
        return 0;
    uint32_t log = 0;
    while ((1u << log) < term)
        ++log;
    return log - 4;
}

constexpr WidthTerms codesOf(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return {{termCode(a), termCode(b), termCode(c), termCode(d)}};
}

// The largest term whose code fits three bits.
constexpr uint32_t largestThreeBitTerm = 2048;
constexpr uint32_t largestFourTermTerm = 4096;

// Looks for an exact sum with a as the largest term, trying small values of a first. For 1280 no
// sum with a = 256 is enough, as 4 x 256 is 1024; with a = 512 the first hit is 512 + 0 + 256 +
// 512, codes 5, 0, 4, 5. On failure the output is left untouched.
bool findFourTerms(uint32_t total, WidthTerms* out)
{
    if (total == 0) {
        *out = codesOf(0, 0, 0, 0);
        return true;
    }
    for (uint32_t a = 32; a <= largestFourTermTerm; a = nextTerm(a)) {
        for (uint32_t b = 0; b < a; b = nextTerm(b)) {
            for (uint32_t c = 0; c < a; c = nextTerm(c)) {
                // Here d may equal a while b and c stay below it, so these loops cover sums in
                // which the largest term occurs once or twice. Three and four occurrences are
                // tested separately below, which avoids trying the same sum in several orders.
                for (uint32_t d = 0; d <= a; d = nextTerm(d)) {
                    if (a + b + c + d == total) {
                        *out = codesOf(a, b, c, d);
                        return true;
                    }
                }
            }
            // The largest term three times: 96 is found here as 32 + 0 + 32 + 32, codes 1, 0, 1,
            // 1.
            if (a + b + a + a == total) {
                *out = codesOf(a, b, a, a);
                return true;
            }
        }
        // The largest term four times: 1024 is found here as 4 x 256, after the smaller values of
        // a have all fallen short.
        if (4 * a == total) {
            *out = codesOf(a, a, a, a);
            return true;
        }
    }
    return false;
}

// Sends one register at once, for words that must reach the chip during set-up and cannot wait for
// the full upload. The reservation of 2 covers tag and value.
void send(GLContextRecord* ctx, Reg reg, uint32_t value)
{
    PacketWriter out = reserveState(ctx, 2);
    out.put(reg, value);
}

// A context without a board record reads as a board with no flags set.
uint32_t boardFlags(const GLContextRecord* ctx)
{
    return ctx->life.boardRecord ? ctx->life.boardRecord->boardFlags : 0;
}

// Without a board record the word reads as 0, so callers must give 0 a usable meaning: the width
// split turns it into zero codes and the pixel size falls to its default code.
uint32_t boardWord(const GLContextRecord* ctx, uint32_t BoardRecord::*word)
{
    return ctx->life.boardRecord ? ctx->life.boardRecord->*word : 0;
}

// n must be below 32, the width of the option word.
bool optionBit(uint32_t n) { return (driverOptions.boardOptionBits >> n) & 1; }

void initWindowWords(RegisterShadow& s)
{
    s.windowControl &= ~(bit(10) | bit(11));
    s.opaqueWord97 &= ~bit(31);
    s.clearControl |= bit(2);
    s.clipOrigin = 0;
    s.clipExtent = 0x7ff07ff;
}

// Set-up of the general mode word. Bit 5 is the inverse of the setup engine option, and the
// board's three register bits go into bits 20 to 22 only when the board carries the adjust flag.
void initGeneralMode(GLContextRecord* ctx, RegisterShadow& s)
{
    s.generalMode |= bit(18) | bit(26);
    s.generalMode = setBits(s.generalMode, bit(5), driverOptions.setupEngineInUse == 0);
    if (boardFlags(ctx) & BoardFlag::RegisterAdjust) {
        s.generalMode |= bit(17);
        s.generalMode = BitField{20, 3}.with(s.generalMode, ctx->config.boardRegisterBits & 7);
    }
    // Bit 27 needs both ChipK5 and the suspend option. The same option clears bit 0 of the read
    // control word for that chip, so the two settings change together.
    s.generalMode = setBits(s.generalMode, bit(27),
                            ctx->life.chipType == ChipK5 && driverOptions.forceSuspendReads != 0);
}

void initV3KXColorFormat(GLContextRecord* ctx, RegisterShadow& s)
{
    const uint32_t code = v3kxColorFormatCode(ctx->life.colorIndexMode != 0, ctx->life.redBits,
                                              ctx->life.greenBits, ctx->life.blueBits);
    // The code is stored before the procedures are installed, because on the newer core they are
    // chosen from the code found in the colour format word.
    s.colorFormat = ColorFormatBits::code.with(s.colorFormat, code);
    __ZIRCAInstallPixelFormatProcs(ctx);
}

// Besides the kernel's write mask this sets up the buffer enables. Double buffering uses bits 13
// and 14, single buffering bits 12 and 15; the first of each pair is set and the second follows
// the board flag.
void __ZIRCAInitWriteMaskRegisters(GLContextRecord* ctx, RegisterShadow& s)
{
    s.kernelWriteMask = ctx->life.framebufferWriteMask;
    const bool flag2000 = ctx->config.boardFlag2000 != 0;
    uint32_t w = s.bufferEnables | bit(0) | bit(4) | BitField{24, 4}.mask();
    if (ctx->life.doubleBuffered) {
        w = setBits(w | bit(13), bit(14), flag2000);
    } else {
        w = setBits(w | bit(12), bit(15), flag2000);
    }
    // Option bit 0 drives the outer pair, bits 16 and 22, and option bit 1 the inner pair, bits 18
    // and 20.
    w = setBits(w, bit(16), optionBit(0));
    w = setBits(w, bit(18), optionBit(1));
    w = setBits(w, bit(20), optionBit(1));
    w = setBits(w, bit(22), optionBit(0));
    s.bufferEnables = w;
}

// Codes 0, 1 and 2 stand for 16, 24 and 32 bits. Any other size, 15 included, keeps the code
// already in the word, which is why the caller passes it in.
uint32_t depthCodeOlder(uint32_t depthBits, uint32_t previous)
{
    switch (depthBits) {
    case 16:
        return 0;
    case 24:
        return 1;
    case 32:
        return 2;
    default:
        return previous;
    }
}

// Describes the framebuffer width to the older chips as a sum of power-of-two terms, one 3-bit
// code for each. For a width of 1280, three terms give 512 + 512 + 256, codes 5, 5, 4, so the low
// nine bits become 5 | 5 << 3 | 4 << 6 = 0x12d.
void __ZIRCAInitFramebufferWidthRegisters(GLContextRecord* ctx, RegisterShadow& s)
{
    const uint32_t width = boardWord(ctx, &BoardRecord::frameBufferWidth);
    uint32_t w = s.widthProducts | bit(16);
    if (ctx->life.chipType == ChipK3) {
        const WidthTerms t = __ZIRCASplitWidth4(width);
        w = BitField{0, 3}.with(w, t.code[0]);
        w = BitField{3, 3}.with(w, t.code[1]);
        w = BitField{6, 3}.with(w, t.code[2]);
        // The fourth term of ChipK3 sits apart from the others, in bits 25 to 27, and the read
        // width copy has to fetch it from there as well.
        w = BitField{25, 3}.with(w, t.code[3]);
    } else {
        const WidthTerms t = __ZIRCASplitWidth3(width);
        w = BitField{0, 3}.with(w, t.code[0]);
        w = BitField{3, 3}.with(w, t.code[1]);
        w = BitField{6, 3}.with(w, t.code[2]);
    }
    if (driverOptions.boardOption100)
        w = (w | bit(23)) & ~bit(24);
    s.widthProducts = w;
}

// Records where depth, stencil, fast clear and drawable code lie in the local buffer. Chips with
// the alpha range test take only coarse codes; the others take sizes and positions.
void __ZIRCAInitDepthStencilRegisters(GLContextRecord* ctx, RegisterShadow& s)
{
    const auto& f = ctx->life;
    uint32_t w = s.depthStencilLayout;
    if (hasAlphaRangeTest(f.chipType)) {
        w = BitField{0, 2}.with(w, f.depthBits == 16 ? 0 : 3);
        // Drawable code mode needs the stencil field switched on even when the pixel format has no
        // stencil bits, because these chips keep the code in the stencil data.
        w = BitField{2, 2}.with(w, (f.stencilBits != 0 || f.drawableCodeMode) ? 3 : 0);
        w &= ~(bit(7) | bit(8) | bit(12));
    } else {
        w = BitField{0, 2}.with(w, depthCodeOlder(f.depthBits, BitField{0, 2}.get(w)));
        // Sizes are stored in units of 4 bits, and positions in units of 4 bits counted from bit
        // 16. A stencil of 8 bits at shift 24 gives size 8 / 4 = 2 and position (24 - 16) / 4 = 2.
        w = BitField{2, 2}.with(w, (f.stencilBits >> 2) & 3);
        w = BitField{4, 3}.with(w, ((f.stencilShift - 16) >> 2) & 7);
        w = BitField{7, 2}.with(w, (f.fastClearBits >> 2) & 3);
        w = BitField{9, 3}.with(w, ((f.fastClearShift - 16) >> 2) & 7);
        w = BitField{12, 1}.with(w, (f.drawableCodeBits >> 2) & 1);
        w = BitField{13, 4}.with(w, ((f.drawableCodeShift - 16) >> 2) & 15);
    }
    s.depthStencilLayout = w;
    s.framebufferLayout &= ~bit(0);
}

// Makes the read side match the draw side by copying its layout and width codes. It must run after
// the width and the depth and stencil words are set, or the copies would hold their earlier
// contents.
void __ZIRCAInitModeRegisterCopies(GLContextRecord* ctx, RegisterShadow& s)
{
    s.readLayout = s.depthStencilLayout;
    uint32_t w = BitField{0, 9}.with(s.readWidth, BitField{0, 9}.get(s.widthProducts));
    if (ctx->life.chipType == ChipK3)
        w = BitField{25, 3}.with(w, BitField{25, 3}.get(s.widthProducts));
    w |= bit(18);
    w = setBits(w, bit(19), driverOptions.boardOption80 != 0);
    w = BitField{9, 9}.with(w, 0);
    s.readWidth = w;
    s.readExtra = 0;
}

// Set-up of the write mode word. Drawable codes go in here, cut to four bits, only on chips
// without the alpha range test; for those with it the derivation puts the code into the stencil
// data instead, and the fields here are cleared.
void __ZIRCAInitRegister304(GLContextRecord* ctx, RegisterShadow& s)
{
    uint32_t w = s.writeMode | WriteModeBits::alwaysSet;
    w = setBits(w, WriteModeBits::fastClearField, ctx->life.fastClearBits >= 1);
    if (ctx->life.drawableCodeMode && !hasAlphaRangeTest(ctx->life.chipType)) {
        w = WriteModeBits::drawableCode.with(w, ctx->life.drawableCode & 15);
        w |= WriteModeBits::drawableCodeEnable;
    } else {
        w &= ~(WriteModeBits::opaque1 | WriteModeBits::drawableCodeEnable |
               WriteModeBits::drawableCode.mask());
    }
    s.writeMode = w;
}

void __ZIRCAInitBlendRegisters(GLContextRecord* ctx, RegisterShadow& s)
{
    s.alphaTestEnableCopy |= bit(0);
    const uint32_t pixelBits = boardWord(ctx, &BoardRecord::colorBitsPerPixel);
    // Code 2 is for 8-bit pixels, 1 for 16-bit pixels and 0 for everything else, including a
    // missing board record.
    s.pixelSize = BitField{0, 2}.with(s.pixelSize, pixelBits == 8 ? 2 : pixelBits == 16 ? 1 : 0);
    // Blending starts out disabled, and the affected registers are sent right away, so the chip
    // does not keep an older blend setting until the first full upload.
    s.blendMode &= ~BlendBits::enable.mask();
    if (!isNewerCore(ctx->life.chipType)) {
        s.textureApplication &= ~(BitField{0, 3}.mask() | bit(4));
        send(ctx, Reg::TextureApplication, s.textureApplication);
        send(ctx, Reg::BlendMode, s.blendMode);
    } else {
        s.colorBlend &= ~bit(0);
        s.alphaBlend &= ~bit(0);
        send(ctx, Reg::ColorBlend, s.colorBlend);
        send(ctx, Reg::AlphaBlend, s.alphaBlend);
    }
}

// The setup engine numbers the depth sizes differently from the layout words: 16, 24 and 32 bits
// are 1, 2 and 3 here but 0, 1 and 2 there. The helpers cannot be swapped.
uint32_t setupDepthCode(uint32_t depthBits)
{
    switch (depthBits) {
    case 15:
        return 0;
    case 16:
        return 1;
    case 24:
        return 2;
    case 32:
        return 3;
    default:
        return 0;
    }
}

// Fills the setup engine bits that stay fixed for the context: family, depth code and options. The
// enables that follow GL state are added to the same word by the derivation. The noCatia bit has
// inverted sense, being set when the support option is 0.
void __ZIRCAInitSetupEngineMode(GLContextRecord* ctx, RegisterShadow& s)
{
    const ChipTraits& chip = chipTraits(ctx->life.chipType);
    uint32_t w = SetupEngineModeBits::chipFamily.with(s.setupEngineMode, chip.setupFamily);
    w = SetupEngineModeBits::depthCode.with(
        w, chip.newerCore ? 3 : setupDepthCode(ctx->life.depthBits));
    w |= bit(10) | bit(13) | bit(19);
    w = setBits(w, SetupEngineModeBits::noCatia, driverOptions.supportCatia == 0);
    w = setBits(w, SetupEngineModeBits::noDraw, driverOptions.vindoNoDraw != 0);
    w = setBits(w, SetupEngineModeBits::normalise, driverOptions.tarvosNormalise != 0);
    w = setBits(w, SetupEngineModeBits::invertHVC, driverOptions.invertHVCFormat != 0);
    s.setupEngineMode = w;
    if (ctx->life.chipType == ChipVestrane4)
        s.setupEngineExtra747 = 0x101c3;
}

void __ZIRCAInitRasterModeRegisters(RegisterShadow& s)
{
    s.rasterMode0 = 0x155ca00;
    s.rasterMode1 = 0x18;
    s.perspectiveTexture = 0x2a;
    s.textureApplication = (s.textureApplication | bit(7) | bit(9)) & ~bit(8);
    s.textureMode &= ~BitField{0, 3}.mask();
}

// Start values for the chips with the alpha range test. The range opens to its full span, low 0
// and high 0xffffff.
void __ZIRCAInitAlphaMapRegisters(GLContextRecord* ctx, RegisterShadow& s)
{
    s.alphaRangeMode &= ~BitField{0, 3}.mask();
    s.alphaRangeHigh = 0xffffff;
    s.alphaRangeLow = 0;
    s.opaque206 = 0x2000a;
    s.opaque177 = 0x20000;
    // Copies bit 10 of the colour format, so the pixel format procedures, which finish that word,
    // must have been installed before.
    s.opaque178 =
        setBits(s.opaque178, bit(5), (s.colorFormat & ColorFormatBits::notThreeThreeTwo) != 0);
    s.perspective &= ~bit(0);
    // The option replaces the hint in the GL state itself, and this has to happen before the hint
    // is turned into register bits on the next step.
    ctx->state.perspectiveHint = driverOptions.perspectiveHintOverride != 0
                                     ? driverOptions.perspectiveHintOverride
                                     : GL_DONT_CARE;
    __ZIRCAComputePerspectiveHint(ctx);
    // Bit 3 lies outside the two bits that the hint controls, so a later change of hint leaves it
    // alone.
    s.perspective =
        setBits(s.perspective, bit(3),
                ctx->life.chipType == ChipVestrane && driverOptions.setupEngineInUse != 0);
}

// The counterpart of the buffer enables for the newer core. The local buffer word has the same
// arrangement four bits lower: bits 13 and 14 for double buffering become 9 and 10, the option
// bits 16, 18, 20 and 22 become 12, 14, 16 and 18. A change to one word usually belongs in the
// other.
void __ZIRCAV3KXInitDepthStencilControl(GLContextRecord* ctx, RegisterShadow& s)
{
    const bool flag2000 = ctx->config.boardFlag2000 != 0;
    s.readBufferSelect |= bit(10);
    s.readBufferSelect =
        setBits(s.readBufferSelect, bit(8), ctx->life.doubleBuffered ? optionBit(1) : optionBit(0));
    uint32_t w = s.localBufferControl;
    if (ctx->life.doubleBuffered) {
        w = setBits(w | bit(9), bit(10), flag2000);
    } else {
        w = setBits(w | bit(8), bit(11), flag2000);
    }
    w = setBits(w, bit(12), optionBit(0));
    w = setBits(w, bit(14), optionBit(1));
    w = setBits(w, bit(16), optionBit(1));
    w = setBits(w, bit(18), optionBit(0));
    s.localBufferControl = w | BitField{20, 4}.mask();
}

// Same codes as the older layout for 16, 24 and 32 bits, but 15 bits has its own code 3, and an
// unknown size gives 0 and does not keep the previous code.
uint32_t v3kxDepthCode(uint32_t depthBits)
{
    switch (depthBits) {
    case 15:
        return 3;
    case 16:
        return 0;
    case 24:
        return 1;
    case 32:
        return 2;
    default:
        return 0;
    }
}

// Sizes and positions are stored here in single bits, not in units of four as on the older chips:
// a stencil of 8 bits at shift 24 is stored as size 8 and position 24 - 16 = 8.
void __ZIRCAV3KXInitColorDepthFields(GLContextRecord* ctx, RegisterShadow& s)
{
    const auto& f = ctx->life;
    uint32_t w = s.v3kxDepthStencilLayout;
    w = BitField{0, 2}.with(w, v3kxDepthCode(f.depthBits));
    w = BitField{2, 4}.with(w, f.stencilBits & 15);
    w = BitField{6, 5}.with(w, (f.stencilShift - 16) & 31);
    w = BitField{11, 4}.with(w, f.fastClearBits & 15);
    w = BitField{15, 5}.with(w, (f.fastClearShift - 16) & 31);
    w = BitField{20, 3}.with(w, f.drawableCodeBits & 7);
    w = BitField{23, 5}.with(w, (f.drawableCodeShift - 16) & 31);
    s.v3kxDepthStencilLayout = w;

    const bool local16 = boardWord(ctx, &BoardRecord::localBufferBits) == 16;
    uint32_t l = s.framebufferLayout | bit(0) | bit(10);
    l = setBits(l, bit(9), driverOptions.boardOption80 != 0);
    l = setBits(l, bit(11), local16);
    // Twelve bits hold the aligned width directly, with no split into terms: 1280 is stored as
    // 0x500. The field reaches 4095; a width of 4096 would be stored as 0.
    l = BitField{12, 12}.with(l, ctx->config.alignedFrameBufferWidth & 0xfff);
    l |= BitField{24, 4}.mask();
    s.framebufferLayout = BitField{28, 4}.with(l, 0);
}

void __ZIRCAV3KXInitFramebufferFormat(GLContextRecord* ctx, RegisterShadow& s)
{
    const bool local16 = boardWord(ctx, &BoardRecord::localBufferBits) == 16;
    const uint32_t width = ctx->config.alignedFrameBufferWidth & 0xfff;
    const bool option80 = driverOptions.boardOption80 != 0;
    // Copies the layout word finished by the colour and depth field set-up, which therefore has to
    // run first.
    s.v3kxReadLayout = s.v3kxDepthStencilLayout;
    uint32_t c = setBits(s.colorAddress, bit(8), option80) | bit(9);
    c = setBits(c, bit(10), local16);
    // The width starts at bit 11 in the colour address and at bit 12 in the depth address. The
    // flags below it are shifted likewise, with the 16-bit local buffer flag in bit 10 here and in
    // bit 11 there.
    s.colorAddress = BitField{11, 12}.with(c, width);
    uint32_t d = s.depthAddress | bit(0) | bit(9) | bit(10);
    d = setBits(d, bit(8), option80);
    d = setBits(d, bit(11), local16);
    s.depthAddress = BitField{12, 12}.with(d, width);
    s.opaque1715 = 0x303;
}

// Unlike most of the set-up this assigns whole words, so anything stored earlier in these fields
// is lost. Bits that must differ from the defaults have to be applied after this call.
void __ZIRCAV3KXInitRegisterDefaults(GLContextRecord* ctx, RegisterShadow& s)
{
    s.v3kxPerspectiveTexture = 0x16002a;
    s.opaque122 = 0;
    s.opaque138 = 0;
    s.opaque139 = 0;
    s.textureStage1639 = 0x235400;
    s.textureStage1640 = 0x235400;
    s.opaque137 = 0;
    s.opaque1641 = 0xc00000;
    s.opaque1642 = 0xc00000;
    // Both texture memory words get the same flag when the context uses host texture memory.
    const uint32_t hostPages = ctx->config.hostTextureMemory ? bit(21) : 0;
    s.textureMemory1664 = 0x180400 | hostPages;
    s.textureMemory1665 = 0x180400 | hostPages;
    const uint32_t policy = driverOptions.v3kxTextureCachePolicy;
    s.textureCachePolicy = 0;
    // Policy 0 leaves the word at 0. Otherwise the policy less one goes into two 5-bit fields,
    // with a set bit below each: policy 4 gives 1 | 3 << 1 | 1 << 6 | 3 << 7 = 0x1c7.
    if (policy != 0) {
        s.textureCachePolicy = bit(0) | bit(6);
        s.textureCachePolicy = BitField{1, 5}.with(s.textureCachePolicy, (policy - 1) & 31);
        s.textureCachePolicy = BitField{7, 5}.with(s.textureCachePolicy, (policy - 1) & 31);
    }
    s.opaque176 = 0x80000;
    s.opaque1669 = 0;
    s.opaque1557 = 0;
    s.texturePageRange = 0;
    s.textureSelect = 7;
    s.v3kxTextureMode = 0x1414;
    s.opaque149 = 0;
    s.opaque159 = 0;
    s.textureStage1632 = 0;
    s.textureStage1633 = 0x210184;
    s.textureStage1635 = 0x210184;
    s.textureStage1634 = 0x210184;
    s.textureStage1636 = 0x210184;
    s.textureStage1637 = 0;
    s.textureStage1638 = 0;
    s.v3kxTextureApplication = 0xc2b00;
    s.opaque209 = 0;
}

// The registers the newer core starts from, sent as 1792 + i.
constexpr uint16_t v3kxInitialList[32] = {560, 561, 562, 512, 513, 514, 565, 566, 567,
                                          568, 574, 253, 569, 570, 571, 572, 573};

// Sends the first registers of the newer core. The list names 17 values; the other 15 entries are
// zero by initialisation and are sent too, so all 32 registers get a defined value.
void __ZIRCAV3KXWriteInitialRegisters(GLContextRecord* ctx, RegisterShadow& s)
{
    s.vertexSize = 0x2a0;
    s.vertexFormat = 0;
    s.renderControl = 0x10000;
    {
        // The inner scope ends this writer before the second reservation is opened.
        PacketWriter out = reserveState(ctx, 6);
        out.put(Reg::VertexSize, s.vertexSize);
        out.put(Reg::VertexFormat, s.vertexFormat);
        out.put(Reg::RenderControl, s.renderControl);
    }
    PacketWriter out = reserveState(ctx, 64);
    for (uint32_t i = 0; i < 32; ++i)
        out.put(tagOf(Reg::InitialList1792) + i, v3kxInitialList[i]);
}

// Bit 0 is set when reads are not to be suspended, the opposite sense of the option. The word is
// only prepared here; the caller sends it.
void __ZIRCAV3KXInitReadControl(RegisterShadow& s)
{
    s.readControl = setBits(s.readControl, bit(0), driverOptions.forceSuspendReads == 0);
    s.readControl &= ~(bit(7) | 0xffff0000u);
}

}  // namespace

// The search raises a first, then b, then c, and stops at the first sum that is large enough. For
// 1000 it passes 512 + 256 + 128 = 896 and takes 512 + 256 + 256 = 1024, codes 5, 4, 4. Width 0 is
// met at once by three zero terms.
WidthTerms __ZIRCASplitWidth3(uint32_t width)
{
    for (uint32_t a = 0; a <= largestThreeBitTerm; a = nextTerm(a))
        for (uint32_t b = 0; b <= a; b = nextTerm(b))
            for (uint32_t c = 0; c <= b; c = nextTerm(c))
                if (a + b + c >= width)
                    return codesOf(a, b, c, 0);
    // Wider than the three largest terms: the largest split there is.
    return codesOf(largestThreeBitTerm, largestThreeBitTerm, largestThreeBitTerm, 0);
}

WidthTerms __ZIRCASplitWidth4(uint32_t width)
{
    // A width with no exact split takes the next larger width that has one.
    WidthTerms terms{};
    // Rounding up to a multiple of 32 comes first, as no sum of terms can give anything else. Some
    // multiples still fail: 992 is 31 x 32 and would need five different terms, so the next step,
    // 1024, is used.
    for (uint32_t total = (width + 31) / 32 * 32; total <= 4 * largestFourTermTerm; total += 32)
        if (findFourTerms(total, &terms))
            return terms;
    return codesOf(largestFourTermTerm, largestFourTermTerm, largestFourTermTerm,
                   largestFourTermTerm);
}

// Translates the hint into bits 1 and 2 of the perspective word. GL_FASTEST sets both when the
// setup engine is in use and clears both otherwise; an unknown hint leaves the word alone. Only
// the shadow changes, so an upload has to follow.
void __ZIRCAComputePerspectiveHint(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    switch (ctx->state.perspectiveHint) {
    case GL_DONT_CARE:
    case GL_NICEST:
        s.perspective = (s.perspective | bit(1)) & ~bit(2);
        break;
    case GL_FASTEST:
        s.perspective =
            setBits(s.perspective, bit(1) | bit(2), driverOptions.setupEngineInUse != 0);
        break;
    default:
        break;
    }
}

void __ZIRCAApplyBoardFlag10(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    s.generalMode |= bit(17);
    if (isNewerCore(ctx->life.chipType)) {
        s.generalMode = BitField{20, 3}.with(s.generalMode, ctx->config.boardRegisterBits & 7);
    } else {
        // The older chips get their adjustment in the read width word. These bits lie outside the
        // fields that the read width set-up writes.
        s.readWidth = (s.readWidth | bit(20)) & ~bit(21);
    }
}

// Runs the set-up steps in an order that later steps depend on: the colour format comes before the
// words that copy its bits, and the layouts before their read copies. The GL-dependent fields are
// left for the derivation.
void __ZIRCAInitRegisterShadow(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    const int32_t chip = ctx->life.chipType;
    const ChipTraits& traits = chipTraits(chip);

    initWindowWords(s);
    initGeneralMode(ctx, s);
    if (traits.newerCore) {
        initV3KXColorFormat(ctx, s);
    } else {
        // The older chips have their format code chosen inside this call, so no separate step for
        // the code is needed.
        __ZIRCAInstallPixelFormatProcs(ctx);
    }
    __ZIRCAInitWriteMaskRegisters(ctx, s);
    s.antialiasMode = setBits(s.antialiasMode, bit(1), ctx->life.colorIndexMode != 0) & ~bit(0);

    if (traits.newerCore) {
        __ZIRCAV3KXInitDepthStencilControl(ctx, s);
        __ZIRCAV3KXInitColorDepthFields(ctx, s);
        __ZIRCAV3KXInitFramebufferFormat(ctx, s);
    } else {
        __ZIRCAInitFramebufferWidthRegisters(ctx, s);
        __ZIRCAInitDepthStencilRegisters(ctx, s);
        __ZIRCAInitModeRegisterCopies(ctx, s);
    }

    __ZIRCAInitRegister304(ctx, s);
    __ZIRCAInitBlendRegisters(ctx, s);
    __ZIRCAInitSetupEngineMode(ctx, s);

    if (traits.newerCore) {
        __ZIRCAV3KXInitRegisterDefaults(ctx, s);
        PacketWriter out = reserveState(ctx, 6);
        out.put(Reg::Opaque656, 0);
        out.put(Reg::Opaque657, 0);
        out.put(Reg::Opaque671, 0);
    } else if (traits.rasterModeWords) {
        __ZIRCAInitRasterModeRegisters(s);
    } else if (traits.alphaRangeTest) {
        __ZIRCAInitAlphaMapRegisters(ctx, s);
    }

    if (driverOptions.orbexPresent) {
        __ZIRCAOrbexInitRegisterShadow(ctx);
        __ZIRCAOrbexWriteInitialState(ctx);
    }

    // The initial registers are sent last, after the shadow is filled and after the Orbex state
    // where that option is set. Read control is prepared and sent for ChipK5 alone.
    if (traits.newerCore) {
        __ZIRCAV3KXWriteInitialRegisters(ctx, s);
        if (chip == ChipK5) {
            __ZIRCAV3KXInitReadControl(s);
            send(ctx, Reg::ReadControl, s.readControl);
        }
    }
}
