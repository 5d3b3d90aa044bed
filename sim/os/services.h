// What the system-service stand-ins share among themselves: the failure test, the count of bad
// releases, the ports of the kernel and client models, and each service's reset at configuration.
// Not for tests; they use machine.h, failures.h, leaks.h, windows.h and files.h.
#pragma once

#include <string>

#include "os/failures.h"
#include "os/machine.h"

// Counts a call of the service and says whether it is to fail.
bool simCallFails(SimService service);
void simNoteBadRelease();

// The calling thread's system error code.
void simSetError(DWORD code);

const SimKernelPorts& simKernelPorts();

// The configuration in force, for the services that keep it up to date (window geometry).
MachineConfig& simMutableMachine();
void* (*simClientModuleExports())(const char*);

// Keys, value names, file names and module names compare without regard to case.
std::string simFoldCase(const std::string& text);
bool simSameName(const char* a, const char* b);

// The resets of what a configuration decides, called by simConfigureMachine once the new
// configuration is in force. What is live (blocks, handles, views, keys, hooks, thread slots,
// library references) stays live and counted, so that a driver still loaded keeps working.
void simResetFailures(const MachineConfig& config);
void simResetLeakCounts();
void simResetFiles();
void simResetWindows(const MachineConfig& config);
void simResetProcess();

// Counts of the services, gathered by simLiveResources.
unsigned simLiveHeapBlocks(std::size_t* bytes);
unsigned simLivePageBlocks();
unsigned simLiveHandles();
unsigned simLiveViews();
unsigned simLiveRegistryKeys();
unsigned simLiveHooks();
unsigned simLiveDeviceContexts();
unsigned simLiveLibraries();
unsigned simLiveTlsSlots();

// The hooks of a thread end with it.
void simRemoveThreadHooks(DWORD threadId);

// The pixel format of a device context: its window's, or its own when it has no window. False
// when the device context is not known.
bool simDCPixelFormat(HDC dc, int* format);
bool simSetDCPixelFormat(HDC dc, int format);
