// The lock of a name space that contexts may share: the critical section while the space is
// private, the process-wide mutex once it is shared. The display-list and texture name spaces
// both hold one as a pair of procedures.
#pragma once

using SpaceLockProc = void (*)();

// The lock pair of a private space.
void __glEnterListSection();
void __glLeaveListSection();

// Moves a space's pair to the mutex, once. The caller holds the critical section.
void __glShareSpaceLock(SpaceLockProc* lock, SpaceLockProc* unlock);

// Holds a space's lock for its scope. Sharing may move the space from the critical section to
// the mutex while a thread waits for the critical section: the holder then takes the mutex, and
// releases the lock it took, never one it read later.
struct SpaceLock {
    SpaceLock(SpaceLockProc* lock, SpaceLockProc* unlock);
    template <class Space>
    explicit SpaceLock(Space* space) : SpaceLock(&space->lock, &space->unlock)
    {}
    ~SpaceLock();
    SpaceLock(const SpaceLock&) = delete;
    SpaceLock& operator=(const SpaceLock&) = delete;
    SpaceLockProc release;
};
