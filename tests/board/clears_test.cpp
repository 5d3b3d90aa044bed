// Clears on the model board: the kernel's fast clears inside the clip rectangle, the depth clear
// of the whole window, and the rectangles and edge walks drawn by the render register.
#include "driver_stand_in.h"

namespace {

class ClearTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        boardSetSurfaceSize(8, 8);
        a = attachAndMap();
        boardFillColour(BoardBuffer::Front, 0x01010101);
        boardFillColour(BoardBuffer::Back, 0x02020202);
        boardFillLocal(0x11223344);
    }
    bool inside(int x, int y) const { return x >= 2 && x < 6 && y >= 1 && y < 4; }
    Attached a;
};

// 24 depth bits, 8 stencil bits at bit 24 (chip type 2): depth-mode width code 1, layout word with
// 8 stencil bits (code 2 in bits 2-3) at 16 + 4 x 2.
constexpr uint32_t depth24 = 1u << 7;
constexpr uint32_t layout24s8 = 2u << 2 | 2u << 4;

TEST_F(ClearTest, FastClearsWriteUnderTheirMasksInsideTheClip)
{
    ASSERT_GT(escape(0x69, a.handle(), {2, 1, 6, 4}), 0);
    ASSERT_GT(escape(0x80, a.handle(), {0x00abcdef, 0x00ffffff, 0, 0, 0, 0, 0}), 0);
    ASSERT_GT(escape(0x75, a.handle(), {2}), 0);
    ASSERT_GT(escape(0x6c, a.handle(), {0x00ff00ff, 0, 0xdeadbeef, 0x12345678, 0}), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            EXPECT_EQ(boardLocalWord(x, y), inside(x, y) ? 0x11abcdefu : 0x11223344u);
            EXPECT_EQ(boardPixelWord(BoardBuffer::Back, x, y),
                      inside(x, y) ? 0x02340278u : 0x02020202u);
            EXPECT_EQ(boardPixelWord(BoardBuffer::Front, x, y), 0x01010101u);
        }
    EXPECT_TRUE(reportedFaults().empty());
}

TEST_F(ClearTest, DepthClearOfTheWindowKeepsTheStencilAndIgnoresTheClip)
{
    a.submit({308, depth24, 281, layout24s8});
    ASSERT_GT(escape(0x69, a.handle(), {2, 1, 6, 4}), 0);
    ASSERT_GT(escape(0xa9, a.handle(), {4, 0x7777, 0}), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(boardLocalWord(x, y), 0x11007777u);
            EXPECT_EQ(boardDepth(x, y), 0x7777u);
            EXPECT_EQ(boardStencil(x, y), 0x11u);
        }
}

TEST_F(ClearTest, RectangleDrawsTheClearColourDepthAndStencil)
{
    ASSERT_GT(escape(0x69, a.handle(), {2, 1, 6, 4}), 0);
    ASSERT_GT(escape(0x75, a.handle(), {3}), 0);
    // Colour writes on, flat colour, 8-8-8-8; depth: always, clear value, write; stencil: test on,
    // always passing, writes the clear value 0x5a under write mask 0xff.
    a.submit({343, 1, 252, 0, 259, 1, 254, 0xff0000ff, 308, depth24 | 7u << 4 | 2u << 2 | 3, 309,
              0x123456, 281, layout24s8, 305, 1u << 13 | 7u << 10 | 1, 306, 0xffu << 16, 307, 0x5a,
              // the window from its top row down
              0xff8000, 0, 0, 8u << 16, 0, 7u << 16, 0xffff0000, 8, 64});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            for (BoardBuffer b : {BoardBuffer::Front, BoardBuffer::Back})
                EXPECT_EQ(boardPixelWord(b, x, y),
                          inside(x, y) ? 0xffff0000u
                                       : (b == BoardBuffer::Front ? 0x01010101u : 0x02020202u));
            EXPECT_EQ(boardLocalWord(x, y), inside(x, y) ? 0x5a123456u : 0x11223344u);
        }
    EXPECT_EQ(boardPixel(BoardBuffer::Front, 3, 2), (BoardColor{255, 0, 0, 255}));
}

TEST_F(ClearTest, FastFillWritesTheRawFillWordUnderTheWriteMask)
{
    ASSERT_GT(escape(0x74, a.handle(), {0xffff0000}), 0);
    a.submit({345, 0xabcdef12, 308, 1u << 1 | 1u | 7u << 4,  // a depth write it must not do
              0xff8000, 0, 0, 8u << 16, 0, 7u << 16, 0xffff0000, 8, 72});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(boardPixelWord(BoardBuffer::Front, x, y), 0xabcd0101u);
            EXPECT_EQ(boardLocalWord(x, y), 0x11223344u);
        }
}

TEST_F(ClearTest, NoColourWritesWithoutTheEnableOrADrawBuffer)
{
    a.submit({343, 0, 254, 0xff0000ff, 0xff8000, 0, 0, 8u << 16, 0, 7u << 16, 0xffff0000, 8, 64});
    ASSERT_GT(escape(0x75, a.handle(), {0}), 0);
    a.submit({343, 1, 0xff8000, 0, 0, 8u << 16, 0, 7u << 16, 0xffff0000, 8, 64}, 1);
    EXPECT_EQ(boardPixelWord(BoardBuffer::Front, 4, 4), 0x01010101u);
    EXPECT_EQ(boardPixelWord(BoardBuffer::Back, 4, 4), 0x02020202u);
}

// A smooth triangle red (8, 0), green (16, 4), blue (8, 8) as the host set-up sends it: an upper
// half of four scanlines, then a new short edge for the lower four.
TEST_F(ClearTest, EdgeWalkAndContinueCoverTheTriangleRows)
{
    boardSetSurfaceSize(32, 16);
    a.submit({20,  1u << 5, 343,        1,          252,        3,          259,        1,
              308, 0,       0x01ff80f0, 0x780000,   0xfff80000, 0xfff00000, 0,          0x100000,
              0,   0x80000, 0xfff80000, 0x100000,   0x0fc08130, 0x7fff,     0x80000000, 0,
              0,   0,       0,          0x00ff8000, 0x80000,    0,          0x90000,    0x20000,
              0,   0x10000, 4,          0x14041,    0x040c8000, 0xf0000,    0xfffe0000, 4});
    const int widths[8] = {1, 3, 5, 7, 7, 5, 3, 1};
    for (int y = 0; y < 8; ++y) {
        int covered = 0;
        for (int x = 0; x < 32; ++x)
            if (boardPixelWord(BoardBuffer::Front, x, y) != 0)
                ++covered;
        EXPECT_EQ(covered, widths[y]) << "row " << y;
        EXPECT_NE(boardPixelWord(BoardBuffer::Front, 8, y), 0u) << "row " << y << " starts at 8";
    }
    // The long edge's values (red 0x780000, blue 0x80000) lie on it at x = 8. The first row is a
    // span of one pixel walking right, which the host sends without X gradients: it takes the
    // start values alone.
    BoardColor first = boardPixel(BoardBuffer::Front, 8, 0);
    EXPECT_EQ(first.r, 0x780000 >> 15);
    EXPECT_EQ(first.b, 0x80000 >> 15);
    const auto& log = boardPrimitives();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].tag, 7u);
    EXPECT_EQ(log[0].value, 0x14041u);
    EXPECT_EQ(log[1].tag, 10u);
    EXPECT_EQ(log[1].edge[2], 0xf0000u);
}

}  // namespace
