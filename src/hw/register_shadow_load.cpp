// The shadow words that follow from the GL state, and the upload of the whole shadow to the chip.
// The upload is a walk over constant tables: one row per register, in the order the chip takes
// them, so that the words of a group and its reservation cannot disagree.
#include <span>

#include "context/context.h"
#include "coproc/orbex_registers.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/chip_traits.h"
#include "hw/kernel_slots.h"
#include "hw/packet_writer.h"
#include "hw/pixel_formats.h"
#include "hw/register_shadow.h"
#include "hw/register_writers.h"
#include "hw/registers.h"
#include "platform/float_convert.h"
#include "raster/point_size.h"

namespace {

// Builds the plane mask from the index mask in colour index mode and from the four channel flags
// otherwise. Either result is cut by the framebuffer write mask, so a plane outside that mask
// stays protected whatever the GL state asks for. The colour format is read from the shadow, so
// its code must be in place before the first derivation.
uint32_t colorMaskWord(GLContextRecord* ctx)
{
    if (ctx->life.colorIndexMode) {
        return indexWriteMaskFor(ctx->life.chipType, shadowOf(ctx).colorFormat,
                                 ctx->state.indexWriteMask) &
               ctx->life.framebufferWriteMask;
    }
    const uint8_t* m = ctx->state.colorWriteMask;
    // Red, green, blue and alpha become bits 0 to 3, whatever nonzero value the flag holds: a mask
    // of (1, 1, 0, 1) gives 1 | 2 | 8 = 11.
    const uint32_t channels = (m[0] ? 1 : 0) | (m[1] ? 2 : 0) | (m[2] ? 4 : 0) | (m[3] ? 8 : 0);
    return colorWriteMaskFor(ctx->life.chipType, shadowOf(ctx).colorFormat, channels,
                             ctx->life.alphaBits == 5) &
           ctx->life.framebufferWriteMask;
}

// Works on a copy of the shadow word instead of starting from zero, so bits that no field here
// covers survive. A depth size that is not listed leaves the width fields as they were.
void deriveDepthMode(GLContextRecord* ctx, RegisterShadow& s)
{
    uint32_t w = s.depthMode;
    // The low width code does not rise with the depth size: 16, 24 and 32 bits take 0, 1 and 2,
    // while 15 bits takes 3.
    switch (ctx->life.depthBits) {
    case 15:
        w = DepthModeBits::widthLow.with(w, 3);
        w = DepthModeBits::widthHigh.with(w, 0b0110);
        break;
    case 16:
        w = DepthModeBits::widthLow.with(w, 0);
        w |= bit(12) | bit(13);
        break;
    case 24:
        w = DepthModeBits::widthLow.with(w, 1);
        w |= bit(14);
        break;
    case 32:
        w = DepthModeBits::widthLow.with(w, 2);
        w = DepthModeBits::widthHigh.with(w, 0);
        break;
    default:
        break;
    }
    // The GL comparison enums run consecutively from GL_NEVER, so the difference is the code 0 to
    // 7: GL_LEQUAL, 0x0203, gives 3. This relies on the state holding a valid comparison.
    w = DepthModeBits::function.with(w, ctx->state.depthFunc - GL_NEVER);
    w = DepthModeBits::clearWrite.with(w, 0);
    w = DepthModeBits::writeMask.with(w, ctx->state.depthWriteEnabled ? 1 : 0);
    s.depthMode = DepthModeBits::enable.with(w, ctx->state.enables.depthTest ? 1 : 0);
}

// Fills the three stencil words. They carry either the drawable code or the GL stencil state,
// never both, and the first case leaves before any GL stencil value is read.
void deriveStencil(GLContextRecord* ctx, RegisterShadow& s)
{
    const auto& st = ctx->state;
    // On chips with the alpha range test, drawable code mode takes over the stencil words: the low
    // byte of the data word holds the code and bit 8 is set, so code 0x2a gives 0x12a. The GL
    // stencil test, its operations and its enable have no effect on the words in this mode.
    if (hasAlphaRangeTest(ctx->life.chipType) && ctx->life.drawableCodeMode) {
        s.stencilData = bit(8) | (ctx->life.drawableCode & 255);
        s.stencilClear &= ~0xffu;
        s.stencilMode =
            (s.stencilMode & ~(BitField{1, 10}.mask() | BitField{12, 7}.mask())) | bit(0) | bit(11);
        return;
    }
    // Four bytes from the bottom up: reference, value mask, write mask, clear value. Reference 1
    // with both masks 255 and clear value 0 gives 0x00ffff01. The masking to 8 bits keeps a larger
    // GL value from spilling into its neighbour.
    s.stencilData = (st.stencilRef & 255) | ((st.stencilValueMask & 255) << 8) |
                    ((st.stencilWriteMask & 255) << 16) | ((st.clearStencilValue & 255) << 24);
    s.stencilClear = BitField{0, 8}.with(s.stencilClear, st.clearStencilValue);
    uint32_t w = s.stencilMode & ~(bit(13) | bit(14));
    // The low three bits of the GL enum are the comparison code, so GL_EQUAL, 0x0202, gives 2.
    w = StencilModeBits::function.with(w, st.stencilFunc & 7);
    if (isNewerCore(ctx->life.chipType)) {
        w = StencilModeBits::widthCode.with(w, ctx->life.stencilBits & 15);
    } else {
        // Bit 3 of the layout word is the upper bit of the stencil size code written by the
        // set-up. With a code of 2 or 3 this bit becomes 1, with 0 or 1 it becomes 0, so the
        // layout has to be initialised before any derivation.
        w = BitField{15, 1}.with(w, (s.depthStencilLayout >> 3) & 1);
        w = BitField{16, 3}.with(w, 0);
    }
    // The word goes back to the shadow before the operations are computed, because that call
    // receives the context and not the local copy. The enable bit is then put into the shadow word
    // as the call left it; using the local copy again would discard its changes.
    s.stencilMode = w;
    __ZIRCAComputeStencilOp(ctx, st.stencilFailOp, st.stencilDepthFailOp, st.stencilDepthPassOp);
    s.stencilMode = StencilModeBits::enable.with(s.stencilMode, st.enables.stencilTest ? 1 : 0);
}

// Derives the constant colour and the shading code. The packing goes through the context's
// procedures, so the ones for the current format must be installed by the time this runs.
void __ZIRCADeriveShadeModelBits(GLContextRecord* ctx, RegisterShadow& s)
{
    if (ctx->life.colorIndexMode) {
        s.constantColor = ctx->procs.packIndexProc(ctx->state.currentIndex);
    } else {
        const float* c = ctx->state.currentColor;
        s.constantColor = ctx->procs.packColorProc(c[0], c[1], c[2], c[3]);
    }
    // Smooth shading is code 3. Flat shading is code 1 on the newer core or when the orbexPresent
    // option is set, and code 0 elsewhere. Any shade model other than GL_SMOOTH counts as flat.
    uint32_t shading = 0;
    if (ctx->state.shadeModel == GL_SMOOTH) {
        shading = 3;
    } else if (isNewerCore(ctx->life.chipType) || driverOptions.orbexPresent) {
        shading = 1;
    }
    s.shading = BitField{0, 2}.with(s.shading, shading);
}

// Puts the stipple words into a known state: the fixed bits are forced on or off first, then the
// GL pattern, factor and enables are laid over them.
void __ZIRCADeriveScissorStippleBits(GLContextRecord* ctx, RegisterShadow& s)
{
    const auto& st = ctx->state;
    s.opaque48 |= 3;
    uint32_t p = s.polygonStippleMode | bit(3) | bit(6) | bit(18);
    p &= ~(bit(1) | bit(2) | bit(4) | bit(5) | BitField{7, 11}.mask() | bit(19));
    s.polygonStippleMode = setBits(p, bit(0), st.enables.polygonStipple != 0);
    uint32_t l = s.lineStippleMode & ~LineStippleBits::opaque26;
    l = LineStippleBits::pattern.with(l, st.lineStipplePattern);
    // The field holds the factor less one, so factor 1 is stored as 0 and factor 256 as 255. The
    // state must hold a factor of at least 1, as GL's own clamping gives; 0 would wrap around in
    // the subtraction.
    s.lineStippleMode = LineStippleBits::factorLess1.with(l, uint32_t(st.lineStippleFactor - 1));
    s.opaque54 &= ~BitField{0, 26}.mask();
    // These chips take factor and pattern in a word of their own besides the line stipple mode
    // word, so both are refreshed from the same state.
    if (hasAlphaRangeTest(ctx->life.chipType))
        s.lineStipple32 =
            __ZIRCAComputeLineStippleWord(st.lineStippleFactor, st.lineStipplePattern);
    __ZIRCAWritePolygonStipple(ctx);
    // The enable is merged into the shadow word itself, after the pattern and factor are stored,
    // so it does not disturb them.
    s.lineStippleMode =
        LineStippleBits::enable.with(s.lineStippleMode, st.enables.lineStipple ? 1 : 0);
}

// Repeats in the setup engine word several enables that other words carry as well: fog, smooth
// shading, depth test, face culling and the two texture units. A change to one of these states has
// to reach both places, or the setup engine and the later stages would work from different
// settings.
void __ZIRCADeriveFogShadeBits(GLContextRecord* ctx, RegisterShadow& s)
{
    namespace B = SetupEngineModeBits;
    const auto& e = ctx->state.enables;
    uint32_t w = s.setupEngineMode;
    w = setBits(w, B::fog, e.fog != 0);
    w = setBits(w, B::smooth, ctx->state.shadeModel == GL_SMOOTH);
    w = setBits(w, B::depthTest, e.depthTest != 0);
    w = setBits(w, B::cullFace, e.cullFace != 0);
    w = setBits(w, B::texture0, e.textureUnits[0].texturingOn != 0);
    s.setupEngineMode = setBits(w, B::texture1, e.textureUnits[1].texturingOn != 0);
}

// One register of an upload: its tag and the shadow word it sends, or a constant.
struct UploadRow {
    Reg reg;
    // A pointer to a member and not to a value, so the constant tables serve all contexts and the
    // word is read at the moment of the upload. Null marks a constant row.
    uint32_t RegisterShadow::*word;
    // Sent only when the member pointer is null; rows built from a shadow word leave it 0.
    uint32_t constant;
};

constexpr UploadRow row(Reg reg, uint32_t RegisterShadow::*word) { return {reg, word, 0}; }
constexpr UploadRow constantRow(Reg reg, uint32_t value) { return {reg, nullptr, value}; }

using S = RegisterShadow;

// The register PerspectiveTexture appears in all three family tables but takes a different shadow
// word in each: perspective here, perspectiveTexture for the raster mode chips and
// v3kxPerspectiveTexture for the newer core. Code that changes one of these words must pick the
// one of its family.
constexpr UploadRow alphaRangeChips[] = {
    row(Reg::AlphaRangeMode, &S::alphaRangeMode),
    row(Reg::Opaque206, &S::opaque206),
    row(Reg::Opaque177, &S::opaque177),
    row(Reg::Opaque178, &S::opaque178),
    row(Reg::PerspectiveTexture, &S::perspective),
    row(Reg::LineStipple32, &S::lineStipple32),
};
constexpr UploadRow vestrane2Extra[] = {constantRow(Reg::Opaque152, 0)};

constexpr UploadRow rasterModeChips[] = {
    row(Reg::AlphaTestEnableCopy, &S::alphaTestEnableCopy),
    row(Reg::RasterMode0, &S::rasterMode0),
    row(Reg::RasterMode1, &S::rasterMode1),
    row(Reg::PerspectiveTexture, &S::perspectiveTexture),
    row(Reg::PixelSize, &S::pixelSize),
};
constexpr UploadRow k3Extra[] = {row(Reg::TextureMode, &S::textureMode)};

// The TextureMode and TextureApplication rows read the v3kx words, not the older fields of the
// similar names, so editing textureMode has no effect on what this table sends.
constexpr UploadRow newerCoreChips[] = {
    row(Reg::AlphaTestEnableCopy, &S::alphaTestEnableCopy),
    row(Reg::PixelSize, &S::pixelSize),
    constantRow(Reg::Opaque1647, 32),
    row(Reg::PerspectiveTexture, &S::v3kxPerspectiveTexture),
    row(Reg::Opaque122, &S::opaque122),
    row(Reg::Opaque138, &S::opaque138),
    row(Reg::Opaque139, &S::opaque139),
    row(Reg::TextureStage1639, &S::textureStage1639),
    row(Reg::TextureStage1640, &S::textureStage1640),
    row(Reg::Opaque137, &S::opaque137),
    row(Reg::Opaque1641, &S::opaque1641),
    row(Reg::Opaque1642, &S::opaque1642),
    row(Reg::TextureMemory1664, &S::textureMemory1664),
    row(Reg::TextureMemory1665, &S::textureMemory1665),
    row(Reg::TextureCachePolicy, &S::textureCachePolicy),
    row(Reg::Opaque176, &S::opaque176),
    row(Reg::Opaque1669, &S::opaque1669),
    row(Reg::Opaque1557, &S::opaque1557),
    row(Reg::TextureMode, &S::v3kxTextureMode),
    row(Reg::Opaque149, &S::opaque149),
    row(Reg::Opaque159, &S::opaque159),
    row(Reg::TextureStage1632, &S::textureStage1632),
    row(Reg::TextureStage1633, &S::textureStage1633),
    row(Reg::TextureStage1635, &S::textureStage1635),
    row(Reg::TextureStage1634, &S::textureStage1634),
    row(Reg::TextureStage1636, &S::textureStage1636),
    row(Reg::TextureStage1637, &S::textureStage1637),
    row(Reg::TextureStage1638, &S::textureStage1638),
    row(Reg::TextureApplication, &S::v3kxTextureApplication),
    row(Reg::Opaque209, &S::opaque209),
};

// Sent to the chips outside the newer core, after the rows of their family. Adding or removing a
// row needs the count in the assertion below changed with it.
constexpr UploadRow commonOlder[] = {
    row(Reg::WindowControl, &S::windowControl),
    row(Reg::ClearControl, &S::clearControl),
    row(Reg::ClipExtent, &S::clipExtent),
    row(Reg::ClipOrigin, &S::clipOrigin),
    row(Reg::Opaque339, &S::opaque339),
    row(Reg::BufferEnables, &S::bufferEnables),
    row(Reg::LogicOp, &S::logicOp),
    row(Reg::ColorFormat, &S::colorFormat),
    row(Reg::AntialiasMode, &S::antialiasMode),
    row(Reg::WidthProducts, &S::widthProducts),
    row(Reg::DepthStencilLayout, &S::depthStencilLayout),
    row(Reg::FramebufferLayout, &S::framebufferLayout),
    row(Reg::DepthMode, &S::depthMode),
    row(Reg::DepthClear, &S::depthClear),
    row(Reg::DepthClearCopy, &S::depthClearCopy),
    row(Reg::StencilData, &S::stencilData),
    row(Reg::StencilClear, &S::stencilClear),
    row(Reg::StencilMode, &S::stencilMode),
    row(Reg::ReadLayout, &S::readLayout),
    row(Reg::ReadWidth, &S::readWidth),
    row(Reg::Opaque274, &S::readExtra),
    row(Reg::AlphaTest, &S::alphaTest),
    row(Reg::FogColor, &S::fogColor),
    row(Reg::FogStart, &S::fogStart),
    row(Reg::FogMode, &S::fogMode),
    row(Reg::ConstantColor, &S::constantColor),
    row(Reg::Shading, &S::shading),
    row(Reg::PolygonStippleMode, &S::polygonStippleMode),
    row(Reg::Opaque54, &S::opaque54),
    row(Reg::LineStippleMode, &S::lineStippleMode),
    row(Reg::GeneralMode, &S::generalMode),
};
static_assert(std::size(commonOlder) == 31);

// Follows the older table except where the framebuffer is described. The width products row gives
// way to the read buffer select and local buffer control, and the read width and Opaque274 rows
// give way to two addresses and Opaque1715. That is one row more in each place, 33 against 31. The
// two layout rows take v3kx words.
constexpr UploadRow commonNewer[] = {
    row(Reg::WindowControl, &S::windowControl),
    row(Reg::ClearControl, &S::clearControl),
    row(Reg::ClipExtent, &S::clipExtent),
    row(Reg::ClipOrigin, &S::clipOrigin),
    row(Reg::Opaque339, &S::opaque339),
    row(Reg::BufferEnables, &S::bufferEnables),
    row(Reg::LogicOp, &S::logicOp),
    row(Reg::ColorFormat, &S::colorFormat),
    row(Reg::AntialiasMode, &S::antialiasMode),
    row(Reg::ReadBufferSelect, &S::readBufferSelect),
    row(Reg::LocalBufferControl, &S::localBufferControl),
    row(Reg::DepthStencilLayout, &S::v3kxDepthStencilLayout),
    row(Reg::FramebufferLayout, &S::framebufferLayout),
    row(Reg::DepthMode, &S::depthMode),
    row(Reg::DepthClear, &S::depthClear),
    row(Reg::DepthClearCopy, &S::depthClearCopy),
    row(Reg::StencilData, &S::stencilData),
    row(Reg::StencilClear, &S::stencilClear),
    row(Reg::StencilMode, &S::stencilMode),
    row(Reg::ReadLayout, &S::v3kxReadLayout),
    row(Reg::ColorAddress, &S::colorAddress),
    row(Reg::DepthAddress, &S::depthAddress),
    row(Reg::Opaque1715, &S::opaque1715),
    row(Reg::AlphaTest, &S::alphaTest),
    row(Reg::FogColor, &S::fogColor),
    row(Reg::FogStart, &S::fogStart),
    row(Reg::FogMode, &S::fogMode),
    row(Reg::ConstantColor, &S::constantColor),
    row(Reg::Shading, &S::shading),
    row(Reg::PolygonStippleMode, &S::polygonStippleMode),
    row(Reg::Opaque54, &S::opaque54),
    row(Reg::LineStippleMode, &S::lineStippleMode),
    row(Reg::GeneralMode, &S::generalMode),
};
static_assert(std::size(commonNewer) == 33);

constexpr UploadRow setupEngineGroup[] = {row(Reg::SetupEngineMode, &S::setupEngineMode)};
constexpr UploadRow v3kxExtra[] = {row(Reg::SetupEngineExtra618, &S::setupEngineExtra618)};
// Register SetupEngineExtra618 also stands in the table above; the two tables belong to different
// chips, so one upload sends it at most once.
constexpr UploadRow vestrane4Extra[] = {row(Reg::SetupEngineExtra618, &S::setupEngineExtra618),
                                        row(Reg::SetupEngineExtra747, &S::setupEngineExtra747)};

// One group: one state reservation of its size, one single-register packet per row; a chip's
// own rows, where it has any, close the group of its family.
void uploadGroup(GLContextRecord* ctx, std::span<const UploadRow> rows,
                 std::span<const UploadRow> chipRows = {})
{
    const size_t count = rows.size() + chipRows.size();
    // With nothing to send, no reservation is made.
    if (count == 0)
        return;
    const RegisterShadow& s = shadowOf(ctx);
    // A row costs two words, tag and value, so the 6 alpha range rows with the one extra row of
    // ChipVestrane2 reserve 14 words. The size is taken from the same spans that the loop walks,
    // so it follows the tables when they change.
    PacketWriter out = reserveState(ctx, uint32_t(2 * count));
    for (std::span<const UploadRow> part : {rows, chipRows})
        for (const UploadRow& r : part)
            out.put(r.reg, r.word ? s.*r.word : r.constant);
}

}  // namespace

