// Triangles drawn by the renderers reach the model board's screen: the words of a call are run
// through the board's decoder as one sub-buffer, and the pixels looked at.
#include "setup_fixture.h"

#include <cstdlib>

#include "board/board.h"

namespace {

using namespace fmt;

class BoardPixels : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        ASSERT_TRUE(boardSelect("K2+setup"));
        boardSetSurfaceSize(64, 64);
        board = boardCreateContext();
        boardSetClip(board, 0, 0, 64, 64);
        boardWriteRegister(board, 343, 1);  // colour writes on
        boardWriteRegister(board, 259, 1);  // 8-8-8-8
        boardFillColour(BoardBuffer::Front, 0);
        ctx->life.chipType = ChipK2;
        place(0, 8, 8, {1, 0, 0, 1});
        place(1, 56, 8, {0, 1, 0, 1});
        place(2, 8, 56, {0, 0, 1, 1});
    }
    void TearDown() override { boardDestroyContext(board); }

    void place(int i, float x, float y, std::array<float, 4> colour)
    {
        records[i].window[0] = x;
        records[i].window[1] = y;
        std::copy(colour.begin(), colour.end(), records[i].frontColor);
    }
    void run()
    {
        const std::vector<uint32_t> w = words();
        const uint16_t runs[1] = {static_cast<uint16_t>(w.size())};
        ASSERT_TRUE(
            boardRunSubBuffer(board, w.data(), static_cast<uint32_t>(w.size()), 999, runs, 1));
    }
    static void near(BoardColor got, int r, int g, int b)
    {
        EXPECT_LE(std::abs(got.r - r), 1) << int(got.r);
        EXPECT_LE(std::abs(got.g - g), 1) << int(got.g);
        EXPECT_LE(std::abs(got.b - b), 1) << int(got.b);
    }

    BoardContext* board = nullptr;
};

TEST_F(BoardPixels, SmoothTriangleInterpolatesItsVertexColours)
{
    boardWriteRegister(board, 252, 3);
    row<smooth>().triangleBatchProc(ctx.get(), records, 1);
    run();
    // At the pixel centre (24.5, 24.5) the weights are 10/32, 11/32, 11/32; at (9.5, 9.5)
    // 30/32, 1/32, 1/32.
    near(boardPixel(BoardBuffer::Front, 24, 24), 80, 88, 88);
    near(boardPixel(BoardBuffer::Front, 9, 9), 239, 8, 8);
    EXPECT_EQ(boardPixelWord(BoardBuffer::Front, 40, 40), 0u);  // beyond the long edge
    EXPECT_EQ(boardPixelWord(BoardBuffer::Front, 4, 4), 0u);
    ASSERT_EQ(boardPrimitives().size(), 1u);
    EXPECT_EQ(boardPrimitives()[0].tag, 0x261u);
}

TEST_F(BoardPixels, FlatTriangleIsOneColourInBothWindings)
{
    boardWriteRegister(board, 252, 0);
    ctx->pipe.provokingVertex = &records[1];
    row<flat>().triangleProc(ctx.get(), &records[0], &records[2], &records[1], &setups[0]);
    run();
    near(boardPixel(BoardBuffer::Front, 9, 9), 0, 255, 0);
    near(boardPixel(BoardBuffer::Front, 30, 20), 0, 255, 0);
    near(boardPixel(BoardBuffer::Front, 9, 50), 0, 255, 0);
}

TEST_F(BoardPixels, FastFillWritesTheFillWordStraightIn)
{
    ctx->pipe.fastFillMode = 8;
    ctx->pipe.provokingVertex = &records[2];
    row<flat>().triangleProc(ctx.get(), &records[0], &records[1], &records[2], &setups[0]);
    run();
    EXPECT_EQ(boardPixelWord(BoardBuffer::Front, 20, 20), 0xFF0000FFu);  // blue in 8-8-8-8
}

TEST_F(BoardPixels, TriangleBeyondTheWindowIsClippedToIt)
{
    boardWriteRegister(board, 252, 3);
    place(0, -1000, -1000, {1, 1, 1, 1});
    place(1, 2000, -1000, {1, 1, 1, 1});
    place(2, -1000, 2000, {1, 1, 1, 1});
    row<smooth>().triangleBatchProc(ctx.get(), records, 1);
    run();
    for (int y : {0, 63})
        for (int x : {0, 63})
            near(boardPixel(BoardBuffer::Front, x, y), 255, 255, 255);
}

// Neighbours that share an edge cover each pixel once: with additive blending a doubly drawn
// pixel would come out brighter.
TEST_F(BoardPixels, NeighboursShareNoPixel)
{
    boardWriteRegister(board, 252, 3);
    boardWriteRegister(board, 258, 1 | 1 << 1 | 1 << 5);  // blend one, one
    for (int i = 0; i < 6; ++i)
        std::fill(records[i].frontColor, records[i].frontColor + 4, 0.25f);
    place(0, 8, 8, {0.25f, 0.25f, 0.25f, 1});
    place(1, 56, 8, {0.25f, 0.25f, 0.25f, 1});
    place(2, 8, 56, {0.25f, 0.25f, 0.25f, 1});
    place(3, 56, 8, {0.25f, 0.25f, 0.25f, 1});
    place(4, 56, 56, {0.25f, 0.25f, 0.25f, 1});
    place(5, 8, 56, {0.25f, 0.25f, 0.25f, 1});
    row<smooth>().triangleBatchProc(ctx.get(), records, 2);
    run();
    for (int x = 8; x < 56; ++x)
        near(boardPixel(BoardBuffer::Front, x, 63 - x), 64, 64, 64);
}

}  // namespace

namespace {

// A line between the slots V0 and V1, drawn forward (0x263) or back (0x264): from its start up
// to, not including, its end, in the constant colour: the pixel whose diamond holds its start is
// drawn, the one whose diamond holds its end is not.
TEST_F(BoardPixels, LinesRunFromTheirStartUpToTheirEnd)
{
    for (uint32_t command : {0x263u, 0x264u}) {
        boardFillColour(BoardBuffer::Front, 0);
        const uint32_t words[] = {252,
                                  1,
                                  253,
                                  0xFF00FF00,
                                  0x0C008230,
                                  floatWord(8.25f),
                                  floatWord(20.5f),
                                  0x0C008240,
                                  floatWord(40.25f),
                                  floatWord(20.5f),
                                  command,
                                  0x10006};
        const uint16_t runs[1] = {static_cast<uint16_t>(std::size(words))};
        ASSERT_TRUE(boardRunSubBuffer(board, words, std::size(words), 999, runs, 1));
        const int first = command == 0x263 ? 8 : 9;  // 8 .. 39 forward, 40 down to 9 back
        EXPECT_EQ(boardPixelWord(BoardBuffer::Front, first - 1, 20), 0u) << command;
        for (int x = first; x < first + 32; ++x)
            near(boardPixel(BoardBuffer::Front, x, 20), 0, 255, 0);
        EXPECT_EQ(boardPixelWord(BoardBuffer::Front, first + 32, 20), 0u) << command;
        EXPECT_EQ(boardPixelWord(BoardBuffer::Front, 20, 21), 0u) << command;
    }
}

}  // namespace
