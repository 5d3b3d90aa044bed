// The lock of a name space that contexts may share.
#include "driver/space_lock.h"

#include "driver/locks.h"

namespace {

void lockMutex() { __wglLock(); }
void unlockMutex() { __wglUnlock(); }

}  // namespace

void __glEnterListSection() { __wglLockShared(); }

void __glLeaveListSection() { __wglUnlockShared(); }

// Set once, the release first: a thread that finds the mutex named finds its release too.
void __glShareSpaceLock(SpaceLockProc* lock, SpaceLockProc* unlock)
{
    if (__atomic_load_n(lock, __ATOMIC_ACQUIRE) == &lockMutex)
        return;
    __atomic_store_n(unlock, &unlockMutex, __ATOMIC_RELEASE);
    __atomic_store_n(lock, &lockMutex, __ATOMIC_RELEASE);
}

// The pair changes once, from the critical section to the mutex, inside the critical section and
// with the release stored first. So a thread that holds the lock the space still names reads the
// pair whole; one that finds the mutex named once it holds the critical section lets the section
// go and takes the mutex.
SpaceLock::SpaceLock(SpaceLockProc* lock, SpaceLockProc* unlock)
{
    for (;;) {
        const SpaceLockProc taken = __atomic_load_n(lock, __ATOMIC_ACQUIRE);
        taken();
        if (__atomic_load_n(lock, __ATOMIC_ACQUIRE) == taken) {
            release = __atomic_load_n(unlock, __ATOMIC_ACQUIRE);
            return;
        }
        __glLeaveListSection();
    }
}

SpaceLock::~SpaceLock() { release(); }
