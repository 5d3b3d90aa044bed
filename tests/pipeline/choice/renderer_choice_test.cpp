// The renderer choice for a table of boards and states, and the pickers' own choices: which
// procedure lands in which slot.
#include <functional>

#include "choice_fixture.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "driver/startup.h"
#include "hw/hardware_ids.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/pickers.h"
#include "pipeline/renderer_choice.h"
#include "pipeline/state_validation.h"
#include "pixel/pixel_paths.h"
#include "raster/color_pack.h"
#include "raster/line_segments.h"
#include "raster/points.h"
#include "raster/triangle_setup.h"
#include "setup/vindo_renderers.h"
#include "state/facet_normal.h"
#include "state/feedback.h"
#include "state/lighting.h"
#include "texture/texture_state.h"

namespace {

using State = std::function<void(GLContextRecord*)>;

// These small edits are the building blocks of the tables below. They write raw fields and derive
// nothing, so an edit has an effect on the slots only when a picker runs after it.
void depth(GLContextRecord* c) { c->state.enables.depthTest = 1; }
void fog(GLContextRecord* c) { c->state.enables.fog = 1; }
void flat(GLContextRecord* c) { c->state.shadeModel = GL_FLAT; }
// Writes the derived flag itself and not a GL state that would lead to it. That suits tests that
// call __glPickRenderProcs directly. __glPickAllProcs works the flag out again, as the alpha test
// below shows when it falls back to 0, so this edit would not last there.
void alpha(GLContextRecord* c) { c->pipe.alphaNeeded = 1; }
// texturingOn is the outcome that __glPickTextureProcs reaches from an enabled target and a loaded
// texture. Setting it by hand lets a case texture a unit with no texture bound.
void unit0(GLContextRecord* c) { c->state.enables.textureUnits[0].texturingOn = 1; }
void unit1(GLContextRecord* c) { c->state.enables.textureUnits[1].texturingOn = 1; }
// The two fields are opposites and have to change together. Code that reads either one must see
// the same kind of context.
void colourIndex(GLContextRecord* c)
{
    c->life.rgbaMode = 0;
    c->life.colorIndexMode = 1;
}
// Joins several edits into one, applied in the order given, so a later part overrides an earlier
// one that writes the same field. The vector is needed because an initializer_list does not own
// its elements: its array is gone once the table entry has been built.
State all(std::initializer_list<State> parts)
{
    std::vector<State> list(parts);
    // The capture is by value because the returned State outlives this call. A reference to the
    // local vector would dangle by the time a test applies the edits.
    return [list](GLContextRecord* c) {
        for (const State& s : list)
            s(c);
    };
}

// A chip type 4 board whose device is the first value chip's draws fog on the chip.
constexpr uint32_t chipFogDevice = HardwareId::valueChipDevice;

// One board, one state and the two slots expected from them. The chip and the device together make
// the board: the fog rows use one chip with two devices and get different procedures.
struct HostCase {
    const char* name;
    int32_t chip;
    uint32_t device;
    State state;
    TriangleProc triangle;
    PackColorProc packer;
};

// The rows pin down precedence as well as plain matches. Polygon smoothing beats depth and
// texturing. Fog has specialised members only beside depth, so fog alone falls to the general
// set-up, and colour index goes there even with depth. The packer follows alphaNeeded: RGBA where
// a row includes alpha, RGB elsewhere.
const HostCase hostCases[] = {
    {"PlainSmooth", ChipK2, 0, [](GLContextRecord*) {}, &__ZIRCASetupTriangle_Smooth,
     &__ZIRCAPackColorRGB},
    {"SmoothAlpha", ChipK2, 0, alpha, &__ZIRCASetupTriangle_Smooth_Alpha, &__ZIRCAPackColorRGBA},
    {"Flat", ChipK2, 0, flat, &__ZIRCASetupTriangle_Flat, &__ZIRCAPackColorRGB},
    {"FogWithoutDepth", ChipK2, 0, fog, &__ZIRCASetupTriangle_General, &__ZIRCAPackColorRGB},
    {"ColourIndexWithDepth", ChipK2, 0, all({colourIndex, depth}), &__ZIRCASetupTriangle_General,
     &__ZIRCAPackColorRGB},
    {"DepthSmooth", ChipK2, 0, depth, &__ZIRCASetupTriangle_Depth_Smooth, &__ZIRCAPackColorRGB},
    {"DepthSmoothAlphaFog", ChipK3, 0, all({depth, alpha, fog}),
     &__ZIRCASetupTriangle_Depth_Smooth_Alpha_Fog, &__ZIRCAPackColorRGBA},
    {"DepthSmoothFogOnAHostFogBoard", ChipVestrane, 4, all({depth, fog}),
     &__ZIRCASetupTriangle_Depth_Smooth_HostFog, &__ZIRCAPackColorRGB},
    {"DepthSmoothAlphaFogOnAHostFogBoard", ChipVestrane, 4, all({depth, fog, alpha}),
     &__ZIRCASetupTriangle_Depth_Smooth_Alpha_HostFog, &__ZIRCAPackColorRGBA},
    {"DepthSmoothFogOnTheFirstValueChip", ChipVestrane, chipFogDevice, all({depth, fog}),
     &__ZIRCASetupTriangle_Depth_Smooth_Fog, &__ZIRCAPackColorRGB},
    {"DepthFlatFogOnAHostFogBoard", ChipVestrane, 4, all({depth, fog, flat}),
     &__ZIRCASetupTriangle_Depth_Flat_HostFog, &__ZIRCAPackColorRGB},
    {"DepthFlat", ChipVestrane2, 0, all({depth, flat}), &__ZIRCASetupTriangle_Depth_Flat,
     &__ZIRCAPackColorRGB},
    {"PolygonSmoothBeforeAll", ChipK2, 0,
     all({depth, unit0, [](GLContextRecord* c) { c->state.enables.polygonSmooth = 1; }}),
     &__ZIRCASetupTriangle_PolygonSmooth, &__ZIRCAPackColorRGB},
    {"TexturedK1", ChipK1, 0, unit0, &__ZIRCASetupTriangle_Textured_K1, &__ZIRCAPackColorRGB},
    {"TexturedK2", ChipK2, 0, unit0, &__ZIRCASetupTriangle_Textured, &__ZIRCAPackColorRGB},
    {"TexturedK2SplitFilters", ChipK2, 0,
     all({unit0, [](GLContextRecord* c) { c->pipe.textureFilterSplit = 1; }}),
     &__ZIRCASetupTriangle_TexturedFilter_K2, &__ZIRCAPackColorRGB},
    {"TexturedValueChipAffine", ChipVestrane2, 0, unit0,
     &__ZIRCASetupTriangle_TexturedAffine_Vestrane, &__ZIRCAPackColorRGB},
    {"TexturedValueChipPerspective", ChipVestrane, 0,
     all({unit0, [](GLContextRecord* c) { c->shadow.registerShadow->perspective = 2; }}),
     &__ZIRCASetupTriangle_TexturedPersp_Vestrane, &__ZIRCAPackColorRGB},
    {"TexturedNewerCoreUnit1", ChipVestrane4, 0, unit1, &__ZIRCASetupTriangle_Textured,
     &__ZIRCAPackColorRGB},
};

class HostChoice : public testing::TestWithParam<HostCase> {};

// The order of steps matters: the context must exist before the state is edited, and the edits
// must be complete before the single pick, since the slots are not updated by a later change of
// state.
TEST_P(HostChoice, PicksTheSetupOfTheState)
{
    const HostCase& h = GetParam();
    ChoiceContext c(h.chip, h.device);
    h.state(c.ctx());
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.triangleProc, h.triangle);
    EXPECT_EQ(c.ctx()->procs.packColorProc, h.packer);
}

