// The host point renderers: the words of the single points and the runs, the wide-point set-up
// before a run, the point table of the point-size set-up, and the pixels the board draws.
#include "raster_fixture.h"

#include <cmath>

#include "driver/options.h"
#include "raster/points.h"
#include "raster/point_size.h"

namespace {

using Words = std::vector<uint32_t>;
const std::array<float, 4> red{1, 0, 0, 1};
constexpr uint32_t redWord = 0xFF0000FF;

// The fog distance slot as the fog picker leaves it: a procedure that fogs a whole colour (three
// floats). The points must not take their factor from it.
void fogColourByDistance(GLContextRecord*, float* colour, float)
{
    colour[0] = colour[1] = colour[2] = 0.75f;
}

class Points : public RasterBoardTest {
protected:
    void SetUp() override
    {
        RasterBoardTest::SetUp();
        ctx->procs.fogDistanceProc = fogColourByDistance;
        ctx->state.pointSizeInteger = 1;
        ctx->state.pointSizeEffective = 1.0f;
        ctx->state.pointSizeRequested = 1.0f;
        ctx->state.pointSmoothHint = GL_DONT_CARE;
        boardWriteRegister(board, 252, 1);  // points take the constant colour
    }
    void pointSize(uint32_t integer, float effective)
    {
        ctx->state.pointSizeInteger = integer;
        ctx->state.pointSizeEffective = effective;
        __ZIRCASetupPointSize(ctx.get());
        clearWords();
    }
    // The words of each reservation since the last clearWords.
    static std::vector<uint32_t> reserved()
    {
        std::vector<uint32_t> words;
        for (const auto& r : rasterStandIns.reservations)
            words.push_back(r.second);
        return words;
    }
    // The point table's 32 entries as the set-up loads them.
    std::array<uint32_t, 32> table()
    {
        clearWords();
        __ZIRCASetupPointSize(ctx.get());
        const Words w = words();
        EXPECT_EQ(w.size(), 5u);
        EXPECT_EQ(w[0], 0x000F8010u);
        std::array<uint32_t, 32> entries{};
        for (int k = 0; k < 32; ++k)
            entries[k] = w[1 + k / 8] >> (4 * (k % 8)) & 15;
        return entries;
    }
};

// A size-1 point lands on the pixel boundary at or below its coordinate plus 4/65536; out of the
// 16.16 range it is sent at 0.
TEST_F(Points, SizeOnePointIsSentOnAPixelBoundary)
{
    const struct {
        float x;
        uint32_t word;
    } cases[] = {{10.99997f, 0x000B0000}, {10.5f, 0x000A0000}, {40000.0f, 0}, {-2.5f, 0xFFFD0000}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.x);
        __ZIRCADrawPoint(ctx.get(), at(0, k.x, 20.5f, 0.5f, red));
        EXPECT_EQ(words(), (Words{0xFD, redWord, 0x00918000, k.word, 0x140000, 0x80}));
        EXPECT_EQ(reserved(), (std::vector<uint32_t>{6}));
        clearWords();
    }
}

TEST_F(Points, DepthAndFogPointsSendTheirStartsFirst)
{
    VertexRecord* v = at(0, 10.5f, 20.5f, 0.5f, red);
    v->fog = 0.5f;
    __ZIRCADrawPoint_Depth(ctx.get(), v);
    EXPECT_EQ(words(), (Words{0x00C08130, 0x7FFF, 0x80000000, 0xFD, redWord, 0x00918000, 0xA0000,
                              0x140000, 0x80}));
    clearWords();
    __ZIRCADrawPoint_Fog(ctx.get(), v);
    EXPECT_EQ(words(),
              (Words{0xD4, 0x200000, 0xFD, redWord, 0x00918000, 0xA0000, 0x140000, 0x4080}));
    EXPECT_EQ(shadow->fogStart, 0x200000u);
    clearWords();
    ctx->state.enables.depthTest = 1;
    __ZIRCADrawPoint_Fog(ctx.get(), v);
    EXPECT_EQ(words(), (Words{0x00C08130, 0x7FFF, 0x80000000, 0xD4, 0x200000, 0xFD, redWord,
                              0x00918000, 0xA0000, 0x140000, 0x4080}));
}

