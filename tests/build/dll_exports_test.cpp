// The built DLL as Windows sees it: a 32-bit library that Windows 95 and NT load, exporting the
// driver's eighteen functions by name and importing only system services both platforms have.
// The trial DLL is linked the same way, so it must pass the same checks.
#include "pe_file.h"

#include <gtest/gtest.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The names are compared character for character, so a decorated spelling such as
// _DrvSetContext@12 would not match. Order is free, because the test sorts both sides before
// comparing. DllInitialize is left out here and added by the test that uses the list.
constexpr std::array eighteenExports = {
    "DrvCopyContext",
    "DrvCreateContext",
    "DrvCreateLayerContext",
    "DrvDeleteContext",
    "DrvDescribeLayerPlane",
    "DrvDescribePixelFormat",
    "DrvGetLayerPaletteEntries",
    "DrvGetProcAddress",
    "DrvRealizeLayerPalette",
    "DrvReleaseContext",
    "DrvSetCallbackProcs",
    "DrvSetContext",
    "DrvSetLayerPaletteEntries",
    "DrvSetPixelFormat",
    "DrvShareLists",
    "DrvSwapBuffers",
    "DrvSwapLayerBuffers",
    "DrvValidateVersion",
};

// One row of the import allow-list. An initializer_list only refers to its elements; here they
// live as long as the namespace-scope table that holds the rows. A Library filled in inside a
// function and returned from it would refer to elements that are gone.
struct Library {
    const char* name;
    std::initializer_list<std::string_view> functions;
};

// Every function the DLL may import: each one is in both Windows 95 and Windows NT 3.51. A new
// import belongs here only once that is known of it.
const Library allowed[] = {
    {"KERNEL32.dll",
     {"CloseHandle",
      "CreateEventA",
      "CreateFileA",
      "CreateFileMappingA",
      "CreateMutexA",
      "CreateSemaphoreA",
      "DeleteCriticalSection",
      "DeviceIoControl",
      "DisableThreadLibraryCalls",
      "DuplicateHandle",
      "EnterCriticalSection",
      "ExitProcess",
      "FlushFileBuffers",
      "FreeLibrary",
      "GetCommandLineA",
      "GetCurrentProcess",
      "GetCurrentProcessId",
      "GetCurrentThread",
      "GetCurrentThreadId",
      "GetEnvironmentVariableA",
      "GetFileSize",
      "GetLastError",
      "GetModuleFileNameA",
      "GetModuleHandleA",
      "GetProcAddress",
      "GetProcessHeap",
      "GetSystemInfo",
      "GetTickCount",
      "GetVersion",
      "GetVersionExA",
      "GlobalAlloc",
      "GlobalFree",
      "GlobalLock",
      "GlobalReAlloc",
      "GlobalSize",
      "GlobalUnlock",
      "HeapAlloc",
      "HeapCreate",
      "HeapDestroy",
      "HeapFree",
      "HeapReAlloc",
      "HeapSize",
      "InitializeCriticalSection",
      "InterlockedDecrement",
      "InterlockedExchange",
      "InterlockedIncrement",
      "LeaveCriticalSection",
      "LoadLibraryA",
      "LocalAlloc",
      "LocalFree",
      "MapViewOfFile",
      "MulDiv",
      "OpenEventA",
      "OpenFileMappingA",
      "OpenMutexA",
      "OpenSemaphoreA",
      "OutputDebugStringA",
      "QueryPerformanceCounter",
      "QueryPerformanceFrequency",
      "ReadFile",
      "ReleaseMutex",
      "ReleaseSemaphore",
      "ResetEvent",
      "SetEvent",
      "SetFilePointer",
      "SetLastError",
      "Sleep",
      "TlsAlloc",
      "TlsFree",
      "TlsGetValue",
      "TlsSetValue",
      "UnmapViewOfFile",
      "VirtualAlloc",
      "VirtualFree",
      "VirtualProtect",
      "VirtualQuery",
      "WaitForMultipleObjects",
      "WaitForSingleObject",
      "WriteFile",
      "lstrcatA",
      "lstrcmpA",
      "lstrcmpiA",
      "lstrcpyA",
      "lstrlenA"}},
    {"USER32.dll",
     {"CallNextHookEx",   "ClientToScreen",     "GetClientRect",       "GetDC",
      "GetDesktopWindow", "GetParent",          "GetSystemMetrics",    "GetWindowDC",
      "GetWindowLongA",   "GetWindowPlacement", "GetWindowRect",       "GetWindowTextA",
      "IsWindow",         "IsWindowVisible",    "MessageBoxA",         "ReleaseDC",
      "ScreenToClient",   "SetWindowsHookExA",  "UnhookWindowsHookEx", "WindowFromDC",
      "wsprintfA"}},
    {"GDI32.dll",
     {"CreateDCA", "DeleteDC", "DescribePixelFormat", "Escape", "ExtEscape", "GetDeviceCaps",
      "GetObjectA", "GetObjectType", "GetPixelFormat", "SetPixelFormat", "SwapBuffers"}},
    {"ADVAPI32.dll",
     {"RegCloseKey", "RegCreateKeyExA", "RegEnumKeyExA", "RegEnumValueA", "RegOpenKeyExA",
      "RegQueryValueExA", "RegSetValueExA"}},
    {"msvcrt.dll",
     {"_CIacos",   "_CIasin",  "_CIatan",    "_CIatan2",  "_CIcos",  "_CIcosh",    "_CIexp",
      "_CIfmod",   "_CIlog",   "_CIlog10",   "_CIpow",    "_CIsin",  "_CIsinh",    "_CIsqrt",
      "_CItan",    "_CItanh",  "_controlfp", "_finite",   "_ftol",   "_isnan",     "_itoa",
      "_snprintf", "_stricmp", "_strlwr",    "_strnicmp", "_strupr", "_vsnprintf", "abort",
      "abs",       "acos",     "asin",       "atan",      "atan2",   "atof",       "atoi",
      "atol",      "calloc",   "ceil",       "cos",       "cosh",    "exit",       "exp",
      "fabs",      "floor",    "fmod",       "free",      "frexp",   "getenv",     "isalpha",
      "isdigit",   "isspace",  "labs",       "ldexp",     "log",     "log10",      "malloc",
      "memchr",    "memcmp",   "memcpy",     "memmove",   "memset",  "modf",       "pow",
      "qsort",     "realloc",  "sin",        "sinh",      "sprintf", "sqrt",       "sscanf",
      "strcat",    "strchr",   "strcmp",     "strcpy",    "strcspn", "strlen",     "strncat",
      "strncmp",   "strncpy",  "strrchr",    "strspn",    "strstr",  "strtod",     "strtok",
      "strtol",    "strtoul",  "tan",        "tanh",      "tolower", "toupper",    "vsprintf"}},
};

