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

// The two tables of the coprocessor path hold the host immediate entries until their own forms
// exist. The host compile table is the display lists' (the immediate table with the recorders put
// in).

}  // namespace

constinit ClientProcTable hostImmediateTable = {fullEntryCount, hostImmediateEntries};
constinit ClientProcTable orbexImmediateTable = {fullEntryCount, hostImmediateEntries};
constinit ClientProcTable orbexCompileTable = {fullEntryCount, hostImmediateEntries};
