// Every system service that the driver imports, in one include: KERNEL32, USER32, GDI32,
// ADVAPI32 and MSVCRT. Nothing of the platform's own headers is used; these are the driver's own
// declarations of what it calls.
#pragma once

#include "platform/win32_gdi.h"
#include "platform/win32_kernel.h"
#include "platform/win32_registry.h"
#include "platform/win32_runtime.h"
#include "platform/win32_types.h"
#include "platform/win32_window.h"
