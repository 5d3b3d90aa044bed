// The words of the polygon and flat fan members: vertex 0 once into V0, the rim into V1 and V2 by
// turns; the polygon's one colour from vertex 0, the fan's from each triangle's newest rim vertex.
#include "setup_fixture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAreArray;

// Joins the parts in order into one flat list, so an expected stream can be written packet by
// packet and compared word for word. An empty part adds nothing.
std::vector<uint32_t> cat(std::initializer_list<std::vector<uint32_t>> parts)
{
    std::vector<uint32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Record 0 is the hub; the rim begins at record 1.
class FanTest : public SetupTest {
protected:
    // When a test passes hub() and rim() together the records are adjacent, so vertex k of the
    // call is records[k]. The gap test passes another rim pointer and loses that match.
    VertexRecord* hub() { return records; }
    VertexRecord* rim() { return records + 1; }
    // Builds a seven-word packet: the header, red, green and blue as floats, then three position
    // words. Alpha and fog are left out, so it fits only the plain smooth member; the alpha and
    // fog members send longer packets.
    std::vector<uint32_t> smoothPacket(uint32_t header, int k) const
    {
        const VertexRecord& v = records[k];
        return cat({{header, floatWord(v.color[0]), floatWord(v.color[1]), floatWord(v.color[2])},
                    xyz(v)});
    }
    // Packs all four components read through the record's color pointer, which gives the value
    // expected after tag 0xFE in the RGBA members.
    uint32_t packed(int k) const
    {
        const float* c = records[k].color;
        return __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]);
    }
    // Collects the word that follows each tag. It scans raw words and knows nothing of packets, so
    // the tag must be one that no coordinate or colour word in the stream equals.
    std::vector<uint32_t> tagged(uint32_t tag) const
    {
        std::vector<uint32_t> out;
        const std::vector<uint32_t> w = words();
        // The bound leaves out the last word, since a tag there has no value to read. Writing it
        // as i + 1 < size also keeps an empty stream from wrapping an unsigned size - 1.
        for (size_t i = 0; i + 1 < w.size(); ++i)
            if (w[i] == tag)
                out.push_back(w[++i]);
        // The inner ++i has stepped over each value, so a value equal to the tag is not counted as
        // a second tag.
        return out;
    }
};

TEST_F(FanTest, SmoothPolygonLoadsTheRimIntoV1AndV2ByTurns)
{
    // Three vertices make the smallest polygon: three packets of 7 words and one draw of 2, which
    // is 23 words.
    __ZIRCAVindoPolygon_Smooth(ctx.get(), hub(), rim(), 3);
    EXPECT_THAT(words(), ElementsAreArray(cat({smoothPacket(0x1CE08230, 0),
                                               smoothPacket(0x1CE08240, 1),
                                               smoothPacket(0x1CE08250, 2),
                                               {0x261, 0x10041}})));

    // The fixture is set up again so that the reservations and words compared next come from the
    // five-vertex call alone.
    SetUp();
    __ZIRCAVindoPolygon_Smooth(ctx.get(), hub(), rim(), 5);
    // Five packets of 7 words and three draws of 2 give 35 + 6 = 41, the same as 9 * 5 - 4.
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{9 * 5 - 4});
    // Each new rim vertex replaces the older of the two rim slots while vertex 0 stays in V0:
    // vertex 3 overwrites vertex 1 in V1, and vertex 4 overwrites vertex 2 in V2. One packet per
    // further triangle is therefore enough.
    EXPECT_THAT(words(), ElementsAreArray(cat({smoothPacket(0x1CE08230, 0),
                                               smoothPacket(0x1CE08240, 1),
                                               smoothPacket(0x1CE08250, 2),
                                               {0x261, 0x10041},
                                               smoothPacket(0x1CE08240, 3),
                                               {0x261, 0x10041},
                                               smoothPacket(0x1CE08250, 4),
                                               {0x261, 0x10041}})));
}

