// The words of the line members of the set-up engine: every member of the three roles against
// the member tables (word counts, vertex-packet headers, draw values), then the colour sources,
// the slots of a strip, the stipple restart, the texture words per chip type and the chip type 6
// lead-in, word by word.
#include "setup_fixture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAreArray;

// A packet of the stream: a tag and its value, or an indexed header and its values.
struct Packet {
    // For an indexed header the upper 16 bits say which values follow, one bit for each word.
    uint32_t head;
    std::vector<uint32_t> values;
};

// Splits a stream into packets. With 0x8000 set, the set bits in the upper half give the number of
// values: 0x1CE08230 has six there and so takes six words. A plain tag such as 0xFE takes one.
std::vector<Packet> parse(const std::vector<uint32_t>& w)
{
    std::vector<Packet> out;
    size_t i = 0;
    while (i < w.size()) {
        const uint32_t head = w[i++];
        const size_t n = (head & 0x8000) != 0 ? std::popcount(head >> 16) : 1;
        Packet p{head, {}};
        // The second condition stops at the end of the stream, so a cut-off packet comes out with
        // fewer values than its header announces.
        for (size_t k = 0; k < n && i < w.size(); ++k)
            p.values.push_back(w[i++]);
        out.push_back(p);
    }
    return out;
}

// Joins packets and single words in order, so that the expected streams below can be laid out one
// packet to a row.
std::vector<uint32_t> cat(std::initializer_list<std::vector<uint32_t>> parts)
{
    std::vector<uint32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class LineTest : public SetupTest {
protected:
    // The descriptors are all zero, which marks every line as wholly inside.
    void SetUp() override
    {
        SetupTest::SetUp();
        ctx->pipe.lineDescriptors = lines;
    }
    // Rewinds the write pointer and forgets the reservations, but keeps the chip type, the batch
    // flags and edited records. Tests use it between calls where a full SetUp() would undo their
    // settings.
    void restartBuffer()
    {
        setupStandIns.reservations.clear();
        ctx->dma.dmaWritePointer = buffer.data();
    }
    // The three colour words of a smooth packet; alpha is not among them.
    std::vector<uint32_t> rgb(int k) const
    {
        const float* c = records[k].color;
        return {floatWord(c[0]), floatWord(c[1]), floatWord(c[2])};
    }
    std::vector<uint32_t> pos(int k) const { return xyz(records[k]); }
    // The constant colour expected after tag 0xFE or 0xFD, with all four components.
    uint32_t packed(int k) const
    {
        const float* c = records[k].color;
        return __ZIRCAPackColorRGBA(c[0], c[1], c[2], c[3]);
    }
    // The draw commands written: (tag, value).
    std::vector<std::pair<uint32_t, uint32_t>> draws() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const Packet& p : parse(words()))
            if (p.head == 0x263 || p.head == 0x264)
                out.push_back({p.head, p.values.at(0)});
        return out;
    }
    LineDescriptor lines[38]{};
};

// ---- Every member against its table row ----------------------------------------------------

// A word count a x n + b; a of 0 marks a count the table leaves out (fog members always find
// the batch's colours varying).
struct Count {
    uint32_t a, b;
    bool given() const { return a != 0; }
    uint32_t at(uint32_t n) const { return a * n + b; }
};

// The name does more than label a failure: the table test searches it for "Flat", "T1" and "T01"
// to decide which rules apply, so it must match the member.
struct LineMember {
    const char* name;
    LineSegmentProc segment;
    BatchRunProc lines;
    BatchRunProc strip;
    uint32_t constantHeader, varyingHeader, draw;  // V0 headers; draw value without restart
    // Flat rows have 0 for the varying segment because a flat segment sends one colour in either
    // case.
    uint32_t segmentConstant, segmentVarying;      // 0: not in the table
    Count linesConstant, linesVarying;
    Count stripConstant, stripVarying;
};

// Makes the name and the three member pointers from one token, so that a row cannot mix the roles
// of different members.
#define ROLES(n)                                                                                   \
#n, &__ZIRCAVindoLineSegment_##n, &__ZIRCAVindoLines_##n, &__ZIRCAVindoLineStrip_##n

