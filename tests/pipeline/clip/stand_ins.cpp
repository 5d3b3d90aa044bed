// The procedures around the clipper and the line pipeline, stood in by recorders.
#include <cstring>

#include "clip_fixture.h"
#include "driver/options.h"
#include "gl/enums.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/clipper.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "pipeline/state_validation.h"
#include "raster/line_segments.h"
#include "raster/v3kx_render.h"
#include "setup/vindo_render.h"
#include "state/matrix.h"

// One log shared by all the recorders here. SetUp replaces it with an empty one, and a test that
// draws twice assigns {} in between so that its indexes and counts start again from zero.
ClipStandIns clipStandIns;
constinit DriverOptions driverOptions = {};

namespace {

SeenPiece see(GLContextRecord* ctx, std::initializer_list<VertexRecord*> records)
{
    SeenPiece piece;
    for (VertexRecord* r : records) {
        // A copied record's color pointer still points where the original's did, not into the
        // copy. The four floats are therefore read out separately below, while the colour chosen
        // for this call is still in place.
        piece.records.push_back(*r);
        piece.addresses.push_back(r);
        piece.colours.emplace_back(r->color, r->color + 4);
    }
    // Bit 2 is the pending restart. Clearing it after reading means only the first piece after a
    // request reports a restart: a strip batch of 35 segments gives one true and 34 false.
    uint32_t& restart = ctx->shadow.registerShadow->stippleRestart;
    piece.stippleRestart = (restart & 4) != 0;
    restart &= ~4u;  // the renderers clear the request once they restarted the pattern
    return piece;
}

void seeTriangle(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c)
{
    clipStandIns.triangles.push_back(see(ctx, {a, b, c}));
}

void seeSegment(GLContextRecord* ctx, VertexRecord* from, VertexRecord* to)
{
    clipStandIns.segments.push_back(see(ctx, {from, to}));
}

float fogFromEyeZ(GLContextRecord*, VertexRecord* record)
{
    ++clipStandIns.fogFactors;
    // Eye z stands in for the fog factor, so the result depends on the record alone.
    return record->eye[2];
}

void copy3(float* dst, const float* src, const MatrixRecord*)
{
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = 1.0f;
}

void copy4(float* dst, const float* src, const MatrixRecord*) { std::memcpy(dst, src, 16); }

// No record is reported outside, so tests that want clipping set clipCode by hand.
uint32_t nothingOutside(GLContextRecord*) { return 0; }

}  // namespace

void standInValidate(GLContextRecord* ctx, VertexRecord* record, uint32_t needs)
{
    __glValidateWindowCoords(ctx, record, needs);
}

void ClipTest::SetUp()
{
    clipStandIns = {};
    driverOptions = {};
    owner = std::make_unique<GLContextRecord>();
    shadow = std::make_unique<RegisterShadow>();
    ctx = owner.get();
    ctx->shadow.registerShadow = shadow.get();
    ctx->life.rgbaMode = 1;
    ctx->life.chipType = ChipK2;
    GLStateFields& s = ctx->state;
    s.shadeModel = GL_SMOOTH;
    MatrixStateFields& m = s.matrices;
    // Scale and offset are equal on each axis: clip x 0.25 with w 1 lands at window x 62.5, and
    // clip z -1 at window z 0.
    m.viewportTransform = {50.0f, 50.0f, 50.0f, 50.0f, 0.5f, 0.5f};
    // Row k belongs to clip code bit 1 << k, and a point is inside where the dot product is not
    // negative. For z = -2, w = 1, row 4 gives -1, which is code 0x10.
    constexpr float planes[6][4] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {0, 1, 0, 1},
                                    {0, -1, 0, 1}, {0, 0, 1, 1},  {0, 0, -1, 1}};
    std::memcpy(m.viewVolumePlanes, planes, sizeof planes);
    // Static because the context keeps a pointer to it after SetUp returns; the assignment below
    // clears what an earlier test left.
    static MatrixEntry modelview;
    modelview = {};
    modelview.composite.pointTransform3 = &copy3;
    modelview.composite.pointTransform4 = &copy4;
    m.currentModelview = &modelview;
    ctx->pipe.vertexNeeds = VertexHas::Window;
    ctx->procs.stdTriangleProc = &seeTriangle;
    ctx->procs.lineSegmentProc = &seeSegment;
    ctx->procs.fogFactorProc = &fogFromEyeZ;
    ctx->procs.transformStageProc = &nothingOutside;
    __glInitClipPool(ctx);
    // Runs after the shade model is set; a test that switches to GL_FLAT calls it again before
    // clipping.
    __glPickClipInterp(ctx);
}

