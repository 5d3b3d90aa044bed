// The windows of the simulated machine as tests see them: their handles and device contexts,
// changes of geometry and title, and messages sent through the window-message hooks.
#pragma once

#include <string>

#include "os/machine.h"
#include "platform/win32_types.h"

// A window of the configuration by its index, and its device context; null when there is none.
HWND simWindow(int index);
HDC simWindowDC(int index);

// A window made after configuration; its device context is simWindowDCOf.
HWND simCreateWindow(const WindowConfig& config);
HDC simWindowDCOf(HWND window);

// A further device context: of the window, or, for a null window, one that belongs to no window
// (as a memory device context does). Its pixel format is its own then.
HDC simCreateDC(HWND window);

// Changes of a window; for a window of the configuration, simMachine().windows follows.
void simSetWindowGeometry(HWND window, int left, int top, int clientWidth, int clientHeight);
void simSetWindowTitle(HWND window, const std::string& title);

// The window of a device context and its present geometry and title; false when the device
// context has no window.
bool simWindowOfDC(HDC dc, HWND* window, WindowConfig* state);

// Sends the message through the WH_CALLWNDPROC hooks of the calling thread, which stands for the
// thread that owns the window, newest hook first; the result is the first hook's. 0 when the
// thread has no hook.
LRESULT simSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Moves or resizes the window, then sends it WM_WINDOWPOSCHANGED.
void simMoveWindow(HWND window, int left, int top, int clientWidth, int clientHeight);

// Sends WM_DISPLAYCHANGE for the new mode to the given window.
void simChangeDisplayMode(HWND window, int width, int height, int bitsPerPixel);

// Hooks installed for a thread.
unsigned simHookCount(DWORD threadId);