// The counts follow from the packet sizes. With one colour a Smooth strip is 2 words of colour, 4
// for the first vertex and 6 for each segment, so 6n + 6. Varying colours drop the constant colour
// and make packets 7 words long, so 9n + 7. A flat strip of varying colours adds a 2-word colour
// to every segment instead, which gives 8n + 4.
const LineMember members[] = {
    {ROLES(Smooth), 0x1C008230, 0x1CE08230, 0x10002, 12, 16, {10, 2}, {16, 0}, {6, 6}, {9, 7}},
    {ROLES(Smooth_Fog), 0x1E008230, 0x1EE08230, 0x14002, 14, 18, {}, {18, 0}, {}, {10, 8}},
    {ROLES(SmoothAlpha),
     0x1C008230,
     0x1DE08230,
     0x10002,
     12,
     18,
     {10, 2},
     {18, 0},
     {6, 6},
     {10, 8}},
    {ROLES(SmoothAlpha_Fog), 0x1E008230, 0x1FE08230, 0x14002, 14, 20, {}, {20, 0}, {}, {11, 9}},
    {ROLES(Flat), 0x1C008230, 0x1C008230, 0x10002, 12, 0, {10, 2}, {12, 0}, {6, 6}, {8, 4}},
    {ROLES(Flat_Fog), 0x1E008230, 0x1E008230, 0x14002, 14, 0, {}, {14, 0}, {}, {9, 5}},
    {ROLES(Index), 0x1C008230, 0x1C208230, 0x10002, 12, 12, {10, 2}, {12, 0}, {6, 6}, {7, 5}},
    {ROLES(Index_Fog), 0x1E008230, 0x1E208230, 0x14002, 14, 14, {}, {14, 0}, {}, {8, 6}},
    {ROLES(T0_Smooth), 0x1C078230, 0x1CE78230, 0x12002, 18, 22, {16, 2}, {22, 0}, {9, 9}, {12, 10}},
    {ROLES(T0_Smooth_Fog), 0x1E078230, 0x1EE78230, 0x16002, 20, 24, {}, {24, 0}, {}, {13, 11}},
    {ROLES(T0_SmoothAlpha),
     0x1C078230,
     0x1DE78230,
     0x12002,
     18,
     24,
     {16, 2},
     {24, 0},
     {9, 9},
     {13, 11}},
    {ROLES(T0_SmoothAlpha_Fog), 0x1E078230, 0x1FE78230, 0x16002, 20, 26, {}, {26, 0}, {}, {14, 12}},
    {ROLES(T0_Flat), 0x1C078230, 0x1C078230, 0x12002, 18, 0, {16, 2}, {18, 0}, {9, 9}, {11, 7}},
    {ROLES(T0_Flat_Fog), 0x1E078230, 0x1E078230, 0x16002, 20, 0, {}, {20, 0}, {}, {12, 8}},
    {ROLES(T1_Smooth),
     0x1C008230,
     0x1CE08230,
     0x12002,
     20,
     24,
     {18, 2},
     {24, 0},
     {10, 10},
     {13, 11}},
    {ROLES(T1_Smooth_Fog), 0x1E008230, 0x1EE08230, 0x16002, 22, 26, {}, {26, 0}, {}, {14, 12}},
    {ROLES(T1_SmoothAlpha),
     0x1C008230,
     0x1DE08230,
     0x12002,
     20,
     26,
     {18, 2},
     {26, 0},
     {10, 10},
     {14, 12}},
    {ROLES(T1_SmoothAlpha_Fog), 0x1E008230, 0x1FE08230, 0x16002, 22, 28, {}, {28, 0}, {}, {15, 13}},
    {ROLES(T1_Flat), 0x1C008230, 0x1C008230, 0x12002, 20, 0, {18, 2}, {20, 0}, {10, 10}, {12, 8}},
    {ROLES(T1_Flat_Fog), 0x1E008230, 0x1E008230, 0x16002, 22, 0, {}, {22, 0}, {}, {13, 9}},
    {ROLES(T01_Smooth),
     0x1C078230,
     0x1CE78230,
     0x12002,
     26,
     30,
     {24, 2},
     {30, 0},
     {13, 13},
     {16, 14}},
    {ROLES(T01_Smooth_Fog), 0x1E078230, 0x1EE78230, 0x16002, 28, 32, {}, {32, 0}, {}, {17, 15}},
    {ROLES(T01_SmoothAlpha),
     0x1C078230,
     0x1DE78230,
     0x12002,
     26,
     32,
     {24, 2},
     {32, 0},
     {13, 13},
     {17, 15}},
    {ROLES(T01_SmoothAlpha_Fog),
     0x1E078230,
     0x1FE78230,
     0x16002,
     28,
     34,
     {},
     {34, 0},
     {},
     {18, 16}},
    {ROLES(T01_Flat), 0x1C078230, 0x1C078230, 0x12002, 26, 0, {24, 2}, {26, 0}, {13, 13}, {15, 11}},
    {ROLES(T01_Flat_Fog), 0x1E078230, 0x1E078230, 0x16002, 28, 0, {}, {28, 0}, {}, {16, 12}},
};
#undef ROLES