// A run of a polygon split by a culled triangle: vertex 0 need not lie next to the rim.
TEST_F(FanTest, ARunAfterAGapSendsVertexZeroAgain)
{
    // The run is made of records 0, 4, 5 and 6. The count of 4 includes the hub, so it draws two
    // triangles.
    __ZIRCAVindoPolygon_Smooth_Fog(ctx.get(), hub(), records + 4, 4);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 10u * 4 - 4);
    EXPECT_EQ(w[0], 0x1EE08230u);
    EXPECT_EQ(wordFloat(w[1]), records[0].color[0]);
    EXPECT_EQ(wordFloat(w[9]), records[4].color[0]);
    // Three packets of 8 words and one draw of 2 come first, so the fourth packet starts at word
    // 26. Record 6 is third on the rim and goes to V1: the slot follows the place in the run, not
    // the record number.
    EXPECT_EQ(w[8 * 3 + 2], 0x1EE08240u);
    EXPECT_EQ(wordFloat(w[8 * 3 + 2 + 1]), records[6].color[0]);
    EXPECT_EQ(tagged(0x261), (std::vector<uint32_t>{0x14041, 0x14041}));
}

// The plain flat polygon puts its one colour between V0 and V1; every other flat polygon after V2.
TEST_F(FanTest, FlatPolygonIsVertexZerosColourSentOnce)
{
    // Six packets of 4 words, one colour of 2 and four draws of 2 give 24 + 2 + 8 = 34. The colour
    // starts at word 4, right after the V0 packet.
    __ZIRCAVindoPolygon_Flat(ctx.get(), hub(), rim(), 6);
    std::vector<uint32_t> w = words();
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{34});
    ASSERT_EQ(w.size(), 34u);
    EXPECT_THAT(std::vector<uint32_t>(w.begin() + 4, w.begin() + 7),
                ElementsAreArray({0xFEu, packed(0), 0x1C008240u}));
    // A second 0xFE anywhere in the stream would make this list longer, so it proves the colour is
    // sent once for all four triangles.
    EXPECT_EQ(tagged(0xFE), std::vector<uint32_t>{packed(0)});

    SetUp();
    __ZIRCAVindoPolygon_Flat_Fog(ctx.get(), hub(), rim(), 4);
    w = words();
    ASSERT_EQ(w.size(), 7u * 4 - 2);
    // With fog a packet has 5 words, so the third one ends at word 14 and the colour stands at 15,
    // just before the first draw.
    EXPECT_THAT(std::vector<uint32_t>(w.begin() + 15, w.begin() + 19),
                ElementsAreArray({0xFEu, packed(0), 0x261u, 0x14041u}));

    SetUp();
    // The colour index travels in the first component of frontColor, and the expected value comes
    // from the index packer instead of the RGBA one.
    records[0].frontColor[0] = 3;
    __ZIRCAVindoPolygon_IndexFlat(ctx.get(), hub(), rim(), 4);
    w = words();
    ASSERT_EQ(w.size(), 6u * 4 - 2);
    // Index members without fog have 4-word packets, which puts the colour after V2 at word 12.
    EXPECT_THAT(std::vector<uint32_t>(w.begin() + 12, w.begin() + 14),
                ElementsAreArray({0xFEu, __ZIRCAPackIndex8(3)}));
}

TEST_F(FanTest, FlatHostFogPolygonBlendsVertexZerosColourByEachVertexsWeight)
{
    // With a black fog colour the fog term of the blend is zero, so each expected component is
    // simply weight times colour.
    for (int k = 0; k < 3; ++k)
        ctx->state.fogState.color[k] = 0.0f;
    const float weights[4] = {0.5f, 1.0f, 0.25f, 0.0f};
    for (int i = 0; i < 4; ++i)
        records[i].fog = weights[i];
    __ZIRCAVindoPolygon_Flat_HostFog(ctx.get(), hub(), rim(), 4);
    const std::vector<uint32_t> w = words();
    // Four packets of 8 words and two draws of 2 make 36. The other 8 words stand outside them: 4
    // before the first packet and 4 after the last draw.
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{10 * 4 + 4});
    ASSERT_EQ(w.size(), 44u);
    const float* c = records[0].color;
    // Packets start at 4, 12 and 20; the first draw takes words 28 and 29, so the fourth packet
    // starts at 30.
    const size_t at[4] = {4, 12, 20, 30};
    const uint32_t headers[4] = {0x1DE08230, 0x1DE08240, 0x1DE08250, 0x1DE08240};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w[at[i]], headers[i]) << i;
        // Offset 2 is green, after the header and red. Its weight is the vertex's own although the
        // colour is always vertex 0's, so vertex 3 with weight 0 gives 0.
        EXPECT_EQ(wordFloat(w[at[i] + 2]), weights[i] * c[1]) << i;
        // Alpha is sent as it stands; the weight applies to the colour components only.
        EXPECT_EQ(wordFloat(w[at[i] + 4]), c[3]) << i;
    }
    // The call must leave this mode bit clear in the shadow state, or later members would start
    // from a changed mode.
    EXPECT_EQ(shadow->setupEngineMode & 0x40, 0u);
}

