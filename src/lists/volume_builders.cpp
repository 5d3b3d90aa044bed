// The two volume tree builders. Both read the list's packet runs from the record behind its head,
// write a new copy of the primitives into fresh segments through one leaf writer, and group the
// leaves into levels. A leaf always holds whole primitives: a primitive that does not fit is
// ended and begun again in the next leaf, repeating the vertices its continuation needs.
#include "lists/volume_builders.h"

#include <algorithm>
#include <cstring>

#include "context/context.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "lists/list_namespace.h"
#include "lists/list_packet_reader.h"
#include "lists/list_postprocess.h"
#include "lists/list_space.h"
#include "lists/op_catalogue.h"
#include "lists/packet_segments.h"
#include "lists/triangle_stripper.h"
#include "lists/volume_tree.h"

namespace {

// The primitive commands the builders write, over the low 28 bits of the last input Begin.
constexpr uint32_t beginTriangles = 0x50000000;
constexpr uint32_t beginStrip = 0x60000000;
constexpr uint32_t beginFan = 0x70000000;
constexpr uint32_t commandBits = 0x0FFFFFFF;
// The merged vertex packets of the triangle builder.
constexpr uint32_t normalVertex = 0x58078300;
constexpr uint32_t normalTexCoordVertex = 0x5B078300;
constexpr uint32_t normalColourVertex = 0x58778300;

constexpr uint32_t stripperTriangles = 3, stripperFan = 4, stripperStrip = 5, stripperNone = 2;

// Writes the leaves of one build: every leaf's run is one stretch of one segment.
struct LeafWriter {
    GLContextRecord* ctx;
    ListObject* list;
    VolumeNode* container;
    VolumeNode* leaf = nullptr;
    uint32_t lastResult = 0;
    bool failed = false;

    ListPacketSegment* segment() const { return list->packetSegments; }

    uint32_t wordsLeft() const { return segment() != nullptr ? segment()->wordsLeft : 0; }

    // Makes sure the current segment has n free words; a new segment becomes the leaf's.
    bool ensure(uint32_t n)
    {
        if (failed)
            return false;
        if (segment() != nullptr && segment()->wordsLeft >= n)
            return true;
        __ZIRCAOrbexFinishPacketSegment(ctx);
        ListPacketSegment* made = __ZIRCAOrbexNewPacketSegment(ctx);
        if (made == nullptr || made->wordsLeft < n) {
            failed = true;
            return false;
        }
        if (leaf != nullptr)
            leaf->runSegment = made;
        return true;
    }

    void write(const uint32_t* words, uint32_t n)
    {
        if (failed)
            return;
        // The words go to the leaf of the primitive begun, which the begin made: the stripper
        // ends a primitive only after beginning one. Without a leaf the build gives up.
        if (leaf == nullptr) {
            failed = true;
            return;
        }
        ListPacketSegment* s = segment();
        std::copy(words, words + n, s->words + s->wordsUsed);
        s->wordsLeft -= n;
        s->wordsUsed += n;
        s->pendingWords += n;
        leaf->runCount += n;
        leaf->runFirst = s->wordsUsed - s->pendingWords;
        leaf->runSegment = s;
    }

    void put(uint32_t header, uint32_t value)
    {
        if (ensure(2)) {
            const uint32_t words[2] = {header, value};
            write(words, 2);
        }
    }

    bool newLeaf()
    {
        if (failed)
            return false;
        VolumeNode* node = __glNewVolumeNode(ctx, list->volumeTree);
        if (node == nullptr) {
            failed = true;
            return false;
        }
        if (leaf != nullptr)
            leaf->next[0] = node;
        else
            container->child[0] = node;
        leaf = node;
        if (segment() != nullptr)
            segment()->pendingWords = 0;
        return true;
    }