void ClipTest::TearDown() { owner.reset(); }

VertexRecord ClipTest::record(float x, float y, float z, float w, float r, float g, float b)
{
    VertexRecord v{};
    const float clip[4] = {x, y, z, w};
    std::memcpy(v.clip, clip, sizeof clip);
    // Eye equals clip, in line with the copying transforms above, so user planes can be tested
    // with the same numbers.
    std::memcpy(v.eye, clip, sizeof clip);
    const float colour[4] = {r, g, b, 1.0f};
    std::memcpy(v.frontColor, colour, sizeof colour);
    v.color = v.frontColor;
    // Window is left out, so window coordinates have to be derived through validate.
    v.has = VertexHas::Clip | VertexHas::Eye | VertexHas::FrontColor;
    v.validate = &standInValidate;
    v.edgeFlag = 1;
    return v;
}

// Behind the line pipeline.
void __glValidateState(GLContextRecord* ctx, const uint32_t* wanted)
{
    clipStandIns.validatedWords.push_back(*wanted);
    // Storing the word as valid lets a repeated request for the same word end without a second
    // entry.
    ctx->pipe.validModeWord = *wanted;
}
void __glWindowXYToFixed(GLContextRecord*) {}
void __ZIRCAClearVertexAlpha(GLContextRecord*) {}
void __glRenderTriangleBatchOffset(GLContextRecord*) { ++clipStandIns.offsetRenders; }
// The line renderers share one counter, so it can't tell which of them ran; tests identify the
// choice by comparing lineRenderProc with a function's address.
void __ZIRCARenderLines(GLContextRecord*) { ++clipStandIns.lineRenders; }
void __ZIRCAV3KXRenderLines(GLContextRecord*) { ++clipStandIns.lineRenders; }
void __ZIRCAV3KXRenderLineStrip(GLContextRecord*) { ++clipStandIns.lineRenders; }
void __ZIRCAV3KXRenderLineLoop(GLContextRecord*) { ++clipStandIns.lineRenders; }
void __ZIRCAVindoRenderLines(GLContextRecord*) { ++clipStandIns.lineRenders; }
void __ZIRCAVindoRenderLineStrip(GLContextRecord*) { ++clipStandIns.lineRenders; }
void __ZIRCAVindoRenderLineLoop(GLContextRecord*) { ++clipStandIns.lineRenders; }

// Behind the standard path's line procedures.
void __glMatrixChanged(GLContextRecord*) { ++clipStandIns.matrixChanges; }
void __glStdValidateRing(GLContextRecord*) {}
void __glStdEndDefault(GLContextRecord*) {}
void __ZIRCAStdLinesSecondVertex(GLContextRecord*, VertexRecord*) {}
void __ZIRCAStdLineStripVertex(GLContextRecord*, VertexRecord*) {}
void __ZIRCAStdLineLoopVertex(GLContextRecord*, VertexRecord*) {}
// Draws nothing itself: the loop test installs it as stdChainProc to put the loop in the state
// where its End draws the closing segment.
void __ZIRCAStdLineSegment(GLContextRecord*, VertexRecord*) {}
