// List name spaces: the table of display-list names that one context owns or several contexts
// share, the records of the compiled lists it holds, and the runs of names in use.
#pragma once

#include <cstdint>

#include "driver/space_lock.h"
#include "platform/win32_types.h"

struct GLContextRecord;
struct ListDataBlock;
struct ListMemoryBlock;
struct ListObject;
struct ListPacketSegment;
struct ListTextureMemory;
struct VolumeTree;

// One run of consecutive names in use: a name returned by glGenLists or ended with glEndList.
struct ListNameRange {
    ListNameRange* next;
    uint32_t first;
    uint32_t count;
};

using ListLockProc = SpaceLockProc;

struct ListNamespace {
    uint32_t bucketCount;       // 0 until the first glEndList of any sharing context
    ListObject** buckets;       // chain heads, by name modulo bucketCount
    ListNameRange* nameRanges;  // sorted by first name; non-null while any name is in use
    int32_t shareCount;         // contexts holding the space
    // The critical section while the space is private, the process-wide mutex once it is shared.
    ListLockProc lock;
    ListLockProc unlock;
    // Set at the start of every deletion pass; the first registered packet segment freed in the
    // pass waits for the board first and clears it.
    uint8_t flushBeforeFree;
};

// One compiled list.
struct ListObject {
    uint32_t name;
    ListObject* next;  // in the same bucket chain
    ListDataBlock* data;

    // Texture memory the list owns: a kernel texture handle, or with host texture memory the
    // address of the list's page slots; the download state and flags copied when it was stored.
    uintptr_t textureHandle;
    uint32_t textureState;
    int32_t textureFlags;
    uint32_t textureTarget;  // 1 or 2 dimensions
    uint32_t textureHeld;    // 1 while the list owns texture memory
    ListTextureMemory* textureMemory;

    ListMemoryBlock* memoryBlocks;      // newest first
    ListPacketSegment* packetSegments;  // recorded coprocessor packet words
    uint32_t contentFlags;              // what the list holds

    // The last attributes and the thinning tolerance of a coprocessor list.
    float thinTolerance;
    uint32_t lastColorPacket;
    uint32_t lastNormalPacket;
    uint32_t lastTexCoordPacket;
    float finalColor[4];
    float finalNormal[3];
    float finalTexCoord[4];
    // The list sets the edge flag, and the last one it sets.
    uint32_t lastEdgeFlagPacket;
    uint8_t finalEdgeFlag;

    // 0 while idle, the runs in progress while it runs, -1 once it is doomed.
    volatile LONG executionCount;
    // Unlinked from its name space while it ran: the run that ends last frees it.
    uint8_t orphaned;

    // The pending bounding box.
    int32_t lastBeginOffset;
    uint32_t boxValid;
    int32_t boxVertexCount;
    uint32_t boxEmpty;
    float boxMinX, boxMaxX, boxMinY, boxMaxY, boxMinZ, boxMaxZ;

    VolumeTree* volumeTree;
    int32_t primitiveVertexCount;
    int32_t maxPrimitiveVertices;
    int32_t primitiveVertexTotal;
    // An op record was compiled between a recorded glBegin and its glEnd (coprocessor lists).
    uint8_t opRecordInPrimitive;
};

// Content bit of every list that holds op records.
inline constexpr uint32_t listHoldsOpRecords = 0x800000;

ListNamespace* __glNewListNamespace(GLContextRecord* ctx);
// One more share reference on the context's name space, whose locks become the process-wide
// mutex from then on; null when the context has none.
ListNamespace* __glShareListNamespace(GLContextRecord* ctx);
// Drops the context's reference; the last owner frees every list and the name space.
void __glReleaseListNamespace(GLContextRecord* ctx);

// The bucket slot that holds the list, after moving it to the front of its chain; null when the
// name has no list. The caller holds the space's lock.
ListObject** __glLookupList(GLContextRecord* ctx, uint32_t name);
// Adds one name to the runs in use; the caller holds the space's lock. False when the node of a
// new run could not be had (GL_OUT_OF_MEMORY is recorded).
bool __glAddListName(GLContextRecord* ctx, uint32_t name);
// Unlinks the list of that name and frees it with all it owns, or, while it runs, leaves that to
// the run that ends last. The caller holds the space's lock. TRUE when the list existed.
bool __glDeleteListObject(GLContextRecord* ctx, uint32_t name);
// Frees a list that no name space and no run refers to any more, with everything it owns.
void __glFreeListObject(GLContextRecord* ctx, ListObject* list);
// The bucket array of the space, made at the first list entered; false when memory ran out.
bool __glEnsureListBuckets(GLContextRecord* ctx, ListNamespace* space);
// Puts a list at the head of its bucket chain.
void __glLinkListObject(ListNamespace* space, ListObject* list);
