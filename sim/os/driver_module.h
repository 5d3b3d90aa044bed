// The driver as a module of the simulated machine. A program loads it once, before it makes any
// call that reaches the driver: natively the shared library is opened with the dynamic loader, in
// the 32-bit tree the PE loader maps the DLL itself. Either way the driver's entry point runs with
// the reasons that Windows uses, and exports are found by their plain names.
#pragma once

// Loads the driver file and runs its process attach (DllInitialize(module, 1, 0)). False when the
// file cannot be loaded or the entry point refuses; the reason is written to stderr. A second
// call while a driver is loaded fails.
bool simLoadDriver(const char* path);

// The address of an export of the loaded driver, or null.
void* simDriverExport(const char* name);

// The module handle that the entry point was given; null when no driver is loaded.
void* simDriverModule();

// A count that changes with every load and every unload of a driver. What is found in one load is
// kept by this count, not by the module handle: a later load can be given the same handle at
// another address.
unsigned simDriverGeneration();

// Thread attach and detach (reasons 2 and 3), for threads started after the load. The thread
// service calls these on the new thread itself.
void simDriverThreadAttach();
void simDriverThreadDetach();

// Process detach (reason 0), then the module is released.
void simUnloadDriver();
