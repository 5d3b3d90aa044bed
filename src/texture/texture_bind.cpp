// Binding texture objects: glBindTexture and the bind that attribute restore, chip type 7's line
// texture and context teardown also use; the working copies of the bound objects' parameters;
// glPrioritizeTextures, glAreTexturesResident and the lookups of the active unit.
#include "texture/texture_binding.h"

#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "pipeline/mode_word.h"
#include "pipeline/state_validation.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"
#include "texture/palette.h"
#include "texture/texture_namespace.h"
#include "texture/texture_registers.h"
#include "texture/texture_state.h"

namespace {

constexpr GLenum targetOfIndex[TexTarget::Count] = {GL_TEXTURE_1D, GL_TEXTURE_2D,
                                                    GL_PROXY_TEXTURE_1D, GL_PROXY_TEXTURE_2D,
                                                    GL_SHARED_TEXTURE_PALETTE_EXT};

// The target index of a GL target among the first `count` indices, or -1.
int32_t indexOf(GLenum target, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (targetOfIndex[i] == target)
            return static_cast<int32_t>(i);
    return -1;
}

void submitFresh(GLContextRecord* ctx)
{
    if (!ctx->link.kernelAttached)
        return;
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

// Whatever the working copy holds goes back into the object when it is unbound, the palette
// included: it belongs to the object whatever its image is. A shared object may be bound and
// read on other threads at the same time, so it is written only when the copy differs, under
// the name space's lock.
//
// The words are compared: a border colour of -0 differs from 0 and a NaN matches itself, and every
// byte belongs to a field, as the size says.
static_assert(sizeof(TextureParams) ==
              sizeof(uint32_t) * (4 + 4 + texParamWordCount + paletteEntryCount + 3));
void writeBackParams(GLContextRecord* ctx, TextureParams& to, const TextureParams& from)
{
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    if (memcmp(&to, &from, sizeof to) == 0)
        return;
    TextureLock lock(ctx->tex.textureNamespace);
    to = from;
}

// Texturing on and the component count of the active unit's texture in use: a change of either
// re-picks every procedure.
uint32_t revalidationKey(const GLContextRecord* ctx)
{
    const TextureObject* inUse = ctx->pipe.textureInUse;
    return __glTextureRevalidationKey(ctx,
                                      inUse != nullptr ? inUse->state.levels[0].components : 0);
}

bool isMipmapFilter(uint32_t filter) { return filter != GL_NEAREST && filter != GL_LINEAR; }

void clearPendingDownload(GLContextRecord* ctx)
{
    ctx->pipe.pendingTexture = nullptr;
    ctx->pipe.downloadPending[0] = 0;
    ctx->pipe.downloadPending[1] = 0;
}

// A new object for a first bind, entered under its name; or the one another context entered in
// the meantime. Null when memory ran out.
TextureObject* createObject(GLContextRecord* ctx, uint32_t t, uint32_t name, bool* created)
{
    auto* fresh = static_cast<TextureObject*>(__glAllocZero(ctx, sizeof(TextureObject)));
    if (fresh == nullptr)
        return nullptr;
    __glSetTextureDefaults(ctx, t, &fresh->state);
    __glResetTextureObject(ctx, fresh, name, t);
    TextureObject* object = __glEnterTextureObject(ctx, name, fresh);
    if (object != fresh)
        __glFreeTextureObject(ctx, fresh);
    *created = object == fresh;
    return object;
}

}  // namespace

void __glSelectTextureUnit(GLContextRecord* ctx, uint32_t n)
{
    TextureFields& t = ctx->tex;
    t.activeTextureIndex = n;
    t.activeTextureUnit = &t.textureUnits[n];
    t.activeUnitAttribs = &t.textureUnitAttribs[n];
    t.activeTexCoord = ctx->pipe.currentTexCoord[n];
    ctx->state.activeTextureEnables = &ctx->state.enables.textureUnits[n];
    ctx->state.matrices.activeTextureMatrix = &ctx->state.matrices.textureMatrixStacks[n];
}

void __glBindTextureObject(GLContextRecord* ctx, uint32_t t, uint32_t name, uint32_t revalidate)
{
    TextureUnitState& unit = *ctx->tex.activeTextureUnit;
    TextureUnitAttribs& attribs = *ctx->tex.activeUnitAttribs;
    const uint32_t key = revalidationKey(ctx);

    bool created = false;
    TextureObject* object = nullptr;
    if (name == 0) {
        object = &unit.defaultObjects[t];
    } else {
        object = __glLookupTextureObject(ctx, name);
        if (object == nullptr) {
            object = createObject(ctx, t, name, &created);
            if (object == nullptr)
                return;
        }
    }
    if (object->targetIndex != t) {
        __glReleaseTextureObject(ctx, object);
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    bool deleted = false;
    {
        TextureLock lock(ctx->tex.textureNamespace);
        deleted = object->state.deleted != 0;
    }
    if (deleted) {
        __glReleaseTextureObject(ctx, object);
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }

    TextureObject* old = unit.boundObjects[t];
    writeBackParams(ctx, unit.boundStates[t]->params, attribs.working[t]);
    if (old != object && old->state.params.name != 0) {
        // A download waiting for the next submit never outlives the binding of its texture.
        if (ctx->pipe.pendingTexture == old) {
            submitFresh(ctx);
            clearPendingDownload(ctx);
        }
        __glReleaseTextureObject(ctx, old);
    } else if (old == object && name != 0) {
        // The binding's reference is the one the lookup took.
        __glReleaseTextureObject(ctx, old);
    }
    unit.boundStates[t] = &object->state;
    unit.boundObjects[t] = object;
    attribs.working[t] = object->state.params;
    unit.lastBindTarget = targetOfIndex[t];
    unit.lastBindName = name;

    if (!revalidate)
        return;
    if (created) {
        runPickTexture(ctx);
        if (revalidationKey(ctx) != key)
            runPickAll(ctx);
        return;
    }
    TextureState& state = object->state;
    if (ctx->pipe.downloadPending[0] || state.downloadState == 2)
        submitFresh(ctx);
    runPickTexture(ctx);
    if (revalidationKey(ctx) != key)
        runPickAll(ctx);
    if (state.downloadState != 0) {
        __ZIRCALoadBoundTexture(ctx, object, state.downloadState == 1);
        if (state.levels[0].storedFormat == GL_COLOR_INDEX8_EXT &&
            !ctx->state.enables.sharedTexturePalette)
            __ZIRCALoadPalette(ctx, state.params.palette, 0, state.params.paletteSize);
        // A texture bound at a target not in use leaves the registers to the one in use.
        __glRestoreTextureInUse(ctx);
    }
}

void __glPrepareTextureBinding(GLContextRecord* ctx)
{
    flushBatch(ctx);
    if (ctx->life.chipType == ChipVestrane2 &&
        (ctx->pipe.validModeWord & ModeBit::LineTexture) != 0) {
        // The next validation switches it in again over what is bound by then.
        __ZIRCASwitchLineTexture(ctx, false);
        ctx->pipe.validModeWord &= ~ModeBit::LineTexture;
    }
}

void STDCALL glBindTexture(GLenum target, GLuint name)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    __glPrepareTextureBinding(ctx);
    const int32_t t = indexOf(target, 2);
    if (t < 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const TextureUnitState& unit = *ctx->tex.activeTextureUnit;
    if (!ctx->tex.textureUnit1Selected && unit.lastBindTarget == target &&
        unit.lastBindName == name)
        return;
    __glBindTextureObject(ctx, static_cast<uint32_t>(t), name, 1);
}

bool __glTextureBoundInContext(GLContextRecord* ctx, const TextureObject* object)
{
    for (const TextureUnitState& unit : ctx->tex.textureUnits)
        for (uint32_t t = 0; t < 4; ++t)
            if (unit.boundObjects[t] == object)
                return true;
    return false;
}

void __glUnbindTextureName(GLContextRecord* ctx, uint32_t name)
{
    const uint32_t active = ctx->tex.activeTextureIndex;
    for (uint32_t u = 0; u < textureUnitSlots; ++u) {
        TextureUnitState& unit = ctx->tex.textureUnits[u];
        for (uint32_t t = 0; t < 4; ++t) {
            TextureObject* bound = unit.boundObjects[t];
            if (bound->state.params.name != name)
                continue;
            if (ctx->pipe.pendingTexture == bound) {
                submitFresh(ctx);
                clearPendingDownload(ctx);
            }
            if (u != ctx->tex.activeTextureIndex)
                __glSelectTextureUnit(ctx, u);
            __glBindTextureObject(ctx, t, 0, 1);
            if (u != active)
                __glSelectTextureUnit(ctx, active);
            break;
        }
    }
}

uint32_t __glBoundTextureName(const GLContextRecord* ctx, uint32_t target)
{
    const int32_t t = indexOf(target, TexTarget::Count);
    if (t < 0)
        return 0;
    return ctx->tex.activeTextureUnit->boundObjects[t]->state.params.name;
}

TextureParams* __glLookupTexParams(GLContextRecord* ctx, GLenum target)
{
    if (target != GL_TEXTURE_1D && target != GL_TEXTURE_2D &&
        target != GL_SHARED_TEXTURE_PALETTE_EXT)
        return nullptr;
    return &ctx->tex.activeUnitAttribs->working[indexOf(target, TexTarget::Count)];
}

uint32_t* __glLookupTexNamePriority(GLContextRecord* ctx, GLenum target)
{
    const int32_t t = indexOf(target, 4);
    if (t < 0)
        return nullptr;
    static_assert(offsetof(TextureParams, priority) == offsetof(TextureParams, name) + 4);
    return &ctx->tex.activeUnitAttribs->working[t].name;
}

TextureState* __glLookupBoundTexState(GLContextRecord* ctx, GLenum target)
{
    const int32_t t = indexOf(target, TexTarget::Count);
    return t < 0 ? nullptr : ctx->tex.activeTextureUnit->boundStates[t];
}

TextureObject* __glLookupBoundTexObject(GLContextRecord* ctx, uint32_t target)
{
    const int32_t t = indexOf(target, 4);
    return t < 0 ? nullptr : ctx->tex.activeTextureUnit->boundObjects[t];
}

bool __glIsTextureComplete(GLContextRecord* ctx, const TextureState* state, bool strict)
{
    if (state == nullptr)
        return false;
    const TextureLevel& base = state->levels[0];
    if (!base.loaded)
        return false;
    const int64_t border = base.border;
    int64_t width = int64_t{base.width} - 2 * border;
    int64_t height = int64_t{base.height} - 2 * border;
    if (width <= 0 || height <= 0)
        return false;
    const uint32_t minFilter = state->params.minFilter;
    if (driverOptions.disableMipMaps || ctx->life.chipType == ChipVestrane2 ||
        ctx->life.chipType == ChipVestrane || (!strict && !isMipmapFilter(minFilter)))
        return true;
    for (uint32_t i = 1; i < textureLevelCount; ++i) {
        if (width == 1 && height == 1)
            return true;
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        const TextureLevel& level = state->levels[i];
        if (level.border != base.border || level.components != base.components ||
            level.width != width + 2 * border || level.height != height + 2 * border ||
            !level.loaded)
            return false;
    }
    return true;
}

bool __glAreTextureLevelsLoaded(GLContextRecord* ctx, const TextureState* state)
{
    // The value chips draw from level 0 alone, as their completeness says.
    const int32_t chip = ctx->life.chipType;
    const bool baseOnly = driverOptions.disableMipMaps || chip == ChipVestrane2 ||
                          chip == ChipVestrane || !isMipmapFilter(state->params.minFilter);
    for (const TextureLevel& level : state->levels) {
        if (level.loaded == 0)
            return false;
        if (baseOnly)
            return level.loaded == 1;
        if (level.loaded != 1)
            return false;
        if (level.width == 1 && level.height == 1)
            return true;
    }
    return true;
}

void STDCALL glPrioritizeTextures(GLsizei n, const GLuint* textures, const GLclampf* priorities)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    if (n < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    for (GLsizei i = 0; i < n; ++i) {
        if (textures[i] == 0)
            continue;
        TextureObject* object = __glLookupTextureObject(ctx, textures[i]);
        if (object == nullptr)
            continue;
        const float given = priorities[i];
        const float priority = given > 1.0f ? 1.0f : (given >= 0.0f ? given : 0.0f);
        object->state.params.priority = priority;
        // Where this context binds it, the working copy is what queries read and what the
        // object gets back when it is unbound.
        for (uint32_t u = 0; u < textureUnitSlots; ++u)
            for (uint32_t t = 0; t < TexTarget::Count; ++t)
                if (ctx->tex.textureUnits[u].boundObjects[t] == object)
                    ctx->tex.textureUnitAttribs[u].working[t].priority = priority;
        __glReleaseTextureObject(ctx, object);
    }
}

GLboolean STDCALL glAreTexturesResident(GLsizei n, const GLuint* textures, GLboolean* residences)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return GL_FALSE;
    if (n < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return GL_FALSE;
    }
    if (n == 0)
        return GL_FALSE;
    GLboolean all = GL_TRUE;
    for (GLsizei i = 0; i < n; ++i) {
        TextureObject* object =
            textures[i] == 0 ? nullptr : __glLookupTextureObject(ctx, textures[i]);
        if (object == nullptr) {
            __glSetError(ctx, GL_INVALID_VALUE);
            return GL_FALSE;
        }
        const bool resident = __glIsTextureComplete(ctx, &object->state, false) &&
                              __glAreTextureLevelsLoaded(ctx, &object->state);
        residences[i] = resident ? GL_TRUE : GL_FALSE;
        if (!resident)
            all = GL_FALSE;
        __glReleaseTextureObject(ctx, object);
    }
    return all;
}
