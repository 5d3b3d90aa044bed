// glCallList and glCallLists: the execution loop that finds a list, guards it against deletion
// while it runs, limits the nesting, and walks its op records through one of three handler
// tables.
#include "lists/list_execute.h"

#include <cstring>

#include "context/context.h"
#include "coproc/orbex_arrays.h"
#include "coproc/orbex_state.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "platform/win32_kernel.h"
#include "hw/command_buffer.h"
#include "lists/host_op_handlers.h"
#include "lists/array_ops.h"
#include "lists/image_ops.h"
#include "lists/list_namespace.h"
#include "lists/list_postprocess.h"
#include "lists/list_space.h"
#include "lists/orbex_op_handlers.h"
#include "lists/packet_segments.h"
#include "lists/volume_tree.h"
#include "pipeline/state_validation.h"
#include "platform/current_context.h"
#include "platform/float_convert.h"
#include "state/error_recorder.h"
#include "state/facet_normal.h"
#include "texture/multitexture.h"

namespace {

// Bits of deferred coprocessor attributes that must be written before a list runs.
constexpr uint32_t dueAttributeBits = 0x7;

// A slot that no handler fills: the records behind such an op cannot be read.
uint32_t stopWalk(GLContextRecord*, uint8_t*) { return listEndOfRecords; }

// One op with its handler for each of the three tables. The three columns share one calling
// convention: the handler gets the context and a pointer just behind the op word, and returns how
// many argument bytes it used, which walkRecords needs to find the next record.
struct ListHandlerRow {
    uint32_t op;
    ListExecProc render;
    ListExecProc feedback;
    ListExecProc orbex;
};

// makeTable writes these rows after the host, coprocessor and multitexture rows, so for an op that
// is listed in both places the row here wins. Most rows repeat one handler because the command
// acts alike in every table.
constexpr ListHandlerRow handlerRows[] = {
    {0, &ListExecCallList, &ListExecCallList_Feedback, &ListExecCallList},
    {1, &ListExecCallLists, &ListExecCallLists_Feedback, &ListExecCallLists},
    {ListOp::RecordedError, &ListExecRecordedError, &ListExecRecordedError, &ListExecRecordedError},
    {ListOp::Bitmap, &ListExecBitmap, &ListExecBitmap, &ListExecBitmap},
    {ListOp::PolygonStipple, &ListExecPolygonStipple, &ListExecPolygonStipple,
     &ListExecPolygonStipple},
    {ListOp::TexImage1D, &ListExecTexImage1D, &ListExecTexImage1D, &ListExecTexImage1D},
    {ListOp::TexImage2D, &ListExecTexImage2D, &ListExecTexImage2D, &ListExecTexImage2D},
    {ListOp::Map1d, &ListExecMap1d, &ListExecMap1d, &ListExecMap1d},
    {ListOp::Map1f, &ListExecMap1f, &ListExecMap1f, &ListExecMap1f},
    {ListOp::Map2d, &ListExecMap2d, &ListExecMap2d, &ListExecMap2d},
    {ListOp::Map2f, &ListExecMap2f, &ListExecMap2f, &ListExecMap2f},
    {ListOp::DrawPixels, &ListExecDrawPixels, &ListExecDrawPixels, &ListExecDrawPixels},
    {ListOp::BindTexture, &ListExecScalar<ListOp::BindTexture, &glBindTexture>::run,
     &ListExecScalar<ListOp::BindTexture, &glBindTexture>::run,
     &ListExecScalar<ListOp::BindTexture, &glBindTexture>::run},
    {ListOp::ColorTableEXT, &ListExecColorTableEXT, &ListExecColorTableEXT, &ListExecColorTableEXT},
    {ListOp::ColorSubTableEXT, &ListExecColorSubTableEXT, &ListExecColorSubTableEXT,
     &ListExecColorSubTableEXT},
    {ListOp::PrioritizeTextures, &ListExecPrioritizeTextures, &ListExecPrioritizeTextures,
     &ListExecPrioritizeTextures},
    {ListOp::TexSubImage1D, &ListExecTexSubImage1D, &ListExecTexSubImage1D, &ListExecTexSubImage1D},
    {ListOp::TexSubImage2D, &ListExecTexSubImage2D, &ListExecTexSubImage2D, &ListExecTexSubImage2D},
    {ListOp::CopyTexSubImage1D,
     &ListExecScalar<ListOp::CopyTexSubImage1D, &glCopyTexSubImage1D>::run,
     &ListExecScalar<ListOp::CopyTexSubImage1D, &glCopyTexSubImage1D>::run,
     &ListExecScalar<ListOp::CopyTexSubImage1D, &glCopyTexSubImage1D>::run},
    {ListOp::CopyTexSubImage2D,
     &ListExecScalar<ListOp::CopyTexSubImage2D, &glCopyTexSubImage2D>::run,
     &ListExecScalar<ListOp::CopyTexSubImage2D, &glCopyTexSubImage2D>::run,
     &ListExecScalar<ListOp::CopyTexSubImage2D, &glCopyTexSubImage2D>::run},
    {ListOp::CopyTexImage1D, &ListExecScalar<ListOp::CopyTexImage1D, &glCopyTexImage1D>::run,
     &ListExecScalar<ListOp::CopyTexImage1D, &glCopyTexImage1D>::run,
     &ListExecScalar<ListOp::CopyTexImage1D, &glCopyTexImage1D>::run},
    {ListOp::CopyTexImage2D, &ListExecScalar<ListOp::CopyTexImage2D, &glCopyTexImage2D>::run,
     &ListExecScalar<ListOp::CopyTexImage2D, &glCopyTexImage2D>::run,
     &ListExecScalar<ListOp::CopyTexImage2D, &glCopyTexImage2D>::run},
    // The coprocessor table's handlers of the array ops are its own (below).
    {ListOp::ArrayElement, &ListExecArrayElement, &ListExecArrayElement, &stopWalk},
    {ListOp::DrawArrays, &ListExecDrawArrays, &ListExecDrawArrays, &stopWalk},
    {ListOp::DrawElements, &ListExecDrawElements, &ListExecDrawElements, &stopWalk},
    {ListOp::PacketRun, &ListExecPacketRun, &ListExecPacketRun, &ListExecPacketRun},
    {ListOp::EndOfList, &ListExecEndOfList, &ListExecEndOfList, &ListExecEndOfList},
    {ListOp::AlternateHead, &ListExecAlternateHead, &ListExecAlternateHead, &ListExecAlternateHead},
    {ListOp::BoundingVolume, &ListExecBoundingVolume, &ListExecBoundingVolume,
     &ListExecBoundingVolume},
    {255, &ListExecFacetNormal3b, &ListExecFacetNormal3b, &ListExecFacetNormal3b},
    {256, &ListExecFacetNormal3s, &ListExecFacetNormal3s, &ListExecFacetNormal3s},
    {257, &ListExecFacetNormal3i, &ListExecFacetNormal3i, &ListExecFacetNormal3i},
    {258, &ListExecFacetNormal3f, &ListExecFacetNormal3f, &ListExecFacetNormal3f},
    {259, &ListExecFacetNormal3d, &ListExecFacetNormal3d, &ListExecFacetNormal3d},
};

// The coprocessor's own handlers of ops that the host tables handle otherwise.
struct OrbexHandlerRow {
    uint32_t op;
    ListExecProc orbex;
};
constexpr OrbexHandlerRow orbexHandlerRows[] = {
    {ListOp::ArrayElement, &ListExecArrayElement_Orbex},
    {ListOp::DrawArrays, &ListExecDrawArrays_Orbex},
    {ListOp::DrawElements, &ListExecDrawElements_Orbex},
};

// Selects the column that makeTable copies, and whether the coprocessor's extra rows are laid on
// top.
enum class TableKind { Render, Feedback, Orbex };

// Builds one table in layers, each written over the one before, so the order of the loops decides
// which handler an op ends up with. Moving a loop changes the table without any compile error.
constexpr ListExecTable makeTable(TableKind kind)
{
    // Filling every slot first means that an op without a row ends the walk instead of calling
    // through a null pointer.
    ListExecTable table{};
    for (ListExecProc& handler : table.handlers)
        handler = &stopWalk;
    // The coprocessor table starts from the plain handlers: the fast ones work on the host
    // batch, and every op that has one has a coprocessor handler of its own below.
    for (const HostHandlerRow& row : hostHandlerRows)
        table.handlers[row.op] = kind == TableKind::Render ? row.render : row.feedback;
    if (kind == TableKind::Orbex)
        for (const OrbexOpHandlerRow& row : orbexOpHandlerRows)
            table.handlers[row.op] = row.orbex;
    // The multitexture ops act the same way on every path.
    for (const MultiTextureHandlerRow& row : multiTextureHandlerRows)
        table.handlers[row.op] = row.handler;
    for (const ListHandlerRow& row : handlerRows) {
        table.handlers[row.op] = kind == TableKind::Render     ? row.render
                                 : kind == TableKind::Feedback ? row.feedback
                                                               : row.orbex;
    }
    // This has to come after the handlerRows loop, which puts stopWalk into the coprocessor slots
    // of the three array ops; run earlier, these handlers would be overwritten by it.
    if (kind == TableKind::Orbex)
        for (const OrbexHandlerRow& row : orbexHandlerRows)
            table.handlers[row.op] = row.orbex;
    return table;
}

// Finds the list and counts one more run of it in the same hold of the lock, so that nothing can
// free it in between; null for a name without a list and for a doomed list.
ListObject* beginRun(GLContextRecord* ctx, uint32_t name)
{
    ListNamespace* space = ctx->lists.listNamespace;
    SpaceLock lock(space);
    ListObject** slot = __glLookupList(ctx, name);
    if (slot == nullptr)
        return nullptr;
    ListObject* list = *slot;
    // A negative count marks a list that may not be started any more, so it is treated like a
    // missing name.
    if (list->executionCount < 0)
        return nullptr;
    // The count was not negative just above, so a result of zero or less means that it wrapped:
    // 2147483647 plus one becomes negative. The decrement puts the old count back and the run is
    // refused.
    if (InterlockedIncrement(&list->executionCount) <= 0) {
        InterlockedDecrement(&list->executionCount);
        return nullptr;
    }
    return list;
}

// The run that ends last frees a list that was deleted or replaced while it ran.
void endRun(GLContextRecord* ctx, ListObject* list)
{
    ListNamespace* space = ctx->lists.listNamespace;
    // The decision is made under the lock but kept in a local, so that the list is freed after the
    // inner block has released the lock.
    bool free = false;
    {
        SpaceLock lock(space);
        // Both conditions are needed. If an orphaned list is running at two levels, the inner end
        // takes the count from 2 to 1 and frees nothing; the outer end takes it to 0 and frees the
        // list. A list that is not orphaned stays for later calls.
        free = InterlockedDecrement(&list->executionCount) == 0 && list->orphaned;
        if (free)
            space->flushBeforeFree = 1;
    }
    if (free)
        __glFreeListObject(ctx, list);
}

// Called once for each list run, so a nested list chooses its table afresh from the state at that
// moment. The coprocessor table takes precedence over the other two whenever the coprocessor is
// present.
ListExecTable& tableFor(GLContextRecord* ctx)
{
    if (driverOptions.orbexPresent) {
        if (ctx->orbex.pendingAttributeBits & dueAttributeBits)
            __ZIRCAOrbexFlushPendingAttributes(ctx);
        // Clears the whole word, also when only bits outside dueAttributeBits were set and no
        // flush was made.
        ctx->orbex.pendingAttributeBits = 0;
        return listExecOrbexTable;
    }
    return ctx->pipe.batchPathAllowed == 1 ? listExecRenderTable : listExecFeedbackTable;
}

// Each record is a 4-byte op word followed by its arguments, with no length stored. The walk
// therefore depends on every handler returning exactly the argument bytes that were recorded; a
// wrong count would make the next op word be read from the middle of a record.
void walkRecords(GLContextRecord* ctx, ListObject* list, ListExecTable& table)
{
    ListDataBlock* data = list->data;
    uint8_t* records = listRecords(data);
    // Offsets, not pointers: the count that ends the walk must not wrap an address.
    const uint64_t end = data->used;
    uint64_t at = 0;
    while (at < end) {
        uint32_t op;
        memcpy(&op, records + at, sizeof op);
        // The range check comes before the table is indexed, so an op word outside the table ends
        // the walk through stopWalk.
        ListExecProc handler = op < listOpCount ? table.handlers[op] : &stopWalk;
        // A recorded glCallList returns 4, so the walk moves on by 8. The sum is widened first: in
        // 32 bits, 4 plus 0xFFFFFFFF would wrap to 3 and the walk would go on instead of ending.
        at += 4 + uint64_t{handler(ctx, records + at + 4)};
    }
}

// Bytes of one element of the name array, 0 for a type that names none.
uint32_t elementBytes(GLenum type)
{
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_2_BYTES:
        return 2;
    case GL_3_BYTES:
        return 3;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
    case GL_4_BYTES:
        return 4;
    default:
        return 0;
    }
}

