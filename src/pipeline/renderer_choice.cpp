// The renderer choice is a table look-up on a handful of state bits: each family has one member
// per state variant, and the members test nothing their variant fixes.
#include "pipeline/renderer_choice.h"

#include "context/context.h"
#include "coproc/orbex_decomposition.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "hw/board_record.h"
#include "hw/hardware_ids.h"
#include "hw/registers.h"
#include "hw/register_writers.h"
#include "pipeline/pickers.h"
#include "raster/color_pack.h"
#include "raster/line_segments.h"
#include "raster/points.h"
#include "raster/triangle_setup.h"
#include "raster/vertex_emitters.h"
#include "setup/vindo_renderers.h"

namespace {

// First part of the key into the renderer table. It is derived from the texturingOn flags of the
// two units.
enum class VindoTexture : uint8_t { None, Unit0, Unit1, Both };
// Second part of the key. The two smooth RGBA forms differ in whether alpha is needed; flat
// shading has a single RGBA form. The two index forms serve untextured drawing in colour-index
// mode.
enum class VindoColour : uint8_t { SmoothAlpha, Smooth, Flat, IndexFlat, Index };
// Third part of the key. Host is used for filled primitives alone, and only untextured RGBA rows
// have it; lines stay with None or Chip.
enum class VindoFog : uint8_t { None, Chip, Host };

// One member for each of the ten roles; null where the role takes another form's member.
struct VindoMembers {
    // The table rows fill these fields by position, so the order here must match the order in
    // every row. This member is a starting value, since __ZIRCAVindoPickRenderers may replace it
    // before storing it.
    TriangleProc triangle;
    BatchRunProc triangleStrip;
    // Null in the Smooth, SmoothAlpha and Index rows, where quad strips are drawn by the
    // triangle-strip member. A caller must check the colour form before using it.
    BatchRunProc quadStrip;
    BatchRunProc quads;
    // Has the same type as triangleFan, which is what lets one member serve both slots for the
    // smooth colour forms.
    FanRunProc polygon;
    FanRunProc triangleFan;
    BatchRunProc triangles;
    // This and the two line roles after it are null in the IndexFlat rows and in the Host fog
    // rows. The line look-up therefore has to avoid those forms.
    LineSegmentProc lineSegment;
    BatchRunProc lines;
    BatchRunProc lineStrip;
};

// The first three fields are the key and no two rows share one. A new row must keep that so,
// because the search returns the first match.
struct VindoForm {
    VindoTexture texture;
    VindoColour colour;
    VindoFog fog;
    VindoMembers members;
};

// Row order has no meaning, as a look-up compares the whole key. Not every combination exists: the
// index colours and host fog appear only without texture, and SmoothAlpha has no Host row. The
// rules that build a key must steer clear of these gaps.
constexpr VindoForm vindoForms[] = {
    {VindoTexture::None,
     VindoColour::SmoothAlpha,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_SmoothAlpha_Fog, &__ZIRCAVindoTriangleStrip_SmoothAlpha_Fog, nullptr,
      &__ZIRCAVindoQuads_SmoothAlpha_Fog, &__ZIRCAVindoPolygon_SmoothAlpha_Fog, nullptr,
      &__ZIRCAVindoTriangles_SmoothAlpha_Fog, &__ZIRCAVindoLineSegment_SmoothAlpha_Fog,
      &__ZIRCAVindoLines_SmoothAlpha_Fog, &__ZIRCAVindoLineStrip_SmoothAlpha_Fog}},
    {VindoTexture::None,
     VindoColour::SmoothAlpha,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_SmoothAlpha, &__ZIRCAVindoTriangleStrip_SmoothAlpha, nullptr,
      &__ZIRCAVindoQuads_SmoothAlpha, &__ZIRCAVindoPolygon_SmoothAlpha, nullptr,
      &__ZIRCAVindoTriangles_SmoothAlpha, &__ZIRCAVindoLineSegment_SmoothAlpha,
      &__ZIRCAVindoLines_SmoothAlpha, &__ZIRCAVindoLineStrip_SmoothAlpha}},
    {VindoTexture::None,
     VindoColour::Smooth,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_Smooth_Fog, &__ZIRCAVindoTriangleStrip_Smooth_Fog, nullptr,
      &__ZIRCAVindoQuads_Smooth_Fog, &__ZIRCAVindoPolygon_Smooth_Fog, nullptr,
      &__ZIRCAVindoTriangles_Smooth_Fog, &__ZIRCAVindoLineSegment_Smooth_Fog,
      &__ZIRCAVindoLines_Smooth_Fog, &__ZIRCAVindoLineStrip_Smooth_Fog}},
    {VindoTexture::None,
     VindoColour::Smooth,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_Smooth, &__ZIRCAVindoTriangleStrip_Smooth, nullptr,
      &__ZIRCAVindoQuads_Smooth, &__ZIRCAVindoPolygon_Smooth, nullptr,
      &__ZIRCAVindoTriangles_Smooth, &__ZIRCAVindoLineSegment_Smooth, &__ZIRCAVindoLines_Smooth,
      &__ZIRCAVindoLineStrip_Smooth}},
    {VindoTexture::None,
     VindoColour::Flat,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_Flat_Fog, &__ZIRCAVindoTriangleStrip_Flat_Fog,
      &__ZIRCAVindoQuadStrip_Flat_Fog, &__ZIRCAVindoQuads_Flat_Fog, &__ZIRCAVindoPolygon_Flat_Fog,
      &__ZIRCAVindoTriangleFan_Flat_Fog, &__ZIRCAVindoTriangles_Flat_Fog,
      &__ZIRCAVindoLineSegment_Flat_Fog, &__ZIRCAVindoLines_Flat_Fog,
      &__ZIRCAVindoLineStrip_Flat_Fog}},
    {VindoTexture::None,
     VindoColour::Flat,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_Flat, &__ZIRCAVindoTriangleStrip_Flat, &__ZIRCAVindoQuadStrip_Flat,
      &__ZIRCAVindoQuads_Flat, &__ZIRCAVindoPolygon_Flat, &__ZIRCAVindoTriangleFan_Flat,
      &__ZIRCAVindoTriangles_Flat, &__ZIRCAVindoLineSegment_Flat, &__ZIRCAVindoLines_Flat,
      &__ZIRCAVindoLineStrip_Flat}},
    {VindoTexture::None,
     VindoColour::IndexFlat,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_IndexFlat_Fog, &__ZIRCAVindoTriangleStrip_IndexFlat_Fog,
      &__ZIRCAVindoQuadStrip_IndexFlat_Fog, &__ZIRCAVindoQuads_IndexFlat_Fog,
      &__ZIRCAVindoPolygon_IndexFlat_Fog, &__ZIRCAVindoTriangleFan_IndexFlat_Fog,
      &__ZIRCAVindoTriangles_IndexFlat_Fog, nullptr, nullptr, nullptr}},
    {VindoTexture::None,
     VindoColour::IndexFlat,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_IndexFlat, &__ZIRCAVindoTriangleStrip_IndexFlat,
      &__ZIRCAVindoQuadStrip_IndexFlat, &__ZIRCAVindoQuads_IndexFlat,
      &__ZIRCAVindoPolygon_IndexFlat, &__ZIRCAVindoTriangleFan_IndexFlat,
      &__ZIRCAVindoTriangles_IndexFlat, nullptr, nullptr, nullptr}},
    {VindoTexture::None,
     VindoColour::Index,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_Index_Fog, &__ZIRCAVindoTriangleStrip_Index_Fog, nullptr,
      &__ZIRCAVindoQuads_Index_Fog, &__ZIRCAVindoPolygon_Index_Fog, nullptr,
      &__ZIRCAVindoTriangles_Index_Fog, &__ZIRCAVindoLineSegment_Index_Fog,
      &__ZIRCAVindoLines_Index_Fog, &__ZIRCAVindoLineStrip_Index_Fog}},
    {VindoTexture::None,
     VindoColour::Index,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_Index, &__ZIRCAVindoTriangleStrip_Index, nullptr,
      &__ZIRCAVindoQuads_Index, &__ZIRCAVindoPolygon_Index, nullptr, &__ZIRCAVindoTriangles_Index,
      &__ZIRCAVindoLineSegment_Index, &__ZIRCAVindoLines_Index, &__ZIRCAVindoLineStrip_Index}},
    {VindoTexture::None,
     VindoColour::Smooth,
     VindoFog::Host,
     {&__ZIRCAVindoTriangle_Smooth_HostFog, &__ZIRCAVindoTriangleStrip_Smooth_HostFog, nullptr,
      &__ZIRCAVindoQuads_Smooth_HostFog, &__ZIRCAVindoPolygon_Smooth_HostFog, nullptr,
      &__ZIRCAVindoTriangles_Smooth_HostFog, nullptr, nullptr, nullptr}},
    {VindoTexture::None,
     VindoColour::Flat,
     VindoFog::Host,
     {&__ZIRCAVindoTriangle_Flat_HostFog, &__ZIRCAVindoTriangleStrip_Flat_HostFog,
      &__ZIRCAVindoQuadStrip_Flat_HostFog, &__ZIRCAVindoQuads_Flat_HostFog,
      &__ZIRCAVindoPolygon_Flat_HostFog, &__ZIRCAVindoTriangleFan_Flat_HostFog,
      &__ZIRCAVindoTriangles_Flat_HostFog, nullptr, nullptr, nullptr}},
    {VindoTexture::Unit0,
     VindoColour::Flat,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_T0_Flat, &__ZIRCAVindoTriangleStrip_T0_Flat,
      &__ZIRCAVindoQuadStrip_T0_Flat, &__ZIRCAVindoQuads_T0_Flat, &__ZIRCAVindoPolygon_T0_Flat,
      &__ZIRCAVindoTriangleFan_T0_Flat, &__ZIRCAVindoTriangles_T0_Flat,
      &__ZIRCAVindoLineSegment_T0_Flat, &__ZIRCAVindoLines_T0_Flat,
      &__ZIRCAVindoLineStrip_T0_Flat}},
    {VindoTexture::Unit0,
     VindoColour::Flat,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_T0_Flat_Fog, &__ZIRCAVindoTriangleStrip_T0_Flat_Fog,
      &__ZIRCAVindoQuadStrip_T0_Flat_Fog, &__ZIRCAVindoQuads_T0_Flat_Fog,
      &__ZIRCAVindoPolygon_T0_Flat_Fog, &__ZIRCAVindoTriangleFan_T0_Flat_Fog,
      &__ZIRCAVindoTriangles_T0_Flat_Fog, &__ZIRCAVindoLineSegment_T0_Flat_Fog,
      &__ZIRCAVindoLines_T0_Flat_Fog, &__ZIRCAVindoLineStrip_T0_Flat_Fog}},
    {VindoTexture::Unit0,
     VindoColour::SmoothAlpha,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_T0_SmoothAlpha, &__ZIRCAVindoTriangleStrip_T0_SmoothAlpha, nullptr,
      &__ZIRCAVindoQuads_T0_SmoothAlpha, &__ZIRCAVindoPolygon_T0_SmoothAlpha, nullptr,
      &__ZIRCAVindoTriangles_T0_SmoothAlpha, &__ZIRCAVindoLineSegment_T0_SmoothAlpha,
      &__ZIRCAVindoLines_T0_SmoothAlpha, &__ZIRCAVindoLineStrip_T0_SmoothAlpha}},
    {VindoTexture::Unit0,
     VindoColour::SmoothAlpha,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_T0_SmoothAlpha_Fog, &__ZIRCAVindoTriangleStrip_T0_SmoothAlpha_Fog,
      nullptr, &__ZIRCAVindoQuads_T0_SmoothAlpha_Fog, &__ZIRCAVindoPolygon_T0_SmoothAlpha_Fog,
      nullptr, &__ZIRCAVindoTriangles_T0_SmoothAlpha_Fog,
      &__ZIRCAVindoLineSegment_T0_SmoothAlpha_Fog, &__ZIRCAVindoLines_T0_SmoothAlpha_Fog,
      &__ZIRCAVindoLineStrip_T0_SmoothAlpha_Fog}},
    {VindoTexture::Unit0,
     VindoColour::Smooth,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_T0_Smooth, &__ZIRCAVindoTriangleStrip_T0_Smooth, nullptr,
      &__ZIRCAVindoQuads_T0_Smooth, &__ZIRCAVindoPolygon_T0_Smooth, nullptr,
      &__ZIRCAVindoTriangles_T0_Smooth, &__ZIRCAVindoLineSegment_T0_Smooth,
      &__ZIRCAVindoLines_T0_Smooth, &__ZIRCAVindoLineStrip_T0_Smooth}},
    {VindoTexture::Unit0,
     VindoColour::Smooth,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_T0_Smooth_Fog, &__ZIRCAVindoTriangleStrip_T0_Smooth_Fog, nullptr,
      &__ZIRCAVindoQuads_T0_Smooth_Fog, &__ZIRCAVindoPolygon_T0_Smooth_Fog, nullptr,
      &__ZIRCAVindoTriangles_T0_Smooth_Fog, &__ZIRCAVindoLineSegment_T0_Smooth_Fog,
      &__ZIRCAVindoLines_T0_Smooth_Fog, &__ZIRCAVindoLineStrip_T0_Smooth_Fog}},
    {VindoTexture::Unit1,
     VindoColour::Flat,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_T1_Flat, &__ZIRCAVindoTriangleStrip_T1_Flat,
      &__ZIRCAVindoQuadStrip_T1_Flat, &__ZIRCAVindoQuads_T1_Flat, &__ZIRCAVindoPolygon_T1_Flat,
      &__ZIRCAVindoTriangleFan_T1_Flat, &__ZIRCAVindoTriangles_T1_Flat,
      &__ZIRCAVindoLineSegment_T1_Flat, &__ZIRCAVindoLines_T1_Flat,
      &__ZIRCAVindoLineStrip_T1_Flat}},
    {VindoTexture::Unit1,
     VindoColour::Flat,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_T1_Flat_Fog, &__ZIRCAVindoTriangleStrip_T1_Flat_Fog,
      &__ZIRCAVindoQuadStrip_T1_Flat_Fog, &__ZIRCAVindoQuads_T1_Flat_Fog,
      &__ZIRCAVindoPolygon_T1_Flat_Fog, &__ZIRCAVindoTriangleFan_T1_Flat_Fog,
      &__ZIRCAVindoTriangles_T1_Flat_Fog, &__ZIRCAVindoLineSegment_T1_Flat_Fog,
      &__ZIRCAVindoLines_T1_Flat_Fog, &__ZIRCAVindoLineStrip_T1_Flat_Fog}},
    {VindoTexture::Unit1,
     VindoColour::SmoothAlpha,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_T1_SmoothAlpha, &__ZIRCAVindoTriangleStrip_T1_SmoothAlpha, nullptr,
      &__ZIRCAVindoQuads_T1_SmoothAlpha, &__ZIRCAVindoPolygon_T1_SmoothAlpha, nullptr,
      &__ZIRCAVindoTriangles_T1_SmoothAlpha, &__ZIRCAVindoLineSegment_T1_SmoothAlpha,
      &__ZIRCAVindoLines_T1_SmoothAlpha, &__ZIRCAVindoLineStrip_T1_SmoothAlpha}},
    {VindoTexture::Unit1,
     VindoColour::SmoothAlpha,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_T1_SmoothAlpha_Fog, &__ZIRCAVindoTriangleStrip_T1_SmoothAlpha_Fog,
      nullptr, &__ZIRCAVindoQuads_T1_SmoothAlpha_Fog, &__ZIRCAVindoPolygon_T1_SmoothAlpha_Fog,
      nullptr, &__ZIRCAVindoTriangles_T1_SmoothAlpha_Fog,
      &__ZIRCAVindoLineSegment_T1_SmoothAlpha_Fog, &__ZIRCAVindoLines_T1_SmoothAlpha_Fog,
      &__ZIRCAVindoLineStrip_T1_SmoothAlpha_Fog}},
    {VindoTexture::Unit1,
     VindoColour::Smooth,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_T1_Smooth, &__ZIRCAVindoTriangleStrip_T1_Smooth, nullptr,
      &__ZIRCAVindoQuads_T1_Smooth, &__ZIRCAVindoPolygon_T1_Smooth, nullptr,
      &__ZIRCAVindoTriangles_T1_Smooth, &__ZIRCAVindoLineSegment_T1_Smooth,
      &__ZIRCAVindoLines_T1_Smooth, &__ZIRCAVindoLineStrip_T1_Smooth}},
    {VindoTexture::Unit1,
     VindoColour::Smooth,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_T1_Smooth_Fog, &__ZIRCAVindoTriangleStrip_T1_Smooth_Fog, nullptr,
      &__ZIRCAVindoQuads_T1_Smooth_Fog, &__ZIRCAVindoPolygon_T1_Smooth_Fog, nullptr,
      &__ZIRCAVindoTriangles_T1_Smooth_Fog, &__ZIRCAVindoLineSegment_T1_Smooth_Fog,
      &__ZIRCAVindoLines_T1_Smooth_Fog, &__ZIRCAVindoLineStrip_T1_Smooth_Fog}},
    {VindoTexture::Both,
     VindoColour::Flat,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_T01_Flat, &__ZIRCAVindoTriangleStrip_T01_Flat,
      &__ZIRCAVindoQuadStrip_T01_Flat, &__ZIRCAVindoQuads_T01_Flat, &__ZIRCAVindoPolygon_T01_Flat,
      &__ZIRCAVindoTriangleFan_T01_Flat, &__ZIRCAVindoTriangles_T01_Flat,
      &__ZIRCAVindoLineSegment_T01_Flat, &__ZIRCAVindoLines_T01_Flat,
      &__ZIRCAVindoLineStrip_T01_Flat}},
    {VindoTexture::Both,
     VindoColour::Flat,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_T01_Flat_Fog, &__ZIRCAVindoTriangleStrip_T01_Flat_Fog,
      &__ZIRCAVindoQuadStrip_T01_Flat_Fog, &__ZIRCAVindoQuads_T01_Flat_Fog,
      &__ZIRCAVindoPolygon_T01_Flat_Fog, &__ZIRCAVindoTriangleFan_T01_Flat_Fog,
      &__ZIRCAVindoTriangles_T01_Flat_Fog, &__ZIRCAVindoLineSegment_T01_Flat_Fog,
      &__ZIRCAVindoLines_T01_Flat_Fog, &__ZIRCAVindoLineStrip_T01_Flat_Fog}},
    {VindoTexture::Both,
     VindoColour::SmoothAlpha,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_T01_SmoothAlpha, &__ZIRCAVindoTriangleStrip_T01_SmoothAlpha, nullptr,
      &__ZIRCAVindoQuads_T01_SmoothAlpha, &__ZIRCAVindoPolygon_T01_SmoothAlpha, nullptr,
      &__ZIRCAVindoTriangles_T01_SmoothAlpha, &__ZIRCAVindoLineSegment_T01_SmoothAlpha,
      &__ZIRCAVindoLines_T01_SmoothAlpha, &__ZIRCAVindoLineStrip_T01_SmoothAlpha}},
    {VindoTexture::Both,
     VindoColour::SmoothAlpha,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_T01_SmoothAlpha_Fog, &__ZIRCAVindoTriangleStrip_T01_SmoothAlpha_Fog,
      nullptr, &__ZIRCAVindoQuads_T01_SmoothAlpha_Fog, &__ZIRCAVindoPolygon_T01_SmoothAlpha_Fog,
      nullptr, &__ZIRCAVindoTriangles_T01_SmoothAlpha_Fog,
      &__ZIRCAVindoLineSegment_T01_SmoothAlpha_Fog, &__ZIRCAVindoLines_T01_SmoothAlpha_Fog,
      &__ZIRCAVindoLineStrip_T01_SmoothAlpha_Fog}},
    {VindoTexture::Both,
     VindoColour::Smooth,
     VindoFog::None,
     {&__ZIRCAVindoTriangle_T01_Smooth, &__ZIRCAVindoTriangleStrip_T01_Smooth, nullptr,
      &__ZIRCAVindoQuads_T01_Smooth, &__ZIRCAVindoPolygon_T01_Smooth, nullptr,
      &__ZIRCAVindoTriangles_T01_Smooth, &__ZIRCAVindoLineSegment_T01_Smooth,
      &__ZIRCAVindoLines_T01_Smooth, &__ZIRCAVindoLineStrip_T01_Smooth}},
    {VindoTexture::Both,
     VindoColour::Smooth,
     VindoFog::Chip,
     {&__ZIRCAVindoTriangle_T01_Smooth_Fog, &__ZIRCAVindoTriangleStrip_T01_Smooth_Fog, nullptr,
      &__ZIRCAVindoQuads_T01_Smooth_Fog, &__ZIRCAVindoPolygon_T01_Smooth_Fog, nullptr,
      &__ZIRCAVindoTriangles_T01_Smooth_Fog, &__ZIRCAVindoLineSegment_T01_Smooth_Fog,
      &__ZIRCAVindoLines_T01_Smooth_Fog, &__ZIRCAVindoLineStrip_T01_Smooth_Fog}},
};

