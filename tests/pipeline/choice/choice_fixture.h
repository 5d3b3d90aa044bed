// A context record of a chosen chip with the GL defaults the mode word reads, a command buffer
// that keeps every word, and the register writes decoded from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "context/context.h"
#include "hw/board_record.h"
#include "hw/packet_writer.h"
#include "state/lighting.h"

struct ChoiceLog {
    int submits = 0;
    int vertexProcSelections = 0;
    std::vector<uint32_t> clockModes;
    uint32_t listVertexCount = 0;  // the largest list the clock switch is told of
    // What the lighting and texture state report.
    LightingChoice lighting{};
    bool twoSided = false;
    bool textureBound = false;  // the active unit has an object on its enabled target
    uint32_t downloadState = 0;
    uint32_t minFilter = 0x2601, magFilter = 0x2601;  // GL_LINEAR
    int textureReloads = 0;
};
extern ChoiceLog choiceLog;

struct TagValue {
    uint32_t tag;
    uint32_t value;
};

class ChoiceContext {
public:
    explicit ChoiceContext(int32_t chip, uint32_t deviceId = 0);
    GLContextRecord* ctx() { return ctx_.get(); }
    RegisterShadow& shadow() { return shadow_; }
    BoardRecord& board() { return board_; }
    // The words written since the start or the last forget(), as tag and value pairs.
    std::vector<TagValue> writes() const;
    void forget() { ctx_->dma.dmaWritePointer = words_.data(); }

private:
    std::unique_ptr<GLContextRecord> ctx_;
    RegisterShadow shadow_{};
    BoardRecord board_{};
    std::vector<uint32_t> words_;
};