// The single wide point snaps its square to whole pixels: size 2 at (10.3, 20.7) covers columns
// 9 and 10 and rows 20 and 21, as the point's square [9.3, 11.3] x [19.7, 21.7] holds their
// centres. With depth test and fog it is 22 words, the fog factor taken by the eye distance.
TEST_F(Points, SingleWidePointSnapsToWholePixels)
{
    pointSize(2, 2.0f);
    ctx->state.enables.depthTest = 1;
    ctx->state.enables.fog = 1;
    VertexRecord* v = at(0, 10.3f, 20.7f, 0.5f, red);
    v->eye[2] = -50.0f;
    __ZIRCADrawPoint_Wide(ctx.get(), v);
    EXPECT_EQ(words(), (Words{0x0FC08130, 0x7FFF,     0x80000000, 0,     0,       0,
                              0,          0x007080D0, 0x200000,   0,     0,       0xFD,
                              redWord,    0x00FF8000, 0x90000,    0,     0xB0000, 0,
                              0x140000,   0x10000,    2,          0x4040}));
    ctx->state.enables.fog = 0;
    clearWords();
    __ZIRCADrawPoint_Wide(ctx.get(), v);
    run();
    for (int y = 19; y <= 22; ++y)
        for (int x = 8; x <= 11; ++x)
            EXPECT_EQ(boardPixelWord(BoardBuffer::Front, x, y) != 0,
                      (x == 9 || x == 10) && (y == 20 || y == 21))
                << x << ", " << y;
}

// A run keeps the point's fraction and adds the half-pixel offset of even sizes; the square's
// slopes, step and height come from the wide-point set-up.
TEST_F(Points, WideRunKeepsTheFractionAndAddsTheHalfPixelOffset)
{
    pointSize(2, 2.0f);
    EXPECT_EQ(ctx->raster.pointHalfPixelOffset, 0x8000);
    ctx->state.currentColor[0] = ctx->state.currentColor[3] = 1.0f;  // the batch's one colour
    __ZIRCAWriteWidePointSetup(ctx.get());
    __ZIRCADrawPoints_Wide(ctx.get(), at(0, 10.3f, 20.7f, 0.5f, red), 1);
    EXPECT_EQ(words(), (Words{0x006A8000, 0, 0, 0x10000, 2, 0xFD, redWord, 0x00958000, 0x9CCCD,
                              0xBCCCD, 0x143333, 0x40}));
    clearWords();
    pointSize(3, 3.0f);
    EXPECT_EQ(ctx->raster.pointHalfPixelOffset, 0);
    __ZIRCADrawPoints_Wide(ctx.get(), at(0, 10.3f, 20.7f, 0.5f, red), 1);
    const uint32_t left = static_cast<uint32_t>(windowToFixed(10.3f - 1.0f));
    EXPECT_EQ(words(), (Words{0x00958000, left, left + 0x30000,
                              static_cast<uint32_t>(windowToFixed(19.7f)), 0x40}));
}

// Size 3 at a pixel centre and size 2 at a pixel corner: the squares the runs draw are those of
// the points' squares.
TEST_F(Points, WideRunsDrawTheirSquares)
{
    const struct {
        uint32_t size;
        float x, y;
        int x0, y0;
    } cases[] = {{3, 10.5f, 20.5f, 9, 19}, {2, 30.0f, 40.0f, 29, 39}};
    ctx->state.currentColor[0] = ctx->state.currentColor[3] = 1.0f;  // the batch's one colour
    for (const auto& k : cases) {
        SCOPED_TRACE(k.size);
        boardFillColour(BoardBuffer::Front, 0);
        pointSize(k.size, float(k.size));
        __ZIRCAWriteWidePointSetup(ctx.get());
        __ZIRCADrawPoints_Wide(ctx.get(), at(0, k.x, k.y, 0.5f, red), 1);
        run();
        for (int y = k.y0 - 1; y <= k.y0 + int(k.size); ++y)
            for (int x = k.x0 - 1; x <= k.x0 + int(k.size); ++x) {
                const bool inside =
                    x >= k.x0 && x < k.x0 + int(k.size) && y >= k.y0 && y < k.y0 + int(k.size);
                EXPECT_EQ(boardPixel(BoardBuffer::Front, x, y) == (BoardColor{255, 0, 0, 255}),
                          inside)
                    << x << ", " << y;
            }
    }
}

