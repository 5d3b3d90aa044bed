// The words of the triangle-strip members: the slot each record goes to, the commands, the
// re-sent colours of flat host fog, and the three hand-overs to smaller packets.
#include "setup_fixture.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "board/board.h"

namespace {

using testing::ElementsAreArray;

// Joins the parts in the order given, so an expected stream can be written as packets and commands
// side by side and compared word for word with words().
std::vector<uint32_t> cat(std::initializer_list<std::vector<uint32_t>> parts)
{
    std::vector<uint32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class StripTest : public SetupTest {
protected:
    // Reads through v.color, which SetUp points at frontColor, so a test that edits frontColor
    // changes the expectation too. Alpha is left out because the Smooth packet carries three
    // colour words.
    std::vector<uint32_t> rgb(const VertexRecord& v) const
    {
        return {floatWord(v.color[0]), floatWord(v.color[1]), floatWord(v.color[2])};
    }
    // The expected words of the Smooth member for five records, with the given commands.
    std::vector<uint32_t> smoothFive(uint32_t c0, uint32_t c1, uint32_t c2) const
    {
        // The header picks the slot and k picks the record. The two part ways at record 3, which
        // goes back to V0. A packet is seven words: the header, three colours, then X, Y, Z.
        auto packet = [&](uint32_t header, int k) {
            return cat({{header}, rgb(records[k]), xyz(records[k])});
        };
        // The first triangle needs three packets before its command; after that one packet and one
        // command complete a triangle. That makes 5 * 7 + 3 * 2 = 41 words, the same as n(P + 2) -
        // 4 with P = 7.
        return cat({packet(0x1CE08230, 0),
                    packet(0x1CE08240, 1),
                    packet(0x1CE08250, 2),
                    {0x261, c0},
                    packet(0x1CE08230, 3),
                    {0x261, c1},
                    packet(0x1CE08240, 4),
                    {0x261, c2}});
    }
    // Sets up the conditions under which the Smooth member hands over to the red-only packets.
    // Records 0 to 7 get equal red, green and blue, from 0.0625 up to 0.5. It has to follow SetUp,
    // which rewrites the colours and replaces the context.
    void makeGrey()
    {
        for (int i = 0; i < 8; ++i) {
            float* c = records[i].frontColor;
            c[0] = c[1] = c[2] = 0.0625f * (i + 1);
        }
        ctx->state.enables.lighting = 1;
        ctx->state.lighting.greyLighting = 1;
        ctx->life.redBits = 8;
    }
    // The draw commands of the words written.
    std::vector<uint32_t> commands() const
    {
        std::vector<uint32_t> out;
        const std::vector<uint32_t> w = words();
        // Stopping one word early keeps the read of the command's argument inside the vector, and
        // the ++i steps over that argument so it is not itself tested as a header. Vertex data
        // does not match by chance: 0x261 read as a float is a tiny denormal that none of the
        // records hold.
        for (size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i] == 0x261)
                out.push_back(w[++i]);
        return out;
    }
};

TEST_F(StripTest, SmoothFiveRecordsLoadV0V1V2V0V1AndAlternateTheParityBit)
{
    // The fixture's chip type is ChipVestrane, where this member sets 0x80000 in the command of
    // every second triangle: 0x10041, 0x90041, 0x10041.
    __ZIRCAVindoTriangleStrip_Smooth(ctx.get(), records, 5);
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{41});
    EXPECT_THAT(words(), ElementsAreArray(smoothFive(0x10041, 0x90041, 0x10041)));
}

TEST_F(StripTest, PolygonSmoothAddsItsBitsAndTheParityStillAlternates)
{
    // Polygon smoothing adds 0x8100 to each command, so 0x10041 becomes 0x18141, and 0x80000 still
    // comes and goes on top of it. The packets themselves stay as they were.
    ctx->state.enables.polygonSmooth = 1;
    __ZIRCAVindoTriangleStrip_Smooth(ctx.get(), records, 5);
    EXPECT_THAT(words(), ElementsAreArray(smoothFive(0x18141, 0x98141, 0x18141)));
}

