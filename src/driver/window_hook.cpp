// The per-thread window-message hook. It follows moves and resizes of the window of the context
// current on the hook's thread (the geometry update acts on no other context), and re-reads the
// board records after a display-mode change.
#include "context/context.h"
#include "driver/boards.h"
#include "driver/locks.h"
#include "driver/make_current.h"
#include "driver/startup.h"
#include "platform/current_context.h"

namespace {

void followDisplayChange(WPARAM bitsPerPixel, LPARAM size)
{
    uint32_t width = static_cast<uint32_t>(size) & 0xFFFF;
    uint32_t height = (static_cast<uint32_t>(size) >> 16) & 0xFFFF;
    uint32_t depth = static_cast<uint32_t>(bitsPerPixel);
    __wglLock();
    if (isWin9x && siblingModule != nullptr && extReInitialiseProc != nullptr &&
        (width != lastDisplayWidth || height != lastDisplayHeight || depth != lastDisplayDepth)) {
        extReInitialiseProc(GetCurrentProcess(), 1);
        lastDisplayWidth = width;
        lastDisplayHeight = height;
        lastDisplayDepth = depth;
    }
    __wglQueryBoardsUntil(true);
    __wglUnlock();
}

}  // namespace

LRESULT STDCALL __wglCallWndProcHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto hook = static_cast<HHOOK>(TlsGetValue(hookTlsSlot));
    const auto* message = reinterpret_cast<const CallWndProcMessage*>(lParam);
    if (message != nullptr) {
        if (message->message == WM_WINDOWPOSCHANGED) {
            GLContextRecord* ctx = liveContext();
            if (ctx != nullptr && ctx->life.isInitialised &&
                ctx->life.boundWindow == message->window) {
                __wglUpdateWindowGeometry(ctx);
            }
        } else if (message->message == WM_DISPLAYCHANGE) {
            followDisplayChange(message->wParam, message->lParam);
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}