// Ten unclipped points of one colour: the set-up sends the colour once and the run 4 words a
// point in one reservation; with varying colours each point carries its own.
TEST_F(Points, RunWordsPerPointFollowTheColours)
{
    for (int i = 0; i < 8; ++i)
        at(i, 4.0f + i, 8.0f, 0.5f, red);
    ctx->state.currentColor[0] = 1;
    ctx->state.currentColor[3] = 1;
    __ZIRCAWriteWidePointSetup(ctx.get());
    __ZIRCADrawPoints(ctx.get(), records, 8);
    EXPECT_EQ(reserved(), (std::vector<uint32_t>{2, 32}));
    Words w = words();
    ASSERT_EQ(w.size(), 34u);
    EXPECT_EQ(w[0], 0xFDu);
    EXPECT_EQ(w[1], redWord);
    EXPECT_EQ(w[2], 0x00918000u);
    clearWords();

    ctx->pipe.batchColoursVary = 1;
    __ZIRCAWriteWidePointSetup(ctx.get());
    __ZIRCADrawPoints_Depth_Fog(ctx.get(), records, 8);
    EXPECT_EQ(reserved(), (std::vector<uint32_t>{88}));
    w = words();
    EXPECT_EQ(w[0], 0xFDu);
    EXPECT_EQ(w[2], 0x00C08130u);
    EXPECT_EQ(w[5], 0xD4u);
    EXPECT_EQ(w[7], 0x00918000u);
    EXPECT_EQ(w[10], 0x4080u);
    clearWords();
    __ZIRCADrawPoints(ctx.get(), records, 0);
    EXPECT_TRUE(words().empty());
}

// The set-up before a run validates the point form of the mode word: smooth shading and
// antialiasing off, the colour unit on, antialiasing back with point smoothing, and on the
// set-up engine path the host-raster bit for wide points. modeWord keeps its own state.
TEST_F(Points, WidePointSetupValidatesThePointWord)
{
    ctx->pipe.modeWord = 0x1 | 0x80 | 0x10;  // smooth, antialiased, depth test
    ctx->pipe.batchColoursVary = 1;
    __ZIRCAWriteWidePointSetup(ctx.get());
    EXPECT_EQ(rasterStandIns.validated, (std::vector<uint32_t>{0x4010}));
    EXPECT_EQ(ctx->pipe.modeWord, 0x91u);
    EXPECT_TRUE(words().empty());
    // The same word again needs no validation.
    __ZIRCAWriteWidePointSetup(ctx.get());
    EXPECT_EQ(rasterStandIns.validated.size(), 1u);

    pointSize(4, 4.0f);
    ctx->state.enables.depthTest = 1;
    ctx->state.enables.fog = 1;
    ctx->state.enables.pointSmooth = 1;
    driverOptions.setupEngineInUse = 1;
    __ZIRCAWriteWidePointSetup(ctx.get());
    driverOptions.setupEngineInUse = 0;
    EXPECT_EQ(words(),
              (Words{0x006A8000, 0, 0, 0x10000, 4, 0x0F008130, 0, 0, 0, 0, 0x006080D0, 0, 0}));
    EXPECT_EQ(reserved(), (std::vector<uint32_t>{5, 5, 3}));
    ASSERT_EQ(rasterStandIns.validated.size(), 2u);
    EXPECT_EQ(rasterStandIns.validated[1], 0x4010u | 0x80 | 0x80000);
}

// The antialiased point: 4 sub-scanlines a pixel, or 8 with GL_NICEST; from one sub-scanline
// above the disc's top to its bottom, then the end register.
TEST_F(Points, SmoothPointWalksSubScanlines)
{
    VertexRecord* v = at(0, 10.5f, 20.5f, 0.5f, red);
    const struct {
        float size;
        uint32_t hint, step, count, command;
        float top;
    } cases[] = {{1.0f, GL_DONT_CARE, 0x4000, 5, 0x8540, 20.5f - 0.5f - 0.25f},
                 {2.0f, GL_FASTEST, 0x4000, 9, 0x8540, 20.5f - 1.0f - 0.25f},
                 {2.0f, GL_NICEST, 0x2000, 17, 0x8740, 20.5f - 1.0f - 0.125f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.count);
        ctx->state.pointSizeEffective = k.size;
        ctx->state.pointSmoothHint = k.hint;
        __ZIRCADrawPoint_Smooth(ctx.get(), v);
        EXPECT_EQ(words(), (Words{0xFD, redWord, 0x00F58000, 0xA8000, 0xA8000,
                                  static_cast<uint32_t>(windowToFixed(k.top)), k.step, k.count,
                                  k.command, 0x0C, 0}));
        clearWords();
    }
    ctx->state.enables.depthTest = 1;
    ctx->state.enables.fog = 1;
    v->eye[2] = 25.0f;
    __ZIRCADrawPoints_Smooth(ctx.get(), v, 2);
    const Words w = words();
    ASSERT_EQ(w.size(), 36u);
    EXPECT_EQ(reserved(), (std::vector<uint32_t>{18, 18}));
    EXPECT_EQ((Words(w.begin(), w.begin() + 7)),
              (Words{0x00C08130, 0x7FFF, 0x80000000, 0x007080D0, 0x100000, 0, 0}));
    EXPECT_EQ(w[15], 0x8740u | 0x4000u);
}

