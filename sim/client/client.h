// The client library's own controls, for tests and the examples: how it presents itself to the
// driver, and what it dispatches through on the calling thread.
#pragma once

#include <vector>

#include "client/drv.h"
#include "client/gl.h"

// Makes the library known to the simulated system as the module "opengl32", so that the driver
// finds it with GetModuleHandleA and GetProcAddress.
void simClientRegister();

// Whether the module exports "glPolygonOffset": the driver's test for a GL 1.1 client library on
// Windows 95/98. On by default.
void simClientExportPolygonOffset(bool exported);

// The version the library offers to DrvValidateVersion before its first context (default
// clientVersion).
constexpr DWORD clientVersion = 0x00020000;
void simClientSetVersion(DWORD version);

// An export of the "opengl32" module by name, or null.
void* simClientExport(const char* name);

// The table the calling thread dispatches through (null when it has no current context), the
// entry count read from it when it was installed, and how often the driver has installed a table
// through the set-proc-table callback on this thread.
const ClientProcTable* simClientTable();
GLuint simClientEntryCount();
unsigned simClientTableSwitches();

// The set-proc-table callback that the library hands to the driver with every make-current.
SetProcTableCallback simClientCallback();

// Installs a table of the test's own on the calling thread (null: none), as the driver does.
void simClientInstallTable(const ClientProcTable* table);

// The driver's handle behind a context of the client library (0 for a handle that names none),
// and every context not yet deleted.
DriverContextHandle simClientDriverHandle(HGLRC context);
std::vector<HGLRC> simClientContexts();
