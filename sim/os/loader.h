// The PE loader of the 32-bit tree: maps a 32-bit Windows DLL into this process, binds its
// imports to the simulated system services and finds its exports. It knows nothing of what the
// DLL is; the driver module runs the entry point.
#pragma once

#include <cstdint>

struct PeImage;

// Maps the file's sections at its preferred base (or elsewhere, applying its base relocations),
// binds every import through simResolveImport and sets each section's protection. Null on
// failure, with the reason (an unknown import by name) on stderr.
PeImage* peLoad(const char* path);

// The address the image was mapped at, which is also its module handle.
void* peImageBase(PeImage* image);

// The entry point's address, or null when the image has none.
void* peEntryPoint(PeImage* image);

// An export by its name, or null.
void* peExport(PeImage* image, const char* name);

// Unmaps the image. Its entry point is not called.
void peUnload(PeImage* image);
