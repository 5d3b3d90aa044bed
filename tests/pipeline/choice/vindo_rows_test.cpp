// The set-up engine renderer choice for every row of the variant grid: each of the ten slots gets
// the member of its role for the row, the smooth rows' strip and polygon members also draw quad
// strips and fans, colour-index lines take the Flat and Index members, host-fog boards blend only
// the untextured RGBA polygons, and strips without depth drop Z.
#include "choice_fixture.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/hardware_ids.h"
#include "pipeline/renderer_choice.h"
#include "setup/vindo_renderers.h"

namespace {

using enum TextureUnits;
using enum ColourForm;
// FogForm gets one-letter names instead of a using enum because its None would clash with the None
// of TextureUnits, which the table uses as the first field of a format.
constexpr FogForm N = FogForm::None, C = FogForm::Chip, H = FogForm::Host;

// The state of a row.
enum : uint32_t {
    // Each value is its own bit, so a row ors them together and apply() masks them out again:
    // Depth | Unit0 | Fog is 64 + 1 + 32 = 97. The trailing underscore of Flat_ keeps it apart
    // from the Flat that using enum ColourForm brings into this namespace.
    Unit0 = 1,
    Unit1 = 2,
    ColourIndex = 4,
    Flat_ = 8,
    Alpha = 16,
    Fog = 32,
    Depth = 64,
};

// The first four fields are run-time input for the context; the two formats are used as template
// arguments in eachRow, so they must stay constant expressions.
struct RowCase {
    const char* name;
    int32_t chip;
    uint32_t device;  // 4 on chip type 4: a board that blends fog on the host
    uint32_t state;
    VertexFormat polygon;  // the row of the polygon roles
    VertexFormat line;     // the row of the line roles (the strip's without Z when depth is off)
};

// The device id matters together with the chip type: ChipVestrane with this id expects fog form H
// for untextured RGBA polygons, while the same chip with HardwareId::valueChipDevice expects C.
constexpr uint32_t hostFogDevice = 4;

// Must be constexpr, since slotsOf takes the formats of a row as template arguments. On host-fog
// rows the two formats differ: SmoothAlpha_HostFog expects plain Smooth with H for polygons, yet
// SmoothAlpha with C for lines. A format that leaves out its fourth field keeps Z.
constexpr RowCase rowCases[] = {
    {"Smooth", ChipK2, 0, Depth, {None, Smooth, N}, {None, Smooth, N}},
    {"Smooth_Fog", ChipK2, 0, Depth | Fog, {None, Smooth, C}, {None, Smooth, C}},
    {"SmoothAlpha", ChipK2, 0, Depth | Alpha, {None, SmoothAlpha, N}, {None, SmoothAlpha, N}},
    {"SmoothAlpha_Fog",
     ChipK3,
     0,
     Depth | Alpha | Fog,
     {None, SmoothAlpha, C},
     {None, SmoothAlpha, C}},
    {"Flat", ChipK2, 0, Depth | Flat_, {None, Flat, N}, {None, Flat, N}},
    {"FlatWithAlpha", ChipK2, 0, Depth | Flat_ | Alpha, {None, Flat, N}, {None, Flat, N}},
    {"Flat_Fog", ChipVestrane2, 0, Depth | Flat_ | Fog, {None, Flat, C}, {None, Flat, C}},
    {"Smooth_HostFog",
     ChipVestrane,
     hostFogDevice,
     Depth | Fog,
     {None, Smooth, H},
     {None, Smooth, C}},
    {"SmoothAlpha_HostFog",
     ChipVestrane,
     hostFogDevice,
     Depth | Alpha | Fog,
     {None, Smooth, H},
     {None, SmoothAlpha, C}},
    {"Flat_HostFog",
     ChipVestrane,
     hostFogDevice,
     Depth | Flat_ | Fog,
     {None, Flat, H},
     {None, Flat, C}},
    {"FogOnTheFirstValueChip",
     ChipVestrane,
     HardwareId::valueChipDevice,
     Depth | Fog,
     {None, Smooth, C},
     {None, Smooth, C}},
    {"Index", ChipK2, 0, Depth | ColourIndex, {None, Index, N}, {None, Index, N}},
    {"Index_Fog",
     ChipVestrane,
     hostFogDevice,
     Depth | ColourIndex | Fog,
     {None, Index, C},
     {None, Index, C}},
    {"IndexFlat", ChipK2, 0, Depth | ColourIndex | Flat_, {None, IndexFlat, N}, {None, Flat, N}},
    {"IndexFlat_Fog",
     ChipK2,
     0,
     Depth | ColourIndex | Flat_ | Fog,
     {None, IndexFlat, C},
     {None, Flat, C}},
    {"T0_Smooth", ChipVestrane2, 0, Depth | Unit0, {T0, Smooth, N}, {T0, Smooth, N}},
    {"T0_Smooth_Fog",
     ChipVestrane,
     hostFogDevice,
     Depth | Unit0 | Fog,
     {T0, Smooth, C},
     {T0, Smooth, C}},
    {"T0_SmoothAlpha",
     ChipK2,
     0,
     Depth | Unit0 | Alpha,
     {T0, SmoothAlpha, N},
     {T0, SmoothAlpha, N}},
    {"T0_SmoothAlpha_Fog",
     ChipK2,
     0,
     Depth | Unit0 | Alpha | Fog,
     {T0, SmoothAlpha, C},
     {T0, SmoothAlpha, C}},
    {"T0_Flat", ChipK2, 0, Depth | Unit0 | Flat_, {T0, Flat, N}, {T0, Flat, N}},
    {"T0_Flat_Fog", ChipK3, 0, Depth | Unit0 | Flat_ | Fog, {T0, Flat, C}, {T0, Flat, C}},
    {"T0InColourIndex", ChipK2, 0, Depth | Unit0 | ColourIndex, {T0, Smooth, N}, {T0, Smooth, N}},
    {"T1_Smooth", ChipVestrane4, 0, Depth | Unit1, {T1, Smooth, N}, {T1, Smooth, N}},
    {"T1_Smooth_Fog", ChipK5, 0, Depth | Unit1 | Fog, {T1, Smooth, C}, {T1, Smooth, C}},
    {"T1_SmoothAlpha",
     ChipK5,
     0,
     Depth | Unit1 | Alpha,
     {T1, SmoothAlpha, N},
     {T1, SmoothAlpha, N}},
    {"T1_SmoothAlpha_Fog",
     ChipV3KX,
     0,
     Depth | Unit1 | Alpha | Fog,
     {T1, SmoothAlpha, C},
     {T1, SmoothAlpha, C}},
    {"T1_Flat", ChipVestrane4, 0, Depth | Unit1 | Flat_, {T1, Flat, N}, {T1, Flat, N}},
    {"T1_Flat_Fog", ChipVestrane4, 0, Depth | Unit1 | Flat_ | Fog, {T1, Flat, C}, {T1, Flat, C}},
    {"T01_Smooth", ChipK5, 0, Depth | Unit0 | Unit1, {T01, Smooth, N}, {T01, Smooth, N}},
    {"T01_Smooth_Fog",
     ChipVestrane4,
     0,
     Depth | Unit0 | Unit1 | Fog,
     {T01, Smooth, C},
     {T01, Smooth, C}},
    {"T01_SmoothAlpha",
     ChipV3KX,
     0,
     Depth | Unit0 | Unit1 | Alpha,
     {T01, SmoothAlpha, N},
     {T01, SmoothAlpha, N}},
    {"T01_SmoothAlpha_Fog",
     ChipK5,
     0,
     Depth | Unit0 | Unit1 | Alpha | Fog,
     {T01, SmoothAlpha, C},
     {T01, SmoothAlpha, C}},
    {"T01_Flat", ChipVestrane4, 0, Depth | Unit0 | Unit1 | Flat_, {T01, Flat, N}, {T01, Flat, N}},
    {"T01_Flat_Fog",
     ChipK5,
     0,
     Depth | Unit0 | Unit1 | Flat_ | Fog,
     {T01, Flat, C},
     {T01, Flat, C}},
    // Without the depth test the untextured RGBA strips without fog send X and Y alone.
    {"SmoothWithoutDepth", ChipK2, 0, 0, {None, Smooth, N}, {None, Smooth, N, false}},
    {"SmoothAlphaWithoutDepth",
     ChipK2,
     0,
     Alpha,
     {None, SmoothAlpha, N},
     {None, SmoothAlpha, N, false}},
    {"FlatWithoutDepth", ChipVestrane2, 0, Flat_, {None, Flat, N}, {None, Flat, N, false}},
    {"FogWithoutDepthKeepsZ", ChipK2, 0, Fog, {None, Smooth, C}, {None, Smooth, C}},
    {"TexturedWithoutDepthKeepsZ", ChipK2, 0, Unit0, {T0, Smooth, N}, {T0, Smooth, N}},
    {"ColourIndexWithoutDepthKeepsZ",
     ChipK2,
     0,
     ColourIndex | Flat_,
     {None, IndexFlat, N},
     {None, Flat, N}},
};

// The members of one row, by role, as the template of each role names them.
struct Slots {
    // One pointer for each slot that the check compares, with the same procedure types as the
    // slots, so a member of the wrong signature fails to compile.
    TriangleProc triangle;
    BatchRunProc triangleStrip, quadStrip, quads, triangles, lines, lineStrip;
    FanRunProc polygon, triangleFan;
    LineSegmentProc lineSegment;
};

// P picks the members of the polygon roles and L those of the line roles. Each pair of formats is
// a separate instantiation that takes the addresses of its members without calling them.
template <VertexFormat P, VertexFormat L>
Slots slotsOf()
{
    // Copies L without its fourth field, so Z is back on. Only the line strip has a form without
    // Z: for SmoothWithoutDepth the strip is expected as {None, Smooth, N, false}, but segments
    // and separate lines as {None, Smooth, N}.
    constexpr VertexFormat lineWithZ{L.units, L.colour, L.fog};
    Slots s{};
    s.triangle = &__ZIRCAVindoTriangle<P>;
    s.triangleStrip = &__ZIRCAVindoTriangleStrip<P>;
    s.quads = &__ZIRCAVindoQuads<P>;
    s.triangles = &__ZIRCAVindoTriangles<P>;
    s.polygon = &__ZIRCAVindoPolygon<P>;
    // The branch not taken is discarded at compile time, so a smooth format never instantiates the
    // quad strip or triangle fan templates here.
    if constexpr (P.flat()) {
        s.quadStrip = &__ZIRCAVindoQuadStrip<P>;
        s.triangleFan = &__ZIRCAVindoTriangleFan<P>;
    } else {
        s.quadStrip = &__ZIRCAVindoTriangleStrip<P>;
        s.triangleFan = &__ZIRCAVindoPolygon<P>;
    }
    s.lineSegment = &__ZIRCAVindoLineSegment<lineWithZ>;
    s.lines = &__ZIRCAVindoLines<lineWithZ>;
    // Uses L itself, not lineWithZ, so that a row can ask for the strip without Z.
    s.lineStrip = &__ZIRCAVindoLineStrip<L>;
    return s;
}

// Writes the row's state straight into the context. Both texture units, fog and depth test are
// written whether on or off, so a row does not lean on their starting values.
void apply(GLContextRecord* c, uint32_t state)
{
    GLEnableFlags& e = c->state.enables;
    e.textureUnits[0].texturingOn = (state & Unit0) != 0;
    e.textureUnits[1].texturingOn = (state & Unit1) != 0;
    // The colour mode is touched only for colour-index rows; the others keep the mode that
    // ChoiceContext starts with. The two words are changed together so that they stay opposite.
    if (state & ColourIndex) {
        c->life.rgbaMode = 0;
        c->life.colorIndexMode = 1;
    }
    c->state.shadeModel = (state & Flat_) != 0 ? GL_FLAT : GL_SMOOTH;
    c->pipe.alphaNeeded = (state & Alpha) != 0;
    e.fog = (state & Fog) != 0;
    e.depthTest = (state & Depth) != 0;
}

// The index has to be a template parameter, because a run-time loop variable could not select the
// template arguments of slotsOf. The comma fold runs the rows in table order.
template <size_t... I>
void eachRow(std::index_sequence<I...>)
{
    auto check = [](const RowCase& r, const Slots& want) {
        // The expectations below read the same for every row, so the trace is what names the
        // failing one.
        SCOPED_TRACE(r.name);
        // A new context for each row keeps the state and the picked procedures of one row from
        // reaching the next.
        ChoiceContext c(r.chip, r.device);
        // This word is process-wide and not part of the context, so it is set for each row ahead
        // of the pick.
        driverOptions.setupEngineInUse = 1;
        apply(c.ctx(), r.state);
        __glPickRenderProcs(c.ctx());
        const ProcedureSlots& p = c.ctx()->procs;
        // Compares addresses only; nothing is drawn. EXPECT rather than ASSERT lets one wrong slot
        // be reported together with the others of its row.
        EXPECT_EQ(p.triangleProc, want.triangle);
        EXPECT_EQ(p.triangleStripBatchProc, want.triangleStrip);
        EXPECT_EQ(p.quadStripBatchProc, want.quadStrip);
        EXPECT_EQ(p.quadBatchProc, want.quads);
        EXPECT_EQ(p.polygonBatchProc, want.polygon);
        EXPECT_EQ(p.triangleFanBatchProc, want.triangleFan);
        EXPECT_EQ(p.triangleBatchProc, want.triangles);
        EXPECT_EQ(p.lineSegmentProc, want.lineSegment);
        EXPECT_EQ(p.lineBatchProc, want.lines);
        EXPECT_EQ(p.lineStripBatchProc, want.lineStrip);
    };
    (check(rowCases[I], slotsOf<rowCases[I].polygon, rowCases[I].line>()), ...);
}

TEST(VindoRows, EverySlotOfEveryRowGetsTheMemberOfItsRole)
{
    // The sequence length comes from the table, so a row added there is checked without a change
    // here.
    eachRow(std::make_index_sequence<std::size(rowCases)>{});
}

}  // namespace
