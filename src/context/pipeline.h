// Context fields of the host vertex pipeline.
#pragma once

#include <cstdint>

// One client array as the pointer calls leave it.
struct ClientArray {
    const void* pointer;  // element 0 in client memory
    int32_t size;         // components per element, where the array has a size
    uint32_t type;        // GL data type of the components
    int32_t stride;       // as given; 0 is tightly packed
    int32_t count;        // element count of the EXT pointer forms, kept for the queries
};

struct PipelineFields {
    uint8_t insideBeginEnd;  // between glBegin and glEnd
    uint8_t batchOpen;       // primitives wait in the vertex buffer
    uint32_t modeWord;       // the state as validation sees it
    uint32_t validModeWord;  // the mode word the chip state was last brought in line with

    ClientArray vertexArray;
    ClientArray normalArray;
    ClientArray facetNormalArray;
    ClientArray colorArray;
    ClientArray indexArray;
    ClientArray texCoordArrays[2];
    ClientArray edgeFlagArray;
    ClientArray* clientTexCoordArray;  // the entry of the client-active unit
};
