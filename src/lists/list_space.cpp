// Opening and closing a display list, and the space its op records go into. glNewList makes the
// list and has the client library route every later call to a compile table; glEndList enters
// the list into the name space and routes the calls back.
#include "lists/list_space.h"

#include <algorithm>
#include <cstring>

#include "coproc/lighting_balance.h"
#include "context/context.h"
#include "driver/error_log.h"
#include "driver/make_current.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "platform/win32_kernel.h"
#include "lists/list_box.h"
#include "lists/list_namespace.h"
#include "lists/list_postprocess.h"
#include "lists/packet_segments.h"
#include "pipeline/host_arrays.h"
#include "pipeline/mode_word.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"
#include "state/state_calls.h"

namespace {

constexpr uint32_t firstCapacity = 32000;
constexpr uint32_t growthStep = 32000;
constexpr uint32_t doublingLimit = 512000;

// Enters the list into the name space, unless a list of its name runs elsewhere: that one stays
// and the new one goes, with all it owns. So does a list that finds no bucket array.
void enterList(GLContextRecord* ctx, ListObject* list)
{
    ListNamespace* space = ctx->lists.listNamespace;
    SpaceLock lock(space);
    space->flushBeforeFree = 1;
    if (ListObject** slot = __glLookupList(ctx, list->name)) {
        ListObject* old = *slot;
        if (old->executionCount > 0) {
            __glFreeListObject(ctx, list);
            return;
        }
        old->executionCount = -1;
        __glDeleteListObject(ctx, list->name);
    }
    // A list whose name is not in use could be called but never deleted, so it goes as well.
    const bool linked = __glEnsureListBuckets(ctx, space);
    const bool named = __glAddListName(ctx, list->name);
    if (!linked || !named) {
        __glFreeListObject(ctx, list);
        return;
    }
    __glLinkListObject(space, list);
    ListDataBlock* data = list->data;
    const uint32_t used = data->used;
    if (auto* shrunk = static_cast<ListDataBlock*>(__glReallocBlock(ctx, data, used + 8))) {
        shrunk->capacity = used;
        list->data = shrunk;
    }
}

// Closes the open list with the records committed so far. Runs once per list: what the closing
// itself records cannot close it again.
void closeList(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    l.listClosing = 1;
    __glFinishListBox(ctx, l.listCompiling, 1);
    if (driverOptions.orbexPresent)
        __ZIRCAOrbexFinishList(ctx);

    enterList(ctx, l.listCompiling);
    l.listVertexCountMax = std::max(l.listVertexCountMax, l.listVertexCount);
    l.listCompiling = nullptr;
    l.listWritePointer = nullptr;
    l.listClosing = 0;
    __wglSetImmediateTable(ctx);
    __ZIRCAOrbexSwitchCoreClock(ctx);
}

}  // namespace

void STDCALL glNewList(GLuint name, GLenum mode)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    __ZIRCAOrbexDisarmLightingBalance(ctx);
    ListFields& l = ctx->lists;
    if (l.listCompiling != nullptr) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    if (name == 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    flushBatch(ctx);
    l.listFoldMatrix = 0;
    l.listBoxPending = 0;
    l.listVertexCount = 0;
    l.listMode = mode;

    auto* list = static_cast<ListObject*>(__glAllocZero(ctx, sizeof(ListObject)));
    if (list == nullptr)
        return;
    auto* data = static_cast<ListDataBlock*>(__glAlloc(ctx, firstCapacity + sizeof(ListDataBlock)));
    if (data == nullptr) {
        __glFree(ctx, list);
        return;
    }
    data->used = 0;
    data->capacity = firstCapacity;
    list->name = name;
    list->data = data;
    list->textureHeld = 0;
    list->lastBeginOffset = -1;
    list->boxEmpty = 1;
    list->boxValid = 0;
    list->boxVertexCount = 0;
    list->volumeTree = nullptr;
    l.listCompiling = list;
    l.listWritePointer = listRecords(data);

    __wglSetCompileTable(ctx);
    __glSaveBatchFlag(ctx);
    if (driverOptions.orbexPresent)
        __ZIRCAOrbexWriteListHead(ctx);
}

void STDCALL glEndList()
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    if (ctx->lists.listCompiling == nullptr || ctx->lists.listClosing) {
        __glSetError(ctx, GL_INVALID_OPERATION);
        return;
    }
    closeList(ctx);
}

void __glBeginListRecord(GLContextRecord* ctx)
{
    ListObject* list = ctx->lists.listCompiling;
    if (list->contentFlags & ListContent::PrimitiveOpen)
        list->opRecordInPrimitive = 1;
    list->contentFlags |= listHoldsOpRecords;
    __ZIRCAOrbexClosePacketRun(ctx);
}

void __glTakeSpaceInList(GLContextRecord* ctx, int32_t bytes)
{
    ListDataBlock* data = ctx->lists.listCompiling->data;
    if (bytes > static_cast<int32_t>(data->capacity - data->used))
        __wglFatal("__glTakeSpaceInList: too much space taken");
    data->used += static_cast<uint32_t>(bytes);
    ctx->lists.listWritePointer = listRecords(data) + data->used;
}

void __glGiveBackListSpace(GLContextRecord* ctx, int32_t bytes)
{
    if (bytes <= 0)
        return;
    ListDataBlock* data = ctx->lists.listCompiling->data;
    data->used -= static_cast<uint32_t>(bytes);
    ctx->lists.listWritePointer = listRecords(data) + data->used;
}

uint8_t* __glReserveListSpace(GLContextRecord* ctx, int32_t bytes)
{
    ListFields& l = ctx->lists;
    ListObject* list = l.listCompiling;
    if (list == nullptr)
        return nullptr;
    ListDataBlock* data = list->data;
    if (bytes <= static_cast<int32_t>(data->capacity - data->used)) {
        l.listWritePointer = listRecords(data) + data->used;
        return l.listWritePointer;
    }
    const uint64_t needed = uint64_t{data->used} + static_cast<uint64_t>(std::max(bytes, 0));
    uint64_t capacity = (needed + growthStep - 1) / growthStep * growthStep;
    const uint64_t present = __glMemSize(data);
    if (capacity < present)
        capacity = present <= doublingLimit ? 2 * present : present + doublingLimit;
    ListDataBlock* grown = nullptr;
    if (capacity + sizeof(ListDataBlock) <= UINT32_MAX) {
        grown = static_cast<ListDataBlock*>(
            __glReallocBlock(ctx, data, static_cast<uint32_t>(capacity + sizeof(ListDataBlock))));
    }
    if (grown == nullptr) {
        // The list ends with what it holds; the record that asked for the space is dropped.
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        if (!l.listClosing)
            closeList(ctx);
        return nullptr;
    }
    grown->capacity = static_cast<uint32_t>(capacity);
    list->data = grown;
    l.listWritePointer = listRecords(grown) + grown->used;
    return l.listWritePointer;
}

void __glRecordListError(GLenum code)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->lists.listCompiling == nullptr)
        return;
    __glBeginListRecord(ctx);
    ListFields& l = ctx->lists;
    if (l.listCompiling == nullptr)
        return;
    l.listFoldMatrix = 0;
    const uint32_t record[2] = {ListOp::RecordedError, code};
    memcpy(l.listWritePointer, record, sizeof record);
    __glTakeSpaceInList(ctx, sizeof record);
    __glReserveListSpace(ctx, listRecordMargin);
}

uint32_t ListExecRecordedError(GLContextRecord* ctx, uint8_t* args)
{
    uint32_t code;
    memcpy(&code, args, sizeof code);
    __glSetError(ctx, code);
    return 4;
}
