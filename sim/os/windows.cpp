// Windows, their device contexts, geometry and titles, and the per-thread WH_CALLWNDPROC hooks.
#include "os/windows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "os/services.h"
#include "os/thread_block.h"
#include "platform/win32_kernel.h"
#include "platform/win32_window.h"

namespace {

struct Window {
    WindowConfig config;
    HWND handle;
    HDC dc;
};

struct DeviceContext {
    HWND window = nullptr;
    int pixelFormat = 0;  // of a device context without a window
    bool fromGetDC = false;
    unsigned getCount = 0;  // GetDC results not yet released
};

struct Hook {
    HHOOK handle;
    HookProc procedure;
};

struct WindowState {
    std::recursive_mutex lock;
    std::vector<Window> windows;
    std::map<uintptr_t, DeviceContext> dcs;
    std::map<DWORD, std::vector<Hook>> hooks;  // per thread, newest first
    uintptr_t nextWindow = 0x00010000;
    uintptr_t nextDC = 0x00020000;
    uintptr_t nextHook = 0x00040000;
};

WindowState& state()
{
    static WindowState s;
    return s;
}

Window* findWindow(HWND handle)
{
    for (Window& w : state().windows)
        if (w.handle == handle && handle)
            return &w;
    return nullptr;
}

DeviceContext* findDC(HDC dc)
{
    auto found = state().dcs.find(reinterpret_cast<uintptr_t>(dc));
    return found == state().dcs.end() ? nullptr : &found->second;
}

HDC newDC(HWND window)
{
    WindowState& s = state();
    uintptr_t value = s.nextDC;
    s.nextDC += 0x10;
    s.dcs[value].window = window;
    return reinterpret_cast<HDC>(value);
}

HWND addWindow(const WindowConfig& config)
{
    WindowState& s = state();
    HWND handle = reinterpret_cast<HWND>(s.nextWindow);
    s.nextWindow += 0x10;
    s.windows.push_back({config, handle, nullptr});
    HDC dc = newDC(handle);
    s.windows.back().dc = dc;
    return handle;
}

// Keeps the configuration's copy of a configured window in step.
void recordChange(const Window& w)
{
    WindowState& s = state();
    std::size_t index = static_cast<std::size_t>(&w - s.windows.data());
    auto& configured = simMutableMachine().windows;
    if (index < configured.size())
        configured[index] = w.config;
}

WinRect outerRect(const WindowConfig& c)
{
    return {c.left, c.top, c.left + c.clientWidth + 2 * c.border,
            c.top + c.caption + c.clientHeight + 2 * c.border};
}

}  // namespace

void simResetWindows(const MachineConfig& config)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    s.windows.clear();
    s.dcs.clear();
    for (const WindowConfig& window : config.windows)
        addWindow(window);
}

unsigned simLiveHooks()
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    unsigned count = 0;
    for (auto& [thread, chain] : s.hooks)
        count += static_cast<unsigned>(chain.size());
    return count;
}

unsigned simLiveDeviceContexts()
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    unsigned count = 0;
    for (auto& [value, dc] : s.dcs)
        count += dc.getCount;
    return count;
}

void simRemoveThreadHooks(DWORD threadId)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    s.hooks.erase(threadId);
}

unsigned simHookCount(DWORD threadId)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    auto found = s.hooks.find(threadId);
    return found == s.hooks.end() ? 0 : static_cast<unsigned>(found->second.size());
}

bool simDCPixelFormat(HDC dc, int* format)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    DeviceContext* context = findDC(dc);
    if (!context)
        return false;
    Window* window = findWindow(context->window);
    *format = window ? window->config.pixelFormat : context->pixelFormat;
    return true;
}

bool simSetDCPixelFormat(HDC dc, int format)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    DeviceContext* context = findDC(dc);
    if (!context)
        return false;
    Window* window = findWindow(context->window);
    int& current = window ? window->config.pixelFormat : context->pixelFormat;
    // A window's pixel format is set once.
    if (current != 0 && current != format)
        return false;
    current = format;
    if (window)
        recordChange(*window);
    return true;
}

HWND simWindow(int index)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    return index >= 0 && index < static_cast<int>(s.windows.size()) ? s.windows[index].handle
                                                                    : nullptr;
}

HDC simWindowDC(int index)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    return index >= 0 && index < static_cast<int>(s.windows.size()) ? s.windows[index].dc : nullptr;
}

HWND simCreateWindow(const WindowConfig& config)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    return addWindow(config);
}

HDC simWindowDCOf(HWND window)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    Window* w = findWindow(window);
    return w ? w->dc : nullptr;
}

HDC simCreateDC(HWND window)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    return newDC(window);
}

void simSetWindowGeometry(HWND window, int left, int top, int clientWidth, int clientHeight)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    if (Window* w = findWindow(window)) {
        w->config.left = left;
        w->config.top = top;
        w->config.clientWidth = clientWidth;
        w->config.clientHeight = clientHeight;
        recordChange(*w);
    }
}

void simSetWindowTitle(HWND window, const std::string& title)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    if (Window* w = findWindow(window)) {
        w->config.title = title;
        recordChange(*w);
    }
}

bool simWindowOfDC(HDC dc, HWND* window, WindowConfig* config)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    DeviceContext* context = findDC(dc);
    Window* w = context ? findWindow(context->window) : nullptr;
    if (!w)
        return false;
    if (window)
        *window = w->handle;
    if (config)
        *config = w->config;
    return true;
}

