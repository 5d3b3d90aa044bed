// The words of the flat quad-strip members: the strip's slots, with both triangles of a quad in
// the colour of the quad's last record, found from the run's place in the vertex buffer.
#include "setup_fixture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAreArray;

// Runs the flat quad-strip members over the fixture's records and compares the words they write,
// and the number they reserve, with values worked out by hand. A test calls a member, then reads
// the stream back through words(), whole, at fixed offsets, or through the scans below that pick
// out colours and packet headers. Where a test calls SetUp() again, the capture starts afresh, so
// reservations once more holds one entry for one call.
class QuadStripTest : public SetupTest {
protected:
    uint32_t packed(int k) const
    {
        const float* c = records[k].color;
        return __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]);
    }
    // The packed colours of the constant-colour words, and the headers of the vertex packets, in
    // the order written.
    std::vector<uint32_t> colours() const
    {
        // The scan does not parse packets: any word equal to 0xFE counts as a tag. The inner ++i
        // steps over the value, so a colour that happens to equal 0xFE is not taken for another
        // tag.
        std::vector<uint32_t> out;
        const std::vector<uint32_t> w = words();
        for (size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i] == 0xFE)
                out.push_back(w[++i]);
        return out;
    }
    std::vector<uint32_t> headers() const
    {
        std::vector<uint32_t> out;
        // Only the low half is compared, so the mask in the high half may vary. The second unit's
        // headers, 0x8200 to 0x8220, fall below the range.
        for (uint32_t w : words())
            if ((w & 0xFFFF) >= 0x8230 && (w & 0xFFFF) <= 0x8250 && (w & 0xF) == 0)
                out.push_back(w);
        return out;
    }
};

TEST_F(QuadStripTest, OneTriangleIsSixteenWordsInTheColourOfTheQuadsFourthRecord)
{
    __ZIRCAVindoQuadStrip_Flat(ctx.get(), records, 3);
    // Three packets of a header and X, Y, Z make 12 words; the colour pair and the command pair
    // add 4.
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{16});
    EXPECT_THAT(words(),
                ElementsAreArray(std::vector<uint32_t>{
                    0x1C008230, floatWord(records[0].window[0]), floatWord(records[0].window[1]),
                    floatWord(records[0].window[2]), 0x1C008240, floatWord(records[1].window[0]),
                    floatWord(records[1].window[1]), floatWord(records[1].window[2]), 0x1C008250,
                    floatWord(records[2].window[0]), floatWord(records[2].window[1]),
                    floatWord(records[2].window[2]), 0xFE, packed(3), 0x261, 0x10041}));
}

TEST_F(QuadStripTest, ThreeQuadsShareOneColourPerQuadAndStepThroughTheSlots)
{
    // Records 2 to 7 each complete a triangle, and the colour is that of the completing record's
    // index | 1: 2 and 3 give 3, 4 and 5 give 5, 6 and 7 give 7. Record k goes into slot k mod 3.
    __ZIRCAVindoQuadStrip_Flat(ctx.get(), records, 8);
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{8 * 8 - 8});
    EXPECT_EQ(colours(), (std::vector<uint32_t>{packed(3), packed(3), packed(5), packed(5),
                                                packed(7), packed(7)}));
    EXPECT_EQ(headers(), (std::vector<uint32_t>{0x1C008230, 0x1C008240, 0x1C008250, 0x1C008230,
                                                0x1C008240, 0x1C008250, 0x1C008230, 0x1C008240}));
}

// A run that begins with the second triangle of quad 2 and ends with the first of quad 3: the
// last colour is that of the record after the run.
TEST_F(QuadStripTest, ARunInsideTheBatchFindsItsQuadsByItsPlaceInTheBuffer)
{
    // Records 7 and 8 complete the two triangles: 7 | 1 is 7 and 8 | 1 is 9. Counted from the
    // start of the run, record 7 would be number 2 and take its colour from record 8 instead.
    __ZIRCAVindoQuadStrip_Flat(ctx.get(), records + 5, 4);
    EXPECT_EQ(colours(), (std::vector<uint32_t>{packed(7), packed(9)}));
    const std::vector<uint32_t> w = words();
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + 1, w.begin() + 4), xyz(records[5]));
    // The first triangle takes 12 vertex words and 4 for colour and command, so word 16 is the
    // header of the fourth vertex and its position starts at 17.
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + 17, w.begin() + 20), xyz(records[8]));
}

