/*
 * Builds a context record whose command words go straight into a plain vector, so a test can
 * derive or validate state and then read back what was written. The constructor wires the record
 * to its own board, register shadow and buffer, and resets the global options and log; writes()
 * decodes the buffer up to the write pointer.
 */
#include "choice_fixture.h"

#include "driver/options.h"
#include "gl/enums.h"

namespace {

// Neither hook moves or bounds the write pointer, so what a test writes between two forget() calls
// must fit in the 4096 words.
uint32_t reserveNothing(GLContextRecord*, uint32_t) { return 0; }
void beginRun(GLContextRecord*, uint32_t, uint32_t) {}

}  // namespace

ChoiceContext::ChoiceContext(int32_t chip, uint32_t deviceId)
    : ctx_(std::make_unique<GLContextRecord>()), words_(4096, 0)
{
    GLContextRecord* c = ctx_.get();
    *c = GLContextRecord{};
    c->life.chipType = chip;
    board_.pciDeviceId = deviceId != 0 ? deviceId : static_cast<uint32_t>(chip);
    c->life.boardRecord = &board_;
    c->shadow.registerShadow = &shadow_;
    c->life.rgbaMode = 1;
    c->life.doubleBuffered = 1;
    c->life.frontBufferDesc = &c->life.frontColorDesc;
    c->life.backBufferDesc = &c->life.backColorDesc;
    c->life.frontColorDesc.opaque50[1] = -1;
    shadow_.writeMask = 0xFFFFFFFFu;
    c->dma.dmaReserveState = &reserveNothing;
    c->dma.dmaReserveData = &reserveNothing;
    c->dma.dmaBeginRun = &beginRun;
    c->dma.dmaWritePointer = words_.data();

    GLStateFields& s = c->state;
    s.shadeModel = GL_SMOOTH;
    s.enables.dither = 1;
    s.drawBuffer = GL_BACK;
    s.readBuffer = GL_BACK;
    s.depthFunc = GL_LESS;
    s.renderMode = GL_RENDER;
    s.polygonModeFront = s.polygonModeBack = GL_FILL;
    s.cullFaceMode = GL_BACK;
    s.frontFaceMode = GL_CCW;
    s.blendSrcFactor = GL_ONE;
    s.blendDstFactor = GL_ZERO;
    s.logicOpMode = GL_COPY;
    s.lineStipplePattern = 0xFFFF;
    s.lineWidthRequested = 1.0f;
    s.lineWidthInteger = 1;
    s.pointSizeInteger = 1;
    s.fogState.mode = GL_EXP;

    // These are globals: set options after building the context, and expect a second context to
    // clear both.
    driverOptions = DriverOptions{};
    choiceLog = ChoiceLog{};
}

std::vector<TagValue> ChoiceContext::writes() const
{
    std::vector<TagValue> out;
    // An odd last word is left out: five words give two pairs.
    for (const uint32_t* w = words_.data(); w + 1 < ctx_->dma.dmaWritePointer; w += 2)
        out.push_back({w[0], w[1]});
    return out;
}
