// Display-list names: the runs of names in use behind glGenLists, glIsList and glDeleteLists, the
// hash table of compiled lists, the deletion of a list with all it owns, and the sharing and
// release of a name space.
//
// Names are u32, but every sum of a name and a count is taken in 64 bits: a run may end at the
// highest name, and a name past it must neither wrap to 0 nor land on names in use.
//
// Contexts that share a space may run on different threads. The space's lock is held for every
// look at the runs and the table; where the critical section is also taken it is taken first. A
// list that is deleted while it runs is unlinked at once and freed by the run that ends last.
#include "lists/list_namespace.h"

#include <algorithm>

#include "context/context.h"
#include "driver/locks.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "driver/space_lock.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "platform/win32_kernel.h"
#include "lists/list_memory.h"
#include "lists/list_space.h"
#include "lists/list_texture.h"
#include "lists/packet_segments.h"
#include "lists/volume_tree.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"

namespace {

constexpr uint32_t defaultBucketCount = 1021;
constexpr uint32_t unigraphicsBucketCount = 90000;
constexpr uint64_t pastHighestName = uint64_t{1} << 32;

uint64_t endOf(const ListNameRange* range) { return uint64_t{range->first} + range->count; }

struct SharedSection {
    SharedSection() { __wglLockShared(); }
    ~SharedSection() { __wglUnlockShared(); }
    SharedSection(const SharedSection&) = delete;
    SharedSection& operator=(const SharedSection&) = delete;
};

ListNameRange* newRange(GLContextRecord* ctx, ListNameRange* next, uint32_t first, uint32_t count)
{
    auto* range = static_cast<ListNameRange*>(__glAlloc(ctx, sizeof(ListNameRange)));
    if (range != nullptr)
        *range = {next, first, count};
    return range;
}

// The context of a list call, or null on the null context and between glBegin and glEnd.
GLContextRecord* listContext()
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return nullptr;
    return ctx;
}

// A list that has just been unlinked: freed now unless it runs, in which case its last run does.
void retireList(GLContextRecord* ctx, ListObject* list)
{
    if (list->executionCount < 0) {
        __glFreeListObject(ctx, list);
        return;
    }
    list->orphaned = 1;
}

// Unlinks and retires every list named in [low, high). Lists are looked up name by name while
// that is cheaper than a walk over the whole table.
void deleteListsIn(GLContextRecord* ctx, ListNamespace* space, uint64_t low, uint64_t high)
{
    if (space->buckets == nullptr || low >= high)
        return;
    if (high - low <= space->bucketCount) {
        for (uint64_t name = low; name < high; ++name)
            __glDeleteListObject(ctx, static_cast<uint32_t>(name));
        return;
    }
    for (uint32_t b = 0; b < space->bucketCount; ++b) {
        ListObject** slot = &space->buckets[b];
        while (*slot != nullptr) {
            ListObject* list = *slot;
            if (list->name >= low && list->name < high) {
                *slot = list->next;
                retireList(ctx, list);
            } else {
                slot = &list->next;
            }
        }
    }
}

// Marks the idle lists named in [low, high) as doomed; a running one keeps its count.
void markListsIn(ListNamespace* space, uint64_t low, uint64_t high)
{
    if (space->buckets == nullptr || low >= high)
        return;
    auto mark = [](ListObject* list) {
        if (InterlockedDecrement(&list->executionCount) >= 0)
            InterlockedIncrement(&list->executionCount);
    };
    if (high - low <= space->bucketCount) {
        for (uint64_t name = low; name < high; ++name) {
            const uint32_t n = static_cast<uint32_t>(name);
            for (ListObject* list = space->buckets[n % space->bucketCount]; list; list = list->next)
                if (list->name == n)
                    mark(list);
        }
        return;
    }
    for (uint32_t b = 0; b < space->bucketCount; ++b)
        for (ListObject* list = space->buckets[b]; list; list = list->next)
            if (list->name >= low && list->name < high)
                mark(list);
}

}  // namespace

ListNamespace* __glNewListNamespace(GLContextRecord* ctx)
{
    auto* space = static_cast<ListNamespace*>(__glAllocZero(ctx, sizeof(ListNamespace)));
    if (space == nullptr)
        return nullptr;
    space->shareCount = 1;
    space->lock = &__glEnterListSection;
    space->unlock = &__glLeaveListSection;
    return space;
}

