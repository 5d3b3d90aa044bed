// The machine configuration in force, the ports of the kernel and client models, and the reset
// that makes every configuration start from scratch.
#include "os/machine.h"

#include <cctype>
#include <cstring>

#include "os/imports.h"
#include "os/services.h"

namespace {

// Each piece of state is made on first use, so that a configuration made while the program's
// globals are still being built (the default one, before main) finds it ready.
MachineConfig& current()
{
    static MachineConfig config;
    return config;
}

SimKernelPorts& kernelPorts()
{
    static SimKernelPorts ports;
    return ports;
}

using ExportLookup = void* (*)(const char*);
constinit ExportLookup clientModuleExports = nullptr;

// Natively nothing in a test program names the stand-ins: the driver library finds them when it
// is loaded. Holding the import table here keeps them all in every program that configures a
// machine.
[[gnu::used]] void* (*const keepStandIns)(const char*, const char*) = &simResolveImport;

RegistryValue makeValue(const std::string& key, const std::string& name, DWORD type,
                        const void* data, std::size_t size)
{
    RegistryValue value{key, name, type, {}};
    const BYTE* bytes = static_cast<const BYTE*>(data);
    value.data.assign(bytes, bytes + size);
    return value;
}

}  // namespace

bool simIsWin9x(SimPlatform platform)
{
    return platform == SimPlatform::Win95 || platform == SimPlatform::Win98;
}

void MachineConfig::setDword(const std::string& key, const std::string& name, DWORD value)
{
    registryValues.push_back(makeValue(key, name, REG_DWORD, &value, sizeof value));
}

void MachineConfig::setString(const std::string& key, const std::string& name,
                              const std::string& text)
{
    registryValues.push_back(makeValue(key, name, REG_SZ, text.c_str(), text.size() + 1));
}

void MachineConfig::setEnvironment(const std::string& name, const std::string& value)
{
    for (auto& entry : environment) {
        if (simSameName(entry.first.c_str(), name.c_str())) {
            entry.second = value;
            return;
        }
    }
    environment.emplace_back(name, value);
}

void simConfigureMachine(const MachineConfig& config)
{
    current() = config;
    const MachineConfig& applied = current();
    simResetFailures(applied);
    simResetLeakCounts();
    simResetFiles();
    simResetWindows(applied);
    simResetProcess();
}

const MachineConfig& simMachine() { return current(); }

MachineConfig& simMutableMachine() { return current(); }

void simSetRegistryValue(const RegistryValue& value)
{
    simRemoveRegistryValue(value.key, value.name);
    current().registryValues.push_back(value);
}

void simRemoveRegistryValue(const std::string& key, const std::string& name)
{
    std::erase_if(current().registryValues, [&](const RegistryValue& v) {
        return simSameName(v.key.c_str(), key.c_str()) && simSameName(v.name.c_str(), name.c_str());
    });
}

void simSetEnvironment(const std::string& name, const std::string& value)
{
    current().setEnvironment(name, value);
}

void simUnsetEnvironment(const std::string& name)
{
    std::erase_if(current().environment, [&](const auto& entry) {
        return simSameName(entry.first.c_str(), name.c_str());
    });
}

void simRegisterKernel(const SimKernelPorts& ports) { kernelPorts() = ports; }

void simRegisterClientModule(void* (*exportByName)(const char* name))
{
    clientModuleExports = exportByName;
}

const SimKernelPorts& simKernelPorts() { return kernelPorts(); }

void* (*simClientModuleExports())(const char*) { return clientModuleExports; }

std::string simFoldCase(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '/')
            c = '\\';
    }
    return folded;
}

bool simSameName(const char* a, const char* b) { return simFoldCase(a) == simFoldCase(b); }
