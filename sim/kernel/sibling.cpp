// The Windows 95/98 sibling library "V3K4OGLX.DLL": its table "wglZIRCA" and
// "ExtReInitialiseExtension". Each entry hands its packet to the same core as the escapes; the
// attach fills the link block itself, and the submits find the DMA memory through it.
#include <cstddef>
#include <cstring>

#include "board/board.h"
#include "hw/escape_packets.h"
#include "kernel/core.h"
#include "platform/win32_gdi.h"

namespace {

// The part of the driver's link block the library reads and writes, in its order: the run table,
// three handles, the mapped memory, then the six words of the attach reply.
struct LinkBlockView {
    // 128 entries of two bytes make the 256 bytes that the layout checks below start from.
    uint16_t localRunTable[128];
    void* drawableWindow;
    void* escapeDC;
    void* dmaSection;
    uint32_t* dmaMemory;
    AttachReply attach;
};
// The view is laid over the driver's own block by a cast, so a shifted field would read or
// overwrite a neighbour unnoticed. With 4-byte pointers dmaMemory sits at 268 and attach at 272;
// with 8-byte pointers, at 280 and 288.
static_assert(offsetof(LinkBlockView, dmaMemory) == 256 + 3 * sizeof(void*));
static_assert(offsetof(LinkBlockView, attach) == 256 + 4 * sizeof(void*));

// Size in bytes of a packet with its header and the given number of argument words: bytesOf(2) is
// 8 more than bytesOf(0).
constexpr uint32_t bytesOf(uint32_t arguments) { return 4 * (kEscapeHeaderWords + arguments); }

using C = EscapeCommand;

// The packet sizes the fixed-size entries are given, by command: what the driver builds.
int forward(void* dc, C command, const void* packet, uint32_t bytes, void* reply = nullptr,
            uint32_t replyBytes = 0)
{
    // The route marks the request in the log as coming through the library. The command number is
    // the entry's own, separate from word 0 of the packet.
    return kernelCommand(KernelRoute::Sibling, dc, static_cast<uint32_t>(command),
                         static_cast<const uint32_t*>(packet), bytes, reply, replyBytes);
}

// A submit names no packet: it is the one the DMA header describes, of the link's context.
int submitOf(void* linkBlock, uint32_t command)
{
    // Held from reading the context handle to the end of the command; attach writes the link block
    // under the same lock.
    std::lock_guard guard(kernelLock());
    auto* link = static_cast<LinkBlockView*>(linkBlock);
    // Word 0 is the command and word 5 the context handle, where KernelRequest also expects it. A
    // null link block sends handle 0.
    uint32_t packet[9] = {command, 1, 0, 0, 0, link ? link->attach.kernelContextHandle : 0};
    return kernelCommand(KernelRoute::Sibling, nullptr, command, packet, sizeof packet, nullptr, 0);
}

int STDCALL describePixelFormat(void* dc, int format, uint32_t bytes, void* out);
int STDCALL setPixelFormat(void* dc, int format);

// The device context is ignored: the swap goes straight to the board, sends no packet and reports
// success.
int STDCALL swapBuffers(void*)
{
    std::lock_guard guard(kernelLock());
    boardSwapBuffers();
    return 1;
}

uint32_t STDCALL version() { return kSiblingVersion; }

int STDCALL attach(void* dc, const void* packet, KernelLinkBlock* linkBlock)
{
    std::lock_guard guard(kernelLock());
    auto* link = reinterpret_cast<LinkBlockView*>(linkBlock);
    // The reply lands in a local first, so a refused attach leaves the driver's link block as it
    // was.
    AttachReply reply{};
    int result = forward(dc, C::CreateContext, packet, bytesOf(2), &reply, sizeof reply);
    if (result > 0 && link) {
        // The reply names the context only by handle; the address of its DMA memory is looked up
        // here. It becomes null when no context has that handle.
        KernelContext* c = kernelFindContext(reply.kernelContextHandle);
        link->attach = reply;
        link->dmaMemory = c ? c->dma : nullptr;
    }
    return result;
}

int STDCALL detach(void* dc, const void* p)
{
    return forward(dc, C::DestroyContext, p, bytesOf(0));
}
int STDCALL bind(void* dc, const void* p, void* r)
{
    return forward(dc, C::BindDrawable, p, bytesOf(0), r, sizeof(BindReply));
}
int STDCALL bindWithCode(void* dc, const void* p, void* r)
{
    return forward(dc, C::BindDrawableWithCode, p, bytesOf(0), r, sizeof(BindWithCodeReply));
}
int STDCALL command6E(void* dc, const void* p) { return forward(dc, C::Opaque6E, p, bytesOf(0)); }

int STDCALL sendDMABuffer(void*, KernelLinkBlock* link)
{
    auto* view = reinterpret_cast<LinkBlockView*>(link);
    // Word 2 of the DMA header is the run kind, and it picks the command: paired runs go out as
    // 0x8c (140), others as 0x64 (100). Without a link block or mapped memory the kind counts as
    // 0.
    uint32_t kind = view && view->dmaMemory ? view->dmaMemory[2] : 0;
    return submitOf(link, kind == kRunKindPaired ? 0x8c : 0x64);
}

int STDCALL queryBoardRecord(void*, void* record)
{
    std::lock_guard guard(kernelLock());
    // The entry receives no packet from the driver, so a five-word one is made here with only the
    // command set. record must have room for kBoardRecordBytes.
    uint32_t packet[5] = {static_cast<uint32_t>(C::QueryBoardRecord), 0, 0, 0, 0};
    return kernelCommand(KernelRoute::Sibling, nullptr, packet[0], packet, sizeof packet, record,
                         kBoardRecordBytes);
}

int STDCALL fastClear(void* dc, const void* p) { return forward(dc, C::FastClear, p, bytesOf(3)); }
int STDCALL fastClearRect(void* dc, const void* p)
{
    return forward(dc, C::FastClearRect, p, bytesOf(5));
}
int STDCALL submitAndSync(void* dc, const void* p)
{
    return forward(dc, C::SubmitWriteMask, p, bytesOf(1));
}
int STDCALL setClip(void* dc, const void* p)
{
    return forward(dc, C::SetClipRectangle, p, bytesOf(4));
}
int STDCALL readSpan(void* dc, const void* p)
{
    return forward(dc, C::ReadFramebufferSpan, p, bytesOf(7));
}
int STDCALL drawBuffer(void* dc, const void* p)
{
    return forward(dc, C::SelectDrawBuffer, p, bytesOf(1));
}
int STDCALL clipState(void* dc, const void* p)
{
    return forward(dc, C::UpdateClipState, p, bytesOf(1));
}
int STDCALL waitIdle(void* dc, const void* p) { return forward(dc, C::WaitForIdle, p, bytesOf(0)); }
int STDCALL textureHandle(void* dc, const void* p)
{
    return forward(dc, C::CreateTextureHandle, p, bytesOf(0));
}
int STDCALL textureQuality(void* dc, const void* p)
{
    return forward(dc, C::SetTextureQuality, p, bytesOf(1));
}
int STDCALL deleteTexture(void* dc, const void* p)
{
    return forward(dc, C::DeleteTextureHandle, p, bytesOf(1));
}
int STDCALL selectTexture(void* dc, const void* p)
{
    return forward(dc, C::SelectTextureHandle, p, bytesOf(1));
}
int STDCALL command83(void* dc, const void* p) { return forward(dc, C::Opaque83, p, bytesOf(3)); }
int STDCALL textureColours(void* dc, const void* p)
{
    return forward(dc, C::LoadTextureColors, p, bytesOf(10));
}
// The packet carries its data inline and varies in length, so the driver states the size instead
// of bytesOf.
int STDCALL levelInline(void* dc, uint32_t bytes, const void* p)
{
    return forward(dc, C::LoadTextureLevelInline, p, bytes);
}
int STDCALL levelInlineChecked(void* dc, uint32_t bytes, const void* p, void* r)
{
    // The reply is a single 32-bit word, as for the level entry below.
    return forward(dc, C::LoadTextureLevelInlineChecked, p, bytes, r, 4);
}
int STDCALL copyPixels(void* dc, const void* p)
{
    return forward(dc, C::KernelCopyPixels, p, bytesOf(25));
}
int STDCALL copyRect(void* dc, const void* p)
{
    return forward(dc, C::CopyFramebufferRect, p, bytesOf(7));
}
int STDCALL level(void* dc, uint32_t bytes, const void* p, void* r)
{
    return forward(dc, C::LoadTextureLevel, p, bytes, r, 4);
}
int STDCALL subImage(void* dc, uint32_t bytes, const void* p)
{
    return forward(dc, C::LoadTextureSubImage, p, bytes);
}
int STDCALL sendWithTexture(void*, KernelLinkBlock* link, const void* p)
{
    // Only word 0 of the packet is used, to choose the submit command, for example 0x8e or 0x8f;
    // the handle comes from the link block. A null packet means 0x8e.
    uint32_t command = p ? *static_cast<const uint32_t*>(p) : 0x8e;
    return submitOf(link, command);
}
int STDCALL swapHint(void* dc, const void* p)
{
    return forward(dc, C::AddSwapHintRect, p, bytesOf(3));
}
int STDCALL texturePages(void* dc, const void* p, void* r)
{
    // Both sizes are fixed constants here, so the caller must supply the full packet and the full
    // reply buffer whatever request it makes.
    return forward(dc, C::TexturePageService, p, kTexturePageServiceBytes, r,
                   kTexturePageServiceReplyBytes);
}
int STDCALL readRect(void* dc, const void* p)
{
    return forward(dc, C::ReadFramebufferRect, p, bytesOf(9));
}
int STDCALL blit(void* dc, const void* p, void* r)
{
    return forward(dc, C::BlitService, p, kBlitServiceBytes, r, kBlitServiceReplyBytes);
}

// The machine's pixel formats are the display's: the library describes and sets them there.
int STDCALL describePixelFormat(void* dc, int format, uint32_t bytes, void* out)
{
    return DescribePixelFormat(static_cast<HDC>(dc), format, bytes,
                               static_cast<PIXELFORMATDESCRIPTOR*>(out));
}

int STDCALL setPixelFormat(void* dc, int format)
{
    // This entry takes no descriptor, so null is passed; the format number alone makes the choice.
    return SetPixelFormat(static_cast<HDC>(dc), format, nullptr);
}

// The driver finds entries by position, so the order is the interface. The two nulls, sixth and
// eighteenth, hold the places of entries the library does not provide; dropping one would move
// every later entry. Neighbours such as setClip and readSpan share a signature, so swapping them
// would still compile.
const SiblingTable table = {
    describePixelFormat,
    setPixelFormat,
    swapBuffers,
    version,
    attach,
    nullptr,
    detach,
    bind,
    bindWithCode,
    command6E,
    sendDMABuffer,
    queryBoardRecord,
    fastClear,
    fastClearRect,
    submitAndSync,
    setClip,
    readSpan,
    nullptr,
    drawBuffer,
    clipState,
    waitIdle,
    textureHandle,
    textureQuality,
    deleteTexture,
    selectTexture,
    command83,
    textureColours,
    levelInline,
    levelInlineChecked,
    copyPixels,
    copyRect,
    level,
    subImage,
    sendWithTexture,
    swapHint,
    texturePages,
    readRect,
    blit,
};

// Only reInitialise changes this, so it keeps counting across kernel resets; a test should compare
// the values before and after.
int reInitialiseCount = 0;

// Called after a display-mode change with the process handle and 1.
int STDCALL reInitialise(void*, int)
{
    std::lock_guard guard(kernelLock());
    ++reInitialiseCount;
    return 1;
}

}  // namespace

// Names must match exactly, including case. The table is a const object whose const is cast away
// only to fit the return type, so callers must not write to it.
void* simKernelSiblingExport(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, kSiblingTableName) == 0)
        return const_cast<SiblingTable*>(&table);
    // The function travels as a plain pointer; the caller must cast it back to the same STDCALL
    // signature before calling.
    if (std::strcmp(name, kSiblingReInitName) == 0)
        return reinterpret_cast<void*>(&reInitialise);
    return nullptr;
}

int simKernelReInitialiseCount() { return reInitialiseCount; }
