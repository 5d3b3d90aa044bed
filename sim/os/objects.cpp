// Handles, named objects, mutexes, semaphores and waiting.
#include "os/objects.h"

#include <sys/mman.h>

#include <chrono>
#include <map>

#include "os/services.h"
#include "platform/win32_kernel.h"

namespace {

// Implements the Win32 calls for mutexes, semaphores, waiting and closing over one table that maps
// handle values to shared KernelObject records. A create or open call finds or makes the object
// and gives it a new handle; the other calls turn a handle back into its object before they act on
// it. Table and objects are guarded by simObjectLock, which the exported calls take and the lookup
// helpers expect to be held already. A release that frees something signals simObjectSignal, and
// the woken waiters try again to take their object.
struct ObjectTable {
    std::map<uintptr_t, std::shared_ptr<KernelObject>> handles;
    // Values go up by 4 (0x100, 0x104, ...) and a closed one is not handed out again, so a stale
    // handle is noticed instead of reaching a newer object.
    uintptr_t nextHandle = 0x100;
};

ObjectTable& table()
{
    static ObjectTable t;
    return t;
}

DWORD callingThread() { return GetCurrentThreadId(); }

// Finds the object of that name, whatever its kind, or makes a new one. All kinds share one set of
// names, so a mutex name already held by a semaphore comes back with wrongKind set, and the caller
// must refuse it. A new object is not in the table yet: the caller has to pass it to simOpenHandle
// under the same lock, or another call with that name would make a second object.
std::shared_ptr<KernelObject> makeNamed(ObjectKind kind, const char* name, bool* existed,
                                        bool* wrongKind)
{
    *existed = false;
    *wrongKind = false;
    // An empty name counts as none. Unnamed objects carry an empty name, so looking one up would
    // match an unrelated object.
    if (name && *name) {
        if (auto found = simNamedObject(simFoldCase(name))) {
            *existed = true;
            *wrongKind = found->kind != kind;
            return found;
        }
    }
    auto object = std::make_shared<KernelObject>();
    object->kind = kind;
    if (name)
        object->name = simFoldCase(name);
    return object;
}

// Whether the object can be taken by the calling thread now; takes it when so.
bool takeObject(KernelObject& object, DWORD thread)
{
    if (object.kind == ObjectKind::Mutex) {
        // The owner may take its mutex again without waiting; each take adds to the recursion and
        // needs its own ReleaseMutex.
        if (object.owner != 0 && object.owner != thread)
            return false;
        object.owner = thread;
        ++object.recursion;
        return true;
    }
    if (object.count == 0)
        return false;
    --object.count;
    return true;
}

}  // namespace

KernelObject::~KernelObject()
{
    // Runs when the last shared_ptr goes, which can be later than the close of the last handle.
    if (memory)
        munmap(memory, size);
}

std::mutex& simObjectLock()
{
    static std::mutex lock;
    return lock;
}

std::condition_variable& simObjectSignal()
{
    static std::condition_variable signal;
    return signal;
}

