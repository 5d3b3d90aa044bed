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
    // Only a single range that is exactly the context's own line texture may go; any other name
    // is the application's, the private name too in a context that never made the line texture.
    // The space's own runs decide: once a space is shared, the context that made a run may be
    // another one.
    const TextureNameRange* range = textures->usedRanges;
    const uint32_t lineTexture = second.config.lineTextureName;
    bool onlyLineTexture = lineTexture != 0 && range->next == nullptr &&
                           range->first == lineTexture && range->count == 1;
    if (!onlyLineTexture)
        return ShareCheck::Refuse;
    // When both already use one name space the texture is the first context's as well.
    if (textures == first.tex.textureNamespace)
        return ShareCheck::Proceed;
    return ShareCheck::ProceedDroppingLineTexture;
}