// The row name becomes the suffix of the test name, so names must be unique within a table and
// hold only letters, digits and underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(Boards, HostChoice, testing::ValuesIn(hostCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected members for six slots. The quad strip and fan slots are listed because shading
// changes which family fills them. Under flat shading GL colours quad 1 of a strip from vertex 4,
// while a triangle strip would colour its first two triangles from vertices 3 and 4. Smooth
// shading has no such clash, so there the triangle strip member serves quad strips and the polygon
// member serves fans.
struct VindoCase {
    const char* name;
    int32_t chip;
    uint32_t device;
    State state;
    TriangleProc triangle;
    BatchRunProc triangles;
    BatchRunProc quadStrip;
    FanRunProc fan;
    BatchRunProc lines;
    BatchRunProc lineStrip;
};

// Lines do not follow the triangles in each respect. On the host-fog board the triangles take
// HostFog members while the lines take the ordinary Fog ones, and flat colour index lines share
// the RGBA flat members. Texturing outranks both splits: a textured row uses the Fog members on
// that board, and colour index with unit 0 takes the T0 rows. Bit 17 of generalMode and the split
// filters on ChipK2 each change the single-triangle slot and leave the other five alone.
const VindoCase vindoCases[] = {
    {"SmoothAlphaFog", ChipK2, 0, all({depth, alpha, fog}), &__ZIRCAVindoTriangle_SmoothAlpha_Fog,
     &__ZIRCAVindoTriangles_SmoothAlpha_Fog, &__ZIRCAVindoTriangleStrip_SmoothAlpha_Fog,
     &__ZIRCAVindoPolygon_SmoothAlpha_Fog, &__ZIRCAVindoLines_SmoothAlpha_Fog,
     &__ZIRCAVindoLineStrip_SmoothAlpha_Fog},
    {"SmoothAlphaFogOnAHostFogBoard", ChipVestrane, 4, all({depth, alpha, fog}),
     &__ZIRCAVindoTriangle_Smooth_HostFog, &__ZIRCAVindoTriangles_Smooth_HostFog,
     &__ZIRCAVindoTriangleStrip_Smooth_HostFog, &__ZIRCAVindoPolygon_Smooth_HostFog,
     &__ZIRCAVindoLines_SmoothAlpha_Fog, &__ZIRCAVindoLineStrip_SmoothAlpha_Fog},
    {"SmoothWithoutDepthDrawsStripsWithoutZ", ChipK2, 0, [](GLContextRecord*) {},
     &__ZIRCAVindoTriangle_Smooth, &__ZIRCAVindoTriangles_Smooth, &__ZIRCAVindoTriangleStrip_Smooth,
     &__ZIRCAVindoPolygon_Smooth, &__ZIRCAVindoLines_Smooth, &__ZIRCAVindoLineStrip_Smooth_XY},
    {"FlatTakesQuadStripAndFanMembers", ChipK2, 0, all({depth, flat}), &__ZIRCAVindoTriangle_Flat,
     &__ZIRCAVindoTriangles_Flat, &__ZIRCAVindoQuadStrip_Flat, &__ZIRCAVindoTriangleFan_Flat,
     &__ZIRCAVindoLines_Flat, &__ZIRCAVindoLineStrip_Flat},
    {"FlatWithoutFastFill", ChipK2, 0,
     all({depth, flat,
          [](GLContextRecord* c) { c->shadow.registerShadow->generalMode = 1u << 17; }}),
     &__ZIRCAVindoTriangle_Flat_NoFastFill, &__ZIRCAVindoTriangles_Flat,
     &__ZIRCAVindoQuadStrip_Flat, &__ZIRCAVindoTriangleFan_Flat, &__ZIRCAVindoLines_Flat,
     &__ZIRCAVindoLineStrip_Flat},
    {"FlatFogOnAHostFogBoard", ChipVestrane, 4, all({depth, flat, fog}),
     &__ZIRCAVindoTriangle_Flat_HostFog, &__ZIRCAVindoTriangles_Flat_HostFog,
     &__ZIRCAVindoQuadStrip_Flat_HostFog, &__ZIRCAVindoTriangleFan_Flat_HostFog,
     &__ZIRCAVindoLines_Flat_Fog, &__ZIRCAVindoLineStrip_Flat_Fog},
    {"ColourIndexFlatLinesTakeTheFlatMembers", ChipK2, 0, all({colourIndex, depth, flat, fog}),
     &__ZIRCAVindoTriangle_IndexFlat_Fog, &__ZIRCAVindoTriangles_IndexFlat_Fog,
     &__ZIRCAVindoQuadStrip_IndexFlat_Fog, &__ZIRCAVindoTriangleFan_IndexFlat_Fog,
     &__ZIRCAVindoLines_Flat_Fog, &__ZIRCAVindoLineStrip_Flat_Fog},
    {"ColourIndexSmooth", ChipK2, 0, all({colourIndex, depth}), &__ZIRCAVindoTriangle_Index,
     &__ZIRCAVindoTriangles_Index, &__ZIRCAVindoTriangleStrip_Index, &__ZIRCAVindoPolygon_Index,
     &__ZIRCAVindoLines_Index, &__ZIRCAVindoLineStrip_Index},
    {"ColourIndexTexturedTakesTheRgbaRows", ChipK2, 0, all({colourIndex, unit0, depth}),
     &__ZIRCAVindoTriangle_T0_Smooth, &__ZIRCAVindoTriangles_T0_Smooth,
     &__ZIRCAVindoTriangleStrip_T0_Smooth, &__ZIRCAVindoPolygon_T0_Smooth,
     &__ZIRCAVindoLines_T0_Smooth, &__ZIRCAVindoLineStrip_T0_Smooth},
    {"TexturedFogOnAHostFogBoardUsesChipFog", ChipVestrane, 4, all({unit0, depth, fog}),
     &__ZIRCAVindoTriangle_T0_Smooth_Fog, &__ZIRCAVindoTriangles_T0_Smooth_Fog,
     &__ZIRCAVindoTriangleStrip_T0_Smooth_Fog, &__ZIRCAVindoPolygon_T0_Smooth_Fog,
     &__ZIRCAVindoLines_T0_Smooth_Fog, &__ZIRCAVindoLineStrip_T0_Smooth_Fog},
    {"BothUnitsFlat", ChipVestrane4, 0, all({unit0, unit1, flat}), &__ZIRCAVindoTriangle_T01_Flat,
     &__ZIRCAVindoTriangles_T01_Flat, &__ZIRCAVindoQuadStrip_T01_Flat,
     &__ZIRCAVindoTriangleFan_T01_Flat, &__ZIRCAVindoLines_T01_Flat,
     &__ZIRCAVindoLineStrip_T01_Flat},
    {"UnitOneSmoothAlpha", ChipK5, 0, all({unit1, alpha}), &__ZIRCAVindoTriangle_T1_SmoothAlpha,
     &__ZIRCAVindoTriangles_T1_SmoothAlpha, &__ZIRCAVindoTriangleStrip_T1_SmoothAlpha,
     &__ZIRCAVindoPolygon_T1_SmoothAlpha, &__ZIRCAVindoLines_T1_SmoothAlpha,
     &__ZIRCAVindoLineStrip_T1_SmoothAlpha},
    {"SplitFiltersOnK2GoThroughTheHostSetup", ChipK2, 0,
     all({unit0, depth, [](GLContextRecord* c) { c->pipe.textureFilterSplit = 1; }}),
     &__ZIRCASetupTriangle_TexturedFilter_K2, &__ZIRCAVindoTriangles_T0_Smooth,
     &__ZIRCAVindoTriangleStrip_T0_Smooth, &__ZIRCAVindoPolygon_T0_Smooth,
     &__ZIRCAVindoLines_T0_Smooth, &__ZIRCAVindoLineStrip_T0_Smooth},
};

