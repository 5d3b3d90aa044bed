// The post-processing of coprocessor lists at glEndList: the choice of what a large list gets,
// and the thinned copy of line strips.
#include "lists/list_postprocess.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "context/context.h"
#include "platform/win32_runtime.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "lists/list_execute.h"
#include "lists/list_namespace.h"
#include "lists/list_packet_reader.h"
#include "lists/list_space.h"
#include "lists/op_catalogue.h"
#include "lists/packet_segments.h"
#include "lists/volume_builders.h"

namespace {

// Content bits that decide the post-processing.
// Points, lines, loops, line strips, fans, quads, quad strips, polygons, packed and four-float
// colours, one-, three- and four-component texture coordinates, two- and four-component
// vertices, edge flags, op records and a primitive left open: no triangle tree.
constexpr uint32_t notTriangleTree = 0x1D75BCF;
constexpr uint32_t vertex3 = 0x80000;
constexpr uint32_t trianglesOrStrips = 0x30;
constexpr uint32_t beginRecorded = 0x2000000;
constexpr uint32_t endWithoutBegin = 0x4000000;
// This is beginRecorded, vertex3 and the line-strip bit 0x8 together, and it is compared for
// equality, so one more attribute or primitive kind rules a list out.
constexpr uint32_t plainLineStrips = 0x2080008;
// The attributes that give a triangle tree its vertex format.
constexpr uint32_t formatBits = 0x20A000;
constexpr uint32_t color3 = 0x2000;
constexpr uint32_t texCoord2 = 0x8000;

// The vertex-count windows of the trees.
constexpr int64_t triangleTreeAbove = 275000, triangleTreeBelow = 285000;
// The lower bound is included here, unlike that of the triangle window: line trees take 195001 to
// 204999 vertices, triangle trees 275001 to 284999.
constexpr int64_t lineTreeFrom = 195001, lineTreeBelow = 205000;

// The thinning tolerance is the mean edge of the list box over this.
constexpr double thinningShare = 0.00018780048076923075;  // 1 / 5324.8

// Under "OpenGL.ShowBBoxes" a thinned copy of level l is drawn in row (l - 1) mod 8.
constexpr float levelColours[8][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},    {1, 1, 0},
                                      {1, 0, 1}, {0, 1, 1}, {0.5f, 0, 0}, {0, 0.5f, 0.5f}};

bool startsWithHead(ListObject* list)
{
    uint32_t op = ListOp::Count;
    if (list->data->used >= 4)
        memcpy(&op, listRecords(list->data), sizeof op);
    return op == ListOp::AlternateHead;
}

// Overwrites the two arguments behind the first record's op word, so the caller must know that
// this record is a head. The record address is taken afresh because appending may have moved the
// data block. The offset counts from the first record byte, where the head itself lies.
void setHead(ListObject* list, uint32_t offset, uint32_t kind)
{
    const ListOpAlternateHeadArgs head{offset, kind};
    memcpy(listRecords(list->data) + 4, &head, sizeof head);
}

bool appendHead(GLContextRecord* ctx)
{
    const uint32_t record[3] = {ListOp::AlternateHead, 0, 0};
    return __ZIRCAOrbexAppendListRecord(ctx, record, sizeof record);
}

bool appendEnd(GLContextRecord* ctx)
{
    const uint32_t op = ListOp::EndOfList;
    return __ZIRCAOrbexAppendListRecord(ctx, &op, sizeof op);
}

// ---- The thinned copy --------------------------------------------------------------------------

// One packet as the copy reads and writes it: the header, a Begin's value or a vertex's three
// words.
struct Packet {
    uint32_t header;
    uint32_t values[3];
};

// Only End lets a finished copy stand; Bad makes the copy give up.
enum class Read { Packet, End, Bad };

struct CopyReader {
    ListPacketReader runs;
    ListObject* list;
};