TEST_F(FanTest, SecondUnitPacketPrecedesEachRimVertexInItsSlot)
{
    __ZIRCAVindoPolygon_T1_Smooth(ctx.get(), hub(), rim(), 5);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 13u * 5 - 4);
    // A vertex takes 11 words here, 4 for the second unit and 7 for the vertex packet. Three
    // vertices and one draw come first, so the fourth vertex starts at word 35.
    const size_t third = 3 * 11 + 2;
    EXPECT_EQ(w[third], 0x00078210u);
    EXPECT_EQ(w[third + 4], 0x1CE08240u);
    // The next vertex lies 11 words and one draw further on, and both of its packets move to the
    // V2 slot together.
    EXPECT_EQ(w[third + 11 + 2], 0x00078220u);
    EXPECT_EQ(w[third + 11 + 2 + 4], 0x1CE08250u);
}

// Chip types 4 and 7 drop a one-colour run that the alpha test rejects, before reserving.
TEST_F(FanTest, SmoothAlphaPolygonDropsARunTheAlphaTestRejects)
{
    struct Case {
        int32_t chip;
        float alpha;
        uint8_t coloursVary;
        bool drawn;
    };
    // GL_GREATER against 0.5 rejects 0.25 and also 0.5 itself, and passes 0.75. With varying
    // colours one vertex's alpha cannot decide for the run, so it is drawn; ChipV3KX draws the
    // same rejected alpha without an early test.
    for (const Case& c : {Case{ChipVestrane2, 0.25f, 0, false}, Case{ChipVestrane, 0.5f, 0, false},
                          Case{ChipVestrane2, 0.75f, 0, true}, Case{ChipVestrane2, 0.25f, 1, true},
                          Case{ChipV3KX, 0.25f, 0, true}}) {
        SetUp();
        ctx->life.chipType = c.chip;
        ctx->state.enables.alphaTest = 1;
        ctx->state.alphaFunc = GL_GREATER;
        ctx->state.alphaRef = 0.5f;
        ctx->pipe.batchColoursVary = c.coloursVary;
        // Only vertex 0's alpha is changed. With the colours marked as not varying, that one value
        // stands for the whole run.
        records[0].frontColor[3] = c.alpha;
        __ZIRCAVindoPolygon_SmoothAlpha(ctx.get(), hub(), rim(), 4);
        EXPECT_EQ(setupStandIns.reservations.size(), c.drawn ? 1u : 0u) << c.chip << c.alpha;
        EXPECT_EQ(words().size(), c.drawn ? 10u * 4 - 4 : 0u) << c.chip << c.alpha;
    }
    // With the alpha test off the run is drawn.
    SetUp();
    ctx->life.chipType = ChipVestrane2;
    // GL_NEVER would reject any alpha, so the 26 words, 10 * 3 - 4, show that the function is not
    // consulted while the test is off.
    ctx->state.alphaFunc = GL_NEVER;
    __ZIRCAVindoPolygon_SmoothAlpha(ctx.get(), hub(), rim(), 3);
    EXPECT_EQ(words().size(), 26u);
}

