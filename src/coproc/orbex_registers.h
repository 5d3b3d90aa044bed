// The geometry coprocessor's part of the register shadow: its set-up, derivation and upload, and
// the guard-band register that follows the window clip.
#pragma once

struct GLContextRecord;

void __ZIRCAOrbexInitRegisterShadow(GLContextRecord* ctx);
void __ZIRCAOrbexWriteInitialState(GLContextRecord* ctx);
void __ZIRCAOrbexDeriveRegisters(GLContextRecord* ctx);
void __ZIRCAOrbexUploadRegisters(GLContextRecord* ctx);
// Both after restored state (a pop, a copy between contexts), with the matrices that the
// transform control now needs and had not been sent.
void __ZIRCAOrbexRederiveAndUpload(GLContextRecord* ctx);
void __ZIRCAOrbexUploadLights(GLContextRecord* ctx);
// After a refused sub-buffer: the words the coprocessor keeps that the register shadow upload
// does not send (the fixed start words, matrices, planes, fog range, polygon offset and the
// current attributes the driver holds), sent again as they now stand.
void __ZIRCAOrbexResendState(GLContextRecord* ctx);
void __ZIRCAOrbexWriteGuardBandMode(GLContextRecord* ctx);
