// Mapping the DMA memory: by escape, through the DMA device, or as the driver's own section, and
// the reasons a failed mapping reports.
#if !defined(QUIRNDAL_SIM32)

#include "hw_fixture.h"

namespace {

// Each test attaches a kernel context, maps its DMA memory with __ZIRCAMapDmaBuffer, and reads the
// route taken from the kernel's request log, the link block and the recorded reasons. Where
// mapping succeeds, the test goes on to carve the memory and submit one run through it. The order
// matters: the attach fills in the DMA kind that decides how to map, and carving needs mapped
// memory.
bool anyDeviceRequest()
{
    for (const KernelRequest& r : simKernelRequests())
        if (r.route == KernelRoute::Device)
            return true;
    return false;
}

// Draws one sub-buffer through the mapping, to show both sides see the same memory.
void submitOneRun(HwTest& t, GLContextRecord* ctx)
{
    // Two words make one packet, so writeFiller loops once and writes 0x5150 + 0 as the packet's
    // second word, which is why words[1] is compared below.
    ctx->dma.dmaReserveState(ctx, 2);
    hwtest::writeFiller(ctx, 2, 0x5150);
    __ZIRCASubmitDMA(ctx);
    // back() on an empty list is undefined, so this must stop the helper first; it returns only
    // from here, and the calling test runs on.
    ASSERT_FALSE(simKernelSubmits().empty());
    EXPECT_EQ(simKernelSubmits().back().words[1], 0x5150u);
    (void)t;
}

TEST_F(HwTest, AKernelBufferMappedByEscapeNeverOpensTheDevice)
{
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    ASSERT_TRUE(__ZIRCAMapDmaBuffer(link()));
    ASSERT_EQ(requestsOf(0x97).size(), 1u);
    EXPECT_EQ(requestsOf(0x97)[0].words,
              (std::vector<uint32_t>{0x97, 0, 0, 0, 0, link()->kernelContextHandle,
                                     link()->dmaMapArgument, 0}));
    EXPECT_FALSE(anyDeviceRequest());
    ASSERT_TRUE(__ZIRCAInitDMABuffers(ctx.get(), true));
    EXPECT_EQ(dma().dmaSubBufferCount, 4u);
    submitOneRun(*this, ctx.get());
}

TEST_F(HwTest, TheDeviceMapsWhatTheEscapeRefuses)
{
    simSetMapThroughEscape(false);
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    ASSERT_TRUE(__ZIRCAMapDmaBuffer(link()));
    EXPECT_TRUE(anyDeviceRequest());
    ASSERT_TRUE(__ZIRCAInitDMABuffers(ctx.get(), true));
    submitOneRun(*this, ctx.get());

    // Unmapping: the escape first, then the device when the escape refuses; then the detach.
    simClearKernelLogs();
    simRefuseCommand(0x98);
    hw().unmapDmaBuffer(link());
    ASSERT_EQ(requestsOf(0x98).size(), 1u);
    EXPECT_EQ(requestsOf(0x98)[0].words[6], link()->dmaMapArgument);
    // The logs were cleared after the mapping, so a device request found here can only come from
    // the unmap.
    EXPECT_TRUE(anyDeviceRequest());
    EXPECT_EQ(requestsOf(0x71).size(), 1u);
    EXPECT_TRUE(simKernelContexts().empty());
    EXPECT_TRUE(hwStandIns.reasons.empty());
}

TEST_F(HwTest, WithoutTheDeviceAMappingFailsWithReason21)
{
    simSetMapThroughEscape(false);
    // Replaces the ports from SetUp with the escape alone, so the attach still succeeds while both
    // ways of mapping are closed.
    SimKernelPorts ports;
    ports.extEscape = hwtest::kernelEscape;
    simRegisterKernel(ports);  // no DMA device
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    EXPECT_FALSE(__ZIRCAMapDmaBuffer(link()));
    ASSERT_EQ(hwStandIns.reasons.size(), 1u);
    EXPECT_EQ(hwStandIns.reasons[0].reason, 21u);
    EXPECT_EQ(hwStandIns.reasons[0].text, "ZIRCA DMA not available");
}

TEST_F(HwTest, AnOwnSectionIsOneSubBufferThatBothSidesShare)
{
    // Must come before the attach, which copies the kind into the link block.
    simSetDmaKind(51);
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    EXPECT_EQ(link()->dmaKind, 51u);
    ASSERT_TRUE(__ZIRCAMapDmaBuffer(link()));
    EXPECT_NE(link()->dmaSection, nullptr);
    ASSERT_EQ(requestsOf(0x72).size(), 1u);
    EXPECT_EQ(requestsOf(0x72)[0].words[1], 0u);
    ASSERT_TRUE(__ZIRCAInitDMABuffers(ctx.get(), false));
    EXPECT_EQ(dma().dmaSubBufferCount, 1u);
    submitOneRun(*this, ctx.get());

    hw().unmapDmaBuffer(link());
    EXPECT_EQ(link()->dmaSection, nullptr);
    EXPECT_EQ(link()->dmaMemory, nullptr);
    EXPECT_TRUE(requestsOf(0x98).empty());
}

TEST_F(HwTest, ARefusedSectionIsReleasedWithReason22)
{
    simSetDmaKind(51);
    simRefuseCommand(0x72);
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    EXPECT_FALSE(__ZIRCAMapDmaBuffer(link()));
    EXPECT_EQ(link()->dmaSection, nullptr);
    EXPECT_EQ(link()->dmaMemory, nullptr);
    ASSERT_EQ(hwStandIns.reasons.size(), 1u);
    EXPECT_EQ(hwStandIns.reasons[0].reason, 22u);
    EXPECT_EQ(hwStandIns.reasons[0].text, "__ZIRCAAttachMemory");
    ASSERT_FALSE(hwStandIns.log.empty());
    EXPECT_EQ(hwStandIns.log.back(), "ZIRCA_MAP_MEMORY returnrd: 0");
}

TEST_F(HwTest, AnUnknownDmaKindIsNotMapped)
{
    ASSERT_EQ(hw().createKernelContext(link(), 0), 1);
    // Set after the attach, which would otherwise overwrite it with the kernel's own kind.
    link()->dmaKind = 52;
    EXPECT_FALSE(__ZIRCAMapDmaBuffer(link()));
    EXPECT_TRUE(requestsOf(0x97).empty());
}

}  // namespace

#endif
