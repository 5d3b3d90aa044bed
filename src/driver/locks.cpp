// Lock helpers over the process-wide mutex and critical section, both made at process attach.
#include "driver/locks.h"

constinit HANDLE globalMutex = nullptr;
constinit CriticalSection shareCriticalSection = {};

BOOL __wglLock()
{
    return WaitForSingleObject(globalMutex, INFINITE) == WAIT_FAILED ? FALSE : TRUE;
}

void __wglUnlock() { ReleaseMutex(globalMutex); }

void __wglLockShared() { EnterCriticalSection(&shareCriticalSection); }

void __wglUnlockShared() { LeaveCriticalSection(&shareCriticalSection); }
