// The rules by which registry values, environment switches and board flags become the option
// words: one table of values, walked by one function, around the few settings that follow from
// the board and the chip type. Nothing here touches the system; the reader hands in a source that
// answers "is this value present, and what is it" and "how is this switch set".
#pragma once

#include <cstdint>
#include <initializer_list>

#include "context/config.h"
#include "driver/options.h"

namespace option_rules {

// How a value becomes its option word.
enum class Rule : uint8_t {
    ZeroWhenAbsent,  // the value, or 0
    KeptWhenAbsent,  // the value, or the word as it was
    AtMostFour,      // the value capped at 4 (unsigned), or 0
    Perspective,     // 2 gives GL_FASTEST, 3 gives 0, anything else GL_NICEST
    PageFlip,        // zero when absent; non-zero also switches LOD management off
    TextureBias,     // starts from the chip's default, replaced by the value when present
    ForceOne,        // no value: the word becomes 1
};

// What a row does on a chip or platform that it does not serve.
enum class Otherwise : uint8_t { Unchanged, Zero };

constexpr uint32_t chips(std::initializer_list<int> types)
{
    uint32_t mask = 0;
    for (int t : types)
        mask |= 1u << t;
    return mask;
}

inline constexpr uint32_t anyChip = 0xFFFFFFFFu;
inline constexpr uint32_t newerCore = chips({ChipV3KX, ChipVestrane4, ChipK5});

inline constexpr uint32_t hintFastest = 0x1101;
inline constexpr uint32_t hintNicest = 0x1102;

struct Option {
    const char* env;    // a switch read first: set gives 1 and the value is not consulted
    const char* value;  // the registry value
    uint32_t DriverOptions::*field;
    Rule rule = Rule::ZeroWhenAbsent;
    uint32_t initial = 0;  // the word at load
    uint32_t chipMask = anyChip;
    bool ntOnly = false;
    Otherwise otherwise = Otherwise::Unchanged;
};

using O = DriverOptions;
using enum Rule;

// The order is the reading order.
inline constexpr Option options[] = {
    {nullptr, "OpenGL.DisableDisplayListTextureSwitch", &O::disableListTextureSwitch},
    {nullptr, "V2EnableBypassPatch", &O::v2EnableBypassPatch, KeptWhenAbsent, 1, anyChip, true,
     Otherwise::Zero},
    {nullptr, "V2EnableBypassDma", &O::v2EnableBypassDma, KeptWhenAbsent, 1, anyChip, true,
     Otherwise::Zero},
    {nullptr, "OpenGL.ForceTrueColorTexturesTo16bit", &O::forceTrueColorTexturesTo16bit,
     KeptWhenAbsent},
    {nullptr, "OpenGL.PreserveTrueColorTextures", &O::preserveTrueColorTextures, KeptWhenAbsent},
    {nullptr, "OpenGL.V3KXEnableTexturePatch", &O::v3kxEnableTexturePatch, KeptWhenAbsent, 0,
     newerCore},
    {nullptr, "OpenGL.V3KXTextureCachePolicy", &O::v3kxTextureCachePolicy, KeptWhenAbsent, 25,
     newerCore},
    {nullptr, "OpenGL.TextureCompression", &O::textureCompression, AtMostFour},

    {"ZIRCA_USE_STANDARD_GPIPE", nullptr, &O::useStandardGeometryPipe, KeptWhenAbsent},
    {"ZIRCA_HI_QUALITY_TEXTURE", "OpenGL.UseHiQualityTexture", &O::hiQualityTexture},
    {"ZIRCA_DONT_USE_FCP", "OpenGL.UseFastClear", &O::fastClearOption},
    {nullptr, "OpenGL.DrawLineEndPoints", &O::drawLineEndPoints},
    {nullptr, "OpenGL.EnableDirectAccess", &O::enableDirectAccess},
    {nullptr, "OpenGL.K3DisableMipMaps", &O::disableMipMaps, ZeroWhenAbsent, 0,
     chips({ChipK3, ChipV3KX, ChipVestrane4, ChipK5})},
    {nullptr, "OpenGL.DisableMipMaps", &O::disableMipMaps, ZeroWhenAbsent, 0, chips({ChipK2})},
    {nullptr, nullptr, &O::disableMipMaps, ForceOne, 0, chips({ChipVestrane, ChipVestrane2})},
    {nullptr, "OpenGL.ForceNNTexFilter", &O::forceNearestFilter},
    {nullptr, "OpenGL.InvertHVCFormat", &O::invertHVCFormat},
    {nullptr, "OpenGL.VindoNoDraw", &O::vindoNoDraw},
    {nullptr, "OpenGL.PerspectiveCorrection", &O::perspectiveHintOverride, Perspective},

    {nullptr, "OpenGL.SupportSoftimage", &O::supportSoftimage},
    {nullptr, "OpenGL.SupportSoftimage351", &O::supportSoftimage351},
    {nullptr, "OpenGL.SupportProDesigner", &O::supportProDesigner},
    {nullptr, "OpenGL.SupportProEngineer", &O::supportProEngineer},
    {nullptr, "OpenGL.SupportUnigraphics", &O::supportUnigraphics},
    {nullptr, "OpenGL.SupportCatia", &O::supportCatia},
    {nullptr, "OpenGL.SupportESPRi", &O::supportESPRi},

    {nullptr, "OpenGL.ForceNestedDMA", &O::forceNestedDma},
    {nullptr, "OpenGL.DisableTrianglePacket", &O::disableTrianglePacket},
    {nullptr, "OpenGL.SaveFrame", &O::saveFrame},
    {nullptr, "OpenGL.ForceSuspendReads", &O::forceSuspendReads},
    {nullptr, "OpenGL.DisableLODManagement", &O::disableLODManagement},
    {nullptr, "DoubleBuffer.DisablePageFlip", &O::disablePageFlip, PageFlip},
    {nullptr, "OpenGL.ShowBBoxes", &O::showBBoxes},
    {nullptr, "OpenGL.DisableAltCoreClock", &O::disableAltCoreClock},
    {nullptr, "OpenGL.DisableOrbexPrefetch", &O::disableOrbexPrefetch},

    {nullptr, "OpenGL.EnableTextureBias", &O::enableTextureBias, TextureBias},

    {nullptr, "OpenGL.BVCompile", &O::bvCompile, KeptWhenAbsent, 1},
    {nullptr, "OpenGL.BVPad", &O::bvPad, KeptWhenAbsent, 16},
    {nullptr, "OpenGL.BVGranularity0", &O::bvGranularity0, KeptWhenAbsent, 16},
    {nullptr, "OpenGL.BVGranularity1", &O::bvGranularity1, KeptWhenAbsent, 4},
    {nullptr, "OpenGL.BVCull", &O::bvCull, KeptWhenAbsent, 1},
    {nullptr, "OpenGL.BVFC", &O::bvFC, KeptWhenAbsent, 1},
    {nullptr, "OpenGL.BVOC", &O::bvOC, KeptWhenAbsent, 0},

    {nullptr, "OpenGL.DisableHW", &O::disableHW, KeptWhenAbsent},
    {nullptr, "OpenGL.Disable3DNow", &O::disable3DNow, KeptWhenAbsent},
    {nullptr, "OpenGL.DisableSSE", &O::disableSSE, KeptWhenAbsent},
    {nullptr, "OpenGL.DisableModelSpaceLighting", &O::disableModelSpaceLighting, KeptWhenAbsent},
};

// The words at load come from the same table, so a default cannot disagree with its row.
consteval DriverOptions optionsAtLoad()
{
    DriverOptions o{};
    for (const Option& row : options)
        o.*row.field = row.initial;
    return o;
}

// Applies one row to the working copy.
template <class Source>
void readOption(const Option& row, DriverOptions& o, int32_t chipType, bool win9x, Source& source)
{
    uint32_t& word = o.*row.field;
    bool chipServed = chipType >= 0 && chipType < 32 && (row.chipMask >> chipType & 1) != 0;
    bool served = chipServed && !(row.ntOnly && win9x);
    if (!served) {
        if (row.otherwise == Otherwise::Zero)
            word = 0;
        return;
    }
    if (row.env && source.env(row.env) == EnvSwitch::Set) {
        word = 1;
        return;
    }
    uint32_t value = 0;
    bool present = row.value && source.value(row.value, &value);
    switch (row.rule) {
    case ZeroWhenAbsent:
        word = present ? value : 0;
        break;
    case KeptWhenAbsent:
        if (present)
            word = value;
        break;
    case AtMostFour:
        word = present ? (value > 4 ? 4 : value) : 0;
        break;
    case Perspective:
        word = !present ? hintNicest : value == 2 ? hintFastest : value == 3 ? 0 : hintNicest;
        break;
    case PageFlip:
        word = present ? value : 0;
        if (word != 0)
            o.disableLODManagement = 1;
        break;
    case TextureBias:
        word = (chipType == ChipV3KX && o.orbexPresent != 1) ? 1 : 0;
        if (present)
            word = value;
        break;
    case ForceOne:
        word = 1;
        break;
    }
}

// The set-up engine, the coprocessor and the simulator switch.
template <class Source>
void readEngineOptions(DriverOptions& o, uint32_t flags, int32_t chipType, Source& source)
{
    uint32_t value = 0;
    o.v3DisableHostIn = source.value("OpenGL.V3DisableHostIn", &value) ? value : 0;

    switch (source.env("USE_TARVOS_SIM")) {
    case EnvSwitch::Set:
        o.setupEngineSimulation = 1;
        break;
    case EnvSwitch::Other:
        o.setupEngineSimulation = 0;
        break;
    case EnvSwitch::Absent:
        break;
    }

    o.setupEngineInUse = (o.setupEngineSimulation == 1 || (flags & 0x08) != 0 ||
                          chipType == ChipVestrane2 || isV3KXCore(chipType))
                             ? 1
                             : 0;
    if (flags & 0x20) {
        o.orbexPresent = 1;
        o.setupEngineInUse = 1;
        if (source.value("OpenGL.OrbexPresent", &value))
            o.orbexPresent = value;
        if (o.orbexPresent == 0)
            o.v3DisableHostIn = 1;
    }
    if (source.value("OpenGL.DisableVindo", &value) && value != 0)
        o.setupEngineInUse = 0;

    if (o.setupEngineInUse)
        o.tarvosNormalise = source.env("TARVOS_NORMALISE") == EnvSwitch::Other ? 0 : 1;
}

// Everything a reading derives for the process: the words of the set-up engine and the
// coprocessor, the board options that are only ever set, then the table in its order.
template <class Source>
void deriveOptions(DriverOptions& o, uint32_t boardFlags, int32_t chipType, bool win9x,
                   Source& source)
{
    o.hiQualityTexture = 0;
    o.fastClearOption = 0;
    o.drawLineEndPoints = 0;
    readEngineOptions(o, boardFlags, chipType, source);
    if (boardFlags & 0x1000)
        o.boardOptionBits |= 1;
    if (boardFlags & 0x400)
        o.boardOptionBits |= 2;
    if (boardFlags & 0x80)
        o.boardOption80 = 1;
    if (boardFlags & 0x100)
        o.boardOption100 = 1;
    for (const Option& row : options)
        readOption(row, o, chipType, win9x, source);
}

// The framebuffer width of the newer core, rounded to the board's alignment while board option
// 0x80 is on.
constexpr uint32_t alignedFrameBufferWidth(uint32_t width, uint32_t localBufferBits,
                                           uint32_t boardOption80)
{
    if (boardOption80 != 1)
        return width;
    uint32_t unit = localBufferBits == 16 ? 128 : 64;
    return (width + unit - 1) / unit * unit;
}

}  // namespace option_rules
