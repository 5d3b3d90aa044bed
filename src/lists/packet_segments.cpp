// The packet segments of coprocessor lists: where the recorded packet words live, how a segment
// is begun, filled, finished, registered and released, the packet-run records that keep runs and
// op records in call order, and the packet-run op that sends a run to the board.
#include "lists/packet_segments.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "context/context.h"
#include "coproc/lighting_balance.h"
#include "coproc/orbex_stream.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "lists/list_namespace.h"
#include "lists/list_space.h"
#include "lists/packet_replay.h"
#include "pipeline/mode_word.h"
#include "pipeline/state_validation.h"
#include "platform/address_word.h"
#include "platform/win32_kernel.h"
#include "state/error_recorder.h"
#include "state/matrix.h"

using namespace orbex;

namespace {

// Requests of the kernel's segment service.
enum SegmentRequest : uint32_t {
    RegisterCopy = 1,
    ReleaseCopy = 2,
    FetchCopy = 7,
    CommitCopies = 8,
};

// The words of a DMA jump into memory the board reads by itself.
constexpr uint32_t JumpAddress = 1328;
constexpr uint32_t JumpCount = 1329;
constexpr uint32_t JumpClose = 253;
constexpr uint32_t EmptyPacket = 0x00008000;
// A jump wants this many words before the next page boundary, or the rest of the page is filled
// with empty packets so that it begins on the boundary.
constexpr uint32_t jumpRoom = 134;
constexpr uint32_t jumpMostWords = 140;
constexpr uintptr_t pageBytes = 4096;
// Words jumped into after which the command buffer is submitted once more.
constexpr uint32_t jumpSubmitWords = 16384;

constexpr uint32_t largestSegmentWords = 8192;

// Serials of segments, never reused in the life of the process.
constinit volatile LONG segmentSerials = 0;

constexpr uint32_t StripsQuads = ListContent::mode(GL_TRIANGLE_STRIP) |
                                 ListContent::mode(GL_QUADS) | ListContent::mode(GL_QUAD_STRIP);
constexpr uint32_t FansPolygons =
    ListContent::mode(GL_TRIANGLE_FAN) | ListContent::mode(GL_POLYGON);

int32_t segmentRequest(GLContextRecord* ctx, uint32_t request, uint32_t a, uint32_t b, uint32_t c,
                       uint32_t d, uint32_t* reply)
{
    uint32_t packet[11] = {};
    packet[6] = request;
    packet[7] = a;
    packet[8] = b;
    packet[9] = c;
    packet[10] = d;
    std::fill(reply, reply + 4, 0u);
    return __ZIRCAOrbexSegmentService(ctx, packet, reply);
}

bool registered(const ListPacketSegment* s)
{
    return s->deviceAddress != 0 && s->deviceAddress != segmentNotRegistered;
}

// The words of one segment buffer: the command words of a sub-buffer with the low 10 bits
// cleared, at most 8192, so that a run always fits into one empty sub-buffer.
uint32_t capacityFor(const GLContextRecord* ctx)
{
    return std::min(ctx->dma.dmaCapacity & ~0x3FFu, largestSegmentWords);
}

// The head segment of the list being compiled while it still takes words.
bool beingFilled(const GLContextRecord* ctx, const ListPacketSegment* s)
{
    return s != nullptr && ctx->lists.segmentScratch != nullptr &&
           s->words == ctx->lists.segmentScratch;
}

void submitAndForget(GLContextRecord* ctx)
{
    __ZIRCASubmitDMA(ctx);
    ctx->dma.dmaRunKind = 0;
    ctx->dma.dmaLastRunKind = 0;
}

float wordFloat(uint32_t w) { return std::bit_cast<float>(w); }

// Words of the packet that this header word begins: a group header names its registers in the
// mask of its upper half, any other word is a tag with one value.
uint32_t packetWords(uint32_t header)
{
    if (header & 0x8000u)
        return 1 + static_cast<uint32_t>(std::popcount(header >> 16));
    return 2;
}

void decodeColor(const uint32_t* p, float* out)
{
    switch (p[0]) {
    case PackedColor4:
        for (int k = 0; k < 4; ++k)
            out[k] = static_cast<float>(((p[1] >> (8 * k)) & 0xFF) / 255.0);
        break;
    case vertexHeader(Color3Mask):
        out[0] = wordFloat(p[3]);
        out[1] = wordFloat(p[2]);
        out[2] = wordFloat(p[1]);
        out[3] = 1.0f;
        break;
    case vertexHeader(Color4Mask):
        out[0] = wordFloat(p[4]);
        out[1] = wordFloat(p[3]);
        out[2] = wordFloat(p[2]);
        out[3] = wordFloat(p[1]);
        break;
    default:
        break;
    }
}

void decodeNormal(const uint32_t* p, float* out)
{
    if (p[0] != vertexHeader(NormalMask))
        return;
    out[0] = wordFloat(p[3]);
    out[1] = wordFloat(p[2]);
    out[2] = wordFloat(p[1]);
}

void decodeTexCoord(const uint32_t* p, float* out)
{
    switch (p[0]) {
    case TexCoord1:
        out[0] = wordFloat(p[1]);
        out[1] = 0.0f;
        out[2] = 0.0f;
        out[3] = 1.0f;
        break;
    case vertexHeader(TexCoord2Mask):
        out[0] = wordFloat(p[2]);
        out[1] = wordFloat(p[1]);
        out[2] = 0.0f;
        out[3] = 1.0f;
        break;
    case attributeHeader(TexCoord4Mask):
        out[0] = wordFloat(p[4]);
        out[1] = wordFloat(p[3]);
        out[2] = wordFloat(p[2]);
        out[3] = wordFloat(p[1]);
        break;
    default:
        break;
    }
}

// Runs of this list must be replayed while the host decomposes: a primitive crosses the list's
// ends, or the list holds strips, quads, fans or polygons that decomposition rewrites.
bool listNeedsReplay(const ListObject* list)
{
    const uint32_t f = list->contentFlags;
    if (f & (ListContent::PrimitiveOpen | ListContent::EndWithoutBegin))
        return true;
    if (!(f & ListContent::BeginRecorded))
        return false;
    return (f & StripsQuads) || ((f & FansPolygons) && list->maxPrimitiveVertices > 3);
}

void copyRun(GLContextRecord* ctx, const uint32_t* words, uint32_t count)
{
    // One reservation takes at most what a sub-buffer of this context holds; a longer run (a
    // segment recorded by a context with larger sub-buffers) goes in pieces of whole packets.
    const uint32_t most = std::max(ctx->dma.dmaCapacity & ~0x3FFu, 16u);
    while (count > 0) {
        uint32_t n = count;
        if (n > most) {
            n = 0;
            while (n < count) {
                const uint32_t w = std::min(packetWords(words[n]), count - n);
                if (n + w > most)
                    break;
                n += w;
            }
        }
        PacketWriter out = reserveData(ctx, n);
        out.putWords(words, n);
        words += n;
        count -= n;
    }
}

void jumpRun(GLContextRecord* ctx, const ListPacketSegment* s, uint32_t first, uint32_t count)
{
    ctx->dma.dmaBeginRun(ctx, jumpMostWords, DataRunKind);
    const auto at = reinterpret_cast<uintptr_t>(ctx->dma.dmaWritePointer);
    const auto toBoundary = static_cast<uint32_t>((pageBytes - (at & (pageBytes - 1))) / 4);
    const uint32_t pad = toBoundary < jumpRoom ? toBoundary : 0;
    {
        PacketWriter out = reserveOrbex(ctx, pad + 6);
        for (uint32_t k = 0; k < pad; ++k)
            out.put(EmptyPacket);
        out.put(JumpAddress, s->deviceAddress + 4 * first);
        out.put(JumpCount, count);
        out.put(JumpClose, 0u);
    }
    ListFields& l = ctx->lists;
    l.packetJumpWords += count;
    if (l.packetJumpWords > jumpSubmitWords) {
        l.packetJumpWords = 0;
        submitAndForget(ctx);
    }
}

}  // namespace

