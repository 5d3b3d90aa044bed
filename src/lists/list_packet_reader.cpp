// The reader over a list's packet-run records.
#include "lists/list_packet_reader.h"

#include <cstring>

#include "lists/list_namespace.h"
#include "lists/list_space.h"
#include "lists/op_catalogue.h"
#include "lists/packet_segments.h"

namespace {

// The op word at a byte offset from the first record. When its four bytes do not lie wholly within
// the committed ones the answer is ListOp::Count, which matches none of the ops the callers
// compare with.
uint32_t opAt(ListObject* list, uint32_t offset)
{
    ListDataBlock* data = list->data;
    if (offset + 4 > data->used)
        return ListOp::Count;
    uint32_t op;
    memcpy(&op, listRecords(data) + offset, sizeof op);
    return op;
}

void takeRun(ListObject* list, ListPacketReader* reader)
{
    ListPacketRunArgs args;
    // The arguments follow the four-byte op word. The caller has already found a packet run at
    // reader->record.
    memcpy(&args, listRecords(list->data) + reader->record + 4, sizeof args);
    reader->segment = args.segment;
    reader->first = args.first;
    reader->count = args.count;
    reader->consumed = 0;
}

constexpr uint32_t headBytes = 4 + 8;
constexpr uint32_t runRecordBytes = 4 + packetRunArgBytes;
// Stepping from record to record relies on these sizes; a catalogue change must fail here rather
// than make the reader land between op words.
static_assert(listOpCatalogue[ListOp::PacketRun].bytes == packetRunArgBytes);
static_assert(listOpCatalogue[ListOp::AlternateHead].bytes + 4 == headBytes);

}  // namespace

bool __glStartPacketReader(ListObject* list, ListPacketReader* reader)
{
    if (opAt(list, 0) != ListOp::AlternateHead || opAt(list, headBytes) != ListOp::PacketRun)
        return false;
    reader->record = headBytes;
    takeRun(list, reader);
    return true;
}

NextRun __glNextPacketRun(ListObject* list, ListPacketReader* reader)
{
    // The reader changes only when a run follows, so asking again after EndOfList or Other gives
    // the same answer.
    const uint32_t next = reader->record + runRecordBytes;
    const uint32_t op = opAt(list, next);
    if (op == ListOp::EndOfList)
        return NextRun::EndOfList;
    if (op != ListOp::PacketRun)
        return NextRun::Other;
    reader->record = next;
    takeRun(list, reader);
    return NextRun::Run;
}

const uint32_t* __glPacketReaderWords(GLContextRecord* ctx, const ListPacketReader* reader)
{
    return __ZIRCAOrbexSegmentWords(ctx, reader->segment);
}
