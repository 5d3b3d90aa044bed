// What the process sees of itself: version, processors, environment, module path, libraries,
// the registry, and the files it writes.
#include <gtest/gtest.h>

#include <cstring>

#include "os/files.h"
#include "os/imports.h"
#include "os/leaks.h"
#include "os/machine.h"
#include "platform/win32_kernel.h"
#include "platform/win32_registry.h"

namespace {

// Sets up a machine and reads it back through the Win32 calls a driver would make, so each check
// covers the way from MachineConfig, or from a later simSet call, to the API's answer. The client
// module and kernel ports are registered separately from the configuration and are shared by the
// whole process, so the library test clears them before and after its own use. Handles, keys and
// libraries are compared with counts taken during the test. The Runtime tests look functions up by
// library and name, and one calls its result through the x87 stack.
TEST(Process, VersionAndProcessorsFollowThePlatform)
{
    struct Case {
        SimPlatform platform;
        DWORD platformId;
        DWORD build;
    };
    // The NT builds are plain numbers, while Windows 9x puts its version in the high word:
    // 0x040003B6 is 4.0 with build 0x3B6 = 950, and 0x040A07CE is 4.10 with build 0x7CE = 1998.
    for (Case c : {Case{SimPlatform::Nt1057, VER_PLATFORM_WIN32_NT, 1057},
                   Case{SimPlatform::Nt1381, VER_PLATFORM_WIN32_NT, 1381},
                   Case{SimPlatform::Win95, VER_PLATFORM_WIN32_WINDOWS, 0x040003B6},
                   Case{SimPlatform::Win98, VER_PLATFORM_WIN32_WINDOWS, 0x040A07CE}}) {
        MachineConfig config;
        config.platform = c.platform;
        config.processorCount = 2;
        simConfigureMachine(config);
        OsVersionInfo info{};
        // GetVersionExA goes by this field, so it must be filled in before the call.
        info.size = sizeof info;
        ASSERT_TRUE(GetVersionExA(&info));
        EXPECT_EQ(info.platformId, c.platformId);
        EXPECT_EQ(info.buildNumber, c.build);
        SystemInfo system;
        GetSystemInfo(&system);
        EXPECT_EQ(system.numberOfProcessors, 2u);
        EXPECT_EQ(system.pageSize, 4096u);
    }
    // Zeroed like the structure in the loop, so the size field alone accounts for the refusal.
    OsVersionInfo wrongSize{};
    wrongSize.size = 156;
    EXPECT_FALSE(GetVersionExA(&wrongSize));
}

TEST(Process, EnvironmentVariablesAnswerAsWindowsDoes)
{
    MachineConfig config;
    config.setEnvironment("ZIRCA_USE_STANDARD_GPIPE", "TRUE");
    simConfigureMachine(config);
    char buffer[40];
    // Names match without regard to case. On success the result is the length without the
    // terminator, 4 for TRUE.
    EXPECT_EQ(GetEnvironmentVariableA("zirca_use_standard_gpipe", buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "TRUE");
    std::strcpy(buffer, "old");
    // TRUE needs five bytes with its terminator and four are offered. Here the result does count
    // the terminator, and the buffer keeps its old text.
    EXPECT_EQ(GetEnvironmentVariableA("ZIRCA_USE_STANDARD_GPIPE", buffer, 4), 5u);  // size needed
    EXPECT_STREQ(buffer, "old");
    // A result of 0 could also mean a variable with an empty value; the error code tells the two
    // apart, so it must not be left over from an earlier call.
    SetLastError(0);
    EXPECT_EQ(GetEnvironmentVariableA("USE_TARVOS_SIM", buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
    // A change made after configuration shows in the next query.
    simSetEnvironment("USE_TARVOS_SIM", "true");
    EXPECT_EQ(GetEnvironmentVariableA("USE_TARVOS_SIM", buffer, sizeof buffer), 4u);
}

TEST(Process, ModulePathCommandLineAndLibraries)
{
    MachineConfig config;
    config.modulePath = "D:\\Bench\\VIEWPERF.EXE";
    config.commandLine = "viewperf -th 4";
    simConfigureMachine(config);
    char path[512];
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), 21u);
    EXPECT_STREQ(path, "D:\\Bench\\VIEWPERF.EXE");
    EXPECT_STREQ(GetCommandLineA(), "viewperf -th 4");

    // Neither library is there until its model registers.
    simRegisterClientModule(nullptr);
    simRegisterKernel({});
    EXPECT_EQ(GetModuleHandleA("opengl32"), nullptr);
    EXPECT_EQ(LoadLibraryA("V3K4OGLX.DLL"), nullptr);

    // Static, so the lambdas below can use its address without a capture. The address stands in
    // for an exported function: it is compared and not called.
    static int offset = 0;
    simRegisterClientModule([](const char* name) -> void* {
        return std::strcmp(name, "glPolygonOffset") == 0 ? &offset : nullptr;
    });
    SimKernelPorts ports;
    ports.siblingExport = [](const char* name) -> void* {
        return std::strcmp(name, "wglZIRCA") == 0 ? &offset : nullptr;
    };
    simRegisterKernel(ports);
    HMODULE client = GetModuleHandleA("OPENGL32.DLL");
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(client, "glPolygonOffset")), &offset);
    // The client's lookup compares whole names, so the longer spelling is not found.
    EXPECT_EQ(GetProcAddress(client, "glPolygonOffsetEXT"), nullptr);

