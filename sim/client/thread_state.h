// What the client library keeps per application thread: the current context and the proc table
// that the thread's GL calls go through.
#pragma once

#include "client/drv.h"
#include "client/gl.h"

struct ClientContextObject {
    DriverContextHandle handle;
    HDC dc;
    bool current;       // current in some thread
    DWORD ownerThread;  // that thread, when current
};

struct ClientThread {
    const ClientProcTable* table;  // installed by make-current or the set-proc-table callback
    GLuint entryCount;             // read from the table when it was installed
    unsigned tableSwitches;
    HGLRC context;
    HDC dc;
};

ClientThread& clientThread();

// Installs a table for the calling thread (null: no table, every GL call does nothing).
void clientInstallTable(const ClientProcTable* table);

// The set-proc-table callback handed to the driver.
void STDCALL clientSetProcTable(const ClientProcTable* table);
