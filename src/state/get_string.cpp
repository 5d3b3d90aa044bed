// glGetString: the context's four strings, with the changes that a few applications get when
// their window title matches. A change is made in the context's own string and stays.
#include "gl/entry_points.h"

#include "context/context.h"
#include "gl/enums.h"
#include "platform/current_context.h"
#include "platform/win32.h"
#include "state/error_recorder.h"

namespace {

// The executables whose window titles are looked at.
constexpr const char* titledApplications[] = {
    "QUAKE2.EXE", "QUAKE3.EXE", "GLQUAKE.EXE", "HL.EXE", "FRESK.EXE",
};

bool isTitledApplication()
{
    char path[1000] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path) - 1);
    _strupr(path);
    for (const char* name : titledApplications)
        if (strstr(path, name))
            return true;
    return false;
}

void applyTitleOverrides(GLContextRecord* ctx)
{
    ContextConfig& cfg = ctx->config;
    char* title = cfg.getStringTitle;
    GetWindowTextA(static_cast<HWND>(ctx->life.boundWindow), title, sizeof(cfg.getStringTitle));
    if (strncmp(title, "Quake", 5) == 0) {
        if (strcmp(cfg.rendererString, "VESTRANE3") == 0)
            cfg.rendererString[2] = '5';
    } else if (ctx->life.chipType != 7 && strncmp(title, "Half-Life", 9) == 0) {
        cfg.vendorString[3] = 'R';
    } else if (strstr(title, "Fresk")) {
        cfg.extensionsString[250] = 0;
    }
}

}  // namespace

const GLubyte* STDCALL glGetString(GLenum name)
{
    GLContextRecord* ctx = liveContext();
    if (!ctx || ctx->pipe.insideBeginEnd)
        return nullptr;
    if (isTitledApplication())
        applyTitleOverrides(ctx);
    const char* text = nullptr;
    switch (name) {
    case GL_VENDOR:
        text = ctx->config.vendorString;
        break;
    case GL_RENDERER:
        text = ctx->config.rendererString;
        break;
    case GL_VERSION:
        text = ctx->config.versionString;
        break;
    case GL_EXTENSIONS:
        text = ctx->config.extensionsString;
        break;
    default:
        __glSetError(ctx, GL_INVALID_ENUM);
        return nullptr;
    }
    return reinterpret_cast<const GLubyte*>(text);
}
