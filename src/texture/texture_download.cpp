// What the hardware layer asks of the texture state: the download the kernel deferred, which the
// next submit completes, and the parameters of the active unit that the kernel's own triangles
// filter with.
#include "context/context.h"
#include "hw/hardware_interface.h"
#include "texture/kernel_services.h"
#include "texture/texture_binding.h"

bool __glPendingTextureDownload(GLContextRecord* ctx, uint32_t* kernelHandle, uint32_t* flag)
{
    const PipelineFields& p = ctx->pipe;
    if (!p.downloadPending[0] || p.pendingTexture == nullptr)
        return false;
    *kernelHandle = p.pendingTexture->state.kernelHandle;
    *flag = p.downloadPending[1];
    return true;
}

void __glSettleTextureDownload(GLContextRecord* ctx)
{
    PipelineFields& p = ctx->pipe;
    if (p.textureInUse != nullptr && p.textureInUse->state.downloadState == 2)
        return;
    p.downloadPending[0] = 0;
    p.downloadPending[1] = 0;
    p.pendingTexture = nullptr;
}

void __glActiveUnitParameterCopies(GLContextRecord* ctx, TextureParameterCopy copies[2])
{
    const TextureUnitAttribs* attribs = ctx->tex.activeUnitAttribs;
    for (uint32_t t = 0; t < 2; ++t) {
        const TextureParams& p = attribs->working[t];
        copies[t] = {p.wrapS,
                     p.wrapT,
                     p.minFilter,
                     p.magFilter,
                     {p.borderColor[0], p.borderColor[1], p.borderColor[2], p.borderColor[3]}};
    }
}

bool __glActiveUnitTexturing(GLContextRecord* ctx)
{
    const TextureUnitEnables* active = ctx->state.activeTextureEnables;
    return active != nullptr && active->texturingOn != 0;
}
