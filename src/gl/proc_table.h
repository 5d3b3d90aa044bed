// The client proc table: a 32-bit entry count followed by one entry point per GL command, in the
// slot order of the command list. The client library receives it from DrvSetContext and through
// the set-proc-table callback, and calls each slot directly, so its layout is fixed.
#pragma once

#include <cstddef>

#include "gl/commands.h"
#include "platform/abi.h"

// Slot numbers, from the command list.
enum GLCommandSlot : unsigned {
#define QUIRNDAL_SLOT_NUMBER(ret, name, params, args) GLSlot_##name,
    QUIRNDAL_GL_COMMANDS(QUIRNDAL_SLOT_NUMBER)
#undef QUIRNDAL_SLOT_NUMBER
        GLCommandCount
};

// The full table has 336 entries; GL 1.0-era client libraries take the first 306.
constexpr GLuint fullEntryCount = 336;
constexpr GLuint gl10EntryCount = 306;
static_assert(GLCommandCount == fullEntryCount);
static_assert(GLSlot_glArrayElement == gl10EntryCount, "the GL 1.1 additions start at slot 306");
static_assert(GLSlot_glNewList == 0 && GLSlot_glPushClientAttrib == 335);

// One slot of a table: an entry point of the slot's exact type. It has no default and takes no
// null, so a table whose list leaves a slot out, or fills one with null, does not compile. It calls
// like the pointer it holds.
template <typename Procedure>
struct EntrySlot {
    Procedure procedure;

    EntrySlot() = delete;
    EntrySlot(decltype(nullptr)) = delete;
    constexpr EntrySlot(Procedure p) : procedure(p) {}
    constexpr operator Procedure() const { return procedure; }
};

// The entry points of one table, one typed slot per command.
struct ClientProcEntries {
#define QUIRNDAL_SLOT_FIELD(ret, name, params, args) EntrySlot<ret(STDCALL*) params> name;
    QUIRNDAL_GL_COMMANDS(QUIRNDAL_SLOT_FIELD)
#undef QUIRNDAL_SLOT_FIELD
};

struct ClientProcTable {
    GLuint entryCount;  // 336 or 306: how many entries the client library may read
    ClientProcEntries entries;
};

// The slots follow one another with no gaps, right after the count word: 4 + 336 * 4 bytes in the
// 32-bit build.
static_assert(sizeof(ClientProcEntries) == fullEntryCount * sizeof(void*));
static_assert(offsetof(ClientProcTable, entries) == alignof(void*));
static_assert(offsetof(ClientProcEntries, glPushClientAttrib) == 335 * sizeof(void*));
static_assert(sizeof(void*) != 4 || sizeof(ClientProcTable) == 1348);

// The client library's callback that installs a table while a context is current: the driver
// calls it at glNewList and glEndList to switch between the immediate and compile tables.
using SetProcTableCallback = void(STDCALL*)(const ClientProcTable* table);