// The strip role's three members without Z.
struct XYMember {
    const char* name;
    BatchRunProc strip;
    uint32_t constantHeader, varyingHeader;
    Count constant, varying;
};
// Packets lose one word without Z: one colour gives 2 + 3 words and 5 for each segment, so 5n + 5.
// Varying flat colours give 7n + 3.
const XYMember xyMembers[] = {
    {"Smooth_XY", &__ZIRCAVindoLineStrip_Smooth_XY, 0x0C008230, 0x0CE08230, {5, 5}, {8, 6}},
    {"SmoothAlpha_XY",
     &__ZIRCAVindoLineStrip_SmoothAlpha_XY,
     0x0C008230,
     0x0DE08230,
     {5, 5},
     {9, 7}},
    {"Flat_XY", &__ZIRCAVindoLineStrip_Flat_XY, 0x0C008230, 0x0C008230, {5, 5}, {7, 3}},
};

// The first V0 packet's header, and the unit-1 packet headers in order.
struct Shape {
    // Zero means that no V0 packet has been met yet.
    uint32_t v0Header = 0;
    std::vector<uint32_t> unit1Headers;
};
// Reduces a stream to what a table row can be checked against: the vertex format and the order of
// the second unit's packets.
Shape shapeOf(const std::vector<uint32_t>& w)
{
    Shape s;
    for (const Packet& p : parse(w)) {
        if ((p.head & 0x8000) == 0)
            continue;
        // Drops the low four bits and the 0x8000 mark, so 0x1CE08230 gives 0x23 and 0x00078210
        // gives 0x21.
        const uint32_t group = p.head >> 4 & 0x7FF;
        // Only the first V0 header is kept; a strip loads V0 again for every second segment.
        if (group == 0x23 && s.v0Header == 0)
            s.v0Header = p.head;
        if (group == 0x20 || group == 0x21)
            s.unit1Headers.push_back(p.head);
    }
    return s;
}

