// The line-width words the smooth-line renderers read, derived from the effective width, and the
// driver-state extension's words beside the one state.h keeps.
#pragma once

#include <cstdint>

struct LineWidthDerived {
    float lineHalfExtent;         // (effective width + 1) / 2
    int32_t lineHalfExtentFixed;  // the same in 16.16
    int32_t lineEdgeScaleFixed;   // 15 / (2 x half extent) in 16.16
};

struct DriverStateWords {
    // A display list gets a bounding box only when it holds more vertices than this.
    uint32_t listBoxMinVertices;
    uint32_t driverStateWord4;  // stored and returned; nothing else reads it
};
