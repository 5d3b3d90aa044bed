// The depth/stencil word layout for each chip family and local-buffer width.
#include <gtest/gtest.h>

#include "driver/depth_stencil_layout.h"

namespace {

struct LayoutCase {
    const char* name;
    DepthStencilRequest request;
    DepthStencilLayout expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class DepthStencil : public testing::TestWithParam<LayoutCase> {};

TEST_P(DepthStencil, LaysOutTheWord)
{
    const DepthStencilLayout l = depthStencilLayout(GetParam().request);
    const DepthStencilLayout& e = GetParam().expected;
    EXPECT_EQ(l.depthBits, e.depthBits);
    EXPECT_EQ(l.stencilBits, e.stencilBits);
    EXPECT_EQ(l.stencilShift, e.stencilShift);
    EXPECT_EQ(l.fastClearBits, e.fastClearBits);
    EXPECT_EQ(l.fastClearShift, e.fastClearShift);
    EXPECT_EQ(l.drawableCodeBits, e.drawableCodeBits);
    EXPECT_EQ(l.drawableCodeShift, e.drawableCodeShift);
}

// {chip, local-buffer bits, drawable-code mode, fast-clear option, depth, stencil}
INSTANTIATE_TEST_SUITE_P(
    Formats, DepthStencil,
    testing::Values(
        // 32 requested depth bits do not fit a 32-bit word beside the other fields.
        LayoutCase{"K2Depth32", {2, 32, false, false, 32, 0}, {24, 4, 24, 4, 28, 0, 28}},
        LayoutCase{"K2Depth32Code", {2, 32, true, false, 32, 0}, {24, 0, 24, 4, 24, 4, 28}},
        // Depth, stencil and drawable code fill the word: the fast-clear field gets nothing.
        LayoutCase{"K1FullWord", {1, 32, true, false, 24, 8}, {24, 8, 24, 0, 32, 4, 28}},
        LayoutCase{"K3Local24Full", {6, 24, false, false, 16, 8}, {16, 8, 16, 0, 24, 0, 20}},
        LayoutCase{"K3Local24Overfull", {6, 24, true, false, 24, 8}, {24, 8, 24, 0, 32, 4, 20}},
        LayoutCase{"K2Local24", {2, 24, false, false, 16, 0}, {16, 0, 16, 8, 16, 0, 20}},
        LayoutCase{"K2Local16", {2, 16, false, false, 16, 0}, {16, 0, 16, 0, 16, 0, 16}},
        LayoutCase{"K2Local48", {2, 48, false, false, 32, 8}, {32, 8, 32, 8, 40, 4, 36}},
        LayoutCase{"K2FastClearOff", {2, 32, false, true, 16, 8}, {16, 8, 16, 0, 24, 0, 28}},
        LayoutCase{"K2FastClearOn", {2, 32, false, false, 16, 8}, {16, 8, 16, 8, 24, 0, 28}},
        LayoutCase{"VestraneCode", {4, 16, true, false, 16, 8}, {15, 0, 15, 0, 0, 0, 0}},
        LayoutCase{"VestraneNoStencil", {4, 16, false, false, 16, 0}, {16, 0, 16, 0, 0, 0, 0}},
        LayoutCase{"Vestrane2Stencil", {7, 16, false, false, 16, 8}, {15, 1, 15, 0, 0, 0, 0}},
        LayoutCase{"V3KXDepth32", {10, 32, false, false, 32, 0}, {32, 0, 31, 0, 16, 0, 28}},
        LayoutCase{"K5Depth24Code", {13, 32, true, false, 24, 8}, {24, 8, 24, 0, 16, 4, 28}},
        LayoutCase{
            "Vestrane4Local16Code", {12, 16, true, false, 16, 0}, {16, 0, 16, 0, 16, 1, 16}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Whether a format has depth and stencil buffers follows from what it asks for (after the cut of a
// 32-bit depth request), not from the word: chip types 4 and 7 lay out a 16-bit depth field even
// for a format without depth.
struct BuffersCase {
    const char* name;
    DepthStencilRequest request;
    bool depth, stencil;
};

void PrintTo(const BuffersCase& c, std::ostream* os) { *os << c.name; }

class FormatBuffers : public testing::TestWithParam<BuffersCase> {};

TEST_P(FormatBuffers, FollowTheRequestedBits)
{
    const FormatBits bits = formatBits(GetParam().request);
    EXPECT_EQ(bits.depthBits != 0, GetParam().depth);
    EXPECT_EQ(bits.stencilBits != 0, GetParam().stencil);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatBuffers,
    testing::Values(
        BuffersCase{"VestraneNoDepth", {4, 16, false, false, 0, 0}, false, false},
        BuffersCase{"Vestrane2NoDepth", {7, 32, false, false, 0, 0}, false, false},
        BuffersCase{"K2Depth32GainsStencil", {2, 32, false, false, 32, 0}, true, true},
        BuffersCase{"K2Depth32CodeLosesStencil", {2, 32, true, false, 32, 8}, true, false},
        BuffersCase{"V3KXDepth32KeepsItsBits", {10, 32, true, false, 32, 0}, true, false}),
    [](const testing::TestParamInfo<BuffersCase>& info) { return std::string(info.param.name); });

}  // namespace
