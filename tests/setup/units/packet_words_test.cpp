// The exact words of the polygon renderers for the cases worked out by hand.
#include "setup_fixture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAreArray;
using namespace fmt;

// Joins word lists in order so that an expected stream can be written packet by packet. The tests
// below set chip type, pipe state and vertex records on the shared fixture, draw through a
// format's row, and compare the captured words with values worked out by hand. They cover state
// words around a call, flat colour, fog, texture coordinates and texture levels. Tests that draw
// more than once rewind the write pointer between draws, so that each capture starts at the front
// of the buffer.
std::vector<uint32_t> cat(std::initializer_list<std::vector<uint32_t>> parts)
{
    std::vector<uint32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(SetupTest, SmoothTriangleOnChipType4IsTwentyThreeWords)
{
    row<smooth>().triangleBatchProc(ctx.get(), records, 1);
    auto rgb = [&](const VertexRecord& v) {
        return std::vector<uint32_t>{floatWord(v.color[0]), floatWord(v.color[1]),
                                     floatWord(v.color[2])};
    };
    // Three vertices of one header, three colour words and three position words make 21, and the
    // command pair brings it to 23.
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{23});
    EXPECT_THAT(words(), ElementsAreArray(cat({{0x1CE08230},
                                               rgb(records[0]),
                                               xyz(records[0]),
                                               {0x1CE08240},
                                               rgb(records[1]),
                                               xyz(records[1]),
                                               {0x1CE08250},
                                               rgb(records[2]),
                                               xyz(records[2]),
                                               {0x261, 0x10041}})));
}

TEST_F(SetupTest, MovedReservationWritesAtTheNewSubBuffer)
{
    std::array<uint32_t, 64> next{};
    // The next reservation moves the write pointer to another buffer. A renderer that kept the
    // pointer it read before reserving would write to the old one, which the final check on
    // buffer[0] would catch.
    setupStandIns.moveOnNextReserve = true;
    setupStandIns.movedTo = next.data();
    row<smooth>().triangleBatchProc(ctx.get(), records, 1);
    EXPECT_EQ(next[0], 0x1CE08230u);
    EXPECT_EQ(next[22], 0x10041u);
    // The pointer must end just past the 23 words written, in the new buffer, so that the next
    // draw continues from there.
    EXPECT_EQ(ctx->dma.dmaWritePointer, next.data() + 23);
    EXPECT_EQ(buffer[0], 0u);
}

TEST_F(SetupTest, ZeroTrianglesStillReserveTheFixedWords)
{
    // The chip's two lead-in words are written before the triangle loop, so a count of zero still
    // emits them, with no vertex packet or command after them.
    ctx->life.chipType = ChipK3;
    row<smooth>().triangleBatchProc(ctx.get(), records, 0);
    EXPECT_THAT(words(), ElementsAreArray({0x188u, 0u}));
}

TEST_F(SetupTest, FlatHostFogZeroTrianglesWriteTheBracketAndLeaveSmoothClear)
{
    // Nonzero starting values show that the bracket changes single bits and keeps the rest.
    // Shading goes from 1 to 3 and back to 1; the engine mode goes from 0x80010 to 0x80050, which
    // adds 0x40, and back.
    shadow->shading = 0x1;
    shadow->setupEngineMode = 0x80010;
    row<flatHostFog>().triangleBatchProc(ctx.get(), records, 0);
    EXPECT_THAT(words(),
                ElementsAreArray({0xFCu, 3u, 0x260u, 0x80050u, 0xFCu, 1u, 0x260u, 0x80010u}));
    // The shadow copy has to match the last value sent, or later state changes would build on a
    // bit the chip no longer has set.
    EXPECT_EQ(shadow->setupEngineMode, 0x80010u);
}

TEST_F(SetupTest, FlatTriangleTakesItsThirdRecordsColour)
{
    // With this flag at 0 the packed colour goes to register 0xFE. It comes after three four-word
    // vertex packets, hence index 12, and the command pair closes the 16 words.
    ctx->pipe.flatUsesColourUnit = 0;
    row<flat>().triangleBatchProc(ctx.get(), records, 1);
    const float* c = records[2].frontColor;
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 16u);
    EXPECT_EQ(w[12], 0xFEu);
    EXPECT_EQ(w[13], __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]));
    EXPECT_THAT(std::vector<uint32_t>(w.end() - 2, w.end()), ElementsAreArray({0x261u, 0x10041u}));
}