// Searches the rows in turn and returns a reference into the constant table, so the result stays
// valid and nothing is copied. For example, Both, Flat and None find the T01_Flat row. A key
// without a row stops the program rather than handing back null procedures.
const VindoMembers& vindoMembers(VindoTexture texture, VindoColour colour, VindoFog fog)
{
    for (const VindoForm& form : vindoForms)
        if (form.texture == texture && form.colour == colour && form.fog == fog)
            return form.members;
    __builtin_trap();  // every form the rules produce has its members
}

// Depends on the flags left by __glPickTextureProcs, which must have run since the last change of
// texture state.
bool anyUnitOn(const GLContextRecord* ctx)
{
    const GLEnableFlags& e = ctx->state.enables;
    return e.textureUnits[0].texturingOn || e.textureUnits[1].texturingOn;
}

bool smooth(const GLContextRecord* ctx) { return ctx->state.shadeModel == GL_SMOOTH; }

// Chip type 4 on a board other than the first value chip's: fog is blended on the host there.
bool hostFogBoard(const GLContextRecord* ctx)
{
    // ChipVestrane2 does not count, although other choices treat the two chips alike. The board
    // record is read only once the chip test has passed.
    return ctx->life.chipType == ChipVestrane &&
           ctx->life.boardRecord->pciDeviceId != HardwareId::valueChipDevice;
}