TEST_F(StripTest, ARunFromTheMiddleOfAStripStartsAtV0WithoutTheParityBit)
{
    // Slots and parity count from the pointer passed in, not from the start of the record array.
    // With alpha the packet is eight words, hence 10 * 7 - 4 = 66 in all.
    __ZIRCAVindoTriangleStrip_SmoothAlpha(ctx.get(), records + 3, 7);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 10u * 7 - 4);
    EXPECT_EQ(w[0], 0x1DE08230u);
    EXPECT_EQ(wordFloat(w[1]), records[3].color[0]);
    EXPECT_EQ(commands(), (std::vector<uint32_t>{0x10041, 0x90041, 0x10041, 0x90041, 0x10041}));
    // Records 3, 4, 5 of the run (6, 7, 8 of the buffer) go to V0, V1, V2, record 6 to V0 again.
    const uint32_t further = 3 * 8 + 2;
    // Past the opening three packets and first command, at word 26, a triangle takes ten words:
    // eight for the packet and two for the command. The slots run V0, V1, V2, V0 for k = 0 to 3.
    // The red just after the last header identifies the record, since SetUp gives each one its own
    // red.
    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(w[further + k * 10], 0x1DE08230u + 0x10 * (k % 3)) << k;
    EXPECT_EQ(wordFloat(w[further + 3 * 10 + 1]), records[9].color[0]);
}

// Words per call for n records follow from the vertex packet P of the member: n(P + 2) - 4, or
// n(P + 4) - 8 with a constant colour per triangle; chip type 6 adds its lead-in.
struct WordsCase {
    const char* name;
    BatchRunProc member;
    int32_t n;
    uint32_t expected;
    uint32_t command;  // of every triangle
};

// Builds on StripTest for commands() and takes one table row per test.
class StripWords : public StripTest, public testing::WithParamInterface<WordsCase> {};

TEST_P(StripWords, ReservesExactlyTheWordsItWrites)
{
    const WordsCase& c = GetParam();
    // On this chip type the listed members leave the parity bit clear, so a single command value
    // per row can stand for all its triangles.
    ctx->life.chipType = ChipVestrane2;
    c.member(ctx.get(), records, c.n);
    // A single entry shows that the whole strip is reserved in one go. The size check below then
    // ties that figure to the words really written, so neither too many nor too few are asked for.
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{c.expected});
    EXPECT_EQ(words().size(), c.expected);
    const std::vector<uint32_t> cmds = commands();
    ASSERT_EQ(cmds.size(), static_cast<size_t>(c.n - 2));
    for (uint32_t v : cmds)
        EXPECT_EQ(v, c.command);
}

// The commands differ by feature: the _Fog members add 0x4000 and the textured ones 0x2000, giving
// 0x16041 for both, while the _HostFog members keep 0x10041. Two rows do not follow the plain word
// formulas. PackedColour is 5 * (5 + 2) - 4 = 31 plus two colour-format writes of two words, so
// 35. FlatHostFog resends colours for kept slots and reaches 74.
INSTANTIATE_TEST_SUITE_P(
    Members, StripWords,
    testing::Values(
        WordsCase{"Smooth3", __ZIRCAVindoTriangleStrip_Smooth, 3, 23, 0x10041},
        WordsCase{"SmoothFog", __ZIRCAVindoTriangleStrip_Smooth_Fog, 5, 46, 0x14041},
        WordsCase{"SmoothAlphaFog", __ZIRCAVindoTriangleStrip_SmoothAlpha_Fog, 6, 62, 0x14041},
        WordsCase{"SmoothHostFog", __ZIRCAVindoTriangleStrip_Smooth_HostFog, 5, 46, 0x10041},
        WordsCase{"Flat", __ZIRCAVindoTriangleStrip_Flat, 4, 24, 0x10041},
        WordsCase{"FlatFog", __ZIRCAVindoTriangleStrip_Flat_Fog, 5, 37, 0x14041},
        WordsCase{"FlatHostFog", __ZIRCAVindoTriangleStrip_Flat_HostFog, 5, 74, 0x10041},
        WordsCase{"Index", __ZIRCAVindoTriangleStrip_Index, 5, 31, 0x10041},
        WordsCase{"IndexFog", __ZIRCAVindoTriangleStrip_Index_Fog, 4, 28, 0x14041},
        WordsCase{"IndexFlat", __ZIRCAVindoTriangleStrip_IndexFlat, 5, 32, 0x10041},
        WordsCase{"IndexFlatFog", __ZIRCAVindoTriangleStrip_IndexFlat_Fog, 5, 37, 0x14041},
        WordsCase{"T0Smooth", __ZIRCAVindoTriangleStrip_T0_Smooth, 5, 56, 0x12041},
        WordsCase{"T1Smooth", __ZIRCAVindoTriangleStrip_T1_Smooth, 5, 61, 0x12041},
        WordsCase{"T01SmoothFog", __ZIRCAVindoTriangleStrip_T01_Smooth_Fog, 4, 64, 0x16041},
        WordsCase{"T0SmoothAlpha", __ZIRCAVindoTriangleStrip_T0_SmoothAlpha, 4, 48, 0x12041},
        WordsCase{"T1SmoothAlphaFog", __ZIRCAVindoTriangleStrip_T1_SmoothAlpha_Fog, 5, 71, 0x16041},
        WordsCase{"T01SmoothAlphaFog", __ZIRCAVindoTriangleStrip_T01_SmoothAlpha_Fog, 5, 86,
                  0x16041},
        WordsCase{"T0Flat", __ZIRCAVindoTriangleStrip_T0_Flat, 5, 47, 0x12041},
        WordsCase{"T1FlatFog", __ZIRCAVindoTriangleStrip_T1_Flat_Fog, 4, 44, 0x16041},
        WordsCase{"T01Flat", __ZIRCAVindoTriangleStrip_T01_Flat, 5, 67, 0x12041},
        WordsCase{"T01FlatFog", __ZIRCAVindoTriangleStrip_T01_Flat_Fog, 3, 40, 0x16041},
        WordsCase{"T0NoColour", __ZIRCAVindoTriangleStrip_T0_NoColour, 5, 41, 0x12041},
        WordsCase{"T0AlphaOnly", __ZIRCAVindoTriangleStrip_T0_AlphaOnly, 5, 46, 0x12041},
        WordsCase{"PackedColour", __ZIRCAVindoTriangleStrip_PackedColour, 5, 35, 0x10041}),
    [](const testing::TestParamInfo<WordsCase>& info) { return info.param.name; });

