// DrvGetProcAddress and the table of the extension procedures it serves: 113 rows of name and
// procedure, searched in order by exact, case-sensitive name.
#include "driver/drv_exports.h"

#include "platform/win32_runtime.h"

#include "context/context.h"
#include "driver/error_log.h"
#include "driver/extension_entry_points.h"
#include "hw/board_record.h"
#include "hw/hardware_ids.h"
#include "pipeline/host_arrays.h"
#include "platform/current_context.h"
#include "state/driver_state.h"
#include "state/facet_normal.h"
#include "texture/multitexture.h"

namespace {

// A procedure of any signature, handed out as the one pointer type the client library expects.
// The address is taken at run time so that the table itself stays a constant.
template <auto F>
ExtensionProc procOf()
{
    return reinterpret_cast<ExtensionProc>(F);
}

struct ExtensionRow {
    const char* name;
    ExtensionProc (*proc)();
};

constexpr ExtensionRow extensionTable[] = {
    {"glArrayElementEXT", &procOf<glArrayElementEXT>},
    {"glDrawArraysEXT", &procOf<glDrawArraysEXT>},
    {"glVertexPointerEXT", &procOf<glVertexPointerEXT>},
    {"glNormalPointerEXT", &procOf<glNormalPointerEXT>},
    {"glColorPointerEXT", &procOf<glColorPointerEXT>},
    {"glIndexPointerEXT", &procOf<glIndexPointerEXT>},
    {"glTexCoordPointerEXT", &procOf<glTexCoordPointerEXT>},
    {"glEdgeFlagPointerEXT", &procOf<glEdgeFlagPointerEXT>},
    {"glGetPointervEXT", &procOf<glGetPointervEXT>},
    {"glArrayElementArrayEXT", &procOf<glArrayElementArrayEXT>},
    {"UseSampleVAQRX", &procOf<UseSampleVAQRX>},
    {"glColorTableEXT", &procOf<glColorTableEXT>},
    {"glColorSubTableEXT", &procOf<glColorSubTableEXT>},
    {"glGetColorTableEXT", &procOf<glGetColorTableEXT>},
    {"glGetColorTableParameterivEXT", &procOf<glGetColorTableParameterivEXT>},
    {"glGetColorTableParameterfvEXT", &procOf<glGetColorTableParameterfvEXT>},
    {"glBindTextureEXT", &procOf<glBindTextureEXT>},
    {"glDeleteTexturesEXT", &procOf<glDeleteTexturesEXT>},
    {"glGenTexturesEXT", &procOf<glGenTexturesEXT>},
    {"glPrioritizeTexturesEXT", &procOf<glPrioritizeTexturesEXT>},
    {"glAreTexturesResidentEXT", &procOf<glAreTexturesResidentEXT>},
    {"glIsTextureEXT", &procOf<glIsTextureEXT>},
    {"glDriverSetStateQuorix", &procOf<glDriverSetStateQuorix>},
    {"glDriverGetStateQuorix", &procOf<glDriverGetStateQuorix>},
    {"glPolygonOffsetEXT", &procOf<glPolygonOffsetEXT>},
    {"glAddSwapHintRectWIN", &procOf<glAddSwapHintRectWIN>},
    {"glNewBufferRegion", &procOf<glNewBufferRegion>},
    {"glDeleteBufferRegion", &procOf<glDeleteBufferRegion>},
    {"glReadBufferRegion", &procOf<glReadBufferRegion>},
    {"glDrawBufferRegion", &procOf<glDrawBufferRegion>},
    {"glBufferRegionEnabled", &procOf<glBufferRegionEnabled>},
    {"glFacetNormal3b", &procOf<glFacetNormal3b>},
    {"glFacetNormal3s", &procOf<glFacetNormal3s>},
    {"glFacetNormal3i", &procOf<glFacetNormal3i>},
    {"glFacetNormal3f", &procOf<glFacetNormal3f>},
    {"glFacetNormal3d", &procOf<glFacetNormal3d>},
    {"glFacetNormal3bv", &procOf<glFacetNormal3bv>},
    {"glFacetNormal3sv", &procOf<glFacetNormal3sv>},
    {"glFacetNormal3iv", &procOf<glFacetNormal3iv>},
    {"glFacetNormal3fv", &procOf<glFacetNormal3fv>},
    {"glFacetNormal3dv", &procOf<glFacetNormal3dv>},
    {"glFacetNormalPointer", &procOf<glFacetNormalPointer>},
    {"glSelectTextureSGIS", &procOf<glSelectTextureSGIS>},
    {"glSelectTextureCoordSetSGIS", &procOf<glSelectTextureCoordSetSGIS>},
    {"glMultiTexCoord1sSGIS", &procOf<glMultiTexCoord1sSGIS>},
    {"glMultiTexCoord1svSGIS", &procOf<glMultiTexCoord1svSGIS>},
    {"glMultiTexCoord2sSGIS", &procOf<glMultiTexCoord2sSGIS>},
    {"glMultiTexCoord2svSGIS", &procOf<glMultiTexCoord2svSGIS>},
    {"glMultiTexCoord3sSGIS", &procOf<glMultiTexCoord3sSGIS>},
    {"glMultiTexCoord3svSGIS", &procOf<glMultiTexCoord3svSGIS>},
    {"glMultiTexCoord4sSGIS", &procOf<glMultiTexCoord4sSGIS>},
    {"glMultiTexCoord4svSGIS", &procOf<glMultiTexCoord4svSGIS>},
    {"glMultiTexCoord1iSGIS", &procOf<glMultiTexCoord1iSGIS>},
    {"glMultiTexCoord1ivSGIS", &procOf<glMultiTexCoord1ivSGIS>},
    {"glMultiTexCoord2iSGIS", &procOf<glMultiTexCoord2iSGIS>},
    {"glMultiTexCoord2ivSGIS", &procOf<glMultiTexCoord2ivSGIS>},
    {"glMultiTexCoord3iSGIS", &procOf<glMultiTexCoord3iSGIS>},
    {"glMultiTexCoord3ivSGIS", &procOf<glMultiTexCoord3ivSGIS>},
    {"glMultiTexCoord4iSGIS", &procOf<glMultiTexCoord4iSGIS>},
    {"glMultiTexCoord4ivSGIS", &procOf<glMultiTexCoord4ivSGIS>},
    {"glMultiTexCoord1fSGIS", &procOf<glMultiTexCoord1fSGIS>},
    {"glMultiTexCoord1fvSGIS", &procOf<glMultiTexCoord1fvSGIS>},
    {"glMultiTexCoord2fSGIS", &procOf<glMultiTexCoord2fSGIS>},
    {"glMultiTexCoord2fvSGIS", &procOf<glMultiTexCoord2fvSGIS>},
    {"glMultiTexCoord3fSGIS", &procOf<glMultiTexCoord3fSGIS>},
    {"glMultiTexCoord3fvSGIS", &procOf<glMultiTexCoord3fvSGIS>},
    {"glMultiTexCoord4fSGIS", &procOf<glMultiTexCoord4fSGIS>},
    {"glMultiTexCoord4fvSGIS", &procOf<glMultiTexCoord4fvSGIS>},
    {"glMultiTexCoord1dSGIS", &procOf<glMultiTexCoord1dSGIS>},
    {"glMultiTexCoord1dvSGIS", &procOf<glMultiTexCoord1dvSGIS>},
    {"glMultiTexCoord2dSGIS", &procOf<glMultiTexCoord2dSGIS>},
    {"glMultiTexCoord2dvSGIS", &procOf<glMultiTexCoord2dvSGIS>},
    {"glMultiTexCoord3dSGIS", &procOf<glMultiTexCoord3dSGIS>},
    {"glMultiTexCoord3dvSGIS", &procOf<glMultiTexCoord3dvSGIS>},
    {"glMultiTexCoord4dSGIS", &procOf<glMultiTexCoord4dSGIS>},
    {"glMultiTexCoord4dvSGIS", &procOf<glMultiTexCoord4dvSGIS>},
    {"glActiveTextureARB", &procOf<glActiveTextureARB>},
    {"glClientActiveTextureARB", &procOf<glClientActiveTextureARB>},
    {"glMultiTexCoord1sARB", &procOf<glMultiTexCoord1sARB>},
    {"glMultiTexCoord1svARB", &procOf<glMultiTexCoord1svARB>},
    {"glMultiTexCoord2sARB", &procOf<glMultiTexCoord2sARB>},
    {"glMultiTexCoord2svARB", &procOf<glMultiTexCoord2svARB>},
    {"glMultiTexCoord3sARB", &procOf<glMultiTexCoord3sARB>},
    {"glMultiTexCoord3svARB", &procOf<glMultiTexCoord3svARB>},
    {"glMultiTexCoord4sARB", &procOf<glMultiTexCoord4sARB>},
    {"glMultiTexCoord4svARB", &procOf<glMultiTexCoord4svARB>},
    {"glMultiTexCoord1iARB", &procOf<glMultiTexCoord1iARB>},
    {"glMultiTexCoord1ivARB", &procOf<glMultiTexCoord1ivARB>},
    {"glMultiTexCoord2iARB", &procOf<glMultiTexCoord2iARB>},
    {"glMultiTexCoord2ivARB", &procOf<glMultiTexCoord2ivARB>},
    {"glMultiTexCoord3iARB", &procOf<glMultiTexCoord3iARB>},
    {"glMultiTexCoord3ivARB", &procOf<glMultiTexCoord3ivARB>},
    {"glMultiTexCoord4iARB", &procOf<glMultiTexCoord4iARB>},
    {"glMultiTexCoord4ivARB", &procOf<glMultiTexCoord4ivARB>},
    {"glMultiTexCoord1fARB", &procOf<glMultiTexCoord1fARB>},
    {"glMultiTexCoord1fvARB", &procOf<glMultiTexCoord1fvARB>},
    {"glMultiTexCoord2fARB", &procOf<glMultiTexCoord2fARB>},
    {"glMultiTexCoord2fvARB", &procOf<glMultiTexCoord2fvARB>},
    {"glMultiTexCoord3fARB", &procOf<glMultiTexCoord3fARB>},
    {"glMultiTexCoord3fvARB", &procOf<glMultiTexCoord3fvARB>},
    {"glMultiTexCoord4fARB", &procOf<glMultiTexCoord4fARB>},
    {"glMultiTexCoord4fvARB", &procOf<glMultiTexCoord4fvARB>},
    {"glMultiTexCoord1dARB", &procOf<glMultiTexCoord1dARB>},
    {"glMultiTexCoord1dvARB", &procOf<glMultiTexCoord1dvARB>},
    {"glMultiTexCoord2dARB", &procOf<glMultiTexCoord2dARB>},
    {"glMultiTexCoord2dvARB", &procOf<glMultiTexCoord2dvARB>},
    {"glMultiTexCoord3dARB", &procOf<glMultiTexCoord3dARB>},
    {"glMultiTexCoord3dvARB", &procOf<glMultiTexCoord3dvARB>},
    {"glMultiTexCoord4dARB", &procOf<glMultiTexCoord4dARB>},
    {"glMultiTexCoord4dvARB", &procOf<glMultiTexCoord4dvARB>},
    {"glMTexCoord2fSGIS", &procOf<glMultiTexCoord2fSGIS>},
    {"glWindowBackBufferHint", &procOf<glWindowBackBufferHint>},
    {"glValidBackBufferHint", &procOf<glValidBackBufferHint>},
};
static_assert(sizeof(extensionTable) / sizeof(extensionTable[0]) == 113);

// One board serves no colour tables of its own, though it still answers the queries.
bool refusesColorTables(const BoardRecord& board, const char* name)
{
    if (board.pciVendorId != HardwareId::makerVendor ||
        board.pciDeviceId != HardwareId::makerValueChip2Device)
        return false;
    return strcmp(name, "glColorTableEXT") == 0 || strcmp(name, "glColorSubTableEXT") == 0;
}

}  // namespace

ExtensionProc STDCALL DrvGetProcAddress(const char* name)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx) {
        __wglSystemError("wglGetProcAddress", 2);
        return nullptr;
    }
    if (!name || refusesColorTables(*ctx->life.boardRecord, name))
        return nullptr;
    for (const ExtensionRow& row : extensionTable)
        if (strcmp(row.name, name) == 0)
            return row.proc();
    return nullptr;
}
