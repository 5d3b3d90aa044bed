// A context of the state calls' own, current on the test's thread, over stand-ins of everything
// the calls reach beyond their files: each stand-in logs its name and the state it saw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "context/context.h"

struct StandInCall {
    std::string what;
    uint8_t colorMaskRed;      // colorWriteMask[0] when the call came
    float polygonOffsetUnits;  // polygonOffsetUnits when the call came
};

class StateUnit {
public:
    StateUnit();
    ~StateUnit();
    GLContextRecord* ctx() { return ctx_.get(); }
    GLStateFields& state() { return ctx_->state; }
    // Marks primitives as waiting in the vertex buffer.
    void openBatch() { ctx_->pipe.batchOpen = 1; }
    std::vector<std::string> calls() const;
    const std::vector<StandInCall>& log() const;
    void forget();

private:
    std::unique_ptr<GLContextRecord> ctx_;
};
