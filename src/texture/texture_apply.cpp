// The texture application and filter registers: the register words of a parameter block, the
// parameter writers of each chip family, the environment mode and colour, and the reload of a
// unit's texture registers after the texture in use changed.
//
// Every writer changes the register's copy in the shadow first and then sends that copy with one
// reservation of the words it appends. The unit a writer serves is the active unit by its index,
// since deletion and the attribute pop switch units without changing the unit's GL name.
#include <initializer_list>
#include <utility>

#include "context/context.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "hw/packet_writer.h"
#include "hw/register_shadow.h"
#include "hw/registers.h"
#include "platform/float_convert.h"
#include "raster/color_pack.h"
#include "texture/texture_apply.h"
#include "texture/texture_binding.h"
#include "texture/texture_registers.h"
#include "texture/texture_state.h"

namespace {

// The third wrap value glTexParameter accepts, the chips' own mode.
constexpr GLenum thirdWrap = 0x2902;

// ChipK2 and ChipK3 keep wrap and filters in registers 144 and 112, while the two value chips keep
// theirs in register 206 alone. The parameter writers and the reload are split along this line.
bool olderChip(int32_t chip) { return chip == ChipK2 || chip == ChipK3; }
bool valueChip(int32_t chip) { return chip == ChipVestrane || chip == ChipVestrane2; }

// Register fields of the older chips (types 2, 6).
namespace Mode144 {
// These fields lie end to end: bit 14, bits 15-17, bits 18-19 and bits 20-21. Three bits hold the
// minification codes 0 to 5, and two bits hold a wrap code.
constexpr BitField magnification{14, 1}, minification{15, 3}, wrapS{18, 2}, wrapT{20, 2};
constexpr uint32_t filtersDiffer = bit(23);
}  // namespace Mode144
namespace Mode112 {
// Register 112 repeats both wrap codes of register 144, so a wrap change has to reach the two
// copies together.
constexpr BitField wrapS{1, 2}, wrapT{3, 2};
constexpr uint32_t filtersDiffer = bit(7) | bit(8);
}  // namespace Mode112
// Register 206 of the value chips (types 4, 7).
namespace Control206 {
constexpr BitField wrapS{1, 2}, wrapT{3, 2}, filter{17, 1};
}
// Register 208 of the older and the value chips.
namespace Apply208 {
// The code is 0 for modulate, 1 for decal, 2 for blend and 3 for replace, except that ChipK2
// expresses replace as code 0 with bit 4 set.
constexpr BitField code{1, 2};
constexpr uint32_t replaceK2 = bit(4);
}  // namespace Apply208

// Gives a code from 0 to 3, which fits the two-bit wrap fields. An unknown value returns the old
// code, so the stored word keeps its last good setting.
uint32_t wrapCode(uint32_t wrap, uint32_t old)
{
    switch (wrap) {
    case GL_CLAMP:
        return 0;
    case GL_REPEAT:
        return 1;
    case thirdWrap:
        return 2;
    case GL_CLAMP_TO_EDGE:
        return 3;
    default:
        return old;
    }
}

// Codes 0 and 1 are the plain filters and 2 to 5 the mipmapped ones, so a field taking them needs
// three bits. An unknown filter keeps the old code.
uint32_t minificationCode(uint32_t filter, uint32_t old)
{
    switch (filter) {
    case GL_NEAREST:
        return 0;
    case GL_LINEAR:
        return 1;
    case GL_NEAREST_MIPMAP_NEAREST:
        return 2;
    case GL_NEAREST_MIPMAP_LINEAR:
        return 3;
    case GL_LINEAR_MIPMAP_NEAREST:
        return 4;
    case GL_LINEAR_MIPMAP_LINEAR:
        return 5;
    default:
        return old;
    }
}

uint32_t magnificationCode(uint32_t filter, uint32_t old)
{
    return filter == GL_NEAREST ? 0 : filter == GL_LINEAR ? 1 : old;
}

// A wrap the older and value chips' parameter writers take: GL_CLAMP_TO_EDGE leaves the field.
bool olderWrap(uint32_t wrap) { return wrap == GL_CLAMP || wrap == GL_REPEAT || wrap == thirdWrap; }

// Changes only the shadow copies; the caller sends them. The wrap codes and the border colour come
// ready-made from paramWords, so __ZIRCAComputeTexParamWords must have run on these parameters
// first.
void __ZIRCAK2K3TexParamBits(GLContextRecord* ctx, GLenum pname, const TextureParams& p)
{
    RegisterShadow& s = shadowOf(ctx);
    switch (pname) {
    case GL_TEXTURE_MAG_FILTER:
        if (p.magFilter == GL_NEAREST || p.magFilter == GL_LINEAR)
            s.rasterMode0 = Mode144::magnification.with(s.rasterMode0, p.magFilter == GL_LINEAR);
        break;
    case GL_TEXTURE_MIN_FILTER:
        s.rasterMode0 = Mode144::minification.with(s.rasterMode0,
                                                   minificationCode(p.minFilter, p.paramWords[2]));
        break;
    case GL_TEXTURE_WRAP_S:
        // The test is on the GL value because paramWords[0] may hold code 3 for GL_CLAMP_TO_EDGE,
        // which must not get into these two fields.
        if (olderWrap(p.wrapS)) {
            s.rasterMode0 = Mode144::wrapS.with(s.rasterMode0, p.paramWords[0]);
            s.perspectiveTexture = Mode112::wrapS.with(s.perspectiveTexture, p.paramWords[0]);
        }
        break;
    case GL_TEXTURE_WRAP_T:
        if (olderWrap(p.wrapT)) {
            s.rasterMode0 = Mode144::wrapT.with(s.rasterMode0, p.paramWords[1]);
            s.perspectiveTexture = Mode112::wrapT.with(s.perspectiveTexture, p.paramWords[1]);
        }
        break;
    case GL_TEXTURE_BORDER_COLOR:
        s.opaque149 = p.paramWords[4];
        break;
    default:
        break;
    }
    // Runs for every pname, since a change of either filter can alter the result. The GL values
    // themselves are compared: GL_LINEAR_MIPMAP_LINEAR with GL_LINEAR counts as different,
    // GL_LINEAR with GL_LINEAR does not.
    if (ctx->life.chipType == ChipK3) {
        const bool differ = p.minFilter != p.magFilter;
        s.perspectiveTexture = setBits(s.perspectiveTexture, Mode112::filtersDiffer, differ);
        s.rasterMode0 = setBits(s.rasterMode0, Mode144::filtersDiffer, differ);
    }
}

void __ZIRCAVestraneTexParamBits(GLContextRecord* ctx, GLenum pname, const TextureParams& p)
{
    RegisterShadow& s = shadowOf(ctx);
    switch (pname) {
    case GL_TEXTURE_WRAP_S:
        if (olderWrap(p.wrapS))
            s.opaque206 = Control206::wrapS.with(s.opaque206, p.paramWords[0]);
        break;
    case GL_TEXTURE_WRAP_T:
        if (olderWrap(p.wrapT))
            s.opaque206 = Control206::wrapT.with(s.opaque206, p.paramWords[1]);
        break;
    case GL_TEXTURE_MAG_FILTER:
    case GL_TEXTURE_MIN_FILTER: {
        // One filter bit: it follows whichever filter was set last with a plain value.
        const uint32_t filter = pname == GL_TEXTURE_MAG_FILTER ? p.magFilter : p.minFilter;
        // A mipmap filter leaves the bit alone. For example, magnification GL_LINEAR sets bit 17,
        // a later minification GL_NEAREST_MIPMAP_LINEAR keeps it set, and minification GL_NEAREST
        // then clears it.
        if (filter == GL_NEAREST || filter == GL_LINEAR)
            s.opaque206 = Control206::filter.with(s.opaque206, filter == GL_LINEAR);
        break;
    }
    default:
        break;
    }
}

// The active unit draws from this target.
bool targetInUse(const GLContextRecord* ctx, GLenum target)
{
    // The test against 0 keeps a target of 0 from matching while no target is in use.
    return ctx->pipe.targetInUse != 0 && ctx->pipe.targetInUse == target;
}

}  // namespace

