// The procedures of other parts that the mode word, validation, the pickers and the renderer
// choice name, as empty stand-ins: the tests compare which of them lands in a slot, so each needs
// only an address of its own. They are weak, so that a real one linked in wins. Those that return
// state give the GL defaults.
#include "context/context.h"
#include "coproc/orbex_decomposition.h"
#include "coproc/orbex_matrices.h"
#include "coproc/orbex_procs.h"
#include "coproc/orbex_state.h"
#include "gl/enums.h"
#include "hw/pixel_formats.h"
#include "lists/list_state.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/clipper.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "pixel/pixel_maps.h"
#include "pixel/pixel_paths.h"
#include "raster/line_segments.h"
#include "raster/points.h"
#include "raster/triangle_setup.h"
#include "raster/vertex_emitters.h"
#include "setup/vindo_renderers.h"
#include "state/facet_normal.h"
#include "state/feedback.h"
#include "state/fog.h"
#include "state/lighting.h"
#include "texture/kernel_services.h"
#include "texture/texture_state.h"

// Supplies link-time definitions for procedures that the choice code refers to by address, so that
// a picker can run and its result be checked without anything being drawn. A picker stores one of
// these addresses in a slot of the context, and the test compares that slot with the procedure it
// names. The bodies keep no state and write through none of their pointers, so the order in which
// they are called has no effect. Parameter types are part of a C++ linker name, so a signature
// that differs from its header makes a separate overload and leaves the declared procedure
// undefined.
#define WEAK __attribute__((weak))