// Adds the list base to one element, modulo 2^32 for the integer types. The type must be one that
// elementBytes accepts, since every other value falls into the four-byte case.
uint32_t nameAt(const uint8_t* element, GLenum type, uint32_t base)
{
    switch (type) {
    case GL_BYTE:
        // The sign is extended before the addition, so negative offsets work: byte 0xFF with base
        // 10 gives name 9.
        return base + static_cast<uint32_t>(static_cast<int8_t>(element[0]));
    case GL_UNSIGNED_BYTE:
        return base + element[0];
    case GL_SHORT: {
        int16_t v;
        memcpy(&v, element, sizeof v);
        return base + static_cast<uint32_t>(v);
    }
    case GL_UNSIGNED_SHORT: {
        uint16_t v;
        memcpy(&v, element, sizeof v);
        return base + v;
    }
    case GL_INT:
    // Signed and unsigned share one case because addition modulo 2^32 gives the same bits for
    // both.
    case GL_UNSIGNED_INT: {
        uint32_t v;
        memcpy(&v, element, sizeof v);
        return base + v;
    }
    case GL_FLOAT: {
        float v;
        memcpy(&v, element, sizeof v);
        // The base is added before the conversion, so a negative element can still give a valid
        // name: -2.0 with base 10 becomes 8.0.
        const float name = v + static_cast<float>(base);
        return saturateToUint32(name);
    }
    case GL_2_BYTES:
        // The byte types put the high byte first whatever the host's byte order: bytes 1 and 2
        // give 1 * 256 + 2 = 258.
        return base + (uint32_t{element[0]} << 8 | element[1]);
    case GL_3_BYTES:
        return base + (uint32_t{element[0]} << 16 | uint32_t{element[1]} << 8 | element[2]);
    default:  // GL_4_BYTES
        return base + (uint32_t{element[0]} << 24 | uint32_t{element[1]} << 16 |
                       uint32_t{element[2]} << 8 | element[3]);
    }
}

