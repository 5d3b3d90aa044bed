// The GL 1.1 initial state of a context, given once at its first make-current: the procedure
// slots that no pick chooses, the values that the front end sets itself, the initialisers of the
// state groups in their fixed order, the four strings and the first register upload.
#include "driver/context_defaults.h"

#include <bit>
#include "platform/win32_runtime.h"

#include "context/context.h"
#include "coproc/orbex_procs.h"
#include "driver/gl_strings.h"
#include "driver/make_current.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "gl/enums.h"
#include "hw/register_shadow.h"
#include "pipeline/clipper.h"
#include "pipeline/host_arrays.h"
#include "pipeline/pickers.h"
#include "pipeline/standard_path.h"
#include "pixel/pixel_paths.h"
#include "platform/win32.h"
#include "state/attrib_stack.h"
#include "state/evaluators.h"
#include "state/feedback.h"
#include "state/fog.h"
#include "state/lighting.h"
#include "state/matrix.h"
#include "state/raster_state.h"
#include "texture/texture_state.h"

namespace {

// Does nothing, so that stdChainProc can be called without a null test.
void noChain(GLContextRecord*, VertexRecord*) {}
void noErrorHook(GLContextRecord*, uint32_t) {}

// Alpha across an antialiased line, for the sixteen texels of the line texture.
constexpr float lineCoverage[16] = {0.184f, 0.276f, 0.383f, 0.5f,   0.613f, 0.703f, 0.76f,  0.78f,
                                    0.78f,  0.76f,  0.703f, 0.613f, 0.5f,   0.383f, 0.276f, 0.184f};

// Fills the slots with fixed procedures. The orbex flag changes only evaluation by coordinate,
// copying and drawing pixels, and matrix analysis; every other slot, reading pixels included, gets
// the same procedure either way.
void installProcedures(GLContextRecord* ctx, bool orbex)
{
    ProcedureSlots& p = ctx->procs;
    p.waitIdleProc = __ZIRCAWaitIdleProc;
    p.flushProc = __wglFlushContext;
    // Entry n takes the procedure for n + 2 coordinates, so glVertex3 forms belong to entry 1. The
    // validateVertexProcs below are laid out the same way.
    p.vertexStageProcs[0] = __glStdVertex2;
    p.vertexStageProcs[1] = __glStdVertex3;
    p.vertexStageProcs[2] = __glStdVertex4;
    p.evalCoord1Proc = orbex ? __ZIRCAOrbexEvalPoint1 : __glEvalCoord1Proc;
    p.evalCoord2Proc = orbex ? __ZIRCAOrbexEvalPoint2 : __glEvalCoord2Proc;
    p.stdChainProc = noChain;
    p.bitmapProc = __glUnpackBitmap;
    // The order is that of the GL primitive modes, from GL_POINTS = 0 through GL_TRIANGLES = 4 to
    // GL_POLYGON = 9, so a mode can serve directly as the index. Keep it when changing an entry.
    constexpr StateProc begins[10] = {
        __glStdBeginPoints,      __glStdBeginLines,     __glStdBeginLineLoop,
        __glStdBeginLineStrip,   __glStdBeginTriangles, __glStdBeginTriangleStrip,
        __glStdBeginTriangleFan, __glStdBeginQuads,     __glStdBeginQuadStrip,
        __glStdBeginPolygon,
    };
    memcpy(p.stdBeginProcs, begins, sizeof(begins));
    p.stdEndProc = __glStdEndDefault;
    p.rectangleProc = __glStdRectangle;
    p.validateVertexProcs[0] = __glValidateVertex2;
    p.validateVertexProcs[1] = __glValidateVertex3;
    p.validateVertexProcs[2] = __glValidateVertex4;
    p.errorHook = noErrorHook;
    p.stdPolygonProc = __glClipPolygonStd;
    p.copyPixelsHook = orbex ? __ZIRCAOrbexCopyPixelsPerPixel : __glCopyPixelsGeneric;
    p.drawPixelsHook = orbex ? __ZIRCAOrbexDrawPixelsPerPixel : __glDrawPixelsGeneric;
    p.readPixelsHook = __glReadPixelsGeneric;
    p.matrixAnalysisProc = orbex ? __ZIRCAOrbexAnalyzeMatrix : __glAnalyzeMatrix;
}

void initHints(GLStateFields& s)
{
    // Zero means that no override was given, and the hint then starts as GL_DONT_CARE.
    uint32_t perspective = driverOptions.perspectiveHintOverride;
    s.perspectiveHint = perspective ? perspective : GL_DONT_CARE;
    s.pointSmoothHint = GL_DONT_CARE;
    // An unrecognised text of the switch leaves the default.
    s.lineSmoothHint =
        __wglReadEnvSwitch("ZIRCA_LINESMOOTH_FASTEST") == EnvSwitch::Set ? GL_FASTEST : GL_NICEST;
    s.polygonSmoothHint = GL_DONT_CARE;
    s.fogHint = GL_DONT_CARE;
}

void initPoint(GLStateFields& s)
{
    // The requested size is kept apart from the one in effect and its integer form; all three must
    // agree at the start. Size 1.0 lies inside the range of 0.5 to 16.0 set below, whose step is
    // 0.25.
    s.pointSizeRequested = 1.0f;
    s.pointSizeEffective = 1.0f;
    s.pointSizeInteger = 1;
    s.pointSizeMin = 0.5f;
    s.pointSizeMax = 16.0f;
    s.pointSizeGranularity = 0.25f;
}

void initLine(GLContextRecord* ctx)
{
    GLStateFields& s = ctx->state;
    s.lineWidthRequested = 1.0f;
    s.lineWidthEffective = 1.0f;
    s.lineWidthInteger = 1;
    // All sixteen bits are set, so a line stays solid even if stippling is enabled before a
    // pattern is given.
    s.lineStipplePattern = 0xFFFF;
    s.lineStippleFactor = 1;
    s.lineEndPoints = driverOptions.drawLineEndPoints;
    s.lineAntialiasTexture = 0;
}

// Reads depthMaxInteger, so the depth descriptor must be filled first. With 24 depth bits the
// offset unit becomes 3 / 16777215, about 1.8e-7.
void initPolygon(GLContextRecord* ctx)
{
    GLStateFields& s = ctx->state;
    s.polygonModeFront = GL_FILL;
    s.polygonModeBack = GL_FILL;
    s.cullFaceMode = GL_BACK;
    s.frontFaceMode = GL_CCW;
    s.polygonOffsetFactor = 0.0f;
    s.polygonOffsetUnits = 0.0f;
    // Without a depth buffer this is 3.0 / 0: it feeds only depth values no buffer stores.
    s.polygonOffsetUnit =
        static_cast<float>(3.0 / static_cast<double>(ctx->life.depthDesc.depthMaxInteger));
    s.polygonStippleEnabledByte = 1;
    // Both forms of the pattern start with every bit set, so that they agree and a stippled
    // polygon is drawn solid until the application gives a pattern.
    memset(s.polygonStipple, 0xFF, sizeof(s.polygonStipple));
    memset(s.packedStipple, 0xFF, sizeof(s.packedStipple));
}

void initDepthStencilAccum(GLContextRecord* ctx)
{
    GLStateFields& s = ctx->state;
    for (float& c : s.accumClearValue)
        c = 0.0f;
    // Eight stencil bits give the mask 0xFF and none give 0. The 32-bit case is separate because
    // shifting a 32-bit value by 32 is undefined in C++.
    uint32_t stencilMask =
        ctx->life.stencilBits >= 32 ? 0xFFFFFFFFu : (1u << ctx->life.stencilBits) - 1;
    s.stencilFunc = GL_ALWAYS;
    s.stencilRef = 0;
    s.clearStencilValue = 0;
    s.stencilValueMask = stencilMask;
    s.stencilWriteMask = stencilMask;
    s.stencilFailOp = GL_KEEP;
    s.stencilDepthFailOp = GL_KEEP;
    s.stencilDepthPassOp = GL_KEEP;
    // With the clear depth of 1.0 below, GL_LESS lets through any fragment nearer than the far end
    // of the depth range.
    s.depthFunc = GL_LESS;
    s.clearDepthValue = 1.0;
    s.depthWriteEnabled = 1;
}

// Until the application sets one, the scissor box is the whole window.
void initScissor(GLContextRecord* ctx)
{
    // If the window's size cannot be read, the rectangle is set back to zeros and the scissor box
    // starts as 0 by 0.
    WinRect client = {};
    if (!GetClientRect(static_cast<HWND>(ctx->life.boundWindow), &client))
        client = WinRect{};
    ctx->state.scissorRect =
        ScissorRect{0, 0, client.right - client.left, client.bottom - client.top};
}

}  // namespace

