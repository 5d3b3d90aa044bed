// The first make-current sets the register shadow up for the board and the pixel format and
// uploads it: the chip's register file then holds the GL defaults.
#include "kit/kit.h"

namespace {

uint32_t chipRegister(uint32_t tag)
{
    const std::vector<uint32_t> contexts = simKernelContexts();
    return contexts.empty() ? 0 : simKernelRegister(contexts.back(), tag);
}

TEST_P(EveryBoard, FirstMakeCurrentLoadsTheGLDefaultsIntoTheChip)
{
    // Releasing the context hands the command buffer to the kernel.
    ASSERT_TRUE(wglMakeCurrent(app().dc, nullptr));
    // Depth: function LESS (1 above NEVER) in bits 4-6, writes on, the test off.
    EXPECT_EQ(chipRegister(308) & 0x73, (1u << 4) | (1u << 1));
    // Colour format: 8-8-8-8 is code 0 on every chip, bit 0 and bit 10 set, dither on.
    EXPECT_EQ(chipRegister(259) & 0x43f, (1u << 10) | 3u);
    // The logic op is off and holds GL_COPY's low four bits.
    EXPECT_EQ(chipRegister(261) & 0x1f, 3u << 1);
    // The alpha test is off with function ALWAYS.
    EXPECT_EQ(chipRegister(256) & 0xf, 7u << 1);
    // Window words of the set-up.
    EXPECT_EQ(chipRegister(386), 0x7ff07ffu);
    EXPECT_EQ(chipRegister(20) & ((1u << 18) | (1u << 26)), (1u << 18) | (1u << 26));
}

}  // namespace