// Argument bytes of a recorded glCallLists: 8 for the count and type, then the names padded to a
// multiple of 4. Three GL_UNSIGNED_SHORT names take 6 bytes, padded to 8, so the result is 16.
// When __glCallListsArgBytes reports an error or no names, just the 8 leading bytes count.
uint32_t recordedNamesBytes(const uint8_t* args)
{
    int32_t n;
    uint32_t type;
    memcpy(&n, args, sizeof n);
    memcpy(&type, args + 4, sizeof type);
    const int32_t bytes = __glCallListsArgBytes(n, type);
    return 8 + (bytes > 0 ? (static_cast<uint32_t>(bytes) + 3u) & ~3u : 0u);
}

}  // namespace

// constinit makes the compiler build the tables, so they are complete before any code runs and do
// not depend on the order of static initialisation.
constinit ListExecTable listExecOrbexTable = makeTable(TableKind::Orbex);
constinit ListExecTable listExecRenderTable = makeTable(TableKind::Render);
constinit ListExecTable listExecFeedbackTable = makeTable(TableKind::Feedback);

void __glExecuteList(GLContextRecord* ctx, uint32_t name)
{
    PipelineFields& p = ctx->pipe;
    if (p.modeWord != p.validModeWord)
        __glValidateState(ctx);
    // A name that cannot be run is passed over without an error. From here on, every way out must
    // call endRun once, or the count never returns to zero and an orphaned list is never freed.
    ListObject* list = beginRun(ctx, name);
    if (list == nullptr)
        return;
    // A culled list is left before the nesting depth is raised, so only the run count has to be
    // undone.
    if (__ZIRCAOrbexCullListBox(ctx, list)) {
        endRun(ctx, list);
        return;
    }
    ListFields& l = ctx->lists;
    // A depth equal to the limit still runs; one level deeper is refused. This is also what ends a
    // list that calls itself.
    if (++l.listNestingDepth > listNestingLimit) {
        --l.listNestingDepth;
        __glSetError(ctx, GL_INVALID_OPERATION);
        endRun(ctx, list);
        return;
    }
    ListObject* caller = l.listExecuting;
    l.listExecuting = list;
    walkRecords(ctx, list, tableFor(ctx));
    // Restored before endRun, which may free the list, so that listExecuting never points to freed
    // memory and the calling list is current again for the rest of its records.
    l.listExecuting = caller;
    endRun(ctx, list);
    --l.listNestingDepth;
    p.listBoxInside = 0;
}