// Picks the host set-up for a single triangle by a fixed precedence: smooth polygons, then
// texturing, then colour mode with depth, and at the end shading, alpha and fog. A state stops at
// the first level that settles it.
TriangleProc hostTriangleProc(const GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    const PipelineFields& p = ctx->pipe;
    const int32_t chip = ctx->life.chipType;
    if (e.polygonSmooth)
        return &__ZIRCASetupTriangle_PolygonSmooth;
    // With texturing on, the chip alone sets the family. Depth, fog, shading and alpha are not
    // looked at here, so the textured procedures have to deal with them.
    if (anyUnitOn(ctx)) {
        switch (chip) {
        case ChipK1:
            return &__ZIRCASetupTriangle_Textured_K1;
        case ChipK2:
            // The flag is settled by __glPickTextureProcs from the filters of the texture in use.
            // A change of filter must therefore pass through that picker before this choice is
            // made.
            return p.textureFilterSplit ? &__ZIRCASetupTriangle_TexturedFilter_K2
                                        : &__ZIRCASetupTriangle_Textured;
        case ChipVestrane:
        case ChipVestrane2:
            // The choice follows a bit in the shadowed register and not GL state, so the shadow
            // must be up to date when the renderers are picked.
            return (ctx->shadow.registerShadow->perspective & bit(1)) != 0
                       ? &__ZIRCASetupTriangle_TexturedPersp_Vestrane
                       : &__ZIRCASetupTriangle_TexturedAffine_Vestrane;
        default:
            return &__ZIRCASetupTriangle_Textured;
        }
    }
    const bool rgba = ctx->life.rgbaMode != 0;
    // Without both RGBA and the depth test there are few special members. Fog or colour-index mode
    // leads to the general one, and the remaining RGBA states split by shading and, when smooth,
    // by alpha.
    if (!(rgba && e.depthTest)) {
        if (e.fog || !rgba)
            return &__ZIRCASetupTriangle_General;
        if (smooth(ctx))
            return p.alphaNeeded ? &__ZIRCASetupTriangle_Smooth_Alpha
                                 : &__ZIRCASetupTriangle_Smooth;
        return &__ZIRCASetupTriangle_Flat;
    }
    // From here on RGBA and the depth test are certain. Flat shading has no alpha variant and is
    // handled first. Smooth shading with alpha and fog on a host-fog board gives
    // Depth_Smooth_Alpha_HostFog, so alpha and host fog do combine here, unlike in the set-up
    // engine's table.
    const bool hostFog = hostFogBoard(ctx);
    if (!smooth(ctx)) {
        if (!e.fog)
            return &__ZIRCASetupTriangle_Depth_Flat;
        return hostFog ? &__ZIRCASetupTriangle_Depth_Flat_HostFog
                       : &__ZIRCASetupTriangle_Depth_Flat_Fog;
    }
    if (p.alphaNeeded) {
        if (!e.fog)
            return &__ZIRCASetupTriangle_Depth_Smooth_Alpha;
        return hostFog ? &__ZIRCASetupTriangle_Depth_Smooth_Alpha_HostFog
                       : &__ZIRCASetupTriangle_Depth_Smooth_Alpha_Fog;
    }
    if (!e.fog)
        return &__ZIRCASetupTriangle_Depth_Smooth;
    return hostFog ? &__ZIRCASetupTriangle_Depth_Smooth_HostFog
                   : &__ZIRCASetupTriangle_Depth_Smooth_Fog;
}