TEST_F(FanTest, FlatFanTrianglesTakeTheirNewestRimColour)
{
    // The depth test needs Z and so keeps this one-colour batch off the short path, which sends X
    // and Y only.
    ctx->state.enables.depthTest = 1;
    __ZIRCAVindoTriangleFan_Flat(ctx.get(), hub(), rim(), 4);
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{24});
    ASSERT_EQ(w.size(), 24u);
    EXPECT_EQ(w[0], 0x1C008230u);
    // The three loading packets fill words 0 to 11. The first triangle's colour is that of record
    // 2, its newest rim vertex, sent just before the draw.
    EXPECT_THAT(std::vector<uint32_t>(w.begin() + 12, w.begin() + 16),
                ElementsAreArray({0xFEu, packed(2), 0x261u, 0x10041u}));
    EXPECT_EQ(w[16], 0x1C008240u);
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + 17, w.begin() + 20), xyz(records[3]));
    EXPECT_THAT(std::vector<uint32_t>(w.begin() + 20, w.end()),
                ElementsAreArray({0xFEu, packed(3), 0x261u, 0x10041u}));
    // Vertex 0 gives a flat fan its position but never its colour, so its packed colour must not
    // occur in the stream.
    EXPECT_EQ(std::count(w.begin(), w.end(), packed(0)), 0);
}

// One colour in the batch and no depth test: X and Y alone, one colour for the whole call.
TEST_F(FanTest, PlainFlatFanOfOneColourWithoutDepthSendsTwoCoordinates)
{
    // With this mode the draws expected below carry 0x10049, which is the usual 0x10041 with 8
    // added.
    ctx->pipe.fastFillMode = 8;
    __ZIRCAVindoTriangleFan_Flat(ctx.get(), hub(), rim(), 5);
    const std::vector<uint32_t> w = words();
    // Five packets of 3 words, one fill colour of 2 and three draws of 2 give 15 + 2 + 6 = 23.
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{23});
    auto xy = [&](uint32_t header, int k) {
        return std::vector<uint32_t>{header, floatWord(records[k].window[0]),
                                     floatWord(records[k].window[1])};
    };
    // The short path takes the colour of record 2, the first triangle's newest rim vertex,
    // converts it with __ZIRCAPackColorWord and sends it under tag 0x159 instead of 0xFE.
    const uint32_t fill = static_cast<uint32_t>(__ZIRCAPackColorWord(ctx.get(), packed(2)));
    EXPECT_THAT(w, ElementsAreArray(cat({xy(0x0C008230, 0),
                                         xy(0x0C008240, 1),
                                         xy(0x0C008250, 2),
                                         {0x159, fill, 0x261, 0x10049},
                                         xy(0x0C008240, 3),
                                         {0x261, 0x10049},
                                         xy(0x0C008250, 4),
                                         {0x261, 0x10049}})));

    // Colours that vary in the batch, or the depth test, take the full path.
    for (int variant = 0; variant < 2; ++variant) {
        SetUp();
        if (variant == 0)
            ctx->pipe.batchColoursVary = 1;
        else
            ctx->state.enables.depthTest = 1;
        __ZIRCAVindoTriangleFan_Flat(ctx.get(), hub(), rim(), 5);
        EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{32}) << variant;
        // On the full path each triangle sends its own colour, even in the depth test variant
        // where the batch counts as one colour.
        EXPECT_EQ(tagged(0xFE), (std::vector<uint32_t>{packed(2), packed(3), packed(4)}));
    }

    // Only the plainest flat member has the short path.
    SetUp();
    __ZIRCAVindoTriangleFan_Flat_Fog(ctx.get(), hub(), rim(), 5);
    // The conditions for the short path hold here too, yet the full 37 words are reserved.
    EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{9 * 5 - 8});
}

