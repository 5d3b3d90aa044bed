// A context of the pixel code's own, current on the test's thread, over stand-ins for what the
// pixel files reach beyond themselves: the allocator (with failures on demand and a count of live
// blocks), the vertex batch and the pickers (logged), and a framebuffer row reader.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "context/context.h"
#include "pixel/pixel_span.h"

struct PixelStandIns {
    std::vector<std::string> calls;  // "flush", "pickAll"
    int failAllocations = 0;         // the next allocations that fail
    int failAfter = -1;              // the allocation after this many more fails
    int liveBlocks = 0;
    std::vector<PixelRecord> readBack;  // what the row reader gives, pixel after pixel
};

extern PixelStandIns standIns;

// An RGBA (or colour-index) context after the pixel defaults.
class PixelUnit {
public:
    explicit PixelUnit(bool colorIndex = false, bool doubleBuffered = true);
    ~PixelUnit();
    GLContextRecord* ctx() { return ctx_.get(); }
    PixelState& pixel() { return ctx_->pixel.state; }
    // Marks primitives as waiting in the vertex buffer.
    void openBatch() { ctx_->pipe.batchOpen = 1; }

private:
    std::unique_ptr<GLContextRecord> ctx_;
};
