// The coprocessor packet words that a list records, kept in segments of their own. A list
// compiled on a board with the geometry coprocessor keeps its vertex-level commands as the
// coprocessor's packet words; the words recorded between two op records form one run, closed
// into a packet-run record so that runs and op records keep the order of the calls. A large
// segment is registered with the kernel driver, and its runs are then sent as a DMA jump into the
// driver's copy; smaller ones are copied into the command buffer.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct ListObject;

// What a segment, and the list it belongs to, holds (contentFlags). Bits 0 to 9 are 1 << mode of
// each recorded glBegin; bit 16 is not used.
namespace ListContent {
inline constexpr uint32_t Normal = 0x400;
inline constexpr uint32_t PackedColor = 0x800;  // tag 788
inline constexpr uint32_t Color4 = 0x1000;
inline constexpr uint32_t Color3 = 0x2000;
inline constexpr uint32_t TexCoord1 = 0x4000;
inline constexpr uint32_t TexCoord2 = 0x8000;
inline constexpr uint32_t TexCoord4 = 0x20000;  // three or four components
inline constexpr uint32_t Vertex2 = 0x40000;
inline constexpr uint32_t Vertex3 = 0x80000;
inline constexpr uint32_t Vertex4 = 0x100000;
inline constexpr uint32_t Material = 0x200000;
inline constexpr uint32_t EdgeFlag = 0x400000;
inline constexpr uint32_t OpRecords = 0x800000;  // lists only: set by the compile prologue
inline constexpr uint32_t PrimitiveOpen = 0x1000000;
inline constexpr uint32_t BeginRecorded = 0x2000000;
inline constexpr uint32_t EndWithoutBegin = 0x4000000;
inline constexpr uint32_t Colors = PackedColor | Color4 | Color3;
constexpr uint32_t mode(uint32_t glMode) { return 1u << (glMode & 31); }
}  // namespace ListContent

// deviceAddress of a finished segment that was not registered.
inline constexpr uint32_t segmentNotRegistered = 0xFFFFFFFF;
// Only segments of more words than this are registered with the kernel driver.
inline constexpr uint32_t segmentRegisterWords = 512;

// One segment of a list's packet words. The list's packetSegments heads the chain, newest first;
// only the head takes words, and only until it is finished.
struct ListPacketSegment {
    // While the segment is filled this is the context's segmentScratch; finishing hands it over
    // and shrinks it to wordsUsed. A registered segment loses it at glEndList (null) and gets it
    // back from the driver when a replay needs it. The next free word is words + wordsUsed.
    uint32_t* words;
    // 0 while filled and when the driver refused it, segmentNotRegistered once finished without
    // registration; any other value is where the board's DMA reads the driver's copy.
    uint32_t deviceAddress;
    uint32_t driverHandle;  // of the registered copy, for the fetch and release requests
    uint32_t wordsLeft;     // free words behind the last one written; 0 once finished
    uint32_t wordsUsed;
    uint32_t pendingWords;  // written since this segment's last packet-run record
    uint32_t contentFlags;
    ListPacketSegment* next;  // the next older segment of the list
    // The box of the two- and three-component vertices recorded here.
    float boxMax[3];
    float boxMin[3];
    uint32_t boxVertices;
    // The latest colour, normal and texture-coordinate packets, as word position + 1 of their
    // header word (0: none), so that they survive the buffer moving when it is shrunk.
    uint32_t lastColor;
    uint32_t lastNormal;
    uint32_t lastTexCoord;
    float decodedColor[4];
    float decodedNormal[3];
    float decodedTexCoord[4];
    // Unique for the life of the process: a fetch buffer names its owner by it, so that a freed
    // segment whose record is reused is never taken for the owner.
    uint32_t serial;
};

// The arguments of a packet-run record (op 251), as they lie behind the op word (read and written
// with memcpy: records are only 4-aligned).
struct ListPacketRunArgs {
    ListPacketSegment* segment;
    uint32_t first;  // first word of the run in the segment
    uint32_t count;  // words of the run
};
inline constexpr uint32_t packetRunArgBytes = sizeof(ListPacketRunArgs);

// A new, empty segment at the head of the compiled list's chain, or null (GL_OUT_OF_MEMORY is
// recorded by the allocators).
ListPacketSegment* __ZIRCAOrbexNewPacketSegment(GLContextRecord* ctx);
// n free words of the current segment, now counted as written; when they do not fit the current
// segment is finished, its run closed and a new one begun. Null with GL_OUT_OF_MEMORY recorded
// when no segment can be had: the caller drops its packet. A packet never straddles segments.
uint32_t* __ZIRCAOrbexReservePackets(GLContextRecord* ctx, uint32_t n);
// The same, without taking the words; false when no segment can be had.
bool __ZIRCAOrbexEnsurePacketRoom(GLContextRecord* ctx, uint32_t n);
// Finishes the current segment: registers it when it holds more than segmentRegisterWords words
// and shrinks its buffer. A finished segment is left as it is.
void __ZIRCAOrbexFinishPacketSegment(GLContextRecord* ctx);
// Closes the open run of recorded packet words into a packet-run record of the list being
// compiled, merging the segment's box, last attributes and content bits into the list. Nothing
// pending: nothing written.
void __ZIRCAOrbexClosePacketRun(GLContextRecord* ctx);
// Decodes the segment's last colour, normal and texture coordinate into the segment and the list.
void __ZIRCAOrbexDecodeLastAttributes(GLContextRecord* ctx, ListPacketSegment* segment);
// Takes one vertex into the segment's box.
void __ZIRCAOrbexGrowSegmentBox(ListPacketSegment* segment, float x, float y, float z);
// The words of a registered segment, fetched back from the driver into the context's fetch
// buffer (kept while the same segment is asked for again); null when they cannot be had.
const uint32_t* __ZIRCAOrbexFetchSegmentWords(GLContextRecord* ctx, ListPacketSegment* segment);
// The segment's words: its own while it has them, else fetched back; null when none can be had.
const uint32_t* __ZIRCAOrbexSegmentWords(GLContextRecord* ctx, ListPacketSegment* segment);

// At glEndList: frees the user copy of every registered segment, then commits the list's
// registrations once when it has any.
void __ZIRCAOrbexDropSegmentCopies(GLContextRecord* ctx, ListObject* list);
void __ZIRCAOrbexCommitListSegments(GLContextRecord* ctx, ListObject* list);
// Releases every packet segment of a list. The first registered one freed in a deletion pass
// (the name space's flushBeforeFree) waits until the board is idle.
void __ZIRCAOrbexFreeListSegments(GLContextRecord* ctx, ListObject* list);
// Context deletion: frees the context's segment buffers, except a scratch buffer that the open
// list's current segment holds (it goes with that list).
void __ZIRCAOrbexReleaseSegmentBuffers(GLContextRecord* ctx);

// Sends count words of the segment from word first: a DMA jump into the driver's copy when the
// segment is registered, else a copy into the command buffer (in pieces of whole packets when
// they exceed what one sub-buffer of this context takes).
void __ZIRCAOrbexSendPacketRun(GLContextRecord* ctx, ListPacketSegment* segment, uint32_t first,
                               uint32_t count);
// Whether a run of the list may be drawn flat while lighting is off: the list records no colour
// and nothing else can colour its primitives. Op 251 and the tree draw both ask.
bool __ZIRCAOrbexListMayDrawFlat(const GLContextRecord* ctx, const ListObject* list);
// The handler of op 251 in every op table.
uint32_t ListExecPacketRun(GLContextRecord* ctx, uint8_t* args);
