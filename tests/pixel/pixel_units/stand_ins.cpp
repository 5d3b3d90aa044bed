// The stand-ins under the pixel code.
#include "stand_ins.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/byte_tables.h"
#include "driver/error_log.h"
#include "driver/memory.h"
#include "gl/enums.h"
#include "pixel/pixel_maps.h"
#include "pixel/pixel_paths.h"
#include "pixel/pixel_readback.h"
#include "pipeline/vertex_batch.h"
#include "platform/current_context.h"
#include "state/error_recorder.h"

GLContextRecord nullContextRecord = {};
PixelStandIns standIns;

namespace {

void logPickAll(GLContextRecord*) { standIns.calls.push_back("pickAll"); }

// Zero bytes give null with no error, no count and no step of failAfter. failAfter counts down and
// then disables itself at -1: a value of 2 lets two allocations pass and fails the third.
// failAllocations fails that many from the next one on.
void* allocate(GLContextRecord* ctx, uint32_t bytes, bool zero)
{
    if (bytes == 0)
        return nullptr;
    const bool failNow = standIns.failAfter == 0;
    if (standIns.failAfter >= 0)
        --standIns.failAfter;
    if (standIns.failAllocations > 0 || failNow) {
        if (standIns.failAllocations > 0)
            --standIns.failAllocations;
        __glSetError(ctx, GL_OUT_OF_MEMORY);
        return nullptr;
    }
    void* block = zero ? std::calloc(1, bytes) : std::malloc(bytes);
    ++standIns.liveBlocks;
    return block;
}

}  // namespace

PixelUnit::PixelUnit(bool colorIndex, bool doubleBuffered)
    : ctx_(std::make_unique<GLContextRecord>())
{
    // Reset before __glInitPixelState, so that liveBlocks counts the blocks allocated there; the
    // calls logged during set-up are dropped at the end.
    standIns = PixelStandIns{};
    __wglBuildByteTables();
    GLContextRecord* c = ctx_.get();
    c->life.rgbaMode = colorIndex ? 0 : 1;
    c->life.colorIndexMode = colorIndex ? 1 : 0;
    c->life.doubleBuffered = doubleBuffered ? 1 : 0;
    c->procs.pickAllProc = logPickAll;
    setCurrentContext(c);
    __glInitPixelState(c);
    standIns.calls.clear();
}

PixelUnit::~PixelUnit()
{
    // Has to run while ctx_ still owns the record; the maps are freed through it.
    __glFreePixelMaps(ctx_.get());
    setCurrentContext(nullptr);
}

void* __glAlloc(GLContextRecord* ctx, uint32_t bytes) { return allocate(ctx, bytes, false); }
void* __glAllocZero(GLContextRecord* ctx, uint32_t bytes) { return allocate(ctx, bytes, true); }

void __glFree(GLContextRecord*, void* block)
{
    // A null block was never counted, so freeing one must not lower the total.
    if (block != nullptr)
        --standIns.liveBlocks;
    std::free(block);
}

void __glFlushVertexBatch(GLContextRecord*, int) { standIns.calls.push_back("flush"); }

void __wglFatal(const char* text)
{
    std::fprintf(stderr, "OGL ERR:%s\n", text);
    std::abort();
}

void __ZIRCAReadSpan(GLContextRecord*, PixelRecord* records, GLint, GLint, GLenum, GLsizei count)
{
    // Copies as many records as both count and readBack allow; any others keep what the caller put
    // in them.
    for (GLsizei i = 0; i < count && size_t(i) < standIns.readBack.size(); ++i)
        records[i] = standIns.readBack[size_t(i)];
}