TEST_F(StripTest, ChipType6LeadsInOncePerCall)
{
    ctx->life.chipType = ChipK3;
    // The lead-in is two words, 0x188 and 0, so the 41 words of the plain strip become 43 and the
    // first vertex packet moves to word 2.
    __ZIRCAVindoTriangleStrip_Smooth(ctx.get(), records, 5);
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{43});
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 43u);
    EXPECT_EQ(w[0], 0x188u);
    EXPECT_EQ(w[1], 0u);
    EXPECT_EQ(w[2], 0x1CE08230u);
}

TEST_F(StripTest, FlatSendsTheCompletingRecordsColourForEveryTriangle)
{
    __ZIRCAVindoTriangleStrip_Flat(ctx.get(), records, 4);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 24u);
    // Packs with the same procedure SetUp installs as packColorProc, so the expectation follows
    // the packer instead of a fixed constant.
    auto packed = [&](int k) {
        const float* c = records[k].color;
        return __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]);
    };
    // Flat packets are four words, header and position, so the third starts at word 8 and the
    // first triangle's colour at word 12. The colour goes between the completing vertex and the
    // command. Both commands are 0x10041: unlike Smooth, this member sets no parity bit on the
    // fixture's chip type.
    EXPECT_EQ(w[8], 0x1C008250u);
    EXPECT_THAT(std::vector<uint32_t>(w.begin() + 12, w.begin() + 16),
                ElementsAreArray({0xFEu, packed(2), 0x261u, 0x10041u}));
    // The second triangle: record 3 into V0, its colour, the command.
    EXPECT_EQ(w[16], 0x1C008230u);
    EXPECT_THAT(std::vector<uint32_t>(w.end() - 4, w.end()),
                ElementsAreArray({0xFEu, packed(3), 0x261u, 0x10041u}));
}