TEST_F(FanTest, FlatHostFogFanResendsTheKeptSlotsInTheNewColour)
{
    for (int k = 0; k < 3; ++k)
        ctx->state.fogState.color[k] = 1.0f;
    const float weights[5] = {0.5f, 1.0f, 0.25f, 0.75f, 0.0f};
    for (int i = 0; i < 5; ++i)
        records[i].fog = weights[i];
    __ZIRCAVindoTriangleFan_Flat_HostFog(ctx.get(), hub(), rim(), 5);
    const std::vector<uint32_t> w = words();
    // The first triangle takes 24 words of packets and a draw, each later one takes 5 + 5 + 8 + 2
    // = 20, and 4 words stand at either end: 4 + 26 + 40 + 4 = 74.
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{20 * 5 - 26});
    ASSERT_EQ(w.size(), 74u);
    // Weight 1 gives the record's colour and weight 0 the fog colour. Colour and weight are
    // separate arguments because a kept slot takes the new vertex's colour but keeps its own
    // weight.
    auto blended = [&](int colourRecord, float f, int k) {
        return f * records[colourRecord].color[k] + (1 - f) * 1.0f;
    };
    // First triangle: every packet in rim 1's colour (record 2).
    EXPECT_EQ(wordFloat(w[4 + 1]), blended(2, 0.5f, 0));
    EXPECT_EQ(wordFloat(w[4 + 8 + 1]), blended(2, 1.0f, 0));
    // Second triangle (rim 2, record 3, into V1): V0 by vertex 0's weight, V1 in full, V2 by
    // rim 1's weight.
    size_t at = 4 + 26;
    // This header announces four colour words and no position, so the slot keeps the X, Y and Z it
    // was loaded with.
    EXPECT_EQ(w[at], 0x01E08230u);
    EXPECT_EQ(wordFloat(w[at + 1]), blended(3, 0.5f, 0));
    EXPECT_EQ(wordFloat(w[at + 4]), records[3].color[3]);
    // Packets go out in slot order, so the full packet for the new vertex stands between the two
    // short ones when it loads V1.
    EXPECT_EQ(w[at + 5], 0x1DE08240u);
    EXPECT_EQ(wordFloat(w[at + 6]), blended(3, 0.75f, 0));
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + at + 10, w.begin() + at + 13), xyz(records[3]));
    EXPECT_EQ(w[at + 13], 0x01E08250u);
    EXPECT_EQ(wordFloat(w[at + 14]), blended(3, 0.25f, 0));
    // Third triangle (rim 3, record 4, into V2): V0 and V1 re-sent, V2 in full.
    at += 20;
    EXPECT_EQ(w[at], 0x01E08230u);
    EXPECT_EQ(wordFloat(w[at + 2]), blended(4, 0.5f, 1));
    EXPECT_EQ(w[at + 5], 0x01E08240u);
    // V1 still holds record 3, so the blend uses that record's weight 0.75 with record 4's colour.
    EXPECT_EQ(wordFloat(w[at + 7]), blended(4, 0.75f, 1));
    EXPECT_EQ(w[at + 10], 0x1DE08250u);
    EXPECT_EQ(wordFloat(w[at + 11]), blended(4, 0.0f, 0));
    EXPECT_EQ(std::vector<uint32_t>(w.begin() + at + 15, w.begin() + at + 18), xyz(records[4]));
}