// The next packet of the runs; End behind the last run of the normal part, Bad for a record or a
// packet form the copy does not know.
Read __ZIRCAOrbexNextListPacket(GLContextRecord* ctx, CopyReader& r, Packet& p)
{
    // A loop rather than a single step, so that runs without words are passed over. Behind it at
    // least one word is left, which makes reading the header valid.
    while (r.runs.consumed >= r.runs.count) {
        switch (__glNextPacketRun(r.list, &r.runs)) {
        // The copy's own output lies behind this end record, so the reader stops before it reaches
        // what is being written.
        case NextRun::EndOfList:
            return Read::End;
        case NextRun::Other:
            return Read::Bad;
        case NextRun::Run:
            break;
        }
    }
    // Fetched for each packet, because the copy reserves space between reads and the segment
    // buffers may move.
    const uint32_t* words = __glPacketReaderWords(ctx, &r.runs);
    if (words == nullptr)
        return Read::Bad;
    const uint32_t at = readerPosition(r.runs);
    const uint32_t left = readerLeft(r.runs);
    p.header = words[at];
    uint32_t size = 0;
    if (p.header == ListPacket::Begin || p.header == ListPacket::End)
        size = 2;
    else if (p.header == ListPacket::Vertex3)
        size = 4;
    // An unknown header leaves size at 0. A packet must also lie whole within its run: a vertex
    // header with only three words left, itself included, is Bad.
    if (size == 0 || size > left)
        return Read::Bad;
    for (uint32_t k = 1; k < size; ++k)
        p.values[k - 1] = words[at + k];
    r.runs.consumed += size;
    return Read::Packet;
}

// Appends one packet to the list's current segment; false when no room can be had.
bool __ZIRCAOrbexEmitListPacket(GLContextRecord* ctx, const Packet& p)
{
    const uint32_t size = p.header == ListPacket::Vertex3 ? 4 : 2;
    uint32_t* to = __ZIRCAOrbexReservePackets(ctx, size);
    if (to == nullptr)
        return false;
    // Taken after the reservation, so that the content flags go to the segment that is current by
    // then.
    ListPacketSegment* segment = ctx->lists.listCompiling->packetSegments;
    to[0] = p.header;
    if (p.header == ListPacket::End) {
        to[1] = 0;
        segment->contentFlags &= ~ListContent::PrimitiveOpen;
        return true;
    }
    std::copy(p.values, p.values + size - 1, to + 1);
    if (p.header == ListPacket::Begin)
        segment->contentFlags |= ListContent::PrimitiveOpen | ListContent::BeginRecorded;
    else
        segment->contentFlags |= ListContent::Vertex3;
    return true;
}

bool emitColour(GLContextRecord* ctx, const float* rgb)
{
    uint32_t* to = __ZIRCAOrbexReservePackets(ctx, 4);
    if (to == nullptr)
        return false;
    to[0] = ListPacket::Color3;
    for (int k = 0; k < 3; ++k)
        to[1 + k] = std::bit_cast<uint32_t>(rgb[2 - k]);
    return true;
}

// Word v is the first value of the vertex just read, so its header is at v - 1 and that of the
// k-th packet after it k * step further. With v = 13, step 4 and k = 2 that is word 20.
uint32_t headerAhead(const uint32_t* words, uint32_t v, uint32_t k, uint32_t step)
{
    return words[v - 1 + k * step];
}

}  // namespace

bool __ZIRCAOrbexAppendListRecord(GLContextRecord* ctx, const void* record, uint32_t bytes)
{
    ListFields& l = ctx->lists;
    // While the list is being closed, a failed reservation does not close it a second time,
    // because listClosing is set; the record is just not written.
    if (l.listCompiling == nullptr ||
        __glReserveListSpace(ctx, static_cast<int32_t>(bytes)) == nullptr)
        return false;
    l.listFoldMatrix = 0;
    memcpy(l.listWritePointer, record, bytes);
    __glTakeSpaceInList(ctx, static_cast<int32_t>(bytes));
    // Restores the free margin that recorders write into without reserving. The record is already
    // committed, so the result does not change the answer.
    __glReserveListSpace(ctx, listRecordMargin);
    return true;
}