// Needs the front colour descriptor, rgbaMode and doubleBuffered to be set already: the current
// colour is scaled by the descriptor, and the draw buffer depends on the last of them.
void __glInitColorBufferDefaults(GLContextRecord* ctx)
{
    GLStateFields& s = ctx->state;
    s.renderMode = GL_RENDER;
    s.alphaFunc = GL_ALWAYS;
    s.alphaRef = 0.0f;
    // GL_ONE with GL_ZERO, like GL_COPY for the logic operation, stores the incoming colour
    // unchanged, so enabling either without choosing a mode does not alter the drawing.
    s.blendSrcFactor = GL_ONE;
    s.blendDstFactor = GL_ZERO;
    s.logicOpMode = GL_COPY;
    for (float& c : s.clearColor)
        c = 0.0f;
    for (uint8_t& m : s.colorWriteMask)
        m = 1;

    s.drawBuffer = ctx->life.doubleBuffered ? GL_BACK : GL_FRONT;
    s.drawBufferQueried = s.drawBuffer;
    s.readBuffer = s.drawBuffer;
    s.clearColorArmed = 1;
    s.clearDepthArmed = 1;

    for (float& c : s.requestedColor)
        c = 1.0f;
    // The requested index stays unscaled, while currentColor[0] holds the scaled one in
    // colour-index mode: 1.0 times 1/255, about 0.0039.
    s.requestedIndex = 1.0f;
    s.currentIndex = s.requestedIndex;
    const BufferDescriptor& front = ctx->life.frontColorDesc;
    if (ctx->life.rgbaMode) {
        s.indexWriteMask = 0;
        s.currentColor[0] = s.requestedColor[0] * front.opaque32[0];
        s.currentColor[1] = s.requestedColor[1] * front.opaque32[1];
        s.currentColor[2] = s.requestedColor[2] * front.opaque32[2];
        s.currentColor[3] = s.requestedColor[3] * front.opaque39;
    } else {
        s.indexWriteMask = front.indexWrapMask;
        // Indexes are held scaled, as the colour calls store them.
        s.currentColor[0] = s.requestedIndex * front.indexScale;
        s.currentColor[1] = 1.0f;
        s.currentColor[2] = 1.0f;
        s.currentColor[3] = 1.0f;
    }
    // Dithering is a capability that GL defines as enabled from the start.
    s.enables.dither = 1;
}

