// Context creation: the record, its handle, its chip type and framebuffer format, and the
// per-context set-up that needs no hardware. Everything that meets the hardware waits for the
// first make-current.
#include "driver/context_life.h"

#include "context/context.h"
#include "driver/boards.h"
#include "driver/context_list.h"
#include "driver/depth_stencil_layout.h"
#include "driver/error_log.h"
#include "driver/locks.h"
#include "driver/memory.h"
#include "driver/options.h"
#include "driver/startup.h"
#include "hw/hardware_ids.h"
#include "hw/hardware_interface.h"
#include "lists/list_namespace.h"
#include "lists/list_state.h"
#include "pipeline/sse_transforms.h"
#include "platform/current_context.h"
#include "state/matrix_stacks.h"
#include "texture/texture_namespace.h"
#include "texture/texture_state.h"

// The layer-plane description export.
extern "C" BOOL STDCALL DrvDescribeLayerPlane(HDC dc, int pixelFormat, int layerPlane, UINT bytes,
                                              void* description);

namespace {

void emptyStateProc(GLContextRecord*) {}

void emptyErrorHook(GLContextRecord*, uint32_t) {}

// How far a failed creation got: what it must undo.
enum class Reached { Nothing, Record, Linked };

uint32_t failCreation(GLContextRecord* record, Reached reached, uint32_t reason)
{
    if (reached == Reached::Linked) {
        __wglUnlinkContext(record);
        __wglReleaseContextParts(record);
    }
    if (record != nullptr) {
        __wglFree(record->shadow.registerShadow);
        __wglFree(record);
    }
    __wglSystemError("wglCreateContext", reason);
    __wglUnlock();
    return 0;
}

// The framebuffer description fields the format derivation takes from either record.
struct FormatSource {
    uint32_t flags, pixelType, colorBits, redBits, greenBits, blueBits, alphaBits, accumBits;
    uint32_t auxBuffers;
};

template <typename Description>
FormatSource formatSource(const Description& d)
{
    return {d.flags,    d.pixelType, d.colorBits, d.redBits,   d.greenBits,
            d.blueBits, d.alphaBits, d.accumBits, d.auxBuffers};
}

int32_t chipTypeFromBoard(const BoardRecord& board)
{
    using namespace HardwareId;
    if (board.pciVendorId == valueChipVendor && board.pciDeviceId == valueChipDevice) {
        return ChipVestrane;
    }
    if (board.pciVendorId == valueChipVendor && board.pciDeviceId == valueChip2Device) {
        return ChipVestrane2;
    }
    if (board.pciVendorId == makerVendor && board.pciDeviceId == makerValueChip2Device) {
        return ChipVestrane2;
    }
    return static_cast<int32_t>(board.pciDeviceId);
}

void layOutDepthStencil(GLContextRecord* ctx, const DepthStencilRequest& request)
{
    ContextLife& life = ctx->life;
    const DepthStencilLayout l = depthStencilLayout(request);
    life.depthBits = l.depthBits;
    life.stencilBits = l.stencilBits;
    life.stencilShift = l.stencilShift;
    life.fastClearBits = l.fastClearBits;
    life.fastClearShift = l.fastClearShift;
    life.drawableCodeBits = l.drawableCodeBits;
    life.drawableCodeShift = l.drawableCodeShift;
}

// The state-change procedure and the three slots after it start as procedures that do nothing.
void initStateChangeSlots(GLContextRecord* ctx)
{
    ctx->procs.stateChangeProc = &emptyStateProc;
    for (StateProc& slot : ctx->procs.stateChangeExtraProcs) {
        slot = &emptyStateProc;
    }
}

// Derives the framebuffer format from the pixel format (or the layer plane) and the board; the
// options are read on the way.
void __wglSetupFramebufferFormat(GLContextRecord* ctx)
{
    ContextLife& life = ctx->life;
    FormatSource f = life.layerPlane != 0 ? formatSource(life.layerPlaneDescriptor)
                                          : formatSource(life.pixelFormatDescriptor);

    life.doubleBuffered = (f.flags & PFD_DOUBLEBUFFER) != 0;
    life.stereo = (f.flags & PFD_STEREO) != 0;
    life.rgbaMode = f.pixelType == PFD_TYPE_RGBA;

    __wglReadOptions(ctx);

    if ((life.boardRecord->boardFlags & BoardFlag::LocalBufferWidthValid) == 0) {
        life.boardRecord->localBufferBits = 32;
    }

    life.hasAccum = f.accumBits != 0;
    life.accumBits = f.accumBits;
    life.auxBufferCount = f.auxBuffers;
    life.colorIndexMode = !life.rgbaMode;
    life.colorBits = f.colorBits;
    life.redBits = f.redBits;
    life.greenBits = f.greenBits;
    life.blueBits = f.blueBits;
    life.alphaBits = f.alphaBits;
    life.hasAlpha = f.alphaBits != 0;
    const DepthStencilRequest request = {
        .chipType = life.chipType,
        .localBufferBits = life.boardRecord->localBufferBits,
        .drawableCodeMode = life.drawableCodeMode != 0,
        .fastClearOption = driverOptions.fastClearOption != 0,
        .depthBits = life.pixelFormatDescriptor.depthBits,
        .stencilBits = life.pixelFormatDescriptor.stencilBits,
    };
    const FormatBits bits = formatBits(request);
    life.hasDepth = bits.depthBits != 0;
    life.hasStencil = bits.stencilBits != 0;
    initStateChangeSlots(ctx);
    layOutDepthStencil(ctx, request);

    life.boardCaps = life.boardRecord->capsWord;
    life.drawableCode = 0;
    life.hardwareInterface = &hardwareInterfaceTable;
}

uint32_t __wglCreateContext(HDC dc, int32_t layerPlane)
{
    int pixelFormat = GetPixelFormat(dc);
    HWND window = WindowFromDC(dc);
    // The board records are shared by every context; other threads read them under this lock.
    // They are read again before anything is refused, so that a refused creation still follows a
    // change of display mode.
    __wglLock();
    __wglQueryBoards();
    __wglUnlock();
    if (currentContext() == nullptr) {
        __wglInitThread(GetCurrentThreadId());
    }
    if (pixelFormat == 0) {
        __wglSystemError("wglCreateContext", Reason::NoPixelFormat);
        return 0;
    }
    if (window == nullptr) {
        __wglSystemError("wglCreateContext", Reason::NoWindow);
        return 0;
    }
    __wglLock();

    auto* record = static_cast<GLContextRecord*>(__wglAllocZero(sizeof(GLContextRecord)));
    if (record == nullptr) {
        return failCreation(nullptr, Reached::Nothing, Reason::OutOfMemory);
    }
    record->shadow.registerShadow =
        static_cast<RegisterShadow*>(__wglAllocZero(sizeof(RegisterShadow)));
    if (record->shadow.registerShadow == nullptr) {
        return failCreation(record, Reached::Record, Reason::OutOfMemory);
    }
    // Recording an error calls the hook, so it must be in place before anything can fail.
    record->procs.errorHook = &emptyErrorHook;

    PIXELFORMATDESCRIPTOR description = {};
    if (DescribePixelFormat(dc, pixelFormat, sizeof(description), &description) == 0) {
        return failCreation(record, Reached::Record, Reason::DescribePixelFormatFailed);
    }
    static_assert(sizeof(description) == sizeof(record->life.pixelFormatDescriptor));
    memcpy(&record->life.pixelFormatDescriptor, &description, sizeof(description));
    if (layerPlane != 0) {
        LAYERPLANEDESCRIPTOR layer = {};
        if (DrvDescribeLayerPlane(dc, pixelFormat, layerPlane, sizeof(layer), &layer) == FALSE) {
            return failCreation(record, Reached::Record, Reason::DescribeLayerFailed);
        }
        static_assert(sizeof(layer) == sizeof(record->life.layerPlaneDescriptor));
        memcpy(&record->life.layerPlaneDescriptor, &layer, sizeof(layer));
    }

    ContextLife& life = record->life;
    // The handle comes first: once linked, the record is found by other threads' lookups, which
    // read it under the list's lock only.
    life.contextHandle = __wglTakeContextHandle();
    __wglLinkContext(record);
    life.layerPlane = layerPlane;
    life.boardRecord = __wglGetBoardRecord(0);
    life.chipType = chipTypeFromBoard(*life.boardRecord);
    life.selfRecord = record;
    life.isInitialised = 0;
    life.isCurrent = 0;
    life.ownerThread = -1;
    life.boundWindow = window;
    record->link.drawableWindow = window;
    record->link.escapeDC = dc;

    __wglSetupFramebufferFormat(record);

    if (!__glAllocAlignedBlocks(record)) {
        return failCreation(record, Reached::Linked, Reason::OutOfMemory);
    }
    __glInitListState(record);
    record->lists.listNamespace = __glNewListNamespace(record);
    bool textures = __glInitTextureState(record);
    record->tex.textureNamespace = __glNewTextureNamespace(record);
    bool matrices = __glAllocMatrixStacks(record);
    if (record->lists.listNamespace == nullptr || !textures ||
        record->tex.textureNamespace == nullptr || !matrices) {
        return failCreation(record, Reached::Linked, Reason::OutOfMemory);
    }
    uint32_t handle = life.contextHandle;
    __wglUnlock();
    return handle;
}

}  // namespace

extern "C" uintptr_t STDCALL DrvCreateContext(HDC dc) { return __wglCreateContext(dc, 0); }

extern "C" uintptr_t STDCALL DrvCreateLayerContext(HDC dc, int32_t layerPlane)
{
    return __wglCreateContext(dc, layerPlane);
}
