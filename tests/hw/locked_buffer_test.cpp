// Host buffers for display-list data: locked for the board where the kernel grants exactly the
// pages asked for, ordinary memory otherwise.
#if !defined(QUIRNDAL_SIM32)

#include "hw/locked_buffer.h"
#include "hw_fixture.h"
#include "lists/list_memory.h"

namespace {

TEST_F(HwTest, ALockedBufferCoversWholePages)
{
    attachAndCarve();
    ListMemoryBlock block{};
    block.requested = 5000;
    block.locked = 1;
    ASSERT_TRUE(__ZIRCAAllocLockedBuffer(ctx.get(), &block));
    EXPECT_EQ(block.locked, 1u);
    EXPECT_EQ(block.allocated, 8192u);
    EXPECT_EQ(block.free, 8192u - 5000u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.hostBase) % 4096, 0u);
    ASSERT_EQ(requestsOf(0x12f).size(), 1u);
    EXPECT_EQ(requestsOf(0x12f)[0].words[6], addressToWord(block.hostBase));
    EXPECT_EQ(requestsOf(0x12f)[0].words[7], 8192u);
    // The device address is the kernel's, not the host address.
    const uint32_t device = block.deviceBase;
    EXPECT_NE(device, 0u);
    EXPECT_NE(device, 0xFFFFFFFFu);

    __ZIRCAFreeLockedBuffer(ctx.get(), &block);
    ASSERT_EQ(requestsOf(0x130).size(), 1u);
    // The lock's device address names it when it is given back.
    EXPECT_EQ(requestsOf(0x130)[0].words[6], device);
    EXPECT_EQ(block.allocation, nullptr);
}

TEST_F(HwTest, ARefusedLockFallsBackToOrdinaryMemory)
{
    attachAndCarve();
    simRefuseCommand(0x12f);
    ListMemoryBlock block{};
    block.requested = 100;
    block.locked = 1;
    ASSERT_TRUE(__ZIRCAAllocLockedBuffer(ctx.get(), &block));
    EXPECT_EQ(block.locked, 0u);
    EXPECT_EQ(block.deviceBase, 0u);
    EXPECT_GE(block.allocated, 100u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.hostBase) % 4096, 0u);
    const uint8_t* bytes = static_cast<const uint8_t*>(block.hostBase);
    for (uint32_t i = 0; i < 100; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    __ZIRCAFreeLockedBuffer(ctx.get(), &block);
    EXPECT_TRUE(requestsOf(0x130).empty());
}

}  // namespace

#endif
