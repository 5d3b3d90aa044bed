// The two calls with which the client library introduces itself.
#include "driver/drv_exports.h"

#include "driver/error_log.h"
#include "driver/startup.h"

BOOL STDCALL DrvValidateVersion(DWORD version)
{
    if (isWin9x ? version >= 1 : version > 200)
        return TRUE;
    __wglSystemError("Validate Version", Reason::VersionRefused);
    return FALSE;
}

// The driver uses none of the client library's callbacks: its proc tables go through the
// callback handed to DrvSetContext.
void STDCALL DrvSetCallbackProcs(int, void**) {}
