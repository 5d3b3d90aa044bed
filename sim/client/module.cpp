// The client library as the module "opengl32": its exports by name, for the driver's probe of a
// GL 1.1 client library on Windows 95/98.
#include <atomic>
#include <cstring>

#include "client/client.h"
#include "os/machine.h"

namespace {

// Resolves client functions by name from a constant table that joins the GL command list with the
// wgl and pixel-format functions. simClientRegister hands that lookup to the simulated system. One
// shared flag can hide glPolygonOffset; it is atomic, so one thread may change it while another
// looks up a name.
std::atomic<bool> polygonOffsetExported = true;

struct Export {
    const char* name;
    void* address;
};

// The macro takes the string and the address from the same token, so a command added to the GL
// list gets its row here by itself. The other functions need a row added by hand.
const Export exports[] = {
#define QUIRNDAL_CLIENT_EXPORT(ret, name, params, args) {#name, reinterpret_cast<void*>(&name)},
    QUIRNDAL_GL_COMMANDS(QUIRNDAL_CLIENT_EXPORT)
#undef QUIRNDAL_CLIENT_EXPORT
        {"wglCreateContext", reinterpret_cast<void*>(&wglCreateContext)},
    {"wglCreateLayerContext", reinterpret_cast<void*>(&wglCreateLayerContext)},
    {"wglDeleteContext", reinterpret_cast<void*>(&wglDeleteContext)},
    {"wglMakeCurrent", reinterpret_cast<void*>(&wglMakeCurrent)},
    {"wglGetCurrentContext", reinterpret_cast<void*>(&wglGetCurrentContext)},
    {"wglGetCurrentDC", reinterpret_cast<void*>(&wglGetCurrentDC)},
    {"wglShareLists", reinterpret_cast<void*>(&wglShareLists)},
    {"wglCopyContext", reinterpret_cast<void*>(&wglCopyContext)},
    {"wglGetProcAddress", reinterpret_cast<void*>(&wglGetProcAddress)},
    {"wglDescribePixelFormat", reinterpret_cast<void*>(&wglDescribePixelFormat)},
    {"wglSetPixelFormat", reinterpret_cast<void*>(&wglSetPixelFormat)},
    {"ChoosePixelFormat", reinterpret_cast<void*>(&ChoosePixelFormat)},
    {"SwapBuffers", reinterpret_cast<void*>(&SwapBuffers)},
    {"wglSwapLayerBuffers", reinterpret_cast<void*>(&wglSwapLayerBuffers)},
    {"wglDescribeLayerPlane", reinterpret_cast<void*>(&wglDescribeLayerPlane)},
    {"wglSetLayerPaletteEntries", reinterpret_cast<void*>(&wglSetLayerPaletteEntries)},
    {"wglGetLayerPaletteEntries", reinterpret_cast<void*>(&wglGetLayerPaletteEntries)},
    {"wglRealizeLayerPalette", reinterpret_cast<void*>(&wglRealizeLayerPalette)},
};

}  // namespace

void simClientExportPolygonOffset(bool exported) { polygonOffsetExported = exported; }

void* simClientExport(const char* name)
{
    // strcmp must not be given null, so this test comes first.
    if (name == nullptr) {
        return nullptr;
    }
    // Hiding affects only this lookup: the row stays in the table, and direct calls to the
    // function still work.
    if (std::strcmp(name, "glPolygonOffset") == 0 && !polygonOffsetExported) {
        return nullptr;
    }
    for (const Export& e : exports) {
        if (std::strcmp(e.name, name) == 0) {
            return e.address;
        }
    }
    return nullptr;
}

// Registers the function rather than a copy of the table, so a later change of the flag shows in
// the next lookup.
void simClientRegister() { simRegisterClientModule(&simClientExport); }