// Words per call for n vertices: n(P + 2) - 4 smooth, n(P + 2) - 2 flat polygon, n(P + 4) - 8
// flat fan; chip type 6 adds its lead-in to each.
TEST_F(FanTest, EveryMemberReservesTheWordsItWrites)
{
    struct Case {
        FanRunProc member;
        int32_t perCall;  // words for n = 0 by the formula
        uint32_t perVertex;
        uint32_t command;
    };
    // The per-vertex figure is the packet size plus the draw, or plus colour and draw for flat
    // fans: Smooth is 7 + 2 = 9. The two flat host fog rows also count 8 words outside the
    // triangles, so the polygon's offset is 4 and not -4.
    const Case cases[] = {
        {__ZIRCAVindoPolygon_Smooth, -4, 9, 0x10041},
        {__ZIRCAVindoPolygon_Smooth_Fog, -4, 10, 0x14041},
        {__ZIRCAVindoPolygon_SmoothAlpha, -4, 10, 0x10041},
        {__ZIRCAVindoPolygon_SmoothAlpha_Fog, -4, 11, 0x14041},
        {__ZIRCAVindoPolygon_Smooth_HostFog, -4, 10, 0x10041},
        {__ZIRCAVindoPolygon_Flat, -2, 6, 0x10041},
        {__ZIRCAVindoPolygon_Flat_Fog, -2, 7, 0x14041},
        {__ZIRCAVindoPolygon_Flat_HostFog, 4, 10, 0x10041},
        {__ZIRCAVindoPolygon_Index, -4, 7, 0x10041},
        {__ZIRCAVindoPolygon_Index_Fog, -4, 8, 0x14041},
        {__ZIRCAVindoPolygon_IndexFlat, -2, 6, 0x10041},
        {__ZIRCAVindoPolygon_IndexFlat_Fog, -2, 7, 0x14041},
        {__ZIRCAVindoPolygon_T0_Smooth, -4, 12, 0x12041},
        {__ZIRCAVindoPolygon_T1_Smooth, -4, 13, 0x12041},
        {__ZIRCAVindoPolygon_T01_Smooth, -4, 16, 0x12041},
        {__ZIRCAVindoPolygon_T0_Smooth_Fog, -4, 13, 0x16041},
        {__ZIRCAVindoPolygon_T1_Smooth_Fog, -4, 14, 0x16041},
        {__ZIRCAVindoPolygon_T01_Smooth_Fog, -4, 17, 0x16041},
        {__ZIRCAVindoPolygon_T0_SmoothAlpha, -4, 13, 0x12041},
        {__ZIRCAVindoPolygon_T1_SmoothAlpha, -4, 14, 0x12041},
        {__ZIRCAVindoPolygon_T01_SmoothAlpha, -4, 17, 0x12041},
        {__ZIRCAVindoPolygon_T0_SmoothAlpha_Fog, -4, 14, 0x16041},
        {__ZIRCAVindoPolygon_T1_SmoothAlpha_Fog, -4, 15, 0x16041},
        {__ZIRCAVindoPolygon_T01_SmoothAlpha_Fog, -4, 18, 0x16041},
        {__ZIRCAVindoPolygon_T0_Flat, -2, 9, 0x12041},
        {__ZIRCAVindoPolygon_T1_Flat, -2, 10, 0x12041},
        {__ZIRCAVindoPolygon_T01_Flat, -2, 13, 0x12041},
        {__ZIRCAVindoPolygon_T0_Flat_Fog, -2, 10, 0x16041},
        {__ZIRCAVindoPolygon_T1_Flat_Fog, -2, 11, 0x16041},
        {__ZIRCAVindoPolygon_T01_Flat_Fog, -2, 14, 0x16041},
        {__ZIRCAVindoTriangleFan_Flat, -8, 8, 0x10041},
        {__ZIRCAVindoTriangleFan_Flat_Fog, -8, 9, 0x14041},
        {__ZIRCAVindoTriangleFan_Flat_HostFog, -26, 20, 0x10041},
        {__ZIRCAVindoTriangleFan_IndexFlat, -8, 8, 0x10041},
        {__ZIRCAVindoTriangleFan_IndexFlat_Fog, -8, 9, 0x14041},
        {__ZIRCAVindoTriangleFan_T0_Flat, -8, 11, 0x12041},
        {__ZIRCAVindoTriangleFan_T1_Flat, -8, 12, 0x12041},
        {__ZIRCAVindoTriangleFan_T01_Flat, -8, 15, 0x12041},
        {__ZIRCAVindoTriangleFan_T0_Flat_Fog, -8, 12, 0x16041},
        {__ZIRCAVindoTriangleFan_T1_Flat_Fog, -8, 13, 0x16041},
        {__ZIRCAVindoTriangleFan_T01_Flat_Fog, -8, 16, 0x16041},
    };
    for (int32_t chip : {ChipVestrane2, ChipK3}) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            // Three is the smallest run, four adds one reload of V1, and seven reloads both rim
            // slots more than once.
            for (int32_t n : {3, 4, 7}) {
                SetUp();
                ctx->life.chipType = chip;
                // Without the depth test the plain flat fan would take its short path and write
                // fewer words than its row says.
                ctx->state.enables.depthTest = 1;
                c.member(ctx.get(), hub(), rim(), n);
                // The sum is done in signed arithmetic because most offsets are negative. Smooth
                // with n = 7 gives -4 + 63 = 59, or 61 with the two lead-in words.
                const uint32_t expected =
                    static_cast<uint32_t>(c.perCall + n * static_cast<int32_t>(c.perVertex)) +
                    (chip == ChipK3 ? 2 : 0);
                ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{expected})
                    << i << " n " << n;
                const std::vector<uint32_t> w = words();
                EXPECT_EQ(w.size(), expected) << i;
                // A run of n vertices gives n - 2 triangles, so n = 7 expects five equal commands.
                EXPECT_EQ(tagged(0x261), std::vector<uint32_t>(n - 2, c.command)) << i;
            }
        }
    }
}

}  // namespace
