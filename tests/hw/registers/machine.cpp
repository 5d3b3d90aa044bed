// The stand-in hardware under the register code.
#include "machine.h"

#include "board/board.h"
#include "board/failure.h"

#include <cstring>

#include <gtest/gtest.h>

#include "coproc/orbex_registers.h"
#include "driver/make_current.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "gl/enums.h"
#include "hw/command_buffer.h"
#include "hw/hardware_interface.h"
#include "hw/register_shadow.h"
#include "pipeline/mode_word.h"
#include "pipeline/state_validation.h"
#include "platform/win32_window.h"
#include "raster/point_size.h"
#include "state/matrix_stacks.h"

// Process-wide words the register code reads.
DriverOptions driverOptions = {};
BOOL ntBuildAbove1057 = 0;

namespace {

RegisterMachine* current = nullptr;

constexpr uint32_t subBufferWords = 1 << 16;

// Only counts the words. It neither checks capacity nor flushes, so words pile up in memory_ until
// the register code submits them.
uint32_t reserve(GLContextRecord* ctx, uint32_t words)
{
    ctx->dma.dmaWordsUsed += words;
    ctx->dma.dmaLastRunKind = 888;
    return 0;
}
uint32_t reservePair(GLContextRecord* ctx, uint32_t a, uint32_t b) { return reserve(ctx, a + b); }
void extend(GLContextRecord* ctx, uint32_t words) { ctx->dma.dmaWordsUsed += words; }
void beginRun(GLContextRecord*, uint32_t, uint32_t) {}

uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

int32_t fastClear(KernelLinkBlock*, uint32_t value, uint32_t mask)
{
    current->record("fastClear", {value, mask});
    if (current->boardContext())
        boardFastClearLocal(current->boardContext(), value, mask);
    return 1;
}
int32_t fastClearRect(KernelLinkBlock*, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e)
{
    current->record("fastClearRect", {a, b, c, d, e});
    // The board gets the first and fourth arguments; the other three are only logged.
    if (current->boardContext())
        boardFastClearColour(current->boardContext(), a, d);
    return 1;
}
int32_t clipRect(KernelLinkBlock*, int32_t l, int32_t t, int32_t r, int32_t b)
{
    // The log holds unsigned words, so an edge of -1 is recorded as 0xffffffff, while the board
    // gets the signed value.
    current->record("clipRect", {u(l), u(t), u(r), u(b)});
    if (current->boardContext())
        boardSetClip(current->boardContext(), l, t, r, b);
    return 1;
}
// The value lands in the call log and not in the word stream, so writes(), tags() and lastValue()
// do not show it.
int32_t registerDirect(KernelLinkBlock*, uint32_t v)
{
    current->record("registerDirect", {v});
    return 1;
}
int32_t writeMask(KernelLinkBlock*, uint32_t v)
{
    current->record("writeMask", {v});
    if (current->boardContext())
        boardSetWriteMask(current->boardContext(), v);
    return 1;
}
int32_t clipState(KernelLinkBlock*, uint32_t v)
{
    current->record("clipState", {v});
    return 1;
}
int32_t register304(KernelLinkBlock*, uint32_t v)
{
    current->record("register304", {v});
    return 1;
}

// Slots not assigned here stay zero, so register code that calls another slot needs an entry
// first.
HardwareInterfaceTable table = [] {
    HardwareInterfaceTable t{};
    t.fastClear = fastClear;
    t.fastClearRect = fastClearRect;
    t.setClipRectangle = clipRect;
    t.writeRegisterDirect = registerDirect;
    t.submitAndSync = writeMask;
    t.updateClipState = clipState;
    t.submitRegister304 = register304;
    return t;
}();

void noteStateChange(GLContextRecord*) { current->noteStateChange(); }

// Bits 16-31 hold the count less one, so 0 there means one data word. Masked group headers keep a
// bit mask in those bits and must not come here.
uint32_t headerCount(uint32_t header) { return (header >> 16) + 1; }

}  // namespace