ListPacketSegment* __ZIRCAOrbexNewPacketSegment(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    ListObject* list = l.listCompiling;
    if (list == nullptr)
        return nullptr;
    auto* s = static_cast<ListPacketSegment*>(__glAllocZero(ctx, sizeof(ListPacketSegment)));
    if (s == nullptr)
        return nullptr;
    if (l.segmentScratch == nullptr) {
        l.segmentCapacity = capacityFor(ctx);
        l.segmentScratch = static_cast<uint32_t*>(__glAllocZero(ctx, l.segmentCapacity * 4));
        if (l.segmentScratch == nullptr) {
            __glFree(ctx, s);
            return nullptr;
        }
    }
    s->words = l.segmentScratch;
    s->wordsLeft = l.segmentCapacity;
    s->serial = static_cast<uint32_t>(InterlockedIncrement(&segmentSerials));
    s->next = list->packetSegments;
    list->packetSegments = s;
    return s;
}

bool __ZIRCAOrbexEnsurePacketRoom(GLContextRecord* ctx, uint32_t n)
{
    ListObject* list = ctx->lists.listCompiling;
    if (list == nullptr)
        return false;
    ListPacketSegment* s = list->packetSegments;
    if (s != nullptr && s->wordsLeft >= n)
        return true;
    if (s != nullptr) {
        __ZIRCAOrbexFinishPacketSegment(ctx);
        __ZIRCAOrbexClosePacketRun(ctx);
    }
    // Closing the run may have closed the list, when its records could not grow.
    if (__ZIRCAOrbexNewPacketSegment(ctx) == nullptr) {
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return false;
    }
    return true;
}