class VindoChoice : public testing::TestWithParam<VindoCase> {};

// Same steps as the host test, with the set-up engine switched on before the pick. The case table
// has no packer column because the expected packer is the same for each row.
TEST_P(VindoChoice, PicksTheRowMembers)
{
    const VindoCase& v = GetParam();
    ChoiceContext c(v.chip, v.device);
    // The option is global and not part of the context. It alone separates the two tables: ChipK2
    // with an untouched state expects __ZIRCASetupTriangle_Smooth in the host table and
    // __ZIRCAVindoTriangle_Smooth here.
    driverOptions.setupEngineInUse = 1;
    v.state(c.ctx());
    __glPickRenderProcs(c.ctx());
    const ProcedureSlots& p = c.ctx()->procs;
    EXPECT_EQ(p.triangleProc, v.triangle);
    EXPECT_EQ(p.triangleBatchProc, v.triangles);
    EXPECT_EQ(p.quadStripBatchProc, v.quadStrip);
    EXPECT_EQ(p.triangleFanBatchProc, v.fan);
    EXPECT_EQ(p.lineBatchProc, v.lines);
    EXPECT_EQ(p.lineStripBatchProc, v.lineStrip);
    // Every slot holds a member, and the set-up engine always takes the alpha byte.
    EXPECT_NE(p.triangleStripBatchProc, nullptr);
    EXPECT_NE(p.quadBatchProc, nullptr);
    EXPECT_NE(p.polygonBatchProc, nullptr);
    EXPECT_NE(p.lineSegmentProc, nullptr);
    EXPECT_EQ(p.packColorProc, &__ZIRCAPackColorRGBA);
}

