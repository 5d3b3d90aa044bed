// Loading the Windows 95/98 sibling library: its two exports, every entry the driver calls, and
// the one version it accepts.
#include "hw/sibling_library.h"

#include "hw/escape_packets.h"
#include "hw/escape_transport.h"
#include "driver/startup.h"
#include "hw/hardware_interface.h"
#include "platform/win32.h"

namespace {

constinit const SiblingTable* siblingInterfaceTable = nullptr;

// Entries 5 and 17 are not used; every other one must be there.
bool entriesPresent(const SiblingTable* table)
{
    const void* const* entries = reinterpret_cast<const void* const*>(table);
    for (uint32_t i = 0; i < kSiblingTableEntries; ++i) {
        if (i == 5 || i == 17)
            continue;
        if (entries[i] == nullptr)
            return false;
    }
    return true;
}

}  // namespace

const SiblingTable* siblingTable() { return siblingInterfaceTable; }

const SiblingTable* __wglSiblingTable() { return siblingInterfaceTable; }

bool __wglLoadSiblingLibrary()
{
    siblingInterfaceTable = nullptr;
    // A client library of GL 1.0 lacks glPolygonOffset; the driver does not serve it.
    HMODULE client = GetModuleHandleA("opengl32");
    if (client != nullptr && GetProcAddress(client, "glPolygonOffset") == nullptr)
        return false;

    HMODULE library = LoadLibraryA(kSiblingLibraryName);
    if (library == nullptr)
        return false;
    auto reInit =
        reinterpret_cast<ExtReInitialiseProc>(GetProcAddress(library, kSiblingReInitName));
    auto table = reinterpret_cast<const SiblingTable*>(GetProcAddress(library, kSiblingTableName));
    if (reInit == nullptr || table == nullptr || !entriesPresent(table) ||
        table->version() != kSiblingVersion) {
        FreeLibrary(library);
        return false;
    }
    // Start-up releases the module at process detach and calls the re-initialisation after a
    // display-mode change.
    siblingModule = library;
    extReInitialiseProc = reInit;
    siblingInterfaceTable = table;
    return true;
}
