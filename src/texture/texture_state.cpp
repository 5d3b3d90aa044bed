// The texture state of a context from its creation to its deletion: the two units with their
// default objects and working copies, the chip's texture procedures, the defaults of a new
// texture state and the reset of an object under a name.
#include "texture/texture_state.h"

#include "context/context.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "state/state_calls.h"
#include "texture/palette.h"
#include "lists/list_texture.h"
#include "texture/texture_binding.h"
#include "texture/texture_images.h"
#include "texture/texture_namespace.h"
#include "texture/texture_pages.h"
#include "texture/texture_procs.h"
#include "texture/texture_registers.h"

namespace {

// Builds the texture state of a context and takes it down again. The creation gives each unit its
// arrays, resets and defaults one object per target, binds it, and copies its parameters into the
// unit's working set, so a target has an object behind it before any name is bound. The reset of
// an object has to precede its defaults, which clear the download state and derive the register
// words. A creation that fails returns at once and leaves what it had allocated; the deletion
// therefore checks each array before it uses it.
bool allocUnit(GLContextRecord* ctx, TextureUnitState& unit)
{
    // NOLINTBEGIN(bugprone-sizeof-expression): arrays of pointers
    unit.boundStates =
        static_cast<TextureState**>(__glAllocArray(ctx, TexTarget::Count, sizeof(TextureState*)));
    unit.boundObjects =
        static_cast<TextureObject**>(__glAllocArray(ctx, TexTarget::Count, sizeof(TextureObject*)));
    // NOLINTEND(bugprone-sizeof-expression)
    unit.defaultObjects =
        static_cast<TextureObject*>(__glAllocArray(ctx, TexTarget::Count, sizeof(TextureObject)));
    return unit.boundStates != nullptr && unit.boundObjects != nullptr &&
           unit.defaultObjects != nullptr;
}

// Writes just the non-zero defaults. The s planes become (1,0,0,0) and the t planes (0,1,0,0),
// while r and q keep zero planes, so the record must be zero beforehand.
void initUnitAttribs(TextureUnitAttribs& attribs)
{
    for (TexGenCoord& coord : attribs.texGen)
        coord.mode = GL_EYE_LINEAR;
    attribs.texGen[0].eyePlane[0] = 1.0f;
    attribs.texGen[0].objectPlane[0] = 1.0f;
    attribs.texGen[1].eyePlane[1] = 1.0f;
    attribs.texGen[1].objectPlane[1] = 1.0f;
    attribs.envMode = GL_MODULATE;
}

void freeLevelImages(GLContextRecord* ctx, TextureState* state)
{
    // With host pages a level's image points into the block of its page slot, so the block is
    // released as a whole; freeing such a pointer by itself would hand the heap an address it did
    // not give out. Otherwise each level owns its image.
    if (ctx->config.hostTextureMemory) {
        __ZIRCAFreeTexturePages(ctx, state);
        return;
    }
    for (TextureLevel& level : state->levels) {
        __glFree(ctx, level.image);
        level.image = nullptr;
    }
}

}  // namespace

