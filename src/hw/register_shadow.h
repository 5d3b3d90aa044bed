// The register shadow: its set-up for the chip, the board and the pixel format at the first
// make-current, its derivation from the GL state, and its upload to the chip.
#pragma once

#include <cstdint>

#include "context/context.h"

// The shadow of the context that the writers, the clears and the pixel paths encode into.
inline RegisterShadow& shadowOf(GLContextRecord* ctx) { return *ctx->shadow.registerShadow; }

void __ZIRCAInitRegisterShadow(GLContextRecord* ctx);
// Derivation then upload.
void __ZIRCALoadRegisters(GLContextRecord* ctx);
void __ZIRCADeriveRegisters(GLContextRecord* ctx);
void __ZIRCAUploadRegisterShadow(GLContextRecord* ctx);
// Sends again every register word that the chip keeps, after the kernel refused a sub-buffer.
void __ZIRCAResendLostState(GLContextRecord* ctx);
void __ZIRCAApplyBoardFlag10(GLContextRecord* ctx);
void __ZIRCAComputePerspectiveHint(GLContextRecord* ctx);

// A framebuffer width as partial products, each term 0 or a power of two of at least 32; a
// term's code is log2(term) - 4, 0 for a zero term. Three terms: the first (a >= b >= c) whose
// sum reaches the width. Four terms: the width rounded up to a multiple of 32, matched exactly.
struct WidthTerms {
    uint32_t code[4];
};
WidthTerms __ZIRCASplitWidth3(uint32_t width);
WidthTerms __ZIRCASplitWidth4(uint32_t width);
