// What the begin, flush and descriptor procedures of the vertex batch know about each primitive
// mode, in one table indexed by the GL mode.
#pragma once

#include <cstdint>

#include "context/pipeline.h"

struct BatchModeRow {
    uint8_t staysOpen;  // the batch may stay open after glEnd for a following glBegin
    uint8_t groupSize;  // records of one independent primitive; 0 for connected primitives
    BatchFlushProc flush;
};

extern const BatchModeRow batchModes[10];

// The three records and the provoking record of triangle i of a batch, as record indexes.
struct TriangleRecords {
    int32_t a, b, c, provoking;
};

// Strip orders put the newest vertex first and keep every triangle's winding equal to GL's. The
// form with the mode fixed serves the descriptor loops, which run once per triangle.
template <uint32_t Mode>
constexpr TriangleRecords triangleRecordsOf(int32_t i)
{
    const int32_t q = i / 2;
    const bool odd = (i & 1) != 0;
    if constexpr (Mode == 0x0004) {  // GL_TRIANGLES
        return {3 * i, 3 * i + 1, 3 * i + 2, 3 * i + 2};
    } else if constexpr (Mode == 0x0005) {  // GL_TRIANGLE_STRIP
        return odd ? TriangleRecords{i + 2, i + 1, i, i + 2}
                   : TriangleRecords{i + 2, i, i + 1, i + 2};
    } else if constexpr (Mode == 0x0006) {  // GL_TRIANGLE_FAN
        return {0, i + 1, i + 2, i + 2};
    } else if constexpr (Mode == 0x0007) {  // GL_QUADS, split along 0-2
        return odd ? TriangleRecords{4 * q, 4 * q + 2, 4 * q + 3, 4 * q + 3}
                   : TriangleRecords{4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3};
    } else if constexpr (Mode == 0x0008) {  // GL_QUAD_STRIP
        return odd ? TriangleRecords{2 * q + 2, 2 * q + 1, 2 * q + 3, 2 * q + 3}
                   : TriangleRecords{2 * q + 2, 2 * q, 2 * q + 1, 2 * q + 3};
    } else {  // GL_POLYGON, as a fan around its first vertex
        return {0, i + 1, i + 2, 0};
    }
}

constexpr TriangleRecords triangleRecords(uint32_t mode, int32_t i)
{
    switch (mode) {
    case 0x0004:
        return triangleRecordsOf<0x0004>(i);
    case 0x0005:
        return triangleRecordsOf<0x0005>(i);
    case 0x0006:
        return triangleRecordsOf<0x0006>(i);
    case 0x0007:
        return triangleRecordsOf<0x0007>(i);
    case 0x0008:
        return triangleRecordsOf<0x0008>(i);
    default:
        return triangleRecordsOf<0x0009>(i);
    }
}
