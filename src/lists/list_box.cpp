// The host list's two treatments of glBegin/glEnd runs while they are recorded: the bounding box
// gathered over each stretch of vertices, written into a box record before the stretch's first
// glBegin, and the packing of a run that holds nothing but float vertices in one fixed pattern
// of attributes into one record that the vertex pipeline takes as a whole.
#include "lists/list_box.h"

#include <cstring>

#include "context/context.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "lists/compile_entry_points.h"
#include "lists/list_namespace.h"
#include "lists/list_space.h"
#include "lists/op_catalogue.h"
#include "lists/record_args.h"
#include "lists/record_writer.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"

namespace {

constexpr uint32_t boxRecordBytes = 36;

ListDataBlock* dataOf(GLContextRecord* ctx) { return ctx->lists.listCompiling->data; }

// The box record waits at the start of a stretch with its valid word 0; the rest is written when
// it is completed.
void openBox(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    if (l.listBoxPending != 0)
        return;
    const uint32_t offset = dataOf(ctx)->used;
    uint8_t* at = l.listWritePointer;
    writeArg<uint32_t>(at, ListOp::BoundingBox);
    writeArg<uint32_t>(at, 0);
    l.listFoldMatrix = 0;
    __glTakeSpaceInList(ctx, boxRecordBytes);
    if (__glReserveListSpace(ctx, listRecordMargin) == nullptr)
        return;
    ListObject* list = l.listCompiling;
    list->boxValid = 1;
    list->boxEmpty = 1;
    list->boxVertexCount = 0;
    l.listBoxOffset = offset;
    l.listBoxPending = 1;
}

void completeBox(GLContextRecord* ctx, ListObject* list)
{
    ListFields& l = ctx->lists;
    const int32_t least = static_cast<int32_t>(ctx->state.driverWords.listBoxMinVertices);
    if (l.listBoxPending != 1 || list->boxVertexCount <= least)
        return;
    uint8_t* at = listRecords(list->data) + l.listBoxOffset + 4;
    writeArg<uint32_t>(at, list->boxValid);
    for (float v : {list->boxMinX, list->boxMaxX, list->boxMinY, list->boxMaxY, list->boxMinZ,
                    list->boxMaxZ}) {
        writeArg(at, v);
    }
    writeArg<int32_t>(at, list->boxVertexCount);
    l.listBoxPending = 0;
}

// One group of a packed vertex: the ops it is recorded as, in order.
struct PackPattern {
    uint32_t op;
    uint32_t group[3];
    uint32_t groupSize;
};

constexpr PackPattern packPatterns[] = {
    {ListOp::PackedV3F, {ListOp::Vertex3f}, 1},
    {ListOp::PackedC3FV3F, {ListOp::Color3f, ListOp::Vertex3f}, 2},
    {ListOp::PackedC3FN3FV3F, {ListOp::Color3f, ListOp::Normal3f, ListOp::Vertex3f}, 3},
    {ListOp::PackedN3FV3F, {ListOp::Normal3f, ListOp::Vertex3f}, 2},
    {ListOp::PackedN3FC3FV3F, {ListOp::Normal3f, ListOp::Color3f, ListOp::Vertex3f}, 3},
    {ListOp::PackedT2FN3FV3F, {ListOp::TexCoord2f, ListOp::Normal3f, ListOp::Vertex3f}, 3},
};

// The pattern that the first three records after the Begin record choose, or null.
const PackPattern* choosePattern(const uint32_t (&first)[3])
{
    using namespace ListOp;
    auto is = [&](uint32_t a, uint32_t b, uint32_t c) {
        return first[0] == a && first[1] == b && first[2] == c;
    };
    if (is(Vertex3f, Vertex3f, Vertex3f))
        return &packPatterns[0];
    if (is(Color3f, Vertex3f, Color3f))
        return &packPatterns[1];
    if (is(Color3f, Normal3f, Vertex3f))
        return &packPatterns[2];
    if (is(Normal3f, Vertex3f, Normal3f))
        return &packPatterns[3];
    if (is(Normal3f, Color3f, Vertex3f))
        return &packPatterns[4];
    if (is(TexCoord2f, Normal3f, Vertex3f))
        return &packPatterns[5];
    return nullptr;
}

uint32_t recordBytes(uint32_t op) { return 4 + listOpCatalogue[op].bytes; }

}  // namespace