TEST_F(StripTest, FlatHostFogResendsTheKeptSlotsInTheNewColour)
{
    ctx->state.fogState.color[0] = 1.0f;
    ctx->state.fogState.color[1] = 1.0f;
    ctx->state.fogState.color[2] = 1.0f;
    // The weights all differ, so a slot blended with another record's weight would give a wrong
    // colour.
    const float weights[5] = {1.0f, 0.5f, 0.25f, 0.75f, 0.0f};
    for (int i = 0; i < 5; ++i)
        records[i].fog = weights[i];
    __ZIRCAVindoTriangleStrip_Flat_HostFog(ctx.get(), records, 5);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 74u);
    EXPECT_EQ(w[0], 0xFCu);
    EXPECT_EQ(w[1], 3u);
    // Record 4 is the last triangle: 20 words before the closing four.
    const size_t at = 74 - 4 - 20;
    // All three slots take the colour of record 4, which completes the triangle, but each blends
    // it with the fog colour by the weight of the record it holds. Green of V0 is 0.75 * 0.25 +
    // 0.25 * 1 = 0.4375.
    const float* c = records[4].color;
    auto blended = [&](float f, int k) { return f * c[k] + (1 - f) * 1.0f; };
    // The 20 words are five to recolour V0, eight for the new vertex in V1, five to recolour V2
    // and two for the command. The recolouring packets carry no position, as the kept slots
    // already have theirs.
    EXPECT_EQ(w[at], 0x01E08230u);  // V0 holds record 3
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(wordFloat(w[at + 1 + k]), blended(0.75f, k)) << k;
    EXPECT_EQ(wordFloat(w[at + 4]), c[3]);
    EXPECT_EQ(w[at + 5], 0x1DE08240u);  // record 4 itself into V1, by its own weight
    EXPECT_EQ(wordFloat(w[at + 6]), blended(0.0f, 0));
    EXPECT_THAT(std::vector<uint32_t>(w.begin() + at + 10, w.begin() + at + 13),
                ElementsAreArray(xyz(records[4])));
    EXPECT_EQ(w[at + 13], 0x01E08250u);  // V2 holds record 2
    EXPECT_EQ(wordFloat(w[at + 14]), blended(0.25f, 0));
    EXPECT_THAT(std::vector<uint32_t>(w.begin() + at + 18, w.begin() + at + 20),
                ElementsAreArray({0x261u, 0x10041u}));
    EXPECT_EQ(shadow->setupEngineMode & 0x40, 0u);
}

TEST_F(StripTest, GreyLightingSendsRedAloneBetweenTwoColourFormatWrites)
{
    makeGrey();
    // The format code sits in bits 2 to 5. The value 5 there and the bits around it let the test
    // see that the code alone is swapped for 14 and that the old word comes back at the end, in
    // the stream and in the shadow.
    shadow->colorFormat = 0x00010001 | (5u << 2);
    __ZIRCAVindoTriangleStrip_Smooth(ctx.get(), records, 5);
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{35});
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 35u);
    EXPECT_THAT(std::vector<uint32_t>(w.begin(), w.begin() + 2),
                ElementsAreArray({0x103u, 0x00010001u | (14u << 2)}));
    EXPECT_EQ(w[2], 0x1C208230u);
    EXPECT_EQ(wordFloat(w[3]), records[0].color[0]);
    EXPECT_EQ(w[7], 0x1C208240u);
    EXPECT_EQ(w[12], 0x1C208250u);
    EXPECT_THAT(std::vector<uint32_t>(w.end() - 2, w.end()),
                ElementsAreArray({0x103u, 0x00010001u | (5u << 2)}));
    EXPECT_EQ(shadow->colorFormat, 0x00010001u | (5u << 2));
    EXPECT_EQ(commands(), (std::vector<uint32_t>{0x10041, 0x10041, 0x10041}));
}

TEST_F(StripTest, GreyCodeIsFifteenOnTheNewerCore)
{
    makeGrey();
    ctx->life.chipType = ChipVestrane4;
    // Code 15 is already in place, so the opening and closing writes are both 0x3D; a code of 14
    // would have given 0x39 at word 1.
    shadow->colorFormat = 0x3C | 1;
    __ZIRCAVindoTriangleStrip_Smooth(ctx.get(), records, 3);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 21u);
    EXPECT_EQ(w[1], 0x3Du);
    EXPECT_EQ(w[20], 0x3Du);
}

// Each failing condition keeps the full colour: lighting off, grey lighting off, a 5-bit red,
// or one record of the run that is not grey (lit before a change of material).
TEST_F(StripTest, NoHandOverUnlessEveryConditionHoldsAndEveryRecordIsGrey)
{
    for (int variant = 0; variant < 4; ++variant) {
        // Starts each variant from a new context with the write pointer at the start of the
        // buffer, no recorded reservations and the original colours. Without it the words and
        // reservations of one variant would run into the next.
        SetUp();
        makeGrey();
        switch (variant) {
        case 0:
            ctx->state.enables.lighting = 0;
            break;
        case 1:
            ctx->state.lighting.greyLighting = 0;
            break;
        case 2:
            ctx->life.redBits = 5;
            break;
        case 3:
            // Changing the last record makes the test fail for a grey check that stops before the
            // end of the run. smoothFive reads the same records, so the expected words include the
            // changed green.
            records[4].frontColor[1] = 0.0f;  // the last record is red, not grey
            break;
        }
        __ZIRCAVindoTriangleStrip_Smooth(ctx.get(), records, 5);
        EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{41}) << variant;
        EXPECT_THAT(words(), ElementsAreArray(smoothFive(0x10041, 0x90041, 0x10041))) << variant;
    }
}

