// The escape trace: a copy of every escape in shared memory while an outside reader asks for it.
#pragma once

// Opens the trace when an outside reader has prepared its shared memory.
void __ZTraceOpen();
void __ZTraceClose();