void pickPointProcs(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    ProcedureSlots& procs = ctx->procs;
    // Smooth points settle both slots and leave at once, so size, depth and fog play no part in
    // the choice.
    if (s.enables.pointSmooth) {
        procs.pointProc = &__ZIRCADrawPoint_Smooth;
        procs.pointRunProc = &__ZIRCADrawPoints_Smooth;
        return;
    }
    const bool wide = s.pointSizeInteger > 1, depth = s.enables.depthTest, fog = s.enables.fog;
    // The single-point slot has no combined forms: the first of wide, fog and depth that applies
    // wins. A point of size 3 with depth and fog takes the Wide procedure, and one of size 1 with
    // depth and fog takes the Fog one.
    if (wide)
        procs.pointProc = &__ZIRCADrawPoint_Wide;
    else if (fog)
        procs.pointProc = &__ZIRCADrawPoint_Fog;
    else if (depth)
        procs.pointProc = &__ZIRCADrawPoint_Depth;
    else
        procs.pointProc = &__ZIRCADrawPoint;
    // Indexed by the suffixes Wide, Depth and Fog that apply.
    constexpr BatchRunProc runs[2][2][2] = {
        {{&__ZIRCADrawPoints, &__ZIRCADrawPoints_Fog},
         {&__ZIRCADrawPoints_Depth, &__ZIRCADrawPoints_Depth_Fog}},
        {{&__ZIRCADrawPoints_Wide, &__ZIRCADrawPoints_Wide_Fog},
         {&__ZIRCADrawPoints_Wide_Depth, &__ZIRCADrawPoints_Wide_Depth_Fog}},
    };
    // The three flags convert to 0 or 1 and select among all eight combinations. Size 3 with depth
    // and fog gives runs[1][1][1], the Wide_Depth_Fog member; size 1 with depth alone gives
    // runs[0][1][0], the Depth member.
    procs.pointRunProc = runs[wide][depth][fog];
}

}  // namespace