uint32_t* __ZIRCAOrbexReservePackets(GLContextRecord* ctx, uint32_t n)
{
    if (!__ZIRCAOrbexEnsurePacketRoom(ctx, n))
        return nullptr;
    ListPacketSegment* s = ctx->lists.listCompiling->packetSegments;
    uint32_t* at = s->words + s->wordsUsed;
    s->wordsLeft -= n;
    s->wordsUsed += n;
    s->pendingWords += n;
    return at;
}

void __ZIRCAOrbexGrowSegmentBox(ListPacketSegment* s, float x, float y, float z)
{
    const float v[3] = {x, y, z};
    if (s->boxVertices == 0) {
        for (int k = 0; k < 3; ++k)
            s->boxMax[k] = s->boxMin[k] = v[k];
    } else {
        for (int k = 0; k < 3; ++k) {
            if (s->boxMax[k] < v[k])
                s->boxMax[k] = v[k];
            if (s->boxMin[k] > v[k])
                s->boxMin[k] = v[k];
        }
    }
    s->boxVertices += 1;
}

void __ZIRCAOrbexFinishPacketSegment(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    ListObject* list = l.listCompiling;
    ListPacketSegment* s = list != nullptr ? list->packetSegments : nullptr;
    if (!beingFilled(ctx, s))
        return;
    s->deviceAddress = segmentNotRegistered;
    if (s->wordsUsed > segmentRegisterWords) {
        uint32_t reply[4];
        const int32_t result =
            segmentRequest(ctx, RegisterCopy, addressToWord(s->words), s->wordsUsed * 4,
                           ctx->link.kernelContextHandle, addressToWord(list), reply);
        // A failed request counts as a refusal: the segment keeps its words and is copied.
        s->deviceAddress = result > 0 ? reply[0] : 0;
        s->driverHandle = result > 0 ? reply[1] : 0;
        if (s->deviceAddress == segmentNotRegistered)
            s->deviceAddress = 0;
    }
    l.segmentScratch = nullptr;
    if (s->wordsUsed == 0) {
        __glFree(ctx, s->words);
        s->words = nullptr;
    } else if (void* shrunk = __glReallocBlock(ctx, s->words, s->wordsUsed * 4)) {
        s->words = static_cast<uint32_t*>(shrunk);
    }
    s->wordsLeft = 0;
}

