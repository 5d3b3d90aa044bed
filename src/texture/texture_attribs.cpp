// The texture group of the attribute stack and of the copy between contexts: every unit's
// bindings, environment and generation.
#include <cstring>

#include "context/context.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "texture/texture_binding.h"
#include "texture/texture_registers.h"
#include "texture/texture_state.h"

namespace {

// The targets a unit binds by name; the shared palette belongs to no name.
constexpr uint32_t namedTargets = 4;

}  // namespace

int32_t __glTextureUnitCount(const GLContextRecord* ctx)
{
    return static_cast<int32_t>(ctx->tex.textureUnitCount);
}

void __glSaveTextureAttribs(const GLContextRecord* ctx, TextureAttribSave* save)
{
    for (uint32_t u = 0; u < textureUnitSlots; ++u)
        save->units[u] = ctx->tex.textureUnitAttribs[u];
}

void __glRestoreTextureAttribs(GLContextRecord* ctx, const TextureAttribSave* save)
{
    TextureFields& t = ctx->tex;
    const uint32_t active = t.activeTextureIndex;
    for (uint32_t u = 0; u < textureUnitSlots; ++u) {
        const TextureUnitAttribs& saved = save->units[u];
        // The saved names are bound first, so that the objects bound until now keep their own
        // parameters and the saved ones go into the objects they belong to.
        __glSelectTextureUnit(ctx, u);
        for (uint32_t target = 0; target < namedTargets; ++target)
            __glBindTextureObject(ctx, target, saved.working[target].name, 1);
        TextureUnitAttribs& attribs = t.textureUnitAttribs[u];
        TextureUnitState& unit = t.textureUnits[u];
        memcpy(attribs.texGen, saved.texGen, sizeof attribs.texGen);
        attribs.envMode = saved.envMode;
        memcpy(attribs.envColor, saved.envColor, sizeof attribs.envColor);
        for (uint32_t target = 0; target < namedTargets; ++target) {
            // A name that could not be bound again (one now used for another target) keeps the
            // parameters of what is bound.
            if (unit.boundStates[target]->params.name != saved.working[target].name)
                continue;
            attribs.working[target] = saved.working[target];
            unit.boundStates[target]->params = saved.working[target];
        }
    }
    __glSelectTextureUnit(ctx, active);
    if (ctx->pipe.textureFilterSplit && ctx->link.kernelAttached) {
        __ZIRCASubmitDMA(ctx);
        ctx->dma.dmaRunKind = 0;
        ctx->dma.dmaLastRunKind = 0;
        ctx->life.hardwareInterface->loadTextureColors(ctx, &ctx->link);
    }
    // The shared core keeps each unit's environment in registers of its own: the other units'
    // go first, the active unit's last, since its words are derived with the others' in view.
    if (isV3KXCore(ctx->life.chipType)) {
        for (uint32_t u = 0; u < t.textureUnitCount && u < textureUnitSlots; ++u) {
            if (u == active)
                continue;
            __glSelectTextureUnit(ctx, u);
            __ZIRCAWriteTextureEnvMode(ctx);
            __ZIRCAWriteTextureEnvColor(ctx);
        }
        __glSelectTextureUnit(ctx, active);
    }
    __ZIRCAWriteTextureEnvMode(ctx);
    __ZIRCAWriteTextureEnvColor(ctx);
}
