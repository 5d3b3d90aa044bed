// The frame of every coprocessor list: the head record that may send the execution loop to an
// appended part, and the end record of its normal part, with the closing sequence of glEndList
// that finishes the list's packet segments.
#include <algorithm>
#include <cstring>

#include "context/context.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "lists/list_execute.h"
#include "lists/list_namespace.h"
#include "lists/list_postprocess.h"
#include "lists/list_space.h"
#include "lists/packet_segments.h"

namespace {

// Below this on-screen size of the thinning tolerance a thinned copy is drawn instead.
constexpr double thinnedCopyScreenSize = 0.229775;

// Writes a record of the list's frame: no argument of it may fold a matrix. Its room is asked
// for first, as for any record, since the margin may be gone after a failed growth.
void writeFrameRecord(GLContextRecord* ctx, const uint32_t* words, uint32_t count)
{
    __ZIRCAOrbexAppendListRecord(ctx, words, count * 4);
}

}  // namespace

void __ZIRCAOrbexWriteListHead(GLContextRecord* ctx)
{
    if (!driverOptions.orbexPresent || ctx->lists.listCompiling == nullptr)
        return;
    const uint32_t head[3] = {ListOp::AlternateHead, 0, 0};
    writeFrameRecord(ctx, head, 3);
}

void __ZIRCAOrbexWriteEndOfList(GLContextRecord* ctx)
{
    const uint32_t end = ListOp::EndOfList;
    writeFrameRecord(ctx, &end, 1);
}

void __ZIRCAOrbexFinishList(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    ListObject* list = l.listCompiling;
    if (!driverOptions.orbexPresent || list == nullptr)
        return;
    __ZIRCAOrbexClosePacketRun(ctx);
    // The vertices of the whole list, for the coprocessor clock; glEndList keeps the largest.
    l.listVertexCount = static_cast<uint32_t>(std::max(list->boxVertexCount, 0));
    __ZIRCAOrbexWriteEndOfList(ctx);
    __ZIRCAOrbexPostProcessList(ctx);
    __ZIRCAOrbexFinishPacketSegment(ctx);
    __ZIRCAOrbexClosePacketRun(ctx);
    __ZIRCAOrbexDropSegmentCopies(ctx, list);
    __ZIRCAOrbexCommitListSegments(ctx, list);
}

uint32_t ListExecEndOfList(GLContextRecord*, uint8_t*) { return listEndOfRecords; }

uint32_t ListExecAlternateHead(GLContextRecord* ctx, uint8_t* args)
{
    uint32_t offset, kind;
    std::memcpy(&offset, args, sizeof offset);
    std::memcpy(&kind, args + 4, sizeof kind);
    if (offset == 0 || ctx->state.renderMode != GL_RENDER)
        return 8;
    if (kind == 0)
        return ctx->state.shadeModel == GL_FLAT ? 8 : offset - 4;
    // The list-box test has just measured the list for the drawing context.
    const double size =
        static_cast<double>(kind) * static_cast<double>(ctx->lists.listScreenSizeFactor);
    return size < thinnedCopyScreenSize ? offset - 4 : 8;
}