    uint32_t add(const uint32_t* position, uint32_t limit)
    {
        float p[3];
        memcpy(p, position, sizeof p);
        lastResult = __glAddVolumeChild(leaf, p, 1, 1, limit);
        return lastResult;
    }
};

// The common start: the tree, a container for this build, and the reader at the first run.
// Null when the build cannot start.
VolumeTree* startBuild(GLContextRecord* ctx, ListObject* list, LeafWriter& w,
                       ListPacketReader& reader, bool triangles)
{
    if (list->volumeTree == nullptr) {
        auto* tree = static_cast<VolumeTree*>(__glAllocZero(ctx, sizeof(VolumeTree)));
        if (tree == nullptr)
            return nullptr;
        list->volumeTree = tree;
        if (!__glNewVolumeTree(ctx, tree))
            return nullptr;
    }
    VolumeTree* tree = list->volumeTree;
    // The copy goes into new segments. The current one is finished now rather than when the
    // first leaf needs room: its buffer may move when it is shrunk, and the input is read from
    // it by reference.
    __ZIRCAOrbexFinishPacketSegment(ctx);
    VolumeNode* container = __glNewVolumeNode(ctx, tree);
    if (container == nullptr)
        return nullptr;
    VolumeNode* last = tree->root;
    while (last->next[0] != nullptr)
        last = last->next[0];
    last->next[0] = container;
    w.container = container;
    if (!__glStartPacketReader(list, &reader))
        return nullptr;
    tree->lowerThreshold = driverOptions.bvGranularity0;
    tree->upperThreshold = driverOptions.bvGranularity0 + driverOptions.bvPad;
    tree->levelFactor = driverOptions.bvGranularity1;
    tree->cullMode = driverOptions.bvCull == 2 ? 2 : driverOptions.bvCull != 0 ? 1 : 0;
    tree->frustumCull = driverOptions.bvFC;
    tree->occlusionCull = triangles ? driverOptions.bvOC : 0;
    return tree;
}

// The common end: no pending run for the copy, and the levels under the container.
bool finishBuild(LeafWriter& w, VolumeTree* tree)
{
    if (w.failed || w.container->child[0] == nullptr)
        return false;
    if (ListPacketSegment* s = w.segment())
        s->pendingWords = 0;
    return __glBuildVolumeLevels(w.ctx, tree, w.container);
}

// ---- Line strips -------------------------------------------------------------------------------

uint32_t buildLines(GLContextRecord* ctx, uint32_t out)
{
    ListObject* list = ctx->lists.listCompiling;
    LeafWriter w{ctx, list, nullptr};
    ListPacketReader reader{};
    VolumeTree* tree = startBuild(ctx, list, w, reader, false);
    if (tree == nullptr)
        return 0;

    uint32_t beginValue = 0;
    uint32_t index = 0;  // of the next vertex in the strip
    bool inside = false;
    uint32_t previous[4] = {};  // the last vertex written, as its packet
    for (;;) {
        while (reader.consumed >= reader.count) {
            if (__glNextPacketRun(list, &reader) != NextRun::Run)
                goto done;
        }
        const uint32_t* words = __glPacketReaderWords(ctx, &reader);
        if (words == nullptr)
            return 0;
        const uint32_t* p = words + readerPosition(reader);
        const uint32_t left = readerLeft(reader);
        if (p[0] == ListPacket::Begin && left >= 2) {
            if (inside)
                return 0;
            beginValue = p[1];
            if (w.segment() == nullptr || w.wordsLeft() < 2 * out + 4 || w.lastResult >= 2 ||
                w.leaf == nullptr) {
                w.newLeaf();
                w.lastResult = 0;
            }
            w.ensure(2 * out + 4);
            w.put(ListPacket::Begin, beginValue);
            index = 0;
            inside = true;
            reader.consumed += 2;
        } else if (p[0] == ListPacket::End && left >= 2) {
            // An End outside a Begin would close a leaf that is not there.
            if (!inside)
                return 0;
            w.put(ListPacket::End, 0);
            inside = false;
            reader.consumed += 2;
        } else if (p[0] == ListPacket::Vertex3 && left >= 4) {
            if (!inside)
                return 0;
            bool split = false;
            // The first vertex of a strip has nothing to repeat: it always goes in.
            if (index != 0 && index % 2 == 0)
                split =
                    w.segment() == nullptr || w.wordsLeft() < 2 * out + 2 || w.add(p + 1, 3) == 3;
            else
                w.add(p + 1, 4);
            if (split) {
                w.put(ListPacket::End, 0);
                w.newLeaf();
                w.ensure(2 * out + 4);
                w.put(ListPacket::Begin, beginValue);
                w.add(previous + 1, 3);
                if (w.ensure(out))
                    w.write(previous, out);
                index = 1;
                w.add(p + 1, 3);
            }
            if (w.ensure(out))
                w.write(p, out);
            ++index;
            std::copy(p, p + 4, previous);
            reader.consumed += 4;
        } else {
            return 0;
        }
        if (w.failed)
            return 0;
    }
done:
    if (!finishBuild(w, tree))
        return 0;
    // Op 254 and op 252 take the place of the first packet-run record, which they fit in.
    struct {
        uint32_t op;
        ListOpBoundingVolumeArgs tree;
        uint32_t end;
    } __attribute__((packed))
    overlay{ListOp::BoundingVolume, {w.container->child[0]}, ListOp::EndOfList};
    static_assert(sizeof overlay <= 4 + packetRunArgBytes);
    memcpy(listRecords(list->data) + 4 + sizeof(ListOpAlternateHeadArgs), &overlay, sizeof overlay);
    return 1;
}

// ---- Triangles ---------------------------------------------------------------------------------

// The words of one input vertex taken apart: its normal, colour and texture coordinate packets
// (any of them, in any order) and its vertex packet. False for a vertex without a normal: the
// list's content bits rule that out, but a tree is not worth a wild read.
bool mergeVertex(const uint32_t* v, uint32_t in, uint32_t* out)
{
    const uint32_t *normal = nullptr, *colour = nullptr, *texCoord = nullptr, *vertex = nullptr;
    for (uint32_t at = 0; at < in;) {
        switch (v[at]) {
        case ListPacket::Normal:
            normal = v + at + 1;
            at += 4;
            break;
        case ListPacket::Color3:
            colour = v + at + 1;
            at += 4;
            break;
        case ListPacket::TexCoord2:
            texCoord = v + at + 1;
            at += 3;
            break;
        default:
            vertex = v + at + 1;
            at += 4;
            break;
        }
    }
    if (normal == nullptr || vertex == nullptr)
        return false;
    uint32_t n = 0;
    out[n++] = colour != nullptr     ? normalColourVertex
               : texCoord != nullptr ? normalTexCoordVertex
                                     : normalVertex;
    out[n++] = normal[0], out[n++] = normal[1], out[n++] = normal[2];
    if (colour != nullptr)
        out[n++] = colour[0], out[n++] = colour[1], out[n++] = colour[2];
    if (texCoord != nullptr)
        out[n++] = texCoord[0], out[n++] = texCoord[1];
    out[n++] = vertex[0], out[n++] = vertex[1], out[n++] = vertex[2];
    return true;
}

struct TriangleOutput {
    LeafWriter& w;
    uint32_t in, out;
    uint32_t keptBits = 0;
    uint32_t primitive = stripperNone;
    uint32_t count = 0;  // vertices written in the current output primitive
    // Copies of the vertices a split repeats, in input form.
    uint32_t fanFirst[stripperMaxVertexWords] = {};
    uint32_t fanLast[stripperMaxVertexWords] = {};
    uint32_t stripOlder[stripperMaxVertexWords] = {};
    uint32_t stripNewer[stripperMaxVertexWords] = {};

