// The words of the host triangle set-ups: the template's full, reuse and single-scanline forms,
// the members' packets and counts, and the reservations behind them.
#include "raster_fixture.h"

#include "raster/triangle_walk.h"

#include <algorithm>
#include <cmath>

namespace {

using Words = std::vector<uint32_t>;
const std::array<float, 4> red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};

// The colour fixed-point word of a value in range: v x 2^23 rounded.
uint32_t colourOf(double v) { return static_cast<uint32_t>(std::lround(v * 8388608.0)); }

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

// Flat triangles send their colour under the flat colour register, or under the constant colour
// register while validation has the colour unit take flat colours; the board shows the colour
// both ways.
TEST_F(RasterBoardTest, FlatColourGoesWhereTheShadeModeLooks)
{
    VertexRecord* a = at(0, 8, 0, 0.5f, red);
    VertexRecord* b = at(1, 16, 4, 0.5f, red);
    VertexRecord* c = at(2, 8, 8, 0.5f, green);
    ctx->pipe.provokingVertex = c;
    const struct {
        uint8_t colourUnit;
        uint32_t tag, shading;
    } cases[] = {{0, 0xFE, 0}, {1, 0xFD, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tag);
        boardFillColour(BoardBuffer::Front, 0);
        boardWriteRegister(board, 252, k.shading);
        boardWriteRegister(board, 0xFE, 0xFF0000FF);  // a stale colour in the other register
        boardWriteRegister(board, 0xFD, 0xFF0000FF);
        ctx->pipe.flatUsesColourUnit = k.colourUnit;
        for (TriangleProc member : {__ZIRCASetupTriangle_Flat, __ZIRCASetupTriangle_Depth_Flat,
                                    __ZIRCASetupTriangle_General}) {
            ctx->state.shadeModel = GL_FLAT;
            draw(member, a, b, c);
            const Words w = words();
            ASSERT_GE(w.size(), 2u);
            EXPECT_EQ(w[0], k.tag);
            EXPECT_EQ(w[1], 0xFF00FF00u);
            run();
            EXPECT_EQ(boardPixel(BoardBuffer::Front, 10, 4), (BoardColor{0, 255, 0, 255}));
        }
    }
}

// The flat host-fog member fogs the one colour by each vertex's factor, keeps alpha constant,
// and brackets the triangle with the smooth shade mode and the shadow's own word.
TEST_F(RasterTest, FlatHostFogInterpolatesTheFoggedColourInsideASmoothBracket)
{
    VertexRecord* a = at(0, 8, 0);
    VertexRecord* b = at(1, 16, 4);
    VertexRecord* c = at(2, 8, 8, 0.5f, {1, 0.5f, 0, 0.25f});
    a->fog = 1.0f;
    b->fog = 0.5f;
    c->fog = 0.0f;
    ctx->state.fogState.color[2] = 1.0f;  // blue fog
    ctx->pipe.provokingVertex = c;
    shadow->shading = 1;
    draw(__ZIRCASetupTriangle_Depth_Flat_HostFog, a, b, c);
    const Words w = words();
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[0], 0xFCu);
    EXPECT_EQ(w[1], 3u);
    EXPECT_EQ(w[2], 0x0FFF80F0u);
    // Red: 1 at the top (fog 1), 0 at the bottom (fog 0); alpha 0.25 everywhere, no gradients.
    EXPECT_EQ(w[12], 0x200000u);
    EXPECT_EQ(w[13], 0u);
    EXPECT_EQ(w[14], 0u);
    EXPECT_EQ(w[3], 0x780000u);    // red start 1 - 0.5 / 8
    EXPECT_EQ(w[5], 0xFFF00000u);  // red falls by 1/8 per scanline along the long edge
    EXPECT_EQ(w[30], 0x10041u);
    EXPECT_EQ(w[35], 0xFCu);
    EXPECT_EQ(w[36], 1u);
}

