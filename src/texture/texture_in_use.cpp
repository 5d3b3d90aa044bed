// What the pipeline reads of the texture a unit draws with: the texture state validation chose for
// that unit (each unit keeps its own, whichever unit is active), its level-0 format and its
// coordinate scale.
#include "context/context.h"
#include "texture/texture_state.h"

namespace {

const TextureState* stateInUse(const GLContextRecord* ctx, int32_t unit)
{
    if (uint32_t(unit) >= textureUnitSlots)
        return nullptr;
    return ctx->tex.textureUnits[unit].stateInUse;
}

}  // namespace

const TextureState* __glUnitTextureInUse(const GLContextRecord* ctx, int unit)
{
    return stateInUse(ctx, unit);
}

bool __glUnitLevel0Format(const GLContextRecord* ctx, int32_t unit, uint32_t* baseFormat,
                          uint32_t* components)
{
    const TextureState* state = stateInUse(ctx, unit);
    // A level keeps a host image only where the chip reads its texels from host memory; elsewhere
    // they live in board memory, so a stored level is known by its size.
    if (state == nullptr || state->levels[0].width <= 0)
        return false;
    *baseFormat = state->levels[0].baseFormat;
    *components = state->levels[0].components;
    return true;
}

TexCoordScale __glUnitTexCoordScale(const GLContextRecord* ctx, int32_t unit)
{
    const TextureState* state = stateInUse(ctx, unit);
    if (state == nullptr)
        return {};
    return {state->levels[0].widthBy2048, state->levels[0].heightBy2048};
}
