// The row of every op: the argument bytes of its record and how a sized record grows.
#include "lists/op_catalogue.h"

#include <cstring>

#include "lists/list_execute.h"
#include "state/fog.h"
#include "state/lighting.h"
#include "texture/texture_params.h"

namespace {

uint32_t wordAt(const uint8_t* args, int word)
{
    uint32_t v;
    // Copied bytewise because args is only a byte pointer, and reading it through a uint32_t
    // pointer would assume alignment and break aliasing rules.
    memcpy(&v, args + 4 * word, sizeof v);
    return v;
}

// Bytes of a counted tail: a negative count (a name the command does not take) has none.
uint32_t counted(int32_t count, uint32_t width) { return count > 0 ? uint32_t(count) * width : 0; }

}  // namespace

using S = ListArgSize;

uint32_t __glListOpArgBytes(uint32_t op, const uint8_t* args)
{
    // Must come before the table lookup: an op number of Count or above has no row.
    if (op >= ListOp::Count)
        return listEndOfRecords;
    const ListOpRow& row = listOpCatalogue[op];
    const uint32_t fixed = row.bytes;
    switch (row.size) {
    case S::Fixed:
    case S::Owned:
        // An Owned row's bytes are dropped here, so Bitmap gives 0 and not 24. End also gives 0,
        // so a caller has to look at the row's size to tell them apart.
        return row.size == S::Fixed ? fixed : 0;
    case S::FogCount:
        return fixed + counted(__glFogParamCount(wordAt(args, 0)), 4);
    case S::LightModelCount:
        return fixed + counted(__glLightModelParamCount(wordAt(args, 0)), 4);
    case S::LightCount:
        return fixed + counted(__glLightParamCount(wordAt(args, 1)), 4);
    case S::MaterialCount:
        return fixed + counted(__glMaterialParamCount(wordAt(args, 1)), 4);
    case S::TexParameterCount:
        return fixed + counted(__glTexParameterParamCount(wordAt(args, 1)), 4);
    case S::TexEnvCount:
        return fixed + counted(__glTexEnvParamCount(wordAt(args, 1)), 4);
    case S::TexGenCount:
        return fixed + counted(__glTexGenParamCount(wordAt(args, 1)), 4);
    case S::TexGenDoubleCount:
        return fixed + counted(__glTexGenParamCount(wordAt(args, 1)), 8);
    case S::CallListNames: {
        const int32_t bytes = __glCallListsArgBytes(int32_t(wordAt(args, 0)), wordAt(args, 1));
        // Rounds up to whole words: 5 bytes of names take 8, which makes 16 with the fixed part.
        return fixed + (bytes > 0 ? (uint32_t(bytes) + 3u) & ~3u : 0u);
    }
    case S::PixelMapWords:
        return fixed + counted(int32_t(wordAt(args, 1)), 4);
    case S::PixelMapShorts:
        // Three shorts are 6 bytes, padded to 8, so 16 are returned.
        return fixed + ((counted(int32_t(wordAt(args, 1)), 2) + 3u) & ~3u);
    case S::Priorities:
        return fixed + counted(int32_t(wordAt(args, 0)), 8);
    case S::PackedVertices:
        // Ten PackedC3FV3F vertices give 16 + 10 * 24 = 256; packedRecordBytes gives 260, as it
        // counts the op word too.
        return fixed + counted(int32_t(wordAt(args, 1)), 4u * row.vertexFloats);
    case S::EndOfList:
        return listEndOfRecords;
    }
    // Reached only if a row holds a value outside the enum, since each enumerator returns above.
    return listEndOfRecords;
}
