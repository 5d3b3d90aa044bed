// The layer-plane calls of the application reach the driver.
#include "kit/kit.h"

namespace {

TEST_P(EveryPlatform, LayerPlaneCallsReachTheDriver)
{
    LAYERPLANEDESCRIPTOR plane{};
    // Only a 32-byte description is ever filled.
    EXPECT_FALSE(wglDescribeLayerPlane(app().dc, app().pixelFormat, 1, 31, &plane));
    // Not realizing a palette succeeds without asking the kernel.
    EXPECT_TRUE(wglRealizeLayerPalette(app().dc, 1, FALSE));
}

TEST_F(MachineTest, SwappingTheMainPlaneOnWindows9xShowsTheBackBuffer)
{
    start({.platform = SimPlatform::Win95});
    boardFillColour(BoardBuffer::Back, 0x00abcdef);
    ASSERT_TRUE(wglSwapLayerBuffers(app().dc, 1));
    EXPECT_EQ(screen().word(5, 5), 0x00abcdefu);
    EXPECT_FALSE(wglSwapLayerBuffers(app().dc, 2));
}

}  // namespace