// Chip type 2 in fast fill: the colour in the pixel format goes to the fill word and the command
// has the value 8. Chip type 7 sends it to the constant colour unit.
TEST_F(SetupTest, FastFillRedTriangleEndsWithTheFillWord)
{
    // All three records get the same red, so this test depends on where the colour goes and how it
    // is packed, not on which record supplies it.
    for (int i = 0; i < 3; ++i) {
        const float red[4] = {1, 0, 0, 1};
        std::copy(red, red + 4, records[i].frontColor);
    }
    ctx->life.chipType = ChipK2;
    ctx->pipe.fastFillMode = 8;
    row<flat>().triangleBatchProc(ctx.get(), records, 1);
    std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 16u);
    // Fast fill replaces the usual colour register with 0x159 and raises the command from 0x10041
    // to 0x10049. The total stays at 16 words, since one colour pair stands in for the other.
    EXPECT_THAT(std::vector<uint32_t>(w.end() - 4, w.end()),
                ElementsAreArray({0x159u, 0xFFFF0000u, 0x261u, 0x10049u}));

    ctx->dma.dmaWritePointer = buffer.data();
    ctx->life.chipType = ChipVestrane2;
    ctx->pipe.fastFillMode = 0;
    // With fast fill off and this flag at 1 the colour goes to register 0xFD. The same red now
    // packs as 0xFF0000FF instead of 0xFFFF0000, because the two destinations use different byte
    // orders.
    ctx->pipe.flatUsesColourUnit = 1;
    row<flat>().triangleBatchProc(ctx.get(), records, 1);
    w = words();
    EXPECT_THAT(std::vector<uint32_t>(w.end() - 4, w.end()),
                ElementsAreArray({0xFDu, 0xFF0000FFu, 0x261u, 0x10041u}));
}

TEST_F(SetupTest, HostFogClampsTheWeightAndKeepsAlpha)
{
    ctx->state.fogState.color[0] = 0.0f;
    ctx->state.fogState.color[1] = 1.0f;
    ctx->state.fogState.color[2] = 0.5f;
    const float colour[4] = {1.0f, 0.0f, 0.25f, 0.75f};
    for (int i = 0; i < 3; ++i)
        std::copy(colour, colour + 4, records[i].frontColor);
    // The weight is the share of the vertex colour that remains: 1 leaves it unfogged and 0 gives
    // pure fog colour. The first two values lie outside that range to force clamping at both ends.
    records[0].fog = 1.5f;
    records[1].fog = -0.5f;
    records[2].fog = 0.5f;
    row<smoothHostFog>().triangleBatchProc(ctx.get(), records, 1);
    const std::vector<uint32_t> w = words();
    // Each vertex is a header, four colour words and three position words, so the packets start at
    // 0, 8 and 16 and the colours at 1, 9 and 17.
    ASSERT_EQ(w.size(), 26u);
    auto rgba = [&](size_t at) {
        return std::vector<float>{wordFloat(w[at]), wordFloat(w[at + 1]), wordFloat(w[at + 2]),
                                  wordFloat(w[at + 3])};
    };
    EXPECT_EQ(w[0], 0x1DE08230u);
    EXPECT_EQ(rgba(1), (std::vector<float>{1.0f, 0.0f, 0.25f, 0.75f}));  // unfogged
    EXPECT_EQ(rgba(9), (std::vector<float>{0.0f, 1.0f, 0.5f, 0.75f}));   // all fog colour
    // At weight 0.5 the blue channel is 0.5 * 0.25 + 0.5 * 0.5 = 0.375. Alpha stays at 0.75
    // because fog blends the other three channels alone. The inputs are exact in binary, so plain
    // equality works.
    EXPECT_EQ(rgba(17), (std::vector<float>{0.5f, 0.5f, 0.375f, 0.75f}));
}

