// The swap of a double-buffered window. On Windows 95/98 the driver swaps (through its sibling
// library); on Windows NT the client library does it itself, after the thread's GL work has been
// handed to the board.
#include "board/board.h"
#include "client/client.h"
#include "client/platform.h"

extern "C" BOOL STDCALL SwapBuffers(HDC dc)
{
    if (!clientOnWindowsNt()) {
        const auto swap = simDrv().swapBuffers;
        return swap != nullptr ? swap(dc) : FALSE;
    }
    if (wglGetCurrentContext() != nullptr) {
        glFlush();
    }
    boardSwapBuffers();
    return TRUE;
}