void __ZIRCASendRegisters(GLContextRecord* ctx,
                          std::initializer_list<std::pair<Reg, uint32_t>> registers)
{
    // The reservation has to equal what the loop puts: a tag and a value for each pair, so six
    // registers take 12 words. They go out in list order.
    PacketWriter out = reserveState(ctx, 2 * static_cast<uint32_t>(registers.size()));
    for (const auto& [tag, value] : registers)
        out.put(tag, value);
}

uint32_t __ZIRCAPackTextureColor(const float* color)
{
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
        // The product is cut off, not rounded: 0.5 gives 127.5 and then 127. The colour (1, 0.5,
        // 0, 1) becomes 0xFF007FFF.
        const int32_t byte = saturateToInt32(double(color[k]) * 255.0);
        word |= (static_cast<uint32_t>(byte) & 0xFFu) << (8 * k);
    }
    return word;
}

// Refreshes the words that the register writers read, so it belongs after a parameter change and
// before the write. Words 0 to 3 keep their old code when the GL value is unknown; word 4 is
// packed anew on each call.
void __ZIRCAComputeTexParamWords(GLContextRecord*, TextureParams* p)
{
    p->paramWords[0] = wrapCode(p->wrapS, p->paramWords[0]);
    p->paramWords[1] = wrapCode(p->wrapT, p->paramWords[1]);
    p->paramWords[2] = minificationCode(p->minFilter, p->paramWords[2]);
    p->paramWords[3] = magnificationCode(p->magFilter, p->paramWords[3]);
    p->paramWords[4] = __ZIRCAPackTextureColor(p->borderColor);
}

