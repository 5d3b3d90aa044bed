// A context record set up for the clipper and the line pipeline alone: a 100 x 100 viewport,
// identity transforms, and stand-ins behind the drawing slots that keep copies of what they are
// handed, so that a test sees the pieces, the segments and the stipple restarts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "context/context.h"

// One drawn triangle or segment: copies of its records as they were at the call.
struct SeenPiece {
    std::vector<VertexRecord> records;
    std::vector<const VertexRecord*> addresses;
    std::vector<std::vector<float>> colours;  // through each record's colour pointer
    bool stippleRestart = false;              // the restart request was set at the call
};

struct ClipStandIns {
    std::vector<SeenPiece> triangles;
    std::vector<SeenPiece> segments;
    std::vector<uint32_t> validatedWords;  // the words handed to validation
    int lineRenders = 0;                   // calls of the batch render stand-ins
    int offsetRenders = 0;                 // whole batches handed to the general triangle render
    int fogFactors = 0;
    int matrixChanges = 0;
};
extern ClipStandIns clipStandIns;

class ClipTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<GLContextRecord> owner;
    std::unique_ptr<RegisterShadow> shadow;
    GLContextRecord* ctx = nullptr;
    // A record with clip coordinates (and eye coordinates equal to them) and a front colour.
    VertexRecord record(float x, float y, float z, float w, float r = 0, float g = 0, float b = 0);
};

// The record's validate procedure in these tests: window coordinates as the pool computes them.
void standInValidate(GLContextRecord* ctx, VertexRecord* record, uint32_t needs);