// Compares without regard to case, as Windows does for library names, because the reader keeps
// whatever spelling the import table has: kernel32.dll finds the KERNEL32.dll row. Null means the
// library is not on the list at all, and the import test then refuses each function taken from it.
const Library* libraryNamed(const std::string& name)
{
    for (const Library& library : allowed)
        if (strcasecmp(library.name, name.c_str()) == 0)
            return &library;
    return nullptr;
}

#if !QUIRNDAL_SIM32
// The 32-bit tree cannot be built without the DLLs; a native-only build may not have them.
bool exists(const char* path)
{
    // This asks only whether the path can be found. A file that is there but damaged is not
    // skipped; it goes on to load and fails there.
    struct stat st;
    return stat(path, &st) == 0;
}
#endif

// Reports a parse failure without ending the test, since the fatal gtest assertions cannot be used
// in a function that returns a value. The caller then gets a zeroed PeFile with empty lists, so
// its own checks still run and fail on values, for example machine 0 against 0x14C.
PeFile load(const char* path)
{
    std::string error;
    auto pe = readPeFile(path, error);
    if (!pe)
        ADD_FAILURE() << path << ": " << error;
    return pe.value_or(PeFile{});
}

// Runs each check below on the DLL whose path is the test parameter. The file is parsed anew for
// each test, so no test sees what another did to pe.
class BuiltDll : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
#if !QUIRNDAL_SIM32
        // A skip in SetUp also keeps the test body from running, so the body never sees the empty
        // pe. In the 32-bit tree this check is compiled out and a missing DLL is a failure from
        // load.
        if (!exists(GetParam()))
            GTEST_SKIP() << GetParam() << " is not built; make test builds it first";
#endif
        pe = load(GetParam());
    }
    PeFile pe{};
};

