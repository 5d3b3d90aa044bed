// Vertex data on the model of the newer core: vertices assembled from the words the target list
// routes, primitives joined by their start register, and the streams the model refuses.
#include <bit>
#include <vector>

#include "driver_stand_in.h"

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class VertexDataModel : public testing::Test {
protected:
    void SetUp() override
    {
        reportedFaults().clear();
        previous = simSetFailureHandler(collectFault);
        ASSERT_TRUE(boardSelect("VESTRANE3"));
        boardSetSurfaceSize(64, 64);
        board = boardCreateContext();
        boardSetClip(board, 0, 0, 64, 64);
        boardClearPrimitives();
        // Colour writes on, smooth shading, the area class.
        run({343, 1, 252, 3, 1780, 0x10041});
    }
    void TearDown() override
    {
        boardDestroyContext(board);
        simSetFailureHandler(previous);
    }
    // The target list as the driver loads it: S0 T0 Q0, S1 T1 Q1, R G B A, 574, the constant
    // colour, F, X Y Z, 573.
    void loadTargets()
    {
        const uint32_t targets[17] = {560, 561, 562, 512, 513, 514, 565, 566, 567,
                                      568, 574, 253, 569, 570, 571, 572, 573};
        for (uint32_t i = 0; i < 17; ++i)
            boardWriteRegister(board, 1792 + i, targets[i]);
    }
    void run(std::vector<uint32_t> words)
    {
        const uint16_t runs[1] = {static_cast<uint16_t>(words.size())};
        boardRunSubBuffer(board, words.data(), static_cast<uint32_t>(words.size()), 999, runs, 1);
    }
    static std::vector<uint32_t> rgbVertex(float x, float y, float r, float g, float b)
    {
        return {bits(r), bits(g), bits(b), bits(x), bits(y)};
    }
    static size_t drawnOfKind(uint32_t kind)
    {
        size_t n = 0;
        for (const BoardPrimitive& p : boardPrimitives())
            n += p.tag == kind;
        return n;
    }

    BoardContext* board = nullptr;
    SimFailureHandler previous = nullptr;
};

// Four vertices of a strip make two triangles; the colours of each vertex are its own.
TEST_F(VertexDataModel, StripJoinsEachNewVertexToTheTwoBefore)
{
    reportedFaults().clear();
    loadTargets();
    std::vector<uint32_t> w = {1778, 0x61C0, 1779, 5, 1771, 0, ((4 * 5 - 1) << 16) | 1789};
    for (const auto& v : {rgbVertex(8, 8, 1, 0, 0), rgbVertex(8, 40, 1, 0, 0),
                          rgbVertex(40, 8, 1, 0, 0), rgbVertex(40, 40, 0, 0, 1)})
        w.insert(w.end(), v.begin(), v.end());
    run(w);
    EXPECT_TRUE(reportedFaults().empty());
    EXPECT_EQ(drawnOfKind(1771), 2u);
    EXPECT_EQ(boardPixel(BoardBuffer::Front, 10, 12).r, 255);
    EXPECT_GT(boardPixel(BoardBuffer::Front, 38, 38).b, 200);
    EXPECT_EQ(boardPixelWord(BoardBuffer::Front, 44, 20), 0u);
}

// Without colour words a vertex takes the constant colour as it stands when it completes: a
// packed colour per point lands there.
TEST_F(VertexDataModel, PackedColourLandsInTheConstantColour)
{
    reportedFaults().clear();
    loadTargets();
    run({1780, 0x10080, 1778, 0x6800, 1779, 3, 1774, 0, ((2 * 3 - 1) << 16) | 1789, 0xFF0000FF,
         bits(5.5f), bits(6.5f), 0xFF00FF00, bits(7.5f), bits(6.5f)});
    EXPECT_TRUE(reportedFaults().empty());
    EXPECT_EQ(boardRegister(board, 253), 0xFF00FF00u);
    EXPECT_EQ(boardPixel(BoardBuffer::Front, 5, 6).r, 255);
    EXPECT_EQ(boardPixel(BoardBuffer::Front, 7, 6).g, 255);
    EXPECT_EQ(boardPixel(BoardBuffer::Front, 7, 6).r, 0);
}

// A primitive start drops the words of an unfinished vertex; a render-word write mid-strip does
// not end the strip.
TEST_F(VertexDataModel, PrimitiveStartDropsAnUnfinishedVertex)
{
    reportedFaults().clear();
    loadTargets();
    run({1780,       0x10006, 1778,       0x6000,      1779,        2,           253,
         0xFFFFFFFF, 1773,    0,          0x000206FD,  bits(1),     bits(2),     bits(3),
         1773,       0,       0x000306FD, bits(4.5f),  bits(20.5f), bits(14.5f), bits(20.5f),
         1780,       0x10002, 0x000106FD, bits(14.5f), bits(30.5f)});
    EXPECT_TRUE(reportedFaults().empty());
    EXPECT_EQ(drawnOfKind(1773), 2u);
    EXPECT_NE(boardPixelWord(BoardBuffer::Front, 10, 20), 0u);
    EXPECT_NE(boardPixelWord(BoardBuffer::Front, 14, 25), 0u);
}

TEST_F(VertexDataModel, RefusesStreamsThatCannotBeAssembled)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
        const char* says;
    } cases[] = {
        {"no primitive start", {1778, 0x6000, 1779, 2, 0x000106FD, 1, 2}, "before any primitive"},
        {"size and format apart",
         {1778, 0x61C0, 1779, 4, 1769, 0, 0x000306FD, 1, 2, 3, 4},
         "vertex size of 4"},
        {"line class for triangles",
         {1780, 0x10006, 1778, 0x6000, 1779, 2, 1769, 0, 0x000506FD, 0, 0, bits(9), 0, 0, bits(9)},
         "render word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reportedFaults().clear();
        boardDestroyContext(board);
        board = boardCreateContext();
        loadTargets();
        run(c.words);
        ASSERT_FALSE(reportedFaults().empty());
        EXPECT_NE(reportedFaults()[0].find(c.says), std::string::npos) << reportedFaults()[0];
    }
}

}  // namespace
