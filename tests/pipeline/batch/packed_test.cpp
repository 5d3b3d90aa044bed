// Packed list vertices, built the way the list packer writes them and run through their handlers:
// the vertex-buffer road with the records each flush receives, the replay outside GL_RENDER, and
// the words of the direct line and lit-strip paths.
#include <bit>
#include <cstring>

#include <gmock/gmock.h>

#include "batch_fixture.h"
#include "driver/startup.h"
#include "gl/enums.h"
#include "pipeline/batch_transforms.h"
#include "pipeline/packed_vertices.h"
#include "pipeline/vertex_store.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// ---- Through the vertex buffer ----

TEST_F(PackedTest, AColouredRunFillsTheRecordsAndLeavesItsLastColourCurrent)
{
    ctx->pipe.batchOpen = 0;
    const std::vector<float> v = {0.1f, 0.2f, 0.3f, 1,    2,    3,    0.4f, 0.5f, 0.6f,
                                  4,    5,    6,    0.7f, 0.8f, 0.9f, 7,    8,    9};
    EXPECT_EQ(run(PackedOp::C3F_V3F, GL_TRIANGLES, v), 16u + 24u * 3);
    ASSERT_EQ(standIns.flushes.size(), 1u);
    const SeenFlush& f = standIns.flushes[0];
    EXPECT_EQ(f.mode, static_cast<uint32_t>(GL_TRIANGLES));
    EXPECT_EQ(f.vertexSizeBits, 2u);
    ASSERT_EQ(f.records.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const VertexRecord& r = f.records[k];
        EXPECT_THAT(objectOf(r), testing::ElementsAre(v[6 * k + 3], v[6 * k + 4], v[6 * k + 5], 1));
        EXPECT_THAT(r.frontColor, testing::ElementsAre(v[6 * k], v[6 * k + 1], v[6 * k + 2], 1));
        EXPECT_EQ(r.has, 0u);
    }
    EXPECT_THAT(ctx->state.currentColor, testing::ElementsAre(0.7f, 0.8f, 0.9f, 1.0f));
    EXPECT_FALSE(ctx->pipe.insideBeginEnd);
    EXPECT_FALSE(ctx->pipe.batchVerticesActive);
    EXPECT_FALSE(ctx->pipe.batchOpen);
}