TEST_F(LineTest, EveryMemberWritesTheWordsOfItsTableRow)
{
    // One chip type without a lead-in and one with it, so that the same rows are checked both
    // ways.
    for (const int32_t chip : {ChipVestrane, ChipK3}) {
        ctx->life.chipType = chip;
        const uint32_t leadIn = chip == ChipK3 ? 2 : 0;
        for (const LineMember& m : members) {
            SCOPED_TRACE(std::string(m.name) + (chip == ChipK3 ? " on chip type 6" : ""));
            // "T01" does not contain "T1", so both texts must be searched for. T0 members match
            // neither and expect no second-unit packet.
            const bool unit1 = std::string(m.name).find("T1") != std::string::npos ||
                               std::string(m.name).find("T01") != std::string::npos;
            // One packet for each end of the line, V0's slot first.
            const std::vector<uint32_t> unit1Pair =
                unit1 ? std::vector<uint32_t>{0x00078200, 0x00078210} : std::vector<uint32_t>{};
            for (const uint8_t vary : {0, 1}) {
                SCOPED_TRACE(vary ? "colours vary" : "one colour");
                ctx->pipe.batchColoursVary = vary;
                // Flat rows hold the same header in both columns, since their packets carry no
                // colour words either way.
                const uint32_t header = vary ? m.varyingHeader : m.constantHeader;
                const bool flat = std::string(m.name).find("Flat") != std::string::npos;

                // The segment: flat members always send one colour.
                const uint32_t segmentWords = vary && !flat ? m.segmentVarying : m.segmentConstant;
                restartBuffer();
                m.segment(ctx.get(), &records[0], &records[1]);
                // Comparing the whole list also proves that the member reserves once, and the next
                // check shows that it writes just what it reserved.
                EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{segmentWords + leadIn});
                EXPECT_EQ(words().size(), segmentWords + leadIn);
                EXPECT_EQ(shapeOf(words()).v0Header, flat ? m.constantHeader : header);
                EXPECT_EQ(shapeOf(words()).unit1Headers, unit1Pair);
                // No restart is requested here, so a lone segment sends the draw value without bit
                // 4.
                EXPECT_THAT(draws(), ElementsAreArray({std::pair{0x263u, m.draw}}));

                const Count linesCount = vary ? m.linesVarying : m.linesConstant;
                // Counts that the table leaves out are skipped, which is the one-colour case of
                // the fog members.
                if (linesCount.given()) {
                    restartBuffer();
                    m.lines(ctx.get(), records, 2);
                    EXPECT_EQ(setupStandIns.reservations,
                              std::vector<uint32_t>{linesCount.at(2) + leadIn});
                    EXPECT_EQ(words().size(), linesCount.at(2) + leadIn);
                    EXPECT_EQ(shapeOf(words()).v0Header, header);
                    // Every separate line begins its own stipple pattern, so bit 4 is set on both
                    // draws without any request in the shadow.
                    EXPECT_THAT(draws(), ElementsAreArray({std::pair{0x263u, m.draw | 4},
                                                           std::pair{0x263u, m.draw | 4}}));
                }
                const Count stripCount = vary ? m.stripVarying : m.stripConstant;
                if (stripCount.given()) {
                    restartBuffer();
                    m.strip(ctx.get(), records, 3);
                    EXPECT_EQ(setupStandIns.reservations,
                              std::vector<uint32_t>{stripCount.at(3) + leadIn});
                    EXPECT_EQ(words().size(), stripCount.at(3) + leadIn);
                    EXPECT_EQ(shapeOf(words()).v0Header, header);
                    // Three segments take four records. The tag alternates with the slot just
                    // loaded, and bit 4 stays clear because no restart was asked for.
                    EXPECT_THAT(draws(), ElementsAreArray({std::pair{0x263u, m.draw},
                                                           std::pair{0x264u, m.draw},
                                                           std::pair{0x263u, m.draw}}));
                }
                if (chip == ChipK3) {
                    // Looks at the words of the last member called above. That is the strip where
                    // its count is given; with one colour a fog row has only its segment to show.
                    const std::vector<uint32_t> w = words();
                    ASSERT_GE(w.size(), 2u);
                    // The lead-in is read by index next, so a stream too short for it must stop
                    // the test here.
                    EXPECT_EQ(w[0], 0x188u);
                    EXPECT_EQ(w[1], 0u);
                }
            }
        }
        for (const XYMember& m : xyMembers) {
            SCOPED_TRACE(m.name);
            for (const uint8_t vary : {0, 1}) {
                ctx->pipe.batchColoursVary = vary;
                const Count count = vary ? m.varying : m.constant;
                restartBuffer();
                m.strip(ctx.get(), records, 3);
                EXPECT_EQ(setupStandIns.reservations, std::vector<uint32_t>{count.at(3) + leadIn});
                // The first packet's header shows that Z is left out and whether colour words are
                // sent.
                EXPECT_EQ(shapeOf(words()).v0Header, vary ? m.varyingHeader : m.constantHeader);
            }
        }
    }
}

// ---- Word by word --------------------------------------------------------------------------

TEST_F(LineTest, TwoLinesOfOneColourOnTheNewerCoreAreTwentyTwoWords)
{
    // On this chip type the constant colour goes out under tag 0xFD; the tests that set ChipK1 or
    // leave the type alone expect 0xFE.
    ctx->life.chipType = ChipV3KX;
    __ZIRCAVindoLines_Smooth(ctx.get(), records, 2);
    // One colour serves both lines: 2 + 2 * (4 + 4 + 2) = 22 words. Each draw has bit 4 set.
    EXPECT_THAT(words(), ElementsAreArray(cat({{0xFD, packed(0)},
                                               {0x1C008230},
                                               pos(0),
                                               {0x1C008240},
                                               pos(1),
                                               {0x263, 0x10006},
                                               {0x1C008230},
                                               pos(2),
                                               {0x1C008240},
                                               pos(3),
                                               {0x263, 0x10006}})));
}

