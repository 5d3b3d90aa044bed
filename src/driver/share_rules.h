// Whether a context may start to share another's name spaces: it must hold no list names of its
// own, and no texture names but its private line texture, which it then gives up.
#pragma once

#include <cstdint>

#include "context/context.h"
#include "lists/list_namespace.h"
#include "texture/texture_namespace.h"

enum class ShareCheck {
    Proceed,
    ProceedDroppingLineTexture,
    Refuse,  // the second context holds names of its own
};

inline ShareCheck checkSharing(const GLContextRecord& first, const GLContextRecord& second)
{
    const ListNamespace* lists = second.lists.listNamespace;
    if (lists && lists->nameRanges)
        return ShareCheck::Refuse;
    const TextureNamespace* textures = second.tex.textureNamespace;
    if (!textures || !textures->usedRanges)
        return ShareCheck::Proceed;
    // Only a single range that is exactly the private name may go; any other name is the
    // application's.
    const TextureNameRange* range = textures->usedRanges;
    bool onlyLineTexture = second.tex.textureNameRangeCount == 1 && range->next == nullptr &&
                           range->first == lineTexturePrivateName && range->count == 1;
    if (!onlyLineTexture)
        return ShareCheck::Refuse;
    // When both already use one name space the texture is the first context's as well.
    if (textures == first.tex.textureNamespace)
        return ShareCheck::Proceed;
    return ShareCheck::ProceedDroppingLineTexture;
}
