// The process as the driver sees it from inside: the Windows version, the processors, the clock,
// the environment, the executable's path and command line, and the libraries it can load.
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "os/services.h"
#include "platform/win32_kernel.h"

namespace {

// Module handles of what is not mapped here: the application, the client library, the sibling
// library. They are only ever compared, never read.
HMODULE const applicationModule = reinterpret_cast<HMODULE>(uintptr_t{0x00400000});
// These values must differ from one another and from the application's, because the calls below
// tell modules apart by the handle value alone.
HMODULE const clientModule = reinterpret_cast<HMODULE>(uintptr_t{0x00600000});
HMODULE const siblingModule = reinterpret_cast<HMODULE>(uintptr_t{0x00700000});

// GetTickCount counts from here: 250 ms after a reset it returns about 1000250.
constexpr DWORD tickBase = 1000000;

// The reference counts hold the LoadLibraryA calls not yet matched by FreeLibrary. The sibling
// library counts as loaded only while its count is above 0; the client module is found by name
// even at 0.
struct ProcessState {
    std::mutex lock;
    std::string commandLine;  // GetCommandLineA hands out its address
    std::chrono::steady_clock::time_point start;
    unsigned clientReferences = 0;
    unsigned siblingReferences = 0;
};

ProcessState& process()
{
    static ProcessState p;
    return p;
}

// "c:\dir\OpenGL32" -> "opengl32.dll": the file name without its path, with ".dll" when it has no
// extension, folded.
std::string moduleFileName(const char* name)
{
    std::string folded = simFoldCase(name);
    // The path has to go before the extension is looked for, or the dot in "c:\dir.old\opengl32"
    // would pass for one and no ".dll" would be added. Cutting at a colon also handles
    // "c:opengl32".
    std::size_t cut = folded.find_last_of("\\:");
    if (cut != std::string::npos)
        folded.erase(0, cut + 1);
    if (folded.find('.') == std::string::npos)
        folded += ".dll";
    return folded;
}

bool isClient(const std::string& file) { return file == "opengl32.dll"; }

bool isSibling(const std::string& file) { return file == "v3k4oglx.dll"; }

// Asked only when the library is loaded. If the answer changes later, references already taken
// stay valid.
bool siblingAvailable()
{
    return simMachine().siblingLibraryPresent && simKernelPorts().siblingExport;
}

void fillVersion(OsVersionInfo* info, SimPlatform platform)
{
    struct Version {
        DWORD major, minor, build, platformId;
        const char* servicePack;
    };
    // Indexed by SimPlatform, so the rows must keep the order of its enumerators. In 0x040A07CE
    // the high word 0x040A gives 4.10 and the low word 0x07CE is build 1998.
    static constexpr Version versions[] = {
        {3, 51, 1057, VER_PLATFORM_WIN32_NT, "Service Pack 5"},
        {4, 0, 1381, VER_PLATFORM_WIN32_NT, "Service Pack 6"},
        // On Windows 95/98 the high word of the build number repeats the version.
        {4, 0, 0x040003B6, VER_PLATFORM_WIN32_WINDOWS, ""},
        {4, 10, 0x040A07CE, VER_PLATFORM_WIN32_WINDOWS, ""},
    };
    const Version& v = versions[static_cast<int>(platform)];
    info->majorVersion = v.major;
    info->minorVersion = v.minor;
    info->buildNumber = v.build;
    info->platformId = v.platformId;
    // strncpy adds no terminator when the text fills its limit; the last byte, cleared here and
    // never copied over, ends the string.
    std::memset(info->servicePack, 0, sizeof info->servicePack);
    std::strncpy(info->servicePack, v.servicePack, sizeof info->servicePack - 1);
}

// Copies the text as GetModuleFileNameA does: cut to the buffer, always terminated; the result
// is the number of characters copied.
DWORD copyText(const std::string& text, char* buffer, DWORD size)
{
    // Nothing can be written, not even a terminator, and size - 1 below would wrap round.
    if (size == 0)
        return 0;
    // "TEST.EXE" has 8 characters: with size 9 it is copied whole and the result is 8, with size 8
    // it becomes "TEST.EX" and the result is 7.
    DWORD count =
        static_cast<DWORD>(text.size()) < size - 1 ? static_cast<DWORD>(text.size()) : size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = 0;
    return count;
}

}  // namespace

// Reads the command line from simMachine(), so the new configuration must be in force before this
// is called. The library references are left as they are. A pointer obtained earlier from
// GetCommandLineA may no longer be valid afterwards.
void simResetProcess()
{
    ProcessState& p = process();
    std::lock_guard guard(p.lock);
    p.commandLine = simMachine().commandLine;
    p.start = std::chrono::steady_clock::now();
}

unsigned simLiveLibraries()
{
    ProcessState& p = process();
    std::lock_guard guard(p.lock);
    return p.clientReferences + p.siblingReferences;
}