// Sets the line segment slot alone. The host path takes its segments from here, and the set-up
// engine's picker also calls it for lines that its own members do not take.
void __glPickLineSegmentProc(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    LineSegmentProc& slot = ctx->procs.lineSegmentProc;
    if (e.lineSmooth) {
        // A pattern of 0xFFFF has all sixteen bits on and draws a solid line, so stippling with it
        // can use the simpler antialiased procedure.
        slot = (e.lineStipple && s.lineStipplePattern < 0xFFFF)
                   ? &__ZIRCALineSegment_AntialiasedStipple
                   : &__ZIRCALineSegment_Antialiased;
        return;
    }
    // The special members cover lines without stipple and texture. Anything else falls through the
    // chain to the general procedure.
    const bool plain = !e.lineStipple && !anyUnitOn(ctx);
    const bool alpha = ctx->pipe.alphaNeeded != 0;
    if (plain && e.depthTest && smooth(ctx)) {
        // Fog has one special member, for smooth lines with the depth test, and it has no separate
        // alpha form. Fogged flat lines, or fogged lines without the depth test, end at the
        // general procedure.
        if (e.fog)
            slot = &__ZIRCALineSegment_Depth_Smooth_Fog;
        else
            slot =
                alpha ? &__ZIRCALineSegment_Depth_Smooth_Alpha : &__ZIRCALineSegment_Depth_Smooth;
    } else if (plain && e.depthTest && !e.fog) {
        // Only flat lines reach this branch, because the one above has taken all smooth lines with
        // the depth test.
        slot = &__ZIRCALineSegment_Depth_Flat;
    } else if (plain && !e.depthTest && !e.fog) {
        if (smooth(ctx))
            slot = alpha ? &__ZIRCALineSegment_Smooth_Alpha : &__ZIRCALineSegment_Smooth;
        else
            slot = &__ZIRCALineSegment_Flat;
    } else {
        slot = &__ZIRCALineSegment_General;
    }
}

