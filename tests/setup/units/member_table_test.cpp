// Every member of the list and single-triangle roles, by its name, against the member tables:
// the main-packet mask, the second unit's packet, the command value and the words of one and of
// two triangles.
#include "setup_fixture.h"

namespace {

// Runs the list and single-triangle renderers row by row over a table of expected packet shapes. A
// row gives the renderers under test, their vertex format and the numbers that format should
// produce; the parameterised fixture hands it to the tests through GetParam(). Each test draws
// from the fixture's records, checks the reservation size, and passes the captured words to
// walk(), which steps through the packets and returns the command values for comparison.
// wordsPerTriangle leaves out words written once per call, which the tests add as `fixed`.
struct MemberCase {
    const char* name;
    BatchRunProc triangles;
    TriangleProc triangle;
    VertexFormat format;
    uint32_t mask;
    bool unit1;
    uint32_t command;
    bool fastFill;
    uint32_t wordsPerTriangle;  // list role; the single-triangle role adds its bracket
};

using enum TextureUnits;
using enum ColourForm;
// FogForm is not imported with `using enum` because its None would clash with the None of
// TextureUnits. In the rows below, None is therefore the texture column and N the fog column.
constexpr FogForm N = FogForm::None, C = FogForm::Chip, H = FogForm::Host;

// The mask and the word count of a row must agree: a vertex takes one header plus one word per set
// mask bit, and four more when unit1 is true. T01_Smooth_Fog has mask 0x1EE7 with ten bits, so 11
// + 4 = 15 words a vertex, 45 for three, and 47 with the two command words. Flat rows without host
// fog add two words for the colour. In the command, texture adds 0x2000 once, even for two units,
// and chip fog adds 0x4000.
const MemberCase members[] = {
    {"Smooth",
     &__ZIRCAVindoTriangles_Smooth,
     &__ZIRCAVindoTriangle_Smooth,
     {None, Smooth, N},
     0x1CE0,
     false,
     0x10041,
     true,
     23},
    {"Smooth_Fog",
     &__ZIRCAVindoTriangles_Smooth_Fog,
     &__ZIRCAVindoTriangle_Smooth_Fog,
     {None, Smooth, C},
     0x1EE0,
     false,
     0x14041,
     false,
     26},
    {"T0_Smooth",
     &__ZIRCAVindoTriangles_T0_Smooth,
     &__ZIRCAVindoTriangle_T0_Smooth,
     {T0, Smooth, N},
     0x1CE7,
     false,
     0x12041,
     false,
     32},
    {"T1_Smooth",
     &__ZIRCAVindoTriangles_T1_Smooth,
     &__ZIRCAVindoTriangle_T1_Smooth,
     {T1, Smooth, N},
     0x1CE0,
     true,
     0x12041,
     false,
     35},
    {"T01_Smooth",
     &__ZIRCAVindoTriangles_T01_Smooth,
     &__ZIRCAVindoTriangle_T01_Smooth,
     {T01, Smooth, N},
     0x1CE7,
     true,
     0x12041,
     false,
     44},
    {"T0_Smooth_Fog",
     &__ZIRCAVindoTriangles_T0_Smooth_Fog,
     &__ZIRCAVindoTriangle_T0_Smooth_Fog,
     {T0, Smooth, C},
     0x1EE7,
     false,
     0x16041,
     false,
     35},
    {"T1_Smooth_Fog",
     &__ZIRCAVindoTriangles_T1_Smooth_Fog,
     &__ZIRCAVindoTriangle_T1_Smooth_Fog,
     {T1, Smooth, C},
     0x1EE0,
     true,
     0x16041,
     false,
     38},
    {"T01_Smooth_Fog",
     &__ZIRCAVindoTriangles_T01_Smooth_Fog,
     &__ZIRCAVindoTriangle_T01_Smooth_Fog,
     {T01, Smooth, C},
     0x1EE7,
     true,
     0x16041,
     false,
     47},
    {"SmoothAlpha",
     &__ZIRCAVindoTriangles_SmoothAlpha,
     &__ZIRCAVindoTriangle_SmoothAlpha,
     {None, SmoothAlpha, N},
     0x1DE0,
     false,
     0x10041,
     true,
     26},
    {"Smooth_HostFog",
     &__ZIRCAVindoTriangles_Smooth_HostFog,
     &__ZIRCAVindoTriangle_Smooth_HostFog,
     {None, Smooth, H},
     0x1DE0,
     false,
     0x10041,
     true,
     26},
    {"SmoothAlpha_Fog",
     &__ZIRCAVindoTriangles_SmoothAlpha_Fog,
     &__ZIRCAVindoTriangle_SmoothAlpha_Fog,
     {None, SmoothAlpha, C},
     0x1FE0,
     false,
     0x14041,
     false,
     29},
    {"T0_SmoothAlpha",
     &__ZIRCAVindoTriangles_T0_SmoothAlpha,
     &__ZIRCAVindoTriangle_T0_SmoothAlpha,
     {T0, SmoothAlpha, N},
     0x1DE7,
     false,
     0x12041,
     false,
     35},
    {"T1_SmoothAlpha",
     &__ZIRCAVindoTriangles_T1_SmoothAlpha,
     &__ZIRCAVindoTriangle_T1_SmoothAlpha,
     {T1, SmoothAlpha, N},
     0x1DE0,
     true,
     0x12041,
     false,
     38},
    {"T01_SmoothAlpha",
     &__ZIRCAVindoTriangles_T01_SmoothAlpha,
     &__ZIRCAVindoTriangle_T01_SmoothAlpha,
     {T01, SmoothAlpha, N},
     0x1DE7,
     true,
     0x12041,
     false,
     47},
    {"T0_SmoothAlpha_Fog",
     &__ZIRCAVindoTriangles_T0_SmoothAlpha_Fog,
     &__ZIRCAVindoTriangle_T0_SmoothAlpha_Fog,
     {T0, SmoothAlpha, C},
     0x1FE7,
     false,
     0x16041,
     false,
     38},
    {"T1_SmoothAlpha_Fog",
     &__ZIRCAVindoTriangles_T1_SmoothAlpha_Fog,
     &__ZIRCAVindoTriangle_T1_SmoothAlpha_Fog,
     {T1, SmoothAlpha, C},
     0x1FE0,
     true,
     0x16041,
     false,
     41},
    {"T01_SmoothAlpha_Fog",
     &__ZIRCAVindoTriangles_T01_SmoothAlpha_Fog,
     &__ZIRCAVindoTriangle_T01_SmoothAlpha_Fog,
     {T01, SmoothAlpha, C},
     0x1FE7,
     true,
     0x16041,
     false,
     50},
    {"Flat",
     &__ZIRCAVindoTriangles_Flat,
     &__ZIRCAVindoTriangle_Flat,
     {None, Flat, N},
     0x1C00,
     false,
     0x10041,
     true,
     16},
    {"Flat_HostFog",
     &__ZIRCAVindoTriangles_Flat_HostFog,
     &__ZIRCAVindoTriangle_Flat_HostFog,
     {None, Flat, H},
     0x1DE0,
     false,
     0x10041,
     true,
     26},
    {"Flat_Fog",
     &__ZIRCAVindoTriangles_Flat_Fog,
     &__ZIRCAVindoTriangle_Flat_Fog,
     {None, Flat, C},
     0x1E00,
     false,
     0x14041,
     false,
     19},
    {"T0_Flat",
     &__ZIRCAVindoTriangles_T0_Flat,
     &__ZIRCAVindoTriangle_T0_Flat,
     {T0, Flat, N},
     0x1C07,
     false,
     0x12041,
     false,
     25},
    {"T1_Flat",
     &__ZIRCAVindoTriangles_T1_Flat,
     &__ZIRCAVindoTriangle_T1_Flat,
     {T1, Flat, N},
     0x1C00,
     true,
     0x12041,
     false,
     28},
    {"T01_Flat",
     &__ZIRCAVindoTriangles_T01_Flat,
     &__ZIRCAVindoTriangle_T01_Flat,
     {T01, Flat, N},
     0x1C07,
     true,
     0x12041,
     false,
     37},
    {"T0_Flat_Fog",
     &__ZIRCAVindoTriangles_T0_Flat_Fog,
     &__ZIRCAVindoTriangle_T0_Flat_Fog,
     {T0, Flat, C},
     0x1E07,
     false,
     0x16041,
     false,
     28},
    {"T1_Flat_Fog",
     &__ZIRCAVindoTriangles_T1_Flat_Fog,
     &__ZIRCAVindoTriangle_T1_Flat_Fog,
     {T1, Flat, C},
     0x1E00,
     true,
     0x16041,
     false,
     31},
    {"T01_Flat_Fog",
     &__ZIRCAVindoTriangles_T01_Flat_Fog,
     &__ZIRCAVindoTriangle_T01_Flat_Fog,
     {T01, Flat, C},
     0x1E07,
     true,
     0x16041,
     false,
     40},
    {"Index",
     &__ZIRCAVindoTriangles_Index,
     &__ZIRCAVindoTriangle_Index,
     {None, Index, N},
     0x1C20,
     false,
     0x10041,
     true,
     17},
    {"Index_Fog",
     &__ZIRCAVindoTriangles_Index_Fog,
     &__ZIRCAVindoTriangle_Index_Fog,
     {None, Index, C},
     0x1E20,
     false,
     0x14041,
     false,
     20},
    {"IndexFlat",
     &__ZIRCAVindoTriangles_IndexFlat,
     &__ZIRCAVindoTriangle_IndexFlat,
     {None, IndexFlat, N},
     0x1C00,
     false,
     0x10041,
     true,
     16},
    {"IndexFlat_Fog",
     &__ZIRCAVindoTriangles_IndexFlat_Fog,
     &__ZIRCAVindoTriangle_IndexFlat_Fog,
     {None, IndexFlat, C},
     0x1E00,
     false,
     0x14041,
     false,
     19},
};

class MemberTable : public SetupTest, public testing::WithParamInterface<MemberCase> {
protected:
    // Walks the words of triangles drawn from records[first..]: checks each packet header and
    // returns the draw commands found.
    std::vector<uint32_t> walk(const std::vector<uint32_t>& w, size_t from, int triangles)
    {
        // Positions are computed from the row alone, so a wrong mask or unit1 flag shifts every
        // later check. w.at() throws when the walk runs past the end, which fails the test instead
        // of reading stray memory.
        const MemberCase& m = GetParam();
        std::vector<uint32_t> commands;
        size_t at = from;
        for (int t = 0; t < triangles; ++t) {
            for (uint32_t slot = 0; slot < 3; ++slot) {
                // The second unit's packet is a header and three words, so four are stepped over.
                // Its header grows by 0x10 per slot: 0x78200, 0x78210, 0x78220.
                if (m.unit1) {
                    EXPECT_EQ(w.at(at), 0x00078200u + 0x10 * slot);
                    at += 4;
                }
                // The mask fills the upper half of the header and the slot register the lower
                // half. Mask 0x1CE0 in slot 1 gives 0x1CE00000 | 0x8000 | 0x240 = 0x1CE08240.
                EXPECT_EQ(w.at(at), (m.mask << 16 | 0x8000u | (0x23 + slot) << 4));
                // One data word follows for each mask bit: 0x1CE0 has six set, so the next packet
                // starts seven words on.
                at += 1 + std::popcount(m.mask);
            }
            // A flat colour travels once per triangle as a register and value pair, after the
            // vertices and before the command. Host fog is excluded because it gives each vertex a
            // different colour, which then sits in the vertex packets. The pair is stepped over
            // here without a check of its contents.
            if (m.format.flat() && m.format.fog != FogForm::Host)
                at += 2;
            EXPECT_EQ(w.at(at), 0x261u);
            commands.push_back(w.at(at + 1));
            at += 2;
        }
        return commands;
    }
};

TEST_P(MemberTable, TrianglesSendTheMembersWordsAndCommand)
{
    // Fast fill is switched on for every row, including those whose fastFill is false, so the test
    // also shows that textured and chip-fogged members leave the command alone.
    const MemberCase& m = GetParam();
    ctx->pipe.fastFillMode = 8;
    // Flat_HostFog wraps the whole call in eight state words, four before the first triangle and
    // four after the last. They do not grow with the triangle count: two triangles take 2 * 26 + 8
    // = 60 words.
    const uint32_t fixed = m.format.colour == Flat && m.format.fog == H ? 8 : 0;
    m.triangles(ctx.get(), records, 2);
    // Comparing the whole vector demands a single reservation covering both triangles, not one per
    // triangle. The written size is then checked against the same figure, so neither can drift
    // from the other.
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{2 * m.wordsPerTriangle + fixed});
    const std::vector<uint32_t> w = words();
    ASSERT_EQ(w.size(), 2 * m.wordsPerTriangle + fixed);
    // Fast fill shows as the value 8 in the command, turning 0x10041 into 0x10049.
    const uint32_t command = m.command | (m.fastFill ? 8 : 0);
    EXPECT_EQ(walk(w, fixed ? 4 : 0, 2), (std::vector<uint32_t>{command, command}));
}