INSTANTIATE_TEST_SUITE_P(Boards, VindoChoice, testing::ValuesIn(vindoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Antialiasing has a segment member but no batch member, so the batch slot keeps the set-up
// engine's smooth lines although lineSmooth is on.
TEST(VindoLines, SmoothLinesReplaceOnlyTheSegmentProcedure)
{
    ChoiceContext c(ChipK2);
    driverOptions.setupEngineInUse = 1;
    c.ctx()->state.enables.lineSmooth = 1;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.lineSegmentProc, &__ZIRCALineSegment_Antialiased);
    EXPECT_EQ(c.ctx()->procs.lineBatchProc, &__ZIRCAVindoLines_Smooth);
}

// In contrast to lineSmooth, textureAALines replaces the batch and strip slots too. Leaving either
// on the set-up engine's member would draw strips and separate lines in different ways.
TEST(VindoLines, TheLineTextureTakesAllThreeLineSlots)
{
    ChoiceContext c(ChipVestrane2);
    driverOptions.setupEngineInUse = 1;
    c.ctx()->state.enables.textureAALines = 1;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.lineSegmentProc, &__ZIRCALineSegment_TextureAA);
    EXPECT_EQ(c.ctx()->procs.lineBatchProc, &__ZIRCALineBatch_TextureAA);
    EXPECT_EQ(c.ctx()->procs.lineStripBatchProc, &__ZIRCALineStripBatch_TextureAA);
}

// Just the segment slot, with the set-up engine off. The board is fixed to ChipK2 in the test, so
// a row needs no chip or device.
struct SegmentCase {
    const char* name;
    State state;
    LineSegmentProc segment;
};

// Depth has members for smooth, smooth with alpha, smooth with fog, and flat. Depth with flat
// shading and fog has none and falls to the general segment.
const SegmentCase segmentCases[] = {
    {"SmoothStippled",
     [](GLContextRecord* c) {
         c->state.enables.lineSmooth = 1;
         c->state.enables.lineStipple = 1;
         // GL reads the pattern from its lowest bit, so 0xF0F0 skips four fragments and then draws
         // four. A pattern with gaps is what makes stippling count for a smooth line.
         c->state.lineStipplePattern = 0xF0F0;
     },
     &__ZIRCALineSegment_AntialiasedStipple},
    {"SmoothWithAFullPattern",
     [](GLContextRecord* c) {
         // The pattern is left as the context has it. GL starts with all bits set, which drops no
         // fragment, so the plain antialiased segment gives the same line. Without lineSmooth the
         // last row shows the enable bit alone leading to the general segment.
         c->state.enables.lineSmooth = 1;
         c->state.enables.lineStipple = 1;
     },
     &__ZIRCALineSegment_Antialiased},
    {"DepthSmoothFog", all({depth, fog}), &__ZIRCALineSegment_Depth_Smooth_Fog},
    {"DepthSmoothAlpha", all({depth, alpha}), &__ZIRCALineSegment_Depth_Smooth_Alpha},
    {"DepthFlat", all({depth, flat}), &__ZIRCALineSegment_Depth_Flat},
    {"DepthFlatFog", all({depth, flat, fog}), &__ZIRCALineSegment_General},
    {"Flat", flat, &__ZIRCALineSegment_Flat},
    {"Smooth", [](GLContextRecord*) {}, &__ZIRCALineSegment_Smooth},
    {"Textured", unit0, &__ZIRCALineSegment_General},
    {"Stippled", [](GLContextRecord* c) { c->state.enables.lineStipple = 1; },
     &__ZIRCALineSegment_General},
};

class SegmentChoice : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentChoice, PicksTheSegmentOfTheState)
{
    ChoiceContext c(ChipK2);
    GetParam().state(c.ctx());
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.lineSegmentProc, GetParam().segment);
}

INSTANTIATE_TEST_SUITE_P(States, SegmentChoice, testing::ValuesIn(segmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One context goes through three picks, and depth and fog stay on throughout. Each step therefore
// changes a single field, and the new members can be put down to that field.
TEST(PointChoice, WideDepthFogPointsTakeTheWideMembers)
{
    ChoiceContext c(ChipK2);
    c.ctx()->state.pointSizeInteger = 2;
    depth(c.ctx());
    fog(c.ctx());
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.pointProc, &__ZIRCADrawPoint_Wide);
    EXPECT_EQ(c.ctx()->procs.pointRunProc, &__ZIRCADrawPoints_Wide_Depth_Fog);

    // Back at size 1 the single-point slot names fog but not depth, while the run slot names both.
    c.ctx()->state.pointSizeInteger = 1;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.pointProc, &__ZIRCADrawPoint_Fog);
    EXPECT_EQ(c.ctx()->procs.pointRunProc, &__ZIRCADrawPoints_Depth_Fog);

    // Smoothing overrides depth and fog in both slots, since neither was turned off before this
    // pick.
    c.ctx()->state.enables.pointSmooth = 1;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.pointProc, &__ZIRCADrawPoint_Smooth);
    EXPECT_EQ(c.ctx()->procs.pointRunProc, &__ZIRCADrawPoints_Smooth);
}

