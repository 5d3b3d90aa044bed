// A context of the evaluators' own, current on the test's thread, over stand-ins that record the
// primitives and vertices an evaluation issues, with the current values each vertex saw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "context/context.h"

struct IssuedVertex {
    int coords;  // 3 or 4
    float v[4];
    float color[4];
    float normal[3];
    float texCoord[4];
};

struct IssuedPrimitive {
    uint32_t mode;
    std::vector<IssuedVertex> vertices;
};

struct EvalStandIns {
    std::vector<IssuedVertex> vertices;  // every vertex, in order
    std::vector<IssuedPrimitive> primitives;
    int failAllocations = 0;  // the next allocations that fail
};

extern EvalStandIns standIns;

// An RGBA context after the evaluator defaults, with identity-free vertex procedures that log.
class EvalContext {
public:
    explicit EvalContext(bool colorIndex = false);
    ~EvalContext();
    GLContextRecord* operator->() { return ctx.get(); }
    GLContextRecord* get() { return ctx.get(); }

private:
    std::unique_ptr<GLContextRecord> ctx;
};