// Fog weights outside 0 .. 1 are the nearest end; one that is not a number counts as 0.
TEST_F(RasterTest, HostFogClampsTheWeight)
{
    const struct {
        float fog;
        uint32_t red;
    } cases[] = {{-0.5f, 0}, {std::nanf(""), 0}, {1.5f, 0x7F8000}, {0.5f, 0x400000}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fog);
        clearWords();
        VertexRecord* v[3] = {at(0, 8, 0), at(1, 16, 4), at(2, 8, 8)};
        for (VertexRecord* r : v)
            r->fog = k.fog;
        draw(__ZIRCASetupTriangle_Depth_Smooth_HostFog, v[0], v[1], v[2]);
        EXPECT_EQ(words()[1], k.red);
    }
}

// A one-scanline triangle with a one-pixel span sends only starts when walked left to right,
// and the starts with their X gradients when walked right to left; the alpha and fog members add
// their channel.
TEST_F(RasterTest, OneScanlineSpanSendsGradientsOnlyWalkingLeft)
{
    struct Case {
        TriangleProc member;
        float longX, middleX;
        uint32_t begin;
        std::vector<uint32_t> extends;
        uint32_t colourHeader;
    };
    const Case cases[] = {
        {__ZIRCASetupTriangle_Depth_Smooth, 10.0f, 11.4f, 30, {5, 9}, 0x004980F0},
        {__ZIRCASetupTriangle_Depth_Smooth, 12.0f, 10.6f, 30, {5, 14}, 0x00DB80F0},
        {__ZIRCASetupTriangle_Depth_Smooth_Alpha, 10.0f, 11.4f, 21, {5, 10}, 0x024980F0},
        {__ZIRCASetupTriangle_Depth_Smooth_Alpha, 12.0f, 10.6f, 21, {5, 16}, 0x06DB80F0},
        {__ZIRCASetupTriangle_Depth_Smooth_Fog, 10.0f, 11.4f, 30, {5, 11}, 0x004980F0},
        {__ZIRCASetupTriangle_Depth_Smooth_Fog, 12.0f, 10.6f, 30, {5, 17}, 0x00DB80F0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.begin << " " << k.longX);
        clearWords();
        VertexRecord* a = at(0, k.longX, 5.0f);
        VertexRecord* b = at(1, k.middleX, 5.3f);
        VertexRecord* c = at(2, k.longX, 5.9f);
        ASSERT_EQ(setupOf(a, b, c).scanlines, 1);
        draw(k.member, a, b, c);
        EXPECT_EQ(rasterStandIns.begins, (std::vector<uint32_t>{k.begin}));
        EXPECT_EQ(rasterStandIns.extends, k.extends);
        const Words w = words();
        ASSERT_EQ(w.size(), extended());
        EXPECT_EQ(w[0], 0x00558000u);
        EXPECT_EQ(w[3], 5u << 16);
        EXPECT_EQ(w[4], 1u);
        EXPECT_EQ(w[5], k.colourHeader);
        EXPECT_EQ(w[w.size() - 2], 0x00808000u);
        EXPECT_EQ(w[w.size() - 1], 0x14041u);
    }
}

// The value forms at their edges: a full colour channel stays 0x7F8000, a word above it gives up
// 0x8000, and values out of range are sent as 0; so are edge positions from 32768 up.
TEST(ValueForms, ColourAndEdgeWordsAtTheirLimits)
{
    EXPECT_EQ(colourWord(1.0f), 0x7F8000u);
    EXPECT_EQ(colourWord(0.5f), 0x400000u);
    EXPECT_EQ(colourWord(-1.0f), 0xFF800000u);
    EXPECT_EQ(colourWord(255.0f / 256.0f), 0x7F8000u);
    EXPECT_EQ(colourWord(1.0f + 1.0f / 1024), 0x800000u + 0x2000u - 0x8000u);
    EXPECT_EQ(colourWord(256.0f), 0u);
    EXPECT_EQ(colourWord(std::nanf("")), 0u);
    EXPECT_EQ(edgeWord(40000.0f), 0u);
    EXPECT_EQ(edgeWord(-2.5f), 0xFFFD8000u);
    EXPECT_EQ(edgeWord(1.0f / 131072), 0u);  // half a unit rounds to even
    EXPECT_EQ(edgeWord(3.0f / 131072), 2u);
}