TEST_F(LineTest, LinesWithVaryingColoursCarryTheirColourWordsAndNoConstantColour)
{
    ctx->life.chipType = ChipVestrane2;
    ctx->pipe.batchColoursVary = 1;
    __ZIRCAVindoLines_Smooth(ctx.get(), records, 2);
    // Each vertex brings its own three colour words, so a line takes 7 + 7 + 2 = 16 words and no
    // 0xFE packet leads the stream.
    EXPECT_THAT(words(), ElementsAreArray(cat({{0x1CE08230},
                                               rgb(0),
                                               pos(0),
                                               {0x1CE08240},
                                               rgb(1),
                                               pos(1),
                                               {0x263, 0x10006},
                                               {0x1CE08230},
                                               rgb(2),
                                               pos(2),
                                               {0x1CE08240},
                                               rgb(3),
                                               pos(3),
                                               {0x263, 0x10006}})));
}

TEST_F(LineTest, ASegmentOfOneColourTakesItsStartVertexColourAndHonoursOneStippleRequest)
{
    ctx->life.chipType = ChipK1;
    // Bit 4 is the restart request. Bit 1 is set beside it to show that the member clears the
    // request alone and not the whole word.
    shadow->stippleRestart = 4 | 1;
    // The two records are not neighbours, so the test fails if the member reads the record after
    // the first instead of its second argument.
    __ZIRCAVindoLineSegment_Smooth(ctx.get(), &records[5], &records[9]);
    const std::vector<uint32_t> first =
        cat({{0xFE, packed(5)}, {0x1C008230}, pos(5), {0x1C008240}, pos(9), {0x263, 0x10006}});
    EXPECT_THAT(words(), ElementsAreArray(first));
    EXPECT_EQ(shadow->stippleRestart, 1u);  // only the request is cleared

    // The buffer is not rewound, so draws() returns both calls: the first with the restart bit,
    // the second without it.
    __ZIRCAVindoLineSegment_Smooth(ctx.get(), &records[5], &records[9]);
    EXPECT_THAT(draws(), ElementsAreArray({std::pair{0x263u, 0x10006u}, {0x263u, 0x10002u}}));
}

TEST_F(LineTest, AFlatSegmentTakesItsEndVertexColourWhateverTheBatchSays)
{
    // With both values of the flag the stream must be the same length and start with the end
    // vertex's colour.
    for (const uint8_t vary : {0, 1}) {
        restartBuffer();
        ctx->pipe.batchColoursVary = vary;
        __ZIRCAVindoLineSegment_Flat_Fog(ctx.get(), &records[2], &records[3]);
        const std::vector<uint32_t> w = words();
        // One colour of 2 words, two packets of 5 with fog, and a draw of 2 make 14.
        ASSERT_EQ(w.size(), 14u);
        EXPECT_EQ(w[0], 0xFEu);
        EXPECT_EQ(w[1], packed(3));
        EXPECT_EQ(w[2], 0x1E008230u);
        EXPECT_EQ(w[3], floatWord(records[2].fog));  // the fog word comes before X, Y, Z
    }
}

TEST_F(LineTest, FogMembersSendTheFogWordEvenWithOneColour)
{
    records[0].fog = 0.25f;
    records[1].fog = 0.75f;
    __ZIRCAVindoLineSegment_SmoothAlpha_Fog(ctx.get(), &records[0], &records[1]);
    // One colour removes the colour words from the packets but not the fog word, because the two
    // ends can still differ in fog. This is why the header is 0x1E008230 and not 0x1C008230.
    EXPECT_THAT(words(), ElementsAreArray(cat({{0xFE, packed(0)},
                                               {0x1E008230, floatWord(0.25f)},
                                               pos(0),
                                               {0x1E008240, floatWord(0.75f)},
                                               pos(1),
                                               {0x263, 0x14002}})));
}