TEST_P(MemberTable, SingleTriangleSendsTheSameWordsAsOneListTriangle)
{
    const MemberCase& m = GetParam();
    // The list role takes a flat colour from the third record, the single-triangle role from
    // provokingVertex. Pointing it at records[2] makes both draw the same colour, without which
    // the flat rows could not match.
    ctx->pipe.provokingVertex = &records[2];
    const uint32_t fixed = m.format.colour == Flat && m.format.fog == H ? 8 : 0;
    m.triangle(ctx.get(), &records[0], &records[1], &records[2], &setups[0]);
    const std::vector<uint32_t> single = words();
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{m.wordsPerTriangle + fixed});
    // Rewinding the write pointer makes the second draw overwrite the first, so words() returns
    // the list output alone. The equality also relies on setups[0] marking no texture levels,
    // since marked ones add words to the single-triangle role.
    ctx->dma.dmaWritePointer = buffer.data();
    m.triangles(ctx.get(), records, 1);
    EXPECT_EQ(words(), single);
    EXPECT_EQ(walk(single, fixed ? 4 : 0, 1), std::vector<uint32_t>{m.command});
}

TEST_P(MemberTable, PolygonSmoothAddsItsBitsAndChipType6ItsLeadIn)
{
    const MemberCase& m = GetParam();
    // This chip type puts two words, 0x188 and 0, ahead of everything else in the call, which
    // accounts for the extra 2 in the reservation.
    ctx->life.chipType = ChipK3;
    ctx->state.enables.polygonSmooth = 1;
    m.triangles(ctx.get(), records, 1);
    const uint32_t fixed = m.format.colour == Flat && m.format.fog == H ? 8 : 0;
    ASSERT_EQ(setupStandIns.reservations, std::vector<uint32_t>{m.wordsPerTriangle + fixed + 2});
    const std::vector<uint32_t> w = words();
    EXPECT_EQ(w[0], 0x188u);
    EXPECT_EQ(w[1], 0u);
    // The walk starts after the lead-in and, for Flat_HostFog, after the opening state words too:
    // 2 + 4 = 6. Fast fill is not set here, so the smoothing bits 0x8100 are the sole addition to
    // the row's command.
    EXPECT_EQ(walk(w, 2 + (fixed ? 4 : 0), 1), std::vector<uint32_t>{m.command | 0x8100});
}

// The row name becomes the test name, so a new row needs a unique one made of letters, digits and
// underscores, or GoogleTest rejects the suite.
INSTANTIATE_TEST_SUITE_P(EveryRow, MemberTable, testing::ValuesIn(members),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