    uint32_t beginWord() const
    {
        const uint32_t kind = primitive == stripperFan     ? beginFan
                              : primitive == stripperStrip ? beginStrip
                                                           : beginTriangles;
        return keptBits | kind;
    }

    const uint32_t* position(const uint32_t* v) const { return v + in - 3; }

    void writeVertex(const uint32_t* v)
    {
        uint32_t merged[stripperMaxVertexWords];
        if (!mergeVertex(v, in, merged)) {
            w.failed = true;  // the build gives up the tree
            return;
        }
        if (w.ensure(out))
            w.write(merged, out);
    }

    void keep(uint32_t* to, const uint32_t* v) const { std::copy(v, v + in, to); }

    void begin(uint32_t kind)
    {
        if (!(w.segment() != nullptr && w.wordsLeft() >= 4 * out + 4 && w.lastResult < 2) ||
            w.leaf == nullptr) {
            w.newLeaf();
            w.lastResult = 0;
        }
        primitive = kind;
        count = 0;
        w.ensure(4 * out + 4);
        w.put(ListPacket::Begin, beginWord());
    }

    void vertex(const uint32_t* v)
    {
        const uint32_t per = primitive == stripperStrip ? 4 : 3;
        bool split = false;
        // No split on a primitive's first vertex.
        if (count != 0 && count % per == 0)
            split = w.wordsLeft() < per * out + 2 || w.add(position(v), 3) == 3;
        else
            w.add(position(v), 4);
        if (split) {
            w.put(ListPacket::End, 0);
            count = 0;
            w.newLeaf();
            w.ensure(4 * out + 4);
            w.put(ListPacket::Begin, beginWord());
            const uint32_t* again[2] = {nullptr, nullptr};
            if (primitive == stripperFan)
                again[0] = fanFirst, again[1] = fanLast;
            else if (primitive == stripperStrip)
                again[0] = stripOlder, again[1] = stripNewer;
            if (again[0] != nullptr) {
                for (const uint32_t* repeated : again) {
                    w.add(position(repeated), 3);
                    writeVertex(repeated);
                }
                count = 2;
            }
            w.add(position(v), 3);
        }
        writeVertex(v);
        ++count;
        if (primitive == stripperFan) {
            keep(fanLast, v);
            if (count == 1)
                keep(fanFirst, v);
        } else if (primitive == stripperStrip) {
            if (count % 4 == 3)
                keep(stripOlder, v);
            else if (count % 4 == 0)
                keep(stripNewer, v);
        }
    }
};

// Reads the input packets into the stripper, vertex by vertex.
struct TriangleInput {
    GLContextRecord* ctx;
    ListObject* list;
    ListPacketReader reader{};
    TriangleStripper* stripper = nullptr;
    uint32_t in = 0;
    uint32_t normalWords = 0, colourWords = 0, texCoordWords = 0;
    bool inside = false;
    uint32_t keptBits = 0;
    // A vertex whose packets straddle two runs is gathered here.
    uint32_t carry[stripperMaxVertexWords] = {};
    uint32_t carried = 0;
    bool carrying = false;
    bool vertexCarried = false;  // the vertex packet itself is in the carry buffer
    bool exhausted = false;