// Recomputes the words that depend on GL state. Most updates replace single fields and keep the
// bits that the set-up left in the same words, so the shadow must have been initialised first.
// Running it again with unchanged state is the normal case at a full reload.
void __ZIRCADeriveRegisters(GLContextRecord* ctx)
{
    RegisterShadow& s = shadowOf(ctx);
    const auto& st = ctx->state;
    const int32_t chip = ctx->life.chipType;

    s.writeMask = colorMaskWord(ctx);
    s.logicOp = LogicOpBits::enable.with(s.logicOp, st.enables.logicOp ? 1 : 0);
    // The low four bits of the GL enum are the operation code: GL_COPY, 0x1503, gives 3.
    s.logicOp = LogicOpBits::operation.with(s.logicOp, st.logicOpMode & 15);
    s.logicOp &= ~LogicOpBits::opaque5;
    s.colorFormat = setBits(s.colorFormat, ColorFormatBits::dither, st.enables.dither != 0);

    if (!isNewerCore(chip)) {
        // The older chips want the colour format repeated in the blend word: the code, the two
        // format bits and a flag for a format without alpha. The copies come from the shadow's
        // colour format, so a changed format needs a new derivation of the blend word too.
        uint32_t b =
            BlendBits::formatCode.with(s.blendMode, ColorFormatBits::code.get(s.colorFormat));
        b = setBits(b, BlendBits::formatBit10Copy,
                    (s.colorFormat & ColorFormatBits::notThreeThreeTwo) != 0);
        b = setBits(b, BlendBits::format565Copy, (s.colorFormat & ColorFormatBits::rgb565) != 0);
        b = setBits(b, BlendBits::noAlpha, ctx->life.alphaBits == 0);
        // Stored before the factors are computed, since that call is given the context and the
        // factors but not the local word.
        s.blendMode = BlendBits::enable.with(b, st.enables.blend ? 1 : 0);
        __ZIRCAComputeBlendMode(ctx, st.blendSrcFactor, st.blendDstFactor);
    } else {
        __ZIRCAV3KXDeriveBlendState(ctx);
        // Has to precede the depth mode derivation, which begins with the stored word and carries
        // these bits along.
        s.depthMode = (s.depthMode | DepthModeBits::v3kxFormatOn) & ~DepthModeBits::v3kxFormatOff;
    }

    deriveDepthMode(ctx, s);
    // The derivation takes the clear depth as it stands; the clear scales it to the buffer.
    s.depthClear = saturateToUint32(st.clearDepthValue);
    // Two registers hold the clear depth, and both rows are uploaded, so the copy is refreshed
    // together with the original.
    s.depthClearCopy = s.depthClear;

    deriveStencil(ctx, s);

    // The alpha reference is scaled by 255 here, by the byte conversion in the writers.
    s.alphaTest =
        AlphaTestBits::reference.with(s.alphaTest, saturateToByte(double(st.alphaRef) * 255.0));
    // The low three bits select the comparison, as for the stencil: GL_GREATER, 0x0204, gives 4.
    s.alphaTest = AlphaTestBits::function.with(s.alphaTest, st.alphaFunc & 7);
    s.alphaTest = AlphaTestBits::enable.with(s.alphaTest, st.enables.alphaTest ? 1 : 0);

    s.fogMode = setBits(s.fogMode, FogModeBits::colorIndex, ctx->life.colorIndexMode != 0);
    s.fogMode = setBits(s.fogMode, FogModeBits::enable, st.enables.fog != 0);

    __ZIRCADeriveShadeModelBits(ctx, s);
    __ZIRCADeriveScissorStippleBits(ctx, s);
    // ChipVestrane2 gets the word derived even when the setup engine is not in use; the upload row
    // for it still depends on the option.
    if (driverOptions.setupEngineInUse || chip == ChipVestrane2)
        __ZIRCADeriveFogShadeBits(ctx, s);
    if (driverOptions.orbexPresent)
        __ZIRCAOrbexDeriveRegisters(ctx);
}

