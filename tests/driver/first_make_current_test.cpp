// What the first make-current asks of the kernel driver: the framebuffer write mask for the pixel
// format, and the texture quality when the high-quality switch is on.
#include <optional>

#include "kernel/kernel.h"
#include "kit/kit.h"

namespace {

// Packet word 6 of the first request with the command, if any was made.
std::optional<uint32_t> firstArgument(uint32_t command)
{
    for (const KernelRequest& r : simKernelRequests()) {
        if (r.command == command && r.words.size() > 6) {
            return r.words[6];
        }
    }
    return std::nullopt;
}

struct WriteMaskCase {
    const char* name;
    ColorForm color;
    uint32_t mask;
};

void PrintTo(const WriteMaskCase& c, std::ostream* os) { *os << c.name; }

class WriteMask : public MachineTest, public testing::WithParamInterface<WriteMaskCase> {};

// Every board of the table has 32 colour bits per framebuffer pixel.
TEST_P(WriteMask, FollowsTheAlphaOfA32BitFormat)
{
    start({.pixelFormat = {.color = GetParam().color}});
    EXPECT_EQ(firstArgument(0x74), GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WriteMask,
    testing::Values(WriteMaskCase{"Rgba", ColorForm::Rgba8888, 0xFFFFFFFFu},
                    WriteMaskCase{"RgbWithoutAlpha", ColorForm::Rgb888, 0x00FFFFFFu},
                    WriteMaskCase{"IndexOnTheMainPlane", ColorForm::Index8, 0xFFFFFFFFu}),
    [](const testing::TestParamInfo<WriteMaskCase>& info) { return std::string(info.param.name); });

TEST_F(MachineTest, TheHighQualitySwitchSetsTheTextureQualityOnce)
{
    start({.options = {{"OpenGL.UseHiQualityTexture", 1}}});
    EXPECT_EQ(simKernelRequestCount(0x8a), 1u);
    EXPECT_EQ(firstArgument(0x8a), 0u);
}

TEST_F(MachineTest, WithoutTheHighQualitySwitchTheTextureQualityIsLeftAlone)
{
    start();
    EXPECT_EQ(simKernelRequestCount(0x8a), 0u);
}

}  // namespace
