// Following the window: every make-current, and every move or resize that the hook sees, reads
// the window's client size and screen origin; a change resets the viewport to the whole window,
// re-applies the scissor rectangle and re-sizes the accumulation storage.
#include "context/context.h"
#include "coproc/orbex_entry_points.h"
#include "driver/make_current.h"
#include "driver/options.h"
#include "gl/entry_points.h"
#include "platform/current_context.h"
#include "state/matrix_stacks.h"

// Acts only for a context current on the calling thread, because the closing glViewport and
// glScissor calls take no context and apply to the current one. If the placement cannot be read,
// size and origin stay zero and are handled like any other change.
void __wglUpdateWindowGeometry(GLContextRecord* record)
{
    ContextLife& life = record->life;
    if (!life.isCurrent || life.ownerThread != static_cast<int32_t>(GetCurrentThreadId())) {
        return;
    }
    int32_t width = 0;
    int32_t height = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    WindowPlacement placement = {};
    placement.length = sizeof(WindowPlacement);
    bool placed = GetWindowPlacement(life.boundWindow, &placement) != FALSE;
    if (placed) {
        WinRect client = {};
        GetClientRect(life.boundWindow, &client);
        width = client.right - client.left;
        height = client.bottom - client.top;
        const WinRect& outer = placement.normalPosition;
        // The frame is taken as equally thick left, right and below. With outer left 100, right
        // 508, bottom 430 and a client width of 400, the border is 8 >> 1 = 4 and the origin, the
        // client's bottom-left corner, is (104, 426).
        uint32_t border = static_cast<uint32_t>(outer.right - width - outer.left) >> 1;
        originX = outer.left + static_cast<int32_t>(border);
        originY = outer.bottom - static_cast<int32_t>(border);
    }
    // An unchanged window leaves the application's own viewport alone; a move without a resize
    // still resets it.
    if (width == life.windowWidth && height == life.windowHeight && originX == life.windowOriginX &&
        originY == life.windowOriginY) {
        return;
    }
    life.windowWidth = width;
    life.windowHeight = height;
    life.windowOriginX = originX;
    life.windowOriginY = originY;
    life.drawableWidth = static_cast<uint32_t>(width);
    life.drawableHeight = static_cast<uint32_t>(height);
    record->state.viewportIsWindow =
        placement.normalPosition.left == 0 && placement.normalPosition.bottom == 0;

    __glComputeScissorBox(record);
    AccumBufferRecord& accum = record->pixel.accum;
    // Storage not yet allocated is left alone.
    if (life.hasAccum && accum.allocated != 0 && accum.allocateProc != nullptr) {
        accum.allocateProc(record, &accum);
    }
    if (driverOptions.orbexPresent == 1) {
        glViewport_Orbex(0, 0, width, height);
    } else {
        glViewport(0, 0, width, height);
    }
    const ScissorRect& scissor = record->state.scissorRect;
    glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
}
