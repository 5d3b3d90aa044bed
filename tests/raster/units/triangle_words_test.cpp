// The words of the host triangle set-ups: the template's full, reuse and single-scanline forms,
// the members' packets and counts, and the reservations behind them.
#include "raster_fixture.h"

#include <cmath>

namespace {

using Words = std::vector<uint32_t>;
const std::array<float, 4> red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};

// The smooth depth-tested triangle red (8,0), green (16,4), blue (8,8) at window z 0.5.
TEST_F(RasterBoardTest, SmoothDepthTriangleSendsItsWalkAndFillsItsRows)
{
    VertexRecord* a = at(0, 8, 0, 0.5f, red);
    VertexRecord* b = at(1, 16, 4, 0.5f, green);
    VertexRecord* c = at(2, 8, 8, 0.5f, blue);
    draw(__ZIRCASetupTriangle_Depth_Smooth, a, b, c);
    const Words expected{0x01FF80F0, 0x780000, 0xFFF80000, 0xFFF00000, 0,          0x100000,
                         0,          0x80000,  0xFFF80000, 0x100000,   0x0FC08130, 0x7FFF,
                         0x80000000, 0,        0,          0,          0,          0x00FF8000,
                         0x80000,    0,        0x90000,    0x20000,    0,          0x10000,
                         4,          0x14041,  0x040C8000, 0xF0000,    0xFFFE0000, 4};
    EXPECT_EQ(words(), expected);
    EXPECT_EQ(rasterStandIns.begins, (std::vector<uint32_t>{30}));
    EXPECT_EQ(rasterStandIns.extends, (std::vector<uint32_t>{26, 4}));
    run();
    const int counts[8] = {1, 3, 5, 7, 7, 5, 3, 1};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(rowCount(y), counts[y]) << "row " << y;
    EXPECT_EQ(rowCount(8), 0);
    // The top corner is red, the pixel by the green corner mostly green.
    EXPECT_GT(boardPixel(BoardBuffer::Front, 8, 0).r, 200);
    EXPECT_GT(boardPixel(BoardBuffer::Front, 14, 4).g, 150);
}

}  // namespace
