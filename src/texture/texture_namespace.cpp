// Texture names: the hash table of named objects, the runs of names in use behind glGenTextures
// and the range deletion, the reference counts that keep an object while anything binds it, and
// the sharing and release of a name space.
//
// Range ends are taken in 64 bits, so that a run may end at the highest name without wrapping.
// The name space's lock is held around every look at the table or the runs and every change of a
// named object's count; where the critical section is taken too, it is taken first. A private
// space is locked by the critical section rather than by nothing: sharing moves it to the mutex
// inside that section, so a thread of the giving context that is inside the lock holds the move
// off, and one that waits for it finds the mutex named and takes that instead.
#include "texture/texture_namespace.h"

#include <algorithm>

#include "context/context.h"
#include "driver/locks.h"
#include "driver/memory.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "lists/list_texture.h"
#include "texture/texture_binding.h"
#include "texture/texture_pages.h"
#include "texture/texture_state.h"

namespace {

constexpr uint64_t pastHighestName = uint64_t{1} << 32;

uint64_t endOf(const TextureNameRange* range) { return uint64_t{range->first} + range->count; }

TextureNameRange* newRange(GLContextRecord* ctx, TextureNameRange* next, uint32_t first,
                           uint32_t count)
{
    auto* range = static_cast<TextureNameRange*>(__glAlloc(ctx, sizeof(TextureNameRange)));
    if (range == nullptr)
        return nullptr;
    *range = {next, first, count};
    return range;
}

void freeRange(GLContextRecord* ctx, TextureNameRange* range) { __glFree(ctx, range); }

// The slot of the name's node after moving it to the front of its chain, or null.
TextureHashNode** findNode(TextureNamespace* space, uint32_t name)
{
    if (space->table == nullptr)
        return nullptr;
    TextureHashNode** head = &space->table[name % textureBucketCount];
    TextureHashNode** slot = head;
    while (*slot != nullptr && (*slot)->name != name)
        slot = &(*slot)->next;
    TextureHashNode* node = *slot;
    if (node == nullptr)
        return nullptr;
    if (slot != head) {
        *slot = node->next;
        node->next = *head;
        *head = node;
    }
    return head;
}

void submitFresh(GLContextRecord* ctx)
{
    if (!ctx->link.kernelAttached)
        return;
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

// Frees an object that nothing refers to any more: its images and its board handle, or its host
// pages. Commands already written may still use them, so they go to the board first.
}  // namespace

void __glFreeTextureObject(GLContextRecord* ctx, TextureObject* object)
{
    PipelineFields& p = ctx->pipe;
    if (p.pendingTexture == object) {
        p.pendingTexture = nullptr;
        p.downloadPending[0] = 0;
        p.downloadPending[1] = 0;
    }
    if (p.textureInUse == object)
        p.textureInUse = nullptr;
    TextureState& state = object->state;
    for (TextureUnitState& unit : ctx->tex.textureUnits)
        if (unit.stateInUse == &state)
            unit.stateInUse = nullptr;
    for (TextureUnitState& unit : ctx->tex.textureUnits)
        if (unit.formatSent == &state)
            unit.formatSent = nullptr;
    if (!ctx->config.hostTextureMemory) {
        for (TextureLevel& level : state.levels) {
            __glFree(ctx, level.image);
            level.image = nullptr;
        }
        // A handle that a display list lent the texture is the list's to give back. A context
        // that never reached the kernel (one that shares the space but was never current) has
        // no kernel context to name in the request.
        const uint32_t own = __glTextureLeavesListMemory(ctx, &state);
        if (own > 1 && ctx->link.kernelAttached) {
            submitFresh(ctx);
            ctx->life.hardwareInterface->deleteTextureHandle(ctx, &ctx->link, own);
        }
    } else {
        submitFresh(ctx);
        __ZIRCAFreeTexturePages(ctx, &state);
        __glTextureLeavesListMemory(ctx, &state);
    }
    __glFree(ctx, object);
}

namespace {

// Drops the table's reference of a node's object and frees the node.
void dropNode(GLContextRecord* ctx, TextureHashNode* node)
{
    if (TextureObject* object = node->object) {
        if (--object->refCount <= 0)
            __glFreeTextureObject(ctx, object);
    }
    __glFree(ctx, node);
}

struct SharedSection {
    SharedSection() { __wglLockShared(); }
    ~SharedSection() { __wglUnlockShared(); }
    SharedSection(const SharedSection&) = delete;
    SharedSection& operator=(const SharedSection&) = delete;
};

void deleteRange(GLContextRecord* ctx, TextureNamespace* space, uint64_t low, uint64_t high)
{
    TextureLock lock(space);
    TextureNameRange** link = &space->usedRanges;
    while (*link != nullptr && (*link)->first < high) {
        TextureNameRange* range = *link;
        const uint64_t first = range->first;
        const uint64_t end = endOf(range);
        if (end <= low) {
            link = &range->next;
            continue;
        }
        const uint64_t cutLow = std::max(low, first);
        const uint64_t cutHigh = std::min(high, end);
        if (space->table != nullptr) {
            if (cutHigh - cutLow <= textureBucketCount) {
                for (uint64_t name = cutLow; name < cutHigh; ++name) {
                    TextureHashNode** slot = findNode(space, static_cast<uint32_t>(name));
                    if (slot == nullptr)
                        continue;
                    TextureHashNode* node = *slot;
                    *slot = node->next;
                    dropNode(ctx, node);
                }
            } else {
                for (uint32_t b = 0; b < textureBucketCount; ++b) {
                    TextureHashNode** slot = &space->table[b];
                    while (*slot != nullptr) {
                        TextureHashNode* node = *slot;
                        if (node->name >= cutLow && node->name < cutHigh) {
                            *slot = node->next;
                            dropNode(ctx, node);
                        } else {
                            slot = &node->next;
                        }
                    }
                }
            }
        }
        if (cutLow > first) {
            if (cutHigh < end) {
                // Without a node for the tail the whole range stays reserved.
                TextureNameRange* tail = newRange(ctx, range->next, static_cast<uint32_t>(cutHigh),
                                                  static_cast<uint32_t>(end - cutHigh));
                if (tail == nullptr)
                    return;
                range->next = tail;
            }
            range->count = static_cast<uint32_t>(cutLow - first);
            link = &range->next;
        } else if (cutHigh < end) {
            range->first = static_cast<uint32_t>(cutHigh);
            range->count = static_cast<uint32_t>(end - cutHigh);
            link = &range->next;
        } else {
            *link = range->next;
            freeRange(ctx, range);
        }
    }
}

// Enters a name into the runs at its first bind. The caller holds the lock.
void enterName(GLContextRecord* ctx, TextureNamespace* space, uint32_t name)
{
    const uint64_t n = name;
    TextureNameRange** link = &space->usedRanges;
    while (*link != nullptr) {
        TextureNameRange* range = *link;
        const uint64_t end = endOf(range);
        if (n >= range->first && n < end)
            return;
        if (n + 1 == range->first) {
            range->first = name;
            range->count += 1;
            return;
        }
        if (n == end) {
            range->count += 1;
            TextureNameRange* next = range->next;
            if (next != nullptr && n + 1 == next->first) {
                range->count += next->count;
                range->next = next->next;
                freeRange(ctx, next);
            }
            return;
        }
        if (n < range->first)
            break;
        link = &range->next;
    }
    if (TextureNameRange* added = newRange(ctx, *link, name, 1))
        *link = added;
}

// The first of count free names: after the first range that has room behind it, else below the
// first range (never 0); 0 when there is no room at all.
uint32_t allocateNames(GLContextRecord* ctx, TextureNamespace* space, uint32_t count)
{
    TextureNameRange* head = space->usedRanges;
    if (head == nullptr) {
        space->usedRanges = newRange(ctx, nullptr, 1, count);
        return space->usedRanges != nullptr ? 1 : 0;
    }
    for (TextureNameRange* range = head; range != nullptr; range = range->next) {
        const uint64_t end = endOf(range);
        TextureNameRange* next = range->next;
        const uint64_t limit = next != nullptr ? next->first : pastHighestName;
        if (end + count > limit)
            continue;
        range->count += count;
        if (next != nullptr && end + count == next->first) {
            range->count += next->count;
            range->next = next->next;
            freeRange(ctx, next);
        }
        return static_cast<uint32_t>(end);
    }
    if (uint64_t{count} < head->first) {
        const uint32_t first = head->first - count;
        head->first = first;
        head->count += count;
        return first;
    }
    return 0;
}

}  // namespace

TextureNamespace* __glNewTextureNamespace(GLContextRecord* ctx)
{
    auto* space = static_cast<TextureNamespace*>(__glAllocZero(ctx, sizeof(TextureNamespace)));
    if (space == nullptr)
        return nullptr;
    space->refCount = 1;
    space->lock = &__glEnterListSection;
    space->unlock = &__glLeaveListSection;
    return space;
}

TextureNamespace* __glShareTextureNamespace(GLContextRecord* ctx)
{
    TextureNamespace* space = ctx->tex.textureNamespace;
    if (space == nullptr)
        return nullptr;
    SharedSection section;
    space->refCount += 1;
    __glShareSpaceLock(&space->lock, &space->unlock);
    return space;
}

void __glReleaseTextureNamespace(GLContextRecord* ctx)
{
    TextureNamespace* space = ctx->tex.textureNamespace;
    if (space == nullptr)
        return;
    SharedSection section;
    ctx->tex.textureNamespace = nullptr;
    if (space->refCount > 1) {
        space->refCount -= 1;
        return;
    }
    if (space->table != nullptr) {
        for (uint32_t b = 0; b < textureBucketCount; ++b) {
            TextureHashNode* node = space->table[b];
            while (node != nullptr) {
                TextureHashNode* next = node->next;
                // The last user has unbound what it bound: nothing else refers to the objects.
                if (node->object != nullptr)
                    __glFreeTextureObject(ctx, node->object);
                __glFree(ctx, node);
                node = next;
            }
        }
        __glFree(ctx, space->table);
    }
    TextureNameRange* range = space->usedRanges;
    while (range != nullptr) {
        TextureNameRange* next = range->next;
        freeRange(ctx, range);
        range = next;
    }
    __glFree(ctx, space);
}

void __glDeleteTextureRangeInContext(uint32_t first, int32_t count, GLContextRecord* ctx)
{
    if (count <= 0 || ctx->tex.textureNamespace == nullptr)
        return;
    const uint64_t low = first;
    const uint64_t high = std::min(low + static_cast<uint64_t>(count), pastHighestName);
    deleteRange(ctx, ctx->tex.textureNamespace, low, high);
}

void __glDeleteTextureRange(uint32_t first, int32_t count)
{
    if (GLContextRecord* ctx = liveContext())
        __glDeleteTextureRangeInContext(first, count, ctx);
}

TextureObject* __glLookupTextureObject(GLContextRecord* ctx, uint32_t name)
{
    TextureNamespace* space = ctx->tex.textureNamespace;
    TextureLock lock(space);
    TextureHashNode** slot = findNode(space, name);
    if (slot == nullptr || (*slot)->object == nullptr)
        return nullptr;
    TextureObject* object = (*slot)->object;
    object->refCount += 1;
    return object;
}

void __glReleaseTextureObject(GLContextRecord* ctx, TextureObject* object)
{
    if (object == nullptr || object->state.params.name == 0)
        return;
    bool last = false;
    {
        TextureLock lock(ctx->tex.textureNamespace);
        last = --object->refCount <= 0;
    }
    if (last)
        __glFreeTextureObject(ctx, object);
}

TextureObject* __glEnterTextureObject(GLContextRecord* ctx, uint32_t name, TextureObject* object)
{
    TextureNamespace* space = ctx->tex.textureNamespace;
    TextureLock lock(space);
    // Another context may have entered the name since this one looked.
    if (TextureHashNode** slot = findNode(space, name)) {
        if (TextureObject* other = (*slot)->object) {
            other->refCount += 1;
            return other;
        }
    }
    if (space->table == nullptr) {
        // NOLINTBEGIN(bugprone-sizeof-expression): the buckets are pointers
        space->table = static_cast<TextureHashNode**>(
            __glAllocArray(ctx, textureBucketCount, sizeof(TextureHashNode*)));
        // NOLINTEND(bugprone-sizeof-expression)
    }
    // An object that is in no table could never be found again, nor freed: without a table the
    // bind runs out of memory.
    if (space->table == nullptr)
        return nullptr;
    auto* node = static_cast<TextureHashNode*>(__glAlloc(ctx, sizeof(TextureHashNode)));
    if (node == nullptr)
        return nullptr;
    TextureHashNode** head = &space->table[name % textureBucketCount];
    *node = {name, *head, object};
    *head = node;
    enterName(ctx, space, name);
    object->refCount += 1;
    return object;
}

void STDCALL glGenTextures(GLsizei n, GLuint* textures)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    if (n < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (n == 0)
        return;
    TextureNamespace* space = ctx->tex.textureNamespace;
    uint32_t first = 0;
    {
        TextureLock lock(space);
        first = allocateNames(ctx, space, static_cast<uint32_t>(n));
    }
    if (first == 0) {
        // A failed allocation has recorded GL_OUT_OF_MEMORY already; the first error stays.
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return;
    }
    for (GLsizei i = 0; i < n; ++i)
        textures[i] = first + static_cast<uint32_t>(i);
}

GLboolean STDCALL glIsTexture(GLuint name)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd || name == 0)
        return GL_FALSE;
    TextureObject* object = __glLookupTextureObject(ctx, name);
    if (object == nullptr)
        return GL_FALSE;
    __glReleaseTextureObject(ctx, object);
    return GL_TRUE;
}

