// The procedures of other parts of the driver that the set-ups and triangle procedures call.
#include "raster_fixture.h"

#include "driver/options.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/clipper.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "pipeline/state_validation.h"
#include "state/lighting.h"
#include "texture/texture_state.h"

// Link-time replacements that note their calls in one shared record or answer from it;
// RasterTest::SetUp resets it, so a test sets its answers after that and reads the record after
// drawing.
RasterStandIns rasterStandIns;
// RasterTest::SetUp does not reset these, so a test that changes an option must put it back.
constinit DriverOptions driverOptions{};

void __glValidateIfChanged(GLContextRecord*) { ++rasterStandIns.validateIfChanged; }
void __glValidateLineState(GLContextRecord*) { ++rasterStandIns.validateLineState; }
void __glValidateState(GLContextRecord* ctx, const uint32_t* wanted)
{
    rasterStandIns.validated.push_back(*wanted);
    // Without this store a second set-up wanting the same word would validate again.
    ctx->pipe.validModeWord = *wanted;
}
void __glTriangleTextureLod(GLContextRecord*, VertexRecord*, VertexRecord*, VertexRecord*,
                            TriangleSetup* setup)
{
    ++rasterStandIns.textureLod;
    setup->lodFlags = 1;
}
bool __glLightModelTwoSided(const GLContextRecord*) { return rasterStandIns.twoSided; }

void __glClipTriangle(GLContextRecord* ctx, PrimitiveDescriptor* triangle, GLint, GLuint clipOr)
{
    // Provoking vertex and facing are copied now because the context may change after the call;
    // the triangle is kept only as a pointer.
    rasterStandIns.clippedTriangles.push_back(
        {triangle, ctx->pipe.provokingVertex, ctx->pipe.clippedTriangleFacing, clipOr});
}
void __glClipLineLazy(GLContextRecord*, VertexRecord* from, VertexRecord* to)
{
    rasterStandIns.clippedLines.emplace_back(from, to);
}
// The standard path's line vertex procedures install these; the tests here never run them.
void __glStdLinesFirstVertex(GLContextRecord*, VertexRecord*) {}
void __glStdValidatePrevious(GLContextRecord*) {}
void __glStdValidateFirstAndPrevious(GLContextRecord*) {}

TexCoordScale __glUnitTexCoordScale(const GLContextRecord*, int32_t)
{
    // The default 0.125 is a 256-texel side: 256 / 2048.
    return {rasterStandIns.scaleS, rasterStandIns.scaleT};
}
