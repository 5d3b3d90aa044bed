// The words of the antialiased polygon set-up: the sub-scanline walk by the hint, its starts and
// counts, the render word, and the flat colour bracket that leaves the shadow as it was.
#include "raster_fixture.h"

#include "raster/fixed_point.h"

namespace {

using Words = std::vector<uint32_t>;

class SmoothPolygonTest : public RasterTest {
protected:
    // (0,0), (8,4), (0,8): the walk of the default hint in quarter scanlines.
    void drawArrow(float topY = 0.0f)
    {
        VertexRecord* a = at(0, 0, topY, 0.5f, {1, 0, 0, 1});
        VertexRecord* b = at(1, 8, 4, 0.5f, {0, 0, 0, 1});
        VertexRecord* c = at(2, 0, 8, 0.5f, {0, 0, 0, 1});
        ctx->pipe.provokingVertex = c;
        draw(__ZIRCASetupTriangle_PolygonSmooth, a, b, c);
    }
};

// Long edge vertical; upper edge 0.5 pixels per quarter scanline, lower edge -0.5; both halves 16
// quarter scanlines, the first centre at 0.125.
const Words arrowEdge{0x00FF8000, 0, 0, 0x4000, 0x8000, 0x2000, 0x4000, 16, 0x8140};
const Words arrowContinue{0x040C8000, 0x7C000, 0xFFFF8000, 16};

TEST_F(SmoothPolygonTest, SmoothTriangleWalksQuarterScanlines)
{
    drawArrow();
    // Red: start 1 moved 0.125 down the long edge at -0.125 per pixel; X gradient -1/16.
    Words expected{0x000780F0, 0x7E0000, 0xFFF80000, 0xFFF00000, 0x0FF880F0, 0, 0,
                   0,          0,        0,          0,          0x7F8000,   0, 0};
    expected.insert(expected.end(), arrowEdge.begin(), arrowEdge.end());
    expected.insert(expected.end(), arrowContinue.begin(), arrowContinue.end());
    expected.insert(expected.end(), {0x0C, 0});
    EXPECT_EQ(words(), expected);
    EXPECT_EQ(rasterStandIns.reservations, (std::vector<std::pair<uint32_t, uint32_t>>{{999, 29}}));
}

// The first sub-scanline centre at or after a y: 0.125 with quarters, 0.0625 with eighths; a y
// on a centre belongs to it.
TEST_F(SmoothPolygonTest, FirstCentreByTheHint)
{
    const struct {
        uint32_t hint;
        float y;
        uint32_t startY, step;
    } cases[] = {
        {GL_DONT_CARE, 0.0f, 0x2000, 0x4000},
        {GL_NICEST, 0.0f, 0x1000, 0x2000},
        {GL_FASTEST, 0.125f, 0x2000, 0x4000},
        {GL_DONT_CARE, 0.126f, 0x6000, 0x4000},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.y);
        clearWords();
        ctx->state.polygonSmoothHint = k.hint;
        drawArrow(k.y);
        const Words w = words();
        ASSERT_EQ(w.size(), 29u);
        EXPECT_EQ(w[14 + 5], k.startY);
        EXPECT_EQ(w[14 + 6], k.step);
        EXPECT_EQ(w[14 + 8], k.hint == GL_NICEST ? 0x8340u : 0x8140u);
    }
}

// A middle vertex level with the top: no upper edge, and the continue packet walks it all.
TEST_F(SmoothPolygonTest, FlatTopIsWalkedByTheContinuePacket)
{
    VertexRecord* a = at(0, 0, 0);
    VertexRecord* b = at(1, 8, 0);
    VertexRecord* c = at(2, 0, 8);
    draw(__ZIRCASetupTriangle_PolygonSmooth, a, b, c);
    const Words w = words();
    ASSERT_EQ(w.size(), 29u);
    EXPECT_EQ(w[14 + 4], 0u);  // upper step
    EXPECT_EQ(w[14 + 7], 0u);  // upper count
    // 8 - 0.125 x 4 x 0.25, stepping -0.25 per quarter scanline, 32 quarter scanlines.
    EXPECT_EQ(Words(w.begin() + 23, w.begin() + 27), (Words{0x040C8000, 0x7E000, 0xFFFFC000, 32}));
}

