// A small stand-in for the hardware under the register code: a context of a chosen chip and
// pixel format, a command buffer that keeps every word it is given, and a kernel that records
// each request with the position in the word stream at which it arrived.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/context.h"
#include "hw/board_record.h"

struct KernelCall {
    std::string what;  // "fastClear", "fastClearRect", "clipRect", "writeMask", ...
    std::vector<uint32_t> args;
    size_t streamPosition;  // words of the stream sent before the call
};

struct RegisterWrite {
    uint32_t tag;
    uint32_t value;
};

struct PixelFormatChoice {
    uint32_t red = 8, green = 8, blue = 8, alpha = 0;
    uint32_t colorBits = 24;
    bool colorIndex = false;
    bool doubleBuffered = true;
    bool stereo = false;
    uint32_t depthBits = 24;
    uint32_t stencilBits = 8;
    uint32_t stencilShift = 24;
};

struct BoardContext;

class RegisterMachine {
public:
    // On a model board, the words of every submit and the kernel's clears reach that board's
    // buffers; otherwise they are only kept.
    explicit RegisterMachine(int32_t chip, PixelFormatChoice format = {}, bool onBoard = false);
    ~RegisterMachine();

    GLContextRecord* ctx() { return ctx_.get(); }
    RegisterShadow& shadow() { return *ctx_->shadow.registerShadow; }
    BoardRecord& board() { return board_; }

    // The GL defaults the first make-current fills, as far as the register code reads them.
    void fillGLDefaults();
    // Set-up, then derivation and upload, as the first make-current runs them.
    void makeCurrentFirstTime();

    // Words sent to the chip so far (submitted or still in the open sub-buffer), and forgetting.
    std::vector<uint32_t> words() const;
    void forget();
    // The words decoded into register writes: single, increment, hold and group packets.
    std::vector<RegisterWrite> writes() const;
    std::vector<uint32_t> tags() const;
    std::optional<uint32_t> lastValue(uint32_t tag) const;

    const std::vector<KernelCall>& calls() const { return calls_; }
    size_t submits() const { return submits_; }
    uint32_t stateChanges() const { return stateChanges_; }

    // Called by the stand-ins.
    void submit();
    void record(const char* what, std::vector<uint32_t> args);
    void noteStateChange() { ++stateChanges_; }
    int32_t clientWidth = 64, clientHeight = 48;
    BoardContext* boardContext() const { return boardContext_; }

private:
    BoardContext* boardContext_ = nullptr;
    std::unique_ptr<GLContextRecord> ctx_;
    std::unique_ptr<RegisterShadow> shadow_;
    BoardRecord board_{};
    std::vector<uint32_t> memory_;
    std::vector<uint32_t> sent_;
    std::vector<KernelCall> calls_;
    size_t submits_ = 0;
    uint32_t stateChanges_ = 0;
};

// Decodes a word stream into register writes.
std::vector<RegisterWrite> decodeRegisterWrites(const std::vector<uint32_t>& words);