// Flags and vertex count are read before anything is appended, and the choice rests on them alone.
// The two branches exclude each other, as the first rejects the line-strip bit and the second
// demands it. In both, the head is changed only once the appended part has its end record, so a
// failed attempt leaves the head as it was.
void __ZIRCAOrbexPostProcessList(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    ListObject* list = l.listCompiling;
    const uint32_t flags = list->contentFlags;
    const int64_t n = list->boxVertexCount;

    if (!(flags & notTriangleTree) && (flags & vertex3) && (flags & trianglesOrStrips) &&
        (flags & beginRecorded) && n > triangleTreeAbove && n < triangleTreeBelow) {
        uint32_t in = 0, out = 0;
        // Only no format bit, color3 alone or texCoord2 alone gets a tree. Both together, or the
        // third bit 0x200000, leave in at 0.
        switch (flags & formatBits) {
        case 0:
            in = 8, out = 7;
            break;
        case color3:
            in = 12, out = 10;
            break;
        case texCoord2:
            in = 11, out = 9;
            break;
        default:
            break;
        }
        if (in != 0 && startsWithHead(list) && driverOptions.bvCompile) {
            // The end of the committed records before the build is where the tree will start, and
            // so the jump offset.
            const uint32_t treeAt = list->data->used;
            if (__ZIRCAOrbexBuildTriangleVolumes(ctx, in, out) && appendEnd(ctx))
                setHead(list, treeAt, 0);
        }
        return;
    }

    // A stray End is tolerated: 0x6080008 passes like 0x2080008.
    if ((flags & ~endWithoutBegin) != plainLineStrips)
        return;
    if (!driverOptions.disableLODManagement) {
        // Each of the other three corners differs from the low one in a single coordinate, so the
        // distances are the box's edge lengths. A box of 100 by 200 by 300 has a mean edge of 200
        // and a tolerance of about 0.0376.
        const float low[3] = {list->boxMinX, list->boxMinY, list->boxMinZ};
        const float alongY[3] = {list->boxMinX, list->boxMaxY, list->boxMinZ};
        const float alongX[3] = {list->boxMaxX, list->boxMinY, list->boxMinZ};
        const float alongZ[3] = {list->boxMinX, list->boxMinY, list->boxMaxZ};
        const double dy = __glPointDistance(low, alongY);
        const double dx = __glPointDistance(low, alongX);
        const double dz = __glPointDistance(low, alongZ);
        list->thinTolerance =
            static_cast<float>((dz + dx + dy) * 0.3333333333333333 * thinningShare);
        // Taken before the second head is appended, so the jump lands on that head and not on the
        // copy's first packet run.
        const uint32_t copyAt = list->data->used;
        // A result of 0 covers both a copy given up and one that saved nothing. Either way the
        // first head is not pointed at what was appended.
        if (appendHead(ctx) && __ZIRCAOrbexAppendThinnedCopy(ctx, 1, list->thinTolerance) != 0) {
            __ZIRCAOrbexClosePacketRun(ctx);
            if (appendEnd(ctx) && startsWithHead(list))
                setHead(list, copyAt, 1);
        }
    }
    // Independent of the thinning: it is tried whether the copy was made, given up or disabled.
    if (driverOptions.bvCompile && n >= lineTreeFrom && n < lineTreeBelow)
        __ZIRCAOrbexBuildLineVolumes(ctx, 4, 4);
}

// Copies Begin, vertices and End strip by strip. After each vertex it keeps, it asks
// __ZIRCAOrbexThinLineStrip how many of the following ones to skip, then carries on with the first
// one behind them.
uint32_t __ZIRCAOrbexAppendThinnedCopy(GLContextRecord* ctx, uint32_t level, float tolerance)
{
    ListObject* list = ctx->lists.listCompiling;
    CopyReader r{{}, list};
    if (!__glStartPacketReader(list, &r.runs) || __glPacketReaderWords(ctx, &r.runs) == nullptr)
        return 0;
    // Level 1 takes the first row, and level 9 takes it again.
    if (driverOptions.showBBoxes && !emitColour(ctx, levelColours[(level - 1) % 8]))
        return 0;

    uint32_t removed = 0;
    Packet p{};
    Read got = __ZIRCAOrbexNextListPacket(ctx, r, p);
    // A vertex or End outside a Begin, a record or packet the copy does not know, or a list
    // that ends inside a primitive: the copy is given up, and the list runs its own records.
    while (got == Read::Packet) {
        if (p.header != ListPacket::Begin)
            return 0;
        if (!__ZIRCAOrbexEmitListPacket(ctx, p))
            return 0;
        got = __ZIRCAOrbexNextListPacket(ctx, r, p);
        while (got == Read::Packet && p.header == ListPacket::Vertex3) {
            // The reader already stands behind the vertex, four words past its header. With a
            // Begin in words 0 and 1 and the vertex header in word 2, the position is 6 and v is
            // 3.
            const uint32_t v = readerPosition(r.runs) - 3;
            const uint32_t k = __ZIRCAOrbexThinLineStrip(ctx, &r.runs, v, 4, tolerance);
            if (!__ZIRCAOrbexEmitListPacket(ctx, p))
                return 0;
            // Skipped vertices go through the reader so that its position stays right. They
            // overwrite p, so the kept vertex has to be emitted before this loop.
            for (uint32_t dropped = 0; dropped < k; ++dropped)
                if (__ZIRCAOrbexNextListPacket(ctx, r, p) != Read::Packet)
                    return 0;
            removed += 4 * k;
            got = __ZIRCAOrbexNextListPacket(ctx, r, p);
        }
        // A strip must close with its own End; the end of the list or another packet here gives
        // the copy up.
        if (got != Read::Packet || p.header != ListPacket::End)
            return 0;
        if (!__ZIRCAOrbexEmitListPacket(ctx, p))
            return 0;
        got = __ZIRCAOrbexNextListPacket(ctx, r, p);
    }
    if (got != Read::End)
        return 0;
    // Keeps the level's colour from carrying over to what is drawn after the copy. The copy is
    // complete by now, so a failure here does not void it.
    if (driverOptions.showBBoxes) {
        const float white[3] = {1, 1, 1};
        emitColour(ctx, white);
    }
    return removed;
}