// Changes the back mode alone, so a picker that looked just at the front would fail. The second
// pick checks that the flag is written back to 0 and does not stay set from the first.
TEST(RenderChoice, APolygonModeOtherThanFillIsNoted)
{
    ChoiceContext c(ChipK2);
    c.ctx()->state.polygonModeBack = GL_LINE;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.polygonModeNotFill, 1);
    c.ctx()->state.polygonModeBack = GL_FILL;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.polygonModeNotFill, 0);
}

// ---- The pickers ----

TEST(Pickers, VertexNeedsFollowTexturingLightingFogAndClipPlanes)
{
    ChoiceContext c(ChipK2);
    // __glPickAllProcs finishes by calling through this slot, so it has to hold a procedure before
    // the first pick.
    c.ctx()->procs.stateChangeProc = &__glDeriveStateHost;
    __glPickAllProcs(c.ctx());
    // The needs are bit masks. The untouched smooth state gives 0x40, and the colour mask adds 0x1
    // to that for a vertex that carries its own colour.
    EXPECT_EQ(c.ctx()->pipe.vertexNeeds, 0x40u);
    EXPECT_EQ(c.ctx()->pipe.colorVertexNeeds, 0x41u);
    unit0(c.ctx());
    __glPickAllProcs(c.ctx());
    // Texturing unit 0 adds 0x4: 0x40 | 0x4 = 0x44.
    EXPECT_EQ(c.ctx()->pipe.vertexNeeds, 0x44u);
    // Eye-linear generation of r reads the eye coordinates as s and t would.
    c.ctx()->state.enables.textureUnits[0].genR = 1;
    __glPickAllProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.vertexNeeds, 0x54u);
    // Clearing the whole unit drops texturingOn and genR together, so the bits 0x4 and 0x10 seen
    // so far must go before lighting and fog add theirs.
    c.ctx()->state.enables.textureUnits[0] = {};
    c.ctx()->state.enables.lighting = 1;
    c.ctx()->state.enables.fog = 1;
    __glPickAllProcs(c.ctx());
    // 0x78 is 0x40 | 0x20 | 0x10 | 0x08. Lighting and fog are switched on together, so this line
    // checks their union and not which bit belongs to which.
    EXPECT_EQ(c.ctx()->pipe.vertexNeeds, 0x78u);
    c.ctx()->state.enables.lighting = 0;
    c.ctx()->state.enables.fog = 0;
    // The field is a mask with a bit for each plane. One plane enabled is enough to bring back
    // 0x10, the bit that eye-linear generation set: 0x40 | 0x10 = 0x50.
    c.ctx()->state.enables.clipPlaneEnables = 0x4;
    flat(c.ctx());
    __glPickAllProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.vertexNeeds, 0x50u);
    // Under flat shading the colour mask is 0, against 0x41 in the smooth state at the start.
    EXPECT_EQ(c.ctx()->pipe.colorVertexNeeds, 0u);
}

// The steps share a context, so each cause is turned off before the next is tried, except at the
// end, where the point is that causes still present are ignored.
TEST(Pickers, AlphaIsNeededByTheAlphaTestAlphaBitsAndAlphaBlends)
{
    ChoiceContext c(ChipK2);
    c.ctx()->procs.stateChangeProc = &__glDeriveStateHost;
    __glPickAllProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.alphaNeeded, 0);
    c.ctx()->state.enables.blend = 1;
    // Blending counts because this factor reads the source alpha.
    c.ctx()->state.blendDstFactor = GL_ONE_MINUS_SRC_ALPHA;
    __glPickAllProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.alphaNeeded, 1);
    // The pick-all ends in the state-change procedure, so the word has it too.
    EXPECT_NE(c.ctx()->pipe.modeWord & 0x20u, 0u);
    // With blending off, the 8 alpha bits set next are the one cause left, so the flag staying at
    // 1 must come from them.
    c.ctx()->state.enables.blend = 0;
    c.ctx()->life.alphaBits = 8;
    __glPickAllProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.alphaNeeded, 1);
    // The alpha bits are still 8 and the alpha test is switched on as well, yet the result is 0:
    // in colour index mode there is no alpha, and that check has to outrank the causes.
    colourIndex(c.ctx());
    c.ctx()->state.enables.alphaTest = 1;
    __glPickAllProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.alphaNeeded, 0);
}

// Covers the draw and read bases in a double-buffered context, then in one without a back buffer.
TEST(Pickers, BothBuffersDrawThroughTheBackWhenThereIsOne)
{
    ChoiceContext c(ChipK2);
    c.ctx()->state.drawBuffer = GL_FRONT_AND_BACK;
    __glPickBufferBases(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.drawBase, c.ctx()->life.backBufferDesc);
    EXPECT_EQ(c.ctx()->pipe.readBase, c.ctx()->life.backBufferDesc);
    // The draw buffer still asks for front and back, and with no back buffer the front is all that
    // can be picked.
    c.ctx()->life.doubleBuffered = 0;
    c.ctx()->state.readBuffer = GL_FRONT_LEFT;
    __glPickBufferBases(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.drawBase, c.ctx()->life.frontBufferDesc);
    EXPECT_EQ(c.ctx()->pipe.readBase, c.ctx()->life.frontBufferDesc);
    // GL_NONE leaves the bases as they were.
    c.ctx()->state.drawBuffer = GL_NONE;
    // The base is first set to the back buffer, the opposite of what the last pick left. If the
    // picker wrote the front buffer again for GL_NONE, the comparison would show it. Without this
    // line the old value would hide such a write.
    c.ctx()->pipe.drawBase = c.ctx()->life.backBufferDesc;
    __glPickBufferBases(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.drawBase, c.ctx()->life.backBufferDesc);
}