void __ZIRCAOrbexDecodeLastAttributes(GLContextRecord* ctx, ListPacketSegment* s)
{
    ListObject* list = ctx->lists.listCompiling;
    if (list == nullptr || s->words == nullptr)
        return;
    if (s->lastColor != 0) {
        decodeColor(s->words + s->lastColor - 1, s->decodedColor);
        std::memcpy(list->finalColor, s->decodedColor, sizeof list->finalColor);
        list->lastColorPacket = s->lastColor;
    }
    if (s->lastNormal != 0) {
        decodeNormal(s->words + s->lastNormal - 1, s->decodedNormal);
        std::memcpy(list->finalNormal, s->decodedNormal, sizeof list->finalNormal);
        list->lastNormalPacket = s->lastNormal;
    }
    if (s->lastTexCoord != 0) {
        decodeTexCoord(s->words + s->lastTexCoord - 1, s->decodedTexCoord);
        std::memcpy(list->finalTexCoord, s->decodedTexCoord, sizeof list->finalTexCoord);
        list->lastTexCoordPacket = s->lastTexCoord;
    }
}

void __ZIRCAOrbexClosePacketRun(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    ListObject* list = l.listCompiling;
    if (list == nullptr)
        return;
    ListPacketSegment* s = list->packetSegments;
    if (s == nullptr || s->pendingWords == 0)
        return;
    // A segment closed before its first vertex has no box to give.
    if (s->boxVertices != 0) {
        if (list->boxVertexCount == 0) {
            list->boxMinX = s->boxMin[0];
            list->boxMinY = s->boxMin[1];
            list->boxMinZ = s->boxMin[2];
            list->boxMaxX = s->boxMax[0];
            list->boxMaxY = s->boxMax[1];
            list->boxMaxZ = s->boxMax[2];
        } else {
            list->boxMinX = s->boxMin[0] < list->boxMinX ? s->boxMin[0] : list->boxMinX;
            list->boxMinY = s->boxMin[1] < list->boxMinY ? s->boxMin[1] : list->boxMinY;
            list->boxMinZ = s->boxMin[2] < list->boxMinZ ? s->boxMin[2] : list->boxMinZ;
            list->boxMaxX = s->boxMax[0] > list->boxMaxX ? s->boxMax[0] : list->boxMaxX;
            list->boxMaxY = s->boxMax[1] > list->boxMaxY ? s->boxMax[1] : list->boxMaxY;
            list->boxMaxZ = s->boxMax[2] > list->boxMaxZ ? s->boxMax[2] : list->boxMaxZ;
        }
        list->boxVertexCount += static_cast<int32_t>(s->boxVertices);
    }
    __ZIRCAOrbexDecodeLastAttributes(ctx, s);
    list->contentFlags |=
        s->contentFlags & ~(ListContent::PrimitiveOpen | ListContent::EndWithoutBegin);

    l.listFoldMatrix = 0;
    const uint32_t op = ListOp::PacketRun;
    const ListPacketRunArgs run = {s, s->wordsUsed - s->pendingWords, s->pendingWords};
    std::memcpy(l.listWritePointer, &op, sizeof op);
    std::memcpy(l.listWritePointer + sizeof op, &run, sizeof run);
    __glTakeSpaceInList(ctx, static_cast<int32_t>(sizeof op + sizeof run));
    // Cleared before the reservation: a block that cannot grow closes the list, and that close
    // must find nothing pending.
    s->pendingWords = 0;
    __glReserveListSpace(ctx, listRecordMargin);
}