// Builds the texture through the public GL entry points, which act on the calling thread's current
// context, so ctx must be that context. Afterwards texture 0 is bound again and 2D texturing is
// off, as GL requires at the start.
void __glCreateLineAATexture(GLContextRecord* ctx)
{
    ctx->config.lineTextureName = lineTexturePrivateName;
    glBindTexture(GL_TEXTURE_2D, lineTexturePrivateName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is supplied below. GL's default minifying filter needs mipmaps, so without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Each of the sixteen texels has a luminance and an alpha. With GL_MODULATE, luminance 1.0
    // keeps the line's colour and alpha scales its coverage: texel 0 leaves 0.184 of the line's
    // alpha, texel 7 leaves 0.78.
    GLfloat texels[32];
    for (int i = 0; i < 16; ++i) {
        texels[2 * i] = 1.0f;
        texels[2 * i + 1] = lineCoverage[i];
    }
    // The image is one texel wide and sixteen high, so coverage varies along t only.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, 1, 16, 0, GL_LUMINANCE_ALPHA, GL_FLOAT,
                 texels);
    glEnable(GL_TEXTURE_2D);
    // The scales are read while the line texture is still bound and enabled; the two calls below
    // end that state.
    __glReadLineTextureScale(ctx, &ctx->config.lineCoverageScaleS, &ctx->config.lineCoverageScaleT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

// Runs with ctx current and its options, chip type, buffer descriptors and register shadow already
// filled, since the initialisers read them. Moving a step needs care, because later ones use what
// earlier ones set.
void __glInitContextDefaults(GLContextRecord* ctx)
{
    bool orbex = driverOptions.orbexPresent == 1;
    // The mode bit counts only when orbexPresent is 1. With both, the window origin is 8192 on
    // each axis; otherwise it is 0.
    bool originFar = orbex && (ctx->shadow.registerShadow->setupEngineMode & 0x80000) != 0;
    ctx->state.windowOrigin[0] = originFar ? 8192 : 0;
    ctx->state.windowOrigin[1] = originFar ? 8192 : 0;
    ctx->state.maxViewportSize = 4096;

    installProcedures(ctx, orbex);
    __glInstallPickers(ctx);
    __glResetAttribStackPointers(ctx);
    initHints(ctx->state);

    __glInitRasterAndRing(ctx);
    __glInitLightingState(ctx);
    __glInitFogState(ctx);
    __glInitTransformState(ctx);

    initPoint(ctx->state);
    __glInitPixelState(ctx);
    initLine(ctx);
    // Only this chip type gets the line texture. Its upload goes through glTexImage2D, which
    // follows the pixel-store settings, so the pixel state must be initialised before it.
    if (ctx->life.chipType == ChipVestrane2) {
        __glCreateLineAATexture(ctx);
        __glDeriveLineWidthState(ctx);
    }
    initPolygon(ctx);
    __glInitEvaluatorState(ctx);
    initDepthStencilAccum(ctx);
    __glInitColorBufferDefaults(ctx);

    __glResetFeedback(ctx);
    __glInitSelectState(ctx);
    __glInitClientArrays(ctx);
    initScissor(ctx);

    ctx->state.driverStateAbsNormals = 0;
    __glBuildContextStrings(ctx);
    // The upload comes last so that it follows all the initialisers above.
    __ZIRCALoadRegisters(ctx);
}