    uint32_t pending() const { return normalWords + colourWords + texCoordWords; }

    void append(const uint32_t* words, uint32_t n)
    {
        if (carrying) {
            std::copy(words, words + n, carry + carried);
            carried += n;
        }
    }

    // One attribute packet of n words; false for a second one of its kind or one outside a
    // primitive.
    bool attribute(uint32_t& words, uint32_t n, const uint32_t* p)
    {
        if (words != 0 || !inside || pending() + n + 4 > in)
            return false;
        words = n;
        append(p, n);
        reader.consumed += n;
        return true;
    }

    // Moves to the next run when this one is read: the stripper copies what it holds, and the
    // attribute words of the vertex being gathered go to the carry buffer.
    void nextRunWhenRead(const uint32_t* words)
    {
        if (reader.consumed < reader.count)
            return;
        const uint32_t pendingWords = pending();
        const uint32_t at = readerPosition(reader);
        if (__glNextPacketRun(list, &reader) != NextRun::Run) {
            exhausted = true;
            return;
        }
        __glStripperRelocate(stripper);
        if (!carrying && pendingWords != 0) {
            std::copy(words + at - pendingWords, words + at, carry);
            carried = pendingWords;
            carrying = true;
        }
    }

    // One input step: 1 a packet was taken, 0 the stripper is full (the vertex waits), -1 the
    // build ends with no tree.
    int step()
    {
        const uint32_t* words = __glPacketReaderWords(ctx, &reader);
        if (words == nullptr)
            return -1;
        const uint32_t* p = words + readerPosition(reader);
        const uint32_t left = readerLeft(reader);
        const uint32_t header = p[0];
        int taken = 1;
        if (header == ListPacket::Normal && left >= 4) {
            if (!attribute(normalWords, 4, p))
                return -1;
        } else if (header == ListPacket::Color3 && left >= 4) {
            if (!attribute(colourWords, 4, p))
                return -1;
        } else if (header == ListPacket::TexCoord2 && left >= 3) {
            if (!attribute(texCoordWords, 3, p))
                return -1;
        } else if (header == ListPacket::Begin && left >= 2) {
            if (pending() != 0 || inside)
                return -1;
            keptBits = p[1] & commandBits;
            switch (p[1] >> 28) {
            case 5:
                __glStripperSetMode(stripper, stripperTriangles);
                break;
            case 6:
                __glStripperSetMode(stripper, stripperStrip);
                break;
            case 7:
                __glStripperSetMode(stripper, stripperFan);
                break;
            default:
                return -1;
            }
            inside = true;
            reader.consumed += 2;
        } else if (header == ListPacket::End && left >= 2) {
            if (pending() != 0 || !inside)
                return -1;
            inside = false;
            __glStripperEndPrimitive(stripper);
            reader.consumed += 2;
        } else if (header == ListPacket::Vertex3 && left >= 4) {
            if (pending() + 4 != in || !inside)
                return -1;
            const uint32_t* vertex = p - pending();
            if (carrying) {
                // Appended once, however often the full stripper refuses it.
                if (!vertexCarried) {
                    append(p, 4);
                    vertexCarried = true;
                }
                vertex = carry;
            }
            if (!__glStripperAddVertex(stripper, vertex)) {
                taken = 0;
            } else {
                // The stripper holds the carry buffer by reference: it takes a copy first.
                if (carrying)
                    __glStripperRelocate(stripper);
                normalWords = colourWords = texCoordWords = 0;
                carrying = vertexCarried = false;
                carried = 0;
                reader.consumed += 4;
            }
        } else {
            return -1;
        }
        if (taken)
            nextRunWhenRead(words);
        return taken;
    }
};

uint32_t buildTriangles(GLContextRecord* ctx, uint32_t in, uint32_t out)
{
    ListObject* list = ctx->lists.listCompiling;
    LeafWriter w{ctx, list, nullptr};
    TriangleStripper stripper;
    TriangleInput input{ctx, list};
    VolumeTree* tree = startBuild(ctx, list, w, input.reader, true);
    if (tree == nullptr)
        return 0;
    __glStripperInit(&stripper, in);
    input.stripper = &stripper;
    input.in = in;
    TriangleOutput output{w, in, out};

    input.nextRunWhenRead(nullptr);
    for (;;) {
        bool full = false;
        if (!input.exhausted) {
            const int taken = input.step();
            if (taken < 0)
                return 0;
            full = taken == 0;
            if (!full && !input.exhausted)
                continue;
        }
        const uint32_t* v = nullptr;
        const uint32_t s = __glStripperStep(&stripper, &v);
        if (s == 1) {
            if (input.exhausted)
                break;
            if (full)
                return 0;  // a full stripper always has something due
            continue;
        }
        output.keptBits = input.keptBits;
        if (s == 2) {
            w.put(ListPacket::End, 0);
            output.primitive = stripperNone;
        } else if (s >= 3) {
            output.begin(s);
        } else {
            output.vertex(v);
        }
        if (w.failed)
            return 0;
    }
    if (!finishBuild(w, tree))
        return 0;
    const struct {
        uint32_t op;
        ListOpBoundingVolumeArgs tree;
    } __attribute__((packed)) record{ListOp::BoundingVolume, {w.container->child[0]}};
    return __ZIRCAOrbexAppendListRecord(ctx, &record, sizeof record) ? 1 : 0;
}

}  // namespace

uint32_t __ZIRCAOrbexBuildLineVolumes(GLContextRecord* ctx, uint32_t, uint32_t out)
{
    return buildLines(ctx, out);
}

uint32_t __ZIRCAOrbexBuildTriangleVolumes(GLContextRecord* ctx, uint32_t in, uint32_t out)
{
    return buildTriangles(ctx, in, out);
}
