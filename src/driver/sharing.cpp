// Sharing the list and texture name spaces of two contexts, and copying state between contexts.
#include "driver/drv_exports.h"

#include "context/context.h"
#include "driver/context_list.h"
#include "driver/error_log.h"
#include "driver/share_rules.h"
#include "hw/register_shadow.h"
#include "lists/list_namespace.h"
#include "platform/current_context.h"
#include "state/attrib_stack.h"
#include "texture/texture_namespace.h"

namespace {

GLContextRecord* findByHandle(DrvHandle handle)
{
    if (handle > 0xFFFFFFFFu)
        return nullptr;
    return __wglFindContext(static_cast<uint32_t>(handle));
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
    switch (checkSharing(*from, *to)) {
    case ShareCheck::Refuse:
        __wglSystemError("DrvShareLists", Reason::SecondHoldsNames);
        return FALSE;
    case ShareCheck::ProceedDroppingLineTexture:
        __glDeleteTextureRangeInContext(to->config.lineTextureName, 1, to);
        break;
    case ShareCheck::Proceed:
        break;
    }

    // The new reference is taken before the old space is given up, and the old one goes through
    // its reference count: another context may still use it.
    ListNamespace* lists = __glShareListNamespace(from);
    if (!lists) {
        __wglSystemError("DrvShareLists", Reason::ShareFailed);
        return FALSE;
    }
    // A list the second context has begun belongs to no name space yet: it stays open and is
    // entered into the shared space at its glEndList, so the release must not take it.
    ListObject* open = to->lists.listCompiling;
    to->lists.listCompiling = nullptr;
    __glReleaseListNamespace(to);
    to->lists.listCompiling = open;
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
    return __glCopyContextState(from, to, mask) ? TRUE : FALSE;
}