ListNamespace* __glShareListNamespace(GLContextRecord* ctx)
{
    ListNamespace* space = ctx->lists.listNamespace;
    if (space == nullptr)
        return nullptr;
    SharedSection section;
    space->shareCount += 1;
    __glShareSpaceLock(&space->lock, &space->unlock);
    return space;
}

void __glReleaseListNamespace(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    // A list still open when its context goes is nobody else's.
    if (l.listCompiling != nullptr) {
        __glFreeListObject(ctx, l.listCompiling);
        l.listCompiling = nullptr;
        l.listWritePointer = nullptr;
    }
    ListNamespace* space = l.listNamespace;
    if (space == nullptr)
        return;
    SharedSection section;
    if (space->shareCount > 1) {
        space->shareCount -= 1;
        l.listNamespace = nullptr;
        return;
    }
    if (space->buckets != nullptr) {
        space->flushBeforeFree = 1;
        for (uint32_t b = 0; b < space->bucketCount; ++b) {
            ListObject* list = space->buckets[b];
            while (list != nullptr) {
                ListObject* next = list->next;
                __glFreeListObject(ctx, list);
                list = next;
            }
        }
        __glFree(ctx, space->buckets);
    }
    // Kept until here: freeing a list's registered segments waits for the board through it.
    l.listNamespace = nullptr;
    ListNameRange* range = space->nameRanges;
    while (range != nullptr) {
        ListNameRange* next = range->next;
        __glFree(ctx, range);
        range = next;
    }
    __glFree(ctx, space);
}

ListObject** __glLookupList(GLContextRecord* ctx, uint32_t name)
{
    ListNamespace* space = ctx->lists.listNamespace;
    if (space == nullptr || space->buckets == nullptr)
        return nullptr;
    ListObject** head = &space->buckets[name % space->bucketCount];
    ListObject** slot = head;
    while (*slot != nullptr && (*slot)->name != name)
        slot = &(*slot)->next;
    ListObject* list = *slot;
    if (list == nullptr)
        return nullptr;
    if (slot != head) {
        *slot = list->next;
        list->next = *head;
        *head = list;
    }
    return head;
}

bool __glEnsureListBuckets(GLContextRecord* ctx, ListNamespace* space)
{
    if (space->buckets != nullptr)
        return true;
    const uint32_t count =
        driverOptions.supportUnigraphics ? unigraphicsBucketCount : defaultBucketCount;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the buckets are pointers
    space->buckets = static_cast<ListObject**>(__glAllocArray(ctx, count, sizeof(ListObject*)));
    if (space->buckets == nullptr)
        return false;
    space->bucketCount = count;
    return true;
}

void __glLinkListObject(ListNamespace* space, ListObject* list)
{
    ListObject** head = &space->buckets[list->name % space->bucketCount];
    list->next = *head;
    *head = list;
}

bool __glAddListName(GLContextRecord* ctx, uint32_t name)
{
    ListNamespace* space = ctx->lists.listNamespace;
    const uint64_t n = name;
    ListNameRange* range = space->nameRanges;
    if (range == nullptr || n + 1 < range->first) {
        ListNameRange* added = newRange(ctx, range, name, 1);
        if (added == nullptr)
            return false;
        space->nameRanges = added;
        return true;
    }
    while (range->next != nullptr && n > endOf(range) && n + 1 >= range->next->first)
        range = range->next;
    const uint64_t end = endOf(range);
    if (n >= range->first && n < end)
        return true;
    if (n + 1 == range->first) {
        range->first = name;
        range->count += 1;
        return true;
    }
    if (n == end) {
        range->count += 1;
        ListNameRange* next = range->next;
        if (next != nullptr && n + 1 == next->first) {
            range->count += next->count;
            range->next = next->next;
            __glFree(ctx, next);
        }
        return true;
    }
    ListNameRange* added = newRange(ctx, range->next, name, 1);
    if (added == nullptr)
        return false;
    range->next = added;
    return true;
}

bool __glDeleteListObject(GLContextRecord* ctx, uint32_t name)
{
    ListObject** slot = __glLookupList(ctx, name);
    if (slot == nullptr)
        return false;
    ListObject* list = *slot;
    *slot = list->next;
    retireList(ctx, list);
    return true;
}