extern "C" {

BOOL STDCALL GetVersionExA(OsVersionInfo* info)
{
    // The caller must fill in the size before the call. A wrong size is turned away before
    // simCallFails, so it does not count as a call of this service.
    if (!info || info->size != sizeof(OsVersionInfo)) {
        simSetError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (simCallFails(SimService::GetVersionEx)) {
        simSetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    fillVersion(info, simMachine().platform);
    return TRUE;
}

void STDCALL GetSystemInfo(SystemInfo* info)
{
    unsigned processors = simMachine().processorCount;
    *info = SystemInfo{};
    info->processorArchitecture = 0;  // x86
    info->pageSize = 4096;
    info->minimumApplicationAddress = reinterpret_cast<void*>(uintptr_t{0x00010000});
    info->maximumApplicationAddress = reinterpret_cast<void*>(uintptr_t{0x7FFEFFFF});
    // One bit per processor: 4 give (1 << 4) - 1 = 15. From 32 on all bits are set, since shifting
    // a 32-bit value by its full width is undefined.
    info->activeProcessorMask = processors >= 32 ? ~ULONG_PTR{0} : (ULONG_PTR{1} << processors) - 1;
    info->numberOfProcessors = processors;
    info->processorType = 586;
    info->allocationGranularity = 65536;
    info->processorLevel = 6;
    info->processorRevision = 0x0801;
}

DWORD STDCALL GetTickCount()
{
    auto elapsed = std::chrono::steady_clock::now() - process().start;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // The cast and the sum wrap at 32 bits, so callers should compare ticks by unsigned
    // subtraction.
    return tickBase + static_cast<DWORD>(ms);
}

void STDCALL Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD STDCALL GetEnvironmentVariableA(const char* name, char* buffer, DWORD size)
{
    for (const auto& [key, value] : simMachine().environment) {
        // The first entry that matches wins if the configuration names a variable twice.
        if (!simSameName(key.c_str(), name))
            continue;
        DWORD length = static_cast<DWORD>(value.size());
        // Too small a buffer is left alone; the result is then the size needed, terminator
        // included.
        if (!buffer || size <= length)
            return length + 1;
        // The terminator is copied but not counted: "abc" with size 4 returns 3, and with size 3
        // it returns 4 and copies nothing. An empty value returns 0 as a missing variable does,
        // but sets no error.
        std::memcpy(buffer, value.c_str(), length + 1);
        return length;
    }
    simSetError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
}

// Points into the process state itself, so what a caller writes there is seen by later calls until
// the next reset.
char* STDCALL GetCommandLineA() { return process().commandLine.data(); }

HANDLE STDCALL GetCurrentProcess()
{
    return INVALID_HANDLE_VALUE;  // the pseudo handle
}

// Takes no reference, so its result must not be passed to FreeLibrary on its own account.
HMODULE STDCALL GetModuleHandleA(const char* name)
{
    if (simCallFails(SimService::GetModuleHandle)) {
        simSetError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (!name)
        return applicationModule;
    std::string file = moduleFileName(name);
    // The client module is there as soon as its exports are registered, with no load needed. The
    // sibling library is found only while a LoadLibraryA reference is held.
    if (isClient(file) && simClientModuleExports())
        return clientModule;
    ProcessState& p = process();
    std::lock_guard guard(p.lock);
    if (isSibling(file) && p.siblingReferences > 0)
        return siblingModule;
    simSetError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD STDCALL GetModuleFileNameA(HMODULE module, char* buffer, DWORD size)
{
    if (simCallFails(SimService::GetModuleFileName)) {
        simSetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Paths are given by handle value alone, whether or not the module is loaded at the time.
    if (module == nullptr || module == applicationModule)
        return copyText(simMachine().modulePath, buffer, size);
    if (module == clientModule)
        return copyText("C:\\WINDOWS\\SYSTEM32\\OPENGL32.DLL", buffer, size);
    if (module == siblingModule)
        return copyText("C:\\WINDOWS\\SYSTEM\\V3K4OGLX.DLL", buffer, size);
    simSetError(ERROR_MOD_NOT_FOUND);
    return 0;
}

HMODULE STDCALL LoadLibraryA(const char* name)
{
    if (!name || simCallFails(SimService::LoadLibrary)) {
        simSetError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::string file = moduleFileName(name);
    ProcessState& p = process();
    std::lock_guard guard(p.lock);
    // Each successful load adds a reference, even when the module is already loaded, and needs its
    // own FreeLibrary; simLiveLibraries reports the sum that is left.
    if (isClient(file) && simClientModuleExports()) {
        ++p.clientReferences;
        return clientModule;
    }
    if (isSibling(file) && siblingAvailable()) {
        ++p.siblingReferences;
        return siblingModule;
    }
    simSetError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

BOOL STDCALL FreeLibrary(HMODULE module)
{
    if (simCallFails(SimService::FreeLibrary)) {
        simSetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ProcessState& p = process();
    std::lock_guard guard(p.lock);
    unsigned* references = module == clientModule    ? &p.clientReferences
                           : module == siblingModule ? &p.siblingReferences
                                                     : nullptr;
    // The application has no count and cannot be freed. The test for 0 also keeps the unsigned
    // count from wrapping round on one free too many.
    if (!references || *references == 0) {
        simNoteBadRelease();
        simSetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    --*references;
    return TRUE;
}

FarProc STDCALL GetProcAddress(HMODULE module, const char* name)
{
    // A name below 0x10000 is an ordinal, which no module here exports by.
    if (reinterpret_cast<uintptr_t>(name) < 0x10000 || simCallFails(SimService::GetProcAddress)) {
        simSetError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* found = nullptr;
    if (module == clientModule && simClientModuleExports()) {
        found = simClientModuleExports()(name);
    } else if (module == siblingModule) {
        // Only the count is read under the lock. The export function is called after it is
        // released, so it may itself call LoadLibraryA or other services that take this lock.
        bool loaded;
        {
            ProcessState& p = process();
            std::lock_guard guard(p.lock);
            loaded = p.siblingReferences > 0;
        }
        if (loaded && simKernelPorts().siblingExport)
            found = simKernelPorts().siblingExport(name);
    } else if (module != applicationModule) {
        // An unknown handle ends here, and so does the client's while no exports are registered.
        // The application's handle passes on with nothing found and gets ERROR_PROC_NOT_FOUND
        // below.
        simSetError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (!found)
        simSetError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FarProc>(found);
}

}  // extern "C"