// Pairs the standard triangle with batchPathAllowed, because the same picker decides both and a
// wrong flag would route triangles past the chosen procedure.
struct TriangleCase {
    const char* name;
    State state;
    StdTriangleProc proc;
    uint8_t batchPath;
};

// Where states compete, the render mode comes first, then the facet normal, then polygon offset.
// The batch path is refused only in feedback and selection, which have to see the primitives one
// at a time. The offset row enables offset for lines while the modes are still fill, and the
// offset triangle is expected all the same.
const TriangleCase triangleCases[] = {
    {"Smooth", [](GLContextRecord*) {}, &__glDrawTriangle_Smooth, 1},
    {"Flat", flat, &__glDrawTriangle_Flat, 1},
    {"ModesDiffer", [](GLContextRecord* c) { c->state.polygonModeFront = GL_LINE; },
     &__glDrawTriangle_PolygonMode, 1},
    {"BothPoints",
     [](GLContextRecord* c) { c->state.polygonModeFront = c->state.polygonModeBack = GL_POINT; },
     &__glDrawTriangle_PolygonMode, 1},
    {"Offset", [](GLContextRecord* c) { c->state.enables.polygonOffsetLine = 1; },
     &__glDrawTriangle_Offset, 1},
    {"FacetNormalOverOffset",
     [](GLContextRecord* c) {
         c->state.enables.polygonOffsetFill = 1;
         // Offset is enabled in the same row, so this checks that the front-face mode is tested
         // first. The selection row uses the same value to show that the render mode comes before
         // both.
         c->state.frontFaceMode = 0x85D0;
     },
     &__glDrawTriangle_FacetNormal, 1},
    {"Feedback", [](GLContextRecord* c) { c->state.renderMode = GL_FEEDBACK; },
     &__glFeedbackTriangle, 0},
    {"Selection",
     [](GLContextRecord* c) {
         c->state.renderMode = GL_SELECT;
         c->state.frontFaceMode = 0x85D0;
     },
     &__glSelectTriangle, 0},
};

class TrianglePicker : public testing::TestWithParam<TriangleCase> {};

// Calls the triangle picker directly and not through __glPickAllProcs, which can turn
// batchPathAllowed off afterwards because of the standard-pipe option.
TEST_P(TrianglePicker, PicksTheStandardTriangle)
{
    ChoiceContext c(ChipK2);
    GetParam().state(c.ctx());
    __glPickTriangleProc(c.ctx());
    EXPECT_EQ(c.ctx()->procs.stdTriangleProc, GetParam().proc);
    EXPECT_EQ(c.ctx()->pipe.batchPathAllowed, GetParam().batchPath);
}

INSTANTIATE_TEST_SUITE_P(States, TrianglePicker, testing::ValuesIn(triangleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pickers, OnlyAPlainCopyTakesTheFastCopyPixels)
{
    ChoiceContext c(ChipK2);
    __glPickPixelProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.copyPixelsHook, &__ZIRCACopyPixels);
    // Blending is on but the factors are untouched. GL starts with GL_ONE and GL_ZERO, which give
    // source * 1 + destination * 0, the source unchanged, so the fast copy is still right. The
    // enable bit alone must not send the copy to the generic path.
    c.ctx()->state.enables.blend = 1;
    __glPickPixelProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.copyPixelsHook, &__ZIRCACopyPixels);
    c.ctx()->state.blendSrcFactor = GL_SRC_ALPHA;
    __glPickPixelProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.copyPixelsHook, &__glCopyPixelsGeneric);

    ChoiceContext newer(ChipV3KX);
    __glPickPixelProcs(newer.ctx());
    EXPECT_EQ(newer.ctx()->procs.copyPixelsHook, &__ZIRCAV3KXCopyPixels);

    // A fresh context keeps the blend state above out of this check. The alpha test must move both
    // hooks, since drawn and copied pixels alike produce fragments that the test can discard.
    ChoiceContext value(ChipVestrane);
    value.ctx()->state.enables.alphaTest = 1;
    __glPickPixelProcs(value.ctx());
    EXPECT_EQ(value.ctx()->procs.drawPixelsHook, &__glDrawPixelsGeneric);
    EXPECT_EQ(value.ctx()->procs.copyPixelsHook, &__glCopyPixelsGeneric);
}

TEST(Pickers, TheStandardPipeSwitchKeepsTheBatchPathOff)
{
    ChoiceContext c(ChipK2);
    c.ctx()->procs.stateChangeProc = &__glDeriveStateHost;
    // __glPickAllProcs reaches the triangle picker through this slot. For the smooth, filled state
    // that picker alone allows the batch path, as the triangle table shows, so the 0 expected
    // below can come only from the option.
    c.ctx()->procs.pickTriangleProc = &__glPickTriangleProc;
    driverOptions.useStandardGeometryPipe = 1;
    __glPickAllProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.batchPathAllowed, 0);
    // Checks that the flag returns on the next pick, and also puts the global option back for the
    // tests that run later.
    driverOptions.useStandardGeometryPipe = 0;
    __glPickAllProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.batchPathAllowed, 1);
}

}  // namespace

