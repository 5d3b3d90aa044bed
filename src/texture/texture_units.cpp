// What the vertex pipeline and the renderers read of each texture unit: the texture it draws
// with as validation chose it, that texture's base level, and the unit's level-of-detail flag.
#include "context/context.h"
#include "gl/enums.h"
#include "texture/texture_state.h"

namespace {

const TextureUnitState* unitState(const GLContextRecord* ctx, int32_t unit)
{
    if (unit < 0 || unit >= int32_t(textureUnitSlots))
        return nullptr;
    return &ctx->tex.textureUnits[unit];
}

}  // namespace

bool __glUnitWantsTriangleLod(const GLContextRecord* ctx, int unit)
{
    const TextureUnitState* u = unitState(ctx, unit);
    return u != nullptr && u->perTriangleLod != 0;
}
