// Structured exception frames for the DLL in the 32-bit tree. Code compiled for Windows guards an
// instruction by linking a frame into the chain at fs:0 of its thread block; when the instruction
// faults, the system calls each frame's handler with the fault and the processor state, innermost
// first, until one of them lets the thread go on. Linux reports the fault as a signal: these
// handlers turn it into that walk.
#pragma once

// Installs the handlers for SIGILL, SIGSEGV, SIGBUS and SIGFPE; once is enough, later calls do
// nothing. A fault on a thread without a thread block, or one that no frame takes, goes to the
// handler that was installed before, or ends the process as it would have without this.
void simInstallExceptionFrames();