TEST_F(LineTest, FlatLinesOfVaryingColoursTakeEachLinesSecondVertexColour)
{
    ctx->pipe.batchColoursVary = 1;
    __ZIRCAVindoLines_Flat(ctx.get(), &records[4], 2);
    // The colours come from records 5 and 7, the second of each pair, and each is sent before its
    // line's first vertex.
    EXPECT_THAT(words(), ElementsAreArray(cat({{0xFE, packed(5), 0x1C008230},
                                               pos(4),
                                               {0x1C008240},
                                               pos(5),
                                               {0x263, 0x10006},
                                               {0xFE, packed(7), 0x1C008230},
                                               pos(6),
                                               {0x1C008240},
                                               pos(7),
                                               {0x263, 0x10006}})));
    restartBuffer();
    ctx->pipe.batchColoursVary = 0;
    // The same records with the flag clear: one colour is sent for the whole run and read from its
    // first record, not from a line's second vertex.
    __ZIRCAVindoLines_Flat(ctx.get(), &records[4], 2);
    const std::vector<Packet> p = parse(words());
    EXPECT_EQ(p[0].head, 0xFEu);
    EXPECT_EQ(p[0].values[0], packed(4));  // the run's first record
    // Counting packet heads, not raw words, keeps a payload word from passing as a second colour.
    EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const Packet& q) { return q.head == 0xFE; }), 1);
}

TEST_F(LineTest, ColourIndexGoesThroughTheColourPackerWithTheIndexFirst)
{
    // The packer below captures nothing, so it can reach the list only because the list is static.
    // It must be cleared by hand, as a static keeps its contents.
    static std::vector<float> packedReds;
    packedReds.clear();
    ctx->procs.packColorProc = [](float r, float, float, float) {
        packedReds.push_back(r);
        // The upper half marks the value as coming from this packer. With r = 0.5 the product is
        // 127.5, cut to 127, so the word is 0xABCD007F.
        return 0xABCD0000u | static_cast<uint32_t>(r * 255);
    };
    records[0].frontColor[0] = 0.5f;
    __ZIRCAVindoLineSegment_Index(ctx.get(), &records[0], &records[1]);
    EXPECT_EQ(packedReds, std::vector<float>{0.5f});
    EXPECT_EQ(words()[1], 0xABCD007Fu);

    restartBuffer();
    ctx->pipe.batchColoursVary = 1;
    records[1].frontColor[0] = 0.25f;
    __ZIRCAVindoLineSegment_Index(ctx.get(), &records[0], &records[1]);
    // A varying index is sent as a single float in each packet and does not go through the packer,
    // so the list still holds one entry afterwards.
    EXPECT_THAT(words(), ElementsAreArray(cat({{0x1C208230, floatWord(0.5f)},
                                               pos(0),
                                               {0x1C208240, floatWord(0.25f)},
                                               pos(1),
                                               {0x263, 0x10002}})));
    EXPECT_EQ(packedReds.size(), 1u);  // no constant colour with colour words
}

// Vertex k of a strip goes to slot k & 1; the command after it draws towards the slot it loaded.
TEST_F(LineTest, AStripLoadsEachVertexOnceAlternatingTheSlotsAndTheDirection)
{
    // A count of n segments reads n + 1 records. One, two and three segments cover the first load
    // of both slots and then one reload of each.
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        restartBuffer();
        __ZIRCAVindoLineStrip_Smooth(ctx.get(), &records[10], n);
        // The constant colour and the first vertex are sent once. Each further segment then adds
        // one packet and one draw, as its other end is still in the other slot.
        std::vector<uint32_t> want = {0xFE, packed(10), 0x1C008230};
        want = cat({want, pos(10), {0x1C008240}, pos(11), {0x263, 0x10002}});
        if (n >= 2)
            want = cat({want, {0x1C008230}, pos(12), {0x264, 0x10002}});
        if (n >= 3)
            want = cat({want, {0x1C008240}, pos(13), {0x263, 0x10002}});
        EXPECT_THAT(words(), ElementsAreArray(want));
    }
}

TEST_F(LineTest, AFlatStripOfVaryingColoursSendsEachSegmentsEndColourBeforeItsVertex)
{
    ctx->pipe.batchColoursVary = 1;
    __ZIRCAVindoLineStrip_Flat(ctx.get(), records, 2);
    // The first colour belongs to record 1 but is sent before the V0 packet of record 0, ahead of
    // the whole first segment. Later colours come just before the one new vertex.
    EXPECT_THAT(words(), ElementsAreArray(cat({{0xFE, packed(1), 0x1C008230},
                                               pos(0),
                                               {0x1C008240},
                                               pos(1),
                                               {0x263, 0x10002},
                                               {0xFE, packed(2), 0x1C008230},
                                               pos(2),
                                               {0x264, 0x10002}})));
}