// Builds one table key for filled primitives and one for lines, fetches both rows, replaces single
// members for special states and then stores all ten slots. Both keys must name an existing row,
// since vindoMembers stops the program otherwise.
void __ZIRCAVindoPickRenderers(GLContextRecord* ctx)
{
    const GLStateFields& s = ctx->state;
    const GLEnableFlags& e = s.enables;
    ProcedureSlots& procs = ctx->procs;
    const bool unit0 = e.textureUnits[0].texturingOn != 0,
               unit1 = e.textureUnits[1].texturingOn != 0;
    const bool isSmooth = smooth(ctx);
    const bool alpha = ctx->pipe.alphaNeeded != 0;
    const VindoFog chipFog = e.fog ? VindoFog::Chip : VindoFog::None;

    VindoTexture texture = VindoTexture::None;
    // Both units on is tested first; the branches after it can then take one flag as meaning that
    // unit alone.
    if (unit0 && unit1)
        texture = VindoTexture::Both;
    else if (unit0)
        texture = VindoTexture::Unit0;
    else if (unit1)
        texture = VindoTexture::Unit1;

    // The row: its colour form, and the forms of the polygon and the line roles.
    VindoColour colour;
    // Texturing takes an RGBA form without asking for the colour mode, as the table has no
    // textured index rows. Alpha matters for smooth shading only: a flat state that needs alpha
    // still takes Flat.
    if (texture != VindoTexture::None || ctx->life.rgbaMode)
        colour = !isSmooth ? VindoColour::Flat
                           : (alpha ? VindoColour::SmoothAlpha : VindoColour::Smooth);
    else
        colour = isSmooth ? VindoColour::Index : VindoColour::IndexFlat;
    // Filled primitives and lines start from the same form and part only where the table has no
    // row or no members for one of them.
    VindoColour polygonColour = colour, lineColour = colour;
    VindoFog polygonFog = chipFog;
    // The IndexFlat rows hold null line members, so flat index lines borrow those of the Flat
    // rows.
    if (colour == VindoColour::IndexFlat)
        lineColour = VindoColour::Flat;
    // Host fog applies to the filled roles alone, because its rows have no line members; lines
    // keep the Chip fog row. The index forms have no Host row and are left out.
    if (texture == VindoTexture::None && e.fog && hostFogBoard(ctx) &&
        colour != VindoColour::IndexFlat && colour != VindoColour::Index) {
        // SmoothAlpha becomes Smooth since the table has no Host row with alpha. A smooth fogged
        // state that needs alpha thus takes its triangles from None, Smooth, Host and its lines
        // from None, SmoothAlpha, Chip.
        polygonColour = colour == VindoColour::Flat ? VindoColour::Flat : VindoColour::Smooth;
        polygonFog = VindoFog::Host;
    }

    // Kept as references, since the rows are constant. Any change for a special state is made in
    // the local copies below and never in the table.
    const VindoMembers& poly = vindoMembers(texture, polygonColour, polygonFog);
    const VindoMembers& line = vindoMembers(texture, lineColour, chipFog);
    // Smooth colours draw quad strips as triangle strips and fans as polygons.
    const bool stripsAsTriangles = polygonColour == VindoColour::Smooth ||
                                   polygonColour == VindoColour::SmoothAlpha ||
                                   polygonColour == VindoColour::Index;
    TriangleProc triangle = poly.triangle;
    BatchRunProc lineStrip = line.lineStrip;
    // These replacements exist for the plain forms only, without texture and fog. Since there is
    // no fog here, polygonColour still equals colour and the triangle replaced is the Flat row's
    // own.
    if (texture == VindoTexture::None && chipFog == VindoFog::None) {
        if (colour == VindoColour::Flat && (ctx->shadow.registerShadow->generalMode & bit(17)) != 0)
            triangle = &__ZIRCAVindoTriangle_Flat_NoFastFill;
        // Without the depth test a strip can use the XY member of its colour form. Single segments
        // and separate lines keep the row's members, and so do the index colours.
        if (!e.depthTest) {
            if (colour == VindoColour::SmoothAlpha)
                lineStrip = &__ZIRCAVindoLineStrip_SmoothAlpha_XY;
            if (colour == VindoColour::Smooth)
                lineStrip = &__ZIRCAVindoLineStrip_Smooth_XY;
            if (colour == VindoColour::Flat)
                lineStrip = &__ZIRCAVindoLineStrip_Flat_XY;
        }
    }
    // Textured triangles whose filters need the split set-up go through the host set-up.
    if (texture != VindoTexture::None && ctx->pipe.textureFilterSplit) {
        // The flag may also be set while another chip is in use; the table's triangle then stays.
        // Only the single-triangle slot changes here, while the strip, fan and quad slots keep the
        // row's members.
        if (ctx->life.chipType == ChipK1)
            triangle = &__ZIRCASetupTriangle_Textured_K1;
        if (ctx->life.chipType == ChipK2)
            triangle = &__ZIRCASetupTriangle_TexturedFilter_K2;
    }
    LineSegmentProc lineSegment = line.lineSegment;
    BatchRunProc lines = line.lines;
    // Comes after the XY replacement so that it wins over it. All three line roles change
    // together, which keeps segments, separate lines and strips alike.
    if (e.textureAALines) {
        lineSegment = &__ZIRCALineSegment_TextureAA;
        lines = &__ZIRCALineBatch_TextureAA;
        lineStrip = &__ZIRCALineStripBatch_TextureAA;
    }

    procs.triangleProc = triangle;
    procs.triangleStripBatchProc = poly.triangleStrip;
    // Follows the null members of the table: where the row has no quad strip, the triangle strip
    // is stored, and likewise the polygon for the fan. For Flat and IndexFlat the row's own
    // members are used, so neither slot receives null.
    procs.quadStripBatchProc = stripsAsTriangles ? poly.triangleStrip : poly.quadStrip;
    procs.quadBatchProc = poly.quads;
    procs.polygonBatchProc = poly.polygon;
    procs.triangleFanBatchProc = stripsAsTriangles ? poly.polygon : poly.triangleFan;
    procs.triangleBatchProc = poly.triangles;
    // Stored before the test below, which may pass this slot on to __glPickLineSegmentProc. That
    // procedure leaves lineBatchProc and lineStripBatchProc alone, so those two keep what is
    // stored here.
    procs.lineSegmentProc = lineSegment;
    procs.lineBatchProc = lines;
    procs.lineStripBatchProc = lineStrip;

    // The context's own copy of the end-point option: a later creation may change the option.
    if (e.lineSmooth || s.lineWidthInteger > 1 || s.lineEndPoints != 0)
        __glPickLineSegmentProc(ctx);
}