// The point table: the growth of the disc's half-width per sub-scanline in eighths, with the
// remainder carried. The entries sum to the half-width at the middle in eighths, rounded down.
TEST_F(Points, PointTableHoldsTheDiscProfile)
{
    ctx->state.pointSizeEffective = 1.0f;
    EXPECT_EQ(table(), (std::array<uint32_t, 32>{3}));
    ctx->state.pointSizeEffective = 2.0f;
    EXPECT_EQ(table(), (std::array<uint32_t, 32>{6, 1, 0}));

    ctx->state.pointSmoothHint = GL_NICEST;
    ctx->state.pointSizeEffective = 0.25f;
    EXPECT_EQ(table(), (std::array<uint32_t, 32>{}));
    // Size 8 with 8 sub-scanlines: 31 entries, from the top row down to the one above the
    // middle, where the half-width is sqrt(16 - 1/256).
    ctx->state.pointSizeEffective = 8.0f;
    const std::array<uint32_t, 32> entries = table();
    uint32_t sum = 0;
    for (uint32_t e : entries)
        sum += e;
    EXPECT_EQ(sum, static_cast<uint32_t>(8 * std::sqrt(16.0 - 1.0 / 256)));
    EXPECT_EQ(entries[31], 0u);
}

// Size 16 restored under GL_NICEST asks for 63 entries; the table stops at its 32.
TEST_F(Points, OversizedDiscStopsAtTheLastTableEntry)
{
    ctx->state.pointSmoothHint = GL_NICEST;
    ctx->state.pointSizeEffective = 16.0f;
    const std::array<uint32_t, 32> entries = table();
    uint32_t sum = 0;
    for (uint32_t e : entries)
        sum += e;
    // The top 32 sub-scanlines of a disc of radius 8: its half-width there, in eighths.
    const double y = (32 - 0.5) / 8;
    EXPECT_EQ(sum, static_cast<uint32_t>(8 * std::sqrt(64.0 - y * y)));
}

// A colour-index context packs the point's index with the index packer.
TEST_F(Points, ColourIndexPointPacksItsIndex)
{
    ctx->life.colorIndexMode = 1;
    ctx->life.rgbaMode = 0;
    VertexRecord* v = at(0, 10.5f, 20.5f, 0.5f, {3.0f / 255, 0, 0, 0});
    __ZIRCADrawPoint(ctx.get(), v);
    EXPECT_EQ(words()[1], __ZIRCAPackIndex8(3.0f / 255));
    clearWords();
    ctx->state.currentColor[0] = 5.0f / 255;
    __ZIRCAWriteWidePointSetup(ctx.get());
    EXPECT_EQ(words()[1], __ZIRCAPackIndex8(5.0f / 255));
}

// A size-1 point at a pixel centre is that pixel, in the point's colour and depth.
TEST_F(Points, SizeOnePointLightsItsPixel)
{
    __ZIRCADrawPoint(ctx.get(), at(0, 10.5f, 20.5f, 0.5f, red));
    run();
    EXPECT_EQ(boardPixel(BoardBuffer::Front, 10, 20), (BoardColor{255, 0, 0, 255}));
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        lit += rowCount(y);
    EXPECT_EQ(lit, 1);
}

}  // namespace

// The points' fog factor by the eye distance: |eye z| / 100.
void __glComputeFogFactor(GLContextRecord*, float* fogField, float z)
{
    *fogField = (z < 0 ? -z : z) / 100.0f;
}