TEST_F(SetupTest, FlatHostFogBlendsTheThirdColourByEachWeight)
{
    records[0].fog = 0.0f;
    records[1].fog = 1.0f;
    records[2].fog = 1.0f;
    row<flatHostFog>().triangleBatchProc(ctx.get(), records, 1);
    const std::vector<uint32_t> w = words();
    // Four opening state words, three eight-word vertices, the command pair and four closing words
    // make 34. The vertex headers therefore sit at 4, 12 and 20, each with its colour in the four
    // words that follow.
    ASSERT_EQ(w.size(), 34u);
    const float* c = records[2].frontColor;
    // V0 is all fog colour (black), V1 and V2 the third record's colour; alpha always c's.
    EXPECT_EQ(wordFloat(w[5]), 0.0f);
    EXPECT_EQ(wordFloat(w[8]), c[3]);
    EXPECT_EQ(wordFloat(w[13]), c[0]);
    EXPECT_EQ(wordFloat(w[16]), c[3]);
    EXPECT_EQ(w[20], 0x1DE08250u);
    EXPECT_EQ(wordFloat(w[21]), c[0]);
}

// Unit 1 goes in its own packet just before the main packet of the same slot.
TEST_F(SetupTest, SecondUnitPacketPrecedesEachMainPacket)
{
    constexpr VertexFormat t1FlatFog{TextureUnits::T1, ColourForm::Flat, FogForm::Chip};
    ctx->life.chipType = ChipK2;
    row<t1FlatFog>().triangleBatchProc(ctx.get(), records, 1);
    const std::vector<uint32_t> w = words();
    // Each slot takes four words for unit 1 and five for the main packet, so slots start at 0, 9
    // and 18 and main headers at 4, 13 and 22. The flat colour pair and the command pair bring 27
    // to 31.
    ASSERT_EQ(w.size(), 31u);
    EXPECT_EQ(w[0], 0x00078200u);
    EXPECT_EQ(wordFloat(w[1]), records[0].texCoord[1][0]);
    EXPECT_EQ(w[4], 0x1E008230u);
    EXPECT_EQ(w[9], 0x00078210u);
    EXPECT_EQ(w[13], 0x1E008240u);
    EXPECT_EQ(w[18], 0x00078220u);
    EXPECT_EQ(w[22], 0x1E008250u);
}

struct TextureFormCase {
    const char* name;
    int32_t chip;
    bool affine;
    float s, t, q, invW;
    float scaleS, scaleT;
    float wantS, wantT, wantQ;
};

class TextureForms : public SetupTest, public testing::WithParamInterface<TextureFormCase> {};

TEST_P(TextureForms, UnitZeroWordsFollowTheChipsForm)
{
    const TextureFormCase& c = GetParam();
    ctx->life.chipType = c.chip;
    ctx->pipe.compositeIsAffine = c.affine;
    setupStandIns.scaleS[0] = c.scaleS;
    setupStandIns.scaleT[0] = c.scaleT;
    records[0].texCoord[0][0] = c.s;
    records[0].texCoord[0][1] = c.t;
    records[0].texCoord[0][2] = 7.0f;  // r is never sent
    records[0].texCoord[0][3] = c.q;
    records[0].invW = c.invW;
    constexpr VertexFormat t0{TextureUnits::T0, ColourForm::Smooth, FogForm::None};
    row<t0>().triangleBatchProc(ctx.get(), records, 1);
    const std::vector<uint32_t> w = words();
    // Mask 0x1CE7 puts the three texture words first in the packet, so s, t and q are read at 1, 2
    // and 3, ahead of colour and position.
    EXPECT_EQ(w[0], 0x1CE78230u);
    EXPECT_EQ(wordFloat(w[1]), c.wantS);
    EXPECT_EQ(wordFloat(w[2]), c.wantT);
    EXPECT_EQ(wordFloat(w[3]), c.wantQ);
}

