// Sharing the list and texture name spaces of two contexts, and copying state between contexts.
#include "driver/drv_exports.h"

#include "context/context.h"
#include "driver/context_list.h"
#include "driver/error_log.h"
#include "hw/register_shadow.h"
#include "lists/list_namespace.h"
#include "platform/current_context.h"
#include "state/attrib_stack.h"
#include "texture/texture_namespace.h"

namespace {

// The private name of chip type 7's antialiased-line texture.
constexpr uint32_t lineTextureName = 0xF0F0FDFD;

GLContextRecord* findByHandle(DrvHandle handle)
{
    if (handle > 0xFFFFFFFFu)
        return nullptr;
    return __wglFindContext(static_cast<uint32_t>(handle));
}

// The texture names that a context may give up when it starts to share: none, or exactly its
// own internal line texture.
bool holdsOnlyLineTexture(const GLContextRecord* ctx)
{
    const TextureNamespace* names = ctx->tex.textureNamespace;
    if (ctx->tex.textureNameRangeCount != 1 || !names->usedRanges)
        return false;
    const TextureNameRange* range = names->usedRanges;
    return range->next == nullptr && range->first == lineTextureName && range->count == 1 &&
           ctx->config.lineTextureName == lineTextureName;
}

}  // namespace

BOOL STDCALL DrvShareLists(DrvHandle first, DrvHandle second)
{
    GLContextRecord* from = findByHandle(first);
    if (!from) {
        __wglSystemError("DrvShareLists", Reason::FirstShareHandle);
        return FALSE;
    }
    GLContextRecord* to = findByHandle(second);
    if (!to) {
        __wglSystemError("DrvShareLists", Reason::SecondShareHandle);
        return FALSE;
    }
    if (to->lists.listNamespace && to->lists.listNamespace->nameRanges) {
        __wglSystemError("DrvShareLists", Reason::SecondHoldsNames);
        return FALSE;
    }
    bool sameTextures = to->tex.textureNamespace == from->tex.textureNamespace;
    bool dropLineTexture = false;
    if (to->tex.textureNamespace && to->tex.textureNamespace->usedRanges) {
        if (!holdsOnlyLineTexture(to)) {
            __wglSystemError("DrvShareLists", Reason::SecondHoldsNames);
            return FALSE;
        }
        // When both already use one name space the texture belongs to the first context too.
        dropLineTexture = !sameTextures;
    }
    if (dropLineTexture)
        __glDeleteTextureRangeInContext(lineTextureName, 1, to);

    // The new reference is taken before the old space is given up, and the old one goes through
    // its reference count: another context may still use it.
    ListNamespace* lists = __glShareListNamespace(from);
    if (!lists) {
        __wglSystemError("DrvShareLists", Reason::ShareFailed);
        return FALSE;
    }
    __glReleaseListNamespace(to);
    to->lists.listNamespace = lists;

    TextureNamespace* textures = __glShareTextureNamespace(from);
    if (!textures) {
        __wglSystemError("DrvShareLists", Reason::ShareFailed);
        return FALSE;
    }
    __glReleaseTextureNamespace(to);
    to->tex.textureNamespace = textures;
    return TRUE;
}

BOOL STDCALL DrvCopyContext(DrvHandle source, DrvHandle destination, UINT mask)
{
    GLContextRecord* from = findByHandle(source);
    GLContextRecord* to = findByHandle(destination);
    if (!from || !to)
        return FALSE;
    if (!__glCopyContextState(from, to, mask))
        return FALSE;
    // The copy re-derives the destination's register shadow; the chip must see it too. A context
    // that was never made current has no command buffer yet and uploads at its first
    // make-current, and one current on another thread is that thread's to touch.
    bool ownedElsewhere =
        to->life.isCurrent && to->life.ownerThread != int32_t(GetCurrentThreadId());
    if (to->life.isInitialised && !ownedElsewhere)
        __ZIRCALoadRegisters(to);
    return TRUE;
}