// Returns the byte size of the names, or a negated GL error code, so callers tell the two apart by
// the sign. Zero is a valid size, for a count of zero.
int32_t __glCallListsArgBytes(GLint n, GLenum type)
{
    if (n < 0)
        return -static_cast<int32_t>(GL_INVALID_VALUE);
    const uint32_t width = elementBytes(type);
    if (width == 0)
        return -static_cast<int32_t>(GL_INVALID_ENUM);
    // Multiplied in 64 bits because the product can pass 32: 0x40000000 names of 4 bytes would
    // wrap to 0 and look like an empty array.
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(n)} * width;
    if (bytes > INT32_MAX)
        return -static_cast<int32_t>(GL_OUT_OF_MEMORY);
    return static_cast<int32_t>(bytes);
}

void __glExecuteLists(GLContextRecord* ctx, GLint n, GLenum type, const void* lists)
{
    const uint32_t width = elementBytes(type);
    if (width == 0) {
        __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    const auto* element = static_cast<const uint8_t*>(lists);
    // The list base is read again for each element, so a base changed while one list runs applies
    // to the names after it.
    for (GLint i = 0; i < n; ++i, element += width)
        __glExecuteList(ctx, nameAt(element, type, ctx->lists.listBase));
}

void STDCALL glCallList(GLuint list)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    __ZIRCAPrepareListDirectAccess(ctx);
    __glExecuteList(ctx, list);
}