void STDCALL glDeleteTextures(GLsizei n, const GLuint* textures)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    if (n < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (n == 0)
        return;
    // What is drawn already and what the chip's line texture holds go first.
    __glPrepareTextureBinding(ctx);
    SharedSection section;
    TextureNamespace* space = ctx->tex.textureNamespace;
    auto* doomed = static_cast<uint8_t*>(__glAllocZero(ctx, static_cast<uint32_t>(n)));
    if (doomed == nullptr)
        return;

    // An object goes only when nothing but the table and this context's units refers to it.
    {
        TextureLock lock(space);
        for (GLsizei i = 0; i < n; ++i) {
            TextureHashNode** slot = findNode(space, textures[i]);
            if (slot == nullptr || (*slot)->object == nullptr)
                continue;
            TextureObject* object = (*slot)->object;
            const bool goes = object->refCount <= 1 ||
                              (object->refCount == 2 && __glTextureBoundInContext(ctx, object));
            if (goes) {
                object->state.deleted = 1;
                doomed[i] = 1;
            }
        }
    }

    for (GLsizei i = 0; i < n; ++i) {
        if (doomed[i])
            __glUnbindTextureName(ctx, textures[i]);
    }

    // Consecutive names that all go are deleted as one range.
    for (GLsizei i = 0; i < n;) {
        if (!doomed[i]) {
            ++i;
            continue;
        }
        GLsizei j = i + 1;
        while (j < n && doomed[j] && uint64_t{textures[j]} == uint64_t{textures[j - 1]} + 1)
            ++j;
        deleteRange(ctx, space, textures[i], uint64_t{textures[i]} + static_cast<uint64_t>(j - i));
        i = j;
    }
    __glFree(ctx, doomed);
}
