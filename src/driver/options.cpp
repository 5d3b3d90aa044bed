// Reading the options: one table of registry values and environment switches, walked by one
// function, around the few settings that follow from the board record and the chip type.
#include "driver/options.h"

#include <array>
#include <bit>
#include <initializer_list>

#include "context/context.h"
#include "driver/startup.h"
#include "hw/board_record.h"
#include "hw/register_shadow.h"
#include "platform/win32.h"

namespace {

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

constexpr uint32_t anyChip = 0xFFFFFFFFu;
constexpr uint32_t newerCore = chips({ChipV3KX, ChipVestrane4, ChipK5});

constexpr uint32_t hintFastest = 0x1101;
constexpr uint32_t hintNicest = 0x1102;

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
constexpr Option options[] = {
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
void readOption(const Option& row, DriverOptions& o, int32_t chipType, bool win9x)
{
    uint32_t& word = o.*row.field;
    bool chipServed = chipType >= 0 && chipType < 32 && (row.chipMask >> chipType & 1) != 0;
    bool served = chipServed && !(row.ntOnly && win9x);
    if (!served) {
        if (row.otherwise == Otherwise::Zero)
            word = 0;
        return;
    }
    if (row.env && __wglReadEnvSwitch(row.env) == EnvSwitch::Set) {
        word = 1;
        return;
    }
    uint32_t value = 0;
    bool present = row.value && __wglQueryDword(row.value, &value);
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
void readEngineOptions(DriverOptions& o, const BoardRecord& board, int32_t chipType)
{
    uint32_t value = 0;
    o.v3DisableHostIn = __wglQueryDword("OpenGL.V3DisableHostIn", &value) ? value : 0;

    switch (__wglReadEnvSwitch("USE_TARVOS_SIM")) {
    case EnvSwitch::Set:
        o.setupEngineSimulation = 1;
        break;
    case EnvSwitch::Other:
        o.setupEngineSimulation = 0;
        break;
    case EnvSwitch::Absent:
        break;
    }

    uint32_t flags = board.boardFlags;
    o.setupEngineInUse = (o.setupEngineSimulation == 1 || (flags & 0x08) != 0 ||
                          chipType == ChipVestrane2 || isV3KXCore(chipType))
                             ? 1
                             : 0;
    if (flags & 0x20) {
        o.orbexPresent = 1;
        o.setupEngineInUse = 1;
        if (__wglQueryDword("OpenGL.OrbexPresent", &value))
            o.orbexPresent = value;
        if (o.orbexPresent == 0)
            o.v3DisableHostIn = 1;
    }
    if (__wglQueryDword("OpenGL.DisableVindo", &value) && value != 0)
        o.setupEngineInUse = 0;

    if (o.setupEngineInUse)
        o.tarvosNormalise = __wglReadEnvSwitch("TARVOS_NORMALISE") == EnvSwitch::Other ? 0 : 1;
}

// What the board flags set in the context and in the process-wide words.
void applyBoardFlags(GLContextRecord* ctx, DriverOptions& o, const BoardRecord& board)
{
    ContextConfig& cfg = ctx->config;
    uint32_t flags = board.boardFlags;
    cfg.boardRegisterBits = board.optionWord;
    if (flags & 0x10)
        __ZIRCAApplyBoardFlag10(ctx);
    if (flags & 0x1000)
        o.boardOptionBits |= 1;
    if (flags & 0x400)
        o.boardOptionBits |= 2;
    if (flags & 0x80)
        o.boardOption80 = 1;
    cfg.hostTextureMemory = (flags & 0x800) ? 1 : 0;
    if (isV3KXCore(ctx->life.chipType)) {
        uint32_t width = board.frameBufferWidth;
        if (o.boardOption80 == 1) {
            uint32_t unit = board.localBufferBits == 16 ? 128 : 64;
            width = (width + unit - 1) / unit * unit;
        }
        cfg.alignedFrameBufferWidth = width;
    }
    if (flags & 0x100)
        o.boardOption100 = 1;
    cfg.depthStencilControl[0] = 0;
    cfg.depthStencilControl[1] = 0;
    ctx->life.drawableCodeMode = (flags & 0x40) ? 1 : 0;
    cfg.boardFlag2000 = (flags & 0x2000) ? 1 : 0;
}

// Other threads draw with these words while a creation reads them, so only final values that
// differ are stored, one word at a time.
void publishOptions(const DriverOptions& next)
{
    constexpr size_t count = sizeof(DriverOptions) / sizeof(uint32_t);
    static_assert(sizeof(DriverOptions) == count * sizeof(uint32_t));
    auto now = std::bit_cast<std::array<uint32_t, count>>(driverOptions);
    auto wanted = std::bit_cast<std::array<uint32_t, count>>(next);
    auto* words = reinterpret_cast<uint32_t*>(&driverOptions);
    for (size_t i = 0; i < count; ++i)
        if (now[i] != wanted[i])
            __atomic_store_n(&words[i], wanted[i], __ATOMIC_RELAXED);
}

// The option key lives in one process-wide handle, replaced at every reading and closed after it.
constinit HKEY optionKey = nullptr;

HKEY openRegistryKey(const char* path, uint32_t access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

void openOptionKey()
{
    char path[100];
    if (isWin9x) {
        char name[32];
        if (!__wglGetRegistryKeyName(name)) {
            name[0] = 0;
            strncat(name, "Quorix", sizeof(name) - 1);
        }
        path[0] = 0;
        strncat(path, "SOFTWARE\\", sizeof(path) - 1);
        strncat(path, name, sizeof(path) - strlen(path) - 1);
        strncat(path, "\\DirectX", sizeof(path) - strlen(path) - 1);
        optionKey = openRegistryKey(path, 0x2001B);
    } else {
        optionKey = openRegistryKey("System\\CurrentControlSet\\Services\\zirca\\Device0", 0x20019);
    }
}

void closeOptionKey()
{
    if (optionKey)
        RegCloseKey(optionKey);
    optionKey = nullptr;
}

}  // namespace

// The native library lets the words be read by name, so that a test can see what a reading
// produced; the product exports nothing but its entry points.
#if QUIRNDAL_IN_DLL
constinit DriverOptions driverOptions = optionsAtLoad();
#else
__attribute__((visibility("default"))) constinit DriverOptions driverOptions = optionsAtLoad();
#endif

bool __wglQueryDword(const char* valueName, uint32_t* value)
{
    *value = 0;
    if (!optionKey)
        return false;
    uint32_t read = 0;
    DWORD size = sizeof(read);
    if (RegQueryValueExA(optionKey, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&read),
                         &size) != ERROR_SUCCESS)
        return false;
    *value = read;
    return true;
}

EnvSwitch __wglReadEnvSwitch(const char* variable)
{
    char text[40];
    DWORD length = GetEnvironmentVariableA(variable, text, sizeof(text));
    if (length == 0)
        return EnvSwitch::Absent;
    if (length >= sizeof(text))  // did not fit: the switch is not set
        return EnvSwitch::Other;
    return (strcmp(text, "TRUE") == 0 || strcmp(text, "true") == 0) ? EnvSwitch::Set
                                                                    : EnvSwitch::Other;
}

bool __wglGetRegistryKeyName(char* name)
{
    char buffer[100] = {};
    uint32_t size = sizeof(buffer);
    memcpy(buffer, &size, sizeof(size));
    HDC screen = GetDC(nullptr);
    int result = ExtEscape(screen, 10006, sizeof(buffer), buffer, sizeof(buffer), buffer);
    ReleaseDC(nullptr, screen);
    if (result < 1)
        return false;
    buffer[sizeof(buffer) - 1] = 0;
    size_t length = 0;
    while (length < 31 && buffer[64 + length] != 0)
        ++length;
    memcpy(name, buffer + 64, length);
    name[length] = 0;
    return true;
}

void __wglOpenOptionKey()
{
    openOptionKey();
    uint32_t value = 0;
    uint32_t flushes = __wglQueryDword("OpenGL.DisableDMAFlushes", &value) ? value : 0;
    closeOptionKey();
    if (driverOptions.disableDmaFlushes != flushes)
        __atomic_store_n(&driverOptions.disableDmaFlushes, flushes, __ATOMIC_RELAXED);
}

void __wglReadOptions(GLContextRecord* ctx)
{
    DriverOptions o = driverOptions;
    const BoardRecord& board = *ctx->life.boardRecord;
    int32_t chipType = ctx->life.chipType;

    openOptionKey();
    o.hiQualityTexture = 0;
    o.fastClearOption = 0;
    o.drawLineEndPoints = 0;

    readEngineOptions(o, board, chipType);
    applyBoardFlags(ctx, o, board);
    for (const Option& row : options)
        readOption(row, o, chipType, isWin9x);
    closeOptionKey();

    publishOptions(o);

    // Once cleared, a processor feature stays off for the process.
    if (o.disable3DNow != 0 && cpuHas3DNow)
        cpuHas3DNow = false;
    if (o.disableSSE != 0 && cpuHasSSE)
        cpuHasSSE = false;
}