// The tests rely on no two of these procedures sharing an address, although many bodies are
// identical. C++ promises that, but a linker told to fold identical functions without regard to
// their addresses breaks it, and a wrong pick would then compare equal. A second link rule matters
// too: a weak definition already satisfies a reference, so a strong one in a static library is not
// pulled in on its account. It has to come as an object file, or in a library member needed for
// another symbol.
WEAK void __ZIRCACopyPixels(GLContextRecord*, int, int, int, int, unsigned int) {}
WEAK void __ZIRCADrawBitmap(GLContextRecord*, int, int, float, float, float, float,
                            unsigned char const*)
{}
WEAK void __ZIRCADrawPixels(GLContextRecord*, int, int, unsigned int, unsigned int, void const*) {}
// Single points go to pointProc and runs of points to pointRunProc, and the two families are not
// parallel. There is no single-point member for depth together with fog: with both on at size 1,
// the point test expects __ZIRCADrawPoint_Fog in one slot and __ZIRCADrawPoints_Depth_Fog in the
// other.
WEAK void __ZIRCADrawPoint(GLContextRecord*, VertexRecord*) {}
WEAK void __ZIRCADrawPoint_Depth(GLContextRecord*, VertexRecord*) {}
WEAK void __ZIRCADrawPoint_Fog(GLContextRecord*, VertexRecord*) {}
WEAK void __ZIRCADrawPoint_Smooth(GLContextRecord*, VertexRecord*) {}
WEAK void __ZIRCADrawPoint_Wide(GLContextRecord*, VertexRecord*) {}
WEAK void __ZIRCADrawPoints(GLContextRecord*, VertexRecord*, int) {}
WEAK void __ZIRCADrawPoints_Depth(GLContextRecord*, VertexRecord*, int) {}
WEAK void __ZIRCADrawPoints_Depth_Fog(GLContextRecord*, VertexRecord*, int) {}
WEAK void __ZIRCADrawPoints_Fog(GLContextRecord*, VertexRecord*, int) {}
WEAK void __ZIRCADrawPoints_Smooth(GLContextRecord*, VertexRecord*, int) {}
// Wide runs are split by depth and fog while the single-point family has one wide member, so size
// 2 with both on pairs __ZIRCADrawPoint_Wide with __ZIRCADrawPoints_Wide_Depth_Fog.
WEAK void __ZIRCADrawPoints_Wide(GLContextRecord*, VertexRecord*, int) {}
WEAK void __ZIRCADrawPoints_Wide_Depth(GLContextRecord*, VertexRecord*, int) {}
WEAK void __ZIRCADrawPoints_Wide_Depth_Fog(GLContextRecord*, VertexRecord*, int) {}
WEAK void __ZIRCADrawPoints_Wide_Fog(GLContextRecord*, VertexRecord*, int) {}
// This member, the segment and the strip batch with the same suffix are taken together: with
// textureAALines on, all three line slots change at once.
WEAK void __ZIRCALineBatch_TextureAA(GLContextRecord*, VertexRecord*, int) {}
WEAK void __ZIRCALineSegment_Antialiased(GLContextRecord*, VertexRecord*, VertexRecord*) {}
// Taken by smooth lines when the stipple pattern has gaps, as 0xF0F0 does. With stippling enabled
// but the pattern left alone, the unstippled member above is expected.
WEAK void __ZIRCALineSegment_AntialiasedStipple(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __ZIRCALineSegment_Depth_Flat(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __ZIRCALineSegment_Depth_Smooth(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __ZIRCALineSegment_Depth_Smooth_Alpha(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __ZIRCALineSegment_Depth_Smooth_Fog(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __ZIRCALineSegment_Flat(GLContextRecord*, VertexRecord*, VertexRecord*) {}
// The segment for states that have no member of their own, such as depth with flat shading and
// fog, texturing, or stippling without smoothing.
WEAK void __ZIRCALineSegment_General(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __ZIRCALineSegment_Smooth(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __ZIRCALineSegment_Smooth_Alpha(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __ZIRCALineSegment_TextureAA(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __ZIRCALineStripBatch_TextureAA(GLContextRecord*, VertexRecord*, int) {}
WEAK void __ZIRCAOrbexCheckDecomposition(GLContextRecord*) {}
WEAK void __ZIRCAOrbexCheckTextureInUse(GLContextRecord*) {}
WEAK void __ZIRCAOrbexCopyPixels(GLContextRecord*, int, int, int, int, unsigned int) {}
WEAK void __ZIRCAOrbexCopyPixelsPerPixel(GLContextRecord*, int, int, int, int, unsigned int) {}
WEAK void __ZIRCAOrbexDrawBitmap(GLContextRecord*, int, int, float, float, float, float,
                                 unsigned char const*)
{}
WEAK void __ZIRCAOrbexDrawPixels(GLContextRecord*, int, int, unsigned int, unsigned int,
                                 void const*)
{}
WEAK void __ZIRCAOrbexSendIndexColor(GLContextRecord*) {}
WEAK void __ZIRCAOrbexUploadMatrix(GLContextRecord*) {}
WEAK void __ZIRCAOrbexWriteColorControl(GLContextRecord*) {}
WEAK void __ZIRCAOrbexWriteLineWidth(GLContextRecord*) {}
WEAK void __ZIRCAOrbexWriteViewport(GLContextRecord*) {}
// A body that returns a value needs its return statement, because flowing off the end of such a
// function is undefined in C++. Empty braces value-initialise the result, which is 0 for the
// integer types here.
WEAK uint64_t __ZIRCAPackColorWord(GLContextRecord*, unsigned int) { return {}; }
WEAK void __ZIRCAResendLostState(GLContextRecord*) {}
WEAK int __ZIRCAReadPixels(GLContextRecord*, int, int, int, int, unsigned int, unsigned int, void*)
{
    return 0;
}
WEAK void __ZIRCASetupTriangle_Depth_Flat(GLContextRecord*, VertexRecord*, VertexRecord*,
                                          VertexRecord*, TriangleSetup*)
{}
// The Fog and HostFog members are told apart by the board and not by the GL state. With depth and
// fog on, ChipVestrane with device 4 takes HostFog, and the same chip with
// HardwareId::valueChipDevice takes Fog.
WEAK void __ZIRCASetupTriangle_Depth_Flat_Fog(GLContextRecord*, VertexRecord*, VertexRecord*,
                                              VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Depth_Flat_HostFog(GLContextRecord*, VertexRecord*, VertexRecord*,
                                                  VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Depth_Smooth(GLContextRecord*, VertexRecord*, VertexRecord*,
                                            VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Depth_Smooth_Alpha(GLContextRecord*, VertexRecord*, VertexRecord*,
                                                  VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Depth_Smooth_Alpha_Fog(GLContextRecord*, VertexRecord*,
                                                      VertexRecord*, VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Depth_Smooth_Alpha_HostFog(GLContextRecord*, VertexRecord*,
                                                          VertexRecord*, VertexRecord*,
                                                          TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Depth_Smooth_Fog(GLContextRecord*, VertexRecord*, VertexRecord*,
                                                VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Depth_Smooth_HostFog(GLContextRecord*, VertexRecord*, VertexRecord*,
                                                    VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Flat(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*,
                                    TriangleSetup*)
{}
// Fog without depth ends here, as does colour index with depth: the specialised fog members above
// all carry depth as well.
WEAK void __ZIRCASetupTriangle_General(GLContextRecord*, VertexRecord*, VertexRecord*,
                                       VertexRecord*, TriangleSetup*)
{}
// Expected even when depth and unit 0 texturing are on too, so polygon smoothing has to be looked
// at before either of them.
WEAK void __ZIRCASetupTriangle_PolygonSmooth(GLContextRecord*, VertexRecord*, VertexRecord*,
                                             VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Smooth(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*,
                                      TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Smooth_Alpha(GLContextRecord*, VertexRecord*, VertexRecord*,
                                            VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Textured(GLContextRecord*, VertexRecord*, VertexRecord*,
                                        VertexRecord*, TriangleSetup*)
{}
// For one textured state the board decides. ChipK1 takes the K1 member, and ChipK2 the plain
// textured one, or TexturedFilter_K2 once textureFilterSplit is 1. ChipVestrane2 with an untouched
// register shadow takes this affine member, and ChipVestrane with perspective set to 2 takes the
// perspective one.
WEAK void __ZIRCASetupTriangle_TexturedAffine_Vestrane(GLContextRecord*, VertexRecord*,
                                                       VertexRecord*, VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_TexturedFilter_K2(GLContextRecord*, VertexRecord*, VertexRecord*,
                                                 VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_TexturedPersp_Vestrane(GLContextRecord*, VertexRecord*,
                                                      VertexRecord*, VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCASetupTriangle_Textured_K1(GLContextRecord*, VertexRecord*, VertexRecord*,
                                           VertexRecord*, TriangleSetup*)
{}
// Expected on ChipV3KX for the same plain state that gives ChipK2 __ZIRCACopyPixels.
WEAK void __ZIRCAV3KXCopyPixels(GLContextRecord*, int, int, int, int, unsigned int) {}
WEAK void __ZIRCAV3KXPickEmitters(GLContextRecord*) {}
WEAK void __ZIRCAV3KXWriteTextureApplication(GLContextRecord*) {}
WEAK void __ZIRCAV3KXWriteTextureUnitRegisters(GLContextRecord*, bool*) {}
// Goes into the single-triangle slot alone, when bit 17 of the shadowed generalMode is set. The
// batch, quad strip and fan slots keep their ordinary flat members.
WEAK void __ZIRCAVindoTriangle_Flat_NoFastFill(GLContextRecord*, VertexRecord*, VertexRecord*,
                                               VertexRecord*, TriangleSetup*)
{}
WEAK void __ZIRCAWriteReadBufferRegister(GLContextRecord*) {}
WEAK void __ZIRCAWriteTextureBaseAddress(GLContextRecord*, unsigned int) {}
WEAK void __ZIRCAWriteTextureEnvMode(GLContextRecord*) {}
WEAK void __glActiveUnitParameterCopies(GLContextRecord*, TextureParameterCopy*) {}
WEAK bool __glActiveUnitTexturing(GLContextRecord*) { return false; }
WEAK void __glBindTextureObject(GLContextRecord*, unsigned int, unsigned int, unsigned int) {}
// Name 0 is GL's default texture object, the one a target has until the program binds another.
WEAK uint32_t __glBoundTextureName(GLContextRecord const*, unsigned int) { return {}; }
WEAK void __glClearGreyLighting(GLContextRecord*) {}
WEAK void __glClipLine(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __glClipTriangleStd(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*) {}
// The generic copy takes over when a fragment needs work that the fast copy is not chosen for:
// blending with GL_SRC_ALPHA as source factor on ChipK2, or the alpha test on ChipVestrane.
WEAK void __glCopyPixelsGeneric(GLContextRecord*, int, int, int, int, unsigned int) {}
// The cull members compete for cullStageProc. With culling off and filled polygons, ChipK2 gets
// the OneSided member on the host path and GuardBandOneSided with the set-up engine. Turning
// cullFace on moves each to its name without OneSided.
WEAK int32_t __glCullTriangles(GLContextRecord*) { return {}; }
WEAK int32_t __glCullTrianglesFacet(GLContextRecord*) { return {}; }
WEAK int32_t __glCullTrianglesGuardBand(GLContextRecord*) { return {}; }
WEAK int32_t __glCullTrianglesGuardBandOneSided(GLContextRecord*) { return {}; }
WEAK int32_t __glCullTrianglesOneSided(GLContextRecord*) { return {}; }
WEAK int32_t __glCullTrianglesPolygonMode(GLContextRecord*) { return {}; }
WEAK void __glDrawPixelsGeneric(GLContextRecord*, int, int, unsigned int, unsigned int, void const*)
{}
// The standard triangle members are candidates for stdTriangleProc. When several states apply, the
// order matters: this one is expected over the offset member, and the feedback and selection
// triangles leave the batch path disallowed.
WEAK void __glDrawTriangle_FacetNormal(GLContextRecord*, VertexRecord*, VertexRecord*,
                                       VertexRecord*)
{}
WEAK void __glDrawTriangle_Flat(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __glDrawTriangle_Offset(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __glDrawTriangle_PolygonMode(GLContextRecord*, VertexRecord*, VertexRecord*,
                                       VertexRecord*)
{}
WEAK void __glDrawTriangle_Smooth(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __glFacetNormalFacing(GLContextRecord*) {}
WEAK void __glFeedbackLine(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __glFeedbackPoint(GLContextRecord*, VertexRecord*) {}
WEAK void __glFeedbackTriangle(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __glFogColorByDistance(GLContextRecord*, float*, float) {}
WEAK void __glFogColorByFactor(GLContextRecord*, float*, float) {}
// GL mixes fog as f * colour + (1 - f) * fog colour, so a factor of 1 leaves the colour as it was.
// A zero would mean full fog.
WEAK float __glFogFactor(GLContextRecord*, VertexRecord*) { return 1.0f; }
// The lighting members are candidates for lightingProc. The general one is expected wherever a
// state rules out a faster member, such as exponential fog, colour material or colour index mode.
WEAK void __glLightBatchGeneral(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glLightBatchInfinite(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glLightBatchLocal(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glLightBatchLocalSpot(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glLightBatchLocal_SSE(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glLightBatchOneInfinite(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glLightBatchOneInfiniteTwoSided(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glLightBatchOneLocal(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glLightBatchOneLocalViewer(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glLightingStage(GLContextRecord*) {}
WEAK void __glMarkFlatForLighting(GLContextRecord*) {}
WEAK void __glMarkFlatForLightingTwoSided(GLContextRecord*) {}
WEAK void __glMarkTrianglesForLighting(GLContextRecord*) {}
WEAK void __glMarkTrianglesForLightingTwoSided(GLContextRecord*) {}
WEAK void __glPickClipInterp(GLContextRecord*) {}
WEAK void __glPickColorProc(GLContextRecord*) {}
WEAK void __glPickLineStagesHost(GLContextRecord*) {}
WEAK void __glPickLineStagesVindo(GLContextRecord*) {}
// This and __glPickPolygonModeRender are expected values of preStageProc, so their addresses
// matter to the stage tests as the drawing procedures' do.
WEAK void __glPickOffsetRender(GLContextRecord*) {}
WEAK void __glPickPipeline(GLContextRecord*) {}
WEAK void __glPickPolygonModeRender(GLContextRecord*) {}
// The renderer tests call this by name and expect different slots for different states. An empty
// body cannot give that, so a strong definition has to win here for those tests to pass.
WEAK void __glPickRenderProcs(GLContextRecord*) {}
WEAK void __glPickVertexLightProc(GLContextRecord*) {}
// The braces fill the members in the order the struct declares them. Reordering or inserting a
// member there changes what these six values mean, and can do so without a compile error.
WEAK PixelTransferState __glPixelTransferState(GLContextRecord const*)
{
    return {1, 1, 1, 1, 1.0f, 1.0f};
}
WEAK void __glRenderTriangleBatch(GLContextRecord*) {}
WEAK void __glRenderTriangleBatchOffset(GLContextRecord*) {}
WEAK void __glSelectLine(GLContextRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __glSelectPoint(GLContextRecord*, VertexRecord*) {}
WEAK void __glSelectTriangle(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*) {}
WEAK void __glStdPointVertex2(GLContextRecord*, VertexRecord*, float const*) {}
WEAK void __glStdPointVertex3(GLContextRecord*, VertexRecord*, float const*) {}
WEAK void __glStdPointVertex4(GLContextRecord*, VertexRecord*, float const*) {}
// The unit's entry in texGenProcs gets one of these. Mixed is expected as soon as q is generated
// beside s and t, and None for a unit that generates nothing.
WEAK void __glTexGenEyeLinear(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glTexGenMixed(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glTexGenNone(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glTexGenObjectLinear(GLContextRecord*, VertexRecord*, int) {}
WEAK void __glTexGenSphereMap(GLContextRecord*, VertexRecord*, int) {}
WEAK uint32_t __glTextureLevel0Address(TextureObject const*) { return {}; }
WEAK uint32_t __glTextureLevel0Components(TextureObject const*) { return {}; }
WEAK uint32_t __glTransformStage(GLContextRecord*) { return {}; }
// GL_MODULATE is the initial texture environment mode in GL. A value-initialised 0 would name no
// environment mode, hence the explicit enum.
WEAK uint32_t __glUnitEnvMode(GLContextRecord const*, int) { return GL_MODULATE; }
// With false returned, neither out parameter is written, so a caller may read them only after a
// true result.
WEAK bool __glUnitLevel0Format(GLContextRecord const*, int, unsigned int*, unsigned int*)
{
    return false;
}
WEAK TexCoordScale __glUnitTexCoordScale(GLContextRecord const*, int) { return {}; }
// Eye-linear is GL's initial generation mode, and two tests rest on it. Generating s and t on unit
// 1 selects __glTexGenEyeLinear because both coordinates get this same answer, and generating r on
// unit 0 raises vertexNeeds from 0x44 to 0x54. Another mode here would change both results.
WEAK uint32_t __glUnitTexGenMode(GLContextRecord const*, int, int) { return GL_EYE_LINEAR; }
WEAK uint32_t __glUserClipStage(GLContextRecord*) { return {}; }
WEAK void __glValidateVertex2(GLContextRecord*, VertexRecord*, unsigned int) {}
WEAK void __glValidateVertex3(GLContextRecord*, VertexRecord*, unsigned int) {}
WEAK void __glValidateVertex4(GLContextRecord*, VertexRecord*, unsigned int) {}
WEAK void __glValidateWindowCoords(GLContextRecord*, VertexRecord*, unsigned int) {}
WEAK void __glWindowXYToFixed(GLContextRecord*) {}
WEAK void __glWindowYToFixed(GLContextRecord*) {}
