// The fixed-point conversions, the colour packers and the host alpha test at their bounds.
#include "setup_fixture.h"

#include <cmath>

#include "raster/alpha_test.h"
#include "raster/fixed_point.h"

namespace {

// The result is a signed 32-bit word scaled by 2^20, so it covers -2048 up to just under 2048.
// 2048.0 would need 2^31 and saturates to 0x7FFFFFFF, while -2048.0 fits exactly; 2^-21 is half a
// step and gives 0.
TEST(FixedPoint, TwentyFractionBits)
{
    struct {
        float in;
        uint32_t out;
    } cases[] = {{1.0f, 0x00100000},         {-1.0f, 0xFFF00000},     {std::ldexp(1.0f, -20), 1},
                 {std::ldexp(1.0f, -21), 0}, {2047.999f, 0x7FFFFC00}, {2048.0f, 0x7FFFFFFF},
                 {-2048.0f, 0x80000000},     {-2047.0f, 0x80100000},  {0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(__ZIRCAFloatToFixed20(c.in)), c.out) << c.in;
}

// The integer word is the floor and the fraction counts upward from it: -0.75 is -1 + 0.25, hence
// 0xFFFFFFFF and 0x40000000. The low 16 fraction bits stay zero, even when 2^31 saturates.
TEST(FixedPoint, ThirtyTwoThirtyTwoKeepsSixteenFractionBits)
{
    struct {
        float in;
        uint32_t integer, fraction;
    } cases[] = {{1.5f, 1, 0x80000000},
                 {-1.5f, 0xFFFFFFFE, 0x80000000},
                 {-0.75f, 0xFFFFFFFF, 0x40000000},
                 {std::ldexp(1.0f, -16), 0, 0x00010000},
                 {-std::ldexp(1.0f, -16), 0xFFFFFFFF, 0xFFFF0000},
                 {std::ldexp(1.0f, -17), 0, 0},
                 {std::ldexp(1.0f, 31), 0x7FFFFFFF, 0xFFFF0000},
                 {-std::ldexp(1.0f, 31), 0x80000000, 0},
                 {65535.0f, 0xFFFF, 0}};
    for (const auto& c : cases) {
        // Non-zero seeds make a word the conversion fails to write show up, even where zero is
        // expected.
        uint32_t words[2] = {0xdead, 0xbeef};
        EXPECT_EQ(__ZIRCAFloatToFixed32_32(c.in, words), c.fraction) << c.in;
        EXPECT_EQ(words[0], c.integer) << c.in;
        EXPECT_EQ(words[1], c.fraction) << c.in;
    }
}

// 2.0 would be 0x00800000 and clamps one step lower, as infinity does; -2.0 is exactly
// representable.
TEST(FixedPoint, TwentyTwoFractionBitsSaturateAtTwo)
{
    struct {
        float in;
        uint32_t out;
    } cases[] = {{1.0f, 0x00400000},         {-1.0f, 0xFFC00000},
                 {std::ldexp(1.0f, -22), 1}, {-std::ldexp(1.0f, -22), 0xFFFFFFFF},
                 {std::ldexp(1.0f, -23), 0}, {2.0f, 0x007FFFFF},
                 {-2.0f, 0xFF800000},        {INFINITY, 0x007FFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(__ZIRCAFloatToFixed22(c.in)), c.out) << c.in;
}

// 0.999 x 256 = 255.7 truncates to 255, whereas 1.0 gives 256 and has to be clamped; negatives
// clamp to 0.
TEST(ColourPacking, BytesTruncateTimes256)
{
    struct {
        float in;
        uint32_t out;
    } cases[] = {{0.5f, 128},   {0.25f, 64}, {1.0f / 256, 1}, {std::nextafter(1.0f / 256, 0.0f), 0},
                 {0.999f, 255}, {1.0f, 255}, {2.0f, 255},     {-0.0f, 0},
                 {-0.5f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(__ZIRCAFloatToByte(c.in), c.out) << c.in;
    // Red lands in the lowest byte, and alpha comes out as 0xFF whatever the fourth argument, here
    // 0.3.
    EXPECT_EQ(__ZIRCAPackColorRGB(1, 0.5f, 0, 0.3f), 0xFF0080FFu);
    EXPECT_EQ(__ZIRCAPackColorRGBA(0, 0, 0, 0.5f), 0x80000000u);
}

TEST_F(SetupTest, AlphaTestRejectsByItsFunction)
{
    ctx->state.alphaRef = 0.5f;
    struct {
        uint32_t function;
        // 1 means the fragment is dropped. Alpha is the left operand, so GL_LESS keeps 0.25
        // against the reference 0.5; the unknown function 0x1234 rejects nothing, like GL_ALWAYS.
        uint32_t below, equal, above;  // rejects alpha 0.25, 0.5, 0.75
    } cases[] = {{GL_NEVER, 1, 1, 1},  {GL_LESS, 0, 1, 1},    {GL_EQUAL, 1, 0, 1},
                 {GL_LEQUAL, 0, 0, 1}, {GL_GREATER, 1, 1, 0}, {GL_NOTEQUAL, 0, 1, 0},
                 {GL_GEQUAL, 1, 0, 0}, {GL_ALWAYS, 0, 0, 0},  {0x1234, 0, 0, 0}};
    for (const auto& c : cases) {
        ctx->state.alphaFunc = c.function;
        EXPECT_EQ(__glAlphaTestRejects(ctx.get(), 0.25f), c.below) << std::hex << c.function;
        EXPECT_EQ(__glAlphaTestRejects(ctx.get(), 0.5f), c.equal) << std::hex << c.function;
        EXPECT_EQ(__glAlphaTestRejects(ctx.get(), 0.75f), c.above) << std::hex << c.function;
    }
}

}  // namespace
