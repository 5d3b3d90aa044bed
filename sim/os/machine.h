// The simulated machine's configuration: which Windows it is, what the process looks like from
// inside (module path, command line, environment, registry), its windows and pixel formats, and
// which system calls fail. A test configures it once, before it loads the driver; every
// configuration starts from the defaults below, so nothing of an earlier one carries over. The
// program starts with the default configuration.
//
// The kernel display driver model and the client library plug into the services here: the kernel
// serves the escapes, the DMA device and the sibling library, the client the "opengl32" module.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "os/failures.h"
#include "platform/win32_gdi.h"
#include "platform/win32_registry.h"
#include "platform/win32_types.h"

enum class SimPlatform {
    Nt1057,  // Windows NT 3.51, build 1057
    Nt1381,  // Windows NT 4.0, build 1381
    Win95,   // Windows 95 (the 95/98 platform)
    Win98,   // Windows 98 (the 95/98 platform)
};

bool simIsWin9x(SimPlatform platform);

// A value under a registry key. Keys are paths below HKEY_LOCAL_MACHINE; keys and value names are
// compared without regard to case.
struct RegistryValue {
    std::string key;
    std::string name;
    DWORD type = REG_DWORD;
    std::vector<BYTE> data;
};

// A top-level or child window. Its outer rectangle (the placement's normal position) is left, top
// to left + clientWidth + 2 border, top + caption + clientHeight + 2 border.
struct WindowConfig {
    int left = 0;
    int top = 0;
    int clientWidth = 128;
    int clientHeight = 128;
    int border = 0;
    int caption = 0;
    std::string title = "QUIRNDAL";
    int parent = -1;      // index of the parent window in MachineConfig::windows, -1 for none
    int pixelFormat = 0;  // 1-based pixel format already set on the window, 0 for none
};

// Where the driver's options live on Windows NT.
inline constexpr const char* kNtOptionKey = "System\\CurrentControlSet\\Services\\zirca\\Device0";

struct MachineConfig {
    SimPlatform platform = SimPlatform::Nt1381;
    unsigned processorCount = 1;
    std::string modulePath = "C:\\QUIRNDAL\\TEST.EXE";
    std::string commandLine = "TEST.EXE";
    std::vector<std::pair<std::string, std::string>> environment;

    // Keys that exist even without values; every key that holds a value exists too, and so do
    // all keys above an existing one.
    std::vector<std::string> registryKeys{kNtOptionKey};
    std::vector<RegistryValue> registryValues;

    std::vector<WindowConfig> windows{WindowConfig{}};
    std::vector<PIXELFORMATDESCRIPTOR> pixelFormats;  // empty: the standard list

    // Whether LoadLibraryA("V3K4OGLX.DLL") finds the sibling library (when the kernel model has
    // registered one).
    bool siblingLibraryPresent = true;
    // Whether a GlobalReAlloc that may move always moves the block (so that a stale pointer to
    // the old block is caught), or keeps it where the host allocator can.
    bool reallocMoves = true;

    std::vector<FailureRule> failures;

    void setDword(const std::string& key, const std::string& name, DWORD value);
    void setString(const std::string& key, const std::string& name, const std::string& text);
    void setEnvironment(const std::string& name, const std::string& value);
};

// Applies the configuration: new windows and device contexts, no files, no failure rules, call
// counts and the bad-release count at 0, the clock from the start. What is live stays live and
// counted (heap blocks, handles and the objects behind them, views, registry keys, hooks, thread
// slots, library references), so that leak counts compare across it. Registered kernel and
// client ports stay registered.
void simConfigureMachine(const MachineConfig& config);

// The configuration in force.
const MachineConfig& simMachine();

// Changes after configuration, for tests that alter the machine between driver calls.
void simSetRegistryValue(const RegistryValue& value);
void simRemoveRegistryValue(const std::string& key, const std::string& name);
void simSetEnvironment(const std::string& name, const std::string& value);
void simUnsetEnvironment(const std::string& name);

// What the kernel display driver model serves. Every pointer may be null: the service then
// behaves as if there were no such driver (escapes return 0, the device does not open, the
// sibling library is not found). In the 32-bit tree the sibling library's procedures are called
// by the DLL with the Windows convention, so they must be declared STDCALL.
struct SimKernelPorts {
    // ExtEscape on any device context; the result as ExtEscape returns it.
    int (*extEscape)(HDC dc, int escape, int inSize, const char* in, int outSize,
                     char* out) = nullptr;
    // CreateFileA of a device name such as "\\.\ZircaDMA": true when the device opens.
    bool (*openDevice)(const char* name) = nullptr;
    // DeviceIoControl on the open device; the result as DeviceIoControl returns it.
    using DeviceControl = BOOL (*)(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                                   DWORD* returned);
    DeviceControl deviceIoControl = nullptr;
    // The last handle of the device was closed.
    void (*closeDevice)() = nullptr;
    // An export of "V3K4OGLX.DLL" by name, null when the library has none by that name. The
    // library exists only when this is set.
    void* (*siblingExport)(const char* name) = nullptr;
};

void simRegisterKernel(const SimKernelPorts& ports);

// The "opengl32" module of the client library: GetModuleHandleA("opengl32") finds it once this
// is registered, and GetProcAddress on it asks this function.
void simRegisterClientModule(void* (*exportByName)(const char* name));

// The memory of a section (file mapping) by one of its handles, for the kernel model that is
// handed a section; null when the handle is not a section. `size` receives its size in bytes.
void* simSectionMemory(HANDLE section, SIZE_T* size);