void __glSetTextureDefaults(GLContextRecord* ctx, uint32_t targetIndex, TextureState* state)
{
    TextureParams& params = state->params;
    params.wrapS = GL_REPEAT;
    params.wrapT = GL_REPEAT;
    const int32_t chip = ctx->life.chipType;
    if (driverOptions.forceNearestFilter) {
        params.minFilter = GL_NEAREST;
        params.magFilter = GL_NEAREST;
    } else {
        // These are OpenGL's initial filters. The minifying one needs mip levels, which is why the
        // option that turns them off picks another default below.
        params.minFilter = GL_NEAREST_MIPMAP_LINEAR;
        params.magFilter = GL_LINEAR;
        // Replaces the mip-mapping default by a filter that reads level 0 alone. Chip types
        // outside both tests keep the mip-mapping default.
        if (driverOptions.disableMipMaps) {
            if (chip == ChipK3 || isV3KXCore(chip))
                params.minFilter = GL_NEAREST;
            else if (chip == ChipK2)
                params.minFilter = GL_LINEAR;
        }
    }
    // Has to follow the wraps and filters, as the register words are derived from them.
    __ZIRCAComputeTexParamWords(ctx, &params);
    __glInitTexturePalette(ctx, &params.paletteSize, params.palette);
    params.name = 0;
    params.priority = 1.0f;
    state->downloadState = 0;
    state->loadedLevelCount = 0;
    state->owner = ctx;
    state->mipmapComplete = 0;
    const bool twoD = targetIndex == TexTarget::Tex2D || targetIndex == TexTarget::Proxy2D;
    state->dimension = twoD ? 2 : 1;
    // The two real targets come first in the index order, so one comparison tells them from the
    // proxies, which get a store procedure of their own.
    state->storeLevelProc =
        targetIndex <= TexTarget::Tex2D ? &__glStoreTextureLevel : &__glStoreProxyLevel;
    if (ctx->config.hostTextureMemory) {
        __ZIRCAClearTexturePageSlot(&state->pageSlots[0]);
        __ZIRCAClearTexturePageSlot(&state->pageSlots[1]);
        state->storingForList = 0;
    }
    for (TextureLevel& level : state->levels) {
        level.image = nullptr;
        // OpenGL's initial internal format of a level is 1, not 0.
        level.internalFormat = 1;
    }
}

void __glResetTextureObject(GLContextRecord* ctx, TextureObject* object, uint32_t name,
                            uint32_t targetIndex)
{
    // Triangles already batched go out before the object's state changes under them.
    flushBatch(ctx);
    object->targetIndex = targetIndex;
    object->refCount = 1;
    object->reserved = 0;
    TextureState& state = object->state;
    state.params.name = name;
    state.params.priority = 1.0f;
    state.deleted = 0;
    // A default object (name 0) and a texture in host pages take no handle from the kernel, so
    // their reset ends here.
    if (name == 0 || ctx->config.hostTextureMemory)
        return;
    // Queued commands go ahead of the kernel call. Clearing both run kinds keeps later drawing
    // from carrying on a run that went out with the submitted buffer.
    if (ctx->link.kernelAttached) {
        __ZIRCASubmitDMA(ctx);
        ctx->dma.dmaRunKind = 0;
        ctx->dma.dmaLastRunKind = 0;
    }
    const int32_t handle = ctx->life.hardwareInterface->createTextureHandle(ctx, &ctx->link);
    if (handle != 0)
        state.kernelHandle = static_cast<uint32_t>(handle);
}

