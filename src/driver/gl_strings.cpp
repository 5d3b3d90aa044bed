// The four strings that glGetString returns, built once at a context's first make-current from
// the chip type, the board, the platform and the options in force at that moment.
#include "driver/gl_strings.h"

#include "platform/win32_runtime.h"

#include "context/context.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "hw/board_record.h"
#include "hw/hardware_ids.h"

namespace {

// Renderer names of the chip types whose name does not depend on the board: the bare chip, then
// with the set-up engine, then with the coprocessor.
struct RendererRow {
    int32_t chipType;
    const char* bare;
    const char* withSetupEngine;
    const char* withCoprocessor;
};

constexpr RendererRow renderers[] = {
    {ChipK1, "ZIRCA K1", "ZIRCA K1 + ZIRCA Vindo", "ZIRCA K1 + ZIRCA Orbex"},
    {ChipK2, "ZIRCA K2", "ZIRCA K2 + ZIRCA Vindo", "ZIRCA K2 + ZIRCA Orbex"},
    {ChipVestrane, "VESTRANE", "VESTRANE + ZIRCA Vindo", "VESTRANE + ZIRCA Orbex"},
    {ChipK3, "ZIRCA K3", "ZIRCA K3 + ZIRCA Vindo", "ZIRCA K3 + ZIRCA Orbex"},
    {ChipVestrane2, "VESTRANE2", "VESTRANE2", "VESTRANE2"},
    {ChipVestrane4, "VESTRANE4", "VESTRANE4", "VESTRANE4 + ZIRCA Orbex"},
    {ChipK5, "ZIRCA K5", "ZIRCA K5", "ZIRCA K5 + ZIRCA Orbex"},
};

bool isProfessionalK4(const BoardRecord& board)
{
    if (board.subsystemVendorId != HardwareId::makerVendor)
        return false;
    for (uint32_t id : HardwareId::professionalK4Subsystems)
        if (board.subsystemDeviceId == id)
            return true;
    return false;
}

const char* rendererName(int32_t chipType, const BoardRecord& board)
{
    uint32_t s = driverOptions.setupEngineInUse;
    uint32_t o = driverOptions.orbexPresent;
    if (chipType == ChipV3KX) {
        if (isProfessionalK4(board))
            return o == 1 ? "ZIRCA K4 + ZIRCA Orbex" : "ZIRCA K4";
        return "VESTRANE3";
    }
    for (const RendererRow& row : renderers) {
        if (row.chipType != chipType)
            continue;
        // The newer chips name the coprocessor whenever it is there; the older ones test the
        // set-up engine first.
        if (chipType == ChipVestrane4 || chipType == ChipK5)
            return o == 1 ? row.withCoprocessor : row.bare;
        if (s == 0)
            return row.bare;
        return o == 0 ? row.withSetupEngine : row.withCoprocessor;
    }
    return "Undefined device";
}

void append(char* to, const char* text) { strncat(to, text, glStringBytes - 1 - strlen(to)); }

void buildExtensions(char* out, int32_t chipType, const BoardRecord& board)
{
    out[0] = 0;
    if (chipType == ChipK1) {
        append(out, "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_texture_object GL_QuoRix_Driver_State "
                    "GL_EXT_polygon_offset GL_WIN_swap_hint");
    } else if (board.pciVendorId == HardwareId::makerVendor &&
               board.pciDeviceId == HardwareId::makerValueChip2Device) {
        // The two blanks after GL_EXT_bgra are part of this board's string.
        append(out, "GL_EXT_vertex_array GL_EXT_bgra  GL_EXT_texture_object "
                    "GL_QuoRix_Driver_State GL_EXT_polygon_offset GL_WIN_swap_hint");
    } else {
        append(out, "GL_EXT_vertex_array GL_EXT_bgra GL_EXT_paletted_texture "
                    "GL_EXT_texture_object GL_EXT_polygon_offset GL_WIN_swap_hint");
        append(out, " GL_EXT_shared_texture_palette");
    }
    bool twoUnitChip = chipType == ChipV3KX || chipType == ChipVestrane4;
    if (twoUnitChip && driverOptions.orbexPresent != 1) {
        append(out, " GL_ARB_multitexture");
        append(out, " GL_SGIS_multitexture");
    }
    if (twoUnitChip) {
        append(out, " GL_EXT_texture_edge_clamp");
        append(out, " GL_EXT_texture_env_add");
    }
    if (!isWin9x) {
        append(out, " GL_KTX_buffer_region");
        append(out, " GL_Autodesk_valid_back_buffer_hint");
    }
    if (driverOptions.setupEngineInUse != 0 && driverOptions.orbexPresent != 1)
        append(out, " GL_Autodesk_facet_normal");
}

void copyString(char* to, const char* text)
{
    to[0] = 0;
    append(to, text);
}

}  // namespace

void __glBuildContextStrings(GLContextRecord* ctx)
{
    ContextConfig& cfg = ctx->config;
    const BoardRecord& board = *ctx->life.boardRecord;
    copyString(cfg.vendorString, "Quorix");
    copyString(cfg.rendererString, rendererName(ctx->life.chipType, board));
    copyString(cfg.versionString, "1.1.26");
    if (!isWin9x && !ntBuildAbove1057)
        cfg.versionString[2] = '0';
    buildExtensions(cfg.extensionsString, ctx->life.chipType, board);
}
