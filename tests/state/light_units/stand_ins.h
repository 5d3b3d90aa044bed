// A context for the lighting calls on their own, over stand-ins for what lies beyond them: the
// batch flush and the lighting procedure log what they saw, the modelview is a plain matrix, and
// the table memory can be made to fail.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/context.h"

struct LightStandIns {
    std::vector<std::string> calls;
    // The needs words of the stored records when the lighting procedure ran.
    std::vector<uint32_t> litNeeds;
    // The front material diffuse red the lighting procedure saw.
    std::vector<float> litDiffuseRed;
    int failTableAllocations = 0;  // the next n table allocations fail
    int liveBlocks = 0;
};
extern LightStandIns standIns;

class LightUnit : public testing::Test {
protected:
    LightUnit();
    ~LightUnit() override;
    GLContextRecord* ctx() { return ctx_.get(); }
    LightingFields& lighting() { return ctx_->state.lighting; }
    // Sets the modelview top (column-major).
    void setModelview(const float (&m)[16]);
    void storeVertices(int count);

private:
    std::unique_ptr<GLContextRecord> ctx_;
    std::unique_ptr<MatrixEntry> modelview_;
    std::unique_ptr<VertexRecord[]> buffer_;
};

GLenum takeError();
// Forgets the calls seen so far.
void forget();