void __ZIRCAK2K3WriteTexParamRegisters(GLContextRecord* ctx, GLenum target, GLenum pname,
                                       TextureParams* params)
{
    // A target that is not in use leaves both the shadow and the registers alone.
    // __ZIRCAReloadTextureRegisters later writes the full set for whichever target is in use.
    if (!targetInUse(ctx, target))
        return;
    __ZIRCAK2K3TexParamBits(ctx, pname, *params);
    const RegisterShadow& s = shadowOf(ctx);
    switch (pname) {
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
        __ZIRCASendRegisters(ctx, {{Reg::PerspectiveTexture, s.perspectiveTexture},
                                   {Reg::RasterMode0, s.rasterMode0}});
        break;
    case GL_TEXTURE_BORDER_COLOR:
        __ZIRCASendRegisters(ctx, {{Reg::TextureBorderColor, s.opaque149}});
        break;
    case GL_TEXTURE_MIN_FILTER:
    case GL_TEXTURE_MAG_FILTER:
        // On ChipK3 a filter change also moves the differing-filter bits, which lie in both
        // registers. On ChipK2 the filters touch register 144 alone.
        if (ctx->life.chipType == ChipK3)
            __ZIRCASendRegisters(ctx, {{Reg::PerspectiveTexture, s.perspectiveTexture},
                                       {Reg::RasterMode0, s.rasterMode0}});
        else
            __ZIRCASendRegisters(ctx, {{Reg::RasterMode0, s.rasterMode0}});
        break;
    default:
        break;
    }
}

void __ZIRCAVestraneWriteTexParamRegisters(GLContextRecord* ctx, GLenum target, GLenum pname,
                                           TextureParams* params)
{
    if (!targetInUse(ctx, target))
        return;
    __ZIRCAVestraneTexParamBits(ctx, pname, *params);
    // Wraps and filter share this one register, so one send serves each pname. A pname without a
    // field here sends the unchanged copy again.
    __ZIRCASendRegisters(ctx, {{Reg::TextureControl, shadowOf(ctx).opaque206}});
}

void __ZIRCAWriteTextureEnvMode(GLContextRecord* ctx)
{
    const int32_t chip = ctx->life.chipType;
    RegisterShadow& s = shadowOf(ctx);
    if (isV3KXCore(chip)) {
        // Derives the stage words in the shadow first; the send below reads them from there.
        __ZIRCAV3KXWriteTextureApplication(ctx);
        __ZIRCASendRegisters(ctx, {{Reg::TextureStage1632, s.textureStage1632},
                                   {Reg::TextureStage1633, s.textureStage1633},
                                   {Reg::TextureStage1635, s.textureStage1635},
                                   {Reg::TextureStage1634, s.textureStage1634},
                                   {Reg::TextureStage1636, s.textureStage1636},
                                   {Reg::TextureApplication, s.v3kxTextureApplication}});
        return;
    }
    // The ChipK2 replace bit is dropped before the mode is looked at. Modulate and replace both
    // use code 0 on that chip, so a bit left over from GL_REPLACE would turn modulate into
    // replace.
    uint32_t word = s.textureApplication & ~Apply208::replaceK2;
    switch (ctx->tex.activeUnitAttribs->envMode) {
    case GL_MODULATE:
        word = Apply208::code.with(word, 0);
        break;
    case GL_DECAL: {
        uint32_t code = 1;
        // For a three-component texture, GL decal and replace give the same result, and ChipK3
        // uses the replace code 3 for it. The word therefore depends on the texture in use as well
        // as on the mode, and has to be written again when that texture's component count changes.
        const TextureObject* inUse = ctx->pipe.textureInUse;
        if (chip == ChipK3 && inUse != nullptr && inUse->state.levels[0].components == 3)
            code = 3;
        word = Apply208::code.with(word, code);
        break;
    }
    case GL_BLEND:
        word = Apply208::code.with(word, 2);
        break;
    case GL_REPLACE:
        word = chip == ChipK2 ? Apply208::code.with(word, 0) | Apply208::replaceK2
                              : Apply208::code.with(word, 3);
        break;
    default:
        break;
    }
    s.textureApplication = word;
    __ZIRCASendRegisters(ctx, {{Reg::TextureApplication, s.textureApplication}});
}