TEST_F(QuadStripTest, IndexMembersSendANewPackedIndexWithEachQuad)
{
    // The index members take the index from the red component, so numbering the records shows
    // whose index was sent.
    for (int i = 0; i < 6; ++i)
        records[i].frontColor[0] = static_cast<float>(i);
    __ZIRCAVindoQuadStrip_IndexFlat(ctx.get(), records, 6);
    std::vector<uint32_t> indexes;
    const std::vector<uint32_t> w = words();
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i] == 0xFE)
            indexes.push_back(w[++i]);
    EXPECT_EQ(indexes, (std::vector<uint32_t>{__ZIRCAPackIndex8(3), __ZIRCAPackIndex8(3),
                                              __ZIRCAPackIndex8(5), __ZIRCAPackIndex8(5)}));
}

// Fast fill and the colour unit choose the colour's register as for every flat member.
TEST_F(QuadStripTest, ColourRegisterFollowsFastFillAndTheColourUnit)
{
    ctx->pipe.flatUsesColourUnit = 1;
    __ZIRCAVindoQuadStrip_T0_Flat_Fog(ctx.get(), records, 4);
    std::vector<uint32_t> w = words();
    // Eight words per vertex put the first colour at word 24; the size is asserted first because
    // the indexing below relies on it.
    ASSERT_EQ(w.size(), 12u * 4 - 8);
    EXPECT_EQ(w[3 * 8], 0xFDu);
    EXPECT_EQ(w[3 * 8 + 1], packed(3));
    EXPECT_EQ(w[3 * 8 + 3], 0x16041u);

    SetUp();
    ctx->pipe.fastFillMode = 8;
    __ZIRCAVindoQuadStrip_Flat(ctx.get(), records, 3);
    w = words();
    ASSERT_EQ(w.size(), 16u);
    // In this mode the colour goes out under 0x159, converted by __ZIRCAPackColorWord, and the
    // command gains the mode's 8: 0x10041 becomes 0x10049.
    EXPECT_EQ(w[12], 0x159u);
    EXPECT_EQ(w[13], static_cast<uint32_t>(__ZIRCAPackColorWord(ctx.get(), packed(3))));
    EXPECT_EQ(w[15], 0x10049u);
}

