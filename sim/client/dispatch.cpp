// The GL commands of the application: each goes through the slot of the proc table that the
// driver installed for the calling thread, as long as the slot lies within the table's count.
#include "client/client.h"
#include "client/thread_state.h"

namespace {

thread_local constinit ClientThread threadState = {};

// The entries to call for a slot, or null when the call must do nothing.
inline const ClientProcEntries* entriesFor(GLCommandSlot slot)
{
    const ClientThread& t = threadState;
    return t.table != nullptr && slot < t.entryCount ? &t.table->entries : nullptr;
}

// What a command returns when there is nothing to call.
template <typename Result>
Result nothingCalled()
{
    return Result();
}

}  // namespace

ClientThread& clientThread() { return threadState; }

void clientInstallTable(const ClientProcTable* table)
{
    threadState.table = table;
    threadState.entryCount = table != nullptr ? table->entryCount : 0;
}

void STDCALL clientSetProcTable(const ClientProcTable* table)
{
    clientInstallTable(table);
    ++threadState.tableSwitches;
}

SetProcTableCallback simClientCallback() { return &clientSetProcTable; }

void simClientInstallTable(const ClientProcTable* table) { clientInstallTable(table); }

const ClientProcTable* simClientTable() { return threadState.table; }

GLuint simClientEntryCount() { return threadState.entryCount; }

unsigned simClientTableSwitches() { return threadState.tableSwitches; }

#define QUIRNDAL_CLIENT_FORWARDER(ret, name, params, args)                                         \
    extern "C" ret STDCALL name params                                                             \
    {                                                                                              \
        const ClientProcEntries* e = entriesFor(GLSlot_##name);                                    \
        return e != nullptr ? e->name args : nothingCalled<ret>();                                 \
    }
QUIRNDAL_GL_COMMANDS(QUIRNDAL_CLIENT_FORWARDER)
#undef QUIRNDAL_CLIENT_FORWARDER