TEST_F(StripTest, TextureReplacingTheColourDropsItFromThePackets)
{
    ctx->pipe.textureReplacesColour = 1;
    // Without colour the packet is header, S, T, Q, X, Y, Z, so X is word 4 and the strip is 9 * 5
    // - 4 = 41 words.
    __ZIRCAVindoTriangleStrip_T0_Smooth(ctx.get(), records, 5);
    std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 9u * 5 - 4);
    EXPECT_EQ(w[0], 0x1C078230u);
    EXPECT_EQ(w[4], floatWord(records[0].window[0]));

    SetUp();
    ctx->pipe.textureReplacesColour = 1;
    // SetUp gives both alpha and S of unit 0 the value 0.5; 0.75 tells the alpha word apart.
    records[0].frontColor[3] = 0.75f;
    __ZIRCAVindoTriangleStrip_T0_SmoothAlpha(ctx.get(), records, 5);
    w = words();
    ASSERT_EQ(w.size(), 10u * 5 - 4);
    EXPECT_EQ(w[0], 0x1D078230u);
    EXPECT_EQ(wordFloat(w[4]), 0.75f);  // alpha after S, T, Q

    // Under a texture that keeps the colour the full packet goes out.
    SetUp();
    __ZIRCAVindoTriangleStrip_T0_Smooth(ctx.get(), records, 5);
    w = words();
    ASSERT_EQ(w.size(), 12u * 5 - 4);
    EXPECT_EQ(w[0], 0x1CE78230u);
}

// The grey member's packets carry red alone; between its two colour-format writes the board
// takes that red for green and blue too, and the format is back for the pixels read afterwards.
TEST_F(StripTest, GreyStripReachesTheBoardAsGrey)
{
    ASSERT_TRUE(boardSelect("K2+setup"));
    boardSetSurfaceSize(64, 64);
    BoardContext* board = boardCreateContext();
    boardSetClip(board, 0, 0, 64, 64);
    boardWriteRegister(board, 343, 1);  // colour writes on
    boardWriteRegister(board, 259, 1);  // 8-8-8-8
    boardWriteRegister(board, 252, 3);  // interpolate the slot colours
    boardFillColour(BoardBuffer::Front, 0);
    ctx->life.chipType = ChipK2;
    // Matches the 1 written to board register 259 above. That register is 0x103, the one the
    // strip's own format writes address, and the strip builds both of those words from this shadow
    // value.
    shadow->colorFormat = 1;
    // The four corners make a square of two triangles that share the diagonal x + y = 64.
    const float at[4][2] = {{8, 8}, {8, 56}, {56, 8}, {56, 56}};
    for (int i = 0; i < 4; ++i) {
        records[i].window[0] = at[i][0];
        records[i].window[1] = at[i][1];
        for (int k = 0; k < 3; ++k)
            records[i].frontColor[k] = 0.5f;
    }
    __ZIRCAVindoTriangleStrip_PackedColour(ctx.get(), records, 4);
    const std::vector<uint32_t> w = words();
    // The whole strip is passed to the board as one run, its length being the number of words
    // written.
    const uint16_t runs[1] = {static_cast<uint16_t>(w.size())};
    ASSERT_TRUE(boardRunSubBuffer(board, w.data(), static_cast<uint32_t>(w.size()), 999, runs, 1));
    // One pixel in each triangle: 12 + 30 is below 64 and falls in the first, 44 + 30 is above and
    // falls in the second. Half intensity is 127.5 of 255, hence the tolerance of one around 128.
    for (auto [x, y] : {std::pair{12, 30}, {44, 30}}) {
        const BoardColor c = boardPixel(BoardBuffer::Front, x, y);
        EXPECT_LE(std::abs(c.r - 128), 1) << x;
        EXPECT_LE(std::abs(c.g - 128), 1) << x;
        EXPECT_LE(std::abs(c.b - 128), 1) << x;
    }
    boardDestroyContext(board);
}

}  // namespace