TEST_F(LineTest, OnlyTheFirstSegmentOfAStripRestartsTheStipple)
{
    // One request covers both calls below: the first draw of the first strip uses it up and clears
    // it.
    shadow->stippleRestart = 4;
    __ZIRCAVindoLineStrip_SmoothAlpha(ctx.get(), records, 3);
    // This strip begins at record 3, where the last one ended, and the pattern runs on because no
    // request is left.
    __ZIRCAVindoLineStrip_SmoothAlpha(ctx.get(), &records[3], 2);
    EXPECT_EQ(shadow->stippleRestart, 0u);
    EXPECT_THAT(draws(), ElementsAreArray({std::pair{0x263u, 0x10006u},
                                           {0x264u, 0x10002u},
                                           {0x263u, 0x10002u},
                                           {0x263u, 0x10002u},
                                           {0x264u, 0x10002u}}));
}

TEST_F(LineTest, XYStripsSendTwoPositionWords)
{
    // A single segment takes 2 + 3 + 3 + 2 = 10 words, in line with 5n + 5 from the table.
    __ZIRCAVindoLineStrip_Flat_XY(ctx.get(), records, 1);
    EXPECT_THAT(words(),
                ElementsAreArray({0xFEu, packed(0), 0x0C008230u, floatWord(records[0].window[0]),
                                  floatWord(records[0].window[1]), 0x0C008240u,
                                  floatWord(records[1].window[0]), floatWord(records[1].window[1]),
                                  0x263u, 0x10002u}));
}

TEST_F(LineTest, TheSecondUnitsPacketComesBeforeEachVertexPacket)
{
    ctx->life.chipType = ChipV3KX;
    // The packet takes components 0, 1 and 3 of the second unit's coordinates; component 2 is not
    // sent.
    records[0].texCoord[1][0] = 3.0f;
    records[0].texCoord[1][1] = 4.0f;
    records[0].texCoord[1][3] = 2.0f;
    __ZIRCAVindoLineSegment_T1_Smooth(ctx.get(), &records[0], &records[1]);
    const std::vector<uint32_t> t1 = {floatWord(1.5f), floatWord(1.25f), floatWord(1.0f)};
    // Unit 1's packet has its own slot number, 0x200 for V0 and 0x210 for V1, and must be in place
    // before the vertex packet of that slot.
    EXPECT_THAT(words(),
                ElementsAreArray(cat({{0xFD, packed(0)},
                                      {0x00078200, floatWord(3), floatWord(4), floatWord(2)},
                                      {0x1C008230},
                                      pos(0),
                                      {0x00078210},
                                      t1,
                                      {0x1C008240},
                                      pos(1),
                                      {0x263, 0x12002}})));
}

// The texture words of unit 0 in the first vertex packet of a T0 line.
class LineTextureTest : public LineTest {
protected:
    // Sets record 0's coordinates and 1/W, draws one line and returns the three texture words.
    // They are words 3 to 5, after the two colour words and the header.
    std::vector<uint32_t> stq(float s, float t, float q, float invW)
    {
        records[0].texCoord[0][0] = s;
        records[0].texCoord[0][1] = t;
        records[0].texCoord[0][3] = q;
        records[0].invW = invW;
        // Without the rewind a second call would add its words after the first, and the fixed
        // indexes below would read the old ones.
        restartBuffer();
        __ZIRCAVindoLines_T0_Smooth(ctx.get(), records, 1);
        const std::vector<uint32_t> w = words();
        EXPECT_EQ(w[2], 0x1C078230u);
        return {w[3], w[4], w[5]};
    }
    static std::vector<uint32_t> f(float a, float b, float c)
    {
        return {floatWord(a), floatWord(b), floatWord(c)};
    }
};

