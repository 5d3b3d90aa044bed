// Rendering contexts of the client library: creation, binding to a thread, sharing, copying and
// deletion, each passed on to the driver by the driver's handle. The client library lets a
// context be current on one thread at a time; the driver sees every switch as a DrvSetContext.
#include <algorithm>
#include <mutex>
#include <vector>

#include "client/client.h"
#include "client/thread_state.h"
#include "os/driver_module.h"
#include "platform/win32_kernel.h"

namespace {

std::mutex contextGuard;  // the list of contexts and their owner fields
std::vector<HGLRC> liveContexts;
DWORD offeredVersion = clientVersion;
unsigned validatedGeneration = 0;  // the driver whose version check passed; 0 for none

// Callbacks the library offers the driver before its first context. The driver needs none of
// them; they answer for the calling thread.
HGLRC STDCALL currentContextCallback() { return clientThread().context; }
HDC STDCALL currentDcCallback() { return clientThread().dc; }

// Before the first context of a loaded driver: the version check and the callback list.
bool driverReady()
{
    const DrvExports& drv = simDrv();
    if (drv.validateVersion == nullptr || simDriverModule() == nullptr) {
        return false;
    }
    if (validatedGeneration == simDriverGeneration()) {
        return true;
    }
    if (!drv.validateVersion(offeredVersion)) {
        return false;
    }
    if (drv.setCallbackProcs != nullptr) {
        void(STDCALL * callbacks[])() = {
            reinterpret_cast<void(STDCALL*)()>(&currentContextCallback),
            reinterpret_cast<void(STDCALL*)()>(&currentDcCallback),
        };
        drv.setCallbackProcs(2, callbacks);
    }
    validatedGeneration = simDriverGeneration();
    return true;
}

HGLRC newContext(HDC dc, DriverContextHandle handle)
{
    if (handle == 0) {
        return nullptr;
    }
    HGLRC context = new ClientContextObject{handle, dc, false, 0};
    std::lock_guard<std::mutex> hold(contextGuard);
    liveContexts.push_back(context);
    return context;
}

// A context handle the application passes in names a live context of the library, or nothing.
bool isLive(HGLRC context)
{
    std::lock_guard<std::mutex> hold(contextGuard);
    return std::find(liveContexts.begin(), liveContexts.end(), context) != liveContexts.end();
}

// Leaves the calling thread with no current context on the client's side.
void clearCurrent()
{
    ClientThread& t = clientThread();
    if (t.context != nullptr) {
        std::lock_guard<std::mutex> hold(contextGuard);
        t.context->current = false;
        t.context->ownerThread = 0;
    }
    t.context = nullptr;
    t.dc = nullptr;
    clientInstallTable(nullptr);
}

}  // namespace

void simClientSetVersion(DWORD version)
{
    offeredVersion = version;
    validatedGeneration = 0;  // no loaded driver has the count 0
}

DriverContextHandle simClientDriverHandle(HGLRC context)
{
    return isLive(context) ? context->handle : 0;
}

std::vector<HGLRC> simClientContexts()
{
    std::lock_guard<std::mutex> hold(contextGuard);
    return liveContexts;
}

extern "C" {

HGLRC STDCALL wglCreateContext(HDC dc)
{
    if (!driverReady() || simDrv().createContext == nullptr) {
        return nullptr;
    }
    return newContext(dc, simDrv().createContext(dc));
}

HGLRC STDCALL wglCreateLayerContext(HDC dc, int layerPlane)
{
    if (!driverReady() || simDrv().createLayerContext == nullptr) {
        return nullptr;
    }
    return newContext(dc, simDrv().createLayerContext(dc, layerPlane));
}

BOOL STDCALL wglMakeCurrent(HDC dc, HGLRC context)
{
    ClientThread& t = clientThread();
    if (context == nullptr) {
        // Nothing current: the driver lets the thread's context go.
        BOOL released = TRUE;
        if (t.context != nullptr && simDrv().releaseContext != nullptr) {
            released = simDrv().releaseContext(t.context->handle);
        }
        clearCurrent();
        return released;
    }
    if (!isLive(context) || simDrv().setContext == nullptr) {
        return FALSE;
    }
    const DWORD self = GetCurrentThreadId();
    {
        // Claimed before the driver is asked, so that two threads cannot both take it.
        std::lock_guard<std::mutex> hold(contextGuard);
        if (context->current && context->ownerThread != self) {
            return FALSE;  // current on another thread
        }
        context->current = true;
        context->ownerThread = self;
    }
    const ClientProcTable* table = simDrv().setContext(dc, context->handle, &clientSetProcTable);
    if (t.context != context) {
        clearCurrent();
    }
    if (table == nullptr) {
        std::lock_guard<std::mutex> hold(contextGuard);
        context->current = false;
        context->ownerThread = 0;
        t.context = nullptr;
        t.dc = nullptr;
        clientInstallTable(nullptr);
        return FALSE;
    }
    t.context = context;
    t.dc = dc;
    clientInstallTable(table);
    return TRUE;
}

HGLRC STDCALL wglGetCurrentContext(void) { return clientThread().context; }

HDC STDCALL wglGetCurrentDC(void) { return clientThread().dc; }

BOOL STDCALL wglDeleteContext(HGLRC context)
{
    if (!isLive(context) || simDrv().deleteContext == nullptr) {
        return FALSE;
    }
    if (!simDrv().deleteContext(context->handle)) {
        return FALSE;
    }
    if (clientThread().context == context) {
        clearCurrent();
    }
    {
        std::lock_guard<std::mutex> hold(contextGuard);
        liveContexts.erase(std::find(liveContexts.begin(), liveContexts.end(), context));
    }
    delete context;
    return TRUE;
}

BOOL STDCALL wglShareLists(HGLRC first, HGLRC second)
{
    if (!isLive(first) || !isLive(second) || simDrv().shareLists == nullptr) {
        return FALSE;
    }
    return simDrv().shareLists(first->handle, second->handle);
}

BOOL STDCALL wglCopyContext(HGLRC source, HGLRC destination, UINT mask)
{
    if (!isLive(source) || !isLive(destination) || simDrv().copyContext == nullptr) {
        return FALSE;
    }
    return simDrv().copyContext(source->handle, destination->handle, mask);
}

PROC STDCALL wglGetProcAddress(const char* name)
{
    // Without a current context the library does not know whose extension is meant.
    if (clientThread().context == nullptr || simDrv().getProcAddress == nullptr) {
        return nullptr;
    }
    return simDrv().getProcAddress(name);
}

}  // extern "C"
