// The words of the quad-list members: V0, V1, V2 and a command, then the fourth vertex into V1
// and a second command; a flat quad's colour once, from its fourth vertex.
#include "setup_fixture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAreArray;

// Checks the quad-list members word for word, by building the expected stream from small packets
// and joining them with cat in the order the member must write them. The packet helpers read the
// same fixture records that the member is given, so the tests fix the order, headers and slots
// rather than particular coordinates. Longer streams are checked at offsets worked out from the
// packet sizes, and a table at the end holds the size and command of the remaining members.
// Calling SetUp() again restarts the capture between calls.
std::vector<uint32_t> cat(std::initializer_list<std::vector<uint32_t>> parts)
{
    std::vector<uint32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds the expected packets of a record. The header is left to the caller because it names the
// slot, and the fourth vertex of a quad goes into V1, not into a slot of its own.
class QuadTest : public SetupTest {
protected:
    // Seven words: the header, three colour words without alpha, then X, Y, Z. Four of these and
    // two command pairs make the 32 words of a smooth quad.
    std::vector<uint32_t> smoothPacket(uint32_t header, int k) const
    {
        const VertexRecord& v = records[k];
        return cat({{header, floatWord(v.color[0]), floatWord(v.color[1]), floatWord(v.color[2])},
                    xyz(v)});
    }
    // Sends elements 0, 1 and 3 of the coordinate; element 2 is left out, in keeping with the
    // three data words of mask 0x7.
    std::vector<uint32_t> unit1Packet(uint32_t header, int k) const
    {
        const float* t = records[k].texCoord[1];
        return {header, floatWord(t[0]), floatWord(t[1]), floatWord(t[3])};
    }
    uint32_t packed(int k) const
    {
        const float* c = records[k].color;
        return __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]);
    }
};

TEST_F(QuadTest, SmoothQuadIsThirtyTwoWordsWithTheFourthVertexInV1)
{
    __ZIRCAVindoQuads_Smooth(ctx.get(), records, 8);
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{64});
    // The second command draws records 0, 3 and 2 of the quad, since V0 and V2 still hold what the
    // first triangle loaded. Only V1 is sent again.
    auto quad = [&](int q, uint32_t command) {
        return cat({smoothPacket(0x1CE08230, 4 * q),
                    smoothPacket(0x1CE08240, 4 * q + 1),
                    smoothPacket(0x1CE08250, 4 * q + 2),
                    {0x261, command},
                    smoothPacket(0x1CE08240, 4 * q + 3),
                    {0x261, command}});
    };
    EXPECT_THAT(words(), ElementsAreArray(cat({quad(0, 0x10041), quad(1, 0x10041)})));

    SetUp();
    // Polygon smoothing adds 0x8100 to both commands: 0x10041 becomes 0x18141.
    ctx->state.enables.polygonSmooth = 1;
    __ZIRCAVindoQuads_Smooth(ctx.get(), records, 4);
    EXPECT_THAT(words(), ElementsAreArray(quad(0, 0x18141)));
}

TEST_F(QuadTest, FlatQuadWithTheSecondUnitSendsItsColourOnceBeforeTheFirstCommand)
{
    ctx->life.chipType = ChipK2;  // texture coordinates as given
    __ZIRCAVindoQuads_T1_Flat(ctx.get(), records, 4);
    // The second unit's packet comes before the main one for the same slot. Slot 2 gives headers
    // 0x00078220 and 0x1C008250, 8 words in all.
    auto vertex = [&](uint32_t slot, int k) {
        return cat({unit1Packet(0x00078200 + 0x10 * slot, k),
                    {0x1C008230 + 0x10 * slot},
                    xyz(records[k])});
    };
    // Four vertices of 8 words, one colour pair and two command pairs: 32 + 2 + 4.
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{38});
    EXPECT_THAT(words(), ElementsAreArray(cat({vertex(0, 0),
                                               vertex(1, 1),
                                               vertex(2, 2),
                                               {0xFE, packed(3), 0x261, 0x12041},
                                               vertex(1, 3),
                                               {0x261, 0x12041}})));
}