void __ZIRCAWriteTextureEnvColor(GLContextRecord* ctx)
{
    const float* c = ctx->tex.activeUnitAttribs->envColor;
    const uint32_t packed = ctx->procs.packColorProc(c[0], c[1], c[2], c[3]);
    RegisterShadow& s = shadowOf(ctx);
    // Outside the newer core there is one environment colour register. On the newer core, unit 0
    // fills that register and stage register 1637 with the same colour, and the other unit fills
    // 1638 only.
    if (!isV3KXCore(ctx->life.chipType)) {
        s.opaque209 = packed;
        __ZIRCASendRegisters(ctx, {{Reg::TextureEnvColor, s.opaque209}});
    } else if (ctx->tex.activeTextureIndex == 0) {
        s.opaque209 = packed;
        s.textureStage1637 = packed;
        __ZIRCASendRegisters(ctx, {{Reg::TextureEnvColor, s.opaque209},
                                   {Reg::TextureStage1637, s.textureStage1637}});
    } else {
        s.textureStage1638 = packed;
        __ZIRCASendRegisters(ctx, {{Reg::TextureStage1638, s.textureStage1638}});
    }
}

void __ZIRCASelectKernelTexture(GLContextRecord* ctx, const TextureObject* texture)
{
    // The kernel finishes these triangles: it needs the texture and its filters.
    __ZIRCASubmitDMA(ctx);
    // The submit ends the run under way, so both run kinds go back to 0, as after the submits in
    // the bind and the attribute restore.
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
    HardwareInterfaceTable* hw = ctx->life.hardwareInterface;
    // No texture selects handle 0. The submit above comes first so that commands already queued go
    // out before the kernel's selection changes.
    hw->selectTextureHandle(ctx, &ctx->link, texture ? texture->state.kernelHandle : 0);
    hw->loadTextureColors(ctx, &ctx->link);
}

void __ZIRCAReloadTextureRegisters(GLContextRecord* ctx)
{
    const GLenum target = ctx->pipe.targetInUse;
    if (target == 0)
        return;
    // This is the active unit's working copy, so the unit must be selected before the reload.
    // Proxy targets have no entry and end the reload here.
    TextureParams* params = __glLookupTexParams(ctx, target);
    if (params == nullptr)
        return;
    const int32_t chip = ctx->life.chipType;
    RegisterShadow& s = shadowOf(ctx);
    TextureObject* inUse = ctx->pipe.textureInUse;
    // All five parameters are gathered in the shadow before a single send, instead of one send for
    // each parameter.
    if (olderChip(chip)) {
        for (GLenum pname : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                             GL_TEXTURE_MAG_FILTER, GL_TEXTURE_BORDER_COLOR})
            __ZIRCAK2K3TexParamBits(ctx, pname, *params);
        __ZIRCASendRegisters(ctx, {{Reg::PerspectiveTexture, s.perspectiveTexture},
                                   {Reg::RasterMode0, s.rasterMode0},
                                   {Reg::TextureBorderColor, s.opaque149}});
        // With the filter split the kernel gets the texture, possibly none, and the address
        // registers stay as they are.
        if (ctx->pipe.textureFilterSplit) {
            __ZIRCASelectKernelTexture(ctx, inUse);
            return;
        }
        if (inUse == nullptr)
            return;
        // When level 0 has load state 1, ChipK2 needs just the base address. Its other load
        // states, and ChipK3 throughout, take the level addresses.
        if (chip == ChipK2 && inUse->state.levels[0].loaded == 1) {
            __ZIRCAWriteTextureBaseAddress(ctx, inUse->state.levels[0].chipAddress);
            return;
        }
        __ZIRCAK2K3WriteMipAddresses(ctx, &inUse->state);
        return;
    }
    if (valueChip(chip)) {
        // Minification is left out on purpose: both filters share one bit, so adding it would
        // override magnification. With GL_NEAREST minification and GL_LINEAR magnification, the
        // reload sets the bit to linear.
        for (GLenum pname : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER})
            __ZIRCAVestraneTexParamBits(ctx, pname, *params);
        __ZIRCASendRegisters(ctx, {{Reg::TextureControl, s.opaque206}});
        return;
    }
    if (isV3KXCore(chip)) {
        __ZIRCAV3KXReloadTextureRegisters(ctx, params);
        return;
    }
    // Chip type 1 has no texture registers: the kernel finishes every textured triangle.
    if (chip == ChipK1 && inUse != nullptr)
        __ZIRCASelectKernelTexture(ctx, inUse);
}
