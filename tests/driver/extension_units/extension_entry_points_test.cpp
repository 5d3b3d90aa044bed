// The front end's extension entry points and memory wrappers on their own, over stand-ins that log
// which implementation each call reached.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "driver/extension_entry_points.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "os/failures.h"
#include "os/machine.h"
#include "platform/current_context.h"
#include "stand_ins.h"

namespace {

using Calls = std::vector<std::string>;

class ExtensionCalls : public testing::Test {
protected:
    void SetUp() override
    {
        standIns = ExtensionStandIns{};
        driverOptions = DriverOptions{};
        ctx = std::make_unique<GLContextRecord>();
        shadow = std::make_unique<RegisterShadow>();
        ctx->shadow.registerShadow = shadow.get();
        ctx->life.hardwareInterface = standInHardware();
        ctx->life.chipType = ChipK2;
        ctx->pipe.clientTexCoordArray = &texCoords;
        setCurrentContext(ctx.get());
    }
    void TearDown() override { setCurrentContext(nullptr); }

    void road(bool compiling, bool coprocessor)
    {
        ctx->lists.listCompiling =
            compiling ? reinterpret_cast<ListObject*>(&listStandIn) : nullptr;
        driverOptions.orbexPresent = coprocessor ? 1 : 0;
    }

    std::unique_ptr<GLContextRecord> ctx;
    std::unique_ptr<RegisterShadow> shadow;
    ClientArray texCoords{};
    int listStandIn = 0;
};

// Which implementation each EXT call reaches on each of the four roads.
struct Road {
    const char* name;
    bool compiling;
    bool coprocessor;
    Calls expected;
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class EveryRoad : public ExtensionCalls, public testing::WithParamInterface<Road> {};

TEST_P(EveryRoad, ChoosesTheImplementationOfTheListAndTheCoprocessor)
{
    const Road& r = GetParam();
    road(r.compiling, r.coprocessor);
    const GLint indices[2] = {4, 5};
    glArrayElementEXT(0);
    glDrawArraysEXT(GL_TRIANGLES, 0, 3);
    glPolygonOffsetEXT(1.0f, 0.0f);
    glVertexPointerEXT(3, GL_FLOAT, 0, 4, nullptr);
    glColorTableEXT(0, 0, 0, 0, 0, nullptr);
    glBindTextureEXT(GL_TEXTURE_2D, 1);
    // The primitive goes where its elements go.
    glArrayElementArrayEXT(GL_LINES, 2, indices);
    EXPECT_EQ(standIns.calls, r.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, EveryRoad,
    testing::Values(
        Road{"CompilingWithCoprocessor",
             true,
             true,
             {"glArrayElement_OrbexCompile", "glDrawArrays_OrbexCompile",
              "glPolygonOffset_OrbexCompile", "glVertexPointer_Orbex", "glColorTableEXT_Compile",
              "glBindTexture_Compile", "glBegin_OrbexCompile", "glArrayElement_OrbexCompile",
              "glArrayElement_OrbexCompile", "glEnd_OrbexCompile"}},
        Road{"CompilingOnTheHost",
             true,
             false,
             {"glArrayElement_Compile", "glDrawArrays_Compile", "glPolygonOffset_Compile",
              "glVertexPointer", "glColorTableEXT_Compile", "glBindTexture_Compile",
              "glBegin_Compile", "glArrayElement_Compile", "glArrayElement_Compile",
              "glEnd_Compile"}},
        Road{"ImmediateWithCoprocessor",
             false,
             true,
             {"glArrayElement_Orbex", "glDrawArrays_Orbex", "glPolygonOffset_Orbex",
              "glVertexPointer_Orbex", "__glColorTable 1 1", "glBindTexture", "glBegin_Orbex",
              "glArrayElement_Orbex", "glArrayElement_Orbex", "glEnd_Orbex"}},
        Road{"ImmediateOnTheHost",
             false,
             false,
             {"glArrayElement", "glDrawArrays", "glPolygonOffset", "glVertexPointer",
              "__glColorTable 1 1", "glBindTexture", "glBegin", "glArrayElement", "glArrayElement",
              "glEnd"}}),
    [](const testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// An open batch is drawn before an array call, but never from inside glBegin/glEnd, where it holds
// the unfinished primitive.
TEST_F(ExtensionCalls, ArrayCallsFlushAnOpenBatchOnlyOutsideAPrimitive)
{
    road(false, false);
    ctx->pipe.batchOpen = 1;
    glDrawArraysEXT(GL_POINTS, 0, 1);
    EXPECT_EQ(standIns.calls, (Calls{"flush", "glDrawArrays"}));
    EXPECT_EQ(ctx->pipe.batchOpen, 0);

    standIns.calls.clear();
    ctx->pipe.batchOpen = 1;
    ctx->pipe.insideBeginEnd = 1;
    glArrayElementEXT(0);
    glDrawArraysEXT(GL_POINTS, 0, 1);
    EXPECT_EQ(standIns.calls, (Calls{"glArrayElement", "glDrawArrays"}));
    EXPECT_EQ(ctx->pipe.batchOpen, 1);
}

// The bias becomes units of a third of the largest depth value; the factor passes unchanged.
TEST_F(ExtensionCalls, PolygonOffsetBiasIsAThirdOfTheDepthRange)
{
    road(false, false);
    ctx->life.depthDesc.depthMaxInteger = (1u << 24) - 1;
    glPolygonOffsetEXT(2.5f, 1.0f);
    EXPECT_EQ(standIns.offsetArguments, (std::vector<float>{2.5f, 5592405.0f}));
    ctx->life.depthDesc.depthMaxInteger = 0xFFFF;
    glPolygonOffsetEXT(0.0f, 3.0f);
    EXPECT_EQ(standIns.offsetArguments, (std::vector<float>{0.0f, 65535.0f}));
}

TEST_F(ExtensionCalls, BadArrayOfElementsIsReason31AndDrawsNothing)
{
    const GLint indices[1] = {0};
    glArrayElementArrayEXT(GL_POLYGON + 1, 1, indices);
    glArrayElementArrayEXT(GL_POINTS, -1, indices);
    EXPECT_EQ(standIns.reasons, (std::vector<uint32_t>{31, 31}));
    EXPECT_TRUE(standIns.calls.empty());
    EXPECT_TRUE(standIns.glErrors.empty());
}

TEST_F(ExtensionCalls, PointerFormsKeepTheirCountForTheQueries)
{
    road(true, true);
    glVertexPointerEXT(3, GL_FLOAT, 0, 7, nullptr);
    glTexCoordPointerEXT(2, GL_FLOAT, 0, 9, nullptr);
    glEdgeFlagPointerEXT(0, 11, nullptr);
    EXPECT_EQ(ctx->pipe.arrays.vertexArray.count, 7);
    EXPECT_EQ(texCoords.count, 9);
    EXPECT_EQ(ctx->pipe.arrays.edgeFlagArray.count, 11);
}

TEST_F(ExtensionCalls, WithoutACurrentContextNothingIsCalled)
{
    setCurrentContext(&nullContextRecord);
    const GLint indices[1] = {0};
    glDrawArraysEXT(GL_POINTS, 0, 1);
    glArrayElementArrayEXT(GL_POINTS, 1, indices);
    glPolygonOffsetEXT(1.0f, 1.0f);
    EXPECT_EQ(glIsTextureEXT(1), GL_FALSE);
    EXPECT_EQ(glNewBufferRegion(0), 0u);
    EXPECT_EQ(glValidBackBufferHint(0, 0, 1, 1), 0u);
    EXPECT_TRUE(standIns.calls.empty());
    EXPECT_TRUE(standIns.reasons.empty());
}

// A new region names the framebuffer layout word of its chip family; 0 when the kernel refuses.
TEST_F(ExtensionCalls, NewRegionPassesTheLayoutWordOfTheChip)
{
    shadow->readLayout = 0x54;
    shadow->v3kxReadLayout = 0x98;
    standIns.regionHandle = 77;
    EXPECT_EQ(glNewBufferRegion(3), 77u);
    EXPECT_EQ(standIns.regionArguments, (std::vector<uint32_t>{3, 0x54}));
    ctx->life.chipType = ChipVestrane4;
    EXPECT_EQ(glNewBufferRegion(3), 77u);
    EXPECT_EQ(standIns.regionArguments, (std::vector<uint32_t>{3, 0x98}));
    standIns.slotResult = 0;
    EXPECT_EQ(glNewBufferRegion(3), 0u);
}

// The kernel copies the region itself: the open batch is drawn and the buffer submitted first,
// with both run kinds cleared.
TEST_F(ExtensionCalls, RegionCopiesDrainTheCommandBufferFirst)
{
    ctx->pipe.batchOpen = 1;
    ctx->dma.dmaRunKind = 888;
    ctx->dma.dmaLastRunKind = 999;
    glReadBufferRegion(5, 1, 2, 3, 4);
    EXPECT_EQ(standIns.calls, (Calls{"flush", "submit", "slot 42"}));
    EXPECT_EQ(standIns.runKindsAtSlot, 0u);
    EXPECT_EQ(standIns.regionArguments, (std::vector<uint32_t>{5, 1, 2, 3, 4}));

    standIns.calls.clear();
    ctx->dma.dmaRunKind = 888;
    glDrawBufferRegion(5, 1, 2, 3, 4, 6, 7);
    EXPECT_EQ(standIns.calls, (Calls{"submit", "slot 43"}));
    EXPECT_EQ(standIns.runKindsAtSlot, 0u);
    EXPECT_EQ(standIns.regionArguments, (std::vector<uint32_t>{5, 1, 2, 3, 4, 6, 7}));

    standIns.slotResult = 5;
    EXPECT_EQ(glValidBackBufferHint(1, 2, 3, 4), 5u);
}

// ---- Memory wrappers ---------------------------------------------------------------------------

class MemoryWrappers : public ExtensionCalls {
protected:
    void SetUp() override
    {
        simConfigureMachine(MachineConfig{});
        ExtensionCalls::SetUp();
    }
};

TEST_F(MemoryWrappers, SizeZeroGivesNothingAndNoError)
{
    EXPECT_EQ(__glAllocZero(ctx.get(), 0), nullptr);
    EXPECT_EQ(__glAlloc(ctx.get(), 0), nullptr);
    EXPECT_EQ(__glAllocArray(ctx.get(), 0, 8), nullptr);
    EXPECT_EQ(__glAllocArray(ctx.get(), 8, 0), nullptr);
    EXPECT_EQ(__glRealloc(ctx.get(), nullptr, 0), nullptr);
    EXPECT_EQ(__glEnsureBuffer(ctx.get(), 0), nullptr);
    EXPECT_EQ(__wglAllocZero(0), nullptr);
    EXPECT_TRUE(standIns.glErrors.empty());
}

TEST_F(MemoryWrappers, ReallocCopiesWhatFitsAndZeroesTheRest)
{
    auto* block = static_cast<uint8_t*>(__glAlloc(ctx.get(), 8));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 8);
    auto* smaller = static_cast<uint8_t*>(__glRealloc(ctx.get(), block, 4));
    ASSERT_NE(smaller, nullptr);
    EXPECT_EQ(__glMemSize(smaller), 4u);
    EXPECT_EQ(std::vector<uint8_t>(smaller, smaller + 4), std::vector<uint8_t>(4, 0xAB));
    auto* larger = static_cast<uint8_t*>(__glRealloc(ctx.get(), smaller, 12));
    ASSERT_NE(larger, nullptr);
    std::vector<uint8_t> expected(12, 0);
    std::fill(expected.begin(), expected.begin() + 4, 0xAB);
    EXPECT_EQ(std::vector<uint8_t>(larger, larger + 12), expected);
    EXPECT_EQ(__glRealloc(ctx.get(), larger, 0), nullptr);
    EXPECT_TRUE(standIns.glErrors.empty());
}

// A refused reallocation still gives the old block up, and records the error in the context.
TEST_F(MemoryWrappers, ARefusedReallocFreesTheOldBlockAndRecordsOutOfMemory)
{
    void* block = __glAllocZero(ctx.get(), 16);
    ASSERT_NE(block, nullptr);
    simFailAlways(SimService::GlobalAlloc);
    EXPECT_EQ(__glRealloc(nullptr, block, 32), nullptr);
    EXPECT_EQ(standIns.glErrors, (std::vector<uint32_t>{GL_OUT_OF_MEMORY}));
    simClearFailures();
}

}  // namespace
