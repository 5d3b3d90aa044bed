// Lazy validation: bringing the chip registers and render procedures in line with the GL state
// before the next drawing operation.
#pragma once

#include <cstdint>

struct GLContextRecord;

// Writes the registers of every bit in which the wanted word differs from validModeWord, serves
// the one-shot requests and makes the wanted word the valid one. The wanted word is modeWord,
// or the word of one line primitive or coprocessor line strip.
void __glValidateState(GLContextRecord* ctx, const uint32_t* wanted);
// The same against modeWord.
void __glValidateState(GLContextRecord* ctx);
// Makes the next validation write every register row, as after a refused sub-buffer.
void __glRevalidateAll(GLContextRecord* ctx);
// Validation when modeWord differs from validModeWord.
void __glValidateIfChanged(GLContextRecord* ctx);
// The state-change procedure of contexts on the host path.
void __glDeriveStateHost(GLContextRecord* ctx);
// Chip type 7: binds the antialiased-line texture in place of the application's 2D texture, or
// puts the application's back.
void __ZIRCASwitchLineTexture(GLContextRecord* ctx, bool on);