    EXPECT_EQ(GetModuleHandleA("v3k4oglx"), nullptr);  // not loaded yet
    // GetModuleHandleA finds what is already loaded, while this call does the loading; the name's
    // case does not matter.
    HMODULE sibling = LoadLibraryA("v3k4oglx.dll");
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(sibling, "wglZIRCA")), &offset);
    const unsigned loaded = simLiveResources().libraries;
    EXPECT_TRUE(FreeLibrary(sibling));
    EXPECT_EQ(simLiveResources().libraries, loaded - 1);

    MachineConfig absent = config;
    // The rest is copied from config, so this one setting has to make the load fail.
    absent.siblingLibraryPresent = false;
    simConfigureMachine(absent);
    EXPECT_EQ(LoadLibraryA("V3K4OGLX.DLL"), nullptr);
    // Left registered, the two lambdas could answer lookups in tests that run later in the
    // process.
    simRegisterClientModule(nullptr);
    simRegisterKernel({});
}

TEST(Process, RegistryValuesByKeyAndName)
{
    MachineConfig config;
    config.setDword(kNtOptionKey, "OpenGL.TextureCompression", 7);
    config.setString("SOFTWARE\\Quorix\\DirectX", "Name", "abc");
    simConfigureMachine(config);
    HKEY key;
    // This spelling must reach the same key as kNtOptionKey, under which the value was configured.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "system\\currentcontrolset\\services\\zirca\\device0", 0, KEY_READ,
                            &key),
              0);
    // The query reads size as the room in the buffer and writes back the length of the value.
    DWORD value = 0, size = sizeof value, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "OpenGL.TextureCompression", nullptr, &type,
                               reinterpret_cast<BYTE*>(&value), &size),
              0);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(RegQueryValueExA(key, "OpenGL.DisableHW", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&value), &size),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));

    // A value changed after configuration is seen by the next query.
    simSetRegistryValue({kNtOptionKey, "OpenGL.DisableHW", REG_DWORD, {1, 0, 0, 0}});
    EXPECT_EQ(RegQueryValueExA(key, "OpenGL.DisableHW", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&value), &size),
              0);
    // The data bytes 1, 0, 0, 0 are little-endian and read as 1. The key was opened before the
    // value existed and sees it all the same.
    EXPECT_EQ(value, 1u);
    const unsigned keysOpen = simLiveResources().registryKeys;
    RegCloseKey(key);
    EXPECT_EQ(simLiveResources().registryKeys, keysOpen - 1);

    HKEY software;
    // The configuration puts a value under the DirectX subkey; its parent must open as well.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quorix", 0, 0x2001B, &software), 0);
    char text[2];
    // Two bytes are too few for abc, which takes four with its terminator. The query then fails
    // and reports the 4 through size.
    size = sizeof text;
    EXPECT_EQ(RegOpenKeyExA(software, "DirectX", 0, 0x2001B, &key), 0);
    EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);
    RegCloseKey(software);
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", 0, KEY_READ, &key), 0);
}

TEST(Process, TheLogFileIsCreatedEmptyAndRefusesASecondWriter)
{
    simConfigureMachine(MachineConfig{});
    const unsigned handlesBefore = simLiveResources().handles;
    SecurityAttributes attributes{12, nullptr, FALSE};
    HANDLE log = CreateFileA("OGL_ERR", GENERIC_WRITE, 0, &attributes, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(log, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(log, "WGL Message:a\n", 14, &written, nullptr));
    EXPECT_TRUE(WriteFile(log, "WGL Message:b\n", 14, &written, nullptr));
    EXPECT_EQ(written, 14u);
    // The log was opened with share mode 0, so a second open is refused while its handle is live.
    // The lower-case name means the same file.
    EXPECT_EQ(CreateFileA("ogl_err", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // The contents can be read while the log is still open, with the second write after the first.
    EXPECT_EQ(simFileContents("OGL_ERR"), "WGL Message:a\nWGL Message:b\n");
    CloseHandle(log);
    // A new CREATE_ALWAYS starts the file over.
    HANDLE again = CreateFileA("OGL_ERR", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(again);
    EXPECT_TRUE(simFileExists("OGL_ERR"));
    EXPECT_EQ(simFileContents("OGL_ERR"), "");
    // Two handles were opened and two closed, so the refused open must not have left one behind.
    EXPECT_EQ(simLiveResources().handles, handlesBefore);
}

#if defined(__i386__)
TEST(Runtime, PowerTakesItsOperandsOnTheFloatStack)
{
    void* power = simResolveImport("MSVCRT.dll", "_CIpow");
    ASSERT_NE(power, nullptr);
    double result;
    double base = 2.0, exponent = 10.0;
    // _CIpow takes the base in st(1) and the exponent in st(0). Constraint "0" ties the exponent
    // to the top of the stack, where the result is left, and "u" puts the base beneath it. The
    // call pops one operand, hence st(1) among the clobbers, beside the registers a callee may
    // change.
    __asm__ volatile("call *%3"
                     : "=t"(result)
                     : "0"(exponent), "u"(base), "r"(power)
                     : "st(1)", "eax", "ecx", "edx", "memory");
    EXPECT_EQ(result, 1024.0);
}
#endif

TEST(Runtime, EveryImportNameResolves)
{
    EXPECT_NE(simResolveImport("KERNEL32.dll", "GetVersionExA"), nullptr);
    // The library may also be named in lower case and without its extension.
    EXPECT_NE(simResolveImport("user32", "SetWindowsHookExA"), nullptr);
    EXPECT_EQ(simResolveImport("KERNEL32.dll", "CreateThread"), nullptr);
    unsigned count;
    const SimImport* all = simImports(&count);
    // Comparing addresses, and not just testing for null, also catches two entries that share a
    // name but differ in address, as a lookup can return one of them at most.
    for (unsigned i = 0; i < count; ++i)
        EXPECT_EQ(simResolveImport(all[i].dll, all[i].function), all[i].address) << all[i].function;
}

}  // namespace