namespace {

// ---- The texture picker ----

void bindTexture2D(GLContextRecord* c, uint32_t downloadState)
{
    c->state.enables.textureUnits[0].texture2D = 1;
    choiceLog.textureBound = true;
    choiceLog.downloadState = downloadState;
}

// The target is enabled and a texture is bound, so only the download state keeps the unit from
// texturing. Bit 0x4 of the mode word follows texturingOn and must stay clear with it.
TEST(TexturePicker, ATextureNeverLoadedLeavesTheUnitWithout)
{
    ChoiceContext c(ChipK2);
    bindTexture2D(c.ctx(), 0);
    __glPickTextureProcs(c.ctx());
    EXPECT_EQ(c.ctx()->state.enables.textureUnits[0].texturingOn, 0);
    EXPECT_EQ(c.ctx()->pipe.modeWord & 0x4u, 0u);
    EXPECT_EQ(c.ctx()->pipe.textureInUse, nullptr);
}

TEST(TexturePicker, ALoadedTextureTexturesTheUnitAndAPendingOneWaitsForTheSubmit)
{
    ChoiceContext c(ChipK3);
    bindTexture2D(c.ctx(), 1);
    __glPickTextureProcs(c.ctx());
    EXPECT_EQ(c.ctx()->state.enables.textureUnits[0].texturingOn, 1);
    EXPECT_EQ(c.ctx()->pipe.modeWord & 0x4u, 0x4u);
    EXPECT_EQ(c.ctx()->pipe.targetInUse, static_cast<uint32_t>(GL_TEXTURE_2D));
    EXPECT_EQ(c.ctx()->pipe.downloadPending[0], 0);
    // The target in use changed from none to 2D: the texture registers are reloaded.
    EXPECT_EQ(choiceLog.textureReloads, 1);

    // The same texture turns from loaded to pending on the same context. The target in use does
    // not change, so the reload count must stay at 1, and pendingTexture has to be set for the
    // submit to find it.
    choiceLog.downloadState = 2;
    __glPickTextureProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.downloadPending[0], 1);
    EXPECT_NE(c.ctx()->pipe.pendingTexture, nullptr);
    EXPECT_EQ(choiceLog.textureReloads, 1);
}

// The texture is loaded, the state that textures unit 0 in an RGBA context, so colour index mode
// is the one reason for the 0.
TEST(TexturePicker, AColourIndexContextNeverTextures)
{
    ChoiceContext c(ChipK2);
    colourIndex(c.ctx());
    bindTexture2D(c.ctx(), 1);
    __glPickTextureProcs(c.ctx());
    EXPECT_EQ(c.ctx()->state.enables.textureUnits[0].texturingOn, 0);
}

TEST(TexturePicker, K2SplitsFiltersOnWindowsNtOnly)
{
    ChoiceContext c(ChipK2);
    bindTexture2D(c.ctx(), 1);
    // A mipmapped minification filter can never equal the magnification filter, which GL limits to
    // GL_NEAREST and GL_LINEAR, so a split is needed whatever the other one is.
    choiceLog.minFilter = GL_LINEAR_MIPMAP_LINEAR;
    __glPickTextureProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.textureFilterSplit, 1);
    // Turning the split on reloads once more than the change of target alone.
    EXPECT_EQ(choiceLog.textureReloads, 2);
    // Equal plain filters need no split; different ones do.
    choiceLog.minFilter = GL_LINEAR;
    __glPickTextureProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.textureFilterSplit, 0);
    // The magnification filter is not touched in this test. GL_LINEAR matched it a moment ago, so
    // GL_NEAREST now differs from it and the split returns.
    choiceLog.minFilter = GL_NEAREST;
    __glPickTextureProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.textureFilterSplit, 1);

    // A new context is used so that a 0 at the end cannot be confused with a split left over from
    // the picks above.
    ChoiceContext nine(ChipK2);
    isWin9x = TRUE;
    bindTexture2D(nine.ctx(), 1);
    choiceLog.minFilter = GL_LINEAR_MIPMAP_LINEAR;
    __glPickTextureProcs(nine.ctx());
    // Put back before the check, because the flag is global and later tests expect Windows NT
    // behaviour.
    isWin9x = FALSE;
    EXPECT_EQ(nine.ctx()->pipe.textureFilterSplit, 0);
}

// Unit 1 is used so that unit 0 can show the untouched result. The units must be judged
// separately.
TEST(TexturePicker, OnlyMatchingGenerationOfSAndTTakesItsOwnProcedure)
{
    ChoiceContext c(ChipK2);
    TextureUnitEnables& u = c.ctx()->state.enables.textureUnits[1];
    u.genS = u.genT = 1;
    __glPickTextureProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.texGenProcs[1], &__glTexGenEyeLinear);
    EXPECT_EQ(c.ctx()->procs.texGenProcs[0], &__glTexGenNone);
    // q is generated while s and t still match. The eye-linear procedure is for s and t alone, so
    // a third coordinate has to lead to the mixed one.
    u.genQ = 1;
    __glPickTextureProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.texGenProcs[1], &__glTexGenMixed);
}

// ---- The lighting procedure ----

struct LightingCase {
    const char* name;
    LightingChoice lights;
    bool twoSided;
    State state;
    LightingProc proc;
};

void lit(GLContextRecord* c) { c->state.enables.lighting = 1; }

