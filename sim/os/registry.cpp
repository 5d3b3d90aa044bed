// The registry: values by name under key paths below HKEY_LOCAL_MACHINE, as the machine
// configuration sets them.
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "os/services.h"
#include "platform/win32_kernel.h"
#include "platform/win32_registry.h"

namespace {

// Serves registry reads from the machine configuration, which holds the values themselves; the
// only state kept here is the table of open keys. RegOpenKeyExA turns a parent handle and a subkey
// into one folded path, checks it against the configuration and files it under a new handle.
// RegQueryValueExA turns the handle back into its path and searches the configured values, and
// RegCloseKey drops the entry. The table's mutex guards each access to it.
struct RegistryState {
    std::mutex lock;
    std::map<uintptr_t, std::string> openKeys;  // handle -> folded path below the root
    uintptr_t nextKey = 0x00030000;
};

RegistryState& registry()
{
    // Built on first use, so it is ready however early a caller arrives.
    static RegistryState r;
    return r;
}

// "\a\\b\" -> "a\b": no leading, trailing or doubled separators.
std::string normalPath(const std::string& path)
{
    std::string folded = simFoldCase(path), result;
    for (char c : folded) {
        if (c == '\\' && (result.empty() || result.back() == '\\'))
            continue;
        result += c;
    }
    if (!result.empty() && result.back() == '\\')
        result.pop_back();
    return result;
}

// The path must already be normal; only the key is folded here. The separator test keeps siblings
// apart: "a\bc" is not within "a\b", but "a\b\c" is.
bool within(const std::string& key, const std::string& path)
{
    std::string k = normalPath(key);
    return path.empty() || k == path ||
           (k.size() > path.size() && k.compare(0, path.size(), path) == 0 &&
            k[path.size()] == '\\');
}

// A key exists if it is configured, holds a value or is an ancestor of either: a value under
// "a\b\c" makes "a\b" openable too.
bool keyExists(const std::string& path)
{
    const MachineConfig& machine = simMachine();
    for (const std::string& key : machine.registryKeys)
        if (within(key, path))
            return true;
    for (const RegistryValue& value : machine.registryValues)
        if (within(value.key, path))
            return true;
    return false;
}

// Copies the path out, so callers use it without the lock. Takes the lock itself, and the mutex is
// not recursive: don't call it with the lock held.
bool keyPath(HKEY key, std::string* path)
{
    if (key == HKEY_LOCAL_MACHINE) {
        path->clear();
        return true;
    }
    RegistryState& r = registry();
    std::lock_guard guard(r.lock);
    auto found = r.openKeys.find(reinterpret_cast<uintptr_t>(key));
    if (found == r.openKeys.end())
        return false;
    *path = found->second;
    return true;
}

}  // namespace

unsigned simLiveRegistryKeys()
{
    RegistryState& r = registry();
    std::lock_guard guard(r.lock);
    return static_cast<unsigned>(r.openKeys.size());
}

extern "C" {

LONG STDCALL RegOpenKeyExA(HKEY key, const char* subKey, DWORD, DWORD, HKEY* result)
{
    if (result)
        *result = nullptr;
    std::string base;
    if (!keyPath(key, &base))
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (simCallFails(SimService::RegOpenKey))
        return static_cast<LONG>(ERROR_ACCESS_DENIED);
    std::string path = normalPath(base + "\\" + (subKey ? subKey : ""));
    if (!keyExists(path))
        return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    RegistryState& r = registry();
    std::lock_guard guard(r.lock);
    // Handles step by 4 and are not reused, so a closed handle does not come to name a later key.
    uintptr_t value = r.nextKey;
    r.nextKey += 4;
    r.openKeys[value] = path;
    *result = reinterpret_cast<HKEY>(value);
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG STDCALL RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data,
                              DWORD* dataSize)
{
    std::string path;
    if (!keyPath(key, &path))
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (simCallFails(SimService::RegQueryValue))
        return static_cast<LONG>(ERROR_ACCESS_DENIED);
    std::string name = simFoldCase(valueName ? valueName : "");
    // The last value set under a name is the one in force.
    const RegistryValue* found = nullptr;
    // The key must match exactly, not merely lie below the path. There is no break, so a later
    // duplicate replaces an earlier match.
    for (const RegistryValue& value : simMachine().registryValues)
        if (normalPath(value.key) == path && simFoldCase(value.name) == name)
            found = &value;
    if (!found)
        return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    // Set before the size checks, so a size query or a short buffer still learns the type.
    if (type)
        *type = found->type;
    DWORD size = static_cast<DWORD>(found->data.size());
    if (!dataSize)
        return data ? static_cast<LONG>(ERROR_INVALID_PARAMETER) : static_cast<LONG>(ERROR_SUCCESS);
    // For a 10-byte value and a 4-byte buffer, the size becomes 10 and no data is copied.
    if (data && *dataSize < size) {
        *dataSize = size;
        return static_cast<LONG>(ERROR_MORE_DATA);
    }
    if (data)
        std::memcpy(data, found->data.data(), size);
    *dataSize = size;
    return static_cast<LONG>(ERROR_SUCCESS);
}

LONG STDCALL RegCloseKey(HKEY key)
{
    // A call made to fail returns before the erase, so the key stays open and counted.
    if (simCallFails(SimService::RegCloseKey))
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    RegistryState& r = registry();
    std::lock_guard guard(r.lock);
    if (r.openKeys.erase(reinterpret_cast<uintptr_t>(key)) == 0) {
        simNoteBadRelease();
        return static_cast<LONG>(ERROR_INVALID_HANDLE);
    }
    return static_cast<LONG>(ERROR_SUCCESS);
}

}  // extern "C"