// Sends the shadow as it stands and derives nothing, so GL changes since the last derivation are
// not picked up. The blend words go first, then the family's own rows, the common rows, and the
// parts that depend on an option or a single chip.
void __ZIRCAUploadRegisterShadow(GLContextRecord* ctx)
{
    const int32_t chip = ctx->life.chipType;
    const ChipTraits& traits = chipTraits(chip);
    RegisterShadow& s = shadowOf(ctx);

    // This access mode is tested before the chip family: the blend word then goes through the
    // kernel call and no blend packet is written.
    if (ctx->life.registerAccessMode == RegisterAccess::kernelBlend) {
        kernelWriteRegisterDirect(ctx, s.blendMode);
    } else if (traits.newerCore) {
        PacketWriter out = reserveState(ctx, 4);
        out.put(Reg::ColorBlend, s.colorBlend);
        out.put(Reg::AlphaBlend, s.alphaBlend);
    } else {
        PacketWriter out = reserveState(ctx, 2);
        out.put(Reg::BlendMode, s.blendMode);
    }

    // At most one family group is sent, and the first matching trait wins. A chip with none of the
    // three traits goes straight on to the common rows.
    if (traits.alphaRangeTest) {
        uploadGroup(ctx, alphaRangeChips,
                    chip == ChipVestrane2 ? std::span<const UploadRow>(vestrane2Extra)
                                          : std::span<const UploadRow>());
    } else if (traits.rasterModeWords) {
        uploadGroup(ctx, rasterModeChips,
                    chip == ChipK3 ? std::span<const UploadRow>(k3Extra)
                                   : std::span<const UploadRow>());
    } else if (traits.newerCore) {
        uploadGroup(ctx, newerCoreChips);
    }

    uploadGroup(ctx, traits.newerCore ? std::span<const UploadRow>(commonNewer)
                                      : std::span<const UploadRow>(commonOlder));
    if (driverOptions.setupEngineInUse)
        uploadGroup(ctx, setupEngineGroup);
    __ZIRCAWriteRegister304(ctx);
    if (driverOptions.orbexPresent) {
        __ZIRCAOrbexUploadRegisters(ctx);
        __ZIRCAOrbexUploadLights(ctx);
    }
    if (chip == ChipV3KX)
        uploadGroup(ctx, v3kxExtra);
    if (chip == ChipVestrane4)
        uploadGroup(ctx, vestrane4Extra);
    __ZIRCASetupPointSize(ctx);
}

// No derivation takes place here: the shadow already holds the last values encoded, and those are
// the ones the chip has to get back.
void __ZIRCAResendLostState(GLContextRecord* ctx)
{
    if (driverOptions.orbexPresent)
        __ZIRCAOrbexResendState(ctx);
    __ZIRCAUploadRegisterShadow(ctx);
}

// Needs an initialised shadow, because the derivation fills fields into existing words and the
// upload sends whole words, including the bits that only the set-up writes.
void __ZIRCALoadRegisters(GLContextRecord* ctx)
{
    __ZIRCADeriveRegisters(ctx);
    __ZIRCAUploadRegisterShadow(ctx);
}
