// What the pipeline reads of the texture a unit draws with: the texture the texture picker chose
// for the active unit, its level-0 format and its coordinate scale.
#include "context/context.h"
#include "texture/texture_state.h"

const TextureObject* __glUnitTextureInUse(GLContextRecord* ctx, int unit)
{
    if (uint32_t(unit) != ctx->tex.activeTextureIndex)
        return nullptr;
    return ctx->pipe.textureInUse;
}

bool __glUnitLevel0Format(const GLContextRecord* ctx, int32_t unit, uint32_t* baseFormat,
                          uint32_t* components)
{
    const TextureObject* texture =
        uint32_t(unit) == ctx->tex.activeTextureIndex ? ctx->pipe.textureInUse : nullptr;
    if (texture == nullptr || texture->state.levels[0].image == nullptr)
        return false;
    *baseFormat = texture->state.levels[0].baseFormat;
    *components = texture->state.levels[0].components;
    return true;
}

TexCoordScale __glUnitTexCoordScale(const GLContextRecord* ctx, int32_t unit)
{
    const TextureObject* texture =
        uint32_t(unit) == ctx->tex.activeTextureIndex ? ctx->pipe.textureInUse : nullptr;
    if (texture == nullptr)
        return {};
    return {texture->state.levels[0].widthBy2048, texture->state.levels[0].heightBy2048};
}
