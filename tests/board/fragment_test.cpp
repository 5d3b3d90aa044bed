// The per-fragment operations of the model, one case per register code, on a one-row rectangle
// drawn over known buffer contents.
#include <utility>

#include "driver_stand_in.h"

namespace {

struct FragmentCase {
    const char* name;
    const char* board;
    std::vector<std::pair<uint32_t, uint32_t>> registers;  // beyond flat colour and 8-8-8-8
    // Red is the low byte here but bits 16 to 23 in the buffer, so 0xff0000ff is expected back as
    // 0xffff0000.
    uint32_t colour;                                       // 0xAABBGGRR in the flat-colour register
    uint32_t render;                                       // the render word
    uint32_t destination;                                  // what the colour buffer held
    uint32_t atOne;                                        // the colour buffer at x = 1 afterwards
    // Differs from atOne just in the stipple case, where bit 30 of the row keeps x = 1 and the
    // clear bit 29 drops x = 2.
    uint32_t atTwo;                                        // and at x = 2
    uint32_t local;  // the local-buffer word at x = 1 afterwards
};

constexpr uint32_t depth24 = 1u << 7;
constexpr uint32_t layout24s8 = 2u << 2 | 2u << 4;
// Stencil 0x11 in the top byte, depth 0x200 in the low 24 bits: a stored depth of 0x100 gives
// 0x11000100, an incremented stencil 0x12000200 and an inverted one 0xee000200.
constexpr uint32_t localBefore = 0x11000200;
// XOR with 0x33 turns the reference into 0x22 and leaves the masks, which makes the equal test
// fail against the stored 0x11.
constexpr uint32_t stencilBoth = 0x11 | 0xffu << 8 | 0xffu << 16;  // reference 0x11, all masks

class FragmentTest : public KernelTest, public testing::WithParamInterface<FragmentCase> {};

TEST_P(FragmentTest, RegisterCodeActsAsItsGlRule)
{
    const FragmentCase& f = GetParam();
    // Replaces the K2 that SetUp selected, and comes before the attach so that the context belongs
    // to the case's board.
    ASSERT_TRUE(simSelectBoard(f.board));
    boardSetSurfaceSize(4, 1);
    Attached a = attachAndMap();
    boardFillColour(BoardBuffer::Front, f.destination);
    boardFillLocal(localBefore);
    uint32_t at = a.firstWordOf(0), n = 0;
    auto put = [&](uint32_t tag, uint32_t value) {
        a.memory[at + n++] = tag;
        a.memory[at + n++] = value;
    };
    put(343, 1);
    put(259, 1);
    put(252, 0);
    put(281, layout24s8);
    put(254, f.colour);
    // The case's registers follow the common ones and precede the render word, so the draw finds
    // all of its state in place.
    for (auto [tag, value] : f.registers)
        put(tag, value);
    // Header 0xff8000 is a group at base 0 with mask 0xff: the eight words behind it go to
    // registers 0 to 7, the render word last, into register 7.
    for (uint32_t v : {0xff8000u, 0u, 0u, 4u << 16, 0u, 0u, 0x10000u, 1u, f.render})
        a.memory[at + n++] = v;
    a.describe(0, n, 888, {});
    ASSERT_GT(escape(100, a.handle(), {}), 0);
    EXPECT_EQ(boardPixelWord(BoardBuffer::Front, 1, 0), f.atOne);
    EXPECT_EQ(boardPixelWord(BoardBuffer::Front, 2, 0), f.atTwo);
    EXPECT_EQ(boardLocalWord(1, 0), f.local);
    EXPECT_TRUE(reportedFaults().empty());
}

// Comparison codes count in GL's order from never = 0, hence less 1, equal 2 and greater 4. In the
// blend case source alpha is 128/255: red gives 128, blue keeps 255 x 127/255 = 127, and alpha
// comes to 64 + 127 = 191, together 0xbf80007f. The newer core's sum is 0x80 + 0x40 = 0xc0 in red,
// and XOR turns the red 0x01 into 0xfe.
const FragmentCase cases[] = {
    {"DepthLessPassesAndWrites",
     "K2",
     {{308, depth24 | 1u << 4 | 2u << 2 | 3}, {309, 0x100}},
     0xff0000ff,
     64,
     0,
     0xffff0000,
     0xffff0000,
     0x11000100},
    {"DepthLessFails",
     "K2",
     {{308, depth24 | 1u << 4 | 2u << 2 | 3}, {309, 0x300}},
     0xff0000ff,
     64,
     0,
     0,
     0,
     localBefore},
    {"StencilEqualPassesAndIncrements",
     "K2",
     {{305, 1 | 2u << 10 | 3u << 1}, {306, stencilBoth}},
     0xff0000ff,
     64,
     0,
     0xffff0000,
     0xffff0000,
     0x12000200},
    {"StencilFailInverts",
     "K2",
     {{305, 1 | 2u << 10 | 5u << 7}, {306, stencilBoth ^ 0x33}},
     0xff0000ff,
     64,
     0,
     0,
     0,
     0xee000200},
    {"AlphaGreaterRejects",
     "K2",
     {{256, 1 | 4u << 1 | 0x80u << 4}},
     0x400000ff,
     64,
     0,
     0,
     0,
     localBefore},
    {"AlphaGreaterPasses",
     "K2",
     {{256, 1 | 4u << 1 | 0x80u << 4}},
     0xc00000ff,
     64,
     0,
     0xc0ff0000,
     0xc0ff0000,
     localBefore},
    {"AlphaRangeRejectsOutside",
     "VESTRANE",
     {{480, 2}, {481, 0xffu << 24}, {482, 0x80u << 24}},
     0x400000ff,
     64,
     0,
     0,
     0,
     localBefore},
    {"AlphaRangePassesInside",
     "VESTRANE",
     {{480, 2}, {481, 0xffu << 24}, {482, 0x80u << 24}},
     0xc00000ff,
     64,
     0,
     0xc0ff0000,
     0xc0ff0000,
     localBefore},
    {"BlendSourceAlphaOverBlue",
     "K2",
     {{258, 1 | 4u << 1 | 5u << 5}},
     0x800000ff,
     64,
     0xff0000ff,
     0xbf80007f,
     0xbf80007f,
     localBefore},
    {"NewerCoreAddsWithItsOwnBlendWords",
     "K5",
     {{1524, 1 | 1u << 1 | 1u << 5}, {1525, 1 | 1u << 1 | 1u << 5}},
     0x00000080,
     64,
     0x00400000,
     0x00c00000,
     0x00c00000,
     localBefore},
    {"LogicXor",
     "K2",
     {{261, 1 | 6u << 1}},
     0x000000ff,
     64,
     0x01010101,
     0x01fe0101,
     0x01fe0101,
     localBefore},
    {"PolygonStippleKeepsOnlySetBits",
     "K2",
     {{52, 1}, {64, 0x40000000}},
     0xff0000ff,
     0x41,
     0,
     0xffff0000,
     0,
     localBefore},
    {"FogHalfWayToRed",
     "K2",
     {{210, 1}, {211, 0x000000ff}, {212, 0x200000}},
     0x00ff0000,
     0x4040,
     0,
     0x00800080,
     0x00800080,
     localBefore},
};

INSTANTIATE_TEST_SUITE_P(Codes, FragmentTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<FragmentCase>& info) {
                             // The test framework needs these names unique and made of letters and
                             // digits, so a new case must follow suit.
                             return std::string(info.param.name);
                         });

}  // namespace