HANDLE simOpenHandle(const std::shared_ptr<KernelObject>& object)
{
    ObjectTable& t = table();
    uintptr_t value = t.nextHandle;
    t.nextHandle += 4;
    t.handles[value] = object;
    // Counted apart from the shared_ptr's use count, because a waiting thread holds a reference
    // too. CloseHandle needs the number of handles alone.
    ++object->handles;
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> simHandleObject(HANDLE handle)
{
    ObjectTable& t = table();
    auto found = t.handles.find(reinterpret_cast<uintptr_t>(handle));
    return found == t.handles.end() ? nullptr : found->second;
}

// Walks the open handles, so a name lasts only as long as some handle to its object is open.
std::shared_ptr<KernelObject> simNamedObject(const std::string& foldedName)
{
    for (auto& [value, object] : table().handles)
        if (object->name == foldedName)
            return object;
    return nullptr;
}

void simVisitObjects(void (*visit)(const KernelObject& object, void* context), void* context)
{
    for (auto& [value, object] : table().handles)
        visit(*object, context);
}

// Takes the lock itself, so a caller must not hold it already: the mutex is not recursive.
unsigned simLiveHandles()
{
    std::lock_guard guard(simObjectLock());
    return static_cast<unsigned>(table().handles.size());
}

extern "C" {

HANDLE STDCALL CreateMutexA(SecurityAttributes*, BOOL initialOwner, const char* name)
{
    if (simCallFails(SimService::CreateMutex)) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    DWORD thread = callingThread();
    std::lock_guard guard(simObjectLock());
    bool existed, wrongKind;
    auto object = makeNamed(ObjectKind::Mutex, name, &existed, &wrongKind);
    if (wrongKind) {
        simSetError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // initialOwner counts only for a new mutex. A caller that reaches an existing one does not own
    // it and has to wait for it.
    if (!existed && initialOwner) {
        object->owner = thread;
        object->recursion = 1;
    }
    // Set on success as well: both outcomes return a handle, and the error is what tells a new
    // object from an existing one.
    simSetError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return simOpenHandle(object);
}

BOOL STDCALL ReleaseMutex(HANDLE mutex)
{
    DWORD thread = callingThread();
    if (simCallFails(SimService::ReleaseMutex)) {
        simSetError(ERROR_NOT_OWNER);
        return FALSE;
    }
    std::lock_guard guard(simObjectLock());
    auto object = simHandleObject(mutex);
    if (!object || object->kind != ObjectKind::Mutex) {
        simNoteBadRelease();
        simSetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->owner != thread) {
        simNoteBadRelease();
        simSetError(ERROR_NOT_OWNER);
        return FALSE;
    }
    // A mutex taken three times needs three releases; only the last one clears the owner and wakes
    // the waiters.
    if (--object->recursion == 0) {
        object->owner = 0;
        // All waiters are woken because they share one condition whatever object they want; waking
        // a single one could pick a thread that waits for something else.
        simObjectSignal().notify_all();
    }
    return TRUE;
}

HANDLE STDCALL CreateSemaphoreA(SecurityAttributes*, LONG initialCount, LONG maximumCount,
                                const char* name)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        simSetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (simCallFails(SimService::CreateSemaphore)) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard guard(simObjectLock());
    bool existed, wrongKind;
    auto object = makeNamed(ObjectKind::Semaphore, name, &existed, &wrongKind);
    if (wrongKind) {
        simSetError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!existed) {
        object->count = initialCount;
        object->maximum = maximumCount;
    }
    simSetError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return simOpenHandle(object);
}

HANDLE STDCALL OpenSemaphoreA(DWORD, BOOL, const char* name)
{
    if (simCallFails(SimService::OpenSemaphore)) {
        simSetError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard guard(simObjectLock());
    auto object = name ? simNamedObject(simFoldCase(name)) : nullptr;
    if (!object || object->kind != ObjectKind::Semaphore) {
        simSetError(object ? ERROR_INVALID_HANDLE : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return simOpenHandle(object);
}

BOOL STDCALL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount)
{
    if (simCallFails(SimService::ReleaseSemaphore)) {
        simSetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(simObjectLock());
    auto object = simHandleObject(semaphore);
    if (!object || object->kind != ObjectKind::Semaphore) {
        simSetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Subtracting from the maximum avoids an overflow in count + releaseCount. With maximum 2 and
    // count 1, a release of 2 is refused (1 > 0) and changes nothing, while a release of 1 passes.
    if (releaseCount <= 0 || object->count > object->maximum - releaseCount) {
        simSetError(ERROR_TOO_MANY_SEMAPHORES);
        return FALSE;
    }
    if (previousCount)
        *previousCount = object->count;
    object->count += releaseCount;
    simObjectSignal().notify_all();
    return TRUE;
}

DWORD STDCALL WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    DWORD thread = callingThread();
    if (simCallFails(SimService::WaitForSingleObject)) {
        simSetError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    std::unique_lock guard(simObjectLock());
    auto object = simHandleObject(handle);
    if (!object || (object->kind != ObjectKind::Mutex && object->kind != ObjectKind::Semaphore)) {
        simSetError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // The test also takes the object, under the lock, so no other thread can slip in between
    // seeing it free and taking it. The local shared_ptr keeps the object alive even if its handle
    // is closed during the wait.
    auto ready = [&] { return takeObject(*object, thread); };
    if (milliseconds == INFINITE) {
        simObjectSignal().wait(guard, ready);
        return WAIT_OBJECT_0;
    }
    // A timeout of 0 still runs the test, so it works as a poll.
    bool taken = simObjectSignal().wait_for(guard, std::chrono::milliseconds(milliseconds), ready);
    return taken ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL STDCALL CloseHandle(HANDLE handle)
{
    if (simCallFails(SimService::CloseHandle)) {
        simSetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Declared outside the locked block, so that if this is the last reference the destructor runs
    // after the lock is released.
    std::shared_ptr<KernelObject> object;
    bool lastDevice = false;
    {
        std::lock_guard guard(simObjectLock());
        object = simHandleObject(handle);
        if (!object) {
            simNoteBadRelease();
            simSetError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        table().handles.erase(reinterpret_cast<uintptr_t>(handle));
        --object->handles;
        lastDevice = object->kind == ObjectKind::Device && object->handles == 0;
    }
    // Called after the lock is released, so the port may use the handle services itself.
    if (lastDevice && simKernelPorts().closeDevice)
        simKernelPorts().closeDevice();
    return TRUE;
}

}  // extern "C"