// After a submit the flat depth member's one-scanline form sends the whole walk again, with no
// one-pixel test: 2 + 5 + 6 words.
TEST_F(RasterTest, FlatOneScanlineAfterASubmitSendsTheFullForm)
{
    VertexRecord* a = at(0, 10.0f, 5.0f, 0.5f, red);
    VertexRecord* b = at(1, 11.4f, 5.3f, 0.5f, red);
    VertexRecord* c = at(2, 10.0f, 5.9f, 0.5f, red);
    ctx->pipe.provokingVertex = a;
    rasterStandIns.submitOnNextBegin = true;
    draw(__ZIRCASetupTriangle_Depth_Flat, a, b, c, true);
    EXPECT_EQ(rasterStandIns.begins, (std::vector<uint32_t>{15}));
    const Words w = words();
    ASSERT_EQ(w.size(), 13u);
    EXPECT_EQ(w[0], 0xFEu);
    EXPECT_EQ(w[2], 0x03C08130u);
    EXPECT_EQ(w[7], 0x00D58000u);
    EXPECT_EQ(w[12], 0x14041u);
    // The same triangle reusing the long edge: depth X gradient, colour, short edge (9 words).
    clearWords();
    draw(__ZIRCASetupTriangle_Depth_Flat, a, b, c, true);
    const Words r = words();
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0], 0x03008130u);
    EXPECT_EQ(r[3], 0xFEu);
    EXPECT_EQ(r[5], 0x00C48000u);
}

// A triangle whose top and middle share a scanline draws the lower half alone, from scanline
// sB with the long edge measured back from the bottom vertex.
TEST_F(RasterTest, LowerHalfAloneStartsAtTheMiddleScanline)
{
    VertexRecord* a = at(0, 10.0f, 10.2f);
    VertexRecord* b = at(1, 20.0f, 10.4f);
    VertexRecord* c = at(2, 12.0f, 20.7f);
    draw(__ZIRCASetupTriangle_Depth_Smooth, a, b, c);
    const Words w = words();
    ASSERT_EQ(w.size(), 26u);  // no continue packet
    EXPECT_EQ(w[17], 0x00FF8000u);
    const double longX = 10.0 + 2.0 * 0.3 / 10.5;  // the long edge at y 10.5
    EXPECT_NEAR(static_cast<int32_t>(w[18]), longX * 65536, 2);
    EXPECT_EQ(w[22], 10u << 16);
    EXPECT_EQ(w[24], 11u);
    const double shortX = 20.0 - 8.0 * 0.1 / 10.3;  // the short edge at y 10.5
    EXPECT_NEAR(static_cast<int32_t>(w[20]), shortX * 65536, 2);
}

// Two triangles with the same top and bottom vertex: the second sends 12 + 4 words, unless a
// sub-buffer was submitted between them.
TEST_F(RasterTest, LongEdgeReuseEndsAtASubmit)
{
    VertexRecord* a = at(0, 8, 0);
    VertexRecord* b = at(1, 16, 4);
    VertexRecord* c = at(2, 8, 8);
    draw(__ZIRCASetupTriangle_Depth_Smooth, a, b, c, true);
    EXPECT_EQ(words().size(), 16u);
    clearWords();
    rasterStandIns.submitOnNextBegin = true;
    draw(__ZIRCASetupTriangle_Depth_Smooth, a, b, c, true);
    EXPECT_EQ(words().size(), 30u);
}

// A batch of one colour that fails the alpha test draws nothing on chip types 4 and 7.
TEST_F(RasterTest, HostAlphaTestDropsAOneColourTriangleOnTheValueChips)
{
    ctx->state.enables.alphaTest = 1;
    ctx->state.alphaFunc = GL_GREATER;
    ctx->state.alphaRef = 0.5f;
    for (int32_t chip : {ChipVestrane, ChipVestrane2, ChipK1}) {
        SCOPED_TRACE(chip);
        clearWords();
        ctx->life.chipType = chip;
        VertexRecord* v[3] = {at(0, 8, 0, 0.5f, {1, 1, 1, 0.5f}),
                              at(1, 16, 4, 0.5f, {1, 1, 1, 0.5f}),
                              at(2, 8, 8, 0.5f, {1, 1, 1, 0.5f})};
        ctx->pipe.provokingVertex = v[2];
        draw(__ZIRCASetupTriangle_Smooth_Alpha, v[0], v[1], v[2]);
        EXPECT_EQ(words().size(), chip == ChipK1 ? 26u : 0u);
        EXPECT_EQ(rasterStandIns.begins.size(), chip == ChipK1 ? 1u : 0u);
    }
}

