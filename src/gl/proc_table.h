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

// The entry points of one table, one typed slot per command.
struct ClientProcEntries {
#define QUIRNDAL_SLOT_FIELD(ret, name, params, args) ret(STDCALL* name) params;
    QUIRNDAL_GL_COMMANDS(QUIRNDAL_SLOT_FIELD)
#undef QUIRNDAL_SLOT_FIELD
};

struct ClientProcTable {
    GLuint entryCount; // 336 or 306: how many entries the client library may read
    ClientProcEntries entries;
};

// The slots follow one another with no gaps, right after the count word: 4 + 336 * 4 bytes in the
// 32-bit build.
static_assert(sizeof(ClientProcEntries) == fullEntryCount * sizeof(void*));
static_assert(offsetof(ClientProcTable, entries) == alignof(void*));
static_assert(offsetof(ClientProcEntries, glPushClientAttrib) == 335 * sizeof(void*));
static_assert(sizeof(void*) != 4 || sizeof(ClientProcTable) == 1348);

// True when every slot holds an entry point. Each table is checked with it where it is built, so
// a slot left empty stops the build.
constexpr bool allSlotsFilled(const ClientProcEntries& e)
{
#define QUIRNDAL_SLOT_FILLED(ret, name, params, args) && e.name != nullptr
    return true QUIRNDAL_GL_COMMANDS(QUIRNDAL_SLOT_FILLED);
#undef QUIRNDAL_SLOT_FILLED
}

// The client library's callback that installs a table while a context is current: the driver
// calls it at glNewList and glEndList to switch between the immediate and compile tables.
using SetProcTableCallback = void(STDCALL*)(const ClientProcTable* table);
