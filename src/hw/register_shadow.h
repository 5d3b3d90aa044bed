// The register shadow: its set-up for the chip, the board and the pixel format at the first
// make-current, its derivation from the GL state, and its upload to the chip.
#pragma once

struct GLContextRecord;

void __ZIRCAInitRegisterShadow(GLContextRecord* ctx);
// Derivation then upload.
void __ZIRCALoadRegisters(GLContextRecord* ctx);
