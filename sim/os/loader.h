// The PE loader of the 32-bit tree: maps a 32-bit Windows DLL into this process, binds its
// imports to the simulated system services and finds its exports. It knows nothing of what the
// DLL is; the driver module runs the entry point.
#pragma once

struct PeImage;

// Gives the address of an imported function (dll name as the image spells it), or null.
using PeImportResolver = void* (*)(const char* dll, const char* function);

// Maps the file's sections at its preferred base (or elsewhere, applying its base relocations),
// binds every import through the resolver and sets each section's protection. Null on failure,
// with the reason on stderr; every import the resolver lacks is named there.
PeImage* peLoad(const char* path, PeImportResolver resolve);

// The address the image was mapped at, which is also its module handle.
void* peImageBase(const PeImage* image);

// Whether the image had to move from its preferred base.
bool peRelocated(const PeImage* image);

// The entry point's address, or null when the image has none.
void* peEntryPoint(const PeImage* image);

// An export by its name, or null (also for a forwarded export).
void* peExport(const PeImage* image, const char* name);

// Unmaps the image. Its entry point is not called.
void peUnload(PeImage* image);