TEST_F(LineTextureTest, ChipType12DividesByQUnlessItIsExactlyOne)
{
    ctx->life.chipType = ChipVestrane4;
    ctx->pipe.compositeIsAffine = 1;  // not consulted there
    // With Q equal to 1 nothing is divided, and the third word is 1/W alone.
    EXPECT_EQ(stq(1, 2, 1, 0.5f), f(1, 2, 0.5f));
    // S and T are divided by Q and the third word is 1/W times Q: 1 / 2, 2 / 2 and 0.5 * 2.
    EXPECT_EQ(stq(1, 2, 2, 0.5f), f(0.5f, 1, 1));
    ctx->pipe.compositeIsAffine = 0;
    EXPECT_EQ(stq(3, 6, 4, 0.25f), f(0.75f, 1.5f, 1));
}

TEST_F(LineTextureTest, OtherChipsMultiplyBy1OverWOnlyOutsideAffineBatches)
{
    // In an affine batch S, T and Q pass unchanged. Otherwise all three are multiplied by 1/W, so
    // 1, 2, 3 with 0.5 become 0.5, 1, 1.5.
    ctx->life.chipType = ChipV3KX;
    ctx->pipe.compositeIsAffine = 1;
    EXPECT_EQ(stq(1, 2, 3, 0.5f), f(1, 2, 3));
    ctx->pipe.compositeIsAffine = 0;
    EXPECT_EQ(stq(1, 2, 3, 0.5f), f(0.5f, 1, 1.5f));
}

TEST_F(LineTextureTest, ChipTypes4And7ScaleSAndTByTheLevelZeroSizeEitherWay)
{
    // The two scales differ, 0.03125 for S and 0.015625 for T, so swapping them would show up in
    // the words.
    setupStandIns.scaleS[0] = 64.0f / 2048;
    setupStandIns.scaleT[0] = 32.0f / 2048;
    for (const int32_t chip : {ChipVestrane, ChipVestrane2}) {
        ctx->life.chipType = chip;
        ctx->pipe.compositeIsAffine = 1;
        // Q is not scaled, so it stays 1 here.
        EXPECT_EQ(stq(1, 1, 1, 0.5f), f(0.03125f, 0.015625f, 1));
        ctx->pipe.compositeIsAffine = 0;
        // Both factors apply outside affine batches: S is 0.03125 * 0.5 = 0.015625, while Q takes
        // 1/W alone and becomes 0.5.
        EXPECT_EQ(stq(1, 1, 1, 0.5f), f(0.015625f, 0.0078125f, 0.5f));
    }
}

TEST_F(LineTest, TheLineStatesCommandBitsReachEveryDrawCommand)
{
    // These bits are added to the member's own draw value: 0x10002 with 0x20800 and the restart
    // bit 4 gives 0x30806.
    ctx->pipe.primitiveCommandBits = 0x20800;
    shadow->stippleRestart = 4;
    __ZIRCAVindoLineSegment_Smooth(ctx.get(), &records[0], &records[1]);
    __ZIRCAVindoLines_T0_Flat(ctx.get(), records, 1);
    // The segment has already used the restart request, so neither draw of this strip carries bit
    // 4.
    __ZIRCAVindoLineStrip_Smooth_Fog(ctx.get(), records, 2);
    EXPECT_THAT(draws(), ElementsAreArray({std::pair{0x263u, 0x30806u},
                                           {0x263u, 0x32806u},
                                           {0x263u, 0x34802u},
                                           {0x264u, 0x34802u}}));
}

TEST_F(LineTest, AReservationThatMovesTheBufferWritesFromTheNewPointer)
{
    // Larger than the 12 words the segment needs, so the whole stream fits in the new buffer.
    std::array<uint32_t, 64> other{};
    // Makes the next reservation change the write pointer. A member must therefore read the
    // pointer after reserving; one read earlier would still lead to the old buffer.
    setupStandIns.moveOnNextReserve = true;
    setupStandIns.movedTo = other.data();
    __ZIRCAVindoLineSegment_Smooth(ctx.get(), &records[0], &records[1]);
    // The pointer ends 12 words into the new buffer: 2 for the colour, 4 for each vertex and 2 for
    // the draw.
    EXPECT_EQ(ctx->dma.dmaWritePointer, other.data() + 12);
    EXPECT_EQ(other[0], 0xFEu);
    EXPECT_EQ(other[11], 0x10002u);
    // The first word of the old buffer is still zero, so the stream was not started there.
    EXPECT_EQ(buffer[0], 0u);
}

}  // namespace