// Refreshes the renderer slots for the path in use and then the stages that feed them. It relies
// on alphaNeeded and the texturing flags, so the state pickers must have run before it.
void __glPickRenderProcs(GLContextRecord* ctx)
{
    // The coprocessor path ends here: triangle, line, point and stage slots are not touched, and
    // neither is polygonModeNotFill.
    if (driverOptions.orbexPresent == 1) {
        __ZIRCAOrbexCheckDecomposition(ctx);
        return;
    }
    const GLStateFields& s = ctx->state;
    // Must be set before __glPickPipeline at the end, as the stage pickers choose the window and
    // cull stages by it. One side in GL_LINE or GL_POINT is enough to make it 1.
    ctx->pipe.polygonModeNotFill =
        (s.polygonModeFront == GL_FILL && s.polygonModeBack == GL_FILL) ? 0 : 1;
    if (isV3KXCore(ctx->life.chipType))
        __ZIRCAV3KXPickEmitters(ctx);

    // Only the value 1 selects the set-up engine; any other value means the host path.
    // __glPickPipeline makes the same test, so renderers and stages agree as long as the option
    // does not change in between.
    if (driverOptions.setupEngineInUse != 1) {
        ctx->procs.triangleProc = hostTriangleProc(ctx);
        // The host path packs alpha only when something reads it. A stale alphaNeeded would pair
        // the wrong packing with the triangle procedure chosen just above.
        ctx->procs.packColorProc =
            ctx->pipe.alphaNeeded ? &__ZIRCAPackColorRGBA : &__ZIRCAPackColorRGB;
        __glPickLineSegmentProc(ctx);
    } else {
        // The set-up engine's members take the alpha byte whatever the state.
        ctx->procs.packColorProc = &__ZIRCAPackColorRGBA;
        __ZIRCAVindoPickRenderers(ctx);
    }
    // Replaces the procedure that __glPickFogProcs puts in this slot, on the host path and with
    // the set-up engine alike.
    ctx->procs.fogDistanceProc = &__glComputeFogFactor;
    pickPointProcs(ctx);
    // Runs last because the stages depend on values settled above, among them polygonModeNotFill.
    __glPickPipeline(ctx);
}
