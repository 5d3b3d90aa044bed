// A context of the texture image code's own, current on the test's thread: one unit whose 1D,
// 2D and proxy targets bind states of the test's, and stand-ins for what the image code reaches
// beyond itself. The chip's level-size procedure counts four bytes a texel and its load
// procedure records each load (the texels it was handed included) and marks the level loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "context/context.h"

struct RecordedLoad {
    int32_t level;
    int32_t width, height, border;  // the level as stored
    uint8_t subImage;
    int32_t subX, subY, subWidth, subHeight;
    uint32_t loadFormat, loadType;
    const void* data;
    std::vector<uint8_t> bytes;  // the first bytes of the texels, as many as the test asked for
};

struct ImageStandIns {
    std::vector<std::string> calls;  // "pickTexture", "pickAll", "beginPixels", "endPixels"
    std::vector<RecordedLoad> loads;
    size_t bytesToKeep = 4;
    bool refuseLoads = false;
    int failAllocations = 0;
    std::vector<GLint> readRows;  // y of each row read back
    float readValue = 0.0f;       // what every read-back component holds
};

extern ImageStandIns standIns;

class ImageUnit {
public:
    explicit ImageUnit(int32_t chipType = ChipV3KX);
    ~ImageUnit();
    GLContextRecord* ctx() { return ctx_.get(); }
    TextureState& state(uint32_t targetIndex) { return objects_[targetIndex].state; }
    TextureLevel& level(uint32_t targetIndex, int32_t n) { return state(targetIndex).levels[n]; }

private:
    std::unique_ptr<GLContextRecord> ctx_;
    TextureObject objects_[TexTarget::Count] = {};
    TextureState* bound_[TexTarget::Count] = {};
    TextureObject* boundObjects_[TexTarget::Count] = {};
};