TEST_F(QuadTest, FastFillSendsOneFillWordPerQuad)
{
    ctx->pipe.fastFillMode = 8;
    __ZIRCAVindoQuads_Flat(ctx.get(), records, 8);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 2u * 22);
    for (int q = 0; q < 2; ++q) {
        // A flat quad is 22 words, and its colour follows three packets of 4. For the second quad
        // that is word 34, with the colour of record 7.
        const size_t at = 22 * q + 12;
        EXPECT_EQ(w[at], 0x159u) << q;
        EXPECT_EQ(w[at + 1],
                  static_cast<uint32_t>(__ZIRCAPackColorWord(ctx.get(), packed(4 * q + 3))));
        EXPECT_EQ(w[at + 3], 0x10049u);
        EXPECT_EQ(w[at + 4], 0x1C008240u);
        EXPECT_EQ(w[at + 9], 0x10049u);
    }
    // One fill word per quad: the second triangle is drawn with the colour already sent.
    EXPECT_EQ(std::count(w.begin(), w.end(), 0x159u), 2);
}

// Fewer than four records draw nothing, but the words of the call are still reserved and written;
// a remainder after whole quads is not read.
TEST_F(QuadTest, LeftOverRecordsAreNotDrawnAndTheCallsOwnWordsStillGoOut)
{
    // Both counts hold no whole quad. The member still makes its one reservation, here of zero
    // words.
    for (int32_t n : {0, 3}) {
        SetUp();
        __ZIRCAVindoQuads_Smooth(ctx.get(), records, n);
        EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{0}) << n;
        EXPECT_TRUE(words().empty());

        SetUp();
        ctx->life.chipType = ChipK3;
        __ZIRCAVindoQuads_Flat_HostFog(ctx.get(), records, n);
        // Two words of lead-in and the 8 of the host-fog bracket, which belong to the call and not
        // to a quad.
        EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{10}) << n;
        const std::vector<uint32_t> w = words();
        ASSERT_EQ(w.size(), 10u);
        EXPECT_EQ(w[0], 0x188u);
        EXPECT_EQ(w[2], 0xFCu);
        EXPECT_EQ(w[6], 0xFCu);
    }
    SetUp();
    // Six records hold one quad of 4 * 5 + 4 = 24 words; records 4 and 5 add nothing.
    __ZIRCAVindoQuads_Index(ctx.get(), records, 6);
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{24});
    EXPECT_EQ(words().size(), 24u);
}

TEST_F(QuadTest, FlatHostFogBlendsTheFourthVertexsColourByEachVertexsWeight)
{
    for (int k = 0; k < 3; ++k)
        ctx->state.fogState.color[k] = 0.25f;
    // Weight 1 leaves the quad's colour, 0.5 mixes evenly, 0 leaves the fog colour alone, and 2.0
    // is out of range and must act as 1. Unclamped, it would give 2 * c[0] - 0.25.
    const float weights[4] = {1.0f, 0.5f, 0.0f, 2.0f};
    for (int i = 0; i < 4; ++i)
        records[i].fog = weights[i];
    shadow->shading = 2;
    __ZIRCAVindoQuads_Flat_HostFog(ctx.get(), records, 4);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{44});
    ASSERT_EQ(w.size(), 44u);
    const float* c = records[3].color;
    EXPECT_THAT(std::vector<uint32_t>(w.begin(), w.begin() + 3),
                ElementsAreArray({0xFCu, 3u, 0x260u}));
    // Bit 0x40 of the mode word is set for the length of the call; the closing word has it clear
    // again.
    EXPECT_EQ(w[3] & 0x40, 0x40u);
    // Vertex packets are 8 words long and start after the 4 opening words. The fourth starts at
    // 30, not 28, because the first command pair lies between.
    const size_t at[4] = {4, 12, 20, 30};
    const uint32_t headers[4] = {0x1DE08230, 0x1DE08240, 0x1DE08250, 0x1DE08240};
    const float expectRed[4] = {c[0], 0.5f * c[0] + 0.5f * 0.25f, 0.25f, c[0]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w[at[i]], headers[i]) << i;
        EXPECT_EQ(wordFloat(w[at[i] + 1]), expectRed[i]) << i;
        EXPECT_EQ(wordFloat(w[at[i] + 4]), c[3]) << i;
        EXPECT_EQ(std::vector<uint32_t>(w.begin() + at[i] + 5, w.begin() + at[i] + 8),
                  xyz(records[i]));
    }
    EXPECT_THAT(std::vector<uint32_t>(w.end() - 4, w.end()),
                ElementsAreArray({0xFCu, 2u, 0x260u, shadow->setupEngineMode}));
    EXPECT_EQ(shadow->setupEngineMode & 0x40, 0u);
}

