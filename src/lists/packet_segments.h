// The coprocessor packet words that a list records, kept in segments of their own.
#pragma once

struct GLContextRecord;
struct ListObject;

// Closes the open run of recorded packet words into a packet-run record of the list being
// compiled, so that op records and packet runs keep their order.
void __ZIRCAOrbexClosePacketRun(GLContextRecord* ctx);
// Releases every packet segment of a list.
void __ZIRCAOrbexFreeListSegments(GLContextRecord* ctx, ListObject* list);
