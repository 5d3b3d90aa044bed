// A context record with its vertex buffer, current on the test's thread, and what the stages
// behind the flush were handed: the records, the triangles assembled from them, and the flushes
// of the point and line modes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "context/context.h"

// One triangle as record indexes from the buffer's first record, with its edge flags.
struct SeenTriangle {
    int a, b, c, provoking;
    std::array<uint8_t, 3> edges;
    bool operator==(const SeenTriangle&) const = default;
};

struct SeenFlush {
    uint32_t mode;
    int full;
    int vertexCount;
    int firstNewVertex;
    int primitiveCount;
    uint32_t vertexSizeBits;
    std::vector<VertexRecord> records;    // vertexCount records from the buffer's first
    std::vector<SeenTriangle> triangles;  // from the set-up stage
    std::vector<int> subPrimitiveStarts;  // subPrimitiveCount entries
    int subPrimitivesWalked = 0;          // merged polygons the driver went through
};

struct BatchStandIns {
    std::vector<SeenFlush> flushes;
    std::vector<uint32_t> errors;
    int colorMaterialCalls = 0;
    int matrixChanges = 0;
    int standardBegins = 0;
    int standardEnds = 0;
    std::vector<std::vector<float>> rasterPositions;  // the count, then the coordinates
    unsigned allocations = 0;
    unsigned failAllocation = 0;  // the nth allocation from the start of a test fails (0: none)
    int liveBlocks = 0;
    bool runSetupStage = true;  // the pipeline stand-in assembles the triangles
    int textureBias = 0;  // taken from s of unit 0 by the pipeline stand-in, as the bias stage does
    int stateChanges = 0;
};
extern BatchStandIns standIns;

class BatchTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The context as the first make-current leaves it in the default state.
    GLContextRecord* ctx = nullptr;
    // Make the vertex procedures follow the state, as a state change does.
    void stateChanged();
};

// The record's object position, as stored.
std::array<float, 4> objectOf(const VertexRecord& r);

// The packed runs' direct paths write into one sub-buffer of the test's own; a reservation or a
// new run that would reach the flush threshold submits it (keeps its words and starts again).
struct PackedStandIns {
    int lineValidations = 0;
    int renderPicks = 0;
    std::vector<uint32_t> memory;
    std::vector<std::vector<uint32_t>> submitted;
    std::vector<uint32_t> runsBegun;  // the word counts the runs were begun with
};
extern PackedStandIns packedStandIns;

class PackedTest : public BatchTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Words written since the last submit, and everything submitted before them.
    std::vector<uint32_t> pending() const;
    std::vector<uint32_t> allWords() const;
    void setThreshold(uint32_t words);
    // Runs a packed record of the op through its handler; returns the handler's answer.
    uint32_t run(uint32_t op, uint32_t mode, const std::vector<float>& vertices);
};