void __glGrowListBox(ListObject* list, float x, float y, float z)
{
    if (list->boxValid == 0)
        return;
    ++list->boxVertexCount;
    if (list->boxEmpty == 1) {
        list->boxMinX = list->boxMaxX = x;
        list->boxMinY = list->boxMaxY = y;
        list->boxMinZ = list->boxMaxZ = z;
        list->boxEmpty = 0;
        return;
    }
    // Written so that a NaN leaves the minimum and replaces the maximum.
    auto take = [](float& least, float& most, float v) {
        if (least > v)
            least = v;
        if (!(most >= v))
            most = v;
    };
    take(list->boxMinX, list->boxMaxX, x);
    take(list->boxMinY, list->boxMaxY, y);
    take(list->boxMinZ, list->boxMaxZ, z);
}

void __glFinishListBox(GLContextRecord* ctx, ListObject* list, uint32_t final)
{
    completeBox(ctx, list);
    if (final)
        ctx->lists.listBoxPending = 0;
}

void __glPackBeginEnd(GLContextRecord* ctx)
{
    ListObject* list = ctx->lists.listCompiling;
    if (list->lastBeginOffset < 0)
        return;
    ListDataBlock* data = list->data;
    const uint32_t begin = static_cast<uint32_t>(list->lastBeginOffset);
    uint8_t* records = listRecords(data);
    if (readArg<uint32_t>(records + begin) != ListOp::Begin)
        return;
    const uint32_t end = data->used;
    const uint32_t first = begin + recordBytes(ListOp::Begin);

    // The first three records after the Begin record; the End record counts as one of them.
    uint32_t firstOps[3] = {};
    for (uint32_t i = 0, at = first; i < 3; ++i) {
        if (at >= end)
            return;
        firstOps[i] = readArg<uint32_t>(records + at);
        if (firstOps[i] >= ListOp::Count)
            return;
        at += recordBytes(firstOps[i]);
    }
    const PackPattern* pattern = choosePattern(firstOps);
    if (pattern == nullptr)
        return;

    // Whole groups up to the End record; anything else leaves the run as recorded.
    uint32_t groups = 0;
    uint32_t at = first;
    for (;;) {
        if (at >= end)
            return;
        if (readArg<uint32_t>(records + at) == ListOp::End)
            break;
        for (uint32_t k = 0; k < pattern->groupSize; ++k) {
            if (at >= end || readArg<uint32_t>(records + at) != pattern->group[k])
                return;
            at += recordBytes(pattern->group[k]);
        }
        ++groups;
    }

    // The values move only towards the start, so the copy runs forward in place.
    uint8_t* out = records + begin;
    writeArg<uint32_t>(out, pattern->op);
    out += 4;  // the mode stays
    writeArg<uint32_t>(out, groups);
    for (uint32_t from = first, g = 0; g < groups; ++g) {
        for (uint32_t k = 0; k < pattern->groupSize; ++k) {
            const uint32_t valueBytes = listOpCatalogue[pattern->group[k]].bytes;
            memmove(out, records + from + 4, valueBytes);
            out += valueBytes;
            from += 4 + valueBytes;
        }
    }
    writeArg<uint32_t>(out, 0);  // the flag; the word behind it stays unwritten
    const uint32_t packed = packedRecordBytes(listOpCatalogue[pattern->op].vertexFloats, groups);
    __glGiveBackListSpace(ctx, static_cast<int32_t>((end - begin) - packed));
}

void STDCALL glBegin_Compile(GLenum mode)
{
    // A bad mode is refused now; the list does not change.
    if (mode > GL_POLYGON) {
        if (GLContextRecord* ctx = liveContext())
            __glSetError(ctx, GL_INVALID_ENUM);
        return;
    }
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glBegin(mode);
    openBox(ctx);
    ListFields& l = ctx->lists;
    if (l.listCompiling == nullptr)
        return;
    const uint32_t offset = dataOf(ctx)->used;
    uint8_t* at = __glOpenListRecord(ctx, ListOp::Begin, 4, false);
    if (at == nullptr)
        return;
    l.listCompiling->lastBeginOffset = static_cast<int32_t>(offset);
    writeArg<uint32_t>(at, mode);
    __glCloseListRecord(ctx, 4);
}

void STDCALL glEnd_Compile()
{
    GLContextRecord* ctx = __glBeginRecording();
    if (ctx == nullptr)
        return;
    if (__glListExecutes(ctx))
        glEnd();
    ListFields& l = ctx->lists;
    completeBox(ctx, l.listCompiling);
    if (__glOpenListRecord(ctx, ListOp::End, 0, false) == nullptr)
        return;
    l.listFoldMatrix = 0;
    __glTakeSpaceInList(ctx, 4);
    __glPackBeginEnd(ctx);
    __glReserveListSpace(ctx, listRecordMargin);
}