LRESULT simSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HookProc first = nullptr;
    {
        WindowState& s = state();
        std::lock_guard guard(s.lock);
        auto chain = s.hooks.find(GetCurrentThreadId());
        if (chain != s.hooks.end() && !chain->second.empty())
            first = chain->second.front().procedure;
    }
    if (!first)
        return 0;
    CallWndProcMessage record{lParam, wParam, message, window};
    // The hook's second parameter is non-zero: the message comes from the thread itself.
    return first(HC_ACTION, 1, reinterpret_cast<LPARAM>(&record));
}

void simMoveWindow(HWND window, int left, int top, int clientWidth, int clientHeight)
{
    simSetWindowGeometry(window, left, top, clientWidth, clientHeight);
    simSendMessage(window, WM_WINDOWPOSCHANGED, 0, 0);
}

void simChangeDisplayMode(HWND window, int width, int height, int bitsPerPixel)
{
    LPARAM size = static_cast<LPARAM>((static_cast<DWORD>(height) << 16) |
                                      (static_cast<DWORD>(width) & 0xFFFF));
    simSendMessage(window, WM_DISPLAYCHANGE, static_cast<WPARAM>(bitsPerPixel), size);
}

extern "C" {

HWND STDCALL WindowFromDC(HDC dc)
{
    if (simCallFails(SimService::WindowFromDC))
        return nullptr;
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    DeviceContext* context = findDC(dc);
    return context ? context->window : nullptr;
}

HDC STDCALL GetDC(HWND window)
{
    if (simCallFails(SimService::GetDC))
        return nullptr;
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    HDC dc;
    if (!window) {
        // The screen: a device context of its own for each call, gone at its release.
        dc = newDC(nullptr);
        findDC(dc)->fromGetDC = true;
    } else {
        Window* w = findWindow(window);
        if (!w) {
            simSetError(1400);  // not a window
            return nullptr;
        }
        dc = w->dc;
    }
    ++findDC(dc)->getCount;
    return dc;
}

int STDCALL ReleaseDC(HWND, HDC dc)
{
    if (simCallFails(SimService::ReleaseDC))
        return 0;
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    DeviceContext* context = findDC(dc);
    if (!context || context->getCount == 0) {
        simNoteBadRelease();
        return 0;
    }
    if (--context->getCount == 0 && context->fromGetDC)
        s.dcs.erase(reinterpret_cast<uintptr_t>(dc));
    return 1;
}

BOOL STDCALL GetClientRect(HWND window, WinRect* rect)
{
    if (simCallFails(SimService::GetClientRect))
        return FALSE;
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    Window* w = findWindow(window);
    if (!w) {
        simSetError(1400);
        return FALSE;
    }
    *rect = {0, 0, w->config.clientWidth, w->config.clientHeight};
    return TRUE;
}

BOOL STDCALL GetWindowPlacement(HWND window, WindowPlacement* placement)
{
    if (simCallFails(SimService::GetWindowPlacement))
        return FALSE;
    if (placement->length != sizeof(WindowPlacement)) {
        simSetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    Window* w = findWindow(window);
    if (!w) {
        simSetError(1400);
        return FALSE;
    }
    placement->flags = 0;
    placement->showCommand = SW_SHOWNORMAL;
    placement->minimizedPosition = {-1, -1};
    placement->maximizedPosition = {-1, -1};
    placement->normalPosition = outerRect(w->config);
    return TRUE;
}

HWND STDCALL GetParent(HWND window)
{
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    Window* w = findWindow(window);
    if (!w || w->config.parent < 0 || w->config.parent >= static_cast<int>(s.windows.size()))
        return nullptr;
    return s.windows[w->config.parent].handle;
}

int STDCALL GetWindowTextA(HWND window, char* buffer, int size)
{
    if (size > 0)
        buffer[0] = 0;
    if (simCallFails(SimService::GetWindowText))
        return 0;
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    Window* w = findWindow(window);
    if (!w || size <= 0)
        return 0;
    int count = std::min(static_cast<int>(w->config.title.size()), size - 1);
    std::memcpy(buffer, w->config.title.data(), static_cast<std::size_t>(count));
    buffer[count] = 0;
    return count;
}

HHOOK STDCALL SetWindowsHookExA(int type, HookProc procedure, HINSTANCE, DWORD threadId)
{
    if (simCallFails(SimService::SetWindowsHook)) {
        simSetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Only per-thread message hooks of a living thread are known here.
    if (type != WH_CALLWNDPROC || !procedure || threadId == 0 || !simThreadBlockOf(threadId)) {
        simSetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    HHOOK hook = reinterpret_cast<HHOOK>(s.nextHook);
    s.nextHook += 4;
    auto& chain = s.hooks[threadId];
    chain.insert(chain.begin(), Hook{hook, procedure});
    return hook;
}

LRESULT STDCALL CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    HookProc next = nullptr;
    {
        WindowState& s = state();
        std::lock_guard guard(s.lock);
        for (auto& [thread, chain] : s.hooks) {
            for (std::size_t i = 0; i < chain.size(); ++i)
                if (chain[i].handle == hook && i + 1 < chain.size())
                    next = chain[i + 1].procedure;
        }
    }
    return next ? next(code, wParam, lParam) : 0;
}

BOOL STDCALL UnhookWindowsHookEx(HHOOK hook)
{
    if (simCallFails(SimService::UnhookWindowsHook)) {
        simSetError(ERROR_HOOK_NOT_INSTALLED);
        return FALSE;
    }
    WindowState& s = state();
    std::lock_guard guard(s.lock);
    for (auto& [thread, chain] : s.hooks) {
        for (auto it = chain.begin(); it != chain.end(); ++it) {
            if (it->handle == hook) {
                chain.erase(it);
                return TRUE;
            }
        }
    }
    simNoteBadRelease();
    simSetError(ERROR_HOOK_NOT_INSTALLED);
    return FALSE;
}

}  // extern "C"
