// The procedures of other parts of the driver that the renderers and render procedures call.
#include "setup_fixture.h"

#include "pipeline/clipper.h"
#include "pipeline/line_pipeline.h"
#include "state/lighting.h"
#include "texture/texture_state.h"

SetupStandIns setupStandIns;

void __glClipTriangle(GLContextRecord* ctx, PrimitiveDescriptor* triangle, GLint, GLuint clipOr)
{
    setupStandIns.clipped.push_back(
        {triangle, ctx->pipe.provokingVertex, ctx->pipe.clippedTriangleFacing, clipOr});
}

bool __glLightModelTwoSided(const GLContextRecord*) { return setupStandIns.twoSided; }

TexCoordScale __glUnitTexCoordScale(const GLContextRecord*, int32_t unit)
{
    return {setupStandIns.scaleS[unit], setupStandIns.scaleT[unit]};
}

// The visible piece goes to a segment member, which honours and clears the stipple request.
void __glClipLineLazy(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    uint32_t& request = ctx->shadow.registerShadow->stippleRestart;
    setupStandIns.clippedLines.push_back({from, to, (request & 4) != 0});
    request &= ~4u;
}
