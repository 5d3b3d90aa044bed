// The initial GL state that a context gets at its first make-current.
#pragma once

struct GLContextRecord;

// Everything the first make-current sets before the state is validated for the first time: the
// fixed procedure slots, the defaults of every state group in order, the strings and the first
// register upload. Runs once per context, under the process-wide mutex.
void __glInitContextDefaults(GLContextRecord* ctx);
// The pixel-test and colour-buffer defaults.
void __glInitColorBufferDefaults(GLContextRecord* ctx);
// Chip type 7's texture for antialiased lines, made through the public GL entry points.
void __glCreateLineAATexture(GLContextRecord* ctx);
