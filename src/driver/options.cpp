// Reading the options: one table of registry values and environment switches, walked by one
// function, around the few settings that follow from the board record and the chip type.
#include "driver/options.h"

#include <array>
#include <bit>

#include "context/context.h"
#include "driver/option_rules.h"
#include "driver/startup.h"
#include "hw/board_record.h"
#include "hw/register_shadow.h"
#include "platform/win32.h"

namespace {

using namespace option_rules;

// What the board flags set in the context.
void applyBoardFlags(GLContextRecord* ctx, const DriverOptions& o, const BoardRecord& board)
{
    ContextConfig& cfg = ctx->config;
    uint32_t flags = board.boardFlags;
    cfg.boardRegisterBits = board.optionWord;
    if (flags & 0x10)
        __ZIRCAApplyBoardFlag10(ctx);
    cfg.hostTextureMemory = (flags & 0x800) ? 1 : 0;
    if (isV3KXCore(ctx->life.chipType))
        cfg.alignedFrameBufferWidth =
            alignedFrameBufferWidth(board.frameBufferWidth, board.localBufferBits, o.boardOption80);
    // The set-up fills these two again for the newer core at the first make-current.
    ctx->shadow.registerShadow->readBufferSelect = 0;
    ctx->shadow.registerShadow->localBufferControl = 0;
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

// Windows 95/98: the board name that the display driver gives for the registry path; TRUE when
// the escape succeeded and the name was copied.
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
        const char* board = __wglGetRegistryKeyName(name) ? name : "Quorix";
        path[0] = 0;
        strncat(path, "SOFTWARE\\", sizeof(path) - strlen(path) - 1);
        strncat(path, board, sizeof(path) - strlen(path) - 1);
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

// TRUE when the value exists in the open option key; the out value is 0 when it does not.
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

// The options as the system holds them: the open option key and the process environment.
struct SystemSource {
    bool value(const char* name, uint32_t* out) { return __wglQueryDword(name, out); }
    EnvSwitch env(const char* name) { return __wglReadEnvSwitch(name); }
};

}  // namespace

// The native library lets the words be read by name, so that a test can see what a reading
// produced; the product exports nothing but its entry points.
#if QUIRNDAL_IN_DLL
constinit DriverOptions driverOptions = optionsAtLoad();
#else
__attribute__((visibility("default"))) constinit DriverOptions driverOptions = optionsAtLoad();
#endif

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
    SystemSource source;
    deriveOptions(o, board.boardFlags, chipType, isWin9x != 0, source);
    closeOptionKey();
    applyBoardFlags(ctx, o, board);

    publishOptions(o);

    // Once cleared, a processor feature stays off for the process.
    if (o.disable3DNow != 0 && cpuHas3DNow)
        cpuHas3DNow = false;
    if (o.disableSSE != 0 && cpuHasSSE)
        cpuHasSSE = false;
}
