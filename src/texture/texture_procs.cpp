// The texture procedures per chip family. Chip type 4 draws textures as chip type 7 does, and
// chip type 1 sizes, converts and loads them as chip type 2 but has no parameter, format or
// address registers to write.
#include "texture/texture_procs.h"

#include "context/config.h"
#include "context/texture_objects.h"
#include "hw/kernel_slots.h"

namespace {

void writesNoRegisters(GLContextRecord*, TextureLevel*) {}
void hasNoIndexMode(GLContextRecord*, uint32_t) {}
// Chip type 1 has no parameter registers; the kernel, which textures its triangles, holds the
// parameters instead. Those of the texture in use go to it at once, after the triangles already
// queued, which keep the old ones.
void sendsParamsToKernel(GLContextRecord* ctx, GLenum target, GLenum, TextureParams*)
{
    if (ctx->pipe.textureInUse == nullptr || target != ctx->pipe.targetInUse)
        return;
    submitBeforeKernel(ctx);
    hardwareOf(ctx).loadTextureColors(ctx, &ctx->link);
}

constexpr TextureProcs v3kxProcs = {
    &__ZIRCAV3KXWriteTextureRegisters,
    &__ZIRCAV3KXDownloadLevel,
    nullptr,
    nullptr,
    &__ZIRCAV3KXLevelSize,
    &__ZIRCAV3KXIndexMode,
    &__ZIRCAV3KXWriteTexParamRegisters,
    &__ZIRCAV3KXWriteLevelAddress,
    &__ZIRCAV3KXLoadTexture,
};

constexpr TextureProcs k2k3Procs = {
    &__ZIRCAK2K3WriteTextureRegisters,
    nullptr,
    &__ZIRCAK2K3ConvertIndexLevel,
    &__ZIRCAK2K3ConvertLevel,
    &__ZIRCALevelSize,
    &hasNoIndexMode,
    &__ZIRCAK2K3WriteTexParamRegisters,
    &__ZIRCAK2K3WriteLevelAddress,
    &__ZIRCALoadTexture,
};

constexpr TextureProcs vestraneProcs = {
    &__ZIRCAVestraneWriteTextureRegisters,
    nullptr,
    &__ZIRCAVestraneConvertIndexLevel,
    &__ZIRCAVestraneConvertLevel,
    &__ZIRCALevelSize,
    &__ZIRCAVestraneIndexMode,
    &__ZIRCAVestraneWriteTexParamRegisters,
    &__ZIRCAVestraneWriteLevelAddress,
    &__ZIRCALoadTexture,
};

constexpr TextureProcs k1Procs = {
    &writesNoRegisters,  nullptr,         &__ZIRCAK2K3ConvertIndexLevel, &__ZIRCAK2K3ConvertLevel,
    &__ZIRCALevelSize,   &hasNoIndexMode, &sendsParamsToKernel,          &writesNoRegisters,
    &__ZIRCALoadTexture,
};

}  // namespace

TextureProcs __glTextureProcsFor(int32_t chipType)
{
    switch (chipType) {
    case ChipK1:
        return k1Procs;
    case ChipK2:
    case ChipK3:
        return k2k3Procs;
    case ChipVestrane:
    case ChipVestrane2:
        return vestraneProcs;
    default:
        return isV3KXCore(chipType) ? v3kxProcs : TextureProcs{};
    }
}
