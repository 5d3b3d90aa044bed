// The replay of recorded coprocessor packet words as calls of the coprocessor immediate entry
// points, for runs that must pass through the host's primitive decomposition.
#pragma once

#include <cstdint>

struct GLContextRecord;
struct ListPacketSegment;

// Decodes count words of the segment from word first back into the immediate calls that wrote
// them. A registered segment whose words were dropped gets them back from the driver first and
// keeps them. Returns 1.
uint32_t __ZIRCAOrbexReplayPackets(GLContextRecord* ctx, ListPacketSegment* segment, uint32_t first,
                                   uint32_t count);

// Whether the run leaves a primitive open (1) or closed (0) by its last Begin or End, read as the
// replay reads it; -1 when it holds neither or its words cannot be had.
int32_t __ZIRCAOrbexRunPrimitiveState(GLContextRecord* ctx, ListPacketSegment* segment,
                                      uint32_t first, uint32_t count);
