// USER32: windows, their device contexts, geometry and titles, and the per-thread message hooks
// through which the driver follows window moves, resizes and display-mode changes.
#pragma once

#include "platform/win32_types.h"

struct WindowPlacement {
    UINT length;  // 44 on the way in
    UINT flags;
    UINT showCommand;
    WinPoint minimizedPosition;
    WinPoint maximizedPosition;
    WinRect normalPosition;  // the window's outer rectangle in screen coordinates
};
static_assert(sizeof(WindowPlacement) == 44);
static_assert(offsetof(WindowPlacement, normalPosition) == 28);

// The message record that a WH_CALLWNDPROC hook receives through its third parameter.
struct CallWndProcMessage {
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND window;
};
#if QUIRNDAL_POINTERS_32
static_assert(sizeof(CallWndProcMessage) == 16);
static_assert(offsetof(CallWndProcMessage, message) == 8);
#endif

using HookProc = LRESULT(STDCALL*)(int code, WPARAM wParam, LPARAM lParam);

inline constexpr int WH_CALLWNDPROC = 4;
inline constexpr int HC_ACTION = 0;

inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;  // wParam bits per pixel, lParam height:width

inline constexpr UINT SW_SHOWNORMAL = 1;

extern "C" {

WINIMPORT HWND STDCALL WindowFromDC(HDC dc);
WINIMPORT HDC STDCALL GetDC(HWND window);  // null: the screen
WINIMPORT int STDCALL ReleaseDC(HWND window, HDC dc);
WINIMPORT BOOL STDCALL GetClientRect(HWND window, WinRect* rect);
WINIMPORT BOOL STDCALL GetWindowPlacement(HWND window, WindowPlacement* placement);
WINIMPORT HWND STDCALL GetParent(HWND window);
WINIMPORT int STDCALL GetWindowTextA(HWND window, char* buffer, int size);

WINIMPORT HHOOK STDCALL SetWindowsHookExA(int type, HookProc procedure, HINSTANCE module,
                                          DWORD threadId);
WINIMPORT LRESULT STDCALL CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
WINIMPORT BOOL STDCALL UnhookWindowsHookEx(HHOOK hook);

}  // extern "C"