// Without colours the records take the current colour, and the current colour stays.
TEST_F(PackedTest, APositionOnlyRunTakesTheCurrentColour)
{
    const float colour[4] = {0.25f, 0.5f, 0.75f, 0.125f};
    std::memcpy(ctx->state.currentColor, colour, sizeof colour);
    run(PackedOp::V3F, GL_TRIANGLES, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(standIns.flushes.size(), 1u);
    for (const VertexRecord& r : standIns.flushes[0].records)
        EXPECT_THAT(r.frontColor, testing::ElementsAreArray(colour));
    EXPECT_THAT(ctx->state.currentColor, testing::ElementsAreArray(colour));
}

// A 100-vertex strip goes through the buffer in chunks, the strip carried across them.
TEST_F(PackedTest, ALongStripIsCarriedAcrossBatches)
{
    std::vector<float> v;
    for (int k = 0; k < 100; ++k) {
        v.insert(v.end(), {static_cast<float>(k), 0, 0});
    }
    run(PackedOp::V3F, GL_TRIANGLE_STRIP, v);
    int triangles = 0;
    std::vector<float> firsts;
    for (const SeenFlush& f : standIns.flushes) {
        triangles += static_cast<int>(f.triangles.size());
        firsts.push_back(f.records.at(0).object[0]);
    }
    EXPECT_EQ(triangles, 98);
    // Full batches of 36, each next one starting from the two records carried over.
    EXPECT_THAT(firsts, testing::ElementsAre(0.0f, 34.0f, 68.0f));
}

// The texture coordinates go to the unit of the selected set, and become its current ones.
TEST_F(PackedTest, TextureCoordinatesGoToTheSelectedSet)
{
    ctx->pipe.texCoordSetPtr = ctx->pipe.currentTexCoord[1];
    ctx->state.enables.textureUnits[0].texturingOn = 1;
    ctx->state.enables.textureUnits[1].texturingOn = 1;
    stateChanged();
    const float unit0[4] = {0.5f, 0.25f, 0.125f, 2};
    std::memcpy(ctx->pipe.currentTexCoord[0], unit0, sizeof unit0);
    const std::vector<float> v = {1, 2,  0,  0,  1, 10, 11, 12, 3, 4,  0,  0,
                                  1, 13, 14, 15, 5, 6,  0,  0,  1, 16, 17, 18};
    run(PackedOp::T2F_N3F_V3F, GL_TRIANGLES, v);
    ASSERT_EQ(standIns.flushes.size(), 1u);
    const VertexRecord& r = standIns.flushes[0].records.at(2);
    EXPECT_THAT(r.texCoord[1], testing::ElementsAre(5, 6, 0, 1));
    EXPECT_THAT(r.texCoord[0], testing::ElementsAreArray(unit0));  // the current coordinates
    EXPECT_THAT(ctx->pipe.currentTexCoord[1], testing::ElementsAre(5, 6, 0, 1));
    EXPECT_THAT(ctx->pipe.currentNormal, testing::ElementsAre(0, 0, 1));
}

// Outside the batch road the record is replayed as the calls it stands for.
TEST_F(PackedTest, OffTheBatchRoadTheCallsAreReplayed)
{
    ctx->pipe.batchPathAllowed = 0;
    run(PackedOp::N3F_C3F_V3F, GL_TRIANGLES,
        {0, 1, 0, 0.5f, 0.25f, 1, 1, 2, 3, 0, 0, 1, 0.75f, 0.5f, 0.25f, 4, 5, 6});
    EXPECT_EQ(standIns.standardBegins, 1);
    EXPECT_EQ(standIns.standardEnds, 1);
    EXPECT_TRUE(standIns.flushes.empty());
    EXPECT_THAT(ctx->state.currentColor, testing::ElementsAre(0.75f, 0.5f, 0.25f, 1));
    EXPECT_THAT(ctx->pipe.currentNormal, testing::ElementsAre(0, 0, 1));
}

// ---- The direct line paths ----

class PackedLines : public PackedTest {
protected:
    void SetUp() override
    {
        PackedTest::SetUp();
        ctx->pipe.listBoxInside = 1;
        ctx->pipe.packedLineFastPathOk = 1;
        ctx->pipe.primitiveCommandBits = 0;
        ctx->state.currentColor[0] = 1.0f;
        ctx->state.currentColor[1] = 0.0f;
        ctx->state.currentColor[2] = 0.0f;
        ctx->state.currentColor[3] = 1.0f;
    }
    std::vector<float> vertices(int n) const
    {
        std::vector<float> v;
        for (int k = 0; k < n; ++k)
            v.insert(v.end(),
                     // NOLINTNEXTLINE(bugprone-integer-division): rows of 60
                     {static_cast<float>(k % 60) + 1.5f, static_cast<float>(k / 60) + 2, 0.5f});
        return v;
    }
};

TEST_F(PackedLines, ALoopOf133VerticesWrites670Words)
{
    const std::vector<float> v = vertices(133);
    EXPECT_EQ(run(PackedOp::V3F, GL_LINE_LOOP, v), 16u + 12u * 133);
    const std::vector<uint32_t> w = pending();
    ASSERT_EQ(w.size(), 670u);
    EXPECT_TRUE(standIns.flushes.empty());
    EXPECT_EQ(w[0], 0xFEu);
    EXPECT_EQ(w[1], 0xFFFF0000u);  // red through the test's packer
    EXPECT_EQ(w[2], 0x0C008230u);
    EXPECT_EQ(w[3], bits(v[0]));
    EXPECT_EQ(w[4], bits(v[1]));
    EXPECT_EQ(w[5], 0x0C008240u);
    EXPECT_EQ(w[8], 0x264u);
    EXPECT_EQ(w[9], 0x10002u);
    int draws = 0;
    uint32_t expected = 0x264;
    for (size_t i = 5; i < w.size(); i += 5) {
        EXPECT_EQ(w[i + 3], expected) << i;
        expected = expected == 0x264 ? 0x263 : 0x264;
        ++draws;
    }
    EXPECT_EQ(draws, 133);
    // The last vertex sent is vertex 0 again, closing the loop.
    EXPECT_EQ(w[w.size() - 4], bits(v[0]));
    EXPECT_EQ(w[w.size() - 3], bits(v[1]));
    EXPECT_EQ(packedStandIns.lineValidations, 1);
}

TEST_F(PackedLines, AShortLoopClosesWithItsThirdSegment)
{
    run(PackedOp::V3F, GL_LINE_LOOP, vertices(3));
    const std::vector<uint32_t> w = pending();
    // The colour, then vertices 0, 1, 2 and vertex 0 again, which goes to V1 as the fourth.
    ASSERT_EQ(w.size(), 20u);
    EXPECT_EQ(w[8], 0x264u);
    EXPECT_EQ(w[13], 0x263u);
    EXPECT_EQ(w[15], 0x0C008240u);
    EXPECT_EQ(w[16], w[3]);
    EXPECT_EQ(w[17], w[4]);
    EXPECT_EQ(w[18], 0x264u);
}

TEST_F(PackedLines, AStripOutsideOnePlaneDrawsNothing)
{
    ctx->pipe.listBoxClipCodes = 0x00010001u;
    EXPECT_EQ(run(PackedOp::V3F, GL_LINE_STRIP, vertices(10)), 16u + 120u);
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(standIns.flushes.empty());
}

TEST_F(PackedLines, WithoutRoomTheRunGoesThroughTheBuffer)
{
    setThreshold(40);
    run(PackedOp::V3F, GL_LINE_STRIP, vertices(10));
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(standIns.flushes.size(), 1u);
}

// With the depth test each vertex carries its own window z, in both forms; chip type 6 starts
// with the depth prologue.
TEST_F(PackedLines, WithDepthEachVertexSendsItsZ)
{
    ctx->state.enables.depthTest = 1;
    ctx->life.chipType = ChipK3;
    MatrixRecord& c = ctx->state.matrices.compositeRecord;
    c.zOffset = 0.25f;
    std::vector<float> v = vertices(6);
    for (int k = 0; k < 6; ++k)
        v[3 * k + 2] = 0.125f * static_cast<float>(k);

    // The splatted copies the SSE form reads.
    alignas(16) float sseMatrix[18 * 4] = {};
    alignas(16) float sseViewport[4 * 4] = {};
    for (int i = 0; i < 16; ++i)
        for (int lane = 0; lane < 4; ++lane)
            sseMatrix[4 * i + lane] = c.matrix[i];
    for (int lane = 0; lane < 4; ++lane)
        sseMatrix[64 + lane] = c.zOffset;
    c.sseMatrix = sseMatrix;
    ctx->state.matrices.sseViewport = sseViewport;

    for (BOOL sse : {FALSE, TRUE}) {
        cpuHasSSE = sse;
        ctx->dma.dmaWritePointer = packedStandIns.memory.data();
        run(PackedOp::V3F, GL_LINE_STRIP, v);
        const std::vector<uint32_t> w = pending();
        ASSERT_EQ(w.size(), 2u + 6u * 6) << sse;
        EXPECT_EQ(w[0], 392u);
        EXPECT_EQ(w[4], 0x1C008230u);
        // Vertex 0 takes four words, each later one six with its draw.
        for (int k = 0; k < 6; ++k) {
            const size_t z = k == 0 ? 7 : 6 * static_cast<size_t>(k) + 5;
            const float want = 0.125f * static_cast<float>(k) + 0.25f;
            // The SSE form divides by the processor's estimate of w, good to about 12 bits.
            if (sse)
                EXPECT_NEAR(std::bit_cast<float>(w[z]), want, 1e-3) << k;
            else
                EXPECT_EQ(w[z], bits(want)) << k;
        }
    }
    c.sseMatrix = nullptr;
    ctx->state.matrices.sseViewport = nullptr;
}

// Every segment of this zigzag takes the longest form, 17 words, and the run begun holds them.
TEST_F(PackedLines, AnAntialiasedStripFitsItsRun)
{
    ctx->pipe.simpleSmoothLines = 1;
    std::vector<float> v;
    for (int k = 0; k < 100; ++k)
        v.insert(v.end(), {static_cast<float>(3 * k % 600) + 4, (k & 1) != 0 ? 11.0f : 10.0f, 0});
    run(PackedOp::V3F, GL_LINE_STRIP, v);
    ASSERT_EQ(packedStandIns.runsBegun.size(), 1u);
    EXPECT_EQ(packedStandIns.runsBegun[0], 17u * 99 + 4);
    const std::vector<uint32_t> w = pending();
    EXPECT_EQ(w.size(), 17u * 99 + 4);
    EXPECT_EQ(w[0], 5u);
    EXPECT_EQ(w[1], 0x4000u);
    EXPECT_EQ(w[2], 0xFDu);
    EXPECT_EQ(w[4], 0xDF8000u);
    EXPECT_EQ(ctx->dma.dmaWordsUsed, w.size());
}

// ---- The lit strip ----

class PackedLitStrip : public PackedTest {
protected:
    float table[256] = {};
    void SetUp() override
    {
        PackedTest::SetUp();
        PipelineFields& p = ctx->pipe;
        p.listBoxInside = 1;
        p.packedLitStripFastPathOk = 1;
        MatrixEntry& modelview = entry;
        ctx->state.matrices.currentModelview = &modelview;
        modelview.inverseState = InverseState::Valid;
        modelview.modelSpaceLighting = 1;
        modelview.inverseTranspose.normalTransform = &__glTransformNormals3x3;
        for (int i = 0; i < 16; ++i)
            modelview.inverseTranspose.matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
        LightingFields& l = ctx->state.lighting;
        LightDerived& light = l.lightDerived[0];
        l.enabledLights = &light;
        const float z[3] = {0, 0, 1};
        std::memcpy(light.objDirection, z, sizeof z);
        std::memcpy(light.objHalfVector, z, sizeof z);
        std::memcpy(light.direction, z, sizeof z);
        std::memcpy(light.halfVector, z, sizeof z);
        MaterialProducts& m = l.frontProducts;
        for (int c = 0; c < 3; ++c) {
            m.ambientTerm[c] = 0.125f * static_cast<float>(c + 1);
            m.diffuseProduct[c] = 0.5f;
            m.specularProduct[c] = 0.25f;
        }
        table[100] = 0.5f;
        m.shininessValues = table;
        m.shininessThreshold = 0.0f;
        m.shininessScale = 100.0f;
        ctx->state.enables.lighting = 1;
        stateChanged();
    }
    MatrixEntry entry{};
    // n x (nx, ny, nz, x, y, z) with the normal given and x stepping a pixel a vertex.
    std::vector<float> strip(int n, float nz) const
    {
        std::vector<float> v;
        for (int k = 0; k < n; ++k)
            v.insert(v.end(),
                     {0, 0, nz, static_cast<float>(10 + k), (k & 1) != 0 ? 20.0f : 10.0f, 0.5f});
        return v;
    }
};

// Facing the light: ambient + diffuse + table[100] x specular (the index 100 x 1 + 0.5 rounds
// to 100); facing away: the ambient term alone.
TEST_F(PackedLitStrip, EachVertexIsLitByTheOneLight)
{
    run(PackedOp::N3F_V3F, GL_TRIANGLE_STRIP, strip(3, 1));
    // The strip begins a run of its own, with 30 words kept free, also in an empty sub-buffer.
    EXPECT_THAT(packedStandIns.runsBegun, testing::ElementsAre(30u));
    const std::vector<uint32_t> w = pending();
    ASSERT_EQ(w.size(), 3u * 7 + 2);
    EXPECT_EQ(w[0], 0x1CE08230u);
    EXPECT_EQ(w[7], 0x1CE08240u);
    EXPECT_EQ(w[14], 0x1CE08250u);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(w[1 + c], bits(static_cast<float>(0.125 * (c + 1) + 0.5 + 0.5 * 0.25))) << c;
    EXPECT_EQ(w[21], 0x261u);
    EXPECT_EQ(w[22], 0x10041u);
    EXPECT_TRUE(standIns.flushes.empty());
    EXPECT_THAT(ctx->pipe.currentNormal, testing::ElementsAre(0, 0, 1));

    ctx->dma.dmaWritePointer = packedStandIns.memory.data();
    run(PackedOp::N3F_V3F, GL_TRIANGLE_STRIP, strip(3, -1));
    const std::vector<uint32_t> away = pending();
    ASSERT_EQ(away.size(), 23u);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(away[1 + c], bits(0.125f * static_cast<float>(c + 1)));
}

// Three vertices less than half a pixel apart in x make a sliver that is not drawn.
TEST_F(PackedLitStrip, ASliverUnderHalfAPixelIsNotDrawn)
{
    std::vector<float> v = strip(3, 1);
    v[3] = 30.1f;
    v[9] = 30.2f;
    v[15] = 30.3f;
    run(PackedOp::N3F_V3F, GL_TRIANGLE_STRIP, v);
    EXPECT_EQ(pending().size(), 21u);
}

// A strip longer than a sub-buffer allows goes out in pieces, each within the threshold, and
// every vertex is sent once.
TEST_F(PackedLitStrip, ALongStripContinuesInTheNextSubBuffer)
{
    setThreshold(200);
    run(PackedOp::N3F_V3F, GL_TRIANGLE_STRIP, strip(60, 1));
    ASSERT_GE(packedStandIns.submitted.size(), 2u);
    for (const auto& s : packedStandIns.submitted)
        EXPECT_LT(s.size(), 200u);
    EXPECT_EQ(allWords().size(), 60u * 7 + 58u * 2);
}

// Grey lighting with 8-bit red: the grey colour format brackets the run, and red alone is sent.
TEST_F(PackedLitStrip, GreyLightingSendsRedUnderTheGreyFormat)
{
    ctx->state.lighting.greyLighting = 1;
    ctx->life.redBits = 8;
    RegisterShadow shadow{};
    shadow.colorFormat = 0x1;
    ctx->shadow.registerShadow = &shadow;
    run(PackedOp::N3F_V3F, GL_TRIANGLE_STRIP, strip(3, 1));
    const std::vector<uint32_t> w = pending();
    ASSERT_EQ(w.size(), 2u + 3 * 5 + 2 + 2);
    EXPECT_EQ(w[0], 0x103u);
    EXPECT_EQ(w[1], 0x1u | 14u << 2);
    EXPECT_EQ(w[2], 0x1C208230u);
    EXPECT_EQ(w[w.size() - 2], 0x103u);
    EXPECT_EQ(w[w.size() - 1], 0x1u);
    EXPECT_EQ(shadow.colorFormat, 0x1u);
    ctx->shadow.registerShadow = nullptr;
}

// Outside one plane nothing is sent, and the last normal is still the current one.
TEST_F(PackedLitStrip, AStripOutsideIsSkippedButSetsTheNormal)
{
    ctx->pipe.listBoxClipCodes = 0x00200020u;
    std::vector<float> v = strip(4, 1);
    v[18] = 0.6f;
    v[20] = 0.8f;
    run(PackedOp::N3F_V3F, GL_TRIANGLE_STRIP, v);
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(standIns.flushes.empty());
    EXPECT_THAT(ctx->pipe.currentNormal, testing::ElementsAre(0.6f, 0, 0.8f));
}

}  // namespace