// The neighbours of the register code.
void __ZIRCASubmitDMA(GLContextRecord*) { current->submit(); }
void __ZIRCAFastClearWindow(GLContextRecord*, uint32_t a, uint32_t b, uint32_t c)
{
    current->record("fastClearWindow", {a, b, c});
    if (current->boardContext())
        boardFastClearDepth(current->boardContext(), b);
}
// These four log their name and leave the context untouched, so a test can see that they were
// reached but finds no result of theirs.
void __wglUpdateWindowGeometry(GLContextRecord*) { current->record("windowGeometry", {}); }
void __glComputeModeWord(GLContextRecord*) { current->record("modeWord", {}); }
void __glValidateState(GLContextRecord*) { current->record("validate", {}); }
void __glComputeScissorBox(GLContextRecord*) { current->record("scissorBox", {}); }
void __ZIRCASetupPointSize(GLContextRecord*) {}
void __ZIRCAOrbexInitRegisterShadow(GLContextRecord*) {}
void __ZIRCAOrbexWriteInitialState(GLContextRecord*) {}
void __ZIRCAOrbexDeriveRegisters(GLContextRecord*) {}
void __ZIRCAOrbexUploadRegisters(GLContextRecord*) {}
void __ZIRCAOrbexUploadLights(GLContextRecord*) {}
void __ZIRCAOrbexResendState(GLContextRecord*) {}
void __ZIRCAOrbexWriteGuardBandMode(GLContextRecord*) {}
// Reads the machine's public size at each call, so a test may change it after construction. The
// drawable size in the context was copied by the constructor and does not follow by itself.
BOOL STDCALL GetClientRect(HWND, WinRect* rect)
{
    *rect = WinRect{0, 0, current->clientWidth, current->clientHeight};
    return 1;
}

namespace {

const char* boardNameOf(int32_t chip)
{
    switch (chip) {
    case ChipK1:
        return "K1";
    case ChipK2:
        return "K2";
    case ChipVestrane:
        return "VESTRANE";
    case ChipK3:
        return "K3";
    case ChipVestrane2:
        return "VESTRANE2";
    case ChipV3KX:
        return "K4";
    case ChipVestrane4:
        return "VESTRANE4";
    default:
        return "K5";
    }
}

// ADD_FAILURE is not fatal: the test is marked as failed and runs on.
void failOnBoardFault(const std::string& message) { ADD_FAILURE() << message; }

}  // namespace

