// The rows of the four client proc tables. Each table is a complete list of its entry points in
// slot order; a slot left out or null stops the build.
#include "driver/proc_tables.h"

#include "gl/entry_points.h"

namespace {

// Immediate mode on the host path: the entry points named as the commands.
constexpr ClientProcEntries hostImmediateEntries = {
#define QUIRNDAL_HOST_IMMEDIATE_ROW(ret, name, params, args) &name,
    QUIRNDAL_GL_COMMANDS(QUIRNDAL_HOST_IMMEDIATE_ROW)
#undef QUIRNDAL_HOST_IMMEDIATE_ROW
};

// The compile table of the host path and the two tables of the coprocessor path are written here
// as designated lists in slot order ({.glNewList = &glNewList_Compile, ...}), one row per slot.
// Until the compile and coprocessor forms exist, they hold the host immediate entries.

}  // namespace

constinit ClientProcTable hostImmediateTable = {fullEntryCount, hostImmediateEntries};
constinit ClientProcTable hostCompileTable = {fullEntryCount, hostImmediateEntries};
constinit ClientProcTable orbexImmediateTable = {fullEntryCount, hostImmediateEntries};
constinit ClientProcTable orbexCompileTable = {fullEntryCount, hostImmediateEntries};
