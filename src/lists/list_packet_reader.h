// A reader over the packet words of a coprocessor list being ended: from the packet-run record
// behind the list's head, run after run, for the post-processing that copies them (the thinned
// copy and the volume tree builders). Positions are kept as record offsets and word indices, so
// that the list's data block and the segment buffers may move while the words are read.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct ListObject;
struct ListPacketSegment;

struct ListPacketReader {
    uint32_t record;  // offset of the current packet-run record from the first record byte
    ListPacketSegment* segment;
    uint32_t first;     // the run's first word in the segment
    uint32_t count;     // words in the run
    uint32_t consumed;  // words of the run read
};

// What lies behind the current run.
enum class NextRun { Run, EndOfList, Other };

// Starts at the run right behind the list's head; false unless the first record is the head and
// the next a packet run.
bool __glStartPacketReader(ListObject* list, ListPacketReader* reader);
// Moves to the run of the next record, when that is a packet run.
NextRun __glNextPacketRun(ListObject* list, ListPacketReader* reader);
// The words of the current run's segment (fetched back from the driver when it holds them
// alone); null when they cannot be had.
const uint32_t* __glPacketReaderWords(GLContextRecord* ctx, const ListPacketReader* reader);
// The word at the reader's position, k words on.
inline uint32_t readerPosition(const ListPacketReader& r) { return r.first + r.consumed; }
inline uint32_t readerLeft(const ListPacketReader& r) { return r.count - r.consumed; }

// The packet forms of the lists that are post-processed.
namespace ListPacket {
inline constexpr uint32_t Begin = 690;
inline constexpr uint32_t End = 691;
inline constexpr uint32_t Vertex3 = 0x58008300;
inline constexpr uint32_t Normal = 0x78300;
inline constexpr uint32_t Color3 = 0x708300;
inline constexpr uint32_t TexCoord2 = 0x3008300;
// A vertex packet of any form: a group header of the vertex registers.
constexpr bool isVertexHeader(uint32_t header) { return (header & 0x3FFF) == 0x300; }
}  // namespace ListPacket