TEST_P(BuiltDll, IsA32BitLibraryThatWindows95AndNtLoad)
{
    EXPECT_EQ(pe.machine, 0x14C) << "i386";
    EXPECT_EQ(pe.magic, 0x10B) << "PE32";
    EXPECT_TRUE(pe.characteristics & 0x2000) << "a DLL";
    // Windows 95 refuses an image that asks for a later system.
    EXPECT_LE(pe.subsystemMajor * 100 + pe.subsystemMinor, 400);
    // Major times 100 plus minor turns a version into one comparable number: 4.0 gives 400 and
    // passes, 3.51 gives 351 and passes, 4.10 gives 410 and fails.
    EXPECT_LE(pe.osMajor * 100 + pe.osMinor, 400);
    // Windows maps images at multiples of 64 KB, so the low 16 bits of the preferred base must be
    // zero.
    EXPECT_EQ(pe.imageBase % 0x10000, 0u);
    // When the preferred base is taken, only the relocations let it load elsewhere.
    EXPECT_NE(pe.directoryRva[5], 0u) << "no base relocations";
    // Nothing the toolchain's start-up code would have served: no thread-local data (a library
    // loaded at run time does not get it on these systems), no delay-load imports.
    EXPECT_EQ(pe.directoryRva[9], 0u) << "thread-local data";
    // Directory slots are fixed by the PE format: 5 is base relocations, 9 thread-local storage,
    // 13 delay-load imports. The reader stores 0 for a slot the header does not have, so absent
    // and empty look the same here.
    EXPECT_EQ(pe.directoryRva[13], 0u) << "delay-load imports";
    // The sections are checked by name as well, because such data could be linked in without a
    // directory entry pointing to it. Searching backwards from position 0 makes the second test a
    // prefix match, so .CRT$XCA is caught too.
    for (const PeSection& s : pe.sections)
        EXPECT_TRUE(s.name != ".tls" && s.name.rfind(".CRT", 0) != 0) << s.name;
    const PeSection* code = pe.sectionOf(pe.entry);
    // This one has to be fatal, since the next line dereferences the section.
    ASSERT_NE(code, nullptr) << "entry point outside every section";
    // 0x20000000 is the section flag for executable memory.
    EXPECT_TRUE(code->flags & 0x20000000) << "entry point in " << code->name;
}

TEST_P(BuiltDll, ImportsOnlyWhatBothPlatformsHave)
{
    // Offending imports are gathered into one string, so a single failure lists them all, as in "
    // USER32.dll!SetFocus GDI32.dll!BitBlt".
    std::string refused;
    for (const auto& [dll, functions] : pe.imports) {
        const Library* library = libraryNamed(dll);
        for (const std::string& function : functions) {
            // An unknown library short-circuits to a refusal before its null pointer is used. An
            // import by ordinal is refused as well: the reader records it as "#n", which matches
            // no name on the list.
            bool ok = library && std::find(library->functions.begin(), library->functions.end(),
                                           function) != library->functions.end();
            if (!ok)
                refused.append(" ").append(dll).append("!").append(function);
        }
    }
    EXPECT_EQ(refused, "") << "imports outside the allow-list";
}

INSTANTIATE_TEST_SUITE_P(DriverAndTrial, BuiltDll,
                         testing::Values(QUIRNDAL_DLL_FILE, QUIRNDAL_TRIAL_DLL),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // The suffix becomes part of the test name and gtest wants those
                             // unique, so "trial" must occur in the trial DLL's path and nowhere
                             // in the driver's, directories included.
                             return std::strstr(info.param, "trial") ? "Trial" : "Driver";
                         });

// The entry point is exported too, under its own name, and is the image's entry point.
TEST(DriverDll, ExportsItsEntryPointAndTheEighteenDrvFunctionsByName)
{
#if !QUIRNDAL_SIM32
    if (!exists(QUIRNDAL_DLL_FILE))
        GTEST_SKIP() << QUIRNDAL_DLL_FILE << " is not built; make test builds it first";
#endif
    PeFile pe = load(QUIRNDAL_DLL_FILE);
    // Eighteen names plus DllInitialize make nineteen. Comparing whole sorted lists catches an
    // extra export as well as a missing one.
    std::vector<std::string> expected(eighteenExports.begin(), eighteenExports.end());
    expected.push_back("DllInitialize");
    std::vector<std::string> actual = pe.exports;
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    // The reader files a forwarded name under forwarded instead of exports, so a forwarder would
    // also be missing from the list compared above.
    EXPECT_TRUE(pe.forwarded.empty());
    EXPECT_EQ(pe.unnamedExports, 0u);
    // Indexing the map yields 0 for a name that is not exported, which differs from any real entry
    // address. It may insert that element, so pe cannot be const here.
    EXPECT_EQ(pe.exportRva["DllInitialize"], pe.entry) << "the entry point is not DllInitialize";
}

// Unlike the allow-list test this demands an exact match: no further library or function, the same
// spelling of the library names, and the functions in the order of the import table. A new call to
// a system function in the trial DLL needs an entry here.
TEST(TrialDllFile, ImportsTheThreeFunctionsItCalls)
{
#if !QUIRNDAL_SIM32
    if (!exists(QUIRNDAL_TRIAL_DLL))
        GTEST_SKIP() << QUIRNDAL_TRIAL_DLL << " is not built";
#endif
    PeFile pe = load(QUIRNDAL_TRIAL_DLL);
    std::map<std::string, std::vector<std::string>> expected = {
        {"KERNEL32.dll", {"GetCurrentThreadId"}}, {"msvcrt.dll", {"sprintf", "strlen"}}};
    EXPECT_EQ(pe.imports, expected);
}

}  // namespace
