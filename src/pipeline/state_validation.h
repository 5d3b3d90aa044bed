// Lazy validation: bringing the chip registers and render procedures in line with the GL state
// before the next drawing operation.
#pragma once

struct GLContextRecord;

// Validates the state whose mode-word bits differ from validModeWord.
void __glValidateState(GLContextRecord* ctx);
// The state-change procedure of contexts on the host path.
void __glDeriveStateHost(GLContextRecord* ctx);