RegisterMachine::RegisterMachine(int32_t chip, PixelFormatChoice f, bool onBoard)
    : ctx_(new GLContextRecord{}), shadow_(new RegisterShadow{}), memory_(subBufferWords)
{
    current = this;
    if (onBoard) {
        simSetFailureHandler(&failOnBoardFault);
        std::string error;
        EXPECT_TRUE(boardSelect(boardNameOf(chip), &error)) << error;
        boardSetSurfaceSize(clientWidth, clientHeight);
        boardContext_ = boardCreateContext();
        boardSetClip(boardContext_, 0, 0, clientWidth, clientHeight);
        boardSetDrawBuffer(boardContext_, f.doubleBuffered ? 2 : 1);
        boardSetWriteMask(boardContext_, 0xffffffffu);
    }
    // The options are process-wide, so they are reset here to keep one test's settings out of the
    // next. A test must therefore set its options after constructing the machine.
    driverOptions = DriverOptions{};
    driverOptions.v3kxTextureCachePolicy = 25;
    ntBuildAbove1057 = 0;
    GLContextRecord* c = ctx_.get();
    // The context gets bare pointers to the shadow, the board record and the command memory, all
    // of which the machine owns.
    c->shadow.registerShadow = shadow_.get();
    c->life.chipType = chip;
    c->life.hardwareInterface = &table;
    c->life.boardRecord = &board_;
    // A width of 1024 splits into 512 + 256 + 256, which gives the codes 5, 4, 4 that the shadow
    // tests expect.
    board_.frameBufferWidth = 1024;
    board_.colorBitsPerPixel = 32;
    board_.localBufferBits = 32;
    board_.fastClearWord = 1;

    auto& l = c->life;
    l.drawableWidth = uint32_t(clientWidth);
    l.drawableHeight = uint32_t(clientHeight);
    l.colorIndexMode = f.colorIndex;
    l.rgbaMode = !f.colorIndex;
    l.doubleBuffered = f.doubleBuffered;
    l.stereo = f.stereo;
    l.colorBits = f.colorBits;
    l.redBits = f.red;
    l.greenBits = f.green;
    l.blueBits = f.blue;
    l.alphaBits = f.alpha;
    l.hasAlpha = f.alpha != 0;
    l.depthBits = f.depthBits;
    l.hasDepth = f.depthBits != 0;
    l.stencilBits = f.stencilBits;
    l.hasStencil = f.stencilBits != 0;
    l.stencilShift = f.stencilShift;
    l.fastClearShift = 16;
    l.drawableCodeShift = 16;
    l.framebufferWriteMask = 0xffffffffu;
    // 24 bits give 0xffffff and 16 give 0xffff. Shifting a 32-bit one by 32 is undefined, so 32
    // bits and above take a fixed value.
    l.depthDesc.depthMaxInteger = f.depthBits >= 32 ? 0x7fffffffu : (1u << f.depthBits) - 1u;
    l.frontColorDesc.indexScale = 1.0f / 255.0f;

    auto& d = c->dma;
    d.dmaReserveState = reserve;
    d.dmaReserveData = reserve;
    d.dmaReservePair = reservePair;
    d.dmaExtendData = extend;
    d.dmaBeginRun = beginRun;
    d.dmaWritePointer = memory_.data();
    d.dmaFlushThreshold = subBufferWords;
    d.dmaCapacity = subBufferWords;
    // The leading colons are needed: inside the constructor the plain name would find the member
    // function of the same name.
    c->procs.stateChangeProc = ::noteStateChange;
}

RegisterMachine::~RegisterMachine()
{
    if (boardContext_)
        boardDestroyContext(boardContext_);
    current = nullptr;
}

// Overwrites whatever a test has put in these fields, so tests change the state after this call
// and before the derivation.
void RegisterMachine::fillGLDefaults()
{
    auto& s = ctx_->state;
    s.depthFunc = GL_LESS;
    s.depthWriteEnabled = 1;
    s.clearDepthValue = 1.0;
    s.alphaFunc = GL_ALWAYS;
    s.alphaRef = 0.0f;
    s.blendSrcFactor = GL_ONE;
    s.blendDstFactor = GL_ZERO;
    s.logicOpMode = GL_COPY;
    for (uint8_t& m : s.colorWriteMask)
        m = 1;
    s.indexWriteMask = 0xff;
    s.drawBuffer = ctx_->life.doubleBuffered ? GL_BACK : GL_FRONT;
    // 8 stencil bits give 0xff; a format without stencil gives 0.
    const uint32_t stencilMask = (1u << ctx_->life.stencilBits) - 1u;
    s.stencilFunc = GL_ALWAYS;
    s.stencilValueMask = stencilMask;
    s.stencilWriteMask = stencilMask;
    s.stencilFailOp = s.stencilDepthFailOp = s.stencilDepthPassOp = GL_KEEP;
    s.lineStippleFactor = 1;
    s.lineStipplePattern = 0xffff;
    for (uint32_t& row : s.packedStipple)
        row = 0xffffffffu;
    s.shadeModel = GL_SMOOTH;
    s.perspectiveHint = GL_DONT_CARE;
    s.enables.dither = 1;
    s.fogState.mode = GL_EXP;
    s.currentColor[0] = s.currentColor[1] = s.currentColor[2] = s.currentColor[3] = 1.0f;
}