// 4P + 4 words per quad, 4P + 6 with a constant colour; chip type 6 adds its lead-in per call.
TEST_F(QuadTest, EveryMemberReservesTheWordsItWrites)
{
    // perQuad counts everything sent for one quad, so a call's size is that number times the quads
    // plus any lead-in.
    struct Case {
        BatchRunProc member;
        uint32_t perQuad;
        uint32_t command;
    };
    const Case cases[] = {
        {__ZIRCAVindoQuads_Smooth, 32, 0x10041},
        {__ZIRCAVindoQuads_Smooth_Fog, 36, 0x14041},
        {__ZIRCAVindoQuads_SmoothAlpha, 36, 0x10041},
        {__ZIRCAVindoQuads_SmoothAlpha_Fog, 40, 0x14041},
        {__ZIRCAVindoQuads_Smooth_HostFog, 36, 0x10041},
        {__ZIRCAVindoQuads_Flat, 22, 0x10041},
        {__ZIRCAVindoQuads_Flat_Fog, 26, 0x14041},
        {__ZIRCAVindoQuads_Index, 24, 0x10041},
        {__ZIRCAVindoQuads_Index_Fog, 28, 0x14041},
        {__ZIRCAVindoQuads_IndexFlat, 22, 0x10041},
        {__ZIRCAVindoQuads_IndexFlat_Fog, 26, 0x14041},
        {__ZIRCAVindoQuads_T0_Smooth, 44, 0x12041},
        {__ZIRCAVindoQuads_T0_Smooth_Fog, 48, 0x16041},
        {__ZIRCAVindoQuads_T0_SmoothAlpha, 48, 0x12041},
        {__ZIRCAVindoQuads_T0_SmoothAlpha_Fog, 52, 0x16041},
        {__ZIRCAVindoQuads_T0_Flat, 34, 0x12041},
        {__ZIRCAVindoQuads_T0_Flat_Fog, 38, 0x16041},
        {__ZIRCAVindoQuads_T1_Smooth, 48, 0x12041},
        {__ZIRCAVindoQuads_T1_Smooth_Fog, 52, 0x16041},
        {__ZIRCAVindoQuads_T1_SmoothAlpha, 52, 0x12041},
        {__ZIRCAVindoQuads_T1_SmoothAlpha_Fog, 56, 0x16041},
        {__ZIRCAVindoQuads_T1_Flat, 38, 0x12041},
        {__ZIRCAVindoQuads_T1_Flat_Fog, 42, 0x16041},
        {__ZIRCAVindoQuads_T01_Smooth, 60, 0x12041},
        {__ZIRCAVindoQuads_T01_Smooth_Fog, 64, 0x16041},
        {__ZIRCAVindoQuads_T01_SmoothAlpha, 64, 0x12041},
        {__ZIRCAVindoQuads_T01_SmoothAlpha_Fog, 68, 0x16041},
        {__ZIRCAVindoQuads_T01_Flat, 50, 0x12041},
        {__ZIRCAVindoQuads_T01_Flat_Fog, 54, 0x16041},
    };
    for (int32_t chip : {ChipVestrane2, ChipK3}) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SetUp();
            ctx->life.chipType = chip;
            c.member(ctx.get(), records, 12);
            // T01 with alpha and fog, for instance, gives 3 * 68 = 204 words, or 206 with the
            // lead-in, which is added once and not per quad.
            const uint32_t expected = 3 * c.perQuad + (chip == ChipK3 ? 2 : 0);
            ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{expected}) << i;
            const std::vector<uint32_t> w = words();
            EXPECT_EQ(w.size(), expected) << i;
            // Two triangles in each of three quads, so six commands.
            EXPECT_EQ(std::count(w.begin(), w.end(), c.command), 6) << i;
        }
    }
    SetUp();
    __ZIRCAVindoQuads_Flat_HostFog(ctx.get(), records, 8);
    // Kept out of the table because its 8 bracket words are sent once per call: two quads of 36
    // words give 80.
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{2 * 36 + 8});
    EXPECT_EQ(words().size(), 2u * 36 + 8);
}

}  // namespace
