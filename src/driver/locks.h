// The two process-wide locks. globalMutex (recursive for its owner, as system mutexes are) guards
// device start-up, context creation, the first make-current and the shared name spaces once they
// are shared; shareCriticalSection guards the private name spaces and the sharing itself.
#pragma once

#include "platform/win32.h"

extern HANDLE globalMutex;
extern CriticalSection shareCriticalSection;

// FALSE only when the wait itself failed.
BOOL __wglLock();
void __wglUnlock();
void __wglLockShared();
void __wglUnlockShared();