// Chip 12 divides s and t by q and sends q * invW, affine or not: 3, 5, 2 with invW 0.5 gives 1.5,
// 2.5, 1. The other chips send the coordinates unchanged when affine and multiply all three by
// invW otherwise. Chip types 4 and 7 also scale s and t: 2 * 0.5 * 0.25 = 0.25. Rows with zero
// scales would come out as zero if a scale were applied where it should not be.
const TextureFormCase textureForms[] = {
    {"Chip12QOne", ChipVestrane4, false, 3, 5, 1, 0.5f, 0, 0, 3, 5, 0.5f},
    {"Chip12QTwo", ChipVestrane4, false, 3, 5, 2, 0.5f, 0, 0, 1.5f, 2.5f, 1.0f},
    {"Chip12AffineToo", ChipVestrane4, true, 1, 2, 2, 1, 0, 0, 0.5f, 1, 2},
    {"Chip4AffineScaled", ChipVestrane, true, 1, 1, 1, 0.5f, 0.03125f, 0.015625f, 0.03125f,
     0.015625f, 1},
    {"Chip7PerspectiveScaled", ChipVestrane2, false, 2, 4, 2, 0.5f, 0.25f, 0.125f, 0.25f, 0.25f, 1},
    {"OtherAffine", ChipK2, true, 2, 4, 3, 0.5f, 0, 0, 2, 4, 3},
    {"OtherPerspective", ChipV3KX, false, 2, 4, 3, 0.5f, 0, 0, 1, 2, 1.5f},
};
// Each row name serves as the test name suffix, so it must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Chips, TextureForms, testing::ValuesIn(textureForms),
                         [](const auto& info) { return std::string(info.param.name); });

// The single-triangle members with unit 1 send the levels the caller marked, and nothing else.
TEST_F(SetupTest, SingleTriangleSendsTheMarkedLevels)
{
    constexpr VertexFormat t01{TextureUnits::T01, ColourForm::Smooth, FogForm::None};
    ctx->life.chipType = ChipV3KX;
    setups[0].lod0 = 2;
    setups[0].lod1 = 1;
    // Flag 1 marks unit 0's level and flag 2 marks unit 1's. Each marked level adds a register and
    // value pair before the command, taking 44 words to 46 or 48. The value is the level shifted
    // up by eight bits, so lod0 = 2 is sent as 0x200.
    struct {
        uint32_t flags, reserved;
        std::vector<uint32_t> tail;
    } cases[] = {
        {3, 48, {0x7A, 0x200, 0x89, 0x100, 0x261, 0x12041}},
        {2, 46, {0x89, 0x100, 0x261, 0x12041}},
        {0, 44, {0x261, 0x12041}},
    };
    for (const auto& c : cases) {
        // The reservation list grows with each draw, so it is cleared to let every case be
        // compared with a single entry.
        setupStandIns.reservations.clear();
        ctx->dma.dmaWritePointer = buffer.data();
        setups[0].lodFlags = c.flags;
        row<t01>().triangleProc(ctx.get(), &records[0], &records[1], &records[2], &setups[0]);
        EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{c.reserved});
        const std::vector<uint32_t> w = words();
        ASSERT_EQ(w.size(), c.reserved);
        EXPECT_EQ(std::vector<uint32_t>(w.end() - c.tail.size(), w.end()), c.tail) << c.flags;
        // The flags belong to the caller and must survive the draw, so that the same setup can be
        // drawn again with its marks intact.
        EXPECT_EQ(setups[0].lodFlags, c.flags);
    }
}

TEST_F(SetupTest, SingleT1FlatSendsOnlyUnitOnesLevelBeforeItsColour)
{
    constexpr VertexFormat t1Flat{TextureUnits::T1, ColourForm::Flat, FogForm::None};
    // The provoking vertex is none of the three drawn, so the colour check below cannot pass by
    // reading an argument record.
    ctx->pipe.provokingVertex = &records[7];
    setups[0].lod0 = 5;
    setups[0].lod1 = 3;
    setups[0].lodFlags = 1;
    row<t1Flat>().triangleProc(ctx.get(), &records[0], &records[1], &records[2], &setups[0]);
    // Flag 1 marks unit 0, which this format does not use, so nothing is added: 3 * (4 + 4) vertex
    // words, the colour pair and the command pair make 28.
    EXPECT_EQ(words().size(), 28u);

    ctx->dma.dmaWritePointer = buffer.data();
    setups[0].lodFlags = 2;
    row<t1Flat>().triangleProc(ctx.get(), &records[0], &records[1], &records[2], &setups[0]);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 30u);
    const float* c = records[7].frontColor;
    // Flag 2 adds the pair for unit 1, bringing 28 to 30. The order of the tail matters too:
    // level, flat colour, then the command that draws with both.
    EXPECT_THAT(std::vector<uint32_t>(w.end() - 6, w.end()),
                ElementsAreArray({0x89u, 0x300u, 0xFEu,
                                  __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]), 0x261u, 0x12041u}));
}