// Flat with depth and fog: depth and fog first, then the constant colour and the colour-unit
// bit for the walk, and both registers as the shadow had them afterwards.
TEST_F(SmoothPolygonTest, FlatColourBracketRestoresBothShadowWords)
{
    ctx->state.shadeModel = GL_FLAT;
    ctx->state.enables.depthTest = 1;
    ctx->state.enables.fog = 1;
    ctx->state.enables.polygonStipple = 1;
    ctx->state.polygonSmoothHint = GL_NICEST;
    shadow->constantColor = 0x11223344;
    shadow->shading = 1;  // validation set the colour unit and will not set it again
    drawArrow();
    const Words w = words();
    ASSERT_EQ(w.size(), 23u + 7u + 4u);
    EXPECT_EQ(rasterStandIns.reservations, (std::vector<std::pair<uint32_t, uint32_t>>{{999, 34}}));
    EXPECT_EQ(w[0], 0x0FC08130u);
    EXPECT_EQ(w[7], 0x007080D0u);
    EXPECT_EQ(Words(w.begin() + 11, w.begin() + 15), (Words{0xFD, 0xFF000000, 0xFC, 1}));
    EXPECT_EQ(w[15], 0x00FF8000u);
    EXPECT_EQ(w[15 + 8], 0xC341u);
    EXPECT_EQ(w[24], 0x040C8000u);
    EXPECT_EQ(Words(w.begin() + 28, w.end()), (Words{0x0C, 0, 0xFC, 1, 0xFD, 0x11223344}));
    EXPECT_EQ(shadow->constantColor, 0x11223344u);
    EXPECT_EQ(shadow->shading, 1u);

    // A shade mode without the colour-unit bit comes back without it.
    clearWords();
    shadow->shading = 0;
    drawArrow();
    const Words again = words();
    ASSERT_EQ(again.size(), 34u);
    EXPECT_EQ(again[14], 1u);
    EXPECT_EQ(again[31], 0u);
    EXPECT_EQ(shadow->shading, 0u);
}

// Colour index: the index rides in red; flat indices go through the index packer.
TEST_F(SmoothPolygonTest, ColourIndexUsesTheRedRegistersAndTheIndexPacker)
{
    ctx->life.rgbaMode = 0;
    drawArrow();
    Words w = words();
    ASSERT_EQ(w.size(), 19u);
    EXPECT_EQ(w[0], 0x000780F0u);
    EXPECT_EQ(w[4], 0x00FF8000u);

    clearWords();
    ctx->state.shadeModel = GL_FLAT;
    VertexRecord* a = at(0, 0, 0);
    VertexRecord* b = at(1, 8, 4);
    VertexRecord* c = at(2, 0, 8, 0.5f, {0.5f, 0, 0, 1});
    ctx->pipe.provokingVertex = c;
    draw(__ZIRCASetupTriangle_PolygonSmooth, a, b, c);
    w = words();
    ASSERT_EQ(w.size(), 23u);
    EXPECT_EQ(w[0], 0xFDu);
    EXPECT_EQ(w[1], __ZIRCAPackIndex8(0.5f));
    EXPECT_NE(w[1], __ZIRCAPackColorRGB(0.5f, 0, 0, 1));
}

// Only depth and fog keep their start at the top vertex when nothing changes along the long
// edge; colours move in any case.
TEST_F(SmoothPolygonTest, DepthStartMovesOnlyWithALongEdgeGradient)
{
    ctx->state.enables.depthTest = 1;
    VertexRecord* a = at(0, 0, 0, 0.25f);
    VertexRecord* b = at(1, 8, 4, 0.25f);
    VertexRecord* c = at(2, 0, 8, 0.75f);
    draw(__ZIRCASetupTriangle_PolygonSmooth, a, b, c);
    Words w = words();
    ASSERT_EQ(w.size(), 36u);
    // 0.25 + 0.125 x 1/16 in depth units of 65535.
    uint32_t expected[2];
    __ZIRCAFloatToFixed32_32((0.25f + 0.125f * 0.0625f) * 65535.0f, expected);
    EXPECT_EQ(w[15], expected[0]);
    EXPECT_EQ(w[16], expected[1]);

    clearWords();
    c->window[2] = 0.25f;
    b->window[2] = 0.75f;
    draw(__ZIRCASetupTriangle_PolygonSmooth, a, b, c);
    w = words();
    ASSERT_EQ(w.size(), 36u);
    __ZIRCAFloatToFixed32_32(0.25f * 65535.0f, expected);
    EXPECT_EQ(w[15], expected[0]);
    EXPECT_EQ(w[16], expected[1]);
}

TEST_F(SmoothPolygonTest, NoAreaOrNoHeightSendsNothing)
{
    VertexRecord* a = at(0, 0, 2);
    VertexRecord* b = at(1, 4, 2);
    VertexRecord* c = at(2, 8, 2);
    draw(__ZIRCASetupTriangle_PolygonSmooth, a, b, c);
    EXPECT_TRUE(words().empty());
    EXPECT_TRUE(rasterStandIns.reservations.empty());
}

}  // namespace