// The count is checked before the type, so a count of zero returns without looking at the type or
// the array.
void STDCALL glCallLists(GLsizei n, GLenum type, const GLvoid* lists)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr)
        return;
    if (n < 0) {
        __glSetError(ctx, GL_INVALID_VALUE);
        return;
    }
    if (n == 0)
        return;
    __ZIRCAPrepareListDirectAccess(ctx);
    __glExecuteLists(ctx, n, type, lists);
}

// The base affects only names given through glCallLists, where nameAt adds it; glCallList uses its
// name unchanged.
void STDCALL glListBase(GLuint base)
{
    GLContextRecord* ctx = liveContext();
    if (ctx == nullptr || ctx->pipe.insideBeginEnd)
        return;
    ctx->lists.listBase = base;
}

// Serves the render and coprocessor tables. It goes through the public entry point, so the
// direct-access preparation is made again for the nested list.
uint32_t ListExecCallList(GLContextRecord*, uint8_t* args)
{
    uint32_t name;
    memcpy(&name, args, sizeof name);
    glCallList(name);
    return 4;
}

// Calls the executor directly, without the preparation that glCallList makes first.
uint32_t ListExecCallList_Feedback(GLContextRecord* ctx, uint8_t* args)
{
    uint32_t name;
    memcpy(&name, args, sizeof name);
    __glExecuteList(ctx, name);
    return 4;
}

uint32_t ListExecCallLists(GLContextRecord*, uint8_t* args)
{
    int32_t n;
    uint32_t type;
    memcpy(&n, args, sizeof n);
    memcpy(&type, args + 4, sizeof type);
    // The names lie in the record right behind the count and type, so they are passed in place
    // without a copy.
    glCallLists(n, type, args + 8);
    // The record is read again after the nested lists have run. That works because this list's own
    // run is still counted, which keeps endRun from freeing it before the walk is over.
    return recordedNamesBytes(args);
}

// The feedback counterpart goes straight to __glExecuteLists, where a count of zero or less runs
// no list. The size returned is computed as in the other handler, so both tables step over the
// record alike.
uint32_t ListExecCallLists_Feedback(GLContextRecord* ctx, uint8_t* args)
{
    int32_t n;
    uint32_t type;
    memcpy(&n, args, sizeof n);
    memcpy(&type, args + 4, sizeof type);
    __glExecuteLists(ctx, n, type, args + 8);
    return recordedNamesBytes(args);
}
