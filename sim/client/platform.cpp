#include "client/platform.h"

#include "platform/win32_kernel.h"

bool clientOnWindowsNt()
{
    OsVersionInfo info = {};
    info.size = sizeof info;
    return GetVersionExA(&info) && info.platformId == VER_PLATFORM_WIN32_NT;
}
