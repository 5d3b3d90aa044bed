// What the packed runs call beyond the batch: the line set-up validation, the renderer picker, the
// normal transform the lit strips test for, and the processor's SSE flag.
#include "batch_fixture.h"
#include "driver/startup.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/renderer_choice.h"

BOOL cpuHasSSE = FALSE;
PackedStandIns packedStandIns;

void __glValidateLineStateSetup(GLContextRecord*) { ++packedStandIns.lineValidations; }
void __glPickRenderProcs(GLContextRecord*) { ++packedStandIns.renderPicks; }
void __glTransformNormals3x3(GLContextRecord*, VertexRecord*, int32_t) {}

#include <cstring>

#include "gl/enums.h"
#include "pipeline/packed_vertices.h"

namespace {

constexpr uint32_t memoryWords = 1 << 16;

void submit(GLContextRecord* ctx)
{
    CommandBuffer& d = ctx->dma;
    std::vector<uint32_t>& m = packedStandIns.memory;
    packedStandIns.submitted.emplace_back(m.data(), d.dmaWritePointer);
    d.dmaWritePointer = m.data();
    d.dmaWordsUsed = 0;
}

uint32_t reserve(GLContextRecord* ctx, uint32_t words)
{
    CommandBuffer& d = ctx->dma;
    uint32_t submitted = 0;
    if (d.dmaWordsUsed + words >= d.dmaFlushThreshold) {
        submit(ctx);
        submitted = 1;
    }
    d.dmaWordsUsed += words;
    return submitted;
}

void beginRun(GLContextRecord* ctx, uint32_t words, uint32_t)
{
    packedStandIns.runsBegun.push_back(words);
    if (ctx->dma.dmaWordsUsed + words >= ctx->dma.dmaFlushThreshold)
        submit(ctx);
}

void extend(GLContextRecord* ctx, uint32_t words) { ctx->dma.dmaWordsUsed += words; }

uint32_t packRgba(float r, float g, float b, float a)
{
    // Colours of 0 to 1: the truncation rounds half up.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const auto byte = [](float c) { return static_cast<uint32_t>(c * 255.0f + 0.5f) & 0xFF; };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace

void PackedTest::SetUp()
{
    BatchTest::SetUp();
    packedStandIns = {};
    cpuHasSSE = FALSE;
    packedStandIns.memory.assign(memoryWords, 0xDEADBEEF);
    CommandBuffer& d = ctx->dma;
    d.dmaReserveData = &reserve;
    d.dmaBeginRun = &beginRun;
    d.dmaExtendData = &extend;
    d.dmaWritePointer = packedStandIns.memory.data();
    d.dmaCapacity = memoryWords / 2;
    d.dmaFlushThreshold = memoryWords / 2;
    d.dmaWordsUsed = 0;
    ctx->procs.packColorProc = &packRgba;
    ctx->state.renderMode = GL_RENDER;
    ctx->state.matrices.compositeMatrix = &ctx->state.matrices.compositeRecord;
    MatrixRecord& c = ctx->state.matrices.compositeRecord;
    for (int i = 0; i < 16; ++i)
        c.matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void PackedTest::TearDown() { BatchTest::TearDown(); }

std::vector<uint32_t> PackedTest::pending() const
{
    return {packedStandIns.memory.data(), ctx->dma.dmaWritePointer};
}

std::vector<uint32_t> PackedTest::allWords() const
{
    std::vector<uint32_t> all;
    for (const auto& s : packedStandIns.submitted)
        all.insert(all.end(), s.begin(), s.end());
    const std::vector<uint32_t> rest = pending();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

void PackedTest::setThreshold(uint32_t words)
{
    ctx->dma.dmaFlushThreshold = words;
    ctx->dma.dmaCapacity = words;
}

uint32_t PackedTest::run(uint32_t op, uint32_t mode, const std::vector<float>& vertices)
{
    const uint32_t floats = __glPackedFloatsPerVertex(op);
    const auto n = static_cast<uint32_t>(vertices.size() / floats);
    std::vector<uint8_t> record(__glPackedArgumentBytes(op, n));
    EXPECT_EQ(__glWritePackedRecord(record.data(), op, mode, n, vertices.data()), record.size());
    using Handler = uint32_t (*)(GLContextRecord*, uint8_t*);
    constexpr Handler handlers[6] = {&ListExecPackedV3F,       &ListExecPackedC3FV3F,
                                     &ListExecPackedC3FN3FV3F, &ListExecPackedN3FV3F,
                                     &ListExecPackedN3FC3FV3F, &ListExecPackedT2FN3FV3F};
    return handlers[op - PackedOp::V3F](ctx, record.data());
}