// A clipped piece has none of the provoking vertex's colour in its own three records.
TEST_F(SetupTest, SingleFlatTriangleDrawsTheProvokingVertexColour)
{
    ctx->pipe.provokingVertex = &records[30];
    row<flat>().triangleProc(ctx.get(), &records[3], &records[4], &records[5], &setups[0]);
    const float* c = records[30].frontColor;
    // Index 13 is the colour value: three four-word vertex packets fill 0 to 11 and the colour
    // register is at 12.
    EXPECT_EQ(words()[13], __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]));
}

TEST_F(SetupTest, SingleTriangleLoadsTheSlotsInArgumentOrder)
{
    // Passing the second and third records swapped exposes any member that sorts its vertices or
    // falls back on their order in memory.
    row<smooth>().triangleProc(ctx.get(), &records[0], &records[2], &records[1], &setups[0]);
    const std::vector<uint32_t> w = words();
    // A smooth vertex takes seven words with its position in the last three, so slot 1's position
    // is at 11 to 13 and slot 2's at 18 to 20.
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + 11, w.begin() + 14), xyz(records[2]));
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + 18, w.begin() + 21), xyz(records[1]));
}

TEST_F(SetupTest, NoFastFillMemberHoldsFastFillOffForItsCall)
{
    ctx->pipe.fastFillMode = 8;
    ctx->pipe.provokingVertex = &records[2];
    // This member is called by name because the flat row leads to the ordinary member, which obeys
    // fastFillMode, as the second draw shows.
    __ZIRCAVindoTriangle_Flat_NoFastFill(ctx.get(), &records[0], &records[1], &records[2],
                                         &setups[0]);
    std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 16u);
    EXPECT_EQ(w[12], 0xFEu);
    EXPECT_EQ(w[15], 0x10041u);
    // The mode must read 8 again after the call, or later draws would lose fast fill. The next
    // draw confirms it by using the fill register and command 0x10049.
    EXPECT_EQ(ctx->pipe.fastFillMode, 8);

    ctx->dma.dmaWritePointer = buffer.data();
    row<flat>().triangleProc(ctx.get(), &records[0], &records[1], &records[2], &setups[0]);
    w = words();
    EXPECT_EQ(w[12], 0x159u);
    EXPECT_EQ(w[15], 0x10049u);
}

TEST_F(SetupTest, SingleFlatHostFogOnChipType6)
{
    ctx->life.chipType = ChipK3;
    ctx->pipe.provokingVertex = &records[2];
    shadow->shading = 1;
    shadow->setupEngineMode = 0x10;
    row<flatHostFog>().triangleProc(ctx.get(), &records[0], &records[1], &records[2], &setups[0]);
    // The lead-in of two, the opening four, three eight-word vertices, the command pair and the
    // closing four add up to 36.
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{36});
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 36u);
    // The lead-in comes before the opening state words, not inside them. The engine mode gains
    // 0x40 for the draw, 0x10 to 0x50, and the last word of the stream puts 0x10 back after the
    // command.
    EXPECT_THAT(std::vector<uint32_t>(w.begin(), w.begin() + 6),
                ElementsAreArray({0x188u, 0u, 0xFCu, 3u, 0x260u, 0x50u}));
    EXPECT_EQ(w[6], 0x1DE08230u);
    EXPECT_EQ(w[14], 0x1DE08240u);
    EXPECT_EQ(w[22], 0x1DE08250u);
    EXPECT_THAT(std::vector<uint32_t>(w.begin() + 30, w.end()),
                ElementsAreArray({0x261u, 0x10041u, 0xFCu, 1u, 0x260u, 0x10u}));
}

}  // namespace
