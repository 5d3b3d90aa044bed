// The batch transforms and the stages of the batch pipeline on their own, over a context record
// that holds only what they read: a vertex buffer, descriptors and set-up records, a 64 x 64
// viewport and the composite record. The procedures they call in other parts are stand-ins
// that keep what they were handed.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "context/context.h"

struct SeenTriangle {
    VertexRecord* a;
    VertexRecord* b;
    VertexRecord* c;
    uint32_t clipOr;  // 0 for triangleProc, else what the clipper was given
    float z[3];       // window z of a, b, c as drawn
};

struct StageStandIns {
    std::vector<SeenTriangle> drawn;    // triangleProc calls
    std::vector<SeenTriangle> clipped;  // __glClipTriangle calls
    std::vector<VertexRecord*> points;  // pointProc calls
    std::vector<std::pair<VertexRecord*, int>> pointRuns;
    std::vector<std::pair<VertexRecord*, VertexRecord*>> segments;
    int lightingCalls = 0;
    int lightingCount = 0;
    int stageCalls = 0;  // stages after the transform: set-up, window, facing, cull, marks, render
    unsigned allocations = 0;
    unsigned failAllocation = 0;  // the nth allocation fails (0: none)
    int liveBlocks = 0;
    uint32_t userPlaneBits = 0;  // what the user-plane test gives every record
    int userPlaneTests = 0;
    uint32_t wrapS = 0, wrapT = 0;  // of the texture every unit uses
    float polygonOffset = 0.0f;
};
extern StageStandIns stand;

inline constexpr int kWindow = 64;

class StageTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    GLContextRecord* ctx = nullptr;
    VertexRecord* v = nullptr;  // the vertex buffer
    // Loads the composite (viewport scales folded in by the caller) and picks no procedures.
    void setComposite(const std::array<float, 16>& m, float zScale = 0.5f, float zOffset = 0.5f);
    // Object positions into records from first on, as new records of the batch.
    void setObjects(int first, const std::vector<std::array<float, 4>>& objects);
    // Window positions and their 16.16 y straight into records, with valid window bits.
    void setWindow(int i, float x, float y, float z = 0.0f);
    // One triangle descriptor of records a, b, c with the clip codes OR'd from them.
    void setTriangle(int i, int a, int b, int c, uint32_t clipOr = 0);
};

// The viewport-scaled identity of the 64 x 64 window: object x, y in -1..1 map to the window.
std::array<float, 16> windowIdentity();