bool __glInitTextureState(GLContextRecord* ctx)
{
    TextureFields& t = ctx->tex;
    PipelineFields& p = ctx->pipe;
    p.downloadPending[0] = 0;
    p.downloadPending[1] = 0;
    p.pendingTexture = nullptr;
    t.textureNamespace = nullptr;

    const BoardRecord& board = *ctx->life.boardRecord;
    t.maxTextureSizeLog2 = board.textureSizeLog2;
    // The board record counts 32-bit words; 4 turns them into bytes.
    t.maxTextureBytes = board.textureImageWords * 4;
    t.texProcs = __glTextureProcsFor(ctx->life.chipType);
    // Chip type 1 writes no format register, so nothing would tell the board of 16-bit texels:
    // its true-colour levels stay 32-bit.
    t.texels16Bit = ctx->life.chipType != ChipK1 &&
                            (driverOptions.forceTrueColorTexturesTo16bit ||
                             (!driverOptions.preserveTrueColorTextures && ctx->life.redBits != 8))
                        ? 1
                        : 0;
    p.lastTextureComponents = 0;
    __glInitMaxPaletteSize(ctx);
    t.textureUnitCount = isV3KXCore(ctx->life.chipType) && driverOptions.orbexPresent != 1 ? 2 : 1;

    // Both units exist whatever the chip draws with: the select calls accept either.
    for (uint32_t u = 0; u < textureUnitSlots; ++u) {
        TextureUnitState& unit = t.textureUnits[u];
        // The arrays already allocated stay in the context for __glFreeTextureState.
        if (!allocUnit(ctx, unit))
            return false;
        TextureUnitAttribs& attribs = t.textureUnitAttribs[u];
        for (uint32_t b = 0; b < TexTarget::Count; ++b) {
            TextureObject* object = &unit.defaultObjects[b];
            __glResetTextureObject(ctx, object, 0, b);
            // Set after the reset, which leaves the handle alone for name 0. The default objects
            // share two fixed handles by the parity of the target index: 1D gets 0 and 2D gets 1.
            object->state.kernelHandle = b % 2;
            object->refCount = 1;
            unit.boundStates[b] = &object->state;
            unit.boundObjects[b] = object;
            __glSetTextureDefaults(ctx, b, &object->state);
            // Copied once the defaults are complete, so the working set also carries the derived
            // register words.
            attribs.working[b] = object->state.params;
        }
        unit.perTriangleLod = 0;
        unit.lastBindTarget = 0;
        unit.lastBindName = 0;
        initUnitAttribs(attribs);
        // The initial texture coordinate is (0,0,0,1); a q of 0 would make the division by q
        // undefined.
        p.currentTexCoord[u][3] = 1.0f;
    }

    p.texCoordSetPtr = p.currentTexCoord[0];
    t.activeTexture = GL_TEXTURE0_ARB;
    t.texCoordSet = GL_TEXTURE0_ARB;
    t.texCoordSetIndex = 0;
    t.textureUnit1Selected = 0;
    __glSelectTextureUnit(ctx, 0);
    __ZIRCAQueryTexturePageInfo(ctx);
    return true;
}

void __glFreeTextureState(GLContextRecord* ctx)
{
    TextureFields& t = ctx->tex;
    // True when the allocation reached both units; otherwise the selecting and unbinding below are
    // skipped and just the arrays are freed.
    const bool made =
        t.textureUnits[0].boundStates != nullptr && t.textureUnits[1].boundStates != nullptr;
    if (made) {
        for (uint32_t u = 0; u < textureUnitSlots; ++u) {
            // __glBindTextureObject acts on the active unit, so each unit is selected before its
            // names are unbound.
            __glSelectTextureUnit(ctx, u);
            TextureUnitState& unit = t.textureUnits[u];
            for (uint32_t b = TexTarget::Tex1D; b <= TexTarget::Tex2D; ++b) {
                // Binding name 0 puts the default object back, so the images freed next are the
                // default object's and not those of a named texture, which goes with the name
                // space.
                if (ctx->life.isInitialised)
                    __glBindTextureObject(ctx, b, 0, 0);
                // A unit whose arrays were had but not its default objects binds nothing.
                if (unit.boundStates[b] != nullptr)
                    freeLevelImages(ctx, unit.boundStates[b]);
            }
        }
    }
    // A creation that failed half-way has a name space all the same.
    __glReleaseTextureNamespace(ctx);
    // Runs after the unbinding and the release of the name space, as both may still reach the
    // bound arrays freed here.
    for (TextureUnitState& unit : t.textureUnits) {
        if (unit.defaultObjects != nullptr)
            for (uint32_t b = 0; b < TexTarget::Count; ++b)
                __glTextureLeavesListMemory(ctx, &unit.defaultObjects[b].state);
        __glFree(ctx, unit.boundStates);
        __glFree(ctx, unit.boundObjects);
        __glFree(ctx, unit.defaultObjects);
        unit.boundStates = nullptr;
        unit.boundObjects = nullptr;
        unit.defaultObjects = nullptr;
    }
    if (made)
        __glSelectTextureUnit(ctx, 0);
}
