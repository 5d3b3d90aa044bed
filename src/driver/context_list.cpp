// The context list and the null context.
#include "driver/context_list.h"

#include "context/context.h"
#include "platform/current_context.h"

// Keeps the context records in a doubly linked list whose permanent head is this static record, so
// linking needs no separate case for an empty list. New records go in directly behind the head,
// and a lookup starts there and meets the newest first. Linking, unlinking and lookup each hold
// the list's lock through a scoped guard.
constinit GLContextRecord nullContextRecord = {};
constinit GLContextRecord* const nullContextCtx = &nullContextRecord;

namespace {

constinit CriticalSection contextListLock = {};
constinit uint32_t nextContextHandle = 1;

// The destructor releases the lock on every way out, including the return from inside the lookup
// loop; a copy would release it twice, so copying is deleted.
struct ListGuard {
    ListGuard() { EnterCriticalSection(&contextListLock); }
    ~ListGuard() { LeaveCriticalSection(&contextListLock); }
    ListGuard(const ListGuard&) = delete;
    ListGuard& operator=(const ListGuard&) = delete;
};

}  // namespace

void __wglInitContextListLock() { InitializeCriticalSection(&contextListLock); }

void __wglInitNullContext()
{
    nullContextRecord.life.selfRecord = &nullContextRecord;
    nullContextRecord.life.ownerThread = -1;
}

bool __wglIsNullContext(const GLContextRecord* record) { return record == nullContextCtx; }

void __wglLinkContext(GLContextRecord* record)
{
    ListGuard guard;
    GLContextRecord* head = nullContextCtx;
    record->life.prevRecord = head;
    record->life.nextRecord = head->life.nextRecord;
    // With the list head, A, linking B gives head, B, A, and A must then point back to B.
    if (head->life.nextRecord != nullptr) {
        head->life.nextRecord->life.prevRecord = record;
    }
    head->life.nextRecord = record;
}

void __wglUnlinkContext(GLContextRecord* record)
{
    ListGuard guard;
    if (record->life.prevRecord != nullptr) {
        record->life.prevRecord->life.nextRecord = record->life.nextRecord;
    }
    if (record->life.nextRecord != nullptr) {
        record->life.nextRecord->life.prevRecord = record->life.prevRecord;
    }
    // With both links cleared, unlinking the same record again changes nothing.
    record->life.prevRecord = nullptr;
    record->life.nextRecord = nullptr;
}

uint32_t __wglTakeContextHandle() { return nextContextHandle++; }

GLContextRecord* __wglFindContext(uint32_t handle)
{
    ListGuard guard;
    for (GLContextRecord* r = nullContextCtx->life.nextRecord; r != nullptr;
         r = r->life.nextRecord) {
        if (r->life.contextHandle == handle) {
            return r;
        }
    }
    return nullptr;
}
