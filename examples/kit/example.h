/* The simulated machine for example programs. An example is a plain GL program: it asks for the
   machine here, then creates its context and draws through the client library's one header as it
   would on Windows, and at the end hands over what is on the board's screen. */
#pragma once

#include "client/gl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the options --board NAME (a board of the table; without it, the machine's default
   board), --dll PATH (the driver file) and --png PATH (where the picture goes); sets up a
   Windows NT 4.0 machine with one window of the given client size, selects the board and loads
   the driver. Returns the window's device context, or null after saying on stderr what went
   wrong (an unknown board lists the names). */
HDC exampleStart(int argc, char** argv, int width, int height);

/* Prints the driver file and, when --png was given, writes the board's front buffer there and
   prints its path; then unloads the driver. 0 on success. */
int exampleFinish(void);

#ifdef __cplusplus
}
#endif