const uint32_t* __ZIRCAOrbexFetchSegmentWords(GLContextRecord* ctx, ListPacketSegment* s)
{
    if (s == nullptr)
        return nullptr;
    ListFields& l = ctx->lists;
    // A segment recorded by a context with larger sub-buffers may hold more words than this
    // context's own segments; the buffer grows to take them.
    const uint32_t needed = std::max(capacityFor(ctx), s->wordsUsed);
    if (l.segmentFetchBuffer != nullptr && __glMemSize(l.segmentFetchBuffer) < needed * 4) {
        __glFree(ctx, l.segmentFetchBuffer);
        l.segmentFetchBuffer = nullptr;
        l.segmentFetchOwner = 0;
    }
    if (l.segmentFetchBuffer == nullptr) {
        l.segmentCapacity = capacityFor(ctx);
        l.segmentFetchBuffer = static_cast<uint32_t*>(__glAllocZero(ctx, needed * 4));
        if (l.segmentFetchBuffer == nullptr)
            return nullptr;
    }
    if (l.segmentFetchOwner == s->serial)
        return l.segmentFetchBuffer;
    uint32_t reply[4];
    l.segmentFetchOwner = 0;
    if (segmentRequest(ctx, FetchCopy, s->driverHandle, addressToWord(l.segmentFetchBuffer), 0, 0,
                       reply) <= 0)
        return nullptr;
    l.segmentFetchOwner = s->serial;
    return l.segmentFetchBuffer;
}

const uint32_t* __ZIRCAOrbexSegmentWords(GLContextRecord* ctx, ListPacketSegment* s)
{
    if (s != nullptr && s->words != nullptr)
        return s->words;
    return __ZIRCAOrbexFetchSegmentWords(ctx, s);
}

void __ZIRCAOrbexDropSegmentCopies(GLContextRecord* ctx, ListObject* list)
{
    for (ListPacketSegment* s = list->packetSegments; s != nullptr; s = s->next) {
        if (registered(s) && s->words != nullptr) {
            __glFree(ctx, s->words);
            s->words = nullptr;
        }
    }
}

void __ZIRCAOrbexCommitListSegments(GLContextRecord* ctx, ListObject* list)
{
    for (const ListPacketSegment* s = list->packetSegments; s != nullptr; s = s->next) {
        if (registered(s)) {
            uint32_t reply[4];
            segmentRequest(ctx, CommitCopies, 0, 0, 0, 0, reply);
            return;
        }
    }
}

void __ZIRCAOrbexFreeListSegments(GLContextRecord* ctx, ListObject* list)
{
    ListFields& l = ctx->lists;
    ListNamespace* space = l.listNamespace;
    ListPacketSegment* s = list->packetSegments;
    list->packetSegments = nullptr;
    while (s != nullptr) {
        ListPacketSegment* next = s->next;
        if (registered(s)) {
            // The board may still read the copy through commands already sent.
            if (space != nullptr && space->flushBeforeFree == 1 && ctx->link.kernelAttached) {
                submitAndForget(ctx);
                ctx->procs.waitIdleProc(ctx);
                space->flushBeforeFree = 0;
            }
            if (l.segmentFetchOwner == s->serial)
                l.segmentFetchOwner = 0;
            uint32_t reply[4];
            segmentRequest(ctx, ReleaseCopy, s->driverHandle, 0, 0, 0, reply);
        }
        if (s->words != nullptr) {
            if (s->words == l.segmentScratch)
                l.segmentScratch = nullptr;
            __glFree(ctx, s->words);
        }
        __glFree(ctx, s);
        s = next;
    }
}

void __ZIRCAOrbexReleaseSegmentBuffers(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    const ListObject* open = l.listCompiling;
    const bool held = open != nullptr && beingFilled(ctx, open->packetSegments);
    if (!held)
        __glFree(ctx, l.segmentScratch);
    l.segmentScratch = nullptr;
    __glFree(ctx, l.segmentFetchBuffer);
    l.segmentFetchBuffer = nullptr;
    l.segmentFetchOwner = 0;
}