// The general member in colour-index mode, smooth and depth-tested: the index in the red
// registers, then depth, then the walk: 4 + 7 + 9 words and the continue packet.
TEST_F(RasterTest, GeneralMemberInterpolatesAnIndex)
{
    ctx->life.rgbaMode = 0;
    ctx->state.enables.depthTest = 1;
    VertexRecord* a = at(0, 8, 0, 0.5f, {0.5f, 0, 0, 0});
    VertexRecord* b = at(1, 16, 4, 0.5f, {0.25f, 0, 0, 0});
    VertexRecord* c = at(2, 8, 8, 0.5f, {0.25f, 0, 0, 0});
    draw(__ZIRCASetupTriangle_General, a, b, c);
    EXPECT_EQ(rasterStandIns.begins, (std::vector<uint32_t>{37}));
    EXPECT_EQ(rasterStandIns.extends, (std::vector<uint32_t>{20, 4}));
    const Words w = words();
    ASSERT_EQ(w.size(), 24u);
    EXPECT_EQ(w[0], 0x000780F0u);
    EXPECT_EQ(w[1], colourOf(0.5f - 0.25f / 16));  // the start half a scanline below a
    EXPECT_EQ(w[4], 0x0FC08130u);
    EXPECT_EQ(w[11], 0x00FF8000u);
    EXPECT_EQ(w[20], 0x040C8000u);
    // A triangle of no area sends nothing, not even a reservation.
    clearWords();
    VertexRecord* d = at(3, 8, 4, 0.5f);  // on the line from a to c
    draw(__ZIRCASetupTriangle_General, a, d, c);
    EXPECT_TRUE(words().empty());
    EXPECT_TRUE(rasterStandIns.begins.empty());
}

// Adjacent triangles, flat and in two colours added by the blend: every pixel whose centre lies
// inside the quad is drawn by exactly one of them, and none by both.
TEST_F(RasterBoardTest, AdjacentTrianglesLeaveNoGapAndNoOverlap)
{
    boardWriteRegister(board, 252, 0);
    boardWriteRegister(board, 258, 1 | (1 << 1) | (1 << 5));  // one, one
    const float q[4][2] = {{3.3f, 2.2f}, {40.7f, 5.1f}, {44.9f, 50.6f}, {6.1f, 45.3f}};
    const int halves[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < 2; ++t) {
        VertexRecord* v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = at(k, q[halves[t][k]][0], q[halves[t][k]][1], 0.5f,
                      t == 0 ? std::array<float, 4>{0.25f, 0, 0, 1}
                             : std::array<float, 4>{0, 0.25f, 0, 1});
        ctx->pipe.provokingVertex = v[0];
        std::sort(v, v + 3, [](VertexRecord* l, VertexRecord* r) {
            return l->windowYFixed < r->windowYFixed;
        });
        draw(__ZIRCASetupTriangle_Flat, v[0], v[1], v[2]);
        run();
    }
    // Signed distance of a point from the quad's edges, in pixels; positive inside.
    auto inside = [&](double x, double y) {
        double least = 1e9;
        for (int k = 0; k < 4; ++k) {
            const double x0 = q[k][0], y0 = q[k][1], x1 = q[(k + 1) % 4][0], y1 = q[(k + 1) % 4][1];
            const double d =
                ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / std::hypot(x1 - x0, y1 - y0);
            least = std::min(least, d);
        }
        return least;
    };
    int drawn = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const BoardColor p = boardPixel(BoardBuffer::Front, x, y);
            const bool first = p.r != 0, second = p.g != 0;
            EXPECT_FALSE(first && second) << x << ", " << y;
            const double d = inside(x + 0.5, y + 0.5);
            if (d > 0.01) {
                EXPECT_TRUE(first || second) << "gap at " << x << ", " << y;
            } else if (d < -0.01) {
                EXPECT_FALSE(first || second) << "outside at " << x << ", " << y;
            }
            drawn += first || second;
        }
    }
    EXPECT_GT(drawn, 1000);
}

}  // namespace