// Stretches a chord from the current vertex to the second, third and later vertex ahead until one
// fails the test or the run gives out. The last chord that passed ends at vertex m - 1, which is
// kept, so the m - 2 vertices before it may go. If the chords to vertices 2 and 3 pass and the one
// to 4 fails, m is 4 and two are dropped.
uint32_t __ZIRCAOrbexThinLineStrip(GLContextRecord* ctx, const ListPacketReader* reader, uint32_t v,
                                   uint32_t step, float tolerance)
{
    const uint32_t* words = __glPacketReaderWords(ctx, reader);
    // Packets ahead are read within the run only: its end is first + count.
    const uint64_t read = reader->consumed;
    const uint64_t count = reader->count;
    if (words == nullptr || read + 2 * uint64_t{step} >= count)
        return 0;
    if (!ListPacket::isVertexHeader(headerAhead(words, v, 0, step)) ||
        !ListPacket::isVertexHeader(headerAhead(words, v, 1, step)))
        return 0;
    uint32_t m = 2;
    // The vertex behind the chord's end must lie in the run too, so a strip's last vertex is never
    // dropped. For a Begin, four vertices in line and an End, 20 words, the first vertex has read
    // = 6: m = 2 gives 18 and is tested, m = 3 gives 22 and stops. One vertex is dropped, and the
    // first, third and fourth stay.
    while (read + (uint64_t{m} + 1) * step < count) {
        if (!ListPacket::isVertexHeader(headerAhead(words, v, m, step)) ||
            !ListPacket::isVertexHeader(headerAhead(words, v, m + 1, step)))
            break;
        if (!__ZIRCAOrbexTestSegmentTolerance(words + v, words + v + m * step,
                                              static_cast<int32_t>(m), step, tolerance))
            break;
        ++m;
    }
    return m == 2 ? 0 : m - 2;
}

uint32_t __ZIRCAOrbexTestSegmentTolerance(const uint32_t* p0, const uint32_t* p1, int32_t n,
                                          uint32_t step, float tolerance)
{
    const auto point = [](const uint32_t* w, double* out) {
        for (int k = 0; k < 3; ++k)
            out[k] = std::bit_cast<float>(w[k]);
    };
    const auto unit = [](const double* v, double* out) {
        const double length = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A vector without length gives a zero vector instead of a division by zero. This happens
        // for the last vertex, which is p1 itself, and for repeated points.
        for (int k = 0; k < 3; ++k)
            out[k] = length > 0 ? v[k] / length : 0;
        return length;
    };
    const auto dot = [](const double* a, const double* b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    double start[3], end[3], along[3], d[3];
    point(p0, start);
    point(p1, end);
    for (int k = 0; k < 3; ++k)
        along[k] = end[k] - start[k];
    unit(along, d);
    for (int32_t i = 1; i <= n; ++i) {
        double q[3], a[3], b[3], ua[3], ub[3];
        point(p0 + i * step, q);
        for (int k = 0; k < 3; ++k) {
            a[k] = q[k] - start[k];
            b[k] = end[k] - q[k];
        }
        const double lengthA = unit(a, ua);
        unit(b, ub);
        // A negative product means the vertex is not between the ends, or bulges out beyond the
        // ball that has the chord as its diameter. For a chord from x = 0 to x = 4, a vertex at x
        // = -1 gives -1 and fails.
        if (dot(ua, ub) < 0)
            return 0;
        // c is the cosine of the angle between the chord and the way to the vertex, so length
        // times sine is the distance from the line. With the chord from (0,0,0) to (4,0,0), the
        // vertex (3,0.4,0) is 0.4 away. Rounding can bring 1 - c * c slightly below zero, which
        // must not reach the root.
        const double c = dot(ua, d);
        const double s = 1 - c * c;
        const double distance = s > 0 ? lengthA * sqrt(s) : 0;
        if (distance > tolerance)
            return 0;
    }
    return 1;
}

double __glPointDistance(const float* a, const float* b)
{
    // The first operand is widened, so the subtraction itself runs in double.
    const double dx = double{a[0]} - b[0], dy = double{a[1]} - b[1], dz = double{a[2]} - b[2];
    return sqrt(dx * dx + dy * dy + dz * dz);
}
