// Context fields of display lists.
#pragma once

#include <cstdint>

struct ListNamespace;
struct ListObject;

struct ListFields {
    ListNamespace* listNamespace;  // private, or shared after DrvShareLists
    ListObject* listCompiling;     // the list being compiled, null when none
    // Where the next record goes; at least 84 bytes are free behind it after every record.
    uint8_t* listWritePointer;
    uint32_t listMode;    // GL_COMPILE or GL_COMPILE_AND_EXECUTE
    uint8_t listClosing;  // the open list is being closed; a failed growth must not close it again
    // The newest record is a float matrix that later matrix commands may be folded into, and the
    // offset of its 16 floats from the first record byte (the block moves as it grows).
    uint32_t listFoldMatrix;
    uint32_t listFoldOffset;
    // A bounding-box record waits for the vertices behind it, at this offset.
    uint32_t listBoxPending;
    uint32_t listBoxOffset;
    // Vertices of the coprocessor list being compiled, and the most of any list so far.
    uint32_t listVertexCount;
    uint32_t listVertexCountMax;

    // Packet segments of coprocessor lists: the buffer the current segment fills (null when
    // none), the words of a segment buffer, the buffer that registered words are fetched back
    // into and the serial of the segment whose words it holds (0: none).
    uint32_t* segmentScratch;
    uint32_t segmentCapacity;
    uint32_t* segmentFetchBuffer;
    uint32_t segmentFetchOwner;
    // Words sent by DMA jump since the last submit that this count forced.
    uint32_t packetJumpWords;
    // The list about to run may replay its packet runs on the host (the coprocessor box test).
    uint32_t listMayDecompose;

    uint32_t listBase;          // added to the names of glCallLists
    ListObject* listExecuting;  // whose records run; null outside lists
    int32_t listNestingDepth;   // lists running inside one another

    // What running a coprocessor list writes belongs to the running context, not to the list
    // that contexts may share: the on-screen size of a line-strip list's thinning tolerance, the link pair and matrix that a
    // bounding-volume walk follows, and the words an occlusion test is answered in.
    float listScreenSizeFactor;
    uint32_t volumeVariant;
    const float* volumeCullMatrix;
    uint32_t occlusionResult[2];
};
