// Bytes as a GL program: the first bytes choose the machine (board, Windows, pixel format,
// window size), the rest a sequence of GL commands with their arguments, context changes and
// window resizes. Any byte string is a program. Arguments come out as a careless application
// would pass them: bad enumerants, negative and huge sizes, NaN and infinity, calls between
// glBegin and glEnd, in lists and with no context. Two things stay sound, as for any real
// application: every client pointer is good for the sizes passed with it, and a valid call asks
// for a bounded amount of work.
//
// The fuzz target and the replay of its findings both run programs through here.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs one program from a freshly loaded driver on a freshly configured machine, then deletes
// every context and takes the driver out again. A fault of the driver shows as a sanitizer
// report, a fault the board model finds in the command stream, or a resource left behind; each
// ends the process with a message.
void runGLScript(const uint8_t* data, size_t size);

// Maps the driver ahead of the first program, so that a fuzzer sees its code from the start.
// runGLScript does it itself when it has not been done.
void prepareGLScript();