void __glFreeListObject(GLContextRecord* ctx, ListObject* list)
{
    if (list->textureHeld)
        __glReleaseListTexture(ctx, list, true);
    __ZIRCAFreeListMemory(ctx, list);
    if (list->packetSegments != nullptr)
        __ZIRCAOrbexFreeListSegments(ctx, list);
    if (list->volumeTree != nullptr)
        __glFreeListVolumeTree(ctx, list);
    __glFree(ctx, list->data);
    __glFree(ctx, list);
}

GLuint STDCALL glGenLists(GLsizei range)
{
    GLContextRecord* ctx = listContext();
    if (ctx == nullptr)
        return 0;
    if (range < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return 0;
    }
    if (range == 0)
        return 0;
    ListNamespace* space = ctx->lists.listNamespace;
    SpaceLock lock(space);
    const uint64_t count = static_cast<uint64_t>(range);
    if (space->nameRanges == nullptr) {
        space->nameRanges = newRange(ctx, nullptr, 1, static_cast<uint32_t>(count));
        return space->nameRanges != nullptr ? 1 : 0;
    }
    for (ListNameRange* run = space->nameRanges; run != nullptr; run = run->next) {
        const uint64_t end = endOf(run);
        ListNameRange* next = run->next;
        if (next == nullptr) {
            // The names after the last run are all that is left; below the first run nothing is
            // handed out.
            if (end + count > pastHighestName)
                return 0;
            run->count += static_cast<uint32_t>(count);
            return static_cast<GLuint>(end);
        }
        if (end + count < next->first) {
            run->count += static_cast<uint32_t>(count);
            return static_cast<GLuint>(end);
        }
        if (end + count == next->first) {
            run->count += static_cast<uint32_t>(count) + next->count;
            run->next = next->next;
            __glFree(ctx, next);
            return static_cast<GLuint>(end);
        }
    }
    return 0;
}

GLboolean STDCALL glIsList(GLuint name)
{
    GLContextRecord* ctx = listContext();
    if (ctx == nullptr)
        return GL_FALSE;
    ListNamespace* space = ctx->lists.listNamespace;
    SpaceLock lock(space);
    for (const ListNameRange* run = space->nameRanges; run != nullptr; run = run->next) {
        if (name < run->first)
            return GL_FALSE;
        if (name < endOf(run))
            return GL_TRUE;
    }
    return GL_FALSE;
}

void STDCALL glDeleteLists(GLuint first, GLsizei range)
{
    GLContextRecord* ctx = listContext();
    if (ctx == nullptr)
        return;
    if (range < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (range == 0)
        return;
    ListNamespace* space = ctx->lists.listNamespace;
    SharedSection section;
    SpaceLock lock(space);
    const uint64_t low = first;
    const uint64_t high = std::min(low + static_cast<uint64_t>(range), pastHighestName);

    // A range inside one run splits it: the node for the tail is had before anything changes,
    // so that a call that cannot have it deletes nothing (the allocator records the error).
    ListNameRange* tail = nullptr;
    for (const ListNameRange* run = space->nameRanges; run && run->first < low; run = run->next) {
        if (endOf(run) > high) {
            tail = newRange(ctx, nullptr, static_cast<uint32_t>(high),
                            static_cast<uint32_t>(endOf(run) - high));
            if (tail == nullptr)
                return;
            break;
        }
    }

    // Only the names in use are visited: those of the runs that meet the range.
    for (const ListNameRange* run = space->nameRanges; run && run->first < high; run = run->next)
        markListsIn(space, std::max<uint64_t>(low, run->first), std::min(high, endOf(run)));
    space->flushBeforeFree = 1;

    ListNameRange** link = &space->nameRanges;
    while (*link != nullptr && (*link)->first < high) {
        ListNameRange* run = *link;
        const uint64_t runFirst = run->first;
        const uint64_t runEnd = endOf(run);
        if (runEnd <= low) {
            link = &run->next;
            continue;
        }
        const uint64_t cutLow = std::max(low, runFirst);
        const uint64_t cutHigh = std::min(high, runEnd);
        deleteListsIn(ctx, space, cutLow, cutHigh);
        if (cutLow > runFirst) {
            if (cutHigh < runEnd) {
                tail->next = run->next;
                run->next = tail;
            }
            run->count = static_cast<uint32_t>(cutLow - runFirst);
            link = &run->next;
        } else if (cutHigh < runEnd) {
            run->first = static_cast<uint32_t>(cutHigh);
            run->count = static_cast<uint32_t>(runEnd - cutHigh);
            link = &run->next;
        } else {
            *link = run->next;
            __glFree(ctx, run);
        }
    }
}