TEST_F(QuadStripTest, FlatHostFogBlendsTheQuadColourByEachSlotsOwnWeight)
{
    for (int k = 0; k < 3; ++k)
        ctx->state.fogState.color[k] = 1.0f;
    // The weights all differ, so that a slot blended by another record's weight can show up as a
    // wrong colour.
    const float weights[4] = {1.0f, 0.5f, 0.25f, 0.75f};
    for (int i = 0; i < 4; ++i)
        records[i].fog = weights[i];
    shadow->shading = 2;
    __ZIRCAVindoQuadStrip_Flat_HostFog(ctx.get(), records, 4);
    const std::vector<uint32_t> w = words();
    // 4 words open the call, the first triangle takes 3 * 8 + 2 = 26, the second 8 + 5 + 5 + 2 =
    // 20, and 4 close it.
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{54});
    ASSERT_EQ(w.size(), 54u);
    const float* c = records[3].color;
    // Only red, green and blue are blended; alpha is expected unchanged as c[3].
    auto blended = [&](float f, int k) { return f * c[k] + (1 - f) * 1.0f; };
    // First triangle: records 0, 1, 2, each in record 3's colour by its own weight.
    for (int s = 0; s < 3; ++s) {
        const size_t at = 4 + 8 * s;
        EXPECT_EQ(w[at], 0x1DE08230u + 0x10 * s);
        EXPECT_EQ(wordFloat(w[at + 1]), blended(weights[s], 0)) << s;
        EXPECT_EQ(wordFloat(w[at + 4]), c[3]);
    }
    // Second triangle: record 3 into V0 in full, V1 and V2 re-sent by records 1's and 2's weights.
    const size_t at = 4 + 26;
    EXPECT_EQ(w[at], 0x1DE08230u);
    EXPECT_EQ(wordFloat(w[at + 1]), blended(0.75f, 0));
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + at + 5, w.begin() + at + 8), xyz(records[3]));
    // Mask 0x01E0 carries four colour words and no position, so this packet is 5 words long and
    // the slot keeps its vertex.
    EXPECT_EQ(w[at + 8], 0x01E08240u);
    EXPECT_EQ(wordFloat(w[at + 9]), blended(0.5f, 0));
    EXPECT_EQ(w[at + 13], 0x01E08250u);
    EXPECT_EQ(wordFloat(w[at + 15]), blended(0.25f, 1));
    EXPECT_EQ(wordFloat(w[at + 17]), c[3]);
    // The last command must come before the closing pairs, which write the mode word as the shadow
    // holds it after the call, with 0x40 clear.
    EXPECT_THAT(std::vector<uint32_t>(w.end() - 6, w.end()),
                ElementsAreArray({0x261u, 0x10041u, 0xFCu, 2u, 0x260u, shadow->setupEngineMode}));
    EXPECT_EQ(shadow->setupEngineMode & 0x40, 0u);
}

// n(P + 4) - 8 words for every member but host fog; chip type 6 adds its lead-in.
TEST_F(QuadStripTest, EveryMemberReservesTheWordsItWrites)
{
    // vertexWords is P, headers included. For T01 with fog it is 4 for the second unit's packet
    // plus 8 for the main one, 12 in all.
    struct Case {
        BatchRunProc member;
        uint32_t vertexWords;
        uint32_t command;
    };
    const Case cases[] = {
        {__ZIRCAVindoQuadStrip_Flat, 4, 0x10041},
        {__ZIRCAVindoQuadStrip_Flat_Fog, 5, 0x14041},
        {__ZIRCAVindoQuadStrip_T0_Flat, 7, 0x12041},
        {__ZIRCAVindoQuadStrip_T1_Flat, 8, 0x12041},
        {__ZIRCAVindoQuadStrip_T01_Flat, 11, 0x12041},
        {__ZIRCAVindoQuadStrip_T0_Flat_Fog, 8, 0x16041},
        {__ZIRCAVindoQuadStrip_T1_Flat_Fog, 9, 0x16041},
        {__ZIRCAVindoQuadStrip_T01_Flat_Fog, 12, 0x16041},
        {__ZIRCAVindoQuadStrip_IndexFlat, 4, 0x10041},
        {__ZIRCAVindoQuadStrip_IndexFlat_Fog, 5, 0x14041},
    };
    for (int32_t chip : {ChipVestrane2, ChipK3}) {
        for (const Case& c : cases) {
            for (int32_t n : {3, 6, 9}) {
                SetUp();
                ctx->life.chipType = chip;
                c.member(ctx.get(), records, n);
                // For example, T01 with fog and nine records gives 9 * 16 - 8 = 136 words, or 138
                // with the lead-in.
                const uint32_t expected = n * (c.vertexWords + 4) - 8 + (chip == ChipK3 ? 2 : 0);
                ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{expected})
                    << c.vertexWords << " " << n;
                const std::vector<uint32_t> w = words();
                EXPECT_EQ(w.size(), expected);
                EXPECT_EQ(std::count(w.begin(), w.end(), c.command), n - 2);
            }
        }
    }
    SetUp();
    __ZIRCAVindoQuadStrip_Flat_HostFog(ctx.get(), records, 7);
    // The first triangle and the bracket take 34 words and each further record 20, so seven
    // records give 34 + 4 * 20 = 114.
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{20 * 7 - 26});
    EXPECT_EQ(words().size(), 20u * 7 - 26);
}

}  // namespace