void RegisterMachine::makeCurrentFirstTime()
{
    __ZIRCAInitRegisterShadow(ctx_.get());
    fillGLDefaults();
    __ZIRCALoadRegisters(ctx_.get());
}

void RegisterMachine::submit()
{
    const uint32_t* start = memory_.data();
    const uint32_t* end = ctx_->dma.dmaWritePointer;
    // The words must be copied before the pointer is rewound, because the next ones overwrite the
    // same memory.
    sent_.insert(sent_.end(), start, end);
    if (boardContext_ && end != start)
        boardRunSubBuffer(boardContext_, start, uint32_t(end - start), 888, nullptr, 0);
    ctx_->dma.dmaWritePointer = memory_.data();
    ctx_->dma.dmaWordsUsed = 0;
    // An empty submit counts too, although the board is not run for it.
    ++submits_;
}

std::vector<uint32_t> RegisterMachine::words() const
{
    std::vector<uint32_t> all = sent_;
    // The cast makes both iterators the same type, since memory_.data() is a const pointer in this
    // const method.
    all.insert(all.end(), memory_.data(), static_cast<const uint32_t*>(ctx_->dma.dmaWritePointer));
    return all;
}

// Open words are dropped without reaching the board. The context's GL state, the shadow and the
// board stay as they are, and later stream positions count from 0 again.
void RegisterMachine::forget()
{
    sent_.clear();
    calls_.clear();
    ctx_->dma.dmaWritePointer = memory_.data();
    ctx_->dma.dmaWordsUsed = 0;
    submits_ = 0;
    stateChanges_ = 0;
}

void RegisterMachine::record(const char* what, std::vector<uint32_t> args)
{
    // The position includes words not yet submitted: 100 sent and 7 open give 107.
    calls_.push_back({what, std::move(args), words().size()});
}

std::vector<RegisterWrite> RegisterMachine::writes() const { return decodeRegisterWrites(words()); }

std::vector<uint32_t> RegisterMachine::tags() const
{
    std::vector<uint32_t> t;
    for (const RegisterWrite& w : writes())
        t.push_back(w.tag);
    return t;
}

// The latest write wins; the result is empty if the tag was never written.
std::optional<uint32_t> RegisterMachine::lastValue(uint32_t tag) const
{
    std::optional<uint32_t> v;
    for (const RegisterWrite& w : writes())
        if (w.tag == tag)
            v = w.value;
    return v;
}

// Reads a header, then as many data words as it announces. A stream that ends inside a packet
// makes at() throw std::out_of_range.
std::vector<RegisterWrite> decodeRegisterWrites(const std::vector<uint32_t>& words)
{
    std::vector<RegisterWrite> out;
    for (size_t i = 0; i < words.size();) {
        const uint32_t header = words[i++];
        // Bit 15 must be tested first, because the group number fills bits 4-14 and may itself set
        // bit 14.
        if (header & 0x8000) {  // masked group
            // Header 0x000f8180 gives group 24 and mask 0xf, so four data words go to tags 384 to
            // 387. Clear mask bits take no data word.
            const uint32_t group = (header >> 4) & 0x7ff;
            for (uint32_t b = 0; b < 16; ++b)
                if ((header >> (16 + b)) & 1)
                    out.push_back({group * 16 + b, words.at(i++)});
        } else if (header & 0x4000) {  // increment
            // The stipple header 0x1f4040 gives first tag 64 and 0x1f + 1 = 32 data words, for
            // tags 64 to 95.
            const uint32_t first = header & 0x3fff;
            for (uint32_t k = 0; k < headerCount(header); ++k)
                out.push_back({first + k, words.at(i++)});
        } else {  // single register, or hold
            // A hold packet writes its data words to the same tag one after another, so the tag
            // appears once per word.
            const uint32_t tag = header & 0x3fff;
            for (uint32_t k = 0; k < headerCount(header); ++k)
                out.push_back({tag, words.at(i++)});
        }
    }
    return out;
}
