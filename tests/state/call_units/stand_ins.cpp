// The stand-ins under the state calls.
#include "stand_ins.h"

#include "platform/current_context.h"

GLContextRecord nullContextRecord = {};

namespace {

std::vector<StandInCall> calls;
GLContextRecord* unit = nullptr;

// Copies the colour mask and the offset at the moment of the call, which lets a test tell whether
// a flush came before or after the new value was stored.
void note(const char* what)
{
    calls.push_back(
        StandInCall{what, unit->state.colorWriteMask[0], unit->state.polygonOffsetUnits});
}

void stateChange(GLContextRecord*) { note("stateChange"); }
void pickAll(GLContextRecord*) { note("pickAll"); }
// The packers leave no entry in the log, so the expected call lists don't mention packing.
uint32_t packColor(float, float, float, float) { return 0; }
uint32_t packIndex(float) { return 0; }

}  // namespace

// make_unique zeroes the record first; only fields that need another starting value are set below.
StateUnit::StateUnit() : ctx_(std::make_unique<GLContextRecord>())
{
    unit = ctx_.get();
    ::calls.clear();
    GLContextRecord* c = ctx_.get();
    c->life.chipType = 2;
    c->life.rgbaMode = 1;
    // Eight bits give the largest stencil value of 255 that the tests expect.
    c->life.stencilBits = 8;
    // These are reached through pointers in the record, which would otherwise be null.
    c->procs.stateChangeProc = stateChange;
    c->procs.pickAllProc = pickAll;
    c->procs.packColorProc = packColor;
    c->procs.packIndexProc = packIndex;
    GLStateFields& s = c->state;
    // A call that repeats this value counts as no change, which the PointSizeSame case relies on.
    s.pointSizeRequested = 1.0f;
    s.pointSizeMin = 0.5f;
    s.pointSizeMax = 16.0f;
    s.pointSizeGranularity = 0.25f;
    s.lineWidthRequested = 1.0f;
    // 0x201 is GL_LESS, so glDepthFunc(GL_LESS) changes nothing on a new unit.
    s.depthFunc = 0x201;
    s.depthWriteEnabled = 1;
    for (uint8_t& m : s.colorWriteMask)
        m = 1;
    setCurrentContext(c);
}

StateUnit::~StateUnit()
{
    // Runs before ctx_ frees the record, so the thread is not left with a dangling current
    // context.
    setCurrentContext(nullptr);
    unit = nullptr;
}

std::vector<std::string> StateUnit::calls() const
{
    std::vector<std::string> names;
    names.reserve(::calls.size());
    for (const StandInCall& c : ::calls)
        names.push_back(c.what);
    return names;
}

// Refers to the live log: later calls add to it and forget() empties it, so take a copy to keep
// entries.
const std::vector<StandInCall>& StateUnit::log() const { return ::calls; }
void StateUnit::forget() { ::calls.clear(); }

// What the state calls reach beyond their files.
void __glFlushVertexBatch(GLContextRecord*, int) { note("flush"); }
void __ZIRCASetupPointSize(GLContextRecord*) { note("setupPointSize"); }
// Both blend writers log the same word, so a test doesn't depend on which one is chosen.
void __ZIRCAV3KXWriteBlendFunc(GLContextRecord*, uint32_t, uint32_t) { note("blend"); }
void __ZIRCAWriteBlendFunc(GLContextRecord*, uint32_t, uint32_t) { note("blend"); }
void __ZIRCAWriteAlphaFunc(GLContextRecord*, uint32_t, float) { note("alphaFunc"); }
void __ZIRCAWriteAlphaTestRegisters(GLContextRecord*) { note("alphaRange"); }
void __ZIRCAWriteColorMaskRGBA(GLContextRecord*, uint32_t, uint32_t, uint32_t, uint32_t)
{
    note("colorMask");
}
void __ZIRCAWriteDepthFunc(GLContextRecord*, uint32_t) { note("depthFunc"); }
void __ZIRCAWriteDepthMask(GLContextRecord*, uint32_t) { note("depthMask"); }
void __ZIRCAWriteIndexMaskCI(GLContextRecord*, uint32_t) { note("indexMask"); }
void __ZIRCAWriteLineStipple(GLContextRecord*, int32_t, uint32_t) { note("lineStipple"); }
void __ZIRCAWriteLogicOp(GLContextRecord*, uint32_t) { note("logicOp"); }
void __ZIRCAWriteStencilFunc(GLContextRecord*, uint32_t, uint32_t, uint32_t)
{
    note("stencilFunc");
}
void __ZIRCAWriteStencilMask(GLContextRecord*, uint32_t) { note("stencilMask"); }
void __ZIRCAWriteStencilOp(GLContextRecord*, uint32_t, uint32_t, uint32_t) { note("stencilOp"); }
void __glPackPolygonStipple(GLContextRecord*) { note("packStipple"); }
void __glPickLineProc(GLContextRecord*) { note("pickLine"); }
void __glPickTriangleProc(GLContextRecord*) { note("pickTriangle"); }
// Touches neither the source nor the destination, which lets a test pass a null stipple pattern.
void __glUnpackImage(GLContextRecord*, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*, GLvoid*)
{
    note("unpack");
}