// A single light gets the most specialised member. With several, the second value picks the
// member: 0 gives infinite, 1 local, and 9, which is 8 | 1, local spot. Fog alone means
// exponential fog, because GL_EXP is GL's initial fog mode, which is why the linear row sets the
// mode itself. Two-sided lighting has one fast member, for a single infinite light with that
// second value at 0; with it at 1 the general procedure is expected.
const LightingCase lightingCases[] = {
    {"OneInfinite", {1, 0, true, false}, false, lit, &__glLightBatchOneInfinite},
    {"OneLocalViewer", {1, 1, false, true}, false, lit, &__glLightBatchOneLocalViewer},
    {"OneLocal", {1, 1, false, false}, false, lit, &__glLightBatchOneLocal},
    {"ExponentialFogTakesTheGeneralProcedure",
     {1, 0, true, false},
     false,
     all({lit, fog}),
     &__glLightBatchGeneral},
    {"LinearFogKeepsTheFastOne",
     {1, 0, true, false},
     false,
     all({lit, fog, [](GLContextRecord* c) { c->state.fogState.mode = GL_LINEAR; }}),
     &__glLightBatchOneInfinite},
    {"TwoSidedSingleInfinite", {1, 0, true, false}, true, lit, &__glLightBatchOneInfiniteTwoSided},
    {"TwoSidedSingleInfiniteWithAKindBit", {1, 1, true, false}, true, lit, &__glLightBatchGeneral},
    {"SeveralInfinite", {3, 0, false, false}, false, lit, &__glLightBatchInfinite},
    {"SeveralLocal", {2, 1, false, false}, false, lit, &__glLightBatchLocal},
    {"SeveralSpots", {2, 9, false, false}, false, lit, &__glLightBatchLocalSpot},
    {"SeveralWithColourMaterial",
     {2, 0, false, false},
     false,
     all({lit, [](GLContextRecord* c) { c->state.enables.colorMaterial = 1; }}),
     &__glLightBatchGeneral},
    {"ColourIndex", {1, 0, true, false}, false, all({lit, colourIndex}), &__glLightBatchGeneral},
};

class LightingPicker : public testing::TestWithParam<LightingCase> {};

// choiceLog is filled before the pick because the picker reads the lights through it. The stage
// slot is checked only for holding a procedure, since the rows differ in the batch procedure it
// works with.
TEST_P(LightingPicker, PicksTheBatchLightingProcedure)
{
    ChoiceContext c(ChipK2);
    choiceLog.lighting = GetParam().lights;
    choiceLog.twoSided = GetParam().twoSided;
    GetParam().state(c.ctx());
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.lightingProc, GetParam().proc);
    EXPECT_NE(c.ctx()->procs.lightingStageProc, nullptr);
}

INSTANTIATE_TEST_SUITE_P(States, LightingPicker, testing::ValuesIn(lightingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one context through plain, culling and two-sided lighting states. Culling changes the
// cull stage and two-sided lighting the render procedure, so the two slots are checked as separate
// decisions.
TEST(StagePicker, TwoSidedLightingAndCullingTakeTheGeneralRenderAndCull)
{
    ChoiceContext c(ChipK2);
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.cullStageProc, &__glCullTrianglesOneSided);
    EXPECT_EQ(c.ctx()->pipe.triangleRenderProc, &__glRenderTriangleBatch);
    c.ctx()->state.enables.cullFace = 1;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.cullStageProc, &__glCullTriangles);
    // Both the two-sided answer and the lighting enable are set before the pick. The render slot
    // and its picked copy must then agree on the offset renderer.
    choiceLog.twoSided = true;
    lit(c.ctx());
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->pipe.triangleRenderProc, &__glRenderTriangleBatchOffset);
    EXPECT_EQ(c.ctx()->pipe.pickedTriangleRenderProc, &__glRenderTriangleBatchOffset);
}

// Walks the set-up engine's cull choices and the two permissions that go with them. Skipping
// unclipped batches is allowed only while no stage has to look at the triangles, so enabling
// cullFace takes it away.
TEST(StagePicker, TheSetupEngineSkipsUnclippedBatchesUnlessCullingOrFacesNeedThem)
{
    ChoiceContext c(ChipK2);
    driverOptions.setupEngineInUse = 1;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.cullStageProc, &__glCullTrianglesGuardBandOneSided);
    EXPECT_EQ(c.ctx()->pipe.unclippedSkipAllowed, 1);
    EXPECT_EQ(c.ctx()->pipe.templatesAllowed, 1);
    c.ctx()->state.enables.cullFace = 1;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.cullStageProc, &__glCullTrianglesGuardBand);
    EXPECT_EQ(c.ctx()->pipe.unclippedSkipAllowed, 0);
    // Culling goes off again so that the line mode alone accounts for the next results: the
    // guard-band cull gives way to the general one, a pre-stage appears and templates are refused.
    c.ctx()->state.enables.cullFace = 0;
    c.ctx()->state.polygonModeFront = GL_LINE;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.preStageProc, &__glPickOffsetRender);
    EXPECT_EQ(c.ctx()->procs.cullStageProc, &__glCullTriangles);
    EXPECT_EQ(c.ctx()->pipe.templatesAllowed, 0);
    // Culling the back faces of front faces drawn as lines goes through the line-mode pre-stage.
    c.ctx()->state.polygonModeFront = GL_FILL;
    c.ctx()->state.polygonModeBack = GL_LINE;
    c.ctx()->state.enables.cullFace = 1;
    // GL_FRONT discards the filled front faces, so the triangles that survive are back faces and
    // all of them are drawn as lines. That is why the polygon-mode pre-stage and cull can replace
    // the more general pair expected above, where front and back faces in different modes could
    // both survive.
    c.ctx()->state.cullFaceMode = GL_FRONT;
    __glPickRenderProcs(c.ctx());
    EXPECT_EQ(c.ctx()->procs.preStageProc, &__glPickPolygonModeRender);
    EXPECT_EQ(c.ctx()->procs.cullStageProc, &__glCullTrianglesPolygonMode);
}

}  // namespace