void __ZIRCAOrbexSendPacketRun(GLContextRecord* ctx, ListPacketSegment* s, uint32_t first,
                               uint32_t count)
{
    if (s == nullptr || count == 0)
        return;
    // Lighting the balance moved to the host comes back first: these words bypass the catchers.
    OrbexCoprocessorLighting coprocessorLighting(ctx);
    if (registered(s)) {
        jumpRun(ctx, s, first, count);
        return;
    }
    if (s->words != nullptr)
        copyRun(ctx, s->words + first, count);
}

// The unlit short-cut clears smooth shading for a list that colours nothing itself. It holds
// only where the list's own primitives are wholly its own: each begun and ended in the list with
// nothing but packets in between. Anything else (a list without a glBegin, a primitive crossing
// the list's ends, an op record inside a primitive) may colour its vertices from outside.
bool __ZIRCAOrbexListMayDrawFlat(const GLContextRecord* ctx, const ListObject* list)
{
    if (list == nullptr || ctx->state.enables.lighting)
        return false;
    const uint32_t f = list->contentFlags;
    if (f & ListContent::Colors)
        return false;
    if (!(f & ListContent::BeginRecorded) ||
        (f & (ListContent::PrimitiveOpen | ListContent::EndWithoutBegin)))
        return false;
    return list->opRecordInPrimitive == 0;
}

uint32_t ListExecPacketRun(GLContextRecord* ctx, uint8_t* args)
{
    ListPacketRunArgs run;
    std::memcpy(&run, args, sizeof run);
    const ListObject* list = ctx->lists.listExecuting;
    PipelineFields& p = ctx->pipe;
    CoprocFields& o = ctx->orbex;
    const GLEnableFlags& e = ctx->state.enables;

    uint32_t wanted = p.modeWord;
    if (__ZIRCAOrbexListMayDrawFlat(ctx, list))
        wanted &= ~ModeBit::Gouraud;
    if (list != nullptr && (list->contentFlags & ListContent::Material))
        o.orbexMaterialsStale = 1;
    // modeWord itself stays: the next drawing call validates with the shading the state has.
    if (wanted != p.validModeWord)
        __glValidateState(ctx, &wanted);
    if ((e.lighting || e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn) &&
        ctx->state.matrices.currentModelview->inverseState != 1)
        __glMatrixChanged(ctx);
    if (o.normalPending) {
        PacketWriter out = reserveOrbex(ctx, 4);
        out.put(vertexHeader(NormalMask));
        putReversed(out, p.currentNormal, 3);
        o.normalPending = 0;
    }

    // Inside a primitive that the host decomposes, raw words would land in its triangles.
    const bool replay =
        o.decompositionActive || (o.decompositionNeeded && ctx->lists.listMayDecompose != 0 &&
                                  list != nullptr && listNeedsReplay(list));
    if (replay) {
        __ZIRCAOrbexReplayPackets(ctx, run.segment, run.first, run.count);
    } else {
        __ZIRCAOrbexSendPacketRun(ctx, run.segment, run.first, run.count);
        // The coprocessor opens and closes primitives as the words say. Where a list's primitive
        // crosses its ends or holds op records, the host must know as well, or the calls after
        // it would be dropped as inside glBegin, or an End of the application's lost.
        const uint32_t crossing = ListContent::PrimitiveOpen | ListContent::EndWithoutBegin;
        if (list != nullptr && ((list->contentFlags & crossing) || list->opRecordInPrimitive)) {
            const int32_t state =
                __ZIRCAOrbexRunPrimitiveState(ctx, run.segment, run.first, run.count);
            if (state >= 0)
                p.insideBeginEnd = static_cast<uint8_t>(state);
        }
    }
    o.orbexStateStale = 1;
    o.orbexAttribsStale = 1;
    return packetRunArgBytes;
}
